/*
 * Tests transactions against a Firebird database from the FbDatabaseTest fixture, whose SetUp here
 * adds an empty table T that each test reads or fills through FTransaction and FDatabase.
 * RowsSeenFromOutside opens a second attachment on the same file, so its count shows only rows
 * that FTransaction has committed. The tests cover when commits and rollbacks become visible, the
 * order of events fired at a transaction's ending, what closing the connection does, the error
 * codes for misuse, a transaction over two databases, and how TPxoBase links learn a database or
 * hear that their transaction is gone.
 */
#include <gtest/gtest.h>

#include "FbFixture.h"
#include "Pxo.h"
#include "PxoBase.h"

#include <QTest>

class Transaction : public FbDatabaseTest {
protected:
    // The base SetUp runs first because OpenWith works on the fixture's database; each test then
    // starts with a table T that has no rows.
    void SetUp() override {
        FbDatabaseTest::SetUp();
        OpenWith({"create table T (ID integer)"});
    }
    // The reader has its own attachment, so uncommitted work in FTransaction stays invisible to
    // it; committing ends its transaction before the attachment goes out of scope.
    qint64 RowsSeenFromOutside() {
        auto other = fbtest::Attach(FDatabasePath);
        const qint64 n = fbtest::QueryInteger(*other.tr, "select count(*) from T");
        other.tr->Commit();
        return n;
    }
};

// Traced: row 1 is uncommitted (0 seen), then committed (1); row 2 is rolled back (still 1); row 3
// is kept by CommitRetaining (2) while the transaction stays active; row 4 is undone by
// RollbackRetaining.
TEST_F(Transaction, CommitAndRollbackAsSeenFromASecondAttachment) {
    fbtest::ExecSQL(*FTransaction, "insert into T values (1)");
    EXPECT_EQ(RowsSeenFromOutside(), 0);
    FTransaction->Commit();
    EXPECT_EQ(RowsSeenFromOutside(), 1);
    fbtest::ExecSQL(*FTransaction, "insert into T values (2)");
    FTransaction->Rollback();
    EXPECT_EQ(RowsSeenFromOutside(), 1);
    fbtest::ExecSQL(*FTransaction, "insert into T values (3)");
    FTransaction->CommitRetaining();
    EXPECT_TRUE(FTransaction->Active());
    EXPECT_EQ(RowsSeenFromOutside(), 2);
    fbtest::ExecSQL(*FTransaction, "insert into T values (4)");
    FTransaction->RollbackRetaining();
    EXPECT_TRUE(FTransaction->Active());
    // Counted inside FTransaction itself, 2 shows that row 4 was undone even though the
    // transaction is still active.
    EXPECT_EQ(fbtest::QueryInteger(*FTransaction, "select count(*) from T"), 2);
}

TEST_F(Transaction, EventsOfEachEnding) {
    QStringList events;
    FTransaction->OnStartTransaction = [&](QObject*) { events << "start"; };
    FTransaction->OnEndTransaction = [&](QObject*) { events << "end"; };
    FTransaction->BeforeCommit = [&](QObject*) { events << "BeforeCommit"; };
    FTransaction->AfterCommit = [&](QObject*) { events << "AfterCommit"; };
    FTransaction->BeforeCommitRetaining = [&](QObject*) { events << "BeforeCommitRetaining"; };
    FTransaction->AfterCommitRetaining = [&](QObject*) { events << "AfterCommitRetaining"; };
    TPxoBase link(nullptr);
    link.SetTransaction(FTransaction.get());
    link.BeforeTransactionEnd = [&](TPxoBase*) { events << "link before"; };
    link.AfterTransactionEnd = [&](TPxoBase*) { events << "link after"; };

    FTransaction->Commit();  // inactive: started, then committed
    EXPECT_FALSE(FTransaction->Active());
    // Commit on an inactive transaction starts it first, hence "start"; the link's hooks wrap the
    // commit pair, and "end" comes last.
    EXPECT_EQ(events, QStringList({"start", "link before", "BeforeCommit", "AfterCommit", "link after", "end"}));
    events.clear();
    FTransaction->CommitRetaining();
    EXPECT_TRUE(FTransaction->Active());
    // A retaining commit keeps the transaction active, so neither the link nor OnEndTransaction is
    // told; "start" appears because the previous Commit had left it inactive.
    EXPECT_EQ(events, QStringList({"start", "BeforeCommitRetaining", "AfterCommitRetaining"}));
}

