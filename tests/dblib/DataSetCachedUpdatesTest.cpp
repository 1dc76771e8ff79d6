/*
 * Exercises a dataset with cached updates against table T of three rows. Edits, deletes and
 * inserts stay in the dataset's cache until ApplyUpdates sends them through the modify, insert and
 * delete statements set in SetUp. ServerRows reads through the same transaction, so it sees rows
 * that were applied but not yet committed. The tests pin per-row handler answers, how
 * CancelUpdates and Undelete restore rows, how a generator link and loaded defaults fill an
 * inserted row, and that one apply refuses datasets on other connections or transactions.
 */
#include <gtest/gtest.h>

#include "FbFixture.h"
#include "FormatSettings.h"
#include "PxoDataSet.h"
#include "PxoQuery.h"

class CachedUpdates : public FbDatabaseTest {
protected:
    void SetUp() override {
        FbDatabaseTest::SetUp();
        FormatSettings() = TFormatSettings::Brazilian();
        FDatabase->Open();
        fbtest::ExecSQL(*FTransaction,
                        "create table T (ID bigint not null primary key, NOME varchar(20), "
                        "A varchar(5) default 'abc', Z integer default 0, X varchar(5) default  'x')");
        fbtest::ExecSQL(*FTransaction, "create generator G_ID");
        // The table and generator are committed before the generator is set and the rows are
        // inserted.
        FTransaction->Commit();
        // Set to 100 so that the first value the generator link hands out is 101.
        fbtest::ExecSQL(*FTransaction, "set generator G_ID to 100");
        for (int i = 1; i <= 3; ++i)
            fbtest::ExecSQL(*FTransaction, QString("insert into T (ID, NOME) values (%1, 'n%1')").arg(i));
        FTransaction->Commit();
        FDataSet.SetDatabase(FDatabase.get());
        FDataSet.SetTransaction(FTransaction.get());
        FDataSet.SetCachedUpdates(true);
        FDataSet.SelectSQL().SetText("select * from T order by ID");
        // OLD_ID binds the key as it was fetched, so the row is found even after its cached ID
        // changes.
        FDataSet.ModifySQL().SetText("update T set NOME = :NOME where ID = :OLD_ID");
        FDataSet.InsertSQL().SetText("insert into T (ID, NOME) values (:ID, :NOME)");
        FDataSet.DeleteSQL().SetText("delete from T where ID = :OLD_ID");
        FDataSet.Open();
    }
    void TearDown() override {
        FDataSet.Close();
        FbDatabaseTest::TearDown();
    }
    // Lists each row as ID followed by NOME, joined by commas, e.g. 1n1,2n2,3n3. It leaves the
    // cursor at Eof.
    QString Rows(TDataSet& ds) {
        QStringList rows;
        for (ds.First(); !ds.Eof(); ds.Next())
            rows << ds.FieldByName("ID")->AsString() + ds.FieldByName("NOME")->AsString();
        return rows.join(",");
    }
    // Uses the fixture's transaction, so rows applied but not yet committed are visible.
    QString ServerRows() {
        TPxoQuery q;
        q.SetDatabase(FDatabase.get());
        q.SetTransaction(FTransaction.get());
        q.SQL().SetText("select ID, NOME from T order by ID");
        q.Open();
        return Rows(q);
    }
    // Leaves three pending changes: row 1 modified to mudou, row 2 deleted (the cursor moves on to
    // row 3), and a new row with ID 4 inserted.
    void ChangeThreeRows() {
        FDataSet.FetchAll();  // an open cursor would also meet the rows this transaction inserts
        FDataSet.Edit();
        FDataSet.FieldByName("NOME")->SetAsString("mudou");
        FDataSet.Post();
        FDataSet.Next();
        FDataSet.Delete();
        FDataSet.Insert();
        FDataSet.FieldByName("ID")->SetAsInteger(4);
        FDataSet.FieldByName("NOME")->SetAsString("novo");
        FDataSet.Post();
    }
    TPxoDataSet FDataSet;
};

TEST_F(CachedUpdates, ApplySendsEachChangeOnce) {
    ChangeThreeRows();
    EXPECT_EQ(ServerRows(), "1n1,2n2,3n3");  // nothing sent yet
    EXPECT_TRUE(FDataSet.UpdatesPending());
    FDatabase->ApplyUpdates({&FDataSet});
    EXPECT_FALSE(FDataSet.UpdatesPending());
    EXPECT_EQ(ServerRows(), "1mudou,3n3,4novo");
    EXPECT_EQ(Rows(FDataSet), "1mudou,3n3,4novo");  // the deleted row stays hidden
    // Applying does not end the transaction; committing is left to the caller.
    EXPECT_TRUE(FTransaction->Active());
}

