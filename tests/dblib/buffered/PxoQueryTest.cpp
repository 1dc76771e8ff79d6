/*
 * Tests of the buffered query against the fixture's database, where each test starts with table T
 * holding rows with A of 1 and 2, both with N of 0, and with FQuery bound to that database. They
 * check that resetting the SQL closes and unprepares the query only when the text differs. They
 * check that named markers become positional ? in text order, and that every parameter must get a
 * value, null included, before a statement runs. They also check that ExecSQL and Close end only a
 * transaction the query started, and only while nobody else wrote in it.
 */
#include <gtest/gtest.h>

#include "ClientErrorTexts.h"
#include "FbFixture.h"
#include "PxoDataSet.h"
#include "PxoQuery.h"
#include "PxoSQL.h"

#include <functional>

class Query : public FbDatabaseTest {
protected:
    // The base setup runs first, then OpenWith builds T with its two rows, and only then is FQuery
    // tied to that database.
    void SetUp() override {
        FbDatabaseTest::SetUp();
        OpenWith({"create table T (A integer, B varchar(10), N integer)"},
                 {"insert into T values (1, 'um', 0)", "insert into T values (2, 'dois', 0)"});
        FQuery.SetDatabase(FDatabase.get());
    }
    TPxoQuery FQuery;
};

TEST_F(Query, SQLChangesCloseAndUnprepare) {
    FQuery.SetSQL({"select * from T"});
    FQuery.Open();
    // Setting the same text again leaves the open query active; only a different text closes it
    // and drops its preparation.
    FQuery.SetSQL({"select * from T"});
    EXPECT_TRUE(FQuery.Active());
    FQuery.SetSQL({"select A from T"});
    EXPECT_FALSE(FQuery.Active());
    EXPECT_FALSE(FQuery.Prepared());
    // The bad text is accepted by SetSQL; the client error 65 comes only when Open runs it.
    FQuery.SetSQL({"x"});
    EXPECT_CLIENT_ERROR(65, FQuery.Open(););
}

TEST_F(Query, ParametersByNameInTextOrder) {
    FQuery.SQL().SetText("select B from T where A = :X and B = :Y");
    ASSERT_EQ(FQuery.ParamCount(), 2);
    // Each named marker is replaced by ? in the text sent, so Params()[0] is X and Params()[1] is
    // Y, by their order in the text.
    EXPECT_EQ(FQuery.Text(), "select B from T where A = ? and B = ?");
    FQuery.Params()[0].SetAsInteger(2);
    FQuery.Params()[1].SetAsString("dois");
    FQuery.Open();
    EXPECT_EQ(FQuery.FieldByName("B")->AsString(), "dois");
    FQuery.Close();
    // With X given a large integer, both reopening this select and running the update below raise
    // client error 4.
    FQuery.ParamByName("X").SetAsLargeInt(2);
    EXPECT_CLIENT_ERROR(4, FQuery.Open(););
    FQuery.SQL().SetText("update T set N = 1 where A = :X");
    FQuery.ParamByName("X").SetAsLargeInt(1);
    EXPECT_CLIENT_ERROR(4, FQuery.ExecSQL(););
}

TEST_F(Query, ExecSQLEndsTheTransactionItStarted) {
    // With rollback as the default action, the transaction ExecSQL starts for itself is rolled
    // back when it ends, so the sum of N stays 0.
    FTransaction->SetDefaultAction(TARollback);
    FQuery.SQL().SetText("update T set N = 1");
    FQuery.ExecSQL();
    EXPECT_FALSE(FTransaction->Active());
    EXPECT_EQ(fbtest::QueryInteger(*FTransaction, "select sum(N) from T"), 0);  // rolled back
    FQuery.ExecSQL();  // the transaction is active now: it stays so
    EXPECT_TRUE(FTransaction->Active());
    // Both rows now hold N = 1, so the sum is 2.
    EXPECT_EQ(fbtest::QueryInteger(*FTransaction, "select sum(N) from T"), 2);
    FQuery.SQL().SetText("select * from T");
    // Running a select through ExecSQL raises client error 66.
    EXPECT_CLIENT_ERROR(66, FQuery.ExecSQL(););
}

// A query ends the transaction it started for its read only while nobody else wrote in it: work
// another statement or dataset did there stays pending for its owner, never ended by the query.
TEST_F(Query, ClosingLeavesOthersWorkInTheTransactionItStarted) {
    FTransaction->SetDefaultAction(TARollback);
    TPxoSQL statement;
    statement.SetDatabase(FDatabase.get());
    TPxoQuery another;
    another.SetDatabase(FDatabase.get());
    // Runs sql through a separate statement in the same transaction and closes that statement
    // afterwards.
    const auto run = [&](const QString& sql) {
        statement.SetSQL(sql);
        statement.ExecQuery();
        statement.Close();
    };
    struct Case {
        const char* what;
        std::function<void()> other;
        // Whether the transaction must still be active after the query closes.
        bool kept;
    };
    // A read, or an update that threw, leaves no pending write, so the query still ends its
    // transaction; each successful write keeps it open.
    const Case cases[] = {
        {"a read", [&] { run("select count(*) from T"); }, false},
        {"an update", [&] { run("update T set N = N + 1 where A = 1"); }, true},
        {"a procedure", [&] { run("execute block as begin update T set N = N + 1 where A = 1; end"); }, true},
        {"another query's update",
         [&] {
             another.SQL().SetText("update T set N = N + 1 where A = 1");
             another.ExecSQL();
         },
         true},
        {"an update that failed", [&] { EXPECT_ANY_THROW(run("update T set A = 'x'")); }, false},
    };
    // Counts the increments of N on row A = 1, one per kept case, so it reaches 3 after the
    // update, the procedure and the other query's update.
    int expected = 0;
    for (const Case& c : cases) {
        FQuery.SQL().SetText("select * from T");
        FQuery.Open();
        // The query has just started the transaction for its own read, which is what makes that
        // transaction the query's to end.
        ASSERT_TRUE(FTransaction->Active());
        c.other();
        FQuery.Close();
        EXPECT_EQ(FTransaction->Active(), c.kept) << c.what;
        FQuery.Open();  // the query reads in it again, but it is not the query's to end any more
        FQuery.Close();
        EXPECT_EQ(FTransaction->Active(), c.kept) << c.what;
        // Committing here makes the pending increment visible to the check below.
        if (FTransaction->Active()) FTransaction->Commit();
        expected += c.kept;
        EXPECT_EQ(fbtest::QueryInteger(*FTransaction, "select N from T where A = 1"), expected) << c.what;
        // Ends the transaction left active by the check, so the next case opens with none active.
        FTransaction->Commit();
    }
}

