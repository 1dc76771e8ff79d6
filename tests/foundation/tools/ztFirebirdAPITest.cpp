// tests/foundation/tools/ztFirebirdAPITest.cpp — the registration dialogs' connection test,
// embedded and through the loopback server.
#include <gtest/gtest.h>

#include <QFileInfo>
#include <QTemporaryDir>

#include "FbFixture.h"
#include "FirebirdInstall.h"
#include "Prompter.h"
#include "ztFirebirdAPI.h"

using ClientAttachTest = FbServerDatabaseTest;

TEST_F(ClientAttachTest, AttachesAndTells) {
    const QString library = FindClientLibrary("");
    EXPECT_TRUE(TestClientAttach(library, "localhost/3050:" + FDatabasePath, "SYSDBA", fbtest::kServerPassword));
    // Blank credentials are the default administrator's.
    ScriptedPrompter prompter;
    ScopedPrompter scope(prompter);
    EXPECT_TRUE(ShowClientAttachTest(library, "localhost/3050:" + FDatabasePath, "", ""));
    EXPECT_EQ(prompter.texts(), QStringList{"Conexão estabelecida!"});
}

TEST_F(ClientAttachTest, FailuresReachTheCaller) {
    ScriptedPrompter prompter;
    ScopedPrompter scope(prompter);
    EXPECT_THROW(ShowClientAttachTest(FindClientLibrary(""), "localhost/3050:" + FDatabasePath, "SYSDBA", "wrong"),
                 EPxoFirebirdError);
    EXPECT_THROW(TestClientAttach(FindClientLibrary(""), "localhost/3050:" + FTemp.path() + "/none.fdb", "", ""),
                 EPxoFirebirdError);
    const fbtest::ClientFailure noLibrary = fbtest::ClientFailureOf(
        [&] { TestClientAttach(FTemp.path() + "/libfbclient.so.2", "localhost/3050:" + FDatabasePath, "", ""); });
    EXPECT_EQ(noLibrary.code, 1) << noLibrary.message.toStdString();
    EXPECT_EQ(prompter.texts(), QStringList());  // an error is not the test's outcome
}

TEST(ClientAttach, EmbeddedPathNeedsNoServer) {
    QTemporaryDir dir;
    const QString path = dir.path() + "/embedded.fdb";
    fbtest::CreateDatabaseFile(path);
    EXPECT_TRUE(TestClientAttach(FindClientLibrary(""), path, "SYSDBA", ""));
}
