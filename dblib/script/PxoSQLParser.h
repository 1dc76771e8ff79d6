// dblib/script/PxoSQLParser.h — the script reader: cuts an SQL script into statements, classifies each
// and hands it to its owner. Pure text work: it never talks to a server.
#pragma once
#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

#include "PxoSQLScanner.h"
#include "StringList.h"

// Statement kinds, in their fixed order.
enum TPxoParseKind {
    stmtDDL,        // definitions: DECLARE, CREATE, ALTER, RECREATE, GRANT, REVOKE, DROP, COMMENT ON,
                    // SET GENERATOR, SET STATISTICS INDEX
    stmtDML,        // INSERT, DELETE, SELECT, UPDATE, MERGE, WITH, EXECUTE (but EXECUTE BLOCK)
    stmtSET,        // SET AUTODDL, SET STATISTICS, SET NAMES, SET SQL DIALECT, SET BAIL and isql's
                    // display settings (IsIsqlDisplaySetting)
    stmtCONNECT,    // CONNECT
    stmtDrop,       // DROP DATABASE
    stmtCREATE,     // CREATE DATABASE, CREATE SCHEMA
    stmtINPUT,      // INPUT file (read by the reader itself, never handed over)
    stmtUNK,        // a statement of no kind above (EXECUTE BLOCK, SAVEPOINT, ...): for the server to
                    // judge as written, in the data statements' transaction
    stmtEMPTY,      // no tokens
    stmtTERM,       // SET TERM
    stmtERR,        // a script command of the wrong form (reported as "Invalid statement")
    stmtCOMMIT,     // COMMIT
    stmtROLLBACK,   // ROLLBACK
    stmtReconnect,  // RECONNECT
};

using TPxoSQLParseError =
    std::function<void(QObject* Sender, const QString& Error, const QString& SQLText, int LineIndex)>;
using TPxoSQLParseStmt = std::function<void(QObject* Sender, TPxoParseKind AKind, const QString& SQLText)>;
// The runner's OnStatement: asked before each statement runs; the reader itself never asks.
using TPxoSQLParseBeforeStmt = std::function<void(QObject* Sender, TPxoParseKind AKind, bool& DoStatement)>;

// isql's settings of how it prints (SET LIST, SET ECHO, SET COUNT, ...), by the word after SET in
// upper case: they change nothing on the server, so a script runs the same without them.
bool IsIsqlDisplaySetting(const QString& Word);

// A token written between quotes ('x' or "x") without them, its doubled quotes made single
// ('it''s' gives it's); any other text unchanged. For file and database names of a script.
QString UnquoteScriptText(const QString& Text);

class TPxoSQLParser : public QObject {
    Q_OBJECT
public:
    explicit TPxoSQLParser(QObject* AOwner = nullptr);

    // Reads from the first script line; text left over from an earlier paused run comes first.
    // Exceptions of an OnParse handler leave it (the statement they came from is consumed).
    void Parse();
    // Drops what an earlier, paused reading left unread (work text, INPUT files), so the next
    // Parse starts clean at the first script line.
    void Rewind();

    // Edit in place, or assign with SetScript (which also starts over from the first line). Lines
    // are read as joined by LF: a line may hold line ends of its own, and one split from a CR LF
    // text at LF keeps its CR.
    TStringList& Script() { return FScript; }
    const TStringList& Script() const { return FScript; }
    void SetScript(const QStringList& Value);

    bool Paused() const { return FPaused; }
    // False resumes reading at once; from inside a handler the running loop simply goes on.
    void SetPaused(bool Value);

    const QString& Terminator() const { return FTerminator; }
    void SetTerminator(const QString& Value) { FTerminator = Value; }

    // The tokens of the current statement: split on blanks, trimmed, quoted text kept whole
    // with its quotes; only the token that ends at the terminator is upper-cased.
    const QStringList& CurrentTokens() const { return FCurrentTokens; }
    // The same tokens in the case they were written: names, paths and passwords.
    const QStringList& CurrentTokensAsWritten() const { return FTokensAsWritten; }
    // The 1-based script line the current statement starts on (lines of INPUT files not counted).
    int CurrentLine() const { return FCurrentLine; }

    TPxoSQLParseError OnError;
    TPxoSQLParseStmt OnParse;

protected:
    virtual void ReportError(const QString& Error, const QString& SQLText);
    virtual void ReportStatement(TPxoParseKind AKind, const QString& SQLText);

private:
    // Lines read ahead of the rest of the script: INPUT files and what followed an INPUT on its line.
    struct TInputSource {
        QStringList Lines;
        int Index = 0;
        QString FileName;  // canonical path; empty for the rest of an INPUT statement's line
    };

    void ReadStatements();
    bool AllRead() const;
    bool InputsExhausted() const;
    bool ReadMoreLines();
    bool ReadStatement();
    bool SkipLeadingComments();
    void ReadToken();
    TPxoParseKind Classify() const;
    void LoadInputFile();
    void EndReading();
    bool WorkBlank() const;
    QChar WorkChar(qsizetype i) const;  // null past the end
    void TrimWorkLeft();

    TStringList FScript;
    int FScriptIndex = 0;
    std::vector<TInputSource> FInputs;  // innermost last
    bool FReadingInput = false;
    QString FWorkText;  // lines joined by LF; consumed from FWorkPos on
    qsizetype FWorkPos = 0;
    QString FTerminator = ";";
    bool FPaused = false;
    bool FRunning = false;
    int FCurrentLine = 0;

    // The statement being read.
    QStringList FCurrentTokens;
    QStringList FTokensAsWritten;  // same tokens, case kept: file names are case-sensitive here
    QString FStatementText;
    bool FDone = false;
    TPxoSQLScanner FScanner;  // quotes and comments open at the end of the work text
};
