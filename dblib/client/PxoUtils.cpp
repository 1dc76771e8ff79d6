#include "PxoUtils.h"

#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSet>

QString NormalizeIdentifier(int dialect, const QString& name) {
    const QString trimmed = name.trimmed();
    if (dialect == 1) return trimmed.toUpper();
    if (trimmed.startsWith('"')) {
        QString inner = trimmed.mid(1, trimmed.size() - 2);
        return inner.replace("\"\"", "\"");
    }
    return trimmed.toUpper();
}

QString QuoteIdentifierForDialect(int dialect, const QString& name) {
    if (dialect == 1) return name.trimmed().toUpper();
    QString inner = name;
    return '"' + inner.replace('"', "\"\"") + '"';
}

const QSet<QString>& ReservedWords() {
    static const QSet<QString> words = [] {
        const QString list = QStringLiteral(R"(
ADD ADMIN ALL ALTER AND ANY AS AT AVG BEGIN BETWEEN BIGINT BIT_LENGTH BLOB BOOLEAN BOTH BY CASE CAST
CHAR CHAR_LENGTH CHARACTER CHARACTER_LENGTH CHECK CLOSE COLLATE COLUMN COMMIT CONNECT CONSTRAINT
CORR COUNT COVAR_POP COVAR_SAMP CREATE CROSS CURRENT CURRENT_CONNECTION CURRENT_DATE CURRENT_ROLE
CURRENT_TIME CURRENT_TIMESTAMP CURRENT_TRANSACTION CURRENT_USER CURSOR DATE DAY DEC DECIMAL DECLARE
DEFAULT DELETE DELETING DETERMINISTIC DISCONNECT DISTINCT DOUBLE DROP ELSE END ESCAPE EXECUTE EXISTS
EXTERNAL EXTRACT FALSE FETCH FILTER FLOAT FOR FOREIGN FROM FULL FUNCTION GDSCODE GLOBAL GRANT GROUP
HAVING HOUR IN INDEX INNER INSENSITIVE INSERT INSERTING INT INTEGER INTO IS JOIN LEADING LEFT LIKE
LONG LOWER MAX MERGE MIN MINUTE MONTH NATIONAL NATURAL NCHAR NO NOT NULL NUMERIC OCTET_LENGTH OF
OFFSET ON ONLY OPEN OR ORDER OUTER OVER PARAMETER PLAN POSITION POST_EVENT PRECISION PRIMARY
PROCEDURE RDB$DB_KEY RDB$RECORD_VERSION REAL RECORD_VERSION RECREATE RECURSIVE REFERENCES REGR_AVGX
REGR_AVGY REGR_COUNT REGR_INTERCEPT REGR_R2 REGR_SLOPE REGR_SXX REGR_SXY REGR_SYY RELEASE RETURN
RETURNING_VALUES RETURNS REVOKE RIGHT ROLLBACK ROW ROW_COUNT ROWS SAVEPOINT SCROLL SECOND SELECT
SENSITIVE SET SIMILAR SMALLINT SOME SQLCODE SQLSTATE START STDDEV_POP STDDEV_SAMP SUM TABLE THEN
TIME TIMESTAMP TO TRAILING TRIGGER TRIM TRUE UNION UNIQUE UNKNOWN UPDATE UPDATING UPPER USER USING
VALUE VALUES VAR_POP VAR_SAMP VARCHAR VARIABLE VARYING VIEW WHEN WHERE WHILE WITH YEAR)");
        const QStringList split = list.split(QRegularExpression("\\s+"), Qt::SkipEmptyParts);
        return QSet<QString>(split.begin(), split.end());
    }();
    return words;
}

bool IsServerConstraintName(const QString& name) {
    return name.startsWith(QLatin1String("INTEG_"));
}

QString UsingIndexClause(int dialect, const QString& constraint, const QString& index, bool descending) {
    if (index.isEmpty() || index.startsWith(QLatin1String("RDB$")) || (index == constraint && !descending)) return {};
    return QString(descending ? " USING DESCENDING INDEX " : " USING INDEX ") + QuoteIdentifierIfNeeded(dialect, index);
}

QString QuoteIdentifierIfNeeded(int dialect, const QString& name) {
    static const QRegularExpression regular("^[A-Z][A-Z0-9_$]*$");
    if (dialect != 1 && regular.match(name).hasMatch() && !ReservedWords().contains(name)) return name;
    return QuoteIdentifierForDialect(dialect, name);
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
