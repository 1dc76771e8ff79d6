#include "SelectStatements.h"

#include <QStringList>

#include "FormatSettings.h"
#include "PxoSQLScanner.h"
#include "PxoUtils.h"

namespace SelectStatements {

namespace {

bool IsWordChar(QChar c) {
    return c.isLetterOrNumber() || c == '_' || c == '$';
}

// Where a text ends for the server: in code, or inside quotes or a comment.
TPxoSQLScanner::TState FinalState(const QString& text) {
    TPxoSQLScanner scanner;
    for (qsizetype i = 0; i < text.size();) {
        const QChar next = i + 1 < text.size() ? text.at(i + 1) : QChar();
        i += scanner.Step(text.at(i), next);
    }
    return scanner.State();
}

// What the wrap needs to know of a statement, read as the server reads it: the words outside
// parentheses, quotes and comments, and the text before its one closing ";".
struct TShape {
    QStringList words;  // upper case
    QString body;
    bool valid = true;
};

TShape ShapeOf(const QString& text) {
    TShape shape;
    TPxoSQLScanner scanner;
    QString word;
    int depth = 0;
    qsizetype terminator = -1;
    const auto endWord = [&] {
        if (!word.isEmpty() && depth == 0) shape.words << word;
        word.clear();
    };
    for (qsizetype i = 0; i < text.size() && shape.valid;) {
        const QChar c = text.at(i);
        const QChar next = i + 1 < text.size() ? text.at(i + 1) : QChar();
        const bool wasCode = scanner.InCode();
        const qsizetype step = scanner.Step(c, next);
        if (wasCode && scanner.InCode()) {
            if (terminator >= 0 && !c.isSpace()) shape.valid = false;  // a second statement
            if (IsWordChar(c)) {
                word += c.toUpper();
            } else {
                endWord();
                if (c == '(') ++depth;
                if (c == ')' && --depth < 0) shape.valid = false;
                if (c == ';' && depth == 0) terminator = i;
            }
        } else {
            endWord();
        }
        i += step;
    }
    endWord();
    if (depth != 0) shape.valid = false;
    shape.body = TrimBlanks(terminator >= 0 ? QStringView(text).left(terminator) : QStringView(text));
    return shape;
}

bool Locks(const QStringList& words) {
    for (qsizetype i = 1; i + 1 < words.size(); ++i)
        if ((words[i] == "FOR" && words[i + 1] == "UPDATE") || (words[i] == "WITH" && words[i + 1] == "LOCK"))
            return true;
    return false;
}

}  // namespace

QString SelectAll(int dialect, const QString& name) {
    return "select * from " + QuoteIdentifierIfNeeded(dialect, name);
}

QString SelectList(int dialect, const QString& columnList, const QString& name) {
    return "select " + columnList + "\r\nfrom \r\n " + QuoteIdentifierIfNeeded(dialect, name);
}

QString SortedSelect(const QString& statement, int position, bool descending) {
    const TShape shape = ShapeOf(TrimBlanks(statement));
    if (!shape.valid || shape.words.isEmpty()) return {};
    if (shape.words.first() != "SELECT" && shape.words.first() != "WITH") return {};
    if (Locks(shape.words)) return {};
    const TPxoSQLScanner::TState end = FinalState(shape.body);
    if (end != TPxoSQLScanner::ssCode && end != TPxoSQLScanner::ssLineComment) return {};
    // A closing parenthesis after a line comment would be read as part of the comment.
    const QString close = end == TPxoSQLScanner::ssLineComment ? "\r\n)" : ")";
    return "select * from (" + shape.body + close + " order by " + QString::number(position) +
           (descending ? " desc" : "");
}

}  // namespace SelectStatements
