/*
 * Plain routines with no state shared between calls; the helpers in the anonymous namespace feed
 * the public ones. NameFilters serves both ListFiles and DeleteFilesByMask. PointSettings serves
 * the SQL literals, BuildMasked with MaskedDateTime serves both masked formats, and
 * CheckDigitsMatch serves the CPF and CNPJ checks. Confirmations, the folder picker and printing
 * all go through prompter(), and deletions go through DeleteFilePermanently and MoveToTrash.
 */
#include "ztFuncs.h"

#include <sys/sysinfo.h>

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QListWidget>
#include <QMainWindow>
#include <QMdiSubWindow>
#include <QTextDocument>
#include <QTextEdit>
#include <QTreeWidget>
#include <algorithm>
#include <cmath>
#include <limits>

#include "ConversionErrors.h"
#include "FailureCause.h"
#include "FormatSettings.h"
#include "IniFile.h"
#include "PxoUtils.h"
#include "Trash.h"
#include "VersionInfo.h"

namespace {

// Windows masks: "*.*" is every file, and names compare without letter case.
QStringList NameFilters(const QString& mask) {
    const QString m = mask.trimmed();
    // A blank mask or "*.*" becomes "*", because "*.*" would otherwise skip names without a dot.
    return {m.isEmpty() || m == "*.*" ? QStringLiteral("*") : m};
}

bool IsInside(const QString& path, const QString& folder) {
    // The appended "/" keeps a sibling from matching as a prefix: with folder "/a/b", "/a/b/c" is
    // inside but "/a/bc" is not. A folder already ending in "/", such as "/", is used as it
    // stands.
    return path == folder || path.startsWith(folder.endsWith('/') ? folder : folder + "/");
}

// The user's settings with a point for decimals, as SQL literals need.
TFormatSettings PointSettings() {
    TFormatSettings fs = FormatSettings();
    // Only the decimal separator changes; every other field of the user's settings is kept.
    fs.DecimalSeparator = '.';
    return fs;
}

QString TwoDigits(int value) {
    // Pads to at least two digits and never cuts: 5 → "05", 2026 stays "2026".
    return QString::number(value).rightJustified(2, '0');
}

// Reads a mask's tokens into pieces until a character that starts no token.
template <typename Piece>
QString BuildMasked(const QString& mask, const QStringList& tokens, Piece piece) {
    QString out;
    QString token;
    // Characters accumulate until the text equals a token, and then it is emitted and cleared. A
    // character that starts no token is never cleared, so nothing after it can match. With
    // "DD/MM/AAAA", "DD" is emitted, then "/", "/M", "/MM"… never match.
    for (const QChar c : AnsiUpperCase(mask.trimmed())) {
        token += c;
        if (tokens.contains(token)) {
            out += piece(token);
            token.clear();
        }
    }
    return out;
}

QDateTime MaskedDateTime(const QString& dateText) {
    // A blank text gives the local current time. A given text is the date at midnight UTC, so a
    // parse failure of StrToDate reaches the caller.
    if (dateText.trimmed().isEmpty()) return QDateTime::currentDateTime();
    return QDateTime(StrToDate(dateText), QTime(0, 0), Qt::UTC);
}

bool CheckDigitsMatch(const QString& digits, const QList<int>& firstWeights, const QList<int>& secondWeights) {
    const auto checkDigit = [](int sum) {
        // Each check digit is the sum × 10 mod 11, with 10 becoming 0: a sum of 162 gives 1620 %
        // 11 = 3.
        const int d = sum * 10 % 11;
        return d == 10 ? 0 : d;
    };
    const auto digit = [&](qsizetype i) { return digits.at(i).unicode() - '0'; };
    int sum = 0;
    for (qsizetype i = 0; i < firstWeights.size(); ++i) sum += digit(i) * firstWeights.at(i);
    const int first = checkDigit(sum);
    // The second sum begins with the first check digit at weight 2. The second weights cover only
    // the first n digits, and the check digit itself sits at position n.
    sum = first * 2;
    for (qsizetype i = 0; i < secondWeights.size(); ++i) sum += digit(i) * secondWeights.at(i);
    const int second = checkDigit(sum);
    const qsizetype n = firstWeights.size();
    // Only positions n and n + 1 are compared, so any later digits play no part.
    return digit(n) == first && digit(n + 1) == second;
}

bool IsValidTaxpayerNumber(const QString& text, const QList<int>& firstWeights, const QList<int>& secondWeights) {
    // Blank text, and text with no digits at all, count as valid. Too few digits for both check
    // positions is invalid.
    if (text.trimmed().isEmpty()) return true;
    const QString digits = OnlyDigits(text);
    if (digits.isEmpty()) return true;
    if (digits.size() < firstWeights.size() + 2) return false;
    return CheckDigitsMatch(digits, firstWeights, secondWeights);
}

}  // namespace

