// tests/main/maintenance/ServerDiesMidRunTest.cpp — the server dies while a backup or a restore is
// writing its file, on each road: the run says the connection was lost, and the file it wrote in part
// is removed (a half-restored database would open with its tables empty) and named, never left
// unmentioned; the server dies as the statistics end, and the run says so once. The server is one of
// the test program's own, killed as a crash kills it.
#include <signal.h>

#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QTemporaryDir>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>

#include "Clock.h"
#include "FailureCauses.h"
#include "MaintenanceFixture.h"
#include "PrivateServer.h"
#include "uBackupDAC.h"
#include "uRestoreDAC.h"
#include "uStatistical.h"

namespace {

// The largest file of the folder whose name begins with the file's own name and that was not there
// when the watch began: the file itself when it is new, or the one written beside it.
class TNewFiles {
public:
    explicit TNewFiles(const QString& file)
        : FFolder(QFileInfo(file).path()), FPattern(QFileInfo(file).fileName() + "*"), FBefore(Names()) {}
    qint64 LargestSize() const {
        qint64 largest = -1;
        for (const QFileInfo& info : QDir(FFolder).entryInfoList({FPattern}, QDir::Files))
            if (!FBefore.contains(info.fileName())) largest = std::max(largest, info.size());
        return largest;
    }

private:
    QStringList Names() const { return QDir(FFolder).entryList({FPattern}, QDir::Files); }
    QString FFolder;
    QString FPattern;
    QStringList FBefore;
};

// Kills the process once the file written has grown past the size, from a thread of its own: the
// tool roads wait for their tool without answering events.
class TKillWhenWritten {
public:
    TKillWhenWritten(qint64 pid, const QString& file, qint64 size)
        : FThread([this, pid, watched = TNewFiles(file), size] {
              while (!FDone) {
                  if (watched.LargestSize() >= size) {
                      ::kill(static_cast<pid_t>(pid), SIGKILL);
                      FKilled = true;
                      return;
                  }
                  std::this_thread::sleep_for(std::chrono::milliseconds(2));
              }
          }) {}
    ~TKillWhenWritten() {
        FDone = true;
        FThread.join();
    }
    bool Killed() const { return FKilled; }

private:
    std::atomic<bool> FDone{false};
    std::atomic<bool> FKilled{false};
    std::thread FThread;  // last: it starts once the flags are there
};

}  // namespace

class ServerDiesMidRun : public MaintenanceTest {
protected:
    void SetUp() override {
        MaintenanceTest::SetUp();
        if (HasFailure()) return;
        ASSERT_TRUE(FFiles.isValid());
        fbtest::OpenToTheServer(FFiles.path());
        ASSERT_EQ(FServer.Error(), "");
        // A database of a few megabytes, and its backup: enough to be stopped half-way.
        FSource = FFiles.filePath("grande.fdb");
        fbtest::CreateDatabaseFile(FServer.Host() + ":" + FSource);
        fbtest::Attachment a = fbtest::Attach(FServer.Host() + ":" + FSource, fbtest::ServerParams());
        fbtest::ExecSQL(*a.tr, "create table LINHAS (ID integer, TEXTO varchar(200))");
        a.tr->Commit();
        fbtest::ExecSQL(*a.tr,
                        "execute block as declare i integer = 0; begin while (i < 40000) do begin "
                        "insert into LINHAS values (:i, lpad('', 190, 'x') || :i); i = i + 1; end end");
        a.tr->Commit();
        a.db->Close();
        FBackup = FFiles.filePath("grande.fbk");
        TStringList log;
        ASSERT_TRUE(GbakBackup("", "", FServer.Host(), "", FSource, FBackup, "", false, log).Succeeded())
            << log.Text().toStdString();
        TxmlRegServidor server = testbed::InstalledServer("Privado", "127.0.0.1", fbtest::kServerPassword);
        server.Porta = QString::number(FServer.Port());
        ASSERT_TRUE(testbed::Register(Root(), server));
    }
    // The backup or the restore dialog on a new registration whose run writes the file, on the
    // private server.
    std::unique_ptr<TfBackupRestore> OpenOn(const QString& alias, const QString& written, bool restore) {
        TxmlRegBanco record = testbed::Database(alias, "Privado", restore ? written : FSource, fbtest::kServerPassword);
        record.Backup = (restore ? FBackup : written) + "|";
        EXPECT_TRUE(testbed::Register(Root(), record));
        std::unique_ptr<TfBackupRestore> form;
        if (restore)
            form = std::make_unique<TfRestoreDAC>(FDm);
        else
            form = std::make_unique<TfBackupDAC>(FDm);
        Show(*form);
        Choose(*form, "cbAliasServidor", "Privado");
        ClickAlias(*form, alias);
        if (restore) Choose(*form, "PageControl", "tsRestore");
        return form;
    }
    // Runs on the road and kills the server once the file written has grown past 256 KB: false when
    // the run ended before.
    bool RunKilled(TfBackupRestore& form, Road road, const QString& written) {
        TakeRoad(form, road);
        const TKillWhenWritten killer(FServer.ProcessId(), written, 256 * 1024);
        Click(form, "btnExecutar");
        return killer.Killed();
    }
    void TearDown() override {
        MaintenanceTest::TearDown();
        if (!FServer.Listening()) FServer.Restart();
    }

