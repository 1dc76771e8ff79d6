/*
 * Repeats the cached-update tests over a fixture that builds table T and generator G_ID through
 * OpenWith. It adds tests of an update object, server errors during apply, reverting, when a
 * generator value is taken, and view record numbers. Changes stay in FDataSet's cache until
 * ApplyUpdates. ServerRows reads through FTransaction and sees applied but uncommitted rows, while
 * CommittedRows uses another attachment and sees only committed ones. Once TTestUpdateObject is
 * attached, ApplyUpdates calls its ApplyUpdate once per pending row, with the dataset on that row,
 * instead of running the dataset's own statements.
 */
#include <gtest/gtest.h>

#include "ClientErrorTexts.h"
#include "FbFixture.h"
#include "PxoDataSet.h"
#include "PxoQuery.h"
#include "PxoSQL.h"

class CachedUpdates : public FbDatabaseTest {
protected:
    void SetUp() override {
        FbDatabaseTest::SetUp();
        // Columns A, Z and X carry defaults for the LoadDefaults test, and G_ID starts at 100 so
        // that linked values can be predicted.
        OpenWith({"create table T (ID bigint not null primary key, NOME varchar(20), "
                  "A varchar(5) default 'abc', Z integer default 0, X varchar(5) default  'x')",
                  "create generator G_ID"},
                 {"set generator G_ID to 100", "insert into T (ID, NOME) values (1, 'n1')",
                  "insert into T (ID, NOME) values (2, 'n2')", "insert into T (ID, NOME) values (3, 'n3')"});
        FDataSet.SetDatabase(FDatabase.get());
        FDataSet.SetTransaction(FTransaction.get());
        FDataSet.SetCachedUpdates(true);
        FDataSet.SelectSQL().SetText("select * from T order by ID");
        // The key is matched by OLD_ID, its value as fetched.
        FDataSet.ModifySQL().SetText("update T set NOME = :NOME where ID = :OLD_ID");
        FDataSet.InsertSQL().SetText("insert into T (ID, NOME) values (:ID, :NOME)");
        FDataSet.DeleteSQL().SetText("delete from T where ID = :OLD_ID");
        FDataSet.Open();
    }
    void TearDown() override {
        FDataSet.Close();
        FbDatabaseTest::TearDown();
    }
    QString Rows(TDataSet& ds) {
        QStringList rows;
        for (ds.First(); !ds.Eof(); ds.Next())
            rows << ds.FieldByName("ID")->AsString() + ds.FieldByName("NOME")->AsString();
        return rows.join(",");
    }
    // Shares FTransaction, so rows applied but not committed are visible.
    QString ServerRows() {
        TPxoQuery q;
        q.SetDatabase(FDatabase.get());
        q.SetTransaction(FTransaction.get());
        q.SQL().SetText("select ID, NOME from T order by ID");
        q.Open();
        return Rows(q);
    }
    // Pending afterwards: row 1 modified to mudou, row 2 deleted, and a row with ID 4 inserted.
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
    // What another attachment sees: only committed work.
    QString CommittedRows() {
        auto other = fbtest::Attach(FDatabasePath);
        TPxoQuery q;
        q.SetDatabase(other.db.get());
        q.SetTransaction(other.tr.get());
        q.SQL().SetText("select ID, NOME from T order by ID");
        q.Open();
        const QString rows = Rows(q);
        q.Close();
        other.tr->Commit();
        return rows;
    }
    TPxoDataSet FDataSet;
};

namespace {

// Writes a row with statements of its own, built from the dataset's current row.
class TTestUpdateObject : public TPxoDataSetUpdateObject {
public:
    // Kinds in the order their statements succeeded. A row whose statement throws is not added.
    QList<TUpdateKind> Applied;
    QString FailOn;  // a NOME whose row the server refuses

