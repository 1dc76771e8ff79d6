/*
 * Tests for the TbsGrid widget and for CellAlignment, which picks the column-title, row-title or
 * cell alignment for a cell from the counts of fixed columns and rows. The bsGridView fixture
 * builds a shown parameter grid with a title row and four data rows named B, A, D and C, and
 * catches the messages the grid shows in a scripted prompter. The grid's title row and column 0
 * are the view's headers, so At shifts grid coordinates down by one to reach the model. The tests
 * cover zebra painting, column widths against titles, row keys, title-click sorting, in-place
 * editing, row moves and multi-line alignment.
 */
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <functional>

#include "Prompter.h"
#include "bsGrid.h"

TEST(bsGridAlignment, ByArea) {
    const TbsGridAlignments a{TTextAlignment::taTopRight, TTextAlignment::taCenter, TTextAlignment::taBottomLeft};
    const struct {
        int col, row, fixedCols, fixedRows;
        TTextAlignment expected;
    } cases[] = {
        {2, 3, 1, 1, a.Cells},     {1, 0, 1, 1, a.ColTitles}, {0, 0, 1, 1, a.ColTitles},
        {0, 2, 1, 1, a.RowTitles}, {0, 0, 0, 1, a.ColTitles}, {3, 0, 0, 1, a.Cells},
        {1, 0, 2, 1, a.ColTitles}, {1, 4, 2, 1, a.Cells},     {0, 0, 0, 0, a.Cells},
    };
    // Row 0 under a fixed row takes the column-title alignment in the listed cases, column 0 below
    // it the row-title one, and with no fixed rows or columns every cell takes Cells.
    for (const auto& c : cases)
        EXPECT_EQ(CellAlignment(c.col, c.row, c.fixedCols, c.fixedRows, a), c.expected)
            << c.col << "," << c.row << " fixed " << c.fixedCols << "," << c.fixedRows;
}

// A parameter list as the procedure editor sets it up.
class bsGridView : public ::testing::Test {
protected:
    void SetUp() override {
        FGrid.SetColCount(4);
        // Row 0 is the title row; each name is appended below it, so the data rows are 1 to 4.
        FGrid.SetRowCount(1);
        FGrid.SetColTitles({"", QString::fromUtf8("Parâmetro"), "Tipo de Dado", "Escopo"});
        FGrid.SetZebrine(true);
        const QStringList names = {"B", "A", "D", "C"};
        for (const QString& name : names) {
            const int row = FGrid.RowCount();
            FGrid.SetRowCount(row + 1);
            FGrid.SetCells(1, row, name);
            FGrid.SetCells(3, row, "IN");
        }
        FGrid.resize(400, 200);
        // The grid is shown and events are processed so that geometry exists for the pixel grabs,
        // header positions and clicks below.
        FGrid.show();
        QApplication::processEvents();
    }
    QString Names() {
        QString names;
        for (int row = 1; row < FGrid.RowCount(); ++row)
            names += FGrid.Cells(1, row).isEmpty() ? "_" : FGrid.Cells(1, row);
        return names;
    }
    // Grid row 1 is model row 0 and grid column 1 is model column 0, because row 0 and column 0
    // are headers.
    QModelIndex At(int col, int row) { return FGrid.model()->index(row - 1, col - 1); }
    void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) { QTest::keyClick(&FGrid, key, modifiers); }
    void ClickTitle(int col) {
        QHeaderView* titles = FGrid.horizontalHeader();
        // The click lands 5 pixels into the title's section, halfway down the header, so it hits
        // that column and not its neighbour.
        QTest::mouseClick(titles->viewport(), Qt::LeftButton, {},
                          QPoint(titles->sectionViewportPosition(col - 1) + 5, titles->height() / 2));
    }

    TbsGrid FGrid;
    ScriptedPrompter FPrompter;
    // The grid's messages reach FPrompter, where the tests read them back with texts().
    ScopedPrompter FInstalled{FPrompter};
};

TEST_F(bsGridView, TitlesAndZebraRows) {
    EXPECT_EQ(FGrid.GetColumnTitle(1), QString::fromUtf8("Parâmetro"));
    EXPECT_EQ(FGrid.model()->headerData(1, Qt::Horizontal).toString(), "Tipo de Dado");
    EXPECT_EQ(FGrid.model()->rowCount(), 4);  // the title row is the header
    FGrid.clearSelection();
    // With no selection and no current cell, the grabbed pixels show only the row backgrounds.
    FGrid.setCurrentIndex({});
    const QImage image = FGrid.viewport()->grab().toImage();
    const QColor zebra(0xF8, 0xF8, 0xFF);
    const QColor normal = ColorToQColor(clWindow);
    for (int row = 1; row <= 4; ++row) {  // the first data row is row 1 of the grid: a zebra row
        const QRect cell = FGrid.visualRect(At(2, row));
        // The pixel 3 pixels in from the cell's right edge shows the row background, not text.
        EXPECT_EQ(image.pixelColor(cell.right() - 3, cell.center().y()), row % 2 == 1 ? zebra : normal) << row;
    }
    FGrid.SetRowTitles({"", "1", "2"});
    // Model header 1 is grid row 2, which received the second entry of the list.
    EXPECT_EQ(FGrid.model()->headerData(1, Qt::Vertical).toString(), "2");
    EXPECT_EQ(FGrid.Cells(0, 0), "");  // the titles list wrote column 0 from row 0
}

