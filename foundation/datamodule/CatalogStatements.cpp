// foundation/datamodule/CatalogStatements.cpp
#include "CatalogStatements.h"

#include "FormatSettings.h"
#include "PxoExtractQuery.h"
#include "PxoUtils.h"

namespace CatalogStatements {

namespace {

// Only "sys", in any letter case, selects system objects; any other flag, the empty one included,
// selects user objects.
bool IsSystemFlag(const QString& flag) {
    return flag.compare("sys", Qt::CaseInsensitive) == 0;
}

// The column condition of a column list; r is RDB$RELATION_FIELDS.
QString ColumnFlagCondition(const QString& flag) {
    // User columns are those whose flag is 0 or null; system columns are those whose flag is 1 or
    // more.
    return IsSystemFlag(flag) ? "(r.rdb$system_flag >= 1)" : "(r.rdb$system_flag = 0 or r.rdb$system_flag is null)";
}

}  // namespace

QString CharSets() {
    return R"SQL(
select rdb$character_set_name
from rdb$character_sets)SQL";
}

QString Collations() {
    return R"SQL(
select rdb$collation_name
from rdb$collations)SQL";
}

// Lists every character set under each of its names: the union adds the alias names from RDB$TYPES
// with their set's id, so a set with two names gives two groups of rows. The left join keeps a set
// with no collations as one row with a null collation. Rows sort by name, then by collation id.
QString CharSetsAndCollations() {
    return R"SQL(
select n.name, s.rdb$character_set_name, s.rdb$bytes_per_character, o.rdb$collation_name
from (select rdb$character_set_id as id, rdb$character_set_name as name from rdb$character_sets
      union
      select rdb$type, rdb$type_name from rdb$types where rdb$field_name = 'RDB$CHARACTER_SET_NAME') n
join rdb$character_sets s on s.rdb$character_set_id = n.id
left join rdb$collations o on o.rdb$character_set_id = s.rdb$character_set_id
order by n.name, o.rdb$collation_id)SQL";
}

// Tables only, because rows with a view source are views. "sys" gives system tables; any other
// flag gives user tables.
QString TableNames(const QString& flag) {
    return QString(R"SQL(
select rdb$relation_name
from rdb$relations
where %1
  and rdb$view_source is null
order by rdb$relation_name)SQL")
        .arg(IsSystemFlag(flag) ? "rdb$system_flag >= 1" : "(rdb$system_flag = 0 or rdb$system_flag is null)");
}

// User views only; unlike TableNames, there is no flag for system views.
QString ViewNames() {
    return R"SQL(
select rdb$relation_name
from rdb$relations
where (rdb$system_flag = 0 or rdb$system_flag is null)
  and rdb$view_source is not null
order by rdb$relation_name)SQL";
}

// With packages true, the added condition leaves out routines that belong to a package; with false
// the text is empty and every routine the flag allows passes.
QString StandaloneRoutines(bool packages) {
    return packages ? QStringLiteral(" and rdb$package_name is null") : QString();
}

// %1 is filled with StandaloneRoutines' text directly after the flag condition, which is why that
// text begins with a space and "and".
QString ProcedureNames(bool packages) {
    return QString(R"SQL(
select rdb$procedure_name
from rdb$procedures
where (rdb$system_flag = 0 or rdb$system_flag is null)%1
order by rdb$procedure_name)SQL")
        .arg(StandaloneRoutines(packages));
}

// A bare condition meant to follow a where on RDB$TRIGGERS: user triggers that have source, minus
// those that back a check constraint.
QString UserTriggers() {
    return QStringLiteral(R"SQL((rdb$system_flag = 0 or rdb$system_flag is null)
  and rdb$trigger_source is not null
  and not exists (select 1 from rdb$check_constraints c where c.rdb$trigger_name = rdb$triggers.rdb$trigger_name))SQL");
}

QString TriggerNames() {
    return R"SQL(
select rdb$trigger_name
from rdb$triggers
where )SQL" +
           UserTriggers() +
           R"SQL(
order by rdb$trigger_name)SQL";
}

