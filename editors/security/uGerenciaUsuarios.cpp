/*
 * Manages the users of a server below 3.0 through the security service, and is also the base the
 * isql form is made from. FormShow fills the list, and choosing a row (ListBoxClick) reads that
 * user from the service into the boxes. Saving and deleting run under the run control: checks come
 * first, then one service call, then the list is read again and a user is chosen. Three pieces of
 * state tie the handlers together. FOperacao says whether a new user is being typed ("Novo") or a
 * listed one is shown ("Existente"). UsuarioCorrente holds the catalog name last shown or saved,
 * and FShownUser holds the four texts shown, against which typed work is judged.
 */
#include "uGerenciaUsuarios.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "FirebirdInstall.h"
#include "FormBuilder.h"
#include "FormatSettings.h"
#include "Prompter.h"
#include "PxoLoginValues.h"
#include "PxoUtils.h"
#include "RunControl.h"
#include "RunningWork.h"
#include "Scoped.h"
#include "UserStatements.h"
#include "bsEdit.h"
#include "uGerenciaUsuariosIsql.h"
#include "uGrants.h"
#include "udmPxo.h"

namespace {

// The values FOperacao takes. kNovo is set from "Novo" until a save or cancel, and kExistente is
// set while a listed user is shown. FOperacao is empty when neither holds, for example after a
// save, which clears it after ListBoxClick has set it.
const QString kNovo = QStringLiteral("Novo");
const QString kExistente = QStringLiteral("Existente");

// The administrator, exactly: a user "sysdba" of its own is another user.
bool IsSysdba(const QString& name) {
    return SameName(name, u"SYSDBA");
}

// An empty name is sent as a single blank, which the server keeps and shows back.
void BlankIfEmpty(TbsEdit& edit) {
    if (edit.text().isEmpty()) edit.setText(" ");
}

}  // namespace

using K = TControlKind;

// FOpenGrants is a member pointing at ShowGrants, and btnGrantsClick opens the grants editor only
// through it.
TfGerenciaUsuarios::TfGerenciaUsuarios(TfdmPxo& dm, QWidget* parent) : TfFormPadrao(parent), FDm(dm) {
    buildLayout();
    bindEvents();
    FOpenGrants = &ShowGrants;
}

TfGerenciaUsuarios::~TfGerenciaUsuarios() = default;

// ---- 1. layout ----

