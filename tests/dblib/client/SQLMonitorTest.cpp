// The SQL trace monitor: nothing opened while nothing is traced, lines in chunks through the shared
// channel to monitors in this process and from another one, and the texts of traced components.
#include <gtest/gtest.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QPointer>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include "FbFixture.h"
#include "FreshProcess.h"
#include "PxoSQL.h"
#include "PxoSQLMonitor.h"
#include "PxoSQLMonitorChannel.h"

namespace {

// A channel prefix no other test or process uses.
QString PrivatePrefix() {
    // The counter makes each call unique within this process, and the pid keeps the prefix apart
    // from other processes running the same tests.
    static int n = 0;
    return QString("QuarvelTraceTest.%1.%2.").arg(QCoreApplication::applicationPid()).arg(++n);
}

// Whether this process has mapped or opened an object whose name holds text.
bool ProcessHolds(const QString& text) {
    // /proc/self/maps lists mapped files and /proc/self/fd links to open files, so a shared-memory
    // or semaphore object under /dev/shm shows in one or the other.
    QFile maps("/proc/self/maps");
    if (maps.open(QIODevice::ReadOnly) && QString::fromUtf8(maps.readAll()).contains(text)) return true;
    for (const QFileInfo& fd : QDir("/proc/self/fd").entryInfoList(QDir::System | QDir::NoDotAndDotDot))
        if (fd.symLinkTarget().contains(text)) return true;
    return false;
}

// Reads each thread's comm name, which is how a trace thread started by the client is found by
// name.
QStringList ThreadNames() {
    QStringList names;
    for (const QString& task : QDir("/proc/self/task").entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile comm("/proc/self/task/" + task + "/comm");
        if (comm.open(QIODevice::ReadOnly)) names << QString::fromUtf8(comm.readAll()).trimmed();
    }
    return names;
}

// Every traced line starts with this header. With empty text it is the bare header, which the
// chunk test uses to measure how much of a chunk the header takes.
QString ApplicationLine(const QString& application, const QString& text) {
    return "\r\n[Application: " + application + "]\r\n" + text;
}

// A monitor that keeps every line it gets.
struct Recorder {
    // A null hook leaves the monitor on the process-wide hook, which the later tests rely on. The
    // callback captures this, so a Recorder must stay where it was built.
    explicit Recorder(std::shared_ptr<TPxoSQLMonitorHook> hook = nullptr)
        : monitor(std::make_unique<TPxoCustomSQLMonitor>(nullptr, std::move(hook))) {
        monitor->OnSQLEvent = [this](const QString& text, const TDateTime& time) {
            lines << text;
            times << time;
        };
    }
    // Waits until a line holding text has come.
    bool WaitFor(const QString& text) {
        // qWaitFor keeps processing events while it waits, which is how queued lines reach
        // OnSQLEvent. It matches a substring and gives up after 15 seconds.
        return QTest::qWaitFor([&] { return !lines.filter(text).isEmpty(); }, 15000);
    }
    std::unique_ptr<TPxoCustomSQLMonitor> monitor;
    QStringList lines;
    QList<TDateTime> times;
};

}  // namespace

// Whether the trace channel was opened is only seen in a process where no other case used it: the
// checks run in a fresh process of this program, whatever cases ran before in this one.
void UseTheClientWithNoFlagSet() {
    // Runs a full prepare, execute, fetch, commit and close with no trace flags set. Then it
    // checks that no object with the channel's name is mapped or open and that no monitor thread
    // runs.
    QTemporaryDir temp;
    const QString path = temp.path() + "/quiet.fdb";
    fbtest::CreateDatabaseFile(path);
    {
        fbtest::Attachment a = fbtest::Attach(path);
        TPxoSQL sql;
        sql.SetDatabase(a.db.get());
        sql.SetSQL("select rdb$relation_id from rdb$database where rdb$relation_id > :MINIMO");
        sql.ParamByName("MINIMO").SetAsInteger(0);
        sql.ExecQuery();
        while (sql.Next()) {
        }
        sql.Close();
        a.tr->Commit();
        a.db->Close();
    }
    EXPECT_FALSE(ProcessHolds("PXO.SQL.MONITOR"));
    EXPECT_TRUE(ThreadNames().filter("PxoSQLMon").isEmpty()) << ThreadNames().join(',').toStdString();
}

