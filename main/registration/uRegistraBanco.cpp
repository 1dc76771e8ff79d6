/*
 * Runs the dialog that lists and edits the database registrations of one server, on top of the
 * shared list and button frame of TfRegistrationForm. Choosing a server in the combo copies its
 * registration into the disabled fields and refills the list with its databases. Picking a list
 * item loads that registration into the boxes. "Novo" sets FOperacao to kNovo, which stops list
 * picks from loading, and "Cancelar" clears it. "Salvar" validates and writes the registration,
 * and treats a shown registration saved under another alias as a rename. "Testar Conexão" attaches
 * with the values in the boxes. The data module is the caller's, and the dialog only reads its
 * folders and updates its current alias.
 */
#include "uRegistraBanco.h"

#include <QComboBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QListWidget>
#include <QScopeGuard>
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
#include "udmPxo.h"
#include "ztFirebirdAPI.h"
#include "ztFuncs.h"

namespace {

// This dialect is used when a registration's dialect is not among the items.
const QString kDefaultDialect = QStringLiteral("3");

using K = TControlKind;

}  // namespace

// The data module is held by reference, not owned, so it must outlive the dialog. Renomeia writes
// its CurrentAlias.
TfRegistraBanco::TfRegistraBanco(TfdmPxo& dm, QWidget* parent)
    : TfRegistrationForm(dm.folderRootDirectory, parent), FDm(dm) {
    buildLayout();
    bindEvents();
    ListAliases->setFocus();
}

// ---- 1. layout ----

void TfRegistraBanco::buildLayout() {
    setObjectName("fRegistraBanco");
    setWindowTitle("Registrar Banco");
    HelpContext = 30;
    SetTag(this, -2);
    resize(720, 600);

    auto* page = new QVBoxLayout(this);
    QHBoxLayout* body = BuildAliasList(*page, "[ Bancos Registrados ]");

    auto* right = new QVBoxLayout;
    body->addLayout(right, 1);

    // The server's data come from its registration: shown only, disabled so neither the focus nor
    // typing stops there; the themes keep disabled text legible.
    gbServidor = Named<QGroupBox>(this, {"gbServidor", K::RzGroupBox}, "[ Dados do Servidor ]");
    auto* servidor = new QFormLayout(gbServidor);
    cbAliasServidor = Named<QComboBox>(gbServidor, {"cbAliasServidor", K::RzComboBox, 0, "Alias Servidor;Obrigatório"});
    // The combo is editable, and NoInsert keeps typed text out of the items. Each keystroke
    // changes the text, which is why cbAliasServidorChosen checks that the text names a registered
    // server.
    cbAliasServidor->setEditable(true);
    cbAliasServidor->setInsertPolicy(QComboBox::NoInsert);
    servidor->addRow("Alias Servidor", cbAliasServidor);
    const auto shown = [this, servidor](TbsEdit*& member, const QString& name, const QString& label) {
        member = Named<TbsEdit>(gbServidor, {name});
        member->setEnabled(false);
        servidor->addRow(label, member);
    };
    shown(edServidor, "edServidor", "Servidor");
    shown(edProtocolo, "edProtocolo", "Protocolo");
    shown(edPorta, "edPorta", "Porta");
    shown(edDirFB, "edDirFB", "Pasta FB");
    shown(edDefLibrary, "edDefLibrary", "Biblioteca");
    shown(edOpcLibrary, "edOpcLibrary", "Bib. Opcional");
    right->addWidget(gbServidor);

    gbBanco = Named<QGroupBox>(this, {"gbBanco", K::RzGroupBox}, "[ Dados do Banco ]");
    auto* banco = new QFormLayout(gbBanco);
    edBanco = Named<TbsEditButton>(gbBanco, {"edBanco", K::None, 0, "Banco;Obrigatório"});
    edBanco->SetControlType(ctLookup);
    // The path must name an existing file, which btnSalvarClick checks before writing.
    edBanco->DialogOption = doOpenDialog;
    banco->addRow("Banco", edBanco);
    edAlias = Named<TbsEdit>(gbBanco, {"edAlias", K::None, 0, "Alias Banco;Obrigatório"});
    banco->addRow("Alias Banco", edAlias);
    edCharSet = Named<TbsComboBox>(gbBanco, {"edCharSet"});
    edCharSet->SetCharCase(ecUpperCase);
    banco->addRow("Char Set", edCharSet);
    edDialeto = Named<QComboBox>(gbBanco, {"edDialeto"});
    edDialeto->addItems({"1", "2", "3"});
    banco->addRow("Dialeto", edDialeto);
    edUsuario = Named<TbsEdit>(gbBanco, {"edUsuario", K::None, 0, "Usuário;Obrigatório"});
    banco->addRow("Usuário", edUsuario);
    edSenha = Named<TbsEdit>(gbBanco, {"edSenha", K::None, 0, "Senha;Obrigatório"});
    edSenha->setEchoMode(QLineEdit::Password);
    banco->addRow("Senha", edSenha);
    // The role is optional and is left out of ListaObjetos, so it may stay empty.
    edPapel = Named<TbsEdit>(gbBanco, {"edPapel"});
    banco->addRow("Papel", edPapel);
    right->addWidget(gbBanco);
    right->addStretch();

    BuildButtonBar(*page);

    ListaObjetos = {cbAliasServidor, edBanco, edAlias, edUsuario, edSenha};
}

