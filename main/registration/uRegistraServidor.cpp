/*
 * Registers, edits and deletes the server entries of "Config.xml" in the root folder, and tests a
 * client attach through a server's library. FOperacao is kNovo while a new server is being typed
 * and empty while the list is browsed. The list click, New and Cancel switch between the two and
 * reload the boxes, each ending with NoteBoxValues on what it just loaded. Saving fills the blank
 * fields with defaults and runs the checks, then rewrites every database registered on the server
 * with its user and stored password, and finally writes the server itself.
 */
#include "uRegistraServidor.h"

#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QListWidget>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "DataModuleTexts.h"
#include "FirebirdInstall.h"
#include "FormBuilder.h"
#include "Prompter.h"
#include "RegistrationSteps.h"
#include "StringList.h"
#include "bsComboBox.h"
#include "bsEditButton.h"
#include "ztFirebirdAPI.h"
#include "ztFuncs.h"

using K = TControlKind;

TfRegistraServidor::TfRegistraServidor(const QString& rootFolder, QWidget* parent)
    : TfRegistrationForm(rootFolder, parent) {
    buildLayout();
    bindEvents();
    ListAliases->setFocus();
}

// ---- 1. layout ----

void TfRegistraServidor::buildLayout() {
    setObjectName("fRegistraServidor");
    setWindowTitle("Registrar Servidor");
    HelpContext = 20;
    SetTag(this, -2);
    resize(720, 470);

    auto* page = new QVBoxLayout(this);
    // The row returned by the frame's builder holds the alias list; the data group is added to it
    // with stretch factor 1, so the group takes the spare width.
    QHBoxLayout* body = BuildAliasList(*page, "[ Servidores Registrados ]");

    gbDados = Named<QGroupBox>(this, {"gbDados", K::RzGroupBox}, "[ Dados do Servidor ]");
    auto* dados = new QVBoxLayout(gbDados);
    auto* fields = new QFormLayout;
    dados->addLayout(fields);
    body->addWidget(gbDados, 1);

    edAliasServidor = Named<TbsEdit>(gbDados, {"edAliasServidor", K::None, 0, "Alias;Obrigatório"});
    fields->addRow("Alias", edAliasServidor);
    edServidor = Named<TbsEdit>(gbDados, {"edServidor"});
    fields->addRow("Servidor", edServidor);
    edProtocolo = Named<TbsComboBox>(gbDados, {"edProtocolo"});
    // btnSalvarClick compares the protocol text with "Local", so that item's text matters.
    edProtocolo->addItems({"Local", "TCP"});
    fields->addRow("Protocolo", edProtocolo);
    edPorta = Named<TbsEdit>(gbDados, {"edPorta"});
    fields->addRow("Porta", edPorta);
    edDirFB = Named<TbsEditButton>(gbDados, {"edDirFB", K::None, 0, "Pasta FB;Obrigatório"});
    // The folder's button has no DialogOption; its click goes to edDirFBButtonClick, bound in
    // bindEvents.
    edDirFB->SetControlType(ctLookup);
    fields->addRow("Pasta FB", edDirFB);
    edUsuario = Named<TbsEdit>(gbDados, {"edUsuario", K::None, 0, "Usuário;Obrigatório"});
    fields->addRow("Usuário", edUsuario);
    edSenha = Named<TbsEdit>(gbDados, {"edSenha", K::None, 0, "Senha;Obrigatório"});
    edSenha->setEchoMode(QLineEdit::Password);
    fields->addRow("Senha", edSenha);

    // What the folder holds: it follows the folder, so it is shown only. Disabled, so neither the
    // focus nor typing stops there; the themes keep disabled text legible.
    gbPadrao = Named<QGroupBox>(gbDados, {"gbPadrao", K::RzGroupBox, -1}, "Conexão padrão");
    auto* padrao = new QFormLayout(gbPadrao);
    edDefLibrary = Named<TbsEdit>(gbPadrao, {"edDefLibrary"});
    padrao->addRow("Biblioteca", edDefLibrary);
    edDefDatabase = Named<TbsEdit>(gbPadrao, {"edDefDatabase"});
    padrao->addRow("Banco de teste", edDefDatabase);
    gbPadrao->setEnabled(false);
    dados->addWidget(gbPadrao);

    gbOpcional = Named<QGroupBox>(gbDados, {"gbOpcional", K::RzGroupBox, -1}, "Conexão opcional");
    auto* opcional = new QFormLayout(gbOpcional);
    edOpcLibrary = Named<TbsEditButton>(gbOpcional, {"edOpcLibrary"});
    edOpcLibrary->SetControlType(ctLookup);
    // Both optional fields open a dialog from their button and get no handler here.
    edOpcLibrary->DialogOption = doOpenDialog;
    opcional->addRow("Biblioteca", edOpcLibrary);
    edOpcDatabase = Named<TbsEditButton>(gbOpcional, {"edOpcDatabase"});
    edOpcDatabase->SetControlType(ctLookup);
    edOpcDatabase->DialogOption = doOpenDialog;
    opcional->addRow("Banco de teste", edOpcDatabase);
    dados->addWidget(gbOpcional);
    dados->addStretch();

    BuildButtonBar(*page);

    // These are the four controls whose descriptors above carry "Obrigatório".
    ListaObjetos = {edAliasServidor, edDirFB, edUsuario, edSenha};
}

