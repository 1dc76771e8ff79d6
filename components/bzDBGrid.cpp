/*
 * A QTableView over a DataSetModel with its own title and row-indicator headers and a delegate;
 * the grid's settings are passed to the model, the headers and repaints. The current cell flows
 * both ways: moving in the view asks the model to move its row, and the model's row notices move
 * the view. Column widths come from field definitions on each model reset, with the widths of
 * hidden columns kept aside. One row height is shared by all rows and reapplied on font changes
 * and user resizes. The top-left corner button is taken over to open the column chooser.
 */
#include "bzDBGrid.h"

#include <QAbstractButton>
#include <QEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QSignalBlocker>
#include <QStyleOptionHeader>
#include <algorithm>

#include "DataSetModel.h"
#include "Field.h"
#include "Guarded.h"
#include "Prompter.h"
#include "bzColSelect.h"
#include "bzDBGridDelegate.h"
#include "bzDBGridHeader.h"

namespace {

constexpr int kMaxColumnDigits = 40;  // a wide text column still leaves room for others

}  // namespace

TbzDBGrid::TbzDBGrid(QWidget* parent)
    : QTableView(parent),
      FModel(new DataSetModel(this)),
      FTitles(new TbzDBGridHeader(Qt::Horizontal, this)),
      FIndicator(new TbzDBGridHeader(Qt::Vertical, this)),
      FDelegate(new TbzDBGridDelegate(this)) {
    setHorizontalHeader(FTitles);
    setVerticalHeader(FIndicator);
    setItemDelegate(FDelegate);
    setModel(FModel);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    FTitles->setSectionsClickable(true);
    FTitles->setSectionResizeMode(QHeaderView::Interactive);
    FTitles->setHighlightSections(false);
    FTitles->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    FIndicator->setSectionResizeMode(QHeaderView::Fixed);
    FIndicator->setMinimumSectionSize(4);
    FIndicator->setHighlightSections(false);
    FModel->SetReadMemoText(FShowMemoText);
    FModel->SetReadPictures(FShowImages);
    // The top-left cell opens the column chooser instead of selecting every cell.
    FCorner = findChild<QAbstractButton*>(QString(), Qt::FindDirectChildrenOnly);
    // Without a corner button found, the chooser has no trigger.
    if (FCorner) FCorner->installEventFilter(this);
    FTitles->viewport()->installEventFilter(this);
    // Applied here so the title and row heights follow the initial font before any rows arrive.
    ApplyRowHeights();
    bindEvents();
}

TbzDBGrid::~TbzDBGrid() = default;

void TbzDBGrid::bindEvents() {
    connect(FTitles, &QHeaderView::sectionClicked, this, [this](int column) { Guarded([&] { TitleClick(column); }); });
    connect(this, &QAbstractItemView::clicked, this, [this](const QModelIndex& index) { CellClick(index); });
    connect(FIndicator, &QHeaderView::sectionResized, this, &TbzDBGrid::RowResized);
    connect(FTitles, &QHeaderView::sectionResized, this, &TbzDBGrid::TitleResized);
    connect(FModel, &QAbstractItemModel::modelReset, this, &TbzDBGrid::ModelReset);
    connect(FModel, &DataSetModel::currentRowChanged, this, &TbzDBGrid::FollowCurrentRow);
    connect(FModel, &DataSetModel::errorOccurred, this, [](const QString& message) { prompter().error(message); });
    // The model calls this when the dataset asks for focus on a field; the result tells whether
    // the grid took it.
    FModel->OnFocusControl = [this](TField* field) { return FocusField(field); };
}

TDataSource* TbzDBGrid::DataSource() const {
    return FModel->DataSource();
}

void TbzDBGrid::SetDataSource(TDataSource* value) {
    FModel->SetDataSource(value);
}

void TbzDBGrid::SetReadOnly(bool value) {
    FReadOnly = value;
    UpdateEditing();
}

int TbzDBGrid::ColumnCount() const {
    return FModel->columnCount();
}

TField* TbzDBGrid::ColumnField(int column) const {
    return FModel->FieldOfColumn(column);
}

int TbzDBGrid::ColumnWidth(int column) const {
    // The view reports 0 for a hidden column, so the width saved when it was hidden is returned; a
    // hidden column with none saved gives 0.
    return isColumnHidden(column) ? FHiddenWidths.value(column) : columnWidth(column);
}

