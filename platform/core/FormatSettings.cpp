/*
 * Converts numbers, currency, dates and times to and from text under a TFormatSettings, which
 * supplies separators, date and time formats, and month and day names; FormatSettings() holds one
 * process-wide instance set to Brazilian conventions. A floating value first becomes a TDecimal, a
 * string of significant digits with a decimal exponent. RoundToDecimals, IntegerDigits and
 * FractionDigits then cut and lay out those digits for FloatToStrF and for FormatFloat's masks.
 * Number text goes the other way through ScanNumber, which rewrites it in C-locale form before
 * parsing. Dates and times are read by a TScanner and written by AppendDateTime from a format's
 * letter tokens; currency is a qint64 counting ten-thousandths.
 */
#include "FormatSettings.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>

#include "ConversionErrors.h"

namespace {

constexpr int kMaxPrecision = 15;          // what a double holds without binary noise
constexpr int kMaxExtendedPrecision = 18;  // what an x87 extended value holds, as the class library limits it

// A non-negative decimal value: 0.d1d2d3... × 10^exponent, without trailing zeros ("" is zero).
struct TDecimal {
    // Kept even for zero, so -0 keeps its sign; the writers print the sign only when a digit
    // remains.
    bool negative = false;
    QString digits;
    // Example: 123.45 is digits "12345" with exponent 3, and 0.05 is "5" with exponent -1.
    int exponent = 0;
    bool IsZero() const { return digits.isEmpty(); }
};

// Lets Qt round the value to `precision` significant digits in scientific form, then reads the
// digits and the power from that text. Example: 123.456 at precision 4 prints "1.235e+02", giving
// digits "1235" and exponent 3.
TDecimal ToDecimal(double value, int precision) {
    TDecimal d;
    d.negative = std::signbit(value);
    // Zero, -0 included, returns with no digits, so no scientific text is parsed for it.
    if (value == 0) return d;
    // Precisions outside 1..15 are clamped.
    precision = std::clamp(precision, 1, kMaxPrecision);
    const QString s = QString::number(std::fabs(value), 'e', precision - 1);  // "d.ddde+XX"
    const qsizetype e = s.indexOf('e');
    d.digits = s.left(e).remove('.');
    // The text's power is for the form d.ddd, one place off from TDecimal's 0.ddd, hence the +1.
    d.exponent = s.mid(e + 1).toInt() + 1;
    while (d.digits.endsWith('0')) d.digits.chop(1);
    return d;
}

// Does what the double version does, for long double, with up to 18 significant digits. It prints
// through snprintf because QString::number has no long double overload.
TDecimal ToDecimal(long double value, int precision) {
    TDecimal d;
    d.negative = std::signbit(value);
    if (value == 0) return d;
    precision = std::clamp(precision, 1, kMaxExtendedPrecision);
    char buffer[64];
    // 64 bytes hold 18 digits, a point, an exponent of up to four digits and the terminator.
    std::snprintf(buffer, sizeof buffer, "%.*Le", precision - 1, std::fabs(value));  // "d.ddde+XX"
    const QString s = QString::fromLatin1(buffer);
    const qsizetype e = s.indexOf('e');
    // The C library writes the locale's decimal point: only the digits count.
    for (const QChar c : s.left(e))
        if (c.isDigit()) d.digits += c;
    d.exponent = s.mid(e + 1).toInt() + 1;
    while (d.digits.endsWith('0')) d.digits.chop(1);
    return d;
}

// Keeps at most `decimals` digits after the point, halves away from zero.
void RoundToDecimals(TDecimal& d, int decimals) {
    // keep is the number of leading digits that stay: the integer digits plus `decimals`. Example:
    // 123.45 ("12345", exponent 3) to one decimal keeps 4 digits, finds '5' at index 4 and rounds
    // up to "1235", that is 123.5.
    const qsizetype keep = d.exponent + decimals;
    if (d.digits.size() <= keep) return;
    // The first digit lies beyond the rounding place, so the value becomes zero: 0.0004 to two
    // decimals.
    if (keep < 0) {
        d.digits.clear();
        return;
    }
    // With keep 0 the first digit decides. Example: 0.006 to two decimals ("6", exponent -2)
    // truncates to nothing, and the carry below makes "1" with exponent -1, that is 0.01.
    const bool up = d.digits.at(keep) >= '5';
    d.digits.truncate(keep);
    if (up) {
        qsizetype i = d.digits.size() - 1;
        while (i >= 0 && d.digits.at(i) == '9') d.digits[i--] = '0';
        // Every kept digit was 9, so the carry adds a new leading 1 one place up. Example: 9.99 to
        // one decimal turns "99" into "00", then "100" with exponent 2, trimmed to "1", that is
        // 10.
        if (i < 0) {
            d.digits.prepend('1');
            ++d.exponent;
        } else {
            // Only digits 0 to 8 reach this step, so adding one still gives a digit.
            d.digits[i] = QChar(d.digits.at(i).unicode() + 1);
        }
    }
    while (d.digits.endsWith('0')) d.digits.chop(1);
}

// Digits before the point, zero-filled where the digit string ends early: "12" with exponent 4
// gives "1200". A value below 1 gives "0".
QString IntegerDigits(const TDecimal& d) {
    if (d.exponent <= 0) return "0";
    return d.digits.left(d.exponent).leftJustified(d.exponent, '0');
}

// Exactly `decimals` digits, with '0' wherever the digit string has none: "5" with exponent -1 and
// three decimals gives "050".
QString FractionDigits(const TDecimal& d, int decimals) {
    QString out;
    for (int i = 0; i < decimals; ++i) {
        const qsizetype at = d.exponent + i;
        out += at >= 0 && at < d.digits.size() ? d.digits.at(at) : QChar('0');
    }
    return out;
}

// A separator goes before each digit that has a multiple of three digits from it to the end:
// "1234567" becomes "1.234.567".
QString WithThousands(const QString& digits, QChar separator) {
    QString out;
    for (qsizetype i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0) out += separator;
        out += digits.at(i);
    }
    return out;
}

