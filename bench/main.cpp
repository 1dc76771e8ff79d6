// quarvel-bench: speed and memory figures of Quarvel against the tools on this machine,
// printed as "name: value" lines. Sections run in the order given (all by default).
#include <QApplication>
#include <cstdio>
#include <stdexcept>

#include "BenchConsole.h"
#include "BenchDataSet.h"
#include "BenchDatabase.h"
#include "BenchDdl.h"
#include "BenchEditor.h"
#include "BenchEditors.h"
#include "BenchExport.h"
#include "BenchExtract.h"
#include "BenchFetch.h"
#include "BenchGrid.h"
#include "BenchLoad.h"
#include "BenchMaintenance.h"
#include "BenchOptions.h"
#include "BenchScript.h"
#include "BenchServices.h"
#include "BenchStartup.h"
#include "BenchStatistics.h"
#include "Pxo.h"
#include "TestBed.h"

// The child mode is checked before any QApplication exists: exactly "quarvel-bench --startup-child
// ROOT" runs only the timed startup process and returns its exit code.
int main(int argc, char** argv) {
    if (argc == 3 && QByteArray(argv[1]) == "--startup-child") return bench::RunStartupChild(argc, argv);
    // The dataset section shows a grid; without a display it draws offscreen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    bench::TBenchOptions options;
    try {
        // mid(1) drops the program's name; a bad option ends with exit code 2 before the test bed
        // server is started.
        options = bench::ParseOptions(app.arguments().mid(1));
    } catch (const std::invalid_argument& e) {
        std::fprintf(stderr, "quarvel-bench: %s\n", e.what());
        return 2;
    }
    // The databases are the test bed server's, never the machine's.
    const testbed::TScopedServer server;
    const int rows = options.rows;
    bench::Print("load_threads", options.loadThreads);
    // The busy load is kept alive through all the sections, so each one runs under the same number
    // of load threads printed above.
    const bench::TBusyLoad load(options.loadThreads);
    try {
        // Sections run in the listed order, a listed name runs again each time it appears, and a
        // name that matches no branch is skipped without a message.
        for (const QString& section : options.sections) {
            if (section == "grid")
                bench::RunGrid(rows);
            else if (section == "fetch")
                bench::RunFetch(rows);
            else if (section == "dataset")
                bench::RunDataSet(rows);
            else if (section == "script")
                bench::RunScript();
            else if (section == "export")
                bench::RunExport(rows);
            else if (section == "extract")
                bench::RunExtract();
            else if (section == "services")
                bench::RunServices(rows);
            else if (section == "startup")
                bench::RunStartup();
            else if (section == "editor")
                bench::RunEditor(rows);
            else if (section == "editors")
                bench::RunEditors();
            else if (section == "console")
                bench::RunConsole(rows);
            else if (section == "ddl")
                bench::RunDdl();
            else if (section == "maintenance")
                bench::RunMaintenance(rows);
        }
    } catch (const EDatabaseError& e) {
        // A database error stops the remaining sections and gives exit code 1; other exceptions
        // are not caught here.
        std::fprintf(stderr, "quarvel-bench: %s\n", e.what());
        return 1;
    }
    return 0;
}
