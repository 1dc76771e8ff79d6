/*
 * Tests TPxoSQLParser, which takes script lines, cuts them into statements at its current
 * terminator, sorts each into a TPxoParseKind and hands it to OnParse. It reports a bad statement
 * to OnError with the line that statement starts on. A Recorder hooks both callbacks and writes
 * each event down as one string, so most tests compare lists of text. A test fills the script with
 * SetScript or Script().Add, may set the terminator, then calls Parse. INPUT pulls other files
 * into the same reading, and SetPaused stops and resumes it between statements.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "PxoSQLParser.h"
#include "QtPrinters.h"

namespace {

// The kind is used as the index, so these names must stay in TPxoParseKind's order; every expected
// event text starts with one of them.
QString KindName(TPxoParseKind kind) {
    static const char* const names[] = {"DDL",      "DML",      "SET",   "CONNECT", "DROP DATABASE", "CREATE DATABASE",
                                        "INPUT",    "UNK",      "EMPTY", "TERM",    "ERR",           "COMMIT",
                                        "ROLLBACK", "RECONNECT"};
    return names[kind];
}

// A reader whose events are written down as "KIND: text" and "error@line message: text".
struct Recorder {
    TPxoSQLParser reader;
    QStringList events;
    QList<QStringList> tokens;  // CurrentTokens at each statement handed over

    Recorder() {
        // CurrentTokens is read inside the callback, while it still holds the statement just
        // handed over.
        reader.OnParse = [this](QObject* sender, TPxoParseKind kind, const QString& text) {
            EXPECT_EQ(sender, &reader);
            events << KindName(kind) + ": " + text;
            tokens << reader.CurrentTokens();
        };
        // The line is where the statement at fault starts, as ReportsTheLineAStatementStartsOn
        // checks.
        reader.OnError = [this](QObject*, const QString& error, const QString& text, int line) {
            events << QString("error@%1 %2: %3").arg(line).arg(error, text);
        };
    }
    // Each "\n" starts a script line.
    QStringList Read(const QString& script) {
        // Splitting on "\n" alone leaves a "\r" at the end of its line, which is how the CR LF
        // case keeps its line ends.
        reader.SetScript(script.split('\n'));
        reader.Parse();
        return events;
    }
};

// A fresh Recorder per script, so no events or terminator carry over from an earlier one.
QStringList Read(const QString& script) {
    Recorder r;
    return r.Read(script);
}

struct ScriptCase {
    QString script;
    QStringList events;
};

void ExpectEvents(const ScriptCase& c) {
    EXPECT_EQ(Read(c.script), c.events) << c.script.toStdString();
}

// Writes the bytes as given, so a test controls a byte order mark and a file's encoding. A failed
// ASSERT_TRUE returns from this helper only, not from the test.
void WriteFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

}  // namespace

// After "SET TERM !! ;" a ";" is text, so the first statement ends at "!!" with its blank kept:
// "SELECT 1 FROM T; ". Leading blanks and line breaks are dropped from a statement's text, and
// empty statements such as the first ";" in ";Commit Work;" hand nothing over.
TEST(ScriptReader, CutsStatementsAtTheTerminator) {
    const ScriptCase cases[] = {
        {"SET TERM ^ ;\nCREATE PROCEDURE P AS BEGIN x; y; END^\nSET TERM ; ^",
         {"TERM: ^", "DDL: CREATE PROCEDURE P AS BEGIN x; y; END", "TERM: ;"}},
        {"SET TERM ^;\nCREATE PROCEDURE P AS\nBEGIN\n  x;\nEND^\nSET TERM ;^\nCOMMIT;",
         {"TERM: ^", "DDL: CREATE PROCEDURE P AS\nBEGIN\n  x;\nEND", "TERM: ;", "COMMIT: COMMIT"}},
        {"SET TERM !! ;\nSELECT 1 FROM T; !!SELECT 2 FROM T!!",
         {"TERM: !!", "DML: SELECT 1 FROM T; ", "DML: SELECT 2 FROM T"}},
        // A terminator of letters is the letters typed, as isql takes it: "GO" does not end a statement.
        {"set term go ;\nselect 1 from T go\nselect 2 from T GO select 3 from T go\nset term ; go",
         {"TERM: go", "DML: select 1 from T ", "DML: select 2 from T GO select 3 from T ", "TERM: ;"}},
        {"set term go;\nselect 1 from T go\nselect 2 from T GO select 3 from T go\nset term ;go",
         {"TERM: go", "DML: select 1 from T ", "DML: select 2 from T GO select 3 from T ", "TERM: ;"}},
        {"insert into T values (1); insert into T values (2);",
         {"DML: insert into T values (1)", "DML: insert into T values (2)"}},
        // The last statement needs no terminator; blank lines and empty statements hand nothing over.
        {"\n\nDELETE FROM T;;\n\nSELECT 1 FROM T", {"DML: DELETE FROM T", "DML: SELECT 1 FROM T"}},
        {"CREATE TABLE X (\n  A INT\n);", {"DDL: CREATE TABLE X (\n  A INT\n)"}},
        // The script's own line ends stay: CR LF here.
        {"CREATE TABLE X (\r\n  A INT\r\n);\r\nCOMMIT;\r\n",
         {"DDL: CREATE TABLE X (\r\n  A INT\r\n)", "COMMIT: COMMIT"}},
        {";Commit Work;", {"COMMIT: Commit Work"}},
    };
    for (const auto& c : cases) ExpectEvents(c);
}

// Quotes, quoted names and comments are read whole before a terminator is looked for. A comment
// ahead of a statement is left out of its text, one inside stays, and one after the last
// terminator hands nothing over. A single "-" or "/" starts no comment, as "a-b" and "1/2" show.
TEST(ScriptReader, QuotesAndCommentsHoldTerminators) {
    // A q-string ends at the closing bracket matching its opening one, or at the same character
    // otherwise, followed by an apostrophe. In the line-break case the delimiter is the line break
    // itself, so the text ends at the next line's apostrophe.
    const ScriptCase cases[] = {
        {"INSERT INTO T VALUES ('a;b');", {"DML: INSERT INTO T VALUES ('a;b')"}},
        {"SELECT \"x;y\" FROM T; SELECT 'it''s; ok' FROM T;",
         {"DML: SELECT \"x;y\" FROM T", "DML: SELECT 'it''s; ok' FROM T"}},
        {"SELECT 'a\nb;c' FROM T;", {"DML: SELECT 'a\nb;c' FROM T"}},
        {"/* h */ CREATE TABLE X (A INT);", {"DDL: CREATE TABLE X (A INT)"}},
        {"/* a;\n b */ /* c */\n-- d; 'e\nCOMMIT;", {"COMMIT: COMMIT"}},
        {"SELECT 1 /* a; 'b */ FROM T;", {"DML: SELECT 1 /* a; 'b */ FROM T"}},
        // "--" runs to the end of its line: its apostrophe opens nothing, its ";" cuts nothing.
        {"-- don't\nSELECT 1 FROM T;\nSELECT 2 FROM T;", {"DML: SELECT 1 FROM T", "DML: SELECT 2 FROM T"}},
        {"SELECT 1 -- a; b\nFROM T;", {"DML: SELECT 1 -- a; b\nFROM T"}},
        {"SELECT 1 FROM T; -- the end; isn't it", {"DML: SELECT 1 FROM T"}},
        {"SET TERM ^ ;\nCREATE PROCEDURE P AS BEGIN -- don't stop^\n  x;\nEND^",
         {"TERM: ^", "DDL: CREATE PROCEDURE P AS BEGIN -- don't stop^\n  x;\nEND"}},
        // Inside quotes, comment markers are text.
        {"SELECT '--x' FROM T; SELECT '/*' FROM T; SELECT 3 FROM T;",
         {"DML: SELECT '--x' FROM T", "DML: SELECT '/*' FROM T", "DML: SELECT 3 FROM T"}},
        {"SELECT a-b FROM T; SELECT 1/2 FROM T;", {"DML: SELECT a-b FROM T", "DML: SELECT 1/2 FROM T"}},
        // Q-strings hold odd apostrophes, terminators and comment markers, over lines too.
        {"SELECT q'{it's; -- x}' FROM T; SELECT 2 FROM T;",
         {"DML: SELECT q'{it's; -- x}' FROM T", "DML: SELECT 2 FROM T"}},
        {"INSERT INTO T VALUES (Q'#a'b;\n/* c#');\nCOMMIT;",
         {"DML: INSERT INTO T VALUES (Q'#a'b;\n/* c#')", "COMMIT: COMMIT"}},
        {"SET TERM ^ ;\nCREATE PROCEDURE P AS BEGIN x = q'<^'>'; END^\nSET TERM ; ^",
         {"TERM: ^", "DDL: CREATE PROCEDURE P AS BEGIN x = q'<^'>'; END", "TERM: ;"}},
        {"SELECT q'\n';\n' FROM T; COMMIT;", {"DML: SELECT q'\n';\n' FROM T", "COMMIT: COMMIT"}},
        // A quoted name holds apostrophes and doubled double quotes.
        {"create table \"A'B\"\"C\" (X int);\ncommit;", {"DDL: create table \"A'B\"\"C\" (X int)", "COMMIT: commit"}},
    };
    for (const auto& c : cases) ExpectEvents(c);
}

