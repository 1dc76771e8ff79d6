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

TEST_F(SpreadsheetExportTest, WritesNamesThenDisplayTextsAsText) {
    FDataSet.Open();
    FDataSet.Last();                           // the export starts from the first row wherever the cursor stands
    const QString path = PathOf("resultado");  // used as given: no extension is added
    SpreadsheetExport::write(FDataSet, path);
    ASSERT_TRUE(QFile::exists(path));
    EXPECT_FALSE(QFile::exists(path + ".xlsx"));

    const Sheet sheet = ReadSheet(path);
    const QMap<QString, QString> expected = {
        {"A1", "ID"},         {"B1", "NOME"},       {"C1", "VALOR"},
        {"D1", "DIA"},        {"A2", "1"},          {"B2", QString::fromUtf8("Ação & <cia>")},
        {"C2", "1234,5"},     {"D2", "05/03/2024"}, {"A3", "2"},
        {"C3", "-0,25"},      {"A4", "3"},          {"B4", "00123"},
        {"D4", "31/12/2025"},  // leading zeros kept: a text cell
    };
    EXPECT_EQ(sheet.cells, expected);  // nulls leave their cells empty
    for (const QString& type : sheet.types) EXPECT_TRUE(type == "s" || type == "inlineStr") << type.toStdString();

    const QByteArray workbook = ZipEntry(path, "xl/workbook.xml");
    EXPECT_EQ(workbook.count("<sheet "), 1);
    EXPECT_FALSE(FDataSet.ControlsDisabled());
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