TEST_F(Transaction, ClosedConnectionEndsItByDefaultActionSilently) {
    // Each round deletes and inserts before closing: a rollback leaves 0 rows, and a commit leaves
    // exactly 1, whatever earlier rounds left.
    for (TTransactionAction action : {TARollback, TACommit}) {
        FTransaction->SetDefaultAction(action);
        int events = 0;
        FTransaction->BeforeCommit = FTransaction->AfterCommit = FTransaction->OnEndTransaction =
            FTransaction->BeforeRollback = FTransaction->AfterRollback = [&](QObject*) { ++events; };
        fbtest::ExecSQL(*FTransaction, "delete from T");
        fbtest::ExecSQL(*FTransaction, "insert into T values (1)");
        FDatabase->Close();
        EXPECT_FALSE(FTransaction->Active());
        // Ending on close fires none of the commit, rollback or end handlers set just above.
        EXPECT_EQ(events, 0);
        FDatabase->Open();
        EXPECT_EQ(fbtest::QueryInteger(*FTransaction, "select count(*) from T"), action == TACommit ? 1 : 0)
            << "action " << action;
        FTransaction->Commit();
    }
}

// Codes seen: 21 with no database at all, 15 when the database is not connected, 19 for starting
// or changing parameters while active, and 20 for a negative idle time.
TEST_F(Transaction, StartingNeedsConnectedListedDatabases) {
    TPxoTransaction lonely;
    EXPECT_EQ(fbtest::ClientFailureOf([&] { lonely.StartTransaction(); }).code, 21);
    TPxoDatabase closed;
    closed.SetLibraryName(fbtest::kClientLibrary);
    lonely.SetDefaultDatabase(&closed);
    EXPECT_EQ(fbtest::ClientFailureOf([&] { lonely.StartTransaction(); }).code, 15);

    FTransaction->StartTransaction();
    EXPECT_EQ(fbtest::ClientFailureOf([&] { FTransaction->StartTransaction(); }).code, 19);
    EXPECT_EQ(fbtest::ClientFailureOf([&] { FTransaction->Params().Add("read"); }).code, 19);
    // The refused Add left the parameter lines unchanged.
    EXPECT_TRUE(FTransaction->Params().Lines().isEmpty());
    EXPECT_EQ(fbtest::ClientFailureOf([&] { FTransaction->SetIdleTimer(-5); }).code, 20);
}

TEST_F(Transaction, BadParameterLeavesItInactive) {
    FTransaction->SetParams({"autocommit"});
    EXPECT_EQ(fbtest::ClientFailureOf([&] { FTransaction->StartTransaction(); }).code, 13);
    EXPECT_FALSE(FTransaction->Active());
    FTransaction->SetParams({"read_committed", "rec_version", "nowait", "write"});
    FTransaction->StartTransaction();
    // 5 bytes: the version byte 3, then one byte each for read_committed (15), rec_version (17),
    // nowait (7) and write (9).
    EXPECT_EQ(FTransaction->TPBLength(), 5);
    EXPECT_TRUE(FTransaction->Active());
}

TEST_F(Transaction, ReadOnlyParametersReachTheServer) {
    FTransaction->SetParams({"read", "concurrency"});
    // A read-only transaction makes the server reject the insert, which shows the TPB was sent to
    // it.
    EXPECT_THROW(fbtest::ExecSQL(*FTransaction, "insert into T values (1)"), EPxoFirebirdError);
}

TEST_F(Transaction, SpansTwoDatabases) {
    const QString secondPath = PathOf("second.fdb");
    fbtest::CreateDatabaseFile(secondPath);
    auto second = fbtest::Attach(secondPath);
    fbtest::ExecSQL(*second.tr, "create table T (ID integer)");
    second.tr->Commit();

    TPxoTransaction both;
    both.AddDatabase(FDatabase.get());
    both.AddDatabase(second.db.get());
    EXPECT_EQ(both.DatabaseCount(), 2);
    // Each statement runs on one database's handle under the shared transaction's handle; length 0
    // has the API read the null-terminated text, and 3 is the SQL dialect.
    const auto insertBoth = [&] {
        both.StartTransaction();
        for (TPxoDatabase* db : {FDatabase.get(), second.db.get()}) {
            const QByteArray sql = "insert into T values (1)";
            both.Call(both.Api().isc_dsql_execute_immediate(ThreadStatusVector(), db->HandleAddress(),
                                                            both.HandleAddress(), 0, sql.constData(), 3, nullptr),
                      true);
        }
    };
    insertBoth();
    both.Rollback();
    // After the rollback neither insert survives in the second database.
    EXPECT_EQ(fbtest::QueryInteger(*second.tr, "select count(*) from T"), 0);
    // Ending the reader's transaction makes the later count run in a new one.
    second.tr->Commit();
    insertBoth();
    both.Commit();
    EXPECT_EQ(fbtest::QueryInteger(*second.tr, "select count(*) from T"), 1);
    EXPECT_EQ(fbtest::QueryInteger(*FTransaction, "select count(*) from T"), 1);
}