TEST(ScriptReader, UnterminatedCommentsAndQuotesEndTheReading) {
    const ScriptCase cases[] = {
        {"/* never closed\nCREATE TABLE X (A INT);\nDROP TABLE Y;", {"error@1 Invalid Comment: "}},
        {"SELECT 1 FROM T;\n\n/* open; */ /* again\nDELETE FROM T;",
         {"DML: SELECT 1 FROM T", "error@3 Invalid Comment: "}},
        {"SELECT 1 FROM T; SELECT 2 /* open\nFROM T; DELETE FROM T;",
         {"DML: SELECT 1 FROM T", "error@1 Invalid Comment: SELECT 2 /* open\nFROM T; DELETE FROM T;"}},
        {"INSERT INTO T VALUES ('abc);\nDELETE FROM T;",
         {"error@1 Invalid statement: INSERT INTO T VALUES ('abc);\nDELETE FROM T;"}},
        {"SET TERM \" ;\nDELETE FROM T;", {"error@1 Invalid statement: SET TERM \" ;\nDELETE FROM T;"}},
        {"SELECT 1 FROM T;\nSELECT q'{a}\n FROM T; DELETE FROM T;",
         {"DML: SELECT 1 FROM T", "error@2 Invalid statement: SELECT q'{a}\n FROM T; DELETE FROM T;"}},
    };
    for (const auto& c : cases) ExpectEvents(c);
}

