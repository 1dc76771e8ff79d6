/*
 * Runs the dialog that creates a database on a registered server and then registers it in
 * "Config.xml". When the dialog is shown, it fills the server list and the character-set and
 * collation lists. Choosing a server copies that server's registration into the read-only fields
 * and records its version number. "Criar" validates the boxes, creates the database through the
 * dialog's own data module and writes the registration. From 2.5 on it also sets the default
 * collation in a shared transaction. The new database's attachment is force-closed on every way
 * out after creation.
 */
#include "uCriaBanco.h"

#include <QComboBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QScopeGuard>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "CreateDatabaseStatements.h"
#include "DataModuleTexts.h"
#include "ErrorText.h"
#include "FirebirdInstall.h"
#include "FormBuilder.h"
#include "Prompter.h"
#include "PxoUtils.h"
#include "RegistrationSteps.h"
#include "StringList.h"
#include "bsComboBox.h"
#include "bsEditButton.h"
#include "uConfigXML.h"
#include "udmPxo.h"
#include "ztFuncs.h"

namespace {

// These defaults are shown when the dialog is built, shown again after the lists load, and written
// back by btnCriarClick into a box left empty.
const QString kDefaultCharSet = QStringLiteral("WIN1252");
const QString kDefaultCollation = QStringLiteral("WIN_PTBR");

// Loads the items and shows the default text again, which loading replaced.
void FillNames(TbsComboBox& combo, bool (*load)(const QString&, TStringList&), const QString& rootFolder,
               const QString& text) {
    TStringList names;
    // When the load fails, the combo keeps the items it had. The given text is shown either way.
    if (load(rootFolder, names)) {
        combo.clear();
        combo.addItems(names.Lines());
    }
    combo.setCurrentText(text);
}

}  // namespace

using K = TControlKind;

// The data module is created here and owned through unique_ptr, so it lives exactly as long as the
// dialog. The widgets must exist before bindEvents connects to them.
TfCriaBanco::TfCriaBanco(const QString& rootFolder, QWidget* parent)
    : TfFormPadrao(parent), FRootFolder(rootFolder), FDm(std::make_unique<TfdmPxo>(rootFolder)) {
    buildLayout();
    bindEvents();
}

TfCriaBanco::~TfCriaBanco() = default;

// ---- 1. layout ----