void TbzDBGrid::SetColumnWidth(int column, int width) {
    // Saved first, so ColumnWidth reports the new width while the column stays hidden.
    if (isColumnHidden(column)) FHiddenWidths.insert(column, width);
    setColumnWidth(column, width);
}

int TbzDBGrid::DefaultColumnWidth(int column) const {
    const TField* field = ColumnField(column);
    if (!field) return FTitles->defaultSectionSize();
    // Text starts 2 pixels in from either side of a cell or title; a title longer than its column
    // is cut in the middle.
    const int digit = fontMetrics().horizontalAdvance(QLatin1Char('0'));
    // Value digits are measured as the font's '0': with a '0' 7 pixels wide and a display width of
    // 10, the value needs 74; a title 50 pixels wide needs 56, and the cap is 40 × 7 + 4 = 284, so
    // the column gets 74.
    const int value = field->DisplayWidth() * digit + 4;
    const int title = FTitles->fontMetrics().horizontalAdvance(field->DisplayLabel()) + 6;
    return std::min(std::max(value, title), kMaxColumnDigits * digit + 4);
}

void TbzDBGrid::TitleResized(int column, int oldSize, int newSize) {
    // Hiding a column first resizes it to 0: its width until then is the one it keeps.
    if (newSize == 0)
        FHiddenWidths.insert(column, oldSize);
    else
        FHiddenWidths.remove(column);
}

int TbzDBGrid::SelectedIndex() const {
    return currentIndex().isValid() ? currentIndex().column() : -1;
}

bool TbzDBGrid::LinkActive() const {
    return FModel->Active();
}

void TbzDBGrid::SetColor(TColor& field, TColor value) {
    // Takes a reference to one of FColors' members and repaints only on an actual change.
    if (field == value) return;
    field = value;
    viewport()->update();
}

void TbzDBGrid::RepaintTitles() {
    FTitles->viewport()->update();
}

void TbzDBGrid::SetCellStyle(TCellStyle value) {
    if (value == FCellStyle) return;
    FCellStyle = value;
    viewport()->update();
}

void TbzDBGrid::SetShowImages(bool value) {
    if (value == FShowImages) return;
    FShowImages = value;
    FModel->SetReadPictures(value);
    // Re-evaluates editing for the current column and emits colEnter, since what the model reads
    // for that column changed.
    ColEnter();
}

void TbzDBGrid::SetShowMemoText(bool value) {
    if (value == FShowMemoText) return;
    FShowMemoText = value;
    FModel->SetReadMemoText(value);
    ColEnter();
}

void TbzDBGrid::SetShowBoolean(bool value) {
    if (value == FShowBoolean) return;
    FShowBoolean = value;
    ColEnter();
    viewport()->update();
}

void TbzDBGrid::SetZebrine(bool value) {
    FColors.Zebrine.SetOn(value);
    viewport()->update();
}

int TbzDBGrid::TextHeight() const {
    return fontMetrics().height();
}

int TbzDBGrid::DefaultRowHeight() const {
    return FIndicator->defaultSectionSize();
}

void TbzDBGrid::SetDefaultRowHeight(int value) {
    FRowHeight = KeptRowHeight(value);
    ApplyRowHeights();
}

void TbzDBGrid::ApplyRowHeights() {
    // The title row is always the text height plus 4: a 13-pixel font gives 17.
    FTitles->setFixedHeight(TextHeight() + 4);
    // Rows grow only when the kept height is below the text: the text's margins fit within 17.
    const int height = qMax(FRowHeight, TextHeight());
    // With a kept 17 and text 20 high, rows take 20; a later 12-high font brings them back to 17.
    // An unchanged height does nothing more.
    if (height == FIndicator->defaultSectionSize()) return;
    // One shared height: the header's per-row notices would each reach the view, so they are
    // held back and the view takes the new geometry once.
    FApplyingRowHeights = true;
    {
        const QSignalBlocker blocker(FIndicator);
        FIndicator->setDefaultSectionSize(height);
    }
    FApplyingRowHeights = false;
    // With the header's signals held, the view learns of the new size only through
    // updateGeometries and these repaints.
    updateGeometries();
    viewport()->update();
    FIndicator->viewport()->update();
}