// A column shows its title whole, whatever width it is given and however its title or its font
// change: the routes by which a width or a title reaches it.
TEST_F(bsGridView, ColumnsAreNeverGivenWidthsNarrowerThanTheirTitles) {
    const auto whole = [this](int col) {
        // A title counts as whole when the column is at least its text advance plus 4 pixels wide.
        return FGrid.ColWidths(col) >= FGrid.fontMetrics().horizontalAdvance(FGrid.GetColumnTitle(col)) + 4;
    };
    const struct {
        const char* route;
        std::function<void()> step;
        int col;
    } cases[] = {
        {"a narrow width", [&] { FGrid.SetColWidths(2, 10); }, 2},
        {"a longer title", [&] { FGrid.SetColumnTitle(3, QString::fromUtf8("Referência (FK) da coluna")); }, 3},
        {"new titles",
         [&] {
             FGrid.SetColTitles({"", QString::fromUtf8("Ordenação da coluna"), "Tipo", "Escopo"});
         },
         1},
        {"more columns",
         [&] {
             FGrid.SetColCount(5);
             FGrid.SetColumnTitle(4, "Computed By");
         },
         4},
        {"a larger font",
         [&] {
             QFont larger = FGrid.font();
             larger.setPointSize(larger.pointSize() * 2);
             FGrid.setFont(larger);
         },
         1},
    };
    // The steps are not undone, so each route is checked on the grid left by the routes before it,
    // and every data column is rechecked each time.
    for (const auto& c : cases) {
        c.step();
        for (int col = 1; col < FGrid.ColCount(); ++col) EXPECT_TRUE(whole(col)) << c.route << ", column " << col;
    }
    // A width wider than the title is kept as given.
    FGrid.SetColWidths(2, 300);
    EXPECT_EQ(FGrid.ColWidths(2), 300);
}

// Fitted to its cells, a column widens to show its longest text whole and never narrows.
TEST_F(bsGridView, AColumnFittedToItsCellsShowsItsLongestTextWhole) {
    const QString longest = "VARCHAR(40) CHARACTER SET UTF8 COLLATE UNICODE_CI_AI";
    FGrid.SetColWidths(2, 60);
    FGrid.SetCells(2, 2, longest);
    // The column grows from 60 to fit the long type text in row 2.
    FGrid.FitColumnToCells(2);
    EXPECT_GE(FGrid.ColWidths(2), FGrid.fontMetrics().horizontalAdvance(longest) + 4);
    FGrid.SetColWidths(3, 500);
    // A column already wider than its texts keeps its 500 pixels.
    FGrid.FitColumnToCells(3);
    EXPECT_EQ(FGrid.ColWidths(3), 500);
}

