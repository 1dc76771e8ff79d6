// components/bzDBGrid.h — the data grid of every form that shows a dataset: zebra rows by record
// number, its own selection colours, check boxes for Booleans, word-wrapped memo text, pictures for
// blobs, a sort state per clicked title with its arrow, and the column chooser in the top-left cell.
// The grid never sorts: forms read the sort state after a title click and re-query.
#pragma once
#include <QFont>
#include <QHash>
#include <QList>
#include <QPixmap>
#include <QStyle>
#include <QTableView>
#include <functional>

#include "bzDBGridRules.h"

class DataSetModel;
class TDataSource;
class TField;
class TbzDBGridDelegate;
class TbzDBGridHeader;

// What a handler of OnApplyCellAttribute may change in a cell about to be drawn.
struct TbzCellCanvas {
    TColor BrushColor;
    TColor FontColor;
    QFont Font;
};

class TbzDBGrid : public QTableView {
    Q_OBJECT
public:
    enum TCellStyle { csRaised, csLowered, csNone };
    using TCellAttribute =
        std::function<void(TbzDBGrid* Sender, TField* Field, TbzCellCanvas& Canvas, QStyle::State State)>;

    explicit TbzDBGrid(QWidget* parent = nullptr);
    ~TbzDBGrid() override;

    TDataSource* DataSource() const;
    void SetDataSource(TDataSource* value);
    DataSetModel* Model() const { return FModel; }
    bool ReadOnly() const { return FReadOnly; }
    void SetReadOnly(bool value);

    // Columns: one per visible field, in field order.
    int ColumnCount() const;
    TField* ColumnField(int column) const;
    bool ColumnVisible(int column) const { return !isColumnHidden(column); }
    void SetColumnVisible(int column, bool visible) { setColumnHidden(column, !visible); }
    // A column's width, kept also while it is hidden (the view itself then reports 0); a hidden
    // column given a width takes it when shown again.
    int ColumnWidth(int column) const;
    void SetColumnWidth(int column, int width);
    // The width a column takes when nothing set one: its field's display width in the grid's digits,
    // or its title when that is wider, within a cap. From the field's definition, never its rows.
    int DefaultColumnWidth(int column) const;
    int SelectedIndex() const;  // the current column; -1 without one
    TField* SelectedField() const { return ColumnField(SelectedIndex()); }

    TCellStyle CellStyle() const { return FCellStyle; }
    void SetCellStyle(TCellStyle value);
    bool ShowImages() const { return FShowImages; }
    void SetShowImages(bool value);
    bool ShowMemoText() const { return FShowMemoText; }
    void SetShowMemoText(bool value);
    bool ShowBoolean() const { return FShowBoolean; }
    void SetShowBoolean(bool value);
    bool ShowAllColumns() const { return FShowAllColumns; }  // the chooser lists invisible fields too
    void SetShowAllColumns(bool value) { FShowAllColumns = value; }
    bool Zebrine() const { return FColors.Zebrine.On; }
    void SetZebrine(bool value);
    bool ApplyStyleToZebrine() const { return FApplyStyleToZebrine; }
    void SetApplyStyleToZebrine(bool value) { FApplyStyleToZebrine = value; }
    TColor ZebrineColor() const { return FColors.Zebrine.ZebrineColor; }
    void SetZebrineColor(TColor value) { SetColor(FColors.Zebrine.ZebrineColor, value); }
    TColor ZebrineFontColor() const { return FColors.Zebrine.ZebrineFontColor; }
    void SetZebrineFontColor(TColor value) { SetColor(FColors.Zebrine.ZebrineFontColor, value); }
    TColor ZebrineNormalColor() const { return FColors.Zebrine.ZebrineNormalColor; }
    void SetZebrineNormalColor(TColor value) { SetColor(FColors.Zebrine.ZebrineNormalColor, value); }
    TColor ZebrineNormalFontColor() const { return FColors.Zebrine.ZebrineNormalFontColor; }
    void SetZebrineNormalFontColor(TColor value) { SetColor(FColors.Zebrine.ZebrineNormalFontColor, value); }
    TColor SelectedBrushColor() const { return FColors.SelectedBrushColor; }
    void SetSelectedBrushColor(TColor value) { SetColor(FColors.SelectedBrushColor, value); }
    TColor SelectedFontColor() const { return FColors.SelectedFontColor; }
    void SetSelectedFontColor(TColor value) { SetColor(FColors.SelectedFontColor, value); }
    TColor CellSelectBrushColor() const { return FColors.CellSelectBrushColor; }
    void SetCellSelectBrushColor(TColor value) { SetColor(FColors.CellSelectBrushColor, value); }
    TColor CellSelectFontColor() const { return FColors.CellSelectFontColor; }
    void SetCellSelectFontColor(TColor value) { SetColor(FColors.CellSelectFontColor, value); }
    const TbzGridColors& Colors() const { return FColors; }
    // The height every data row takes: never below 17, nor too low for the font's text.
    int DefaultRowHeight() const;
    void SetDefaultRowHeight(int value);
    bool RowResize() const { return FRowResize; }  // the user may resize rows: all follow
    void SetRowResize(bool value);
    bool SelectColumns() const { return FSelectColumns; }
    void SetSelectColumns(bool value);
    TFlatCheckBox FlatCheckBox() const { return FFlatCheckBox; }
    void SetFlatCheckBox(TFlatCheckBox value);
    // Image 0 is drawn in an ascending title, 1 in a descending one, in place of the arrow. Set
    // it while building a form: with a title clicked before, it clicks that title again.
    const QList<QPixmap>& Imagelist() const { return FImagelist; }
    void SetImagelist(const QList<QPixmap>& value);
    bool AllowSort() const { return FAllowSort; }
    void SetAllowSort(bool value);  // clears the sort state
    TColor SortArrowColor() const { return FSortArrowColor; }
    void SetSortArrowColor(TColor value);
    bool ShowSortIndicator() const { return FShowSortIndicator; }
    void SetShowSortIndicator(bool value) { FShowSortIndicator = value; }

