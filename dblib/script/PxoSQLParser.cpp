#include "PxoSQLParser.h"

#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>

#include "FormatSettings.h"
#include "PxoParseErrors.h"
#include "TextCodec.h"

namespace {

bool IsBlankChar(QChar c) {
    return c.unicode() <= 32;
}

bool IsBlank(QStringView text) {
    for (const QChar c : text)
        if (!IsBlankChar(c)) return false;
    return true;
}

// The first words of a statement, upper-cased: its keywords, whatever blanks, line breaks or
// "(" stand between them ("EXECUTE BLOCK(", "CREATE" at the end of a line).
QStringList LeadingWords(QStringView text, int count) {
    QStringList words;
    qsizetype i = 0;
    while (words.size() < count && i < text.size()) {
        if (IsBlankChar(text[i]) || text[i] == u'(') {
            ++i;
            continue;
        }
        const qsizetype start = i;
        while (i < text.size() && !IsBlankChar(text[i]) && text[i] != u'(') ++i;
        words << text.mid(start, i - start).toString().toUpper();
    }
    return words;
}

bool IsOneOf(const QString& word, std::initializer_list<const char*> words) {
    for (const char* w : words)
        if (word == QLatin1String(w)) return true;
    return false;
}

}  // namespace

bool IsIsqlDisplaySetting(const QString& Word) {
    return IsOneOf(Word, {"LIST", "ECHO", "COUNT", "HEADING", "STATS", "PLAN", "PLANONLY", "TIME", "WIDTH", "BLOB",
                          "BLOBDISPLAY", "ROWCOUNT", "WARNINGS", "WNG", "SQLDA_DISPLAY", "EXPLAIN"});
}

QString UnquoteScriptText(const QString& Text) {
    if (Text.size() < 2) return Text;
    const QChar quote = Text.front();
    if ((quote != '\'' && quote != '"') || Text.back() != quote) return Text;
    return Text.mid(1, Text.size() - 2).replace(QString(2, quote), QString(quote));
}

TPxoSQLParser::TPxoSQLParser(QObject* AOwner) : QObject(AOwner) {}

void TPxoSQLParser::Parse() {
    FScriptIndex = 0;
    FInputs.clear();
    FPaused = false;
    ReadStatements();
}

void TPxoSQLParser::Rewind() {
    EndReading();
    FScriptIndex = 0;
    FPaused = false;
}

void TPxoSQLParser::SetScript(const QStringList& Value) {
    FScript.Assign(Value);
    FPaused = false;
    FScriptIndex = 0;
    FInputs.clear();
}

void TPxoSQLParser::SetPaused(bool Value) {
    if (FPaused == Value) return;
    FPaused = Value;
    if (!FPaused) ReadStatements();
}

void TPxoSQLParser::ReportError(const QString& Error, const QString& SQLText) {
    if (OnError) OnError(this, Error, SQLText, FCurrentLine);
}

void TPxoSQLParser::ReportStatement(TPxoParseKind AKind, const QString& SQLText) {
    if (OnParse) OnParse(this, AKind, SQLText);
}

void TPxoSQLParser::ReadStatements() {
    // An owner that resumes from inside one of our handlers: the loop below goes on by itself.
    if (FRunning) return;
    FRunning = true;
    const auto running = qScopeGuard([this] { FRunning = false; });
    while (!AllRead() && !FPaused) {
        if (!ReadStatement()) continue;
        const TPxoParseKind kind = Classify();
        switch (kind) {
            case stmtSET:
                ReportStatement(kind, FCurrentTokens.mid(1).join(' '));
                break;
            case stmtINPUT:
                LoadInputFile();
                break;
            case stmtEMPTY:
                break;
            case stmtTERM: {
                // As written: isql ends a statement at the very letters typed ("go" is not "GO").
                const QString terminator = FTokensAsWritten.at(2);
                ReportStatement(kind, terminator);
                FTerminator = terminator;
                break;
            }
            case stmtERR:
                ReportError(PxoParseErrorText(TPxoParseError::InvalidStatement), FStatementText);
                break;
            default:
                ReportStatement(kind, FStatementText);
        }
    }
}

bool TPxoSQLParser::AllRead() const {
    return FScriptIndex >= FScript.Count() && WorkBlank() && InputsExhausted();
}

bool TPxoSQLParser::InputsExhausted() const {
    for (const TInputSource& source : FInputs)
        if (source.Index < source.Lines.size()) return false;
    return true;
}

QChar TPxoSQLParser::WorkChar(qsizetype i) const {
    return i < FWorkText.size() ? FWorkText.at(i) : QChar();
}

bool TPxoSQLParser::WorkBlank() const {
    return IsBlank(QStringView(FWorkText).mid(FWorkPos));
}

void TPxoSQLParser::TrimWorkLeft() {
    while (FWorkPos < FWorkText.size() && IsBlankChar(FWorkText.at(FWorkPos))) ++FWorkPos;
}

