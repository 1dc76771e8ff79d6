#include "BenchServices.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <functional>
#include <limits>

#include "BenchDatabase.h"
#include "PxoBackupRestoreService.h"
#include "PxoSQL.h"

namespace bench {

namespace {

constexpr int kRuns = 3;

// A folder the server's own user may write the backups and restored databases to.
QString ServerFolder() {
    const QString folder = DataFolder() + "/services";
    QDir().mkpath(folder);
    QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
                                      QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup |
                                      QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther);
    return folder;
}

void PrepareService(TPxoBackupRestoreService& service) {
    service.LoginPrompt = false;
    service.SetLibraryName(kClientLibrary);
    service.SetProtocol(TProtocol::TCP);
    service.SetServerName("localhost");
    service.SetParams({"user_name=SYSDBA", "password=" + kPassword});
    service.Verbose = true;
}

// Starts the service and reads its output line by line to the end; milliseconds.
double TimeService(TPxoBackupRestoreService& service) {
    QElapsedTimer timer;
    timer.start();
    service.Attach();
    service.ServiceStart();
    while (!service.Eof()) service.GetNextLine();
    service.Detach();
    return static_cast<double>(timer.nsecsElapsed()) / 1e6;
}

double TimeServiceBackup(const QString& database, const QString& backup) {
    QFile::remove(backup);
    TPxoBackupService service;
    PrepareService(service);
    service.DatabaseName = database;
    service.SetBackupFile({backup});
    return TimeService(service);
}

double TimeServiceRestore(const QString& backup, const QString& database) {
    QFile::remove(database);
    TPxoRestoreService service;
    PrepareService(service);
    service.SetBackupFile({backup});
    service.SetDatabaseName({database});
    return TimeService(service);
}

// gbak with the server's credentials in its environment, never on its command line, and its
// output discarded; milliseconds, or -1 when it failed.
double TimeGbak(const QStringList& arguments) {
    QProcess gbak;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("ISC_USER", "SYSDBA");
    env.insert("ISC_PASSWORD", kPassword);
    gbak.setProcessEnvironment(env);
    gbak.setStandardOutputFile(QProcess::nullDevice());
    gbak.setStandardErrorFile(QProcess::nullDevice());
    QElapsedTimer timer;
    timer.start();
    gbak.start("gbak", arguments);
    if (!gbak.waitForFinished(-1) || gbak.exitStatus() != QProcess::NormalExit || gbak.exitCode() != 0) return -1;
    return static_cast<double>(timer.nsecsElapsed()) / 1e6;
}

double TimeGbakBackup(const QStringList& arguments, const QString& backup) {
    QFile::remove(backup);
    return TimeGbak(arguments);
}

double TimeGbakRestore(const QStringList& arguments, const QString& database) {
    QFile::remove(database);
    return TimeGbak(arguments);
}

qint64 RowsOf(const QString& path) {
    Connection c("localhost:" + path);
    TPxoSQL q;
    q.SetDatabase(&c.db);
    q.SetSQL("select count(*) from T");
    q.ExecQuery();
    const qint64 n = q.Fields(0).AsInt64();
    q.Close();
    c.tr.Commit();
    c.db.Close();
    return n;
}

// The best (lowest) time of each way over rounds that run every way in turn, so that a change
// of the machine's load meets them all alike; -1 for a way that failed in any round.
QList<double> BestOfRounds(const QList<std::function<double()>>& ways) {
    QList<double> best(ways.size(), std::numeric_limits<double>::max());
    for (int round = 0; round < kRuns; ++round) {
        for (qsizetype i = 0; i < ways.size(); ++i) {
            const double ms = ways[i]();
            best[i] = ms < 0 || best[i] < 0 ? -1 : std::min(best[i], ms);
        }
    }
    return best;
}

void PrintFour(const QString& operation, const QList<double>& ms) {
    Print(operation + "_service_ms", ms[0], 1);
    Print(operation + "_gbak_se_ms", ms[1], 1);
    Print(operation + "_gbak_remote_ms", ms[2], 1);
    Print(operation + "_ratio", ms[0] / ms[1], 2);
}

}  // namespace

void RunServices(int rows) {
    const QString database = EnsureRowsDatabase(rows);
    const QString folder = ServerFolder();
    const QString serviceBackup = folder + "/service.fbk";
    const QString seBackup = folder + "/gbak-se.fbk";
    const QString remoteBackup = folder + "/gbak-remote.fbk";
    const QStringList se = {"-se", "localhost:service_mgr"};

    const QList<double> backup = BestOfRounds({
        [&] { return TimeServiceBackup(database, serviceBackup); },
        [&] {
            return TimeGbakBackup(QStringList{"-b", "-v"} + se + QStringList{database, seBackup}, seBackup);
        },
        [&] {
            return TimeGbakBackup({"-b", "-v", "localhost:" + database, remoteBackup}, remoteBackup);
        },
    });
    if (backup.contains(-1)) qFatal("gbak did not back up the benchmark database");
    PrintFour("backup", backup);

    // Every way restores the same backup, the one the service wrote.
    const QString serviceRestored = folder + "/service.fdb";
    const QString seRestored = folder + "/gbak-se.fdb";
    const QString remoteRestored = folder + "/gbak-remote.fdb";
    const QList<double> restore = BestOfRounds({
        [&] { return TimeServiceRestore(serviceBackup, serviceRestored); },
        [&] {
            return TimeGbakRestore(QStringList{"-c", "-v"} + se + QStringList{serviceBackup, seRestored}, seRestored);
        },
        [&] {
            return TimeGbakRestore({"-c", "-v", serviceBackup, "localhost:" + remoteRestored}, remoteRestored);
        },
    });
    if (restore.contains(-1)) qFatal("gbak did not restore the benchmark backup");
    for (const QString& restored : {serviceRestored, seRestored, remoteRestored})
        if (RowsOf(restored) != rows) qFatal("a restored benchmark database lacks rows");
    PrintFour("restore", restore);

    for (const QString& file : {serviceBackup, seBackup, remoteBackup, serviceRestored, seRestored, remoteRestored})
        QFile::remove(file);
}

}  // namespace bench