void TfCriaBanco::buildLayout() {
    setObjectName("fCriaBanco");
    setWindowTitle("Criar Banco");
    HelpContext = 32;
    SetTag(this, -2);

    auto* page = new QVBoxLayout(this);
    page->setSizeConstraint(QLayout::SetFixedSize);  // a dialog frame of fixed size
    // Wide enough for a client library's or a database's whole path.
    const auto edit = [](auto* member, QFormLayout* rows, const QString& label) {
        member->setMinimumWidth(440);
        rows->addRow(label, member);
        return member;
    };

    gbServidor = Named<QGroupBox>(this, {"gbServidor", K::RzGroupBox}, "[ Dados Servidor ]");
    auto* servidor = new QFormLayout(gbServidor);
    cbAliasServidor =
        edit(Named<QComboBox>(gbServidor, {"cbAliasServidor", K::RzComboBox, 0, "Alias Servidor;Obrigatório"}),
             servidor, "Alias Servidor");
    edServidor = edit(Named<TbsEdit>(gbServidor, {"edServidor"}), servidor, "Servidor");
    edProtocolo = edit(Named<TbsEdit>(gbServidor, {"edProtocolo"}), servidor, "Protocolo");
    edPorta = edit(Named<TbsEdit>(gbServidor, {"edPorta"}), servidor, "Porta");
    edPorta->setText(uConfigXML::kDefaultPort);
    edDefLibrary = edit(Named<TbsEdit>(gbServidor, {"edDefLibrary"}), servidor, "Biblioteca");
    edOpcLibrary = edit(Named<TbsEdit>(gbServidor, {"edOpcLibrary"}), servidor, "Bib. Opcional");
    // The server's data come from its registration: read-only rather than disabled, so they stay readable.
    for (TbsEdit* shown : {edServidor, edProtocolo, edPorta, edDefLibrary, edOpcLibrary}) shown->setReadOnly(true);
    edDirFB = edit(Named<TbsEditButton>(gbServidor, {"edDirFB"}), servidor, "Pasta FB");
    // The folder is read-only and changes only through the button's picker, in edDirFBButtonClick.
    edDirFB->SetControlType(ctLookup);
    edDirFB->setReadOnly(true);
    page->addWidget(gbServidor);

    gbBanco = Named<QGroupBox>(this, {"gbBanco", K::RzGroupBox}, "[ Dados Banco ]");
    auto* banco = new QFormLayout(gbBanco);
    edBanco = edit(Named<TbsEditButton>(gbBanco, {"edBanco", K::None, 0, "Nome;Obrigatório"}), banco, "Nome");
    edBanco->SetControlType(ctLookup);
    edAlias =
        edit(Named<TbsEdit>(gbBanco, {"edAlias", K::None, 0, "Alias sugerido;Obrigatório"}), banco, "Alias sugerido");
    edCharSet = edit(Named<TbsComboBox>(gbBanco, {"edCharSet"}), banco, "Char Set");
    // Set at build time so the default text is there even when the list files cannot be loaded.
    edCharSet->setCurrentText(kDefaultCharSet);
    edCollate = edit(Named<TbsComboBox>(gbBanco, {"edCollate"}), banco, "Collation");
    edCollate->setCurrentText(kDefaultCollation);
    // Only the sizes and dialects the server knows can be chosen.
    edPagina = edit(Named<QComboBox>(gbBanco, {"edPagina"}), banco, "Página");
    edPagina->addItems({"1024", "2048", "4096", "8192", "16384"});
    // 8192 is the page size chosen unless the user picks another.
    edPagina->setCurrentText("8192");
    edDialeto = edit(Named<QComboBox>(gbBanco, {"edDialeto"}), banco, "Dialeto");
    edDialeto->addItems({"1", "2", "3"});
    edDialeto->setCurrentText("3");
    edUsuario = edit(Named<TbsEdit>(gbBanco, {"edUsuario", K::None, 0, "Usuário;Obrigatório"}), banco, "Usuário");
    edSenha = edit(Named<TbsEdit>(gbBanco, {"edSenha", K::None, 0, "Senha;Obrigatório"}), banco, "Senha");
    edSenha->setEchoMode(QLineEdit::Password);
    page->addWidget(gbBanco);

    auto* bar = new QHBoxLayout;
    page->addLayout(bar);
    bar->addStretch();
    btnCriar = Named<QPushButton>(this, {"btnCriar"}, "Criar");
    bar->addWidget(btnCriar);
    btnSair = Named<QPushButton>(this, {"btnSair"}, "Sair");
    bar->addWidget(btnSair);

    // These are exactly the five boxes whose descriptors are marked "Obrigatório".
    ListaObjetos = {cbAliasServidor, edBanco, edAlias, edUsuario, edSenha};
}

// ---- 2. events ----

void TfCriaBanco::bindEvents() {
    ConnectGuarded(btnCriar, &QPushButton::clicked, this, [this] { btnCriarClick(); });
    connect(btnSair, &QPushButton::clicked, this, &QWidget::close);
    // This combo is not made editable here, so a change of index is the only way its server
    // changes.
    ConnectGuarded(cbAliasServidor, &QComboBox::currentIndexChanged, this, [this] { cbAliasServidorChange(); });
    ConnectGuarded(edCharSet, &QComboBox::currentTextChanged, this, [this] { edCharSetChange(); });
    // These boxes report through callbacks rather than signals. Each callback is wrapped in
    // Guarded, like the connected signals.
    edBanco->OnBtnClick = [this](QObject*) { Guarded([this] { edBancoButtonClick(); }); };
    edBanco->OnExit = [this](QObject*) { Guarded([this] { edBancoExit(); }); };
    edDirFB->OnBtnClick = [this](QObject*) { Guarded([this] { edDirFBButtonClick(); }); };
}

