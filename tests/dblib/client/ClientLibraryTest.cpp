/*
 * Tests how the client library is loaded: with no name or a missing file, how one loaded binding
 * is shared among the names that reach it, and how entries an older or incomplete client lacks
 * raise a named error instead of being called. A connection already attached keeps talking to its
 * own library when another is chosen. Failures surface as EPxoClientError with an SQL code, a zero
 * Pxo code and a fixed message, which the helper below checks together.
 */
#include <gtest/gtest.h>

#include "FbFixture.h"
#include "Pxo.h"
#include "PxoIntf.h"

namespace {

const QString kNotFound =
    "Firebird Client library not found in the path. Please install Firebird to use this functionality";

// Passes only if f throws EPxoClientError with the given SQL code, a zero Pxo code and exactly the
// given message; an exception of any other type escapes and fails the test.
template <typename F>
void ExpectClientError(F&& f, int code, const QString& text) {
    try {
        f();
        ADD_FAILURE() << "no error raised";
    } catch (const EPxoClientError& e) {
        EXPECT_EQ(e.SQLCode(), code);
        EXPECT_EQ(e.PxoErrorCode(), 0);
        EXPECT_EQ(e.Message(), text);
    }
}

}  // namespace

TEST(ClientLibrary, EmptyNameLoadsNothingAndTheFirstServerCallFails) {
    // Releasing first makes sure no library from an earlier test is still loaded.
    ReleaseClientLibrary();
    SetClientLibraryName(QString());
    TPxoDatabase db;
    TPxoTransaction tr;
    db.SetDatabaseName("/tmp/none.fdb");
    EXPECT_FALSE(ClientLibraryLoaded());
    EXPECT_EQ(ClientLibraryVersion(), 0);
    // Constructing the database and transaction loads nothing; only the first call that needs the
    // server raises SQL code 1.
    ExpectClientError([&] { db.Open(); }, 1, kNotFound);
    EXPECT_FALSE(db.Connected());
}

TEST(ClientLibrary, MissingFileRaisesAfterReleasingThePreviousLibrary) {
    TPxoDatabase db;
    db.SetLibraryName(fbtest::kClientLibrary);
    ASSERT_TRUE(CurrentClientLibrary());
    ExpectClientError([&] { db.SetLibraryName("/nonexistent/libfbclient.so.2"); }, 1, kNotFound);
    // The failed load has also dropped the library loaded before it, so the later Open raises the
    // same not-found error.
    EXPECT_FALSE(CurrentClientLibrary());
    db.SetDatabaseName("/tmp/none.fdb");
    ExpectClientError([&] { db.Open(); }, 1, kNotFound);
}

TEST(ClientLibrary, SystemClientIsLevel6AndSharedByPath) {
    TPxoDatabase db;
    db.SetLibraryName("/usr/lib/x86_64-linux-gnu/libfbclient.so.2");
    EXPECT_EQ(ClientLibraryVersion(), 6);
    auto first = CurrentClientLibrary();
    // Another spelling of the same file shares the binding.
    db.SetLibraryName("/usr/lib/x86_64-linux-gnu/firebird/3.0/lib/libfbclient.so.2");
    EXPECT_EQ(CurrentClientLibrary(), first);
}

// Naming the library in use again keeps it loaded: the client is not unloaded and loaded afresh at
// each connection or service that names it, and another thread using it never sees it go.
TEST(ClientLibrary, NamingTheSameLibraryAgainKeepsItsBinding) {
    TPxoDatabase db;
    db.SetLibraryName(fbtest::kClientLibrary);
    // A weak pointer watches the binding without keeping it alive, so expired() shows whether the
    // library itself was let go.
    const std::weak_ptr<TPxoClientLibrary> loaded = CurrentClientLibrary();
    ASSERT_FALSE(loaded.expired());
    db.SetLibraryName(fbtest::kClientLibrary);
    EXPECT_FALSE(loaded.expired());
    EXPECT_EQ(CurrentClientLibrary(), loaded.lock());
    ReloadClientLibrary(FAKE_CLIENT_PATH);
    EXPECT_TRUE(loaded.expired()) << "another library lets go of the one before";
}

TEST(ClientLibrary, OlderClientRaisesNamedErrorForLevel6Entries) {
    TPxoDatabase db;
    db.SetLibraryName(FAKE_CLIENT_PATH);
    // The fake client reports level 5, so each level-6 entry raises SQL code 3 naming the function
    // instead of calling into the library.
    EXPECT_EQ(ClientLibraryVersion(), 5);
    const TPxoClientApi& api = CurrentClientLibrary()->Api();
    isc_tr_handle tr = 0;
    ExpectClientError([&] { api.isc_rollback_retaining(ThreadStatusVector(), &tr); }, 3,
                      "isc_rollback_retaining is a Firebird function. Please upgrade to Firebird to use this "
                      "functonality");
    ExpectClientError([&] { api.isc_decode_sql_date(nullptr, nullptr); }, 3,
                      "isc_decode_sql_date is a Firebird function. Please upgrade to Firebird to use this "
                      "functonality");
    TPxoTransaction transaction;
    // Making a retaining rollback the default action already needs the absent entry, so the error
    // comes from the setter itself.
    ExpectClientError([&] { transaction.SetDefaultAction(TARollbackRetaining); }, 3,
                      "isc_rollback_retaining is a Firebird function. Please upgrade to Firebird to use this "
                      "functonality");
}

TEST(ClientLibrary, EntriesMissingFromTheLibraryRaiseInsteadOfCrashing) {
    // An API with every entry absent raises the same named error when called.
    const TPxoClientApi api = TPxoClientApi::Missing();
    ExpectClientError([&] { api.isc_attach_database(nullptr, 0, nullptr, nullptr, 0, nullptr); }, 3,
                      "isc_attach_database is a Firebird function. Please upgrade to Firebird to use this "
                      "functonality");
}

TEST(ClientLibrary, LiveConnectionKeepsItsLibraryWhenAnotherIsChosen) {
    QTemporaryDir temp;
    const QString path = temp.path() + "/keep.fdb";
    fbtest::CreateDatabaseFile(path);
    fbtest::Attachment live = fbtest::Attach(path);

    TPxoDatabase other;
    // Neither a failed load nor a successful load of another library may disturb the attachment
    // made before them.
    EXPECT_THROW(other.SetLibraryName(FAKE_CLIENT_PATH "-missing"), EPxoClientError);
    other.SetLibraryName(FAKE_CLIENT_PATH);
    // The live connection still talks to the client it attached with.
    EXPECT_EQ(fbtest::QueryInteger(*live.tr, "select 41 + 1 from rdb$database"), 42);
    live.tr->Commit();
    live.db->Close();
    EXPECT_FALSE(live.db->Connected());
}

TEST(ClientLibrary, DescriptorAreaSizeFollowsTheHeaders) {
    // XsqldaByteLength must match the headers' XSQLDA_LENGTH for zero, one and three variables,
    // and the fixed 504 pins the size for three.
    for (int n : {0, 1, 3}) EXPECT_EQ(XsqldaByteLength(n), static_cast<int>(XSQLDA_LENGTH(n))) << n;
    EXPECT_EQ(XsqldaByteLength(3), 504);
}

TEST(ClientLibrary, LibraryFileNames) {
    // Auto-detect gives an empty file name rather than a default one.
    EXPECT_EQ(ClientLibFileName(TPxoClientLib::clAutoDetect), "");
    EXPECT_EQ(ClientLibFileName(TPxoClientLib::clFBClient), "libfbclient.so.2");
}
