/*
 * Turns array columns into per-element grid columns and looks them up again: Elements expands one
 * column's bounds, Map joins all array columns' elements in column order, and the lookups scan
 * that list.
 */
#include "ArrayColumns.h"

#include <QStringList>

#include "PxoUtils.h"

namespace ArrayColumns {

namespace {

// Name joins indices with underscores and Reference with commas, so column P with {2,3} gives
// P_2_3 and P[2,3]; only the reference quotes the column.
TArrayElement Element(int dialect, const QString& column, const QList<int>& indices) {
    QStringList numbers;
    for (int index : indices) numbers << QString::number(index);
    return {column + "_" + numbers.join("_"), column,
            QuoteIdentifierIfNeeded(dialect, column) + "[" + numbers.join(",") + "]", indices};
}

}  // namespace

TArrayMap Elements(int dialect, const QString& column, const TRegArrayBounds& bounds) {
    TArrayMap elements;
    // Reversed bounds or a dimension count other than one or two give an empty list, not an error.
    if (bounds.Dimensions < 1 || bounds.Dimensions > 2 || bounds.Lower1 > bounds.Upper1) return elements;
    if (bounds.Dimensions == 2 && bounds.Lower2 > bounds.Upper2) return elements;
    for (int i = bounds.Lower1; i <= bounds.Upper1; ++i) {
        if (bounds.Dimensions == 1) {
            elements << Element(dialect, column, {i});
            continue;
        }
        for (int j = bounds.Lower2; j <= bounds.Upper2; ++j) elements << Element(dialect, column, {i, j});
    }
    return elements;
}

TArrayMap Map(int dialect, const QList<TSelectColumn>& columns) {
    TArrayMap map;
    for (const TSelectColumn& c : columns)
        if (!c.ElementItems.isEmpty()) map << Elements(dialect, c.FieldName, c.Bounds);
    return map;
}

TArrayMap ElementsOf(const TArrayMap& map, const QString& column) {
    TArrayMap elements;
    for (const TArrayElement& e : map)
        if (e.Column == column) elements << e;
    return elements;
}

// A name matching no element, such as a plain column, comes back unchanged.
QString GetArrayElementExpression(const TArrayMap& map, const QString& name) {
    for (const TArrayElement& e : map)
        if (e.Name == name) return e.Reference;
    return name;
}

}  // namespace ArrayColumns
