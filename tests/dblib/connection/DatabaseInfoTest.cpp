/*
 * Tests reading database information on two levels. The PxoInfoReply functions parse raw reply
 * buffers into counts, names, numbers and nested items. TPxoDatabaseInfo asks a live attachment
 * for page size, versions, user names and per-relation counts. Later tests change the database
 * from outside, through gfix or another attachment, to check that read-only mode and dialect 1 are
 * reported, and that a lost attachment is noticed and closed.
 */
#include <gtest/gtest.h>

#include <QProcess>
#include <limits>

#include "FbFixture.h"
#include "Pxo.h"
#include "PxoDatabaseInfo.h"
#include "PxoSQL.h"

namespace {

// Builds a reply from int literals, so zero and bytes above 127 can be written plainly.
QByteArray Bytes(std::initializer_list<int> bytes) {
    QByteArray out;
    for (int b : bytes) out.append(static_cast<char>(b));
    return out;
}

}  // namespace

TEST(DatabaseInfoReply, OperationCountsByRelation) {
    // Each entry comes back as relation=count, in the order of the reply.
    EXPECT_EQ(PxoInfoReply::OperationCounts(Bytes({25, 12, 0, 128, 0, 2, 0, 0, 0, 129, 0, 0x10, 0x27, 0, 0, 1})),
              QStringList({"128=2", "129=10000"}));
    EXPECT_EQ(PxoInfoReply::OperationCounts(Bytes({25, 0, 0, 1})), QStringList());
    // A length running past the reply is cut at its end.
    EXPECT_EQ(PxoInfoReply::OperationCounts(Bytes({25, 60, 0, 128, 0, 2, 0, 0, 0})), QStringList({"128=2"}));
    // A reply holding only the truncation marker gives an empty list.
    EXPECT_EQ(PxoInfoReply::OperationCounts(Bytes({isc_info_truncated})), QStringList());
}

TEST(DatabaseInfoReply, UserNamesAndCountedTexts) {
    EXPECT_EQ(PxoInfoReply::UserNames(Bytes({53, 4, 0, 3, 'A', 'N', 'A', 53, 3, 0, 2, 'B', 'O', 1})),
              QStringList({"ANA", "BO"}));
    // A name whose length byte overstates it is cut at the end of the reply.
    EXPECT_EQ(PxoInfoReply::UserNames(Bytes({53, 9, 0, 200, 'X', 'Y'})), QStringList({"XY"}));
    EXPECT_EQ(PxoInfoReply::UserNames(Bytes({isc_info_truncated})), QStringList());
    EXPECT_EQ(PxoInfoReply::CountedText(Bytes({4, 9, 0, 1, 3, 'a', 'b', 'c'}), 4), QByteArray("abc"));
    // Number reads by the item's stated width and sign: a two-byte 0xFFFF is -1, not 65535.
    EXPECT_EQ(PxoInfoReply::Number(Bytes({14, 4, 0, 0, 0x20, 0, 0})), 8192);
    EXPECT_EQ(PxoInfoReply::Number(Bytes({14, 2, 0, 0xFF, 0xFF})), -1);
}

struct ItemCase {
    QByteArray reply;
    QList<QPair<int, QByteArray>> items;  // as the walk finds them
};

// Statement and blob replies are lists of items, some holding items of their own.
TEST(DatabaseInfoReply, ItemsAreWalkedWithinTheReply) {
    const ItemCase cases[] = {
        {Bytes({4, 4, 0, 9, 0, 0, 0, 6, 2, 0, 0x40, 0x9C, isc_info_end, 7, 1, 0, 1}),
         {{4, Bytes({9, 0, 0, 0})}, {6, Bytes({0x40, 0x9C})}}},
        {Bytes({23, 2, 0, 1, 2, isc_info_truncated, 5, 1, 0, 9}), {{23, Bytes({1, 2})}}},
        {Bytes({22, 200, 0, 'a', 'b'}), {{22, QByteArray("ab")}}},  // cut at the end of the reply
        {Bytes({}), {}},
    };
    for (const ItemCase& c : cases) {
        QList<QPair<int, QByteArray>> seen;
        // The walk stops at isc_info_end or isc_info_truncated, so items after them are not
        // reported. A value whose length overruns is cut at the reply's end.
        PxoInfoReply::ForEachItem(c.reply, [&](char item, const QByteArray& value) { seen.append({item, value}); });
        EXPECT_EQ(seen, c.items) << c.reply.toHex().toStdString();
    }
    // Rows of a statement: counts inside the records item.
    const QByteArray records = Bytes({isc_info_sql_records, 14, 0, isc_info_req_update_count, 4, 0, 3, 0, 0, 0,
                                      isc_info_req_insert_count, 4, 0, 0xFF, 0xFF, 0xFF, 0xFF, isc_info_end});
    QByteArray count;
    // FindItem looks inside the body that Value returns for the records item. A count absent from
    // it, like the delete count, gives false.
    ASSERT_TRUE(PxoInfoReply::FindItem(PxoInfoReply::Value(records), isc_info_req_insert_count, count));
    EXPECT_EQ(PxoInfoReply::Integer(count), -1);
    ASSERT_TRUE(PxoInfoReply::FindItem(PxoInfoReply::Value(records), isc_info_req_update_count, count));
    EXPECT_EQ(PxoInfoReply::Integer(count), 3);
    EXPECT_FALSE(PxoInfoReply::FindItem(PxoInfoReply::Value(records), isc_info_req_delete_count, count));
    // Integer reads low byte first at the value's own width. Four 0xFF bytes give -1, and eight
    // bytes ending in 0x80 give the qint64 minimum.
    EXPECT_EQ(PxoInfoReply::Integer(Bytes({0, 0, 0, 0, 0, 0, 0, 0x80})), std::numeric_limits<qint64>::min());
}