// ---- 2. events ----

void TfRegistraBanco::bindEvents() {
    BindFrameEvents();
    // The handler listens for text changes rather than index changes, so typed text reaches it as
    // well as a picked item.
    ConnectGuarded(cbAliasServidor, &QComboBox::currentTextChanged, this, [this] { cbAliasServidorChosen(); });
    edBanco->OnExit = [this](QObject*) { Guarded([this] { edBancoExit(); }); };
}

// ---- 3. handlers ----

void TfRegistraBanco::FormShow() {
    TfFormPadrao::FormShow();
    // Cleared first, so the ListAliasesClick reached through cbAliasServidorChange loads
    // registrations instead of skipping them.
    FOperacao.clear();
    ValoresPadraoBanco();
    RegistrationSteps::ListServers(FRootFolder, *cbAliasServidor);
    TStringList charSets;
    if (uConfigXML::LoadCharSetList(FRootFolder, charSets)) {
        edCharSet->clear();
        edCharSet->addItems(charSets.Lines());
    }
    // After the list loads, WIN1252 is shown again, because loading replaced the text.
    edCharSet->setCurrentText("WIN1252");
    cbAliasServidorChange();
    NoteBoxValues();
}

// Resets the boxes to a localhost TCP registration on the default port and dialect 3.
// FAliasCarregado is cleared so that a later save is not taken for a rename. The optional library
// is cleared separately because the record does not carry it.
void TfRegistraBanco::ValoresPadraoBanco() {
    TxmlRegBanco defaults;
    defaults.Servidor = "localhost";
    defaults.Protocolo = "TCP";
    defaults.Porta = uConfigXML::kDefaultPort;
    defaults.CharSet = "WIN1252";
    defaults.Dialeto = kDefaultDialect;
    WriteControls(defaults);
    edOpcLibrary->clear();
    FAliasCarregado.clear();
}

void TfRegistraBanco::ListAliasesClick() {
    // In new mode the boxes hold the user's typing, so a pick in the list does not load over them.
    if (FOperacao != kNovo) {
        if (const QListWidgetItem* item = ListAliases->currentItem()) {
            FIndexAlias = ListAliases->row(item);
            const TxmlRegBanco b = uConfigXML::ReadDatabase(FRootFolder, item->text());
            // The blocker keeps setting the combo's text from re-entering cbAliasServidorChosen.
            const QSignalBlocker blocker(cbAliasServidor);
            cbAliasServidor->setEditText(b.AliasServidor);
            FServidorMostrado = b.AliasServidor;
            FAliasCarregado = b.AliasBanco;
            WriteControls(b);
            // The optional library comes from the server's registration, not from the database's.
            edOpcLibrary->setText(uConfigXML::ReadServer(FRootFolder, b.AliasServidor).OpcLibrary);
        }
        ListAliases->setFocus();
    }
    // When the combo's text matches an item, that item becomes current quietly, so the index and
    // the text agree.
    const int server = cbAliasServidor->findText(cbAliasServidor->currentText());
    if (server >= 0) {
        const QSignalBlocker blocker(cbAliasServidor);
        cbAliasServidor->setCurrentIndex(server);
    }
    // A registration read is what is kept; a new one's boxes are being typed.
    if (FOperacao != kNovo) NoteBoxValues();
}

