// The create and recreate forms' DDL from column rows: exact texts, the editor's composing and
// splitting of a row, the catalog's facts made rows, the question and the recreate script.
#include <gtest/gtest.h>

#include "CreateTableStatements.h"
#include "QtPrinters.h"
#include "RecreateTableStatements.h"

namespace C = CreateTableStatements;
namespace R = RecreateTableStatements;
using C::TColumnRow;

namespace {

// The "no" value of the choice cells, whose "yes" is "SIM"; it is held in UTF-8 because of the
// accented letter.
const QString NAO = QString::fromUtf8("NÃO");

// A row as the editor adds it: the cells given, the choices at their starting values.
TColumnRow Row(const QString& name, const QString& type, const QString& pk = NAO) {
    // A key row starts not null and unique, and any other row starts nullable and not unique; for
    // example, Row("ID", "INTEGER", "SIM") gives Null NAO and Unique SIM.
    TColumnRow row;
    row.Name = name;
    row.Type = type;
    row.PrimaryKey = pk;
    row.Null = pk == "SIM" ? NAO : "SIM";
    row.Unique = pk == "SIM" ? "SIM" : NAO;
    return row;
}

// Takes the row by value, applies the change and returns the copy, so each case stays a single
// expression.
TColumnRow With(TColumnRow row, const std::function<void(TColumnRow&)>& change) {
    change(row);
    return row;
}

// Sets only the name, field source and type name; every other catalog field keeps its default.
R::TCatalogColumn Column(const QString& name, const QString& fieldSource, const QString& typeName) {
    R::TCatalogColumn c;
    c.Name = name;
    c.FieldSource = fieldSource;
    c.TypeName = typeName;
    return c;
}

}  // namespace

// Each column line except the last ends with ", ". The key is added by a separate alter after the
// create, and the script ends with commit work.
TEST(CreateTableStatements, ScriptOfAKeyAndAText) {
    const QList<TColumnRow> rows = {Row("ID", "INTEGER", "SIM"), With(Row("NOME", "VARCHAR(60)"), [](TColumnRow& r) {
                                        r.CharSet = "WIN1252";
                                        r.Collation = "WIN_PTBR";
                                    })};
    EXPECT_EQ(C::CreateScript(3, "T", rows),
              QStringList({"create table T (", "ID INTEGER not null, ",
                           "NOME VARCHAR(60) character set WIN1252 collate WIN_PTBR ", ");",
                           "alter table T add primary key (ID);", "commit work;"}));
}

// Each case is a single column, so CreateTable, which adds no key or commit lines, returns exactly
// three lines. Clause order is character set, default, not null, collate. Date and text defaults
// are quoted but numeric and blob defaults are not, DOUBLE becomes DOUBLE PRECISION, a computed
// column drops its default and null choice, and array bounds go in brackets after the type.
TEST(CreateTableStatements, ColumnLines) {
    struct Case {
        TColumnRow row;
        QString line;
    };
    const Case cases[] = {
        {With(Row("D", "DATE"), [](TColumnRow& r) { r.Default = "2024-01-01"; }), "D DATE default '2024-01-01' "},
        {With(Row("N", "INTEGER"), [](TColumnRow& r) { r.Default = "0"; }), "N INTEGER default 0 "},
        // The default holding ";" stays in its cell, and its quotes are doubled.
        {With(Row("S", "VARCHAR(10)"), [](TColumnRow& r) { r.Default = "a;b'c"; }), "S VARCHAR(10) default 'a;b''c' "},
        {Row("F", "DOUBLE"), "F DOUBLE PRECISION "},
        {With(Row("B", "BLOB SUB_TYPE TEXT SEGMENT SIZE 80"), [](TColumnRow& r) { r.Default = "x"; }),
         "B BLOB SUB_TYPE TEXT SEGMENT SIZE 80 default x "},
        // A text blob keeps its character set and collation.
        {With(Row("B", "BLOB SUB_TYPE 1 SEGMENT SIZE 80"),
              [](TColumnRow& r) {
                  r.CharSet = "WIN1252";
                  r.Collation = "WIN_PTBR";
              }),
         "B BLOB SUB_TYPE 1 SEGMENT SIZE 80 character set WIN1252 collate WIN_PTBR "},
        {With(Row("C", "COMPUTED BY"),
              [](TColumnRow& r) {
                  r.ComputedBy = "N * 2";
                  r.Null = NAO;
                  r.Default = "1";
              }),
         "C computed by (N * 2) "},
        {With(Row("A", "INTEGER"), [](TColumnRow& r) { r.Array = "0:9"; }), "A INTEGER[0:9] "},
        {With(Row("M", "INTEGER"), [](TColumnRow& r) { r.Array = "1:2,0:3"; }), "M INTEGER[1:2,0:3] "},
        {With(Row("K", "CHAR(3)"),
              [](TColumnRow& r) {
                  r.CharSet = "UTF8";
                  r.Default = "ab";
                  r.Null = NAO;
                  r.Collation = "UNICODE_CI";
              }),
         "K CHAR(3) character set UTF8 default 'ab' not null collate UNICODE_CI "},
        // Read from the catalog: an expression stays an expression.
        {With(Row("W", "TIMESTAMP"),
              [](TColumnRow& r) {
                  r.Default = "CURRENT_TIMESTAMP";
                  r.DefaultAsWritten = true;
              }),
         "W TIMESTAMP default CURRENT_TIMESTAMP "},
        // Names pass the identifier rule.
        {Row("Misto", "INTEGER"), "\"Misto\" INTEGER "},
        {Row("ORDER", "INTEGER"), "\"ORDER\" INTEGER "},
    };
    for (const Case& c : cases)
        EXPECT_EQ(C::CreateTable(3, "T", {c.row}), QStringList({"create table T (", c.line, ");"}))
            << c.row.Name.toStdString();
}

