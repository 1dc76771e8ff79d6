/*
 * Builds SQL text for the system-table browser from column descriptions, quoting each identifier
 * for the dialect. DataSetStatements derives the select, refresh, insert, update and delete
 * together, so their parameter names match the dataset's fields. ElementMap and ElementReference
 * let a search name an array element by the alias the grid shows.
 */
#include "SystemTableStatements.h"

#include "PxoUtils.h"

namespace SystemTableStatements {

using TableDataStatements::TDataSetStatements;

TDataSetStatements DataSetStatements(int dialect, const QString& table, const QList<TSelectColumn>& columns,
                                     const QStringList& keys) {
    TDataSetStatements s;
    const QString T = QuoteIdentifierIfNeeded(dialect, table);
    QStringList select, modify, insertColumns, insertValues;
    for (const TSelectColumn& c : columns) {
        const QString F = QuoteIdentifierIfNeeded(dialect, c.FieldName);
        const bool computed = c.FieldTypeInt >= 1000;
        // An array column puts its element items into the select in place of itself and is
        // recorded in Arrays; it never enters a write list.
        if (!c.ElementItems.isEmpty()) {
            select << c.ElementItems;
            s.Arrays << c.FieldName;
            continue;
        }
        // The cast keeps the column's own name as its alias, so the dataset's field name is
        // unchanged: with F and a cast type of varchar(10), the item is cast(F as varchar(10)) as
        // F.
        select << (c.CastType.isEmpty() ? F : "cast(" + F + " as " + c.CastType + ") as " + F);
        // Columns whose type number is 1000 or higher are read but left out of update and insert.
        if (computed) continue;
        // Parameters are named after the columns: the dataset fills them from the row's fields.
        modify << F + " = :" + c.FieldName;
        s.Fields << c.FieldName;
        insertColumns << F;
        insertValues << ":" + c.FieldName;
    }
    QStringList terms;
    // The OLD_ parameters find the row by the values it was read with, even after its key columns
    // changed: keys A and B give " where A = :OLD_A and B = :OLD_B".
    for (const QString& k : keys) terms << QuoteIdentifierIfNeeded(dialect, k) + " = :OLD_" + k;
    const QString condition = terms.isEmpty() ? QString() : " where " + terms.join(" and ");
    s.Select = "select " + select.join(",") + " from " + T;
    s.Refresh = s.Select + condition;
    // With no writable column, the values clause is left out entirely.
    s.Insert = "insert into " + T + " (" + insertColumns.join(",") + ")" +
               (insertValues.isEmpty() ? QString() : " values (" + insertValues.join(",") + ")");
    s.Delete = "delete from " + T + condition;
    s.Modify = "update " + T + " set " + modify.join(",") + condition;
    return s;
}

bool HasKeyCondition(const TDataSetStatements& statements) {
    // Only the update and delete texts are checked; refresh is built from the same condition.
    return statements.Delete.contains(" where ") && statements.Modify.contains(" where ");
}

QString SearchSelect(int dialect, const QString& table, const QStringList& items, const QString& where) {
    return " select " + items.join(",") + " from " + QuoteIdentifierIfNeeded(dialect, table) + where;
}

QList<QPair<QString, QString>> ElementMap(int dialect, const QString& field, const TRegArrayBounds& bounds) {
    QList<QPair<QString, QString>> map;
    // Any other dimension count gives an empty map, so ElementReference hands names back
    // unchanged.
    if (bounds.Dimensions < 1 || bounds.Dimensions > 2) return map;
    const QString F = QuoteIdentifierIfNeeded(dialect, field);
    // For ARR with bounds 1..2 this gives (ARR_1, ARR[1]) and (ARR_2, ARR[2]); two dimensions of
    // 1..2 by 0..1 start with ARR_1_0 to ARR[1,0], then ARR_1_1.
    for (int i = bounds.Lower1; i <= bounds.Upper1; ++i) {
        const QString first = QString::number(i);
        if (bounds.Dimensions == 1) {
            map << qMakePair(field + "_" + first, F + "[" + first + "]");
            continue;
        }
        for (int j = bounds.Lower2; j <= bounds.Upper2; ++j) {
            const QString second = QString::number(j);
            map << qMakePair(field + "_" + first + "_" + second, F + "[" + first + "," + second + "]");
        }
    }
    return map;
}

QString ElementReference(const QList<QPair<QString, QString>>& map, const QString& name) {
    for (const auto& [alias, reference] : map)
        if (alias == name) return reference;
    // The first matching alias wins. Callers tell a plain column from an element by the name
    // coming back unchanged.
    return name;
}

}  // namespace SystemTableStatements