// Prints plainly when there are at most `precision` integer digits and at most three zeros after
// the point. Otherwise it writes one digit, the rest after the separator, and an 'E' power.
// Examples: 0.00012 gives "0,00012", 0.000012 gives "1,2E-5" with expDigits 0, and 1e20 at
// precision 15 gives "1E20".
QString GeneralText(const TDecimal& d, int precision, int expDigits, const TFormatSettings& fs) {
    // Zero prints "0" without a sign, -0 included.
    if (d.IsZero()) return "0";
    QString out = d.negative ? "-" : "";
    if (d.exponent > precision || d.exponent < -3) {
        out += d.digits.at(0);
        if (d.digits.size() > 1) out += fs.DecimalSeparator + d.digits.mid(1);
        const int e = d.exponent - 1;
        out += 'E';
        if (e < 0) out += '-';
        // A positive power has no '+'; expDigits, clamped to 0..4, sets its minimum number of
        // digits.
        out += QString::number(std::abs(e)).rightJustified(std::clamp(expDigits, 0, 4), '0');
        return out;
    }
    out += IntegerDigits(d);
    // Every significant digit left is printed, as the general form has no fixed decimal count.
    const qsizetype decimals = d.digits.size() - d.exponent;
    if (decimals > 0) out += fs.DecimalSeparator + FractionDigits(d, static_cast<int>(decimals));
    return out;
}

// Sign, digits and decimal separator of a number text, normalized to "d.ddde±n" for the C locale.
bool ScanNumber(const QString& text, QChar decimalSeparator, QString& normalized) {
    // Accepts an optional sign, ASCII digits, one decimal separator from the settings and an
    // optional exponent. It fails unless the whole trimmed text is used. Example with ',': "1,5e3"
    // becomes "1.5e3" and ",5" becomes ".5", while "1.234,5" stops at its '.' and fails, so
    // thousands separators are refused.
    const QString s = text.trimmed();
    qsizetype i = 0;
    normalized.clear();
    if (i < s.size() && (s.at(i) == '-' || s.at(i) == '+')) normalized += s.at(i++);
    int digits = 0;
    while (i < s.size() && s.at(i).isDigit() && s.at(i).unicode() < 128) normalized += s.at(i++), ++digits;
    if (i < s.size() && s.at(i) == decimalSeparator) {
        normalized += '.';
        ++i;
        while (i < s.size() && s.at(i).isDigit() && s.at(i).unicode() < 128) normalized += s.at(i++), ++digits;
    }
    // A sign or separator with no digit, such as "-" or ",", is not a number.
    if (digits == 0) return false;
    // An exponent mark must be followed by digits: "1e" and "1e+" fail rather than being read as
    // 1.
    if (i < s.size() && (s.at(i) == 'e' || s.at(i) == 'E')) {
        normalized += 'e';
        ++i;
        if (i < s.size() && (s.at(i) == '-' || s.at(i) == '+')) normalized += s.at(i++);
        int expDigits = 0;
        while (i < s.size() && s.at(i).isDigit() && s.at(i).unicode() < 128) normalized += s.at(i++), ++expDigits;
        if (expDigits == 0) return false;
    }
    return i == s.size();
}

// ---- dates and times ----

struct TScanner {
    // A reference, so the text must outlive the scanner, as it does for the Try functions' local
    // scanners over their arguments.
    const QString& s;
    qsizetype pos = 0;

    // Only the space character counts as blank; a tab stops the scan.
    void SkipBlanks() {
        while (pos < s.size() && s.at(pos) == ' ') ++pos;
    }
    bool AtEnd() const { return pos >= s.size(); }
    // Blanks before the character are skipped, so "12 / 5" reads like "12/5".
    bool Char(QChar c) {
        SkipBlanks();
        if (pos < s.size() && s.at(pos) == c) {
            ++pos;
            return true;
        }
        return false;
    }
    // Up to four digits' worth of value, as the class library reads date and time parts.
    bool Number(int& value, int& length) {
        SkipBlanks();
        value = 0;
        length = 0;
        // Stops once the value reaches 1000: "12345" reads 1234 and leaves the 5 unread.
        while (pos < s.size() && s.at(pos) >= '0' && s.at(pos) <= '9' && value < 1000) {
            value = value * 10 + (s.at(pos).unicode() - '0');
            ++pos;
            ++length;
        }
        return length > 0;
    }
    // Compares at the current position, in any letter case, without skipping blanks. An empty word
    // never matches, so empty AM/PM strings in the settings fall through to the literal "AM" and
    // "PM".
    bool Word(const QString& word) {
        if (word.isEmpty() || s.mid(pos, word.size()).compare(word, Qt::CaseInsensitive) != 0) return false;
        pos += word.size();
        return true;
    }
};

// The order of day, month and year in a short date format: 'D', 'M' or 'Y' first.
QString DateOrder(const QString& shortDateFormat) {
    // Example: "dd/mm/yyyy" gives "DMY", "yyyy-mm-dd" gives "YMD" and "m/d/yy" gives "MDY". A
    // format lacking one of the three letters falls back to "DMY".
    QString order;
    for (const QChar c : shortDateFormat.toUpper()) {
        if ((c == 'D' || c == 'M' || c == 'Y') && !order.contains(c)) order += c;
    }
    return order.size() == 3 ? order : QStringLiteral("DMY");
}