// Appends a line end and the next line of the innermost unfinished source, until a non-blank
// line was added; false when no line is left anywhere. The line end is LF: a CR LF text split
// into lines at LF keeps its CRs, so the statements hold the line ends the script has.
bool TPxoSQLParser::ReadMoreLines() {
    bool added = false;
    do {
        while (!FInputs.empty() && FInputs.back().Index >= FInputs.back().Lines.size()) FInputs.pop_back();
        QString line;
        if (!FInputs.empty()) {
            FReadingInput = true;
            TInputSource& source = FInputs.back();
            line = source.Lines.at(source.Index++);
        } else if (FScriptIndex < FScript.Count()) {
            FReadingInput = false;
            line = FScript[FScriptIndex++];
        } else {
            return added;
        }
        FWorkText.remove(0, FWorkPos);
        FWorkPos = 0;
        FWorkText += u'\n';
        FWorkText += line;
        added = true;
    } while (WorkBlank());
    return true;
}

void TPxoSQLParser::EndReading() {
    FWorkText.clear();
    FWorkPos = 0;
    FScriptIndex = FScript.Count();
    FInputs.clear();
}

// False when the statement was reported as an error and must not be classified.
bool TPxoSQLParser::ReadStatement() {
    FCurrentTokens.clear();
    FTokensAsWritten.clear();
    FStatementText.clear();
    if (WorkBlank()) ReadMoreLines();
    if (!FReadingInput) FCurrentLine = FScriptIndex;
    if (!SkipLeadingComments()) return false;
    // The statement begins after the comments before it, maybe lines further on.
    if (!FReadingInput) FCurrentLine = FScriptIndex;

    FDone = false;
    FScanner.Reset();
    while (!FDone && (FWorkPos < FWorkText.size() || ReadMoreLines())) ReadToken();
    if (FDone) return true;
    // The script ended inside a comment or quotes: they swallowed whatever followed, which
    // must neither run nor be taken for part of this statement.
    if (FScanner.State() == TPxoSQLScanner::ssBlockComment) {
        EndReading();
        ReportError(PxoParseErrorText(TPxoParseError::InvalidComment), FStatementText);
        return false;
    }
    if (FScanner.InQuotes()) {
        EndReading();
        ReportError(PxoParseErrorText(TPxoParseError::InvalidStatement), FStatementText);
        return false;
    }
    return true;
}

// Drops block and "--" comments before a statement. An unterminated block comment ends the
// reading: nothing after it can be told apart from comment text.
bool TPxoSQLParser::SkipLeadingComments() {
    TrimWorkLeft();
    for (;;) {
        TPxoSQLScanner scanner;
        qsizetype i = FWorkPos;
        i += scanner.Step(WorkChar(i), WorkChar(i + 1));
        if (!scanner.InComment()) return true;
        for (;;) {
            while (i < FWorkText.size() && scanner.InComment()) i += scanner.Step(WorkChar(i), WorkChar(i + 1));
            // The work text ends with a line: so does a line comment.
            if (!scanner.InComment() || scanner.State() == TPxoSQLScanner::ssLineComment) break;
            const qsizetype read = i - FWorkPos;  // reading more lines moves the work text
            if (!ReadMoreLines()) {
                EndReading();
                ReportError(PxoParseErrorText(TPxoParseError::InvalidComment), QString());
                return false;
            }
            i = FWorkPos + read;
        }
        FWorkPos = i;
        TrimWorkLeft();
        if (FWorkPos >= FWorkText.size()) {
            ReadMoreLines();
            TrimWorkLeft();
        }
    }
}

// One token from FWorkPos: up to a blank outside quotes and comments, a closing quote, the
// terminator, or the end of the work text; blanks and line breaks after it belong to it.
void TPxoSQLParser::ReadToken() {
    const QString& text = FWorkText;
    const qsizetype n = text.size();
    const qsizetype start = FWorkPos;
    qsizetype i = start;
    bool ended = false;
    while (i < n && !ended) {
        if (FScanner.InCode()) {
            if (!FTerminator.isEmpty() && QStringView(text).mid(i).startsWith(FTerminator)) {
                const QString token = text.mid(start, i - start);
                FStatementText += token;
                FWorkPos = i + FTerminator.size();
                FDone = true;
                const QString trimmed = TrimBlanks(token);
                if (!trimmed.isEmpty()) {
                    FCurrentTokens.append(trimmed.toUpper());
                    FTokensAsWritten.append(trimmed);
                }
                return;
            }
            if (text.at(i) == u' ') ended = true;
        }
        const bool quoted = FScanner.InQuotes();
        i += FScanner.Step(text.at(i), WorkChar(i + 1));
        if (quoted && !FScanner.InQuotes()) ended = true;  // a closing quote ends its token
    }
    while (i < n && IsBlankChar(text.at(i))) ++i;
    const QString token = text.mid(start, i - start);
    FStatementText += token;
    FWorkPos = i;
    const QString trimmed = TrimBlanks(token);
    if (!trimmed.isEmpty()) {
        FCurrentTokens.append(trimmed);
        FTokensAsWritten.append(trimmed);
    }
}

