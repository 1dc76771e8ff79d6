/*
 * Shows a string table held in FData through a QTableView. The data cells past the single fixed
 * row and column form a table model, the fixed row and column are drawn by two header views, and a
 * delegate paints the data cells with zebra rows and frames. Every setter changes FData first and
 * then calls Changed, which lets the model take up new sizes and texts and repaints the view.
 * Setters that move the fixed offsets reset the model instead. Grid coordinates (col, row) include
 * the fixed cells and model indexes do not, so every crossing adds or subtracts FixedCols and
 * FixedRows. Title presses sort, and dragging a row title moves that row in FData.
 */
#include "bsGrid.h"

#include <QAbstractButton>
#include <QAbstractTableModel>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QSignalBlocker>
#include <QStyledItemDelegate>
#include <algorithm>

#include "Guarded.h"
#include "Hourglass.h"
#include "bzDBGridRules.h"

// Any cell past the fixed row and column takes Cells. With a fixed column, row 0 takes ColTitles
// (the corner (0,0) included) and column 0 takes RowTitles. With no fixed column, only (0,0) takes
// ColTitles. Example with one fixed row and column: (0,0) ColTitles, (0,4) RowTitles, (3,0)
// ColTitles, (3,4) Cells.
TTextAlignment CellAlignment(int col, int row, int fixedCols, int fixedRows, const TbsGridAlignments& alignments) {
    if (col >= fixedCols && row >= fixedRows) return alignments.Cells;
    if (fixedCols > 0) {
        if (row == 0) return alignments.ColTitles;
        if (col == 0) return alignments.RowTitles;
        return alignments.Cells;
    }
    return col == 0 && row == 0 ? alignments.ColTitles : alignments.Cells;
}

// Each of the nine alignments maps to one vertical and one horizontal Qt flag; a value outside the
// nine falls back to top-left.
Qt::Alignment AlignmentFlags(TTextAlignment alignment) {
    switch (alignment) {
        case TTextAlignment::taTopLeft:
            return Qt::AlignTop | Qt::AlignLeft;
        case TTextAlignment::taTopCenter:
            return Qt::AlignTop | Qt::AlignHCenter;
        case TTextAlignment::taTopRight:
            return Qt::AlignTop | Qt::AlignRight;
        case TTextAlignment::taLeft:
            return Qt::AlignVCenter | Qt::AlignLeft;
        case TTextAlignment::taCenter:
            return Qt::AlignVCenter | Qt::AlignHCenter;
        case TTextAlignment::taRight:
            return Qt::AlignVCenter | Qt::AlignRight;
        case TTextAlignment::taBottomLeft:
            return Qt::AlignBottom | Qt::AlignLeft;
        case TTextAlignment::taBottomCenter:
            return Qt::AlignBottom | Qt::AlignHCenter;
        case TTextAlignment::taBottomRight:
            return Qt::AlignBottom | Qt::AlignRight;
    }
    return Qt::AlignTop | Qt::AlignLeft;
}

namespace {

// Pixels between a cell's text and its edges.
constexpr int kTextInset = 2;

// Text on one line, inset, ampersands as they are; cut at the cell's edges only, so descenders
// keep the room the cell has.
void DrawCellText(QPainter* painter, const QRect& cell, const QString& text, TTextAlignment alignment) {
    // The painter state is saved and restored so the clip holds only for this cell; TextDontClip
    // lets text pass the inset rectangle up to the cell's own edge.
    painter->save();
    painter->setClipRect(cell, Qt::IntersectClip);
    painter->drawText(cell.adjusted(kTextInset, kTextInset, -kTextInset, -kTextInset),
                      AlignmentFlags(alignment) | Qt::TextSingleLine | Qt::TextDontClip, text);
    painter->restore();
}

}  // namespace

// The data cells (those past the fixed row and column) as a table model.
class TbsGridModel : public QAbstractTableModel {
public:
    explicit TbsGridModel(TbsGrid* grid) : QAbstractTableModel(grid), FGrid(grid) {}