bool ScanDate(TScanner& sc, QDate& date, const TFormatSettings& fs) {
    // The lengths tell a typed two-digit year from a four-digit one.
    int n1, n2, n3, l1, l2, l3;
    if (!(sc.Number(n1, l1) && sc.Char(fs.DateSeparator) && sc.Number(n2, l2))) return false;
    const QString order = DateOrder(fs.ShortDateFormat);
    int y, m, d;
    // Three numbers are placed by the format's order. Two numbers are day and month in that order,
    // in the current year.
    if (sc.Char(fs.DateSeparator)) {
        if (!sc.Number(n3, l3)) return false;
        const int values[3] = {n1, n2, n3};
        const int lengths[3] = {l1, l2, l3};
        const auto at = [&](QChar part) { return static_cast<int>(order.indexOf(part)); };
        y = values[at('Y')];
        m = values[at('M')];
        d = values[at('D')];
        // A one- or two-digit year is placed in the 100 years that start TwoDigitYearCenturyWindow
        // years before the current one. Example: with a base year of 1980, "95" gives 1995, while
        // "25" gives 1925, below the base, and so becomes 2025. With a window of 0 the year stays
        // in the current century.
        if (lengths[at('Y')] <= 2) {
            const int centuryBase = QDate::currentDate().year() - fs.TwoDigitYearCenturyWindow;
            y += centuryBase / 100 * 100;
            if (fs.TwoDigitYearCenturyWindow > 0 && y < centuryBase) y += 100;
        }
    } else {
        y = QDate::currentDate().year();
        const bool monthFirst = order.indexOf('M') < order.indexOf('D');
        m = monthFirst ? n1 : n2;
        d = monthFirst ? n2 : n1;
    }
    // A trailing date separator is accepted, and blanks are skipped so a time may follow.
    sc.Char(fs.DateSeparator);
    sc.SkipBlanks();
    date = QDate(y, m, d);
    // QDate rejects a month or a day out of range, such as day 31 in month 2, so that text fails;
    // years below 1 fail too.
    return y >= 1 && date.isValid();
}

// The settings' strings are tried before the literals, in any letter case, so "pm" matches as
// well.
bool ScanAmPm(TScanner& sc, int& baseHour, const TFormatSettings& fs) {
    if (sc.Word(fs.TimeAMString) || sc.Word("AM")) {
        baseHour = 0;
        return true;
    }
    if (sc.Word(fs.TimePMString) || sc.Word("PM")) {
        baseHour = 12;
        return true;
    }
    return false;
}

bool ScanTime(TScanner& sc, QTime& time, const TFormatSettings& fs) {
    // -1 means no AM/PM marker was seen, so the hour is on a 24-hour clock.
    int baseHour = -1;
    sc.SkipBlanks();
    // The marker may come before the hour, as in "PM 3:15", or after the time, as handled below.
    if (ScanAmPm(sc, baseHour, fs)) sc.SkipBlanks();
    int hour, minute = 0, second = 0, msec = 0, length;
    if (!sc.Number(hour, length)) return false;
    // Minutes, seconds and the fraction are optional, but a number must follow each separator:
    // "3:" fails.
    if (sc.Char(fs.TimeSeparator)) {
        if (!sc.Number(minute, length)) return false;
        if (sc.Char(fs.TimeSeparator)) {
            if (!sc.Number(second, length)) return false;
            // The fraction's digits are taken as a count of milliseconds as written: ",5" gives 5
            // ms and ",250" gives 250 ms.
            if (sc.Char(fs.DecimalSeparator) || sc.Char('.')) {
                if (!sc.Number(msec, length)) return false;
            }
        }
    }
    sc.SkipBlanks();
    if (baseHour < 0) ScanAmPm(sc, baseHour, fs);
    if (baseHour >= 0) {
        // On the 12-hour clock the hour must be 1 to 12. hour % 12 then maps 12 AM to 0, 12 PM to
        // 12 and 3 PM to 15.
        if (hour == 0 || hour > 12) return false;
        hour = hour % 12 + baseHour;
    }
    sc.SkipBlanks();
    // Parts out of range fail here, so text never yields an invalid QTime.
    if (hour > 23 || minute > 59 || second > 59 || msec > 999) return false;
    time = QTime(hour, minute, second, msec);
    return true;
}

// Pads with zeros and never cuts: Number(7, 2) gives "07", and Number(123, 2) stays "123".
QString Number(int value, int minDigits) {
    return QString::number(value).rightJustified(minDigits, '0');
}

void AppendDateTime(QString& out, const QString& format, const QDate& date, const QTime& time,
                    const TFormatSettings& fs, int depth);

// Whether an am/pm token follows before the next hour token: the hour is then on a 12-hour clock.
bool UsesTwelveHourClock(const QString& format, qsizetype from) {
    // Either quote character toggles one flag, so text between quotes is skipped; an unpaired
    // quote hides the rest of the format.
    bool inQuotes = false;
    for (qsizetype i = from; i < format.size(); ++i) {
        const QChar c = format.at(i);
        if (c == '\'' || c == '"') inQuotes = !inQuotes;
        if (inQuotes) continue;
        // Another hour token comes first, so any marker after it belongs to that hour.
        if (c == 'h' || c == 'H') return false;
        if (c == 'a' || c == 'A') {
            const QString rest = format.mid(i);
            return rest.startsWith("am/pm", Qt::CaseInsensitive) || rest.startsWith("a/p", Qt::CaseInsensitive) ||
                   rest.startsWith("ampm", Qt::CaseInsensitive);
        }
    }
    return false;
}

