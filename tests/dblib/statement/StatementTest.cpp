/*
 * Tests the SQL statement class against table T (primary key ID, three rows) and table U. The
 * tests cover ownership links and how named, generated and quoted parameters are scanned. They
 * also cover the cursor's open, closed, Bof and Eof states with their client failure codes, plans
 * and affected row counts, and what text edits, commits and freed links do to a preparation. The
 * final tests cover cursor names, procedures, auto-commit and batch input and output. The server
 * test repeats rows and a large blob over a network attachment.
 */
#include <gtest/gtest.h>

#include "FbFixture.h"
#include "Pxo.h"
#include "PxoIntf.h"
#include "PxoSQL.h"

using fbtest::ClientFailureOf;

class Statement : public FbDatabaseTest {
protected:
    void SetUp() override {
        FbDatabaseTest::SetUp();
        // The primary key on ID gives the index RDB$PRIMARY1 that the update plan below uses. U
        // stays empty and only serves the join.
        OpenWith({"create table T (ID integer not null primary key, A integer, B integer, NAME varchar(20))",
                  "create table U (ID integer, T_ID integer)"},
                 {"insert into T values (1, 10, 100, 'um')", "insert into T values (2, 20, 200, 'dois')",
                  "insert into T values (3, 30, 300, 'tres')"});
    }
    // Returns an owned statement from Linked with its text set but not yet prepared.
    std::unique_ptr<TPxoSQL> NewSQL(const QString& sql) {
        auto q = Linked<TPxoSQL>();
        q->SetSQL(sql);
        return q;
    }
};

TEST_F(Statement, OwnerConnectionGivesDatabaseAndItsDefaultTransaction) {
    // The owner becomes the Qt parent. A database owner supplies its default transaction, and a
    // transaction owner supplies its default database.
    auto* q = new TPxoSQL(FDatabase.get());  // freed with the connection
    EXPECT_EQ(q->parent(), FDatabase.get());
    EXPECT_EQ(q->Database(), FDatabase.get());
    EXPECT_EQ(q->Transaction(), FTransaction.get());
    auto* byTransaction = new TPxoSQL(FTransaction.get());  // freed with the transaction
    EXPECT_EQ(byTransaction->parent(), FTransaction.get());
    EXPECT_EQ(byTransaction->Transaction(), FTransaction.get());
    EXPECT_EQ(byTransaction->Database(), FDatabase.get());
}

TEST_F(Statement, NamedParametersAreRewrittenAndUsedTwice) {
    // ':x' inside quotes is text. :a appears twice, giving two ? marks that are both named A,
    // upper-cased.
    auto q = NewSQL("select * from T where A = :a and NAME <> ':x' and B = :a");
    q->Prepare();
    EXPECT_EQ(q->ProcessedSQL().trimmed(), "select * from T where A = ? and NAME <> ':x' and B = ?");
    ASSERT_EQ(q->Params().Count(), 2);
    EXPECT_EQ(q->Params()[0].Name(), "A");
    EXPECT_EQ(q->Params()[1].Name(), "A");

    // :p and :P both fold to P, so setting P fills both positions. ID 9 then holds 7*1000+7 =
    // 7007.
    auto insert = NewSQL("insert into T (ID, A, B) values (:id, :p, :P)");
    insert->ParamByName("ID").SetAsInteger(9);
    insert->ParamByName("P").SetAsInteger(7);
    // Lookup is exact and case-sensitive, so "p" is not found (code 46).
    EXPECT_EQ(ClientFailureOf([&] { insert->ParamByName("p"); }).code, 46);  // the statement's name is P
    insert->ExecQuery();
    EXPECT_EQ(fbtest::QueryInteger(*FTransaction, "select A * 1000 + B from T where ID = 9"), 7007);
}