    PrivateServer& FServer = PrivateServer::Instance();
    QTemporaryDir FFiles;
    QString FSource;
    QString FBackup;
};

TEST_F(ServerDiesMidRun, AFileWrittenInPartIsRemovedAndNamed) {
    const ScopedClock clock(kWhen);
    int number = 0;
    for (const bool restore : {false, true}) {
        for (const RoadCase& road : kRoads) {
            SCOPED_TRACE(std::string(restore ? "restore, " : "backup, ") + road.name);
            const QString alias = QString("Caso%1").arg(++number);
            // The backup writes a backup file, the restore a database.
            const QString written = FFiles.filePath(alias + (restore ? ".fdb" : ".fbk"));
            const std::unique_ptr<TfBackupRestore> form = OpenOn(alias, written, restore);
            ASSERT_TRUE(RunKilled(*form, road.road, written))
                << "the run ended before its file grew: " << Log(*form).join('\n').toStdString();
            ASSERT_EQ(FPrompter.messages.size(), 1u) << FPrompter.texts().join(" | ").toStdString();
            const QString box = std::exchange(FPrompter.messages, {})[0].text;
            EXPECT_TRUE(box.startsWith(FailureCauses::kConexaoPerdida)) << box.toStdString();
            EXPECT_FALSE(QFileInfo::exists(written));
            // gbak on this machine writing a backup removes its own part; what the server wrote, the
            // dialog removes and names.
            if (restore || road.road != Road::Gbak) {
                EXPECT_TRUE(box.contains("O arquivo incompleto " + written + " foi excluído.")) << box.toStdString();
            }
            EXPECT_TRUE(box.contains("\n\n")) << "the server's or gbak's text below: " << box.toStdString();
            EXPECT_EQ(LastLine(*form), QString(restore ? "Restore" : "Backup") + " interrompido (" + kStamp + ").");
            ASSERT_EQ(FServer.Restart(), "");
        }
    }
}