TEST(CreateTableStatements, KeysUniquesAndForeignKeys) {
    struct Case {
        const char* what;
        QList<TColumnRow> rows;
        QStringList script;
    };
    // Sets the referenced table, column and an optional constraint name on a copy of the row.
    const auto ref = [](TColumnRow row, const QString& table, const QString& column, const QString& fk = {}) {
        row.ReferencedTable = table;
        row.ReferencedColumn = column;
        row.ForeignKeyConstraint = fk;
        return row;
    };
    // Marks the copy unique and not null, as the editor does for a unique column.
    const auto unique = [](TColumnRow row, const QString& constraint = {}) {
        row.Unique = "SIM";
        row.Null = NAO;
        row.UniqueConstraint = constraint;
        return row;
    };
    const QString long40 = QString(40, 'X');
    // References to one table are grouped case-insensitively, so R and r give one key. Table names
    // must match whole, so R and RR stay apart. A reference with no referenced column writes
    // nothing. A unique column that also references is left out of the inline unique clause.
    // Columns sharing a catalog unique constraint give one clause, and reference names are cut to
    // 31 characters.
    const Case cases[] = {
        {"no key column: no key statement",
         {Row("A", "INTEGER")},
         {"create table T (", "A INTEGER ", ");", "commit work;"}},
        {"two key columns",
         {Row("A", "INTEGER", "SIM"), Row("B", "INTEGER", "SIM")},
         {"create table T (", "A INTEGER not null, ", "B INTEGER not null ", ");",
          "alter table T add primary key (A, B);", "commit work;"}},
        {"two references to one table give one key in grid order",
         {ref(Row("A", "INTEGER"), "R", "X"), Row("N", "INTEGER"), ref(Row("B", "INTEGER"), "r", "Y")},
         {"create table T (", "A INTEGER, ", "N INTEGER, ", "B INTEGER ", ");",
          "alter table T add foreign key (A,B) references R(X,Y);", "commit work;"}},
        {"tables whose names hold one another stay apart",
         {ref(Row("A", "INTEGER"), "R", "X"), ref(Row("B", "INTEGER"), "RR", "X")},
         {"create table T (", "A INTEGER, ", "B INTEGER ", ");", "alter table T add foreign key (A) references R(X);",
          "alter table T add foreign key (B) references RR(X);", "commit work;"}},
        {"a single pair without referenced column",
         {ref(Row("A", "INTEGER"), "R", "")},
         {"create table T (", "A INTEGER ", ");", "commit work;"}},
        {"unique columns, one of them referencing",
         {unique(Row("A", "INTEGER")), ref(unique(Row("B", "INTEGER")), "R", "X")},
         {"create table T (", "A INTEGER not null, ", "B INTEGER not null, ", "unique (A) ", ");",
          "alter table T add foreign key (B) references R(X);", "commit work;"}},
        {"keys read from the catalog stay whole",
         {ref(unique(Row("A", "INTEGER"), "UQ"), "R", "X", "FK1"),
          ref(unique(Row("B", "INTEGER"), "UQ"), "R", "X", "FK2")},
         {"create table T (", "A INTEGER not null, ", "B INTEGER not null, ", "unique (A,B) ", ");",
          "alter table T add foreign key (A) references R(X);", "alter table T add foreign key (B) references R(X);",
          "commit work;"}},
        {"names of a reference cut to 31 characters",
         {ref(Row("A", "INTEGER"), long40, long40)},
         {"create table T (", "A INTEGER ", ");",
          "alter table T add foreign key (A) references " + long40.left(31) + "(" + long40.left(31) + ");",
          "commit work;"}},
        {"quoted names",
         {ref(Row("Id", "INTEGER", "SIM"), "Pai", "Id")},
         {"create table \"Filha\" (", "\"Id\" INTEGER not null ", ");",
          "alter table \"Filha\" add primary key (\"Id\");",
          "alter table \"Filha\" add foreign key (\"Id\") references \"Pai\"(\"Id\");", "commit work;"}},
    };
    for (const Case& c : cases) {
        // Takes the table name from the expected first line, so only the quoted-names case runs on
        // the mixed-case table Filha.
        const QString table = c.script.first().contains("Filha") ? "Filha" : "T";
        EXPECT_EQ(C::CreateScript(3, table, c.rows), c.script) << c.what;
    }
}

