#include "PxoScript.h"

#include <QScopeGuard>

#include "Format.h"
#include "FormatSettings.h"
#include "Pxo.h"
#include "PxoConst.h"
#include "PxoDataSet.h"
#include "PxoDatabase.h"
#include "PxoDatabaseInfo.h"
#include "PxoSQL.h"
#include "PxoTransaction.h"

namespace {

bool IsSelect(TPxoSQLTypes type) {
    return type == SQLSelect || type == SQLSelectForUpdate;
}

}  // namespace

// ---- statistics ------------------------------------------------------------------------------

TPxoScriptStats::TPxoScriptStats() : FInfoStats(std::make_unique<TPxoDatabaseInfo>()) {}

TPxoScriptStats::~TPxoScriptStats() = default;

TPxoDatabase* TPxoScriptStats::Database() const {
    return FInfoStats->Database();
}

void TPxoScriptStats::SetDatabase(TPxoDatabase* Value) {
    FInfoStats->SetDatabase(Value);
}

void TPxoScriptStats::Clear() {
    FBuffers = FReads = FWrites = FSeqReads = FFetches = FReadIdx = FDeltaMem = 0;
}

qint64 TPxoScriptStats::SumOfLines(const std::function<const TStringList&()>& read) {
    try {
        const TStringList& lines = read();
        qint64 sum = 0;
        for (int i = 0; i < lines.Count(); ++i) {
            const qsizetype at = lines[i].indexOf('=');
            if (at < 0) continue;
            bool ok = false;
            sum += lines[i].mid(at + 1, 255).toLongLong(&ok);
            if (!ok) return 0;
        }
        return sum;
    } catch (const EPxoError&) {
        return 0;
    }
}

void TPxoScriptStats::Start() {
    TPxoDatabaseInfo& info = *FInfoStats;
    FStartBuffers = info.NumBuffers();
    FStartReads = info.Reads();
    FStartWrites = info.Writes();
    FStartSeqReads = SumOfLines([&]() -> const TStringList& { return info.ReadSeqCount(); });
    FStartFetches = info.Fetches();
    FStartReadIdx = SumOfLines([&]() -> const TStringList& { return info.ReadIdxCount(); });
    FStartingMem = info.CurrentMemory();
    FStarted = true;
}

void TPxoScriptStats::Stop() {
    if (!FStarted) return;
    FStarted = false;
    TPxoDatabase* db = Database();
    if (!db || !db->Connected()) return;
    TPxoDatabaseInfo& info = *FInfoStats;
    FBuffers += info.NumBuffers() - FStartBuffers;
    FReads += info.Reads() - FStartReads;
    FWrites += info.Writes() - FStartWrites;
    FSeqReads += SumOfLines([&]() -> const TStringList& { return info.ReadSeqCount(); }) - FStartSeqReads;
    FFetches += info.Fetches() - FStartFetches;
    FReadIdx += SumOfLines([&]() -> const TStringList& { return info.ReadIdxCount(); }) - FStartReadIdx;
    FDeltaMem += info.CurrentMemory() - FStartingMem;
}

// ---- the runner ------------------------------------------------------------------------------

TPxoScript::TPxoScript(QObject* AOwner)
    : QObject(AOwner),
      FDDLTransaction(std::make_unique<TPxoTransaction>()),
      FDDLQuery(std::make_unique<TPxoSQL>()),
      FSQLParser(std::make_unique<TPxoSQLParser>()),
      FStats(std::make_unique<TPxoScriptStats>()) {
    FSQLParser->OnError = [this](QObject*, const QString& Error, const QString& SQLText, int LineIndex) {
        ParseErrorHandler(Error, SQLText, LineIndex);
    };
    FSQLParser->OnParse = [this](QObject*, TPxoParseKind AKind, const QString& SQLText) {
        StatementHandler(AKind, SQLText);
    };
    FSQLParser->SetTerminator(FTerminator);
    // Procedure bodies keep their ":name" variables: the text reaches the server unchanged.
    FDDLQuery->ParamCheck = false;
    // Definition statements are committed one by one; nothing left over is ever committed.
    FDDLTransaction->SetDefaultAction(TARollback);
}

