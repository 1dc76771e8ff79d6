#include <gtest/gtest.h>

#include "FbFixture.h"
#include "FullDisk.h"
#include "PxoCustomExport.h"
#include "PxoDataSet.h"
#include "SpreadsheetExport.h"
#include "XlsxSheet.h"
#include "XlsxWriterLibrary.h"
#include "bsExcel.h"

class SpreadsheetExportTest : public FbDatabaseTest {
protected:
    void SetUp() override {
        FbDatabaseTest::SetUp();
        OpenWith(
            {"create table T (ID integer not null primary key, NOME varchar(40), VALOR numeric(18,2), DIA date)"},
            {"insert into T values (1, 'Ação & <cia>', 1234.5, '2024-03-05')",
             "insert into T values (2, null, -0.25, null)", "insert into T values (3, '00123', null, '2025-12-31')"});
        FDataSet.SetDatabase(FDatabase.get());
        FDataSet.SelectSQL().SetText("select ID, NOME, VALOR, DIA from T order by ID");
    }
    void TearDown() override {
        FDataSet.Close();
        FbDatabaseTest::TearDown();
    }

    TPxoDataSet FDataSet;
};

TEST_F(SpreadsheetExportTest, WritesNamesThenTheRows) {
    FDataSet.Open();
    FDataSet.Last();                           // the export starts from the first row wherever the cursor stands
    const QString path = PathOf("resultado");  // used as given: no extension is added
    SpreadsheetExport::write(FDataSet, path);
    ASSERT_TRUE(QFile::exists(path));
    EXPECT_FALSE(QFile::exists(path + ".xlsx"));

    const Sheet sheet = ReadSheet(path);
    EXPECT_EQ(sheet.cells.keys(), QStringList({"A1", "A2", "A3", "A4", "B1", "B2", "B4", "C1", "C2", "C3", "D1", "D2",
                                               "D4"}));  // nulls leave their cells empty
    for (const char* title : {"A1", "B1", "C1", "D1"}) EXPECT_NE(sheet.typeOf.value(title), "") << title;
    EXPECT_EQ(QStringList({sheet.cells["A1"], sheet.cells["B1"], sheet.cells["C1"], sheet.cells["D1"]}),
              QStringList({"ID", "NOME", "VALOR", "DIA"}));
    EXPECT_EQ(sheet.cells["B2"], QString::fromUtf8("Ação & <cia>"));
    EXPECT_EQ(sheet.cells["B4"], "00123");  // leading zeros kept: a text cell
    EXPECT_EQ(sheet.typeOf["B4"], sheet.typeOf["B2"]);

    const QByteArray workbook = ZipEntry(path, "xl/workbook.xml");
    EXPECT_EQ(workbook.count("<sheet "), 1);
    EXPECT_FALSE(FDataSet.ControlsDisabled());
}