// Each statement is one script line under the terminator "@", which none of them contains, so the
// whole text is one statement and must raise exactly one event.
TEST(ScriptReader, ClassifiesEveryKind) {
    struct KindCase {
        QString statement;
        QString kind;
    };
    const KindCase cases[] = {
        {"create table X (A INT)", "DDL"},
        {"DECLARE EXTERNAL FUNCTION F RETURNS INT BY VALUE ENTRY_POINT 'f' MODULE_NAME 'm'", "DDL"},
        {"ALTER TABLE X ADD B INT", "DDL"},
        {"GRANT SELECT ON X TO PUBLIC", "DDL"},
        {"REVOKE SELECT ON X FROM PUBLIC", "DDL"},
        {"DROP TABLE X", "DDL"},
        {"SET GENERATOR G TO 5", "DDL"},
        {"CREATE\n TABLE X (A INT)", "DDL"},  // the line break rides on "CREATE", the blank splits
        {"insert into T values (1)", "DML"},
        {"DELETE FROM T", "DML"},
        {"SELECT * FROM T", "DML"},
        {"UPDATE T SET A = 1", "DML"},
        {"EXECUTE PROCEDURE P", "DML"},
        // Data statements decided by their first keywords, whatever stands between those.
        {"UPDATE OR INSERT INTO T (A) VALUES (1) MATCHING (A)", "DML"},
        {"MERGE INTO T USING S ON T.A = S.A WHEN MATCHED THEN DELETE", "DML"},
        {"WITH X AS (SELECT 1 A FROM RDB$DATABASE) SELECT A FROM X", "DML"},
        {"with\nrecursive X AS (SELECT 1 A FROM RDB$DATABASE) SELECT A FROM X", "DML"},
        {"SELECT\n* FROM T", "DML"},
        // Definitions, the ones the server added later among them.
        {"RECREATE TABLE Q (A INT)", "DDL"},
        {"COMMENT ON TABLE T IS 'x'", "DDL"},
        {"CREATE OR ALTER PROCEDURE P AS BEGIN END", "DDL"},
        {"ALTER SEQUENCE G RESTART WITH 1", "DDL"},
        {"SET STATISTICS INDEX IDX_A", "DDL"},
        {"CREATE\nTABLE X (A INT)", "DDL"},
        {"SET AUTODDL OFF", "SET"},
        {"SET STATISTICS ON", "SET"},
        {"set names UTF8", "SET"},
        {"SET SQL DIALECT 3", "SET"},
        // isql's own: stopping at the first error, and how it prints.
        {"SET BAIL ON", "SET"},
        {"set bail", "SET"},
        {"SET LIST ON", "SET"},
        {"SET ECHO OFF", "SET"},
        {"set count on", "SET"},
        {"SET HEADING OFF", "SET"},
        {"SET STATS ON", "SET"},
        {"SET PLAN", "SET"},
        {"SET PLANONLY ON", "SET"},
        {"SET TIME ON", "SET"},
        {"SET WIDTH NAME 20", "SET"},
        {"SET BLOB ALL", "SET"},
        {"SET ROWCOUNT 10", "SET"},
        {"SET WARNINGS OFF", "SET"},
        {"CONNECT 'x.fdb' USER 'SYSDBA'", "CONNECT"},
        {"DROP DATABASE", "DROP DATABASE"},
        {"CREATE DATABASE 'x.fdb'", "CREATE DATABASE"},
        {"create schema 'x.fdb'", "CREATE DATABASE"},
        {"SET TERM #", "TERM"},
        {"COMMIT", "COMMIT"},
        {"commit work", "COMMIT"},
        {"ROLLBACK", "ROLLBACK"},
        {"rollback\nwork", "ROLLBACK"},
        {"RECONNECT", "RECONNECT"},
        // Any other statement is the server's to judge, run as written in the script's
        // transaction: a block's ":name" are its variables, a savepoint belongs to the data.
        {"SHOW", "UNK"},
        {"EXECUTE BLOCK AS DECLARE X INT; BEGIN X = 1; END", "UNK"},
        {"execute block\nas begin end", "UNK"},
        {"EXECUTE BLOCK(A INT = 1) AS BEGIN END", "UNK"},
        {"SAVEPOINT S1", "UNK"},
        {"RELEASE SAVEPOINT S1", "UNK"},
        {"ROLLBACK TO SAVEPOINT S1", "UNK"},
        {"rollback work to S1", "UNK"},
        {"SET TRANSACTION READ COMMITTED", "UNK"},
        {"SET ROLE R", "UNK"},
        {"SET TIME ZONE 'UTC'", "UNK"},
        // The script's own commands in the wrong form.
        {"SET AUTODDL", "ERR"},
        {"SET AUTODDL ON OFF", "ERR"},
        {"SET STATISTICS", "ERR"},
        {"SET NAMES", "ERR"},
        {"SET SQL 3", "ERR"},
        {"SET SQL DIALECT", "ERR"},
        {"SET SQL VERSION 3", "ERR"},
        {"SET TERM", "ERR"},
        {"SET BAIL ON OFF", "ERR"},
        {"SET TERM ^ ;", "ERR"},  // ";" is the terminator: four tokens would need another one
    };
    for (const auto& c : cases) {
        Recorder r;
        r.reader.SetTerminator("@");
        r.reader.Script().Add(c.statement);  // one line, line breaks and all
        r.reader.Parse();
        ASSERT_EQ(r.events.size(), 1) << c.statement.toStdString();
        const QString& event = r.events.first();
        // An error event starts with "error"; any other begins with its kind's name before the
        // first colon.
        const QString kind = event.startsWith("error") ? "ERR" : event.section(':', 0, 0);
        EXPECT_EQ(kind, c.kind) << c.statement.toStdString();
        if (kind == "ERR") {
            EXPECT_EQ(event, "error@1 Invalid statement: " + c.statement);
        }
    }
}

