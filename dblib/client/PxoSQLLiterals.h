// dblib/client/PxoSQLLiterals.h — values written as SQL literals: exact, and the same whatever the
// program's format settings are, so the server reads back the value that was written.
#pragma once
#include <ibase.h>

#include <QByteArray>
#include <QString>

// Text in single quotes with inner quotes doubled.
QString QuotedLiteral(const QString& text);
// Exact decimal text of a scaled integer: (12345, -2) gives "123.45", (-5, -2) "-0.05".
QString ExactNumberLiteral(qint64 value, int scale);
// The shortest literal the server reads back as the same value, with "." as decimal separator and
// an exponent where plain digits would be long ("0.1", "1.2345678901234567E19"); the few values no
// decimal literal reaches are written as an exact product of an integer and powers of two. Client
// error 38 for NaN and infinities.
QString DoubleLiteral(double value);
QString FloatLiteral(float value);
// x'0A1B': bytes that are no text (OCTETS), each kept.
QString OctetsLiteral(const QByteArray& bytes);
// 'YYYY-MM-DD', 'HH:MM:SS.ffff' and 'YYYY-MM-DD HH:MM:SS.ffff', quotes included.
QString DateLiteral(ISC_DATE value);
QString TimeLiteral(ISC_TIME value);
QString TimestampLiteral(const ISC_TIMESTAMP& value);
