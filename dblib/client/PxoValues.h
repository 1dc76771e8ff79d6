// dblib/client/PxoValues.h — exact values of the server's types above the client boundary: currency,
// scaled decimals and date-times to 1/10000 s. Variants carry them as registered meta-types that
// convert to text (through the process-wide format settings), to double and to QDateTime.
#pragma once
#include <QDate>
#include <QDateTime>
#include <QMetaType>
#include <QString>
#include <QTime>

#include "FormatSettings.h"

// 10^n for the scales of 64-bit decimals, n in 0..18.
inline constexpr qint64 PowersOfTen[19] = {1LL,
                                           10LL,
                                           100LL,
                                           1000LL,
                                           10000LL,
                                           100000LL,
                                           1000000LL,
                                           10000000LL,
                                           100000000LL,
                                           1000000000LL,
                                           10000000000LL,
                                           100000000000LL,
                                           1000000000000LL,
                                           10000000000000LL,
                                           100000000000000LL,
                                           1000000000000000LL,
                                           10000000000000000LL,
                                           100000000000000000LL,
                                           1000000000000000000LL};

// The class library's Currency: a 64-bit count of ten-thousandths, exact.
struct Currency {
    qint64 Raw = 0;  // the amount × 10000

    static constexpr Currency FromRaw(qint64 raw) { return Currency{raw}; }
    double ToDouble() const { return static_cast<double>(Raw) / 10000.0; }
    // Currency text: trailing zero decimals dropped ("123,45", "-0,05", "7").
    QString ToString(const TFormatSettings& fs = FormatSettings()) const { return CurrToStr(Raw, fs); }
    friend bool operator==(Currency a, Currency b) = default;
};

// A decimal number of up to 18 digits: Mantissa / 10^Scale, with Scale (the decimals) in 0..18.
struct Decimal {
    qint64 Mantissa = 0;
    int Scale = 0;

    // The nearest double.
    double ToDouble() const;
    // Exact text: no thousands separators, trailing zero decimals dropped ("1234,5", "-0,05").
    QString ToString(const TFormatSettings& fs = FormatSettings()) const;
    // Blanks around, a sign, digits with at most one decimal separator and an optional exponent
    // ("1,5E3"); false for any other text or a value that needs more digits than the type holds.
    static bool TryParse(const QString& text, Decimal& value, const TFormatSettings& fs = FormatSettings());
    // Equal values, whatever their scales (1,50 equals 1,5).
    friend bool operator==(const Decimal& a, const Decimal& b);
};

// The class library's TDateTime: a wall-clock date and time of day to 1/10000 s, the server's own
// precision. The default value is day zero at 00:00.
class TDateTime {
public:
    static constexpr quint32 TicksPerSecond = 10000;
    static constexpr quint32 TicksPerDay = 86400u * TicksPerSecond;

    TDateTime() = default;
    // ticks: 1/10000 s since midnight, below TicksPerDay.
    explicit TDateTime(const QDate& date, quint32 ticks = 0) : FJulianDay(date.toJulianDay()), FTicks(ticks) {}
    TDateTime(const QDate& date, const QTime& time);
    // A time alone stands on day zero.
    static TDateTime FromTime(const QTime& time) { return TDateTime(DayZero(), time); }
    static TDateTime FromDateTime(const QDateTime& dateTime) { return TDateTime(dateTime.date(), dateTime.time()); }

    QDate Date() const { return QDate::fromJulianDay(FJulianDay); }
    qint64 JulianDay() const { return FJulianDay; }
    quint32 Ticks() const { return FTicks; }
    QTime Time() const;            // to the millisecond, the rest cut off
    QDateTime ToDateTime() const;  // Qt::UTC, as the format settings read and write date-times
    friend bool operator==(const TDateTime& a, const TDateTime& b) = default;

private:
    qint64 FJulianDay = DayZeroJulianDay;
    quint32 FTicks = 0;
};

// The class library's date-time number: days since day zero (30 December 1899), the fraction of a
// day after the point. A number outside the calendar of 01/01/0001 to 31/12/9999 (NaN too) raises
// EConvertError.
double DateTimeToNumber(const TDateTime& t);
TDateTime DateTimeOfNumber(double number);

Q_DECLARE_METATYPE(Currency)
Q_DECLARE_METATYPE(Decimal)
Q_DECLARE_METATYPE(TDateTime)