TPxoScript::~TPxoScript() {
    // Statements before the transactions they run in, transactions before their connection.
    FDMLQuery.reset();
    FDDLQuery.reset();
    FDDLTransaction.reset();
    FOwnedTransaction.reset();
    FOwnedDatabase.reset();
}

void TPxoScript::SetDatabase(TPxoDatabase* Value) {
    if (Value == FDatabase) return;
    FDatabase = Value;
    FDDLQuery->SetDatabase(Value);
    FDDLTransaction->SetDefaultDatabase(Value);
    FStats->SetDatabase(Value);
    if (FDMLQuery) FDMLQuery->SetDatabase(Value);
}

TPxoDataSet* TPxoScript::Dataset() const {
    return FDataset;
}

void TPxoScript::SetDataset(TPxoDataSet* Value) {
    FDataset = Value;
}

void TPxoScript::SetTransaction(TPxoTransaction* Value) {
    FTransaction = Value;
    if (FDMLQuery) FDMLQuery->SetTransaction(ScriptTransaction());
}

void TPxoScript::SetStatistics(bool Value) {
    if (Value == FStatistics) return;
    FStatistics = Value;
    if (!FExecuting) return;
    if (Value) {
        if (FDatabase && FDatabase->Connected()) FStats->Start();
    } else {
        FStats->Stop();
    }
}

void TPxoScript::SetTerminator(const QString& Value) {
    if (Value == FTerminator) return;
    FTerminator = Value;
    FSQLParser->SetTerminator(Value);
}

TPxoXSQLDA& TPxoScript::Params() {
    if (FDataset) return FDataset->Params();
    if (!FDMLQuery) RaiseClientError(30);
    return FDMLQuery->Params();
}

TPxoXSQLVAR& TPxoScript::ParamByName(const QString& Name) {
    return Params().ByName(Name);
}

void TPxoScript::SetPaused(bool Value) {
    if (!Value && FSQLParser->Paused()) {
        OwnWorkFollowsTheRun(true);
        try {
            if (FPendingDML) RunDML();
            FSQLParser->SetPaused(false);
        } catch (...) {
            OwnWorkFollowsTheRun(false, true);
            throw;
        }
    } else {
        FSQLParser->SetPaused(Value);
    }
    // A run resumed after ExecuteScript returned ends here.
    if (!FExecuting && !FSQLParser->Paused()) FDMLQuery.reset();
}

void TPxoScript::OwnWorkFollowsTheRun(bool Succeeding, bool EndNow) {
    if (!FOwnedTransaction) return;
    FOwnedTransaction->SetDefaultAction(Succeeding ? TACommit : TARollback);
    if (EndNow && FOwnedTransaction->Active()) FOwnedTransaction->EndByDefaultAction(true);
}

// Where data statements (and definition statements without AutoDDL) run: the one the script's
// COMMIT and ROLLBACK and the caller end, so no statement escapes them in another transaction.
TPxoTransaction* TPxoScript::ScriptTransaction() const {
    if (FTransaction) return FTransaction;
    return FDatabase ? FDatabase->DefaultTransaction() : nullptr;
}

void TPxoScript::NewDMLQuery() {
    FDMLQuery = std::make_unique<TPxoSQL>();
    FDMLQuery->SetDatabase(FDatabase);
    FDMLQuery->SetTransaction(ScriptTransaction());
}

