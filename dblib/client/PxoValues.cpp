/*
 * Implements the exact value types: Decimal's conversions to double and text, its parser and its
 * equality regardless of scale, TDateTime's conversions to Qt types, and the day-number form of
 * date-times. A static initializer registers converters with QMetaType while the program's static
 * objects are set up, so variants holding these types convert to text, double and QDateTime.
 * Decimal text and parsing work digit by digit on mantissa and scale, never through a double, so
 * they add no rounding.
 */
#include "PxoValues.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "ConversionErrors.h"

namespace {

// The largest scale, the last index of PowersOfTen.
constexpr int kMaxScale = 18;
// Digits a parsed mantissa may gather before its trailing zeros are dropped to fit 64 bits.
constexpr int kMaxParsedDigits = 36;

// Drops trailing zeros while decimals remain: 150 at scale 2 becomes 15 at scale 1, and 0 at any
// scale becomes 0 at scale 0, so each value has one form for comparison.
Decimal Normalized(Decimal d) {
    while (d.Scale > 0 && d.Mantissa % 10 == 0) {
        d.Mantissa /= 10;
        --d.Scale;
    }
    return d;
}

// Variants of our values convert the way the class library's variants did: to display text
// through the format settings, and to numbers and date-times.
[[maybe_unused]] const bool kConvertersRegistered = [] {
    QMetaType::registerConverter<Currency, QString>([](const Currency& c) { return c.ToString(); });
    QMetaType::registerConverter<Currency, double>(&Currency::ToDouble);
    QMetaType::registerConverter<Decimal, QString>([](const Decimal& d) { return d.ToString(); });
    QMetaType::registerConverter<Decimal, double>(&Decimal::ToDouble);
    QMetaType::registerConverter<TDateTime, QString>([](const TDateTime& t) { return DateTimeToStr(t.ToDateTime()); });
    QMetaType::registerConverter<TDateTime, QDateTime>(&TDateTime::ToDateTime);
    return true;
}();

}  // namespace

double Decimal::ToDouble() const {
    constexpr qint64 kExactInDouble = qint64(1) << 53;
    // Past 2^53 the mantissa itself would round in a double, so the exact decimal as text, such as
    // 12345e-2, goes to the parser, which rounds once.
    if (Scale >= 0 && Scale <= kMaxScale && Mantissa <= kExactInDouble && Mantissa >= -kExactInDouble)
        return static_cast<double>(Mantissa) / static_cast<double>(PowersOfTen[Scale]);  // both exact: one rounding
    return (QByteArray::number(Mantissa) + "e" + QByteArray::number(-Scale)).toDouble();
}