TEST_F(Statement, ParameterScanner) {
    struct Case {
        QString sql;
        QString processed;  // empty when the scan fails
        QStringList names;
        QString error;
    };
    const Case cases[] = {
        {"select /* :no */ ID from T where NAME = 'it''s :no' and ID = :\"Id\"",
         "select /* :no */ ID from T where NAME = 'it''s :no' and ID = ?",
         {"ID"},
         ""},
        {"select ID from T where ID = :id1 -- :id2", "select ID from T where ID = ? -- :id2", {"ID1"}, ""},
        {"select ? from rdb$database", "", {}, "SQL Parse Error:\r\n\r\nParameter name expected"},
        {"select 'abc from rdb$database", "", {}, "SQL Parse Error:\r\n\r\nEOF in string detected"},
        {"select 1 /* x", "", {}, "SQL Parse Error:\r\n\r\nEOF in comment detected"},
        {"select : from rdb$database", "", {}, "SQL Parse Error:\r\n\r\nParameter name expected"},
    };
    // A code of -1 means no client failure. Scan errors are code 55 and leave the statement
    // unprepared.
    for (const Case& c : cases) {
        auto q = NewSQL(c.sql);
        const fbtest::ClientFailure failure = ClientFailureOf([&] { q->Prepare(); });
        if (c.error.isEmpty()) {
            EXPECT_EQ(failure.code, -1) << c.sql.toStdString();
            EXPECT_EQ(q->ProcessedSQL().trimmed(), c.processed) << c.sql.toStdString();
        } else {
            EXPECT_EQ(failure.code, 55) << c.sql.toStdString();
            EXPECT_EQ(failure.message, c.error) << c.sql.toStdString();
            EXPECT_FALSE(q->Prepared());
        }
    }
}

// A "--" comment runs to the end of its line, as the script reader and the server read it, and a
// Q-string is one text for the server: an apostrophe or a ":name" inside either is neither a quote
// nor a parameter.
TEST_F(Statement, CommentsAndQStringsHoldNoQuotesOrParameters) {
    // Every query binds ID 2, whose NAME is 'dois'. The q-strings use (), {}, <> and
    // single-character delimiters.
    const std::pair<QString, QString> cases[] = {
        {"select NAME from T where ID = :id -- don't", "dois"},
        {"select NAME from T -- by :name\nwhere ID = :id", "dois"},
        {"select NAME from T where ID = :id -- it's :x /* \n and NAME <> '--'", "dois"},
        {"select NAME /* -- */ from T where ID = :id", "dois"},
        {"select NAME from T where ID = :id and NAME <> ' -- :x'", "dois"},
        {"select q'{it's :x}' from T where ID = :id", "it's :x"},
        {"select Q'#:x -- '#' from T where ID = :id", ":x -- '"},
        {"select q'<a'b>' || q'(c)' from T where ID = :id and NAME <> q'!it's!'", "a'bc"},
    };
    for (const auto& [sql, text] : cases) {
        auto q = NewSQL(sql);
        const fbtest::ClientFailure failure = ClientFailureOf([&] {
            q->ParamByName("ID").SetAsInteger(2);
            q->ExecQuery();
        });
        EXPECT_EQ(failure.code, -1) << sql.toStdString() << ": " << failure.message.toStdString();
        // Skips the checks after a failure so that parameters and fields of an unexecuted
        // statement are not read.
        if (failure.code != -1) continue;
        // Exactly one parameter means no ":x" or ":name" inside a comment or string was taken.
        EXPECT_EQ(q->Params().Count(), 1) << sql.toStdString();
        EXPECT_EQ(q->Fields(0).AsString(), text) << sql.toStdString();
    }
}

TEST_F(Statement, GeneratedParameterNames) {
    auto q = NewSQL("select ID from T where A = ? and B = ?");
    // Positional ? marks are named PXOPARAM0, PXOPARAM1, … in order. A = 20 and B = 200 select ID
    // 2.
    q->GenerateParamNames = true;
    q->ParamByName("PXOPARAM0").SetAsInteger(20);
    q->ParamByName("PXOPARAM1").SetAsInteger(200);
    q->ExecQuery();
    EXPECT_EQ(q->Fields(0).AsInteger(), 2);
}

