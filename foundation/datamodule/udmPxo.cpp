// foundation/datamodule/udmPxo.cpp — the data module's components, and its connection, transaction,
// script and process operations. The catalog and DDL operations are in udmPxoCatalog.cpp and udmPxoDDL.cpp.
#include "udmPxo.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <stdexcept>

#include "CatalogStatements.h"
#include "DataModuleTexts.h"
#include "ErrorText.h"
#include "FailureCauses.h"
#include "FirebirdInstall.h"
#include "FirebirdToolCommands.h"
#include "FormatSettings.h"
#include "Prompter.h"
#include "Pxo.h"
#include "PxoExtractQuery.h"
#include "TextCodec.h"
#include "uProcessMessage.h"

TfdmPxo::TfdmPxo(const QString& rootFolder, QObject* parent) : QObject(parent) {
    // The describer is installed first, so every error box shown while the module lives goes
    // through DescribeError.
    FErrorDescriber = std::make_unique<TScopedHook<TErrorDescriber>>(
        ErrorDescriberHook(), [this](const std::exception& e) { return DescribeError(e); });
    PxoDatabase.SetClientLib(TPxoClientLib::clFBClient);
    // Each statement component below is tied to PxoDatabase and PxoTransaction. Work done through
    // any of them lands in the one transaction that AlteracoesPendentes counts.
    PxoDatabase.SetDefaultTransaction(&PxoTransaction);
    PxoDatabase.SetIdleTimer(0);
    // Dialect 3 holds until ConectaDatabase applies CurrentDialect.
    PxoDatabase.SetSQLDialect(3);
    PxoTransaction.SetDefaultDatabase(&PxoDatabase);
    PxoTransaction.SetDefaultAction(TARollback);
    // The server's default snapshot, but a lock held by another attachment (the table editor's
    // pending row writes among them) ends the wait with the server's lock conflict, never a hang.
    PxoTransaction.SetParams({"concurrency", "write", "wait", "lock_timeout=10"});

    PxoExtract.SetDatabase(&PxoDatabase);
    PxoExtract.SetTransaction(&PxoTransaction);
    PxoExtract.SetShowSystem(false);

    bsSQLParser.SetIsEOFStmtDelimiter(false);
    bsSQLParser.SetRemoveStrDelimiter(false);
    bsSQLParser.SetCountFromStatement(true);
    bsSQLParser.SetStatementDelimiters({"GO", ";"});

    PxoSecurityService.LoginPrompt = false;
    PxoSecurityService.SetProtocol(TProtocol::TCP);
    PxoSecurityService.SetSecurityAction(TSecurityAction::ActionAddUser);
    PxoSecurityService.UserName = "SYSDBA";

    PxoScript.SetDatabase(&PxoDatabase);
    PxoScript.SetTransaction(&PxoTransaction);
    PxoScript.SetStatistics(false);
    PxoScript.SetTerminator(";");

    PxoSQL.SetDatabase(&PxoDatabase);
    PxoSQL.SetTransaction(&PxoTransaction);
    PxoSQL.ParamCheck = true;

    PxoQuery.SetDatabase(&PxoDatabase);
    PxoQuery.SetTransaction(&PxoTransaction);
    PxoQuery.SetBufferChunks(1000);
    PxoQuery.SetCachedUpdates(false);
    PxoQuery.LoadDefaults = false;
    dtsQuery.SetDataSet(&PxoQuery);

    PxoValidationService.SetProtocol(TProtocol::TCP);
    PxoValidationService.GlobalAction = TTransactionGlobalAction::CommitGlobal;
    PxoStatisticalService.SetProtocol(TProtocol::TCP);

    PxoMisc.SetDatabase(&PxoDatabase);
    PxoMisc.SetTransaction(&PxoTransaction);

    PxoDatabaseServer.SetClientLib(TPxoClientLib::clFBClient);
    PxoDatabaseServer.SetDefaultTransaction(&PxoTransactionServer);
    PxoDatabaseServer.SetIdleTimer(0);
    PxoDatabaseServer.SetSQLDialect(3);
    PxoTransactionServer.SetDefaultDatabase(&PxoDatabaseServer);
    PxoTransactionServer.SetDefaultAction(TARollback);

    // Reads only what is committed, so a list never waits for nor sees anyone's pending work.
    FCatalogTransaction.SetDefaultDatabase(&PxoDatabase);
    // Commit is this transaction's default action, unlike PxoTransaction's rollback.
    FCatalogTransaction.SetDefaultAction(TACommit);
    FCatalogTransaction.SetParams({"read", "read_committed", "rec_version", "nowait"});

    folderRootDirectory = QDir(rootFolder).absolutePath() + "/";
    // Runs last because the folder fields are built from folderRootDirectory, which must already
    // be absolute and end in "/".
    DataModuleCreate();
}

