/*
 * Splits TextToParse into tokens, one per NextToken call, in FToken and FTokenType. FPos,
 * FInString and FComment carry over between calls, so a string or block comment that spans blanks,
 * commas or lines continues across later tokens. When a symbol or special character matches a
 * statement delimiter, or the text ends with FIsEOFStmtDelimiter set, OnStatementDelimiter
 * receives the trimmed text from FGoPosition up to that point. SetTextToParse or FirstToken must
 * come before NextToken, and AllToken runs the whole text into FSQLStatement.
 */
#include "bsSQLParser.h"

#include "FormatSettings.h"
#include "PxoSQLScanner.h"

namespace {

// TAB, LF, CR, blank and comma: each is a token of its own outside strings and comments.
bool IsDelimiterChar(QChar c) {
    // Outside strings and comments, NextToken returns each of these as a one-character ttDelimiter
    // token.
    return c == '\t' || c == '\n' || c == '\r' || c == ' ' || c == ',';
}

bool IsLineBreak(QChar c) {
    return c == '\n' || c == '\r';
}

// A q right after one of these ends a name; it opens no Q-string.
bool IsWordChar(QChar c) {
    // Example: in "seq'x'" the q follows e, so it reads as part of the name and not as a Q-string.
    return c.isLetterOrNumber() || c == '_' || c == '$';
}

}  // namespace

TbsSQLParser::TbsSQLParser(QObject* AOwner) : QObject(AOwner) {}

// Rejects any character that is in a statement delimiter, is a blank, TAB, line break or comma, or
// is in the other set, so string delimiters and special characters never overlap.
void TbsSQLParser::CheckNew(const QString& Value, const QString& OtherSet, const char* Error) const {
    for (const QChar c : Value) {
        bool inStatementDelimiter = false;
        for (const QString& delimiter : FStatementDelimiters)
            if (delimiter.contains(c)) inStatementDelimiter = true;
        if (inStatementDelimiter || IsDelimiterChar(c) || OtherSet.contains(c)) throw ESQLParserError(Error);
    }
}

void TbsSQLParser::SetStringDelimiters(const QString& Value) {
    CheckNew(Value, FSpecialCharacters, "Delimitador de string ilegal.");
    FStringDelimiters = Value;
}

void TbsSQLParser::SetSpecialCharacters(const QString& Value) {
    CheckNew(Value, FStringDelimiters, "Caractere especial ilegal.");
    FSpecialCharacters = Value;
}

void TbsSQLParser::SetTextToParse(const QString& Value) {
    // An empty value is ignored, so the previous text and scan position stay.
    if (Value.isEmpty()) return;
    FTextToParse = Value;
    ResetScanner();
}

void TbsSQLParser::ResetScanner() {
    if (FTextToParse.isEmpty()) throw ESQLParserError("Indique a propriedade 'TextToParse'.");
    FPos = 0;
    FToken.clear();
    FTokenType = ttString;
    FComment = false;
    FCommentType = cmtNone;
    FEOF = false;
    FSymbolsCount = 0;
    // The first statement starts at the beginning of the text.
    FGoPosition = 0;
    FInString = false;
    FWasString = false;
    FLastStringDelimiterFound = QChar();
}

void TbsSQLParser::FirstToken() {
    ResetScanner();
    NextToken();
}

QChar TbsSQLParser::Peek() const {
    return FPos < FTextToParse.size() ? FTextToParse.at(FPos) : QChar();
}

void TbsSQLParser::NextToken() {
    if (FEOF) return;
    if (FTextToParse.isEmpty()) throw ESQLParserError("Indique a propriedade 'TextToParse'.");
    if (!FInString) FCurrentStringDelimiter = ' ';
    FToken.clear();
    if (FPos >= FTextToParse.size()) {
        FEOF = true;
    } else {
        const QChar c = FTextToParse.at(FPos);
        // A line comment ends at its line break, which is then a delimiter like any other.
        if (FComment && FCommentType != cmt1 && IsLineBreak(c)) {
            FComment = false;
            FCommentType = cmtNone;
        }
        // Inside a string or comment, the delimiter goes to ReadToken and becomes part of the
        // text.
        if (IsDelimiterChar(c) && !FInString && !FComment) {
            ++FPos;
            FToken = c;
            FTokenType = ttDelimiter;
        } else {
            ReadToken();
        }
    }

    if (!FToken.isEmpty()) {
        if (FTokenType == ttString) {
            FCurrentStringDelimiter = FToken.front();
            // Example: q'{it's}' with FQStringAt 0 has size 9, and mid(3, 4) keeps "it's",
            // dropping the five characters q, ', {, } and '.
            if (FRemoveStrDelimiter && FQStringAt >= 0)  // q'{ and }' go; the apostrophes inside are text
                FToken = FToken.left(FQStringAt) + FToken.mid(FQStringAt + 3, FToken.size() - FQStringAt - 5);
            else if (FRemoveStrDelimiter)
                StripStringDelimiters();
        } else if (FTokenType == ttSymbol) {
            ++FSymbolsCount;
        }
        // The statement is taken to end where the delimiter token begins, so the delimiter is not
        // part of the statement text.
        if (!FInString && MatchStatementDelimiter()) {
            if (FCountFromStatement) FSymbolsCount = 0;
            RaiseStatementDelimiter(FPos - FToken.size());
            FTokenType = ttStatementDelimiter;
        }
    }

    if (FEOF) {
        FLastStringDelimiterFound = QChar();
        FWasString = false;
        FInString = false;
        // Any non-blank text after the last delimiter is passed on as a final statement.
        if (FIsEOFStmtDelimiter && !TrimBlanks(QStringView(FTextToParse).mid(FGoPosition)).isEmpty())
            RaiseStatementDelimiter(FTextToParse.size());
    }
}