void TfGerenciaUsuarios::buildLayout() {
    setObjectName("fGerenciaUsuarios");
    setWindowTitle("Gerenciar Usuários (pxo)");
    HelpContext = 100;
    resize(546, 345);

    auto* page = new QVBoxLayout(this);
    auto* groups = new QHBoxLayout;
    page->addLayout(groups, 1);

    grpUsuarios = Named<QGroupBox>(this, {"grpUsuarios", K::RzGroupBox}, "[ Usuários Registrados ]");
    auto* users = new QVBoxLayout(grpUsuarios);
    ListBox = Named<QListWidget>(grpUsuarios, {"ListBox"});
    // The list sorts its rows by the quoted text shown, not by the catalog name kept in each item.
    ListBox->setSortingEnabled(true);
    ListBox->setFrameShape(QFrame::NoFrame);
    users->addWidget(ListBox);
    groups->addWidget(grpUsuarios, 2);

    grpUsuario = Named<QGroupBox>(this, {"grpUsuario", K::RzGroupBox}, "[ Usuário ]");
    auto* fields = new QFormLayout(grpUsuario);
    const auto edit = [&](const QString& name, const QString& label, const QString& hint = {}) {
        auto* e = Named<TbsEdit>(grpUsuario, {name, K::None, 0, hint});
        fields->addRow(label, e);
        return e;
    };
    edUsuario = edit("edUsuario", "Nome", "Nome;Obrigatório");
    edUsuario->SetCharCase(ecIdentifier);
    // The name box is enabled only by "Novo", so a listed user's name cannot be edited in place;
    // save and delete read the user from it.
    edUsuario->setEnabled(false);
    edSenha = edit("edSenha", "Senha", "Senha;Obrigatório");
    edSenha->setEchoMode(QLineEdit::Password);
    edPrimeiroNome = edit("edPrimeiroNome", "Primeiro Nome");
    edNomeMeio = edit("edNomeMeio", "Nome do Meio");
    edUltimoNome = edit("edUltimoNome", "Último Nome");
    MemoPapeis = Named<QPlainTextEdit>(grpUsuario, {"MemoPapeis"});
    // The roles are shown only and are rewritten from the data module on each user shown
    // (FillRoles).
    MemoPapeis->setFocusPolicy(Qt::ClickFocus);  // skipped by Tab
    MemoPapeis->setLineWrapMode(QPlainTextEdit::NoWrap);
    MemoPapeis->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    MemoPapeis->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    fields->addRow("Papéis", MemoPapeis);
    groups->addWidget(grpUsuario, 3);

    auto* bar = new QHBoxLayout;
    page->addLayout(bar);
    const auto button = [&](const QString& name, const QString& caption) {
        auto* b = Named<QPushButton>(this, {name}, caption);
        bar->addWidget(b);
        return b;
    };
    btnNovo = button("btnNovo", "Novo");
    btnExcluir = button("btnExcluir", "Excluir");
    btnCancelar = button("btnCancelar", "Cancelar");
    btnSalvar = button("btnSalvar", "Salvar");
    btnGrants = button("btnGrants", "Grants");
    bar->addStretch();
    btnSair = button("btnSair", "Sair");

    setTabOrder(edUsuario, edSenha);
    setTabOrder(edSenha, edPrimeiroNome);
    setTabOrder(edPrimeiroNome, edNomeMeio);
    setTabOrder(edNomeMeio, edUltimoNome);
}

// ---- 2. events ----

void TfGerenciaUsuarios::bindEvents() {
    ConnectBusy(ListBox, &QListWidget::itemClicked, this, [this] { ListBoxChosen(); });
    // "Novo" empties the boxes: what they hold is asked about first.
    ConnectBusy(btnNovo, &QPushButton::clicked, this, [this] {
        if (QueryClose(true)) btnNovoClick();
    });
    ConnectBusy(btnExcluir, &QPushButton::clicked, this, [this] { btnExcluirClick(); });
    // During a save or a deletion "Cancelar", like "Sair", stops it.
    ConnectBusy(btnCancelar, &QPushButton::clicked, this, [this] {
        if (Runs().Running())
            Runs().Stop();
        else
            btnCancelarClick();
    });
    ConnectBusy(btnSalvar, &QPushButton::clicked, this, [this] { btnSalvarClick(); });
    ConnectGuarded(btnGrants, &QPushButton::clicked, this, [this] { btnGrantsClick(); });
    ConnectGuarded(edUsuario, &QLineEdit::textChanged, this, [this] { edUsuarioChange(); });
    connect(btnSair, &QPushButton::clicked, this, &QDialog::accept);  // asks first, as every way out
    // Salvar and Excluir start a run, Cancelar and Sair can stop one, and the list, the user's
    // group, Novo and Grants are registered as held while one runs.
    for (QPushButton* start : {btnSalvar, btnExcluir}) Runs().AddStart(*start);
    for (QPushButton* stop : {btnCancelar, btnSair}) Runs().AddStop(*stop);
    for (QWidget* held : {static_cast<QWidget*>(ListBox), static_cast<QWidget*>(grpUsuario),
                          static_cast<QWidget*>(btnNovo), static_cast<QWidget*>(btnGrants)})
        Runs().AddHeld(*held);
}

// ---- 3. handlers ----