// SET events carry the words after SET; CONNECT and CREATE DATABASE carry the whole statement. In
// "SET AUTODDL on;" the last token touches the terminator and becomes ON. "win1252" has its ";" on
// the next line and the final "autoddl off" has none, so both keep their case.
TEST(ScriptReader, HandsOverSetCommandsAndTokens) {
    Recorder r;
    r.Read(
        "SET AUTODDL on;\nSET SQL DIALECT 1;\nSET NAMES win1252\n;\n"
        "CONNECT 'x.fdb' USER 'SYSDBA' PASSWORD 'pw' ROLE r;\n"
        "CREATE DATABASE 'it''s.fdb' PAGE_SIZE 8192;\nset autoddl off");
    EXPECT_EQ(r.events,
              QStringList({"SET: AUTODDL ON", "SET: SQL DIALECT 1", "SET: NAMES win1252",
                           "CONNECT: CONNECT 'x.fdb' USER 'SYSDBA' PASSWORD 'pw' ROLE r",
                           "CREATE DATABASE: CREATE DATABASE 'it''s.fdb' PAGE_SIZE 8192", "SET: autoddl off"}));
    ASSERT_EQ(r.tokens.size(), 6);
    // Only the token that ends at the terminator is upper-cased.
    EXPECT_EQ(r.tokens[0], QStringList({"SET", "AUTODDL", "ON"}));
    EXPECT_EQ(r.tokens[2], QStringList({"SET", "NAMES", "win1252"}));
    EXPECT_EQ(r.tokens[3], QStringList({"CONNECT", "'x.fdb'", "USER", "'SYSDBA'", "PASSWORD", "'pw'", "ROLE", "R"}));
    // Doubled quotes keep a quoted name in one token.
    EXPECT_EQ(r.tokens[4], QStringList({"CREATE", "DATABASE", "'it''s.fdb'", "PAGE_SIZE", "8192"}));
    // UnquoteScriptText drops the enclosing apostrophes and halves the doubled one inside.
    EXPECT_EQ(UnquoteScriptText(r.tokens[4][2]), "it's.fdb");
}