void TbzDBGrid::RowResized(int row, int oldSize, int newSize) {
    Q_UNUSED(row);
    Q_UNUSED(oldSize);
    // The flag and the equality test keep the height this method sets from feeding back into it;
    // zero or negative sizes are ignored.
    if (FApplyingRowHeights || newSize <= 0 || newSize == FIndicator->defaultSectionSize()) return;
    FRowHeight = newSize;  // the row the user resized gives its height to every row
    ApplyRowHeights();
}

void TbzDBGrid::SetRowResize(bool value) {
    FRowResize = value;
    FIndicator->setSectionResizeMode(value ? QHeaderView::Interactive : QHeaderView::Fixed);
}

void TbzDBGrid::SetSelectColumns(bool value) {
    if (value == FSelectColumns) return;
    FSelectColumns = value;
    if (FCorner) FCorner->update();
}

void TbzDBGrid::SetFlatCheckBox(TFlatCheckBox value) {
    if (value == FFlatCheckBox) return;
    FFlatCheckBox = value;
    viewport()->update();
}

void TbzDBGrid::SetImagelist(const QList<QPixmap>& value) {
    FImagelist = value;
    RepaintTitles();
    // Repeats the title click for the column last sorted, so the new images show and titleClicked
    // is emitted again.
    if (FSort.FColumnIndex != -1) TitleClick(FSort.FColumnIndex);
}

void TbzDBGrid::SetAllowSort(bool value) {
    FAllowSort = value;
    FSort.Clear();
    RepaintTitles();
}

void TbzDBGrid::SetSortArrowColor(TColor value) {
    FSortArrowColor = value;
    RepaintTitles();
}

void TbzDBGrid::SortReset() {
    FSort.SortReset();
    RepaintTitles();
}

void TbzDBGrid::TitleClick(int column) {
    const TField* field = ColumnField(column);
    // Nothing happens with the dataset closed, on a column without a field, or on a field tagged
    // -1; otherwise the sort state advances and titleClicked is emitted.
    if (!LinkActive() || !field || field->Tag == -1) return;
    FSort.TitleClick(column);
    RepaintTitles();
    emit titleClicked(column);
}

void TbzDBGrid::CellClick(const QModelIndex& index) {
    // A click toggles a Boolean only in an editable grid showing check boxes over an open dataset;
    // cellClicked is emitted in every case, read-only grids included.
    if (!FReadOnly && FShowBoolean && LinkActive()) Guarded([&] { FModel->ToggleBoolean(index); });
    emit cellClicked(index.column());
}

bool TbzDBGrid::UpdateEditing() {
    // A read-only grid goes on with editing off even while the dataset is closed; only an editable
    // grid on a closed dataset returns false.
    if (!FReadOnly && !LinkActive()) return false;
    const TField* field = SelectedField();
    // Boolean and blob columns never edit in place; Booleans change by click instead.
    SetEditing(!FReadOnly && !(field && (field->DataType() == ftBoolean || field->IsBlob())));
    return true;
}

bool TbzDBGrid::TakesTyping(int column) const {
    const TField* field = ColumnField(column);
    return !FReadOnly && !isColumnHidden(column) && field && !field->ReadOnly() && field->DataType() != ftBoolean &&
           !field->IsBlob();
}

bool TbzDBGrid::FocusField(TField* field) {
    const int row = FModel->CurrentRow();
    // A grid behind a dialog that changes its rows keeps its place: the dialog keeps the focus.
    if (!isVisible() || !isEnabled() || !window()->isActiveWindow() || row < 0) return false;
    // With a field in column 2 that is hidden, column 3 read-only and column 4 writable, the
    // search ends on 4; without a field, the current column is kept when it takes typing, else the
    // scan starts at 0.
    int target = field ? -1 : 0;
    for (int column = 0; column < ColumnCount(); ++column)
        if (field ? ColumnField(column) == field : column == currentIndex().column() && TakesTyping(column))
            target = column;
    if (target < 0) return false;  // not a field this grid shows
    while (target < ColumnCount() && !TakesTyping(target)) ++target;
    // When no column from the target onward takes typing, the current column is used, or 0 without
    // one, and true is still returned.
    if (target == ColumnCount()) target = std::max(currentIndex().column(), 0);
    const QModelIndex cell = FModel->index(row, target);
    selectionModel()->setCurrentIndex(cell, QItemSelectionModel::ClearAndSelect);
    scrollTo(cell);
    setFocus(Qt::OtherFocusReason);
    return true;
}