TEST_F(bsGridView, RowKeys) {
    FGrid.setFocus();
    FGrid.SetRow(1);
    Key(Qt::Key_Return);  // Enter goes down
    EXPECT_EQ(FGrid.Row(), 2);
    // The blank row goes in at row 2 and pushes A, D and C down.
    Key(Qt::Key_Insert);  // a blank row where the cursor is
    EXPECT_EQ(Names(), "B_ADC");
    FGrid.SetRow(5);
    // Row 5 holds C, the last row; with automatic rows off Enter neither moves nor adds a row.
    Key(Qt::Key_Return);  // the last row: nothing more
    EXPECT_EQ(FGrid.RowCount(), 6);
    FGrid.SetDefaultAutomaticRow(true);
    // With automatic rows on, Enter on the last row appends row 6 and moves the cursor onto it.
    Key(Qt::Key_Return);
    EXPECT_EQ(FGrid.RowCount(), 7);
    EXPECT_EQ(FGrid.Row(), 6);

    int asked = 0;
    bool allow = false;
    FGrid.OnDeleteRow = [&](TbsGrid*, bool& canDelete) {
        ++asked;
        canDelete = allow;
    };
    FGrid.SetRow(2);
    // OnDeleteRow is asked and refuses, so the blank row at 2 stays.
    Key(Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_EQ(Names(), "B_ADC_");
    allow = true;
    Key(Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_EQ(Names(), "BADC_");
    Key(Qt::Key_Delete);  // without Ctrl nothing
    EXPECT_EQ(asked, 2);
    FGrid.RemoveRows(2, 4);
    ASSERT_EQ(FGrid.RowCount(), 2);
    // Only B is left under the title; Ctrl+Delete does nothing and does not even ask OnDeleteRow,
    // as asked stays 2.
    Key(Qt::Key_Delete, Qt::ControlModifier);  // the last data row stays
    EXPECT_EQ(FGrid.RowCount(), 2);
    EXPECT_EQ(asked, 2);
}

TEST_F(bsGridView, TitleClicksSortAndAlternate) {
    QSignalSpy ascending(&FGrid, &TbsGrid::sortedAsc);
    QSignalSpy descending(&FGrid, &TbsGrid::sortedDesc);
    ClickTitle(1);  // off: nothing
    EXPECT_EQ(Names(), "BADC");
    FGrid.SetSortColumn(true);
    // Sorting is on now: the first click sorts column 1 ascending.
    ClickTitle(1);
    EXPECT_EQ(Names(), "ABCD");
    // Column 3 holds "IN" in every row, so this descending sort changes nothing, and the next
    // click on column 1 is ascending again.
    ClickTitle(3);  // the direction alternates over every column
    ClickTitle(1);
    EXPECT_EQ(Names(), "ABCD");
    EXPECT_EQ(ascending.count(), 2);
    EXPECT_EQ(descending.count(), 1);
    // The corner button asks for a sort by the fixed column 0, which is refused with the
    // SortByFixedCol message.
    QTest::mouseClick(FGrid.findChild<QAbstractButton*>(QString(), Qt::FindDirectChildrenOnly), Qt::LeftButton);
    EXPECT_EQ(FPrompter.texts(), QStringList{"Propriedade SortByFixedCol = False"});
    ClickTitle(1);  // the refused sort did not turn the direction
    EXPECT_EQ(Names(), "DCBA");
    EXPECT_EQ(FGrid.Cells(3, 1), "IN");  // the rows move whole
}

TEST_F(bsGridView, EditsInPlaceAreReported) {
    QSignalSpy changed(&FGrid, &TbsGrid::userChangedCell);
    FGrid.SetEditing(true);
    FGrid.setFocus();
    FGrid.setCurrentIndex(At(1, 2));
    // The grid is editable, yet a key press alone leaves no line editor open; F2 opens one below.
    Key(Qt::Key_A);  // typing does not open the editor
    EXPECT_EQ(FGrid.findChild<QLineEdit*>(), nullptr);
    const auto edit = [&](const QString& text) {
        FGrid.setCurrentIndex(At(1, 2));
        Key(Qt::Key_F2);
        auto* editor = FGrid.findChild<QLineEdit*>();
        ASSERT_NE(editor, nullptr);
        editor->setText(text);
        QTest::keyClick(editor, Qt::Key_Return);
        QApplication::processEvents();
        EXPECT_EQ(FGrid.Row(), 3);  // and Enter goes on to the next row
    };
    // Cell (1,2) already holds "A", so committing "A" reports no change.
    edit("A");  // the same text
    EXPECT_EQ(changed.count(), 0);
    edit("Z");
    ASSERT_EQ(changed.count(), 1);
    // The signal carries the column, the row and the new text of the edited cell.
    EXPECT_EQ(changed[0], QVariantList({1, 2, "Z"}));
    EXPECT_EQ(FGrid.Cells(1, 2), "Z");
}

TEST_F(bsGridView, RowsMoveByTheirTitles) {
    // Model row 3 is grid row 4, holding C.
    FGrid.verticalHeader()->moveSection(3, 0);  // what dragging row 4 to the top does
    EXPECT_EQ(Names(), "CBAD");
    // The header goes back to its plain order once the data rows have moved, and the cursor sits
    // on grid row 1, where C now is.
    EXPECT_EQ(FGrid.verticalHeader()->visualIndex(3), 3);
    EXPECT_EQ(FGrid.Row(), 1);
}

TEST_F(bsGridView, MultiLineCellsAlignToTheTop) {
    FGrid.SetDefaultCellsAlignment(TTextAlignment::taBottomRight);
    // Multi-line cells force top alignment: bottom-right becomes top-right.
    FGrid.SetDefaultMultiLineCells(true);
    EXPECT_EQ(FGrid.DefaultCellsAlignment(), TTextAlignment::taTopRight);
    FGrid.SetDefaultCellsAlignment(TTextAlignment::taTopCenter);
    EXPECT_TRUE(FGrid.DefaultMultiLineCells());
    // A vertically centred alignment turns multi-line cells off again, whereas a top alignment
    // left it on.
    FGrid.SetDefaultCellsAlignment(TTextAlignment::taCenter);
    EXPECT_FALSE(FGrid.DefaultMultiLineCells());
}