// With securityTable true, the names come from SEC$USERS under the alias user_name, so the result
// column has the same name either way; otherwise they come from a USERS table.
QString UserNames(bool securityTable) {
    if (securityTable)
        return R"SQL(
select sec$user_name as user_name
from sec$users)SQL";
    return R"SQL(
select user_name
from users)SQL";
}

// A bare condition on RDB$FIELDS, placed after a where by DomainNames, that keeps user domains and
// drops the generated RDB$ names.
QString UserDomains() {
    // Every name starting RDB$ lies between 'RDB$' and 'RDB%' (the next character): the two ranges
    // outside come from the index, and the exact test keeps its word on the rest.
    return QStringLiteral(R"SQL((rdb$system_flag = 0 or rdb$system_flag is null)
  and (rdb$field_name < 'RDB$' or rdb$field_name >= 'RDB%')
  and rdb$field_name not starting 'RDB$')SQL");
}

QString DomainNames() {
    return R"SQL(
select rdb$field_name
from rdb$fields
where )SQL" +
           UserDomains() +
           R"SQL(
order by rdb$field_name)SQL";
}

QString ExceptionNames() {
    return R"SQL(
select rdb$exception_name
from rdb$exceptions
where (rdb$system_flag = 0 or rdb$system_flag is null)
order by rdb$exception_name)SQL";
}

QString FunctionNames(bool packages) {
    return QString(R"SQL(
select rdb$function_name
from rdb$functions
where (rdb$system_flag = 0 or rdb$system_flag is null)%1
order by rdb$function_name)SQL")
        .arg(StandaloneRoutines(packages));
}

// A table name that is empty or all blanks falls back to every user trigger; otherwise the same
// trigger condition is narrowed to that relation.
QString TriggersTable(const QString& table) {
    if (TrimBlanks(table).isEmpty()) return TriggerNames();
    return QString(R"SQL(
select rdb$trigger_name
from rdb$triggers
where rdb$relation_name = %1
  and %2
order by rdb$trigger_name)SQL")
        .arg(NameLiteral(table), UserTriggers());
}

// Keeps indices whose names do not start with RDB$ and that no constraint uses, so constraint
// indices are left out. A blank table lists such indices for every table.
QString UserIndicesTable(const QString& table) {
    return QString(R"SQL(
select i.rdb$index_name as objName
from rdb$indices i
where i.rdb$index_name not starting 'RDB$'
  and not exists(select r.rdb$constraint_name
                 from rdb$relation_constraints r
                 where r.rdb$index_name = i.rdb$index_name)
  %1
order by i.rdb$index_name)SQL")
        .arg(TrimBlanks(table).isEmpty() ? QString() : "and i.rdb$relation_name = " + NameLiteral(table));
}

// A check constraint reaches its table through its triggers; distinct folds the several triggers
// of one check into a single row.
QString ConstraintsCheckTable(const QString& table) {
    return QString(R"SQL(
select distinct c.rdb$constraint_name as objName
from rdb$relation_constraints r
join rdb$check_constraints c on c.rdb$constraint_name = r.rdb$constraint_name
join rdb$triggers t on t.rdb$trigger_name = c.rdb$trigger_name
where r.rdb$constraint_type = 'CHECK'
  %1
order by c.rdb$constraint_name)SQL")
        .arg(TrimBlanks(table).isEmpty() ? QString() : "and t.rdb$relation_name = " + NameLiteral(table));
}

// Each foreign key with its index name, sorted by constraint name; a blank table gives the keys of
// every table.
QString ForeignKeysTable(const QString& table) {
    return QString(R"SQL(
select r.rdb$constraint_name as objName, i.rdb$index_name
from rdb$indices i
join rdb$relation_constraints r on r.rdb$index_name = i.rdb$index_name
join rdb$ref_constraints c on c.rdb$constraint_name = r.rdb$constraint_name
where r.rdb$constraint_type = 'FOREIGN KEY'
  %1
order by c.rdb$constraint_name)SQL")
        .arg(TrimBlanks(table).isEmpty() ? QString() : "and r.rdb$relation_name = " + NameLiteral(table));
}

