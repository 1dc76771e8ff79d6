#include "BenchEditors.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QListWidget>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <algorithm>
#include <cstdio>

#include "BenchDatabase.h"
#include "BenchExtract.h"
#include "MainFrame.h"
#include "Prompter.h"
#include "PxoDatabase.h"
#include "PxoTransaction.h"
#include "Startup.h"
#include "bsEdit.h"
#include "bzDBGrid.h"
#include "uMainDatabases.h"
#include "uMainObjectTab.h"
#include "uMainPanes.h"
#include "uObjectEditorForm.h"
#include "ztFuncs.h"

namespace bench {

namespace {

constexpr int kRuns = 3;
constexpr qint64 kPaintWaitMs = 10000;
constexpr int kManyTables = 500;
constexpr int kManyProcedures = 1000;
constexpr int kTriggersPerTable = 3;

// The kinds with an object editor on the template, by the names their figures carry.
struct TEditorFigure {
    TMetadataKind kind;
    const char* name;
};
constexpr TEditorFigure kFigures[] = {
    {TMetadataKind::Geradores, "sequence"},
    {TMetadataKind::Excecoes, "exception"},
    {TMetadataKind::Dominios, "domain"},
    {TMetadataKind::Papeis, "role"},
    {TMetadataKind::Procedimentos, "procedure"},
    {TMetadataKind::Gatilhos, "trigger"},
    {TMetadataKind::Visoes, "view"},
    {TMetadataKind::Funcoes, "function"},
};

// Sources of a few lines, as real ones are, and a description for each object.
QStringList ManyObjectsStatements() {
    QStringList ddl;
    ddl << "CREATE GENERATOR G_IDS"
        << "CREATE EXCEPTION E_NEGATIVO 'Valor negativo'";
    for (int i = 0; i < kManyTables; ++i)
        ddl << QString(
                   "CREATE TABLE L%1 (ID INTEGER NOT NULL PRIMARY KEY, CODE VARCHAR(20), NAME VARCHAR(60), "
                   "AMOUNT NUMERIC(15, 2), CHANGED TIMESTAMP, NOTE BLOB SUB_TYPE TEXT)")
                   .arg(i);
    for (int i = 0; i < kManyProcedures; ++i)
        ddl << QString(
                   "CREATE PROCEDURE LP%1 (A INTEGER, B VARCHAR(20)) RETURNS (ID INTEGER, NAME VARCHAR(60), "
                   "AMOUNT NUMERIC(15, 2)) AS\nBEGIN\n  /* Lista as linhas de L%2 acima de A, sem o código B. */\n"
                   "  FOR SELECT ID, NAME, AMOUNT FROM L%2 WHERE ID > :A AND CODE <> :B ORDER BY ID\n"
                   "    INTO :ID, :NAME, :AMOUNT DO\n  BEGIN\n    IF (AMOUNT IS NULL) THEN AMOUNT = 0;\n"
                   "    SUSPEND;\n  END\nEND")
                   .arg(i)
                   .arg(i % kManyTables)
            << QString(
                   "COMMENT ON PROCEDURE LP%1 IS 'Consulta %1: as linhas da tabela L%2 acima de um "
                   "identificador, sem um código, com o valor zero onde falta.'")
                   .arg(i)
                   .arg(i % kManyTables);
    const char* const actions[kTriggersPerTable][2] = {
        {"BI", "BEFORE INSERT"}, {"BU", "BEFORE UPDATE"}, {"BIU", "BEFORE INSERT OR UPDATE"}};
    for (int i = 0; i < kManyTables; ++i)
        for (const auto& action : actions)
            ddl << QString(
                       "CREATE TRIGGER TR_L%1_%2 FOR L%1 ACTIVE %3 POSITION 0 AS\nBEGIN\n"
                       "  /* Mantém a linha de L%1 coerente: identificador, código e data da mudança. */\n"
                       "  IF (INSERTING AND NEW.ID IS NULL) THEN NEW.ID = GEN_ID(G_IDS, 1);\n"
                       "  IF (NEW.AMOUNT < 0) THEN EXCEPTION E_NEGATIVO;\n"
                       "  NEW.CODE = UPPER(TRIM(NEW.CODE));\n  NEW.CHANGED = CURRENT_TIMESTAMP;\nEND")
                       .arg(i)
                       .arg(action[0], action[1])
                << QString(
                       "COMMENT ON TRIGGER TR_L%1_%2 IS 'Gatilho %3 da tabela L%1: identificador da "
                       "sequência, código em maiúsculas e data da última mudança.'")
                       .arg(i)
                       .arg(action[0], action[1]);
    return ddl;
}

// Records whether the widgets watched were painted since it was made.
class TPaintWatch final : public QObject {
public:
    explicit TPaintWatch(QList<QWidget*> watched) : FWatched(std::move(watched)) {
        for (QWidget* widget : FWatched) widget->installEventFilter(this);
    }
    ~TPaintWatch() override {
        for (QWidget* widget : FWatched) widget->removeEventFilter(this);
    }
    bool AllPainted() const { return FPainted.size() == FWatched.size(); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && !FPainted.contains(watched)) FPainted << watched;
        return false;
    }

private:
    QList<QWidget*> FWatched;
    QList<QObject*> FPainted;
};

double Failed(const TObjectEditorForm& editor, const char* why) {
    std::fprintf(stderr, "%s: %s\n", qPrintable(editor.objectName()), why);
    return -1;
}

// Emptied, so the name found afterwards is the one the detail read put there.
void ClearName(TObjectEditorForm& editor) {
    const QSignalBlocker quiet(editor.edNome);
    editor.edNome->clear();
}

// Lets the events run until the editor's list grid and name box were painted since the watch began;
// then the milliseconds since the timer started when the list shows the expected object (its
// first row when expected is empty) current and in the panel, or when the list is empty.
double UntilShown(const QElapsedTimer& timer, const TPaintWatch& watch, TObjectEditorForm& editor,
                  const QString& expected) {
    while (!watch.AllPainted() && timer.elapsed() < kPaintWaitMs) QApplication::processEvents();
    const double ms = Milliseconds(timer);
    if (!watch.AllPainted()) return Failed(editor, "its list or detail was not painted");
    if (!editor.PxoQuery.Active()) return Failed(editor, "its list is not open");
    if (editor.PxoQuery.IsEmpty()) return ms;  // no object to show: the empty list is all there is
    if (expected.isEmpty() && editor.PxoQuery.RecNo() != 1) return Failed(editor, "its list is not on its first row");
    const QString current = TrimBlanks(editor.PxoQuery.Fields()[0]->AsString());
    if (!expected.isEmpty() && current != expected) return Failed(editor, "its list is not on the object asked for");
    if (current != TrimBlanks(editor.edNome->text())) return Failed(editor, "its panel does not show that object");
    return ms;
}

// One kind's tab in the window: its tree's objects and its docked editor.
class TKindTab {
public:
    TKindTab(TfMain& window, TMetadataKind kind)
        : FWindow(window),
          FKind(kind),
          FTab(*static_cast<TMainFrame&>(window).ObjectTabs()[static_cast<std::size_t>(kind)]),
          FPages(*window.findChild<QTabWidget*>("PageControl")),
          FConsole(*window.findChild<QWidget*>("tabSQLInterativa")) {}

