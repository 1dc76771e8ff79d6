/*
 * Implements the edit boxes' text rules as free functions on strings: a per-kind character filter,
 * digit-driven completion of dates and times, moving a minus sign to the front, and number texts.
 * The number functions first pass the text through Filtered, which keeps the characters a
 * predicate allows and can drop repeated separators. They then convert it with StrToFloat or
 * StrToInt and, for texts, FloatToStrF, all under the process-wide format settings.
 */
#include "EditTexts.h"

#include "FormatSettings.h"

namespace {

constexpr QChar kBackspace = QChar(8);
constexpr QChar kEnter = QChar(13);

QString DigitsOf(const QString& text) {
    QString digits;
    for (const QChar c : text)
        if (c >= '0' && c <= '9') digits += c;
    return digits;
}

// The characters of `text` that `keep` accepts; with `firstSeparatorOnly`, separators after the
// first are dropped.
template <typename Keep>
QString Filtered(const QString& text, Keep keep, QChar separator, bool firstSeparatorOnly) {
    QString out;
    bool seen = false;
    for (const QChar c : text) {
        if (!keep(c)) continue;
        if (c == separator) {
            // With firstSeparatorOnly, "1,2,3" filtered for ',' gives "1,23".
            if (seen && firstSeparatorOnly) continue;
            seen = true;
        }
        out += c;
    }
    return out;
}

bool IsNumberChar(QChar c, QChar separator) {
    // 'E' lets "1E5" through; the order of the kept characters is not checked here, so StrToFloat
    // decides whether they form a number.
    return (c >= '0' && c <= '9') || c == '-' || c == 'E' || c == separator;
}

QString FixedText(double value, int precision) {
    // A negative precision is taken as zero decimals.
    return FloatToStrF(value, ffFixed, 15, qMax(0, precision));
}

}  // namespace

bool EditAcceptsChar(TEditTypes type, QChar c) {
    if (type == etString || c == kBackspace || c == kEnter) return true;
    const bool digit = c >= '0' && c <= '9';
    switch (type) {
        case etInteger:
            return digit || c == '-';
        case etFloat:
            return digit || c == '-' || c == ',' || c == '.';
        case etDate:
        case etTime:
            return digit;
        default:
            return true;
    }
}

QString CompleteDate(const QString& text, const QString& dateFormat, const QDate& today) {
    // Month and year are read at fixed positions of today's text, so dateFormat must put a
    // two-digit day and month first. The separator is the first of '/', '.' or '-' found in that
    // text.
    const QString now = FormatDateTime(dateFormat, today);
    const QString month = now.mid(3, 2);
    const QString year = now.mid(6, 4);
    QString s = "/";
    if (!now.contains('/')) {
        if (now.contains('.'))
            s = ".";
        else if (now.contains('-'))
            s = "-";
    }
    const QString d = DigitsOf(text);
    const QString dayMonth = d.left(2) + s + d.mid(2, 2) + s;
    // With a year YYYY, digits "5" give "05/" plus today's month and year, "053" give
    // "05/03/YYYY", and "05032" give "05/03/YYY2", keeping the year's first three digits.
    switch (d.size()) {
        case 1:
            return "0" + d + s + month + s + year;
        case 2:
            return d + s + month + s + year;
        case 3:
            return d.left(2) + s + "0" + d.mid(2, 1) + s + year;
        case 4:
            return dayMonth + year;
        case 5:
            return dayMonth + year.left(3) + d.mid(4);
        case 6:
            return dayMonth + year.left(2) + d.mid(4);
        case 7:
            return dayMonth + year.left(1) + d.mid(4);
        case 8:
        case 9:
        case 10:
            return dayMonth + d.mid(4, 4);
        default:
            return d;
    }
}

QString CompleteTime(const QString& text, bool timeFull) {
    const QString d = DigitsOf(text);
    const qsizetype n = d.size();
    const QString hh = d.left(2), mm = d.mid(2, 2);
    if (timeFull) {
        // In full form, "9" gives "09:00:00" and "12345" gives "12:34:05".
        if (n == 1) return "0" + d + ":00:00";
        if (n == 2) return d + ":00:00";
        if (n == 3) return hh + ":0" + d.mid(2, 1) + ":00";
        if (n == 4) return hh + ":" + mm + ":00";
        if (n == 5) return hh + ":" + mm + ":0" + d.mid(4, 1);
        if (n >= 6 && n <= 8) return hh + ":" + mm + ":" + d.mid(4, 2);
        return d;
    }
    if (n == 1) return "0" + d + ":00";
    if (n == 2) return d + ":00";
    if (n == 3) return hh + ":0" + d.mid(2, 1);
    // Four to six digits keep only the first four: "123456" gives "12:34". More than six digits
    // come back bare.
    if (n >= 4 && n <= 6) return hh + ":" + mm;
    return d;
}

QString MinusToFront(const QString& text) {
    const qsizetype minus = text.indexOf('-');
    // indexOf gives -1 when there is no minus and 0 when it is already in front; both leave the
    // text as it is. Only the first minus found is moved.
    if (minus < 1) return text;
    QString out = text;
    out.remove(minus, 1);
    return "-" + out;
}

QString DecimalText(const QString& text, int precision, bool everySeparator) {
    const QChar comma = ',';
    const QString kept = Filtered(
        text, [](QChar c) { return IsNumberChar(c, ','); }, comma, !everySeparator);
    // For precision 2, a text with none of the kept characters gives "0,00" without any
    // conversion.
    if (kept.isEmpty()) return "0," + QString(qMax(0, precision), '0');
    const double value = StrToFloat(kept);
    return FixedText(value, precision);
}

QString PointText(const QString& text, int precision) {
    const QChar separator = FormatSettings().DecimalSeparator;
    const QString kept = Filtered(
        text, [separator](QChar c) { return IsNumberChar(c, separator); }, separator, true);
    if (kept.isEmpty()) return "0." + QString(qMax(0, precision), '0');
    // FloatToStrF writes the settings' decimal separator, which is then swapped for '.'. With a
    // comma separator, "1234,5" at precision 2 gives "1234.50".
    return FixedText(StrToFloat(kept), precision).replace(FormatSettings().DecimalSeparator, '.');
}

double NumberOf(const QString& text) {
    const QChar separator = FormatSettings().DecimalSeparator;
    const QString kept = Filtered(
        text, [separator](QChar c) { return IsNumberChar(c, separator); }, separator, false);
    // Every separator is kept here, so a text with two of them reaches StrToFloat as it stands.
    return kept.isEmpty() ? 0 : StrToFloat(kept);
}

int IntegerOf(const QString& text) {
    const QString kept = Filtered(
        text, [](QChar c) { return (c >= '0' && c <= '9') || c == '-'; }, QChar(), false);
    return kept.isEmpty() ? 0 : StrToInt(kept);
}