// Roles granted to the user, since privilege M marks role membership. The user is quoted as a
// string literal, not as a name.
QString RolesUser(const QString& user) {
    return QString(R"SQL(
select rdb$relation_name
from rdb$user_privileges
where rdb$user = %1
  and rdb$privilege = 'M')SQL")
        .arg(QuotedLiteral(user));
}

QString CharSetName() {
    return R"SQL(
select rdb$character_set_name
from rdb$database)SQL";
}

// Returns a row only when a relation with that name exists.
QString CheckForTable(const QString& table) {
    return QString(R"SQL(
select rdb$relation_id
from rdb$relations
where rdb$relation_name = %1)SQL")
        .arg(NameLiteral(table));
}

// A table with no columns still gives one row with a null field name, while an unknown table gives
// no rows, so a caller can tell the two apart.
QString RelationFieldNames(const QString& table) {
    // The table is found among the relations, then its columns by the index on their relation. The
    // outer join keeps that order, which the optimizer turns round for an inner one.
    return QString(R"SQL(
select f.rdb$field_name
from rdb$relations r
left join rdb$relation_fields f on f.rdb$relation_name = r.rdb$relation_name
where r.rdb$relation_name = %1)SQL")
        .arg(NameLiteral(table));
}

QString RolesColumns() {
    return R"SQL(
select rdb$field_name
from rdb$relation_fields
where rdb$relation_name = 'RDB$ROLES')SQL";
}

// The distinct dimension counts over the columns that the flag selects; a null count stands for a
// column that is not an array.
QString IsTableArray(const QString& table, const QString& flag) {
    return QString(R"SQL(
select distinct f.rdb$dimensions
from rdb$relation_fields r
join rdb$fields f on f.rdb$field_name = r.rdb$field_source
where r.rdb$relation_name = %1
  and %2)SQL")
        .arg(NameLiteral(table), ColumnFlagCondition(flag));
}

// Columns in their defined order, with position returned alongside each name.
QString FieldsTable(const QString& table, const QString& flag) {
    return QString(R"SQL(
select r.rdb$field_name, r.rdb$field_position
from rdb$relation_fields r
join rdb$fields f on f.rdb$field_name = r.rdb$field_source
where r.rdb$relation_name = %1
  and %2
order by r.rdb$field_position)SQL")
        .arg(NameLiteral(table), ColumnFlagCondition(flag));
}

// The type name comes from RDB$TYPES, restricted to the RDB$FIELD_TYPE list because the same
// numbers appear in that table for other fields.
QString FieldType(const QString& table, const QString& field) {
    return QString(R"SQL(
select t.rdb$type_name
from rdb$relation_fields r
join rdb$fields f on f.rdb$field_name = r.rdb$field_source
join rdb$types t on t.rdb$type = f.rdb$field_type
where r.rdb$relation_name = %1
  and r.rdb$field_name = %2
  and t.rdb$field_name = 'RDB$FIELD_TYPE')SQL")
        .arg(NameLiteral(table), NameLiteral(field));
}

// The numeric type plus the computed source; a non-null source marks a computed column.
QString FieldTypeInt(const QString& table, const QString& field) {
    return QString(R"SQL(
select f.rdb$field_type, f.rdb$computed_source
from rdb$relation_fields r
join rdb$fields f on f.rdb$field_name = r.rdb$field_source
where r.rdb$relation_name = %1
  and r.rdb$field_name = %2)SQL")
        .arg(NameLiteral(table), NameLiteral(field));
}

// Primary key columns in key order; every row repeats the constraint name.
QString KeyFields(const QString& table) {
    return QString(R"SQL(
select r.rdb$constraint_name, i.rdb$field_name, i.rdb$field_position
from rdb$relation_constraints r
join rdb$index_segments i on i.rdb$index_name = r.rdb$index_name
where r.rdb$relation_name = %1
  and r.rdb$constraint_type = 'PRIMARY KEY'
order by i.rdb$field_position)SQL")
        .arg(NameLiteral(table));
}

QString DDLView(const QString& view) {
    return QString(R"SQL(
select rdb$view_source
from rdb$relations
where rdb$relation_name = %1)SQL")
        .arg(NameLiteral(view));
}

