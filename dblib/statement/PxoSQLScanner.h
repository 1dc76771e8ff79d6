// dblib/statement/PxoSQLScanner.h — where quoted text, quoted identifiers, Q-strings and comments of SQL
// begin and end, as the server reads them: the one scanner behind every reader of SQL text (the script
// reader, the statement splitter, the statements' parameter scan and the console's texts).
#pragma once
#include <QChar>
#include <QString>
#include <QStringList>

class TPxoSQLScanner {
public:
    // ssQStringOpen: after "q'", before the character that chooses the Q-string's closing one.
    enum TState { ssCode, ssSingleQuoted, ssDoubleQuoted, ssBlockComment, ssLineComment, ssQStringOpen, ssQString };

    TState State() const { return FState; }
    // Outside quotes and comments: where words, terminators and parameters stand.
    bool InCode() const { return FState == ssCode; }
    // Inside quoted text, a quoted identifier or a Q-string.
    bool InQuotes() const {
        return FState == ssSingleQuoted || FState == ssDoubleQuoted || FState == ssQStringOpen || FState == ssQString;
    }
    bool InComment() const { return FState == ssBlockComment || FState == ssLineComment; }
    void Reset() {
        FState = ssCode;
        FAfterWord = false;
    }

    // Reads the character C, Next being the one after it (null at the end of the text), and
    // returns how many characters the step took: 2 for "/*", "*/", "--", a quote doubled inside
    // its quotes, the "q'" that opens a Q-string and the "x'" that closes it, 1 otherwise. A line
    // comment ends at CR or LF. A Q-string (q'{...}', Q'#...#') opens only where a word starts, and
    // ends at its closing character followed by an apostrophe: "(", "[", "{" and "<" close with
    // their partners, any other character (a blank and a line end too) with itself.
    int Step(QChar C, QChar Next);

private:
    TState FState = ssCode;
    bool FAfterWord = false;  // the last character read in code belongs to a name or number
    QChar FQClose;            // the open Q-string's closing character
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
