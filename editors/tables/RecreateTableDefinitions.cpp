/*
 * Reads a table's current shape from the catalog through the data module's queries.
 * LoadDefinitions first reads every stored column and then runs further selects for each one
 * (dimensions, character set, collation). It then marks identity columns and not-null constraint
 * names, collects one key row per constraint column, and hands both lists to ColumnRows.
 * LoadExtras runs a series of independent selects and extractor calls into one TTableExtras. Names
 * are kept as the catalog stores them, so the SameName comparisons used later match them.
 */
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
    // Trimmed at both ends; used for codes and kinds, where surrounding blanks carry no meaning.
    return row.AsString(field).trimmed();
}

// A name as the catalog stores it, without the blanks that pad it (a select's union pads them too):
// a leading blank is part of a name.
QString Name(TExtractRows& row, const char* field) {
    return CatalogName(row.AsString(field));
}

// Identity columns came with Firebird 3: an older catalog has none to read.
bool HasIdentities(TfdmPxo& dm) {
    // The select returns 1 only when the catalog has an identity-type column. Any other result,
    // including no row at all, reads as no identities, so the identity selects below are skipped.
    return dm.ExecutaQuery(IdentitiesKnown()).trimmed() == "1";
}

// The data module's list, its names as the catalog keeps them.
QStringList Names(TfdmPxo& dm, bool (TfdmPxo::*list)(const QString&, TStringList&), const QString& table) {
    // The list to fill is a member function pointer, so one helper serves both index and check
    // lists.
    TStringList names;
    (dm.*list)(table, names);
    return names.Lines();
}

}  // namespace

QList<TColumnRow> LoadDefinitions(TfdmPxo& dm, const QString& table) {
    QList<TCatalogColumn> columns;
    QList<S::TStoredColumn> stored;
    // All stored columns are read before the loop, so the per-column selects below never run while
    // the column select is still being walked.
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
        // One select per column for its array bounds, keyed by its field source. A column with no
        // dimensions keeps empty Bounds.
        dm.ForEachRow(S::ColumnDimensions(c.FieldSource),
                      [&](TExtractRows& row) { c.Bounds << S::ReadDimension(row); });
        // The character set name is looked up only for a column that has a character set id. The
        // collation is looked up only inside that branch because its name is found by the pair of
        // ids.
        if (read.CharSetId) {
            c.CharSet = dm.ExecutaQuery(S::CharacterSetName(*read.CharSetId)).trimmed();
            if (read.CollationId)
                c.Collation = dm.ExecutaQuery(S::CollationName(*read.CharSetId, *read.CollationId)).trimmed();
        }
        columns << c;
    }
    // The identity start is the generator's initial value. It is set on every column whose name
    // matches the identity row.
    if (HasIdentities(dm))
        dm.ForEachRow(Identities(table), [&](TExtractRows& row) {
            const QString name = Name(row, "RDB$FIELD_NAME");
            for (TCatalogColumn& c : columns)
                if (SameName(c.Name, name)) {
                    c.Identity = true;
                    c.IdentityStart = row.AsString("RDB$INITIAL_VALUE").toLongLong();
                }
        });
    // Only NOT NULL constraints of this table come back, each with the column name it guards;
    // columns without one keep an empty name.
    dm.ForEachRow(NotNullConstraints(table), [&](TExtractRows& row) {
        const QString name = Name(row, "COLUMN_NAME");
        for (TCatalogColumn& c : columns)
            if (SameName(c.Name, name)) c.NotNullConstraint = Name(row, "RDB$CONSTRAINT_NAME");
    });
    QList<TCatalogKey> keys;
    // One TCatalogKey per constraint segment, so a key on two columns gives two entries with the
    // same constraint name. Descending is true only for the catalog's descending index type.
    dm.ForEachRow(Constraints(table), [&](TExtractRows& row) {
        keys << TCatalogKey{
            Name(row, "RDB$CONSTRAINT_NAME"), Trimmed(row, "RDB$CONSTRAINT_TYPE"),
            Name(row, "COLUMN_NAME"),         Name(row, "REFERENCED_TABLE"),
            Name(row, "REFERENCED_COLUMN"),   row.AsInteger("RDB$FIELD_POSITION"),
            Trimmed(row, "RDB$UPDATE_RULE"),  Trimmed(row, "RDB$DELETE_RULE"),
            Name(row, "RDB$INDEX_NAME"),      row.AsInteger("RDB$INDEX_TYPE") == RdbIndexType::Descending};
    });
    // The dialect decides how ColumnRows quotes domain names.
    return ColumnRows(dm.PxoDatabase.SQLDialect(), columns, keys);
}

