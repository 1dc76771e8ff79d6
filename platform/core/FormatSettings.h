// platform/core/FormatSettings.h — the process-wide number and date formats and the conversions
// between values and display text that follow them.
#pragma once
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>
#include <array>
#include <stdexcept>

// A text that is not the number, date or time asked for; what() is the message shown.
class EConvertError : public std::runtime_error {
public:
    explicit EConvertError(const QString& message) : std::runtime_error(message.toStdString()) {}
};

// The class library's format settings. Month and day names count from January and from Sunday.
struct TFormatSettings {
    QChar DecimalSeparator;
    QChar ThousandSeparator;
    QChar DateSeparator;
    QChar TimeSeparator;
    QString ShortDateFormat;
    QString LongDateFormat;
    QString ShortTimeFormat;
    QString LongTimeFormat;
    QString TimeAMString;
    QString TimePMString;
    // Two-digit years fall in the hundred years that start this many years before the current one.
    int TwoDigitYearCenturyWindow = 50;
    std::array<QString, 12> ShortMonthNames;
    std::array<QString, 12> LongMonthNames;
    std::array<QString, 7> ShortDayNames;
    std::array<QString, 7> LongDayNames;

    // Decimal ",", thousands ".", "dd/mm/yyyy", "hh:nn:ss" and the Portuguese names.
    static TFormatSettings Brazilian();
};

// The settings every conversion uses by default: Brazilian from the start, whatever the system
// locale. The program sets them once at start; tests pin them.
TFormatSettings& FormatSettings();

enum TFloatFormat { ffGeneral, ffFixed, ffNumber };

// Doubles carry at most 15 significant digits here, so binary noise never shows.
QString FloatToStr(double value, const TFormatSettings& fs = FormatSettings());
// ffGeneral: the shortest text of at most `precision` significant digits, scientific ("1,5E20")
// when the value needs more integer digits or is below 0.0001; `digits` is the minimum number of
// exponent digits. ffFixed: `digits` decimals. ffNumber: ffFixed with thousands separators.
// Halves round away from zero.
QString FloatToStrF(double value, TFloatFormat format, int precision, int digits,
                    const TFormatSettings& fs = FormatSettings());
// The same for an extended-precision value, which carries at most 18 significant digits.
QString ExtendedToStrF(long double value, TFloatFormat format, int precision, int digits,
                       const TFormatSettings& fs = FormatSettings());
// The class library's masks: "0" and "#" digit placeholders, the first "." marks the decimals, a "," before it
// asks for thousands separators, "'...'" and "\"...\"" are literal, and up to three sections split
// by ";" serve positive, negative and zero values. Other characters are written as they stand
// ("0%" writes the rounded value and a percent sign; nothing is multiplied). No scientific masks.
QString FormatFloat(const QString& mask, double value, const TFormatSettings& fs = FormatSettings());
// The nearest integer, halves to the even neighbour, as the class library rounds; EConvertError
// when that is no 64-bit integer (NaN, infinities, beyond the range).
qint64 Round(double value);
// A whole double as a 64-bit integer; false for NaN, infinities and values beyond the range, which
// no cast may take.
bool WholeDoubleToInt64(double value, qint64& result);

// Blanks around the number, a sign, digits with one decimal separator and an exponent; no
// thousands separators.
double StrToFloat(const QString& text, const TFormatSettings& fs = FormatSettings());
bool TryStrToFloat(const QString& text, double& value, const TFormatSettings& fs = FormatSettings());
// The same read to extended precision, with no detour through a double.
long double StrToExtended(const QString& text, const TFormatSettings& fs = FormatSettings());
bool TryStrToExtended(const QString& text, long double& value, const TFormatSettings& fs = FormatSettings());
// Decimal digits with a sign, or hexadecimal after "$" or "0x"; blanks around are allowed.
int StrToInt(const QString& text);
int StrToIntDef(const QString& text, int defaultValue);
bool TryStrToInt(const QString& text, int& value);
bool TryStrToInt64(const QString& text, qint64& value);

// Currency values are exact: 64-bit integers of ten-thousandths.
QString CurrToStr(qint64 value, const TFormatSettings& fs = FormatSettings());
qint64 StrToCurr(const QString& text, const TFormatSettings& fs = FormatSettings());
bool TryStrToCurr(const QString& text, qint64& value, const TFormatSettings& fs = FormatSettings());

// The class library's day zero, 30 December 1899: the date of a time alone, and date-time number 0.
constexpr qint64 DayZeroJulianDay = 2415019;
inline QDate DayZero() {
    return QDate::fromJulianDay(DayZeroJulianDay);
}

// Date-times are wall-clock values. Formatting uses date() and time() as they stand; parsed
// date-times carry Qt::UTC so that no time-zone rule ever moves them. A time without a date
// stands on day zero.
QString DateToStr(const QDate& date, const TFormatSettings& fs = FormatSettings());
QString TimeToStr(const QTime& time, const TFormatSettings& fs = FormatSettings());
// The time is left out at midnight.
QString DateTimeToStr(const QDateTime& dateTime, const TFormatSettings& fs = FormatSettings());

// Dates in the order of the short date format: day, month and year ("dd/mm/yyyy"), separated by
// the date separator; the year may be left out (the current year) or written with two digits.
QDate StrToDate(const QString& text, const TFormatSettings& fs = FormatSettings());
bool TryStrToDate(const QString& text, QDate& date, const TFormatSettings& fs = FormatSettings());
// Hours, optionally minutes, seconds and milliseconds (after the decimal separator or "."), with
// an optional AM/PM before or after.
QTime StrToTime(const QString& text, const TFormatSettings& fs = FormatSettings());
bool TryStrToTime(const QString& text, QTime& time, const TFormatSettings& fs = FormatSettings());
// A date followed by an optional time, or a time alone.
QDateTime StrToDateTime(const QString& text, const TFormatSettings& fs = FormatSettings());
bool TryStrToDateTime(const QString& text, QDateTime& dateTime, const TFormatSettings& fs = FormatSettings());

// Tokens, in any letter case: d dd ddd dddd ddddd dddddd, m mm mmm mmmm (minutes right after an
// hour token), yy yyyy, h hh, n nn, s ss, z zzz, t tt, c, am/pm a/p ampm, "/" and ":" for the
// separators; text in quotes is literal.
QString FormatDateTime(const QString& format, const QDateTime& dateTime, const TFormatSettings& fs = FormatSettings());
QString FormatDateTime(const QString& format, const QDate& date, const TFormatSettings& fs = FormatSettings());

// Upper and lower case of every letter, accented ones included.
QString AnsiUpperCase(const QString& text);
QString AnsiLowerCase(const QString& text);
// Every character up to the blank (control characters too) off both ends, as the class library
// trims; a non-breaking space stays.
QString TrimBlanks(QStringView text);