// trim(trailing) strips the blank padding that the CHAR name columns carry.
QString ConstraintPK(const QString& table) {
    return QString(R"SQL(
select trim(trailing from rdb$constraint_name)
from rdb$relation_constraints
where rdb$relation_name = %1
  and rdb$constraint_type = 'PRIMARY KEY')SQL")
        .arg(NameLiteral(table));
}

QString IndexPK(const QString& table) {
    return QString(R"SQL(
select trim(trailing from rdb$index_name)
from rdb$relation_constraints
where rdb$relation_name = %1
  and rdb$constraint_type = 'PRIMARY KEY')SQL")
        .arg(NameLiteral(table));
}

// For a foreign key index, rdb$foreign_key names the index it refers to; first 1 caps the result
// at one row.
QString ConstraintFK(const QString& index) {
    return QString(R"SQL(
select first 1 trim(trailing from rdb$foreign_key)
from rdb$indices
where rdb$index_name = %1)SQL")
        .arg(NameLiteral(index));
}

// For the table's foreign key that includes column, returns the referenced table, reached through
// the unique or primary constraint the key points to, together with the key's own index.
QString ReferencedFK(const QString& table, const QString& column) {
    return QString(R"SQL(
select c.rdb$relation_name, d.rdb$index_name
from rdb$relation_constraints a
join rdb$ref_constraints b on b.rdb$constraint_name = a.rdb$constraint_name
join rdb$relation_constraints c on c.rdb$constraint_name = b.rdb$const_name_uq
join rdb$index_segments d on d.rdb$index_name = a.rdb$index_name
where a.rdb$relation_name = %1
  and a.rdb$constraint_type = 'FOREIGN KEY'
  and d.rdb$field_name = %2)SQL")
        .arg(NameLiteral(table), NameLiteral(column));
}

// Here a is the index that the given foreign key index refers to; a row exists only when that
// index has a column with the same name as field.
QString ColumnFK(const QString& index, const QString& field) {
    return QString(R"SQL(
select trim(trailing from a.rdb$field_name)
from rdb$index_segments a
join rdb$indices b on b.rdb$foreign_key = a.rdb$index_name
where b.rdb$index_name = %1
  and a.rdb$field_name = %2)SQL")
        .arg(NameLiteral(index), NameLiteral(field));
}

// The field's place within the index, for use with ColumnPK, which reads the column at a given
// place.
QString PositionColumnFK(const QString& index, const QString& field) {
    return QString(R"SQL(
select a.rdb$field_position
from rdb$index_segments a
where a.rdb$index_name = %1
  and a.rdb$field_name = %2)SQL")
        .arg(NameLiteral(index), NameLiteral(field));
}

// position is inserted as a bare number, not a literal.
QString ColumnPK(const QString& index, int position) {
    return QString(R"SQL(
select trim(trailing from a.rdb$field_name)
from rdb$index_segments a
where a.rdb$index_name = %1
  and a.rdb$field_position = %2)SQL")
        .arg(NameLiteral(index), QString::number(position));
}

// Returns no row when the column is not part of the index.
QString FlagUnique(const QString& index, const QString& column) {
    return QString(R"SQL(
select a.rdb$unique_flag
from rdb$indices a
join rdb$index_segments b on b.rdb$index_name = a.rdb$index_name
where b.rdb$index_name = %1
  and b.rdb$field_name = %2)SQL")
        .arg(NameLiteral(index), NameLiteral(column));
}

// constraintType is quoted as a string literal rather than a name, so it must match the stored
// type text, such as 'PRIMARY KEY'.
QString FlagUniqueX(const QString& table, const QString& column, const QString& constraintType) {
    return QString(R"SQL(
select a.rdb$unique_flag
from rdb$indices a
join rdb$relation_constraints b on b.rdb$index_name = a.rdb$index_name
join rdb$index_segments c on c.rdb$index_name = a.rdb$index_name
where b.rdb$constraint_type = %1
  and b.rdb$relation_name = %2
  and c.rdb$field_name = %3)SQL")
        .arg(QuotedLiteral(constraintType), NameLiteral(table), NameLiteral(column));
}