    // Counts are cached in FRows and FCols rather than read from the grid, so Sync can compare the
    // old and new sizes and report the difference to views.
    int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : FRows; }
    int columnCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : FCols; }
    QVariant data(const QModelIndex& index, int role) const override {
        if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole)) return {};
        // Model (r, c) is grid (c + FixedCols, r + FixedRows): with one fixed row and column,
        // index(0,0) shows Cells(1,1).
        return FGrid->Cells(index.column() + FGrid->FixedCols(), index.row() + FGrid->FixedRows());
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
        if (role != Qt::DisplayRole) return {};
        // Column section s shows the title-row cell (s + FixedCols, 0); row section s shows the
        // title-column cell (0, s + FixedRows).
        return orientation == Qt::Horizontal ? FGrid->Cells(section + FGrid->FixedCols(), 0)
                                             : FGrid->Cells(0, section + FGrid->FixedRows());
    }
    Qt::ItemFlags flags(const QModelIndex& index) const override {
        if (!index.isValid()) return Qt::NoItemFlags;
        // Flags are read on each query, so cells are editable exactly while Editing is on.
        return Qt::ItemIsEnabled | Qt::ItemIsSelectable | (FGrid->Editing() ? Qt::ItemIsEditable : Qt::NoItemFlags);
    }
    // An edit the user made: told when it changed the text, then kept.
    bool setData(const QModelIndex& index, const QVariant& value, int role) override {
        if (!index.isValid() || role != Qt::EditRole) return false;
        const int col = index.column() + FGrid->FixedCols();
        const int row = index.row() + FGrid->FixedRows();
        const QString text = value.toString();
        // An unchanged text is accepted with no signal. The signal comes before the store, so a
        // directly connected handler still reads the old text through Cells.
        if (text == FGrid->Cells(col, row)) return true;
        emit FGrid->userChangedCell(col, row, text);
        FGrid->FData.SetCells(col, row, text);
        emit dataChanged(index, index);
        return true;
    }

    // Takes up rows and columns added or dropped at the end, and every cell's text.
    void Sync() {
        // Size changes are reported only as rows or columns added or removed at the end; an
        // insertion in the middle shows up through the data-changed signal over all cells.
        // Example: 12 grid rows with one fixed row give 11 model rows, and from 9 the range 9 to
        // 10 is reported as inserted.
        const int rows = std::max(0, FGrid->RowCount() - FGrid->FixedRows());
        const int cols = std::max(0, FGrid->ColCount() - FGrid->FixedCols());
        if (rows > FRows) {
            beginInsertRows({}, FRows, rows - 1);
            FRows = rows;
            endInsertRows();
        } else if (rows < FRows) {
            beginRemoveRows({}, rows, FRows - 1);
            FRows = rows;
            endRemoveRows();
        }
        if (cols > FCols) {
            beginInsertColumns({}, FCols, cols - 1);
            FCols = cols;
            endInsertColumns();
        } else if (cols < FCols) {
            beginRemoveColumns({}, cols, FCols - 1);
            FCols = cols;
            endRemoveColumns();
        }
        // Every cell and title is reported changed, since any setter may have rewritten texts
        // anywhere.
        if (FRows > 0 && FCols > 0) emit dataChanged(index(0, 0), index(FRows - 1, FCols - 1));
        if (FCols > 0) emit headerDataChanged(Qt::Horizontal, 0, FCols - 1);
        if (FRows > 0) emit headerDataChanged(Qt::Vertical, 0, FRows - 1);
    }
    void Reset() {
        // Used when the fixed offsets change, since every index then maps to another cell and
        // views must drop their state.
        beginResetModel();
        FRows = std::max(0, FGrid->RowCount() - FGrid->FixedRows());
        FCols = std::max(0, FGrid->ColCount() - FGrid->FixedCols());
        endResetModel();
    }

private:
    TbsGrid* FGrid;
    int FRows = 0;
    int FCols = 0;
};