// Script commands that read their tokens by position are known by those tokens; whether any other
// statement is a definition or data is decided by its first keywords.
TPxoParseKind TPxoSQLParser::Classify() const {
    const QStringList& tokens = FCurrentTokens;
    if (tokens.isEmpty()) return stmtEMPTY;
    const QStringList words = LeadingWords(FStatementText, 3);
    const QString w0 = words.value(0);
    const QString w1 = words.value(1);
    const QString w2 = words.value(2);
    if (w0 == QLatin1String("COMMIT")) return stmtCOMMIT;
    if (w0 == QLatin1String("ROLLBACK")) {
        // ROLLBACK [WORK] TO [SAVEPOINT] s undoes part of the transaction, not all of it.
        const bool toSavepoint =
            w1 == QLatin1String("TO") || (w1 == QLatin1String("WORK") && w2 == QLatin1String("TO"));
        return toSavepoint ? stmtUNK : stmtROLLBACK;
    }
    if (w0 == QLatin1String("RECONNECT")) return stmtReconnect;
    // Statements of no kind below go to the server as they stand: it knows more statements
    // than this reader does, and its answer, not a silent stop, must decide.
    if (tokens.size() < 2) return stmtUNK;
    const QString t0 = tokens.at(0).toUpper();
    const QString t1 = tokens.at(1).toUpper();
    if (t0 == QLatin1String("INPUT")) return stmtINPUT;
    if (t0 == QLatin1String("CONNECT")) return stmtCONNECT;
    if (t0 == QLatin1String("CREATE") && IsOneOf(t1, {"DATABASE", "SCHEMA"})) return stmtCREATE;
    if (t0 == QLatin1String("DROP") && t1 == QLatin1String("DATABASE")) return stmtDrop;
    if (IsOneOf(w0, {"CREATE", "ALTER", "DROP", "RECREATE", "DECLARE", "GRANT", "REVOKE", "COMMENT"}) ||
        (w0 == QLatin1String("SET") &&
         (w1 == QLatin1String("GENERATOR") || (w1 == QLatin1String("STATISTICS") && w2 == QLatin1String("INDEX")))))
        return stmtDDL;
    // A block's ":name" are its own variables, not parameters: it goes as written (stmtUNK).
    if (IsOneOf(w0, {"INSERT", "DELETE", "SELECT", "UPDATE", "MERGE", "WITH"}) ||
        (w0 == QLatin1String("EXECUTE") && w1 != QLatin1String("BLOCK")))
        return stmtDML;
    if (t0 != QLatin1String("SET")) return stmtUNK;

    // The script's own SET commands; of the wrong form they are errors, as the server never
    // knows them. Other SETs (TRANSACTION, ROLE, ...) are the server's.
    const qsizetype count = tokens.size();
    if (t1 == QLatin1String("TERM")) return count == 3 ? stmtTERM : stmtERR;
    if (t1 == QLatin1String("SQL"))
        return count == 4 && tokens.at(2).toUpper() == QLatin1String("DIALECT") ? stmtSET : stmtERR;
    if (IsOneOf(t1, {"AUTODDL", "STATISTICS", "NAMES"})) return count == 3 ? stmtSET : stmtERR;
    // isql's own: BAIL, and how it prints, with or without a value (SET LIST alone switches it).
    // SET TIME ZONE is the server's.
    if (t1 == QLatin1String("BAIL")) return count <= 3 ? stmtSET : stmtERR;
    if (IsIsqlDisplaySetting(t1) &&
        !(t1 == QLatin1String("TIME") && tokens.value(2).toUpper() == QLatin1String("ZONE")))
        return stmtSET;
    return stmtUNK;
}

// The file's lines are read next, then the rest of the INPUT statement's line, then whatever
// was to be read after it (the rest of an enclosing INPUT file, or of the script).
void TPxoSQLParser::LoadInputFile() {
    const QString fileName = UnquoteScriptText(FTokensAsWritten.at(1));
    QFile file(fileName);
    const QString path = QFileInfo(file).canonicalFilePath();
    for (const TInputSource& source : FInputs) {
        if (!path.isEmpty() && source.FileName == path) {
            ReportError(PxoParseErrorText(TPxoParseError::InputInUse, fileName), FStatementText);
            return;
        }
    }
    if (!file.open(QIODevice::ReadOnly)) {
        ReportError(PxoParseErrorText(TPxoParseError::InputUnreadable, fileName, file.errorString()), FStatementText);
        return;
    }
    const QStringList lines = SQLLines(DecodeUtf8OrWindows1252(file.readAll()));

    const QString rest = FWorkText.mid(FWorkPos);
    FWorkText.clear();
    FWorkPos = 0;
    if (!IsBlank(rest)) FInputs.push_back({QStringList{rest}, 0, QString()});
    FInputs.push_back({lines, 0, path});
}
