/*
 * Builds the catalog selects that the definitions reader runs and turns catalog columns and key
 * rows into the editor's column rows. It then writes the two texts the recreate form uses: the
 * question listing what comes back and what is lost, and the script that drops and recreates the
 * table. The script keeps a fixed order: self-referencing foreign keys and the primary key are
 * dropped, then the table. The table is then created, identities restarted, keys, indices, checks
 * and triggers restored, then grants and descriptions, with one commit at the end. Keys read and
 * keys edited are matched by constraint name.
 */
#include "RecreateTableStatements.h"

#include <QRegularExpression>
#include <algorithm>

#include "PxoCatalogCodes.h"
#include "PxoExtractComments.h"
#include "PxoGrant.h"
#include "PxoSQLScanner.h"
#include "PxoUtils.h"
#include "TablePageStatements.h"

namespace RecreateTableStatements {

namespace {

using CreateTableStatements::kNo;
using CreateTableStatements::kYes;

QString Q(int dialect, const QString& name) {
    // Quotes a name only when the dialect needs it.
    return QuoteIdentifierIfNeeded(dialect, name);
}

// "(A * 2)" as the expression inside "computed by (…)": the outer parentheses only when they pair.
// Parentheses inside quotes, Q-strings and comments are text.
QString ComputedExpression(const QString& source) {
    // Only a text that both starts with "(" and ends with ")" can lose its outer pair; any other
    // text comes back trimmed.
    const QString text = source.trimmed();
    if (!text.startsWith('(') || !text.endsWith(')')) return text;
    int depth = 0;
    TPxoSQLScanner scanner;
    // Step may advance by more than one character. A character counts only when the scanner is in
    // code both before and after it, so quote and comment openers and everything they enclose are
    // skipped.
    for (qsizetype i = 0; i < text.size();) {
        const QChar c = text[i];
        const bool code = scanner.InCode();
        const qsizetype step = scanner.Step(c, i + 1 < text.size() ? text[i + 1] : QChar());
        if (code && scanner.InCode()) {
            if (c == '(') ++depth;
            // For "(A) + (B)" the depth drops to 0 at the first ")" (index 2), which is not the
            // last character, so the text is kept whole.
            if (c == ')' && --depth == 0 && i != text.size() - 1) return text;
        }
        i += step;
    }
    // Reached only when the first "(" closes at the last character: "(A * 2)" gives "A * 2".
    return text.mid(1, text.size() - 2).trimmed();
}

// As the grid writes a type typed, so a column taken into the editor and back is unchanged; a
// segment size of 0 stays 0 (left out, the server would make it 80).
QString CatalogTypeText(const TCatalogColumn& c) {
    // The catalog's type parts are passed with the last member left empty and spelled as the grid
    // cells spell them.
    return TablePageStatements::TypeText({c.TypeName, c.Precision, c.Scale, c.SubType, c.SegmentLength, c.Length, {}},
                                         CreateTableStatements::kCellSpelling);
}

QStringList Lines(const QStringList& pieces) {
    // Each piece is split at any kind of line break, so DDL with CR, LF or CRLF endings all gives
    // one line per line.
    static const QRegularExpression lineBreak("\r\n|\n|\r");
    QStringList lines;
    for (const QString& piece : pieces) lines << piece.split(lineBreak);
    return lines;
}

}  // namespace

QString Constraints(const QString& table) {
    // One row per column of each primary, unique and foreign key. For a foreign key, the
    // referenced column is the one at the same position in the referenced key's index; it is left
    // null for the other kinds.
    return " select c.rdb$constraint_name       , c.rdb$constraint_type       , s.rdb$field_name as column_name, "
           "s.rdb$field_position"
           "       , u.rdb$relation_name as referenced_table       , us.rdb$field_name as referenced_column"
           "       , f.rdb$update_rule       , f.rdb$delete_rule       , c.rdb$index_name       , i.rdb$index_type"
           "    from rdb$relation_constraints c"
           "    join rdb$indices i on i.rdb$index_name = c.rdb$index_name"
           "    join rdb$index_segments s on s.rdb$index_name = c.rdb$index_name"
           "    left join rdb$ref_constraints f on f.rdb$constraint_name = c.rdb$constraint_name"
           "    left join rdb$relation_constraints u on u.rdb$constraint_name = f.rdb$const_name_uq"
           "    left join rdb$index_segments us on us.rdb$index_name = u.rdb$index_name"
           "          and us.rdb$field_position = s.rdb$field_position"
           "   where c.rdb$relation_name = " +
           QuotedLiteral(table) +
           "     and c.rdb$constraint_type in ('PRIMARY KEY', 'UNIQUE', 'FOREIGN KEY')"
           "   order by c.rdb$constraint_name, s.rdb$field_position ";
}

QString NotNullConstraints(const QString& table) {
    // A NOT NULL constraint's column comes from rdb$check_constraints' trigger-name column,
    // aliased as column_name for LoadDefinitions.
    return " select c.rdb$constraint_name, k.rdb$trigger_name as column_name    from rdb$relation_constraints c"
           "    join rdb$check_constraints k on k.rdb$constraint_name = c.rdb$constraint_name"
           "   where c.rdb$relation_name = " +
           QuotedLiteral(table) + "     and c.rdb$constraint_type = 'NOT NULL' ";
}

QString IdentitiesKnown() {
    // Looks for the identity-type column in the catalog's own description of rdb$relation_fields:
    // one row with 1 when it is there, no row when it is not.
    return " select 1 from rdb$relation_fields   where rdb$relation_name = 'RDB$RELATION_FIELDS'"
           "     and rdb$field_name = 'RDB$IDENTITY_TYPE' ";
}

QString Identities(const QString& table) {
    // Only columns with an identity type, each with its generator's name and initial value.
    return " select r.rdb$field_name, r.rdb$generator_name, g.rdb$initial_value    from rdb$relation_fields r"
           "    join rdb$generators g on g.rdb$generator_name = r.rdb$generator_name   where r.rdb$relation_name = " +
           QuotedLiteral(table) + "     and r.rdb$identity_type is not null ";
}

QString RelationType(const QString& table) {
    // A single value, or no row for a table that does not exist.
    return " select rdb$relation_type from rdb$relations where rdb$relation_name = " + QuotedLiteral(table);
}

QString Dependents(const QString& table) {
    const QString t = QuotedLiteral(table);
    // First branch: foreign keys of other tables whose referenced key belongs to this table.
    // Second branch: catalog dependencies on the table, each dependent type mapped to a kind, with
    // a trigger owned by a check constraint reported as a check. The name and owning table are
    // taken from the column, check, trigger or index where one matches. Union removes duplicate
    // rows, and the result is ordered by kind, owner and name.
    return " select cast('foreign key' as varchar(11)) as kind, c.rdb$constraint_name as object_name,"
           " c.rdb$relation_name as owner"
           "    from rdb$relation_constraints c"
           "    join rdb$ref_constraints f on f.rdb$constraint_name = c.rdb$constraint_name"
           "    join rdb$relation_constraints u on u.rdb$constraint_name = f.rdb$const_name_uq"
           "   where u.rdb$relation_name = " +
           t + "     and c.rdb$relation_name <> " + t +
           " union"
           " select case d.rdb$dependent_type when 1 then 'view'"
           " when 2 then case when k.rdb$constraint_name is null then 'trigger' else 'check' end"
           " when 3 then 'column' when 4 then 'domain' when 5 then 'procedure' when 6 then 'index'"
           " when 15 then 'function'"
           " when 18 then 'package' when 19 then 'package' else 'object' end,"
           " coalesce(rf.rdb$field_name, k.rdb$constraint_name, d.rdb$dependent_name),"
           " coalesce(rf.rdb$relation_name, g.rdb$relation_name, x.rdb$relation_name, '')"
           "    from rdb$dependencies d"
           "    left join rdb$triggers g on d.rdb$dependent_type = 2 and g.rdb$trigger_name = d.rdb$dependent_name"
           "    left join rdb$check_constraints k on k.rdb$trigger_name = g.rdb$trigger_name and " +
           CheckTriggerCondition("g.rdb$trigger_name") +
           "    left join rdb$relation_fields rf on d.rdb$dependent_type = 3"
           "          and rf.rdb$field_source = d.rdb$dependent_name"
           "    left join rdb$indices x on d.rdb$dependent_type = 6 and x.rdb$index_name = d.rdb$dependent_name"
           "   where d.rdb$depended_on_name = " +
           t +
           " and d.rdb$depended_on_type = 0"
           // The table's own triggers, checks, computed columns and expression indices go with it, and
           // so do the triggers the server made for the actions of its foreign keys (system flag 4).
           "     and coalesce(rf.rdb$relation_name, g.rdb$relation_name, x.rdb$relation_name, '') <> " +
           t + "     and coalesce(g.rdb$system_flag, 0) <> 4  order by 1, 3, 2 ";
}

QString Triggers(const QString& table) {
    // The table's triggers, without those that its check constraints own.
    return " select t.rdb$trigger_name    from rdb$triggers t   where t.rdb$relation_name = " + QuotedLiteral(table) +
           "     and not " + CheckTriggerCondition("t.rdb$trigger_name") + "  order by t.rdb$trigger_name ";
}

QString Privileges(const QString& table) {
    const QString t = QuotedLiteral(table);
    // Two kinds of rights are read. The first is rights on the table itself (object type 0),
    // leaving out user-type-8 rows for the current user when that user also owns the table. The
    // second is rights held by this table's triggers. Kinds are mapped from catalog codes; codes
    // not listed become '' for the object and 'user' for the grantee. Rows with privilege 'M'
    // never come back.
    return " select p.rdb$privilege, p.rdb$grant_option, p.rdb$relation_name, p.rdb$field_name, p.rdb$user,"
           " p.rdb$grantor,"
           " case p.rdb$object_type when 5 then 'procedure' when 7 then 'exception' when 14 then 'sequence'"
           " when 15 then 'function' when 18 then 'package' else '' end as object_kind,"
           " case p.rdb$user_type when 1 then 'view' when 2 then 'trigger' when 5 then 'procedure'"
           " when 13 then 'role' when 15 then 'function' when 18 then 'package' else 'user' end as grantee_kind"
           "    from rdb$user_privileges p"
           "   where p.rdb$privilege <> 'M'"
           "     and ((p.rdb$relation_name = " +
           t +
           " and p.rdb$object_type = 0"
           "           and not (p.rdb$user_type = 8 and p.rdb$user = current_user"
           " and p.rdb$user = (select r.rdb$owner_name from rdb$relations r where r.rdb$relation_name = " +
           t +
           ")))"
           "       or (p.rdb$user_type = 2 and exists (select 1 from rdb$triggers g"
           " where g.rdb$trigger_name = p.rdb$user and g.rdb$relation_name = " +
           t +
           ")))"
           "  order by p.rdb$user_type, p.rdb$user, p.rdb$object_type, p.rdb$relation_name, p.rdb$privilege,"
           " p.rdb$field_name ";
}

QString Ownership(const QString& table) {
    // One row: the table's owner, the current user, and 1 for grants_as_others when the user is
    // SYSDBA, holds the RDB$ADMIN role, or owns the database.
    return " select (select r.rdb$owner_name from rdb$relations r where r.rdb$relation_name = " + QuotedLiteral(table) +
           ") as owner_name, current_user as recreator,"
           " iif(current_user = 'SYSDBA' or current_role = 'RDB$ADMIN'"
           " or current_user = (select mon$owner from mon$database), 1, 0) as grants_as_others"
           "    from rdb$database ";
}

QString Descriptions(const QString& table) {
    const QString t = QuotedLiteral(table);
    // Descriptions of the table, its columns, its indices not named RDB$…, and its triggers not
    // owned by checks. An index a constraint uses is marked 'key index'. The casts in the first
    // branch size the kind and name columns for the later branches ('key index' has nine
    // characters).
    return " select cast('table' as varchar(9)) as kind, cast('' as varchar(31)) as object_name, rdb$description"
           "    from rdb$relations where rdb$relation_name = " +
           t +
           " and rdb$description is not null"
           " union all"
           " select 'column', rdb$field_name, rdb$description"
           "    from rdb$relation_fields where rdb$relation_name = " +
           t +
           " and rdb$description is not null"
           " union all"
           " select iif(exists (select 1 from rdb$relation_constraints c where c.rdb$index_name = i.rdb$index_name),"
           " 'key index', 'index'), i.rdb$index_name, i.rdb$description"
           "    from rdb$indices i where i.rdb$relation_name = " +
           t +
           " and i.rdb$description is not null and i.rdb$index_name not starting 'RDB$'"
           " union all"
           " select 'trigger', g.rdb$trigger_name, g.rdb$description"
           "    from rdb$triggers g where g.rdb$relation_name = " +
           t +
           " and g.rdb$description is not null"
           "     and not " +
           CheckTriggerCondition("g.rdb$trigger_name");
}

QList<TColumnRow> ColumnRows(int dialect, const QList<TCatalogColumn>& columns, const QList<TCatalogKey>& keys) {
    QList<TColumnRow> rows;
    for (const TCatalogColumn& c : columns) {
        TColumnRow row;
        row.Name = c.Name;
        // A column counts as computed only when its computed source has a non-blank character.
        const bool computed = !c.ComputedSource.trimmed().isEmpty();
        // The domain the server made for the column is RDB$ and a number; a domain of the user's is named.
        const bool domain = !computed && !c.FieldSource.startsWith(QLatin1String("RDB$"));
        if (computed) {
            row.Type = QStringLiteral("COMPUTED BY");
            row.ComputedBy = ComputedExpression(c.ComputedSource);
        } else if (domain) {
            // The domain brings its own type, character set, collation and dimensions; a collation
            // given to the column is its own.
            row.Type = Q(dialect, c.FieldSource);
            row.Collation = c.Collation;
        } else {
            // A column of its own gets the type text together with the character set and collation
            // the catalog gave it.
            row.Type = CatalogTypeText(c);
            row.CharSet = c.CharSet;
            row.Collation = c.Collation;
        }
        QStringList dimensions;
        // Bounds become "lower:upper" joined by commas: a two-dimensional array (1:3, 0:9) gives
        // "1:3,0:9". A domain column leaves Array empty, since the domain carries its dimensions.
        for (const auto& [lower, upper] : c.Bounds) dimensions << QString::number(lower) + ":" + QString::number(upper);
        if (!domain) row.Array = dimensions.join(",");
        // A NOT NULL the domain alone carries stays the domain's.
        row.Null = c.NotNull ? kNo : QString();
        // The constraint name is kept only with the column's own NOT NULL, so it is not carried on
        // a column that is nullable.
        if (c.NotNull) row.NotNullConstraint = c.NotNullConstraint;

        // As the server wrote it, a text between its quotes: typed again, it means the same, and an
        // empty text ('') is a default still.
        QString value = c.DefaultSource.trimmed();
        // "DEFAULT 0" gives "0" and "DEFAULT ''" gives "''". The latter stays a default because
        // DefaultAsWritten tests the text, not its value.
        if (value.left(7).toUpper() == "DEFAULT") value = value.mid(7).trimmed();
        row.Default = value;
        row.DefaultAsWritten = !value.isEmpty();

        // A computed column is never marked identity, whatever the catalog says.
        row.Identity = c.Identity && !computed;
        row.IdentityStart = c.IdentityStart;

        // Both start as no and are set to yes only by a key row naming this column.
        row.PrimaryKey = kNo;
        row.Unique = kNo;
        for (const TCatalogKey& k : keys) {
            if (k.Column != c.Name) continue;
            // The key's column count is the number of rows of that constraint: a primary key on A
            // and B gives 2 for both A and B.
            const int columns = int(std::count_if(
                keys.begin(), keys.end(), [&](const TCatalogKey& other) { return other.Constraint == k.Constraint; }));
            const CreateTableStatements::TKeyMember member{
                k.Constraint, k.Position, k.ReferencedTable, k.ReferencedColumn, k.UpdateRule, k.DeleteRule, k.Index,
                k.Descending, columns};
            if (k.Type == "PRIMARY KEY") {
                // A primary key column is also marked unique.
                row.PrimaryKey = kYes;
                row.Unique = kYes;
                row.PrimaryKeys << member;
            } else if (k.Type == "UNIQUE") {
                row.Unique = kYes;
                row.UniqueKeys << member;
            } else if (k.Type == "FOREIGN KEY") {
                // ReferencedTable and ReferencedColumn show only the first foreign key the column
                // belongs to; ForeignKeys keeps all of them.
                if (row.ForeignKeys.isEmpty()) {
                    row.ReferencedTable = k.ReferencedTable;
                    row.ReferencedColumn = k.ReferencedColumn;
                }
                row.ForeignKeys << member;
            }
        }
        rows << row;
    }
    return rows;
}

QString Description(int dialect, const QString& table, const TDescription& d) {
    // Table and column descriptions are written on the table, the column one with its column name.
    // Every other kind is written on its own object, and a key index as INDEX.
    const bool own = d.Kind == "table" || d.Kind == "column";
    const QString word = d.Kind == "key index" ? QStringLiteral("INDEX") : d.Kind.toUpper();
    return CommentStatement(dialect, word, own ? table : d.Name, d.Kind == "column" ? d.Name : QString(), d.Text,
                            TSqlCase::Lower) +
           ";";
}

QString Grant(int dialect, const TPrivilege& p) {
    const QString word = PrivilegeWord(p.Privilege.trimmed());
    // A privilege code PrivilegeWord does not know gives an empty text, which RecreateScript
    // leaves out of the script.
    if (word.isEmpty()) return {};
    TPxoGrant grant;
    grant.Privileges = {word};
    grant.Column = p.Column;
    grant.ObjectKind = p.ObjectKind.toUpper();
    grant.Object = p.Object;
    // PUBLIC is everyone, not a user of that name.
    grant.GranteeKind = p.GranteeKind == "user" && p.Grantee == "PUBLIC" ? QString() : p.GranteeKind.toUpper();
    grant.Grantee = p.Grantee;
    if (p.GrantOption) grant.Option = TGrantOption::Grant;
    grant.GrantedBy = p.Grantor;
    return GrantStatement(dialect, grant, TSqlCase::Lower) + ";";
}

QString DependentsMessage(int dialect, const QString& table, const QList<TDependent>& dependents) {
    // A heading, then one line per dependent with its kind word, its name and, when known, its
    // table. A kind not listed is written as "o objeto".
    QStringList lines = {QString::fromUtf8("A tabela %1 não pode ser recriada: o servidor não elimina uma tabela "
                                           "usada por outros objetos. Dependem dela:")
                             .arg(Q(dialect, table))};
    for (const TDependent& d : dependents) {
        const char* kind = d.Kind == "foreign key" ? "a chave estrangeira "
                           : d.Kind == "view"      ? "a visão "
                           : d.Kind == "trigger"   ? "o gatilho "
                           : d.Kind == "check"     ? "a verificação "
                           : d.Kind == "column"    ? "a coluna calculada "
                           : d.Kind == "domain"    ? "o domínio "
                           : d.Kind == "index"     ? "o índice "
                           : d.Kind == "procedure" ? "o procedimento "
                           : d.Kind == "function"  ? "a função "
                           : d.Kind == "package"   ? "o pacote "
                                                   : "o objeto ";
        lines << "- " + QString::fromUtf8(kind) + Q(dialect, d.Name) +
                     (d.Owner.isEmpty() ? QString() : QString::fromUtf8(" da tabela ") + Q(dialect, d.Owner));
    }
    return lines.join("\n");
}

namespace {

using CreateTableStatements::TKeyKind;

// The old owner's own rights on the table, which the new owner grants back.
bool OwnersOwn(const QString& table, const TTableExtras& extras, const TPrivilege& p) {
    // True only when the owner is known and the right is on this table itself, granted to that
    // owner as a user, by that owner.
    return !extras.Owner.isEmpty() && p.ObjectKind.isEmpty() && p.Object == table && p.GranteeKind == "user" &&
           p.Grantee == extras.Owner && p.Grantor == extras.Owner;
}

// Who the recreated grant is written as granted by: its grantor where it may be, else the recreator.
QString GrantedBy(const QString& table, const TTableExtras& extras, const TPrivilege& p) {
    // Empty in three cases: the owner's own rights, a recreator who may not grant in another's
    // name, or a grantor who is the recreator. Only otherwise is the grantor kept.
    if (OwnersOwn(table, extras, p) || !extras.GrantsAsOthers || p.Grantor == extras.Recreator) return {};
    return p.Grantor;
}

// The constraints of a kind read from the catalog, in the order the rows first name them.
QStringList ReadConstraints(const QList<TColumnRow>& rows, QList<CreateTableStatements::TKeyMember> TColumnRow::*keys) {
    // Each constraint name once, in the order of the first row that carries it, from the key list
    // the member pointer picks.
    QStringList names;
    for (const TColumnRow& row : rows)
        for (const CreateTableStatements::TKeyMember& key : row.*keys)
            if (!names.contains(key.Constraint)) names << key.Constraint;
    return names;
}

// "A, \"b c\"": names as statements write them.
QString Names(int dialect, const QStringList& names) {
    QStringList written;
    for (const QString& name : names) written << Q(dialect, name);
    return written.join(", ");
}

// The text a key is named by: its name, or what the server will make of a name it made.
QString KeyName(int dialect, const QString& constraint) {
    // Carries a leading blank so it can follow "chave primária" directly. It is empty for no name
    // or a server-made name, and the line then says the server names the key.
    return constraint.isEmpty() || IsServerConstraintName(constraint)
               ? QString()
               : " " + QuoteIdentifierIfNeeded(dialect, constraint);
}

// The keys as they come back from the rows, and the keys read (in read) that the rows change or give up.
QStringList KeyLines(int dialect, const QList<TColumnRow>& read, const QList<TColumnRow>& rows) {
    const auto names = [&](const QStringList& list) { return Names(dialect, list); };
    const auto missing = [](const QStringList& before, const QStringList& after) {
        QStringList gone;
        for (const QString& column : before)
            if (!after.contains(column)) gone << column;
        return gone;
    };
    const QString serverNamed = QString::fromUtf8(", com o nome que o servidor lhe der");
    const QString repeated = QString::fromUtf8(", sem %1: valores que ela distinguia podem se repetir");
    QStringList lines;

    // The primary key as it comes back, and what it gains or loses.
    const CreateTableStatements::TPrimaryKeyColumns key = CreateTableStatements::PrimaryKeyOf(rows);
    const CreateTableStatements::TPrimaryKeyColumns readKey = CreateTableStatements::PrimaryKeyOf(read);
    if (!key.Columns.isEmpty()) {
        const QString name = KeyName(dialect, key.Read.Constraint);
        QString line = QString::fromUtf8("- a chave primária") + name + " (" + names(key.Columns) + ")";
        if (name.isEmpty()) line += serverNamed;
        // Lost and gained columns are reported only when the edited key carries a name that was
        // read from the catalog.
        if (!key.Read.Constraint.isEmpty()) {
            const QStringList lost = missing(readKey.Columns, key.Columns),
                              added = missing(key.Columns, readKey.Columns);
            // A read key on A and B whose edited key keeps only A gets ", sem A, B…" with B named
            // as the lost column.
            if (!lost.isEmpty()) line += repeated.arg(names(lost));
            if (!added.isEmpty()) line += QString::fromUtf8(", agora também com %1").arg(names(added));
        }
        lines << line;
    }
    // The read key is reported as not coming back when the edited key no longer carries its
    // constraint name.
    if (!readKey.Columns.isEmpty() && readKey.Read.Constraint != key.Read.Constraint)
        lines << QString::fromUtf8("- a chave primária") + KeyName(dialect, readKey.Read.Constraint) + " (" +
                     names(readKey.Columns) + QString::fromUtf8(") não volta");

    // The unique and foreign keys read, each as it comes back or not at all.
    for (const TKeyKind kind : {TKeyKind::Unique, TKeyKind::Foreign}) {
        const bool unique = kind == TKeyKind::Unique;
        for (const QString& constraint :
             ReadConstraints(read, unique ? &TColumnRow::UniqueKeys : &TColumnRow::ForeignKeys)) {
            QStringList referencedBefore, referenced;
            // Columns of the constraint in the read rows and in the edited rows; the referenced
            // columns of each come back through the out lists.
            const QStringList before = CreateTableStatements::KeyColumns(read, kind, constraint, &referencedBefore);
            const QStringList after = CreateTableStatements::KeyColumns(rows, kind, constraint, &referenced);
            QString referencedTable;
            // Every member of one constraint shares its referenced table, so the last match gives
            // the same table as the first.
            for (const TColumnRow& row : read)
                for (const CreateTableStatements::TKeyMember& member : row.ForeignKeys)
                    if (member.Constraint == constraint) referencedTable = member.ReferencedTable;
            const QStringList lost = missing(before, after);
            // A foreign key that lost a column does not come back; one that does not is named as it was.
            const bool back = !after.isEmpty() && (unique || lost.isEmpty());
            QString line = QString::fromUtf8(unique ? "- a chave única" : "- a chave estrangeira") +
                           KeyName(dialect, constraint) + " (" + names(back ? after : before) + ")";
            if (!unique)
                line += QString::fromUtf8(" para ") + Q(dialect, referencedTable) + " (" +
                        names(back ? referenced : referencedBefore) + ")";
            if (!back) {
                line += QString::fromUtf8(" não volta");
                if (!after.isEmpty()) line += QString::fromUtf8(": perdeu %1").arg(names(lost));
            } else {
                if (KeyName(dialect, constraint).isEmpty()) line += serverNamed;
                if (!lost.isEmpty()) line += repeated.arg(names(lost));
            }
            lines << line;
        }
    }
    return lines;
}

}  // namespace

QString RecreateQuestion(int dialect, const QString& table, const QList<TColumnRow>& read,
                         const QList<TColumnRow>& rows, const TTableExtras& extras) {
    // A warning and a heading first, then key lines, indices, checks, triggers, grantees and
    // descriptions, then notes on ownership and grantors.
    QStringList lines = {QString::fromUtf8("Confirma a recriação da tabela? Os dados existentes serão perdidos!"), "",
                         QString::fromUtf8("A tabela %1 será eliminada e criada de novo com as colunas e as chaves da "
                                           "lista, e com ela:")
                             .arg(Q(dialect, table))};
    const auto names = [&](const QStringList& list) { return Names(dialect, list); };
    const auto item = [&](const char* what, const QStringList& list) {
        if (!list.isEmpty()) lines << QString::fromUtf8(what) + names(list);
    };
    lines << KeyLines(dialect, read, rows);
    item("- os índices ", extras.Indices);
    // A check whose name the server made comes back under another one it makes.
    QStringList checks;
    int unnamed = 0;
    // Server-named checks are counted rather than named: two named checks and two server-named
    // ones give "X, Y e 2 com os nomes que o servidor lhes der".
    for (const QString& check : extras.Checks) {
        if (IsServerConstraintName(check))
            ++unnamed;
        else
            checks << check;
    }
    QStringList named = {names(checks)};
    if (unnamed == 1) named << QString::fromUtf8("uma com o nome que o servidor lhe der");
    if (unnamed > 1) named << QString::fromUtf8("%1 com os nomes que o servidor lhes der").arg(unnamed);
    // Names(checks) is an empty text when every check is server-named, so it is removed before
    // joining.
    named.removeAll(QString());
    if (!named.isEmpty()) lines << QString::fromUtf8("- as verificações ") + named.join(" e ");
    item("- os gatilhos ", extras.Triggers);
    QStringList grantees, grantors;
    for (const TPrivilege& p : extras.Privileges) {
        if (!grantees.contains(p.Grantee)) grantees << p.Grantee;
        // A grantor is noted only when the recreator may not grant in another's name, the right is
        // not the owner's own, and the grantor is someone else; each grantor is noted once.
        if (!extras.GrantsAsOthers && !OwnersOwn(table, extras, p) && p.Grantor != extras.Recreator &&
            !grantors.contains(p.Grantor))
            grantors << p.Grantor;
    }
    item("- as permissões de ", grantees);
    if (!extras.Descriptions.isEmpty()) lines << QString::fromUtf8("- as descrições");
    // What the server cannot keep.
    if (!extras.Owner.isEmpty() && extras.Owner != extras.Recreator)
        lines << ""
              << QString::fromUtf8(
                     "A tabela passa a pertencer a %1, que a recria: o servidor não a devolve a %2, "
                     "seu dono hoje, que recebe de volta os seus direitos sobre ela.")
                     .arg(Q(dialect, extras.Recreator), Q(dialect, extras.Owner));
    if (!grantors.isEmpty())
        lines << ""
              << QString::fromUtf8(
                     "As permissões concedidas por %1 passam a ser concedidas por %2: só SYSDBA e o "
                     "dono do banco concedem em nome de outro.")
                     .arg(names(grantors), Q(dialect, extras.Recreator));
    return lines.join("\n");
}

QStringList RecreateScript(int dialect, const QString& table, const QList<TColumnRow>& rows,
                           const TTableExtras& extras) {
    QStringList lines;
    // The server keeps a key that a foreign key uses, the table's own ones too.
    for (const QString& key : extras.SelfReferences)
        lines << "alter table " + Q(dialect, table) + " drop constraint " + Q(dialect, key) + ";";
    // When there is no primary key this adds an empty line.
    lines << (extras.PrimaryKeyConstraint.isEmpty() ? QString()
                                                    : "alter table " + Q(dialect, table) + " drop constraint " +
                                                          Q(dialect, extras.PrimaryKeyConstraint) + ";");
    lines << "drop table " + Q(dialect, table) + ";";
    lines << CreateTableStatements::CreateTable(dialect, table, rows, extras.Lifetime);
    // An identity column goes on from the value its generator had reached, not from its start.
    for (const auto& [column, value] : extras.IdentityValues)
        if (std::any_of(rows.begin(), rows.end(), [&](const TColumnRow& r) { return r.Name == column && r.Identity; }))
            lines << "alter table " + Q(dialect, table) + " alter column " + Q(dialect, column) + " restart with " +
                         QString::number(value) + ";";
    const QString key = CreateTableStatements::PrimaryKey(dialect, table, rows);
    if (!key.isEmpty()) lines << key;
    lines << CreateTableStatements::ForeignKeys(dialect, table, rows);
    // Index and check DDL come back as the extractor wrote them, one statement text split into
    // lines.
    lines << Lines(extras.IndexDDL) << Lines(extras.CheckDDL);
    // The triggers' piece commits after them; the script commits once, at its end, so a failure
    // anywhere rolls all of it back.
    for (const QString& line : Lines(extras.TriggerDDL))
        if (line.trimmed().toUpper() != "COMMIT WORK ^") lines << line;
    const auto listed = [&](const QString& column) {
        return std::any_of(rows.begin(), rows.end(), [&](const TColumnRow& r) { return r.Name == column; });
    };
    // A key's index comes back with its key.
    const auto keyIndex = [&](const QString& index) {
        for (const TColumnRow& r : rows)
            for (const auto* keys : {&r.PrimaryKeys, &r.UniqueKeys, &r.ForeignKeys})
                for (const CreateTableStatements::TKeyMember& key : *keys)
                    if (!r.Name.isEmpty() && key.Index == index) return true;
        return false;
    };
    // Each privilege is a copy, so its grantor can be rewritten by GrantedBy without changing
    // extras. A column right on this table is kept only when the column is still listed.
    for (TPrivilege p : extras.Privileges) {
        const bool ownColumn = p.ObjectKind.isEmpty() && p.Object == table && !p.Column.isEmpty();
        p.Grantor = GrantedBy(table, extras, p);
        const QString grant = Grant(dialect, p);
        if (!grant.isEmpty() && (!ownColumn || listed(p.Column))) lines << grant;
    }
    QStringList descriptions;
    for (const TDescription& d : extras.Descriptions) {
        // Column descriptions are kept only for listed columns and key-index ones only for indices
        // a key still uses; the others are always kept.
        const bool kept = d.Kind == "column" ? listed(d.Name) : d.Kind == "key index" ? keyIndex(d.Name) : true;
        if (kept) descriptions << Description(dialect, table, d);
    }
    // The single commit comes last, after the descriptions.
    lines << Lines(descriptions) << QStringLiteral("commit work;");
    return lines;
}

}  // namespace RecreateTableStatements