void TfGerenciaUsuarios::FormShow() {
    TfFormPadrao::FormShow();
    ListBox->setFocus();  // the form's active control
    // Without a connected database nothing is listed, and the boxes keep what they held.
    if (!FDm.PxoDatabase.Connected()) return;
    ClearUserFields();
    ListUsers();
    // These stay disabled only if the list is empty. For the first row, ListBoxClick enables
    // Salvar again through SetUserName, Excluir through AdjustDeleteButton unless the user is
    // SYSDBA, and Grants through its guard.
    for (QPushButton* b : {btnExcluir, btnCancelar, btnSalvar, btnGrants}) b->setEnabled(false);
    FOperacao.clear();
    if (ListBox->count() > 0) {
        ListBox->setCurrentRow(0);
        ListBoxClick();
    }
}

// Every call on the service goes through here. An attached service is detached first, so the
// settings below take effect on the next Attach. Only TCP gets a server name (host, or host/port);
// a local connection gets none. The credentials are those of the current connection.
void TfGerenciaUsuarios::PrepareService() {
    TPxoSecurityService& service = FDm.PxoSecurityService;
    if (service.Active()) service.Detach();
    const bool tcp = FDm.CurrentProtocol.toLower() == "tcp";
    service.SetProtocol(tcp ? TProtocol::TCP : TProtocol::Local);
    if (tcp) service.SetServerName(UserStatements::ServiceServerName(FDm.CurrentHost, FDm.CurrentPort));
    service.SetLibraryName(GetClientLibPath(FDm.CurrentDirFB));
    service.SetParams({"user_name=" + FDm.CurrentUserName, "password=" + FDm.CurrentPassword});
}

void TfGerenciaUsuarios::ListUsers() {
    ListBox->clear();
    TPxoSecurityService& service = FDm.PxoSecurityService;
    PrepareService();
    service.SetSecurityAction(TSecurityAction::ActionDisplayUser);
    service.Attach();
    // The detach runs on every way out, including an exception from DisplayUsers.
    const auto detach = qScopeGuard([&] { QuietCleanUp([&] { service.Detach(); }); });
    service.DisplayUsers();
    // Each user is kept by its catalog name (AddListedUser), not as the service returned it.
    for (int i = 0; i < service.UserInfoCount(); ++i) AddListedUser(CatalogName(service.UserInfo(i)->UserName));
}

void TfGerenciaUsuarios::ListBoxClick() {
    // Runs on every exit, the early returns too: Grants is enabled exactly when a name is shown.
    const auto finish = qScopeGuard([this] {
        MemoPapeis->moveCursor(QTextCursor::Start);
        btnGrants->setEnabled(!edUsuario->text().isEmpty());
    });
    const QList<QListWidgetItem*> selected = ListBox->selectedItems();
    if (selected.isEmpty()) return;
    // Kept before the service is asked, so ListBoxChosen can return to this row when changes are
    // kept.
    UsuarioCorrente = ListedUser(*selected.first());
    TPxoSecurityService& service = FDm.PxoSecurityService;
    PrepareService();
    service.Attach();
    const auto detach = qScopeGuard([&] { QuietCleanUp([&] { service.Detach(); }); });
    service.DisplayUser(UsuarioCorrente);
    const TUserInfo* user = service.UserInfo(0);
    if (!user) {
        // Deleted meanwhile by another tool: nothing to show of it.
        ClearUserFields();
        FOperacao.clear();
        return;
    }
    SetUserName(CatalogName(user->UserName));
    edSenha->clear();
    edPrimeiroNome->setText(user->FirstName);
    edNomeMeio->setText(user->MiddleName);
    edUltimoNome->setText(user->LastName);
    // What was shown is what HoldsTypedWork compares the boxes against.
    NoteShownUser(CatalogName(user->UserName), user->FirstName, user->MiddleName, user->LastName);
    FillRoles();
    FOperacao = kExistente;
    AdjustDeleteButton();
}

void TfGerenciaUsuarios::SetUserName(const QString& name) {
    {
        // Blocked so the textChanged handler does not run for this write; edUsuarioChange is
        // called once below instead. An empty name stays empty rather than being quoted.
        const QSignalBlocker block(edUsuario);
        edUsuario->setText(name.isEmpty() ? name : QuoteIdentifierIfNeeded(3, name));
    }
    // The buttons follow the name shown, whoever wrote it.
    edUsuarioChange();
}

