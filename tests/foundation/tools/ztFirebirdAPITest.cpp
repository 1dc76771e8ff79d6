// tests/foundation/tools/ztFirebirdAPITest.cpp — the registration dialogs' connection test,
// embedded and through the loopback server.
#include <gtest/gtest.h>

#include <QFileInfo>
#include <QTemporaryDir>

#include "FbFixture.h"
#include "FirebirdInstall.h"
#include "LoopbackPort.h"
#include "Prompter.h"
#include "ztFirebirdAPI.h"

using ClientAttachTest = FbServerDatabaseTest;

// The fixture supplies the served database FDatabasePath and the scratch folder FTemp.
// TestClientAttach returns true on a good attachment. ShowClientAttachTest also tells the result
// through the prompter.
TEST_F(ClientAttachTest, AttachesAndTells) {
    const QString library = FindClientLibrary("");
    EXPECT_TRUE(
        TestClientAttach(library, testbed::ServerHost() + ":" + FDatabasePath, "SYSDBA", fbtest::kServerPassword));
    // Blank credentials are the default administrator's.
    ScriptedPrompter prompter;
    // For this scope, prompts go to the scripted prompter, which records their texts.
    ScopedPrompter scope(prompter);
    EXPECT_TRUE(ShowClientAttachTest(library, testbed::ServerHost() + ":" + FDatabasePath, "", ""));
    // A success shows exactly one message.
    EXPECT_EQ(prompter.texts(), QStringList{"Conexão estabelecida!"});
}

// A missing database reaches the caller as EPxoFirebirdError. A missing library is captured by
// ClientFailureOf with code 1.
TEST_F(ClientAttachTest, FailuresReachTheCaller) {
    EXPECT_THROW(
        TestClientAttach(FindClientLibrary(""), testbed::ServerHost() + ":" + FTemp.path() + "/none.fdb", "", ""),
        EPxoFirebirdError);
    const fbtest::ClientFailure noLibrary = fbtest::ClientFailureOf([&] {
        TestClientAttach(FTemp.path() + "/libfbclient.so.2", testbed::ServerHost() + ":" + FDatabasePath, "", "");
    });
    EXPECT_EQ(noLibrary.code, 1) << noLibrary.message.toStdString();
}

// The shown test tells a failure in Portuguese first (its cause when the program knows it), the
// client's own text below: no test database, a wrong password, a server that is not there, no
// library.
TEST_F(ClientAttachTest, TheShownTestTellsAFailureInPortugueseFirst) {
    // A loopback port with nothing listening, so the attachment is refused.
    const QString deadPort = QString::number(UnusedLoopbackPort());
    const QString library = FindClientLibrary("");
    const struct {
        const char* name;
        QString library, database, password, sentence, words;
    } cases[] = {
        {"no test database", library, testbed::ServerHost() + ":" + FTemp.path() + "/none.fdb", fbtest::kServerPassword,
         "O arquivo ou a sua pasta não existe.", "No such file or directory"},
        {"a wrong password", library, testbed::ServerHost() + ":" + FDatabasePath, "errada",
         "Usuário ou senha inválidos: o servidor recusou o acesso.", "user name and password are not defined"},
        {"no server there", library, "localhost/" + deadPort + ":" + FDatabasePath, fbtest::kServerPassword,
         "Não foi possível conectar ao servidor: ele não está em execução, recusou a conexão ou não pode ser "
         "alcançado neste endereço e porta.",
         "Unable to complete network request"},
        {"no library", FTemp.path() + "/libfbclient.so.2", testbed::ServerHost() + ":" + FDatabasePath,
         fbtest::kServerPassword, "", "Firebird Client library not found"},
    };
    for (const auto& c : cases) {
        ScriptedPrompter prompter;
        ScopedPrompter scope(prompter);
        EXPECT_FALSE(ShowClientAttachTest(c.library, c.database, "SYSDBA", c.password)) << c.name;
        // Each failure shows exactly one message, of the error kind.
        ASSERT_EQ(prompter.messages.size(), 1u) << c.name;
        EXPECT_EQ(prompter.messages[0].kind, Prompter::Error) << c.name;
        // The expected start is the headline, then the cause on its own line when one is known,
        // then a blank line. The "no library" case has no cause sentence.
        const QString first = QString::fromUtf8("Não foi possível estabelecer conexão!") +
                              (c.sentence.isEmpty() ? QString() : "\n" + c.sentence) + "\n\n";
        EXPECT_TRUE(prompter.messages[0].text.startsWith(first))
            << c.name << ": " << prompter.messages[0].text.toStdString();
        // The client's own text must follow after that start.
        EXPECT_TRUE(prompter.messages[0].text.mid(first.size()).contains(c.words))
            << c.name << ": " << prompter.messages[0].text.toStdString();
    }
}

// A bare path with no host attaches embedded, so no server or password is needed.
TEST(ClientAttach, EmbeddedPathNeedsNoServer) {
    QTemporaryDir dir;
    const QString path = dir.path() + "/embedded.fdb";
    fbtest::CreateDatabaseFile(path);
    EXPECT_TRUE(TestClientAttach(FindClientLibrary(""), path, "SYSDBA", ""));
}