// The fixed row or column, frozen as the view's header and drawn as the grid's fixed cells.
class TbsGridHeader : public QHeaderView {
public:
    TbsGridHeader(Qt::Orientation orientation, TbsGrid* grid) : QHeaderView(orientation, grid), FGrid(grid) {}
    QSize sizeHint() const override {
        // The row-title column is FTitleColumnWidth wide, and the title row is as tall as a data
        // row.
        if (orientation() == Qt::Vertical) return QSize(FGrid->FTitleColumnWidth, defaultSectionSize());
        return QSize(length(), FGrid->verticalHeader()->defaultSectionSize());
    }

protected:
    void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override {
        const bool titles = orientation() == Qt::Horizontal;
        PaintFixedCell(FGrid, painter, rect, titles ? logicalIndex + FGrid->FixedCols() : 0,
                       titles ? 0 : logicalIndex + FGrid->FixedRows());
    }

public:
    static void PaintFixedCell(const TbsGrid* grid, QPainter* painter, const QRect& rect, int col, int row) {
        painter->save();
        // Filled with BorderColor, with a shadow line on the right and bottom edges to separate
        // neighbouring fixed cells.
        painter->fillRect(rect, ColorToQColor(grid->BorderColor()));
        painter->setPen(ColorToQColor(clBtnShadow));
        painter->drawLine(rect.topRight(), rect.bottomRight());
        painter->drawLine(rect.bottomLeft(), rect.bottomRight());
        painter->setPen(ColorToQColor(grid->BorderFontColor()));
        painter->setFont(grid->font());
        DrawCellText(painter, rect, grid->Cells(col, row),
                     CellAlignment(col, row, grid->FixedCols(), grid->FixedRows(), grid->Alignments()));
        painter->restore();
    }

private:
    TbsGrid* FGrid;
};

// A data cell: zebra rows by the parity of the grid row (the title row counts), the selection in
// the highlight colours, the frame of the cell style, the text by the cells' alignment.
class TbsGridDelegate : public QStyledItemDelegate {
public:
    explicit TbsGridDelegate(TbsGrid* grid) : QStyledItemDelegate(grid), FGrid(grid) {}
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        const int col = index.column() + FGrid->FixedCols();
        const int row = index.row() + FGrid->FixedRows();
        const QRect cell = option.rect;
        // Selection takes precedence over zebra colours. The stripe choice uses the grid row, so
        // with one fixed row the first data row (grid row 1) is the odd, striped one.
        const TCellColors colors = option.state & QStyle::State_Selected
                                       ? TCellColors{clHighlight, clHighlightText}
                                       : FGrid->ZebrineColors().Colors(FGrid->Zebrine() && row % 2 == 1);
        painter->save();
        painter->fillRect(cell, ColorToQColor(colors.Brush));
        // Raised draws the light colour on the left and top and the shadow on the bottom and
        // right; sunken swaps them. The left edge sits one pixel in.
        if (FGrid->CellStyle() != TbsGrid::csNone) {
            const bool raised = FGrid->CellStyle() == TbsGrid::csRaised;
            painter->setPen(ColorToQColor(raised ? clWindow : clBtnShadow));
            painter->drawPolyline(QPolygon(
                {QPoint(cell.left() + 1, cell.bottom()), QPoint(cell.left() + 1, cell.top()), cell.topRight()}));
            painter->setPen(ColorToQColor(raised ? clBtnShadow : clWindow));
            painter->drawPolyline(
                QPolygon({QPoint(cell.left() + 1, cell.bottom()), cell.bottomRight(), cell.topRight()}));
        }
        painter->setPen(ColorToQColor(colors.Font));
        painter->setFont(option.font);
        DrawCellText(painter, cell, FGrid->Cells(col, row),
                     CellAlignment(col, row, FGrid->FixedCols(), FGrid->FixedRows(), FGrid->Alignments()));
        // The focus frame gets the cell's brush colour so the style can draw it in contrast.
        if (option.state & QStyle::State_HasFocus) {
            QStyleOptionFocusRect focus;
            focus.initFrom(FGrid);
            focus.rect = cell;
            focus.backgroundColor = ColorToQColor(colors.Brush);
            FGrid->style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, painter, FGrid);
        }
        painter->restore();
    }