TEST_F(Statement, RowsEofAndRecordCount) {
    auto none = NewSQL("select ID, NAME from T where ID < 0");
    // Preparing alone lays out the output columns.
    none->Prepare();
    EXPECT_EQ(none->FieldByName("NAME").AsString(), "");  // laid out as a zero value, not null
    EXPECT_FALSE(none->FieldByName("NAME").IsNull());
    none->ExecQuery();
    EXPECT_TRUE(none->Eof());
    EXPECT_EQ(none->RecordCount(), 0);

    auto one = NewSQL("select ID, NAME from T where ID = 2");
    one->ExecQuery();
    EXPECT_FALSE(one->Eof());
    EXPECT_EQ(one->RecordCount(), 1);
    EXPECT_EQ(one->FieldByName("NAME").AsString(), "dois");
    // Executing a statement whose cursor is already open fails with code 31.
    const fbtest::ClientFailure open = ClientFailureOf([&] { one->ExecQuery(); });
    EXPECT_EQ(open.code, 31);
    EXPECT_EQ(open.message, "PxoSQL Open");
    // Next past the last row returns nullptr and sets Eof, but the columns keep that row.
    EXPECT_EQ(one->Next(), nullptr);
    EXPECT_TRUE(one->Eof());
    EXPECT_EQ(one->FieldByName("ID").AsInteger(), 2);  // the last row stays in the columns
    one->Close();
    // Close resets RecordCount to 0.
    EXPECT_EQ(one->RecordCount(), 0);
    // The closed state is reported as code 32, "PxoSQL Closed".
    const fbtest::ClientFailure closed = ClientFailureOf([&] {
        one->Close();
        one->Next();
    });
    EXPECT_EQ(closed.code, 32);
    EXPECT_EQ(closed.message, "PxoSQL Closed");

    auto all = NewSQL("select ID from T order by ID");
    // With this off, ExecQuery fetches nothing, so the statement is at Bof and each Next returns
    // the row buffer until nullptr.
    all->GoToFirstRecordOnExecute = false;
    all->ExecQuery();
    EXPECT_TRUE(all->Bof());
    QList<int> ids;
    while (TPxoXSQLDA* row = all->Next()) ids << (*row)[0].AsInteger();
    EXPECT_EQ(ids, QList<int>({1, 2, 3}));
    EXPECT_EQ(all->RecordCount(), 3);
}

TEST_F(Statement, LookupErrorsAndStatementKindsRefused) {
    auto q = NewSQL("select ID from T");
    q->ExecQuery();
    const fbtest::ClientFailure byName = ClientFailureOf([&] { q->FieldByName("NOPE"); });
    EXPECT_EQ(byName.code, 46);
    EXPECT_EQ(byName.message, "Field \"NOPE\" not found");
    EXPECT_EQ(ClientFailureOf([&] { q->Fields(1); }).message, "Field \"1\" not found");
    EXPECT_EQ(ClientFailureOf([&] { q->Current()[5]; }).message, "XSQLDA index out of range");
    EXPECT_EQ(ClientFailureOf([&] { q->ParamByName("X"); }).code, 46);
    EXPECT_EQ(q->GetFieldIndex("ID"), 0);
    // Field lookup is case-sensitive: a miss gives -1 here, but code 46 from FieldByName.
    EXPECT_EQ(q->GetFieldIndex("id"), -1);

    // Blank text and "set transaction" are refused before preparing, so no handle is ever taken.
    EXPECT_EQ(ClientFailureOf([&] { NewSQL("  ")->Prepare(); }).message, "Empty query");
    auto start = NewSQL("set transaction");
    EXPECT_EQ(ClientFailureOf([&] { start->Prepare(); }).message, "Not permitted");
    EXPECT_FALSE(start->Prepared());
    EXPECT_EQ(start->Handle(), 0u);

    TPxoSQL lonely;
    lonely.SetSQL("select 1 from rdb$database");
    EXPECT_EQ(ClientFailureOf([&] { lonely.Prepare(); }).message, "Database not assigned");

    auto bad = NewSQL("select NOPE from T");
    // A server error during Prepare leaves no handle behind.
    EXPECT_THROW(bad->Prepare(), EPxoFirebirdError);
    EXPECT_FALSE(bad->Prepared());
    EXPECT_EQ(bad->Handle(), 0u);
}

TEST_F(Statement, FetchFailureClosesTheCursor) {
    // ExecQuery fetches ID 1. The next row, ID 2, divides by zero, which closes the cursor but
    // keeps the preparation.
    auto q = NewSQL("select 1 / (ID - 2) from T order by ID");
    q->ExecQuery();
    EXPECT_THROW(q->Next(), EPxoFirebirdError);
    EXPECT_FALSE(q->Open());
    EXPECT_TRUE(q->Prepared());
    q->ExecQuery();  // prepared still, runs again
    EXPECT_TRUE(q->Open());
}