void AppendDateTime(QString& out, const QString& format, const QDate& date, const QTime& time,
                    const TFormatSettings& fs, int depth) {
    // Tokens such as ddddd, t and c expand other formats by recursion. Nesting stops at depth 2,
    // and deeper calls write nothing.
    if (depth > 2) return;  // a format naming itself through ddddd or c
    // Remembers the last letter token, so 'm' right after an hour means minutes ('N'), as in
    // "hh:mm". Any other letter in between, as in "hh dd mm", makes it a month again.
    QChar lastToken;
    qsizetype i = 0;
    while (i < format.size()) {
        const QChar starter = format.at(i);
        QChar token = starter.toUpper();
        if (token.unicode() >= 'A' && token.unicode() <= 'Z') {
            if (token == 'M' && lastToken == 'H') token = 'N';
            lastToken = token;
        }
        // A token's length is its run of the same character in the same case: "dd" is one token of
        // two, while "dD" is two tokens of one.
        qsizetype count = 1;
        while (i + count < format.size() && format.at(i + count) == starter) ++count;
        switch (token.unicode()) {
            case 'Y':
                // One or two 'y's print the last two digits of the year; three or more print four.
                out += count <= 2 ? Number(date.year() % 100, 2) : Number(date.year(), 4);
                break;
            case 'M':
                // One or two 'm's print the number ("mm" pads to "05"), three print the short name
                // and four or more the long name, with January at index 0.
                if (count <= 2) {
                    out += Number(date.month(), static_cast<int>(count));
                } else {
                    out += count == 3 ? fs.ShortMonthNames[date.month() - 1] : fs.LongMonthNames[date.month() - 1];
                }
                break;
            case 'D':
                if (count <= 2) {
                    out += Number(date.day(), static_cast<int>(count));
                } else if (count <= 4) {
                    // Qt numbers the days from Monday 1 to Sunday 7 and the settings' lists start
                    // at Sunday, so % 7 turns Sunday into index 0 and leaves the other days as
                    // they are.
                    const int dow = date.dayOfWeek() % 7;  // Qt: Monday 1 … Sunday 7
                    out += count == 3 ? fs.ShortDayNames[dow] : fs.LongDayNames[dow];
                } else {
                    // Five 'd's expand ShortDateFormat; six or more expand LongDateFormat.
                    AppendDateTime(out, count == 5 ? fs.ShortDateFormat : fs.LongDateFormat, date, time, fs, depth + 1);
                }
                break;
            case 'H': {
                int h = time.hour();
                // Under an am/pm token the hour runs 1 to 12: hour 0 prints 12 and hour 13 prints
                // 1.
                if (UsesTwelveHourClock(format, i + count)) h = h % 12 == 0 ? 12 : h % 12;
                out += Number(h, std::min<int>(static_cast<int>(count), 2));
                break;
            }
            case 'N':
                out += Number(time.minute(), std::min<int>(static_cast<int>(count), 2));
                break;
            case 'S':
                out += Number(time.second(), std::min<int>(static_cast<int>(count), 2));
                break;
            case 'Z':
                out += Number(time.msec(), std::min<int>(static_cast<int>(count), 3));
                break;
            case 'T':
                AppendDateTime(out, count == 1 ? fs.ShortTimeFormat : fs.LongTimeFormat, date, time, fs, depth + 1);
                break;
            case 'C':
                AppendDateTime(out, fs.ShortDateFormat, date, time, fs, depth + 1);
                // The time is added only when it is not midnight, so a date alone prints without a
                // time.
                if (time != QTime(0, 0)) {
                    out += ' ';
                    AppendDateTime(out, fs.LongTimeFormat, date, time, fs, depth + 1);
                }
                // 'c' uses one character, so "cc" writes the whole value twice.
                count = 1;
                break;
            case 'A': {
                const QString rest = format.mid(i);
                const bool pm = time.hour() >= 12;
                if (rest.startsWith("am/pm", Qt::CaseInsensitive)) {
                    // "am/pm" echoes the format's own letters and their case: "AM/PM" writes "AM"
                    // or "PM", and "am/pm" writes "am" or "pm".
                    out += pm ? rest.mid(3, 2) : rest.left(2);
                    count = 5;
                } else if (rest.startsWith("a/p", Qt::CaseInsensitive)) {
                    out += pm ? rest.at(2) : rest.at(0);
                    count = 3;
                } else if (rest.startsWith("ampm", Qt::CaseInsensitive)) {
                    // "ampm" writes the settings' strings instead.
                    out += pm ? fs.TimePMString : fs.TimeAMString;
                    count = 4;
                } else {
                    // An 'a' that starts none of the three forms is copied as written.
                    out += starter;
                    count = 1;
                }
                break;
            }
            case '/':
                // '/' and ':' stand for the settings' separators rather than for themselves.
                out += fs.DateSeparator;
                count = 1;
                break;
            case ':':
                out += fs.TimeSeparator;
                count = 1;
                break;
            case '\'':
            case '"': {
                // Quoted text is copied without its quotes, and an unclosed quote runs to the end:
                // "dd 'de' mmmm" writes "de" between the day and the month name.
                const qsizetype end = format.indexOf(starter, i + 1);
                const qsizetype stop = end < 0 ? format.size() : end;
                out += format.mid(i + 1, stop - i - 1);
                count = stop - i + (end < 0 ? 0 : 1);
                break;
            }
            default:
                // Any other character, letters that are no token included, is copied one at a
                // time.
                out += starter;
                count = 1;
                break;
        }
        i += count;
    }
}

// UTC has no daylight-saving gaps or shifts, so the date and time keep the wall-clock values
// given.
QDateTime NaiveDateTime(const QDate& date, const QTime& time) {
    return QDateTime(date, time, Qt::UTC);
}

// ---- masks ----

struct TMaskSection {
    QString text;
    // Every '0' and '#' before the point; the first of them takes any digits beyond this count.
    int integerPlaceholders = 0;
    int minIntegerDigits = 0;  // placeholders from the first "0" before the point
    int minDecimals = 0;       // "0"s after the point
    int maxDecimals = 0;       // "0"s and "#"s after the point
    // Set by a ',' anywhere before the point; separators are then placed every three digits, not
    // where the commas stand.
    bool thousands = false;
};

