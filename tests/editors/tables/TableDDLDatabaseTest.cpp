// Tables made by the create form's script and rebuilt by the recreate form's, run by the library's
// script runner in the shared transaction, then read back through the catalog.
#include "CreateTableStatements.h"
#include "EditorFixture.h"
#include "PxoScript.h"
#include "QtPrinters.h"
#include "RecreateTableDefinitions.h"
#include "RecreateTableStatements.h"
#include "TablePageStatements.h"

namespace C = CreateTableStatements;
namespace R = RecreateTableStatements;
using C::TColumnRow;

namespace {

// The catalog reader's "no" for key and unique cells; the rows built below start from it, and the
// first test maps it to "N" so its expected rows stay short.
const QString NAO = QString::fromUtf8("NÃO");

// One table T holding each piece a recreate has to carry over: a domain column, character set and
// collation, a default with a semicolon in it, a computed column, two arrays, a text blob, a
// composite unique key, two foreign keys into R (one of two columns), a descending index, a check,
// a trigger, descriptions with quotes, a semicolon and a line break, and grants to two users.
const QStringList kRecreateSchema = {
    "create domain D_NOME varchar(20) character set UTF8 default 'sem nome'",
    "create table R (X integer not null, Y integer not null, constraint PK_R primary key (X),"
    " constraint UQ_R unique (X, Y))",
    "create table T (ID integer not null, NOME varchar(60) character set WIN1252 default 'a;b' collate WIN_PTBR,"
    " DN D_NOME, A integer, B integer, C computed by (ID * 2), ARR integer[0:9], M integer[1:2,0:3],"
    " TX blob sub_type text character set WIN1252, QUANDO timestamp default current_timestamp,"
    " constraint PK_T primary key (ID), constraint UQ_T unique (A, B),"
    " constraint FK_A foreign key (A) references R (X), constraint FK_BA foreign key (B, ID) references R (X, Y))",
    "create descending index IX_T_NOME on T (NOME)",
    "alter table T add constraint CK_T check (ID > 0)",
    "create trigger TG_T for T active before insert position 0 as begin new.NOME = upper(new.NOME); end",
    "comment on table T is 'a tabela; a ''T'''",
    "comment on column T.NOME is 'o nome;\nem duas linhas'",
    "comment on index IX_T_NOME is 'por nome'",
    "comment on trigger TG_T is 'maiúsculas'",
    "grant select, update on T to ANA",
    "grant insert on T to BIA",
};
// The one R row satisfies both of T's foreign keys: A=1 finds R.X=1, and (B, ID)=(1, 1) finds R(X,
// Y)=(1, 1).
const QStringList kRecreateRows = {"insert into R values (1, 1)",
                                   "insert into T (ID, NOME, A, B) values (1, 'x', 1, 1)"};

// Each test builds its own schema, runs a form's script through Run and reads the result back from
// the catalog.
class TableDDL : public EditorDatabase {
protected:
    // The dialect of the connected database, which the script builders take.
    int Dialect() { return FDm.PxoDatabase.SQLDialect(); }
    // The form's run: the script through the library's runner, in the shared transaction.
    void Run(const QStringList& lines) {
        // An error from ExecuteScript leaves the lambda, so a failing script throws out of Run;
        // the failing-recreate test relies on this.
        FDm.RunInSharedTransaction([&] {
            auto script = FDm.InstanciaPxoScript();
            script->SetScript(lines);
            script->ExecuteScript();
        });
    }
    // The cells a row shows, and its keys' grouping by column names rather than constraint names, which a
    // recreated table's server-made constraints do not keep.
    static QStringList Shape(const QList<TColumnRow>& rows) {
        // One "|"-joined line per row, so two column lists compare as whole lines.
        QStringList shape;
        // Per key of the row, the columns of the rows in it.
        const auto members = [&](QList<C::TKeyMember> TColumnRow::*group, const TColumnRow& row) {
            QStringList keys;
            // For each key of this row, the names of every row holding a key with the same
            // constraint name. For example, if A and B share one foreign key, each gets "A+B".
            // Several keys on one row are joined by a blank.
            for (const C::TKeyMember& key : row.*group) {
                QStringList columns;
                for (const TColumnRow& r : rows)
                    for (const C::TKeyMember& other : r.*group)
                        if (other.Constraint == key.Constraint) columns << r.Name;
                keys << columns.join("+");
            }
            return keys.join(" ");
        };
        // The fields come in the order the expected lists in the first test spell out.
        for (const TColumnRow& r : rows)
            shape << QStringList{r.Name,
                                 r.Type,
                                 r.CharSet,
                                 r.Collation,
                                 r.PrimaryKey,
                                 r.Null,
                                 r.Default,
                                 r.Unique,
                                 r.Array,
                                 r.ComputedBy,
                                 r.ReferencedTable,
                                 r.ReferencedColumn,
                                 members(&TColumnRow::UniqueKeys, r),
                                 members(&TColumnRow::ForeignKeys, r),
                                 r.DefaultAsWritten ? "as written" : ""}
                         .join("|");
        return shape;
    }
};

}  // namespace