// Every column type, as a spreadsheet application keeps what is typed into its cells: numbers as
// number cells in the General format, dates and times as date cells in the program's formats, text
// as text cells whatever it looks like. A number with more digits than a cell keeps (15) and a date
// before 1900, which no cell holds, go as the text the program shows rather than rounded or lost.
TEST_F(SpreadsheetExportTest, EveryColumnTypeGoesInTheCellASpreadsheetKeepsForIt) {
    const auto run = [this](const QStringList& statements) {
        for (const QString& sql : statements) fbtest::ExecSQL(*FTransaction, sql);
        FTransaction->Commit();
    };
    run(
        {"create table A (ID integer, SM smallint, BI bigint, N92 numeric(9,2), N184 numeric(18,4), "
         "N182 numeric(18,2), D186 decimal(18,6), FL float, DP double precision, DT date, TM time, "
         "TS timestamp, CH char(5), VC varchar(30), BO boolean, MEMO blob sub_type text, "
         "OCT char(4) character set octets)"});
    run(
        {"insert into A values (1, -2, 9007199254740993, 1234567.89, -0.0001, 1234567890123456.78, 1.5, 0.5, "
         "3.14159265358979, '2024-02-29', '13:45:07.1234', '2024-02-29 13:45:07', 'ab', '00123', true, "
         "'memo', x'01020304')",
         "insert into A (ID) values (2)",
         "insert into A values (3, 0, 123456789012345, 0, 0, 0, 0, 0, 0, '0001-01-01', '00:00:00', "
         "'1900-01-15 06:00:00', '', '24,9', false, '', x'00000000')",
         "insert into A (ID, BI) values (4, -9223372036854775808)"});
    TPxoDataSet all;
    all.SetDatabase(FDatabase.get());
    all.SelectSQL().SetText("select * from A order by ID");
    all.Open();
    const QString path = PathOf("tipos.xlsx");
    SpreadsheetExport::write(all, path);
    const Sheet sheet = ReadSheet(path);

    enum Kind { Number, Date, Time, DateTime, Text, None };
    struct CellCase {
        const char* cell;
        Kind kind;
        QString text;    // Text: as shown
        double value{};  // Number; Date, Time, DateTime: the spreadsheet's day count
    };
    const double timeOfDay = (13 * 3600 + 45 * 60 + 7.1234) / 86400;
    const CellCase cases[] = {
        {"A2", Number, {}, 1},
        {"B2", Number, {}, -2},
        {"C2", Text, "9007199254740993"},  // 16 digits: a number cell would round it
        {"D2", Number, {}, 1234567.89},
        {"E2", Number, {}, -0.0001},
        {"F2", Text, "1234567890123456,78"},
        {"G2", Number, {}, 1.5},
        {"H2", Number, {}, 0.5},
        {"I2", Number, {}, 3.14159265358979},
        {"J2", Date, {}, 45351},
        {"K2", Time, {}, timeOfDay},
        {"L2", DateTime, {}, 45351 + (13 * 3600 + 45 * 60 + 7) / 86400.0},
        {"M2", Text, "ab   "},
        {"N2", Text, "00123"},
        {"O2", Text, "True"},
        {"Q2", Text, "01020304"},
        {"B3", None, {}, 0},
        {"J3", None, {}, 0},
        {"L3", None, {}, 0},
        {"C4", Number, {}, 123456789012345},  // 15 digits: kept whole
        {"D4", Number, {}, 0},
        {"J4", Text, "01/01/0001"},  // before the spreadsheet's first day
        {"K4", Time, {}, 0},
        {"L4", DateTime, {}, 15.25},  // 1900-01-15 06:00, before the spreadsheet's 29 February 1900
        {"N4", Text, "24,9"},         // text that looks like a number stays text
        {"O4", Text, "False"},
        {"Q4", Text, "00000000"},
        {"C5", Text, "-9223372036854775808"},  // the least BIGINT: its digits are more than a cell keeps
    };
    const QMap<Kind, QString> formats = {
        {Date, "dd/mm/yyyy"}, {Time, "hh:mm:ss"}, {DateTime, "dd/mm/yyyy hh:mm:ss"}, {Number, ""}, {Text, ""}};
    for (const CellCase& c : cases) {
        SCOPED_TRACE(c.cell);
        if (c.kind == None) {
            EXPECT_FALSE(sheet.cells.contains(c.cell));
            continue;
        }
        ASSERT_TRUE(sheet.cells.contains(c.cell));
        EXPECT_EQ(sheet.formatOf.value(c.cell), formats.value(c.kind));
        if (c.kind == Text) {
            EXPECT_NE(sheet.typeOf.value(c.cell), "");
            EXPECT_EQ(sheet.cells.value(c.cell), c.text);
        } else {
            EXPECT_EQ(sheet.typeOf.value(c.cell), "");  // a number cell
            bool read = false;
            EXPECT_NEAR(sheet.cells.value(c.cell).toDouble(&read), c.value, 1e-9);
            EXPECT_TRUE(read) << sheet.cells.value(c.cell).toStdString();
        }
    }
    all.Close();
}

TEST_F(SpreadsheetExportTest, RefusesMoreRowsThanASheetHoldsAndWritesNothing) {
    FDataSet.Open();
    const QString path = PathOf("antigo.xlsx");
    {
        QFile old(path);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("o arquivo anterior");
    }
    try {
        SpreadsheetExport::write(FDataSet, path, 2);
        FAIL() << "three rows went into a sheet of two";
    } catch (const EDataExportError& e) {
        EXPECT_EQ(QString::fromUtf8(e.what()),
                  QString::fromUtf8("O resultado passa de 2 registros, o limite de uma planilha; nada foi gravado."));
    }
    QFile old(path);
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    EXPECT_EQ(old.readAll(), "o arquivo anterior");
    EXPECT_FALSE(FDataSet.ControlsDisabled());

    SpreadsheetExport::write(FDataSet, path, 3);  // exactly as many rows as fit
    EXPECT_EQ(ReadSheet(path).cells.value("A4"), "3");
}