// Example: "#,##0.00#" gives 4 integer placeholders with 1 required digit, thousands on, and 2 to
// 3 decimals.
TMaskSection ParseMaskSection(const QString& text) {
    TMaskSection m;
    m.text = text;
    bool afterPoint = false;
    bool zeroSeen = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == '\'' || c == '"') {
            const qsizetype end = text.indexOf(c, i + 1);
            // Quoted text is skipped, so the '0', '#', '.' and ',' inside it are literal.
            i = end < 0 ? text.size() : end;
        } else if (c == '.') {
            afterPoint = true;
        } else if (c == ',' && !afterPoint) {
            m.thousands = true;
        } else if (c == '0' || c == '#') {
            if (afterPoint) {
                ++m.maxDecimals;
                // minDecimals is the position of the last '0', so "0.#0" requires two decimals,
                // the '#' one included.
                if (c == '0') m.minDecimals = m.maxDecimals;
            } else {
                ++m.integerPlaceholders;
                zeroSeen = zeroSeen || c == '0';
                if (zeroSeen) ++m.minIntegerDigits;
            }
        }
    }
    return m;
}

// Splits on ';' outside quotes and keeps the quotes in each section for ApplyMask to remove. The
// result always has at least one section, possibly empty: "0.00;(0.00);'-'" gives three sections.
QStringList SplitMaskSections(const QString& mask) {
    QStringList sections{QString()};
    QChar quote;
    for (const QChar c : mask) {
        if (!quote.isNull()) {
            if (c == quote) quote = QChar();
        } else if (c == '\'' || c == '"') {
            quote = c;
        } else if (c == ';') {
            sections.append(QString());
            continue;
        }
        sections.last() += c;
    }
    return sections;
}

// Digits fill the placeholders from the right: the last integer placeholder takes the units, the
// one before it the tens, and the first takes every higher digit. Example: "#,##0.00" writes
// 1234567.891 as "1.234.567,89" under the Brazilian settings, and "#.##" writes 0.5 as ",5" with
// no integer digit.
QString ApplyMask(const TMaskSection& m, const TDecimal& d, bool withSign, const TFormatSettings& fs) {
    // A value below 1 has no integer digits, so only required '0' placeholders put a zero there.
    QString intDigits = d.exponent > 0 ? IntegerDigits(d) : QString();
    if (intDigits.size() < m.minIntegerDigits) intDigits = intDigits.rightJustified(m.minIntegerDigits, '0');
    const qsizetype significantDecimals = std::max<qsizetype>(0, d.digits.size() - d.exponent);
    // The number of decimals lies between the mask's '0' count and its count of '0's and '#'s,
    // depending on how many significant decimals the value has.
    const int decimals =
        std::max<int>(m.minDecimals, static_cast<int>(std::min<qsizetype>(significantDecimals, m.maxDecimals)));
    const QString fraction = FractionDigits(d, decimals);

    QString out = withSign ? "-" : "";
    const auto emitDigit = [&](qsizetype index) {
        out += intDigits.at(index);
        const qsizetype fromRight = intDigits.size() - 1 - index;
        // A separator follows each digit that has a nonzero multiple of three digits to its right.
        if (m.thousands && fromRight > 0 && fromRight % 3 == 0) out += fs.ThousandSeparator;
    };
    int placeholder = 0;
    int decimal = 0;
    bool afterPoint = false;
    for (qsizetype i = 0; i < m.text.size(); ++i) {
        const QChar c = m.text.at(i);
        if (c == '\'' || c == '"') {
            const qsizetype end = m.text.indexOf(c, i + 1);
            const qsizetype stop = end < 0 ? m.text.size() : end;
            out += m.text.mid(i + 1, stop - i - 1);
            i = stop;
        } else if (c == '.' && !afterPoint) {
            afterPoint = true;
            // The separator is left out when no decimals are shown, so "#.##" writes 3 as "3".
            if (decimals > 0) out += fs.DecimalSeparator;
        } else if (c == ',' && !afterPoint) {
            // thousands separators are placed with the digits
        } else if ((c == '0' || c == '#') && !afterPoint) {
            // The placeholder's digit counts from the right; the first one takes every extra digit.
            const qsizetype position = m.integerPlaceholders - 1 - placeholder;
            const qsizetype index = intDigits.size() - 1 - position;
            if (placeholder == 0) {
                // The first placeholder writes every digit up to its own position. With fewer
                // digits than placeholders it writes none.
                for (qsizetype k = 0; k <= index; ++k) emitDigit(k);
            } else if (index >= 0) {
                emitDigit(index);
            }
            ++placeholder;
        } else if (c == '0' || c == '#') {
            // Placeholders past the chosen count write nothing, which is how '#' drops an absent
            // decimal.
            if (decimal < decimals) out += fraction.at(decimal);
            ++decimal;
        } else {
            // Any other character, a second '.' included, is copied as written.
            out += c;
        }
    }
    return out;
}

}  // namespace

// The month lists start at January and the day lists at Sunday, matching AppendDateTime's indexes.
// LongDateFormat includes a time.
TFormatSettings TFormatSettings::Brazilian() {
    TFormatSettings fs;
    fs.DecimalSeparator = ',';
    fs.ThousandSeparator = '.';
    fs.DateSeparator = '/';
    fs.TimeSeparator = ':';
    fs.ShortDateFormat = "dd/mm/yyyy";
    fs.LongDateFormat = "dd/mm/yyyy hh:nn:ss";
    fs.ShortTimeFormat = "hh:nn";
    fs.LongTimeFormat = "hh:nn:ss";
    fs.TimeAMString = "AM";
    fs.TimePMString = "PM";
    // Two-digit years fall in the 100 years starting 50 years before the current one.
    fs.TwoDigitYearCenturyWindow = 50;
    fs.ShortMonthNames = {"jan", "fev", "mar", "abr", "mai", "jun", "jul", "ago", "set", "out", "nov", "dez"};
    fs.LongMonthNames = {QString::fromUtf8("janeiro"), QString::fromUtf8("fevereiro"), QString::fromUtf8("março"),
                         QString::fromUtf8("abril"),   QString::fromUtf8("maio"),      QString::fromUtf8("junho"),
                         QString::fromUtf8("julho"),   QString::fromUtf8("agosto"),    QString::fromUtf8("setembro"),
                         QString::fromUtf8("outubro"), QString::fromUtf8("novembro"),  QString::fromUtf8("dezembro")};
    fs.ShortDayNames = {"dom", "seg", "ter", "qua", "qui", "sex", QString::fromUtf8("sáb")};
    fs.LongDayNames = {QString::fromUtf8("domingo"),      QString::fromUtf8("segunda-feira"),
                       QString::fromUtf8("terça-feira"),  QString::fromUtf8("quarta-feira"),
                       QString::fromUtf8("quinta-feira"), QString::fromUtf8("sexta-feira"),
                       QString::fromUtf8("sábado")};
    return fs;
}

