// components/bsSQLParser.h — the SQL statement splitter: reads an SQL text token by token
// (symbols, delimiters, strings, comments, special characters) and finds statement delimiters.
#pragma once
#include <QChar>
#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <stdexcept>

enum TTokenType {
    ttString,
    ttSymbol,
    ttComment,
    ttDelimiter,
    ttSpecialChar,
    ttStatementDelimiter,
    ttCommentedSymbol,
    ttCommentDelimiter,
};

// The comment being read: none, "/* */" (cmt1), "//" (cmt2) or "--" (cmt3).
enum TCommentType { cmtNone, cmt1, cmt2, cmt3 };

using TEndOfStatement = std::function<void(QObject* Sender, const QString& SQLStatement)>;

// Wrong use of the splitter; what() is the message shown.
class ESQLParserError : public std::runtime_error {
public:
    explicit ESQLParserError(const QString& message) : std::runtime_error(message.toStdString()) {}
};

class TbsSQLParser : public QObject {
    Q_OBJECT
public:
    explicit TbsSQLParser(QObject* AOwner = nullptr);

    // The end of the text raises the statement event once more (for a last statement with
    // no delimiter after it; never for an empty one).
    bool IsEOFStmtDelimiter() const { return FIsEOFStmtDelimiter; }
    void SetIsEOFStmtDelimiter(bool Value) { FIsEOFStmtDelimiter = Value; }
    // Characters that open and close strings; with the apostrophe among them, a Q-string
    // (q'{...}', q'#...#') is one string token too. "Delimitador de string ilegal." for a delimiter
    // character, a special character or one that occurs in a statement delimiter.
    const QString& StringDelimiters() const { return FStringDelimiters; }
    void SetStringDelimiters(const QString& Value);
    // Characters that form one-character tokens. "Caractere especial ilegal." for a delimiter
    // character, a string delimiter or one that occurs in a statement delimiter.
    const QString& SpecialCharacters() const { return FSpecialCharacters; }
    void SetSpecialCharacters(const QString& Value);
    bool RemoveStrDelimiter() const { return FRemoveStrDelimiter; }
    void SetRemoveStrDelimiter(bool Value) { FRemoveStrDelimiter = Value; }
    // SymbolsCount restarts at every statement delimiter.
    bool CountFromStatement() const { return FCountFromStatement; }
    void SetCountFromStatement(bool Value) { FCountFromStatement = Value; }
    // Setting a text rewinds the scanner; an empty text is ignored.
    const QString& TextToParse() const { return FTextToParse; }
    void SetTextToParse(const QString& Value);
    // Tokens that end a statement, compared without regard to case; "GO" and ";" at first.
    const QStringList& StatementDelimiters() const { return FStatementDelimiters; }
    void SetStatementDelimiters(const QStringList& Value) { FStatementDelimiters = Value; }

    TEndOfStatement OnStatementDelimiter;

    // Rewinds and reads the first token. Both raise "Indique a propriedade 'TextToParse'."
    // before any text was given.
    void FirstToken();
    // Nothing once Eof. A text ending in a delimiter character needs one call more, which
    // gives an empty token, sets Eof and keeps TokenType.
    void NextToken();
    // SQLStatement := the whole text without comments, strings and special characters, a line
    // break before each statement delimiter; StringsSQLStatement holds it as its one line.
    void AllToken();

    bool Eof() const { return FEOF; }
    bool Comment() const { return FComment; }
    const QString& Token() const { return FToken; }
    TTokenType TokenType() const { return FTokenType; }
    // The first character of the last string token; a blank after a token read outside strings.
    QChar CurrentStringDelimiter() const { return FCurrentStringDelimiter; }
    int SymbolsCount() const { return FSymbolsCount; }
    const QString& SQLStatement() const { return FSQLStatement; }
    const QStringList& StringsSQLStatement() const { return FStringsSQLStatement; }

protected:
    // Hands the statement from the last delimiter up to StatementEnd (a text position) to
    // OnStatementDelimiter, trimmed; nothing happens, and the statement start stays, without one.
    virtual void RaiseStatementDelimiter(qsizetype StatementEnd);

private:
    enum class TCharClass { Ordinary, CommentOpener, CommentCloser, Special };

    void ResetScanner();
    void ReadToken();
    void ReadQString();
    TCharClass ClassifyCharacter(QChar c, TCommentType& opened);
    bool ScanStringDelimiter(QChar c);
    bool ScanCharacter(QChar c, TCharClass cls, TCommentType opened);
    void StripStringDelimiters();
    bool MatchStatementDelimiter() const;
    void AppendToSQLStatement();
    QChar Peek() const;
    void CheckNew(const QString& Value, const QString& OtherSet, const char* Error) const;

    QString FTextToParse;
    qsizetype FPos = 0;
    bool FEOF = false;
    QString FToken;
    TTokenType FTokenType = ttString;
    bool FComment = false;
    bool FInString = false;
    bool FWasString = false;    // the character just read closed a string
    qsizetype FQStringAt = -1;  // where a closed Q-string starts in the token; -1 when none
    TCommentType FCommentType = cmtNone;
    QString FStringDelimiters;
    QChar FLastStringDelimiterFound;  // the delimiter of the open string; null when none
    int FSymbolsCount = 0;
    QString FSpecialCharacters;
    bool FRemoveStrDelimiter = false;
    qsizetype FGoPosition = 0;  // where the current statement starts
    bool FCountFromStatement = true;
    QStringList FStatementDelimiters{"GO", ";"};
    QChar FCurrentStringDelimiter = ' ';
    bool FIsEOFStmtDelimiter = false;
    QString FSQLStatement;
    QStringList FStringsSQLStatement;
};
