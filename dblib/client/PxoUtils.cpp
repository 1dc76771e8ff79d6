/*
 * Handles object names as the catalog stores them and as statements must write them, plus small
 * random helpers. Catalog comparisons go through CatalogName, which only strips trailing blanks.
 * Typed text goes through ScanTypedName: ReadTypedName uses it and adds the byte limit while
 * keeping its problems, and NormalizeIdentifier uses it and drops them. Writing a name back runs
 * QuoteIdentifierIfNeeded, which leaves regular names that are not reserved words bare and
 * otherwise falls back to QuoteIdentifierForDialect. ReservedWords is built once and shared.
 */
#include "PxoUtils.h"

#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSet>

// Only U+0020 counts as padding: a tab or other blank at the end stays part of the name.
QString CatalogName(QStringView stored) {
    qsizetype end = stored.size();
    while (end > 0 && stored[end - 1] == u' ') --end;
    return stored.left(end).toString();
}

bool SameName(QStringView a, QStringView b) {
    qsizetype aEnd = a.size();
    qsizetype bEnd = b.size();
    while (aEnd > 0 && a[aEnd - 1] == u' ') --aEnd;
    while (bEnd > 0 && b[bEnd - 1] == u' ') --bEnd;
    // The padding is trimmed on views and the rest compared exactly, case and leading blanks
    // counting: "ABC   " equals "ABC", while " ABC" and "abc" do not.
    return a.left(aEnd) == b.left(bEnd);
}

qsizetype IndexOfName(const QStringList& names, QStringView name, qsizetype from) {
    // A negative start is taken as 0.
    for (qsizetype i = qMax<qsizetype>(from, 0); i < names.size(); ++i)
        if (SameName(names[i], name)) return i;
    return -1;
}

QString NameLiteral(QStringView name) {
    return QuotedLiteral(CatalogName(name));
}

namespace {

// The name the text makes, any length; the problem when it makes none.
TTypedName ScanTypedName(int dialect, const QString& text) {
    const QString typed = text.trimmed();
    const auto refused = [&typed](const char* why) {
        return TTypedName{{}, QString::fromUtf8("O nome %1 não é válido: %2.").arg(typed, QString::fromUtf8(why))};
    };
    // A blank text returns an empty name with an empty problem, so Made() holds with no name; the
    // empty name is the only sign.
    if (typed.isEmpty()) return {};
    if (!typed.startsWith('"')) {
        if (typed.contains('"'))
            return refused(
                "há aspas duplas num nome sem aspas; escreva-o entre aspas duplas, com as de dentro dobradas");
        // Letter by letter, as a name box shows it: a name never grows in the upper case.
        QString upper = typed;
        for (QChar& c : upper) c = c.toUpper();
        return {upper, {}};
    }
    if (dialect == 1) return refused("no dialeto 1 os nomes não vão entre aspas duplas");
    QString name;
    // i walks the characters after the opening quote. A doubled quote adds one quote and skips its
    // twin, and a lone quote ends the name with i on it. Example: "a""b" gives a"b.
    qsizetype i = 1;
    for (;; ++i) {
        if (i >= typed.size()) return refused("as aspas duplas não se fecham");
        if (typed[i] != '"') {
            name += typed[i];
        } else if (i + 1 < typed.size() && typed[i + 1] == '"') {
            name += '"';
            ++i;
        } else {
            break;
        }
    }
    // Anything after the closing quote, even one character, is refused; blanks around the whole
    // text were already trimmed.
    if (i + 1 < typed.size()) return refused("há texto depois das aspas duplas que fecham o nome");
    if (name.isEmpty()) return refused("o nome está vazio");
    if (name.endsWith(' ')) return refused("um nome não termina em espaço, que o servidor descarta");
    return {name, {}};
}

}  // namespace

TTypedName ReadTypedName(int dialect, const QString& text) {
    TTypedName typed = ScanTypedName(dialect, text);
    // The limit is checked only when the scan made a name, and it counts UTF-8 bytes, not
    // characters: 16 letters such as ã make 32 bytes and are refused.
    if (typed.Made() && typed.name.toUtf8().size() > kMaxNameBytes)
        return {{},
                QString::fromUtf8("O nome %1 não é válido: passa de %2 bytes, o maior nome que o servidor aceita.")
                    .arg(text.trimmed())
                    .arg(kMaxNameBytes)};
    return typed;
}

QString NormalizeIdentifier(int dialect, const QString& name) {
    // Dialect 1 skips the scan, so quotes stay as typed characters and the whole string is
    // upper-cased.
    if (dialect == 1) return name.trimmed().toUpper();
    // Scan problems are dropped, so a text that makes no name gives an empty string, and no byte
    // limit applies.
    return ScanTypedName(dialect, name).name;
}

QString QuoteIdentifierForDialect(int dialect, const QString& name) {
    if (dialect == 1) return name.trimmed().toUpper();
    // Only the trailing padding goes, so leading blanks stay inside the quotes. Example: a stored
    // My"Col gives "My""Col".
    QString inner = CatalogName(name);
    return '"' + inner.replace('"', "\"\"") + '"';
}