void TfRegistraBanco::cbAliasServidorChosen() {
    const QString chosen = cbAliasServidor->currentText();
    // The question is asked only while browsing, and only for a text different from the shown
    // server that names a registered server. Typing an unknown name, or any change in new mode,
    // goes straight to cbAliasServidorChange.
    const bool another = FOperacao != kNovo && chosen.trimmed() != FServidorMostrado &&
                         !uConfigXML::ReadServer(FRootFolder, chosen.trimmed()).AliasServidor.isEmpty();
    if (another) {
        // The question is about the boxes as they were, the server they show included.
        const QSignalBlocker blocker(cbAliasServidor);
        cbAliasServidor->setEditText(FServidorMostrado);
        // Declining leaves the combo back on the shown server, and its boxes untouched.
        if (!QueryClose(true)) return;
        cbAliasServidor->setEditText(chosen);
    }
    cbAliasServidorChange();
    // After switching, the new server's first registration becomes the baseline.
    if (another) NoteBoxValues();
}

void TfRegistraBanco::cbAliasServidorChange() {
    const TxmlRegServidor s = uConfigXML::ReadServer(FRootFolder, cbAliasServidor->currentText().trimmed());
    // Not the host: a server of this machine's engine has none.
    if (s.AliasServidor.isEmpty()) {
        // An unknown server empties the list but leaves the boxes as they were.
        const QSignalBlocker blocker(ListAliases);
        ListAliases->clear();
        return;
    }
    FServidorMostrado = s.AliasServidor;
    edServidor->setText(s.Servidor);
    edProtocolo->setText(s.Protocolo);
    edPorta->setText(s.Porta);
    edDirFB->setText(s.DirFB);
    edUsuario->setText(s.Usuario);
    edSenha->setText(s.Senha);
    edDefLibrary->setText(s.DefLibrary);
    edOpcLibrary->setText(s.OpcLibrary);
    FillList(s.AliasServidor);
    // The first registration of the server is selected quietly and then loaded. In new mode,
    // ListAliasesClick only aligns the combo.
    if (ListAliases->count() > 0) {
        FIndexAlias = 0;
        SelectListItem(0);
        ListAliasesClick();
    } else if (FOperacao != kNovo) {
        // The database shown was another server's; a new one's path and alias are the user's.
        edBanco->clear();
        edAlias->clear();
        FAliasCarregado.clear();
    }
}

void TfRegistraBanco::btnNovoClick() {
    FOperacao = kNovo;
    ValoresPadraoBanco();
    SetNewMode(true);
    // The row is remembered so that ShowSavedAlias can return to it when the new alias is not in
    // the list after saving.
    if (ListAliases->currentItem()) FIndexAlias = ListAliases->currentRow();
    cbAliasServidor->setFocus();
    // This refills the server fields and the list for the server in the combo. The list pick that
    // follows does not load, because FOperacao is kNovo.
    cbAliasServidorChange();
    NoteBoxValues();
}

void TfRegistraBanco::btnCancelarClick() {
    // Cleared before cbAliasServidorChange, so the server's first registration is loaded again.
    FOperacao.clear();
    ValoresPadraoBanco();
    SetNewMode(false);
    cbAliasServidorChange();
    NoteBoxValues();
}

void TfRegistraBanco::edBancoExit() {
    if (edAlias->text().isEmpty()) edAlias->setText(uConfigXML::SuggestAlias(edBanco->text().trimmed()));
}

void TfRegistraBanco::btnExcluirClick() {
    const QString alias = AliasToDelete(*edAlias);
    if (alias.isEmpty()) return;
    // Read before the deletion so that the remembered last alias is cleared only when it was the
    // one deleted.
    const QString lastAlias = uConfigXML::ReadLastAlias(FRootFolder);
    if (uConfigXML::DeleteDatabase(FRootFolder, alias)) {
        ValoresPadraoBanco();
        FillList(cbAliasServidor->currentText().trimmed());
        if (alias == lastAlias) uConfigXML::WriteLastAlias(FRootFolder, {});
    }
    // Runs whether or not the deletion succeeded, and shows the first registration of the list.
    ShowFirstAlias();
}

void TfRegistraBanco::btnSalvarClick() {
    ClearActiveControl();
    if (!ConfirmDialog(kConfirma, "Yes")) return;
    // An empty character set is registered as NONE.
    if (edCharSet->currentText().trimmed().isEmpty()) edCharSet->setCurrentText("NONE");
    // Called explicitly, so a path typed without leaving its box still gets a suggested alias
    // before validation.
    edBancoExit();
    if (!ValidateFields()) return;

    if (!RegistrationSteps::CanStore(*edAlias, *edSenha)) return;
    // QFileInfo checks this machine's file system, so the path must name a file visible from here.
    if (!QFileInfo(edBanco->text().trimmed()).isFile()) {
        prompter().message("Banco assinalado inexistente!");
        edBanco->setFocus();
        return;
    }
    if (!RegistrationSteps::OverwriteConfirmed(FRootFolder, "databases", *edAlias)) return;
    const QString alias = edAlias->text().trimmed();

    TxmlRegBanco database = ReadControls();
    // Only the stored copy goes through StoredPassword; the box keeps the password as typed.
    database.Senha = uConfigXML::StoredPassword(database.Senha);
    if (uConfigXML::WriteDatabase(FRootFolder, database)) {
        // A registration shown and saved under another alias is that registration renamed.
        if (FOperacao != kNovo && !FAliasCarregado.isEmpty() && FAliasCarregado != alias)
            Renomeia(FAliasCarregado, alias);
        FOperacao.clear();
        FillList(database.AliasServidor);
    }

    // Runs even when the write fails. ShowSavedAlias then falls back to the row in FIndexAlias.
    ShowSavedAlias(alias);
}