// ---- 2. events ----

void TfRegistraServidor::bindEvents() {
    BindFrameEvents();
    edDirFB->OnBtnClick = [this](QObject*) { Guarded([this] { edDirFBButtonClick(); }); };
    // Leaving the folder field refills the disabled default library and test database from the
    // folder, so they never lag behind a folder that was typed in.
    edDirFB->OnExit = [this](QObject*) { Guarded([this] { edDirFBExit(); }); };
}

// ---- 3. handlers ----

void TfRegistraServidor::FormShow() {
    TfFormPadrao::FormShow();
    // The dialog opens browsing. The defaults are written first, so the boxes hold something even
    // when no server is registered.
    FOperacao.clear();
    ValoresPadraoServidor();
    FillList();
    if (ListAliases->count() > 0) SelectListItem(0);
    ListAliases->setFocus();
    // This loads the first server, or, when the list is empty, switches to the new mode through
    // ListAliasesClick.
    ListAliasesClick();
    NoteBoxValues();
}

void TfRegistraServidor::ValoresPadraoServidor() {
    // The password, the alias and all four library and database fields are left empty, so
    // WriteControls clears them.
    TxmlRegServidor defaults;
    defaults.Servidor = "localhost";
    defaults.Protocolo = "TCP";
    defaults.Porta = uConfigXML::kDefaultPort;
    defaults.DirFB = GetInstanceFolder();
    defaults.Usuario = kDefaultUserName;
    WriteControls(defaults);
}

void TfRegistraServidor::ListAliasesClick() {
    // Nothing registered, nothing to browse: the step left is a new server, its alias box open, so
    // "Salvar" never asks for an alias the user cannot type.
    if (ListAliases->count() == 0 && FOperacao != kNovo) return btnNovoClick();
    // While browsing, the alias stays locked, so it remains the one the shown record was read
    // under.
    if (FOperacao != kNovo) edAliasServidor->setEnabled(false);
    if (const QListWidgetItem* item = ListAliases->currentItem()) {
        // The row is recorded whatever the mode.
        FIndexAlias = ListAliases->row(item);
        WriteControls(uConfigXML::ReadServer(FRootFolder, item->text()));
        // In the new mode a clicked server only serves as a template. Its default library and test
        // database are worked out again from its folder, not taken as stored.
        if (FOperacao == kNovo) edDirFBExit();
        NoteBoxValues();
    }
    ListAliases->setFocus();
}

void TfRegistraServidor::btnNovoClick() {
    // FOperacao is set before the defaults and SetNewMode, so the steps that follow see the new
    // mode.
    FOperacao = kNovo;
    ValoresPadraoServidor();
    SetNewMode(true);
    edAliasServidor->setEnabled(true);
    edAliasServidor->setFocus();
    NoteBoxValues();
}