TEST(SQLMonitor, NothingIsOpenedWhileNoFlagIsSet) {
    // The checks run in a fresh process, because earlier cases in this one may already have opened
    // the channel.
    ExpectPassesInFreshProcess(UseTheClientWithNoFlagSet);
}

TEST(SQLMonitor, LongLinesCrossInChunksOfAThousandCharacters) {
    auto hook = std::make_shared<TPxoSQLMonitorHook>(PrivatePrefix());
    Recorder recorder(hook);
    const QString head = ApplicationLine(QCoreApplication::applicationName(), "");
    QString text;
    while (head.size() + text.size() < 2500) text += QString::number(text.size() % 10);
    hook->SendMisc(text);
    hook->SendMisc("end");
    ASSERT_TRUE(recorder.WaitFor("end"));

    // "end" arrives as a separate fourth line with its own header, not joined to the last chunk.
    ASSERT_EQ(recorder.lines.size(), 4);
    EXPECT_EQ(recorder.lines[0].size(), 1000);
    EXPECT_EQ(recorder.lines[1].size(), 1000);
    EXPECT_EQ(recorder.lines[2].size(), 500);
    EXPECT_EQ(recorder.lines[0] + recorder.lines[1] + recorder.lines[2], head + text);
    EXPECT_EQ(recorder.lines[3], ApplicationLine(QCoreApplication::applicationName(), "end"));
    const QDateTime now = QDateTime::currentDateTime();
    // The test expects the stamp to read back within a minute of the current local wall-clock
    // fields taken as UTC.
    EXPECT_LE(std::abs(recorder.times[0].ToDateTime().secsTo(QDateTime(now.date(), now.time(), Qt::UTC))), 60);
}

TEST(SQLMonitor, MonitorsTakeOnlyTheirFlags) {
    auto hook = std::make_shared<TPxoSQLMonitorHook>(PrivatePrefix());
    Recorder recorder(hook);
    // A line passes only if its kind is in the sender's flags, the hook's flags and the monitor's
    // flags. The misc line fails the monitor's flags, the first DBConnect fails the database's
    // flags, and ServiceAttach fails the hook's flags. The second DBConnect and TRStart, which has
    // no flags, pass all three.
    recorder.monitor->TraceFlags = TraceFlagBit(tfTransact) | TraceFlagBit(tfConnect);
    hook->SendMisc("not wanted");
    hook->DBConnect("DB", TraceFlagBit(tfQPrepare));  // not among the database's flags
    hook->SetTraceFlags(kAllTraceFlags & ~TraceFlagBit(tfService));
    hook->ServiceAttach("SVC", kAllTraceFlags);  // not among the hook's
    hook->DBConnect("DB", TraceFlagBit(tfConnect));
    hook->TRStart("TR", std::nullopt);
    ASSERT_TRUE(recorder.WaitFor("TR: [Start transaction]"));
    const QString app = QCoreApplication::applicationName();
    EXPECT_EQ(recorder.lines,
              (QStringList{ApplicationLine(app, "DB: [Connect]"), ApplicationLine(app, "TR: [Start transaction]")}));

    // While the hook is disabled, lines sent to it are dropped rather than held for later.
    hook->SetEnabled(false);
    hook->TRStart("OFF", std::nullopt);
    hook->SetEnabled(true);
    hook->TRCommit("ON", std::nullopt);
    ASSERT_TRUE(recorder.WaitFor("ON: [Commit (Hard commit)]"));
    EXPECT_TRUE(recorder.lines.filter("OFF").isEmpty());

    // A released monitor goes once the lines queued before are handed out.
    QPointer<TPxoCustomSQLMonitor> released = recorder.monitor.release();
    released->Release();
    EXPECT_TRUE(QTest::qWaitFor([&] { return released.isNull(); }, 15000));
}

// With no monitor attached, lines are dropped: the 2048-byte shared segment stays all zero. The
// segment and the semaphore give no access to group or others.
TEST(SQLMonitor, WithoutMonitorsLinesAreDroppedWithoutTouchingTheChannel) {
    const QString prefix = PrivatePrefix();
    TPxoSQLMonitorHook hook(prefix);
    hook.SendMisc(QString(3000, 'x'));
    hook.SendMisc("second");
    EXPECT_EQ(hook.GetMonitorCount(), 0);
    QFile memory("/dev/shm/" + prefix + "SharedMem4_1");
    ASSERT_TRUE(memory.open(QIODevice::ReadOnly));
    hook.SetEnabled(false);  // the writer has handled its queue when this returns
    EXPECT_EQ(memory.readAll(), QByteArray(2048, '\0'));
    const QFileDevice::Permissions others =
        QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ReadOther | QFileDevice::WriteOther;
    EXPECT_EQ(memory.permissions() & others, QFileDevice::Permissions());
    EXPECT_EQ(QFile("/dev/shm/sem." + prefix + "Mutex4_1").permissions() & others, QFileDevice::Permissions());
}

