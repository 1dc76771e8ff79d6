/*
 * Two read-only table models feed the statistics grids, one over table rows and one over index
 * rows. Each keeps its rows in a list that SetRows replaces whole inside a model reset, and it
 * answers cell, alignment and header queries by column number. TableValue or IndexValue gives a
 * cell's value, and the shared column arrays give both the header labels and, through ColumnOf,
 * the column of a named field. The index model also colours its depth column with the colours
 * DepthColours gives for the row's depth.
 */
#include "StatisticsModels.h"

#include <cstring>

namespace {

// Linear search by exact strcmp of the field names: the first column with that field wins, and -1
// comes back when none has it, so a name in another letter case finds nothing.
template <std::size_t N>
int ColumnOf(const std::array<TStatisticsColumn, N>& AColumns, const char* AField) {
    for (std::size_t i = 0; i < N; ++i)
        if (std::strcmp(AColumns[i].Field, AField) == 0) return int(i);
    return -1;
}

template <std::size_t N>
QVariant Header(const std::array<TStatisticsColumn, N>& AColumns, int section, Qt::Orientation orientation, int role) {
    // Only horizontal headers in the display role carry a label. Vertical headers, every other
    // role and any section outside the array get an empty QVariant.
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= int(N)) return {};
    return QString::fromUtf8(AColumns[section].Label);
}

// Numbers stand to the right, as a data grid shows integer fields.
QVariant Alignment(const QVariant& value) {
    // Decided by the value's type alone: a QString goes left, and anything else goes right,
    // including an empty QVariant.
    return value.typeId() == QMetaType::QString ? QVariant(int(Qt::AlignLeft | Qt::AlignVCenter))
                                                : QVariant(int(Qt::AlignRight | Qt::AlignVCenter));
}

}  // namespace

int TableColumnOf(const char* AField) {
    return ColumnOf(kStatisticsTableColumns, AField);
}

int IndexColumnOf(const char* AField) {
    return ColumnOf(kStatisticsIndexColumns, AField);
}

// The reset around the assignment makes attached views drop their indexes and selection before the
// rows change. Replacing the whole list is the only way these rows change.
void TStatisticsTableModel::SetRows(const QList<TStatisticsTableRow>& ARows) {
    beginResetModel();
    FRows = ARows;
    endResetModel();
}

int TStatisticsTableModel::rowCount(const QModelIndex& parent) const {
    // A valid parent gets no rows, which keeps the model a flat table.
    return parent.isValid() ? 0 : int(FRows.size());
}

int TStatisticsTableModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(kStatisticsTableColumns.size());
}

QVariant TStatisticsTableModel::data(const QModelIndex& index, int role) const {
    // The row check turns away an index that points past the current rows.
    if (!index.isValid() || index.row() >= FRows.size()) return {};
    // The value is read once for both roles, so the alignment always follows the type of what is
    // displayed.
    const QVariant value = TableValue(FRows[index.row()], index.column());
    if (role == Qt::DisplayRole) return value;
    if (role == Qt::TextAlignmentRole) return Alignment(value);
    return {};
}

QVariant TStatisticsTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    return Header(kStatisticsTableColumns, section, orientation, role);
}

void TStatisticsIndexModel::SetRows(const QList<TStatisticsIndexRow>& ARows) {
    beginResetModel();
    FRows = ARows;
    endResetModel();
}

int TStatisticsIndexModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(FRows.size());
}

int TStatisticsIndexModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(kStatisticsIndexColumns.size());
}

QVariant TStatisticsIndexModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= FRows.size()) return {};
    const TStatisticsIndexRow& row = FRows[index.row()];
    const QVariant value = IndexValue(row, index.column());
    switch (role) {
        case Qt::DisplayRole:
            return value;
        case Qt::TextAlignmentRole:
            return Alignment(value);
        case Qt::ForegroundRole:
        case Qt::BackgroundRole: {
            // The static local looks the column up once, on the first colour query, and all
            // instances share it afterwards.
            static const int depth = IndexColumnOf("Depth");
            if (index.column() != depth) return {};
            // When DepthColours gives no colours for the depth, the cell keeps the view's default
            // colours.
            const std::optional<TCellColours> colours = DepthColours(row.Depth);
            if (!colours) return {};
            return ColorToQColor(role == Qt::ForegroundRole ? colours->Font : colours->Background);
        }
        default:
            return {};
    }
}

QVariant TStatisticsIndexModel::headerData(int section, Qt::Orientation orientation, int role) const {
    return Header(kStatisticsIndexColumns, section, orientation, role);
}