// ---- text and lists ----

QString ExtractField(const QString& text, int n, const QString& separator) {
    // Field counting starts at 1, so n below 1 can match nothing.
    if (n < 1) return {};
    int counter = 1;
    QString field;
    for (const QChar c : text) {
        // Only a one-character separator is compared. A longer one never matches, so every
        // character joins the current field: ExtractField("a;;b", 3, ";") gives "b", and field 2
        // is "".
        if (separator.size() == 1 && c == separator.at(0)) {
            if (counter == n) return field;
            field.clear();
            ++counter;
        } else {
            field += c;
        }
    }
    // The last field has no separator after it, so it is returned only when the counter ended on
    // n.
    return counter == n ? field : QString();
}

int CountOccurrences(const QString& sub, const QString& text, int start, bool caseInsensitive) {
    const QString s = caseInsensitive ? AnsiLowerCase(sub) : sub;
    const QString t = caseInsensitive ? AnsiLowerCase(text) : text;
    // The blank test runs after lowering, so a substring of spaces only counts 0.
    if (s.trimmed().isEmpty() || t.trimmed().isEmpty()) return 0;
    int count = 0;
    // The start is 1-based and clamped, so 0 or a negative start searches from the beginning.
    qsizetype pos = std::max(start, 1) - 1;
    while ((pos = t.indexOf(s, pos)) >= 0) {
        ++count;
        // Skipping past the whole match makes occurrences non-overlapping: "aa" in "aaaa" counts
        // 2.
        pos += s.size();
    }
    return count;
}

QString OnlyDigits(const QString& text) {
    QString out;
    for (const QChar c : text)
        if (c >= '0' && c <= '9') out += c;
    return out;
}

QString OnlyDigitsAndPoint(const QString& text) {
    QString out;
    for (const QChar c : text)
        if ((c >= '0' && c <= '9') || c == '.') out += c;
    return out;
}

QString IncludeBackslash(const QString& path) {
    const QString p = path.trimmed();
    // Only "/" counts as the trailing separator; a trailing "\" still gets "/" appended.
    return p.isEmpty() || p.endsWith('/') ? p : p + '/';
}

QString NormalizeDateText(const QString& text) {
    static const QStringList kMonths = {"jan", "feb", "mar", "apr", "mai", "jun",
                                        "jul", "aug", "set", "oct", "nov", "dec"};
    // Commas go first, so "Jan 5, 2024 10:00:00" splits at spaces into "Jan", "5", "2024" and
    // "10:00:00". The day is not padded, and missing fields leave empty parts between the
    // separators.
    const QString s = QString(text).remove(',');
    QString month = ExtractField(s, 1, " ");
    const qsizetype index = kMonths.indexOf(AnsiLowerCase(month));
    // A month found at index 0 becomes "01"; an unknown month keeps its written form.
    if (index >= 0) month = TwoDigits(static_cast<int>(index) + 1);
    return ExtractField(s, 2, " ") + "/" + month + "/" + ExtractField(s, 3, " ") + " " + ExtractField(s, 4, " ");
}

bool ListFiles(const QString& folder, const QString& mask, QListWidget& list, bool fullPath) {
    // Items are appended, so the final count also includes items the list held before.
    const QDir dir(folder.trimmed().isEmpty() ? QCoreApplication::applicationDirPath() : folder.trimmed());
    for (const QString& name : dir.entryList(NameFilters(mask), QDir::Files, QDir::Unsorted))
        list.addItem(fullPath ? dir.filePath(name) : name);
    return list.count() > 0;
}

void DeleteSelectedItems(QTreeWidget& list) {
    // Walking backwards keeps the indices of the items still to be checked from shifting. Each
    // taken item is deleted here, because takeTopLevelItem hands it over.
    for (int i = list.topLevelItemCount() - 1; i >= 0; --i)
        if (list.topLevelItem(i)->isSelected()) delete list.takeTopLevelItem(i);
}

// ---- numbers and dates ----

