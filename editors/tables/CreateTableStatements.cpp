#include "CreateTableStatements.h"

#include <QRegularExpression>
#include <algorithm>

#include "PxoExtractTypes.h"
#include "PxoUtils.h"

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

// The form's in-memory list of foreign keys holds names of at most 31 characters.
QString Cut31(const QString& name) {
    return name.left(31);
}

// A text blob takes its character set and collation like a text column (its default stays unquoted).
bool IsTextBlob(const QString& type) {
    return type.startsWith("BLOB SUB_TYPE TEXT") || type.startsWith("BLOB SUB_TYPE 1 ") || type == "BLOB SUB_TYPE 1";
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

// The columns of a key read from the catalog, in its order, among the rows that still hold it.
QStringList KeyColumns(int dialect, const QList<TColumnRow>& rows, QList<TKeyMember> TColumnRow::*keys,
                       const QString& constraint, QStringList* referenced = nullptr) {
    QList<std::pair<int, std::pair<QString, QString>>> members;
    for (const TColumnRow& row : rows) {
        if (row.Name.isEmpty()) continue;
        for (const TKeyMember& key : row.*keys)
            if (key.Constraint == constraint) members.append({key.Position, {row.Name, key.ReferencedColumn}});
    }
    std::stable_sort(members.begin(), members.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    QStringList columns;
    for (const auto& [position, names] : members) {
        columns << Q(dialect, names.first);
        if (referenced) *referenced << Q(dialect, names.second);
    }
    return columns;
}

// The types whose default is a number: it goes into the DDL unquoted.
bool IsNumericType(const QString& type) {
    static const QStringList numeric = {"SMALLINT", "INTEGER",          "BIGINT",       "FLOAT",
                                        "DOUBLE",   "DOUBLE PRECISION", "NUMERIC",      "DECIMAL",
                                        "INT128",   "DECFLOAT(16)",     "DECFLOAT(34)", "DECFLOAT"};
    return numeric.contains(type);
}

// Whole numbers as the DDL takes them: digits only, within what the server reads.
bool IsWholeNumber(const QString& text, int least) {
    static const QRegularExpression digits(QStringLiteral("^[0-9]+$"));
    bool ok = false;
    const int value = text.toInt(&ok);
    return digits.match(text).hasMatch() && ok && value >= least;
}

// "9" or "0:9", each bound a whole number that may be negative.
bool IsDimension(const QString& text) {
    static const QRegularExpression bounds(QStringLiteral("^-?[0-9]{1,9}( *: *-?[0-9]{1,9})?$"));
    return bounds.match(text).hasMatch();
}

bool IsNumber(const QString& text) {
    static const QRegularExpression number(QStringLiteral("^[+-]?([0-9]+(\\.[0-9]*)?|\\.[0-9]+)([eE][+-]?[0-9]+)?$"));
    return number.match(text).hasMatch();
}

// A default that stays one value in the DDL: a number, a quoted text with its inner quotes doubled,
// or one word (NULL, TRUE, CURRENT_USER, ...).
bool IsOneValue(const QString& text) {
    static const QRegularExpression value(QStringLiteral("^('([^']|'')*'|[A-Za-z_][A-Za-z0-9_$]*)$"));
    return IsNumber(text) || value.match(text).hasMatch();
}

QString BetweenParentheses(const QString& text) {
    const qsizetype open = text.indexOf('(');
    const qsizetype close = text.indexOf(')', open + 1);
    if (open < 0) return {};
    return close < 0 ? text.mid(open + 1) : text.mid(open + 1, close - open - 1);
}

}  // namespace

TColumnRow RowFromEditor(const TColumnEditor& e) {
    const QString type = e.Type.trimmed();
    QString typeText = type;
    if (type == "CHAR" || type == "VARCHAR")
        typeText = type + "(" + e.Size + ")";
    else if (type == "NUMERIC" || type == "DECIMAL")
        typeText = type + "(" + e.Size + "," + e.Scale + ")";
    else if (type == "BLOB")
        typeText = e.SubType == "0"   ? "BLOB SUB_TYPE 0 SEGMENT SIZE " + e.Segment
                   : e.SubType == "1" ? "BLOB SUB_TYPE TEXT SEGMENT SIZE " + e.Segment
                                      : QStringLiteral("BLOB");

    QString null = e.Null;
    if (e.PrimaryKey.toUpper() == kYes || e.Unique.toUpper() == kYes) null = kNo;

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
    TColumnEditor e;
    const QString& t = row.Type;
    if (t.contains("CHAR")) {
        const qsizetype open = t.indexOf('(');
        e.Type = open < 0 ? t : t.left(open);
        e.Size = BetweenParentheses(t);
        e.Scale = "0";
    } else if (t.contains("NUMERIC") || t.contains("DECIMAL")) {
        e.Type = t.contains("NUMERIC") ? "NUMERIC" : "DECIMAL";
        const QStringList parts = BetweenParentheses(t).split(',');
        e.Size = parts.value(0).trimmed();
        e.Scale = parts.value(1).trimmed();
    } else if (t.contains("BLOB")) {
        e.Type = "BLOB";
        const qsizetype subType = t.indexOf("SUB_TYPE");
        if (subType >= 0) {
            e.SubType = t.mid(subType + 9, 1);
            if (e.SubType == "T") e.SubType = "1";
        }
        const qsizetype segment = t.indexOf("SEGMENT SIZE");
        if (segment >= 0) e.Segment = t.mid(segment + 13, 5).trimmed();
    } else {
        e.Type = t;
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

bool QuotesDefault(const QString& type) {
    return type.startsWith("CHAR") || type.startsWith("VARCHAR") || type.startsWith("TIME") || type == "BLOB" ||
           type == "DATE";
}

std::optional<TEditorProblem> CheckEditor(const TColumnEditor& e) {
    using F = TEditorField;
    const QString type = e.Type.trimmed().toUpper();
    if (type == "COMPUTED BY") return std::nullopt;  // its expression is the column
    const bool text = type == "CHAR" || type == "VARCHAR";
    const bool exact = type == "NUMERIC" || type == "DECIMAL";
    const QString mustBe = QString::fromUtf8("O campo \"%1\" deve conter %2!");
    if ((text || exact) && !IsWholeNumber(e.Size.trimmed(), 1))
        return TEditorProblem{F::Size, mustBe.arg("Tamanho", QString::fromUtf8("um número inteiro maior que zero"))};
    if (exact && !IsWholeNumber(e.Scale.trimmed(), 0))
        return TEditorProblem{F::Scale,
                              mustBe.arg("Escala", QString::fromUtf8("um número inteiro, de zero em diante"))};
    if (type == "BLOB" && (e.SubType == "0" || e.SubType == "1") && !IsWholeNumber(e.Segment.trimmed(), 0))
        return TEditorProblem{F::Segment,
                              mustBe.arg("Segmento", QString::fromUtf8("um número inteiro, de zero em diante"))};
    const QString bounds = QString::fromUtf8("um número inteiro, ou dois separados por \":\"");
    if (!e.Dimension1.trimmed().isEmpty() && !IsDimension(e.Dimension1.trimmed()))
        return TEditorProblem{F::Dimension1, mustBe.arg(QString::fromUtf8("(Dimensão 1)"), bounds)};
    if (!e.Dimension2.trimmed().isEmpty() && !IsDimension(e.Dimension2.trimmed()))
        return TEditorProblem{F::Dimension2, mustBe.arg(QString::fromUtf8("(Dimensão 2)"), bounds)};
    const QString value = e.Default.trimmed();
    if (value.isEmpty() || QuotesDefault(RowFromEditor(e).Type)) return std::nullopt;
    const QString label = QString::fromUtf8("Valor Padrão");
    if (IsNumericType(type)) {
        if (IsNumber(value) || value.compare("NULL", Qt::CaseInsensitive) == 0) return std::nullopt;
        return TEditorProblem{F::Default, mustBe.arg(label, QString::fromUtf8("um número, com \".\" antes das "
                                                                              "decimais, ou NULL"))};
    }
    if (IsOneValue(value)) return std::nullopt;
    return TEditorProblem{F::Default, mustBe.arg(label, QString::fromUtf8("um único valor: um número, um texto "
                                                                          "entre apóstrofos ou uma palavra"))};
}

QStringList CreateTable(int dialect, const QString& table, const QList<TColumnRow>& rows, TLifetime lifetime) {
    QString text = QString(lifetime == TLifetime::Permanent ? "create table " : "create global temporary table ") +
                   Q(dialect, table) + " (" + CR;
    QStringList uniques;
    QStringList uniqueConstraints;
    for (const TColumnRow& row : rows) {
        if (row.Name.isEmpty()) continue;
        const QString array = row.Array.isEmpty() ? QString() : "[" + row.Array + "]";
        const QString type = row.Type == "DOUBLE" ? QStringLiteral("DOUBLE PRECISION") : row.Type;
        const bool computed = type == "COMPUTED BY";
        QString column = computed ? Q(dialect, row.Name) + " computed by (" + ClosedLine(row.ComputedBy) + ") "
                                  : Q(dialect, row.Name) + " " + type + array + " ";
        if (row.Identity && !computed) {
            column += "generated by default as identity ";
            if (row.IdentityStart != 0) column += "(start with " + QString::number(row.IdentityStart) + ") ";
        }
        if (!computed) {
            const bool quoted = QuotesDefault(type);
            if ((quoted || IsTextBlob(type)) && !row.CharSet.isEmpty()) column += "character set " + row.CharSet + " ";
            if (!row.Default.isEmpty())
                column += "default " +
                          ClosedLine(quoted && !row.DefaultAsWritten ? QuotedLiteral(row.Default) : row.Default) + " ";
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
                           KeyColumns(dialect, rows, &TColumnRow::UniqueKeys, key.Constraint).join(",") + ")" +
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
    // The columns read as the key's in its order, then the ones the list made key columns.
    QList<std::pair<int, QString>> read;
    QStringList typed;
    TKeyMember key;
    for (const TColumnRow& row : rows) {
        if (row.Name.isEmpty() || row.PrimaryKey != kYes) continue;
        if (row.PrimaryKeys.isEmpty()) {
            typed << Q(dialect, row.Name);
            continue;
        }
        key = row.PrimaryKeys.first();
        read.append({key.Position, Q(dialect, row.Name)});
    }
    std::stable_sort(read.begin(), read.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    QStringList keys;
    for (const auto& [position, name] : read) keys << name;
    keys << typed;
    // Without key columns the table is made without a key: an empty key list is refused by the server.
    if (keys.isEmpty()) return {};
    return "alter table " + Q(dialect, table) + " add " + ConstraintClause(dialect, key.Constraint) + "primary key (" +
           keys.join(", ") + ")" + UsingIndex(dialect, key) + ";";
}

QStringList ForeignKeys(int dialect, const QString& table, const QList<TColumnRow>& rows) {
    struct TGroup {
        QString Key, Table;
        QList<QPair<QString, QString>> Pairs;  // column, referenced column
        TKeyMember Read;                       // a key read from the catalog: its name and actions
    };
    QList<TGroup> groups;
    const auto group = [&](const QString& key, const QString& referenced, const TKeyMember& read) -> TGroup& {
        auto found = std::find_if(groups.begin(), groups.end(), [&](const TGroup& g) { return g.Key == key; });
        if (found != groups.end()) return *found;
        groups.append({key, referenced, {}, read});
        return groups.last();
    };
    for (const TColumnRow& row : rows) {
        if (row.Name.isEmpty()) continue;
        // A key read from the catalog stays itself, so two keys to the same table are not merged into
        // one the server would refuse, and a column in two keys is in both.
        for (const TKeyMember& key : row.ForeignKeys) group("K:" + key.Constraint, key.ReferencedTable, key);
        if (row.ReferencedTable.isEmpty()) continue;
        const bool read = std::any_of(row.ForeignKeys.begin(), row.ForeignKeys.end(), [&](const TKeyMember& key) {
            return key.ReferencedTable == row.ReferencedTable && key.ReferencedColumn == row.ReferencedColumn;
        });
        // Typed references to one table make one key.
        if (!read)
            group("T:" + Cut31(row.ReferencedTable).toUpper(), Cut31(row.ReferencedTable), {})
                .Pairs.append({Cut31(row.Name), Cut31(row.ReferencedColumn)});
    }
    QStringList statements;
    for (const TGroup& g : groups) {
        QStringList columns, references;
        if (g.Key.startsWith("K:")) {
            columns = KeyColumns(dialect, rows, &TColumnRow::ForeignKeys, g.Read.Constraint, &references);
        } else {
            // A single pair without a referenced column names nothing to refer to.
            if (g.Pairs.size() == 1 && (g.Pairs[0].first.isEmpty() || g.Pairs[0].second.isEmpty())) continue;
            for (const auto& [column, referenced] : g.Pairs) {
                columns << Q(dialect, column);
                references << Q(dialect, referenced);
            }
        }
        statements << "alter table " + Q(dialect, table) + " add " + ConstraintClause(dialect, g.Read.Constraint) +
                          "foreign key (" + columns.join(",") + ") " + "references " + Q(dialect, g.Table) + "(" +
                          references.join(",") + ")" + Actions(g.Read) + UsingIndex(dialect, g.Read) + ";";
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