TEST(CreateTableStatements, EditorToRowAndBack) {
    struct Case {
        C::TColumnEditor editor;
        QString type, array, null;
        C::TColumnEditor back;  // what a double click brings back
    };
    // Builds an editor for column C with nullable, non-key, non-unique choices and the type cells
    // given.
    const auto editor = [](const QString& type, const QString& size, const QString& scale, const QString& subType,
                           const QString& segment) {
        C::TColumnEditor e;
        e.Name = "C";
        e.Type = type;
        e.Size = size;
        e.Scale = scale;
        e.SubType = subType;
        e.Segment = segment;
        e.PrimaryKey = NAO;
        e.Null = "SIM";
        e.Unique = NAO;
        return e;
    };
    const auto withDimensions = [](C::TColumnEditor e, const QString& d1, const QString& d2) {
        e.Dimension1 = d1;
        e.Dimension2 = d2;
        return e;
    };
    const auto withKey = [](C::TColumnEditor e, const QString& pk, const QString& unique) {
        e.PrimaryKey = pk;
        e.Unique = unique;
        return e;
    };
    const auto withNull = [](C::TColumnEditor e, const QString& null) {
        e.Null = null;
        return e;
    };
    // The type is trimmed, and size and scale apply only to types that take them. Blob sub type 1
    // becomes TEXT, 0 stays numeric, and 2 gives plain BLOB with its cells cleared on the way
    // back. Dimensions are trimmed and joined with ",", and a lone second dimension comes back as
    // the first. A key or unique choice of "sim" forces not null and comes back upper-cased.
    const Case cases[] = {
        {editor(" VARCHAR ", "20", "0", "1", "80"), "VARCHAR(20)", "", "SIM", editor("VARCHAR", "20", "0", "", "")},
        {editor("NUMERIC", "9", "2", "1", "80"), "NUMERIC(9,2)", "", "SIM", editor("NUMERIC", "9", "2", "", "")},
        {editor("BLOB", "15", "0", "1", "80"), "BLOB SUB_TYPE TEXT SEGMENT SIZE 80", "", "SIM",
         editor("BLOB", "", "", "1", "80")},
        {editor("BLOB", "15", "0", "0", "512"), "BLOB SUB_TYPE 0 SEGMENT SIZE 512", "", "SIM",
         editor("BLOB", "", "", "0", "512")},
        {editor("BLOB", "15", "0", "2", "80"), "BLOB", "", "SIM", editor("BLOB", "", "", "", "")},
        {editor("DOUBLE", "15", "0", "1", "80"), "DOUBLE", "", "SIM", editor("DOUBLE", "", "", "", "")},
        {withDimensions(editor("INTEGER", "", "", "", ""), " 3 ", " 4 "), "INTEGER", "3,4", "SIM",
         withDimensions(editor("INTEGER", "", "", "", ""), "3", "4")},
        {withDimensions(editor("INTEGER", "", "", "", ""), "", "0:4"), "INTEGER", "0:4", "SIM",
         withDimensions(editor("INTEGER", "", "", "", ""), "0:4", "")},
        // A key or unique column is not null; the choices come back upper-cased.
        {withKey(editor("INTEGER", "", "", "", ""), "sim", ""), "INTEGER", "", NAO,
         withNull(withKey(editor("INTEGER", "", "", "", ""), "SIM", ""), NAO)},
        {withKey(editor("INTEGER", "", "", "", ""), NAO, "sim"), "INTEGER", "", NAO,
         withNull(withKey(editor("INTEGER", "", "", "", ""), NAO, "SIM"), NAO)},
    };
    for (const Case& c : cases) {
        const TColumnRow row = C::RowFromEditor(c.editor);
        EXPECT_EQ(row.Type, c.type) << c.editor.Type.toStdString();
        EXPECT_EQ(row.Array, c.array) << c.type.toStdString();
        EXPECT_EQ(row.Null, c.null) << c.type.toStdString();
        // EditorFromRow must rebuild exactly the editor that a double click on the row would show.
        EXPECT_EQ(C::EditorFromRow(row), c.back) << c.type.toStdString();
    }
}

