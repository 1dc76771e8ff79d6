/*
 * Tests for TbsGridData, the grid's storage without a view. They check row and column insertion
 * (which copies neighbours rather than blanking), sorting under CaseSensitive, BlanksDown and
 * SortByFixedCol, blank-text detection, and the text file format written by FileStrings and read
 * by RetrieveStrings. The file tests cover short, long, broken and missing files, a full disk and
 * line breaks inside cells. Column builds a grid whose column 0 holds the row number and whose row
 * 0 holds the title, and ColumnOf reads one column back for comparison.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "FullDisk.h"
#include "QtPrinters.h"
#include "bsGridData.h"

namespace {

// One column of data under a title row; column 0 holds row titles.
TbsGridData Column(const QStringList& cells, int cols = 2) {
    TbsGridData grid;
    grid.SetColCount(cols);
    grid.SetRowCount(static_cast<int>(cells.size()));
    for (int row = 0; row < cells.size(); ++row) {
        grid.SetCells(0, row, QString::number(row));
        grid.SetCells(1, row, cells.at(row));
    }
    return grid;
}

QStringList ColumnOf(const TbsGridData& grid, int col = 1) {
    QStringList cells;
    for (int row = 0; row < grid.RowCount(); ++row) cells << grid.Cells(col, row);
    return cells;
}

QByteArray ReadAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void WriteAll(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

}  // namespace

TEST(bsGridData, InsertAndRemoveRows) {
    TbsGridData grid = Column({"T", "A", "B"});
    grid.InsertRows(1, 1);  // the new row is a copy for the caller to fill
    EXPECT_EQ(ColumnOf(grid), QStringList({"T", "T", "A", "B"}));
    // Inserting two rows at index 4 of four copies the rows at 2 and 3, so "A" and "B" appear
    // again.
    grid.InsertRows(4, 2);  // at the end: copies of the last two
    EXPECT_EQ(ColumnOf(grid), QStringList({"T", "T", "A", "B", "A", "B"}));
    grid.RemoveRows(1, 1);
    EXPECT_EQ(ColumnOf(grid), QStringList({"T", "A", "B", "A", "B"}));
    grid.RemoveRows(2, 2);
    EXPECT_EQ(ColumnOf(grid), QStringList({"T", "A", "B"}));
    EXPECT_THROW(grid.InsertRows(0, 1), EbsGridError);  // would copy a row before the first
    EXPECT_EQ(grid.RowCount(), 3);
    grid.RemoveRows(1, 10);  // never below zero rows
    EXPECT_EQ(grid.RowCount(), 0);
    grid.InsertRows(0, 0);
    EXPECT_EQ(grid.RowCount(), 0);

    // DeleteRow(1) gives T,B,C; InsertBlankRow(2) gives T,B,"",C; MoveRow(3,1) lifts C to row 1,
    // giving T,C,B,"".
    grid = Column({"T", "A", "B", "C"});
    grid.DeleteRow(1);
    grid.InsertBlankRow(2);
    grid.MoveRow(3, 1);
    EXPECT_EQ(ColumnOf(grid), QStringList({"T", "C", "B", ""}));
}

TEST(bsGridData, InsertAndRemoveColumns) {
    TbsGridData grid;
    grid.SetColCount(3);
    grid.SetRowCount(1);
    for (int col = 0; col < 3; ++col) grid.SetCells(col, 0, QString(QChar('a' + col)));
    // The new column 1 is a copy of column 0, so "a" appears twice and "b" and "c" shift to
    // columns 2 and 3.
    grid.InsertCols(1, 1);
    EXPECT_EQ(grid.ColCount(), 4);
    EXPECT_EQ(grid.Cells(1, 0) + grid.Cells(2, 0) + grid.Cells(3, 0), "abc");
    // Removing columns 0 and 1 drops both copies of "a", leaving "b" and "c" at 0 and 1.
    grid.RemoveCols(0, 2);
    EXPECT_EQ(grid.ColCount(), 2);
    EXPECT_EQ(grid.Cells(0, 0) + grid.Cells(1, 0), "bc");
    EXPECT_THROW(grid.InsertCols(0, 1), EbsGridError);
}

// Row 0 is the title and never moves; only rows 1 and on are sorted by column 1.
TEST(bsGridData, SortsTheDataRows) {
    const struct {
        const char* name;
        QStringList rows;  // the title first
        bool ascending, caseSensitive, blanksDown;
        QStringList sorted;
    } cases[] = {
        {"ascending, blanks last", {"T", "b", "", "A", "c"}, true, false, true, {"T", "A", "b", "c", ""}},
        {"descending", {"T", "b", "", "A", "c"}, false, false, true, {"T", "c", "b", "A", ""}},
        {"blanks first", {"T", "b", "", "A", "c"}, true, false, false, {"T", "", "A", "b", "c"}},
        {"case sensitive", {"T", "a", "B", "b", "A"}, true, true, true, {"T", "A", "B", "a", "b"}},
        {"only A-Z fold", {"T", "_", "a", "[", "Z"}, true, false, true, {"T", "a", "Z", "[", "_"}},
        {"one row", {"T", "x"}, true, false, true, {"T", "x"}},
        {"no rows", {"T"}, false, false, true, {"T"}},
    };
    for (const auto& c : cases) {
        TbsGridData grid = Column(c.rows);
        grid.CaseSensitive = c.caseSensitive;
        grid.BlanksDown = c.blanksDown;
        grid.SortRows(1, c.ascending);
        EXPECT_EQ(ColumnOf(grid), c.sorted) << c.name;
    }
}

// Equal keys end where the partition leaves them, not in their first order; the row titles of
// the fixed column stay, and a row whose sort cell alone is blank is no blank row.
TEST(bsGridData, SortKeepsItsOwnOrderOfEqualKeys) {
    // Column 2 records each row's starting position, so the result shows how the rows moved: the
    // two "x" rows end swapped ("2","1" read as "3","2","1" with "a" first).
    TbsGridData grid = Column({"T", "x", "x", "a"}, 3);
    for (int row = 1; row < 4; ++row) grid.SetCells(2, row, QString::number(row));
    grid.SortRows(1, true);
    EXPECT_EQ(ColumnOf(grid), QStringList({"T", "a", "x", "x"}));
    EXPECT_EQ(ColumnOf(grid, 2), QStringList({"", "3", "2", "1"}));
    EXPECT_EQ(ColumnOf(grid, 0), QStringList({"0", "1", "2", "3"}));

    grid = Column({"T", "", "b", "a"}, 3);
    // Column 2 gives row 1 text, so the row is not blank; its empty key sorts as an ordinary empty
    // string ahead of "a".
    grid.SetCells(2, 1, "texto");
    grid.SortRows(1, true);
    EXPECT_EQ(ColumnOf(grid), QStringList({"T", "", "a", "b"}));

    EXPECT_THROW(grid.SortRows(0, true), EWrongCol);
    try {
        // A second call catches the exception to check the message text reported to the user.
        grid.SortRows(0, true);
    } catch (const EWrongCol& e) {
        EXPECT_EQ(e.Message(), "Propriedade SortByFixedCol = False");
    }
    grid = Column({"T", "b", "a"});
    grid.SortByFixedCol = true;  // the fixed column sorts, and moves with the rows
    grid.SortRows(1, true);
    // Sorting by column 1 gives T,a,b, and the fixed column now travels with its rows:
    // "0","2","1".
    EXPECT_EQ(ColumnOf(grid, 0), QStringList({"0", "2", "1"}));
    // Sorting by column 0 puts "0","1","2" back in order, taking column 1 back to T,b,a.
    grid.SortRows(0, true);
    EXPECT_EQ(ColumnOf(grid), QStringList({"T", "b", "a"}));
}

TEST(bsGridData, BlankTexts) {
    const std::pair<QString, bool> cases[] = {
        {"", true}, {" \t\r\n", true}, {QString(QChar(127)), true}, {" a ", false}, {QString(QChar(0xA0)), false}};
    // Whitespace and character 127 count as blank, while a letter between spaces and character
    // 0xA0 do not.
    for (const auto& [text, blank] : cases) EXPECT_EQ(TbsGridData::IsBlankText(text), blank) << text.toStdString();
}

class bsGridFile : public ::testing::Test {
protected:
    // 2 columns by 3 rows: "c,r" in each cell.
    TbsGridData Grid(int cols, int rows, const QString& suffix = "") {
        TbsGridData grid;
        grid.SetColCount(cols);
        grid.SetRowCount(rows);
        for (int row = 0; row < rows; ++row)
            for (int col = 0; col < cols; ++col) grid.SetCells(col, row, QString("%1,%2").arg(col).arg(row) + suffix);
        return grid;
    }
    QString Path(const QString& name = "grade.txt") { return FDir.filePath(name); }
    QTemporaryDir FDir;
};

TEST_F(bsGridFile, SavesEveryCellALine) {
    Grid(2, 3).FileStrings(Path());
    // The file is the signature "TbsGrid", three header lines, then every cell row by row, each
    // line ended by CR LF.
    EXPECT_EQ(ReadAll(Path()), "TbsGrid\r\n1\r\n0\r\n0\r\n0,0\r\n1,0\r\n0,1\r\n1,1\r\n0,2\r\n1,2\r\n");

    TbsGridData small = Grid(2, 2, "x");  // lines left: the cells read stay
    // The file holds six cells and the 2 by 2 grid takes four; the error comes after those four
    // are filled, and the grid does not grow.
    EXPECT_THROW(small.RetrieveStrings(Path()), ETooSmallGrid);
    EXPECT_EQ(small.Cells(1, 1), "1,1");
    EXPECT_EQ(small.RowCount(), 2);

    TbsGridData large = Grid(3, 3, "x");  // the file ends first: the rest keep their text
    // Cells are filled in the grid's own order, three per row: row 0 gets "0,0","1,0","0,1", row 1
    // gets "1,1","0,2","1,2", and row 2 keeps its "x" text.
    large.RetrieveStrings(Path());
    QStringList cells;
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col) cells << large.Cells(col, row);
    EXPECT_EQ(cells, QStringList({"0,0", "1,0", "0,1", "1,1", "0,2", "1,2", "0,2x", "1,2x", "2,2x"}));
}

TEST_F(bsGridFile, HeadersAndBrokenFiles) {
    // A header cut short before its third number is rejected as an invalid file.
    WriteAll(Path(), "TbsGrid\r\n1\r\n0\r\n");
    TbsGridData grid = Grid(2, 2);
    EXPECT_THROW(grid.RetrieveStrings(Path()), EInvalidFile);
    WriteAll(Path(), "TbsGrid\r\n1\r\n0\r\n0\r\n");  // the header alone: nothing read, no error
    grid.RetrieveStrings(Path());
    EXPECT_EQ(grid.Cells(1, 1), "1,1");
    WriteAll(Path(), "TbsGrid\n1\n0\n0\nAna\n\xC9rica\n");  // LF ends, Windows-1252 text
    grid.RetrieveStrings(Path());
    EXPECT_EQ(grid.Cells(0, 0), "Ana");
    EXPECT_EQ(grid.Cells(1, 0), QString::fromUtf8("Érica"));
    // The file held only two cells, so the second row keeps its earlier text.
    EXPECT_EQ(grid.Cells(0, 1), "0,1");
    EXPECT_THROW(grid.RetrieveStrings(Path("nao-existe.txt")), EbsGridError);
    // A missing directory makes the save fail with the grid's error type.
    EXPECT_THROW(Grid(1, 1).FileStrings(FDir.filePath("sem-pasta/grade.txt")), EbsGridError);
}

// A full disk: the file saved before stays byte for byte, and the error names it.
TEST_F(bsGridFile, AFullDiskKeepsTheOldFile) {
    Grid(2, 3).FileStrings(Path());
    const QByteArray before = ReadAll(Path());
    try {
        // The write limit lasts only inside this try block, so the reads after it are not limited.
        const TWriteLimit full(16);
        Grid(2, 3, "novo").FileStrings(Path());
        ADD_FAILURE() << "no error";
    } catch (const EbsGridError& e) {
        EXPECT_TRUE(e.Message().contains(Path())) << e.what();
    }
    // The failed save of the "novo" grid must leave the first save untouched, byte for byte.
    EXPECT_EQ(ReadAll(Path()), before);
}

TEST_F(bsGridFile, ALineBreakInACellKeepsTheFileInShape) {
    TbsGridData grid = Grid(2, 2);
    grid.SetCells(0, 0, "linha um\r\nlinha dois");
    grid.SetCells(1, 0, "a\nb\rc");
    grid.FileStrings(Path());
    TbsGridData back = Grid(2, 2, "x");
    back.RetrieveStrings(Path());
    // CR LF, LF and lone CR each become one space, so every cell stays a single line and the cells
    // after it keep their places.
    EXPECT_EQ(back.Cells(0, 0), "linha um linha dois");
    EXPECT_EQ(back.Cells(1, 0), "a b c");
    // The cell after the broken ones is still read from its own line, not shifted, so "1,1"
    // replaces "1,1x".
    EXPECT_EQ(back.Cells(1, 1), "1,1");
}

TEST_F(bsGridFile, ABlankNameMeansTheGridsFileName) {
    TbsGridData grid = Grid(1, 1);
    grid.Filename = Path("padrao.txt");
    // Spaces only count as blank, so the grid's Filename is used for the save; the empty name
    // below does the same for the read.
    grid.FileStrings("  ");
    EXPECT_TRUE(QFile::exists(Path("padrao.txt")));
    TbsGridData back = Grid(1, 1, "x");
    back.Filename = Path("padrao.txt");
    back.RetrieveStrings("");
    EXPECT_EQ(back.Cells(0, 0), "0,0");
}