TEST_F(Query, DataSetStatementsAndParams) {
    TPxoDataSet ds;
    ds.SetDatabase(FDatabase.get());
    FTransaction->StartTransaction();  // preparing in a transaction of its own would end it, and the statements
    ds.SelectSQL().SetText("select * from T where A = :A");
    EXPECT_FALSE(ds.Prepared());
    // Setting the text left the dataset unprepared; reaching its parameter prepares it.
    ds.ParamByName("A").SetAsInteger(1);
    EXPECT_TRUE(ds.Prepared());
    ds.Open();
    EXPECT_EQ(ds.FieldByName("B")->AsString(), "um");
    // Changing the insert statement, not only the select, closes the dataset and unprepares it.
    ds.InsertSQL().SetText("insert into T (A) values (:A)");
    EXPECT_FALSE(ds.Active());
    EXPECT_FALSE(ds.Prepared());
}

// The query's parameters are those its statement finds, a generated "?" among them, and it never
// runs while one of them was given no value.
TEST_F(Query, ParametersAreTheStatementsAndAllNeedValues) {
    // With generated names on, the anonymous ? is named PXOPARAM0, and the :X inside the line
    // comment is no parameter, which leaves two.
    FQuery.SetGenerateParamNames(true);
    FQuery.SQL().SetText("select B from T where A = ? -- or :X\n and B <> :Y");
    ASSERT_EQ(FQuery.ParamCount(), 2);
    EXPECT_EQ(FQuery.Params()[0].Name(), "PXOPARAM0");
    EXPECT_EQ(FQuery.Params()[1].Name(), "Y");
    EXPECT_EQ(FQuery.Text(), "select B from T where A = ? -- or :X\n and B <> ?");
    // Open raises client error 67 with no values set, and again when only the first has one.
    EXPECT_CLIENT_ERROR(67, FQuery.Open(););
    FQuery.Params()[0].SetAsInteger(2);
    EXPECT_CLIENT_ERROR(67, FQuery.Open(););
    FQuery.ParamByName("Y").SetAsString("um");
    FQuery.Open();
    // A = 2 and B <> 'um' match only the second row.
    EXPECT_EQ(FQuery.FieldByName("B")->AsString(), "dois");
    FQuery.Close();

    FQuery.SQL().SetText("update T set N = :N where A = :A");
    FQuery.ParamByName("N").SetAsInteger(5);
    EXPECT_CLIENT_ERROR(67, FQuery.ExecSQL(););
    FQuery.ParamByName("A").Clear();  // null is a value: it matches no row
    // The transaction is started here, so ExecSQL leaves it open, and the rollback comes after
    // RowsAffected is read.
    FTransaction->StartTransaction();
    FQuery.ExecSQL();
    EXPECT_EQ(FQuery.RowsAffected(), 0);
    FTransaction->Rollback();
}

// A Boolean parameter of the query reaches a BOOLEAN of the server as one.
TEST_F(Query, BooleanParameters) {
    fbtest::ExecSQL(*FTransaction, "create table F (ID integer, ATIVO boolean)");
    FTransaction->Commit();
    fbtest::ExecSQL(*FTransaction, "insert into F values (1, true)");
    fbtest::ExecSQL(*FTransaction, "insert into F values (2, false)");
    FTransaction->Commit();
    FQuery.SQL().SetText("select ID from F where ATIVO = :ATIVO");
    // The same text is reopened with true and then with false, which match row 1 and then row 2.
    for (const bool value : {true, false}) {
        FQuery.ParamByName("ATIVO").SetAsBoolean(value);
        FQuery.Open();
        EXPECT_EQ(FQuery.FieldByName("ID")->AsInteger(), value ? 1 : 2);
        FQuery.Close();
    }
    FQuery.SQL().SetText("update F set ATIVO = :ATIVO where ID = 2");
    // A QVariant holding a bool also reaches the BOOLEAN column; it sets row 2 true, which makes
    // both rows true, so the count is 2.
    FQuery.ParamByName("ATIVO").SetValue(QVariant(true));
    FQuery.ExecSQL();
    EXPECT_EQ(fbtest::QueryInteger(*FTransaction, "select count(*) from F where ATIVO"), 2);
}
