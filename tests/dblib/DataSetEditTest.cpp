/*
 * Exercises a dataset whose Post and Delete reach the server with no ApplyUpdates call, through
 * the modify, insert, delete and refresh statements set in SetUp. The table T carries a trigger
 * that upper-cases NOME on update. Server reads a query's first column through a separate
 * attachment, so each test calls CommitRetaining first to make its writes visible there. The tests
 * check a key change with refresh, exact write-back of numeric, timestamp and blob values, empty
 * versus blank text, booleans and large blobs, and navigation after insert, cancel and delete.
 * They also check the error codes for missing statements or writing a blob outside edit, and
 * OnPostError on a missing key.
 */
#include <gtest/gtest.h>

#include "FbFixture.h"
#include "FormatSettings.h"
#include "PxoDataSet.h"
#include "PxoQuery.h"

class DataSetEdit : public FbDatabaseTest {
protected:
    void SetUp() override {
        FbDatabaseTest::SetUp();
        FormatSettings() = TFormatSettings::Brazilian();
        FDatabase->Open();
        fbtest::ExecSQL(*FTransaction,
                        "create table T (ID integer not null primary key, NOME varchar(20), BIG numeric(18,6), "
                        "TS timestamp, BO boolean, IMG blob)");
        fbtest::ExecSQL(*FTransaction,
                        "create trigger T_BU for T before update as begin new.NOME = upper(new.NOME); end");
        FTransaction->Commit();
        fbtest::ExecSQL(*FTransaction,
                        "insert into T values (1, 'um', 123456789012.345678, '2024-12-25 10:11:12.3456', true, "
                        "x'0102')");
        fbtest::ExecSQL(*FTransaction, "insert into T (ID, NOME) values (2, 'dois')");
        fbtest::ExecSQL(*FTransaction, "insert into T (ID, NOME) values (3, 'tres')");
        FTransaction->Commit();
        FDataSet.SetDatabase(FDatabase.get());
        FDataSet.SetTransaction(FTransaction.get());
        FDataSet.SelectSQL().SetText("select * from T order by ID");
        FDataSet.ModifySQL().SetText(
            "update T set ID = :ID, NOME = :NOME, BIG = :BIG, TS = :TS, BO = :BO, IMG = :IMG where ID = :OLD_ID");
        FDataSet.InsertSQL().SetText("insert into T (ID, NOME) values (:ID, :NOME)");
        FDataSet.DeleteSQL().SetText("delete from T where ID = :OLD_ID");
        // Re-reads only NOME after a post, found by the row's current ID.
        FDataSet.RefreshSQL().SetText("select NOME from T where ID = :ID");
    }
    void TearDown() override {
        FDataSet.Close();
        FbDatabaseTest::TearDown();
    }
    // Opens a fresh attachment on each call and commits its own transaction, so it sees only work
    // FTransaction has committed. NULL values show as <null>.
    QString Server(const QString& sql) {
        auto other = Attach(FDatabasePath);
        TPxoQuery q;
        q.SetDatabase(other.db.get());
        q.SetTransaction(other.tr.get());
        q.SQL().SetText(sql);
        q.Open();
        QStringList values;
        for (; !q.Eof(); q.Next()) values << (q.Fields()[0]->IsNull() ? "<null>" : q.Fields()[0]->AsString());
        q.Close();
        other.tr->Commit();
        return values.join(",");
    }
    TPxoDataSet FDataSet;
};

TEST_F(DataSetEdit, PostChangesTheKeyAndRefreshesTheRow) {
    FDataSet.Open();
    FDataSet.Edit();
    // The key goes from 1 to 5: the update finds the row by OLD_ID and the refresh finds it by the
    // new ID.
    FDataSet.FieldByName("ID")->SetAsInteger(5);
    FDataSet.FieldByName("NOME")->SetAsString("abc");
    FDataSet.Post();
    FTransaction->CommitRetaining();
    EXPECT_EQ(Server("select ID || NOME from T order by ID"), "2dois,3tres,5ABC");
    EXPECT_EQ(FDataSet.FieldByName("NOME")->AsString(), "ABC");  // re-read after the trigger
    EXPECT_EQ(FDataSet.UpdateStatus(), usUnmodified);
}

TEST_F(DataSetEdit, AnUnchangedRowWrittenBackStaysExact) {
    FDataSet.Open();
    FDataSet.Edit();
    // Setting NOME writes the whole row back, so BIG, TS and IMG must survive the round trip
    // exactly: 18 digits with 6 decimals, four fraction digits of a second, and two blob bytes.
    FDataSet.FieldByName("NOME")->SetAsString("UM");
    FDataSet.Post();
    FTransaction->CommitRetaining();
    EXPECT_EQ(Server("select cast(BIG as varchar(30)) from T where ID = 1"), "123456789012.345678");
    EXPECT_EQ(Server("select cast(TS as varchar(30)) from T where ID = 1"), "2024-12-25 10:11:12.3456");
    EXPECT_EQ(Server("select IMG from T where ID = 1"), QString::fromLatin1("\x01\x02"));
}

TEST_F(DataSetEdit, EmptyTextIsNullAndABlankIsKept) {
    FDataSet.Open();
    FDataSet.Edit();
    // Empty text is stored as NULL, while the single blank on row 2 is stored as text and comes
    // back as [ ].
    FDataSet.FieldByName("NOME")->SetAsString("");
    FDataSet.Post();
    FDataSet.Next();
    FDataSet.Edit();
    FDataSet.FieldByName("NOME")->SetAsString(" ");
    FDataSet.Post();
    FTransaction->CommitRetaining();
    EXPECT_EQ(Server("select coalesce('[' || NOME || ']', 'null') from T order by ID"), "null,[ ],[tres]");
}

