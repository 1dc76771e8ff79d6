// dblib/statement/PxoSQLScanner.h — where quoted text and comments of SQL begin and end, as the server
// reads them: the one scanner behind the script reader and the statements' parameter scan.
#pragma once
#include <QChar>
#include <QString>
#include <QStringList>

class TPxoSQLScanner {
public:
    enum TState { ssCode, ssSingleQuoted, ssDoubleQuoted, ssBlockComment, ssLineComment };

    TState State() const { return FState; }
    // Outside quotes and comments: where words, terminators and parameters stand.
    bool InCode() const { return FState == ssCode; }
    bool InQuotes() const { return FState == ssSingleQuoted || FState == ssDoubleQuoted; }
    bool InComment() const { return FState == ssBlockComment || FState == ssLineComment; }
    void Reset() { FState = ssCode; }

    // Reads the character C, Next being the one after it (null at the end of the text), and
    // returns how many characters the step took: 2 for "/*", "*/", "--" and a quote doubled
    // inside its quotes, 1 otherwise. A line comment ends at CR or LF.
    int Step(QChar C, QChar Next);

private:
    TState FState = ssCode;
};

// A statement text with its parameters written as the server's "?", and their names, one per
// position (a name used twice is there twice).
struct TPxoParamScan {
    QString ProcessedSQL;
    QStringList Names;
};

// Finds :name, :"name" and "?" outside quotes and comments. A "?" or ":" without a name is
// "PxoParam" + a counter from 0 with GenerateParamNames, else client error 55 "Parameter name
// expected"; a text ending inside a comment or quotes raises client error 55 as well.
TPxoParamScan ScanParams(const QString& SQL, bool GenerateParamNames);

// SQL text as lines and back without touching its line ends: split at LF, so a CR LF text keeps
// each CR at the end of its line (a final line end opens no line), and joined with LF.
QStringList SQLLines(const QString& Text);
QString SQLText(const QStringList& Lines);