void TfGerenciaUsuarios::FillRoles() {
    MemoPapeis->clear();
    // RoleLines keeps only what a comma ends, so "R1,R2," gives the two lines R1 and R2.
    MemoPapeis->setPlainText(UserStatements::RoleLines(FDm.GetRolesUser(TypedUser())).join('\n'));
}

void TfGerenciaUsuarios::ClearUserFields() {
    for (TbsEdit* e : {edSenha, edPrimeiroNome, edNomeMeio, edUltimoNome}) e->clear();
    SetUserName({});
    MemoPapeis->clear();
    FShownUser.clear();
}

void TfGerenciaUsuarios::NoteShownUser(const QString& name, const QString& first, const QString& middle,
                                       const QString& last) {
    FShownUser = {name, first, middle, last};
}

bool TfGerenciaUsuarios::HoldsTypedWork() {
    // With nothing shown (after "Novo" or a clear), four empty strings, so any text typed counts
    // as work.
    const QStringList shown = FShownUser.isEmpty() ? QStringList(4) : FShownUser;
    // The name as the box writes it (SetUserName): a name typed that makes none yet is typed too.
    const QStringList boxes = {edUsuario->text(), edPrimeiroNome->text(), edNomeMeio->text(), edUltimoNome->text()};
    // Compared in the form the box shows. For example, a stored name ana is shown quoted, so an
    // unchanged box matches "ana" in double quotes rather than the bare ana.
    const QString shownName = shown[0].isEmpty() ? QString() : QuoteIdentifierIfNeeded(3, shown[0]);
    // Any password typed counts as work, since the boxes shown never hold one (ListBoxClick clears
    // it).
    return !edSenha->text().isEmpty() || boxes != QStringList{shownName, shown[1], shown[2], shown[3]};
}

QString TfGerenciaUsuarios::DiscardQuestion() const {
    const QString name = TrimBlanks(edUsuario->text());
    if (FOperacao == kNovo)
        return QString::fromUtf8("Descartar o novo usuário") + (name.isEmpty() ? QString() : " " + name) + "?";
    return QString::fromUtf8("Descartar as alterações não salvas do usuário ") + name + "?";
}

void TfGerenciaUsuarios::ListBoxChosen() {
    if (!QueryClose(true)) {
        // Back on the user whose changes are kept.
        for (int i = 0; i < ListBox->count(); ++i)
            if (SameName(ListedUser(*ListBox->item(i)), UsuarioCorrente)) ListBox->setCurrentRow(i);
        return;
    }
    ListBoxClick();
}

void TfGerenciaUsuarios::AdjustDeleteButton() {
    // SYSDBA can never be deleted from here. For any other name, Excluir is enabled for a listed
    // user and otherwise left as it was; for example, "Novo" has disabled it.
    if (IsSysdba(TypedUser()))
        btnExcluir->setEnabled(false);
    else if (FOperacao == kExistente)
        btnExcluir->setEnabled(true);
}

void TfGerenciaUsuarios::edUsuarioChange() {
    const QSignalBlocker block(edUsuario);
    AdjustDeleteButton();
    btnSalvar->setEnabled(!edUsuario->text().isEmpty());
}

void TfGerenciaUsuarios::btnNovoClick() {
    FOperacao = kNovo;
    ClearUserFields();
    edUsuario->setEnabled(true);
    for (QPushButton* b : {btnExcluir, btnSalvar, btnGrants}) b->setEnabled(false);
    btnCancelar->setEnabled(true);
    // The list is locked while a new user is typed, so a row click cannot replace the boxes.
    // Cancelar or a save unlocks it.
    ListBox->setEnabled(false);
    edUsuario->setFocus();
}

void TfGerenciaUsuarios::btnCancelarClick() {
    FOperacao.clear();
    edUsuario->setEnabled(false);
    ListBox->setEnabled(true);
    ListBox->setFocus();
    // Discards what was typed by reading the selected user from the service again; with no
    // selection only the guard of ListBoxClick runs.
    ListBoxClick();
}

