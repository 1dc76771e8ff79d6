/*
 * Tests editing through a buffered dataset against a live database: posting changed keys and
 * values, inserts, appends, cancels and deletes, the client errors for edits the dataset cannot
 * make, exact round trips of numbers, timestamps and blobs, column facts read from the catalog,
 * date ranges, FieldChanged and exact-case field lookup. The fixture creates table T with a
 * trigger that upper-cases NOME on every update, fills three rows and gives the dataset one
 * statement for each of select, modify, insert, delete and refresh. Each test opens the dataset,
 * changes rows, commits its transaction and then checks the stored values through Server, which
 * reads them on a second attachment.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "ClientErrorTexts.h"
#include "FbFixture.h"
#include "PxoDataSet.h"
#include "PxoQuery.h"

// Fixture shared by the edit tests; FDataSet is closed in TearDown before the base fixture's
// teardown runs.
class DataSetEdit : public FbDatabaseTest {
protected:
    void SetUp() override {
        FbDatabaseTest::SetUp();
        // Row 1 fills every column, while rows 2 and 3 set only ID and NOME, so their BIG, TS, BO
        // and IMG are null; the later tests' expected "null" and "-1" values for rows 2 and 3 rest
        // on this.
        OpenWith({"create table T (ID integer not null primary key, NOME varchar(20), BIG numeric(18,6), "
                  "TS timestamp, BO boolean, IMG blob)",
                  "create trigger T_BU for T before update as begin new.NOME = upper(new.NOME); end"},
                 {"insert into T values (1, 'um', 123456789012.345678, '2024-12-25 10:11:12.3456', true, x'0102')",
                  "insert into T (ID, NOME) values (2, 'dois')", "insert into T (ID, NOME) values (3, 'tres')"});
        FDataSet.SetDatabase(FDatabase.get());
        FDataSet.SetTransaction(FTransaction.get());
        FDataSet.SelectSQL().SetText("select * from T order by ID");
        // The where clause uses OLD_ID, so a post that changes ID still finds the row by the key
        // it was read with, while ID is set to the new value.
        FDataSet.ModifySQL().SetText(
            "update T set ID = :ID, NOME = :NOME, BIG = :BIG, TS = :TS, BO = :BO, IMG = :IMG where ID = :OLD_ID");
        // The insert statement writes only ID and NOME, so an inserted row leaves every other
        // column null on the server.
        FDataSet.InsertSQL().SetText("insert into T (ID, NOME) values (:ID, :NOME)");
        FDataSet.DeleteSQL().SetText("delete from T where ID = :OLD_ID");
        // After a post the row's NOME is read again, which is how a value changed by the update
        // trigger reaches the dataset's buffer.
        FDataSet.RefreshSQL().SetText("select NOME from T where ID = :ID");
    }
    void TearDown() override {
        FDataSet.Close();
        FbDatabaseTest::TearDown();
    }
    // Reads the first column of every row of sql over a separate attachment and joins the values
    // with commas, writing "<null>" for a null; the tests commit their own transaction before
    // calling it.
    QString Server(const QString& sql) {
        auto other = fbtest::Attach(FDatabasePath);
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

// Moves row 1 to key 5: the server then orders the rows 2, 3, 5, and "abc" comes back as "ABC"
// both on the server and in the field, because the refresh statement reads NOME after the trigger
// has run.
TEST_F(DataSetEdit, PostChangesTheKeyAndRefreshesTheRow) {
    FDataSet.Open();
    FDataSet.Edit();
    FDataSet.FieldByName("ID")->SetAsInteger(5);
    FDataSet.FieldByName("NOME")->SetAsString("abc");
    FDataSet.Post();
    FTransaction->CommitRetaining();
    EXPECT_EQ(Server("select ID || NOME from T order by ID"), "2dois,3tres,5ABC");
    EXPECT_EQ(FDataSet.FieldByName("NOME")->AsString(), "ABC");  // re-read after the trigger
    EXPECT_EQ(FDataSet.UpdateStatus(), usUnmodified);
}

// Only NOME is set, but the modify statement writes every column back from the buffer, so these
// checks show that the numeric(18,6) digits, the timestamp's fourth fractional digit and the two
// blob bytes pass through the read and the post without change.
TEST_F(DataSetEdit, AnUnchangedRowWrittenBackStaysExact) {
    FDataSet.Open();
    FDataSet.Edit();
    FDataSet.FieldByName("NOME")->SetAsString("UM");
    FDataSet.Post();
    FTransaction->CommitRetaining();
    EXPECT_EQ(Server("select cast(BIG as varchar(30)) from T where ID = 1"), "123456789012.345678");
    EXPECT_EQ(Server("select cast(TS as varchar(30)) from T where ID = 1"), "2024-12-25 10:11:12.3456");
    EXPECT_EQ(Server("select IMG from T where ID = 1"), QString::fromLatin1("\x01\x02"));
}

// Row 1 gets an empty string, which is stored as null; row 2 gets a single space, which is kept;
// row 3 is not touched, so the expected result is "null,[ ],[tres]".
TEST_F(DataSetEdit, EmptyTextIsNullAndABlankIsKept) {
    FDataSet.Open();
    FDataSet.Edit();
    FDataSet.FieldByName("NOME")->SetAsString("");
    FDataSet.Post();
    FDataSet.Next();
    FDataSet.Edit();
    FDataSet.FieldByName("NOME")->SetAsString(" ");
    FDataSet.Post();
    FTransaction->CommitRetaining();
    EXPECT_EQ(Server("select coalesce('[' || NOME || ']', 'null') from T order by ID"), "null,[ ],[tres]");
}

// Row 1's BO becomes false and its blob is set to no bytes, which is stored as null (octet length
// -1); row 2 gets a 40000-byte blob; row 3 keeps the nulls it was inserted with.
TEST_F(DataSetEdit, BooleansAndBlobs) {
    FDataSet.Open();
    FDataSet.Edit();
    FDataSet.FieldByName("BO")->SetAsBoolean(false);
    FDataSet.FieldByName("IMG")->SetAsBytes({});  // emptied by the user
    FDataSet.Post();
    FDataSet.Next();
    FDataSet.Edit();
    FDataSet.FieldByName("IMG")->SetAsBytes(QByteArray(40000, 'x'));
    FDataSet.Post();
    FTransaction->CommitRetaining();
    EXPECT_EQ(Server("select coalesce(cast(BO as varchar(5)), 'null') from T order by ID"), "FALSE,null,null");
    EXPECT_EQ(Server("select coalesce(octet_length(IMG), -1) from T order by ID"), "-1,40000,-1");
}

// Cancelling an insert returns to the row the cursor was on. The row posted after Last is listed
// after every existing row, and deleting row 2 leaves the cursor on the row that followed it. With
// one row added and one deleted, the count stays at 3.
TEST_F(DataSetEdit, InsertCancelAndDelete) {
    FDataSet.Open();
    FDataSet.Next();
    FDataSet.Insert();
    FDataSet.FieldByName("ID")->SetAsInteger(9);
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

// Each call below is expected to fail with the given client error number. Every cleared statement
// is followed by reopening the dataset, and then the operation that would need that statement is
// tried.
TEST_F(DataSetEdit, ErrorsOfEditing) {
    TPxoQuery q;
    q.SetDatabase(FDatabase.get());
    q.SQL().SetText("select * from T");
    q.Open();
    EXPECT_CLIENT_ERROR(52, q.Refresh(););
    FDataSet.Open();
    std::unique_ptr<QIODevice> stream = FDataSet.CreateBlobStream(FDataSet.FieldByName("IMG"), bmReadWrite);
    EXPECT_EQ(stream->readAll(), QByteArray::fromHex("0102"));
    EXPECT_CLIENT_ERROR(47, stream->write("x"););
    FDataSet.Close();
    FDataSet.InsertSQL().Clear();
    FDataSet.Open();
    EXPECT_CLIENT_ERROR(48, FDataSet.Insert(););
    FDataSet.Close();
    FDataSet.ModifySQL().Clear();
    FDataSet.Open();
    EXPECT_CLIENT_ERROR(50, FDataSet.Edit(););
    FDataSet.Close();
    FDataSet.DeleteSQL().Clear();
    FDataSet.Open();
    EXPECT_CLIENT_ERROR(51, FDataSet.Delete(););
}

// ID is "not null primary key", so posting an insert that has no ID raises a required-field error.
// The handler records the message and chooses daAbort, so Post throws EAbort and the dataset stays
// in insert mode with its values kept.
TEST_F(DataSetEdit, RequiredFieldIsRefusedThroughOnPostError) {
    FDataSet.Open();
    QStringList seen;
    FDataSet.OnPostError = [&](TDataSet*, EDatabaseError& e, TDataAction& action) {
        seen << e.Message();
        action = daAbort;
    };
    FDataSet.Insert();
    FDataSet.FieldByName("NOME")->SetAsString("sem chave");
    EXPECT_THROW(FDataSet.Post(), EAbort);
    EXPECT_EQ(seen, QStringList({"Campo 'ID' deve ter um valor"}));
    EXPECT_EQ(FDataSet.State(), dsInsert);
}

// With one buffer chunk only one of the three rows has been fetched when Append runs, yet the new
// row is placed after all three: its RecNo is 4, and it is listed after ID 3 even though its ID is
// 0.
TEST_F(DataSetEdit, AppendGoesAfterEveryRow) {
    FDataSet.SetBufferChunks(1);
    FDataSet.Open();  // one row read of three
    FDataSet.Append();
    FDataSet.FieldByName("ID")->SetAsInteger(0);
    FDataSet.FieldByName("NOME")->SetAsString("zero");
    FDataSet.Post();
    EXPECT_EQ(FDataSet.RecNo(), 4);
    QList<int> ids;
    for (FDataSet.First(); !FDataSet.Eof(); FDataSet.Next()) ids << FDataSet.FieldByName("ID")->AsInteger();
    EXPECT_EQ(ids, QList<int>({1, 2, 3, 0}));
    // Cancelling an append returns to the last row, and the count still includes the posted row.
    FDataSet.Append();
    FDataSet.Cancel();
    EXPECT_EQ(FDataSet.FieldByName("ID")->AsInteger(), 0);  // back on the last row
    EXPECT_EQ(FDataSet.RecordCount(), 4);
}

// One value to store in one column of table X, written exactly as the server's cast to varchar
// prints it.
struct ExactCase {
    const char* column;
    const char* literal;  // as the server writes it back as text
};

// Extreme and finely divided values survive a read and a post of the row's other column, and a
// number typed as text reaches the server exactly.
TEST_F(DataSetEdit, ExactValuesAtTheirLimits) {
    // The scales match the cases below: for example, 9223372036854.775807 is the largest signed
    // 64-bit integer read at scale 6, and -21474836.48 is the smallest 32-bit integer read at
    // scale 2.
    fbtest::ExecSQL(*FTransaction,
                    "create table X (ID integer primary key, NOME varchar(10), N186 numeric(18,6), "
                    "N184 numeric(18,4), N1818 numeric(18,18), N92 numeric(9,2), TS timestamp, TM time)");
    FTransaction->Commit();
    const ExactCase cases[] = {
        {"N186", "9223372036854.775807"},   {"N186", "-9223372036854.775808"}, {"N184", "-922337203685477.5808"},
        {"N184", "922337203685477.5807"},   {"N1818", "0.000000000000000001"}, {"N92", "-21474836.48"},
        {"TS", "2024-12-31 23:59:59.9999"}, {"TM", "23:59:59.9999"},
    };
    // Each case starts from a single fresh row and a new dataset whose modify statement writes
    // only NOME and the tested column. Posting a change to NOME alone must write the tested value
    // back with no drift.
    for (const ExactCase& c : cases) {
        fbtest::ExecSQL(*FTransaction, "delete from X");
        fbtest::ExecSQL(*FTransaction, QString("insert into X (ID, %1) values (1, '%2')").arg(c.column, c.literal));
        FTransaction->Commit();
        TPxoDataSet ds;
        ds.SetDatabase(FDatabase.get());
        ds.SetTransaction(FTransaction.get());
        ds.SelectSQL().SetText("select * from X");
        ds.ModifySQL().SetText(QString("update X set NOME = :NOME, %1 = :%1 where ID = :OLD_ID").arg(c.column));
        ds.Open();
        ds.Edit();
        ds.FieldByName("NOME")->SetAsString("mudou");
        ds.Post();
        FTransaction->Commit();
        const QString read = QString("select cast(%1 as varchar(30)) from X").arg(c.column);
        EXPECT_EQ(Server(read), c.literal) << c.literal;
        // Only the N... numeric columns are also typed in as text; the TS and TM cases end here.
        if (c.column[0] != 'N') continue;
        ds.Open();
        ds.Edit();
        // The literal is typed with a comma in place of the point, and the stored value must still
        // match the literal digit for digit.
        ds.FieldByName(c.column)->SetAsString(QString(c.literal).replace('.', ','));
        ds.Post();
        FTransaction->Commit();
        EXPECT_EQ(Server(read), c.literal) << "typed " << c.literal;
    }
}

// SEQ is declared not null but is filled by the server, so the field must not be Required, or else
// Post would refuse the row before sending it. The refresh statement then reads back the value the
// server assigned, which is 1 for the first row.
TEST_F(DataSetEdit, IdentityColumnIsFilledByTheServer) {
    fbtest::ExecSQL(*FTransaction,
                    "create table I (ID integer not null primary key, NOME varchar(10), "
                    "SEQ integer generated by default as identity not null)");
    FTransaction->Commit();
    TPxoDataSet ds;
    ds.SetDatabase(FDatabase.get());
    ds.SetTransaction(FTransaction.get());
    ds.SelectSQL().SetText("select * from I");
    ds.InsertSQL().SetText("insert into I (ID, NOME) values (:ID, :NOME)");
    ds.RefreshSQL().SetText("select SEQ from I where ID = :ID");
    ds.Open();
    EXPECT_FALSE(ds.FieldByName("SEQ")->Required());
    ds.Insert();
    ds.FieldByName("ID")->SetAsInteger(7);
    ds.Post();  // no "deve ter um valor"; the row is read again for what the server filled
    EXPECT_EQ(ds.FieldByName("SEQ")->AsInteger(), 1);
    ds.Close();
    FTransaction->Commit();
    EXPECT_EQ(Server("select SEQ from I where ID = 7"), "1");
}

// The connection keeps what the catalog says of a table's columns only while the catalog stands: a
// column another program made an identity column is filled by the server, and a column this
// connection made computed is read-only, once a transaction on this connection has ended, whichever
// way it ended.
TEST_F(DataSetEdit, ColumnFactsFollowEveryCommittedChangeOfTheirTable) {
    // Each way the connection's transaction can end, run in its own round, with a label for the
    // failure messages.
    const struct {
        const char* end;
        std::function<void(TPxoTransaction&)> finish;
    } ends[] = {
        {"commit", [](TPxoTransaction& tr) { tr.Commit(); }},
        {"rollback", [](TPxoTransaction& tr) { tr.Rollback(); }},
        {"commit retaining", [](TPxoTransaction& tr) { tr.CommitRetaining(); }},
        {"rollback retaining", [](TPxoTransaction& tr) { tr.RollbackRetaining(); }},
    };
    // A dataset of its own each time, so each is prepared anew: what it learns of the columns is
    // what the connection keeps.
    const auto field = [this](const QString& table, const QString& name, const std::function<bool(TField&)>& fact) {
        TPxoDataSet ds;
        ds.SetDatabase(FDatabase.get());
        ds.SetTransaction(FTransaction.get());
        ds.SelectSQL().SetText("select * from " + table);
        ds.Open();
        const bool result = fact(*ds.FieldByName(name));
        ds.Close();
        return result;
    };
    const auto required = [](TField& f) { return f.Required(); };
    const auto readOnly = [](TField& f) { return f.ReadOnly(); };
    // Each round uses a new table (F1 to F4), so no round can rely on column facts that an earlier
    // round already caused the connection to read.
    int round = 0;
    for (const auto& e : ends) {
        const QString table = QString("F%1").arg(++round);
        fbtest::ExecSQL(*FTransaction, "create table " + table + " (ID integer not null primary key, A integer)");
        FTransaction->Commit();
        ASSERT_TRUE(field(table, "ID", required)) << e.end;
        {
            // The identity column is added and committed by a second attachment, so this
            // connection learns of it only by reading the catalog again after its own transaction
            // has ended.
            auto other = fbtest::Attach(FDatabasePath);
            fbtest::ExecSQL(*other.tr,
                            "alter table " + table + " add SEQ integer generated by default as identity not null");
            other.tr->Commit();
        }
        e.finish(*FTransaction);
        EXPECT_FALSE(field(table, "SEQ", required)) << e.end;
        // After the retaining ends, and after field() opened a dataset, the transaction may still
        // be active; committing it lets the next DDL run in a transaction of its own.
        if (FTransaction->Active()) FTransaction->Commit();
        fbtest::ExecSQL(*FTransaction, "alter table " + table + " add C computed by (ID * 2)");
        FTransaction->Commit();
        EXPECT_TRUE(field(table, "C", readOnly)) << e.end;
        if (FTransaction->Active()) FTransaction->Commit();
    }
}

// A number of days that is no date is refused and the field keeps its value.
TEST_F(DataSetEdit, DateNumbersOutsideTheCalendarAreRefused) {
    // The float is a count of days with the fraction as the time of day: 45000.5 is noon on
    // 2023-03-15. NaN, infinity, values far too large in either direction and values just beyond
    // the accepted calendar range must each throw EConvertError and leave the noon value in the
    // field.
    FDataSet.Open();
    FDataSet.Edit();
    TField* ts = FDataSet.FieldByName("TS");
    ts->SetAsFloat(45000.5);
    EXPECT_EQ(ts->AsDateTime(), QDateTime(QDate(2023, 3, 15), QTime(12, 0), Qt::UTC));
    for (const double days : {std::nan(""), HUGE_VAL, 1e300, -1e17, 2958466.0, -693594.0})
        EXPECT_THROW(ts->SetAsFloat(days), EConvertError) << days;
    EXPECT_EQ(ts->AsDateTime(), QDateTime(QDate(2023, 3, 15), QTime(12, 0), Qt::UTC));
    ts->SetAsFloat(2958465.5);  // the last day the class library knows, 31/12/9999
    EXPECT_EQ(ts->AsDateTime().date(), QDate(9999, 12, 31));
    FDataSet.Cancel();
}

// What an edit changed, field by field, against the row as the edit found it: a value typed again
// as it was is no change, a blob counts once written in this edit, and a new row's fields count
// when they hold a value.
TEST_F(DataSetEdit, FieldChangedComparesWithTheRowTheEditFound) {
    // Row 1 holds NOME "um", BO true and the blob bytes 01 02; each check below compares a field
    // with those values as the edit found them.
    FDataSet.Open();
    const auto changed = [this](const char* name) { return FDataSet.FieldChanged(FDataSet.FieldByName(name)); };
    FDataSet.Edit();
    FDataSet.FieldByName("NOME")->SetAsString("um");  // the same value
    FDataSet.FieldByName("BO")->Clear();
    EXPECT_FALSE(changed("NOME"));
    EXPECT_TRUE(changed("BO"));
    FDataSet.FieldByName("NOME")->SetAsString("outro");
    EXPECT_TRUE(changed("NOME"));
    EXPECT_FALSE(changed("BIG"));
    EXPECT_FALSE(changed("TS"));
    EXPECT_FALSE(changed("IMG"));
    // Reading the blob loads its bytes, but FieldChanged stays false until the blob is written.
    EXPECT_EQ(FDataSet.FieldByName("IMG")->AsBytes(), QByteArray("\x01\x02"));  // read, not written
    EXPECT_FALSE(changed("IMG"));
    FDataSet.FieldByName("IMG")->SetAsBytes("\x03");
    EXPECT_TRUE(changed("IMG"));
    FDataSet.Cancel();
    // The cancelled write to IMG and the cancelled change to NOME are gone, so a fresh edit
    // reports no changes.
    FDataSet.Edit();  // a new edit starts from what the row now holds
    EXPECT_FALSE(changed("IMG"));
    EXPECT_FALSE(changed("NOME"));
    FDataSet.Cancel();
    // In an inserted row, a field counts as changed only once it holds a value: ID has been set
    // and NOME is still null.
    FDataSet.Insert();
    FDataSet.FieldByName("ID")->SetAsInteger(9);
    EXPECT_TRUE(changed("ID"));
    EXPECT_FALSE(changed("NOME"));
    FDataSet.Cancel();
}

// Columns whose names differ only in case are fields of their own, each found by its exact name;
// a name in another case finds none.
TEST_F(DataSetEdit, FieldsAreFoundByTheirExactNames) {
    // Quoted names keep their case, so the table has both NAME and "name", and both ID and "Id",
    // as four separate columns.
    fbtest::ExecSQL(*FTransaction,
                    "create table CC (ID integer, NAME varchar(5), \"name\" varchar(5), \"Id\" integer)");
    FTransaction->Commit();
    fbtest::ExecSQL(*FTransaction, "insert into CC values (1, 'A', 'a', 2)");
    TPxoDataSet cc;
    cc.SetDatabase(FDatabase.get());
    cc.SetTransaction(FTransaction.get());
    cc.SelectSQL().SetText("select * from CC");
    cc.Open();
    EXPECT_EQ(cc.GetFieldNames(), QStringList({"ID", "NAME", "name", "Id"}));
    EXPECT_EQ(cc.FieldByName("name")->AsString(), "a");
    EXPECT_EQ(cc.FieldByName("NAME")->AsString(), "A");
    EXPECT_EQ(cc.FindField("Name"), nullptr);
    EXPECT_EQ(cc.FieldByName("Id")->AsInteger(), 2);
    EXPECT_EQ(cc.FieldByName("ID")->AsInteger(), 1);
    EXPECT_EQ(cc.FindField("id"), nullptr);
    cc.Close();
}
