/*
 * Keeps the grid's cells as a list of string rows, each padded to FColCount, with cell reads and
 * writes that ignore positions outside the grid and row and column edits that check their index
 * through IndexError. SortRows stores the sort column in FByColumn, which QuickSortRows reads
 * through Compare, while ExchangeRows, ReverseRows and MoveBlankRowsDown swap cells only from
 * FirstSortableCol on, so title columns stay in place unless SortByFixedCol. FileStrings and
 * RetrieveStrings share one layout: the kHeader lines first, then one cell per line, row after
 * row.
 */
#include "bsGridData.h"

#include <QFile>

#include "CheckedFileWriter.h"
#include "TextCodec.h"

namespace {

// FileStrings writes these lines first; RetrieveStrings skips as many lines as there are entries
// here without checking what they say.
const char* const kHeader[] = {"TbsGrid", "1", "0", "0"};

// The class library's ordering without letter case: A-Z folded, everything else by code unit.
QChar FoldAscii(QChar c) {
    // Only a to z are folded. For example, 'a' (97) becomes 'A' (65), so "a" sorts before "_" (95)
    // even though the lowercase letter has the higher code.
    return c >= 'a' && c <= 'z' ? QChar(c.unicode() - ('a' - 'A')) : c;
}

// Always throws, so a caller's check acts as a guard that stops the edit before it changes
// anything.
[[noreturn]] void IndexError(const char* what, int index) {
    throw EbsGridError(QString::fromUtf8("Índice de %1 fora da grade: %2").arg(QString::fromUtf8(what)).arg(index));
}

}  // namespace

EInvalidFile::EInvalidFile() : EbsGridError(QString::fromUtf8("Arquivo inválido!")) {}
ETooSmallGrid::ETooSmallGrid()
    : EbsGridError(QString::fromUtf8("Grade muito pequena. Impossível carregar todos os dados")) {}
EWrongCol::EWrongCol() : EbsGridError(QString::fromUtf8("Propriedade SortByFixedCol = False")) {}

TbsGridData::TbsGridData() {
    // FColCount starts at 5, so a new grid has five rows of five empty cells.
    SetRowCount(5);
}

void TbsGridData::SetColCount(int value) {
    // Every row is padded or cut to the new count, which keeps every row the same length as
    // FColCount.
    FColCount = std::max(0, value);
    for (QStringList& row : FRows) row.resize(FColCount);
}

void TbsGridData::SetRowCount(int value) {
    // Added rows come with FColCount empty cells, so they meet the same invariant.
    FRows.resize(std::max(0, value), QStringList(FColCount));
}

QString TbsGridData::Cells(int col, int row) const {
    // An out-of-range cell reads as an empty string rather than throwing.
    if (row < 0 || row >= RowCount() || col < 0 || col >= FColCount) return {};
    return FRows.at(row).at(col);
}

void TbsGridData::SetCells(int col, int row, const QString& value) {
    if (row < 0 || row >= RowCount() || col < 0 || col >= FColCount) return;
    FRows[row][col] = value;
}

void TbsGridData::InsertRows(int rowIndex, int count) {
    // Below `count` the first copy would come from a row before the first.
    if (count < 0 || rowIndex < count) IndexError("linha", rowIndex);
    // Example: with 6 rows, InsertRows(3, 2) gives 8 rows, and the loop sets rows 7..3 from rows
    // 5..1, so rows 3 and 4 hold copies of rows 1 and 2.
    SetRowCount(RowCount() + count);
    for (int k = RowCount() - 1; k >= rowIndex; --k) FRows[k] = FRows.at(k - count);
}

void TbsGridData::RemoveRows(int rowIndex, int count) {
    if (rowIndex < 0) IndexError("linha", rowIndex);
    if (count <= 0) return;
    // Example: with 6 rows, RemoveRows(2, 2) moves rows 4 and 5 up to 2 and 3 and blanks rows 4
    // and 5, and the shrink then leaves 4 rows.
    for (int k = rowIndex; k < RowCount(); ++k)
        FRows[k] = k + count < RowCount() ? FRows.at(k + count) : QStringList(FColCount);
    SetRowCount(RowCount() - count);
}

