/*
 * Builds the catalog queries behind a table's property pages and turns their rows into display
 * values. Each query puts the table or object name in as a quoted literal through Q and orders its
 * rows by a fixed column. Some queries have a plain form that returns stored codes and a display
 * form that returns words such as 'Sim', 'Não', 'Ativo' or 'Inativo'. ReadColumn, ReadDimension
 * and ReadGrant each read one result row. TypeText and DimensionText spell a column's type, and
 * FoldGrants merges each user's privilege rows into one row.
 */
#include "TablePageStatements.h"

#include <QStringList>

#include "CatalogStatements.h"
#include "PxoDataType.h"
#include "PxoExtractQuery.h"
#include "PxoUtils.h"

namespace TablePageStatements {

namespace {

QString Q(const QString& name) {
    // Names enter the text as quoted string literals, so a quote inside a name is doubled rather
    // than ending the string.
    return QuotedLiteral(name);
}

}  // namespace

QString Indices(const QString& table, bool plain) {
    // The display form maps only 1 to 'Sim'. Every other value, null included, becomes 'Não', for
    // both the unique flag and the index type; the plain form returns both values as stored.
    return (plain ? QString::fromUtf8(" select rdb$index_name       , rdb$unique_flag       , rdb$index_type    from "
                                      "rdb$indices   where rdb$relation_name = ")
                  : QString::fromUtf8(" select rdb$index_name       , case rdb$unique_flag           when 1 then 'Sim' "
                                      "          else 'Não'         end as rdb$unique_flag       , case rdb$index_type "
                                      "          when 1 then 'Sim'           else 'Não'         end as rdb$index_type  "
                                      "  from rdb$indices   where rdb$relation_name = ")) +
           Q(table) + QString::fromUtf8("  order by rdb$index_name ");
}

QString IndexColumns(const QString& table, const QString& index, bool plain) {
    // The rows are the segments of one index, joined to rdb$indices to test that the index belongs
    // to the table, in segment position order.
    return (plain ? QString::fromUtf8(" select i.rdb$field_position       , i.rdb$field_name       , x.rdb$index_type  "
                                      "  from rdb$index_segments i    join rdb$indices x on x.rdb$index_name = "
                                      "i.rdb$index_name   where x.rdb$relation_name = ")
                  : QString::fromUtf8(" select i.rdb$field_position       , i.rdb$field_name       , case "
                                      "x.rdb$index_type           when 1 then 'Sim'           else 'Não'         end "
                                      "as rdb$index_type    from rdb$index_segments i    join rdb$indices x on "
                                      "x.rdb$index_name = i.rdb$index_name   where x.rdb$relation_name = ")) +
           Q(table) + QString::fromUtf8("    and i.rdb$index_name    = ") + Q(index) +
           QString::fromUtf8("  order by i.rdb$field_position ");
}

QString UniqueConstraints(const QString& table) {
    // Only indices whose unique flag is 1 are listed.
    return QString::fromUtf8(" select rdb$index_name    from rdb$indices   where rdb$relation_name = ") + Q(table) +
           QString::fromUtf8("    and rdb$unique_flag   = 1 ") + QString::fromUtf8("  order by rdb$index_name ");
}

QString UniqueConstraintColumns(const QString& table, const QString& index) {
    return QString::fromUtf8(
               " select i.rdb$field_position       , i.rdb$field_name    from rdb$index_segments i    join rdb$indices "
               "x on x.rdb$index_name = i.rdb$index_name   where x.rdb$relation_name = ") +
           Q(table) + QString::fromUtf8("    and i.rdb$index_name    = ") + Q(index) +
           QString::fromUtf8("  order by i.rdb$field_position ");
}

QString CheckConstraints(const QString& table) {
    // Check constraints are reached through the triggers that carry them, going from constraint to
    // check constraint to trigger, so the result has one row per trigger with that trigger's type
    // and source.
    return QString::fromUtf8(
               " select r.rdb$constraint_name       , t.rdb$trigger_type       , t.rdb$trigger_name       , "
               "t.rdb$trigger_source   from rdb$relation_constraints r   join rdb$check_constraints c on "
               "c.rdb$constraint_name = r.rdb$constraint_name   join rdb$triggers t on t.rdb$trigger_name = "
               "c.rdb$trigger_name  where r.rdb$relation_name   = ") +
           Q(table) + QString::fromUtf8("   and r.rdb$constraint_type = ") + Q("CHECK") +
           QString::fromUtf8(" order by r.rdb$constraint_type, r.rdb$constraint_name ");
}

QString ForeignKeys(const QString& table) {
    // A foreign key's target table comes from the constraint named by rdb$const_name_uq, joined
    // back to rdb$relation_constraints. The last column is the key's own index.
    return QString::fromUtf8(
               " select a.rdb$constraint_name       , c.rdb$relation_name       , b.rdb$update_rule       , "
               "b.rdb$delete_rule       , a.rdb$index_name    from rdb$relation_constraints a    join "
               "rdb$ref_constraints b on b.rdb$constraint_name = a.rdb$constraint_name    join "
               "rdb$relation_constraints c on c.rdb$constraint_name = b.rdb$const_name_uq   where a.rdb$relation_name  "
               " = ") +
           Q(table) + QString::fromUtf8("    and a.rdb$constraint_type = ") + Q("FOREIGN KEY") +
           QString::fromUtf8("  order by a.rdb$constraint_name ");
}

QString ForeignKeyColumns(const QString& constraint) {
    // The key's columns are the segments of the index the constraint names, in position order.
    return QString::fromUtf8(
               " select a.rdb$field_position       , a.rdb$field_name    from rdb$index_segments a    join "
               "rdb$relation_constraints b on b.rdb$index_name = a.rdb$index_name   where b.rdb$constraint_name = ") +
           Q(constraint) + QString::fromUtf8("  order by a.rdb$field_position ");
}

QString Triggers(const QString& table, bool plain) {
    // The display form maps 0 to 'Ativo' and 1 to 'Inativo'; having no else, it leaves any other
    // value null. UserTriggers adds its condition to the table test.
    return QString::fromUtf8(" select rdb$trigger_name       , rdb$trigger_type       , rdb$trigger_source       , ") +
           (plain ? QString::fromUtf8("rdb$trigger_inactive")
                  : QString::fromUtf8("case rdb$trigger_inactive           when 0 then 'Ativo'           when 1 then "
                                      "'Inativo'         end as rdb$trigger_inactive")) +
           QString::fromUtf8("    from rdb$triggers   where rdb$relation_name  = ") + Q(table) + "    and " +
           CatalogStatements::UserTriggers() + " " + QString::fromUtf8("  order by rdb$trigger_name ");
}

// The table as the catalog stores it: a mixed-case name shows its columns too.
QString Columns(const QString& table) {
    // rdb$types supplies the name of each numeric field type; the join is limited to the entries
    // whose field name is 'RDB$FIELD_TYPE'.
    return QString::fromUtf8(
               " select r.rdb$field_name       , r.rdb$null_flag       , r.rdb$collation_id       , "
               "r.rdb$field_position       , r.rdb$default_source       , r.rdb$field_source       , "
               "f.rdb$field_sub_type       , f.rdb$character_set_id       , f.rdb$field_length       , "
               "f.rdb$field_scale       , f.rdb$field_precision       , f.rdb$segment_length       , "
               "f.rdb$computed_source       , f.rdb$character_length       , t.rdb$type_name    from "
               "rdb$relation_fields r    join rdb$fields f      on f.rdb$field_name = r.rdb$field_source    join "
               "rdb$types t      on t.rdb$type = f.rdb$field_type   where r.rdb$relation_name = ") +
           Q(table) + QString::fromUtf8("    and t.rdb$field_name = 'RDB$FIELD_TYPE' ") +
           QString::fromUtf8("  order by r.rdb$field_position ");
}

QString ColumnDimensions(const QString& fieldSource) {
    // One row per dimension, in dimension order, looked up by the column's field source rather
    // than by the column's own name.
    return QString::fromUtf8(
               " select rdb$lower_bound,         rdb$upper_bound    from rdb$field_dimensions   where rdb$field_name "
               "= ") +
           Q(fieldSource) + QString::fromUtf8("  order by rdb$dimension ");
}

QString CharacterSetName(int characterSetId) {
    // The ids enter as numbers, so this query and CollationName need no quoting.
    return QString::fromUtf8(
               " select rdb$character_set_name    from rdb$character_sets   where rdb$character_set_id = ") +
           QString::number(characterSetId);
}

QString CollationName(int characterSetId, int collationId) {
    return QString::fromUtf8(" select rdb$collation_name    from rdb$collations   where rdb$character_set_id = ") +
           QString::number(characterSetId) + QString::fromUtf8("    and rdb$collation_id = ") +
           QString::number(collationId);
}

QString Grants(const QString& table) {
    return QString::fromUtf8(
               " select rdb$user       , rdb$privilege    from rdb$user_privileges   where rdb$relation_name = ") +
           Q(table) + QString::fromUtf8("  order by rdb$user ");
}

QString DimensionText(const QList<QPair<int, int>>& bounds) {
    // Each (lower, upper) pair becomes one bound, in the order given, and ArrayText spells the
    // whole list.
    QList<TPxoArrayBound> dimensions;
    for (const auto& [lower, upper] : bounds) dimensions << TPxoArrayBound{lower, upper};
    return ArrayText(dimensions);
}

QString TypeText(const TColumnType& type, const TPxoTypeSpelling& spelling) {
    TPxoCatalogType stored;
    // The catalog record is rebuilt from the column type, with Length serving as both the byte
    // length and the character length.
    stored.FieldType = FieldTypeOfTypeName(type.TypeName);
    stored.SubType = type.SubType;
    stored.Length = type.Length;
    stored.CharacterLength = type.Length;
    stored.Precision = type.Precision;
    stored.Scale = type.Scale;
    stored.Segment = type.SegmentLength;
    const QString text = DataTypeText(DataTypeFromCatalog(stored), spelling);
    // An empty spelling falls back to the catalog's type name, and the dimension text is appended
    // in either case.
    return (text.isEmpty() ? type.TypeName : text) + type.Dimensions;
}

QList<TGrantRow> FoldGrants(const QList<QPair<QString, QString>>& privileges) {
    const QString yes = QStringLiteral("Sim"), no = QString::fromUtf8("Não");
    QList<TGrantRow> rows;
    // "?" marks that no user has been seen yet; the first row replaces it.
    TGrantRow current{"?", no, no, no, no, no};
    for (const auto& [user, privilege] : privileges) {
        if (current.User == "?") current.User = user;
        // A new row starts whenever the user changes, so the fold relies on input grouped by user,
        // as Grants' order by rdb$user gives. For example, (A,S), (A,U), (B,I) gives A with Select
        // and Update and B with Insert.
        if (user != current.User) {
            rows << current;
            current = {user, no, no, no, no, no};
        }
        const QString letter = privilege.trimmed();
        if (letter == "S") current.Select = yes;
        if (letter == "U") current.Update = yes;
        if (letter == "D") current.Delete = yes;
        if (letter == "I") current.Insert = yes;
        if (letter == "R") current.Reference = yes;
    }
    // The last user is added only here, and empty input yields no rows.
    if (current.User != "?") rows << current;
    return rows;
}

TStoredColumn ReadColumn(TExtractRows& row) {
    // Each helper reads one named column. stored turns a null into nullopt rather than a number,
    // which matters for the character set and collation ids.
    const auto trimmed = [&row](const char* column) { return row.AsString(column).trimmed(); };
    const auto name = [&row](const char* column) { return CatalogName(row.AsString(column)); };
    const auto stored = [&row](const char* column) -> std::optional<int> {
        if (row.IsNull(column)) return std::nullopt;
        return row.AsInteger(column);
    };
    TStoredColumn c;
    c.Name = name("RDB$FIELD_NAME");
    c.FieldSource = name("RDB$FIELD_SOURCE");
    c.DefaultSource = row.AsString("RDB$DEFAULT_SOURCE");
    c.ComputedSource = row.AsString("RDB$COMPUTED_SOURCE");
    // Only a null flag of exactly 1 marks the column as not null.
    c.NotNull = row.AsInteger("RDB$NULL_FLAG") == 1;
    c.Position = row.AsInteger("RDB$FIELD_POSITION");
    c.CharSetId = stored("RDB$CHARACTER_SET_ID");
    c.CollationId = stored("RDB$COLLATION_ID");
    // The length is the character length when the catalog holds one and the byte length otherwise;
    // the last member is left empty.
    c.Type = {
        trimmed("RDB$TYPE_NAME"),
        row.AsInteger("RDB$FIELD_PRECISION"),
        row.AsInteger("RDB$FIELD_SCALE"),
        row.AsInteger("RDB$FIELD_SUB_TYPE"),
        row.AsInteger("RDB$SEGMENT_LENGTH"),
        row.IsNull("RDB$CHARACTER_LENGTH") ? row.AsInteger("RDB$FIELD_LENGTH") : row.AsInteger("RDB$CHARACTER_LENGTH"),
        {}};
    return c;
}

QPair<int, int> ReadDimension(TExtractRows& row) {
    return {row.AsInteger("RDB$LOWER_BOUND"), row.AsInteger("RDB$UPPER_BOUND")};
}

QPair<QString, QString> ReadGrant(TExtractRows& row) {
    // The user goes through CatalogName while the privilege comes back untrimmed; FoldGrants trims
    // it.
    return {CatalogName(row.AsString("RDB$USER")), row.AsString("RDB$PRIVILEGE")};
}

}  // namespace TablePageStatements