void TbsSQLParser::ReadToken() {
    const qsizetype n = FTextToParse.size();
    // Reset for each token, so only a Q-string read in this call is stripped the Q-string way.
    FQStringAt = -1;
    while (FPos < n) {
        const QChar c = FTextToParse.at(FPos++);
        const QChar before = FPos >= 2 ? FTextToParse.at(FPos - 2) : QChar();
        if (!FInString && !FComment && (c == u'q' || c == u'Q') && Peek() == u'\'' && !IsWordChar(before) &&
            FStringDelimiters.contains(u'\'')) {
            ReadQString();
            break;
        }
        if (IsDelimiterChar(c)) {
            if (!FInString && !FComment) {
                // The delimiter is stepped back over, so it becomes the next token of its own.
                --FPos;
                break;
            }
            if (FInString && IsLineBreak(c)) {  // an unterminated string ends with its line
                FInString = false;
                FWasString = false;
                FLastStringDelimiterFound = QChar();
                break;
            }
            if (FComment && FCommentType != cmt1 && IsLineBreak(c)) {
                // The line break is left for the next call, which sees the comment closed and
                // returns the break as a delimiter.
                --FPos;
                FComment = false;
                FCommentType = cmtNone;
                break;
            }
            FToken += c;
            continue;
        }
        TCommentType opened = cmtNone;
        const TCharClass cls = ClassifyCharacter(c, opened);
        if (ScanCharacter(c, cls, opened)) break;
    }
    // FEOF is set in the same call that reads the last character, so NextToken reports the end
    // along with the last token.
    FEOF = FPos >= n;
}

// A Q-string (q'{it's}') where the apostrophe delimits strings ends the token as a string, up to its
// closing character and apostrophe or the end of the text, read by the SQL scanner.
void TbsSQLParser::ReadQString() {
    const qsizetype start = FPos - 1;
    const qsizetype n = FTextToParse.size();
    TPxoSQLScanner scanner;
    qsizetype i = start;
    do {
        i += scanner.Step(FTextToParse.at(i), i + 1 < n ? FTextToParse.at(i + 1) : QChar());
    } while (i < n && !scanner.InCode());
    // An unterminated Q-string is not marked and so gets the ordinary delimiter stripping instead.
    if (scanner.InCode()) FQStringAt = FToken.size();
    // The Q-string is appended to any text already in the token, and FQStringAt records where its
    // q starts within it.
    FToken += QStringView(FTextToParse).mid(start, i - start);
    FPos = i;
    FTokenType = ttString;
}

// Later rules override earlier ones; look-ahead characters stay unread unless a rule takes them.
TbsSQLParser::TCharClass TbsSQLParser::ClassifyCharacter(QChar c, TCommentType& opened) {
    TCharClass cls = TCharClass::Ordinary;
    const QChar next = Peek();
    // For example, a special character also overrides a comment opener, and a string delimiter
    // that opens or closes a string is added as text.
    if (c == '*' && FComment && FCommentType == cmt1 && next == '/') cls = TCharClass::CommentCloser;
    if (c == '/' && !FComment && !FInString && (next == '*' || next == '/')) {
        cls = TCharClass::CommentOpener;
        opened = next == '*' ? cmt1 : cmt2;
    }
    if (c == '-' && !FComment && !FInString && next == '-') {
        cls = TCharClass::CommentOpener;
        opened = cmt3;
    }
    if (FSpecialCharacters.contains(c) && !FInString && !FComment) cls = TCharClass::Special;
    if (!FComment && FStringDelimiters.contains(c) && ScanStringDelimiter(c)) cls = TCharClass::Ordinary;
    return cls;
}

