/*
 * Runs scripts through a TPxoScript bound to a Firebird test database and checks what each run
 * leaves behind: the rows of T, the system tables seen from a second attachment, the runner's
 * pause state and the events its handlers received. SetUp creates table T (ID integer, S
 * varchar(20)) and binds the runner to the fixture's database and transaction. Ids reads inside
 * that same transaction, so it sees uncommitted work. CountSeenFromOutside opens a separate
 * attachment, so it sees only what was committed. Several tests rebind the runner's dataset,
 * transaction or database and put the fixture's objects back before the test ends.
 */
#include <gtest/gtest.h>

#include <QFile>

#include "FbFixture.h"
#include "Pxo.h"
#include "PxoDataSet.h"
#include "PxoScript.h"
#include "PxoXSQLDA.h"

class ScriptRunner : public FbDatabaseTest {
protected:
    // The base SetUp must run first so that FDatabase and FTransaction exist before the runner is
    // bound to them.
    void SetUp() override {
        FbDatabaseTest::SetUp();
        OpenWith({"create table T (ID integer, S varchar(20))"});
        FRunner.SetDatabase(FDatabase.get());
        FRunner.SetTransaction(FTransaction.get());
    }
    // Each "\n" starts a script line.
    void Run(const QString& script) {
        FRunner.SetScript(script.split('\n'));
        FRunner.ExecuteScript();
    }
    // The IDs of T in the script's transaction, in ID order.
    QList<qint64> Ids() {
        QList<qint64> ids;
        TPxoSQL q;
        q.SetDatabase(FDatabase.get());
        q.SetTransaction(FTransaction.get());
        q.SetSQL("select ID from T order by ID");
        // Ordering by ID makes the returned list comparable with an expected list no matter what
        // order the rows were inserted in.
        for (q.ExecQuery(); !q.Eof(); q.Next()) ids << q.Fields(0).AsInt64();
        q.Close();
        return ids;
    }
    qint64 CountSeenFromOutside(const QString& sql) {
        // A second attachment cannot see the script transaction's uncommitted rows or definitions,
        // so a count here shows only committed state.
        auto other = fbtest::Attach(FDatabasePath);
        const qint64 n = fbtest::QueryInteger(*other.tr, sql);
        // The read transaction is committed before the attachment is released, so each call ends
        // with nothing left open on it.
        other.tr->Commit();
        return n;
    }
    template <typename E>
    QString MessageOf(const QString& script) {
        try {
            Run(script);
        } catch (const E& e) {
            return e.Message();
        }
        // Any exception other than E propagates to the test. If nothing is thrown, this sentinel
        // text makes the callers' contains checks fail instead of pass.
        return "(no error)";
    }

    TPxoScript FRunner;
};

TEST_F(ScriptRunner, FailingStatementStopsTheRunAndNothingAfterItRuns) {
    FTransaction->StartTransaction();
    EXPECT_THROW(Run("insert into T values (1, 'a'); insert into NOSUCH values (2);\ninsert into T values (3, 'c');"),
                 EPxoFirebirdError);
    EXPECT_TRUE(FRunner.Paused());
    EXPECT_EQ(Ids(), QList<qint64>({1}));
    // The empty list after the rollback shows that the insert of 1 was made in FTransaction and
    // was never committed.
    FTransaction->Rollback();
    EXPECT_EQ(Ids(), QList<qint64>());

    // The next run starts from its own first line: what the stopped run left unread never runs.
    Run("insert into T values (4, 'd');");
    EXPECT_EQ(Ids(), QList<qint64>({4}));
}