qint64 CeilingOf(double value) {
    qint64 result = 0;
    // NaN, infinities and ceilings outside the 64-bit range fail the conversion and raise with the
    // value's text.
    if (!WholeDoubleToInt64(std::ceil(value), result))
        throw EConvertError(ConversionErrorText(TConversionKind::Integer, QString::number(value)));
    return result;
}

double HalfUpToDecimals(int decimals, double value) {
    const double scale = std::pow(10.0, decimals);
    // Fifteen significant digits remove binary noise: 1.005 × 100 is 100.49999999999999, which
    // reads back as 100.5. Its fraction 0.5 then adds 1, giving 101 / 100 = 1.01.
    double x = QString::number(value * scale, 'g', 15).toDouble();
    // For negatives the fraction is zero or below, so -2.5 stays at trunc -2: truncation toward
    // zero.
    if (x - std::trunc(x) >= 0.5) x += 1;
    return std::trunc(x) / scale;
}

QString FloatToFixedText(int decimals, double value) {
    return FloatToStrF(value, ffFixed, 24, decimals);
}

QString IntToFixedDigits(qint64 value, int width) {
    const QString digits = QString::number(value).remove('-').rightJustified(width, '0');
    // The sign is re-added before cutting. -5 at width 3 pads to "005", becomes "-005" and is cut
    // to "-00"; 12345 at width 3 gives "123"; a negative width gives "".
    return ((value < 0 ? "-" : "") + digits).left(std::max(width, 0));
}

QString PercentText(double total, double part) {
    // Guards the division by zero.
    if (total == 0) return "0%";
    return FormatFloat("0%", part * 100 / total);
}

QString FormatMaskedDate(const QString& mask, const QString& dateText) {
    const QDate date = MaskedDateTime(dateText).date();
    return BuildMasked(mask, {"DD", "MM", "AAAA", "_"}, [&](const QString& token) -> QString {
        if (token == "DD") return TwoDigits(date.day());
        if (token == "MM") return TwoDigits(date.month());
        if (token == "AAAA") return QString::number(date.year());
        return "_";
    });
}

QString FormatMaskedTime(const QString& mask, const QString& dateText) {
    const QTime time = MaskedDateTime(dateText).time();
    return BuildMasked(mask, {"HH", "MM", "SS", "MS", "_"}, [&](const QString& token) -> QString {
        if (token == "HH") return TwoDigits(time.hour());
        if (token == "MM") return TwoDigits(time.minute());
        if (token == "SS") return TwoDigits(time.second());
        // Milliseconds run 0 to 999 and are padded then cut: 7 → "07", 123 → "12".
        if (token == "MS") return TwoDigits(time.msec()).left(2);
        return "_";
    });
}

QString MemoryStatusText() {
    struct sysinfo info {};
    if (sysinfo(&info) != 0) return {};
    // totalram counts units of mem_unit bytes. Widening before the multiply keeps the product in
    // 64 bits.
    return MemoryStatusText(static_cast<quint64>(info.totalram) * info.mem_unit);
}

QString MemoryStatusText(quint64 totalBytes) {
    // 2^30 bytes per GiB, rounded to a whole number: 8,400,000,000 bytes is 7.82 GiB, which gives
    // 8.
    const double gibibytes = HalfUpToDecimals(0, static_cast<double>(totalBytes) / 1073741824.0);
    return FloatToStrF(gibibytes, ffFixed, 15, 2) + " GB";
}

// ---- SQL literals ----

QString DateToSQLLiteral(const QString& dateText) {
    QDate date;
    // This null literal is lower case, unlike the "NULL" default of ValueToSQLLiteral.
    if (!TryStrToDate(dateText, date)) return "null";
    return "'" + FormatDateTime("dd.mm.yyyy", date) + "'";
}

QString BcdToSQLText(const Decimal& value) {
    return value.ToString(PointSettings());
}

