/*
 * Times the DDL extraction dialog on the schema database opened in a TSchemaWindow, compares it in
 * rounds against isql-fb's extraction of the same database, and prints both times and their ratio.
 */
#include "BenchDdl.h"

#include <Qsci/qsciscintilla.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include "BenchDatabase.h"
#include "BenchEditors.h"
#include "BenchExtract.h"
#include "BenchRounds.h"
#include "Prompter.h"
#include "Startup.h"
#include "uExtrairDDL.h"
#include "uMain.h"

namespace bench {

namespace {

double TimeDialog(TfdmPxo& dm, QWidget& window) {
    QElapsedTimer timer;
    timer.start();
    // Building the dialog falls inside the timed span, so the figure includes making it and
    // filling its tree.
    TfExtrairDDL dialog(dm, &window);
    dialog.show();  // its tree is filled as it is shown
    dialog.btnSelectAllClick();
    dialog.btnExtrairClick();
    QApplication::processEvents();
    const double ms = Milliseconds(timer);
    // A result without a CREATE TABLE counts as failed (-1).
    return dialog.Editor->text().contains("CREATE TABLE") ? ms : -1;
}

}  // namespace

void RunDdl() {
    TSchemaWindow program;
    TfMain& window = program.Window();

    const TComparison ms = CompareInRounds([&] { return TimeDialog(program.startup->DataModule(), window); },
                                           {[&] { return TimeIsqlExtract("localhost:" + program.schema); }});
    Print("ddl_dialog_ms", ms.ours);  // -1 when a run failed
    Print("ddl_dialog_isql_ms", ms.peers[0]);
    Print("ddl_dialog_ratio", ms.oursOverPeer[0], 2);
}

}  // namespace bench