// ---- 3. handlers ----

void TfCriaBanco::FormShow() {
    TfFormPadrao::FormShow();
    // ListServers fills the combo with its signals blocked, so cbAliasServidorChange is called
    // explicitly below.
    RegistrationSteps::ListServers(FRootFolder, *cbAliasServidor);
    FillNames(*edCharSet, uConfigXML::LoadCharSetList, FRootFolder, kDefaultCharSet);
    FillNames(*edCollate, uConfigXML::LoadCollationList, FRootFolder, kDefaultCollation);
    // This runs after the lists load, so the collation list is narrowed to the default set's own
    // collations.
    edCharSetChange();
    cbAliasServidorChange();
    // Called last, so the fully filled dialog is the baseline against which typed work is
    // measured.
    NoteBoxValues();
}

// The server refuses a collation of another character set: the list offers the set's own, and a
// collation that is not one of them gives way to the set's default, which bears the set's name.
void TfCriaBanco::edCharSetChange() {
    const QString charSet = NormalizeIdentifier(3, edCharSet->currentText());  // "utf8" is UTF8
    TStringList collations;
    // A set with no list, or with an empty one, leaves the collation box as it was.
    if (!uConfigXML::LoadCharSetCollations(FRootFolder, charSet, collations) || collations.Count() == 0) return;
    const QString current = edCollate->currentText().trimmed();
    const QSignalBlocker blocker(edCollate);
    edCollate->clear();
    edCollate->addItems(collations.Lines());
    // For example, if the set changes to UTF8 while WIN_PTBR is shown and WIN_PTBR is not among
    // UTF8's collations, the box becomes UTF8. A match keeps the text as the user typed it.
    edCollate->setCurrentText(IndexOfName(collations.Lines(), NormalizeIdentifier(3, current)) >= 0 ? current
                                                                                                    : charSet);
}

void TfCriaBanco::cbAliasServidorChange() {
    const QString alias = cbAliasServidor->currentText().trimmed();
    // With no servers registered, the fields keep what they showed.
    if (alias.isEmpty()) return;
    const TxmlRegServidor s = uConfigXML::ReadServer(FRootFolder, alias);
    // Not the host: a server of this machine's engine has none.
    if (s.AliasServidor.isEmpty()) return;
    edServidor->setText(s.Servidor);
    edProtocolo->setText(s.Protocolo);
    edPorta->setText(s.Porta);
    edDirFB->setText(s.DirFB);
    edUsuario->setText(s.Usuario);
    edSenha->setText(s.Senha);
    edDefLibrary->setText(s.DefLibrary);
    edOpcLibrary->setText(s.OpcLibrary);
    // The version comes from the registration's Firebird folder. btnCriarClick passes it to
    // CreateParams and compares it with 2005000 before setting the default collation.
    FServerVersionInt = GetServerVersionNumber(s.DirFB);
}

void TfCriaBanco::edBancoButtonClick() {
    // A cancelled picker leaves the path as it was.
    TBrowseFolderDialog picker{"Selecione a pasta", {}};
    if (!picker.Execute()) return;
    // The chosen folder gets the file name NovoBanco.fdb appended, and the focus returns to the
    // box so the name can be edited.
    edBanco->setText(IncludeBackslash(picker.Folder) + "NovoBanco.fdb");
    edBanco->setFocus();
}

void TfCriaBanco::edBancoExit() {
    // Only an empty alias is filled, so an alias the user typed is never replaced when the focus
    // leaves the path.
    if (edAlias->text().isEmpty()) edAlias->setText(uConfigXML::SuggestAlias(edBanco->text().trimmed()));
}

void TfCriaBanco::edDirFBButtonClick() {
    QString folder = edDirFB->text();
    BrowseFolder("Selecione a pasta", folder);  // a cancelled picker leaves the folder as it was
    edDirFB->setText(folder);
}