void TbzDBGrid::SetEditing(bool value) {
    // Editing starts on double click, the platform's edit key, or any typed key.
    setEditTriggers(value ? QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                                QAbstractItemView::AnyKeyPressed
                          : QAbstractItemView::NoEditTriggers);
}

void TbzDBGrid::ColEnter() {
    if (UpdateEditing()) emit colEnter();
}

void TbzDBGrid::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
    QTableView::currentChanged(current, previous);
    // Repaints the row indicator so its mark follows the current row.
    FIndicator->viewport()->update();
    // Moving to another row asks the model to move the dataset; a refused move is undone by
    // re-selecting the dataset's row once the view has finished handling this change.
    if (current.isValid() && current.row() != FModel->CurrentRow() && !FModel->SetCurrentRow(current.row())) {
        // The dataset stayed on its row, and so does the grid.
        QMetaObject::invokeMethod(
            this, [this] { FollowCurrentRow(FModel->CurrentRow()); }, Qt::QueuedConnection);
        return;
    }
    // colEnter fires only when the column changes or there was no current cell; moves within a
    // column do not fire it.
    if (current.column() != previous.column() || !previous.isValid()) ColEnter();
}

void TbzDBGrid::FollowCurrentRow(int row) {
    FIndicator->viewport()->update();
    if (row < 0 || FModel->columnCount() == 0) return;
    // Keeps the current column, or column 0 without one; nothing is selected when the dataset has
    // no current row or there are no columns.
    const QModelIndex target = FModel->index(row, std::max(currentIndex().column(), 0));
    if (currentIndex() != target) selectionModel()->setCurrentIndex(target, QItemSelectionModel::ClearAndSelect);
    scrollTo(target);
}

void TbzDBGrid::ModelReset() {
    // A reset drops saved hidden widths and sizes every column from its field definition, then
    // moves to the model's current row.
    FHiddenWidths.clear();
    for (int column = 0; column < FModel->columnCount(); ++column)
        FTitles->resizeSection(column, DefaultColumnWidth(column));
    FollowCurrentRow(FModel->CurrentRow());
}

void TbzDBGrid::OpenColumnChooser() {
    if (!FSelectColumns || !LinkActive()) return;
    emit beforeSelectColumns();
    // A new chooser each time, so its cancel state starts fresh; it is freed with deleteLater once
    // finished.
    auto* chooser = new TbzColSelectFrm(this);
    chooser->SetbzDBGrid(this);
    chooser->SetDataSource(DataSource());
    chooser->SetShowInvisibleColumns(FShowAllColumns);
    connect(chooser, &QDialog::finished, this, [this, chooser] {
        chooser->deleteLater();
        // The chooser's done applies the columns before finished is emitted, so afterSelectColumns
        // sees them applied.
        emit afterSelectColumns();
    });
    chooser->open();
}

bool TbzDBGrid::eventFilter(QObject* watched, QEvent* event) {
    if (watched == FCorner) {
        switch (event->type()) {
            case QEvent::Paint:
                // The corner is painted as a single header section, with the chooser mark only
                // while column selection is on.
                PaintCorner(FCorner);
                return true;
            case QEvent::MouseButtonPress:
                // Every press, release and double click stops here, so the corner button's own
                // click never reaches the view; only a left press opens the chooser.
                if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) Guarded([&] { OpenColumnChooser(); });
                return true;
            case QEvent::MouseButtonRelease:
            case QEvent::MouseButtonDblClick:
                return true;
            default:
                break;
        }
    } else if (watched == FTitles->viewport() && event->type() == QEvent::MouseButtonDblClick) {
        return true;  // a title double click would size a column by measuring its rows
    }
    return QTableView::eventFilter(watched, event);
}

void TbzDBGrid::PaintCorner(QWidget* corner) {
    QPainter painter(corner);
    QStyleOptionHeader option;
    option.initFrom(corner);
    option.rect = corner->rect();
    option.position = QStyleOptionHeader::OnlyOneSection;
    style()->drawControl(QStyle::CE_Header, &option, &painter, corner);
    if (!FSelectColumns) return;
    painter.setPen(Qt::black);
    painter.setBrush(Qt::black);
    painter.drawPolygon(ChooserMark(corner->rect()));
}

void TbzDBGrid::changeEvent(QEvent* event) {
    QTableView::changeEvent(event);
    // A new font changes the title height and may raise the row height.
    if (event->type() == QEvent::FontChange) ApplyRowHeights();
}