    // Builds its own statement from the current row's ID and NOME and runs it in the dataset's
    // transaction. The kind is recorded only after ExecQuery returns.
    void ApplyUpdate(TUpdateKind kind) override {
        const QString id = FDataSet->FieldByName("ID")->AsString();
        const QString nome = FDataSet->FieldByName("NOME")->AsString();
        TPxoSQL statement;
        statement.SetDatabase(FDataSet->Database());
        statement.SetTransaction(FDataSet->Transaction());
        // The table does not exist, so the server raises an error for this row alone.
        if (!FailOn.isEmpty() && nome == FailOn) {
            statement.SQL().SetText("insert into NO_SUCH_TABLE values (1)");
        } else if (kind == ukDelete) {
            statement.SQL().SetText("delete from T where ID = " + id);
        } else if (kind == ukInsert) {
            statement.SQL().SetText(QString("insert into T (ID, NOME) values (%1, '%2')").arg(id, nome));
        } else {
            statement.SQL().SetText(QString("update T set NOME = '%1' where ID = %2").arg(nome, id));
        }
        statement.ExecQuery();
        Applied << kind;
    }
    TPxoCustomDataSet* GetDataSet() override { return FDataSet; }
    // The dataset takes these texts as its own statements, as the check on QModify shows.
    QStringList GetSQL(TUpdateKind kind) override {
        if (kind == ukDelete) return {"delete from T where ID = :OLD_ID"};
        if (kind == ukInsert) return {"insert into T (ID, NOME) values (:ID, :NOME)"};
        return {"update T set NOME = :NOME where ID = :OLD_ID"};
    }
    // Only stores the pointer.
    void SetDataSet(TPxoCustomDataSet* value) override { FDataSet = value; }

private:
    // Not owned; it points at the dataset that last took this object.
    TPxoCustomDataSet* FDataSet = nullptr;
};

}  // namespace

TEST_F(CachedUpdates, ApplySendsEachChangeOnce) {
    ChangeThreeRows();
    EXPECT_EQ(ServerRows(), "1n1,2n2,3n3");  // nothing sent yet
    EXPECT_TRUE(FDataSet.UpdatesPending());
    FDatabase->ApplyUpdates({&FDataSet});
    EXPECT_FALSE(FDataSet.UpdatesPending());
    EXPECT_EQ(ServerRows(), "1mudou,3n3,4novo");
    EXPECT_EQ(Rows(FDataSet), "1mudou,3n3,4novo");  // the deleted row stays hidden
    // Apply leaves the transaction open.
    EXPECT_TRUE(FTransaction->Active());
}

TEST_F(CachedUpdates, HandlerAnswers) {
    ChangeThreeRows();
    int calls = 0;
    FDataSet.OnUpdateRecord = [&](TDataSet*, TUpdateKind, TPxoUpdateAction& action) {
        ++calls;
        // Skipping leaves all three rows pending and the server unchanged.
        action = uaSkip;
    };
    FDataSet.ApplyUpdates();
    EXPECT_EQ(calls, 3);
    EXPECT_TRUE(FDataSet.UpdatesPending());
    EXPECT_EQ(ServerRows(), "1n1,2n2,3n3");
    FDataSet.OnUpdateRecord = [&](TDataSet*, TUpdateKind kind, TPxoUpdateAction& action) {
        // Row 1's modify is applied, then the delete answers uaFail and the pass ends with client
        // error 56.
        action = kind == ukModify ? uaApply : uaFail;
    };
    EXPECT_CLIENT_ERROR(56, FDataSet.ApplyUpdates(););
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
    for (int id : {7, 8}) {
        FDataSet.Insert();
        FDataSet.FieldByName("ID")->SetAsInteger(id);
        FDataSet.Post();
    }
    EXPECT_EQ(FDataSet.RecordCount(), 5);
    // Restores row 1 to n1 rather than B and drops rows 7 and 8.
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
    // Deleted rows are hidden by default; this filter lets the loop reach both deletions.
    FDataSet.SetUpdateRecordTypes(UpdateRecordTypesOf({cusDeleted, cusUninserted}));
    for (FDataSet.First(); !FDataSet.Eof(); FDataSet.Next()) FDataSet.Undelete();
    FDataSet.SetUpdateRecordTypes(kDefaultUpdateRecordTypes);
    EXPECT_EQ(Rows(FDataSet), "1n1,2n2,3n3,4");
    FDataSet.First();
    EXPECT_EQ(FDataSet.CachedUpdateStatus(), cusUnmodified);
    FDataSet.Last();
    EXPECT_EQ(FDataSet.CachedUpdateStatus(), cusInserted);
}

