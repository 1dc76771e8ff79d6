// components/bsGrid.h — the string grid of the column and parameter lists: zebra rows by grid row,
// titles kept as lists in the fixed row and column (shown as the view's frozen headers), per-area
// text alignment, row insertion and removal by keys, tracking of the user's edits, sorting by a
// clicked title, and saving and loading all cells to a text file.
#pragma once
#include <QStringList>
#include <QTableView>
#include <functional>

#include "Colors.h"
#include "Zebrine.h"
#include "bsGridData.h"

class TbsGridHeader;
class TbsGridModel;

enum class TTextAlignment {
    taTopLeft,
    taTopCenter,
    taTopRight,
    taLeft,
    taCenter,
    taRight,
    taBottomLeft,
    taBottomCenter,
    taBottomRight
};

struct TbsGridAlignments {
    TTextAlignment Cells = TTextAlignment::taTopLeft;
    TTextAlignment RowTitles = TTextAlignment::taLeft;
    TTextAlignment ColTitles = TTextAlignment::taLeft;
};
// The alignment a cell's text takes, by the area the cell is in.
TTextAlignment CellAlignment(int col, int row, int fixedCols, int fixedRows, const TbsGridAlignments& alignments);
Qt::Alignment AlignmentFlags(TTextAlignment alignment);

class TbsGrid : public QTableView {
    Q_OBJECT
public:
    enum TCellStyle { csNone, csRaised, csLowered };
    static constexpr int kDefaultRowHeight = 17;  // every row, the title row too
    using TDeleteRowEvent = std::function<void(TbsGrid* Sender, bool& CanDelete)>;

    explicit TbsGrid(QWidget* parent = nullptr);
    ~TbsGrid() override;

    // Grid coordinates count the fixed row and column: row 0 holds the column titles, column 0
    // the row titles. At most one fixed row and one fixed column.
    int ColCount() const { return FData.ColCount(); }
    void SetColCount(int value);
    int RowCount() const { return FData.RowCount(); }
    void SetRowCount(int value);
    int FixedCols() const { return FData.FixedCols; }
    void SetFixedCols(int value);
    int FixedRows() const { return FData.FixedRows; }
    void SetFixedRows(int value);
    QString Cells(int col, int row) const { return FData.Cells(col, row); }
    void SetCells(int col, int row, const QString& value);
    // The current cell; the first data cell when there is none.
    int Col() const;
    int Row() const;
    void SetCol(int value);
    void SetRow(int value);
    int ColWidths(int col) const;
    // A column is never given a width narrower than its title: the form's, a stored layout's or
    // the one a new font leaves it all widen to show the title whole. A user may drag it narrower.
    void SetColWidths(int col, int width);
    // Widens the column, never narrows it, to show every cell's text whole.
    void FitColumnToCells(int col);
    bool Editing() const { return FEditing; }  // the user may edit cells in place (F2, double click)
    void SetEditing(bool value);