void TPxoScript::ExecuteScript() {
    // What a stopped run left on the connection a script opened is given up with it.
    if (FOwnedTransaction && FOwnedTransaction->DefaultAction() == TARollback && FOwnedTransaction->Active())
        FOwnedTransaction->EndByDefaultAction(true);
    OwnWorkFollowsTheRun(true);
    FExecuting = true;
    FCharSet.clear();
    FBail = false;
    FPendingDML = false;
    FDMLQuery.reset();
    if (!FDataset) NewDMLQuery();
    const auto done = qScopeGuard([this] {
        FExecuting = false;
        if (!FSQLParser->Paused()) FDMLQuery.reset();
    });
    FStats->Clear();
    if (FStatistics && FDatabase && FDatabase->Connected()) FStats->Start();
    FSQLParser->Rewind();
    FSQLParser->SetTerminator(FTerminator);  // a validation may have left the reader on another
    try {
        FSQLParser->Parse();
    } catch (...) {
        OwnWorkFollowsTheRun(false, true);
        throw;
    }
    if (FStatistics) FStats->Stop();
}

bool TPxoScript::ValidateScript() {
    FValidating = true;
    FValidationResult = true;
    const auto done = qScopeGuard([this] { FValidating = false; });
    FSQLParser->Rewind();
    FSQLParser->SetTerminator(FTerminator);
    FSQLParser->Parse();
    return FValidationResult;
}

void TPxoScript::StatementHandler(TPxoParseKind AKind, const QString& SQLText) {
    try {
        FPendingDML = false;
        FCurrentKind = AKind;
        bool doStatement = true;
        if (OnStatement) OnStatement(this, AKind, doStatement);
        if (!FValidating && doStatement) ExecuteStatement(AKind, SQLText);
        if (OnParse) OnParse(this, AKind, SQLText);
    } catch (EPxoError& e) {
        FValidationResult = false;
        FSQLParser->SetPaused(true);
        // Whoever shows it can name the statement that failed.
        if (e.ScriptLine() == 0) e.SetScriptStatement(FSQLParser->CurrentLine(), SQLText);
        if (!OnExecuteError) throw;
        bool ignore = false;
        OnExecuteError(this, e.Message(), SQLText, FSQLParser->CurrentLine(), ignore);
        if (ignore && !FBail) {
            FPendingDML = false;
            FSQLParser->SetPaused(false);
        } else {
            OwnWorkFollowsTheRun(false);  // stopped: given up unless it is resumed
        }
    }
}

void TPxoScript::ExecuteStatement(TPxoParseKind AKind, const QString& SQLText) {
    switch (AKind) {
        case stmtDDL:
            ExecDDL(SQLText);
            break;
        case stmtDML:
        case stmtUNK:  // the server knows more statements than the reader: its answer decides
            ExecDML(SQLText);
            break;
        case stmtSET:
            ExecSetStatement(SQLText);
            break;
        case stmtCONNECT:
            ExecConnect(SQLText);
            break;
        case stmtDrop:
            ExecDropDatabase(SQLText);
            break;
        case stmtCREATE:
            ExecCreateDatabase(SQLText);
            break;
        case stmtTERM:
            FTerminator = SQLText.trimmed();  // the reader has switched already
            break;
        case stmtCOMMIT:
            if (TPxoTransaction* tr = ScriptTransaction(); tr && tr->Active()) tr->Commit();
            break;
        case stmtROLLBACK:
            if (TPxoTransaction* tr = ScriptTransaction(); tr && tr->Active()) tr->Rollback();
            break;
        case stmtReconnect:
            ExecReconnect();
            break;
        case stmtINPUT:
        case stmtEMPTY:
        case stmtERR:
            break;  // never handed over
    }
}

// A rejected statement, a comment without its end or an INPUT file that cannot be read stops
// the script; outside validation it is an error, so the caller never takes the stop for success.
void TPxoScript::ParseErrorHandler(const QString& Error, const QString& SQLText, int LineIndex) {
    if (OnParseError) OnParseError(this, Error, SQLText, LineIndex);
    FValidationResult = false;
    FPendingDML = false;
    FSQLParser->SetPaused(true);
    if (FValidating) return;
    QString detail = QString("%1 (line %2)").arg(Error).arg(LineIndex);
    const QString statement = SQLText.trimmed();
    if (!statement.isEmpty()) detail += "\r\n" + statement;
    // Whoever shows it can name the line, as for a statement the server refused.
    EPxoClientError error(55, Format(PxoMessageText(55), {detail}));
    error.SetScriptStatement(LineIndex, statement);
    throw error;
}

