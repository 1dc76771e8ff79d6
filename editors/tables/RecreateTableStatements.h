// editors/tables/RecreateTableStatements.h — the recreate-table form's texts: the catalog selects that
// read a table's shape, the column rows made of what they read, the question before the run and the
// script that drops the table and makes it again with everything dropping it removes. Pure.
#pragma once
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include "CreateTableStatements.h"

namespace RecreateTableStatements {

using CreateTableStatements::TColumnRow;

// ---- reading the table ----

// One column as the catalog describes it (TablePageStatements::Columns and the lookups after it).
struct TCatalogColumn {
    QString Name;
    QString FieldSource;  // its domain: "RDB$…" for one the server made for the column
    QString TypeName;     // rdb$type_name
    int Precision = 0, Scale = 0, SubType = 0, SegmentLength = 0, Length = 0;
    QString CharSet, Collation;  // names; "" when the column has none
    bool NotNull = false;
    QString DefaultSource;          // "DEFAULT 'x'", as the server keeps it
    QString ComputedSource;         // "(A * 2)"
    QList<QPair<int, int>> Bounds;  // lower and upper bound of each dimension
};

// One column of a primary key, unique or foreign key constraint of the table.
struct TCatalogKey {
    QString Constraint;
    QString Type;  // "PRIMARY KEY", "UNIQUE", "FOREIGN KEY"
    QString Column;
    QString ReferencedTable, ReferencedColumn;  // a foreign key's
    int Position = 0;                           // the column's place in the constraint
};

// The table's key, unique and foreign key constraints, a row per column in constraint then
// position order: rdb$constraint_name, rdb$constraint_type, column_name, rdb$field_position,
// referenced_table and referenced_column.
QString Constraints(const QString& table);
// The table's triggers that are no check constraint's: rdb$trigger_name.
QString Triggers(const QString& table);
// Who was granted rights on the table by its owner: rdb$user.
QString Grantees(const QString& table);
// The descriptions dropping the table removes: its own, its columns', its indices' that back no
// constraint and its triggers' that are no check: kind, object_name, rdb$description.
QString Descriptions(const QString& table);

// The grid rows of the columns, with their keys: a computed column stays computed, dimensions keep
// their lower bound, a domain column gets its domain as type, a column's unique constraint and
// foreign key are remembered so they come back whole. A default read as a literal of a type whose
// default is quoted becomes its bare value; any other default is kept as the server wrote it.
QList<TColumnRow> ColumnRows(int dialect, const QList<TCatalogColumn>& columns, const QList<TCatalogKey>& keys);

// ---- what comes back after the table ----

struct TDescription {
    QString Kind;  // "table", "column", "index", "trigger"
    QString Name;  // "" for the table's own
    QString Text;
    bool operator==(const TDescription&) const = default;
};
// "comment on column T.C is 'text';"
QString Description(int dialect, const QString& table, const TDescription& description);

// What dropping the table removes besides its columns and keys: the names the question shows, and
// the extractor's DDL that makes each again.
struct TTableExtras {
    QString PrimaryKeyConstraint;  // "" for a table without one
    QStringList Indices, Checks, Triggers, Grantees;
    QStringList IndexDDL, CheckDDL, GrantDDL, TriggerDDL;
    QList<TDescription> Descriptions;
};

// "Confirma a recriação da tabela? Os dados existentes serão perdidos!", then what is dropped with
// the table and made again.
QString RecreateQuestion(const QString& table, const TTableExtras& extras);

// The script, line by line as the DDL page shows it: the key constraint dropped (an empty line
// without one), the table dropped and created from the rows with its primary and foreign keys, its
// indices, checks, grants, triggers and descriptions, and "commit work;", the script's only commit.
// Descriptions of columns no row names any more are left out.
QStringList RecreateScript(int dialect, const QString& table, const QList<TColumnRow>& rows,
                           const TTableExtras& extras);

}  // namespace RecreateTableStatements