TEST_F(CachedUpdates, GeneratorLinkAndDefaults) {
    FDataSet.GeneratorLink().Field = "ID";
    try {
        // No generator is named, so Insert throws and the dataset stays in browse.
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
    auto other = fbtest::Attach(FDatabasePath);
    TPxoDataSet elsewhere;
    elsewhere.SetDatabase(other.db.get());
    // Datasets on another attachment or another transaction cannot share one apply; each case has
    // its own code.
    EXPECT_CLIENT_ERROR(22, FDatabase->ApplyUpdates({&FDataSet, &elsewhere}););
    TPxoTransaction second;
    second.SetDefaultDatabase(FDatabase.get());
    TPxoDataSet secondTransaction;
    secondTransaction.SetDatabase(FDatabase.get());
    secondTransaction.SetTransaction(&second);
    EXPECT_CLIENT_ERROR(23, FDatabase->ApplyUpdates({&FDataSet, &secondTransaction}););
}

TEST_F(CachedUpdates, UpdateObjectPairsWithOneDataSetAndAppliesTheRows) {
    TTestUpdateObject object;
    // The refresh text set on the object shows up in the dataset's refresh statement, just as the
    // modify text from GetSQL shows up in its modify statement.
    object.SetRefreshSQL({"select NOME from T where ID = :ID"});
    FDataSet.SetUpdateObject(&object);
    EXPECT_EQ(object.GetDataSet(), &FDataSet);
    EXPECT_EQ(FDataSet.QModify().SQL().Text().trimmed(), "update T set NOME = :NOME where ID = :OLD_ID");
    EXPECT_EQ(FDataSet.QRefresh().SQL().Text().trimmed(), "select NOME from T where ID = :ID");
    TPxoDataSet other;
    other.SetUpdateObject(&object);  // an object serves one dataset
    EXPECT_EQ(FDataSet.UpdateObject(), nullptr);
    EXPECT_EQ(object.GetDataSet(), &other);
    FDataSet.SetUpdateObject(&object);
    EXPECT_EQ(other.UpdateObject(), nullptr);
    FDataSet.Open();  // new statement texts closed it

    ChangeThreeRows();
    // Each change reaches the server only through ApplyUpdate, and the committed rows match the
    // ones the dataset's own statements would give.
    FDatabase->ApplyUpdates({&FDataSet});
    EXPECT_EQ(object.Applied, QList<TUpdateKind>({ukModify, ukDelete, ukInsert}));  // in row order
    EXPECT_FALSE(FDataSet.UpdatesPending());
    EXPECT_EQ(CommittedRows(), "1mudou,3n3,4novo");
}

TEST_F(CachedUpdates, AFailingUpdateObjectKeepsTheRowPending) {
    TTestUpdateObject object;
    FDataSet.SetUpdateObject(&object);
    FDataSet.Open();
    ChangeThreeRows();
    // Set after the changes, so only row 1 fails, whose NOME is mudou.
    object.FailOn = "mudou";
    EXPECT_THROW(FDataSet.ApplyUpdates(), EPxoFirebirdError);  // nobody listens: it is not lost
    QList<TUpdateKind> errors;
    // With a listener, the failing modify is reported and the pass goes on. The handler sets no
    // action, and row 1 stays pending.
    FDataSet.OnUpdateError = [&](TDataSet*, EDatabaseError&, TUpdateKind kind, TPxoUpdateAction&) { errors << kind; };
    FDataSet.ApplyUpdates();
    EXPECT_EQ(errors, QList<TUpdateKind>({ukModify}));
    // The first pass stopped at row 1, so the delete and insert ran only in the second pass, once
    // each.
    EXPECT_EQ(object.Applied, QList<TUpdateKind>({ukDelete, ukInsert}));
    EXPECT_TRUE(FDataSet.UpdatesPending());
    FDataSet.First();
    EXPECT_EQ(FDataSet.CachedUpdateStatus(), cusModified);
    // Row 1 was never written, so after the commit it still reads n1, while row 2 is gone and row
    // 4 is in.
    FTransaction->Commit();
    EXPECT_EQ(CommittedRows(), "1n1,3n3,4novo");
}

TEST_F(CachedUpdates, ServerErrorStopsThePassWithTheEarlierRowsApplied) {
    FDataSet.Edit();
    FDataSet.FieldByName("NOME")->SetAsString("mudou");
    FDataSet.Post();
    FDataSet.Last();
    FDataSet.Insert();
    FDataSet.FieldByName("ID")->SetAsInteger(2);  // the server has it already
    FDataSet.Post();
    try {
        // Row 1's modify runs first and succeeds, then the duplicate insert throws
        // EPxoFirebirdError.
        FDataSet.ApplyUpdates();
        FAIL() << "applied a duplicate key";
    } catch (const EPxoFirebirdError& e) {
        EXPECT_TRUE(e.Message().contains("violation of PRIMARY or UNIQUE KEY")) << e.Message().toStdString();
    }
    EXPECT_TRUE(FDataSet.UpdatesPending());
    EXPECT_TRUE(FTransaction->Active());  // the caller decides
    FDataSet.First();
    // Row 1's change was applied before the failure and left the cache, so only the insert is
    // still pending.
    EXPECT_EQ(FDataSet.CachedUpdateStatus(), cusUnmodified);
    FDataSet.Last();
    EXPECT_EQ(FDataSet.CachedUpdateStatus(), cusInserted);
    // Skipping the failing row lets the pass finish without throwing. The insert stays pending and
    // never reaches the server.
    FDataSet.OnUpdateError = [](TDataSet*, EDatabaseError&, TUpdateKind, TPxoUpdateAction& action) { action = uaSkip; };
    FDataSet.ApplyUpdates();
    EXPECT_TRUE(FDataSet.UpdatesPending());
    FTransaction->Commit();
    EXPECT_EQ(CommittedRows(), "1mudou,2n2,3n3");
}

TEST_F(CachedUpdates, RevertedAndCancelledChangesNeverReachTheServer) {
    FDataSet.Edit();
    FDataSet.FieldByName("NOME")->SetAsString("B");
    FDataSet.Post();
    // Undoes the posted edit on this row alone, giving back n1.
    FDataSet.RevertRecord();
    EXPECT_EQ(FDataSet.FieldByName("NOME")->AsString(), "n1");
    EXPECT_EQ(FDataSet.CachedUpdateStatus(), cusUnmodified);
    FDataSet.Next();
    FDataSet.Edit();
    FDataSet.FieldByName("NOME")->SetAsString("X");
    FDataSet.Post();
    FDataSet.Next();
    FDataSet.Delete();
    FDataSet.Insert();
    FDataSet.FieldByName("ID")->SetAsInteger(9);
    FDataSet.FieldByName("NOME")->SetAsString("pendente");  // still in insert when cancelling: posted first
    // Also undoes the edit of row 2 and the delete of row 3, and drops row 9.
    FDataSet.CancelUpdates();
    EXPECT_EQ(Rows(FDataSet), "1n1,2n2,3n3");
    // Nothing is left to apply, so the committed rows are the three originals.
    FDatabase->ApplyUpdates({&FDataSet});
    EXPECT_EQ(CommittedRows(), "1n1,2n2,3n3");
}

TEST_F(CachedUpdates, GeneratorOnPostAndOnTheServer) {
    FDataSet.GeneratorLink().Field = "ID";
    FDataSet.GeneratorLink().Generator = "G_ID";
    // With IncrementBy 10 and waPost, the ID is taken only at Post: 100 plus 10 gives 110.
    FDataSet.GeneratorLink().IncrementBy = 10;
    FDataSet.GeneratorLink().WhereApply = waPost;
    FDataSet.Insert();
    EXPECT_TRUE(FDataSet.FieldByName("ID")->IsNull());  // not before the post
    FDataSet.FieldByName("NOME")->SetAsString("posted");
    FDataSet.Post();
    EXPECT_EQ(FDataSet.FieldByName("ID")->AsLargeInt(), 110);

    // The row posted with 110 is never applied; the committed rows at the end do not include it.
    FDataSet.Close();
    fbtest::ExecSQL(*FTransaction,
                    "create trigger T_BI for T before insert as begin "
                    "if (new.ID is null) then new.ID = gen_id(G_ID, 1); end");
    FTransaction->Commit();
    FDataSet.Open();
    // waServer leaves ID null on the client. The trigger's gen_id(G_ID, 1) moves the generator
    // from 110 to 111.
    FDataSet.GeneratorLink().WhereApply = waServer;
    FDataSet.Insert();
    FDataSet.FieldByName("NOME")->SetAsString("server");
    FDataSet.Post();  // the key is not required: the server fills it
    FDatabase->ApplyUpdates({&FDataSet});
    EXPECT_EQ(CommittedRows(), "1n1,2n2,3n3,111server");
}

// Rows a view shows keep their record numbers: a hidden deleted row leaves a gap, an inserted row
// has none until it is posted.
TEST_F(CachedUpdates, ViewRowsKeepTheirRecordNumbers) {
    FDataSet.FetchAll();
    FDataSet.Next();
    // Record 2 is now hidden, so the two view rows map to records 1 and 3, and a third index gives
    // -1.
    FDataSet.Delete();
    ASSERT_EQ(FDataSet.ViewRowCount(), 2);
    EXPECT_EQ(FDataSet.ViewRecNo(0), 1);
    EXPECT_EQ(FDataSet.ViewRecNo(1), 3);
    EXPECT_EQ(FDataSet.ViewRecNo(2), -1);
    // The appended row is row 2 of the view but has no record number until Post.
    FDataSet.Append();
    ASSERT_EQ(FDataSet.ViewCurrentRow(), 2);
    EXPECT_EQ(FDataSet.ViewRecNo(2), -1);
    FDataSet.FieldByName("ID")->SetAsInteger(4);
    FDataSet.Post();
    // After Post its record number lies past the three fetched records.
    EXPECT_EQ(FDataSet.ViewRecNo(2), FDataSet.RecNo());
    EXPECT_GT(FDataSet.RecNo(), 3);
}