// Data statements run in the script's transaction, whatever their first keywords; only
// definitions take the definition path, committed one by one with AutoDDL.
TEST_F(ScriptRunner, DataStatementsRunInTheScriptsTransaction) {
    FTransaction->StartTransaction();
    // Trace of the expected rows: 1 is inserted and then merged; UPDATE OR INSERT adds 2; the
    // EXECUTE BLOCK loop inserts I = 10 and 11 and stops at 12; 20 is undone by the savepoint; 3
    // is added. That gives {1, 2, 3, 10, 11}. The COMMENT literal 'x;y' holds a terminator inside
    // quotes.
    Run("insert into T values (1, 'a');\n"
        "MERGE INTO T USING (select 1 ID from RDB$DATABASE) N ON T.ID = N.ID\n"
        "  WHEN MATCHED THEN UPDATE SET S = 'merged';\n"
        "UPDATE OR INSERT INTO T (ID, S) VALUES (2, 'b') MATCHING (ID);\n"
        "RECREATE TABLE Q (A INT);\n"
        "COMMENT ON TABLE T IS 'x;y';\n"
        "SET TERM ^ ;\n"
        "EXECUTE BLOCK AS DECLARE I INT = 10; BEGIN WHILE (I < 12) DO BEGIN INSERT INTO T (ID) VALUES (:I); "
        "I = I + 1; END END^\n"
        "SET TERM ; ^\n"
        "SAVEPOINT S1;\n"
        "insert into T values (20, 'undone');\n"
        "ROLLBACK TO SAVEPOINT S1;\n"
        "insert into T values (3, 'c');");
    // Committing the definitions did not end the script's transaction. So the rows stay invisible
    // from outside (count 0), while Q and the table description are already committed.
    EXPECT_TRUE(FTransaction->Active());
    EXPECT_EQ(Ids(), QList<qint64>({1, 2, 3, 10, 11}));
    EXPECT_EQ(fbtest::QueryInteger(*FTransaction, "select count(*) from T where S = 'merged'"), 1);
    EXPECT_EQ(CountSeenFromOutside("select count(*) from T"), 0);
    EXPECT_EQ(CountSeenFromOutside("select count(*) from RDB$RELATIONS where RDB$RELATION_NAME = 'Q'"), 1);
    // The expected count of 1 is the description set by the COMMENT on T.
    EXPECT_EQ(CountSeenFromOutside("select count(*) from RDB$RELATIONS where RDB$DESCRIPTION is not null"), 1);
    FTransaction->Rollback();
    EXPECT_EQ(Ids(), QList<qint64>());

    // A select that starts with WITH opens on the rows the script's transaction sees.
    TPxoDataSet dataSet;
    dataSet.SetDatabase(FDatabase.get());
    dataSet.SetTransaction(FTransaction.get());
    // While a dataset is bound, a select in the script opens that dataset. Because the dataset
    // shares FTransaction, it sees the uncommitted row 5.
    FRunner.SetDataset(&dataSet);
    Run("insert into T values (5, 'e');\nWITH X AS (select ID from T) select ID from X;");
    ASSERT_TRUE(dataSet.Active());
    EXPECT_EQ(dataSet.FieldByName("ID")->AsInteger(), 5);
    // Unbinding the dataset keeps later runs in this test from sending their selects to it.
    FRunner.SetDataset(nullptr);
    FTransaction->Rollback();

    // A statement the server does not know either stops the script with the server's error.
    const QString message =
        MessageOf<EPxoFirebirdError>("insert into T values (20, 'x'); FROB T;\ninsert into T values (21, 'y');");
    EXPECT_TRUE(message.contains("FROB")) << message.toStdString();
    EXPECT_FALSE(Ids().contains(21));
}

TEST_F(ScriptRunner, RejectedStatementsStopTheScriptWithAnErrorNamingTheLine) {
    // This file is never created, so the INPUT statement cannot open it.
    const QString missing = PathOf("missing.sql");
    struct Case {
        QString script;
        QString expected;  // in the message of client error 55
    } cases[] = {
        {"insert into T values (1, 'a');\nSET AUTODDL;\ninsert into T values (3, 'c');", "Invalid statement (line 2)"},
        {"insert into T values (1, 'a');\n/* never closed\ninsert into T values (3, 'c');", "Invalid Comment (line 2)"},
        {"insert into T values (1, 'a');\nINPUT '" + missing + "';\ninsert into T values (3, 'c');",
         "Cannot open file \"" + missing + "\""},
    };
    for (const Case& c : cases) {
        // Each case begins its own transaction and rolls it back at the end of the loop, so every
        // case starts from an empty T.
        FTransaction->StartTransaction();
        try {
            Run(c.script);
            // Without this line, a script that wrongly succeeds would still pass the checks that
            // follow.
            ADD_FAILURE() << "no error: " << c.script.toStdString();
        } catch (const EPxoClientError& e) {
            EXPECT_EQ(e.SQLCode(), 55);
            EXPECT_TRUE(e.Message().contains(c.expected)) << e.Message().toStdString();
        }
        EXPECT_EQ(Ids(), QList<qint64>({1})) << c.script.toStdString();
        FTransaction->Rollback();
    }
}

TEST_F(ScriptRunner, ValidationRunsNothing) {
    int parseErrors = 0;
    // The handler asserts the exact error text and the line of the bare "SET AUTODDL;". With ON or
    // OFF after it, as in the AutoDDL test, the same command is accepted.
    FRunner.OnParseError = [&](QObject*, const QString& error, const QString&, int line) {
        EXPECT_EQ(error, "Invalid statement");
        EXPECT_EQ(line, 2);
        ++parseErrors;
    };
    FRunner.SetScript({"insert into T values (1, 'a');", "SET AUTODDL;", "create table X (A int);"});
    // Validation reports the bad line through OnParseError and returns false. A script with no bad
    // line returns true, yet even then neither the insert nor the create table is carried out.
    EXPECT_FALSE(FRunner.ValidateScript());
    EXPECT_EQ(parseErrors, 1);
    FRunner.SetScript({"insert into T values (1, 'a');", "create table X (A int);"});
    EXPECT_TRUE(FRunner.ValidateScript());
    EXPECT_EQ(Ids(), QList<qint64>());
    EXPECT_EQ(CountSeenFromOutside("select count(*) from RDB$RELATIONS where RDB$RELATION_NAME = 'X'"), 0);
}

