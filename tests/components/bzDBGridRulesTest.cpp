/*
 * Tests the grid's rules that need no widget: the sort state that title clicks step through, cell
 * colours with zebra rows and selection, the row height kept, and the geometry of sort arrows, the
 * chooser mark, check boxes and fitted pictures. Each test drives one rule through a table of
 * inputs and the outcomes expected.
 */
#include <gtest/gtest.h>

#include "bzDBGridRules.h"

TEST(bzDBGridRules, TitleClicksCycleTheSortState) {
    struct Step {
        int column;
        TSortType type;
        int sortCount, imageIndex, lastSortIndex;
    };
    const Step steps[] = {
        {2, stAsc, 1, 0, 2},  {2, stDesc, 1, 1, 2},  {2, stAsc, 2, -1, -1},  // third click: no arrow
        {2, stAsc, 1, 0, 2},                                                 // then round again
        {2, stDesc, 1, 1, 2}, {5, stAsc, 1, 0, 5},                           // another column starts over
        {5, stDesc, 1, 1, 5}, {5, stAsc, 2, -1, -1}, {2, stAsc, 1, 0, 2},
    };
    TbzSortState state;
    for (const Step& s : steps) {
        // Clicks on one column step ascending, descending, then a third state with SortCount 2, no
        // arrow and LastSortIndex -1, after which the cycle starts over; a click on another column
        // starts again at ascending.
        state.TitleClick(s.column);
        SCOPED_TRACE(testing::Message() << "column " << s.column << " type " << s.type);
        EXPECT_EQ(state.LastSortType, s.type);
        EXPECT_EQ(state.SortCount, s.sortCount);
        EXPECT_EQ(state.FImageIndex, s.imageIndex);
        EXPECT_EQ(state.LastSortIndex, s.lastSortIndex);
        EXPECT_EQ(state.FColumnIndex, s.column);
    }
}

TEST(bzDBGridRules, ResetAndClearOfTheSortState) {
    TbzSortState state;
    state.TitleClick(3);
    state.SortReset();
    EXPECT_EQ(state, (TbzSortState{3, 0, -1, -1, stNone}));  // LastSortIndex kept
    state.TitleClick(3);  // the running cycle goes on from "none": ascending with an arrow
    EXPECT_EQ(state, (TbzSortState{3, 1, 3, 0, stAsc}));
    state.TitleClick(3);
    state.Clear();
    EXPECT_EQ(state, (TbzSortState{-1, 0, -1, 1, stNone}));  // the image index stays
}

TEST(bzDBGridRules, CellColours) {
    TbzGridColors colors;
    const TCellColors column{clYellow, clRed};
    const TCellColors zebra{TColor(16775416), clWindowText};
    const TCellColors normal{clWindow, clWindowText};
    const TCellColors highlight{clHighlight, clHighlightText};
    EXPECT_EQ(CellColours(2, false, colors, column), column);  // zebra off: the column's own colours
    colors.Zebrine.On = true;
    const struct {
        int recNo;
        TCellColors expected;
    } rows[] = {{1, normal}, {2, zebra}, {3, normal}, {-1, zebra}, {0, zebra}};
    // Even record numbers and also 0 and -1 take the zebra colours, odd ones the normal colours.
    for (const auto& r : rows) EXPECT_EQ(CellColours(r.recNo, false, colors, column), r.expected) << r.recNo;
    // A selected cell takes the highlight colours; cell-select colours replace both, and
    // SelectedBrushColor then replaces the brush only.
    EXPECT_EQ(CellColours(1, true, colors), highlight);
    colors.CellSelectBrushColor = clNavy;
    colors.CellSelectFontColor = clYellow;
    EXPECT_EQ(CellColours(2, true, colors), (TCellColors{clNavy, clYellow}));
    colors.SelectedBrushColor = clMaroon;  // a grid's own selection colours come first
    EXPECT_EQ(CellColours(2, true, colors), (TCellColors{clMaroon, clYellow}));
}

TEST(bzDBGridRules, ZebrineOffPutsTheNormalRowsBack) {
    TZebrine zebrine{true, clRed, clBlue, clGreen, clLime};
    zebrine.SetOn(true);
    // With On the rows use the zebra pair; switched off, the normal rows go back to window colours
    // while the selected pair is kept.
    EXPECT_EQ(zebrine.Colors(false), (TCellColors{clGreen, clLime}));
    zebrine.SetOn(false);
    EXPECT_EQ(zebrine.Colors(false), (TCellColors{clWindow, clWindowText}));
    EXPECT_EQ(zebrine.Colors(true), (TCellColors{clRed, clBlue}));
}

TEST(bzDBGridRules, KeptRowHeight) {
    const std::pair<int, int> cases[] = {{10, 17}, {16, 17}, {17, 17}, {18, 18}, {-3, 17}, {40, 40}};
    // Values below 17, negative ones included, become 17, and larger values are kept.
    for (const auto& [value, kept] : cases) EXPECT_EQ(KeptRowHeight(value), kept) << value;
}

TEST(bzDBGridRules, ArrowAndMarkGeometry) {
    const QRect title(100, 0, 80, 19);
    // For a title at x 100 the ascending arrow spans x 102 to 112 with its point up, descending
    // mirrors it, and with false it sits at 105 to 115 with its points in reverse order; stNone
    // gives an empty polygon.
    EXPECT_EQ(SortTriangle(title, stAsc, true), QPolygon({{102, 10}, {107, 5}, {112, 10}}));
    EXPECT_EQ(SortTriangle(title, stDesc, true), QPolygon({{102, 5}, {107, 10}, {112, 5}}));
    EXPECT_EQ(SortTriangle(title, stAsc, false), QPolygon({{115, 10}, {110, 5}, {105, 10}}));
    EXPECT_TRUE(SortTriangle(title, stNone, true).isEmpty());
    // a = (19 - 7) / 2 = 6, b = (12 - 7) / 2 = 2
    EXPECT_EQ(ChooserMark(QRect(0, 0, 12, 19)), QPolygon({{2, 6}, {9, 6}, {5, 13}}));
}

TEST(bzDBGridRules, CheckBoxAndPicturePlacement) {
    // A 13-pixel box is centred in the cell: x 10 + (60 - 13) / 2 = 33, y 20 + (17 - 13) / 2 = 22.
    EXPECT_EQ(CheckBoxRect(QRect(10, 20, 60, 17), 13), QRect(33, 22, 13, 13));
    const struct {
        QSize picture;
        QRect expected;
    } pictures[] = {
        {{200, 100}, QRect(10, 25, 100, 50)},  // wide: cell-wide
        {{50, 100}, QRect(35, 0, 50, 100)},    // tall: cell-high
        {{100, 100}, QRect(10, 0, 100, 100)},
        {{0, 0}, QRect(10, 50, 100, 0)},  // nothing to draw
    };
    // In a 100×100 cell at x 10 the aspect ratio is kept: 200×100 becomes 100×50 at y 25, 50×100
    // stays 50 wide at x 35, and 0×0 gives a rectangle of height 0 at the cell's middle.
    for (const auto& p : pictures)
        EXPECT_EQ(FitPicture(QRect(10, 0, 100, 100), p.picture), p.expected) << p.picture.width();
}