TEST(RecreateTableStatements, CatalogColumnsBecomeRows) {
    // LONG maps to INTEGER, and VARYING with length 60 to VARCHAR(60). A NotNull key column reads
    // as not null and unique, while a nullable catalog column gets an empty Null cell, not "SIM".
    R::TCatalogColumn id = Column("ID", "RDB$1", "LONG");
    id.NotNull = true;
    R::TCatalogColumn nome = Column("NOME", "RDB$2", "VARYING");
    nome.Length = 60;
    nome.CharSet = "WIN1252";
    nome.Collation = "WIN_PTBR";
    // The DEFAULT keyword is stripped in any case. A plain text default is unquoted with its
    // doubled quote undone, giving it's;x, and is not marked as written.
    nome.DefaultSource = "DEFAULT 'it''s;x'";
    R::TCatalogColumn when = Column("QUANDO", "RDB$3", "TIMESTAMP");
    when.DefaultSource = "default CURRENT_TIMESTAMP";
    // D_NOME is not a system field name, so the row's type is the domain itself. The column's
    // character set is dropped, and its default keeps its quotes as written.
    R::TCatalogColumn dom = Column("D", "D_NOME", "VARYING");
    dom.CharSet = "UTF8";
    dom.DefaultSource = "DEFAULT 'x'";
    R::TCatalogColumn calc = Column("C", "RDB$4", "LONG");
    // The outer parentheses go only when they pair, so "(ID * 2)" becomes "ID * 2" but "(ID) +
    // (1)" stays whole.
    calc.ComputedSource = "(ID * 2)";
    R::TCatalogColumn calc2 = Column("C2", "RDB$5", "LONG");
    calc2.ComputedSource = "(ID) + (1)";
    R::TCatalogColumn arr = Column("A", "RDB$6", "LONG");
    // Each dimension becomes lower:upper, and dimensions are joined with ",", giving "0:9,1:3".
    arr.Bounds = {{0, 9}, {1, 3}};
    // INT64 with sub type 1, precision 18 and scale -2 becomes NUMERIC(18,2), and its numeric
    // default 0 is kept as written.
    R::TCatalogColumn num = Column("V", "RDB$7", "INT64");
    num.Precision = 18;
    num.Scale = -2;
    num.SubType = 1;
    num.DefaultSource = "DEFAULT 0";
    R::TCatalogColumn text = Column("TX", "RDB$8", "BLOB");
    text.SubType = 1;
    text.SegmentLength = 80;
    text.CharSet = "WIN1252";
    // The keys fill the key, unique and reference cells and their constraint names: NOME is in
    // both FK_A and UQ_T, and V in UQ_T.
    const QList<R::TCatalogKey> keys = {
        {"FK_A", "FOREIGN KEY", "NOME", "R", "X"},
        {"PK_T", "PRIMARY KEY", "ID", "", ""},
        {"UQ_T", "UNIQUE", "NOME", "", ""},
        {"UQ_T", "UNIQUE", "V", "", ""},
    };
    const QList<TColumnRow> rows = R::ColumnRows(3, {id, nome, when, dom, calc, calc2, arr, num, text}, keys);
    ASSERT_EQ(rows.size(), 9);
    // Flattens every cell into one list, so a single comparison per row shows every difference.
    const auto cells = [](const TColumnRow& r) {
        return QStringList{r.Name,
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
                           r.UniqueConstraint,
                           r.ForeignKeyConstraint,
                           r.DefaultAsWritten ? "as written" : ""};
    };
    const QList<QStringList> expected = {
        {"ID", "INTEGER", "", "", "SIM", NAO, "", "SIM", "", "", "", "", "", "", ""},
        {"NOME", "VARCHAR(60)", "WIN1252", "WIN_PTBR", NAO, "", "it's;x", "SIM", "", "", "R", "X", "UQ_T", "FK_A", ""},
        {"QUANDO", "TIMESTAMP", "", "", NAO, "", "CURRENT_TIMESTAMP", NAO, "", "", "", "", "", "", "as written"},
        {"D", "D_NOME", "", "", NAO, "", "'x'", NAO, "", "", "", "", "", "", "as written"},
        {"C", "COMPUTED BY", "", "", NAO, "", "", NAO, "", "ID * 2", "", "", "", "", ""},
        {"C2", "COMPUTED BY", "", "", NAO, "", "", NAO, "", "(ID) + (1)", "", "", "", "", ""},
        {"A", "INTEGER", "", "", NAO, "", "", NAO, "0:9,1:3", "", "", "", "", "", ""},
        {"V", "NUMERIC(18,2)", "", "", NAO, "", "0", "SIM", "", "", "", "", "UQ_T", "", "as written"},
        {"TX", "BLOB SUB_TYPE 1 SEGMENT SIZE 80", "WIN1252", "", NAO, "", "", NAO, "", "", "", "", "", "", ""},
    };
    for (qsizetype i = 0; i < rows.size(); ++i) EXPECT_EQ(cells(rows[i]), expected[i]) << i;
}