TEST_F(DataSetEdit, BooleansAndBlobs) {
    FDataSet.Open();
    FDataSet.Edit();
    FDataSet.FieldByName("BO")->SetAsBoolean(false);
    FDataSet.FieldByName("IMG")->SetAsBytes({});  // emptied by the user
    FDataSet.Post();
    FDataSet.Next();
    FDataSet.Edit();
    // Row 2 gets 40000 bytes, and octet_length confirms that the full length arrived.
    FDataSet.FieldByName("IMG")->SetAsBytes(QByteArray(40000, 'x'));
    FDataSet.Post();
    FTransaction->CommitRetaining();
    // Only row 1 has a boolean. Rows 2 and 3 keep NULL, and the emptied blob of row 1 reads as
    // NULL, giving -1 below.
    EXPECT_EQ(Server("select coalesce(cast(BO as varchar(5)), 'null') from T order by ID"), "FALSE,null,null");
    EXPECT_EQ(Server("select coalesce(octet_length(IMG), -1) from T order by ID"), "-1,40000,-1");
}

TEST_F(DataSetEdit, InsertCancelAndDelete) {
    FDataSet.Open();
    FDataSet.Next();
    FDataSet.Insert();
    FDataSet.FieldByName("ID")->SetAsInteger(9);
    // Cancelling the insert discards the new row and returns the cursor to row 2.
    FDataSet.Cancel();
    EXPECT_EQ(FDataSet.FieldByName("ID")->AsInteger(), 2);  // back on the row it was on
    FDataSet.Last();
    EXPECT_EQ(FDataSet.RecordCount(), 3);
    FDataSet.Insert();
    FDataSet.FieldByName("ID")->SetAsInteger(4);
    FDataSet.FieldByName("NOME")->SetAsString("quatro");
    FDataSet.Post();
    FDataSet.First();
    FDataSet.Next();
    // Deleting row 2 moves the cursor to the next row, ID 3. The count stays at 3 because row 4
    // was added earlier.
    FDataSet.Delete();
    EXPECT_EQ(FDataSet.FieldByName("ID")->AsInteger(), 3);
    EXPECT_TRUE(FDataSet.UpdatesPending());
    EXPECT_EQ(FDataSet.RecordCount(), 3);
    QList<int> ids;
    for (FDataSet.First(); !FDataSet.Eof(); FDataSet.Next()) ids << FDataSet.FieldByName("ID")->AsInteger();
    EXPECT_EQ(ids, QList<int>({1, 3, 4}));
    FTransaction->CommitRetaining();
    EXPECT_EQ(Server("select ID from T order by ID"), "1,3,4");
}

TEST_F(DataSetEdit, ErrorsOfEditing) {
    TPxoQuery q;
    q.SetDatabase(FDatabase.get());
    q.SQL().SetText("select * from T");
    q.Open();
    // Each failure below is checked by its client error code alone.
    EXPECT_EQ(fbtest::ClientFailureOf([&] { q.Refresh(); }).code, 52);
    FDataSet.Open();
    // The dataset is in browse, so the stream reads the stored bytes but refuses a write.
    std::unique_ptr<QIODevice> stream = FDataSet.CreateBlobStream(FDataSet.FieldByName("IMG"), bmReadWrite);
    EXPECT_EQ(stream->readAll(), QByteArray::fromHex("0102"));
    EXPECT_EQ(fbtest::ClientFailureOf([&] { stream->write("x"); }).code, 47);
    FDataSet.Close();
    // Each statement is cleared while the dataset is closed, and the dataset is then reopened. The
    // matching Insert, Edit or Delete then fails with its own code.
    FDataSet.InsertSQL().Clear();
    FDataSet.Open();
    EXPECT_EQ(fbtest::ClientFailureOf([&] { FDataSet.Insert(); }).code, 48);
    FDataSet.Close();
    FDataSet.ModifySQL().Clear();
    FDataSet.Open();
    EXPECT_EQ(fbtest::ClientFailureOf([&] { FDataSet.Edit(); }).code, 50);
    FDataSet.Close();
    FDataSet.DeleteSQL().Clear();
    FDataSet.Open();
    EXPECT_EQ(fbtest::ClientFailureOf([&] { FDataSet.Delete(); }).code, 51);
}

TEST_F(DataSetEdit, RequiredFieldIsRefusedThroughOnPostError) {
    FDataSet.Open();
    QStringList seen;
    FDataSet.OnPostError = [&](TDataSet*, EDatabaseError& e, TDataAction& action) {
        seen << e.Message();
        // Answering daAbort makes Post throw EAbort and keeps the dataset in insert, so the user
        // can still supply the key.
        action = daAbort;
    };
    FDataSet.Insert();
    // ID is not null in T, so a post without it is refused with a message naming ID.
    FDataSet.FieldByName("NOME")->SetAsString("sem chave");
    EXPECT_THROW(FDataSet.Post(), EAbort);
    EXPECT_EQ(seen, QStringList({"Field 'ID' must have a value"}));
    EXPECT_EQ(FDataSet.State(), dsInsert);
}
