/*
 * Holds the grid's widget-free decisions, which the delegate and header call with plain values.
 * TbzSortState steps through a three-click sort cycle per column. CellColours chooses selection,
 * zebra or column colours. The remaining functions clamp row heights and compute where the sort
 * triangle, the chooser mark, a check box and a fitted picture go inside a cell.
 */
#include "bzDBGridRules.h"

#include <QtMath>
#include <algorithm>

void TbzSortState::TitleClick(int column) {
    FColumnIndex = column;
    // A different column, or a finished cycle (LastSortIndex -1), restarts from stNone. Trace on
    // one column: the first click gives ascending, count 1, image 0; the second gives descending,
    // image 1; the third gives ascending, count 2, image -1, and ends the cycle; the fourth starts
    // again at ascending, count 1.
    if (LastSortIndex == -1 || LastSortIndex != column) {
        SortCount = 0;
        LastSortType = stNone;
        LastSortIndex = column;
    }
    switch (LastSortType) {
        case stNone:
            ++SortCount;
            LastSortType = stAsc;
            FImageIndex = 0;
            break;
        case stAsc:
            LastSortType = stDesc;
            FImageIndex = 1;
            break;
        case stDesc:
            ++SortCount;
            LastSortType = stAsc;
            LastSortIndex = -1;
            FImageIndex = -1;
            break;
    }
}

void TbzSortState::SortReset() {
    SortCount = 0;
    LastSortType = stNone;
    FColumnIndex = -1;
    FImageIndex = -1;
}

void TbzSortState::Clear() {
    LastSortType = stNone;
    FColumnIndex = -1;
    LastSortIndex = -1;
    SortCount = 0;
}

TCellColors CellColours(int recNo, bool selected, const TbzGridColors& colors, TCellColors column) {
    if (selected) {
        // A value of -1 falls back to the system highlight colours. The Selected colours, when not
        // clNone, override both.
        const TColor brush = colors.CellSelectBrushColor == -1 ? clHighlight : colors.CellSelectBrushColor;
        const TColor font = colors.CellSelectFontColor == -1 ? clHighlightText : colors.CellSelectFontColor;
        return {colors.SelectedBrushColor == clNone ? brush : colors.SelectedBrushColor,
                colors.SelectedFontColor == clNone ? font : colors.SelectedFontColor};
    }
    if (!colors.Zebrine.On) return column;
    return colors.Zebrine.Colors(recNo % 2 != 1);  // -1, no record number, is a zebra row too
}

int KeptRowHeight(int value) {
    // Values of 16 or below become 17, so 10 gives 17 and 18 stays 18.
    return value <= 16 ? 17 : value;
}

int RowHeightForText(int kept, int textHeight) {
    // The text height plus 2 pixels above and below. For example, kept 17 with text 15 gives 19.
    return std::max(kept, textHeight + 4);
}

QPolygon SortTriangle(const QRect& cell, TSortType type, bool leftAligned) {
    if (type == stNone) return {};
    const int left = cell.left();
    const int right = cell.left() + cell.width();
    const int top = cell.top();
    int x[3];
    if (leftAligned) {
        x[0] = left + 2;
        x[1] = left + 7;
        x[2] = left + 12;
    } else {
        const int off = (right - left) - 17;
        x[0] = right - 2 - off;
        x[1] = right - 7 - off;
        x[2] = right - 12 - off;
    }
    // For stAsc the base is lower than the tip, so the triangle points up; for stDesc it points
    // down. The triangle spans 10 pixels across and 5 in height.
    const int base = type == stAsc ? top + 10 : top + 5;
    const int tip = type == stAsc ? top + 5 : top + 10;
    return QPolygon({QPoint(x[0], base), QPoint(x[1], tip), QPoint(x[2], base)});
}

QPolygon ChooserMark(const QRect& cell) {
    // Here a is the vertical margin and b the horizontal margin that centre a triangle 7 pixels
    // wide. A 20×17 cell gives a = 5 and b = 6, and the tip ends a pixels above the bottom.
    const int a = (cell.height() - 7) / 2;
    const int b = (cell.width() - 7) / 2;
    const int left = cell.left();
    const int top = cell.top();
    const int bottom = cell.top() + cell.height();
    return QPolygon({QPoint(left + b, top + a), QPoint(left + b + 7, top + a), QPoint(left + b + 3, bottom - a)});
}

QRect CheckBoxRect(const QRect& cell, int box) {
    // Integer division puts any odd leftover pixel on the right or bottom side.
    return QRect(cell.left() + (cell.width() - box) / 2, cell.top() + (cell.height() - box) / 2, box, box);
}

QRect FitPicture(const QRect& cell, const QSize& picture) {
    // A zero picture dimension gives a ratio of 0, which collapses that side of the result. A
    // small picture is scaled up, not only down. For a 100×50 cell and a 200×50 picture, rw is 0.5
    // and rh is 1, so the result is 100×25 at y offset 12.
    const double rw = picture.width() > 0 ? double(cell.width()) / picture.width() : 0;
    const double rh = picture.height() > 0 ? double(cell.height()) / picture.height() : 0;
    int width = cell.width();
    int height = cell.height();
    if (rh >= rw)
        height = qRound(rw * picture.height());
    else
        width = qRound(rh * picture.width());
    return QRect(cell.left() + (cell.width() - width) / 2, cell.top() + (cell.height() - height) / 2, width, height);
}