TEST_F(Transaction, FailedCommitKeepsItActiveUnlessForced) {
    // A deferred constraint fails at commit time: a foreign key checked at commit is not
    // available, so an unfinished savepoint-free failure is made with a commit-time trigger.
    fbtest::ExecSQL(*FTransaction, "create exception E_NO 'refused'");
    fbtest::ExecSQL(*FTransaction,
                    "create trigger TR_COMMIT on transaction commit as begin "
                    "if (exists(select * from T where ID = 99)) then exception E_NO; end");
    // Committing here makes the exception and trigger exist before the row that trips them is
    // inserted.
    FTransaction->Commit();
    fbtest::ExecSQL(*FTransaction, "insert into T values (99)");
    int afterCommit = 0;
    FTransaction->AfterCommit = [&](QObject*) { ++afterCommit; };
    EXPECT_THROW(FTransaction->Commit(), EPxoFirebirdError);
    EXPECT_EQ(afterCommit, 1);  // fires even when the server refused
    // The refused commit leaves the transaction open, so row 99 is still pending.
    EXPECT_TRUE(FTransaction->Active());
    // Forced: the failure is swallowed, one rollback is tried and the handle is gone.
    FTransaction->SetDefaultAction(TACommit);
    FTransaction->EndByDefaultAction(true);
    EXPECT_FALSE(FTransaction->Active());
    // Even with commit as the default action, row 99 never reaches other attachments.
    EXPECT_EQ(RowsSeenFromOutside(), 0);
}

TEST_F(Transaction, FreeingTheTransactionTellsItsLinks) {
    auto tr = std::make_unique<TPxoTransaction>();
    tr->SetDefaultDatabase(FDatabase.get());
    TPxoBase link(nullptr);
    link.SetTransaction(tr.get());
    EXPECT_EQ(link.Database(), FDatabase.get());  // taken from the transaction's default
    bool told = false;
    link.OnTransactionFree = [&](TPxoBase*) { told = true; };
    tr->StartTransaction();
    // The transaction is destroyed while still active.
    tr.reset();
    EXPECT_TRUE(told);
    EXPECT_EQ(link.Transaction(), nullptr);
    // The database keeps no null entry where the freed transaction was listed.
    EXPECT_EQ(FDatabase->FindTransaction(nullptr), -1);
}

TEST_F(Transaction, DefaultDatabaseGivesItselfToLinksWithoutOne) {
    TPxoTransaction tr;
    TPxoBase link(nullptr);
    link.SetTransaction(&tr);
    EXPECT_EQ(link.Database(), nullptr);
    tr.SetDefaultDatabase(FDatabase.get());
    // A link with no database takes the default as soon as one is set.
    EXPECT_EQ(link.Database(), FDatabase.get());
    EXPECT_GE(FDatabase->FindTransaction(&tr), 0);
    EXPECT_EQ(tr.FindDefaultDatabase(), FDatabase.get());
    tr.SetDefaultDatabase(nullptr);
    // Clearing the default also removes the transaction from that database's list.
    EXPECT_EQ(FDatabase->FindTransaction(&tr), -1);
}

TEST_F(Transaction, IdleTimerEndsAnUnusedTransaction) {
    int ticks = 0;
    FTransaction->OnIdleTimer = [&](QObject*) { ++ticks; };
    FTransaction->SetDefaultAction(TARollback);
    fbtest::ExecSQL(*FTransaction, "insert into T values (5)");
    FTransaction->SetIdleTimer(50);
    // The timer is 50 ms; the wait gives up after 5 seconds.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !FTransaction->Active(); }, 5000));
    EXPECT_EQ(ticks, 1);
    // The single tick ended the transaction by its default action, so row 5 was rolled back.
    EXPECT_EQ(RowsSeenFromOutside(), 0);
}

TEST_F(Transaction, AFailingLinkStopsAnEndingButNotAForcedOne) {
    TPxoBase link(nullptr);
    link.SetTransaction(FTransaction.get());
    link.BeforeTransactionEnd = [](TPxoBase*) { throw std::runtime_error("refused"); };
    FTransaction->StartTransaction();
    // The exception from the link's hook escapes Commit and leaves the transaction active.
    EXPECT_THROW(FTransaction->Commit(), std::runtime_error);
    EXPECT_TRUE(FTransaction->Active());
    FDatabase->Close();  // ends its transactions by force
    EXPECT_FALSE(FTransaction->Active());
    EXPECT_FALSE(FDatabase->Connected());
}
