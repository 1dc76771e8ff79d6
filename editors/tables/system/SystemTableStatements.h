// editors/tables/system/SystemTableStatements.h — the system-table browser's data statements: the five its
// cached dataset is given (new values as ":F", the key the row was read with as ":OLD_F"), the
// select of a search, and the map from an array element's alias to the element it names.
#pragma once
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include "TableDataStatements.h"
#include "uFieldProperties.h"

namespace SystemTableStatements {

// The statements over the table's system columns. Arrays and computed columns are never written; a
// table without key columns gets update, delete and refresh statements with no key condition, which
// the browser never lets a cached change run through (HasKeyCondition).
TableDataStatements::TDataSetStatements DataSetStatements(int dialect, const QString& table,
                                                          const QList<TSelectColumn>& columns, const QStringList& keys);
// True when the update and delete statements find a row by its key.
bool HasKeyCondition(const TableDataStatements::TDataSetStatements& statements);

// A search's select: " select " + the items (a column, or an array column's element items, nothing
// cast) joined by "," + " from " + T + the accumulated condition (" where ..." or "").
QString SearchSelect(int dialect, const QString& table, const QStringList& items, const QString& where);

// Each element of a one- or two-dimensional array column as (alias, reference): F_i to F[i], F_i_j to
// F[i,j], the first index outer; nothing for other columns.
QList<QPair<QString, QString>> ElementMap(int dialect, const QString& field, const TRegArrayBounds& bounds);
// The reference of the element the alias names; the name itself when no element has that alias.
QString ElementReference(const QList<QPair<QString, QString>>& map, const QString& name);

}  // namespace SystemTableStatements