const QSet<QString>& ReservedWords() {
    // Built on the first call and kept for the process; C++ makes this initialization run once
    // even across threads.
    static const QSet<QString> words = [] {
        const QString list = QStringLiteral(R"(
ADD ADMIN ALL ALTER AND ANY AS AT AVG BEGIN BETWEEN BIGINT BIT_LENGTH BLOB BOOLEAN BOTH BY CASE CAST
CHAR CHAR_LENGTH CHARACTER CHARACTER_LENGTH CHECK CLOSE COLLATE COLUMN COMMIT CONNECT CONSTRAINT
CORR COUNT COVAR_POP COVAR_SAMP CREATE CROSS CURRENT CURRENT_CONNECTION CURRENT_DATE CURRENT_ROLE
CURRENT_TIME CURRENT_TIMESTAMP CURRENT_TRANSACTION CURRENT_USER CURSOR DATE DAY DEC DECIMAL DECLARE
DEFAULT DELETE DELETING DETERMINISTIC DISCONNECT DISTINCT DOUBLE DROP ELSE END ESCAPE EXECUTE EXISTS
EXTERNAL EXTRACT FALSE FETCH FILTER FLOAT FOR FOREIGN FROM FULL FUNCTION GDSCODE GLOBAL GRANT GROUP
HAVING HOUR IN INDEX INNER INSENSITIVE INSERT INSERTING INT INTEGER INTO IS JOIN LEADING LEFT LIKE
LOCALTIME LOCALTIMESTAMP LONG LOWER MAX MERGE MIN MINUTE MONTH NATIONAL NATURAL NCHAR NO NOT NULL NUMERIC OCTET_LENGTH OF
OFFSET ON ONLY OPEN OR ORDER OUTER OVER PARAMETER PLAN POSITION POST_EVENT PRECISION PRIMARY
PROCEDURE RDB$DB_KEY RDB$RECORD_VERSION REAL RECORD_VERSION RECREATE RECURSIVE REFERENCES REGR_AVGX
REGR_AVGY REGR_COUNT REGR_INTERCEPT REGR_R2 REGR_SLOPE REGR_SXX REGR_SXY REGR_SYY RELEASE RETURN
RETURNING_VALUES RETURNS REVOKE RIGHT ROLLBACK ROW ROW_COUNT ROWS SAVEPOINT SCROLL SECOND SELECT
SENSITIVE SET SIMILAR SMALLINT SOME SQLCODE SQLSTATE START STDDEV_POP STDDEV_SAMP SUM TABLE THEN
TIME TIMESTAMP TO TRAILING TRIGGER TRIM TRUE UNION UNIQUE UNKNOWN UPDATE UPDATING UPPER USER USING
VALUE VALUES VAR_POP VAR_SAMP VARCHAR VARIABLE VARYING VIEW WHEN WHERE WHILE WITH YEAR)");
        // Splitting on any whitespace run turns the wrapped raw string into single words, with
        // SkipEmptyParts dropping the empty piece before its leading line break.
        const QStringList split = list.split(QRegularExpression("\\s+"), Qt::SkipEmptyParts);
        return QSet<QString>(split.begin(), split.end());
    }();
    return words;
}

bool IsServerConstraintName(const QString& name) {
    return name.startsWith(QLatin1String("INTEG_"));
}

QString UsingIndexClause(int dialect, const QString& constraint, const QString& index, bool descending) {
    // Example: constraint PK_X on ascending index PK_X gives "", and on a descending index PK_X it
    // gives " USING DESCENDING INDEX PK_X".
    if (index.isEmpty() || index.startsWith(QLatin1String("RDB$")) || (index == constraint && !descending)) return {};
    return QString(descending ? " USING DESCENDING INDEX " : " USING INDEX ") + QuoteIdentifierIfNeeded(dialect, index);
}

QString QuoteIdentifierIfNeeded(int dialect, const QString& name) {
    static const QRegularExpression regular("^[A-Z][A-Z0-9_$]*$");
    const QString bare = CatalogName(name);
    // In dialect 1 a name never stays bare here: it goes to QuoteIdentifierForDialect, which
    // upper-cases it without quotes. Otherwise a bare name must begin with A–Z, hold only A–Z,
    // digits, _ and $, and not be a reserved word: ORDERS stays bare, while Orders and ORDER are
    // quoted.
    if (dialect != 1 && regular.match(bare).hasMatch() && !ReservedWords().contains(bare)) return bare;
    return QuoteIdentifierForDialect(dialect, name);
}

QString QuoteTypedIdentifier(int dialect, const QString& text) {
    return QuoteIdentifierIfNeeded(dialect, NormalizeIdentifier(dialect, text));
}

QString InSqlCase(TSqlCase words, const QString& text) {
    return words == TSqlCase::Lower ? text.toLower() : text;
}

QString RandomDigits(int length) {
    if (length <= 0) return QString();
    QString digits;
    while (digits.size() < length) digits += QString::number(RandomBetween(0, 2147483647));
    return digits.left(length);
}

int RandomBetween(int low, int high) {
    return QRandomGenerator::global()->bounded(low, high);
}