TEST_F(Statement, PlanRowsAffectedAndRelation) {
    // Plan is empty until the statement is prepared.
    EXPECT_EQ(NewSQL("select * from RDB$DATABASE")->Plan(), "");  // not prepared
    auto plan = NewSQL("select * from RDB$DATABASE");
    plan->Prepare();
    EXPECT_EQ(plan->Plan(), "PLAN (RDB$DATABASE NATURAL)");
    // A select reports -1 affected rows.
    EXPECT_EQ(plan->RowsAffected(), -1);
    EXPECT_EQ(plan->UniqueRelationName(), "RDB$DATABASE");

    auto insert = NewSQL("insert into T (ID) values (4)");
    insert->ExecQuery();
    EXPECT_EQ(insert->Plan(), "");
    EXPECT_EQ(insert->RowsAffected(), 1);
    auto update = NewSQL("update T set A = A + 1 where ID <= 3");
    update->ExecQuery();
    EXPECT_EQ(update->RowsAffected(), 3);
    EXPECT_EQ(update->Plan(), "PLAN (T INDEX (RDB$PRIMARY1))");
    auto remove = NewSQL("delete from T where ID > 2");
    remove->ExecQuery();
    // After inserting ID 4, rows 3 and 4 have ID > 2, so 2 rows go.
    EXPECT_EQ(remove->RowsAffected(), 2);

    auto single = NewSQL("select ID, NAME from T");
    single->Prepare();
    EXPECT_EQ(single->UniqueRelationName(), "T");
    auto join = NewSQL("select T.ID, U.ID from T join U on U.T_ID = T.ID");
    join->Prepare();
    // Two relations give no unique relation name. The second column named ID is renamed ID1.
    EXPECT_EQ(join->UniqueRelationName(), "");
    EXPECT_EQ(join->Current()[1].Name(), "ID1");
}

TEST_F(Statement, EqualTextKeepsItPreparedAndAnEditFreesIt) {
    auto q = NewSQL("select ID from T");
    int changes = 0;
    // The handler fires only for a real change: setting equal text keeps the preparation, while an
    // edit through SQL() frees it and fires once.
    q->OnSQLChanging = [&](QObject* sender) {
        EXPECT_EQ(sender, q.get());
        ++changes;
    };
    q->Prepare();
    q->SetSQL("select ID from T");
    EXPECT_TRUE(q->Prepared());
    EXPECT_EQ(changes, 0);
    q->SQL().SetStrings(0, "select NAME from T");
    EXPECT_FALSE(q->Prepared());
    EXPECT_EQ(q->Handle(), 0u);
    EXPECT_EQ(changes, 1);
    q->ExecQuery();
    EXPECT_EQ(q->Current()[0].Name(), "NAME");
}

TEST_F(Statement, TransactionEndClosesTheCursorButKeepsThePreparation) {
    auto q = NewSQL("select ID from T order by ID");
    q->ExecQuery();
    // CommitRetaining keeps the cursor open. ExecQuery had fetched ID 1, so the next row is 2.
    FTransaction->CommitRetaining();
    EXPECT_TRUE(q->Open());
    ASSERT_NE(q->Next(), nullptr);
    EXPECT_EQ(q->Fields(0).AsInteger(), 2);

    // A full commit closes the cursor but keeps the preparation. ExecQuery then restarts the
    // transaction and fetches ID 1 again.
    FTransaction->Commit();
    EXPECT_FALSE(q->Open());
    EXPECT_TRUE(q->Prepared());
    q->ExecQuery();  // starts the transaction again
    EXPECT_TRUE(FTransaction->Active());
    EXPECT_EQ(q->Fields(0).AsInteger(), 1);

    // Closing the database frees the statement's handle.
    FDatabase->Close();
    EXPECT_FALSE(q->Open());
    EXPECT_FALSE(q->Prepared());
    EXPECT_EQ(q->Handle(), 0u);
}

TEST_F(Statement, ALinkThatIsFreedIsForgotten) {
    auto other = std::make_unique<TPxoTransaction>();
    other->SetDefaultDatabase(FDatabase.get());
    auto q = NewSQL("select ID from T order by ID");
    q->SetTransaction(other.get());
    q->ExecQuery();
    EXPECT_TRUE(q->Open());
    // Destroying the transaction clears the statement's pointer to it, so the next ExecQuery fails
    // with "Transaction not assigned".
    other.reset();  // ends the transaction: the cursor closes, the preparation stays
    EXPECT_EQ(q->Transaction(), nullptr);
    EXPECT_FALSE(q->Open());
    EXPECT_TRUE(q->Prepared());
    EXPECT_EQ(ClientFailureOf([&] { q->ExecQuery(); }).message, "Transaction not assigned");
    q->SetTransaction(FTransaction.get());
    q->ExecQuery();
    EXPECT_EQ(q->Fields(0).AsInteger(), 1);

    FTransaction.reset();
    FDatabase.reset();  // disconnects: the statement is freed before its attachment goes
    EXPECT_EQ(q->Database(), nullptr);
    EXPECT_FALSE(q->Prepared());
    EXPECT_EQ(q->Handle(), 0u);
    EXPECT_EQ(ClientFailureOf([&] { q->Prepare(); }).message, "Database not assigned");
}

