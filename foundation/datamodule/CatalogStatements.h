// foundation/datamodule/CatalogStatements.h — the catalog selects the data module sends: name lists,
// structure facts, the monitoring row, and the rows behind its DDL texts and column properties.
#pragma once
#include <QString>

// Every object name is compared as the catalog stores it (trimmed), so a mixed-case dialect-3 name is
// found and two names differing only in case stay apart; it reaches the text as a quoted literal.
// The flag of a column list is "usr" (user columns) or "sys" (system columns), in any case.
namespace CatalogStatements {

// ---- name lists (the role and sequence lists are the object editors', ObjectCatalogStatements) ----
QString CharSets();
QString Collations();
// Every name a statement may give a character set (its own, its aliases) with the set's name, the
// most bytes a character of it takes and each of its collations, the default one first: name,
// rdb$character_set_name, rdb$bytes_per_character, rdb$collation_name.
QString CharSetsAndCollations();
QString TableNames(const QString& flag);
QString ViewNames();
// Packaged routines belong to their packages, which are neither shown nor extracted: where the
// catalog keeps packages (Firebird 3 on), the routine lists hold the standalone ones only.
QString StandaloneRoutines(bool packages);  // " and ..." or ""
QString ProcedureNames(bool packages);
// The condition on rdb$triggers (not aliased) of the triggers a user made: not the server's own,
// its system triggers and those it makes for check constraints (named in RDB$CHECK_CONSTRAINTS,
// whatever the constraint's letter case; Firebird 3 also flags them) and for foreign keys, and not one
// without source. No trigger's source is read to decide it.
QString UserTriggers();
QString TriggerNames();
QString UserNames(bool securityTable);  // SEC$USERS when the server has it, else USERS
// The condition on rdb$fields of the domains a user made: not the server's own, those it makes for
// the columns without a domain, all named RDB$... The names around RDB$ are read through the
// names' index, not scanned: a database of many columns has thousands of those.
QString UserDomains();
QString DomainNames();
QString ExceptionNames();
QString FunctionNames(bool packages);
// An empty table lists the objects of every table.
QString TriggersTable(const QString& table);
QString UserIndicesTable(const QString& table);
QString ConstraintsCheckTable(const QString& table);
QString ForeignKeysTable(const QString& table);

// ---- single facts ----
QString RolesUser(const QString& user);
QString CharSetName();
// Existence checks compare without letter case, as their callers pass names typed by the user.
QString CheckForTable(const QString& table);
QString RelationFieldNames(const QString& table);
// The column names of the catalog's RDB$ROLES, read through the index: none when it has no such table.
QString RolesColumns();
QString IsTableArray(const QString& table, const QString& flag);
QString FieldsTable(const QString& table, const QString& flag);
QString FieldType(const QString& table, const QString& field);
QString FieldTypeInt(const QString& table, const QString& field);
QString KeyFields(const QString& table);
QString DDLView(const QString& view);
QString ConstraintPK(const QString& table);
QString IndexPK(const QString& table);
QString ConstraintFK(const QString& index);
QString ReferencedFK(const QString& table, const QString& column);
QString ColumnFK(const QString& index, const QString& field);
QString PositionColumnFK(const QString& index, const QString& field);
QString ColumnPK(const QString& index, int position);
QString FlagUnique(const QString& index, const QString& column);
QString FlagUniqueX(const QString& table, const QString& column, const QString& constraintType);
QString FieldsIndex(const QString& index);
QString ParentTableSingle(const QString& index);
QString ParentTable(const QString& table, const QString& index, const QString& constraint);
QString TableTriggerSources(const QString& table);
QString TriggerGenerator(const QString& trigger);

// ---- database header and information ----
QString CurrentTransaction();
// The rows a transaction inserted, changed or deleted (definitions too: they are catalog rows),
// counted in a transaction of its own, whose monitoring snapshot is fresh on every run.
QString PendingChanges(qint64 transactionId);
QString MonitorDatabase();
QString MonitorODS();
QString DefaultCharSet();
QString DefaultCollation();

// ---- column properties ----
QString FieldProperties(const QString& table, const QString& field);
QString ArrayDimensionCount(const QString& table, const QString& field);
QString ArrayDimensionBounds(const QString& table, const QString& field, int dimension);
QString DomainDimensions(const QString& domain);
QString FieldDimensions(const QString& field, const QString& table);
// Every user ("usr") or system ("sys") column of a table in position order with what its select item
// needs: type, numeric shape, whether it is computed, and its dimensions' bounds, one row per dimension.
QString SelectColumns(const QString& table, const QString& flag = "usr");

}  // namespace CatalogStatements