QString FieldsIndex(const QString& index) {
    return QString(R"SQL(
select rdb$field_name
from rdb$index_segments
where rdb$index_name = %1
order by rdb$field_position)SQL")
        .arg(NameLiteral(index));
}

// The relation of the constraint that uses the index; an index that no constraint uses gives no
// row.
QString ParentTableSingle(const QString& index) {
    return QString(R"SQL(
select trim(trailing from rdb$relation_name)
from rdb$relation_constraints
where rdb$index_name = %1)SQL")
        .arg(NameLiteral(index));
}

// The referenced table of one foreign key, identified by its table, index and name; relc2 is the
// unique or primary key that refc names as the target.
QString ParentTable(const QString& table, const QString& index, const QString& constraint) {
    return QString(R"SQL(
select trim(trailing from relc2.rdb$relation_name) as relc2_relation_name
from rdb$ref_constraints refc, rdb$relation_constraints relc1, rdb$relation_constraints relc2
where relc1.rdb$constraint_type = 'FOREIGN KEY'
  and refc.rdb$const_name_uq = relc2.rdb$constraint_name
  and refc.rdb$constraint_name = relc1.rdb$constraint_name
  and (relc2.rdb$constraint_type = 'UNIQUE' or relc2.rdb$constraint_type = 'PRIMARY KEY')
  and relc1.rdb$relation_name = %1
  and relc1.rdb$index_name = %2
  and relc1.rdb$constraint_name = %3)SQL")
        .arg(NameLiteral(table), NameLiteral(index), NameLiteral(constraint));
}

// Triggers without source text are left out.
QString TableTriggerSources(const QString& table) {
    return QString(R"SQL(
select rdb$trigger_name, rdb$trigger_source
from rdb$triggers
where rdb$relation_name = %1
  and rdb$trigger_source is not null)SQL")
        .arg(NameLiteral(table));
}

// Dependent type 2 is a trigger, depended-on type 14 a generator.
QString TriggerGenerator(const QString& trigger) {
    // first 1 returns a single generator even if the trigger depends on more than one, and no
    // order decides which.
    return QString(R"SQL(
select first 1 rdb$depended_on_name
from rdb$dependencies
where rdb$dependent_name = %1
  and rdb$dependent_type = 2
  and rdb$depended_on_type = 14)SQL")
        .arg(NameLiteral(trigger));
}

QString CurrentTransaction() {
    return R"SQL(
select current_transaction
from rdb$database)SQL";
}

// A transaction keeps the monitoring snapshot of its first look for its whole life, so the
// caller's own would not see what it changed since.
QString PendingChanges(qint64 transactionId) {
    // The autonomous transaction takes a fresh snapshot. coalesce turns a transaction with no
    // statistics into 0 instead of null, and only inserts, updates and deletes are summed.
    return QString(R"SQL(
execute block returns (changes bigint) as
begin
  in autonomous transaction do
    changes = (select coalesce(sum(r.mon$record_inserts + r.mon$record_updates + r.mon$record_deletes), 0)
               from mon$transactions t
               join mon$record_stats r on r.mon$stat_id = t.mon$stat_id
               where t.mon$transaction_id = %1);
  suspend;
end)SQL")
        .arg(transactionId);
}

// The attachment's database is the table's one row.
QString MonitorDatabase() {
    return R"SQL(
select *
from mon$database)SQL";
}

// The on-disk structure version of the attached database, major and minor.
QString MonitorODS() {
    return R"SQL(
select mon$ods_major, mon$ods_minor
from mon$database)SQL";
}

// Returns no row when the database has no default set, because the join needs a match.
QString DefaultCharSet() {
    return R"SQL(
select a.rdb$character_set_name
from rdb$character_sets a
join rdb$database b on b.rdb$character_set_name = a.rdb$character_set_name)SQL";
}

// Like DefaultCharSet, but returns that set's default collation, which may itself be null.
QString DefaultCollation() {
    return R"SQL(
select a.rdb$default_collate_name
from rdb$character_sets a
join rdb$database b on b.rdb$character_set_name = a.rdb$character_set_name)SQL";
}