// A table built by the create script reads back through the catalog, cell by cell.
TEST_P(TableDDL, CreatedTableReadsBackThroughTheCatalog) {
    Build({"create table R (X integer not null primary key, Y integer not null, unique (X, Y))"});
    // Every column starts nullable, out of the key and not unique; change then sets only what sets
    // it apart.
    const auto row = [](const QString& name, const QString& type, const std::function<void(TColumnRow&)>& change) {
        TColumnRow r;
        r.Name = name;
        r.Type = type;
        r.PrimaryKey = NAO;
        r.Null = "SIM";
        r.Unique = NAO;
        change(r);
        return r;
    };
    // Some cells read back changed. M's "2,0:3" returns as "1:2,0:3", so a bare upper bound gets 1
    // as its lower bound. TX returns with UTF8. 'a;b' and the date come back quoted, and 1.5 comes
    // back as it is.
    const QList<TColumnRow> rows = {
        row("ID", "INTEGER",
            [](TColumnRow& r) {
                r.PrimaryKey = "SIM";
                r.Null = NAO;
            }),
        row("NOME", "VARCHAR(60)",
            [](TColumnRow& r) {
                r.CharSet = "WIN1252";
                r.Collation = "WIN_PTBR";
                r.Default = "a;b";
            }),
        row("A", "INTEGER", [](TColumnRow& r) { r.ReferencedTable = "R", r.ReferencedColumn = "X"; }),
        row("B", "INTEGER", [](TColumnRow& r) { r.ReferencedTable = "R", r.ReferencedColumn = "Y"; }),
        row("U", "CHAR(3)",
            [](TColumnRow& r) {
                r.CharSet = "UTF8";
                r.Collation = "UNICODE_CI";
                r.Unique = "SIM";
                r.Null = NAO;
            }),
        row("C", "COMPUTED BY", [](TColumnRow& r) { r.ComputedBy = "ID * 2"; }),
        row("ARR", "INTEGER", [](TColumnRow& r) { r.Array = "0:9"; }),
        row("M", "SMALLINT", [](TColumnRow& r) { r.Array = "2,0:3"; }),
        row("TX", "BLOB SUB_TYPE TEXT SEGMENT SIZE 80", [](TColumnRow&) {}),
        row("D", "DATE", [](TColumnRow& r) { r.Default = "2024-01-01"; }),
        row("F", "DOUBLE", [](TColumnRow& r) { r.Default = "1.5"; }),
    };
    // The semicolon in NOME's default must stay inside one statement for this run to succeed.
    Run(C::CreateScript(Dialect(), "T", rows));

    // Name, type, character set, collation, key, null, default, unique, array, computed by, reference,
    // the columns of its unique constraint and of its foreign key, a default kept as written.
    const QStringList expected = {
        "ID|INTEGER|||SIM|N||SIM|||||||",
        "NOME|VARCHAR(60)|WIN1252|WIN_PTBR|N||'a;b'|N|||||||as written",
        "A|INTEGER|||N|||N|||R|X||A+B|",
        "B|INTEGER|||N|||N|||R|Y||A+B|",
        "U|CHAR(3)|UTF8|UNICODE_CI|N|N||SIM|||||U||",
        "C|COMPUTED BY|||N|||N||ID * 2|||||",
        "ARR|INTEGER|||N|||N|0:9||||||",
        "M|SMALLINT|||N|||N|1:2,0:3||||||",
        "TX|BLOB SUB_TYPE TEXT SEGMENT SIZE 80|UTF8||N|||N|||||||",
        "D|DATE|||N||'2024-01-01'|N|||||||as written",
        "F|DOUBLE|||N||1.5|N|||||||as written",
    };
    // The count of 3 at the next check means A and B share one foreign key, as their "A+B" cells
    // show: primary key, U's unique and that key.
    EXPECT_EQ(Shape(RecreateTableDefinitions::LoadDefinitions(FDm, "T")).replaceInStrings(NAO, "N"), expected);
    EXPECT_EQ(Observed("select count(*) from rdb$relation_constraints where rdb$relation_name = 'T'"
                       " and rdb$constraint_type in ('PRIMARY KEY', 'UNIQUE', 'FOREIGN KEY')"),
              "3");
}

