// editors/tables/ArrayColumns.h — the element columns that stand for a table's one- and
// two-dimensional array columns in the data grid: each element's column name (F_i, F_i_j), the
// array column it belongs to, the expression that addresses it in a condition (F[i], F[i,j]) and
// its indices, in the order the grid's select lists them.
#pragma once
#include <QList>
#include <QString>

#include "uFieldProperties.h"

namespace ArrayColumns {

struct TArrayElement {
    QString Name;       // the element column: F + "_" + i, or F + "_" + i + "_" + j
    QString Column;     // the array column F
    QString Reference;  // F[i] or F[i,j], F written by the one identifier rule
    QList<int> Indices;
};
using TArrayMap = QList<TArrayElement>;

// The elements of one array column, the first index outer and the second inner, each from its
// lower to its upper bound; none for any other dimension count or empty bounds.
TArrayMap Elements(int dialect, const QString& column, const TRegArrayBounds& bounds);
// The elements of every array column among the table's columns, in column order.
TArrayMap Map(int dialect, const QList<TSelectColumn>& columns);
// The entries of one array column, in map order.
TArrayMap ElementsOf(const TArrayMap& map, const QString& column);
// The reference of the first entry named exactly `name`; `name` itself when there is none.
QString GetArrayElementExpression(const TArrayMap& map, const QString& name);

}  // namespace ArrayColumns
