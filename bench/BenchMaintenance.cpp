#include "BenchMaintenance.h"

#include <QFile>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <memory>

#include "BenchDatabase.h"
#include "BenchRounds.h"
#include "BenchStatistics.h"
#include "LogView.h"
#include "Prompter.h"
#include "Registrations.h"
#include "uBackupDAC.h"
#include "uRestoreDAC.h"
#include "udmPxo.h"

namespace bench {

namespace {

const QStringList kServiceManager = {"-se", "localhost:service_mgr"};

// A program's root folder with the database registered as "Bench" on this machine's server, and
// the dialogs' data module and prompter installed.
struct TDialogRoot {
    QTemporaryDir root;
    TfdmPxo dm{root.path()};
    ScopedDataModule installed{dm};
    ScriptedPrompter answers;
    ScopedPrompter prompterInstalled{answers};

    TDialogRoot(const QString& path, const QString& backupList) {
        RegisterDatabase(root.path(), "BenchServer", "localhost", "Bench", path);
        TxmlRegBanco b = uConfigXML::ReadDatabase(root.path(), "Bench");
        b.Senha = uConfigXML::StoredPassword(b.Senha);
        b.Backup = backupList;
        uConfigXML::WriteDatabase(root.path(), b);
    }
};

// Runs the shown dialog from its first page as a user does; milliseconds, -1 when the log does not
// end with the run's closing line.
double TimeDialogRun(TfServerOperation& form, const QString& written, const QString& done) {
    QFile::remove(written);
    form.findChild<QTabWidget*>("PageControl")->setCurrentIndex(0);
    QElapsedTimer timer;
    timer.start();
    form.findChild<QPushButton*>("btnExecutar")->click();
    const double ms = Milliseconds(timer);
    const QStringList& log = form.findChild<TLogView*>("Memo")->Lines();
    if (!log.isEmpty() && log.last().startsWith(done)) return ms;
    std::fprintf(stderr, "%s\n", qPrintable(log.mid(std::max<qsizetype>(0, log.size() - 5)).join('\n')));
    return -1;
}

// gbak through the services manager with its verbose log written to a file.
double TimeGbakWithLog(const QStringList& arguments, const QString& written, const QString& logFile) {
    QFile::remove(written);
    QFile::remove(logFile);
    return TimeTool("gbak", QStringList{"-v", "-y", logFile} + kServiceManager + arguments);
}

// The shown dialog's run against gbak's in rounds, printed under the operation's name.
void CompareWithGbak(const QString& operation, TfServerOperation& form, const QString& dialogWritten,
                     const QString& done, const QStringList& gbakArguments, const QString& gbakWritten,
                     const QString& gbakLog) {
    form.show();
    const TComparison ms = CompareInRounds([&] { return TimeDialogRun(form, dialogWritten, done); },
                                           {[&] { return TimeGbakWithLog(gbakArguments, gbakWritten, gbakLog); }});
    if (ms.failed) qFatal("a %s run on the benchmark database failed", qPrintable(operation));
    Print(operation + "_dialog_ms", ms.ours, 1);
    Print(operation + "_dialog_gbak_ms", ms.peers[0], 1);
    Print(operation + "_dialog_ratio", ms.oursOverPeer[0], 2);
}

// The backup the restore measurement reads: made once with gbak when missing.
QString MaintenanceBackup(int rows) {
    const QString database = EnsureRowsDatabase(rows);
    const QString backup = ServerFolder("maintenance") + "/restore-source.fbk";
    if (!QFile::exists(backup) &&
        TimeTool("gbak", QStringList{"-b"} + kServiceManager + QStringList{database, backup}) < 0)
        qFatal("gbak did not back up the benchmark database");
    return backup;
}

}  // namespace

void RunMaintenance(int rows) {
    BenchBackupDialog(rows);
    BenchRestoreDialog(rows);
    RunStatistics();
}

void BenchBackupDialog(int rows) {
    const QString database = EnsureRowsDatabase(rows);
    const QString folder = ServerFolder("maintenance");
    const QString dialogBackup = folder + "/dialog.fbk";
    const QString gbakBackup = folder + "/gbak.fbk";
    const QString gbakLog = folder + "/gbak-backup.log";
    TDialogRoot root(database, dialogBackup + "|");
    TfBackupDAC form(root.dm);
    CompareWithGbak("backup", form, dialogBackup, "Backup concluído", {"-b", database, gbakBackup}, gbakBackup,
                    gbakLog);
    for (const QString& file : {dialogBackup, gbakBackup, gbakLog}) QFile::remove(file);
}

void BenchRestoreDialog(int rows) {
    const QString backup = MaintenanceBackup(rows);
    const QString folder = ServerFolder("maintenance");
    const QString dialogRestored = folder + "/dialog.fdb";
    const QString gbakRestored = folder + "/gbak.fdb";
    const QString gbakLog = folder + "/gbak-restore.log";
    TDialogRoot root(dialogRestored, backup + "|");
    TfRestoreDAC form(root.dm);
    CompareWithGbak("restore", form, dialogRestored, "Restore concluído", {"-c", backup, gbakRestored}, gbakRestored,
                    gbakLog);
    for (const QString& restored : {dialogRestored, gbakRestored}) {
        Connection c("localhost:" + restored);
        if (CountRows(c, "T") != rows) qFatal("a restored benchmark database lacks rows");
        c.db.Close();
    }
    for (const QString& file : {dialogRestored, gbakRestored, gbakLog, backup}) QFile::remove(file);
}

}  // namespace bench