void TPxoScript::CheckDatabase() const {
    if (!FDatabase) RaiseClientError(24);
    if (!FDatabase->Connected()) RaiseClientError(15);
}

void TPxoScript::ExecDDL(const QString& SQLText) {
    CheckDatabase();
    TPxoTransaction* tr = AutoDDL ? FDDLTransaction.get() : ScriptTransaction();
    FDDLQuery->SetTransaction(tr);
    if (tr && !tr->Active()) tr->StartTransaction();
    if (FDDLQuery->Open()) FDDLQuery->Close();
    FDDLQuery->SetSQL(SQLText);
    if (!AutoDDL) {
        FDDLQuery->ExecQuery();
        return;
    }
    try {
        FDDLQuery->ExecQuery();
        FDDLTransaction->Commit();
    } catch (...) {
        // It holds this statement alone: left active, the next statement's commit would carry
        // out what was just reported as failed (a refused DROP, say).
        if (FDDLTransaction->Active()) FDDLTransaction->EndByDefaultAction(true);
        throw;
    }
}

// Runs in the script's transaction. A statement of no kind the reader knows goes as written: the
// ":name" of an EXECUTE BLOCK are its variables.
void TPxoScript::ExecDML(const QString& SQLText) {
    CheckDatabase();
    const bool paramCheck = FCurrentKind != stmtUNK;
    TPxoXSQLDA* params;
    if (FDataset) {
        if (FDataset->Active()) FDataset->Close();
        FDataset->SetSelectSQL({SQLText});
        const bool ownParamCheck = FDataset->ParamCheck;
        const auto restore = qScopeGuard([&] { FDataset->ParamCheck = ownParamCheck; });
        FDataset->ParamCheck = paramCheck;
        FDataset->Prepare();
        params = &FDataset->Params();
    } else {
        if (!FDMLQuery) NewDMLQuery();  // the dataset went away during the run
        if (FDMLQuery->Open()) FDMLQuery->Close();
        FDMLQuery->ParamCheck = paramCheck;
        FDMLQuery->SetSQL(SQLText);
        TPxoTransaction* tr = FDMLQuery->Transaction();
        if (tr && !tr->Active()) tr->StartTransaction();
        FDMLQuery->Prepare();
        params = &FDMLQuery->Params();
    }
    ForgetParamValues(*params);
    FPendingDML = true;
    if (params->Count() > 0 && OnParamCheck) {
        bool pause = false;
        OnParamCheck(this, pause);
        if (pause) {
            FSQLParser->SetPaused(true);
            return;
        }
    }
    RunDML();
}

void TPxoScript::RunDML() {
    if (FDataset) {
        RequireParamValues(FDataset->Params());
        if (IsSelect(FDataset->StatementType()))
            FDataset->Open();
        else
            FDataset->ExecSQL();
    } else {
        RequireParamValues(FDMLQuery->Params());
        FDMLQuery->ExecQuery();  // a select stays open on its first row until the next statement
    }
    FPendingDML = false;
}

void TPxoScript::ExecSetStatement(const QString&) {
    const QStringList& tokens = FSQLParser->CurrentTokens();
    const QString option = tokens.value(1).toUpper();
    // Values in any letter case: "set autoddl on" means on wherever it stands in the script.
    const QString value = tokens.value(2).toUpper();
    if (option == QLatin1String("AUTODDL")) {
        AutoDDL = value == QLatin1String("ON");
    } else if (option == QLatin1String("STATISTICS")) {
        SetStatistics(value == QLatin1String("ON"));
    } else if (option == QLatin1String("SQL")) {
        // Never by reconnecting: closing would end the caller's transaction and undo the work
        // before. The connection refuses (client error 87) a dialect above the database's.
        const int dialect = StrToInt(tokens.value(3));
        if (FDatabase) FDatabase->SetSQLDialect(dialect);
        FSQLDialect = dialect;
    } else if (option == QLatin1String("NAMES")) {
        FCharSet = value;
    } else if (option == QLatin1String("BAIL")) {
        FBail = value.isEmpty() ? !FBail : value == QLatin1String("ON");  // alone it switches, as in isql
    } else if (IsIsqlDisplaySetting(option)) {
        if (OnSkip) OnSkip(this, FSQLParser->CurrentTokensAsWritten().join(' '), FSQLParser->CurrentLine());
    }
}