QString FieldProperties(const QString& table, const QString& field) {
    return QString(R"SQL(
select r.rdb$field_name, f.rdb$field_length, f.rdb$character_length, f.rdb$field_type,
       f.rdb$field_sub_type, f.rdb$field_scale, f.rdb$field_precision, f.rdb$computed_source,
       t.rdb$type_name
from rdb$relation_fields r
join rdb$fields f on f.rdb$field_name = r.rdb$field_source
join rdb$types t on t.rdb$type = f.rdb$field_type
where r.rdb$relation_name = %1
  and r.rdb$field_name = %2
  and t.rdb$field_name = 'RDB$FIELD_TYPE')SQL")
        .arg(NameLiteral(table), NameLiteral(field));
}

// An aggregate always yields one row, so a non-array column or an unknown one gives a count of 0.
QString ArrayDimensionCount(const QString& table, const QString& field) {
    return QString(R"SQL(
select count(b.rdb$dimension) as dimensions
from rdb$relation_fields a
join rdb$field_dimensions b on b.rdb$field_name = a.rdb$field_source
where a.rdb$relation_name = %1
  and a.rdb$field_name = %2)SQL")
        .arg(NameLiteral(table), NameLiteral(field));
}

// dimension is inserted as a bare number; a dimension past the last one gives no row.
QString ArrayDimensionBounds(const QString& table, const QString& field, int dimension) {
    return QString(R"SQL(
select b.rdb$lower_bound, b.rdb$upper_bound
from rdb$relation_fields a
join rdb$field_dimensions b on b.rdb$field_name = a.rdb$field_source
where a.rdb$relation_name = %1
  and a.rdb$field_name = %2
  and b.rdb$dimension = %3)SQL")
        .arg(NameLiteral(table), NameLiteral(field), QString::number(dimension));
}

QString DomainDimensions(const QString& domain) {
    return QString(R"SQL(
select rdb$dimension, rdb$lower_bound, rdb$upper_bound
from rdb$field_dimensions
where rdb$field_name = %1
order by rdb$dimension)SQL")
        .arg(NameLiteral(domain));
}

QString FieldDimensions(const QString& field, const QString& table) {
    return QString(R"SQL(
select fdim.rdb$dimension, fdim.rdb$lower_bound, fdim.rdb$upper_bound
from rdb$field_dimensions fdim
join rdb$relation_fields frel on frel.rdb$field_source = fdim.rdb$field_name
where frel.rdb$field_name = %1
  and frel.rdb$relation_name = %2
order by fdim.rdb$dimension)SQL")
        .arg(NameLiteral(field), NameLiteral(table));
}

// One row per column and dimension: an array column with n dimensions appears n times, and other
// columns appear once with null bounds. computed is 1 or 0, and key_position is null for columns
// outside the primary key. The left joins keep columns that have no type name or key.
QString SelectColumns(const QString& table, const QString& flag) {
    return QString(R"SQL(
select r.rdb$field_name, t.rdb$type_name, f.rdb$field_type, f.rdb$field_sub_type, f.rdb$field_precision,
       f.rdb$field_scale, iif(f.rdb$computed_source is null, 0, 1) as computed,
       d.rdb$dimension, d.rdb$lower_bound, d.rdb$upper_bound, k.rdb$field_position as key_position
from rdb$relation_fields r
join rdb$fields f on f.rdb$field_name = r.rdb$field_source
left join rdb$types t on t.rdb$type = f.rdb$field_type and t.rdb$field_name = 'RDB$FIELD_TYPE'
left join rdb$field_dimensions d on d.rdb$field_name = r.rdb$field_source
left join rdb$relation_constraints c on c.rdb$relation_name = r.rdb$relation_name
  and c.rdb$constraint_type = 'PRIMARY KEY'
left join rdb$index_segments k on k.rdb$index_name = c.rdb$index_name and k.rdb$field_name = r.rdb$field_name
where r.rdb$relation_name = %1
  and %2
order by r.rdb$field_position, r.rdb$field_name, d.rdb$dimension)SQL")
        .arg(NameLiteral(table), ColumnFlagCondition(flag));
}

}  // namespace CatalogStatements