// Only text of at least two characters that starts and ends with the same quote is unquoted, so
// "'a\"" and a lone "'" come back unchanged. Only doubles of the enclosing quote are halved, so
// "'a''''b'" gives a''b.
TEST(ScriptReader, UnquotesNames) {
    const std::pair<QString, QString> cases[] = {
        {"'a.fdb'", "a.fdb"},
        {"\"a.fdb\"", "a.fdb"},
        {"'it''s'", "it's"},
        {"\"say \"\"hi\"\"\"", "say \"hi\""},
        {"'a''''b'", "a''b"},
        {"''", ""},
        {"plain", "plain"},
        {"'a\"", "'a\""},
        {"\"it''s\"", "it''s"},  // only the enclosing quote is undoubled
        {"'", "'"},
    };
    for (const auto& [in, out] : cases) EXPECT_EQ(UnquoteScriptText(in), out) << in.toStdString();
}

TEST(ScriptReader, ReportsTheLineAStatementStartsOn) {
    EXPECT_EQ(Read("SELECT 1 FROM T;\n\n  SET AUTODDL;  SET NAMES;\n\nSHOW\n\n  ;SET TERM;"),
              QStringList({"DML: SELECT 1 FROM T", "error@3 Invalid statement: SET AUTODDL",
                           "error@3 Invalid statement: SET NAMES", "UNK: SHOW\n\n  ",
                           "error@7 Invalid statement: SET TERM"}));
}

// INPUT takes a path in apostrophes, in double quotes or bare, and keeps its letter case. The
// named file's statements are handed over in its place, before the rest of the including script.
TEST(ScriptReader, ReadsInputFilesWhereTheyAreNamed) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString base = dir.path();
    WriteFile(base + "/b.sql", "CREATE TABLE B (A INT);\r\nINSERT INTO B VALUES (1);\r\n");
    // Outer.sql includes c.sql between its own two statements, so c's statement lands between a1
    // and a2.
    WriteFile(base + "/Outer.sql", "SELECT 'a1' FROM T;\nINPUT '" + base.toUtf8() + "/c.sql'; SELECT 'a2' FROM T;\n");
    WriteFile(base + "/c.sql", "SELECT 'c' FROM T;");
    // A leading byte order mark makes the file read as UTF-8; the next file has none, and its
    // bytes are read as Windows-1252.
    WriteFile(base + "/it's.sql", "\xEF\xBB\xBFSELECT 'utf8 ação' FROM T;");  // with a byte order mark
    WriteFile(base + "/ansi.sql", "SELECT 'ansi a\xE7\xE3o' FROM T;");        // Windows-1252

    // An apostrophe in a quoted path is doubled, as "it''s.sql", and unquoted before the file is
    // opened.
    const ScriptCase cases[] = {
        {"INPUT '" + base + "/b.sql'; select 2 from rdb$database;",
         {"DDL: CREATE TABLE B (A INT)", "DML: INSERT INTO B VALUES (1)", "DML: select 2 from rdb$database"}},
        // Unquoted and mixed-case; the rest of the including file comes after the included one.
        {"INPUT " + base + "/Outer.sql;\nSELECT 's' FROM T;",
         {"DML: SELECT 'a1' FROM T", "DML: SELECT 'c' FROM T", "DML: SELECT 'a2' FROM T", "DML: SELECT 's' FROM T"}},
        {"INPUT \"" + base + "/c.sql\"; INPUT '" + base + "/c.sql';",
         {"DML: SELECT 'c' FROM T", "DML: SELECT 'c' FROM T"}},
        {"INPUT '" + base + "/it''s.sql';\nINPUT '" + base + "/ansi.sql';",
         {"DML: SELECT 'utf8 ação' FROM T", "DML: SELECT 'ansi ação' FROM T"}},
    };
    for (const auto& c : cases) ExpectEvents(c);
}

