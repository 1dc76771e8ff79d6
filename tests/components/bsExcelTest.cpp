/*
 * Exercises TbsExcel end to end: workbooks are built in memory, saved as .xlsx, opened again and
 * compared by cells, sheets, layout and the XML parts inside the zip. Other tests check several
 * behaviours. Opening creates or refuses files as asked, and a failed save leaves the previous
 * file untouched. The writing library is loaded at save time. Invalid requests throw EbsExcelError
 * with a set message, and the cell handlers fire in order and can refuse or redirect a write.
 * Workbooks of other programs are imitated by zipping hand-written XML parts with minizip. All
 * files go to one temporary folder shared by the suite, so tests use distinct file names.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <zip.h>

#include <QDate>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <map>

#include "TestFiles.h"
#include "XlsxSheet.h"
#include "XlsxWriterLibrary.h"
#include "bsExcel.h"

namespace {

// A missing or unreadable file gives an empty array, so comparing a vanished file with its earlier
// bytes fails instead of throwing.
QByteArray Bytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A zip archive of the given entries, as another program would write an .xlsx file.
void WriteZip(const QString& path, const std::map<QString, QByteArray>& entries) {
    // APPEND_STATUS_CREATE starts a new archive. The entries go in the map's key order.
    zipFile zip = zipOpen(QFile::encodeName(path).constData(), APPEND_STATUS_CREATE);
    // A failed ASSERT returns only from this helper; the calling test goes on and fails when it
    // opens the file.
    ASSERT_NE(zip, nullptr);
    for (const auto& [name, data] : entries) {
        zip_fileinfo info{};
        ASSERT_EQ(zipOpenNewFileInZip(zip, name.toUtf8().constData(), &info, nullptr, 0, nullptr, 0, nullptr,
                                      Z_DEFLATED, Z_DEFAULT_COMPRESSION),
                  ZIP_OK);
        ASSERT_EQ(zipWriteInFileInZip(zip, data.constData(), data.size()), ZIP_OK);
        zipCloseFileInZip(zip);
    }
    zipClose(zip, nullptr);
}

// The parts of a workbook of one sheet named "Dados" whose sheetData is `rows`.
std::map<QString, QByteArray> OneSheetParts(const QByteArray& rows, const QByteArray& sharedStrings = {}) {
    const QByteArray rel = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
    // The workbook relationships always list a sharedStrings part, even when none is added below.
    // rId1 in the workbook ties the sheet named Dados to sheet1.xml.
    std::map<QString, QByteArray> parts = {
        {"_rels/.rels", "<Relationships><Relationship Id=\"rId1\" Type=\"" + rel +
                            "/officeDocument\" Target=\"xl/workbook.xml\"/></Relationships>"},
        {"xl/workbook.xml", "<workbook xmlns:r=\"" + rel +
                                "\"><sheets><sheet name=\"Dados\" sheetId=\"1\" r:id=\"rId1\"/></sheets></workbook>"},
        {"xl/_rels/workbook.xml.rels",
         "<Relationships><Relationship Id=\"rId1\" Type=\"" + rel +
             "/worksheet\" Target=\"worksheets/sheet1.xml\"/><Relationship Id=\"rId2\" Type=\"" + rel +
             "/sharedStrings\" Target=\"sharedStrings.xml\"/></Relationships>"},
        {"xl/worksheets/sheet1.xml", "<worksheet><sheetData>" + rows + "</sheetData></worksheet>"},
    };
    // The shared strings part is added only when strings are given.
    if (!sharedStrings.isEmpty()) parts["xl/sharedStrings.xml"] = "<sst>" + sharedStrings + "</sst>";
    return parts;
}

// Returns the EbsExcelError message, or (no error) when the action returns normally. Any other
// exception passes on to the test.
QString ErrorOf(const std::function<void()>& action) {
    try {
        action();
    } catch (const EbsExcelError& e) {
        return e.Message();
    }
    return "(no error)";
}

}  // namespace

class bsExcelTest : public ::testing::Test {
protected:
    // One folder serves the whole suite: it is made before the first test and removed with its
    // files after the last.
    static void SetUpTestSuite() { FTemp = new QTemporaryDir; }
    static void TearDownTestSuite() {
        delete FTemp;
        FTemp = nullptr;
    }
    // Files land directly in the shared folder, and subfolders named here exist only if a test
    // makes them.
    static QString PathOf(const QString& name) { return FTemp->path() + "/" + name; }

    static QTemporaryDir* FTemp;
};
QTemporaryDir* bsExcelTest::FTemp = nullptr;

TEST_F(bsExcelTest, SavedWorkbookReadsBackSheetsValuesFormulasAndLayout) {
    const QString path = PathOf("completa.xlsx");
    {
        // The workbook is built in its own scope and destroyed before being read back, so
        // everything checked below comes from the file.
        TbsExcel excel;
        excel.SetInitialSheets(2);
        // An empty name opens a new workbook with no file. SetInitialSheets(2) gives it two
        // sheets, and AddSheet adds a third and brings it to the front.
        ASSERT_TRUE(excel.OpenExcel("", false));
        excel.AddSheet();
        EXPECT_EQ(excel.ActiveSheet(), 3);
        // Here sheet index 0 stands for the current sheet, as in the sheet tests below, while 1
        // and 2 name the first and second sheets; the reopened order shows this.
        excel.RenameSheet("Oculta", 0);
        excel.HideSheet(0, false);
        excel.WriteCell(1, 1, "segredo");
        excel.RenameSheet("Resumo", 1);
        excel.RenameSheet(QString::fromUtf8("Dados & <ações>"), 2);
        excel.WriteCell(1, 1, QString::fromUtf8("Ação & <cia>"));
        excel.WriteCell(1, 2, 1234.5);
        excel.WriteCell(2, 2, 42);
        excel.WriteCell(3, 2, -0.25);
        excel.WriteCell(4, 1, true);
        excel.WriteCell(5, 1, false);
        // Column letters are accepted in lower case: c names column C.
        excel.WriteCellEx("c", 6, "00123");
        // ZZ and row 1048576 are the last column and row a sheet takes, which is why this sheet's
        // RowCount later reads 1048576.
        excel.WriteCellEx("ZZ", 1048576, "canto");
        // The leading space is trimmed, and the equals sign is present when the formula is read
        // back.
        excel.FormulaExcel(4, 2, " SUM(B1:B3)");
        excel.FormulaExcelEx("B", 5, QString::fromUtf8("=\"Total: \" & A1"));
        excel.WriteCell(7, 1, "fica");
        excel.WriteCell(7, 2, "some na mescla");
        // Merging A7:C8 keeps the top-left value and empties the other cells of the range, as B7
        // shows below.
        excel.MergeCell("A7", "C8");
        // Widths and heights are stored per column and row. SetCellColWidth(30, 1, 1) sets column
        // 1, the range B1:C1 sets columns 2 and 3, and A2:A3 sets rows 2 and 3.
        excel.SetCellColWidth(30, 1, 1);
        excel.SetColWidth(12, "B1", "C1");
        excel.SetRowHeight(25, "A2", "A3");
        excel.SetCellColor(TbsExcel::ccRed, "A1", "B2");
        excel.SetCellFontStyle(TbsExcel::fsBold, "A1", "A1");
        excel.SetCellNumberCurrency("B", 2);
        // The corners may come in any order: C3 with A2 reads back as A2:C3.
        excel.SelectRange("C3", "A2");
        excel.ChangeSheet(2);
        excel.SaveExcel(path);
        EXPECT_EQ(excel.FileName(), path);
    }

    TbsExcel excel;
    ASSERT_TRUE(excel.OpenExcel(path, false));
    const bsExcel::TWorkbook& book = excel.Workbook();
    ASSERT_EQ(book.sheets.size(), 3u);
    const std::tuple<QString, bool> sheets[] = {
        {"Resumo", false}, {QString::fromUtf8("Dados & <ações>"), false}, {"Oculta", true}};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(book.sheets[i].name, std::get<0>(sheets[i])) << i;
        EXPECT_EQ(book.sheets[i].hidden, std::get<1>(sheets[i])) << i;
    }
    EXPECT_EQ(excel.ActiveSheet(), 2);  // the sheet in front when saved
    EXPECT_EQ(excel.Selection(), "A2:C3");

    const std::pair<QString, QString> cells[] = {
        {"A1", QString::fromUtf8("Ação & <cia>")},
        {"B1", "1234,5"},  // numbers read as the format settings show them
        {"B2", "42"},
        {"B3", "-0,25"},
        {"A4", "True"},
        {"A5", "False"},
        {"C6", "00123"},  // text keeps its leading zeros
        {"ZZ1048576", "canto"},
        {"B4", "=SUM(B1:B3)"},
        {"B5", QString::fromUtf8("=\"Total: \" & A1")},
        {"A7", "fica"},
        {"B7", ""},  // emptied by the merge
        {"A2", ""},
    };
    for (const auto& [name, text] : cells) {
        // ParseCellName yields the row, then the column, the order ReadCell takes.
        const auto [row, col] = bsExcel::ParseCellName(name);
        EXPECT_EQ(excel.ReadCell(row, col), text) << name.toStdString();
    }
    const bsExcel::TSheet& data = book.sheets[1];
    // A merge is kept as first row, first column, last row, last column, so A7:C8 is {7, 1, 8, 3}.
    EXPECT_EQ(data.merged, (QList<bsExcel::TRange>{{7, 1, 8, 3}}));
    EXPECT_EQ(data.columnWidths, (std::map<int, double>{{1, 30}, {2, 12}, {3, 12}}));
    EXPECT_EQ(data.rowHeights, (std::map<int, double>{{2, 25}, {3, 25}}));
    EXPECT_EQ(excel.RowCount(), 1048576);
    excel.ChangeSheet(3);
    EXPECT_EQ(excel.ReadCell(1, 1), "segredo");
    // The hidden sheet holds only A1, so its RowCount is 1.
    EXPECT_EQ(excel.RowCount(), 1);
}

TEST_F(bsExcelTest, FormatsReachTheFile) {
    struct Case {
        const char* what;
        std::function<void(TbsExcel&)> format;
        QStringList inStyles;  // fragments of the written styles part
    };
    // Each case formats a new workbook and lists fragments its styles part must contain. Colours
    // are written as ARGB with alpha FF, so RGB(0, 0, 255) appears as FF0000FF.
    const Case cases[] = {
        {"fill",
         [](TbsExcel& x) { x.SetCellColor(TbsExcel::ccOrange, "A1", "B2"); },
         {"patternType=\"solid\"", "rgb=\"FFFF9900\""}},
        {"no colour is white", [](TbsExcel& x) { x.SetCellColor(TbsExcel::ccNone, "A1", "A1"); }, {"rgb=\"FFFFFFFF\""}},
        {"pattern", [](TbsExcel& x) { x.SetCellStyle(TbsExcel::csChecker, "A1", "A1"); }, {"patternType=\"darkGrid\""}},
        {"alignment",
         [](TbsExcel& x) { x.SetCellAlignment(TbsExcel::ceaRight, "A1", "A1"); },
         {"horizontal=\"right\""}},
        {"weight",
         [](TbsExcel& x) { x.SetCellBorder(TbsExcel::cbThick, "A1", "A1"); },
         {"<left style=\"thick\"", "<bottom style=\"thick\""}},
        {"dashes keep the weight",
         [](TbsExcel& x) {
             // A weight and a line style on the same cell combine: medium with dash-dot is written
             // as mediumDashDot.
             x.SetCellBorder(TbsExcel::cbMedium, "A1", "A1");
             x.SetCellLineStyle(TbsExcel::clsDashDot, "A1", "A1");
         },
         {"<top style=\"mediumDashDot\""}},
        {"one edge in colour",
         [](TbsExcel& x) {
             x.SetCellBorders(TbsExcel::cbiEdgeBottom, TbsExcel::cbThin, RGB(0, 0, 255), TbsExcel::clsDouble, "A1",
                              "B2");
         },
         {"<bottom style=\"double\"><color rgb=\"FF0000FF\""}},
        {"diagonal",
         [](TbsExcel& x) {
             // CellBorderItem chooses the edge SetBorders draws. The expected fragment shows the
             // diagonal drawn with the hair style.
             x.CellBorderItem = TbsExcel::cbiDiagonalUp;
             x.SetBorders("A1", "A1");
         },
         {"diagonalUp=\"1\"", "<diagonal style=\"hair\""}},
        {"font",
         [](TbsExcel& x) { x.SetCellFontFull("A1", "A1", "Courier New", RGB(255, 0, 0), 14, TbsExcel::fsBoldItalic); },
         {"<b/>", "<i/>", "<sz val=\"14\"/>", "rgb=\"FFFF0000\"", "val=\"Courier New\""}},
        {"number format", [](TbsExcel& x) { x.SetCellNumberFormat("A", 1, "0.000%"); }, {"formatCode=\"0.000%\""}},
        {"whole cell",
         [](TbsExcel& x) {
             x.WriteCellFull(1, 1, 3.5, "0.0", TbsExcel::ceaCenter, "Arial", 9, clBlack, TbsExcel::fsItalic,
                             TbsExcel::ccYellow, TbsExcel::csSolid, TbsExcel::cbMedium, TbsExcel::clsDot);
         },
         {"formatCode=\"0.0\"", "horizontal=\"center\"", "<i/>", "rgb=\"FFFFFF00\"", "<left style=\"dotted\""}},
    };
    for (const Case& c : cases) {
        // Each case writes its own file, named after the case.
        const QString path = PathOf(QString("formato-%1.xlsx").arg(c.what));
        TbsExcel excel;
        excel.OpenExcel("", false);
        c.format(excel);
        excel.SaveExcel(path);
        const QString styles = QString::fromUtf8(ZipEntry(path, "xl/styles.xml"));
        for (const QString& fragment : c.inStyles)
            EXPECT_TRUE(styles.contains(fragment)) << c.what << ": " << fragment.toStdString();

        // Opened and saved again, the workbook keeps its formats and which cells have them.
        const QString again = PathOf(QString("formato-%1-de-novo.xlsx").arg(c.what));
        TbsExcel reopened;
        ASSERT_TRUE(reopened.OpenExcel(path, false));
        reopened.SaveExcel(again);
        // Whole parts are compared, not fragments, so any format lost or moved to another cell by
        // the round trip shows up.
        EXPECT_EQ(QString::fromUtf8(ZipEntry(again, "xl/styles.xml")), styles) << c.what;
        EXPECT_EQ(QString::fromUtf8(ZipEntry(again, "xl/worksheets/sheet1.xml")),
                  QString::fromUtf8(ZipEntry(path, "xl/worksheets/sheet1.xml")))
            << c.what;
    }
}

TEST_F(bsExcelTest, OpensOrCreatesByTheName) {
    TbsExcel excel;
    // The initial sheet count applies to workbooks made later, as the reopened file below
    // confirms.
    excel.SetInitialSheets(3);

    EXPECT_FALSE(excel.OpenExcel(PathOf("nova-pasta/a.xlsx"), false));  // a missing folder, not to be made
    EXPECT_FALSE(QFileInfo::exists(PathOf("nova-pasta")));
    EXPECT_FALSE(excel.IsOpen());

    const QString created = PathOf("nova-pasta/a.xlsx");
    // Spaces around the name are trimmed, as FileName shows.
    ASSERT_TRUE(excel.OpenExcel("  " + created + " ", true));  // the folder is made and the file saved at once
    EXPECT_EQ(excel.FileName(), created);
    EXPECT_EQ(ReadSheet(created).cells.size(), 0);
    excel.WriteCell(2, 2, "depois");
    excel.SaveExcel("");  // to its own file
    excel.CloseExcel();
    EXPECT_FALSE(excel.IsOpen());

    // The file kept its three default sheets, named Planilha1 to Planilha3, and the cell written
    // after creation.
    ASSERT_TRUE(excel.OpenExcel(created, false));
    EXPECT_EQ(excel.Workbook().sheets.size(), 3u);
    EXPECT_EQ(excel.Workbook().sheets[2].name, "Planilha3");
    EXPECT_EQ(excel.ReadCellEx("B", 2), "depois");

    // The message names x/y, the folder that could not be made.
    EXPECT_EQ(ErrorOf([&] { excel.OpenExcel(PathOf("x/y/z.xlsx"), true); }),
              QString::fromUtf8("Não foi possível criar o diretório ") + PathOf("x/y"));
    // A file that is not a zip archive cannot be opened, and the message begins with its path.
    WriteFile(PathOf("texto.xlsx"), "não sou uma planilha");
    EXPECT_TRUE(ErrorOf([&] {
                    excel.OpenExcel(PathOf("texto.xlsx"), false);
                }).startsWith(QString::fromUtf8("Não foi possível abrir a planilha \"") + PathOf("texto.xlsx")));
}

TEST_F(bsExcelTest, FailedSaveLeavesTheOldFileAsItWas) {
    const QString path = PathOf("antiga.xlsx");
    TbsExcel excel;
    // With the folder present, opening a missing file with false still creates it, as the
    // permissions test also shows. The second argument decides only whether a missing folder is
    // made.
    excel.OpenExcel(path, false);
    excel.WriteCell(1, 1, "primeira");
    excel.SaveExcel("");
    const QByteArray before = Bytes(path);

    // Saving to a folder that does not exist fails without making the folder and leaves FileName
    // on the old path.
    const QString nowhere = PathOf("sem-pasta/nova.xlsx");
    EXPECT_TRUE(ErrorOf([&] {
                    excel.SaveExcel(nowhere);
                }).startsWith(QString::fromUtf8("Não foi possível gravar a planilha \"%1\".").arg(nowhere)));
    EXPECT_FALSE(QFileInfo::exists(PathOf("sem-pasta")));
    EXPECT_EQ(excel.FileName(), path);  // still the file it came from

    // The disk fills up halfway through the workbook.
    excel.WriteCell(2, 1, QString(20000, 'x'));
    // The file size limit drops to 3000 bytes for this process and SIGXFSZ is ignored. Writes past
    // the limit then fail with an error instead of the signal ending the test run.
    rlimit old{};
    getrlimit(RLIMIT_FSIZE, &old);
    const auto oldSignal = signal(SIGXFSZ, SIG_IGN);
    rlimit small = old;
    small.rlim_cur = 3000;
    setrlimit(RLIMIT_FSIZE, &small);
    const QString error = ErrorOf([&] { excel.SaveExcel(""); });
    // The limit and the signal are restored before any check, so a failing expectation cannot
    // leave them in force for later tests.
    setrlimit(RLIMIT_FSIZE, &old);
    signal(SIGXFSZ, oldSignal);
    EXPECT_TRUE(error.startsWith(QString::fromUtf8("Não foi possível gravar a planilha \"%1\".").arg(path)))
        << error.toStdString();
    EXPECT_EQ(Bytes(path), before);
    // Neither the old file's bytes nor the folder may change: no file whose name starts with
    // .antiga.xlsx is left behind.
    EXPECT_EQ(QDir(FTemp->path()).entryList({".antiga.xlsx*"}, QDir::Hidden | QDir::Files), QStringList());
}

// The writing library is loaded on the first save: one that cannot be loaded, or that is not the
// writing library, fails the save with the reason, and the old file stays as it was.
TEST_F(bsExcelTest, WithoutTheWritingLibraryTheSaveFailsWithTheReason) {
    const QString path = PathOf("sem-biblioteca.xlsx");
    TbsExcel excel;
    excel.OpenExcel(path, false);
    excel.WriteCell(1, 1, "primeira");
    excel.SaveExcel("");
    const QByteArray before = Bytes(path);
    excel.WriteCell(1, 1, "segunda");
    // Each case names a file to load as the writing library and the text expected after that name
    // in the error. The first does not exist; the second loads but lacks the function
    // lxw_strerror.
    const struct {
        const char* file;
        const char* reason;  // what follows the file's name
    } cases[] = {
        {"libxlsxwriter-ausente.so.4", ": libxlsxwriter-ausente.so.4: cannot open shared object file"},
        {"libc.so.6", ": falta a função lxw_strerror."},
    };
    for (const auto& c : cases) {
        const ScopedXlsxWriterLibraryFile other(QString::fromLatin1(c.file));
        // Each save is tried with the unsaved value segunda, so an unchanged file proves the
        // failure happened before replacing it.
        const QString error = ErrorOf([&] { excel.SaveExcel(""); });
        EXPECT_TRUE(error.startsWith(QString::fromUtf8("Não foi possível gravar a planilha \"%1\". Não foi possível "
                                                       "carregar a biblioteca %2%3")
                                         .arg(path, c.file, QString::fromUtf8(c.reason))))
            << error.toStdString();
        EXPECT_EQ(Bytes(path), before) << c.file;
    }
    excel.SaveExcel("");  // the program's own library again
    EXPECT_EQ(ReadSheet(path).cells.value("A1"), "segunda");
}

TEST_F(bsExcelTest, SavedFileKeepsItsPermissions) {
    // umask can only be read by setting it, so it is set to 0 and put back at once. A mask of 022,
    // for example, makes new files 0644.
    const mode_t mask = umask(0);
    umask(mask);
    const QString path = PathOf("permissoes.xlsx");
    TbsExcel excel;
    excel.OpenExcel(path, false);
    struct stat info {};
    ASSERT_EQ(stat(QFile::encodeName(path).constData(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0666 & ~mask);  // a new file: as any program makes one

    // After the file is set to 0640, the save that replaces it must carry that mode over rather
    // than give it the mode of a new file.
    ASSERT_EQ(chmod(QFile::encodeName(path).constData(), 0640), 0);
    excel.SaveExcel("");
    ASSERT_EQ(stat(QFile::encodeName(path).constData(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0640u);  // a replaced file: as it was
}

TEST_F(bsExcelTest, RefusesWhatAWorkbookCannotHold) {
    // 32768 characters is one past the 32767 a cell can hold.
    const QString tooLong(32768, 'a');
    // Each case runs on a new two-sheet workbook with the start of the expected message. Column
    // 703 is one past ZZ (26 + 26 × 26 = 702). 2^53 + 1 = 9007199254740993 has no exact double.
    // planilha2 clashes with Planilha2 although the case differs.
    const std::tuple<const char*, std::function<void(TbsExcel&)>, QString> cases[] = {
        {"cell name", [](TbsExcel& x) { x.SelectRange("A0", "B2"); },
         QString::fromUtf8("Endereço de célula inválido: \"A0\".")},
        {"cell name", [](TbsExcel& x) { x.SetCellColor(TbsExcel::ccRed, "A1", "AAA1"); },
         QString::fromUtf8("Endereço de célula inválido: \"AAA1\".")},
        {"cell name", [](TbsExcel& x) { x.MergeCell("1A", "B2"); },
         QString::fromUtf8("Endereço de célula inválido: \"1A\".")},
        {"row past the sheet", [](TbsExcel& x) { x.SelectRange("A1", "A1048577"); },
         QString::fromUtf8("A linha 1048577 está fora da planilha (1 a 1.048.576).")},
        {"row 0", [](TbsExcel& x) { x.WriteCell(0, 1, "x"); },
         QString::fromUtf8("A linha 0 está fora da planilha (1 a 1.048.576).")},
        {"column past ZZ", [](TbsExcel& x) { x.ReadCell(1, 703); },
         QString::fromUtf8("A coluna 703 está fora da planilha (1 a 702, \"ZZ\").")},
        {"column letters", [](TbsExcel& x) { x.WriteCellEx("A1", 2, "x"); },
         QString::fromUtf8("Coluna inválida: \"A1\". Use as letras de A a ZZ.")},
        {"sheet 0", [](TbsExcel& x) { x.ChangeSheet(0); },
         QString::fromUtf8("A planilha 0 não existe: a pasta de trabalho tem 2.")},
        {"sheet past the last", [](TbsExcel& x) { x.DeleteSheet(3); },
         QString::fromUtf8("A planilha 3 não existe: a pasta de trabalho tem 2.")},
        {"the last sheet",
         [](TbsExcel& x) {
             // Sheet 0 is the current one. Once the second sheet is deleted only Planilha1 is
             // left, and deleting it is refused.
             x.DeleteSheet(2);
             x.DeleteSheet(0);
         },
         QString::fromUtf8("A planilha \"Planilha1\" é a única da pasta de trabalho e não pode ser excluída.")},
        {"the last visible sheet",
         [](TbsExcel& x) {
             // Hiding the first sheet leaves Planilha2 as the only visible one, so hiding it is
             // refused. Deleting it, in the next case, is refused the same way.
             x.HideSheet(1, false);
             x.HideSheet(2, false);
         },
         QString::fromUtf8("A planilha \"Planilha2\" é a única visível e não pode ser ocultada.")},
        {"deleting the last visible sheet",
         [](TbsExcel& x) {
             x.HideSheet(1, false);
             x.DeleteSheet(2);
         },
         QString::fromUtf8("A planilha \"Planilha2\" é a única visível e não pode ser excluída.")},
        {"same name", [](TbsExcel& x) { x.RenameSheet("planilha2", 1); },
         QString::fromUtf8("Já existe uma planilha chamada \"planilha2\".")},
        {"bad name", [](TbsExcel& x) { x.RenameSheet("a/b", 1); },
         QString::fromUtf8("Nome de planilha inválido: \"a/b\".")},
        {"text too long", [=](TbsExcel& x) { x.WriteCell(1, 1, tooLong); },
         QString::fromUtf8("O texto da célula A1 passa de 32767 caracteres, o limite de uma célula.")},
        {"inexact integer", [](TbsExcel& x) { x.WriteCell(2, 2, (qint64(1) << 53) + 1); },
         QString::fromUtf8("O número 9007199254740993 da célula B2 não cabe exato numa célula de planilha.")},
        {"value type", [](TbsExcel& x) { x.WriteCell(1, 1, QDate(2024, 1, 2)); },
         QString::fromUtf8("A célula A1 não aceita um valor do tipo QDate.")},
        {"empty formula", [](TbsExcel& x) { x.FormulaExcel(1, 1, " = "); },
         QString::fromUtf8("A fórmula da célula A1 está vazia.")},
        {"too many cells",
         [](TbsExcel& x) {
             // A1:ZZ1048576 is 702 × 1,048,576 = 736,100,352 cells, far over the 1,000,000 a
             // format may cover.
             x.SelectAll();
             x.SetColor("A1", "ZZ1048576");
         },
         QString::fromUtf8("O intervalo A1:ZZ1048576 tem mais de 1.000.000 células para formatar.")},
        {"overlapping merge",
         [](TbsExcel& x) {
             // B2 lies in both ranges, so the second merge is refused.
             x.MergeCell("A1", "B2");
             x.MergeCell("B2", "C3");
         },
         QString::fromUtf8("O intervalo B2:C3 se sobrepõe ao intervalo mesclado A1:B2.")},
        {"font size", [](TbsExcel& x) { x.SetCellFontSize(0, "A1", "A1"); },
         QString::fromUtf8("O tamanho de fonte 0 está fora do intervalo de 1 a 409.")},
        {"initial sheets", [](TbsExcel& x) { x.SetInitialSheets(256); },
         QString::fromUtf8("O número de planilhas iniciais 256 está fora do intervalo de 1 a 255.")},
        {"no file yet", [](TbsExcel& x) { x.SaveExcel(" "); },
         QString::fromUtf8("A pasta de trabalho ainda não tem arquivo: informe o nome.")},
        {"closed",
         [](TbsExcel& x) {
             // Once closed, cell access is refused until OpenExcel is called again.
             x.CloseExcel();
             x.WriteCell(1, 1, "x");
         },
         QString::fromUtf8("Nenhuma pasta de trabalho aberta: use OpenExcel antes.")},
    };
    for (const auto& [what, action, message] : cases) {
        TbsExcel excel;
        excel.SetInitialSheets(2);
        excel.OpenExcel("", false);
        const QString error = ErrorOf([&] { action(excel); });
        // Only the start of each message is compared, so a message may carry more text after it.
        EXPECT_TRUE(error.startsWith(message)) << what << ": " << error.toStdString();
    }
    TbsExcel never;  // nothing was opened: a read is an error, not an empty text
    EXPECT_EQ(ErrorOf([&] { never.ReadCell(1, 1); }), "Nenhuma pasta de trabalho aberta: use OpenExcel antes.");
}

TEST_F(bsExcelTest, SheetsAddDeleteAndClear) {
    TbsExcel excel;
    excel.OpenExcel("", false);
    excel.WriteCell(3, 1, "um");
    excel.AddSheet();
    excel.AddSheet();
    EXPECT_EQ(excel.ActiveSheet(), 3);
    // The second sheet takes the name Planilha4, so the fourth sheet added must skip that name.
    excel.RenameSheet("Planilha4", 2);
    excel.AddSheet();  // the next free name
    EXPECT_EQ(excel.Workbook().sheets.back().name, "Planilha5");

    excel.ChangeSheet(1);
    excel.SetCellColor(TbsExcel::ccBlue, "A3", "A3");
    // A3 without an equals sign still becomes a formula, which ClearSheet must remove along with
    // values.
    excel.FormulaExcel(2, 1, "A3");
    excel.ClearSheet(0);  // values and formulas go, the fill stays
    EXPECT_EQ(excel.ReadCell(3, 1), "");
    EXPECT_EQ(excel.ReadCell(2, 1), "");
    // With no values left the sheet counts no rows, although A3 keeps its fill. ccBlue is stored
    // as 0x0000FF.
    EXPECT_EQ(excel.RowCount(), 0);
    EXPECT_EQ(excel.Workbook().sheets[0].cells.at({3, 1}).format.fillRgb, 0x0000FFu);

    excel.DeleteSheet(4);  // the last one: the one before it comes to the front
    EXPECT_EQ(excel.ActiveSheet(), 3);
    excel.ChangeSheet(3);
    excel.DeleteSheet(1);  // the first: the one after it comes to the front
    QStringList names;
    for (const auto& s : excel.Workbook().sheets) names << s.name;
    // Planilha1 and Planilha5 are gone, leaving the renamed second sheet and the third.
    EXPECT_EQ(names, (QStringList{"Planilha4", "Planilha3"}));
    EXPECT_EQ(excel.ActiveSheet(), 1);

    excel.HideSheet(0, false);  // the current sheet hidden: a visible one is in front in the file
    excel.SaveExcel(PathOf("oculta-na-frente.xlsx"));
    TbsExcel reopened;
    reopened.OpenExcel(PathOf("oculta-na-frente.xlsx"), false);
    EXPECT_TRUE(reopened.Workbook().sheets[0].hidden);
    // In the reopened file the hidden first sheet stays first, and sheet 2, the visible one, is in
    // front.
    EXPECT_EQ(reopened.ActiveSheet(), 2);
}

TEST_F(bsExcelTest, FormulasGetTheirEqualsSign) {
    // Formulas are trimmed and get a leading equals sign only when they lack one.
    const std::pair<QString, QString> cases[] = {
        {" SUM(A2:A9)", "=SUM(A2:A9)"}, {"=A1+1  ", "=A1+1"}, {"  =B2", "=B2"}};
    TbsExcel excel;
    excel.OpenExcel("", false);
    for (const auto& [given, written] : cases) {
        excel.FormulaExcel(1, 1, given);
        EXPECT_EQ(excel.ReadCell(1, 1), written) << given.toStdString();
    }
    excel.WriteCell(1, 1, 5);  // a value replaces the formula
    EXPECT_EQ(excel.ReadCell(1, 1), "5");
}

TEST_F(bsExcelTest, EventsFireInOrder) {
    struct Case {
        const char* what;
        std::function<void(TbsExcel&)> action;
        QStringList log;
        QString a1;  // what A1 holds afterwards
    };
    // Each case lists the handler log expected and what A1 holds once the read handlers are
    // removed.
    const Case cases[] = {
        {"write", [](TbsExcel& x) { x.WriteCell(1, 1, "v"); }, {"beforeWrite 1 1 v", "afterWrite 1 1 v"}, "v"},
        {"write refused", [](TbsExcel& x) { x.WriteCell(1, 1, "nao"); }, {"beforeWrite 1 1 nao"}, ""},
        {"write moved",
         [](TbsExcel& x) { x.WriteCell(9, 9, "mover"); },
         {"beforeWrite 9 9 mover", "afterWrite 1 1 movido"},
         "movido"},
        {"read", [](TbsExcel& x) { x.ReadCell(1, 1); }, {"beforeRead 1 1", "afterRead 1 1 "}, ""},
        {"formula",
         [](TbsExcel& x) { x.FormulaExcel(1, 1, "1+1"); },
         {"beforeFormula 1 1 1+1", "beforeRead 1 1", "afterRead 1 1 =1+1", "afterFormula 1 1 =1+1"},
         "=1+1"},
        {"formula refused", [](TbsExcel& x) { x.FormulaExcel(1, 1, "nao"); }, {"beforeFormula 1 1 nao"}, ""},
        {"whole cell",
         [](TbsExcel& x) {
             x.WriteCellFull(1, 1, 2, "", TbsExcel::ceaLeft, "Arial", 10, clBlack, TbsExcel::fsNormal, TbsExcel::ccNone,
                             TbsExcel::csNone, TbsExcel::cbThin, TbsExcel::clsLineStyleNone);
         },
         {"beforeWrite 1 1 2", "afterWrite 1 1 2"},
         "2"},
    };
    for (const Case& c : cases) {
        TbsExcel excel;
        excel.OpenExcel("", false);
        QStringList log;
        const auto at = [](int r, int col) { return QString("%1 %2").arg(r).arg(col); };
        // The before-write handler refuses nao and turns a write of mover at I9 into movido at A1.
        // The after-write entry shows the moved cell and the new value.
        excel.OnBeforeWriteCell = [&](TbsExcel&, int& r, int& col, QVariant& v, bool& go) {
            log << "beforeWrite " + at(r, col) + " " + v.toString();
            go = v != "nao";
            if (v == "mover") {
                r = col = 1;
                v = "movido";
            }
        };
        excel.OnAfterWriteCell = [&](TbsExcel&, int& r, int& col, const QVariant& v) {
            log << "afterWrite " + at(r, col) + " " + v.toString();
        };
        excel.OnBeforeReadCell = [&](TbsExcel&, int& r, int& col, bool&) { log << "beforeRead " + at(r, col); };
        excel.OnAfterReadCell = [&](TbsExcel&, int& r, int& col, const QString& v) {
            log << "afterRead " + at(r, col) + " " + v;
        };
        // Formulas are refused the same way. When one goes ahead and an after-formula handler is
        // set, the formula is read back through ReadCell, so the formula case logs a read between
        // its two formula events.
        excel.OnBeforeWriteFormula = [&](TbsExcel&, int& r, int& col, QString& f, bool& go) {
            log << "beforeFormula " + at(r, col) + " " + f;
            go = f != "nao";
        };
        excel.OnAfterWriteFormula = [&](TbsExcel&, int& r, int& col, const QString& v) {
            log << "afterFormula " + at(r, col) + " " + v;
        };
        c.action(excel);
        EXPECT_EQ(log, c.log) << c.what;
        // The read handlers are removed so that the check of A1 below adds nothing to the log.
        excel.OnBeforeReadCell = nullptr;
        excel.OnAfterReadCell = nullptr;
        EXPECT_EQ(excel.ReadCell(1, 1), c.a1) << c.what;
    }

    TbsExcel excel;  // without an after-formula handler the formula is not read back
    excel.OpenExcel("", false);
    int reads = 0;
    excel.OnBeforeReadCell = [&](TbsExcel&, int&, int&, bool&) { ++reads; };
    excel.FormulaExcel(1, 1, "2*3");
    // No read happened, so no handler saw the formula.
    EXPECT_EQ(reads, 0);
}

TEST_F(bsExcelTest, ReadsWorkbooksOfOtherPrograms) {
    // Shared string 0 is plain. String 1 is rich text in two runs plus a phonetic run: the runs
    // join as em partes and the phonetic text is left out.
    const QByteArray shared =
        "<si><t>simples</t></si><si><r><t>em </t></r><r><rPr><b/></rPr><t>partes</t></r><rPh><t>x</t></rPh></si>";
    struct Case {
        const char* what;
        QByteArray rows;
        std::map<QString, QString> cells;  // expected; empty when an error is
        QString error;
    };
    // In the types case, t="s" picks a shared string, b gives True, 1.5E3 reads as 1500, a str
    // cell reads as its formula, and a cell with only a style is empty. Cells without r take the
    // next column in their row, and a row without r takes the next row: A1, B1, then A2.
    const Case cases[] = {
        {"types",
         "<row r=\"1\"><c r=\"A1\" t=\"s\"><v>1</v></c><c r=\"B1\" t=\"inlineStr\"><is><t>em linha</t></is></c>"
         "<c r=\"C1\" t=\"b\"><v>1</v></c><c r=\"D1\"><v>1.5E3</v></c><c r=\"E1\" t=\"str\"><f>A1&amp;\"!\"</f>"
         "<v>em partes!</v></c><c r=\"F1\" s=\"3\"/></row>",
         {{"A1", "em partes"}, {"B1", "em linha"}, {"C1", "True"}, {"D1", "1500"}, {"E1", "=A1&\"!\""}, {"F1", ""}},
         {}},
        {"cells without addresses",
         "<row><c><v>1</v></c><c t=\"s\"><v>0</v></c></row><row><c><v>3</v></c></row>",
         {{"A1", "1"}, {"B1", "simples"}, {"A2", "3"}},
         {}},
        {"past column ZZ",
         "<row r=\"1\"><c r=\"AAA1\"><v>1</v></c></row>",
         {},
         QString::fromUtf8("Endereço de célula inválido: \"AAA1\".")},
        {"shared formulas",
         "<row r=\"2\"><c r=\"B2\"><f t=\"shared\" ref=\"B2:C4\" si=\"0\">A2*2+$A$1+$A2+A$2+SUM(A2:A3)"
         "+LOG10(A2)&amp;\"A2\"&amp;'A2'!A2</f><v>4</v></c></row>"
         "<row r=\"3\"><c r=\"B3\"><f t=\"shared\" si=\"0\"/><v>4</v></c></row>"
         "<row r=\"4\"><c r=\"C4\"><f t=\"shared\" si=\"0\"/><v>4</v></c></row>",
         {{"B2", "=A2*2+$A$1+$A2+A$2+SUM(A2:A3)+LOG10(A2)&\"A2\"&'A2'!A2"},
          {"B3", "=A3*2+$A$1+$A3+A$2+SUM(A3:A4)+LOG10(A3)&\"A2\"&'A2'!A3"},
          {"C4", "=B4*2+$A$1+$A4+B$2+SUM(B4:B5)+LOG10(B4)&\"A2\"&'A2'!B4"}},
         {}},
        {"shared formula without its first cell",
         "<row r=\"2\"><c r=\"B2\"><f t=\"shared\" si=\"0\"/><v>4</v></c></row>",
         {},
         QString::fromUtf8("A fórmula compartilhada da célula Dados!B2 não pode ser lida.")},
        {"shared formula off the sheet",
         "<row r=\"2\"><c r=\"B2\"><f t=\"shared\" si=\"0\">A2</f></c><c r=\"A2\"><f t=\"shared\" "
         "si=\"0\"/></c></row>",
         {},
         QString::fromUtf8("A fórmula compartilhada da célula Dados!A2 não pode ser lida.")},
        {"string index",
         "<row r=\"1\"><c r=\"A1\" t=\"s\"><v>7</v></c></row>",
         {},
         QString::fromUtf8("O valor da célula Dados!A1 está corrompido.")},
    };
    // In the shared formulas case, B3 is one row below the first cell B2 and C4 is one column
    // right and two rows down. Relative parts shift by that much, while $-fixed parts, quoted text
    // and the sheet name before ! stay, and LOG10 is not taken for a cell. A2 would need a column
    // left of A, and shared string 7 does not exist.
    for (const Case& c : cases) {
        const QString path = PathOf(QString("outro-%1.xlsx").arg(c.what));
        WriteZip(path, OneSheetParts(c.rows, shared));
        TbsExcel excel;
        const QString error = ErrorOf([&] { excel.OpenExcel(path, false); });
        // An error case must give both the cause and the file path, and its cells are not checked.
        if (!c.error.isEmpty()) {
            EXPECT_TRUE(error.contains(c.error)) << c.what << ": " << error.toStdString();
            EXPECT_TRUE(error.contains(path)) << c.what;
            continue;
        }
        ASSERT_EQ(error, "(no error)") << c.what;
        EXPECT_EQ(excel.Workbook().sheets[0].name, "Dados");
        for (const auto& [name, text] : c.cells) {
            const auto [row, col] = bsExcel::ParseCellName(name);
            EXPECT_EQ(excel.ReadCell(row, col), text) << c.what << " " << name.toStdString();
        }
    }
}