TEST_F(Statement, CloseToleratesACursorTheServerClosed) {
    auto q = NewSQL("select ID from T");
    q->ExecQuery();
    isc_stmt_handle handle = q->Handle();
    // The cursor is closed behind the statement's back, and the statement's own Close must then
    // not fail.
    ASSERT_EQ(FDatabase->Api().isc_dsql_free_statement(ThreadStatusVector(), &handle, DSQL_close), 0);
    q->Close();
    EXPECT_FALSE(q->Open());
}

TEST_F(Statement, CursorNamesServePositionedUpdates) {
    auto select = NewSQL("select ID, A from T order by ID for update");
    select->setObjectName("QLIST");
    select->ExecQuery();
    EXPECT_TRUE(select->CursorName().startsWith("QLIST"));
    // The name is the object name followed by a suffix, 13 characters in all. A statement with no
    // object name gets a name starting with "C".
    EXPECT_EQ(select->CursorName().size(), 13);
    EXPECT_EQ(NewSQL("select 1 from rdb$database")->CursorName(), "");  // named at its first preparation
    auto unnamed = NewSQL("select 1 from rdb$database");
    unnamed->Prepare();
    EXPECT_TRUE(unnamed->CursorName().startsWith("C"));

    // ExecQuery left the cursor on ID 1, and this moves it to ID 2, the row "where current of"
    // then updates.
    select->Next();  // on ID 2
    auto update = NewSQL("update T set A = -1 where current of " + select->CursorName());
    update->ExecQuery();
    EXPECT_EQ(update->RowsAffected(), 1);
    EXPECT_EQ(fbtest::QueryInteger(*FTransaction, "select ID from T where A = -1"), 2);
}

TEST_F(Statement, ExecuteProcedureReturnsItsOutputAndAFailureRunsOnce) {
    fbtest::ExecSQL(*FTransaction, "create generator G");
    fbtest::ExecSQL(*FTransaction, "create exception E_FAIL 'falhou'");
    fbtest::ExecSQL(*FTransaction,
                    "create procedure P_SUM (X integer, Y integer) returns (S integer, T varchar(10)) as "
                    "begin S = X + Y; T = 'ok'; end");
    fbtest::ExecSQL(*FTransaction,
                    "create procedure P_FAIL returns (V bigint) as begin V = gen_id(G, 1); exception E_FAIL; end");
    FTransaction->Commit();

    auto sum = NewSQL("execute procedure P_SUM(:x, :y)");
    sum->ParamByName("X").SetAsInteger(2);
    sum->ParamByName("Y").SetAsInteger(3);
    sum->ExecQuery();
    EXPECT_EQ(sum->SQLType(), SQLExecProcedure);
    // An executed procedure has no open cursor, but its outputs are in the fields.
    EXPECT_FALSE(sum->Open());
    EXPECT_EQ(sum->FieldByName("S").AsInteger(), 5);
    EXPECT_EQ(sum->FieldByName("T").AsString(), "ok");

    auto fail = NewSQL("execute procedure P_FAIL");
    try {
        fail->ExecQuery();
        ADD_FAILURE() << "no error";
    } catch (const EPxoFirebirdError& e) {
        EXPECT_TRUE(e.Message().contains("falhou")) << e.Message().toStdString();
    }
    // The generator moved exactly once, so the failing procedure ran only once.
    EXPECT_EQ(fbtest::QueryInteger(*FTransaction, "select gen_id(G, 0) from rdb$database"), 1);
}

TEST_F(Statement, AutoCommitCommitsEveryStatementThatIsNotASelect) {
    // Each non-select statement is committed at once, so a second attachment sees the insert.
    FTransaction->AutoCommit = true;
    auto insert = NewSQL("insert into T (ID) values (50)");
    insert->ExecQuery();
    auto other = fbtest::Attach(FDatabasePath);
    EXPECT_EQ(fbtest::QueryInteger(*other.tr, "select count(*) from T where ID = 50"), 1);
    other.tr->Commit();
    auto failing = NewSQL("insert into T (ID) values (50)");
    // The duplicate key fails, yet the transaction stays active.
    EXPECT_THROW(failing->ExecQuery(), EPxoFirebirdError);
    EXPECT_TRUE(FTransaction->Active());
}