// A missing file is reported on OnError, as is a file already being read, whether directly as
// self.sql or through a.sql and b.sql. In each case reading goes on with the next statement.
TEST(ScriptReader, ReportsInputFilesThatCannotBeRead) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString self = dir.path() + "/self.sql";
    WriteFile(self, "SELECT 1 FROM T;\nINPUT '" + self.toUtf8() + "';\nSELECT 2 FROM T;");
    const QString a = dir.path() + "/a.sql";
    const QString b = dir.path() + "/b.sql";
    WriteFile(a, "INPUT '" + b.toUtf8() + "';");
    WriteFile(b, "SELECT 'b' FROM T; INPUT '" + a.toUtf8() + "';");

    // Without an owner that pauses, reading goes on after the report.
    QStringList events = Read("INPUT '" + dir.path() + "/none.sql';\nCOMMIT;");
    ASSERT_EQ(events.size(), 2);
    // Only the start and end of the message are fixed here; the part between them is not checked.
    EXPECT_TRUE(events[0].startsWith("error@1 Cannot open file \"" + dir.path() + "/none.sql\". "))
        << events[0].toStdString();
    EXPECT_TRUE(events[0].endsWith(": INPUT '" + dir.path() + "/none.sql'")) << events[0].toStdString();
    EXPECT_EQ(events[1], "COMMIT: COMMIT");

    events = Read("INPUT '" + self + "';");
    EXPECT_EQ(events,
              QStringList({"DML: SELECT 1 FROM T",
                           "error@1 Cannot read file \"" + self + "\": it is already being read: INPUT '" + self + "'",
                           "DML: SELECT 2 FROM T"}));
    events = Read("INPUT '" + a + "';");
    EXPECT_EQ(events, QStringList({"DML: SELECT 'b' FROM T", "error@1 Cannot read file \"" + a +
                                                                 "\": it is already being read: INPUT '" + a + "'"}));
}

// SetPaused(true) inside OnParse stops the reading after that statement, and Parse returns;
// SetPaused(false) resumes it within that same call. Pausing and resuming within one handler lets
// the loop go on. An exception from a handler leaves SetPaused(false) with the reader still
// paused, so the next SetPaused(false) goes on with SELECT 5.
TEST(ScriptReader, PausesAndResumesBetweenStatements) {
    Recorder r;
    // This handler replaces the Recorder's, so events hold the bare statement text.
    r.reader.OnParse = [&](QObject*, TPxoParseKind, const QString& text) {
        r.events << text;
        if (text == "SELECT 2 FROM T") r.reader.SetPaused(true);
        if (text == "SELECT 3 FROM T") {  // resumed from inside a handler: the same loop goes on
            r.reader.SetPaused(true);
            r.reader.SetPaused(false);
        }
        if (text == "SELECT 4 FROM T") {
            r.reader.SetPaused(true);
            throw std::runtime_error("stop");
        }
    };
    r.reader.SetScript({"SELECT 1 FROM T; SELECT 2 FROM T; SELECT 3 FROM T;", "SELECT 4 FROM T;", "SELECT 5 FROM T;"});
    r.reader.Parse();
    EXPECT_EQ(r.events, QStringList({"SELECT 1 FROM T", "SELECT 2 FROM T"}));
    EXPECT_TRUE(r.reader.Paused());
    // Resuming reads SELECT 3 and SELECT 4, whose handler pauses and throws, so four events are
    // recorded.
    EXPECT_THROW(r.reader.SetPaused(false), std::runtime_error);
    EXPECT_EQ(r.events.size(), 4);
    EXPECT_TRUE(r.reader.Paused());
    r.reader.SetPaused(false);
    EXPECT_EQ(r.events, QStringList({"SELECT 1 FROM T", "SELECT 2 FROM T", "SELECT 3 FROM T", "SELECT 4 FROM T",
                                     "SELECT 5 FROM T"}));
    EXPECT_FALSE(r.reader.Paused());
}
