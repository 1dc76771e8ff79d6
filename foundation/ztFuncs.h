// foundation/ztFuncs.h — the general routines every part of the program uses: delimited text,
// numbers and dates, SQL literals for generated statements, ini values, files, confirmations,
// printing plain text and the Brazilian taxpayer-number checks. No state between calls.
#pragma once
#include <QString>
#include <QStringList>
#include <QVariant>
#include <stdexcept>

#include "Prompter.h"
#include "PxoValues.h"

class QListWidget;
class QTextEdit;
class QTreeWidget;

// A file that exists could not be opened.
class EFOpenError : public std::runtime_error {
public:
    explicit EFOpenError(const QString& message) : std::runtime_error(message.toStdString()) {}
};

// ---- text and lists ----

// Field n (from 1) of the text split at a one-character separator; "" when n < 1 or the text has
// fewer fields. Consecutive separators give empty fields; a longer separator never matches, so
// the whole text is field 1.
QString ExtractField(const QString& text, int n, const QString& separator);
// Non-overlapping occurrences from a start offset (from 1); 0 when the substring or the text is
// blank. The flag compares without letter case.
int CountOccurrences(const QString& sub, const QString& text, int start = 1, bool caseInsensitive = false);
QString OnlyDigits(const QString& text);          // the digits 0-9, in order
QString OnlyDigitsAndPoint(const QString& text);  // the digits and ".", in order
// The trimmed path with a trailing "/" (paths use "/" here); "" stays "".
QString IncludeBackslash(const QString& path);
// "Jan 5, 2024 10:00:00" → "5/01/2024 10:00:00": the month abbreviations jan feb mar apr mai jun
// jul aug set oct nov dec (English, and Portuguese "mai" and "set") become 01 to 12; other
// months stay as written.
QString NormalizeDateText(const QString& text);
// Appends the files of the folder (blank: the executable's folder) matching the mask (blank:
// every file; "*" and "?" as on Windows, without letter case) as full paths or bare names, in
// the order the file system gives them. True when the list holds an item afterwards.
bool ListFiles(const QString& folder, const QString& mask, QListWidget& list, bool fullPath);
// Deletes the selected top-level items, from the last to the first.
void DeleteSelectedItems(QTreeWidget& list);

// ---- numbers and dates ----

// EConvertError when the ceiling is no 64-bit integer.
qint64 CeilingOf(double value);
// To that many decimals, halves upward for positive values, negative ones truncated toward zero.
// The value is taken with the 15 digits the user sees, so 1.005 gives 1.01.
double HalfUpToDecimals(int decimals, double value);
// Fixed-point text with that many decimals in the user's number format.
QString FloatToFixedText(int decimals, double value);
// At least `width` digits (leading zeros), then cut to its first `width` characters.
QString IntToFixedDigits(qint64 value, int width);
// part × 100 / total as the nearest whole number and "%"; "0%" for a total of 0.
QString PercentText(double total, double part);
// The date (blank text: now) built by the mask's tokens DD, MM, AAAA (year) and "_", in any
// letter case. Any other character stops the mask there: "DDMMAAAA" gives "10122026", "DD/MM/AAAA"
// only "10". A text that is no date in the short date format raises EConvertError.
QString FormatMaskedDate(const QString& mask, const QString& dateText = {});
// The same for HH, MM, SS, MS (the first two digits of the milliseconds) and "_"; a given text is
// read as a date, so its time is midnight.
QString FormatMaskedTime(const QString& mask, const QString& dateText = {});
// The machine's physical memory in whole GiB with two decimals: "16,00 GB"; "" when unknown.
QString MemoryStatusText();
QString MemoryStatusText(quint64 totalBytes);

// ---- SQL literals ----

// A date in the short date format as "'dd.mm.yyyy'"; "null" when the text is no date.
QString DateToSQLLiteral(const QString& dateText);
// An exact decimal's text with a point: 123,45 → "123.45".
QString BcdToSQLText(const Decimal& value);
// The literal of a value: null or invalid → the null text ("NULL" when blank); floating values
// with a point and no thousands separators; exact decimals and currency values the same way,
// digit for digit; integers and booleans as plain text; text in single quotes with inner ones
// doubled; dates, times and date-times with the date format, and in the quote character (doubled
// inside) when quoteDates is set. With blankIsNull, a literal that is blank, or blank once its
// single quotes are removed, becomes the null text.
QString ValueToSQLLiteral(const QVariant& value, bool blankIsNull, const QString& dateFormat,
                          const QString& nullText = "NULL", QChar quote = '\'', bool quoteDates = true);

// ---- ini values and files ----

// With a non-blank section and key, value := the stored text or the default; otherwise value is
// left as it was. A file that is there but cannot be read raises EIniFileException.
void IniReadValue(const QString& iniFile, const QString& section, const QString& key, QString& value,
                  const QString& defaultValue);
// True when written, and true without writing for a blank section or key; false when the file
// cannot be read or written (it is left as it was).
bool IniWriteValue(const QString& iniFile, const QString& section, const QString& key, const QString& value);
// The size in bytes, or in kilobytes rounded up; capped at 2,147,483,647 when asked; -1 when the
// file does not exist. A file that cannot be opened raises EFOpenError.
qint64 FileSizeOf(const QString& fileName, bool inBytes, bool cap);
// True when the file is gone (or was never there).
bool DeleteFileSilently(const QString& fileName);
// True when the file is in the desktop's trash; false leaves it in place.
bool SendToRecycleBin(const QString& fileName);
// Deletes every file of the folder matching the mask, silently. Refuses (false) a folder name
// shorter than 4 characters and any folder outside the program's root folder (a relative folder
// is taken under the root). True otherwise, also when nothing matched; false when a file could
// not be deleted.
bool DeleteFilesByMask(const QString& folder, const QString& mask, const QString& rootFolder);
QString GetTempFolder();                  // with its trailing "/"
QString GetWindowsFolder();               // "": there is none
bool PurgeUrlCache(const QString& text);  // no URL cache of the system to purge: true

// ---- dialogs, printing and forms ----

// A Yes/No confirmation; "Yes" in any letter case makes Yes the default button, anything else
// No. True only for Yes.
bool ConfirmDialog(const QString& message, const QString& defaultButton);
// The button pressed; defaultResult has the focus.
Prompter::Button MessageDialogDefault(const QString& message, Prompter::Kind kind, Prompter::Buttons buttons,
                                      Prompter::Button defaultResult);
// The folder picker, through the prompter: the caller sets Title (and the folder to start in)
// before Execute.
class TBrowseFolderDialog {
public:
    QString Title;
    QString Folder;  // the folder offered, then the one chosen
    // True when a folder was chosen; a cancel leaves Folder as it was.
    bool Execute();
};
// The folder picker with that title; the chosen folder replaces the value, a cancel leaves it.
void BrowseFolder(const QString& title, QString& folder);
// Prints the lines as plain text on the default printer, after the heading and an empty line when
// the heading is not empty. A printing failure shows "Erro durante a impressão". True.
bool PrintLines(const QStringList& lines, const QString& heading);
bool PrintRichEditLines(const QTextEdit& rich, const QString& heading);
// Closes every open window and document window except the main window and the preferences
// dialogs ("fxPreferences", "fzPreferences"). True.
bool CloseForms();

// ---- taxpayer numbers ----

// Valid CPF or CNPJ check digits; a text without digits is valid; digits past the 11th (14th)
// are ignored.
bool IsValidCPF(const QString& text);
bool IsValidCNPJ(const QString& text);