// No key statement without key columns; names that need quotes get them.
TEST_P(TableDDL, TableWithoutKeyAndWithQuotedNamesIsCreated) {
    // "Pai" and "Id" are mixed case. Below, "order" and "Sem Chave" are names that cannot be
    // written bare.
    Build({"create table \"Pai\" (\"Id\" integer not null primary key)"});
    // PrimaryKey is left empty here rather than NAO. The only constraint the script then makes is
    // the foreign key, which the last check confirms.
    TColumnRow a;
    a.Name = "order";
    a.Type = "INTEGER";
    a.ReferencedTable = "Pai";
    a.ReferencedColumn = "Id";
    Run(C::CreateScript(Dialect(), "Sem Chave", {a}));
    EXPECT_EQ(Observed("select trim(rdb$field_name) from rdb$relation_fields where rdb$relation_name = 'Sem Chave'"),
              "order");
    EXPECT_EQ(Observed("select list(trim(rdb$constraint_type)) from rdb$relation_constraints"
                       " where rdb$relation_name = 'Sem Chave'"),
              "FOREIGN KEY");
}

// Recreate loads T's columns and extras, drops and rebuilds the table, then loads both again and
// compares them.
TEST_P(TableDDL, RecreatedTableKeepsItsShape) {
    Build(kRecreateSchema, kRecreateRows);
    const QList<TColumnRow> before = RecreateTableDefinitions::LoadDefinitions(FDm, "T");
    const R::TTableExtras extras = RecreateTableDefinitions::LoadExtras(FDm, "T");
    EXPECT_EQ(extras.PrimaryKeyConstraint, "PK_T");
    EXPECT_EQ(extras.Indices, QStringList{"IX_T_NOME"});
    EXPECT_EQ(extras.Checks, QStringList{"CK_T"});
    EXPECT_EQ(extras.Triggers, QStringList{"TG_T"});
    // One privilege row for each right given: select and update to ANA, insert to BIA, all granted
    // by SYSDBA.
    EXPECT_EQ(extras.Privileges, QList<R::TPrivilege>({{"S", "", "T", "", "user", "ANA", false, "SYSDBA"},
                                                       {"U", "", "T", "", "user", "ANA", false, "SYSDBA"},
                                                       {"I", "", "T", "", "user", "BIA", false, "SYSDBA"}}));
    EXPECT_EQ(QStringList({extras.Owner, extras.Recreator}), QStringList({"SYSDBA", "SYSDBA"}));
    EXPECT_TRUE(extras.GrantsAsOthers);
    // The four descriptions: the table's, NOME's, the index's and the trigger's.
    EXPECT_EQ(extras.Descriptions.size(), 4);

    Run(R::RecreateScript(Dialect(), "T", before, extras));

    // Compared through Shape, which groups keys by their columns. Constraint names the server made
    // itself need not come back the same.
    EXPECT_EQ(Shape(RecreateTableDefinitions::LoadDefinitions(FDm, "T")), Shape(before));
    const R::TTableExtras after = RecreateTableDefinitions::LoadExtras(FDm, "T");
    EXPECT_EQ(after.Indices, extras.Indices);
    EXPECT_EQ(after.Checks, extras.Checks);
    EXPECT_EQ(after.Triggers, extras.Triggers);
    EXPECT_EQ(after.Privileges, extras.Privileges);
    EXPECT_EQ(after.Descriptions, extras.Descriptions);
    EXPECT_EQ(after.IndexDDL, extras.IndexDDL);
    EXPECT_EQ(after.CheckDDL, extras.CheckDDL);
    EXPECT_EQ(after.TriggerDDL, extras.TriggerDDL);
    // The rows are gone, as the question says; the rebuilt table works with its trigger and check.
    EXPECT_EQ(Observed("select count(*) from T"), "0");
    // The insert goes through the trigger and the check. The trigger turns 'novo' into NOVO, and C
    // is ID * 2 = 2.
    ExecElsewhere({"insert into T (ID, NOME, A, B) values (1, 'novo', 1, 1)"});
    EXPECT_EQ(Observed("select NOME || ':' || C from T"), "NOVO:2");
    // Both FK_A and FK_BA, including the one of two columns, were made again.
    EXPECT_EQ(Observed("select count(*) from rdb$relation_constraints where rdb$relation_name = 'T'"
                       " and rdb$constraint_type = 'FOREIGN KEY'"),
              "2");
}