TEST_F(ScriptRunner, AutoDDLAsSeenFromASecondAttachment) {
    const QString tableX = "select count(*) from RDB$RELATIONS where RDB$RELATION_NAME = 'X'";
    // With AutoDDL off, CREATE TABLE X stays in the script's transaction, so the outside count
    // moves from 0 to 1 only at the Commit.
    FRunner.AutoDDL = false;
    FTransaction->StartTransaction();
    Run("CREATE TABLE X (A INT);");
    EXPECT_EQ(CountSeenFromOutside(tableX), 0);
    FTransaction->Commit();
    EXPECT_EQ(CountSeenFromOutside(tableX), 1);

    // SET AUTODDL switches within the script, in any letter case, with or without a terminator.
    FTransaction->StartTransaction();
    // Trace: "on" makes Y commit at once; "off" leaves Z pending in the transaction; the last "set
    // autoddl on" has no terminator yet still takes effect, as the next check shows. The Rollback
    // then removes Z.
    Run("set autoddl on;\nCREATE TABLE Y (A INT);\nset autoddl off;\nCREATE TABLE Z (A INT);\nset autoddl on");
    EXPECT_TRUE(FRunner.AutoDDL);
    EXPECT_EQ(CountSeenFromOutside("select count(*) from RDB$RELATIONS where RDB$RELATION_NAME = 'Y'"), 1);
    EXPECT_EQ(CountSeenFromOutside("select count(*) from RDB$RELATIONS where RDB$RELATION_NAME = 'Z'"), 0);
    FTransaction->Rollback();
    EXPECT_EQ(CountSeenFromOutside("select count(*) from RDB$RELATIONS where RDB$RELATION_NAME = 'Z'"), 0);
}

TEST_F(ScriptRunner, ProcedureBodiesReachTheServerUnchanged) {
    Run("SET TERM ^ ;\n"
        "CREATE PROCEDURE P (A INT) RETURNS (B INT) AS BEGIN B = :A; /* ; */ SUSPEND; END^\n"
        "SET TERM ; ^\n"
        "insert into T (ID) select B from P(7);");
    EXPECT_EQ(FRunner.Terminator(), ";");
    EXPECT_EQ(Ids(), QList<qint64>({7}));
    FTransaction->Commit();
    auto other = fbtest::Attach(FDatabasePath);
    TPxoSQL q;
    q.SetDatabase(other.db.get());
    q.SetTransaction(other.tr.get());
    q.SetSQL("select RDB$PROCEDURE_SOURCE from RDB$PROCEDURES where RDB$PROCEDURE_NAME = 'P'");
    q.ExecQuery();
    // The stored source is the body byte for byte, comment included, with no terminator attached.
    EXPECT_EQ(q.Fields(0).AsString(), "BEGIN B = :A; /* ; */ SUSPEND; END");
    q.Close();
    other.tr->Commit();
}

