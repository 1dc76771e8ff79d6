#include "BenchDdl.h"

#include <Qsci/qsciscintilla.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include "BenchDatabase.h"
#include "BenchEditors.h"
#include "BenchExtract.h"
#include "Prompter.h"
#include "Startup.h"
#include "uExtrairDDL.h"
#include "uMain.h"

namespace bench {

namespace {

constexpr int kRuns = 3;

double TimeDialog(TfdmPxo& dm, QWidget& window) {
    QElapsedTimer timer;
    timer.start();
    TfExtrairDDL dialog(dm, &window);
    dialog.show();  // its tree is filled as it is shown
    dialog.btnSelectAllClick();
    dialog.btnExtrairClick();
    QApplication::processEvents();
    const double ms = Milliseconds(timer);
    return dialog.Editor->text().contains("CREATE TABLE") ? ms : -1;
}

}  // namespace

void RunDdl() {
    TSchemaWindow program;
    TfMain& window = program.Window();

    // Interleaved, so both see the same server state.
    QList<double> best = BestOfRounds(kRuns, {[&] { return TimeDialog(program.startup->DataModule(), window); },
                                              [&] { return TimeIsqlExtract("localhost:" + program.schema); }});
    const bool failed = best.contains(-1);
    if (failed) best = {-1, -1};
    Print("ddl_dialog_ms", best[0]);  // -1 when a run failed
    Print("ddl_dialog_isql_ms", best[1]);
    Print("ddl_dialog_ratio", failed ? 0 : best[0] / best[1], 2);
}

}  // namespace bench
