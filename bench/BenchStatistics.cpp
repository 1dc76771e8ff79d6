#include "BenchStatistics.h"

#include <QAbstractItemModel>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <cstdio>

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

}  // namespace

void RunStatistics() {
    const QString schema = EnsureSchemaDatabase();
    QTemporaryDir root;
    testbed::Register(root.path(), testbed::InstalledServer("Loopback", "localhost", kPassword));
    testbed::Register(root.path(), testbed::Database("Esquema", "Loopback", schema, kPassword));
    TfdmPxo dm(root.path());
    const ScopedDataModule installedDm(dm);
    const QString fbstat = GetGstatPath(QString());
    const TComparison ms = CompareInRounds([&] { return TimeDialog(dm); }, {[&] {
                                               return TimeTool(fbstat, {"-d", "-i", "localhost:" + schema});
                                           }});
    Print("statistics_dialog_ms", ms.ours);  // -1 when a run failed
    Print("statistics_fbstat_ms", ms.peers[0]);
    Print("statistics_dialog_ratio", ms.oursOverPeer[0], 2);
}

}  // namespace bench