// What is stored is what the script holds: multi-line literals and procedure bodies keep the
// script's own line ends, from its lines or from an INPUT file.
TEST_F(ScriptRunner, LiteralsAndBodiesKeepTheScriptsLineEnds) {
    const auto script = [](int id, const QString& eol) {
        // %2 is placed both between statements and inside the literal 'a%2b', so the string value
        // itself spans a line break. For id 2 the text starts "insert into T values (2,
        // 'a\r\nb');\r\nSET TERM ^ ;".
        return QString(
                   "insert into T values (%1, 'a%2b');%2SET TERM ^ ;%2create procedure P%1 returns (R int) as%2"
                   "begin%2  R = 1;%2end^%2SET TERM ; ^%2")
            .arg(id)
            .arg(eol);
    };
    // The QFile closes when the lambda returns, so the text is on disk before a script INPUTs it.
    const auto writeFile = [&](const QString& name, const QString& text) {
        QFile file(PathOf(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text.toUtf8());
        return PathOf(name);
    };
    // Case 1 splits on '\n' into separate script lines. Case 2 is one entry that still holds
    // "\r\n". Cases 3 and 4 read the same text from a file. Every case expects its own line end
    // back in both the literal and the procedure body.
    const struct Case {
        int id;
        QString eol;
        QStringList lines;
    } cases[] = {
        {1, "\n", script(1, "\n").split('\n')},
        {2, "\r\n", {script(2, "\r\n")}},  // one text holding several lines
        {3, "\n", {"INPUT '" + writeFile("lf.sql", script(3, "\n")) + "';"}},
        {4, "\r\n", {"INPUT '" + writeFile("crlf.sql", script(4, "\r\n")) + "';"}},
    };
    TPxoSQL q;
    q.SetDatabase(FDatabase.get());
    q.SetTransaction(FTransaction.get());
    for (const Case& c : cases) {
        FRunner.SetScript(c.lines);
        FRunner.ExecuteScript();
        FTransaction->Commit();  // it began before the procedure was committed
        q.SetSQL("select S from T where ID = :ID");
        q.ParamByName("ID").SetAsInteger(c.id);
        q.ExecQuery();
        // The value read back must be "a", then the case's line end, then "b", for example
        // "a\r\nb" for id 2.
        EXPECT_EQ(q.Fields(0).AsString(), "a" + c.eol + "b") << c.id;
        q.Close();
        q.SetSQL("select RDB$PROCEDURE_SOURCE from RDB$PROCEDURES where RDB$PROCEDURE_NAME = :NAME");
        q.ParamByName("NAME").SetAsString(QString("P%1").arg(c.id));
        q.ExecQuery();
        EXPECT_EQ(q.Fields(0).AsString(), "begin" + c.eol + "  R = 1;" + c.eol + "end") << c.id;
        q.Close();
    }
}

TEST_F(ScriptRunner, QuotedTextAndCommentsHoldingTerminators) {
    Run("insert into T values (1, 'a;b'); /* x; 'y */ insert into T values (2, 'c');\n"
        "-- don't; stop\n"
        "insert into T values (3, 'it''s'); -- 4; 'e'\n"
        "insert into T values (5, '/* ; */');\n"
        "insert into T values (6, -- isn't :x\n'f');");
    TPxoSQL q;
    q.SetDatabase(FDatabase.get());
    q.SetTransaction(FTransaction.get());
    // The list is built from a subquery ordered by ID, so it compares as one string in ID order.
    q.SetSQL("select list(S, '|') from (select S from T order by ID)");
    q.ExecQuery();
    EXPECT_EQ(q.Fields(0).AsString(), "a;b|c|it's|/* ; */|f");
    q.Close();
}

TEST_F(ScriptRunner, InputFilesAreRunInPlace) {
    const QString inner = PathOf("inner.sql");
    QFile file(inner);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The inner file uses CRLF line ends and switches the terminator itself. It then resets the
    // terminator to ";" so that the outer script's statements still parse after it.
    file.write("insert into T values (2, 'b');\r\nSET TERM ^ ;\r\ninsert into T values (3, 'c')^\r\nSET TERM ; ^\r\n");
    file.close();
    // The insert of 4 follows the INPUT on the same line. The expected order 1 through 5 shows the
    // file's statements run before the rest of that line.
    Run("insert into T values (1, 'a');\nINPUT '" + inner +
        "'; insert into T values (4, 'd');\ninsert into T values (5, 'e');");
    EXPECT_EQ(Ids(), QList<qint64>({1, 2, 3, 4, 5}));
}

TEST_F(ScriptRunner, CommitAndRollbackInTheScriptEndItsTransaction) {
    // Row 1 is committed by "commit work", and row 2 is undone by the final "rollback". That
    // leaves FTransaction inactive and one row visible from outside.
    Run("insert into T values (1, 'a');\ncommit work;\ninsert into T values (2, 'b');\nrollback;");
    EXPECT_FALSE(FTransaction->Active());
    EXPECT_EQ(CountSeenFromOutside("select count(*) from T"), 1);

    // Data statements run in the script's transaction even when it is not the connection's default.
    TPxoTransaction own;
    // This transaction is given only a default database. The script's commit must therefore act on
    // it, not on FTransaction, which stays inactive.
    own.SetDefaultDatabase(FDatabase.get());
    FRunner.SetTransaction(&own);
    Run("insert into T values (3, 'c');\ncommit;");
    EXPECT_FALSE(FTransaction->Active());
    EXPECT_EQ(CountSeenFromOutside("select count(*) from T"), 2);
    FRunner.SetTransaction(FTransaction.get());
}

TEST_F(ScriptRunner, DataStatementsNeedValuesForTheirParameters) {
    fbtest::ExecSQL(*FTransaction, "insert into T values (0, 'zero')");
    fbtest::ExecSQL(*FTransaction, "insert into T values (1, 'one')");
    // The :id parameter has no value, so the run fails with client error 67 and both rows remain.
    const fbtest::ClientFailure failure = fbtest::ClientFailureOf([&] { Run("delete from T where ID = :id;"); });
    EXPECT_EQ(failure.code, 67);
    EXPECT_EQ(failure.message, "Required Param value not set");
    EXPECT_EQ(Ids(), QList<qint64>({0, 1}));

    // A handler that gives the values lets the statement run at once.
    FRunner.OnParamCheck = [](TPxoScript* sender, bool&) { sender->ParamByName("ID").SetAsInteger(1); };
    // The handler sets ID to 1 before the statement runs, so only row 1 is deleted. The parameter
    // is addressed as "ID" while the script writes :id.
    Run("delete from T where ID = :id;");
    EXPECT_EQ(Ids(), QList<qint64>({0}));

    // One that pauses holds the statement until the values are in and the pause is cleared.
    FRunner.OnParamCheck = [](TPxoScript*, bool& pause) { pause = true; };
    Run("insert into T values (:id, 'held');\ninsert into T values (9, 'after');");
    EXPECT_TRUE(FRunner.Paused());
    EXPECT_EQ(Ids(), QList<qint64>({0}));
    FRunner.ParamByName("ID").SetAsInteger(5);
    FRunner.SetPaused(false);
    EXPECT_FALSE(FRunner.Paused());
    EXPECT_EQ(Ids(), QList<qint64>({0, 5, 9}));
}

TEST_F(ScriptRunner, ExecuteErrorHandlerMayIgnoreAFailure) {
    QStringList seen;
    // The handler receives the statement without its terminator and records the line it came from.
    // It asks to ignore only failures whose SQL names NOSUCH.
    FRunner.OnExecuteError = [&](QObject*, const QString&, const QString& sql, int line, bool& ignore) {
        seen << QString("%1: %2").arg(line).arg(sql.trimmed());
        ignore = sql.contains("NOSUCH");
    };
    Run("insert into T values (1, 'a');\ninsert into NOSUCH values (2);\ninsert into T values (3, 'c');\n"
        "insert into T values ('x', 'd');\ninsert into T values (5, 'e');");
    EXPECT_EQ(seen, QStringList({"2: insert into NOSUCH values (2)", "4: insert into T values ('x', 'd')"}));
    EXPECT_TRUE(FRunner.Paused());
    EXPECT_EQ(Ids(), QList<qint64>({1, 3}));
}

TEST_F(ScriptRunner, SqlDialectNeverReconnects) {
    FTransaction->StartTransaction();
    // The dialect changes on the same connection: the transaction stays active and holds rows from
    // both sides of the SET.
    Run("insert into T values (1, 'a');\nSET SQL DIALECT 1;\ninsert into T values (2, 'b');");
    EXPECT_TRUE(FDatabase->Connected());
    EXPECT_EQ(FDatabase->SQLDialect(), 1);
    EXPECT_TRUE(FTransaction->Active());
    EXPECT_EQ(Ids(), QList<qint64>({1, 2}));

    // Above the database's own dialect the connection refuses, and the work before stays.
    FDatabase->SetSQLDialect(3);
    // A database file created with dialect 1 is attached, so asking for dialect 3 exceeds the
    // file's own dialect and fails with client error 87.
    const QString dialectOne = PathOf("one.fdb");
    fbtest::CreateDatabaseFile(dialectOne, 1);
    auto one = fbtest::Attach(dialectOne);
    one.db->SetSQLDialect(1);
    FRunner.SetDatabase(one.db.get());
    FRunner.SetTransaction(one.tr.get());
    // The create table before the failing SET is the work the comment above says stays. Only the
    // connection and its dialect are checked afterwards.
    EXPECT_EQ(fbtest::ClientFailureOf([&] { Run("create table U (A int);\nSET SQL DIALECT 3;"); }).code, 87);
    EXPECT_TRUE(one.db->Connected());
    EXPECT_EQ(one.db->SQLDialect(), 1);
    FRunner.SetDatabase(FDatabase.get());
    FRunner.SetTransaction(FTransaction.get());
}

TEST_F(ScriptRunner, ConnectReplacesTheConnection) {
    const QString other = PathOf("other.fdb");
    fbtest::CreateDatabaseFile(other);
    // SET NAMES comes before CONNECT, and its character set ends up last among the connection
    // parameters, after user, role and password.
    Run("SET NAMES UTF8;\nCONNECT '" + other + "' USER 'SYSDBA' ROLE 'R' PASSWORD 'Pw';\n" +
        "create table X (A int);\ninsert into X values (1);\ncommit;");
    TPxoDatabase* db = FRunner.Database();
    ASSERT_NE(db, FDatabase.get());
    EXPECT_EQ(db->DatabaseName(), other);
    EXPECT_EQ(db->Params().Lines(),
              QStringList({"user_name=SYSDBA", "sql_role_name=R", "password=Pw", "lc_ctype=UTF8"}));
    EXPECT_TRUE(db->Connected());
    // The runner's connection is closed before the check attachment opens, and X's single row is
    // read from that separate attachment.
    db->Close();
    auto check = fbtest::Attach(other);
    EXPECT_EQ(fbtest::QueryInteger(*check.tr, "select count(*) from X"), 1);
    check.tr->Commit();
    // X was created only on the other database, so the fixture's database has no such relation.
    EXPECT_EQ(CountSeenFromOutside("select count(*) from RDB$RELATIONS where RDB$RELATION_NAME = 'X'"), 0);

    // A CONNECT with a CACHE clause is refused with client error 111.
    EXPECT_EQ(fbtest::ClientFailureOf([&] { Run("CONNECT '" + other + "' USER 'SYSDBA' CACHE 100;"); }).code, 111);
}

// The connection a script opens is the runner's: a run that fails commits nothing of it, then or
// when the runner goes (as "isql -b" commits nothing); a run that ends well keeps its work.
TEST_F(ScriptRunner, AFailedRunCommitsNothingOnItsOwnConnection) {
    const QString other = PathOf("other.fdb");
    fbtest::CreateDatabaseFile(other);
    {
        auto setup = fbtest::Attach(other);
        fbtest::ExecSQL(*setup.tr, "create table X (A int)");
        setup.tr->Commit();
    }
    const auto connect = [&](const QString& rest) { return "CONNECT '" + other + "' USER 'SYSDBA';\n" + rest; };
    const auto create = [&](const QString& name, const QString& rest) {
        return "CREATE DATABASE '" + PathOf(name) + "';\ncreate table X (A int);\n" + rest;
    };
    const struct Case {
        QString script;
        QString database;
        bool handled;  // the failure goes to OnExecuteError, which leaves the run stopped
        QString next;  // run next, before the runner goes
        qint64 rows;   // seen once the runner is gone
    } cases[] = {
        {connect("insert into X values (1);\ninsert into X values (2);\ninsert into NOSUCH values (3);"), other, false,
         "", 0},
        {connect("insert into X values (1);\nFROB X;\ninsert into X values (2);"), other, true, "", 0},
        {connect("insert into X values (1);\nFROB X;"), other, true, "commit;", 0},
        {create("a.fdb", "insert into X values (1);\ninsert into X values ('x');"), PathOf("a.fdb"), false, "", 0},
        {create("b.fdb", "insert into X values (1);\n/* never closed"), PathOf("b.fdb"), false, "", 0},
        {connect("insert into X values (1);\ninsert into X values (2);"), other, false, "", 2},
    };
    for (const Case& c : cases) {
        {
            TPxoScript runner;
            runner.SetDatabase(FDatabase.get());
            runner.SetTransaction(FTransaction.get());
            // The empty handler leaves ignore unset, so the run stops quietly without throwing.
            if (c.handled) runner.OnExecuteError = [](QObject*, const QString&, const QString&, int, bool&) {};
            runner.SetScript(c.script.split('\n'));
            // No throw is expected exactly when the run ends well (rows > 0) or the failure was
            // handled. Every other case must throw.
            if (c.rows > 0 || c.handled)
                EXPECT_NO_THROW(runner.ExecuteScript()) << c.script.toStdString();
            else
                EXPECT_THROW(runner.ExecuteScript(), EPxoError) << c.script.toStdString();
            // A failure that leaves the run undoes its work at once; a stopped run may still resume.
            EXPECT_EQ(runner.Transaction()->Active(), c.rows > 0 || c.handled) << c.script.toStdString();
            // Only the third case runs a second script, "commit;". The test still expects 0 rows
            // afterwards.
            if (!c.next.isEmpty()) {
                runner.SetScript({c.next});
                runner.ExecuteScript();
            }
        }
        // The runner's scope has closed here, so the count reflects what is left once the runner
        // is gone.
        auto check = fbtest::Attach(c.database);
        EXPECT_EQ(fbtest::QueryInteger(*check.tr, "select count(*) from X"), c.rows) << c.script.toStdString();
        // Emptying X lets the next case, which reuses other.fdb, start from zero rows.
        fbtest::ExecSQL(*check.tr, "delete from X");
        check.tr->Commit();
    }
}

TEST_F(ScriptRunner, CreateAndDropDatabase) {
    const QString created = PathOf("it's new.fdb");
    QString quoted = created;
    // The path contains an apostrophe, so it is doubled to form a valid SQL literal.
    quoted.replace("'", "''");
    bool existedWhileOpen = false;
    FRunner.OnParse = [&](QObject*, TPxoParseKind kind, const QString&) {
        // The flag keeps the result from the last statement parsed as stmtDDL, and it must show
        // that the new file existed then.
        if (kind == stmtDDL) existedWhileOpen = QFile::exists(created);
    };
    Run("CREATE DATABASE '" + quoted + "' PAGE_SIZE 8192 DEFAULT CHARACTER SET UTF8;\nCREATE TABLE Z (A INT);\n" +
        "DROP DATABASE;");
    EXPECT_TRUE(existedWhileOpen);
    // After DROP DATABASE the runner still holds the created database's name, but it is
    // disconnected and the file is gone.
    EXPECT_EQ(FRunner.Database()->DatabaseName(), created);
    EXPECT_FALSE(FRunner.Database()->Connected());
    EXPECT_FALSE(QFile::exists(created));
}

TEST_F(ScriptRunner, DataStatementsThroughADataset) {
    TPxoDataSet dataSet;
    dataSet.SetDatabase(FDatabase.get());
    dataSet.SetTransaction(FTransaction.get());
    FRunner.SetDataset(&dataSet);
    Run("insert into T values (1, 'a');\ninsert into T values (2, 'b');\nselect S from T order by ID;");
    ASSERT_TRUE(dataSet.Active());
    // Moving to the last row shows the second row of the ordered select, with S = 'b'.
    dataSet.Last();
    EXPECT_EQ(dataSet.RecordCount(), 2);
    EXPECT_EQ(dataSet.FieldByName("S")->AsString(), "b");
    // Binding a dataset does not lift the rule that parameters need values: the run still fails
    // with 67.
    EXPECT_EQ(fbtest::ClientFailureOf([&] { Run("delete from T where ID = :id;"); }).code, 67);
    FRunner.SetDataset(nullptr);
}

TEST_F(ScriptRunner, StatisticsCountTheRun) {
    Run("insert into T values (1, 'a');\nselect count(*) from T;");
    // Statistics are gathered here without any setting being changed; the console test turns them
    // off with SetStatistics(false).
    EXPECT_GT(FRunner.Stats().Fetches(), 0);
    EXPECT_GT(FRunner.Stats().StartingMem(), 0);
}

// With AutoDDL a refused definition statement is undone at once: the next one's commit must not
// carry it out after the script was reported as failed.
TEST_F(ScriptRunner, RefusedDefinitionIsNeverCommittedLater) {
    const QString tableT = "select count(*) from RDB$RELATIONS where RDB$RELATION_NAME = 'T'";
    FTransaction->StartTransaction();
    {
        // The open cursor on T makes the drop fail at its AutoDDL commit. The cursor is destroyed
        // when this block ends.
        TPxoSQL inUse;  // holds T, so dropping it fails when the drop is committed
        inUse.SetDatabase(FDatabase.get());
        inUse.SetTransaction(FTransaction.get());
        inUse.SetSQL("select ID from T");
        inUse.ExecQuery();
        const QString message = MessageOf<EPxoFirebirdError>("drop table T;");
        EXPECT_TRUE(message.contains("in use")) << message.toStdString();
    }
    FTransaction->Rollback();
    // This run's AutoDDL commit would also carry a drop left pending. T still existing from
    // outside shows the refused drop was not carried out.
    Run("create table Z (A int);");
    EXPECT_EQ(CountSeenFromOutside(tableT), 1);
    EXPECT_EQ(CountSeenFromOutside("select count(*) from RDB$RELATIONS where RDB$RELATION_NAME = 'Z'"), 1);
}

TEST_F(ScriptRunner, StatementEventsMaySkipStatements) {
    QStringList seen;
    FRunner.OnStatement = [&](QObject* sender, TPxoParseKind kind, bool& doStatement) {
        EXPECT_EQ(sender, &FRunner);
        // Skipping every stmtDDL statement keeps X from being created, while the insert, the
        // terminator change and the commit all run.
        doStatement = kind != stmtDDL;
    };
    FRunner.OnParse = [&](QObject*, TPxoParseKind kind, const QString& sql) {
        seen << QString("%1 %2").arg(kind).arg(sql);
    };
    const QString script = "insert into T values (1, 'a');\ncreate table X (A int);\nSET TERM ^ ;\ncommit^";
    FRunner.SetScript(script.split('\n'));
    EXPECT_TRUE(FRunner.ValidateScript());
    EXPECT_EQ(CountSeenFromOutside("select count(*) from T"), 0);
    Run(script);
    // Each event text is the kind's number followed by the SQL without its terminator. For SET
    // TERM the text is just the new terminator, "^".
    const QStringList expected = {QString("%1 insert into T values (1, 'a')").arg(stmtDML),
                                  QString("%1 create table X (A int)").arg(stmtDDL), QString("%1 ^").arg(stmtTERM),
                                  QString("%1 commit").arg(stmtCOMMIT)};
    EXPECT_EQ(seen, expected + expected);  // the validation's events, then the run's
    // The count of 1 shows "commit^" committed the insert. The terminator stays "^" because the
    // script never sets it back.
    EXPECT_EQ(CountSeenFromOutside("select count(*) from T"), 1);
    EXPECT_EQ(CountSeenFromOutside("select count(*) from RDB$RELATIONS where RDB$RELATION_NAME = 'X'"), 0);
    EXPECT_EQ(FRunner.Terminator(), "^");
}

TEST_F(ScriptRunner, AStopReportedToTheHandlerCanBeResumed) {
    int errors = 0;
    FRunner.OnExecuteError = [&](QObject*, const QString& error, const QString&, int line, bool& ignore) {
        EXPECT_TRUE(error.contains("NOSUCH")) << error.toStdString();
        EXPECT_EQ(line, 2);
        ++errors;
        ignore = false;
    };
    Run("insert into T values (1, 'a');\ninsert into NOSUCH values (2);\ninsert into T values (3, 'c');");
    EXPECT_EQ(errors, 1);
    EXPECT_TRUE(FRunner.Paused());
    EXPECT_EQ(Ids(), QList<qint64>({1}));
    FRunner.SetPaused(false);
    EXPECT_FALSE(FRunner.Paused());
    EXPECT_EQ(Ids(), QList<qint64>({1, 3}));
}

// As the SQL console and the data module drive it: a runner owned by a form on the shared
// connection, the editor's lines plus ";Commit Work;", or one text holding several lines.
TEST_F(ScriptRunner, ServesTheConsoleAndTheDataModule) {
    FTransaction->SetDefaultAction(TARollback);
    QObject form;
    // The form owns the console through Qt's parent and child link and deletes it when the form
    // goes out of scope.
    auto* console = new TPxoScript(&form);
    console->SetDatabase(FDatabase.get());
    console->SetTransaction(FTransaction.get());
    console->AutoDDL = false;
    console->Script().Clear();
    // With AutoDDL off, X is committed only by the final Commit Work. That line starts with an
    // empty statement before the commit.
    console->Script().AddStrings(
        QStringList{"create table X (A int);", "insert into T values (1, 'a');", ";Commit Work;"});
    FTransaction->StartTransaction();
    console->ExecuteScript();
    EXPECT_FALSE(FTransaction->Active());
    EXPECT_EQ(CountSeenFromOutside("select count(*) from T"), 1);
    EXPECT_EQ(CountSeenFromOutside("select count(*) from RDB$RELATIONS where RDB$RELATION_NAME = 'X'"), 1);

    // COMMIT and ROLLBACK of a transaction that is not active do nothing.
    console->Script().Clear();
    // One entry holds four CRLF lines. The commit and rollback find no active transaction and do
    // nothing. The inserts leave FTransaction active, and committing it brings the outside count
    // to 3.
    console->Script().Add("commit;\r\nrollback;\r\ninsert into T values (2, 'b');\r\ninsert into T values (3, 'c');");
    console->ExecuteScript();
    EXPECT_TRUE(FTransaction->Active());
    FTransaction->Commit();
    EXPECT_EQ(CountSeenFromOutside("select count(*) from T"), 3);

    // The data module's own runner gathers no statistics.
    console->SetStatistics(false);
    console->ExecuteScript();
    EXPECT_EQ(console->Stats().Fetches(), 0);
    FTransaction->Rollback();
}

// A script written for isql: its display settings are skipped and reported with their lines, and
// Q-strings and quoted names holding apostrophes, colons, terminators and comment markers reach the
// server whole.
TEST_F(ScriptRunner, IsqlScriptsRunToTheirEnd) {
    const QStringList settings = {"SET LIST ON",    "SET ECHO OFF", "set count on",     "SET HEADING OFF",
                                  "SET STATS ON",   "SET PLAN ON",  "SET PLANONLY OFF", "SET TIME ON",
                                  "SET WIDTH S 10", "SET BLOB ALL", "SET ROWCOUNT 5",   "SET WARNINGS OFF",
                                  "set list"};
    QStringList skipped;
    FRunner.OnSkip = [&](QObject* sender, const QString& sql, int line) {
        EXPECT_EQ(sender, &FRunner);
        skipped << QString("%1: %2").arg(line).arg(sql);
    };
    QString script = "SET BAIL ON;\n";
    QStringList expected;
    for (const QString& setting : settings) {
        expected << QString("%1: %2").arg(expected.size() + 2).arg(setting);
        script += setting + ";\n";
    }
    // q'{...}' and Q'#...#' take their own closing delimiter, so the quotes, terminators, comment
    // markers and ":x" inside them are text. The third literal uses a line break as its delimiter
    // and stores "';". The quoted table name becomes A'B"C.
    script +=
        "insert into T values (1, q'{it's; -- :x}');\n"
        "insert into T values (2, Q'#a'b /* c#');\n"
        "insert into T values (3, q'\n';\n');\n"
        "create table \"A'B\"\"C\" (X int);";
    FTransaction->StartTransaction();
    Run(script);
    EXPECT_FALSE(FRunner.Paused());
    EXPECT_EQ(skipped, expected);
    EXPECT_EQ(Ids(), QList<qint64>({1, 2, 3}));
    const struct {
        int id;
        QString s;
    } texts[] = {{1, "it's; -- :x"}, {2, "a'b /* c"}, {3, "';"}};
    for (const auto& t : texts) {
        TPxoSQL q;
        q.SetDatabase(FDatabase.get());
        q.SetTransaction(FTransaction.get());
        q.SetSQL(QString("select S from T where ID = %1").arg(t.id));
        q.ExecQuery();
        EXPECT_EQ(q.Fields(0).AsString(), t.s) << t.id;
        q.Close();
    }
    EXPECT_EQ(CountSeenFromOutside("select count(*) from RDB$RELATIONS where RDB$RELATION_NAME = 'A''B\"C'"), 1);
    FTransaction->Rollback();
}

// After SET BAIL ON the first failure ends the run, whatever the error handler would do; without it
// (or after SET BAIL OFF) the handler decides, as before.
TEST_F(ScriptRunner, BailStopsAtTheFirstFailure) {
    // This handler ignores every failure, so only bail can stop the run at NOSUCH.
    FRunner.OnExecuteError = [](QObject*, const QString&, const QString&, int, bool& ignore) { ignore = true; };
    const struct {
        QString head;
        QList<qint64> ids;
    } cases[] = {
        {"", {1, 3}},
        {"SET BAIL ON;", {1}},
        {"set bail;", {1}},  // alone it switches bail on
        {"SET BAIL ON;\nSET BAIL OFF;", {1, 3}},
        {"SET BAIL OFF;", {1, 3}},
    };
    for (const auto& c : cases) {
        FTransaction->StartTransaction();
        // The expected lists follow from bail alone: with bail on, the run stops after 1;
        // otherwise the ignored failure lets 3 run. "set bail;" on its own counts as on.
        Run(c.head +
            "\ninsert into T values (1, 'a');\ninsert into NOSUCH values (2);\ninsert into T values (3, 'c');");
        EXPECT_EQ(Ids(), c.ids) << c.head.toStdString();
        // A run stopped by bail is left paused, and that is exactly the case where one id remains.
        EXPECT_EQ(FRunner.Paused(), c.ids.size() == 1) << c.head.toStdString();
        FTransaction->Rollback();
    }
    // Each run starts with bail off, as isql does.
    Run("SET BAIL ON;");
    // The previous run only switched bail on. This next run starts with bail off, so the ignored
    // failure lets 3 run again.
    FTransaction->StartTransaction();
    Run("insert into T values (1, 'a');\ninsert into NOSUCH values (2);\ninsert into T values (3, 'c');");
    EXPECT_EQ(Ids(), QList<qint64>({1, 3}));
    FTransaction->Rollback();
}

// The server's own sample script, as an isql user runs it with a few settings before it: it builds
// the whole database, the display settings skipped and bail on.
TEST_F(ScriptRunner, TheServersSampleScriptRunsWhole) {
    QString script = fbtest::SampleEmployeeScript();
    ASSERT_FALSE(script.isEmpty()) << "firebird3.0-examples is not installed";
    const QString employee = PathOf("employee.fdb");
    ASSERT_TRUE(script.contains("create database 'employee.fdb'"));
    // The script's own relative database name is replaced with a path in the test directory, so
    // the build lands there.
    script.replace("create database 'employee.fdb'", "create database '" + employee + "'");
    // Of the four settings added, BAIL is acted on, and the other three are display settings
    // counted as skipped.
    script.prepend("SET BAIL ON;\nSET ECHO OFF;\nSET LIST ON;\nSET COUNT ON;\n");
    script += "\ncommit;\n";
    int skipped = 0;
    FRunner.OnSkip = [&](QObject*, const QString&, int) { ++skipped; };
    Run(script);
    EXPECT_FALSE(FRunner.Paused());
    // Three skips are expected: the three display settings added before the sample. The row and
    // procedure counts below are the ones the test expects from the built database.
    EXPECT_EQ(skipped, 3);
    auto built = fbtest::Attach(employee);
    EXPECT_EQ(fbtest::QueryInteger(*built.tr, "select count(*) from EMPLOYEE"), 42);
    EXPECT_EQ(fbtest::QueryInteger(*built.tr, "select count(*) from RDB$PROCEDURES"), 10);
    built.tr->Commit();
}
