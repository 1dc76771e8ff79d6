#include "BenchStatistics.h"

#include <QAbstractItemModel>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <cstdio>
#include <functional>

#include "BenchDatabase.h"
#include "BenchExtract.h"
#include "BenchRounds.h"
#include "FirebirdInstall.h"
#include "Prompter.h"
#include "Registrations.h"
#include "uStatistical.h"
#include "udmPxo.h"

namespace bench {

namespace {

// One run of the dialog, shown as the user sees it; -1 when it showed a message (a failure) or
// filled no table.
double TimeDialog(TfdmPxo& dm) {
    ScriptedPrompter answered;
    const ScopedPrompter installed(answered);
    TfStatistical form(dm);
    form.show();
    QElapsedTimer timer;
    timer.start();
    form.findChild<QPushButton*>("btnExecutar")->click();
    const double elapsed = Milliseconds(timer);
    const int tables = form.findChild<QTableView*>("grdTabelas")->model()->rowCount();
    if (!answered.messages.empty() || tables == 0) {
        std::fprintf(stderr, "statistics dialog: %s (%d tables)\n", qPrintable(answered.texts().join(" | ")), tables);
        return -1;
    }
    return elapsed;
}

// The dialog on a program root where the database alone is registered, on the loopback server, against
// the peer in rounds.
TComparison CompareDialog(const QString& database, const std::function<double()>& peer) {
    QTemporaryDir root;
    testbed::Register(root.path(), testbed::InstalledServer("Loopback", "localhost", kPassword));
    testbed::Register(root.path(), testbed::Database("Banco", "Loopback", database, kPassword));
    TfdmPxo dm(root.path());
    const ScopedDataModule installedDm(dm);
    return CompareInRounds([&] { return TimeDialog(dm); }, {peer});
}

}  // namespace

void RunStatistics() {
    const QString schema = EnsureSchemaDatabase();
    const QString fbstat = GetGstatPath(QString());
    const TComparison ms = CompareDialog(schema, [&] { return TimeTool(fbstat, {"-d", "-i", "localhost:" + schema}); });
    Print("statistics_dialog_ms", ms.ours);  // -1 when a run failed
    Print("statistics_fbstat_ms", ms.peers[0]);
    Print("statistics_dialog_ratio", ms.oursOverPeer[0], 2);
}

void RunStatisticsLarge(const QString& database) {
    // The pages the dialog's default boxes ask the services manager for.
    const TComparison ms = CompareDialog(database, [&] {
        return TimeTool("fbsvcmgr", {"localhost:service_mgr", "action_db_stats", "dbname", database, "sts_data_pages",
                                     "sts_idx_pages"});
    });
    Print("statistics_dialog_ms_large", ms.ours, 1);
    Print("statistics_dialog_fbsvcmgr_ms_large", ms.peers[0], 1);
    Print("statistics_dialog_ratio_large", ms.oursOverPeer[0], 2);
}

}  // namespace bench
