#include "PxoSQLLiterals.h"

#include <QDate>
#include <charconv>
#include <cmath>
#include <functional>
#include <limits>

#include "FormatSettings.h"
#include "Pxo.h"
#include "PxoWire.h"

namespace {

// A decimal number as its significant digits and the power of ten of the last one.
struct TDecimalDigits {
    QByteArray Digits;
    int Exponent = 0;
};

// The value to `digits` significant digits (0: the fewest that give the value back), correctly
// rounded.
template <typename T>
TDecimalDigits DigitsOf(T value, int digits = 0) {
    char buffer[64];
    const auto result =
        digits > 0 ? std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific, digits - 1)
                   : std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific);
    const QByteArray text(buffer, result.ptr - buffer);
    const qsizetype e = text.indexOf('e');
    TDecimalDigits d;
    d.Digits = text.left(e).replace(".", "");
    d.Exponent = text.mid(e + 1).toInt() - static_cast<int>(d.Digits.size() - 1);
    return d;
}

// The server reads a decimal literal its own way: the digits gathered one by one in a double, then
// one multiplication or division by a power of ten that is itself the product of two table
// entries. Shortest texts therefore do not always read back, and no literal needs a scale beyond
// 308.
double ServerPowerOfTen(int n) {
    static const double upper[] = {1e0, 1e32, 1e64, 1e96, 1e128, 1e160, 1e192, 1e224, 1e256, 1e288};
    static const double lower[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10,
                                   1e11, 1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21,
                                   1e22, 1e23, 1e24, 1e25, 1e26, 1e27, 1e28, 1e29, 1e30, 1e31};
    return upper[n / 32] * lower[n % 32];
}

bool ServerReading(const TDecimalDigits& d, double& value) {
    constexpr int kMaxScale = 308;
    const int scale = -d.Exponent;
    if (scale > kMaxScale || scale < -kMaxScale) return false;
    double v = 0;
    for (const char c : d.Digits) v = v * 10. + (c - '0');
    if (scale > 0) v /= ServerPowerOfTen(scale);
    if (scale < 0) v *= ServerPowerOfTen(-scale);
    if (std::isinf(v)) return false;
    value = v;
    return true;
}

// Adds delta to the last digit, keeping the number of digits; false when that changes it.
bool Nudged(QByteArray& digits, int delta) {
    for (qsizetype i = digits.size() - 1; i >= 0 && delta != 0; --i) {
        int digit = digits[i] - '0' + delta;
        delta = 0;
        while (digit < 0) digit += 10, --delta;
        while (digit > 9) digit -= 10, ++delta;
        digits[i] = static_cast<char>('0' + digit);
    }
    return delta == 0 && digits[0] != '0';
}

// Plain text for a moderate value of at most 15 digits and decimals, which the server reads
// exactly as an integer or an exact decimal; exponent notation otherwise.
QString DecimalText(const TDecimalDigits& d) {
    constexpr int kPlainDigits = 15;
    const QString digits = QString::fromLatin1(d.Digits);
    const int count = static_cast<int>(digits.size());
    const int leading = count - 1 + d.Exponent;  // power of ten of the first digit
    if (count <= kPlainDigits && leading < kPlainDigits && leading >= -6 && -d.Exponent <= kPlainDigits) {
        if (d.Exponent >= 0) return digits + QString(d.Exponent, '0');
        const int decimals = -d.Exponent;
        const QString padded = count <= decimals ? QString(decimals - count + 1, '0') + digits : digits;
        return padded.left(padded.size() - decimals) + "." + padded.right(decimals);
    }
    const QString mantissa = count == 1 ? digits : digits.left(1) + "." + digits.mid(1);
    return mantissa + "E" + QString::number(leading);
}

// The value as an integer times powers of two, each step exact in the server's arithmetic: for
// the few values no decimal literal reaches.
QString BinaryText(double magnitude) {
    constexpr int kStepBits = 62;  // the largest power of two a BIGINT literal holds
    int exponent = 0;
    const double fraction = std::frexp(magnitude, &exponent);
    auto mantissa = static_cast<qint64>(std::ldexp(fraction, 53));
    exponent -= 53;
    while (mantissa % 2 == 0) {
        mantissa /= 2;
        ++exponent;
    }
    QString text = QString::number(mantissa) + "E0";
    const QString op = exponent < 0 ? " / " : " * ";
    for (int left = std::abs(exponent); left > 0; left -= kStepBits)
        text += op + QString::number(qint64(1) << std::min(left, kStepBits));
    return text;
}

// The shortest decimal literal the server reads back as `magnitude` (checked by `readsBack`),
// from the fewest digits up; an integer or an exact binary product when there is none.
template <typename T>
QString FloatingLiteral(T value, const std::function<bool(double)>& readsBack) {
    if (!std::isfinite(value)) RaiseClientError(38);  // the server stores neither
    const bool negative = std::signbit(value);
    const double magnitude = std::fabs(static_cast<double>(value));
    const QString sign = negative ? "-" : "";
    if (magnitude == 0) return negative ? "-0E0" : "0";
    // The server's lexer takes 18 digits in any literal.
    constexpr int kMostDigits = 18;
    const int fewest = static_cast<int>(DigitsOf(static_cast<T>(magnitude)).Digits.size());
    for (int count = fewest; count <= kMostDigits; ++count) {
        const TDecimalDigits rounded = DigitsOf(magnitude, count);
        for (const int delta : {0, 1, -1, 2, -2, 3, -3}) {
            TDecimalDigits candidate = rounded;
            if (!Nudged(candidate.Digits, delta)) continue;
            while (candidate.Digits.size() <= kMostDigits) {
                double read = 0;
                if (ServerReading(candidate, read) && readsBack(read)) return sign + DecimalText(candidate);
                candidate.Digits += '0';
                --candidate.Exponent;
            }
        }
    }
    qint64 whole = 0;  // a BIGINT literal is exact
    if (std::trunc(magnitude) == magnitude && WholeDoubleToInt64(magnitude, whole))
        return sign + QString::number(whole);
    return sign + BinaryText(magnitude);
}

QString ClockText(ISC_TIME value) {
    const unsigned seconds = value / 10000;
    return QString::asprintf("%02u:%02u:%02u.%04u", seconds / 3600, seconds / 60 % 60, seconds % 60, value % 10000);
}

QString DayText(ISC_DATE value) {
    const QDate date = QDate::fromJulianDay(value + ServerDayZeroJulianDay);
    return QString::asprintf("%04d-%02d-%02d", date.year(), date.month(), date.day());
}

}  // namespace

QString QuotedLiteral(const QString& text) {
    QString inner = text;
    return '\'' + inner.replace('\'', "''") + '\'';
}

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
    const double magnitude = std::fabs(value);
    return FloatingLiteral(value, [magnitude](double read) { return read == magnitude; });
}

QString FloatLiteral(float value) {
    // The server reads a double and refuses one beyond the largest float before narrowing it.
    const float magnitude = std::fabs(value);
    return FloatingLiteral(value, [magnitude](double read) {
        return std::fabs(read) <= std::numeric_limits<float>::max() && static_cast<float>(read) == magnitude;
    });
}

QString OctetsLiteral(const QByteArray& bytes) {
    return "x'" + QString::fromLatin1(bytes.toHex().toUpper()) + "'";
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