    const TbzSortState& SortState() const { return FSort; }
    TSortType LastSortType() const { return FSort.LastSortType; }
    void SortReset();
    QString FLastAscDesc;  // the forms' own: "" or "desc"

    TCellAttribute OnApplyCellAttribute;  // restyles a data cell that is not selected

    // Opens the column chooser over the grid without waiting for it: it applies what the user
    // chose as it closes, then afterSelectColumns follows.
    void OpenColumnChooser();

signals:
    void titleClicked(int column);
    void cellClicked(int column);
    void colEnter();
    void beforeSelectColumns();
    void afterSelectColumns();

protected:
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    friend class TbzDBGridDelegate;
    friend class TbzDBGridHeader;

    void bindEvents();
    void TitleClick(int column);
    void CellClick(const QModelIndex& index);
    void ColEnter();
    // The dataset asks for the focus on a field: the current row's cell of that field takes it, or,
    // when that column is hidden or takes no typing, the next one that does. Without a field, on the
    // row: its current cell when it takes typing, else the first that does. False while the grid is
    // out of sight or its window is not the active one.
    bool FocusField(TField* field);
    // A column a user types into: shown, its field writable, neither Boolean nor blob.
    bool TakesTyping(int column) const;
    // Editing off for a read-only grid and for Boolean, blob and memo columns; false (nothing
    // done) while the dataset is closed.
    bool UpdateEditing();
    void SetEditing(bool value);
    bool LinkActive() const;
    void ModelReset();
    void FollowCurrentRow(int row);
    void RowResized(int row, int oldSize, int newSize);
    void TitleResized(int column, int oldSize, int newSize);
    // Every data row at the kept height (and the title row at the font's), in one step.
    void ApplyRowHeights();
    int TextHeight() const;
    void PaintCorner(QWidget* corner);
    void SetColor(TColor& field, TColor value);
    void RepaintTitles();

    DataSetModel* FModel;
    TbzDBGridHeader* FTitles;
    TbzDBGridHeader* FIndicator;
    TbzDBGridDelegate* FDelegate;
    QWidget* FCorner = nullptr;
    TbzGridColors FColors;
    TbzSortState FSort;
    QList<QPixmap> FImagelist;
    QHash<int, int> FHiddenWidths;  // by column, the width each hidden column had
    TCellStyle FCellStyle = csNone;
    TFlatCheckBox FFlatCheckBox = ckNone;
    TColor FSortArrowColor = clBlack;
    int FRowHeight = 17;  // the kept row height
    bool FReadOnly = false;
    bool FShowImages = true;
    bool FShowMemoText = true;
    bool FShowBoolean = true;
    bool FShowAllColumns = true;
    bool FApplyStyleToZebrine = true;
    bool FRowResize = false;
    bool FSelectColumns = false;
    bool FAllowSort = true;
    bool FShowSortIndicator = true;
    bool FApplyingRowHeights = false;
};