void TfdmPxo::DataModuleCreate() {
    PastasPadroes();
    InformacoesSistema();
}

void TfdmPxo::PastasPadroes() {
    folderArquivos = folderRootDirectory + "Arquivos/";
    folderDb = folderRootDirectory + "Db/";
    folderHelp = folderRootDirectory + "Help/";
    folderPerfis = folderRootDirectory + "Perfis/";
    folderRoteiros = folderRootDirectory + "Roteiros/";
    folderTemp = folderRootDirectory + "Temp/";
    folderWork = folderRootDirectory + "Work/";
    // The console keeps its histories of statements, which can hold passwords, under "Roteiros":
    // the program makes that folder its user's alone; one that exists keeps its mode.
    if (!QFileInfo::exists(folderRoteiros) && QDir().mkpath(folderRoteiros))
        QFile::setPermissions(folderRoteiros, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    for (const QString* folder :
         {&folderArquivos, &folderDb, &folderHelp, &folderPerfis, &folderRoteiros, &folderTemp, &folderWork})
        QDir().mkpath(*folder);
}

void TfdmPxo::InformacoesSistema() {
    bsFileVersion.SetFileName(QCoreApplication::applicationFilePath());
    // The version resources are those of the running executable.
    bsFileVersion.GetFileResources();
    g_HelpTitle = bsFileVersion.GetValue({}, "HelpTitle");
}

TfdmPxo::~TfdmPxo() = default;

void TfdmPxo::ConectaDatabase(const QString& ADatabase) {
    if (ADatabase.isEmpty()) return;
    // The old connection is closed before the dialect is converted, so a bad CurrentDialect leaves
    // no connection open.
    if (PxoDatabase.Connected()) PxoDatabase.ForceClose();
    PxoDatabase.SetDatabaseName(DataModuleTexts::ConnectionString(CurrentHost, CurrentPort, ADatabase));
    PxoDatabase.SetSQLDialect(StrToInt(CurrentDialect));
    PxoDatabase.SetParams(
        DataModuleTexts::ConnectionParams(CurrentUserName, CurrentPassword, CurrentRole, CurrentCharSet));
    PxoDatabase.SetLibraryName(CurrentLibraryLocation);
    PxoDatabase.Open();
}

bool TfdmPxo::StartDatabase() {
    if (PxoDatabase.Connected() && !PxoTransaction.Active()) PxoTransaction.StartTransaction();
    return true;
}

bool TfdmPxo::CommitDatabase() {
    if (PxoDatabase.Connected() && PxoTransaction.Active()) PxoTransaction.Commit();
    return true;
}

bool TfdmPxo::RollbackDatabase() {
    if (PxoDatabase.Connected() && PxoTransaction.Active()) PxoTransaction.Rollback();
    return true;
}

bool TfdmPxo::AlteracoesPendentes() {
    if (!PxoDatabase.Connected() || !PxoTransaction.Active()) return false;
    try {
        // Two round trips: the server's id for the current transaction, then the count of changes
        // it holds.
        const qint64 transaction = ComandoPxoSQL(CatalogStatements::CurrentTransaction()).toLongLong();
        return ComandoPxoSQL(CatalogStatements::PendingChanges(transaction)).toLongLong() > 0;
    } catch (const EPxoError&) {
        // Without the count, a connection that still answers may hold work: the caller asks.
        return PxoDatabase.TestConnected();
    }
}

bool TfdmPxo::RunInSharedTransaction(const std::function<void()>& operation, const std::function<void()>& reload,
                                     const DataModuleTexts::TOperationNames& names) {
    // No is the default answer. Declining runs neither the operation nor reload.
    if (AlteracoesPendentes() && !prompter().confirm(DataModuleTexts::PendingWorkQuestion(names), Prompter::No))
        return false;
    try {
        StartDatabase();
        operation();
        CommitDatabase();
    } catch (...) {
        // The rollback and reload run quietly so that their own errors cannot replace the first
        // error, which is raised again.
        QuietCleanUp([this] { RollbackDatabase(); });
        if (reload) QuietCleanUp(reload);
        throw;
    }
    // Reload on success runs outside the try. Its error reaches the caller after the commit has
    // already happened.
    if (reload) reload();
    return true;
}

void TfdmPxo::RenewIdleTransaction() {
    // A commit with nothing pending ends the snapshot. StartDatabase begins a new one when next
    // needed.
    if (PxoTransaction.Active() && !AlteracoesPendentes()) CommitDatabase();
}

QString TfdmPxo::GetDBParams(const QString& AParam) {
    return DataModuleTexts::ParamValue(PxoDatabase.Params().Lines(), AParam);
}

QString TfdmPxo::ComandoPxoSQL(const QString& ASQL) {
    // A local statement leaves the shared PxoSQL's text and state untouched. AlteracoesPendentes
    // uses this method while the user's work is open.
    TPxoSQL sql;
    sql.SetDatabase(&PxoDatabase);
    sql.SetTransaction(&PxoTransaction);
    sql.SetSQL(QStringList{ASQL});
    sql.ExecQuery();
    return sql.RecordCount() > 0 ? sql.Fields(0).AsString() : QString();
}

QString TfdmPxo::ExecutaQuery(const QString& ASQL) {
    TPxoQuery query;
    query.SetDatabase(&PxoDatabase);
    // No transaction is set, so the query uses the database's default, which the constructor made
    // PxoTransaction.
    query.SetSQL({ASQL});
    query.Open();
    return query.IsEmpty() ? QString() : query.Fields().Fields(0)->AsString();
}

// The caller owns the query.
std::unique_ptr<TPxoQuery> TfdmPxo::InstanciaQuery() {
    auto query = std::make_unique<TPxoQuery>();
    query->SetDatabase(&PxoDatabase);
    query->SetTransaction(&PxoTransaction);
    return query;
}

std::unique_ptr<TPxoQuery> TfdmPxo::InstanciaQuery(TPxoDatabase& ADatabase) {
    auto query = std::make_unique<TPxoQuery>();
    // No transaction is set, so the query falls back to that connection's default.
    query->SetDatabase(&ADatabase);
    return query;
}

bool TfdmPxo::ExecutaScript(TPxoQuery& AQuery) {
    if (AQuery.SQL().Text().isEmpty()) return true;
    const QStringList pieces = DataModuleTexts::ScriptPieces(AQuery.SQL().Lines());
    const std::unique_ptr<TPxoQuery> query = InstanciaQuery();
    for (const QString& piece : pieces) {
        // One query is reused for all pieces, closed before each new text. An error in ExecSQL
        // leaves the rest of the pieces unrun.
        query->Close();
        query->SetSQL({piece});
        query->ExecSQL();
    }
    return true;
}

QString TfdmPxo::SQLParser(const QString& AScript) {
    // The parser's text and position are shared module state, so each call replaces whatever an
    // earlier call left.
    if (AScript.isEmpty()) return {};  // the splitter would read its previous text again
    bsSQLParser.SetTextToParse(AScript);
    QString result;
    const auto keep = [&] {
        const TTokenType type = bsSQLParser.TokenType();
        if (type == ttSymbol || type == ttDelimiter || type == ttStatementDelimiter) result += bsSQLParser.Token();
    };
    bsSQLParser.FirstToken();
    // The first token is kept before the loop, because the loop tests for the end before
    // advancing.
    keep();
    while (!bsSQLParser.Eof()) {
        bsSQLParser.NextToken();
        keep();
    }
    return TrimBlanks(result);
}

std::unique_ptr<TPxoScript> TfdmPxo::InstanciaPxoScript() {
    auto script = std::make_unique<TPxoScript>();
    script->SetDatabase(&PxoDatabase);
    script->SetTransaction(&PxoTransaction);
    // AutoDDL off keeps definitions in the caller's transaction rather than committing them one by
    // one.
    script->AutoDDL = false;
    return script;
}

bool TfdmPxo::ExecutaPxoScript(const QString& AScript) {
    if (AScript.isEmpty()) return true;
    TStringList lines;
    // The text is split into lines and handed to the list overload.
    lines.SetText(AScript);
    return ExecutaPxoScript(lines.Lines());
}

bool TfdmPxo::ExecutaPxoScript(const QStringList& AScript) {
    if (AScript.isEmpty() || !PxoDatabase.Connected()) return true;
    TPxoTransaction& transaction = *PxoDatabase.DefaultTransaction();
    // The transaction used is the connection's default, which may differ from PxoScript's own.
    if (!PxoScript.AutoDDL && !transaction.Active()) transaction.StartTransaction();
    PxoScript.SetScript(AScript);
    PxoScript.ExecuteScript();
    if (!PxoScript.AutoDDL && transaction.Active()) transaction.Commit();
    // After a completed run AutoDDL is true, so later calls neither start nor commit around the
    // script. An exception from ExecuteScript skips these last steps.
    PxoScript.AutoDDL = true;
    // A completed call always leaves the default transaction active.
    if (!transaction.Active()) transaction.StartTransaction();
    return true;
}

QString TfdmPxo::DescribeError(const std::exception& e) {
    // Another exception keeps its own text.
    const auto* error = dynamic_cast<const EPxoError*>(&e);
    // Only database errors are described; any other exception gets "".
    if (!error) return {};
    if (FailureCauses::ConnectionLost(*error)) NoteConnectionLost();
    return FailureCauses::Describe(*error);
}

void TfdmPxo::NoteConnectionLost() {
    // Each call queues one emission, delivered once control returns to the event loop. Two
    // lost-connection errors in one step give two signals.
    QMetaObject::invokeMethod(this, &TfdmPxo::ConnectionLostMet, Qt::QueuedConnection);
}

void TfdmPxo::DisplayError(const EPxoError& E) {
    if (FailureCauses::ConnectionLost(E)) {
        NoteConnectionLost();
        // A lost connection shows only the program's description, without error codes.
        return prompter().message(FailureCauses::Describe(E));
    }
    // The single error code stands in when the error carries no status codes.
    const QList<int> codes = E.StatusCodes().isEmpty() ? QList<int>{E.PxoErrorCode()} : E.StatusCodes();
    prompter().message(FailureCauses::ErrorDisplayText(codes, E.Message()));
}

bool TfdmPxo::MyCreateProcess(const QString& AFile, bool AWindow) {
    // splitCommand honours quotes, so a quoted path with blanks stays one argument. An empty
    // command gives false.
    QStringList arguments = QProcess::splitCommand(AFile);
    if (arguments.isEmpty()) return false;
    const QString program = arguments.takeFirst();
    return RunProcess(program, arguments, QProcessEnvironment::systemEnvironment(), AWindow, nullptr);
}

bool TfdmPxo::RunProcess(const QString& program, const QStringList& arguments, const QProcessEnvironment& environment,
                         bool window, QByteArray* output) {
    QProcess process;
    process.setProcessEnvironment(environment);
    // Standard input is the null device, so a tool that prompts reads end of input instead of
    // waiting.
    process.setStandardInputFile(QProcess::nullDevice());  // nobody can answer a prompt
    if (output) {
        process.setProcessChannelMode(QProcess::MergedChannels);  // the tool's errors belong to its report
    } else {
        process.setStandardOutputFile(QProcess::nullDevice());
        process.setStandardErrorFile(QProcess::nullDevice());
    }
    process.start(program, arguments);
    // -1 means no time limit on starting.
    if (!process.waitForStarted(-1)) return false;
    if (window) {
        TfProcessMessage form(process);
        // A program that has already ended has no finish left to close the window, so exec would
        // never return. The window is then skipped.
        if (process.state() != QProcess::NotRunning) form.exec();  // closed by the program's end
    }
    // This wait covers both cases: no window, and the window already closed.
    process.waitForFinished(-1);
    if (output) *output = process.readAll();
    // A crash, or a non-zero exit code, gives false even when output was captured.
    return process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

bool TfdmPxo::GetDatabaseHeader(const QString& ADirFB, const QString& ABanco, const QString& AUser,
                                const QString& APass, TStringList& AStrList, bool AMsg) {
    const QString tool = GetGstatPath(ADirFB);
    if (tool.isEmpty()) return false;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The credentials go through the environment rather than the command line.
    environment.insert("ISC_USER", AUser.isEmpty() ? kDefaultUserName : AUser);
    environment.insert("ISC_PASSWORD", APass.isEmpty() ? kDefaultPassword : APass);
    QByteArray report;
    const bool succeeded = RunProcess(tool, GstatCommand(ABanco, "-h").Arguments, environment, AMsg, &report);
    // Without any report the list stays untouched, even if the tool itself ran.
    if (report.isEmpty()) return false;
    AStrList.SetText(DecodeUtf8OrWindows1252(report));
    return succeeded && AStrList.Count() > 0;
}

// The hook is created on first use and lives for the rest of the program.
THook<TfdmPxo*>& DataModuleHook() {
    static THook<TfdmPxo*> hook;
    return hook;
}

TfdmPxo& fdmPxo() {
    // Required raises with this text when no module is installed.
    return *DataModuleHook().Required("no data module is installed");
}
