#include "BenchMaintenance.h"

#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>

#include "BackupRestoreOptions.h"
#include "BenchDatabase.h"
#include "BenchRounds.h"
#include "BenchStatistics.h"
#include "LogView.h"
#include "Prompter.h"
#include "Registrations.h"
#include "uBackupDAC.h"
#include "uRestoreDAC.h"
#include "uValidation.h"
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

// Runs the shown dialog from its first page as a user does, the file it writes (if any) removed
// first; milliseconds, -1 when the log does not end with the run's closing line.
double TimeDialogRun(TfServerOperation& form, const QString& written, const QString& done) {
    if (!written.isEmpty()) QFile::remove(written);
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

// Prints the comparison under the operation's name: <operation>_dialog_ms, _<peer>_ms and
// _dialog_ratio, each followed by the suffix ("_large" for the large database).
void PrintComparison(const QString& operation, const QString& peer, const TComparison& ms, const QString& suffix) {
    if (ms.failed) qFatal("a %s run on the benchmark database failed", qPrintable(operation));
    Print(operation + "_dialog_ms" + suffix, ms.ours, 1);
    Print(operation + "_dialog_" + peer + "_ms" + suffix, ms.peers[0], 1);
    Print(operation + "_dialog_ratio" + suffix, ms.oursOverPeer[0], 2);
}

// The shown dialog's run against gbak's in rounds, printed under the operation's name.
void CompareWithGbak(const QString& operation, TfServerOperation& form, const QString& dialogWritten,
                     const QString& done, const QStringList& gbakArguments, const QString& gbakWritten,
                     const QString& gbakLog, const QString& suffix) {
    form.show();
    const TComparison ms = CompareInRounds([&] { return TimeDialogRun(form, dialogWritten, done); },
                                           {[&] { return TimeGbakWithLog(gbakArguments, gbakWritten, gbakLog); }});
    PrintComparison(operation, "gbak", ms, suffix);
}

// The backup the restore measurement reads: made once with gbak when missing.
QString MaintenanceBackup(const QString& database, const QString& folder) {
    const QString backup = folder + "/restore-source.fbk";
    if (!QFile::exists(backup) &&
        TimeTool("gbak", QStringList{"-b"} + kServiceManager + QStringList{database, backup}) < 0)
        qFatal("gbak did not back up the benchmark database");
    return backup;
}

// gbak's arguments for the switches a dialog's boxes give ("-t", "-c -k"), split.
QStringList Switches(const QString& switches) {
    return switches.split(' ', Qt::SkipEmptyParts);
}

void BackupDialog(const QString& database, const QString& folder, const QString& suffix) {
    const QString dialogBackup = folder + "/dialog.fbk";
    const QString gbakBackup = folder + "/gbak.fbk";
    const QString gbakLog = folder + "/gbak-backup.log";
    TDialogRoot root(database, dialogBackup + "|");
    TfBackupDAC form(root.dm);
    CompareWithGbak("backup", form, dialogBackup, "Backup concluído",
                    QStringList{"-b"} + Switches(BackupRestoreOptions::GbakSwitches(TBackupChoices{})) +
                        QStringList{database, gbakBackup},
                    gbakBackup, gbakLog, suffix);
    for (const QString& file : {dialogBackup, gbakBackup, gbakLog}) QFile::remove(file);
}

// Restores the backup; each restored database is handed to check, which raises what it misses.
void RestoreDialog(const QString& backup, const QString& folder, const QString& suffix,
                   const std::function<void(Connection&)>& check) {
    const QString dialogRestored = folder + "/dialog.fdb";
    const QString gbakRestored = folder + "/gbak.fdb";
    const QString gbakLog = folder + "/gbak-restore.log";
    TDialogRoot root(dialogRestored, backup + "|");
    TfRestoreDAC form(root.dm);
    CompareWithGbak("restore", form, dialogRestored, "Restore concluído",
                    Switches(BackupRestoreOptions::GbakSwitches(TRestoreChoices{})) +
                        QStringList{"-p", form.findChild<QComboBox*>("cbPagina")->currentText(), backup, gbakRestored},
                    gbakRestored, gbakLog, suffix);
    for (const QString& restored : {dialogRestored, gbakRestored}) {
        Connection c("localhost:" + restored);
        check(c);
        c.db.Close();
    }
    for (const QString& file : {dialogRestored, gbakRestored, gbakLog}) QFile::remove(file);
}

// The validation dialog's default run (a simple validation through the services manager) against
// fbsvcmgr asking the same of the server.
void ValidationDialog(const QString& database, const QString& suffix) {
    TDialogRoot root(database, {});
    TfValidation form(root.dm);
    form.show();
    const TComparison ms =
        CompareInRounds([&] { return TimeDialogRun(form, {}, "Validação concluída"); }, {[&] {
                            return TimeTool("fbsvcmgr", {"localhost:service_mgr", "action_repair", "dbname", database,
                                                         "rpr_validate_db", "rpr_check_db"});
                        }});
    PrintComparison("validation", "fbsvcmgr", ms, suffix);
}

}  // namespace

void RunMaintenance(int rows) {
    BenchBackupDialog(rows);
    BenchRestoreDialog(rows);
    RunStatistics();
    BenchLargeDatabase();
}

void BenchBackupDialog(int rows) {
    BackupDialog(EnsureRowsDatabase(rows), ServerFolder("maintenance"), {});
}

void BenchRestoreDialog(int rows) {
    const QString folder = ServerFolder("maintenance");
    const QString backup = MaintenanceBackup(EnsureRowsDatabase(rows), folder);
    RestoreDialog(backup, folder, {}, [rows](Connection& c) {
        if (CountRows(c, "T") != rows) qFatal("a restored benchmark database lacks rows");
    });
    QFile::remove(backup);
}

void BenchLargeDatabase() {
    const QString database = EnsureLargeDatabase();
    const QString folder = CacheFolder("large");
    Print("large_database_bytes", static_cast<double>(QFileInfo(database).size()));
    RunStatisticsLarge(database);
    ValidationDialog(database, "_large");
    BackupDialog(database, folder, "_large");
    // Kept with the database: made again only when it is missing.
    RestoreDialog(MaintenanceBackup(database, folder), folder, "_large", [](Connection& c) {
        if (CountRows(c, "ITENS") != 1500000) qFatal("a restored large database lacks rows");
    });
}

}  // namespace bench
