// components/EditTexts.h — the text rules of the typed edit boxes, without a widget: which
// characters each kind lets through, the completion of partly typed dates and times, and the
// number texts a box reports.
#pragma once
#include <QChar>
#include <QDate>
#include <QString>

enum TEditTypes { etString, etInteger, etFloat, etDate, etTime };

// Backspace and Enter pass every filter; etString has none. Dates and times take digits only:
// their completion puts the separators in.
bool EditAcceptsChar(TEditTypes type, QChar c);

// The digits of `text` laid out as a date: 1 or 2 digits a day of today's month, 3 or 4 a day and
// month of today's year, 5 to 7 the year's last digits, 8 to 10 a full year. Month and year are
// read at characters 4-5 and 7-10 of today formatted with `dateFormat`, and so is the separator
// ("/", else ".", else "-"). No digits, or more than 10, give the digits alone.
QString CompleteDate(const QString& text, const QString& dateFormat, const QDate& today);
// The digits of `text` laid out as "hh:mm" (or "hh:mm:ss" with `timeFull`), filled with zeros.
QString CompleteTime(const QString& text, bool timeFull);

// "12-" and "1-2" become "-12": a minus sign after the first character goes to the front.
QString MinusToFront(const QString& text);

// The number texts of a box. Each keeps only the characters of its kind and reads the rest with
// the process-wide settings, raising EConvertError when that is no number ("-", "1E").
// The value with a decimal comma and `precision` decimals ("1234,50"); a text without any of the
// kept characters gives "0," and the zeros. Only the first comma counts unless `everySeparator`.
QString DecimalText(const QString& text, int precision, bool everySeparator = false);
// The same value with a decimal point ("1234.50"), for SQL and other locale-free uses.
QString PointText(const QString& text, int precision);
// Digits, minus signs, "E" and every decimal separator, read as a number; no digits give 0.
double NumberOf(const QString& text);
// Digits and minus signs read as an integer; no digits give 0.
int IntegerOf(const QString& text);