// With a key constraint name, the script first drops that constraint, then the table, then repeats
// the create script. A Null cell of "" writes no null clause.
TEST(RecreateTableStatements, ScriptOfAKeyAndAText) {
    const QList<TColumnRow> rows = {Row("ID", "INTEGER", "SIM"), With(Row("NOME", "VARCHAR(60)"), [](TColumnRow& r) {
                                        r.CharSet = "WIN1252";
                                        r.Collation = "WIN_PTBR";
                                        r.Null = "";
                                    })};
    R::TTableExtras extras;
    extras.PrimaryKeyConstraint = "PK_T";
    EXPECT_EQ(R::RecreateScript(3, "T", rows, extras),
              QStringList({"alter table T drop constraint PK_T;", "drop table T;", "create table T (",
                           "ID INTEGER not null, ", "NOME VARCHAR(60) character set WIN1252 collate WIN_PTBR ", ");",
                           "alter table T add primary key (ID);", "commit work;"}));
    // Without a key constraint the first line is empty.
    extras.PrimaryKeyConstraint.clear();
    // The empty line keeps each later line in the same place whether or not a key constraint
    // exists.
    EXPECT_EQ(R::RecreateScript(3, "T", rows, extras).first(), "");
}

TEST(RecreateTableStatements, ScriptBringsBackWhatTheDropRemoves) {
    R::TTableExtras extras;
    // Each extra is split at "\r\n" into lines of its own, so a leading or trailing break becomes
    // an empty line, as in the index header.
    extras.IndexDDL = {"\r\n/* Index definitions for T */\r\n", "CREATE INDEX IX_T ON T(NOME);"};
    extras.CheckDDL = {"ALTER TABLE T ADD", "\tCONSTRAINT CK_T ", "check (ID > 0);\r\n"};
    extras.GrantDDL = {"GRANT SELECT ON T TO ANA;"};
    // As the expected list shows, the "COMMIT WORK ^" line is left out of the trigger block.
    extras.TriggerDDL = {"",
                         "SET TERM ^ ;\r\n",
                         "CREATE TRIGGER TG FOR T \r\nACTIVE BEFORE INSERT POSITION 0",
                         "as begin end",
                         " ^\r\n",
                         "COMMIT WORK ^",
                         "SET TERM ;^"};
    // Each description becomes a comment with its quotes doubled, and a multi-line text spans
    // several script lines. The description of GONE, which names no listed column, gives no
    // comment.
    extras.Descriptions = {{"table", "", "a 'table'"},
                           {"column", "ID", "key;\nline"},
                           {"column", "GONE", "no column any more"},
                           {"index", "IX_T", "ix"},
                           {"trigger", "TG", "tg"}};
    const QStringList script = R::RecreateScript(3, "T", {Row("ID", "INTEGER")}, extras);
    const QStringList expected = {"",
                                  "drop table T;",
                                  "create table T (",
                                  "ID INTEGER ",
                                  ");",
                                  "",
                                  "/* Index definitions for T */",
                                  "",
                                  "CREATE INDEX IX_T ON T(NOME);",
                                  "ALTER TABLE T ADD",
                                  "\tCONSTRAINT CK_T ",
                                  "check (ID > 0);",
                                  "",
                                  "GRANT SELECT ON T TO ANA;",
                                  "",
                                  "SET TERM ^ ;",
                                  "",
                                  "CREATE TRIGGER TG FOR T ",
                                  "ACTIVE BEFORE INSERT POSITION 0",
                                  "as begin end",
                                  " ^",
                                  "",
                                  "SET TERM ;^",
                                  "comment on table T is 'a ''table''';",
                                  "comment on column T.ID is 'key;",
                                  "line';",
                                  "comment on index IX_T is 'ix';",
                                  "comment on trigger TG is 'tg';",
                                  "commit work;"};
    EXPECT_EQ(script, expected);
}