void TfRegistraServidor::btnCancelarClick() {
    // Cancelling returns to browsing and reloads the row that is still selected, or switches back
    // to the new mode if the list is empty.
    FOperacao.clear();
    ValoresPadraoServidor();
    SetNewMode(false);
    ListAliases->setFocus();
    ListAliasesClick();
    NoteBoxValues();
}

void TfRegistraServidor::btnExcluirClick() {
    const QString alias = AliasToDelete(*edAliasServidor);
    // An empty alias ends here, with nothing deleted.
    if (alias.isEmpty()) return;
    // The databases registered on the server stay registered.
    if (uConfigXML::DeleteServer(FRootFolder, alias)) {
        ValoresPadraoServidor();
        FillList();
    }
    ShowFirstAlias();
    // With no server left, the dialog goes to the new mode, as ListAliasesClick does.
    if (ListAliases->count() == 0) btnNovoClick();
}

void TfRegistraServidor::btnSalvarClick() {
    ClearActiveControl();
    if (!ConfirmDialog(kConfirma, "Yes")) return;

    // For example, with "TCP" and an empty host the host becomes "localhost"; with "Local" the
    // host stays empty.
    if (edServidor->text().trimmed().isEmpty() && edProtocolo->currentText().trimmed() != "Local")
        edServidor->setText("localhost");  // "Local" with no host is this machine's engine, without a server
    if (edProtocolo->currentText().trimmed().isEmpty()) edProtocolo->setCurrentText("TCP");
    if (edPorta->text().trimmed().isEmpty()) edPorta->setText(uConfigXML::kDefaultPort);
    if (edDirFB->text().trimmed().isEmpty()) edDirFB->setText(GetInstanceFolder());
    // This runs after the folder default, so the default library and test database exist before
    // CheckConnectionFields. A folder typed but never left still counts this way.
    edDirFBExit();

    // The checks run from the plainest to the file checks. The overwrite question comes last, so
    // it is asked only once everything else has passed.
    if (!ValidateFields()) return;
    if (!RegistrationSteps::CanStore(*edAliasServidor, *edSenha) || !RegistrationSteps::PortAccepted(*edPorta)) return;
    if (!CheckConnectionFields("Não existe conexão padrão/opcional disponível para salvar!")) return;
    if (!RegistrationSteps::OverwriteConfirmed(FRootFolder, "servers", *edAliasServidor)) return;
    const QString alias = edAliasServidor->text().trimmed();

    TxmlRegServidor server = ReadControls();
    // The password is converted once, and that same stored value goes to the server and to every
    // one of its databases.
    server.Senha = uConfigXML::StoredPassword(server.Senha);
    TStringList databases;
    // The server's databases are found by the alias as typed. Each one gets the alias rewritten in
    // that spelling, along with the server's user and password.
    uConfigXML::ListDatabaseNamesOfServer(FRootFolder, databases, alias);
    for (const QString& name : databases.Lines()) {
        TxmlRegBanco database = uConfigXML::ReadDatabase(FRootFolder, name);
        database.AliasServidor = alias;
        database.Usuario = server.Usuario;
        database.Senha = server.Senha;
        uConfigXML::WriteDatabase(FRootFolder, database);
    }
    // Only a successful write ends the new mode and rereads the list. ShowSavedAlias runs either
    // way.
    if (uConfigXML::WriteServer(FRootFolder, server)) {
        FOperacao.clear();
        FillList();
    }

    ShowSavedAlias(alias);
}

void TfRegistraServidor::btnTestarClick() {
    ClearActiveControl();
    // A test needs only the alias and a usable connection. The other required fields are not
    // checked here.
    if (edAliasServidor->text().trimmed().isEmpty()) {
        prompter().message("Não existe alias disponível para testar!");
        edAliasServidor->setFocus();
        return;
    }
    if (!CheckConnectionFields("Não existe conexão padrão/opcional disponível para testar!")) return;
    TestaConexao();
}