    // Looked up before any editor is docked: each editor has a tab widget of that name too.
    TObjectEditorForm* Editor() const { return dynamic_cast<TObjectEditorForm*>(FTab.DockedEditor()); }

    // The tree's object of that position from the end (0: the last), chosen; "" for an empty tree.
    QString Choose(int fromEnd) {
        Show();
        QTreeWidget& tree = *FTab.Tree();
        QTreeWidgetItem* node = tree.topLevelItem(std::max(0, tree.topLevelItemCount() - 1 - fromEnd));
        if (!node) return {};
        tree.setCurrentItem(node);
        return node->text(0);
    }

    // "Administrar" pressed on the tree's last object: with no editor docked it makes one, which
    // shows that object; with one docked, the editor finds it.
    double TimeAdministrar() {
        const QString asked = Choose(0);
        if (TObjectEditorForm* editor = Editor()) ClearName(*editor);
        QElapsedTimer timer;
        timer.start();
        FWindow.Panes().mnuAdministrarClick(FKind);
        TObjectEditorForm* editor = Editor();
        if (!editor) qFatal("the editor was not docked");
        const TPaintWatch watch({editor->DBGrid->viewport(), editor->edNome});
        return UntilShown(timer, watch, *editor, asked);
    }

    double TimeDocked() {
        Close();
        return TimeAdministrar();
    }