    TCellStyle CellStyle() const { return FCellStyle; }
    void SetCellStyle(TCellStyle value);
    const QStringList& RowTitles() const { return FRowTitles; }
    void SetRowTitles(const QStringList& value);  // column 0 cleared and filled from them
    const QStringList& ColTitles() const { return FColTitles; }
    void SetColTitles(const QStringList& value);  // row 0 cleared and filled from them
    TTextAlignment DefaultCellsAlignment() const { return FAlignments.Cells; }
    void SetDefaultCellsAlignment(TTextAlignment value);  // multi-line cells stay only for a top one
    TTextAlignment DefaultRowTitlesAlignment() const { return FAlignments.RowTitles; }
    void SetDefaultRowTitlesAlignment(TTextAlignment value);
    TTextAlignment DefaultColTitlesAlignment() const { return FAlignments.ColTitles; }
    void SetDefaultColTitlesAlignment(TTextAlignment value);
    // Cells aligned to their top (the text stays on one line).
    bool DefaultMultiLineCells() const { return FDefaultMultiLineCells; }
    void SetDefaultMultiLineCells(bool value);
    bool DefaultAutomaticRow() const { return FDefaultAutomaticRow; }  // Down on the last row adds one
    void SetDefaultAutomaticRow(bool value) { FDefaultAutomaticRow = value; }
    bool CaseSensitive() const { return FData.CaseSensitive; }
    void SetCaseSensitive(bool value) { FData.CaseSensitive = value; }
    bool SortByFixedCol() const { return FData.SortByFixedCol; }
    void SetSortByFixedCol(bool value) { FData.SortByFixedCol = value; }
    bool SortColumn() const { return FSortColumn; }  // a click on a title sorts by its column
    void SetSortColumn(bool value) { FSortColumn = value; }
    bool BlanksDown() const { return FData.BlanksDown; }
    void SetBlanksDown(bool value) { FData.BlanksDown = value; }
    QString Filename() const { return FData.Filename; }
    void SetFilename(const QString& value) { FData.Filename = value; }
    TColor BorderColor() const { return FBorderColor; }
    void SetBorderColor(TColor value);
    TColor BorderFontColor() const { return FBorderFontColor; }
    void SetBorderFontColor(TColor value);
    bool Zebrine() const { return FZebrine.On; }
    void SetZebrine(bool value);
    TColor ZebrineColor() const { return FZebrine.ZebrineColor; }
    void SetZebrineColor(TColor value);
    TColor ZebrineFontColor() const { return FZebrine.ZebrineFontColor; }
    void SetZebrineFontColor(TColor value);
    TColor ZebrineNormalColor() const { return FZebrine.ZebrineNormalColor; }
    void SetZebrineNormalColor(TColor value);
    TColor ZebrineNormalFontColor() const { return FZebrine.ZebrineNormalFontColor; }
    void SetZebrineNormalFontColor(TColor value);
    const TZebrine& ZebrineColors() const { return FZebrine; }
    TbsGridAlignments Alignments() const { return FAlignments; }

    // Sorts the data rows by a column (grid coordinates); EWrongCol for a fixed column unless
    // SortByFixedCol. The busy cursor shows meanwhile.
    void SortStringGrid(int column, bool ascending);
    void FileStrings(const QString& fileName) { FData.FileStrings(fileName); }
    void RetrieveStrings(const QString& fileName);
    void InsertRows(int rowIndex, int count);
    void RemoveRows(int rowIndex, int count);
    void InsertCols(int colIndex, int count);
    void RemoveCols(int colIndex, int count);
    void SetColumnTitle(int col, const QString& title) { SetCells(col, 0, title); }
    QString GetColumnTitle(int col) const { return Cells(col, 0); }
    void Clear();
    bool IsCellBlank(int col, int row) const { return FData.IsCellBlank(col, row); }
    void DeleteRow(int row);
    void InsertBlankRow(int at);

    TDeleteRowEvent OnDeleteRow;  // Ctrl+Delete asks it first

    // Typed letters neither edit nor move the cursor.
    void keyboardSearch(const QString&) override {}

signals:
    void sortedAsc();
    void sortedDesc();
    // The user changed a cell's text in place (grid coordinates).
    void userChangedCell(int col, int row, const QString& value);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void WidenColumnTo(int col, int textWidth);  // never narrower: the width for the text and its insets
    friend class TbsGridModel;
    friend class TbsGridHeader;
    friend class TbsGridDelegate;

    void bindEvents();
    // The view takes up what changed in the cells.
    void Changed();
    void TitleMouseDown(int column);
    void RowMoved(int fromIndex, int toIndex);
    void PaintCorner();
    void RefreshHeaders();
    void ApplyRowHeight();
    void FitColumnToTitle(int col);
    void FitColumnsToTitles();

    TbsGridData FData;
    TbsGridModel* FModel;
    TbsGridHeader* FColumnTitles;
    TbsGridHeader* FRowTitleColumn;
    QWidget* FCorner = nullptr;
    QStringList FRowTitles;
    QStringList FColTitles;
    TbsGridAlignments FAlignments;
    TZebrine FZebrine;
    TCellStyle FCellStyle = csNone;
    TColor FBorderColor = clBtnFace;
    TColor FBorderFontColor = clBlack;
    int FTitleColumnWidth = 64;
    bool FDefaultMultiLineCells = false;
    bool FDefaultAutomaticRow = false;
    bool FSortColumn = false;
    bool FControlSortColumn = true;  // the next title sort is ascending
    bool FEditing = false;
};
