#include "CreateTableStatements.h"

#include <algorithm>

#include "PxoCatalogCodes.h"
#include "PxoExtractTypes.h"
#include "PxoUtils.h"
#include "ValueEntry.h"

namespace CreateTableStatements {

namespace {

const QChar CR = QChar(13);

QString Q(int dialect, const QString& name) {
    return QuoteIdentifierIfNeeded(dialect, name);
}

// Trailing characters of code 32 or below off, as the pane's text is trimmed.
QString TrimRight(QString text) {
    while (!text.isEmpty() && text.back().unicode() <= 32) text.chop(1);
    return text;
}

// The types a character set is written for: the text types (any other has none the server takes).
bool TakesCharSet(const QString& type) {
    return TypeParts(ParseDataType(type).Kind).CharSet;
}

// A text blob takes its character set and collation like a text column (its default stays unquoted).
bool IsTextBlob(const QString& type) {
    const TPxoDataType read = ParseDataType(type);
    return read.Kind == TPxoTypeKind::Blob && read.SubType == RdbFieldSubType::BlobText;
}

// A name the server gave is left to it to give again.
QString ConstraintClause(int dialect, const QString& name) {
    return name.isEmpty() || IsServerConstraintName(name) ? QString() : "constraint " + Q(dialect, name) + " ";
}

// The text with a line break after it when it ends in a "--" comment.
QString ClosedLine(const QString& text) {
    return CloseLineComment(text) == text ? text : text + CR;
}

// The index a key read from the catalog was declared with, when the statement must name it.
QString UsingIndex(int dialect, const TKeyMember& key) {
    return UsingIndexClause(dialect, key.Constraint, key.Index, key.Descending);
}

// A foreign key's actions; the catalog's RESTRICT is what a key without them does.
QString Actions(const TKeyMember& key) {
    QString actions;
    for (const auto& [event, rule] : {std::pair{"update", key.UpdateRule}, std::pair{"delete", key.DeleteRule}})
        if (!rule.isEmpty() && rule.toUpper() != "RESTRICT") actions += QString(" on ") + event + " " + rule.toLower();
    return actions;
}

// The rows' lists of members of a kind of key.
QList<TKeyMember> TColumnRow::*MembersOf(TKeyKind kind) {
    return kind == TKeyKind::Primary  ? &TColumnRow::PrimaryKeys
           : kind == TKeyKind::Unique ? &TColumnRow::UniqueKeys
                                      : &TColumnRow::ForeignKeys;
}

QStringList Quoted(int dialect, const QStringList& names) {
    QStringList quoted;
    for (const QString& name : names) quoted << Q(dialect, name);
    return quoted;
}

// The editor's field of a type box the check names (it names no character set or collation).
TEditorField FieldOf(TTypeBox box) {
    switch (box) {
        case TTypeBox::Size:
            return TEditorField::Size;
        case TTypeBox::Scale:
            return TEditorField::Scale;
        case TTypeBox::SubType:
            return TEditorField::SubType;
        case TTypeBox::Segment:
            return TEditorField::Segment;
        case TTypeBox::Dimension1:
            return TEditorField::Dimension1;
        case TTypeBox::Dimension2:
            return TEditorField::Dimension2;
        default:
            return TEditorField::Type;
    }
}

// DOUBLE written out; a domain is a name, shown as a statement writes it: read as typed, written by
// the identifier rule.
QString DeclaredType(int dialect, const QString& type) {
    if (type == "DOUBLE") return QStringLiteral("DOUBLE PRECISION");
    return ParseDataType(type).Kind == TPxoTypeKind::Named ? Q(dialect, ReadTypedName(dialect, type).name) : type;
}

QString ColumnCharSet(const TColumnRow& row) {
    const bool takes = TakesCharSet(row.Type) || IsTextBlob(row.Type);
    return takes && !row.CharSet.isEmpty() ? "character set " + row.CharSet + " " : QString();
}

}  // namespace

QStringList KeyColumns(const QList<TColumnRow>& rows, TKeyKind kind, const QString& constraint,
                       QStringList* referenced) {
    QList<std::pair<int, std::pair<QString, QString>>> members;
    for (const TColumnRow& row : rows) {
        if (row.Name.isEmpty()) continue;
        for (const TKeyMember& key : row.*MembersOf(kind))
            if (key.Constraint == constraint) members.append({key.Position, {row.Name, key.ReferencedColumn}});
    }
    std::stable_sort(members.begin(), members.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    QStringList columns;
    for (const auto& [position, names] : members) {
        columns << names.first;
        if (referenced) *referenced << names.second;
    }
    return columns;
}

TPrimaryKeyColumns PrimaryKeyOf(const QList<TColumnRow>& rows) {
    // The columns read as the key's in its order, then the ones the list made key columns.
    QList<std::pair<int, QString>> read;
    QStringList typed;
    TPrimaryKeyColumns key;
    for (const TColumnRow& row : rows) {
        if (row.Name.isEmpty() || row.PrimaryKey != kYes) continue;
        if (row.PrimaryKeys.isEmpty()) {
            typed << row.Name;
            continue;
        }
        key.Read = row.PrimaryKeys.first();
        read.append({key.Read.Position, row.Name});
    }
    std::stable_sort(read.begin(), read.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& [position, name] : read) key.Columns << name;
    key.Columns << typed;
    return key;
}

TTypeEntry TypeEntryOf(const TColumnEditor& e) {
    return {e.Type, e.Size, e.Scale, e.SubType, e.Segment, e.CharSet, e.Collation, e.Dimension1, e.Dimension2};
}

TColumnRow RowFromEditor(const TColumnEditor& e) {
    TTypeEntry entry = TypeEntryOf(e);
    entry.Dimension1.clear();  // the dimensions have a cell of their own
    entry.Dimension2.clear();
    const QString typeText = DataTypeText(DataTypeOfEntry(entry), kCellSpelling);

    // A key column is not null; a unique one may hold nulls, as many as it likes.
    QString null = e.Null;
    if (e.PrimaryKey.toUpper() == kYes) null = kNo;

    QString first = e.Dimension1.trimmed(), second = e.Dimension2.trimmed();
    if (first.isEmpty() && !second.isEmpty()) std::swap(first, second);
    const QString array = first.isEmpty() ? QString() : second.isEmpty() ? first : first + "," + second;

    TColumnRow row;
    row.Name = e.Name;
    row.Type = typeText;
    row.CharSet = e.CharSet.trimmed();
    row.Collation = e.Collation.trimmed();
    row.PrimaryKey = e.PrimaryKey.toUpper();
    row.Null = null.toUpper();
    row.Default = e.Default;
    row.Unique = e.Unique.toUpper();
    row.Array = array;
    row.ComputedBy = e.ComputedBy;
    row.ReferencedTable = e.ReferencedTable;
    row.ReferencedColumn = e.ReferencedColumn;
    return row;
}

TColumnEditor EditorFromRow(const TColumnRow& row) {
    const TPxoDataType type = ParseDataType(row.Type);
    const TPxoTypeParts parts = TypeParts(type.Kind);
    const TTypeEntry entry = EntryOfDataType(type, kCellSpelling.DoublePrecision);
    TColumnEditor e;
    e.Type = entry.Type;
    if (parts.Length) e.Size = entry.Size;
    if (parts.Length) e.Scale = parts.Scale ? entry.Scale : QStringLiteral("0");
    if (parts.Blob) {
        e.SubType = entry.SubType;
        e.Segment = entry.Segment;
    }
    e.Name = row.Name;
    e.CharSet = row.CharSet;
    e.Collation = row.Collation;
    e.PrimaryKey = row.PrimaryKey;
    e.Null = row.Null;
    e.Default = row.Default;
    e.Unique = row.Unique;
    const QStringList dimensions = row.Array.split(',');
    e.Dimension1 = row.Array.isEmpty() ? QString() : dimensions.value(0);
    e.Dimension2 = dimensions.value(1);
    e.ComputedBy = row.ComputedBy;
    e.ReferencedTable = row.ReferencedTable;
    e.ReferencedColumn = row.ReferencedColumn;
    return e;
}

TTypedValue DefaultOf(const TColumnEditor& e) {
    return ReadDefault(ParseDataType(RowFromEditor(e).Type).Kind, e.Default);
}

std::optional<TEditorProblem> CheckEditor(int dialect, const TColumnEditor& e, const TTypeLimits& limits) {
    using F = TEditorField;
    const QString type = e.Type.trimmed().toUpper();
    if (type == kComputedBy) return std::nullopt;  // its expression is the column
    if (const std::optional<TTypeProblem> problem = CheckTypeEntry(TypeEntryOf(e), limits))
        return TEditorProblem{FieldOf(problem->Box), problem->Message};
    if (KindOfKeyword(e.Type) == TPxoTypeKind::Named) {
        const TTypedName domain = ReadTypedName(dialect, e.Type);
        if (!domain.Made()) return TEditorProblem{F::Type, domain.problem};
    }
    const TTypedValue value = DefaultOf(e);
    if (value.Made()) return std::nullopt;
    return TEditorProblem{F::Default, value.problem};
}

QString ValueType(int dialect, const TColumnRow& row) {
    if (row.Type == kComputedBy || !row.Array.isEmpty()) return {};
    return TrimRight(DeclaredType(dialect, row.Type) + " " + ColumnCharSet(row));
}

QStringList CreateTable(int dialect, const QString& table, const QList<TColumnRow>& rows, TLifetime lifetime) {
    QString text = QString(lifetime == TLifetime::Permanent ? "create table " : "create global temporary table ") +
                   Q(dialect, table) + " (" + CR;
    QStringList uniques;
    QStringList uniqueConstraints;
    for (const TColumnRow& row : rows) {
        if (row.Name.isEmpty()) continue;
        const QString array = row.Array.isEmpty() ? QString() : "[" + row.Array + "]";
        const bool computed = row.Type == kComputedBy;
        const QString declared = DeclaredType(dialect, row.Type);
        QString column = computed ? Q(dialect, row.Name) + " computed by (" + ClosedLine(row.ComputedBy) + ") "
                                  : Q(dialect, row.Name) + " " + declared + array + " ";
        if (row.Identity && !computed) {
            column += "generated by default as identity ";
            if (row.IdentityStart != 0) column += "(start with " + QString::number(row.IdentityStart) + ") ";
        }
        if (!computed) {
            column += ColumnCharSet(row);
            // A default read from the catalog as the server wrote it; a typed one as the user means it.
            const QString value =
                row.DefaultAsWritten ? row.Default : DefaultSql(ParseDataType(row.Type).Kind, row.Default);
            if (!value.isEmpty()) column += "default " + ClosedLine(value) + " ";
            if (row.Null == kNo) column += ConstraintClause(dialect, row.NotNullConstraint) + "not null ";
            // A domain column's own collation too: the server takes it after the default and NOT NULL.
            if (!row.Collation.isEmpty()) column += "collate " + row.Collation + " ";
        }
        text = ClosedLine(TrimRight(text + column)) + ", " + CR;

        // A unique constraint read from the catalog comes back whole, over all its columns, however
        // many constraints share a column.
        for (const TKeyMember& key : row.UniqueKeys) {
            if (uniqueConstraints.contains(key.Constraint)) continue;
            uniqueConstraints << key.Constraint;
            uniques << ConstraintClause(dialect, key.Constraint) + "unique (" +
                           Quoted(dialect, KeyColumns(rows, TKeyKind::Unique, key.Constraint)).join(",") + ")" +
                           UsingIndex(dialect, key);
        }
        if (row.UniqueKeys.isEmpty() && row.PrimaryKey != kYes && row.Unique == kYes && row.ReferencedTable.isEmpty())
            uniques << "unique (" + Q(dialect, row.Name) + ")";
    }
    for (const QString& unique : uniques) text += unique + ", " + CR;
    text = TrimRight(text);
    if (!text.isEmpty()) text[text.size() - 1] = ' ';
    text += CR + QString(lifetime == TLifetime::PreserveRows ? ") on commit preserve rows;"
                         : lifetime == TLifetime::DeleteRows ? ") on commit delete rows;"
                                                             : ");");
    return text.split(CR);
}

QString PrimaryKey(int dialect, const QString& table, const QList<TColumnRow>& rows) {
    const TPrimaryKeyColumns key = PrimaryKeyOf(rows);
    // Without key columns the table is made without a key: an empty key list is refused by the server.
    if (key.Columns.isEmpty()) return {};
    return "alter table " + Q(dialect, table) + " add " + ConstraintClause(dialect, key.Read.Constraint) +
           "primary key (" + Quoted(dialect, key.Columns).join(", ") + ")" + UsingIndex(dialect, key.Read) + ";";
}

QStringList ForeignKeys(int dialect, const QString& table, const QList<TColumnRow>& rows) {
    struct TGroup {
        bool Read;    // a key read from the catalog, else the typed references
        QString Key;  // the key's name, or the table the typed references refer to
        QString Table;
        QList<QPair<QString, QString>> Pairs;  // column, referenced column
        TKeyMember Member;                     // a key read from the catalog: its name and actions
    };
    QList<TGroup> groups;
    const auto group = [&](bool read, const QString& key, const QString& referenced,
                           const TKeyMember& member) -> TGroup& {
        auto found = std::find_if(groups.begin(), groups.end(),
                                  [&](const TGroup& g) { return g.Read == read && SameName(g.Key, key); });
        if (found != groups.end()) return *found;
        groups.append({read, key, referenced, {}, member});
        return groups.last();
    };
    for (const TColumnRow& row : rows) {
        if (row.Name.isEmpty()) continue;
        // A key read from the catalog stays itself, so two keys to the same table are not merged into
        // one the server would refuse, and a column in two keys is in both.
        for (const TKeyMember& key : row.ForeignKeys) group(true, key.Constraint, key.ReferencedTable, key);
        if (row.ReferencedTable.isEmpty()) continue;
        const bool read = std::any_of(row.ForeignKeys.begin(), row.ForeignKeys.end(), [&](const TKeyMember& key) {
            return SameName(key.ReferencedTable, row.ReferencedTable) &&
                   SameName(key.ReferencedColumn, row.ReferencedColumn);
        });
        // Typed references to one table make one key: the table as named, "Pai" and PAI being two.
        if (!read)
            group(false, row.ReferencedTable, row.ReferencedTable, {}).Pairs.append({row.Name, row.ReferencedColumn});
    }
    QStringList statements;
    for (const TGroup& g : groups) {
        QStringList columns, references;
        if (g.Read) {
            QStringList referenced;
            const QStringList held = KeyColumns(rows, TKeyKind::Foreign, g.Member.Constraint, &referenced);
            // A foreign key that lost a column refers to nothing the other table keeps: it does not come back.
            if (held.size() < g.Member.Columns) continue;
            columns = Quoted(dialect, held);
            references = Quoted(dialect, referenced);
        } else {
            // A single pair without a referenced column names nothing to refer to.
            if (g.Pairs.size() == 1 && (g.Pairs[0].first.isEmpty() || g.Pairs[0].second.isEmpty())) continue;
            for (const auto& [column, referenced] : g.Pairs) {
                columns << Q(dialect, column);
                references << Q(dialect, referenced);
            }
        }
        statements << "alter table " + Q(dialect, table) + " add " + ConstraintClause(dialect, g.Member.Constraint) +
                          "foreign key (" + columns.join(",") + ") " + "references " + Q(dialect, g.Table) + "(" +
                          references.join(",") + ")" + Actions(g.Member) + UsingIndex(dialect, g.Member) + ";";
    }
    return statements;
}

QStringList CreateScript(int dialect, const QString& table, const QList<TColumnRow>& rows) {
    QStringList lines = CreateTable(dialect, table, rows);
    const QString key = PrimaryKey(dialect, table, rows);
    if (!key.isEmpty()) lines << key;
    lines << ForeignKeys(dialect, table, rows) << QStringLiteral("commit work;");
    return lines;
}

}  // namespace CreateTableStatements