void TbsGridData::InsertCols(int colIndex, int count) {
    // Same rule as InsertRows: every column from colIndex on is copied from the one count places
    // to its left.
    if (count < 0 || colIndex < count) IndexError("coluna", colIndex);
    SetColCount(FColCount + count);
    for (QStringList& row : FRows)
        for (int k = FColCount - 1; k >= colIndex; --k) row[k] = row.at(k - count);
}

void TbsGridData::RemoveCols(int colIndex, int count) {
    if (colIndex < 0) IndexError("coluna", colIndex);
    if (count <= 0) return;
    for (QStringList& row : FRows)
        for (int k = colIndex; k < FColCount; ++k) row[k] = k + count < FColCount ? row.at(k + count) : QString();
    SetColCount(FColCount - count);
}

void TbsGridData::DeleteRow(int row) {
    if (row < 0 || row >= RowCount()) IndexError("linha", row);
    // The row goes at once; the grid is one row shorter.
    FRows.removeAt(row);
}

void TbsGridData::InsertBlankRow(int at) {
    // at may equal RowCount, which appends an empty row.
    if (at < 0 || at > RowCount()) IndexError("linha", at);
    FRows.insert(at, QStringList(FColCount));
}

void TbsGridData::MoveRow(int from, int to) {
    if (from < 0 || from >= RowCount()) IndexError("linha", from);
    if (to < 0 || to >= RowCount()) IndexError("linha", to);
    FRows.move(from, to);
}

void TbsGridData::ClearColumn(int col) {
    for (QStringList& row : FRows)
        if (col >= 0 && col < FColCount) row[col].clear();
}

void TbsGridData::ClearRow(int row) {
    if (row >= 0 && row < RowCount()) FRows[row] = QStringList(FColCount);
}

void TbsGridData::Clear() {
    for (QStringList& row : FRows) row = QStringList(FColCount);
}