private:
    TbsGrid* FGrid;
};

TbsGrid::TbsGrid(QWidget* parent)
    : QTableView(parent),
      FModel(new TbsGridModel(this)),
      FColumnTitles(new TbsGridHeader(Qt::Horizontal, this)),
      FRowTitleColumn(new TbsGridHeader(Qt::Vertical, this)) {
    // The custom headers are installed before the model so that setModel hands it to them. Reset
    // runs before setModel so the counts match the grid when the view first asks.
    setHorizontalHeader(FColumnTitles);
    setVerticalHeader(FRowTitleColumn);
    setItemDelegate(new TbsGridDelegate(this));
    FModel->Reset();
    setModel(FModel);
    setSelectionMode(QAbstractItemView::ContiguousSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    // Editing starts off; SetEditing opens the triggers.
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    QPalette window = palette();
    window.setColor(QPalette::Base, ColorToQColor(clWindow));
    setPalette(window);
    FColumnTitles->setMinimumSectionSize(4);
    FColumnTitles->setDefaultSectionSize(64);
    FColumnTitles->setSectionResizeMode(QHeaderView::Interactive);
    FColumnTitles->setSectionsClickable(true);
    FRowTitleColumn->setMinimumSectionSize(4);
    FRowTitleColumn->setSectionResizeMode(QHeaderView::Fixed);
    FRowTitleColumn->setSectionsMovable(true);  // rows move by their title
    // The first direct child button is the view's corner button. It is filtered so that it paints
    // as fixed cell (0,0) and sorts instead of acting on its own.
    FCorner = findChild<QAbstractButton*>(QString(), Qt::FindDirectChildrenOnly);
    if (FCorner) FCorner->installEventFilter(this);
    ApplyRowHeight();
    RefreshHeaders();
    bindEvents();
}

void TbsGrid::ApplyRowHeight() {
    // Data row height follows the font's line height through RowHeightForText; updateGeometries
    // lays the headers out again.
    FRowTitleColumn->setDefaultSectionSize(RowHeightForText(kDefaultRowHeight, fontMetrics().height()));
    updateGeometries();
}

void TbsGrid::changeEvent(QEvent* event) {
    QTableView::changeEvent(event);
    // Only font changes matter here, since row height and title-fitted column widths depend on
    // text metrics.
    if (event->type() != QEvent::FontChange) return;
    ApplyRowHeight();
    FitColumnsToTitles();
}

void TbsGrid::WidenColumnTo(int col, int textWidth) {
    // Only widens: a column already wide enough is left alone. Example: a 50-pixel text needs 54
    // pixels, with a 2-pixel inset on each side.
    if (columnWidth(col - FixedCols()) < textWidth + 2 * kTextInset)
        setColumnWidth(col - FixedCols(), textWidth + 2 * kTextInset);
}

void TbsGrid::FitColumnToTitle(int col) {
    // Needs a title row to read from and a data column in range.
    if (FixedRows() == 0 || col < FixedCols() || col >= ColCount()) return;
    WidenColumnTo(col, fontMetrics().horizontalAdvance(Cells(col, 0)));
}

void TbsGrid::FitColumnToCells(int col) {
    if (col < FixedCols() || col >= ColCount()) return;
    int widest = 0;
    // Rows start at 0, so the title text counts toward the width too.
    for (int row = 0; row < RowCount(); ++row)
        widest = std::max(widest, fontMetrics().horizontalAdvance(Cells(col, row)));
    WidenColumnTo(col, widest);
}

void TbsGrid::FitColumnsToTitles() {
    for (int col = FixedCols(); col < ColCount(); ++col) FitColumnToTitle(col);
}

TbsGrid::~TbsGrid() = default;

void TbsGrid::bindEvents() {
    // A title press sorts; it never selects the column.
    disconnect(FColumnTitles, &QHeaderView::sectionPressed, nullptr, nullptr);
    disconnect(FColumnTitles, &QHeaderView::sectionEntered, nullptr, nullptr);
    connect(FColumnTitles, &QHeaderView::sectionPressed, this,
            [this](int section) { TitleMouseDown(section + FixedCols()); });
    connect(FRowTitleColumn, &QHeaderView::sectionMoved, this, [this](int, int oldVisual, int newVisual) {
        {
            // The header keeps its order; the cells move instead.
            const QSignalBlocker blocker(FRowTitleColumn);
            // The header is moved back with its signals blocked, which keeps visual order equal to
            // logical order and stops this handler from running again. The row then moves in
            // FData, and the view learns of it through Changed.
            FRowTitleColumn->moveSection(newVisual, oldVisual);
        }
        Guarded([&] { RowMoved(oldVisual + FixedRows(), newVisual + FixedRows()); });
    });
}

void TbsGrid::Changed() {
    // Sync covers size and text changes; the viewport update repaints for changes the model does
    // not carry, such as colours and cell style.
    FModel->Sync();
    viewport()->update();
}

void TbsGrid::RefreshHeaders() {
    // Each header is shown only when its fixed row or column exists.
    FColumnTitles->setVisible(FixedRows() > 0);
    FRowTitleColumn->setVisible(FixedCols() > 0);
    updateGeometries();
}

void TbsGrid::SetColCount(int value) {
    FData.SetColCount(value);
    Changed();
    // New columns are widened to fit their titles. SetRowCount does no fitting, since titles sit
    // in row 0.
    FitColumnsToTitles();
}

void TbsGrid::SetRowCount(int value) {
    FData.SetRowCount(value);
    Changed();
}

void TbsGrid::SetFixedCols(int value) {
    // Only zero or one fixed column is kept, matching the single header (3 becomes 1). The model
    // is reset rather than synced because every index shifts.
    FData.FixedCols = std::clamp(value, 0, 1);
    FModel->Reset();
    RefreshHeaders();
}

void TbsGrid::SetFixedRows(int value) {
    FData.FixedRows = std::clamp(value, 0, 1);
    FModel->Reset();
    RefreshHeaders();
    FitColumnsToTitles();
}

void TbsGrid::SetCells(int col, int row, const QString& value) {
    FData.SetCells(col, row, value);
    Changed();
    // A new title text widens its column; a changed data cell does not.
    if (row < FixedRows()) FitColumnToTitle(col);
}

int TbsGrid::Col() const {
    // With no current cell, the first data column is reported.
    return currentIndex().isValid() ? currentIndex().column() + FixedCols() : FixedCols();
}

int TbsGrid::Row() const {
    return currentIndex().isValid() ? currentIndex().row() + FixedRows() : FixedRows();
}

void TbsGrid::SetCol(int value) {
    // An out-of-range value gives an invalid model index, which leaves no current cell.
    setCurrentIndex(FModel->index(Row() - FixedRows(), value - FixedCols()));
}

void TbsGrid::SetRow(int value) {
    setCurrentIndex(FModel->index(value - FixedRows(), Col() - FixedCols()));
}

int TbsGrid::ColWidths(int col) const {
    // Every column below FixedCols is the title column and shares one width, kept apart from the
    // view's column widths.
    return col < FixedCols() ? FTitleColumnWidth : columnWidth(col - FixedCols());
}

void TbsGrid::SetColWidths(int col, int width) {
    if (col >= FixedCols()) {
        setColumnWidth(col - FixedCols(), width);
        // A width below what the title needs is raised back: with a 50-pixel title,
        // SetColWidths(c, 30) leaves 54.
        FitColumnToTitle(col);
        return;
    }
    FTitleColumnWidth = width;
    // The vertical header reports FTitleColumnWidth from sizeHint, and updateGeometries makes the
    // view apply it.
    updateGeometries();
}

void TbsGrid::SetEditing(bool value) {
    FEditing = value;
    // Typing never opens the editor: Enter and the other keys keep their row meanings.
    setEditTriggers(value ? QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                          : QAbstractItemView::NoEditTriggers);
}

void TbsGrid::SetCellStyle(TCellStyle value) {
    FCellStyle = value;
    viewport()->update();
}

void TbsGrid::SetRowTitles(const QStringList& value) {
    FRowTitles = value;
    // Column 0 is cleared first so no title from a longer earlier list remains. The list starts at
    // row 0, so its first entry lands in the corner cell (0,0).
    FData.ClearColumn(0);
    for (int row = 0; row < value.size(); ++row) FData.SetCells(0, row, value.at(row));
    Changed();
}

void TbsGrid::SetColTitles(const QStringList& value) {
    FColTitles = value;
    // As with row titles, the first entry fills the corner cell (0,0), and the columns are then
    // refitted to the new titles.
    FData.ClearRow(0);
    for (int col = 0; col < value.size(); ++col) FData.SetCells(col, 0, value.at(col));
    Changed();
    FitColumnsToTitles();
}

void TbsGrid::SetDefaultCellsAlignment(TTextAlignment value) {
    if (value == FAlignments.Cells) return;
    FAlignments.Cells = value;
    // Alignments ordered after taTopRight switch multi-line cells off, and turning multi-line on
    // moves the alignment back among the first three; the two setters keep that pairing.
    if (value > TTextAlignment::taTopRight) FDefaultMultiLineCells = false;
    viewport()->update();
}

void TbsGrid::SetDefaultRowTitlesAlignment(TTextAlignment value) {
    FAlignments.RowTitles = value;
    FRowTitleColumn->viewport()->update();
}

void TbsGrid::SetDefaultColTitlesAlignment(TTextAlignment value) {
    FAlignments.ColTitles = value;
    FColumnTitles->viewport()->update();
    if (FCorner) FCorner->update();
}

void TbsGrid::SetDefaultMultiLineCells(bool value) {
    if (value == FDefaultMultiLineCells) return;
    FDefaultMultiLineCells = value;
    if (value) {
        // The top of the same column: left, centre or right.
        const int column = static_cast<int>(FAlignments.Cells) % 3;
        FAlignments.Cells = static_cast<TTextAlignment>(column);
    }
    viewport()->update();
}

void TbsGrid::SetBorderColor(TColor value) {
    FBorderColor = value;
    FColumnTitles->viewport()->update();
    FRowTitleColumn->viewport()->update();
}

void TbsGrid::SetBorderFontColor(TColor value) {
    FBorderFontColor = value;
    FColumnTitles->viewport()->update();
    FRowTitleColumn->viewport()->update();
}

void TbsGrid::SetZebrine(bool value) {
    FZebrine.SetOn(value);
    viewport()->update();
}

void TbsGrid::SetZebrineColor(TColor value) {
    FZebrine.ZebrineColor = value;
    viewport()->update();
}

void TbsGrid::SetZebrineFontColor(TColor value) {
    FZebrine.ZebrineFontColor = value;
    viewport()->update();
}

void TbsGrid::SetZebrineNormalColor(TColor value) {
    FZebrine.ZebrineNormalColor = value;
    viewport()->update();
}

void TbsGrid::SetZebrineNormalFontColor(TColor value) {
    FZebrine.ZebrineNormalFontColor = value;
    viewport()->update();
}

void TbsGrid::SortStringGrid(int column, bool ascending) {
    // Repainting is off during the sort. On an exception it is turned back on and the model synced
    // before rethrowing, so the view never stays frozen. The sorted signals fire only on success.
    const THourglass hourglass;
    setUpdatesEnabled(false);
    try {
        FData.SortRows(column, ascending);
    } catch (...) {
        setUpdatesEnabled(true);
        Changed();
        throw;
    }
    setUpdatesEnabled(true);
    Changed();
    if (ascending)
        emit sortedAsc();
    else
        emit sortedDesc();
}

void TbsGrid::TitleMouseDown(int column) {
    // Sorting is off unless FSortColumn is set. FControlSortColumn is the direction for the next
    // press and is shared by all columns, so successive successful presses alternate direction
    // whichever title is pressed.
    if (!FSortColumn) return;
    // A refused sort leaves the next direction as it was.
    if (Guarded([&] { SortStringGrid(column, FControlSortColumn); })) FControlSortColumn = !FControlSortColumn;
}

void TbsGrid::RetrieveStrings(const QString& fileName) {
    try {
        FData.RetrieveStrings(fileName);
    } catch (...) {
        Changed();  // the cells read before the error stay
        FitColumnsToTitles();
        throw;
    }
    Changed();
    FitColumnsToTitles();
}

void TbsGrid::InsertRows(int rowIndex, int count) {
    FData.InsertRows(rowIndex, count);
    Changed();
}

void TbsGrid::RemoveRows(int rowIndex, int count) {
    FData.RemoveRows(rowIndex, count);
    Changed();
}

void TbsGrid::InsertCols(int colIndex, int count) {
    FData.InsertCols(colIndex, count);
    Changed();
    FitColumnsToTitles();
}

void TbsGrid::RemoveCols(int colIndex, int count) {
    FData.RemoveCols(colIndex, count);
    Changed();
}

void TbsGrid::Clear() {
    FData.Clear();
    Changed();
}

void TbsGrid::DeleteRow(int row) {
    FData.DeleteRow(row);
    Changed();
}

void TbsGrid::InsertBlankRow(int at) {
    FData.InsertBlankRow(at);
    Changed();
}

void TbsGrid::RowMoved(int fromIndex, int toIndex) {
    FData.MoveRow(fromIndex, toIndex);
    Changed();
    // The moved row becomes current, so the cursor follows the row that was dragged.
    SetRow(toIndex);
}

void TbsGrid::keyPressEvent(QKeyEvent* event) {
    // Enter goes through the Down path, so it also adds a row at the end when automatic rows are
    // on.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        QKeyEvent down(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);  // Enter goes one row down
        keyPressEvent(&down);
        return;
    }
    Guarded([&] {
        switch (event->key()) {
            case Qt::Key_Down:
                // The row is added before the base class moves the cursor, so Down on the last row
                // lands in the new one: with 5 rows and the cursor on row 4, RowCount becomes 6
                // and the cursor moves to row 5.
                if (FDefaultAutomaticRow && Row() == RowCount() - 1) SetRowCount(RowCount() + 1);
                break;
            case Qt::Key_Insert:
                InsertBlankRow(Row());
                break;
            case Qt::Key_Delete:
                // Ctrl+Delete acts only while more than two rows exist, and OnDeleteRow may veto
                // it by setting canDelete to false.
                if ((event->modifiers() & Qt::ControlModifier) && RowCount() > 2) {
                    bool canDelete = true;
                    if (OnDeleteRow) OnDeleteRow(this, canDelete);
                    if (canDelete) DeleteRow(Row());
                }
                break;
            default:
                break;
        }
    });
    // The base class still gets every key, so navigation runs after the row changes above.
    QTableView::keyPressEvent(event);
}

bool TbsGrid::eventFilter(QObject* watched, QEvent* event) {
    // Only the corner button's events are taken over.
    if (watched != FCorner) return QTableView::eventFilter(watched, event);
    switch (event->type()) {
        case QEvent::Paint:
            PaintCorner();
            return true;
        case QEvent::MouseButtonPress:
            // A left press sorts grid column 0, the title column when one is fixed. Releases and
            // double clicks are swallowed so the button's own click never fires.
            if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) TitleMouseDown(0);
            return true;
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
            return true;
        default:
            return QTableView::eventFilter(watched, event);
    }
}

void TbsGrid::PaintCorner() {
    // Called from the corner's paint event, where painting on the button is allowed.
    QPainter painter(FCorner);
    TbsGridHeader::PaintFixedCell(this, &painter, FCorner->rect(), 0, 0);
}
