// components/bzDBGridRules.h — what the data grid decides without a widget: the sort state its
// titles cycle through, the colours of a cell, the shared row height, and where the sort arrow, the
// column chooser's mark, a check box and a picture go in their cells.
#pragma once
#include <QPolygon>
#include <QRect>
#include <QSize>

#include "Zebrine.h"

enum TSortType { stNone, stAsc, stDesc };
enum TFlatCheckBox { ckNone, ckNormal, ckBold };

// The state forms read after a title click to re-query in that column's order.
struct TbzSortState {
    int LastSortIndex = -1;  // column whose title cycle is running; -1 = none
    int SortCount = 0;       // ascending steps of the running cycle; the arrow shows while it is 0 or 1
    int FColumnIndex = -1;   // column whose title was clicked last; only it carries an arrow
    int FImageIndex = -1;    // image of the grid's image list in that title: 0 up, 1 down, -1 none
    TSortType LastSortType = stNone;

    // One click on a column's title: ascending with an arrow, descending with an arrow, ascending
    // without one, then round again; another column starts at ascending with an arrow.
    void TitleClick(int column);
    // No column sorted and no arrow; LastSortIndex stays.
    void SortReset();
    // As sorting is switched on or off: no running cycle either (FImageIndex stays).
    void Clear();
    bool operator==(const TbzSortState&) const = default;
};

struct TbzGridColors {
    TZebrine Zebrine;
    TColor SelectedBrushColor = clNone;  // clNone: the cell-select colour
    TColor SelectedFontColor = clNone;
    TColor CellSelectBrushColor = -1;  // -1: clHighlight
    TColor CellSelectFontColor = -1;   // -1: clHighlightText
};

// Colours of a data cell of record recNo (-1 without a record number); `column` are the colours
// the cell has without zebra rows. Odd records are the normal rows, every other one a zebra row.
TCellColors CellColours(int recNo, bool selected, const TbzGridColors& colors,
                        TCellColors column = {clWindow, clWindowText});

// The row height a grid keeps when given `value`: never below 17.
int KeptRowHeight(int value);
// The height rows take in a font: the kept one, unless the text and its 2-pixel margins need more.
int RowHeightForText(int kept, int textHeight);

// The sort arrow drawn in a title cell; empty for stNone.
QPolygon SortTriangle(const QRect& cell, TSortType type, bool leftAligned);
// The downward triangle marking the cell that opens the column chooser.
QPolygon ChooserMark(const QRect& cell);
// A square check box of side `box`, centred in the cell.
QRect CheckBoxRect(const QRect& cell, int box);
// A picture scaled to fit the cell with its aspect kept, centred.
QRect FitPicture(const QRect& cell, const QSize& picture);