// One instance per process, built on the first call and returned by reference. A change made
// through it is seen by every later caller that passes FormatSettings().
TFormatSettings& FormatSettings() {
    static TFormatSettings settings = TFormatSettings::Brazilian();
    return settings;
}

QString FloatToStr(double value, const TFormatSettings& fs) {
    // General format with 15 significant digits; the 0 is GeneralText's minimum number of exponent
    // digits, so powers print without padding.
    return FloatToStrF(value, ffGeneral, 15, 0, fs);
}

namespace {

// Shared by double and long double; maxPrecision is the type's limit on significant digits.
template <typename Real>
QString RealToStrF(Real value, int maxPrecision, TFloatFormat format, int precision, int digits,
                   const TFormatSettings& fs) {
    // NaN and the infinities have fixed texts that do not depend on the settings.
    if (std::isnan(value)) return "NAN";
    if (std::isinf(value)) return value < 0 ? "-INF" : "INF";
    precision = std::clamp(precision, 1, maxPrecision);
    TDecimal d = ToDecimal(value, precision);
    // The fixed forms switch to general text when the integer part has more digits than precision:
    // 1e20 at precision 15 prints "1E20" even under ffNumber.
    if (format == ffGeneral || d.exponent > precision) return GeneralText(d, precision, digits, fs);
    digits = std::clamp(digits, 0, 18);
    RoundToDecimals(d, digits);
    // The sign is checked after rounding, so -0.001 with two decimals prints "0,00".
    QString out = d.negative && !d.IsZero() ? "-" : "";
    const QString integer = IntegerDigits(d);
    // Example: 1234.5 under ffNumber with two decimals gives "1234", written "1.234", then ",50".
    // Other formats leave the integer without separators.
    out += format == ffNumber ? WithThousands(integer, fs.ThousandSeparator) : integer;
    if (digits > 0) out += fs.DecimalSeparator + FractionDigits(d, digits);
    return out;
}

}  // namespace

QString FloatToStrF(double value, TFloatFormat format, int precision, int digits, const TFormatSettings& fs) {
    return RealToStrF(value, kMaxPrecision, format, precision, digits, fs);
}

QString ExtendedToStrF(long double value, TFloatFormat format, int precision, int digits, const TFormatSettings& fs) {
    return RealToStrF(value, kMaxExtendedPrecision, format, precision, digits, fs);
}

QString FormatFloat(const QString& mask, double value, const TFormatSettings& fs) {
    // An empty mask, NaN or an infinity prints as FloatToStr does.
    if (mask.isEmpty() || std::isnan(value) || std::isinf(value)) return FloatToStr(value, fs);
    const QStringList sections = SplitMaskSections(mask);
    TMaskSection section = ParseMaskSection(sections.at(0));
    // Rounding comes before the section is chosen, so a value that rounds to zero counts as zero
    // and not as negative.
    TDecimal d = ToDecimal(value, kMaxPrecision);
    RoundToDecimals(d, section.maxDecimals);
    bool withSign = d.negative && !d.IsZero();
    // An absent or empty second section keeps the first, which ApplyMask then precedes with '-'.
    if (withSign && sections.size() > 1 && !sections.at(1).isEmpty()) {
        section = ParseMaskSection(sections.at(1));  // the negative section writes its own sign, if any
        // Rounded again to the negative section's own decimals, and no '-' is added: "(0.00)"
        // writes -1.5 as "(1,50)".
        d = ToDecimal(value, kMaxPrecision);
        RoundToDecimals(d, section.maxDecimals);
        withSign = false;
    }
    // Tested on the value as rounded for the section in use. Example: with "0.00;(0.00);'-'",
    // -0.001 rounds to zero under the first section, skips the negative one and writes "-".
    if (d.IsZero() && sections.size() > 2 && !sections.at(2).isEmpty()) {
        section = ParseMaskSection(sections.at(2));
        withSign = false;
    }
    return ApplyMask(section, d, withSign, fs);
}

bool WholeDoubleToInt64(double value, qint64& result) {
    // -2^63 is a double within the range; 2^63 is the first one beyond it.
    if (!(value >= -9223372036854775808.0 && value < 9223372036854775808.0)) return false;
    // NaN fails both comparisons above and returns false before this cast.
    result = static_cast<qint64>(value);
    return true;
}

qint64 Round(double value) {
    qint64 result = 0;
    if (!WholeDoubleToInt64(std::nearbyint(value), result))
        throw EConvertError(ConversionErrorText(TConversionKind::Integer, QString::number(value)));
    return result;
}

// On failure value is left unchanged; every Try function here writes its output only on success.
bool TryStrToFloat(const QString& text, double& value, const TFormatSettings& fs) {
    QString normalized;
    if (!ScanNumber(text, fs.DecimalSeparator, normalized)) return false;
    bool ok = false;
    const double v = normalized.toDouble(&ok);  // C locale: exact, correctly rounded
    // Text beyond the double range, such as "1e999", fails instead of giving an infinity.
    if (!ok || std::isinf(v)) return false;
    value = v;
    return true;
}

