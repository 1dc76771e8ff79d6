// The users service on a security database of its own: this test program runs under a private
// Firebird root whose configuration names that database, and the embedded services manager
// keeps its users there, never in the machine's.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "FbFixture.h"
#include "PxoIntf.h"
#include "PxoSecurityService.h"
#include "TestBed.h"

namespace {

// The private root: the installation's plugins, character sets and messages, a configuration of
// its own. Set up before anything in the process loads the client library, which reads the root
// once.
class PrivateFirebirdRoot : public ::testing::Environment {
public:
    static QString SecurityDatabase() { return FRoot ? FRoot->path() + "/security.fdb" : QString(); }

    void SetUp() override {
        if (dlopen(fbtest::kClientLibrary.toUtf8().constData(), RTLD_NOW | RTLD_NOLOAD)) {
            ADD_FAILURE() << "the client library was loaded before the private root was set";
            return;
        }
        const QStringList installations = QDir("/usr/lib").entryList({"*-linux-gnu"}, QDir::Dirs);
        QString installation = QDir("/opt/firebird/plugins").exists() ? "/opt/firebird" : QString();
        for (const QString& folder : installations)
            if (installation.isEmpty() && QDir("/usr/lib/" + folder + "/firebird/3.0/plugins").exists())
                installation = "/usr/lib/" + folder + "/firebird/3.0";
        ASSERT_FALSE(installation.isEmpty()) << "no Firebird installation found";

        FRoot = std::make_unique<QTemporaryDir>();
        ASSERT_TRUE(FRoot->isValid());
        for (const char* entry : {"plugins", "intl", "firebird.msg", "plugins.conf"})
            QFile::link(installation + "/" + entry, FRoot->path() + "/" + entry);
        QFile config(FRoot->path() + "/firebird.conf");
        ASSERT_TRUE(config.open(QIODevice::WriteOnly));
        config.write(("SecurityDatabase = " + SecurityDatabase() + "\n").toUtf8());
        // The program's other tests reach the test bed's server as "localhost:", by this port.
        if (const QString port = testbed::ServerPort(); !port.isEmpty())
            config.write(("RemoteServicePort = " + port + "\n").toUtf8());
        config.close();
        qputenv("FIREBIRD", FRoot->path().toUtf8());
        fbtest::CreateDatabaseFile(SecurityDatabase());
    }

    void TearDown() override { FRoot.reset(); }

private:
    static inline std::unique_ptr<QTemporaryDir> FRoot;
};

const auto* const kPrivateRoot = ::testing::AddGlobalTestEnvironment(new PrivateFirebirdRoot);

// The security database the attached services manager uses.
QString SecurityDatabaseInUse(const TPxoSecurityService& service) {
    isc_svc_handle handle = service.Handle();
    const char item = isc_info_svc_user_dbpath;
    char reply[1024] = {};
    EXPECT_EQ(CurrentClientLibrary()->Api().isc_service_query(ThreadStatusVector(), &handle, nullptr, 0, nullptr, 1,
                                                              &item, sizeof reply, reply),
              0);
    const int length = static_cast<unsigned char>(reply[1]) | static_cast<unsigned char>(reply[2]) << 8;
    return QString::fromUtf8(reply + 3, std::min<int>(length, sizeof reply - 3));
}

}  // namespace

class UserService : public ::testing::Test {
protected:
    void SetUp() override {
        FService.LoginPrompt = false;
        FService.SetLibraryName(fbtest::kClientLibrary);
        FService.SetProtocol(TProtocol::Local);
        FService.SetParams({"user_name=SYSDBA"});
        // Nothing is changed unless the users live in the private database.
        FService.Attach();
        const QString inUse = SecurityDatabaseInUse(FService);
        FService.Detach();
        ASSERT_FALSE(PrivateFirebirdRoot::SecurityDatabase().isEmpty());
        ASSERT_EQ(inUse, PrivateFirebirdRoot::SecurityDatabase());
    }

    // One operation on its own attachment, as the user forms do.
    template <typename F>
    void Run(F operation) {
        FService.Attach();
        operation();
        FService.Detach();
    }

    TPxoSecurityService FService;
};

TEST_F(UserService, AddsShowsChangesAndDeletesAUser) {
    Run([&] {
        FService.UserName = "QTEST_U";
        FService.SetPassword("pw1");
        FService.SetFirstName("Ana");
        FService.AddUser();
    });
    Run([&] { FService.DisplayUser("QTEST_U"); });
    ASSERT_EQ(FService.UserInfoCount(), 1);
    EXPECT_EQ(FService.UserInfo(0)->UserName, "QTEST_U");
    EXPECT_EQ(FService.UserInfo(0)->FirstName, "Ana");
    EXPECT_EQ(FService.UserInfo(0)->LastName, "");

    // Only the fields set are changed.
    Run([&] {
        FService.SetLastName("Souza");
        FService.SetMiddleName("Maria");
        FService.ModifyUser();
    });
    Run([&] { FService.DisplayUsers(); });
    ASSERT_EQ(FService.UserInfoCount(), 1);
    EXPECT_EQ(FService.UserInfo(0)->FirstName, "Ana");
    EXPECT_EQ(FService.UserInfo(0)->MiddleName, "Maria");
    EXPECT_EQ(FService.UserInfo(0)->LastName, "Souza");

    // The server refuses a second user of the same name when the action starts.
    FService.Attach();
    FService.SetPassword("pw2");
    try {
        FService.AddUser();
        ADD_FAILURE() << "a duplicate user was added";
    } catch (const EPxoFirebirdError& e) {
        EXPECT_TRUE(e.Message().contains("QTEST_U")) << e.Message().toStdString();
    }
    EXPECT_FALSE(FService.Active());

    Run([&] { FService.DeleteUser(); });
    Run([&] { FService.DisplayUser("QTEST_U"); });
    EXPECT_EQ(FService.UserInfoCount(), -1);
    EXPECT_EQ(FService.UserInfo(0), nullptr);
}