TEST(DatabaseInfoReply, DialectOfAServerThatDoesNotKnowTheItem) {
    EXPECT_EQ(PxoInfoReply::Dialect(Bytes({isc_info_db_sql_dialect, 1, 0, 3, 1})), 3);
    // When the server answers the dialect item with an error or with nothing, dialect 1 is
    // assumed.
    EXPECT_EQ(PxoInfoReply::Dialect(Bytes({isc_info_error, 2, 0, 0, 0, 1})), 1);
    EXPECT_EQ(PxoInfoReply::Dialect(Bytes({isc_info_end})), 1);
}

class DatabaseInfo : public FbDatabaseTest {
protected:
    // The base SetUp must run first so FDatabase exists before it is opened and bound to FInfo.
    void SetUp() override {
        FbDatabaseTest::SetUp();
        FDatabase->Open();
        FInfo.SetDatabase(FDatabase.get());
    }
    TPxoDatabaseInfo FInfo;
};

TEST_F(DatabaseInfo, DescribesTheDatabase) {
    EXPECT_EQ(FInfo.PageSize(), 8192);
    EXPECT_EQ(FInfo.ODSMajorVersion(), 12);
    EXPECT_GE(FInfo.ODSMinorVersion(), 0);
    EXPECT_EQ(FInfo.DBSQLDialect(), 3);
    EXPECT_EQ(FInfo.ReadOnly(), 0);
    // Item 12 answers the InterBase-compatible version line, e.g. "LI-V6.3.11.33637 Firebird 3.0".
    EXPECT_TRUE(FInfo.Version().startsWith("LI-V") && FInfo.Version().contains("Firebird 3.0"))
        << FInfo.Version().toStdString();
    EXPECT_EQ(FInfo.DBFileName(), FDatabasePath);
    EXPECT_FALSE(FInfo.DBSiteName().isEmpty());
    EXPECT_GT(FInfo.Allocation(), 0);
    EXPECT_GT(FInfo.NumBuffers(), 0);
    EXPECT_GT(FInfo.BaseLevel(), 0);
    EXPECT_GT(FInfo.Fetches(), 0);
    EXPECT_EQ(FInfo.ForcedWrites(), 1);
}

TEST_F(DatabaseInfo, UserNamesOfEveryAttachment) {
    auto second = fbtest::Attach(FDatabasePath);
    const TStringList& first = FInfo.UserNames();
    // Each attachment counts, so the second one by the same user appears twice.
    EXPECT_EQ(first.Lines(), QStringList({"SYSDBA", "SYSDBA"}));
    second.db->Close();
    const TStringList& again = FInfo.UserNames();
    // UserNames refills and returns the same list object on every call, so a held reference sees
    // the new contents.
    EXPECT_EQ(&first, &again);
    EXPECT_EQ(again.Lines(), QStringList({"SYSDBA"}));
}

TEST_F(DatabaseInfo, InsertCountsPerRelation) {
    fbtest::ExecSQL(*FTransaction, "create table T (ID integer)");
    FTransaction->Commit();
    fbtest::ExecSQL(*FTransaction, "insert into T values (1)");
    fbtest::ExecSQL(*FTransaction, "insert into T values (2)");
    const qint64 relationId =
        fbtest::QueryInteger(*FTransaction, "select rdb$relation_id from rdb$relations where rdb$relation_name = 'T'");
    const TStringList& counts = FInfo.InsertCount();
    // Counts are relation-id=count lines, so the server-assigned id of T is looked up first.
    EXPECT_GE(counts.IndexOf(QString::number(relationId) + "=2"), 0) << counts.Text().toStdString();
    EXPECT_EQ(&counts, &FInfo.InsertCount());
}