bool TfGerenciaUsuarios::IsSavedUser(const QString& item) const {
    // After SaveUser, UsuarioCorrente holds the name just saved, so this finds the row to select
    // in the list read again.
    return SameName(item, UsuarioCorrente);
}

QString TfGerenciaUsuarios::UserNameProblem(const QString& name) const {
    // Only upper-case letters, digits and _ $ ' . - pass. For example, JOAO.SILVA is accepted,
    // while Joao, JOÃO or "ANA B" gets the warning.
    static const QRegularExpression kept(QStringLiteral("^[A-Z0-9_$'.-]+$"));
    if (kept.match(name).hasMatch()) return {};
    return QString::fromUtf8(
               "O serviço de segurança deste servidor guarda os nomes de usuário em letras maiúsculas, "
               "sem espaços, aspas ou acentos: o usuário %1 não pode ser criado com esse nome.")
        .arg(QuoteIdentifierIfNeeded(3, name));
}

QString TfGerenciaUsuarios::TypedUser() const {
    return ReadTypedName(3, edUsuario->text()).name;
}

// First the field's own check (its hint marks it required), then the dialect-3 reading of the
// typed name. Focus is moved only when the box can take it, since a listed user's box is disabled.
bool TfGerenciaUsuarios::ReadUser(QString& name) {
    if (!ValidateField(edUsuario)) return false;
    const TTypedName typed = ReadTypedName(3, edUsuario->text());
    if (!typed.Made()) {
        ShowWarning("%s", {typed.problem});
        if (edUsuario->isVisible() && edUsuario->isEnabled()) edUsuario->setFocus();
        return false;
    }
    name = typed.name;
    return true;
}

void TfGerenciaUsuarios::AddListedUser(const QString& name) {
    // Shown quoted by the dialect-3 rule; the catalog name sits in Qt::UserRole, which every
    // comparison and read uses.
    auto* item = new QListWidgetItem(QuoteIdentifierIfNeeded(3, name), ListBox);
    item->setData(Qt::UserRole, name);
}

QString TfGerenciaUsuarios::ListedUser(const QListWidgetItem& item) {
    return item.data(Qt::UserRole).toString();
}

void TfGerenciaUsuarios::btnSalvarClick() {
    QString user;
    // The checks run in this order, and each one stops the save: the name is read, it must fit the
    // service's rule, it must not be taken, a new user needs a password, and then the password and
    // the three names are checked.
    if (!ReadUser(user)) return;
    if (const QString problem = UserNameProblem(user); !problem.isEmpty()) {
        ShowWarning("%s", {problem});
        if (edUsuario->isVisible() && edUsuario->isEnabled()) edUsuario->setFocus();
        return;
    }
    // A user the server has already is refused before anything is sent, not by its unique key.
    if ((FOperacao == kNovo || !SameName(user, UsuarioCorrente)) && IndexOfName(ListedUsers(), user) >= 0) {
        ShowWarning("%s", {QString::fromUtf8("O usuário %1 já existe.").arg(QuoteIdentifierIfNeeded(3, user))});
        if (edUsuario->isVisible() && edUsuario->isEnabled()) edUsuario->setFocus();
        return;
    }
    if (FOperacao == kNovo && !ValidateField(edSenha)) return;
    if (!PasswordAccepted() || !NamesAccepted()) return;
    Runs().Run({}, [this] { SaveUser(); });
    // A stopped run skips the reload, so the boxes keep their text; any blank names SaveUser has
    // already written stay.
    if (Runs().LastRunStopped()) return;  // the list and the fields stay as they were: nothing is told
    // The list is read again, and the saved user is selected and shown from the server.
    ListUsers();
    for (int i = 0; i < ListBox->count(); ++i)
        if (IsSavedUser(ListedUser(*ListBox->item(i)))) {
            ListBox->setCurrentRow(i);
            break;
        }
    edUsuario->setEnabled(false);
    ListBox->setEnabled(true);
    ListBox->setFocus();
    ListBoxClick();
    FOperacao.clear();
    btnExcluir->setEnabled(true);
}