void TPxoScript::ReplaceConnection() {
    if (FDatabase) FDDLTransaction->RemoveDatabase(FDDLTransaction->FindDatabase(FDatabase));
    if (FDMLQuery) FDMLQuery->SetTransaction(nullptr);
    FOwnedTransaction.reset();
    FOwnedDatabase.reset();
    FOwnedDatabase = std::make_unique<TPxoDatabase>();
    TPxoDatabase* db = FOwnedDatabase.get();
    SetDatabase(db);
    FOwnedTransaction = std::make_unique<TPxoTransaction>();
    FTransaction = FOwnedTransaction.get();
    db->SetDefaultTransaction(FTransaction);
    FTransaction->SetDefaultDatabase(db);
    FDDLTransaction->SetDefaultDatabase(db);
    FDDLQuery->SetDatabase(db);
    if (FDMLQuery) FDMLQuery->SetTransaction(FTransaction);
    if (FDataset) {
        if (FDataset->Active()) FDataset->Close();
        FDataset->SetDatabase(db);
        FDataset->SetTransaction(FTransaction);
    }
}

// CONNECT name [USER u] [PASSWORD p] [ROLE r]
void TPxoScript::ExecConnect(const QString&) {
    // As written: the reader upper-cases the token before the terminator, and passwords and
    // file names are case-sensitive.
    const QStringList tokens = FSQLParser->CurrentTokensAsWritten();
    ReplaceConnection();
    TPxoDatabase& db = *FDatabase;
    db.SetSQLDialect(FSQLDialect);
    db.Params().Clear();
    db.SetDatabaseName(UnquoteScriptText(tokens.value(1)));
    for (int i = 2; i + 1 < tokens.size(); i += 2) {
        const QString keyword = tokens.at(i).toUpper();
        QString name;
        if (keyword == QLatin1String("USER"))
            name = "user_name";
        else if (keyword == QLatin1String("PASSWORD"))
            name = "password";
        else if (keyword == QLatin1String("ROLE"))
            name = "sql_role_name";
        else
            RaiseClientError(111);  // an unknown clause must not pass as another one's value
        db.Params().Add(name + "=" + UnquoteScriptText(tokens.at(i + 1)));
    }
    if (!FCharSet.isEmpty()) db.Params().Add("lc_ctype=" + FCharSet);
    db.Open();
}

// CREATE DATABASE name [options]: the options go to the server as they were written.
void TPxoScript::ExecCreateDatabase(const QString&) {
    const QStringList tokens = FSQLParser->CurrentTokensAsWritten();
    ReplaceConnection();
    TPxoDatabase& db = *FDatabase;
    db.SetDatabaseName(UnquoteScriptText(tokens.value(2)));
    for (int i = 3; i < tokens.size(); i += 2)
        db.Params().Add(i + 1 < tokens.size() ? tokens.at(i) + " " + tokens.at(i + 1) : tokens.at(i));
    db.SetSQLDialect(FSQLDialect);
    db.CreateDatabase();
    if (FStatistics && db.Connected()) FStats->Start();
}

void TPxoScript::ExecReconnect() {
    if (!FDatabase) return;
    FDatabase->Close();
    FDatabase->Open();
}

void TPxoScript::ExecDropDatabase(const QString&) {
    if (!FDatabase) RaiseClientError(24);
    FDatabase->DropDatabase();
}