QString Decimal::ToString(const TFormatSettings& fs) const {
    const int scale = Scale < 0 ? 0 : Scale;
    // Negating in unsigned arithmetic keeps the lowest qint64 exact, where negating the signed
    // value would overflow.
    quint64 magnitude = Mantissa < 0 ? 0 - static_cast<quint64>(Mantissa) : static_cast<quint64>(Mantissa);
    char16_t digits[64];
    int count = 0;
    // Digits are gathered lowest first: digits[0] is the last decimal.
    do {
        digits[count++] = static_cast<char16_t>(u'0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude != 0 && count < 64);
    while (count <= scale && count < 64) digits[count++] = u'0';  // at least one integer digit

    char16_t text[72];
    int n = 0;
    if (Mantissa < 0) text[n++] = u'-';
    for (int i = count - 1; i >= scale; --i) text[n++] = digits[i];
    int lastFraction = 0;  // fraction digits up to the last that is not zero
    while (lastFraction < scale && digits[lastFraction] == u'0') ++lastFraction;
    // Example: Mantissa -5 at scale 2 pads to digits 5, 0, 0, writes -0, finds digits[0] is not
    // zero and appends the separator and 05: -0,05. For 12340 at scale 1, lastFraction reaches the
    // scale, so no separator is written: 1234.
    if (lastFraction < scale) {
        text[n++] = fs.DecimalSeparator.unicode();
        for (int i = scale - 1; i >= lastFraction; --i) text[n++] = digits[i];
    }
    return QString(reinterpret_cast<const QChar*>(text), n);
}

bool Decimal::TryParse(const QString& text, Decimal& value, const TFormatSettings& fs) {
    const QString s = text.trimmed();
    const qsizetype n = s.size();
    qsizetype i = 0;
    bool negative = false;
    if (i < n && (s[i] == u'+' || s[i] == u'-')) negative = s[i++] == u'-';

    // A 128-bit accumulator holds 36 digits without overflow, so values past 64 bits can still
    // shed trailing zeros below before the range test.
    unsigned __int128 mantissa = 0;
    int digits = 0;
    int decimals = 0;
    bool anyDigit = false;
    bool point = false;
    for (; i < n; ++i) {
        const QChar c = s[i];
        if (c >= u'0' && c <= u'9') {
            anyDigit = true;
            if (point) ++decimals;
            // Leading zeros do not count toward the digit limit, but after the separator they
            // still count as decimals: 0,005 gives mantissa 5 at scale 3.
            if (mantissa == 0 && c == u'0') continue;
            if (++digits > kMaxParsedDigits) return false;
            mantissa = mantissa * 10 + static_cast<unsigned>(c.unicode() - u'0');
        } else if (c == fs.DecimalSeparator && !point) {
            point = true;
        } else {
            break;
        }
    }
    // A sign or a separator alone is refused; 5 followed by the separator and nothing else reads
    // as 5.
    if (!anyDigit) return false;

    int exponent = 0;
    if (i < n && (s[i] == u'e' || s[i] == u'E')) {
        ++i;
        bool negativeExponent = false;
        if (i < n && (s[i] == u'+' || s[i] == u'-')) negativeExponent = s[i++] == u'-';
        const qsizetype start = i;
        for (; i < n && s[i] >= u'0' && s[i] <= u'9'; ++i) {
            // At most four exponent digits are read, so the exponent stays within ±9999.
            if (i - start >= 4) return false;
            exponent = exponent * 10 + (s[i].unicode() - u'0');
        }
        if (i == start) return false;
        if (negativeExponent) exponent = -exponent;
    }
    // Any leftover character, such as a second separator or a letter, refuses the whole text.
    if (i != n) return false;

    // A negative value may reach 2^63, the magnitude of the lowest qint64.
    const quint64 limit =
        negative ? quint64(std::numeric_limits<qint64>::max()) + 1 : std::numeric_limits<qint64>::max();
    int scale = decimals - exponent;
    // Trailing zeros are shed only when the scale or the magnitude would not fit otherwise, so
    // 1,50 keeps scale 2.
    while (scale > 0 && mantissa % 10 == 0 && (scale > kMaxScale || mantissa > limit)) {
        mantissa /= 10;
        --scale;
    }
    // A negative scale is paid off by multiplying, each step checked against overflow: 1,5E3 gives
    // mantissa 15 and scale 1 − 3 = −2, then 1500 at scale 0.
    for (; scale < 0; ++scale) {
        if (mantissa > limit / 10) return false;
        mantissa *= 10;
    }
    if (scale > kMaxScale || mantissa > limit) return false;
    value.Mantissa = negative ? static_cast<qint64>(0 - static_cast<quint64>(mantissa)) : static_cast<qint64>(mantissa);
    value.Scale = scale;
    return true;
}

bool operator==(const Decimal& a, const Decimal& b) {
    const Decimal x = Normalized(a);
    const Decimal y = Normalized(b);
    return x.Mantissa == y.Mantissa && x.Scale == y.Scale;
}

// An invalid time is read as midnight; a valid one goes from milliseconds to ticks, ten per
// millisecond.
TDateTime::TDateTime(const QDate& date, const QTime& time)
    : FJulianDay(date.toJulianDay()),
      FTicks(time.isValid() ? static_cast<quint32>(time.msecsSinceStartOfDay()) * 10 : 0) {}

QTime TDateTime::Time() const {
    return QTime::fromMSecsSinceStartOfDay(static_cast<int>(FTicks / 10));
}

QDateTime TDateTime::ToDateTime() const {
    return QDateTime(Date(), Time(), Qt::UTC);
}

namespace {

// The class library's calendar runs from 01/01/0001 to 31/12/9999.
constexpr double kFirstDayNumber = -693593;
constexpr double kLastDayNumber = 2958465;

}  // namespace

double DateTimeToNumber(const TDateTime& t) {
    const double day = static_cast<double>(t.JulianDay() - DayZeroJulianDay);
    const double fraction = static_cast<double>(t.Ticks()) / TDateTime::TicksPerDay;
    // Before day zero the fraction is subtracted, so the time keeps the fraction's magnitude: day
    // -1 at 06:00 gives -1.25.
    return day < 0 ? day - fraction : day + fraction;
}

TDateTime DateTimeOfNumber(double number) {
    const double day = std::trunc(number);
    if (!(day >= kFirstDayNumber && day <= kLastDayNumber))  // NaN too
        throw EConvertError(ConversionErrorText(TConversionKind::DateTime, QString::number(number)));
    // Truncating toward zero and taking the absolute fraction mirror DateTimeToNumber: -1.25 gives
    // day -1 and 0.25 of a day, 06:00.
    const qint64 ticks = std::llround(std::fabs(number - day) * TDateTime::TicksPerDay);
    // Rounding can reach a full day, so the tick count is held at the day's last tick and the date
    // never moves.
    return TDateTime(DayZero().addDays(static_cast<qint64>(day)),
                     static_cast<quint32>(std::min<qint64>(ticks, TDateTime::TicksPerDay - 1)));
}
