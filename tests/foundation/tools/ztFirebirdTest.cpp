// tests/foundation/tools/ztFirebirdTest.cpp — the tool runners: what a tool is given and where it
// runs, and real runs of gbak, gstat, gfix and isql on embedded databases and through the
// loopback server, their logs read back.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTimer>
#include <functional>

#include "FbFixture.h"
#include "FullDisk.h"
#include "RunStopProbe.h"
#include "ztFirebird.h"

namespace {

std::string Std(const QString& s) {
    return s.toStdString();
}

bool HasLine(const TStringList& log, const QString& part) {
    for (const QString& line : log.Lines())
        if (line.contains(part)) return true;
    return false;
}

QString ReadText(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

void WriteText(const QString& path, const QByteArray& text) {
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << Std(path);
    file.write(text);
}

// Points the runs' private folders into a folder of the test's own, so what they leave is seen.
class ScopedTempPath {
public:
    explicit ScopedTempPath(const QString& path) : FPrevious(qgetenv("TMPDIR")) { qputenv("TMPDIR", path.toUtf8()); }
    ~ScopedTempPath() { qputenv("TMPDIR", FPrevious); }

private:
    QByteArray FPrevious;
};

QString Leftovers(const QTemporaryDir& dir) {
    return QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden).join(' ');
}

}  // namespace

// A stand-in gstat that reports what it was given and where it ran (the program's working folder, so
// a relative path is the same file to it and to the program), and fails.
TEST(ztFirebird, ToolSeesCredentialsOnlyInItsEnvironment) {
    QTemporaryDir install;
    WriteText(install.path() + "/bin/fbstat",
              "#!/bin/sh\n"
              "echo \"args:$*\"\n"
              "echo \"user:$ISC_USER\"\n"
              "echo \"password:$ISC_PASSWORD\"\n"
              "echo \"folder:$PWD\"\n"
              "echo 'error line' >&2\n"
              "exit 3\n");
    QFile::setPermissions(install.path() + "/bin/fbstat", QFileDevice::ReadOwner | QFileDevice::ExeOwner);

    const struct {
        QString user, password, seenUser, seenPassword;
    } cases[] = {
        {"", "", "SYSDBA", "plumbtide"},
        {"ana", "p&|> \"%^ $(x) `y`;", "ana", "p&|> \"%^ $(x) `y`;"},
    };
    for (const auto& c : cases) {
        QTemporaryDir temp;
        ScopedTempPath scope(temp.path());
        TStringList log({"old line"});
        const TToolResult result = RunGstat(install.path(), c.user, c.password, "/data/x.fdb", " -h ", log);
        EXPECT_TRUE(result.Started);
        EXPECT_EQ(result.ExitCode, 3);
        EXPECT_FALSE(result.Succeeded());
        EXPECT_EQ(log.Strings(0), "args:-h /data/x.fdb") << Std(c.password);
        EXPECT_TRUE(HasLine(log, "user:" + c.seenUser)) << Std(log.Text());
        EXPECT_TRUE(HasLine(log, "password:" + c.seenPassword)) << Std(log.Text());
        EXPECT_TRUE(HasLine(log, "folder:" + QDir::currentPath())) << Std(log.Text());
        EXPECT_TRUE(HasLine(log, "error line"));  // standard error joins the log
        EXPECT_FALSE(HasLine(log, "old line"));
        EXPECT_EQ(Leftovers(temp), "") << Std(log.Text());
    }
}

