/*
 * Measures backup and then restore of the rows database three ways in each round: through the Pxo
 * service components with their verbose output read to the end, through gbak via the services
 * manager, and through gbak over a localhost connection. Backup runs first, because every restore
 * reads service.fbk, the file the service backup wrote in its last round. Each timing removes its
 * target file first, so every round writes a new file. Each restored copy's T row count must equal
 * rows before the figures print, and all six files are removed at the end.
 */
#include "BenchServices.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>

#include "BenchDatabase.h"
#include "BenchRounds.h"
#include "PxoBackupRestoreService.h"

namespace bench {

namespace {

// Shared setup for both services; LoginPrompt is off so no prompt can stall a timed run, and
// Verbose is on to match gbak's -v.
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
    // The timer starts before Attach, so connecting counts, just as it does inside each gbak run.
    QElapsedTimer timer;
    timer.start();
    service.Attach();
    service.ServiceStart();
    while (!service.Eof()) service.GetNextLine();
    // Detach is inside the timed span, so closing the service counts as well.
    service.Detach();
    return Milliseconds(timer);
}

// Removes the previous round's backup so the service writes a new file.
double TimeServiceBackup(const QString& database, const QString& backup) {
    QFile::remove(backup);
    TPxoBackupService service;
    PrepareService(service);
    service.DatabaseName = database;
    service.SetBackupFile({backup});
    return TimeService(service);
}

// Removes the previous round's database so each round restores into a new file.
double TimeServiceRestore(const QString& backup, const QString& database) {
    QFile::remove(database);
    TPxoRestoreService service;
    PrepareService(service);
    service.SetBackupFile({backup});
    service.SetDatabaseName({database});
    return TimeService(service);
}

// gbak writing a new file: the one of an earlier round goes first.
double TimeGbak(const QStringList& arguments, const QString& written) {
    QFile::remove(written);
    return TimeTool("gbak", arguments);
}

// Opens a connection of its own and closes it before returning the count.
qint64 RowsOf(const QString& path) {
    Connection c("localhost:" + path);
    const qint64 n = CountRows(c, "T");
    c.db.Close();
    return n;
}

// peers[0] is gbak -se and peers[1] is gbak remote, in the order of the list given to
// CompareInRounds; the ratio is taken against gbak -se only.
void PrintFour(const QString& operation, const TComparison& ms) {
    Print(operation + "_service_ms", ms.ours, 1);
    Print(operation + "_gbak_se_ms", ms.peers[0], 1);
    Print(operation + "_gbak_remote_ms", ms.peers[1], 1);
    Print(operation + "_ratio", ms.oursOverPeer[0], 2);
}

}  // namespace

void RunServices(int rows) {
    const QString database = EnsureRowsDatabase(rows);
    const QString folder = ServerFolder("services");
    const QString serviceBackup = folder + "/service.fbk";
    const QString seBackup = folder + "/gbak-se.fbk";
    const QString remoteBackup = folder + "/gbak-remote.fbk";
    const QStringList se = {"-se", "localhost:service_mgr"};

    const TComparison backup = CompareInRounds(
        [&] { return TimeServiceBackup(database, serviceBackup); },
        {
            [&] {
                return TimeGbak(QStringList{"-b", "-v"} + se + QStringList{database, seBackup}, seBackup);
            },
            [&] {
                // The "localhost:" prefix makes gbak attach over the network protocol instead of
                // going through service_mgr.
                return TimeGbak({"-b", "-v", "localhost:" + database, remoteBackup}, remoteBackup);
            },
        });
    // A failed round stops the run before any figure is printed.
    if (backup.failed) qFatal("gbak did not back up the benchmark database");
    PrintFour("backup", backup);

    // Every way restores the same backup, the one the service wrote.
    const QString serviceRestored = folder + "/service.fdb";
    const QString seRestored = folder + "/gbak-se.fdb";
    const QString remoteRestored = folder + "/gbak-remote.fdb";
    const TComparison restore = CompareInRounds(
        [&] { return TimeServiceRestore(serviceBackup, serviceRestored); },
        {
            [&] {
                return TimeGbak(QStringList{"-c", "-v"} + se + QStringList{serviceBackup, seRestored}, seRestored);
            },
            [&] {
                // Here the restore target, not the backup, carries the "localhost:" prefix.
                return TimeGbak({"-c", "-v", serviceBackup, "localhost:" + remoteRestored}, remoteRestored);
            },
        });
    if (restore.failed) qFatal("gbak did not restore the benchmark backup");
    // The services and gbak timings alone do not show that a restore completed; the row count of
    // all three copies does.
    for (const QString& restored : {serviceRestored, seRestored, remoteRestored})
        if (RowsOf(restored) != rows) qFatal("a restored benchmark database lacks rows");
    PrintFour("restore", restore);

    for (const QString& file : {serviceBackup, seBackup, remoteBackup, serviceRestored, seRestored, remoteRestored})
        QFile::remove(file);
}

}  // namespace bench
