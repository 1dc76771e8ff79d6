// dblib/script/PxoScript.h — the script runner: executes the statements the script reader hands
// over against a database, one at a time, and collects server counters around a run.
#pragma once
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

#include "PxoSQLParser.h"
#include "StringList.h"

class TPxoDatabase;
class TPxoDatabaseInfo;
class TPxoDataSet;
class TPxoSQL;
class TPxoScript;
class TPxoTransaction;
class TPxoXSQLDA;
class TPxoXSQLVAR;

using TPxoSQLExecuteError =
    std::function<void(QObject* Sender, const QString& Error, const QString& SQLText, int LineIndex, bool& Ignore)>;
// A statement the runner read and left out on purpose (isql's display settings), as written, with the
// script line it starts on.
using TPxoScriptSkip = std::function<void(QObject* Sender, const QString& SQLText, int LineIndex)>;
// Called before a data statement with parameters runs; Pause true holds it until Paused is cleared.
using TPxoScriptParamCheck = std::function<void(TPxoScript* Sender, bool& Pause)>;

// Page and operation counters of a database, read at Start and added up at Stop.
class TPxoScriptStats {
public:
    TPxoScriptStats();
    ~TPxoScriptStats();
    TPxoScriptStats(const TPxoScriptStats&) = delete;
    TPxoScriptStats& operator=(const TPxoScriptStats&) = delete;

    TPxoDatabase* Database() const;
    void SetDatabase(TPxoDatabase* Value);

    qint64 Buffers() const { return FBuffers; }
    qint64 DeltaMem() const { return FDeltaMem; }
    qint64 Fetches() const { return FFetches; }
    qint64 ReadIdx() const { return FReadIdx; }
    qint64 Reads() const { return FReads; }
    qint64 SeqReads() const { return FSeqReads; }
    qint64 StartingMem() const { return FStartingMem; }
    qint64 Writes() const { return FWrites; }

    void Clear();
    void Start();
    // Adds what changed since Start; nothing when not started or the database has gone away
    // (a script may end by dropping it).
    void Stop();

private:
    // The integers after the first "=" of each line; 0 when any of it fails.
    static qint64 SumOfLines(const std::function<const TStringList&()>& read);

    std::unique_ptr<TPxoDatabaseInfo> FInfoStats;
    bool FStarted = false;
    qint64 FBuffers = 0, FDeltaMem = 0, FFetches = 0, FReadIdx = 0, FReads = 0, FSeqReads = 0, FWrites = 0;
    qint64 FStartBuffers = 0, FStartFetches = 0, FStartingMem = 0, FStartReadIdx = 0, FStartReads = 0,
           FStartSeqReads = 0, FStartWrites = 0;
};

// Runs a script: definition statements through a statement of its own, data statements (and
// statements of no kind the reader knows, which the server judges) in the script's transaction
// through a statement made for each run or through a dataset, and the script commands SET,
// CONNECT, CREATE and DROP DATABASE, COMMIT, ROLLBACK and RECONNECT. The first statement that fails raises its
// EPxoError out of ExecuteScript, carrying the statement's line and text (ScriptLine), and nothing after it runs;
// a statement the reader rejects raises client error 55.
// Scripts written for isql run as isql runs them: its display settings (SET LIST, SET ECHO, ...) are skipped and
// reported through OnSkip, and after SET BAIL ON the first failure stops the run even when OnExecuteError would
// ignore it.
class TPxoScript : public QObject {
    Q_OBJECT
public:
    explicit TPxoScript(QObject* AOwner = nullptr);
    ~TPxoScript() override;

    // On: definition statements run in the runner's own transaction, committed one by one (a
    // refused one is rolled back there and then).
    // Off: in Transaction, which only the caller (or the script's COMMIT) ends.
    bool AutoDDL = true;

    TPxoDatabase* Database() const { return FDatabase; }
    void SetDatabase(TPxoDatabase* Value);
    // Optional: when set, data statements run through it.
    TPxoDataSet* Dataset() const;
    void SetDataset(TPxoDataSet* Value);
    // Data statements, COMMIT and ROLLBACK act on it; without one, on the database's default.
    TPxoTransaction* Transaction() const { return FTransaction; }
    void SetTransaction(TPxoTransaction* Value);
    TStringList& Script() { return FSQLParser->Script(); }
    void SetScript(const QStringList& Value) { FSQLParser->SetScript(Value); }
    bool Statistics() const { return FStatistics; }
    void SetStatistics(bool Value);
    const QString& Terminator() const { return FTerminator; }
    void SetTerminator(const QString& Value);