TEST(SQLMonitorChannel, LockIsReleasedOnEveryPath) {
    const QString prefix = PrivatePrefix();
    TPxoSQLMonitorChannel channel(prefix);
    // The semaphore is opened by name to read its value; a value of 1 means the lock is free.
    sem_t* lock = sem_open(("/" + prefix + "Mutex4_1").toUtf8().constData(), 0);
    ASSERT_NE(lock, SEM_FAILED);
    const auto lockValue = [lock] {
        int value = -1;
        sem_getvalue(lock, &value);
        return value;
    };
    std::atomic<bool> abandon{false};
    // No monitor: nothing is written, and the lock is free again.
    EXPECT_FALSE(channel.WriteLine({"line", tfMisc, 0}, abandon));
    EXPECT_EQ(lockValue(), 1);
    // A monitor that never reads, and a writer told to give up while it waits for it.
    channel.AddMonitor();
    abandon = true;
    // The monitor counted by AddMonitor never reads. Setting abandon makes the waiting writer give
    // up and return false, and the lock must still end at 1.
    EXPECT_FALSE(channel.WriteLine({"line", tfMisc, 0}, abandon));
    EXPECT_EQ(lockValue(), 1);
    channel.RemoveMonitor();
    sem_close(lock);
}

TEST(SQLMonitor, LinesComeFromAnotherProcess) {
    const QString prefix = PrivatePrefix();
    auto hook = std::make_shared<TPxoSQLMonitorHook>(prefix);
    Recorder recorder(hook);
    const QString marker = QString("from peer %1").arg(QCoreApplication::applicationPid());
    QProcess peer;
    // The peer sends its arguments as lines on the same prefix. The 1200-character line plus its
    // header is split into 1000 characters and the rest, and the application name is the peer
    // executable's file name.
    peer.start(SQLMONITOR_PEER_PATH, {prefix, marker, QString(1200, 'y'), "last"});
    ASSERT_TRUE(recorder.WaitFor("last"));
    peer.waitForFinished(15000);
    ASSERT_EQ(peer.state(), QProcess::NotRunning);
    EXPECT_EQ(peer.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(peer.exitCode(), 0);
    const QString app = QFileInfo(SQLMONITOR_PEER_PATH).fileName();
    const QString long1 = ApplicationLine(app, QString(1200, 'y'));
    EXPECT_EQ(recorder.lines, (QStringList{ApplicationLine(app, marker), long1.left(1000), long1.mid(1000),
                                           ApplicationLine(app, "last")}));
    // The last process out removes the channel's objects.
    recorder.monitor.reset();
    hook.reset();
    EXPECT_FALSE(QFile::exists("/dev/shm/" + prefix + "SharedMem4_1"));
    EXPECT_TRUE(QDir("/dev/shm").entryList({"sem." + prefix + "*"}, QDir::System | QDir::Files).isEmpty());
}

TEST(SQLMonitor, ChannelOfAnotherUserIsRefused) {
    // Only root can chown a file to another user id.
    if (geteuid() != 0) GTEST_SKIP() << "needs to make an object another user owns";
    const QString prefix = PrivatePrefix();
    const QString path = "/dev/shm/" + prefix + "SharedMem4_1";
    QFile squat(path);
    ASSERT_TRUE(squat.open(QIODevice::WriteOnly));
    squat.close();
    ASSERT_EQ(chown(path.toUtf8().constData(), 65534, 65534), 0);
    auto hook = std::make_shared<TPxoSQLMonitorHook>(prefix);
    // Creating a monitor on a segment owned by another user fails with client error 58.
    const fbtest::ClientFailure failure = fbtest::ClientFailureOf([&] { TPxoCustomSQLMonitor monitor(nullptr, hook); });
    EXPECT_EQ(failure.code, 58);
    EXPECT_EQ(failure.message, "Cannot create shared resource. (Windows error 13)");
    // A traced step is not failed by the channel: its line is dropped.
    hook->SendMisc("dropped, not raised");
    EXPECT_TRUE(QFile::exists(path));  // another user's object is left alone
    QFile::remove(path);
}

// The process-wide hook from here on.

TEST(SQLMonitor, TracedComponentsPostTheirSteps) {
    // The Recorder has no hook of its own, so it hears the process-wide hook that the components
    // post to. Names carry the pid so filter(tag) keeps only this test's lines.
    QTemporaryDir temp;
    const QString path = temp.path() + "/traced.fdb";
    fbtest::CreateDatabaseFile(path);
    const QString tag = QString::number(QCoreApplication::applicationPid());
    Recorder recorder;
    {
        fbtest::Attachment a = fbtest::NewAttachment(path);
        a.db->setObjectName("DB" + tag);
        a.tr->setObjectName("TR" + tag);
        a.db->TraceFlags = kAllTraceFlags;
        a.db->Open();
        a.tr->StartTransaction();
        TPxoSQL sql;
        sql.SetDatabase(a.db.get());
        sql.setObjectName("Q" + tag);
        sql.SetSQL("select rdb$relation_id from rdb$database where rdb$relation_id > :MINIMO or 1 = :NADA");
        sql.ParamByName("MINIMO").SetAsInteger(0);
        sql.ParamByName("NADA").SetIsNull(true);
        sql.ExecQuery();
        while (sql.Next()) {
        }
        sql.Close();
        a.tr->Commit();
        a.db->Close();
    }
    ASSERT_TRUE(recorder.WaitFor("DB" + tag + ": [Disconnect]"));
    const QString app = QCoreApplication::applicationName();
    const QString sql = "select rdb$relation_id from rdb$database where rdb$relation_id > :MINIMO or 1 = :NADA\r\n";
    const QStringList mine = recorder.lines.filter(tag);
    // The expected order is Connect, Start transaction, Prepare with its plan, Fetch, Execute with
    // the parameter values (null shown as <NULL>), Fetch with SEOFReached, Commit and Disconnect,
    // eight lines in all.
    ASSERT_EQ(mine.size(), 8) << mine.join("\n---\n").toStdString();
    EXPECT_EQ(mine[0], ApplicationLine(app, "DB" + tag + ": [Connect]"));
    EXPECT_EQ(mine[1], ApplicationLine(app, "TR" + tag + ": [Start transaction]"));
    EXPECT_TRUE(mine[2].startsWith(ApplicationLine(app, "Q" + tag + ": [Prepare] " + sql + "\r\n  Plan: PLAN (")))
        << mine[2].toStdString();
    EXPECT_EQ(mine[3], ApplicationLine(app, "Q" + tag + ": [Fetch] " + sql));
    EXPECT_EQ(mine[4], ApplicationLine(app, "Q" + tag + ": [Execute] " + sql + "\r\n  MINIMO = 0\r\n  NADA = <NULL>"));
    EXPECT_EQ(mine[5], ApplicationLine(app, "Q" + tag + ": [Fetch] " + sql + "\r\n  SEOFReached"));
    EXPECT_EQ(mine[6], ApplicationLine(app, "TR" + tag + ": [Commit (Hard commit)]"));
    EXPECT_EQ(mine[7], ApplicationLine(app, "DB" + tag + ": [Disconnect]"));
}

// The database has no trace flags, yet the transaction's start, commit retaining and rollback are
// all expected on the monitor.
TEST(SQLMonitor, TransactionWithoutDefaultDatabaseIsAlwaysTraced) {
    QTemporaryDir temp;
    const QString path = temp.path() + "/plain.fdb";
    fbtest::CreateDatabaseFile(path);
    const QString tag = "TRND" + QString::number(QCoreApplication::applicationPid());
    Recorder recorder;
    TPxoDatabase db;  // no flags
    db.SetLibraryName(fbtest::kClientLibrary);
    db.SetDatabaseName(path);
    db.SetParams(fbtest::EmbeddedParams());
    db.Open();
    TPxoTransaction tr;
    tr.setObjectName(tag);
    tr.AddDatabase(&db);
    tr.StartTransaction();
    tr.CommitRetaining();
    tr.Rollback();
    ASSERT_TRUE(recorder.WaitFor(tag + ": [Rollback]"));
    const QString app = QCoreApplication::applicationName();
    EXPECT_EQ(recorder.lines.filter(tag), (QStringList{ApplicationLine(app, tag + ": [Start transaction]"),
                                                       ApplicationLine(app, tag + ": [Commit retaining (Soft commit)]"),
                                                       ApplicationLine(app, tag + ": [Rollback]")}));
    db.Close();
}