// The writing library is loaded on the first export: one that cannot be loaded fails the export with
// the reason, and the file that was there stays.
TEST_F(SpreadsheetExportTest, WithoutTheWritingLibraryNothingIsWrittenAndTheReasonIsGiven) {
    FDataSet.Open();
    const QString path = PathOf("sem-biblioteca.xlsx");
    {
        QFile old(path);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("o arquivo anterior");
    }
    {
        const ScopedXlsxWriterLibraryFile missing("libxlsxwriter-ausente.so.4");
        try {
            SpreadsheetExport::write(FDataSet, path);
            ADD_FAILURE() << "written without the library";
        } catch (const EDataExportError& e) {
            EXPECT_TRUE(QString::fromUtf8(e.what()).startsWith(
                QString::fromUtf8("Não foi possível gravar a planilha \"%1\". Não foi possível carregar a biblioteca "
                                  "libxlsxwriter-ausente.so.4: ")
                    .arg(path)))
                << e.what();
        }
    }
    QFile old(path);
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    EXPECT_EQ(old.readAll(), "o arquivo anterior");
    old.close();

    SpreadsheetExport::write(FDataSet, path);  // the program's own library again
    EXPECT_EQ(ReadSheet(path).cells.value("A4"), "3");
}

TEST_F(SpreadsheetExportTest, ReportsFilesItCannotWrite) {
    FDataSet.Open();
    EXPECT_THROW(SpreadsheetExport::write(FDataSet, PathOf("sem-pasta/resultado.xlsx")), EDataExportError);
    EXPECT_THROW(SpreadsheetExport::write(FDataSet, "  "), EDataExportError);
    EXPECT_FALSE(QFile::exists(PathOf("sem-pasta")));
}

TEST_F(SpreadsheetExportTest, TheSpreadsheetComponentReadsTheExportBack) {
    FDataSet.Open();
    const QString path = PathOf("exportada.xlsx");
    SpreadsheetExport::write(FDataSet, path);

    TbsExcel excel;
    ASSERT_TRUE(excel.OpenExcel(path, false));
    ASSERT_EQ(excel.Workbook().sheets.size(), 1u);
    // A date cell reads as its date, a number cell as its number, as the application's cell values read.
    const QStringList rows[] = {{"ID", "NOME", "VALOR", "DIA"},
                                {"1", QString::fromUtf8("Ação & <cia>"), "1234,5", "05/03/2024"},
                                {"2", "", "-0,25", ""},
                                {"3", "00123", "", "31/12/2025"}};
    for (int row = 0; row < 4; ++row)
        for (int col = 0; col < 4; ++col)
            EXPECT_EQ(excel.ReadCell(row + 1, col + 1), rows[row][col]) << row + 1 << "," << col + 1;
    EXPECT_EQ(excel.RowCount(), 4);
}

// A full disk where the spreadsheet goes (the workbook is built elsewhere): the old file stays byte
// for byte, and the error names it.
TEST_F(SpreadsheetExportTest, AFullDiskKeepsTheOldFileAndNamesIt) {
    const TSmallDisk disk(8);  // two pages: the old file takes one, the new one needs two
    if (!disk.Mounted()) GTEST_SKIP() << "mounting a small file system needs root";
    FDataSet.Open();
    const QString path = disk.FilePath("cheio.xlsx");
    const QByteArray before(4096, 'o');
    {
        QFile old(path);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        ASSERT_EQ(old.write(before), before.size());
    }
    try {
        SpreadsheetExport::write(FDataSet, path);
        ADD_FAILURE() << "no error";
    } catch (const EDataExportError& e) {
        EXPECT_TRUE(QString::fromUtf8(e.what()).contains(path)) << e.what();
    }
    QFile old(path);
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    EXPECT_EQ(old.readAll(), before);
}
