// components/bsGridData.h — the string grid's cells without a widget: rows and columns inserted by
// copying and removed by moving up, the title-row sort (a Hoare quicksort, not stable, so equal
// keys end where it leaves them), and the grid text file ("TbsGrid", "1", "0", "0", then every cell
// a line, rows outer).
#pragma once
#include <QList>
#include <QString>
#include <QStringList>
#include <stdexcept>

class EbsGridError : public std::runtime_error {
public:
    explicit EbsGridError(const QString& message) : std::runtime_error(message.toStdString()), FMessage(message) {}
    const QString& Message() const { return FMessage; }

private:
    QString FMessage;
};

// "Arquivo inválido!": the file ends inside its header.
class EInvalidFile : public EbsGridError {
public:
    EInvalidFile();
};
// "Grade muito pequena. Impossível carregar todos os dados": lines remain after the last cell.
class ETooSmallGrid : public EbsGridError {
public:
    ETooSmallGrid();
};
// "Propriedade SortByFixedCol = False": a sort by a fixed column that may not be sorted by.
class EWrongCol : public EbsGridError {
public:
    EWrongCol();
};

class TbsGridData {
public:
    TbsGridData();

    int ColCount() const { return FColCount; }
    void SetColCount(int value);
    int RowCount() const { return static_cast<int>(FRows.size()); }
    void SetRowCount(int value);
    int FixedCols = 1;
    int FixedRows = 1;
    // Empty outside the grid, as the class library's string grid answers.
    QString Cells(int col, int row) const;
    void SetCells(int col, int row, const QString& value);  // ignored outside the grid

    // Grows by count; the rows from rowIndex - count on move down by count, so rows rowIndex ..
    // rowIndex + count - 1 hold copies of the rows just above them, for the caller to overwrite.
    // rowIndex must be at least count.
    void InsertRows(int rowIndex, int count);
    // Moves the rows below the removed ones up; never fewer than zero rows.
    void RemoveRows(int rowIndex, int count);
    void InsertCols(int colIndex, int count);
    void RemoveCols(int colIndex, int count);
    void DeleteRow(int row);         // the rows below move up
    void InsertBlankRow(int at);     // an empty row at `at`; the rows from there move down
    void MoveRow(int from, int to);  // the row goes to `to`, the ones between close up
    void ClearColumn(int col);
    void ClearRow(int row);
    void Clear();  // every cell, titles too

    bool CaseSensitive = false;   // otherwise A-Z compare as a-z
    bool SortByFixedCol = false;  // fixed columns may be sorted by, and move with the rows
    bool BlanksDown = true;       // an ascending sort puts the blank rows last
    // Sorts the data rows by a column; EWrongCol for a fixed column unless SortByFixedCol.
    void SortRows(int column, bool ascending);

    QString Filename = "bsGrid.txt";  // when the name given is blank
    // Every cell, a line each; a line break within a cell is written as a blank, so the file
    // keeps one line per cell. Written whole or not at all.
    void FileStrings(const QString& fileName) const;
    // Cells in the same order until the file ends; the grid keeps its size.
    void RetrieveStrings(const QString& fileName);

    // True when every character is a control character or a blank.
    static bool IsBlankText(const QString& text);
    bool IsCellBlank(int col, int row) const { return IsBlankText(Cells(col, row)); }

private:
    int Compare(const QString& a, const QString& b) const;
    void QuickSortRows(int left, int right);
    void ExchangeRows(int i, int j);
    void ReverseRows();
    void MoveBlankRowsDown();
    int FirstSortableCol() const { return SortByFixedCol ? 0 : FixedCols; }
    QString FileNameOf(const QString& fileName) const;

    QList<QStringList> FRows;  // row, then column
    int FColCount = 5;
    int FByColumn = 0;  // the column the running sort compares
};