// A stand-in gbak that writes its log file and also says something on its console: both reach the
// log, the file's lines first.
TEST(ztFirebird, ConsoleOutputFollowsTheLogFile) {
    QTemporaryDir install, temp;
    ScopedTempPath scope(temp.path());
    WriteText(install.path() + "/bin/gbak",
              "#!/bin/sh\n"
              "while [ $# -gt 0 ]; do [ \"$1\" = -y ] && printf 'gbak: ERROR:from the log file' > \"$2\"; shift; done\n"
              "echo 'on standard output'\n"
              "echo 'on standard error' >&2\n"
              "exit 1\n");
    QFile::setPermissions(install.path() + "/bin/gbak", QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    TStringList log;
    const TToolResult result = GbakBackup("", "", "", install.path(), "/data/x.fdb", "/b/x.fbk", "", false, log);
    EXPECT_EQ(result.ExitCode, 1);
    ASSERT_EQ(log.Count(), 3) << Std(log.Text());
    EXPECT_EQ(log.Strings(0), "gbak: ERROR:from the log file");  // a last line without its end stays whole
    EXPECT_TRUE(HasLine(log, "on standard output"));
    EXPECT_TRUE(HasLine(log, "on standard error"));
}

// A stop of the run ends the tool at once, whether it comes before the tool starts or while it runs
// (the caller's events run meanwhile: the stop comes from a timer); nothing of the run is left.
TEST(ztFirebird, AStopEndsTheToolAtAnyStage) {
    QTemporaryDir install;
    const QString started = install.filePath("started");
    WriteText(install.path() + "/bin/fbstat", "#!/bin/sh\necho $$ > '" + started.toUtf8() + "'\nexec sleep 60\n");
    QFile::setPermissions(install.path() + "/bin/fbstat", QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    for (const bool beforeStart : {true, false}) {
        QFile::remove(started);
        QTemporaryDir temp;
        ScopedTempPath scope(temp.path());
        TRunStopProbe probe(beforeStart);
        QTimer whenRunning;  // the stop comes once the tool is running
        QObject::connect(&whenRunning, &QTimer::timeout, [&] {
            if (QFile::exists(started)) probe.stop.Request();
        });
        if (!beforeStart) whenRunning.start(50);
        TStringList log;
        const TToolResult result = RunGstat(install.path(), "", "", "/data/x.fdb", "-h", log);
        EXPECT_EQ(probe.steps, QList<TRunStep>{TRunStep::Tool}) << beforeStart;
        EXPECT_TRUE(result.Stopped) << beforeStart;
        EXPECT_EQ(result.Started, !beforeStart);
        EXPECT_EQ(result.ExitCode, -1);
        EXPECT_FALSE(result.Succeeded());
        EXPECT_EQ(QFile::exists(started), !beforeStart);
        if (!beforeStart) {
            const QString pid = ReadText(started).trimmed();
            ASSERT_FALSE(pid.isEmpty());
            EXPECT_FALSE(QFileInfo::exists("/proc/" + pid)) << "the tool still runs";
        }
        EXPECT_EQ(Leftovers(temp), "");
    }
}

TEST(ztFirebird, FolderWithoutTheToolRunsNothing) {
    QTemporaryDir install, root;
    WriteText(root.path() + "/Temp/isql.log", "older log");
    TStringList log({"kept"});
    EXPECT_FALSE(RunGstat(install.path(), "", "", "/data/x.fdb", "-h", log).Started);
    EXPECT_FALSE(GbakBackup("", "", "", install.path(), "/data/x.fdb", "/b/x.fbk", "", false, log).Started);
    EXPECT_FALSE(GbakRestore("", "", "", install.path(), "/b/x.fbk", "/data/x.fdb", "-c", "", false, log).Started);
    EXPECT_FALSE(RunGfix("", "", "", "/data/x.fdb", "-v", log, install.path()).Started);
    EXPECT_EQ(log.Lines(), QStringList{"kept"});
    EXPECT_FALSE(RunIsqlScript(install.path(), "quit;", "", "", root.path()).Started);
    EXPECT_EQ(ReadText(root.path() + "/Temp/isql.log"), "older log");
    EXPECT_FALSE(RunGstat("/no/such/folder", "", "", "/data/x.fdb", "-h", log).Started);
}

namespace {

mode_t ModeOf(const QString& path) {
    struct stat st {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? (st.st_mode & 07777) : 0;
}

// A stand-in isql that writes its arguments, the files of its working folder and then the script
// it reads, password and all, into its log.
QString StandInIsql(const QTemporaryDir& install) {
    WriteText(install.path() + "/bin/isql-fb", "#!/bin/sh\necho \"args: $*\"\necho \"files: $(ls -A)\"\ncat\n");
    QFile::setPermissions(install.path() + "/bin/isql-fb", QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    return install.path();
}

}  // namespace

// The script and the log hold statements and passwords: the owner's alone, folder and all, also
// where the folder was open before.
TEST(ztFirebird, ScriptsAndLogsAreTheOwnersAlone) {
    QTemporaryDir install, root;
    ASSERT_TRUE(QDir(root.path()).mkdir("Temp"));
    ::chmod(QFile::encodeName(root.path() + "/Temp").constData(), 0755);
    const TToolResult r =
        RunIsqlScript(StandInIsql(install), "create user ANA password 'segredo';", "", "", root.path());
    ASSERT_TRUE(r.Succeeded());
    const QString log = root.path() + "/Temp/isql.log";
    EXPECT_TRUE(ReadText(log).contains("segredo")) << Std(ReadText(log));
    // The script came on standard input: neither on the command line nor in a file beside the run.
    EXPECT_TRUE(ReadText(log).contains("args: -q -b -ch UTF8 -output ")) << Std(ReadText(log));  // the script is UTF-8
    EXPECT_FALSE(ReadText(log).section('\n', 0, 1).contains("segredo")) << Std(ReadText(log));
    EXPECT_FALSE(ReadText(log).contains(".sql")) << Std(ReadText(log));
    EXPECT_EQ(ModeOf(log), 0600u);
    EXPECT_EQ(ModeOf(root.path() + "/Temp"), 0700u);
}

// A full disk while the log is kept: the error names the log, and no half log is left.
TEST(ztFirebird, AFullDiskWhileKeepingTheLogNamesIt) {
    QTemporaryDir install, root, temp;
    ScopedTempPath scope(temp.path());
    const QString tool = StandInIsql(install);
    QString error;
    try {
        const TWriteLimit full(64);
        RunIsqlScript(tool, QString(1000, 'x'), "", "", root.path());
        ADD_FAILURE() << "no error";
    } catch (const EFCreateError& e) {
        error = QString::fromUtf8(e.what());
    }
    EXPECT_TRUE(error.contains("isql.log")) << Std(error);
    EXPECT_FALSE(QFileInfo::exists(root.path() + "/Temp/isql.log"));
    EXPECT_EQ(Leftovers(temp), "");
}

// Embedded runs on the bare path: no server involved. The test holds no attachment while a tool
// runs, since the engine keeps a file to one process at a time.
class ToolRunTest : public FbDatabaseTest {
protected:
    void SetUp() override {
        FbDatabaseTest::SetUp();
        OpenWith({"create table T (X integer)"}, {"insert into T values (1)"});
        FDatabase->Close();
    }
    qint64 Count(const QString& path, const QString& sql) {
        fbtest::Attachment a = fbtest::Attach(path);
        return fbtest::QueryInteger(*a.tr, sql);
    }
    QTemporaryDir FRunTemp;
};

TEST_F(ToolRunTest, BackupRestoreStatisticsAndValidation) {
    ScopedTempPath scope(FRunTemp.path());
    TStringList log({"old line"});
    TToolResult r = RunGstat("", "", "", FDatabasePath, " -h", log);
    EXPECT_TRUE(r.Succeeded()) << Std(log.Text());
    EXPECT_TRUE(HasLine(log, "Database header page information:")) << Std(log.Text());
    EXPECT_FALSE(HasLine(log, "old line"));

    const QString backup = PathOf("t.fbk");
    r = GbakBackup("", "", "", "", FDatabasePath, backup, " -g", false, log);
    EXPECT_TRUE(r.Succeeded()) << Std(log.Text());
    EXPECT_GT(QFileInfo(backup).size(), 0);
    EXPECT_TRUE(HasLine(log, "gbak:")) << Std(log.Text());

    const QString restored = PathOf("restored.fdb");
    r = GbakRestore("", "", "", "", backup, restored, " -c", "16384", false, log);
    EXPECT_TRUE(r.Succeeded()) << Std(log.Text());
    EXPECT_TRUE(HasLine(log, "finishing, closing, and going home")) << Std(log.Text());
    EXPECT_EQ(Count(restored, "select count(*) from T"), 1);
    EXPECT_EQ(Count(restored, "select mon$page_size from mon$database"), 16384);

    log.Assign({"old line"});
    r = RunGfix("", "", "", FDatabasePath, " -v -full", log, "");
    EXPECT_TRUE(r.Succeeded()) << Std(log.Text());
    EXPECT_EQ(log.Lines(), QStringList{"old line"});  // a sound database: gfix says nothing

    EXPECT_EQ(Leftovers(FRunTemp), "");
}

// Relative paths beginning with "-" reach each tool as files, and mean the files of the program's
// working folder: what the dialogs look at is what the tools wrote, and nothing goes with the run's
// own folder.
TEST_F(ToolRunTest, RelativePathsBeginningWithADashAreTheWorkingFoldersFiles) {
    QTemporaryDir work;
    ScopedTempPath scope(FRunTemp.path());
    const QString before = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(work.path()));
    const auto back = qScopeGuard([&] { QDir::setCurrent(before); });
    ASSERT_TRUE(QFile::copy(FDatabasePath, work.filePath("-origem.fdb")));

    TStringList log;
    TToolResult r = GbakBackup("", "", "", "", "-origem.fdb", "-copia.fbk|", "", false, log);
    EXPECT_TRUE(r.Succeeded()) << Std(log.Text());
    EXPECT_GT(QFileInfo(work.filePath("-copia.fbk")).size(), 0);
    r = GbakRestore("", "", "", "", "-copia.fbk", "-copia.fdb", " -c", "8192", false, log);
    EXPECT_TRUE(r.Succeeded()) << Std(log.Text());
    EXPECT_EQ(Count(work.filePath("-copia.fdb"), "select count(*) from T"), 1);
    r = RunGstat("", "", "", "-copia.fdb", " -h", log);
    EXPECT_TRUE(r.Succeeded()) << Std(log.Text());
    EXPECT_TRUE(HasLine(log, "Database header page information:")) << Std(log.Text());
    log.Clear();
    r = RunGfix("", "", "", "-copia.fdb", " -v -full", log, "");
    EXPECT_TRUE(r.Succeeded()) << Std(log.Text());
    EXPECT_EQ(Leftovers(FRunTemp), "");
}

TEST_F(ToolRunTest, FailedToolIsNoSuccess) {
    ScopedTempPath scope(FRunTemp.path());
    const QString missing = PathOf("missing.fdb");
    const QString backup = PathOf("m.fbk");
    const struct {
        const char* name;
        std::function<TToolResult(TStringList&)> run;
        QString says;
    } cases[] = {
        {"gbak backup of a missing database",
         [&](TStringList& log) { return GbakBackup("", "", "", "", missing, backup, "", false, log); },
         "No such file or directory"},
        {"gbak restore of a missing backup",
         [&](TStringList& log) { return GbakRestore("", "", "", "", backup, PathOf("r.fdb"), " -c", "", false, log); },
         "cannot open backup file"},
        {"gbak restore without -c or -rep",
         [&](TStringList& log) { return GbakRestore("", "", "", "", backup, PathOf("r.fdb"), "", "8192", false, log); },
         "page size is allowed only on restore or create"},
        {"gstat of a missing database", [&](TStringList& log) { return RunGstat("", "", "", missing, "-h", log); },
         "No such file or directory"},
        {"gfix of a missing database", [&](TStringList& log) { return RunGfix("", "", "", missing, "-v", log, ""); },
         "No such file or directory"},
    };
    for (const auto& c : cases) {
        TStringList log({"old line"});
        const TToolResult r = c.run(log);
        EXPECT_TRUE(r.Started) << c.name;
        EXPECT_NE(r.ExitCode, 0) << c.name;
        EXPECT_FALSE(r.Succeeded()) << c.name;
        EXPECT_TRUE(HasLine(log, c.says)) << c.name << "\n" << Std(log.Text());
    }
    EXPECT_FALSE(QFileInfo::exists(backup));
    EXPECT_EQ(Leftovers(FRunTemp), "");
}

TEST_F(ToolRunTest, IsqlScriptLeavesOnlyItsLog) {
    QTemporaryDir root;
    ScopedTempPath scope(FRunTemp.path());
    const QString logPath = root.path() + "/Temp/isql.log";
    WriteText(logPath, "older log");

    const QString connect = " connect \"" + FDatabasePath + "\";";
    TToolResult r = RunIsqlScript(
        "", connect + " insert into T values (2); commit; select count(*) as N from T; quit; ", "", "", root.path());
    EXPECT_TRUE(r.Succeeded()) << Std(ReadText(logPath));
    EXPECT_TRUE(ReadText(logPath).contains("N")) << Std(ReadText(logPath));
    EXPECT_FALSE(ReadText(logPath).contains("older log"));
    EXPECT_EQ(Count(FDatabasePath, "select count(*) from T"), 2);

    // The first refused statement ends the run: nothing after it is done.
    r = RunIsqlScript("", connect + " select * from NOSUCH; insert into T values (3); commit; quit; ", "", "",
                      root.path());
    EXPECT_TRUE(r.Started);
    EXPECT_FALSE(r.Succeeded());
    EXPECT_TRUE(ReadText(logPath).contains("Table unknown")) << Std(ReadText(logPath));
    EXPECT_EQ(Count(FDatabasePath, "select count(*) from T"), 2);

    // Nothing of the runs but the log: the scripts went with their private folders.
    EXPECT_EQ(Leftovers(FRunTemp), "");
    EXPECT_EQ(QDir(root.path() + "/Temp").entryList(QDir::Files), QStringList{"isql.log"});
}

// Through the loopback server: the services manager and remote attachments. The server writes the
// database and backup files, so their folder is open to its user.
class ServerToolRunTest : public FbServerDatabaseTest {
protected:
    void SetUp() override {
        FbServerDatabaseTest::SetUp();
        fbtest::Attachment a = fbtest::ServerAttach(FDatabasePath);
        fbtest::ExecSQL(*a.tr, "create table T (X integer)");
        a.tr->Commit();
        fbtest::ExecSQL(*a.tr, "insert into T values (1)");
        a.tr->Commit();
    }
    void TearDown() override {
        if (QFileInfo::exists(PathOf("restored.fdb"))) fbtest::ServerAttach(PathOf("restored.fdb")).db->DropDatabase();
        FbServerDatabaseTest::TearDown();
    }
    QTemporaryDir FRunTemp;
};

TEST_F(ServerToolRunTest, ServiceFormsAndRemoteAttachments) {
    ScopedTempPath scope(FRunTemp.path());
    const QString server = testbed::ServerHost();
    const QString backup = PathOf("service.fbk");
    TStringList log;
    TToolResult r = GbakBackup("", "", server, "", FDatabasePath, backup, "", true, log);
    EXPECT_TRUE(r.Succeeded()) << Std(log.Text());
    EXPECT_GT(QFileInfo(backup).size(), 0);
    EXPECT_TRUE(HasLine(log, "closing file, committing, and finishing")) << Std(log.Text());

    const QString restored = PathOf("restored.fdb");
    r = GbakRestore("", "", server, "", backup, restored, " -c", "8192", true, log);
    EXPECT_TRUE(r.Succeeded()) << Std(log.Text());
    EXPECT_TRUE(HasLine(log, "finishing, closing, and going home")) << Std(log.Text());
    EXPECT_EQ(fbtest::QueryInteger(*fbtest::ServerAttach(restored).tr, "select count(*) from T"), 1);

    const QString remoteBackup = PathOf("remote.fbk");
    r = GbakBackup("", "", server, "", FDatabasePath, remoteBackup, "", false, log);
    EXPECT_TRUE(r.Succeeded()) << Std(log.Text());
    EXPECT_GT(QFileInfo(remoteBackup).size(), 0);

    r = RunGstat("", "", "", server + ":" + FDatabasePath, " -h", log);
    EXPECT_TRUE(r.Succeeded()) << Std(log.Text());
    EXPECT_TRUE(HasLine(log, "Database header page information:")) << Std(log.Text());

    log.Assign({"old line"});
    r = RunGfix("", "", server, FDatabasePath, " -sweep", log, "");
    EXPECT_TRUE(r.Succeeded()) << Std(log.Text());

    EXPECT_EQ(Leftovers(FRunTemp), "");
}

TEST_F(ServerToolRunTest, WrongPasswordFails) {
    QTemporaryDir root;
    ScopedTempPath scope(FRunTemp.path());
    const QString server = testbed::ServerHost();
    const struct {
        const char* name;
        std::function<TToolResult(TStringList&)> run;
    } cases[] = {
        {"gbak service",
         [&](TStringList& log) {
             return GbakBackup("SYSDBA", "wrong", server, "", FDatabasePath, PathOf("x.fbk"), "", true, log);
         }},
        {"gbak remote",
         [&](TStringList& log) {
             return GbakBackup("SYSDBA", "wrong", server, "", FDatabasePath, PathOf("y.fbk"), "", false, log);
         }},
        {"gfix",
         [&](TStringList& log) { return RunGfix("SYSDBA", "wrong", server, FDatabasePath, "-sweep", log, ""); }},
    };
    for (const auto& c : cases) {
        TStringList log;
        const TToolResult r = c.run(log);
        EXPECT_TRUE(r.Started) << c.name;
        EXPECT_FALSE(r.Succeeded()) << c.name;
        EXPECT_TRUE(HasLine(log, "password")) << c.name << "\n" << Std(log.Text());
    }
    const TToolResult r =
        RunIsqlScript("", " connect \"" + server + ":" + FDatabasePath + "\"; quit; ", "SYSDBA", "wrong", root.path());
    EXPECT_FALSE(r.Succeeded());
    EXPECT_TRUE(ReadText(root.path() + "/Temp/isql.log").contains("password"));
    EXPECT_FALSE(QFileInfo::exists(PathOf("x.fbk")));
    EXPECT_EQ(Leftovers(FRunTemp), "");
}