// A recreate that fails partway must leave T as it was: its row, its primary key's name and its
// columns.
TEST_P(TableDDL, FailingRecreateIsRolledBackWhole) {
    Build(kRecreateSchema, kRecreateRows);
    QList<TColumnRow> rows = RecreateTableDefinitions::LoadDefinitions(FDm, "T");
    const R::TTableExtras extras = RecreateTableDefinitions::LoadExtras(FDm, "T");
    struct Case {
        const char* what;
        std::function<void(QList<TColumnRow>&)> change;
    };
    const Case cases[] = {
        {"an unknown type", [](QList<TColumnRow>& r) { r[3].Type = "INTEIRO"; }},
        // The index on NOME cannot be made again: the script stops after the table was remade.
        {"a column an index needs removed", [](QList<TColumnRow>& r) { r.removeAt(1); }},
    };
    for (const Case& c : cases) {
        QList<TColumnRow> changed = rows;
        c.change(changed);
        // The second case only fails after the table is remade. The checks that follow show that
        // that step did not stay either.
        EXPECT_ANY_THROW(Run(R::RecreateScript(Dialect(), "T", changed, extras))) << c.what;
        EXPECT_EQ(Observed("select count(*) from T"), "1") << c.what;
        EXPECT_EQ(Observed("select rdb$constraint_name from rdb$relation_constraints where rdb$relation_name = 'T'"
                           " and rdb$constraint_type = 'PRIMARY KEY'")
                      .trimmed(),
                  "PK_T")
            << c.what;
        EXPECT_EQ(Shape(RecreateTableDefinitions::LoadDefinitions(FDm, "T")), Shape(rows)) << c.what;
    }
}

// A leading blank is part of a name: the table, its key, the key's index and its description, its
// unique constraint, a column's NOT NULL and a grantee come back under their names, blank and all.
TEST_P(TableDDL, ALeadingBlankIsPartOfEveryName) {
    // Every name starts with a blank. This covers the table, the NOT NULL constraint, the primary
    // key and its descending index, the unique constraint and the grantee.
    Build(
        {"create table \" g_low\" (ID integer constraint \" nn_low\" not null, B integer,"
         " constraint \" pk_low\" primary key (ID) using descending index \" ix_pk_low\","
         " constraint \" uq_low\" unique (B))",
         "comment on index \" ix_pk_low\" is 'x'", "grant select on \" g_low\" to \" ana\""});
    const auto names = [&] {
        // Only trailing blanks are trimmed, and the brackets make a leading one visible. Each
        // index carries its rdb$index_type (1 for descending, 0 for null) and its description.
        // Each grant carries its privilege letter. Names the server made are skipped.
        QStringList found = Observed(
                                "select list(n, '|') from (select '[' || trim(trailing from rdb$index_name) || ']'"
                                " || coalesce(rdb$index_type, 0) || coalesce(rdb$description, '') as n"
                                " from rdb$indices where rdb$relation_name = ' g_low'"
                                " and rdb$index_name not starting 'RDB$' union all"
                                " select '[' || trim(trailing from rdb$constraint_name) || ']'"
                                " from rdb$relation_constraints where rdb$relation_name = ' g_low'"
                                " and rdb$constraint_name not starting 'INTEG_' union all"
                                " select '[' || trim(trailing from rdb$user) || ']' || trim(rdb$privilege)"
                                " from rdb$user_privileges where rdb$relation_name = ' g_low'"
                                " and rdb$user <> 'SYSDBA')")
                                .split('|');
        // Sorted, because the order of list() is not fixed.
        found.sort();
        return found;
    };
    const QStringList before = names();
    // "[ ix_pk_low]1x" is the descending primary key index with its description "x". "[ uq_low]0"
    // is the unique constraint's ascending index.
    EXPECT_EQ(before, QStringList({"[ ana]S", "[ ix_pk_low]1x", "[ nn_low]", "[ pk_low]", "[ uq_low]", "[ uq_low]0"}));

    Run(R::RecreateScript(Dialect(), " g_low", RecreateTableDefinitions::LoadDefinitions(FDm, " g_low"),
                          RecreateTableDefinitions::LoadExtras(FDm, " g_low")));
    EXPECT_EQ(names(), before);
}

