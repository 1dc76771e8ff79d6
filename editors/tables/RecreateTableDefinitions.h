// editors/tables/RecreateTableDefinitions.h — a table's current shape read from the catalog of the
// data module's open database, for the recreate-table form: its column rows, and what dropping it removes
// besides them with the extractor's DDL that makes it again. Server errors reach the caller.
#pragma once
#include <QList>
#include <QString>

#include "RecreateTableStatements.h"

class TfdmPxo;

namespace RecreateTableDefinitions {

// The table's columns in position order with their types, character sets, collations, null rules,
// defaults, dimensions, computed sources and key, unique and foreign key membership.
QList<RecreateTableStatements::TColumnRow> LoadDefinitions(TfdmPxo& dm, const QString& table);
// The primary key constraint's name, the indices backing no constraint, the checks, triggers,
// grantees and descriptions, with their DDL; who owns the table and who recreates it.
RecreateTableStatements::TTableExtras LoadExtras(TfdmPxo& dm, const QString& table);

}  // namespace RecreateTableDefinitions