// Scans as TryStrToFloat does, then parses the result as a long double with std::from_chars.
bool TryStrToExtended(const QString& text, long double& value, const TFormatSettings& fs) {
    QString normalized;
    if (!ScanNumber(text, fs.DecimalSeparator, normalized)) return false;
    const QByteArray bytes = normalized.toLatin1();
    long double v = 0;
    // from_chars reads the C locale's form whatever the process locale is.
    const char* first = bytes.constData();
    // from_chars refuses a leading '+', so it is stepped over; from_chars reads a '-' itself.
    if (*first == '+') ++first;
    const auto [end, error] = std::from_chars(first, bytes.constData() + bytes.size(), v);
    // The whole text must be read. An out-of-range result, which sets the error, or an infinity
    // fails.
    if (error != std::errc() || end != bytes.constData() + bytes.size() || std::isinf(v)) return false;
    value = v;
    return true;
}

// Throws EConvertError with the text when the Try version fails; StrToFloat, StrToInt, StrToCurr
// and the date and time readers work the same way with their own kind.
long double StrToExtended(const QString& text, const TFormatSettings& fs) {
    long double value = 0;
    if (!TryStrToExtended(text, value, fs)) throw EConvertError(ConversionErrorText(TConversionKind::Float, text));
    return value;
}

double StrToFloat(const QString& text, const TFormatSettings& fs) {
    double value = 0;
    if (!TryStrToFloat(text, value, fs)) throw EConvertError(ConversionErrorText(TConversionKind::Float, text));
    return value;
}

// Takes an optional sign, then "$" or "0x" in any case for hex, then digits only, with no blanks
// inside and at least one digit. Example: "-$8000000000000000" is the lowest qint64, while
// "$FFFFFFFFFFFFFFFF" fails as above its range.
bool TryStrToInt64(const QString& text, qint64& value) {
    const QString s = text.trimmed();
    qsizetype i = 0;
    bool negative = false;
    if (i < s.size() && (s[i] == u'+' || s[i] == u'-')) negative = s[i++] == u'-';
    int base = 10;
    if (i < s.size() && s[i] == u'$') {
        base = 16;
        ++i;
    } else if (s.mid(i, 2).compare(QLatin1String("0x"), Qt::CaseInsensitive) == 0) {
        base = 16;
        i += 2;
    }
    if (i >= s.size()) return false;
    // 128 bits leave room: the magnitude is at most 2^64 - 1 before it is multiplied by 16 and a
    // digit is added.
    unsigned __int128 magnitude = 0;
    for (; i < s.size(); ++i) {
        const char16_t c = s[i].unicode();
        const int digit = c >= u'0' && c <= u'9'                 ? c - u'0'
                          : base == 16 && c >= u'a' && c <= u'f' ? c - u'a' + 10
                          : base == 16 && c >= u'A' && c <= u'F' ? c - u'A' + 10
                                                                 : -1;
        if (digit < 0) return false;
        magnitude = magnitude * base + digit;
        // Stops as soon as the magnitude passes 2^64 - 1, so long digit strings fail without
        // wrapping.
        if (magnitude > std::numeric_limits<quint64>::max()) return false;
    }
    const __int128 signedValue = negative ? -__int128(magnitude) : __int128(magnitude);
    // Checked in 128 bits, so -2^63 passes while +2^63 fails.
    if (signedValue > std::numeric_limits<qint64>::max() || signedValue < std::numeric_limits<qint64>::min())
        return false;
    value = static_cast<qint64>(signedValue);
    return true;
}

// Parsed as 64 bits, then refused outside int's range rather than truncated.
bool TryStrToInt(const QString& text, int& value) {
    qint64 wide = 0;
    if (!TryStrToInt64(text, wide) || wide < std::numeric_limits<int>::min() || wide > std::numeric_limits<int>::max())
        return false;
    value = static_cast<int>(wide);
    return true;
}

int StrToInt(const QString& text) {
    int value = 0;
    if (!TryStrToInt(text, value)) throw EConvertError(ConversionErrorText(TConversionKind::Integer, text));
    return value;
}

// Any failure, a value out of range included, gives defaultValue.
int StrToIntDef(const QString& text, int defaultValue) {
    int value = 0;
    return TryStrToInt(text, value) ? value : defaultValue;
}

// The value counts ten-thousandths: 15000 prints "1,5", 10000 prints "1" and -12345 prints
// "-1,2345", with trailing zeros of the fraction dropped.
QString CurrToStr(qint64 value, const TFormatSettings& fs) {
    const bool negative = value < 0;
    // Negating in unsigned arithmetic also covers the lowest qint64, whose magnitude a qint64
    // cannot hold.
    const quint64 magnitude = negative ? 0 - static_cast<quint64>(value) : static_cast<quint64>(value);
    QString out = negative ? "-" : "";
    out += QString::number(magnitude / 10000);
    QString fraction = QString::number(magnitude % 10000).rightJustified(4, '0');
    while (fraction.endsWith('0')) fraction.chop(1);
    if (!fraction.isEmpty()) out += fs.DecimalSeparator + fraction;
    return out;
}

