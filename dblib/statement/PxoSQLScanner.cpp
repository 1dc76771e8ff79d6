/*
 * Runs a character-level state machine over SQL text and uses it to find parameters. Step moves
 * the scanner on by one or two characters and records whether the position is in code, quoted
 * text, a Q-string or a comment. ScanParams walks the text with it and copies each step unchanged.
 * Each parameter marker found in code is replaced by "?" and its name is collected. SQLLines and
 * SQLText turn text into LF-split lines and back.
 */
#include "PxoSQLScanner.h"

#include "Pxo.h"
#include "PxoParseErrors.h"

namespace {

// Every scan failure becomes client error 55, carrying the text of the parse error.
[[noreturn]] void RaiseParseError(TPxoParseError error) {
    RaiseClientError(55, {PxoParseErrorText(error)});
}

// Parameter names take only ASCII letters, digits, "$" and "_", so a non-ASCII letter ends a name.
// IsWordChar below accepts any Unicode letter or digit.
bool IsParamNameChar(QChar c) {
    const char16_t u = c.unicode();
    return u == u'$' || u == u'_' || (u >= u'0' && u <= u'9') || (u >= u'A' && u <= u'Z') || (u >= u'a' && u <= u'z');
}

bool IsWordChar(QChar c) {
    return c.isLetterOrNumber() || c == u'_' || c == u'$';
}

// q'{a}' closes at "}'" and q'#a#' closes at "#'".
QChar QStringCloser(QChar open) {
    switch (open.unicode()) {
        case u'(':
            return u')';
        case u'[':
            return u']';
        case u'{':
            return u'}';
        case u'<':
            return u'>';
        default:
            return open;
    }
}

}  // namespace

int TPxoSQLScanner::Step(QChar C, QChar Next) {
    switch (FState) {
        case ssCode: {
            // The q of "abq'x'" ends a name: the apostrophe opens plain quoted text there.
            const bool afterWord = FAfterWord;
            FAfterWord = false;
            if ((C == u'q' || C == u'Q') && Next == u'\'' && !afterWord) {
                FState = ssQStringOpen;
                return 2;
            }
            if (C == u'\'') {
                FState = ssSingleQuoted;
            } else if (C == u'"') {
                FState = ssDoubleQuoted;
            } else if (C == u'/' && Next == u'*') {
                FState = ssBlockComment;
                return 2;
            } else if (C == u'-' && Next == u'-') {
                FState = ssLineComment;
                return 2;
            }
            // Inside quotes FAfterWord stays false, so a "q'" right after a closing quote opens a
            // Q-string.
            FAfterWord = IsWordChar(C);
            return 1;
        }
        case ssQStringOpen:
            // The character right after "q'" is always consumed as the delimiter, whatever it is.
            FQClose = QStringCloser(C);
            FState = ssQString;
            return 1;
        case ssQString:
            if (C == FQClose && Next == u'\'') {
                FState = ssCode;
                return 2;
            }
            return 1;
        case ssSingleQuoted:
        case ssDoubleQuoted: {
            const QChar quote = FState == ssSingleQuoted ? u'\'' : u'"';
            if (C != quote) return 1;
            // For 'it''s' the step at the first of the two quotes takes both, and the state stays
            // ssSingleQuoted.
            if (Next == quote) return 2;  // a doubled quote is text: the quotes stay open
            FState = ssCode;
            return 1;
        }
        case ssBlockComment:
            if (C == u'*' && Next == u'/') {
                FState = ssCode;
                return 2;
            }
            return 1;
        case ssLineComment:
            if (C == u'\r' || C == u'\n') FState = ssCode;
            return 1;
    }
    return 1;
}

TPxoParamScan ScanParams(const QString& SQL, bool GenerateParamNames) {
    TPxoParamScan scan;
    QString& processed = scan.ProcessedSQL;
    processed.reserve(SQL.size());
    TPxoSQLScanner scanner;
    int generated = 0;
    const qsizetype n = SQL.size();
    // Past the end this yields a null QChar, which Step reads as no following character.
    const auto at = [&](qsizetype k) { return k < n ? SQL[k] : QChar(); };
    for (qsizetype i = 0; i < n;) {
        const QChar c = SQL[i];
        // Inside quotes and comments ":" and "?" are ordinary text. A marker and its name never
        // pass through Step.
        if (!scanner.InCode() || (c != u':' && c != u'?')) {
            const int step = scanner.Step(c, at(i + 1));
            processed += QStringView(SQL).mid(i, step);
            i += step;
            continue;
        }
        processed += u'?';
        QString name;
        qsizetype j = i + 1;
        // A quoted name runs to the next double quote; doubled quotes are not read as part of it.
        if (at(j) == u'"') {
            const qsizetype close = SQL.indexOf(u'"', j + 1);
            if (close < 0) RaiseParseError(TPxoParseError::EofInString);
            name = SQL.mid(j + 1, close - j - 1);
            if (name.isEmpty()) RaiseParseError(TPxoParseError::ParameterNameExpected);
            j = close + 1;
        } else {
            while (j < n && IsParamNameChar(SQL[j])) ++j;
            // A "?" followed by name characters takes them as its name, so "?x" is parameter x.
            name = SQL.mid(i + 1, j - i - 1);
        }
        if (name.isEmpty()) {
            if (!GenerateParamNames) RaiseParseError(TPxoParseError::ParameterNameExpected);
            // The counter counts only generated names. "select :a, ?, :a" gives "select ?, ?, ?"
            // with names a, PxoParam0, a.
            name = "PxoParam" + QString::number(generated++);
        }
        scan.Names.append(name);
        i = j;
    }
    // A line comment left open at the end is accepted.
    if (scanner.State() == TPxoSQLScanner::ssBlockComment) RaiseParseError(TPxoParseError::EofInComment);
    if (scanner.InQuotes()) RaiseParseError(TPxoParseError::EofInString);
    return scan;
}

// "a\r\nb\r\n" gives the lines "a\r" and "b\r". An empty text gives no lines.
QStringList SQLLines(const QString& Text) {
    QStringList lines = Text.split(u'\n');
    if (lines.back().isEmpty()) lines.removeLast();  // a line end closes the last line, it opens none
    return lines;
}

QString SQLText(const QStringList& Lines) {
    return Lines.join(u'\n');
}