TEST_F(DatabaseInfo, ErrorsWithoutADatabaseOrAttachment) {
    TPxoDatabaseInfo unset;
    // With no database set, the client raises its own error with code 24; once detached, the
    // server call itself fails.
    try {
        unset.PageSize();
        FAIL() << "no error raised";
    } catch (const EPxoClientError& e) {
        EXPECT_EQ(e.SQLCode(), 24);
    }
    FDatabase->Close();
    EXPECT_THROW(FInfo.PageSize(), EPxoFirebirdError);
}

TEST_F(DatabaseInfo, ReadOnlyAndDialectOneDatabases) {
    EXPECT_FALSE(FDatabase->IsReadOnly());
    FDatabase->Close();
    QProcess gfix;
    gfix.setProcessChannelMode(QProcess::MergedChannels);
    // gfix switches the file to read-only while this connection is closed, and FInfo reports it
    // after reopening.
    gfix.start("gfix", {"-user", "SYSDBA", "-mode", "read_only", FDatabasePath});
    ASSERT_TRUE(gfix.waitForFinished(60000));
    ASSERT_EQ(gfix.exitCode(), 0) << gfix.readAll().toStdString();
    FDatabase->Open();
    EXPECT_NE(FInfo.ReadOnly(), 0);
    EXPECT_TRUE(FDatabase->IsReadOnly());

    const QString path = PathOf("dialect1.fdb");
    fbtest::CreateDatabaseFile(path, 1, "NONE");
    auto old = fbtest::Attach(path, fbtest::EmbeddedParams("SYSDBA", "NONE"));
    TPxoDatabaseInfo info;
    info.SetDatabase(old.db.get());
    EXPECT_EQ(info.DBSQLDialect(), 1);
}

TEST_F(DatabaseInfo, AnAttachmentAnotherOneDeletedIsClosed) {
    TPxoSQL open;
    open.SetDatabase(FDatabase.get());
    open.SetSQL("select RDB$RELATION_ID from RDB$RELATIONS");
    open.ExecQuery();
    EXPECT_TRUE(FDatabase->TestConnected());

    auto other = fbtest::Attach(FDatabasePath);
    // The other attachment deletes every other user attachment from the monitoring table;
    // MON$SYSTEM_FLAG = 0 leaves the server's own attachments alone.
    fbtest::ExecSQL(*other.tr,
                    "delete from MON$ATTACHMENTS where MON$ATTACHMENT_ID <> CURRENT_CONNECTION and "
                    "MON$SYSTEM_FLAG = 0");
    other.tr->Commit();
    // TestConnected finds the attachment gone and closes the connection, so Connected turns false
    // too.
    EXPECT_FALSE(FDatabase->TestConnected());
    EXPECT_FALSE(FDatabase->Connected());
    // Its statement let go of a handle that belonged to the lost attachment.
    EXPECT_FALSE(open.Prepared());
    EXPECT_EQ(open.Handle(), 0u);

    // After reopening, the statement prepares again and reads rows.
    FDatabase->Open();
    open.ExecQuery();
    EXPECT_FALSE(open.Eof());
}

using ConnectionCheck = FbServerDatabaseTest;

TEST_F(ConnectionCheck, AnAttachmentTheServerDroppedIsClosed) {
    const QString name = "localhost:" + FDatabasePath;
    TPxoDatabase db;
    // An unconfigured database tests as not connected instead of raising.
    EXPECT_FALSE(db.TestConnected());
    db.SetLibraryName(fbtest::kClientLibrary);
    db.SetDatabaseName(name);
    db.SetParams(fbtest::ServerParams());
    db.Open();
    EXPECT_TRUE(db.TestConnected());

    // A forced shutdown ends every attachment to the database.
    QProcess gfix;
    // gfix takes the login from ISC_USER and ISC_PASSWORD in its environment.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("ISC_USER", "SYSDBA");
    env.insert("ISC_PASSWORD", fbtest::kServerPassword);
    gfix.setProcessEnvironment(env);
    gfix.setProcessChannelMode(QProcess::MergedChannels);
    gfix.start("gfix", {"-shut", "full", "-force", "0", name});
    ASSERT_TRUE(gfix.waitForFinished(60000));
    ASSERT_EQ(gfix.exitCode(), 0) << gfix.readAll().toStdString();
    EXPECT_FALSE(db.TestConnected());
    EXPECT_FALSE(db.Connected());

    // Bringing the database back online lets the same object attach again.
    gfix.start("gfix", {"-online", name});
    ASSERT_TRUE(gfix.waitForFinished(60000));
    db.Open();
    EXPECT_TRUE(db.TestConnected());
}
