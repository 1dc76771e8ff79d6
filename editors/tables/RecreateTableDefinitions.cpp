#include "RecreateTableDefinitions.h"

#include "ExtractedDDL.h"
#include "PxoExtractQuery.h"
#include "StringList.h"
#include "TablePageStatements.h"
#include "udmPxo.h"

namespace RecreateTableDefinitions {

namespace {

namespace S = TablePageStatements;
using namespace RecreateTableStatements;

QString Trimmed(TExtractRows& row, const char* field) {
    return row.AsString(field).trimmed();
}

// Identity columns came with Firebird 3: an older catalog has none to read.
bool HasIdentities() {
    return fdmPxo().ExecutaQuery(IdentitiesKnown()).trimmed() == "1";
}

QStringList Names(bool (TfdmPxo::*list)(const QString&, TStringList&), const QString& table) {
    TStringList names;
    (fdmPxo().*list)(table, names);
    QStringList trimmed;
    for (const QString& name : names.Lines()) trimmed << name.trimmed();
    return trimmed;
}

}  // namespace

QList<TColumnRow> LoadDefinitions(const QString& table) {
    TfdmPxo& dm = fdmPxo();
    QList<TCatalogColumn> columns;
    QList<S::TStoredColumn> stored;
    dm.ForEachRow(S::Columns(table), [&](TExtractRows& row) { stored << S::ReadColumn(row); });
    for (const S::TStoredColumn& read : stored) {
        TCatalogColumn c;
        c.Name = read.Name;
        c.FieldSource = read.FieldSource;
        c.TypeName = read.Type.TypeName;
        c.Precision = read.Type.Precision;
        c.Scale = read.Type.Scale;
        c.SubType = read.Type.SubType;
        c.SegmentLength = read.Type.SegmentLength;
        c.Length = read.Type.Length;
        c.NotNull = read.NotNull;
        c.DefaultSource = read.DefaultSource;
        c.ComputedSource = read.ComputedSource;
        dm.ForEachRow(S::ColumnDimensions(c.FieldSource),
                      [&](TExtractRows& row) { c.Bounds << S::ReadDimension(row); });
        if (read.CharSetId) {
            c.CharSet = dm.ExecutaQuery(S::CharacterSetName(*read.CharSetId)).trimmed();
            if (read.CollationId)
                c.Collation = dm.ExecutaQuery(S::CollationName(*read.CharSetId, *read.CollationId)).trimmed();
        }
        columns << c;
    }
    if (HasIdentities())
        dm.ForEachRow(Identities(table), [&](TExtractRows& row) {
            const QString name = Trimmed(row, "rdb$field_name");
            for (TCatalogColumn& c : columns)
                if (c.Name == name) {
                    c.Identity = true;
                    c.IdentityStart = row.AsString("rdb$initial_value").toLongLong();
                }
        });
    QList<TCatalogKey> keys;
    dm.ForEachRow(Constraints(table), [&](TExtractRows& row) {
        keys << TCatalogKey{Trimmed(row, "rdb$constraint_name"), Trimmed(row, "rdb$constraint_type"),
                            Trimmed(row, "column_name"),         Trimmed(row, "referenced_table"),
                            Trimmed(row, "referenced_column"),   row.AsInteger("rdb$field_position"),
                            Trimmed(row, "rdb$update_rule"),     Trimmed(row, "rdb$delete_rule")};
    });
    return ColumnRows(dm.PxoDatabase.SQLDialect(), columns, keys);
}

TTableExtras LoadExtras(const QString& table) {
    TfdmPxo& dm = fdmPxo();
    TTableExtras extras;
    extras.PrimaryKeyConstraint = dm.GetConstraintPK(table).trimmed();
    extras.Indices = Names(&TfdmPxo::GetUserIndicesTable, table);
    extras.Checks = Names(&TfdmPxo::GetConstraintsCheckTable, table);
    dm.ForEachRow(Triggers(table), [&](TExtractRows& row) { extras.Triggers << Trimmed(row, "rdb$trigger_name"); });
    dm.ForEachRow(Grantees(table), [&](TExtractRows& row) { extras.Grantees << Trimmed(row, "rdb$user"); });
    extras.IndexDDL = ExtractedLines(eoIndexes, table, {etTable});
    extras.CheckDDL = ExtractedLines(eoChecks, table, {etTable});
    extras.TriggerDDL = ExtractedLines(eoTrigger, table, {etTable});
    // The extractor writes a table's grants after its CREATE TABLE: only what follows that is kept.
    const qsizetype tableLines = ExtractedLines(eoTable, table, {}).size();
    extras.GrantDDL = ExtractedLines(eoTable, table, {etGrant}).mid(tableLines);
    dm.ForEachRow(Descriptions(table), [&](TExtractRows& row) {
        extras.Descriptions << TDescription{Trimmed(row, "kind"), Trimmed(row, "object_name"),
                                            row.AsString("rdb$description")};
    });
    const QString type = dm.ExecutaQuery(RelationType(table)).trimmed();
    extras.Lifetime = type == "4"   ? CreateTableStatements::TLifetime::PreserveRows
                      : type == "5" ? CreateTableStatements::TLifetime::DeleteRows
                                    : CreateTableStatements::TLifetime::Permanent;
    if (HasIdentities())
        dm.ForEachRow(Identities(table), [&](TExtractRows& row) {
            extras.IdentityValues << qMakePair(Trimmed(row, "rdb$field_name"),
                                               dm.PxoMisc.GetGenerator(Trimmed(row, "rdb$generator_name"), 0));
        });
    dm.ForEachRow(Constraints(table), [&](TExtractRows& row) {
        const QString name = Trimmed(row, "rdb$constraint_name");
        if (Trimmed(row, "rdb$constraint_type") == "FOREIGN KEY" && Trimmed(row, "referenced_table") == table &&
            !extras.SelfReferences.contains(name))
            extras.SelfReferences << name;
    });
    dm.ForEachRow(Dependents(table), [&](TExtractRows& row) {
        extras.Dependents << TDependent{Trimmed(row, "kind"), Trimmed(row, "object_name"), Trimmed(row, "owner")};
    });
    return extras;
}

}  // namespace RecreateTableDefinitions