// True when c opened or closed a string. Outside a string any delimiter may open one; inside,
// only the one that opened it closes it, and a doubled one is text.
bool TbsSQLParser::ScanStringDelimiter(QChar c) {
    // Outside a string, any delimiter character becomes the one a later closer must match.
    if (!FInString) FLastStringDelimiterFound = c;
    if (c != FLastStringDelimiterFound) return false;
    // A doubled delimiter adds one copy here and skips the second, and ScanCharacter then adds c
    // again. Example: 'it''s' keeps both apostrophes, and the string stays open.
    if (Peek() == c) {
        FToken += c;
        ++FPos;
        return false;
    }
    FInString = !FInString;
    // Closing sets FWasString, which makes ScanCharacter end the token as a string right after the
    // closing character.
    FWasString = !FInString;
    if (!FInString) FLastStringDelimiterFound = QChar();
    return true;
}

// True when the token is complete.
bool TbsSQLParser::ScanCharacter(QChar c, TCharClass cls, TCommentType opened) {
    switch (cls) {
        case TCharClass::Ordinary:
            FToken += c;
            if (FComment) {
                FTokenType = ttCommentedSymbol;
            } else if (FInString) {
                FTokenType = ttString;
            } else if (FWasString) {
                FTokenType = ttString;
                FWasString = false;
                return true;
            } else {
                FTokenType = ttSymbol;
            }
            return false;
        case TCharClass::CommentOpener:
            // Text already read ends as a symbol, and the step back lets the opener start the next
            // token.
            if (!FToken.isEmpty()) {
                --FPos;
                FTokenType = ttSymbol;
                return true;
            }
            FComment = true;
            FCommentType = opened;
            // The comment token holds only the two-character opener; the comment's words come as
            // ttCommentedSymbol tokens afterwards.
            FToken = QString(c) + FTextToParse.at(FPos++);
            FTokenType = ttComment;
            return true;
        case TCharClass::CommentCloser:
            if (!FToken.isEmpty()) {
                --FPos;
                FTokenType = ttCommentedSymbol;
                return true;
            }
            FComment = false;
            FCommentType = cmtNone;
            FToken = QString(c) + FTextToParse.at(FPos++);
            FTokenType = ttComment;
            return true;
        case TCharClass::Special:
            if (!FToken.isEmpty()) {
                --FPos;
                FTokenType = ttSymbol;
                return true;
            }
            // A special character is always a one-character token.
            FToken = c;
            FTokenType = ttSpecialChar;
            return true;
    }
    return true;
}

void TbsSQLParser::StripStringDelimiters() {
    // Every occurrence is removed, the ones inside the text too: 'it''s' becomes its.
    for (const QChar d : FStringDelimiters) FToken.remove(d);
}

// Only a symbol or a special character can end a statement: a delimiter word inside a comment
// or a string literal is text.
bool TbsSQLParser::MatchStatementDelimiter() const {
    if (FTokenType != ttSymbol && FTokenType != ttSpecialChar) return false;
    for (const QString& delimiter : FStatementDelimiters)
        if (FToken.compare(delimiter, Qt::CaseInsensitive) == 0) return true;
    return false;
}

void TbsSQLParser::RaiseStatementDelimiter(qsizetype StatementEnd) {
    // Without a handler, FGoPosition does not move, so the next statement's text starts where this
    // one did.
    if (!OnStatementDelimiter) return;
    const QString statement = TrimBlanks(QStringView(FTextToParse).mid(FGoPosition, StatementEnd - FGoPosition));
    // FPos is just past the delimiter token, so the next statement starts after it.
    FGoPosition = FPos;
    if (FCountFromStatement) FSymbolsCount = 0;
    OnStatementDelimiter(this, statement);
}

void TbsSQLParser::AppendToSQLStatement() {
    if (FToken.isEmpty()) return;
    // String, comment and special-character tokens are not added to FSQLStatement.
    if (FTokenType == ttSymbol || FTokenType == ttDelimiter)
        FSQLStatement += FToken;
    else if (FTokenType == ttStatementDelimiter)
        FSQLStatement = TrimBlanks(FSQLStatement) + "\r\n" + FToken;
}

void TbsSQLParser::AllToken() {
    FStringsSQLStatement.clear();
    FSQLStatement.clear();
    FirstToken();
    // The first token is handled outside the loop because FirstToken has already read it.
    AppendToSQLStatement();
    while (!FEOF) {
        NextToken();
        AppendToSQLStatement();
    }
    FSQLStatement = TrimBlanks(FSQLStatement);
    // FStringsSQLStatement ends up holding the whole run as one entry.
    FStringsSQLStatement.append(FSQLStatement);
}