void TfCriaBanco::btnCriarClick() {
    ClearActiveControl();
    if (!ValidateFields()) return;
    const QString alias = edAlias->text().trimmed();
    // Checked before the database exists: registering it must not fail afterwards.
    if (!RegistrationSteps::CanStore(*edAlias, *edSenha)) return;
    // Empty boxes fall back to the defaults and show them, so what is created and registered
    // matches what the boxes show.
    if (edCharSet->currentText().trimmed().isEmpty()) edCharSet->setCurrentText(kDefaultCharSet);
    if (edCollate->currentText().trimmed().isEmpty()) edCollate->setCurrentText(kDefaultCollation);
    const QString charSet = edCharSet->currentText().trimmed();
    const QString collation = edCollate->currentText().trimmed();
    const QString path = edBanco->text().trimmed();
    const QString library = RegistrationSteps::ConnectionLibrary(
        edOpcLibrary->text().trimmed(), edDefLibrary->text().trimmed(), edDirFB->text().trimmed());
    // This is the last check before creation. Declining leaves nothing created and nothing
    // registered.
    if (!RegistrationSteps::OverwriteConfirmed(FRootFolder, "databases", *edAlias)) return;

    // This is the dialog's own connection, configured afresh on each creation.
    TPxoDatabase& database = FDm->PxoDatabase;
    database.SetDatabaseName(
        DataModuleTexts::ConnectionString(edServidor->text().trimmed(), edPorta->text().trimmed(), path));
    database.SetSQLDialect(edDialeto->currentText().toInt());
    // The user and password go untrimmed, as they are later registered.
    database.SetParams(CreateDatabaseStatements::CreateParams(
        edUsuario->text(), edSenha->text(), edPagina->currentText().toInt(), charSet, collation, FServerVersionInt));
    database.SetLibraryName(library);
    database.CreateDatabase();  // a refusal reaches the user as the server's error, and nothing is registered
    // The guard exists only once CreateDatabase has returned. From here, every return, including
    // the collation error path, closes the new database's attachment.
    const auto detach = qScopeGuard([&database] { database.ForceClose(); });

    // Registered first: the database exists whatever the steps after it do.
    TxmlRegBanco record;
    record.AliasBanco = alias;
    record.AliasServidor = cbAliasServidor->currentText().trimmed();
    record.Banco = path;
    record.CharSet = charSet;
    record.Dialeto = edDialeto->currentText();
    record.Usuario = edUsuario->text();
    // The registration keeps the password through StoredPassword, while the creation used it as
    // typed.
    record.Senha = uConfigXML::StoredPassword(edSenha->text());
    // The result is kept rather than checked now. A failed write still lets the collation step run
    // and only suppresses the success message.
    const bool registered = uConfigXML::WriteDatabase(FRootFolder, record);
    NoteBoxValues();  // created: nothing typed is left to lose

    // This is the same threshold CreateParams uses to add the collation clause.
    if (FServerVersionInt >= 2005000) {
        try {
            // An exception from the lookups or the script is reported as a database created
            // without its default collation, and it skips the success message.
            FDm->RunInSharedTransaction([&] { DefineCollationPadrao(charSet, collation); });
        } catch (const std::exception& e) {
            prompter().error("Banco criado, mas não foi possível definir a collation padrão:\n" + ErrorText(e));
            return;
        }
    }
    // QFileInfo checks this machine's file system, so when the path is not visible from here no
    // message is shown, even after a successful creation.
    if (registered && QFileInfo::exists(path)) prompter().message("Banco criado!");
}

void TfCriaBanco::DefineCollationPadrao(const QString& charSet, const QString& collation) {
    // Each lookup returns empty when the query finds no row, and then nothing is changed. For
    // example, a collation that the set lacks stops at the second lookup, and the script never
    // runs.
    const QString charSetId = FDm->ComandoPxoSQL(CreateDatabaseStatements::CharacterSetId(charSet));
    if (charSetId.isEmpty()) return;
    if (FDm->ComandoPxoSQL(CreateDatabaseStatements::CollationId(collation, charSetId.toInt())).isEmpty()) return;
    FDm->ExecutaPxoScript(CreateDatabaseStatements::SetDefaultCollation(charSet, collation));
}
