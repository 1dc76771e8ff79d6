/*
 * Lists, loads, saves and deletes the users of a server from 3.0 on. ReadRows reads SEC$USERS over
 * a separate attachment that lasts only for that read. RunScript passes each save or delete to
 * isql as a script built by UserStatements. LoadUser fills the boxes and records the user as the
 * server keeps it, so that later edits count as typed. SaveUser and ExcluiUsuario raise isql's
 * complaint as an exception.
 */
#include "uGerenciaUsuariosIsql.h"

#include <QFile>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QSignalBlocker>
#include <stdexcept>

#include "DataModuleTexts.h"
#include "FirebirdInstall.h"
#include "FormBuilder.h"
#include "FormatSettings.h"
#include "PxoExtractQuery.h"
#include "PxoUtils.h"
#include "TextCodec.h"
#include "UserStatements.h"
#include "bsEdit.h"
#include "udmPxo.h"
#include "ztFirebird.h"

TfGerenciaUsuariosIsql::TfGerenciaUsuariosIsql(TfdmPxo& dm, QWidget* parent) : TfGerenciaUsuarios(dm, parent) {
    setObjectName("fGerenciaUsuariosIsql");
    setWindowTitle("Gerenciar Usuários (isql)");
    HelpContext = 102;
    // Typing a password enables saving, even when nothing else has changed.
    ConnectGuarded(edSenha, &QLineEdit::textChanged, this, [this] { edSenhaChange(); });
}

// The guard is set only after Open succeeds. From then on, an exception from starting the
// transaction or running the query still closes the attachment and then reaches the caller, with
// no rows returned.
QList<QStringList> TfGerenciaUsuariosIsql::ReadRows(const QString& sql) {
    QList<QStringList> rows;
    if (!FDm.CheckForTable("SEC$USERS")) return rows;
    TPxoDatabase attachment;
    TPxoTransaction transaction;
    attachment.SetLibraryName(FindClientLibrary(FDm.CurrentDirFB));
    attachment.SetDatabaseName(
        DataModuleTexts::ConnectionString(FDm.CurrentHost, FDm.CurrentPort, FDm.CurrentDatabase));
    // The users' names are read as the server keeps them, whatever the open database's character
    // set: a name read through a narrower one would be written back damaged at the next save.
    attachment.SetParams({"user_name=" + FDm.CurrentUserName, "password=" + FDm.CurrentPassword, "lc_ctype=UTF8",
                          "sql_dialect=" + FDm.CurrentDialect});
    attachment.SetDefaultTransaction(&transaction);
    transaction.SetDefaultDatabase(&attachment);
    // The transaction is started by hand and committed after the read. TACommit is its default
    // action.
    transaction.SetParams({"write", "nowait", "concurrency"});
    transaction.SetDefaultAction(TACommit);
    attachment.Open();
    // The attachment is force-closed however the read ends once it is open: by the return below or
    // by an exception.
    const auto detach = qScopeGuard([&] { QuietCleanUp([&] { attachment.ForceClose(); }); });
    transaction.StartTransaction();
    TExtractQuery query(attachment, transaction, sql);
    query.ExecQuery();
    try {
        for (; !query.Eof(); query.Next()) {
            QStringList row;
            // Every column becomes text in select order. LoadUser relies on the order user name,
            // first, middle and last name.
            for (int i = 0; i < query.ColumnCount(); ++i) row << query.AsString(i);
            rows << row;
        }
    } catch (const std::exception&) {
        // The rows read so far stand; a broken fetch is not worth a message here.
    }
    // The query is closed before the commit.
    QuietCleanUp([&] { query.Close(); });
    transaction.Commit();
    return rows;
}

void TfGerenciaUsuariosIsql::ListUsers() {
    // Every column of every row becomes one list item. The name is passed through CatalogName
    // before it is listed.
    ListBox->clear();
    for (const QStringList& row : ReadRows(UserStatements::UsersSelect()))
        for (const QString& column : row) AddListedUser(CatalogName(column));
}

void TfGerenciaUsuariosIsql::LoadUser(const QString& name) {
    // UsuarioCorrente is set before the read, so it names the chosen user even when no row comes
    // back. In that case the boxes keep what they held.
    UsuarioCorrente = name;
    for (const QStringList& row : ReadRows(UserStatements::UserSelect(name))) {
        // The name box is set before FillRoles, which fills the roles of the user now shown.
        SetUserName(CatalogName(row.value(0)));
        edSenha->clear();
        FillRoles();
        FOperacao = "Existente";
        AdjustDeleteButton();
        edPrimeiroNome->setText(row.value(1));
        edNomeMeio->setText(row.value(2));
        edUltimoNome->setText(row.value(3));
        // This is recorded after the boxes are set, so only what the user types later differs from
        // it.
        NoteShownUser(CatalogName(row.value(0)), row.value(1), row.value(2), row.value(3));
    }
    MemoPapeis->moveCursor(QTextCursor::Start);
    // The grants button depends on the name box, whatever the read returned.
    btnGrants->setEnabled(!edUsuario->text().isEmpty());
}

void TfGerenciaUsuariosIsql::ListBoxClick() {
    const QList<QListWidgetItem*> selected = ListBox->selectedItems();
    if (!selected.isEmpty()) LoadUser(ListedUser(*selected.first()));
}

void TfGerenciaUsuariosIsql::edSenhaChange() {
    const QSignalBlocker block(edSenha);
    btnSalvar->setEnabled(true);
}

void TfGerenciaUsuariosIsql::SaveUser() {
    for (TbsEdit* e : {edPrimeiroNome, edNomeMeio, edUltimoNome})
        if (e->text().isEmpty()) e->setText(" ");
    const UserStatements::TUserFields user{TypedUser(), edSenha->text(), edPrimeiroNome->text(), edNomeMeio->text(),
                                           edUltimoNome->text()};
    // On a new user the script creates one. Otherwise UsuarioCorrente, the name before the save,
    // lets the script find the user being changed.
    RunScript(UserStatements::SaveUserScript({FDm.CurrentHost, FDm.CurrentPort, FDm.CurrentDatabase}, user,
                                             FOperacao == "Novo", UsuarioCorrente));
    // This line is reached only when RunScript did not throw, so a refused save keeps the old
    // current name.
    UsuarioCorrente = user.userName;
}

void TfGerenciaUsuariosIsql::ExcluiUsuario() {
    RunScript(UserStatements::DeleteUserScript({FDm.CurrentHost, FDm.CurrentPort, FDm.CurrentDatabase}, TypedUser()));
}

void TfGerenciaUsuariosIsql::RunScript(const QString& script) {
    const TToolResult result =
        RunIsqlScript(FDm.CurrentDirFB, script, FDm.CurrentUserName, FDm.CurrentPassword, FDm.folderRootDirectory);
    // A run isql completed, or one the user stopped, returns quietly. Only a run that started and
    // failed reads the log.
    if (result.Succeeded() || result.Stopped) return;  // a stop is the user's: the form says nothing of it
    if (!result.Started) throw std::runtime_error("O isql do Firebird não foi encontrado ou não pôde ser iniciado.");
    QFile log(FDm.folderRootDirectory + "Temp/isql.log");
    // When the log cannot be opened, the message is only the refusal header with nothing after it.
    const QString told = log.open(QIODevice::ReadOnly) ? TrimBlanks(DecodeUtf8OrWindows1252(log.readAll())) : QString();
    throw std::runtime_error(("O isql recusou a operação:\n" + told).toStdString());
}