void TfRegistraBanco::btnTestarClick() {
    if (edAlias->text().trimmed().isEmpty()) {
        prompter().message("Não existe alias disponível para testar!");
        return;
    }
    ClearActiveControl();
    TestConnection();
}

void TfRegistraBanco::TestConnection() {
    // The attachment may leave the client's temporary security databases behind, whatever its end.
    const auto cleanUp = qScopeGuard([this] { DeleteTempDatabases(FDm.folderDb); });
    // An empty port is replaced by the default in the box itself before the values are read.
    if (edPorta->text().trimmed().isEmpty()) edPorta->setText(uConfigXML::kDefaultPort);
    const TxmlRegBanco b = ReadControls();
    const QString aliased = FindAliasPath(b.DirFB, b.Banco);
    // A non-empty result from FindAliasPath replaces the typed path in the connection string.
    const QString database = aliased.isEmpty() ? b.Banco : aliased;
    // The optional library is read from its box because ReadControls does not carry it.
    const QString library = RegistrationSteps::ConnectionLibrary(edOpcLibrary->text().trimmed(), b.DefLibrary, b.DirFB);
    ShowClientAttachTest(library, DataModuleTexts::ConnectionString(b.Servidor, b.Porta, database), b.Usuario, b.Senha);
}

// ---- helpers ----

void TfRegistraBanco::Renomeia(const QString& from, const QString& to) {
    // The result of the deletion is ignored, because the new alias is already written.
    uConfigXML::DeleteDatabase(FRootFolder, from);
    if (uConfigXML::ReadLastAlias(FRootFolder) == from) uConfigXML::WriteLastAlias(FRootFolder, to);
    // The program's current alias follows the rename, so its connection keeps pointing at the
    // renamed registration.
    if (FDm.CurrentAlias == from) FDm.CurrentAlias = to;
}

TxmlRegBanco TfRegistraBanco::ReadControls() const {
    TxmlRegBanco b;
    b.AliasBanco = edAlias->text().trimmed();
    b.AliasServidor = cbAliasServidor->currentText().trimmed();
    b.Servidor = edServidor->text().trimmed();
    b.Protocolo = edProtocolo->text().trimmed();
    b.Porta = edPorta->text().trimmed();
    b.DirFB = edDirFB->text().trimmed();
    b.DefLibrary = edDefLibrary->text().trimmed();
    b.Banco = edBanco->text().trimmed();
    b.CharSet = edCharSet->currentText().trimmed();
    b.Dialeto = edDialeto->currentText();
    // The user, the password and the dialect are taken untrimmed. The other text values are
    // trimmed.
    b.Usuario = edUsuario->text();
    b.Senha = edSenha->text();
    b.Papel = edPapel->text().trimmed();
    return b;
}

void TfRegistraBanco::WriteControls(const TxmlRegBanco& b) {
    edServidor->setText(b.Servidor);
    edProtocolo->setText(b.Protocolo);
    edPorta->setText(b.Porta);
    edDirFB->setText(b.DirFB);
    edDefLibrary->setText(b.DefLibrary);
    edBanco->setText(b.Banco);
    edAlias->setText(b.AliasBanco);
    edCharSet->setCurrentText(b.CharSet);
    const int dialect = edDialeto->findText(b.Dialeto);
    // A dialect that is not among the items, an empty one included, shows as "3".
    edDialeto->setCurrentIndex(dialect >= 0 ? dialect : edDialeto->findText(kDefaultDialect));
    edUsuario->setText(b.Usuario);
    edSenha->setText(b.Senha);
    edPapel->setText(b.Papel);
}

void TfRegistraBanco::FillList(const QString& serverAlias) {
    const QSignalBlocker quiet(ListAliases);  // the steps that fill it show the alias they mean
    uConfigXML::ListDatabasesOfServer(FRootFolder, *ListAliases, serverAlias);
}