QString ValueToSQLLiteral(const QVariant& value, bool blankIsNull, const QString& dateFormat, const QString& nullText,
                          QChar quote, bool quoteDates) {
    const QString nullLiteral = nullText.trimmed().isEmpty() ? QStringLiteral("NULL") : nullText;
    const auto quoteDate = [&](const QString& text) {
        // Each quote character inside is doubled: with ' and "O'x" the result is 'O''x'. Without
        // quoteDates the text is left bare.
        return quoteDates ? quote + QString(text).replace(quote, QString(2, quote)) + quote : text;
    };
    QString result;
    if (!value.isValid() || value.isNull()) {
        result = nullLiteral;
    } else {
        switch (value.typeId()) {
            case QMetaType::Double:
            case QMetaType::Float:
                result = FloatToStr(value.toDouble(), PointSettings());
                break;
            case QMetaType::Bool:
                result = value.toBool() ? "True" : "False";
                break;
            case QMetaType::Int:
            case QMetaType::UInt:
            case QMetaType::Long:
            case QMetaType::ULong:
            case QMetaType::LongLong:
            case QMetaType::ULongLong:
            case QMetaType::Short:
            case QMetaType::UShort:
            case QMetaType::SChar:
            case QMetaType::UChar:
                result = value.toString();
                break;
            case QMetaType::QDate:
                result = quoteDate(FormatDateTime(dateFormat, value.toDate()));
                break;
            case QMetaType::QTime:
                // A bare time is placed on DayZero in UTC, so the date format may carry time
                // parts.
                result = quoteDate(FormatDateTime(dateFormat, QDateTime(DayZero(), value.toTime(), Qt::UTC)));
                break;
            case QMetaType::QDateTime:
                result = quoteDate(FormatDateTime(dateFormat, value.toDateTime()));
                break;
            default:
                // Exact values are written digit for digit: a value read and written back reaches
                // the server unchanged.
                if (value.typeId() == qMetaTypeId<Decimal>()) {
                    result = BcdToSQLText(value.value<Decimal>());
                } else if (value.typeId() == qMetaTypeId<Currency>()) {
                    result = CurrToStr(value.value<Currency>().Raw, PointSettings());
                } else if (value.typeId() == qMetaTypeId<TDateTime>()) {
                    result = quoteDate(FormatDateTime(dateFormat, value.value<TDateTime>().ToDateTime()));
                } else {
                    result = QuotedLiteral(value.toString());
                }
                break;
        }
    }
    // Only single quotes are removed for this test, whatever the quote parameter is. A quoted
    // empty or all-space text therefore becomes the null text.
    if (blankIsNull && (result.trimmed().isEmpty() || QString(result).remove('\'').trimmed().isEmpty()))
        result = nullLiteral;
    return result;
}

// ---- ini values and files ----

void IniReadValue(const QString& iniFile, const QString& section, const QString& key, QString& value,
                  const QString& defaultValue) {
    // With a blank section or key the file is not opened and value is left untouched.
    if (section.trimmed().isEmpty() || key.trimmed().isEmpty()) return;
    value = TIniFile(iniFile).ReadString(section, key, defaultValue);
}

bool IniWriteValue(const QString& iniFile, const QString& section, const QString& key, const QString& value) {
    if (section.trimmed().isEmpty() || key.trimmed().isEmpty()) return true;
    try {
        TIniFile(iniFile).WriteString(section, key, value);
        return true;
    } catch (const EIniFileException&) {
        return false;
    }
}

qint64 FileSizeOf(const QString& fileName, bool inBytes, bool cap) {
    // A missing path or a folder gives -1 before any open is tried.
    if (!QFileInfo(fileName).isFile()) return -1;
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        throw EFOpenError(QString::fromUtf8("Não foi possível abrir o arquivo \"%1\": %2")
                              .arg(fileName, FailureCauses::SystemTextDescribed(file.errorString())));
    qint64 size = file.size();
    // The cap applies before the kilobyte conversion, so a capped size in kilobytes is
    // ceil(2147483647 / 1024) = 2097152.
    if (cap) size = std::min<qint64>(size, std::numeric_limits<qint32>::max());
    // Kilobytes round up: 1500 bytes is 1.46, which gives 2.
    return inBytes ? size : CeilingOf(static_cast<double>(size) / 1024);
}

bool DeleteFileSilently(const QString& fileName) {
    return DeleteFilePermanently(fileName);
}

bool SendToRecycleBin(const QString& fileName) {
    return MoveToTrash(fileName);
}