    const QStringList& CurrentTokens() const { return FSQLParser->CurrentTokens(); }
    // The parameters of the current data statement (of Dataset when set); client error 30
    // outside a run without Dataset.
    TPxoXSQLDA& Params();
    TPxoXSQLVAR& ParamByName(const QString& Name);  // client error 46 when absent
    bool Paused() const { return FSQLParser->Paused(); }
    // Clearing it runs a data statement held by OnParamCheck (or one that failed), then goes on
    // with the next statement.
    void SetPaused(bool Value);
    TPxoScriptStats& Stats() { return *FStats; }
    bool Validating() const { return FValidating; }

    // Runs the script from its first line; text an earlier, stopped run left unread is dropped.
    // A run stopped on an error and never resumed commits nothing on a connection it opened
    // (CONNECT, CREATE DATABASE): that work is rolled back as the error leaves the run, or when
    // the next run starts or the runner goes.
    void ExecuteScript();
    // Reads the whole script without executing anything (events fire); false after a rejected
    // statement, which also pauses the reading.
    bool ValidateScript();

    TPxoSQLParseError OnParseError;
    TPxoSQLExecuteError OnExecuteError;
    TPxoScriptParamCheck OnParamCheck;
    TPxoSQLParseStmt OnParse;
    TPxoSQLParseBeforeStmt OnStatement;
    TPxoScriptSkip OnSkip;

protected:
    virtual void ExecConnect(const QString& SQLText);
    virtual void ExecCreateDatabase(const QString& SQLText);
    virtual void ExecDDL(const QString& SQLText);
    virtual void ExecDML(const QString& SQLText);
    virtual void ExecReconnect();
    virtual void ExecSetStatement(const QString& SQLText);
    virtual void ExecDropDatabase(const QString& SQLText);

private:
    void StatementHandler(TPxoParseKind AKind, const QString& SQLText);
    void ExecuteStatement(TPxoParseKind AKind, const QString& SQLText);
    void ParseErrorHandler(const QString& Error, const QString& SQLText, int LineIndex);
    void CheckDatabase() const;  // client error 24 without a database, 15 when it is closed
    // Runs the prepared data statement; client error 67 while a parameter has no value.
    void RunDML();
    void ReplaceConnection();
    TPxoTransaction* ScriptTransaction() const;
    void NewDMLQuery();  // on the database and the script's transaction
    // The work on a connection the script opened is never committed behind a failure: ended by
    // commit when nobody ends it after a run that goes well, by rollback after one that stopped
    // on an error; EndNow rolls it back at once, as the error leaves the run.
    void OwnWorkFollowsTheRun(bool Succeeding, bool EndNow = false);

    QString FCharSet;    // of SET NAMES, for CONNECT
    bool FBail = false;  // SET BAIL ON: no failure is ignored; off at the start of each run, as in isql
    TPxoParseKind FCurrentKind = stmtEMPTY;
    bool FPendingDML = false;  // a data statement prepared and not yet run
    QPointer<TPxoDatabase> FDatabase;
    QPointer<TPxoDataSet> FDataset;
    QPointer<TPxoTransaction> FTransaction;
    std::unique_ptr<TPxoTransaction> FDDLTransaction;
    std::unique_ptr<TPxoSQL> FDDLQuery;
    std::unique_ptr<TPxoSQL> FDMLQuery;  // from the start of a run until it ends unpaused
    // What CONNECT and CREATE DATABASE put in place of the caller's connection.
    std::unique_ptr<TPxoTransaction> FOwnedTransaction;
    std::unique_ptr<TPxoDatabase> FOwnedDatabase;
    bool FExecuting = false;
    int FSQLDialect = 3;
    std::unique_ptr<TPxoSQLParser> FSQLParser;
    std::unique_ptr<TPxoScriptStats> FStats;
    bool FStatistics = true;
    QString FTerminator = ";";
    bool FValidationResult = true;
    bool FValidating = false;
};