// The pages' catalog rows come back typed, one reader for each select: names in both letter cases and
// beyond ASCII, sources as the server keeps them, the numbers a column leaves null.
TEST_P(TableDDL, ThePagesCatalogRowsReadTyped) {
    // A test of the page readers. The names are non-ASCII and mixed case, NOME has a character
    // set, a collation and a default, and there is an array, a domain column and a computed
    // column.
    Build({"create domain \"Domínio Ç\" as varchar(5) character set UTF8",
           "create table \"Tabela Ação\" (\"Código\" integer not null, NOME varchar(20) character set WIN1252"
           " default 'Não' collate WIN_PTBR, \"Matriz\" integer[1:2,0:3], DC \"Domínio Ç\","
           " CALC computed by (upper(NOME)))",
           "grant select, update on \"Tabela Ação\" to \"João\"", "grant insert on \"Tabela Ação\" to BIA"});
    namespace S = TablePageStatements;
    QStringList columns;
    QList<QPair<int, int>> bounds;
    QList<S::TStoredColumn> read;
    // Each catalog row becomes one TStoredColumn through the page's own reader.
    FDm.ForEachRow(S::Columns("Tabela Ação"), [&](TExtractRows& row) { read << S::ReadColumn(row); });
    for (const S::TStoredColumn& c : read) {
        // The numbers by their names.
        const QString charSet = c.CharSetId ? FDm.ExecutaQuery(S::CharacterSetName(*c.CharSetId)).trimmed() : "";
        const QString collation =
            c.CollationId ? FDm.ExecutaQuery(S::CollationName(c.CharSetId.value_or(-1), *c.CollationId)).trimmed() : "";
        columns << QStringList{QString::number(c.Position),
                               c.Name,
                               c.FieldSource.startsWith("RDB$") ? "" : c.FieldSource,
                               S::TypeText(c.Type),
                               c.NotNull ? "not null" : "",
                               c.DefaultSource,
                               c.ComputedSource,
                               charSet,
                               collation}
                       .join(" | ");
        // Only Matriz is an array, so only its bounds are read, one pair per dimension.
        if (c.Name == "Matriz")
            FDm.ForEachRow(S::ColumnDimensions(c.FieldSource), [&](TExtractRows& d) { bounds << S::ReadDimension(d); });
    }
    // CALC reads back as VARCHAR(20) in WIN1252, as NOME is, with its source in parentheses as the
    // server keeps it.
    EXPECT_EQ(columns.join("\n"), QStringList({"0 | Código |  | INTEGER | not null |  |  |  | ",
                                               "1 | NOME |  | VARCHAR(20) |  | default 'Não' |  | WIN1252 | WIN_PTBR",
                                               "2 | Matriz |  | INTEGER |  |  |  |  | ",
                                               "3 | DC | Domínio Ç | VARCHAR(5) |  |  |  | UTF8 | ",
                                               "4 | CALC |  | VARCHAR(20) |  |  | (upper(NOME)) | WIN1252 | "})
                                      .join("\n"));
    EXPECT_EQ(bounds, (QList<QPair<int, int>>{{1, 2}, {0, 3}}));

    QStringList grants;
    FDm.ForEachRow(S::Grants("Tabela Ação"), [&](TExtractRows& row) {
        const QPair<QString, QString> grant = S::ReadGrant(row);
        // SYSDBA's grants are left out, so only those given to João and BIA are listed.
        if (grant.first != "SYSDBA") grants << grant.first + " " + grant.second;
    });
    EXPECT_EQ(grants.join(", "), "BIA I, João S, João U");
}

// These tests run on both engines, while the editor tests run embedded only.
INSTANTIATE_TEST_SUITE_P(Engines, TableDDL, ::testing::Values(Engine::Embedded, Engine::Server), EngineName);