bool TfGerenciaUsuarios::PasswordAccepted() {
    // A password is set as typed: blanks only (which the server would keep, or which would leave
    // the password as it was) or one the server cannot take would leave the user, SYSDBA too,
    // without the password meant. A new user's name goes to the server too.
    const QString password = edSenha->text();
    QString refusal;
    try {
        // The name goes to CheckLoginValues only for a new user, since a listed user's name is
        // already on the server. Its refusal message becomes the refusal here.
        CheckLoginValues(FOperacao == kNovo ? edUsuario->text() : QString(), password);
    } catch (const EPxoLoginValueError& e) {
        refusal = e.Message();
    }
    // Examples: a new user with "   " gets "Informe a senha"; a listed user with "   " gets the
    // blanks-only refusal. A listed user with an empty password passes and keeps the old one
    // (SaveUser sets only a non-blank password).
    if (refusal.isEmpty() && FOperacao == kNovo && TrimBlanks(password).isEmpty())
        refusal = QString::fromUtf8("Informe a senha do novo usuário.");
    else if (refusal.isEmpty() && !password.isEmpty() && TrimBlanks(password).isEmpty())
        refusal = QString::fromUtf8("A senha não pode ser formada só de espaços.");
    if (refusal.isEmpty()) return true;
    prompter().message(refusal);
    edSenha->setFocus();
    return false;
}

bool TfGerenciaUsuarios::NamesAccepted() {
    // The user name and password fill the struct, but only the three name parts are judged. For
    // example, 17 "ã" make 34 UTF-8 bytes, over 32, so the refusal is for that part.
    const UserStatements::TNamePartRefusal refusal = UserStatements::NamePartRefusal(
        {TypedUser(), edSenha->text(), edPrimeiroNome->text(), edNomeMeio->text(), edUltimoNome->text()});
    if (refusal.part < 0) return true;
    prompter().message(refusal.text);
    TbsEdit* const parts[] = {edPrimeiroNome, edNomeMeio, edUltimoNome};
    // part is 0, 1 or 2 here and picks the box to focus.
    parts[refusal.part]->setFocus();
    return false;
}

void TfGerenciaUsuarios::SaveUser() {
    // Asked first: a save stopped here leaves the boxes as the user typed them.
    if (!BeginRunStep(TRunStep::Service)) return;
    // Written into the boxes themselves, so what is sent is what they show afterwards.
    for (TbsEdit* e : {edPrimeiroNome, edNomeMeio, edUltimoNome}) BlankIfEmpty(*e);
    TPxoSecurityService& service = FDm.PxoSecurityService;
    PrepareService();
    const QString user = TypedUser();
    service.UserName = user;
    // A blank password box leaves the stored password unchanged.
    if (!TrimBlanks(edSenha->text()).isEmpty()) service.SetPassword(edSenha->text());
    service.SetFirstName(edPrimeiroNome->text());
    service.SetMiddleName(edNomeMeio->text());
    service.SetLastName(edUltimoNome->text());
    service.Attach();
    const auto detach = qScopeGuard([&] { QuietCleanUp([&] { service.Detach(); }); });
    // A new user is always added: one named as the user shown before is the server's to refuse.
    if (FOperacao == kNovo || !SameName(user, UsuarioCorrente))
        service.AddUser();
    else
        service.ModifyUser();
    // Set only after the call returns, so a failed save leaves the previous user as the one to
    // return to.
    UsuarioCorrente = user;
}