namespace {

// Feeds one ID per ReadParameters call until the list is empty. readies counts ReadyFile calls.
class ListInput final : public TPxoBatchInput {
public:
    explicit ListInput(QList<int> ids) : FIds(std::move(ids)) {}
    void ReadyFile() override { ++readies; }
    bool ReadParameters() override {
        if (FIds.isEmpty()) return false;
        Params->ByName("ID").SetAsInteger(FIds.takeFirst());
        return true;
    }
    int readies = 0;

private:
    QList<int> FIds;
};

class ListOutput final : public TPxoBatchOutput {
public:
    void ReadyFile() override {}
    // Returning false after the second name stops the output, and BatchOutput leaves the cursor
    // closed.
    bool WriteColumns() override {
        names << Columns->ByName("NAME").AsString();
        return names.size() < 2;
    }
    QStringList names;
};

}  // namespace

TEST_F(Statement, BatchInputAndOutput) {
    auto insert = NewSQL("insert into T (ID, NAME) values (:id, 'lote')");
    ListInput input({11, 12, 13});
    // ReadyFile runs once, and the three IDs give three inserts.
    insert->BatchInput(input);
    EXPECT_EQ(input.readies, 1);
    EXPECT_EQ(fbtest::QueryInteger(*FTransaction, "select count(*) from T where NAME = 'lote'"), 3);

    auto select = NewSQL("select NAME from T order by ID");
    ListOutput output;
    select->BatchOutput(output);
    EXPECT_EQ(output.names, QStringList({"um", "dois"}));  // WriteColumns stopped it
    EXPECT_FALSE(select->Open());
}

// Rows and blobs travel over the network differently (batched fetches, segments on the wire).
using ServerStatement = FbServerDatabaseTest;

TEST_F(ServerStatement, RowsAndBlobsOverTheLoopbackServer) {
    fbtest::Attachment a = fbtest::ServerAttach(FDatabasePath);
    fbtest::ExecSQL(*a.tr, "create table R (ID integer, NAME varchar(30), DATA blob sub_type binary)");
    a.tr->Commit();

    TPxoSQL fill;
    fill.SetDatabase(a.db.get());
    // ":i" would otherwise be scanned as a parameter.
    fill.ParamCheck = false;  // ":i" is the block's own variable
    fill.SetSQL(
        "execute block as declare i integer = 0; begin while (i < 5000) do begin "
        "insert into R (ID, NAME) values (:i, 'nome ' || :i); i = i + 1; end end");
    fill.ExecQuery();
    TPxoSQL blob;
    blob.SetDatabase(a.db.get());
    blob.SetSQL("update R set DATA = :DATA where ID = :ID");
    // The buffer is 2 MiB plus one byte, so it cannot fit in one segment. Its pattern repeats
    // every 251 bytes.
    QByteArray bytes(2 * 1024 * 1024 + 1, '\0');
    for (int i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i * 31 % 251);
    blob.ParamByName("ID").SetAsInteger(4321);
    blob.ParamByName("DATA").SetAsBytes(bytes);
    blob.ExecQuery();
    EXPECT_EQ(blob.RowsAffected(), 1);
    a.tr->Commit();

    TPxoSQL select;
    select.SetDatabase(a.db.get());
    select.SetSQL("select ID, NAME, DATA from R where ID >= :FIRST order by ID");
    // The block inserted IDs 0 to 4999, and ID ≥ 10 leaves 4990 rows.
    select.ParamByName("FIRST").SetAsInteger(10);
    select.ExecQuery();
    int rows = 0;
    bool namesMatch = true;
    // Eof is tested before reading, since ExecQuery already fetched the first row.
    for (; !select.Eof(); select.Next(), ++rows) {
        const int id = select.Fields(0).AsInteger();
        namesMatch = namesMatch && select.Fields(1).AsString() == "nome " + QString::number(id);
        if (id == 4321) {
            EXPECT_TRUE(select.Fields(2).AsBytes() == bytes);
        }
    }
    EXPECT_EQ(rows, 4990);
    EXPECT_TRUE(namesMatch);
    // Each statement's handle is freed before the final commit.
    for (TPxoSQL* q : {&fill, &blob, &select}) q->FreeHandle();
    a.tr->Commit();
}