TEST_F(CachedUpdates, HandlerAnswers) {
    ChangeThreeRows();
    int calls = 0;
    FDataSet.OnUpdateRecord = [&](TDataSet*, TUpdateKind, TPxoUpdateAction& action) {
        ++calls;
        // uaSkip leaves each row unsent and still pending, so the handler runs once for each of
        // the three changes.
        action = uaSkip;
    };
    FDataSet.ApplyUpdates();
    EXPECT_EQ(calls, 3);
    EXPECT_TRUE(FDataSet.UpdatesPending());
    EXPECT_EQ(ServerRows(), "1n1,2n2,3n3");
    FDataSet.OnUpdateRecord = [&](TDataSet*, TUpdateKind kind, TPxoUpdateAction& action) {
        // Row 1's modify is applied, then the delete answers uaFail and the pass stops with client
        // error 56 before the insert.
        action = kind == ukModify ? uaApply : uaFail;
    };
    EXPECT_EQ(fbtest::ClientFailureOf([&] { FDataSet.ApplyUpdates(); }).code, 56);
    EXPECT_EQ(ServerRows(), "1mudou,2n2,3n3");  // the row before the failure stays applied
}

TEST_F(CachedUpdates, CancelRestoresTheFirstImage) {
    FDataSet.Edit();
    FDataSet.FieldByName("NOME")->SetAsString("B");
    FDataSet.Post();
    FDataSet.Edit();
    FDataSet.FieldByName("NOME")->SetAsString("C");
    FDataSet.Post();
    FDataSet.Last();
    // Two inserts on top of two edits of row 1 make five rows; CancelUpdates must drop the inserts
    // and bring NOME back to n1, not to the intermediate B.
    for (int id : {7, 8}) {
        FDataSet.Insert();
        FDataSet.FieldByName("ID")->SetAsInteger(id);
        FDataSet.Post();
    }
    EXPECT_EQ(FDataSet.RecordCount(), 5);
    FDataSet.CancelUpdates();
    EXPECT_FALSE(FDataSet.UpdatesPending());
    EXPECT_EQ(Rows(FDataSet), "1n1,2n2,3n3");
    EXPECT_EQ(FDataSet.RecordCount(), 3);
}

TEST_F(CachedUpdates, Undelete) {
    FDataSet.Last();
    FDataSet.Insert();
    FDataSet.FieldByName("ID")->SetAsInteger(4);
    FDataSet.Post();
    FDataSet.Delete();  // the insertion
    FDataSet.First();
    FDataSet.Delete();  // a fetched row
    EXPECT_EQ(Rows(FDataSet), "2n2,3n3");
    // Deleted rows are hidden by default; showing only deleted and uninserted rows lets the loop
    // visit both and undelete them.
    FDataSet.SetUpdateRecordTypes(UpdateRecordTypesOf({cusDeleted, cusUninserted}));
    for (FDataSet.First(); !FDataSet.Eof(); FDataSet.Next()) FDataSet.Undelete();
    FDataSet.SetUpdateRecordTypes(kDefaultUpdateRecordTypes);
    // Row 1 comes back unmodified, while the undeleted row 4 comes back as an insertion with an
    // empty NOME.
    EXPECT_EQ(Rows(FDataSet), "1n1,2n2,3n3,4");
    FDataSet.First();
    EXPECT_EQ(FDataSet.CachedUpdateStatus(), cusUnmodified);
    FDataSet.Last();
    EXPECT_EQ(FDataSet.CachedUpdateStatus(), cusInserted);
}

TEST_F(CachedUpdates, GeneratorLinkAndDefaults) {
    // A field is named but no generator is, so Insert throws and the dataset stays in browse.
    FDataSet.GeneratorLink().Field = "ID";
    try {
        FDataSet.Insert();
        FAIL();
    } catch (const EPxoClientError& e) {
        EXPECT_EQ(e.SQLCode(), 116);
        EXPECT_EQ(e.Message(), "Generator  is not defined");
    }
    EXPECT_EQ(FDataSet.State(), dsBrowse);
    FDataSet.GeneratorLink().Generator = "G_ID";
    FDataSet.LoadDefaults = true;
    // G_ID stands at 100, so the link gives 101. LoadDefaults fills A and Z from the column
    // defaults.
    FDataSet.Insert();
    EXPECT_EQ(FDataSet.FieldByName("ID")->AsLargeInt(), 101);
    EXPECT_EQ(FDataSet.FieldByName("A")->AsString(), "abc");
    EXPECT_EQ(FDataSet.FieldByName("Z")->AsString(), "0");
    EXPECT_EQ(FDataSet.FieldByName("X")->AsString(), " 'x'");
    FDataSet.Cancel();
}

TEST_F(CachedUpdates, ApplyAcrossConnectionsOrTransactions) {
    // A dataset on a second attachment cannot join this apply, and neither can one on a second
    // transaction of the same database. Each case gives its own client error code.
    auto other = Attach(FDatabasePath);
    TPxoDataSet elsewhere;
    elsewhere.SetDatabase(other.db.get());
    EXPECT_EQ(fbtest::ClientFailureOf([&] { FDatabase->ApplyUpdates({&FDataSet, &elsewhere}); }).code, 22);
    TPxoTransaction second;
    second.SetDefaultDatabase(FDatabase.get());
    TPxoDataSet secondTransaction;
    secondTransaction.SetDatabase(FDatabase.get());
    secondTransaction.SetTransaction(&second);
    EXPECT_EQ(fbtest::ClientFailureOf([&] { FDatabase->ApplyUpdates({&FDataSet, &secondTransaction}); }).code, 23);
}
