#include "PxoExtractData.h"

#include <QDate>
#include <charconv>
#include <cstring>

#include "Pxo.h"
#include "PxoExtractContext.h"
#include "PxoExtractTypes.h"
#include "PxoSQL.h"
#include "PxoUtils.h"
#include "TextCodec.h"

namespace {

constexpr qint64 kJulianDayOfIscDateZero = 2400001;  // 17 November 1858
constexpr int kCharSetOctets = 1;

template <typename T>
QString ShortestText(T value) {
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return QString::fromLatin1(buffer, result.ptr - buffer);
}

QString ClockText(ISC_TIME value) {
    const unsigned seconds = value / 10000;
    return QString::asprintf("%02u:%02u:%02u.%04u", seconds / 3600, seconds / 60 % 60, seconds % 60, value % 10000);
}

QString DayText(ISC_DATE value) {
    const QDate date = QDate::fromJulianDay(value + kJulianDayOfIscDateZero);
    return QString::asprintf("%04d-%02d-%02d", date.year(), date.month(), date.day());
}

template <typename T>
T Raw(const XSQLVAR& var) {
    T value;
    std::memcpy(&value, var.sqldata, sizeof value);
    return value;
}

// The column's value as an SQL literal; client error 38 for a type without one.
QString Literal(const TPxoXSQLVAR& var) {
    if (var.IsNull()) return "NULL";
    const XSQLVAR& x = var.AsXSQLVAR();
    switch (var.SQLType()) {
        case SQL_VARYING:
        case SQL_TEXT:
            // OCTETS are bytes, not text: a hexadecimal literal keeps every one of them.
            if ((x.sqlsubtype & 0xFF) == kCharSetOctets)
                return "x'" + QString::fromLatin1(var.AsBytes().toHex().toUpper()) + "'";
            return QuotedLiteral(var.AsString());
        case SQL_TIMESTAMP:
            return TimestampLiteral(Raw<ISC_TIMESTAMP>(x));
        case SQL_TYPE_TIME:
            return TimeLiteral(Raw<ISC_TIME>(x));
        case SQL_TYPE_DATE:
            return DateLiteral(Raw<ISC_DATE>(x));
        case SQL_DOUBLE:
        case SQL_D_FLOAT:
            return DoubleLiteral(Raw<double>(x));
        case SQL_FLOAT:
            return FloatLiteral(Raw<float>(x));
        case SQL_SHORT:
            return ExactNumberLiteral(Raw<ISC_SHORT>(x), x.sqlscale);
        case SQL_LONG:
            return ExactNumberLiteral(Raw<ISC_LONG>(x), x.sqlscale);
        case SQL_INT64:
            return ExactNumberLiteral(Raw<ISC_INT64>(x), x.sqlscale);
        case SQL_BOOLEAN:
            return Raw<FB_BOOLEAN>(x) != 0 ? "TRUE" : "FALSE";
        default:
            RaiseClientError(38);
    }
}

}  // namespace

QString ExactNumberLiteral(qint64 value, int scale) {
    const bool negative = value < 0;
    QString digits = QString::number(negative ? 0 - static_cast<quint64>(value) : static_cast<quint64>(value));
    if (scale > 0) {
        digits += QString(scale, '0');
    } else if (scale < 0) {
        const int decimals = -scale;
        if (digits.size() <= decimals) digits = QString(decimals - digits.size() + 1, '0') + digits;
        digits.insert(digits.size() - decimals, '.');
    }
    return negative ? "-" + digits : digits;
}

QString DoubleLiteral(double value) {
    return ShortestText(value);
}

QString FloatLiteral(float value) {
    return ShortestText(value);
}

QString DateLiteral(ISC_DATE value) {
    return "'" + DayText(value) + "'";
}

QString TimeLiteral(ISC_TIME value) {
    return "'" + ClockText(value) + "'";
}

QString TimestampLiteral(const ISC_TIMESTAMP& value) {
    return "'" + DayText(value.timestamp_date) + " " + ClockText(value.timestamp_time) + "'";
}

void WriteTableRows(TPxoExtractContext& C, const QString& TableName, const QSet<QString>& Computed) {
    TPxoSQL sql;
    sql.SetDatabase(&C.Database);
    sql.SetTransaction(&C.Transaction);
    sql.SetSQL("SELECT * FROM " + C.Quote(TableName));
    sql.ExecQuery();

    QList<int> columns;
    QString names;
    for (int i = 0; i < sql.Current().Count(); ++i) {
        const TPxoXSQLVAR& var = sql.Fields(i);
        if (var.SQLType() == SQL_BLOB || var.SQLType() == SQL_ARRAY) continue;
        const XSQLVAR& x = var.AsXSQLVAR();
        const QString name = sql.Codec().Decode(x.sqlname, x.sqlname_length);
        if (Computed.contains(name)) continue;
        if (!names.isEmpty()) names += ", ";
        names += C.Quote(name);
        columns += i;
    }
    const QString head = "INSERT INTO " + C.Quote(TableName) + " (" + names + ") VALUES (";
    for (; !sql.Eof(); sql.Next()) {
        QString values;
        for (int i : columns) {
            if (!values.isEmpty()) values += ", ";
            values += Literal(sql.Fields(i));
        }
        C.Items.Add(head + values + ")" + ";");
    }
}