void TfGerenciaUsuarios::btnExcluirClick() {
    if (TrimBlanks(edUsuario->text()).isEmpty()) {
        prompter().message("Informe o nome do usuário!");
        edUsuario->setFocus();
        return;
    }
    QString user;
    // Steps in order: the name is read, SYSDBA is refused, the user confirms, the service deletes,
    // and then the user's privileges in the open database are revoked.
    if (!ReadUser(user)) return;
    if (IsSysdba(user)) {
        prompter().message("O usuário SYSDBA não pode ser eliminado!");
        return;
    }
    if (!prompter().confirm(QString::fromUtf8("Excluir o usuário ") + QuoteIdentifierIfNeeded(3, user) + "?",
                            Prompter::Yes))
        return;
    Runs().Run({}, [this] { ExcluiUsuario(); });
    // A stopped deletion revokes nothing and keeps the list and the boxes.
    if (Runs().LastRunStopped()) return;
    // Revoked after the deletion in the service, from the name read before the run.
    RevokeUserPrivileges(user);
    ListUsers();
    ClearUserFields();
    // The boxes are cleared and the first listed user, if any, is shown.
    if (ListBox->count() > 0) {
        ListBox->setCurrentRow(0);
        ListBoxClick();
    }
    btnExcluir->setEnabled(true);
}

void TfGerenciaUsuarios::ExcluiUsuario() {
    TPxoSecurityService& service = FDm.PxoSecurityService;
    PrepareService();
    // Taken from the box before the run step is asked, so stopping there leaves nothing attached.
    service.UserName = TypedUser();
    if (!BeginRunStep(TRunStep::Service)) return;
    service.Attach();
    const auto detach = qScopeGuard([&] { QuietCleanUp([&] { service.Detach(); }); });
    service.DeleteUser();
}

void TfGerenciaUsuarios::RevokeUserPrivileges(const QString& user) {
    QList<UserStatements::TUserPrivilege> rows;
    // All rows are read before anything is revoked.
    FDm.ForEachRow(UserStatements::UserPrivilegesSelect(user),
                   [&](TExtractRows& row) { rows.append(UserStatements::ReadUserPrivilege(row)); });
    const QStringList statements = UserStatements::RevokeUserPrivileges(FDm.PxoDatabase.SQLDialect(), user, rows);
    // Rows that give no statement, such as only G rows, run nothing.
    if (statements.isEmpty()) return;
    const std::unique_ptr<TPxoQuery> query = FDm.InstanciaQuery();
    // Every revoke runs in the one shared transaction, on one query reused statement by statement.
    FDm.RunInSharedTransaction([&] {
        for (const QString& statement : statements) {
            query->SetSQL({statement});
            FDm.ExecutaScript(*query);
        }
    });
}

QStringList TfGerenciaUsuarios::ListedUsers() const {
    QStringList users;
    // Catalog names, as kept in each item.
    for (int i = 0; i < ListBox->count(); ++i) users << ListedUser(*ListBox->item(i));
    return users;
}

void TfGerenciaUsuarios::btnGrantsClick() {
    if (TrimBlanks(edUsuario->text()).isEmpty()) {
        prompter().message("Não há usuário selecionado!");
        edUsuario->setFocus();
        return;
    }
    QString user;
    if (!ReadUser(user)) return;
    // The user's roles may have changed there: shown again also after a failure; names or a password
    // typed meanwhile stay, with the roles read again beside them.
    const auto reload = qScopeGuard([this] { Guarded([this] { HoldsTypedWork() ? FillRoles() : ListBoxClick(); }); });
    FOpenGrants(FDm, this, QString::fromUtf8("Usuário"), user, ListedUsers());
}

std::unique_ptr<TfGerenciaUsuarios> MakeGerenciaUsuarios(int serverVersion, TfdmPxo& dm, QWidget* parent) {
    // The version is major × 1000000 + minor × 1000 + release: 2.5.0 gives 2005000, which is below
    // 3000000 and gets this service form; 3.0.0 and later get the isql form.
    if (UserStatements::UserBackEnd(serverVersion) == UserStatements::TUserBackEnd::SecurityService)
        return std::make_unique<TfGerenciaUsuarios>(dm, parent);
    return std::make_unique<TfGerenciaUsuariosIsql>(dm, parent);
}