void TfRegistraServidor::TestaConexao() {
    // The default port is written into the box itself, so a test can leave the box changed.
    if (edPorta->text().trimmed().isEmpty()) edPorta->setText(uConfigXML::kDefaultPort);
    const TxmlRegServidor s = ReadControls();
    // A new server's default library follows its folder only once the folder is left or saved.
    const QString library = RegistrationSteps::ConnectionLibrary(s.OpcLibrary, s.DefLibrary, s.DirFB);
    // The optional test database wins over the default one whenever it is filled in.
    const QString database = s.OpcDatabase.isEmpty() ? s.DefDatabase : s.OpcDatabase;
    ShowClientAttachTest(library, DataModuleTexts::ConnectionString(s.Servidor, s.Porta, database), s.Usuario, s.Senha);
}

void TfRegistraServidor::edDirFBButtonClick() {
    QString folder = edDirFB->text();
    // The folder is passed by reference and written back whether or not it changed.
    BrowseFolder("Selecione a pasta", folder);  // a cancelled picker leaves the folder as it was
    edDirFB->setText(folder);
    edDirFB->setFocus();
}

void TfRegistraServidor::edDirFBExit() {
    const QString folder = edDirFB->text().trimmed();
    // An empty folder leaves the previous default paths in place rather than clearing them.
    if (folder.isEmpty()) return;
    edDefLibrary->setText(GetClientLibPath(folder));
    edDefDatabase->setText(GetSampleDatabasePath(folder));
}

// ---- helpers ----

TxmlRegServidor TfRegistraServidor::ReadControls() const {
    TxmlRegServidor s;
    s.AliasServidor = edAliasServidor->text().trimmed();
    s.Servidor = edServidor->text().trimmed();
    s.Protocolo = edProtocolo->currentText().trimmed();
    s.Porta = edPorta->text().trimmed();
    s.DirFB = edDirFB->text().trimmed();
    // The user and the password are kept untrimmed, so their blanks count; every other field is
    // trimmed.
    s.Usuario = edUsuario->text();
    s.Senha = edSenha->text();
    s.DefLibrary = edDefLibrary->text().trimmed();
    s.DefDatabase = edDefDatabase->text().trimmed();
    s.OpcLibrary = edOpcLibrary->text().trimmed();
    s.OpcDatabase = edOpcDatabase->text().trimmed();
    return s;
}

void TfRegistraServidor::WriteControls(const TxmlRegServidor& s) {
    edAliasServidor->setText(s.AliasServidor);
    edServidor->setText(s.Servidor);
    edProtocolo->setCurrentText(s.Protocolo);
    edPorta->setText(s.Porta);
    edDirFB->setText(s.DirFB);
    edUsuario->setText(s.Usuario);
    edSenha->setText(s.Senha);
    edDefLibrary->setText(s.DefLibrary);
    edDefDatabase->setText(s.DefDatabase);
    edOpcLibrary->setText(s.OpcLibrary);
    edOpcDatabase->setText(s.OpcDatabase);
}

void TfRegistraServidor::FillList() {
    const QSignalBlocker quiet(ListAliases);  // the steps that fill it show the alias they mean
    uConfigXML::ListServersToListBox(FRootFolder, *ListAliases);
}

bool TfRegistraServidor::CheckConnectionFields(const QString& noConnectionMessage) {
    const TxmlRegServidor s = ReadControls();
    // No library and no test database at all, default or optional, means there is nothing to
    // connect with.
    if (s.DefLibrary.isEmpty() && s.DefDatabase.isEmpty() && s.OpcLibrary.isEmpty() && s.OpcDatabase.isEmpty()) {
        prompter().message(noConnectionMessage);
        edAliasServidor->setFocus();
        return false;
    }
    // The optional paths must name existing files; a folder fails isFile. Checks stop at the first
    // failure.
    if (!s.OpcLibrary.isEmpty() && !QFileInfo(s.OpcLibrary).isFile()) {
        prompter().message("Biblioteca de conexão opcional inexistente!");
        edOpcLibrary->setFocus();
        return false;
    }
    if (!s.OpcDatabase.isEmpty() && !QFileInfo(s.OpcDatabase).isFile()) {
        prompter().message("Banco de teste de conexão opcional inexistente!");
        edOpcDatabase->setFocus();
        return false;
    }
    return true;
}
