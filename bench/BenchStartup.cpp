/*
 * Takes three measurements of the main program. First, the bench starts itself with
 * --startup-child and a root folder holding 50 registrations, and times until the child prints
 * "shown", against a bare Qt program as the floor, over seven rounds. Second, it times opening a
 * registered schema database in the main window. Third, it times filling the object trees against
 * the same catalog selects run bare on the same connection, over five rounds. RunStartupChild is
 * the child's side: it reads the root from argv[2], which RunStartup passes after
 * "--startup-child".
 */
#include "BenchStartup.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QListWidget>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextEdit>
#include <cstdio>

#include "BenchDatabase.h"
#include "BenchExtract.h"
#include "BenchRounds.h"
#include "ObjectListStatements.h"
#include "PxoSQL.h"
#include "PxoTransaction.h"
#include "QuarvelApplication.h"
#include "Startup.h"
#include "uMainDatabases.h"

namespace bench {

namespace {

// kServers × kDatabasesPerServer = 5 × 10 = 50 registrations.
constexpr int kServers = 5;
constexpr int kDatabasesPerServer = 10;
constexpr int kStartRounds = 7;
constexpr int kOpenRuns = 3;
constexpr int kFillRounds = 5;

// The root folder of a program holding 50 registered databases on five servers.
void FillRoot(const QString& root) {
    // s = 2, d = 7 registers alias BANCO_2_7 on SRV2, with the file /dados/banco_2_7.fdb.
    for (int s = 0; s < kServers; ++s)
        for (int d = 0; d < kDatabasesPerServer; ++d)
            RegisterDatabase(root, QString("SRV%1").arg(s), QString("servidor%1.exemplo").arg(s),
                             QString("BANCO_%1_%2").arg(s).arg(d), QString("/dados/banco_%1_%2.fdb").arg(s).arg(d));
}

// From starting a process (offscreen) to its "shown" line.
double TimeStart(const QString& program, const QStringList& arguments) {
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The offscreen platform lets both programs start without a display.
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    child.setProcessEnvironment(environment);
    QElapsedTimer timer;
    timer.start();
    child.start(program, arguments);
    // Each chunk of output is searched for "shown"; when the child exits or stays silent for 60
    // seconds, the loop ends and the child is killed, giving -1.
    while (child.waitForReadyRead(60000))
        if (child.readAll().contains("shown")) {
            const double elapsed = Milliseconds(timer);
            // The elapsed time is taken first, then the child is awaited, so one round's process
            // has ended before the next one starts.
            child.waitForFinished(60000);
            return elapsed;
        }
    child.kill();
    child.waitForFinished();
    return -1;
}

// Disconnects first so every run really opens the database; value(0) gives nullptr when the alias
// is missing. A run counts only if the info pane then starts with "Banco de Dados:".
double TimeOpen(TfMain& window, const QString& alias) {
    TMainDatabases& databases = window.Databases();
    databases.DesconectaBanco(false);
    databases.ListDatabases->setCurrentItem(databases.ListDatabases->findItems(alias, Qt::MatchExactly).value(0));
    QElapsedTimer timer;
    timer.start();
    databases.ListDatabasesDblClick();
    const double elapsed = Milliseconds(timer);
    return databases.RichEditBancos->toPlainText().startsWith("Banco de Dados:") ? elapsed : -1;
}

// The ten object trees filled from the open database, as opening and refreshing fill them.
double TimeFill(TfMain& window) {
    QElapsedTimer timer;
    timer.start();
    window.RecuperaMetadados();
    return Milliseconds(timer);
}

// The same catalog selects run bare through a statement on the same connection, each row's name
// read and nothing kept: what filling the trees cannot go below.
double TimeBareQueries(TPxoDatabase& db, TPxoTransaction& tr) {
    TPxoSQL sql;
    sql.SetDatabase(&db);
    sql.SetTransaction(&tr);
    QElapsedTimer timer;
    timer.start();
    for (const TObjectKind& kind : kObjectKinds) {
        sql.SetSQL(ObjectListStatements::Select(kind.kind, true, true));
        sql.ExecQuery();
        // Reads each name as a string so every row is converted as the trees would need it, though
        // nothing is kept.
        for (; !sql.Eof(); sql.Next()) sql.FieldByName("OBJNAME").AsString();
        sql.Close();
    }
    return Milliseconds(timer);
}

}  // namespace

int RunStartupChild(int argc, char** argv) {
    TQuarvelApplication app(argc, argv);
    TStartup startup(argv[2]);
    // processEvents lets the show be handled before "shown" goes out, and fflush pushes that line
    // through the pipe at once.
    startup.MainWindow().showMaximized();
    QApplication::processEvents();
    std::printf("shown\n");
    std::fflush(stdout);
    return 0;
}

void RunStartup() {
    QTemporaryDir root;
    FillRoot(root.path());
    // The bare Qt program is looked for in the bench's own folder.
    const QString bareQt = QCoreApplication::applicationDirPath() + "/quarvel-bare-qt";
    const TComparison start = CompareInRounds(
        [&] {
            return TimeStart(QCoreApplication::applicationFilePath(), {"--startup-child", root.path()});
        },
        {[&] { return TimeStart(bareQt, {}); }}, kStartRounds);
    Print("startup_ms", start.ours, 1);
    Print("startup_bare_qt_ms", start.peers[0], 1);
    Print("startup_ratio", start.oursOverPeer[0], 2);

    QTemporaryDir openRoot;
    const QString schema = EnsureSchemaDatabase();
    RegisterDatabase(openRoot.path(), "Loopback", "localhost", "Esquema", schema);
    TStartup startup(openRoot.path());
    startup.MainWindow().show();
    QApplication::processEvents();
    Print("open_database_ms", Best(kOpenRuns, [&] { return TimeOpen(startup.MainWindow(), "Esquema"); }));

    TfdmPxo& dm = startup.DataModule();
    // A read-only, read-committed, nowait transaction on the data module's own database, so the
    // bare selects use the same attachment the trees fill from.
    TPxoTransaction bare;
    bare.SetDefaultDatabase(&dm.PxoDatabase);
    bare.SetParams({"read", "read_committed", "rec_version", "nowait"});
    const TComparison fill = CompareInRounds([&] { return TimeFill(startup.MainWindow()); },
                                             {[&] { return TimeBareQueries(dm.PxoDatabase, bare); }}, kFillRounds);
    // Ends the bare transaction only if the selects left it open.
    if (bare.Active()) bare.Commit();
    Print("trees_fill_ms", fill.ours, 1);
    Print("trees_bare_queries_ms", fill.peers[0], 1);
    Print("trees_fill_ratio", fill.oursOverPeer[0], 2);
}

}  // namespace bench