bool TryStrToCurr(const QString& text, qint64& value, const TFormatSettings& fs) {
    QString normalized;
    if (!ScanNumber(text, fs.DecimalSeparator, normalized)) return false;
    // Exact: the digits are shifted by the exponent and four decimals, never passed through a double.
    const bool negative = normalized.startsWith('-');
    if (negative || normalized.startsWith('+')) normalized.remove(0, 1);
    int exponent = 0;
    const qsizetype e = normalized.indexOf('e');
    if (e >= 0) {
        bool ok = false;
        exponent = normalized.mid(e + 1).toInt(&ok);
        // Exponents beyond ±40 fail at once, which keeps the zero padding short; any real overflow
        // is caught by the digit count below.
        if (!ok || std::abs(exponent) > 40) return false;
        normalized.truncate(e);
    }
    const qsizetype point = normalized.indexOf('.');
    QString digits = normalized;
    int scale = 0;  // digits after the point
    if (point >= 0) {
        digits.remove(point, 1);
        scale = static_cast<int>(normalized.size() - point - 1);
    }
    // Example: "12,345" has scale 3 and shift 1, so "12345" becomes "123450", 12.345 in
    // ten-thousandths. "1e2" has shift 6 and gives 1000000.
    const int shift = 4 + exponent - scale;  // value × 10^4 = digits × 10^shift
    bool roundUp = false;
    if (shift >= 0) {
        digits += QString(shift, '0');
    } else {
        // Digits past the fourth decimal are cut, and the first digit cut decides, rounding half
        // away from zero: "0,00005" keeps "00000" and rounds up to 1, while "0,00004" gives 0.
        // When keep is below 0 no digit is kept and the rounding digit is dropped.
        const qsizetype keep = digits.size() + shift;
        roundUp = keep >= 0 && keep < digits.size() && digits.at(keep) >= '5';
        digits = keep > 0 ? digits.left(keep) : QString();
    }
    while (digits.size() > 1 && digits.startsWith('0')) digits.remove(0, 1);
    // More than 19 digits cannot fit, and toULongLong rejects the rest of the overflow.
    if (digits.size() > 19) return false;
    bool ok = true;
    quint64 magnitude = digits.isEmpty() ? 0 : digits.toULongLong(&ok);
    if (!ok) return false;
    if (roundUp) ++magnitude;
    // A negative value may reach 2^63, the magnitude of the lowest qint64.
    const quint64 limit =
        negative ? quint64(std::numeric_limits<qint64>::max()) + 1 : std::numeric_limits<qint64>::max();
    if (magnitude > limit) return false;
    value = negative ? static_cast<qint64>(0 - magnitude) : static_cast<qint64>(magnitude);
    return true;
}

qint64 StrToCurr(const QString& text, const TFormatSettings& fs) {
    qint64 value = 0;
    if (!TryStrToCurr(text, value, fs)) throw EConvertError(ConversionErrorText(TConversionKind::Float, text));
    return value;
}

QString DateToStr(const QDate& date, const TFormatSettings& fs) {
    // "ddddd" expands the settings' ShortDateFormat.
    return FormatDateTime("ddddd", date, fs);
}

QString TimeToStr(const QTime& time, const TFormatSettings& fs) {
    // "tt" expands LongTimeFormat; the time is put on DayZero() to form a date-time.
    return FormatDateTime("tt", NaiveDateTime(DayZero(), time), fs);
}

QString DateTimeToStr(const QDateTime& dateTime, const TFormatSettings& fs) {
    // "c" writes the short date, plus the long time unless it is midnight.
    return FormatDateTime("c", dateTime, fs);
}

bool TryStrToDate(const QString& text, QDate& date, const TFormatSettings& fs) {
    TScanner sc{text};
    QDate d;
    // The whole text must be a date; ScanDate has already skipped trailing blanks.
    if (!ScanDate(sc, d, fs) || !sc.AtEnd()) return false;
    date = d;
    return true;
}

QDate StrToDate(const QString& text, const TFormatSettings& fs) {
    QDate date;
    if (!TryStrToDate(text, date, fs)) throw EConvertError(ConversionErrorText(TConversionKind::Date, text));
    return date;
}

bool TryStrToTime(const QString& text, QTime& time, const TFormatSettings& fs) {
    TScanner sc{text};
    QTime t;
    if (!ScanTime(sc, t, fs) || !sc.AtEnd()) return false;
    time = t;
    return true;
}

QTime StrToTime(const QString& text, const TFormatSettings& fs) {
    QTime time;
    if (!TryStrToTime(text, time, fs)) throw EConvertError(ConversionErrorText(TConversionKind::Time, text));
    return time;
}

bool TryStrToDateTime(const QString& text, QDateTime& dateTime, const TFormatSettings& fs) {
    TScanner sc{text};
    QDate date;
    QTime time(0, 0);
    // Reads a date alone or a date followed by a time. When that fails, the text is read again
    // from the start as a time alone and placed on DayZero().
    if (ScanDate(sc, date, fs) && (sc.AtEnd() || (ScanTime(sc, time, fs) && sc.AtEnd()))) {
        dateTime = NaiveDateTime(date, time);
        return true;
    }
    if (!TryStrToTime(text, time, fs)) return false;
    dateTime = NaiveDateTime(DayZero(), time);
    return true;
}

QDateTime StrToDateTime(const QString& text, const TFormatSettings& fs) {
    QDateTime dateTime;
    if (!TryStrToDateTime(text, dateTime, fs))
        throw EConvertError(ConversionErrorText(TConversionKind::DateTime, text));
    return dateTime;
}

QString FormatDateTime(const QString& format, const QDateTime& dateTime, const TFormatSettings& fs) {
    // A missing date or time reads as day zero or midnight, as a date-time value always has both.
    const QDate date = dateTime.date().isValid() ? dateTime.date() : DayZero();
    const QTime time = dateTime.time().isValid() ? dateTime.time() : QTime(0, 0);
    QString out;
    // An empty format means "c".
    AppendDateTime(out, format.isEmpty() ? QStringLiteral("c") : format, date, time, fs, 0);
    return out;
}

QString FormatDateTime(const QString& format, const QDate& date, const TFormatSettings& fs) {
    // A date alone is formatted at midnight.
    return FormatDateTime(format, NaiveDateTime(date, QTime(0, 0)), fs);
}

QString AnsiUpperCase(const QString& text) {
    // Uses Qt's Unicode case mapping, so accented letters change too: "ação" becomes "AÇÃO".
    return text.toUpper();
}

QString AnsiLowerCase(const QString& text) {
    return text.toLower();
}

// Strips every character with a code of 32 or below, spaces and control characters, from both ends
// and nothing else, a set unlike QString::trimmed's whitespace.
QString TrimBlanks(QStringView text) {
    qsizetype first = 0;
    qsizetype last = text.size();
    while (first < last && text[first].unicode() <= ' ') ++first;
    while (last > first && text[last - 1].unicode() <= ' ') --last;
    return text.mid(first, last - first).toString();
}