    // The docked editor first shows another object, so the one asked for is found anew.
    double TimeAsked() {
        if (FTab.Tree()->topLevelItemCount() < 2) return 0;  // no other object to find
        Choose(1);
        FWindow.Panes().mnuAdministrarClick(FKind);
        QApplication::processEvents();
        return TimeAdministrar();
    }

    // Switches to the console's tab and back to the kind's, timing the way back until the editor's
    // list grid and detail panel are painted with the object it showed before, read anew.
    double TimeTab() {
        TObjectEditorForm* editor = Editor();
        if (!editor) qFatal("the editor was not docked");
        const QString shown = TrimBlanks(editor->edNome->text());
        FPages.setCurrentWidget(&FConsole);
        QApplication::processEvents();
        ClearName(*editor);
        const TPaintWatch watch({editor->DBGrid->viewport(), editor->edNome});
        QElapsedTimer timer;
        timer.start();
        FPages.setCurrentWidget(&FTab);
        return UntilShown(timer, watch, *editor, shown);
    }

private:
    void Show() {
        FPages.setCurrentWidget(&FTab);
        QApplication::processEvents();
    }
    void Close() {
        if (TObjectEditorForm* editor = Editor()) editor->close();
        QApplication::processEvents();  // the closed editor is deleted
    }

    TfMain& FWindow;
    const TMetadataKind FKind;
    TMainObjectTab& FTab;
    QTabWidget& FPages;
    QWidget& FConsole;
};

// The slowest of the ways of opening each kind's editor on that schema, printed with the suffix.
void RunEditorsOn(const QString& schemaFile, const QString& suffix) {
    TSchemaWindow program(schemaFile);
    TfMain& window = program.Window();
    double slowest = 0;
    bool failed = false;
    for (const TEditorFigure& figure : kFigures) {
        if (!EditorRegistry().Maker(figure.kind)) continue;
        TKindTab tab(window, figure.kind);
        const double ways[] = {Best(kRuns, [&] { return tab.TimeDocked(); }),
                               Best(kRuns, [&] { return tab.TimeAsked(); }),
                               Best(kRuns, [&] { return tab.TimeTab(); })};
        const bool kindFailed = std::any_of(std::begin(ways), std::end(ways), [](double ms) { return ms < 0; });
        const double ms = *std::max_element(std::begin(ways), std::end(ways));
        Print(QString("editor_open_%1%2_ms").arg(figure.name, suffix), kindFailed ? -1 : ms, 1);
        failed = failed || kindFailed;
        slowest = std::max(slowest, ms);
    }
    Print("editor_open_max" + suffix + "_ms", failed ? -1 : slowest, 1);
}

}  // namespace

QString EnsureManyObjectsDatabase() {
    return EnsureDatabase("editors-many-objects.fdb", [](TPxoDatabase& db, TPxoTransaction& tr) {
        int pending = 0;
        for (const QString& sql : ManyObjectsStatements()) {
            ExecuteImmediate(db, tr, sql);
            if (++pending == 100) {
                tr.Commit();
                pending = 0;
            }
        }
        tr.Commit();
    });
}

TSchemaWindow::TSchemaWindow(const QString& schemaFile)
    : schema(schemaFile.isEmpty() ? EnsureSchemaDatabase() : schemaFile) {
    RegisterDatabase(root.path(), "Loopback", "localhost", "Esquema", schema);
    startup = std::make_unique<TStartup>(root.path());
    TfMain& window = Window();
    window.resize(1280, 800);
    window.show();
    QApplication::processEvents();
    TMainDatabases& databases = window.Databases();
    databases.ListDatabases->setCurrentItem(databases.ListDatabases->findItems("Esquema", Qt::MatchExactly).value(0));
    databases.ListDatabasesDblClick();
    if (!startup->DataModule().PxoDatabase.Connected()) qFatal("the schema database did not open");
}

TSchemaWindow::~TSchemaWindow() = default;

TfMain& TSchemaWindow::Window() const {
    return startup->MainWindow();
}

void RunEditors() {
    RunEditorsOn({}, {});
    RunEditorsOn(EnsureManyObjectsDatabase(), "_large");
}

}  // namespace bench