bool DeleteFilesByMask(const QString& folder, const QString& mask, const QString& rootFolder) {
    const QString name = folder.trimmed();
    // Very short names such as "/" or ".." are refused outright.
    if (name.size() < 4) return false;
    const QString root = QFileInfo(rootFolder).canonicalFilePath();
    // A root that does not exist has no canonical path and refuses the call.
    if (root.isEmpty()) return false;
    // A relative folder resolves under the root and an absolute one stays as given. cleanPath
    // folds "..", so "sub/../.." is caught by the checks below.
    const QString path = QDir::cleanPath(QDir(root).absoluteFilePath(name));
    const QFileInfo info(path);
    // A path that is not a directory gives true inside the root and false outside it.
    if (!info.isDir()) return IsInside(path, root);  // nothing there to delete
    // Links are followed before the check, so none leads the deletion out of the root.
    const QString target = info.canonicalFilePath();
    if (!IsInside(target, root)) return false;
    const QDir dir(target);
    bool all = true;
    // QDir::System adds special entries such as FIFOs, sockets and device files to the regular
    // files.
    for (const QString& file : dir.entryList(NameFilters(mask), QDir::Files | QDir::System))
        all = DeleteFileSilently(dir.filePath(file)) && all;
    return all;
}

QString GetTempFolder() {
    return QDir::tempPath() + "/";
}

QString GetWindowsFolder() {
    return {};
}

bool PurgeUrlCache(const QString&) {
    return true;
}

// ---- dialogs, printing and forms ----

bool ConfirmDialog(const QString& message, const QString& defaultButton) {
    // The comparison is against the upper-cased text, so "yes" and "Yes" both focus Yes.
    const Prompter::Button focused = AnsiUpperCase(defaultButton) == "YES" ? Prompter::Yes : Prompter::No;
    return MessageDialogDefault(message, Prompter::Confirmation, Prompter::Yes | Prompter::No, focused) ==
           Prompter::Yes;
}

Prompter::Button MessageDialogDefault(const QString& message, Prompter::Kind kind, Prompter::Buttons buttons,
                                      Prompter::Button defaultResult) {
    return prompter().ask(kind, message, buttons, defaultResult);
}

bool TBrowseFolderDialog::Execute() {
    const QString chosen = prompter().folderName(Title, Folder);
    // An empty name from the picker is taken as a cancel, and Folder keeps the folder offered.
    if (chosen.isEmpty()) return false;
    Folder = chosen;
    return true;
}

void BrowseFolder(const QString& title, QString& folder) {
    // Aggregate order: Title first, then the starting Folder.
    TBrowseFolderDialog dialog{title, folder};
    if (dialog.Execute()) folder = dialog.Folder;
}

bool PrintLines(const QStringList& lines, const QString& heading) {
    QStringList page;
    if (!heading.isEmpty()) page << heading << QString();
    page << lines;
    QTextDocument document;
    // A fixed-width font keeps columns of the plain text aligned.
    document.setDefaultFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    document.setPlainText(page.join('\n'));
    if (!prompter().print(VersionInfo::ProductName(), document))
        prompter().error(QString::fromUtf8("Erro durante a impressão"));
    return true;
}

bool PrintRichEditLines(const QTextEdit& rich, const QString& heading) {
    const QString text = rich.toPlainText();
    // Splitting "" would give one empty line, so empty text prints no lines.
    return PrintLines(text.isEmpty() ? QStringList() : text.split('\n'), heading);
}

bool CloseForms() {
    static const QStringList kKeptOpen = {"fxPreferences", "fzPreferences"};
    const auto closes = [](const QWidget* w) { return w->isVisible() && !kKeptOpen.contains(w->objectName()); };
    for (QWidget* w : QApplication::allWidgets()) {
        // A document window is judged by the name and visibility of its inner widget when it has
        // one.
        if (auto* sub = qobject_cast<QMdiSubWindow*>(w); sub && closes(sub->widget() ? sub->widget() : sub))
            sub->close();
    }
    for (QWidget* w : QApplication::topLevelWidgets()) {
        const Qt::WindowType type = w->windowType();
        // Only plain windows and dialogs that are not main windows close; popups, tool tips and
        // the main window stay.
        if ((type == Qt::Window || type == Qt::Dialog) && !qobject_cast<QMainWindow*>(w) && closes(w)) w->close();
    }
    return true;
}

// ---- taxpayer numbers ----

bool IsValidCPF(const QString& text) {
    // Nine first weights make eleven digits: nine, then two check digits.
    return IsValidTaxpayerNumber(text, {10, 9, 8, 7, 6, 5, 4, 3, 2}, {11, 10, 9, 8, 7, 6, 5, 4, 3});
}

bool IsValidCNPJ(const QString& text) {
    // Twelve first weights make fourteen digits: twelve, then two check digits.
    return IsValidTaxpayerNumber(text, {5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2}, {6, 5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3});
}
