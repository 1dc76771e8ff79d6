/*
 * Exercises a database connection, first embedded and at the end through the loopback server. It
 * covers attaching and detaching with their events, the client error codes raised for misuse,
 * dialect downgrade, creating and dropping, how closing ends transactions and tells linked
 * TPxoBase objects, the idle timer, codec choice, login handling and shared handles. The tests use
 * FDatabase, FTransaction, FDatabasePath and PathOf from the fixture, and open and close FDatabase
 * themselves.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTest>

#include "FbFixture.h"
#include "Pxo.h"
#include "PxoBase.h"
#include "PxoSQL.h"
#include "TextCodec.h"

class Connection : public FbDatabaseTest {};

TEST_F(Connection, AttachesEmbeddedAndDetaches) {
    int before = 0, after = 0;
    // Each connect hook must run exactly once per Open.
    FDatabase->BeforeConnect = [&](QObject*) { ++before; };
    FDatabase->AfterConnect = [&](QObject*) { ++after; };
    FDatabase->Open();
    EXPECT_TRUE(FDatabase->Connected());
    EXPECT_NE(FDatabase->Handle(), 0u);
    EXPECT_EQ(FDatabase->DBSQLDialect(), 3);
    EXPECT_EQ(before, 1);
    EXPECT_EQ(after, 1);
    FDatabase->Close();
    EXPECT_FALSE(FDatabase->Connected());
    EXPECT_EQ(FDatabase->Handle(), 0u);
}

TEST_F(Connection, MisuseRaisesClientErrors) {
    TPxoDatabase unnamed;
    unnamed.SetLibraryName(fbtest::kClientLibrary);
    // A database without a name refuses Open with code 17 and DropDatabase with 15.
    EXPECT_EQ(fbtest::ClientFailureOf([&] { unnamed.Open(); }).code, 17);
    EXPECT_EQ(fbtest::ClientFailureOf([&] { unnamed.DropDatabase(); }).code, 15);

    FDatabase->Open();
    // While connected, creating, renaming and changing parameters all raise code 16, the
    // open-database error whose message the next test checks.
    EXPECT_EQ(fbtest::ClientFailureOf([&] { FDatabase->CreateDatabase(); }).code, 16);
    EXPECT_EQ(fbtest::ClientFailureOf([&] { FDatabase->SetDatabaseName("/other.fdb"); }).code, 16);
    const QStringList params = FDatabase->Params().Lines();
    EXPECT_EQ(fbtest::ClientFailureOf([&] { FDatabase->Params().Add("password=x"); }).code, 16);
    EXPECT_EQ(fbtest::ClientFailureOf([&] { FDatabase->SetParams({}); }).code, 16);
    // Refused edits through Params() leave the live list as it was.
    EXPECT_EQ(FDatabase->Params().Lines(), params);
    EXPECT_EQ(fbtest::ClientFailureOf([&] { FDatabase->SetIdleTimer(-1); }).code, 20);
    EXPECT_EQ(fbtest::ClientFailureOf([&] { FDatabase->SetSQLDialect(0); }).code, 87);
}

TEST_F(Connection, ConnectingAnOpenConnectionRaisesAndKeepsTheAttachment) {
    int connects = 0;
    FDatabase->AfterConnect = [&](QObject*) { ++connects; };
    FDatabase->Open();
    FTransaction->StartTransaction();
    const isc_db_handle handle = FDatabase->Handle();
    // Both ways of connecting are tried. Each must raise and leave the attachment, its handle, the
    // active transaction and the connect count untouched.
    for (const auto& connect : std::initializer_list<std::function<void()>>{[&] { FDatabase->Open(); },
                                                                            [&] { FDatabase->SetConnected(true); }}) {
        const fbtest::ClientFailure failure = fbtest::ClientFailureOf(connect);
        EXPECT_EQ(failure.code, 16);
        EXPECT_EQ(failure.message, "Cannot perform operation -- DB is currently open");
    }
    EXPECT_EQ(FDatabase->Handle(), handle);
    EXPECT_EQ(connects, 1);
    EXPECT_TRUE(FTransaction->Active());
    EXPECT_EQ(fbtest::QueryInteger(*FTransaction, "select 7 from rdb$database"), 7);

    // Closing a closed connection stays quiet.
    FDatabase->Close();
    FDatabase->Close();
    EXPECT_FALSE(FDatabase->Connected());
}

TEST_F(Connection, BadParameterLeavesItDisconnectedAndIsRebuiltNextTime) {
    FDatabase->Params().Add("page_size=8192");
    // Open fails with code 11 on this line and stays disconnected. Once the line is deleted the
    // next Open succeeds, so the parameters are read again rather than kept from the failed
    // attempt.
    EXPECT_EQ(fbtest::ClientFailureOf([&] { FDatabase->Open(); }).code, 11);
    EXPECT_FALSE(FDatabase->Connected());
    FDatabase->Params().Delete(FDatabase->Params().Count() - 1);
    FDatabase->Open();
    EXPECT_TRUE(FDatabase->Connected());
}

TEST_F(Connection, DialectOneDatabaseDowngradesTheConnection) {
    const QString path = PathOf("dialect1.fdb");
    fbtest::CreateDatabaseFile(path, 1, "WIN1252");
    TPxoDatabase db;
    db.SetLibraryName(fbtest::kClientLibrary);
    db.SetDatabaseName(path);
    db.SetParams(fbtest::EmbeddedParams("SYSDBA", "WIN1252"));
    int warnings = 0;
    db.OnDialectDowngradeWarning = [&](QObject*) { ++warnings; };
    db.Open();
    // The connection follows the dialect-1 database down and warns once. Asking for dialect 3
    // while attached is refused with 87, the same code as dialect 0.
    EXPECT_EQ(db.SQLDialect(), 1);
    EXPECT_EQ(db.DBSQLDialect(), 1);
    EXPECT_EQ(warnings, 1);
    EXPECT_EQ(fbtest::ClientFailureOf([&] { db.SetSQLDialect(3); }).code, 87);
    // ForceClose keeps the database dialect seen while attached, whereas a normal Close resets it
    // to 3.
    db.ForceClose();
    EXPECT_EQ(db.DBSQLDialect(), 1);
    db.Open();
    db.Close();
    EXPECT_EQ(db.DBSQLDialect(), 3);
}

TEST_F(Connection, CreatesAndDropsADatabaseWhosePathHoldsAnApostrophe) {
    ASSERT_TRUE(QDir().mkpath(PathOf("o'neil")));
    const QString path = PathOf("o'neil/new.fdb");
    TPxoDatabase db;
    db.SetLibraryName(fbtest::kClientLibrary);
    db.SetDatabaseName(path);
    // Parameters here use the keyword-and-quoted-value spelling instead of name=value.
    // CreateDatabase leaves the new database attached; DropDatabase detaches it and removes the
    // file.
    db.SetParams({"USER 'SYSDBA'", "PASSWORD 'x'", "PAGE_SIZE 8192"});
    db.CreateDatabase();
    EXPECT_TRUE(db.Connected());
    EXPECT_TRUE(QFile::exists(path));
    db.DropDatabase();
    EXPECT_FALSE(db.Connected());
    EXPECT_FALSE(QFile::exists(path));
}

TEST_F(Connection, ClosingEndsTransactionsAndTellsLinksBeforeAndAfter) {
    QStringList events;
    TPxoBase link(nullptr);
    link.SetDatabase(FDatabase.get());
    EXPECT_EQ(link.Transaction(), FTransaction.get());
    link.BeforeDatabaseDisconnect = [&](TPxoBase*) {
        events << (FDatabase->Connected() ? "before:connected" : "before:closed");
    };
    link.AfterDatabaseDisconnect = [&](TPxoBase*) {
        events << (FDatabase->Connected() ? "after:connected" : "after:closed");
    };
    link.BeforeTransactionEnd = [&](TPxoBase*) { events << "transaction ends"; };
    FDatabase->BeforeDisconnect = [&](QObject*) { events << "BeforeDisconnect"; };
    FDatabase->AfterDisconnect = [&](QObject*) { events << "AfterDisconnect"; };
    FDatabase->Open();
    FTransaction->StartTransaction();
    FDatabase->Close();
    // Order on Close: the database's BeforeDisconnect, then the active transaction ends, then
    // links are told while still connected and again once closed, and AfterDisconnect comes last.
    EXPECT_EQ(events, QStringList({"BeforeDisconnect", "transaction ends", "before:connected", "after:closed",
                                   "AfterDisconnect"}));
    EXPECT_FALSE(FTransaction->Active());

    events.clear();
    FDatabase->Open();
    FDatabase->ForceClose();  // forced: no connection events
    // Links are still told around a forced close; no transaction was started, so none ends.
    EXPECT_EQ(events, QStringList({"before:connected", "after:closed"}));
}

TEST_F(Connection, FreeingTheDatabaseUnlinksItsObjects) {
    TPxoBase link(nullptr);
    link.SetDatabase(FDatabase.get());
    bool told = false;
    link.OnDatabaseFree = [&](TPxoBase*) { told = true; };
    EXPECT_EQ(FDatabase->SQLObjectCount(), 1);
    FDatabase->Open();
    // The transaction is freed first, then the database. Freeing the database tells the link and
    // clears both its database and transaction, after which asking for handles raises 24 and 25.
    FTransaction.reset();
    FDatabase.reset();
    EXPECT_TRUE(told);
    EXPECT_EQ(link.Database(), nullptr);
    EXPECT_EQ(link.Transaction(), nullptr);
    EXPECT_EQ(fbtest::ClientFailureOf([&] { link.DBHandle(); }).code, 24);
    EXPECT_EQ(fbtest::ClientFailureOf([&] { link.TRHandle(); }).code, 25);
}

TEST_F(Connection, LinkedObjectSlotsAreReused) {
    auto a = std::make_unique<TPxoBase>(nullptr);
    TPxoBase b(nullptr);
    a->SetDatabase(FDatabase.get());
    b.SetDatabase(FDatabase.get());
    // Linked objects take slots in order, so b sits at index 1 after a.
    EXPECT_EQ(FDatabase->SQLObjects(1), &b);
    a.reset();
    // The count is of linked objects, not slots: a's slot is free but b keeps index 1.
    EXPECT_EQ(FDatabase->SQLObjectCount(), 1);
    TPxoBase c(nullptr);
    c.SetDatabase(FDatabase.get());
    // c takes the freed slot 0 rather than a new one at the end.
    EXPECT_EQ(FDatabase->SQLObjects(0), &c);
    EXPECT_EQ(fbtest::ClientFailureOf([&] { c.DBHandle(); }).code, 15);  // not connected
}

TEST_F(Connection, IdleTimerClosesAnUnusedConnection) {
    int ticks = 0;
    FDatabase->OnIdleTimer = [&](QObject*) { ++ticks; };
    FDatabase->Open();
    FDatabase->SetIdleTimer(50);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !FDatabase->Connected(); }, 5000));
    // Waiting past the close shows the timer fired once and did not keep ticking on the closed
    // connection.
    QTest::qWait(150);
    EXPECT_EQ(ticks, 1);
}

// However the character set line is spelled, the text codec is the one the server was asked for.
TEST_F(Connection, CharacterSetLineChoosesTheCodecByItsResolvedName) {
    const QString text = "ação €";
    // The parameter name is matched with or without the isc_dpb_ prefix and in any case.
    for (const QString line : {"lc_ctype=UTF8", "isc_dpb_lc_ctype=UTF8", "ISC_DPB_LC_CTYPE=UTF8"}) {
        SCOPED_TRACE(line.toStdString());
        fbtest::Attachment a = fbtest::Attach(FDatabasePath, {"user_name=SYSDBA", line});
        EXPECT_EQ(a.db->Codec().Name(), "UTF8");
        TPxoSQL echo;
        echo.SetDatabase(a.db.get());
        echo.SetTransaction(a.tr.get());
        echo.SetSQL("select cast(:T as varchar(10)), octet_length(cast(:T as varchar(10))) from rdb$database");
        echo.ParamByName("T").SetAsString(text);
        echo.ExecQuery();
        EXPECT_EQ(echo.Fields(0).AsString(), text);
        // octet_length counts bytes, so matching the UTF-8 size shows the text reached the server
        // encoded by the UTF8 codec.
        EXPECT_EQ(echo.Fields(1).AsInteger(), text.toUtf8().size());  // the server got UTF-8
        echo.Close();
        a.tr->Commit();
    }
}

TEST_F(Connection, LoginHandlerAdjustsTheParametersAndItsPasswordIsKeptApart) {
    FDatabase->SetLoginPrompt(true);
    FDatabase->SetParams({"lc_ctype=UTF8"});
    FDatabase->OnLogin = [](TPxoDatabase*, TStringList& params) {
        params.Add("user_name=SYSDBA");
        params.Add("password=typed");
    };
    FDatabase->Open();
    EXPECT_TRUE(FDatabase->Connected());
    // The user line the handler added is kept, but its password line does not appear in Params()
    // afterward.
    EXPECT_EQ(FDatabase->Params().Lines(), QStringList({"lc_ctype=UTF8", "user_name=SYSDBA"}));
    FDatabase->Close();

    FDatabase->OnLogin = nullptr;
    EXPECT_EQ(fbtest::ClientFailureOf([&] { FDatabase->Open(); }).code, 10);  // no dialog: as if cancelled
    {
        // The scoped hook installs a login dialog until the block ends; it fills only the user and
        // accepts.
        TScopedHook<TLoginDialog> dialog(LoginDialogHook(), [](const TLoginTarget&, QString& user, QString&) {
            user = "SYSDBA";
            return true;
        });
        FDatabase->Open();
        EXPECT_TRUE(FDatabase->Connected());
        FDatabase->Close();
    }
    EXPECT_EQ(fbtest::ClientFailureOf([&] { FDatabase->Open(); }).code, 10);  // the dialog went with its scope
}

TEST_F(Connection, SharedHandleIsNotDetachedByItsBorrower) {
    FDatabase->Open();
    TPxoDatabase borrower;
    borrower.SetHandle(FDatabase->Handle());
    EXPECT_TRUE(borrower.HandleIsShared());
    EXPECT_TRUE(borrower.Connected());
    // Closing a borrowed handle only disconnects the borrower; the owner's attachment still
    // answers a query.
    borrower.Close();
    EXPECT_FALSE(borrower.Connected());
    EXPECT_EQ(fbtest::QueryInteger(*FTransaction, "select 7 from rdb$database"), 7);
}

// The loopback server: passwords are checked there.
using ServerConnection = FbServerDatabaseTest;

TEST_F(ServerConnection, RightAndWrongPasswords) {
    for (const QString& name :
         {"localhost:" + FDatabasePath, testbed::ServerHost() + ":" + FDatabasePath, "127.0.0.1:" + FDatabasePath}) {
        fbtest::Attachment a = fbtest::Attach(name, fbtest::ServerParams());
        EXPECT_TRUE(a.db->Connected()) << name.toStdString();
        a.db->Close();
    }
    TPxoDatabase db;
    db.SetLibraryName(fbtest::kClientLibrary);
    db.SetDatabaseName("localhost:" + FDatabasePath);
    db.SetParams({"user_name=SYSDBA", "password=wrong"});
    try {
        db.Open();
        FAIL() << "a wrong password was accepted";
    } catch (const EPxoFirebirdError& e) {
        // A wrong password raises the server's isc_login error, names the password in its message,
        // and leaves no handle behind.
        EXPECT_EQ(e.PxoErrorCode(), isc_login);
        EXPECT_TRUE(e.Message().contains("password")) << e.Message().toStdString();
    }
    EXPECT_FALSE(db.Connected());
    EXPECT_EQ(db.Handle(), 0u);
}
