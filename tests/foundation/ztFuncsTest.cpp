/*
 * Unit tests for the ztFuncs helpers: splitting and counting text, rounding and fixed-width
 * numbers, masked dates, SQL literals, taxpayer number checks, ini and file operations, and the
 * dialog, printing and form helpers. Value tests run under a fixture that first loads the
 * Brazilian format settings, which is why expected texts carry a decimal comma. Dialog tests also
 * install a ScriptedPrompter, so messages, folder pickers and print jobs are recorded and answered
 * from queued answers instead of being shown. File tests work only inside QTemporaryDir folders.
 * Most tests loop over a table of cases and stream the input into each failure message.
 */
#include <gtest/gtest.h>

#include <QDialog>
#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QTreeWidget>

#include "FormatSettings.h"
#include "Prompter.h"
#include "QtPrinters.h"
#include "ztFuncs.h"

namespace {

// Creates or truncates path with size bytes of 'x'; an ASSERT here returns only from this helper,
// so the calling test goes on with a recorded failure.
void WriteFile(const QString& path, qint64 size = 1) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
    f.write(QByteArray(size, 'x'));
}

class ztFuncsValues : public ::testing::Test {
protected:
    // Runs before every value test, so number and size texts such as "1234,50" and "16,00 GB" use
    // the Brazilian comma.
    void SetUp() override { FormatSettings() = TFormatSettings::Brazilian(); }
};

class ztFuncsDialogs : public ztFuncsValues {
protected:
    ScriptedPrompter scripted;
    // Declared after scripted, so it is built after the prompter it refers to and destroyed before
    // it.
    ScopedPrompter installed{scripted};
};

}  // namespace

// ---- text ----