int TbsGridData::Compare(const QString& a, const QString& b) const {
    if (CaseSensitive) return QString::compare(a, b, Qt::CaseSensitive);  // by UTF-16 code unit
    // Case-insensitive path: the strings are compared up to the shorter length, and a tie there
    // goes to the shorter string, so "ab" sorts before "abc".
    const qsizetype n = std::min(a.size(), b.size());
    for (qsizetype i = 0; i < n; ++i) {
        const QChar x = FoldAscii(a.at(i));
        const QChar y = FoldAscii(b.at(i));
        if (x != y) return x.unicode() < y.unicode() ? -1 : 1;
    }
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

void TbsGridData::SortRows(int column, bool ascending) {
    // The check runs before FByColumn changes, so a refused sort leaves the previous sort column
    // in place.
    if (column < FixedCols && !SortByFixedCol) throw EWrongCol();
    FByColumn = column;
    if (RowCount() - FixedRows < 2) return;  // nothing to order, and no row to stop the scans
    // Always sorts ascending first; a descending order comes from reversing that result, so
    // BlanksDown only acts on ascending sorts.
    QuickSortRows(FixedRows, RowCount() - 1);
    if (!ascending)
        ReverseRows();
    else if (BlanksDown)
        MoveBlankRowsDown();
}

// Hoare's partition as the grid always sorted: the middle row's text as pivot, exchanges from
// both ends, the left part by recursion and the right part by the loop.
void TbsGridData::QuickSortRows(int left, int right) {
    int i;
    do {
        i = left;
        int j = right;
        // The pivot is a copy of the middle row's text, so exchanges do not change it. Example:
        // left 1 and right 6 give row 3.
        const QString pivot = Cells(FByColumn, static_cast<int>(static_cast<unsigned>(left + right) >> 1));
        do {
            while (Compare(Cells(FByColumn, i), pivot) < 0) ++i;
            while (Compare(Cells(FByColumn, j), pivot) > 0) --j;
            if (i <= j) {
                if (i != j) ExchangeRows(i, j);
                ++i;
                --j;
            }
        } while (i <= j);
        // Recursion handles only the left part; the right part is taken by the outer loop with
        // left = i.
        if (left < j) QuickSortRows(left, j);
        left = i;
    } while (i < right);
}

void TbsGridData::ExchangeRows(int i, int j) {
    // Without SortByFixedCol the row titles of the fixed columns stay in place.
    for (int col = FirstSortableCol(); col < FColCount; ++col) std::swap(FRows[i][col], FRows[j][col]);
}

void TbsGridData::ReverseRows() {
    // Example: FixedRows 1 and 6 rows swap rows 1 with 5 and 2 with 4, leaving row 3 in place.
    for (int i = FixedRows, j = RowCount() - 1; i < j; ++i, --j) ExchangeRows(i, j);
}

void TbsGridData::MoveBlankRowsDown() {
    const auto blank = [this](int row) {
        for (int col = FirstSortableCol(); col < FColCount; ++col)
            if (!IsBlankText(FRows.at(row).at(col))) return false;
        return true;
    };
    // Only a run of blank rows at the top of the data rows is moved; if the first data row has
    // text, nothing moves.
    if (FixedRows >= RowCount() || !blank(FixedRows)) return;
    int first = FixedRows;
    while (first < RowCount() && blank(first)) ++first;
    // If every data row is blank, there is nothing to move past.
    if (first >= RowCount()) return;
    // Example: FixedRows 1, blank rows 1 and 2, 6 rows: first = 3, and the swaps (1,3), (2,4),
    // (3,5) give rows 3, 4, 5, then two blank rows. The text rows keep their order.
    for (int i = FixedRows, j = first; j < RowCount(); ++i, ++j) ExchangeRows(i, j);
}

bool TbsGridData::IsBlankText(const QString& text) {
    // Characters at or below 32 and 127 count as blank, so the empty string is blank too.
    for (const QChar c : text)
        if (c.unicode() > 32 && c.unicode() != 127) return false;
    return true;
}

QString TbsGridData::FileNameOf(const QString& fileName) const {
    // A blank name, even one made only of spaces, falls back to Filename.
    return IsBlankText(fileName) ? Filename : fileName;
}

void TbsGridData::FileStrings(const QString& fileName) const {
    QString text;
    for (const char* line : kHeader) text += QString::fromLatin1(line) + "\r\n";
    for (const QStringList& row : FRows)
        for (QString cell : row) text += cell.replace("\r\n", " ").replace('\r', ' ').replace('\n', ' ') + "\r\n";
    const QString name = FileNameOf(fileName);
    try {
        WriteFileAtomically(name, text.toUtf8());
    } catch (const EFileWriteError& e) {
        throw EbsGridError(e.Message());
    }
}

void TbsGridData::RetrieveStrings(const QString& fileName) {
    const QString name = FileNameOf(fileName);
    QFile file(name);
    if (!file.open(QIODevice::ReadOnly))
        throw EbsGridError(QString::fromUtf8("Não foi possível abrir o arquivo %1").arg(name));
    QString text = DecodeUtf8OrWindows1252(file.readAll());
    // "\r\n" is replaced first, so a CRLF pair becomes one line end and not two.
    QStringList lines = text.replace("\r\n", "\n").replace('\r', '\n').split('\n');
    if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();  // the last line's end
    // Fewer lines than the header is an invalid file; the grid is not touched.
    if (lines.size() < 4) throw EInvalidFile();
    qsizetype next = 4;
    for (QStringList& row : FRows)
        for (QString& cell : row) {
            // A file shorter than the grid stops here, and the remaining cells keep their old
            // text.
            if (next == lines.size()) return;
            cell = lines.at(next++);
        }
    // The cells already read stay loaded when this throws.
    if (next < lines.size()) throw ETooSmallGrid();
}