TTableExtras LoadExtras(TfdmPxo& dm, const QString& table) {
    TTableExtras extras;
    // Indices and checks come from the data module's own lists, not from the selects in this file.
    extras.Indices = Names(dm, &TfdmPxo::GetUserIndicesTable, table);
    extras.Checks = Names(dm, &TfdmPxo::GetConstraintsCheckTable, table);
    dm.ForEachRow(Triggers(table), [&](TExtractRows& row) { extras.Triggers << Name(row, "RDB$TRIGGER_NAME"); });
    dm.ForEachRow(Privileges(table), [&](TExtractRows& row) {
        extras.Privileges << TPrivilege{Trimmed(row, "RDB$PRIVILEGE"),
                                        Trimmed(row, "OBJECT_KIND"),
                                        Name(row, "RDB$RELATION_NAME"),
                                        Name(row, "RDB$FIELD_NAME"),
                                        Trimmed(row, "GRANTEE_KIND"),
                                        Name(row, "RDB$USER"),
                                        row.AsInteger("RDB$GRANT_OPTION") == RdbGrantOption::Grant,
                                        Name(row, "RDB$GRANTOR")};
    });
    // The extractor's DDL for this table's indices, checks and triggers is kept as written;
    // RecreateScript later splits it into lines.
    extras.IndexDDL = ExtractedLines(dm, eoIndexes, table, {etTable});
    extras.CheckDDL = ExtractedLines(dm, eoChecks, table, {etTable});
    extras.TriggerDDL = ExtractedLines(dm, eoTrigger, table, {etTable});
    dm.ForEachRow(Descriptions(table), [&](TExtractRows& row) {
        extras.Descriptions << TDescription{Trimmed(row, "KIND"), Name(row, "OBJECT_NAME"),
                                            row.AsString("RDB$DESCRIPTION")};
    });
    // Relation type "4" gives PreserveRows and "5" gives DeleteRows. Any other text, including an
    // empty one when no row comes back, gives Permanent.
    const QString type = dm.ExecutaQuery(RelationType(table)).trimmed();
    extras.Lifetime = type == "4"   ? CreateTableStatements::TLifetime::PreserveRows
                      : type == "5" ? CreateTableStatements::TLifetime::DeleteRows
                                    : CreateTableStatements::TLifetime::Permanent;
    // Each identity column is paired with its generator's current value, read through the quoted
    // generator name. RecreateScript restarts the column from that value.
    if (HasIdentities(dm))
        dm.ForEachRow(Identities(table), [&](TExtractRows& row) {
            extras.IdentityValues << qMakePair(
                Name(row, "RDB$FIELD_NAME"),
                dm.PxoMisc.GetGenerator(
                    QuoteIdentifierIfNeeded(dm.PxoDatabase.SQLDialect(), Name(row, "RDB$GENERATOR_NAME")), 0));
        });
    // The constraint select returns one row per key column. So PrimaryKeyConstraint is set again
    // with the same name, and the IndexOfName test adds a self-referencing foreign key only once,
    // however many columns it has.
    dm.ForEachRow(Constraints(table), [&](TExtractRows& row) {
        const QString name = Name(row, "RDB$CONSTRAINT_NAME");
        const QString type = Trimmed(row, "RDB$CONSTRAINT_TYPE");
        if (type == "PRIMARY KEY") extras.PrimaryKeyConstraint = name;
        if (type == "FOREIGN KEY" && SameName(Name(row, "REFERENCED_TABLE"), table) &&
            IndexOfName(extras.SelfReferences, name) < 0)
            extras.SelfReferences << name;
    });
    // Ownership returns a single row from rdb$database, so these three fields are set once.
    dm.ForEachRow(Ownership(table), [&](TExtractRows& row) {
        extras.Owner = Name(row, "OWNER_NAME");
        extras.Recreator = Name(row, "RECREATOR");
        extras.GrantsAsOthers = row.AsInteger("GRANTS_AS_OTHERS") == 1;
    });
    // Other objects that use the table, as kind, name and owning table; DependentsMessage writes
    // them for the user.
    dm.ForEachRow(Dependents(table), [&](TExtractRows& row) {
        extras.Dependents << TDependent{Trimmed(row, "KIND"), Name(row, "OBJECT_NAME"), Name(row, "OWNER")};
    });
    return extras;
}

}  // namespace RecreateTableDefinitions