TEST(ztFuncs, ExtractField) {
    struct Case {
        QString text;
        int n;
        QString separator;
        QString field;
    };
    // Fields are numbered from 1; a number of zero, below zero or past the end gives empty text,
    // and adjacent separators hold an empty field, so in "a;;b" field 2 is "" and field 3 is "b".
    // With the two-character separator the cases expect the whole text as field 1, and with no
    // separator the text comes back whole.
    const Case cases[] = {
        {"a|b|c", 1, "|", "a"}, {"a|b|c", 3, "|", "c"}, {"a|b|c", 4, "|", ""}, {"a|b|c", 0, "|", ""},
        {"a|b|c", -1, "|", ""}, {"a;;b", 2, ";", ""},   {"a;;b", 3, ";", "b"}, {"a||b", 1, "||", "a||b"},
        {"a||b", 2, "||", ""},  {"", 1, "|", ""},       {"a|", 2, "|", ""},    {"x", 1, "", "x"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ExtractField(c.text, c.n, c.separator), c.field) << c.text.toStdString() << " #" << c.n;
}

TEST(ztFuncs, CountOccurrences) {
    struct Case {
        QString sub;
        QString text;
        int start;
        bool caseInsensitive;
        int count;
    };
    // start is a 1-based position: from 3 in "a;b;c" only "b;c" is searched, giving 1. "aa" in
    // "aaaa" gives 2, so a match is not counted again from inside itself. The case-insensitive
    // flag must also fold the accented capitals in "ÇÃO".
    const Case cases[] = {
        {";", "a;b;c", 1, false, 2}, {"aa", "aaaa", 1, false, 2},
        {" ", "a b c", 1, false, 0}, {"ABC", "abc", 1, false, 0},
        {"ABC", "abc", 1, true, 1},  {";", "", 1, false, 0},
        {";", "a;b;c", 3, false, 1}, {QString::fromUtf8("ÇÃO"), QString::fromUtf8("ação"), 1, true, 1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CountOccurrences(c.sub, c.text, c.start, c.caseInsensitive), c.count)
            << c.sub.toStdString() << " in " << c.text.toStdString();
}

TEST(ztFuncs, DigitsAndPaths) {
    EXPECT_EQ(OnlyDigits(" 529.982.247-25 "), "52998224725");
    EXPECT_EQ(OnlyDigits(QString::fromUtf8("١٢3")), "3");  // other scripts' digits are not decimal digits here
    // Keeps digits and '.', so the leading letter and the "-x" tail are dropped.
    EXPECT_EQ(OnlyDigitsAndPoint("v3.0.11-x"), "3.0.11");
    // Surrounding spaces are trimmed before one '/' is appended, so a text that already ends in
    // '/' gains no second slash and blank text stays empty.
    EXPECT_EQ(IncludeBackslash("  /home/ana/Perfis  "), "/home/ana/Perfis/");
    EXPECT_EQ(IncludeBackslash("/home/ana/Perfis/ "), "/home/ana/Perfis/");
    EXPECT_EQ(IncludeBackslash("   "), "");
}

TEST(ztFuncs, NormalizeDateText) {
    // The month abbreviation becomes a two-digit number and the order becomes day/month/year.
    // English and Portuguese abbreviations are both read, in any case, and the day keeps its
    // single digit while January becomes 01.
    EXPECT_EQ(NormalizeDateText("Jan 5, 2024 10:00:00"), "5/01/2024 10:00:00");
    EXPECT_EQ(NormalizeDateText("set 7, 2023 08:30:00"), "7/09/2023 08:30:00");
    EXPECT_EQ(NormalizeDateText("MAI 1, 2023 00:00:00"), "1/05/2023 00:00:00");
    EXPECT_EQ(NormalizeDateText("Dec 31, 1999 23:59:59"), "31/12/1999 23:59:59");
    EXPECT_EQ(NormalizeDateText("May 1, 2023 00:00:00"), "1/May/2023 00:00:00");  // not in the list
}

// ---- numbers and dates ----

TEST_F(ztFuncsValues, Numbers) {
    // Rounds toward positive infinity: 2.93 gives 3 and -1.5 gives -1.
    EXPECT_EQ(CeilingOf(2.93), 3);
    EXPECT_EQ(CeilingOf(3.0), 3);
    EXPECT_EQ(CeilingOf(-1.5), -1);
    // The lower bound holds because -2^63 is exactly a double, while 2^63 is one past the largest
    // qint64 and is refused below.
    EXPECT_EQ(CeilingOf(-9223372036854775808.0), std::numeric_limits<qint64>::min());
    // No whole 64-bit number: refused, never cast.
    for (const double value : {std::nan(""), HUGE_VAL, -HUGE_VAL, 9223372036854775808.0, -1e19})
        EXPECT_THROW(CeilingOf(value), EConvertError) << value;

    struct Half {
        int decimals;
        double value;
        double result;
    };
    // 1.005 is stored as slightly less than 1.005 in binary, yet the case expects it to round up
    // to 1.01.
    const Half halves[] = {{0, 15.5, 16},  {0, 15.49, 15},   {2, 1.005, 1.01},
                           {1, 2.25, 2.3}, {1, -1.26, -1.2}, {0, 0, 0}};
    // EXPECT_DOUBLE_EQ allows a few units in the last place, so a result such as 1.01 need not
    // match bit for bit.
    for (const auto& c : halves) EXPECT_DOUBLE_EQ(HalfUpToDecimals(c.decimals, c.value), c.result) << c.value;

    // 2.5 at zero decimals gives "3", so the half rounds up, and the comma comes from the settings
    // the fixture loaded.
    EXPECT_EQ(FloatToFixedText(2, 1234.5), "1234,50");
    EXPECT_EQ(FloatToFixedText(0, 2.5), "3");
    // Pads with leading zeros to the width; a longer number keeps only its leading characters, and
    // width zero gives empty text.
    EXPECT_EQ(IntToFixedDigits(7, 3), "007");
    EXPECT_EQ(IntToFixedDigits(12345, 3), "123");  // cut to the width
    EXPECT_EQ(IntToFixedDigits(-5, 3), "-00");
    EXPECT_EQ(IntToFixedDigits(5, 0), "");
}

TEST_F(ztFuncsValues, PercentText) {
    // The first argument is the total and the second the part done: 45 of 200 is 22.5%, which
    // rounds to "23%", and 1 of 3 is 33.3%, which gives "33%". A zero total yields "0%" rather
    // than a division by zero.
    EXPECT_EQ(PercentText(200, 45), "23%");
    EXPECT_EQ(PercentText(3, 1), "33%");
    EXPECT_EQ(PercentText(100, 100), "100%");
    EXPECT_EQ(PercentText(0, 45), "0%");  // no total: nothing done yet
    EXPECT_EQ(PercentText(0, 0), "0%");
}

TEST_F(ztFuncsValues, MaskedDatesAndTimes) {
    struct Case {
        QString mask;
        QString text;
    };
    // DD, MM and AAAA are replaced in either case, and '_' is copied between them. A '/' ends the
    // mask, and spaces around the mask are dropped.
    const Case dates[] = {
        {"DDMMAAAA", "10122026"}, {"ddmmaaaa", "10122026"}, {"AAAA_MM_DD", "2026_12_10"},
        {"DD/MM/AAAA", "10"},  // a separator stops the mask
        {"  DD  ", "10"},
    };
    for (const auto& c : dates) EXPECT_EQ(FormatMaskedDate(c.mask, "10/12/2026"), c.text) << c.mask.toStdString();
    EXPECT_EQ(FormatMaskedTime("HHMMSS", "10/12/2026"), "000000");  // a given text is a date: midnight
    EXPECT_EQ(FormatMaskedTime("HH_MM_SS_MS", "10/12/2026"), "00_00_00_00");
    // Blank text formats the current date, so only the length is stable enough to check.
    EXPECT_EQ(FormatMaskedDate("AAAAMMDD", "").size(), 8);  // blank: today
    // A day that February does not have throws instead of rolling into the next month.
    EXPECT_THROW(FormatMaskedDate("DDMMAAAA", "31/02/2026"), EConvertError);
}

TEST_F(ztFuncsValues, MemoryStatusText) {
    // Bytes are turned into GiB and rounded to a whole number before being printed with two
    // decimals: 17066229760 / 1073741824 ≈ 15.89, giving "16,00 GB".
    EXPECT_EQ(MemoryStatusText(17066229760ULL), "16,00 GB");
    EXPECT_EQ(MemoryStatusText(8ULL * 1073741824), "8,00 GB");
    EXPECT_EQ(MemoryStatusText(1610612736ULL), "2,00 GB");  // 1.5 GiB: halves upward
    // With no argument the machine's own memory is read, so only the suffix can be checked.
    EXPECT_TRUE(MemoryStatusText().endsWith(",00 GB"));
}

// ---- SQL literals ----

TEST_F(ztFuncsValues, DateAndBcdLiterals) {
    // A day/month/year text becomes a quoted, dotted literal with a one-digit day and month padded
    // to two. Unreadable or empty text gives the bare word null.
    EXPECT_EQ(DateToSQLLiteral("31/12/2023"), "'31.12.2023'");
    EXPECT_EQ(DateToSQLLiteral("5/1/2024"), "'05.01.2024'");
    EXPECT_EQ(DateToSQLLiteral("xx"), "null");
    EXPECT_EQ(DateToSQLLiteral(""), "null");
    // Decimal holds digits and a scale: 12345 at scale 2 is 123.45, -5 at scale 3 gains leading
    // zeros as -0.005, and trailing fraction zeros are dropped, so 1050 at scale 2 is 10.5.
    EXPECT_EQ(BcdToSQLText(Decimal{12345, 2}), "123.45");
    EXPECT_EQ(BcdToSQLText(Decimal{-5, 3}), "-0.005");
    EXPECT_EQ(BcdToSQLText(Decimal{1050, 2}), "10.5");
    EXPECT_EQ(BcdToSQLText(Decimal{42, 0}), "42");
}

TEST_F(ztFuncsValues, ValueToSQLLiteral) {
    // "nn" and "zzz" give minutes and milliseconds, as the expected "10:05:03:007" shows.
    const QString dateFormat = "dd.mm.yyyy hh:nn:ss:zzz";
    struct Case {
        QVariant value;
        bool blankIsNull;
        QString literal;
    };
    // Strings are single-quoted with inner quotes doubled, and bools print as True. An invalid or
    // null variant gives NULL, and with blankIsNull set, empty text, spaces or a bare pair of
    // quotes also give NULL.
    const Case cases[] = {
        {1234.5, false, "1234.5"},  // a point whatever the user's separator
        {QVariant(1.0e20), false, "1E20"},
        {42, false, "42"},
        {QVariant(qint64(-9000000000)), false, "-9000000000"},
        {true, false, "True"},
        {"O'Neil", false, "'O''Neil'"},
        {QVariant(), false, "NULL"},
        {QVariant::fromValue(nullptr), false, "NULL"},
        {"", false, "''"},
        {"", true, "NULL"},
        {"   ", true, "NULL"},
        {"''", true, "NULL"},
        {QDateTime(QDate(2023, 12, 31), QTime(10, 5, 3, 7)), false, "'31.12.2023 10:05:03:007'"},
        // exact values keep every digit, which a double would not
        {QVariant::fromValue(Decimal{1234567890123456789, 4}), false, "123456789012345.6789"},
        {QVariant::fromValue(Decimal{-5, 3}), false, "-0.005"},
        {QVariant::fromValue(Currency::FromRaw(9223372036854775807)), false, "922337203685477.5807"},
        {QVariant::fromValue(TDateTime(QDate(2023, 12, 31), QTime(10, 5, 3, 7))), false, "'31.12.2023 10:05:03:007'"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ValueToSQLLiteral(c.value, c.blankIsNull, dateFormat), c.literal) << c.value.toString().toStdString();

    // The fourth argument replaces NULL for null values, but a blank replacement falls back to
    // NULL.
    EXPECT_EQ(ValueToSQLLiteral(QVariant(), false, dateFormat, "  "), "NULL");  // a blank null text is NULL
    EXPECT_EQ(ValueToSQLLiteral(QVariant(), false, dateFormat, "<null>"), "<null>");
    // The fifth argument picks the quote character and the sixth turns quoting on. Any quote
    // character inside the formatted text is doubled, as the next case shows.
    EXPECT_EQ(ValueToSQLLiteral(QDate(2023, 12, 31), false, "dd.mm.yyyy", "NULL", '"', true), "\"31.12.2023\"");
    EXPECT_EQ(ValueToSQLLiteral(QDate(2023, 12, 31), false, "dd'\"'mm", "NULL", '"', true), "\"31\"\"12\"");
    EXPECT_EQ(ValueToSQLLiteral(QDate(2023, 12, 31), false, "dd.mm.yyyy", "NULL", '\'', false), "31.12.2023");
    EXPECT_EQ(ValueToSQLLiteral(QTime(8, 5, 9), false, "hh:mm:ss"), "'08:05:09'");
}

// ---- taxpayer numbers ----

TEST(ztFuncs, TaxpayerNumbers) {
    struct Case {
        QString text;
        bool cpf;
        bool cnpj;
    };
    // Punctuation and surrounding spaces are ignored before the check digits are tested; changing
    // the last digit by one fails. Text with no digits at all, empty included, passes both checks.
    const Case cases[] = {
        {"  529.982.247-25 ", true, false},
        {"529.982.247-24", false, false},
        {"52998224725", true, false},
        {"5299822472", false, false},  // too short
        {"11.222.333/0001-81", false, true},
        {"11.222.333/0001-82", false, false},
        {"11222333000181", false, true},
        {"", true, true},
        {"abc", true, true},              // no digits
        {"111.111.111-11", true, false},  // one repeated digit is accepted
    };
    // Each text goes through both validators, so a valid CPF must also fail as a CNPJ and the
    // other way round.
    for (const auto& c : cases) {
        EXPECT_EQ(IsValidCPF(c.text), c.cpf) << c.text.toStdString();
        EXPECT_EQ(IsValidCNPJ(c.text), c.cnpj) << c.text.toStdString();
    }
}

// ---- ini values and files ----

TEST(ztFuncsFiles, IniValues) {
    QTemporaryDir dir;
    const QString ini = dir.filePath("emails.ini");
    EXPECT_TRUE(IniWriteValue(ini, "Conta 1", "Servidor SMTP", "smtp.example.com"));
    EXPECT_TRUE(IniWriteValue(ini, "  ", "k", "v"));  // nothing written
    QString value = "untouched";
    // Section and key are matched regardless of case.
    IniReadValue(ini, "conta 1", "servidor smtp", value, "");
    EXPECT_EQ(value, "smtp.example.com");
    IniReadValue(ini, "Conta 1", "Porta", value, "587");
    EXPECT_EQ(value, "587");
    value = "untouched";
    // A blank key leaves the output untouched, without even applying the default.
    IniReadValue(ini, "Conta 1", " ", value, "default");
    EXPECT_EQ(value, "untouched");
    // Writing into a folder that does not exist fails instead of creating it.
    EXPECT_FALSE(IniWriteValue(dir.filePath("no/such/folder.ini"), "S", "K", "V"));
}

TEST(ztFuncsFiles, FileSizeOf) {
    QTemporaryDir dir;
    const QString file = dir.filePath("a.bin");
    WriteFile(file, 3000);
    // The second argument asks for bytes and the third for the cap. 3000 bytes is 3000 / 1024 ≈
    // 2.93 KB, which is rounded up to 3.
    EXPECT_EQ(FileSizeOf(file, true, false), 3000);
    EXPECT_EQ(FileSizeOf(file, false, false), 3);  // kilobytes, a fraction counts whole
    // A missing file gives -1 rather than throwing.
    EXPECT_EQ(FileSizeOf(dir.filePath("missing"), true, false), -1);
    WriteFile(file, 2048);
    EXPECT_EQ(FileSizeOf(file, false, true), 2);

    // Past 2 GiB the cap holds the size at 2,147,483,647 (a sparse file takes no room).
    const QString big = dir.filePath("big.fbk");
    WriteFile(big);
    ASSERT_TRUE(QFile::resize(big, 3000000000LL));
    EXPECT_EQ(FileSizeOf(big, true, false), 3000000000LL);
    EXPECT_EQ(FileSizeOf(big, true, true), 2147483647);
    // The capped size in kilobytes is 2147483647 / 1024 ≈ 2097151.999, rounded up to 2097152.
    EXPECT_EQ(FileSizeOf(big, false, true), 2097152);

    // With only owner-write permission the file cannot be read, and FileSizeOf is expected to
    // throw rather than return -1.
    ASSERT_TRUE(QFile::setPermissions(file, QFileDevice::WriteOwner));
    QFile probe(file);
    if (!probe.open(QIODevice::ReadOnly)) {  // root reads it all the same
        EXPECT_THROW(FileSizeOf(file, true, false), EFOpenError);
    }
}

TEST(ztFuncsFiles, DeleteFilesByMaskStaysInsideTheRoot) {
    QTemporaryDir root, outside;
    ASSERT_TRUE(QDir(root.path()).mkdir("Perfis"));
    const QString perfis = root.filePath("Perfis");
    // The mask is expected to take fTabelas.txt, fTabelasX.txt and the uppercase FTABELAS2.TXT,
    // but neither fOutro.txt nor the .ini file.
    for (const char* name : {"fTabelas.txt", "fTabelasX.txt", "FTABELAS2.TXT", "fOutro.txt", "fTabelas.ini"})
        WriteFile(perfis + "/" + name);
    // A same-named file outside the root proves that nothing outside it is touched.
    WriteFile(outside.filePath("fTabelas.txt"));
    ASSERT_TRUE(QFile::link(outside.path(), perfis + "/link"));

    EXPECT_TRUE(DeleteFilesByMask(perfis, "fTabelas*.txt", root.path()));
    EXPECT_EQ(QDir(perfis).entryList(QDir::Files | QDir::NoDotAndDotDot, QDir::Name),
              (QStringList{"fOutro.txt", "fTabelas.ini"}));

    // Each refused folder returns false: an absolute path outside the root, a "../.." climb out, a
    // link leading out, and a system folder.
    EXPECT_FALSE(DeleteFilesByMask(outside.path(), "*.txt", root.path()));
    EXPECT_FALSE(DeleteFilesByMask(perfis + "/../../" + QFileInfo(outside.path()).fileName(), "*", root.path()));
    EXPECT_FALSE(DeleteFilesByMask(perfis + "/link", "*.txt", root.path()));  // a link leading out
    EXPECT_FALSE(DeleteFilesByMask("/tmp", "*", root.path()));
    EXPECT_FALSE(DeleteFilesByMask(" C:\\ ", "*", root.path()));  // shorter than 4 characters
    EXPECT_TRUE(QFile::exists(outside.filePath("fTabelas.txt")));

    // A relative folder is resolved against the root.
    EXPECT_TRUE(DeleteFilesByMask("Perfis/", "*.ini", root.path()));  // relative to the root
    EXPECT_FALSE(QFile::exists(perfis + "/fTabelas.ini"));
    // A folder that does not exist counts as success, with nothing deleted.
    EXPECT_TRUE(DeleteFilesByMask("Perfis/None", "*", root.path()));  // nothing there
    WriteFile(perfis + "/sem-extensao");
    EXPECT_TRUE(DeleteFilesByMask(perfis, "*.*", root.path()));  // every file, as on Windows
    EXPECT_EQ(QDir(perfis).entryList(QDir::Files), QStringList{});
}

TEST(ztFuncsFiles, DeletingAndTrash) {
    QTemporaryDir dir, home;
    const QByteArray previousHome = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", home.path().toUtf8());  // a trash of the test's own, not the user's
    // Restores the caller's XDG_DATA_HOME however the test leaves this scope.
    const auto restore = qScopeGuard([&] { qputenv("XDG_DATA_HOME", previousHome); });
    const QString file = dir.filePath("perfil.ini");
    WriteFile(file);
    EXPECT_TRUE(DeleteFileSilently(file));
    EXPECT_FALSE(QFile::exists(file));
    WriteFile(file);
    // A trash may not be available, so either result is accepted as long as the file's presence
    // agrees with it.
    if (SendToRecycleBin(file)) {
        EXPECT_FALSE(QFile::exists(file));
    } else {
        EXPECT_TRUE(QFile::exists(file));
    }
    EXPECT_TRUE(GetTempFolder().endsWith('/'));
    EXPECT_EQ(GetWindowsFolder(), "");
    EXPECT_TRUE(PurgeUrlCache("http://"));
}

TEST(ztFuncsFiles, ListFilesAppends) {
    QTemporaryDir dir;
    WriteFile(dir.filePath("a.txt"));
    WriteFile(dir.filePath("b.TXT"));
    WriteFile(dir.filePath("c.ini"));
    QListWidget list;
    list.addItem("kept");
    // Matches are appended after the item already there, and the mask matches regardless of case,
    // so b.TXT is listed too.
    EXPECT_TRUE(ListFiles(dir.path(), "*.txt", list, false));
    QStringList items;
    for (int i = 0; i < list.count(); ++i) items << list.item(i)->text();
    ASSERT_EQ(items.size(), 3);
    EXPECT_EQ(items[0], "kept");
    EXPECT_TRUE(items.contains("a.txt") && items.contains("b.TXT"));

    QListWidget full;
    // The last argument set to true lists full paths instead of bare names.
    EXPECT_TRUE(ListFiles(dir.path(), "c.*", full, true));
    EXPECT_EQ(full.item(0)->text(), dir.filePath("c.ini"));
    QListWidget none;
    // Finding no match returns false.
    EXPECT_FALSE(ListFiles(dir.path(), "*.xml", none, true));
}

// ---- dialogs, printing and forms ----

TEST_F(ztFuncsDialogs, ConfirmDialogDefaultButton) {
    struct Case {
        QString defaultText;
        Prompter::Button focused;
    };
    // Only "yes" in any case focuses Yes; any other text, empty and "Sim" included, focuses No.
    const Case cases[] = {{"Yes", Prompter::Yes}, {"yes", Prompter::Yes}, {"YES", Prompter::Yes},
                          {"No", Prompter::No},   {"", Prompter::No},     {"Sim", Prompter::No}};
    for (const auto& c : cases) {
        // Queued afresh before each call so that every dialog is answered Yes.
        scripted.answers = {Prompter::Yes};
        EXPECT_TRUE(ConfirmDialog("Confirma?", c.defaultText));
        const Prompter::Message& shown = scripted.messages.back();
        EXPECT_EQ(shown.defaultButton, c.focused) << c.defaultText.toStdString();
        EXPECT_EQ(shown.kind, Prompter::Confirmation);
        EXPECT_EQ(shown.title, QString::fromUtf8("Confirmação"));
        EXPECT_EQ(shown.buttons, Prompter::Yes | Prompter::No);
    }
    scripted.answers = {Prompter::No};
    EXPECT_FALSE(ConfirmDialog("Excluir?", "Yes"));
    // No answer is left queued at this point, and the call is expected to return its default
    // button, Cancel.
    EXPECT_EQ(MessageDialogDefault("?", Prompter::Warning, Prompter::Ok | Prompter::Cancel, Prompter::Cancel),
              Prompter::Cancel);
    EXPECT_EQ(scripted.messages.back().title, "Aviso");
}

TEST_F(ztFuncsDialogs, BrowseFolderKeepsTheValueOnCancel) {
    QString folder = "/opt/firebird";
    scripted.pickerAnswers = {"/usr/lib/firebird"};
    // An answered picker replaces the folder. The next call has no queued answer and counts as
    // cancelled, so the folder stays; that second picker opened at the folder chosen by the first.
    BrowseFolder("Selecione a pasta", folder);
    EXPECT_EQ(folder, "/usr/lib/firebird");
    BrowseFolder("Selecione a pasta", folder);  // cancelled
    EXPECT_EQ(folder, "/usr/lib/firebird");
    EXPECT_EQ(scripted.pickers[1].title, "Selecione a pasta");
    EXPECT_EQ(scripted.pickers[1].path, "/usr/lib/firebird");
    EXPECT_EQ(scripted.pickers[1].kind, ScriptedPrompter::Picker::Folder);

    // Execute returns false and keeps Folder when the picker is not answered, and returns true
    // with the picked path when it is.
    TBrowseFolderDialog dialog{"Pasta de backup", "/srv"};
    EXPECT_FALSE(dialog.Execute());
    EXPECT_EQ(dialog.Folder, "/srv");
    scripted.pickerAnswers = {"/srv/backup"};
    EXPECT_TRUE(dialog.Execute());
    EXPECT_EQ(dialog.Folder, "/srv/backup");
    EXPECT_EQ(scripted.pickers.back().title, "Pasta de backup");
}

TEST_F(ztFuncsDialogs, PrintLines) {
    // A print job is the heading, an empty line and the lines joined by '\n'; with an empty
    // heading only the lines are printed.
    EXPECT_TRUE(PrintLines({"CREATE TABLE T (A INTEGER);", "COMMIT;"}, "DDL"));
    EXPECT_TRUE(PrintLines({}, QString::fromUtf8("Histórico")));
    EXPECT_TRUE(PrintLines({"a"}, ""));
    QTextEdit rich;
    rich.setPlainText("linha 1\nlinha 2");
    EXPECT_TRUE(PrintRichEditLines(rich, QString::fromUtf8("Histórico de Versões")));
    ASSERT_EQ(scripted.printJobs.size(), 4u);
    EXPECT_EQ(scripted.printJobs[0].text, "DDL\n\nCREATE TABLE T (A INTEGER);\nCOMMIT;");
    EXPECT_EQ(scripted.printJobs[1].text, QString::fromUtf8("Histórico\n"));  // the heading and an empty line
    EXPECT_EQ(scripted.printJobs[2].text, "a");
    EXPECT_EQ(scripted.printJobs[3].text, QString::fromUtf8("Histórico de Versões\n\nlinha 1\nlinha 2"));
    EXPECT_TRUE(scripted.messages.empty());

    scripted.printSucceeds = false;
    // A failed print still returns true but shows one error message.
    EXPECT_TRUE(PrintLines({"x"}, ""));
    ASSERT_EQ(scripted.messages.size(), 1u);
    EXPECT_EQ(scripted.messages[0].text, QString::fromUtf8("Erro durante a impressão"));
    EXPECT_EQ(scripted.messages[0].kind, Prompter::Error);
}

TEST(ztFuncsForms, DeleteSelectedItems) {
    QTreeWidget list;
    for (const char* text : {"a", "b", "c", "d"}) list.addTopLevelItem(new QTreeWidgetItem({text}));
    list.topLevelItem(1)->setSelected(true);
    list.topLevelItem(3)->setSelected(true);
    // Removes the selected top-level items and keeps the rest in order, so "a" and "c" remain.
    DeleteSelectedItems(list);
    ASSERT_EQ(list.topLevelItemCount(), 2);
    EXPECT_EQ(list.topLevelItem(0)->text(0), "a");
    EXPECT_EQ(list.topLevelItem(1)->text(0), "c");
}

TEST(ztFuncsForms, CloseFormsKeepsMainWindowAndPreferences) {
    QMainWindow main;
    auto* area = new QMdiArea;
    main.setCentralWidget(area);
    // The QPointer turns null if closing deletes the sub-window, which is why both a deleted and a
    // hidden editor are accepted below.
    QPointer<QMdiSubWindow> editor = area->addSubWindow(new QWidget);
    main.show();
    editor->show();
    QDialog backup, preferences;
    backup.setObjectName("fBackup");
    preferences.setObjectName("fxPreferences");
    backup.show();
    preferences.show();

    // Shown dialogs and MDI sub-windows are closed, but the main window and the dialog named
    // "fxPreferences" stay visible.
    EXPECT_TRUE(CloseForms());
    EXPECT_FALSE(backup.isVisible());
    EXPECT_TRUE(editor.isNull() || !editor->isVisible());
    EXPECT_TRUE(preferences.isVisible());
    EXPECT_TRUE(main.isVisible());
}
