#include "RecreateTableDefinitions.h"

#include "ExtractedDDL.h"
#include "PxoCatalogCodes.h"
#include "PxoExtractQuery.h"
#include "PxoUtils.h"
#include "StringList.h"
#include "TablePageStatements.h"
#include "udmPxo.h"

namespace RecreateTableDefinitions {

namespace {

namespace S = TablePageStatements;
using namespace RecreateTableStatements;

// A word of the catalog or of a select.
QString Trimmed(TExtractRows& row, const char* field) {
    return row.AsString(field).trimmed();
}

// A name as the catalog stores it, without the blanks that pad it (a select's union pads them too):
// a leading blank is part of a name.
QString Name(TExtractRows& row, const char* field) {
    return CatalogName(row.AsString(field));
}

// Identity columns came with Firebird 3: an older catalog has none to read.
bool HasIdentities(TfdmPxo& dm) {
    return dm.ExecutaQuery(IdentitiesKnown()).trimmed() == "1";
}

// The data module's list, its names as the catalog keeps them.
QStringList Names(TfdmPxo& dm, bool (TfdmPxo::*list)(const QString&, TStringList&), const QString& table) {
    TStringList names;
    (dm.*list)(table, names);
    return names.Lines();
}

}  // namespace

QList<TColumnRow> LoadDefinitions(TfdmPxo& dm, const QString& table) {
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
    if (HasIdentities(dm))
        dm.ForEachRow(Identities(table), [&](TExtractRows& row) {
            const QString name = Name(row, "rdb$field_name");
            for (TCatalogColumn& c : columns)
                if (c.Name == name) {
                    c.Identity = true;
                    c.IdentityStart = row.AsString("rdb$initial_value").toLongLong();
                }
        });
    dm.ForEachRow(NotNullConstraints(table), [&](TExtractRows& row) {
        const QString name = Name(row, "column_name");
        for (TCatalogColumn& c : columns)
            if (c.Name == name) c.NotNullConstraint = Name(row, "rdb$constraint_name");
    });
    QList<TCatalogKey> keys;
    dm.ForEachRow(Constraints(table), [&](TExtractRows& row) {
        keys << TCatalogKey{
            Name(row, "rdb$constraint_name"), Trimmed(row, "rdb$constraint_type"),
            Name(row, "column_name"),         Name(row, "referenced_table"),
            Name(row, "referenced_column"),   row.AsInteger("rdb$field_position"),
            Trimmed(row, "rdb$update_rule"),  Trimmed(row, "rdb$delete_rule"),
            Name(row, "rdb$index_name"),      row.AsInteger("rdb$index_type") == RdbIndexType::Descending};
    });
    return ColumnRows(dm.PxoDatabase.SQLDialect(), columns, keys);
}

TTableExtras LoadExtras(TfdmPxo& dm, const QString& table) {
    TTableExtras extras;
    extras.Indices = Names(dm, &TfdmPxo::GetUserIndicesTable, table);
    extras.Checks = Names(dm, &TfdmPxo::GetConstraintsCheckTable, table);
    dm.ForEachRow(Triggers(table), [&](TExtractRows& row) { extras.Triggers << Name(row, "rdb$trigger_name"); });
    dm.ForEachRow(Privileges(table), [&](TExtractRows& row) {
        extras.Privileges << TPrivilege{Trimmed(row, "rdb$privilege"),
                                        Trimmed(row, "object_kind"),
                                        Name(row, "rdb$relation_name"),
                                        Name(row, "rdb$field_name"),
                                        Trimmed(row, "grantee_kind"),
                                        Name(row, "rdb$user"),
                                        row.AsInteger("rdb$grant_option") == RdbGrantOption::Grant,
                                        Name(row, "rdb$grantor")};
    });
    extras.IndexDDL = ExtractedLines(dm, eoIndexes, table, {etTable});
    extras.CheckDDL = ExtractedLines(dm, eoChecks, table, {etTable});
    extras.TriggerDDL = ExtractedLines(dm, eoTrigger, table, {etTable});
    dm.ForEachRow(Descriptions(table), [&](TExtractRows& row) {
        extras.Descriptions << TDescription{Trimmed(row, "kind"), Name(row, "object_name"),
                                            row.AsString("rdb$description")};
    });
    const QString type = dm.ExecutaQuery(RelationType(table)).trimmed();
    extras.Lifetime = type == "4"   ? CreateTableStatements::TLifetime::PreserveRows
                      : type == "5" ? CreateTableStatements::TLifetime::DeleteRows
                                    : CreateTableStatements::TLifetime::Permanent;
    if (HasIdentities(dm))
        dm.ForEachRow(Identities(table), [&](TExtractRows& row) {
            extras.IdentityValues << qMakePair(Name(row, "rdb$field_name"),
                                               dm.PxoMisc.GetGenerator(Name(row, "rdb$generator_name"), 0));
        });
    dm.ForEachRow(Constraints(table), [&](TExtractRows& row) {
        const QString name = Name(row, "rdb$constraint_name");
        const QString type = Trimmed(row, "rdb$constraint_type");
        if (type == "PRIMARY KEY") extras.PrimaryKeyConstraint = name;
        if (type == "FOREIGN KEY" && Name(row, "referenced_table") == table && !extras.SelfReferences.contains(name))
            extras.SelfReferences << name;
    });
    dm.ForEachRow(Ownership(table), [&](TExtractRows& row) {
        extras.Owner = Name(row, "owner_name");
        extras.Recreator = Name(row, "recreator");
        extras.GrantsAsOthers = row.AsInteger("grants_as_others") == 1;
    });
    dm.ForEachRow(Dependents(table), [&](TExtractRows& row) {
        extras.Dependents << TDependent{Trimmed(row, "kind"), Name(row, "object_name"), Name(row, "owner")};
    });
    return extras;
}

}  // namespace RecreateTableDefinitions