// The server dies just after gstat has ended, while the record counts the statistics need are read:
// the run fails once, as a lost connection, and never says first that it ended.
TEST_F(ServerDiesMidRun, StatisticsLosingTheServerAfterTheToolSayOneOutcome) {
    const ScopedClock clock(kWhen);
    // A gstat that prints tables the database does not hold (each must be counted alone), then kills
    // the server as it ends.
    QTemporaryDir install;
    QFile output(qEnvironmentVariable("QUARVEL_TEST_DATA") + "/fbstat/fbstat-d-i.txt");
    ASSERT_TRUE(output.open(QIODevice::ReadOnly));
    QFile tool(install.filePath("bin/fbstat"));
    ASSERT_TRUE(QDir().mkpath(install.filePath("bin")));
    ASSERT_TRUE(tool.open(QIODevice::WriteOnly));
    tool.write(
        "#!/bin/sh\ncase \" $* \" in *\" -z \"*) echo 'gstat version LI-V3.0.11.33637'; exit 0;; esac\ncat <<'FIM'\n" +
        output.readAll() + "FIM\nkill -9 " + QByteArray::number(FServer.ProcessId()) + "\n");
    tool.close();
    tool.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    ASSERT_TRUE(testbed::Register(Root(), testbed::Database("Estat", "Privado", FSource, fbtest::kServerPassword)));
    TfStatistical form(FDm);
    Show(form);
    Choose(form, "cbAliasServidor", "Privado");
    ClickAlias(form, "Estat");
    Find<QCheckBox>(form, "chkGstat")->setChecked(true);
    Find<QLineEdit>(form, "edDirFB")->setText(install.path());
    Click(form, "btnExecutar");
    ASSERT_EQ(FPrompter.messages.size(), 1u) << FPrompter.texts().join(" | ").toStdString();
    const QString box = std::exchange(FPrompter.messages, {})[0].text;
    // The counts' connection, made anew, finds no server where the one of the run lost it.
    EXPECT_TRUE(box.startsWith(FailureCauses::kConexaoPerdida) ||
                box.startsWith(FailureCauses::Sentence(TFailureCause::ServerUnreachable)))
        << box.toStdString();
    const QStringList log = Log(form);
    EXPECT_TRUE(log.filter(QString::fromUtf8("Estatísticas concluídas")).isEmpty()) << log.join('\n').toStdString();
    EXPECT_TRUE(LastLine(form).startsWith(QString::fromUtf8("Estatísticas interrompidas (")))
        << LastLine(form).toStdString();
    ASSERT_EQ(FServer.Restart(), "");
}

// Killed while it writes over a backup or a database that was there, on each road, the run leaves the
// old file byte for byte: it wrote beside it, and the part it wrote is gone.
TEST_F(ServerDiesMidRun, AnOlderFileStaysWhole) {
    const ScopedClock clock(kWhen);
    int number = 0;
    for (const bool restore : {false, true}) {
        for (const RoadCase& road : kRoads) {
            SCOPED_TRACE(std::string(restore ? "restore, " : "backup, ") + road.name);
            const QString alias = QString("Antigo%1").arg(++number);
            const QString written = FFiles.filePath(alias + (restore ? ".fdb" : ".fbk"));
            ASSERT_TRUE(QFile::copy(restore ? FSource : FBackup, written));
            QFile old(written);
            ASSERT_TRUE(old.open(QIODevice::ReadOnly));
            const QByteArray before = old.readAll();
            old.close();
            const std::unique_ptr<TfBackupRestore> form = OpenOn(alias, written, restore);
            if (restore) {
                Check(*form, "chkSobreporBanco", true);
                FPrompter.answers = {Prompter::Yes};
            }
            ASSERT_TRUE(RunKilled(*form, road.road, written))
                << "the run ended before its file grew: " << Log(*form).join('\n').toStdString();
            const QStringList shown = Shown();
            ASSERT_EQ(shown.size(), restore ? 2 : 1) << shown.join(" | ").toStdString();
            EXPECT_TRUE(shown.last().startsWith(FailureCauses::kConexaoPerdida)) << shown.last().toStdString();
            EXPECT_TRUE(shown.last().contains("O arquivo " + written + " ficou como estava."))
                << shown.last().toStdString();
            ASSERT_TRUE(old.open(QIODevice::ReadOnly));
            EXPECT_TRUE(old.readAll() == before);
            old.close();
            EXPECT_EQ(QDir(FFiles.path()).entryList({"*.tmp-*"}), QStringList());
            EXPECT_EQ(LastLine(*form), QString(restore ? "Restore" : "Backup") + " interrompido (" + kStamp + ").");
            ASSERT_EQ(FServer.Restart(), "");
        }
    }
}
