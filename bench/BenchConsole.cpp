/*
 * Times the main window's SQL console against a real database. Each TConsoleOn builds the whole
 * program on a temporary root folder with one registered database, opens it from the database list
 * and brings up the console's tab. TimeFirstRows runs a query and pumps events until the grid
 * holds 100 rows. TimeScript runs the script editor's text and checks the status bar. RunConsole
 * prints the best first-rows time, the memory growth, and the script timed in rounds against
 * isql-fb.
 */
#include "BenchConsole.h"

#include <Qsci/qsciscintilla.h>

#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QFile>
#include <QListWidget>
#include <QSplitter>
#include <QTabWidget>
#include <QTemporaryDir>

#include "BenchDatabase.h"
#include "BenchRounds.h"
#include "BenchScript.h"
#include "DataSetModel.h"
#include "Startup.h"
#include "bsStatusBar.h"
#include "bzDBGrid.h"
#include "uConsole.h"
#include "uMainDatabases.h"

namespace bench {

namespace {

// Number of first-rows runs; only the lowest non-negative time is printed.
constexpr int kRuns = 3;

// The program on a root folder of its own, shown, with a registered database opened from its list
// and the console's tab shown.
struct TConsoleOn {
    QTemporaryDir root;
    std::unique_ptr<TStartup> startup;

    explicit TConsoleOn(const QString& path) {
        RegisterDatabase(root.path(), "Loopback", "localhost", "Banco", path);
        startup = std::make_unique<TStartup>(root.path());
        TfMain& window = startup->MainWindow();
        // Unmaximized and given a fixed size, so the layout does not depend on the screen; 2400
        // pixels tall leaves room for the grid once the splitter is set.
        window.setWindowState(Qt::WindowNoState);
        window.resize(1200, 2400);
        window.show();
        QApplication::processEvents();
        TMainDatabases& databases = window.Databases();
        // findItems(...).value(0) gives null rather than failing when no item matches; the
        // connection check below then stops the run.
        databases.ListDatabases->setCurrentItem(databases.ListDatabases->findItems("Banco", Qt::MatchExactly).value(0));
        databases.ListDatabasesDblClick();
        if (!startup->DataModule().PxoDatabase.Connected()) qFatal("the console's database did not open");
        window.findChild<QTabWidget*>("PageControl")->setCurrentWidget(window.findChild<QWidget*>("tabSQLInterativa"));
        QApplication::processEvents();
        // A grid tall enough to paint the first 100 rows.
        Console().splSQL->setSizes({250, 2000});
        QApplication::processEvents();
        // A grid shorter than 100 default rows could not paint the rows TimeFirstRows waits for,
        // so the figure would measure something else.
        if (Console().SqlDBGrid->viewport()->height() < 100 * Console().SqlDBGrid->DefaultRowHeight())
            qFatal("the console's grid cannot show 100 rows");
    }
    TConsole& Console() { return startup->MainWindow().Console(); }
};

// "Executar Instruções" on the query, until the grid shows 100 rows.
double TimeFirstRows(TConsole& console) {
    console.PageControlSQL->setCurrentWidget(console.TabSheetConsulta);
    console.SynEditSQL->setText("select * from T");
    DataSetModel& model = *console.SqlDBGrid->Model();
    QElapsedTimer timer;
    timer.start();
    console.btnExecutarClick();
    while (model.rowCount() < 100 && model.canFetchMore({})) QApplication::processEvents();
    console.SqlDBGrid->viewport()->grab();
    const double elapsed = Milliseconds(timer);
    // -1 when the result had fewer than 100 rows, so the minimum taken in RunConsole skips it.
    return model.rowCount() >= 100 ? elapsed : -1;
}

double TimeScript(TConsole& console, const QString& script) {
    console.PageControlSQL->setCurrentWidget(console.TabSheetRoteiro);
    console.SynEditDDL->setText(script);
    QElapsedTimer timer;
    timer.start();
    console.btnExecutarClick();
    const double elapsed = Milliseconds(timer);
    // Success is read from the status bar's third panel (index 2); any other text makes the run
    // count as failed (-1).
    return console.SqlStatusBar->Panels()[2].Text() == QString::fromUtf8(" Instrução executada!") ? elapsed : -1;
}

}  // namespace

void RunConsole(int rows) {
    {
        TConsoleOn on(EnsureRowsDatabase(rows));
        // The first run in the program: what it keeps of the rows it read.
        const qint64 before = ResidentBytes();
        double best = TimeFirstRows(on.Console());
        const qint64 growth = ResidentBytes() - before;
        for (int i = 1; i < kRuns; ++i) {
            // Another statement between runs, so each run prepares its statement again.
            on.Console().SynEditSQL->setText("select 1 from rdb$database");
            on.Console().btnExecutarClick();
            const double elapsed = TimeFirstRows(on.Console());
            // Keeps the lowest non-negative time; best stays -1 only if every run failed.
            if (elapsed >= 0 && (best < 0 || elapsed < best)) best = elapsed;
        }
        Print("console_first_rows_ms", best, 1);
        Print("console_rss_growth_bytes", static_cast<double>(growth));
    }

    // C1 takes the console's script and C2 isql-fb's, so each side inserts into a table of its own
    // and both can be counted afterwards.
    const QString path = FreshScriptDatabase("console_script.fdb", {"C1", "C2"});
    const QString name = "localhost:" + path;
    TComparison ms;
    {
        TConsoleOn on(path);
        const QString console = InsertScript("C1");
        const QString isql = InsertScript("C2");
        // The scope ends the program's TConsoleOn before the check below opens its own connection.
        ms = CompareInRounds([&] { return TimeScript(on.Console(), console); }, {[&] { return TimeIsql(name, isql); }});
    }
    Connection c(name);
    // Each table must hold kRounds × kInsertStatements rows, that is, every round's script
    // inserted in full.
    if (CountRows(c, "C1") != kRounds * kInsertStatements || CountRows(c, "C2") != kRounds * kInsertStatements ||
        ms.failed)
        qFatal("the console's script benchmark did not insert every row");
    c.db.Close();
    // Unlike the cached row databases, the script database is removed after each benchmark.
    QFile::remove(path);
    Print("console_script_ms", ms.ours, 1);
    Print("console_script_isql_ms", ms.peers[0], 1);
    Print("console_script_ratio", ms.oursOverPeer[0], 2);
}

}  // namespace bench
