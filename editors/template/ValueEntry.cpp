#include "ValueEntry.h"

#include <QRegularExpression>

#include "PxoExtractTypes.h"
#include "PxoSQLLiterals.h"
#include "PxoSQLScanner.h"

namespace {

const QString kDefaultLabel = QString::fromUtf8("Valor Padrão");

QString MustHold(const QString& what) {
    return QString::fromUtf8("O campo \"%1\" deve conter %2!").arg(kDefaultLabel, what);
}

// A number as the server reads one after DEFAULT: a minus only in front ("+5" it refuses), a
// hexadecimal one of up to 16 digits (0x1F), or decimal digits with a point and an exponent where
// they have them. The server reads the digits, the point left out and leading zeros aside, as one
// 64-bit number: up to 9223372036854775808 with an exponent, up to one less without (that one after a
// minus).
bool IsNumber(const QString& text) {
    static const QRegularExpression hex(QStringLiteral("^(-\\s*)?0[xX][0-9A-Fa-f]{1,16}$"));
    if (hex.match(text).hasMatch()) return true;
    static const QRegularExpression number(
        QStringLiteral("^(-\\s*)?([0-9]+(?:\\.[0-9]*)?|\\.[0-9]+)([eE][+-]?[0-9]+)?$"));
    const QRegularExpressionMatch m = number.match(text);
    if (!m.hasMatch()) return false;
    static const QRegularExpression significant(QStringLiteral("[1-9]|$"));
    QString digits = m.captured(2).remove('.');
    digits.remove(0, digits.indexOf(significant));
    const QLatin1String limit("9223372036854775808");
    if (digits.size() != limit.size()) return digits.size() < limit.size();
    return digits < limit || (digits == limit && (m.hasCaptured(3) || m.hasCaptured(1)));
}

// "CURRENT_TIMESTAMP", "current_time (3)": a context variable, its precision within what it takes.
bool IsContextVariable(const QString& text) {
    static const QRegularExpression form(QStringLiteral("^([A-Za-z_]+)\\s*(?:\\(\\s*([0-9]+)\\s*\\))?$"));
    const QRegularExpressionMatch m = form.match(text);
    if (!m.hasMatch()) return false;
    const QString word = m.captured(1).toUpper();
    for (const TContextVariable& v : ContextVariables()) {
        if (v.Name != word) continue;
        if (!m.hasCaptured(2)) return true;
        return v.Precision && m.captured(2).toInt() <= v.MostDigits;
    }
    return false;
}

bool IsValueWord(const QString& text) {
    return ValueWords().contains(text.toUpper());
}

// One literal written as the server reads one: quoted text with its inner quotes doubled, after an
// introducer (_UTF8 'x'), a type's word (DATE '2024-01-31') or none; a hexadecimal string (X'41');
// a Q-string (q'{a'b}').
bool IsOneLiteral(const QString& text) {
    static const QRegularExpression prefix(
        QStringLiteral("^(?:(?:_[A-Za-z][A-Za-z0-9_$]*|DATE|TIMESTAMP|TIME)\\s*|[Xx](?='))"),
        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = prefix.match(text);
    const QString rest = text.mid(m.hasMatch() ? m.capturedLength() : 0);
    if (!rest.startsWith('\'') && !rest.startsWith(QLatin1String("q'"), Qt::CaseInsensitive)) return false;
    TPxoSQLScanner scanner;
    for (qsizetype i = 0; i < rest.size();) {
        i += scanner.Step(rest[i], i + 1 < rest.size() ? rest[i + 1] : QChar());
        // The quotes close at the end of the text, not before it.
        if (scanner.InCode()) return i == rest.size();
    }
    return false;
}

// How a type's literals are written: quoted text (a typed value of theirs that is no literal yet is
// one), numbers, a boolean's words, or what this cannot tell (a domain's).
enum class TLiterals { Quoted, Numbers, Booleans, Unknown };

TLiterals LiteralsOf(TPxoTypeKind kind) {
    switch (kind) {
        case TPxoTypeKind::Char:
        case TPxoTypeKind::Varchar:
        case TPxoTypeKind::CString:
        case TPxoTypeKind::Date:
        case TPxoTypeKind::Time:
        case TPxoTypeKind::Timestamp:
        case TPxoTypeKind::TimeWithTimeZone:
        case TPxoTypeKind::TimestampWithTimeZone:
        case TPxoTypeKind::Blob:
            return TLiterals::Quoted;
        case TPxoTypeKind::Smallint:
        case TPxoTypeKind::Integer:
        case TPxoTypeKind::Bigint:
        case TPxoTypeKind::Int128:
        case TPxoTypeKind::Float:
        case TPxoTypeKind::Double:
        case TPxoTypeKind::Numeric:
        case TPxoTypeKind::Decimal:
        case TPxoTypeKind::DecFloat16:
        case TPxoTypeKind::DecFloat34:
            return TLiterals::Numbers;
        case TPxoTypeKind::Boolean:
            return TLiterals::Booleans;
        default:
            return TLiterals::Unknown;
    }
}

// The text without a leading DEFAULT keyword.
QString WithoutKeyword(const QString& text, const QString& keyword) {
    static const QRegularExpression blank(QStringLiteral("^\\s"));
    if (!text.startsWith(keyword, Qt::CaseInsensitive)) return text;
    const QString rest = text.mid(keyword.size());
    return blank.match(rest).hasMatch() ? rest.trimmed() : text;
}

}  // namespace

const QList<TContextVariable>& ContextVariables() {
    static const QList<TContextVariable> variables = {
        {"CURRENT_CONNECTION", false, 0}, {"CURRENT_DATE", false, 0},
        {"CURRENT_ROLE", false, 0},       {"CURRENT_TIME", true, 3},
        {"CURRENT_TIMESTAMP", true, 3},   {"CURRENT_TRANSACTION", false, 0},
        {"CURRENT_USER", false, 0},       {"LOCALTIME", true, 3},
        {"LOCALTIMESTAMP", true, 3},      {"USER", false, 0}};
    return variables;
}

const QStringList& ValueWords() {
    static const QStringList words = {"NULL", "TRUE", "FALSE", "UNKNOWN"};
    return words;
}

TTypedValue ReadDefault(TPxoTypeKind kind, const QString& typed) {
    const QString text = WithoutKeyword(typed.trimmed(), QStringLiteral("DEFAULT"));
    if (text.isEmpty()) return {};
    if (text.compare(QLatin1String("NULL"), Qt::CaseInsensitive) == 0 || IsContextVariable(text)) return {text, {}};
    if (IsOneLiteral(text)) return {text, {}, true};
    switch (LiteralsOf(kind)) {
        case TLiterals::Quoted:
            return {QuotedLiteral(text), {}, true};
        case TLiterals::Numbers:
            if (IsNumber(text)) return {text, {}, true};
            return {text, MustHold("um número, com \".\" antes das decimais, NULL, uma variável de contexto "
                                   "(CURRENT_USER, ...) ou um texto entre apóstrofos")};
        case TLiterals::Booleans:
            if (IsValueWord(text)) return {text, {}, true};
            return {text, MustHold("TRUE, FALSE, UNKNOWN, NULL, uma variável de contexto (CURRENT_USER, ...) ou um "
                                   "texto entre apóstrofos")};
        case TLiterals::Unknown:
            break;
    }
    if (IsNumber(text) || IsValueWord(text)) return {text, {}, true};
    return {text, MustHold("um único valor: um número, um texto entre apóstrofos, NULL ou uma variável de contexto "
                           "(CURRENT_USER, ...)")};
}

QString DefaultSql(TPxoTypeKind kind, const QString& typed) {
    return ReadDefault(kind, typed).sql;
}

QString DefaultRefused(const QString& type, const QString& serverText) {
    return MustHold("um valor do tipo " + type) + "\n\n" + serverText;
}

QString CheckClause(const QString& typed) {
    const QString text = typed.trimmed();
    if (text.isEmpty()) return {};
    static const QRegularExpression keyword(QStringLiteral("^CHECK\\s*\\("), QRegularExpression::CaseInsensitiveOption);
    if (keyword.match(text).hasMatch()) return CloseLineComment(text);
    return "CHECK (" + CloseLineComment(text) + ")";
}