TEST(RecreateTableStatements, QuestionNamesWhatIsDroppedAndMadeAgain) {
    R::TTableExtras extras;
    const QString first = QString::fromUtf8("Confirma a recriação da tabela? Os dados existentes serão perdidos!");
    const QString table =
        QString::fromUtf8("A tabela T será eliminada e criada de novo com as colunas e as chaves da lista, e com ela:");
    // With no extras the question ends after the table sentence, without a trailing line break.
    EXPECT_EQ(R::RecreateQuestion("T", extras), first + "\n\n" + table);
    extras.PrimaryKeyConstraint = "PK_T";
    extras.Indices = {"IX_A", "IX_B"};
    extras.Checks = {"CK_T"};
    extras.Triggers = {"TG_T"};
    extras.Grantees = {"ANA", "BIA"};
    extras.Descriptions = {{"table", "", "x"}};
    // Each extra that is present adds its own "- " line in a fixed order; any descriptions are
    // named only as a group.
    EXPECT_EQ(R::RecreateQuestion("T", extras),
              first + "\n\n" + table + "\n" +
                  QString::fromUtf8("- a chave primária PK_T\n- os índices IX_A, IX_B\n- as verificações CK_T\n"
                                    "- os gatilhos TG_T\n- as permissões de ANA, BIA\n- as descrições"));
}

// A computed column loses its outer parentheses only when they pair; parentheses inside quotes,
// Q-strings and comments are text.
TEST(RecreateTableStatements, ComputedSourcesKeepWhatTheirQuotesHold) {
    // Parentheses inside a string, a comment, a Q-string or a quoted identifier do not count
    // toward pairing. So the first two sources have no outer pair and stay whole, while the last
    // two lose theirs.
    const std::pair<QString, QString> cases[] = {
        {"(A || '(') || (B)", "(A || '(') || (B)"},
        {"(A /* ( */) + (B)", "(A /* ( */) + (B)"},
        {"(q'{)}' || A)", "q'{)}' || A"},
        {"(\"X)\" * 2)", "\"X)\" * 2"},
    };
    for (const auto& [source, expression] : cases) {
        R::TCatalogColumn calc = Column("C", "RDB$1", "VARYING");
        calc.ComputedSource = source;
        const QList<TColumnRow> rows = R::ColumnRows(3, {calc}, {});
        ASSERT_EQ(rows.size(), 1);
        // A single catalog column gives a single row, whose ComputedBy is the expression.
        EXPECT_EQ(rows[0].ComputedBy, expression) << source.toStdString();
    }
}
