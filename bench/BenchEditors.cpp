#include "BenchEditors.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QListWidget>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>

#include "BenchDatabase.h"
#include "BenchExtract.h"
#include "MainFrame.h"
#include "Prompter.h"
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

// Records whether the widgets watched were painted since the last Reset.
class TPaintWatch final : public QObject {
public:
    explicit TPaintWatch(QList<QWidget*> watched) : FWatched(std::move(watched)) {
        for (QWidget* widget : FWatched) widget->installEventFilter(this);
    }
    ~TPaintWatch() override {
        for (QWidget* widget : FWatched) widget->removeEventFilter(this);
    }
    void Reset() { FPainted.clear(); }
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

// Switches to the console's tab and back to the kind's, timing the way back until the editor's
// list grid and detail panel are painted with the first row's object in the panel.
double TimeTabOpen(QTabWidget& pages, QWidget& consoleTab, TMainObjectTab& tab, TObjectEditorForm& editor) {
    pages.setCurrentWidget(&consoleTab);
    QApplication::processEvents();
    {
        // Emptied, so the name found afterwards is the one the detail read put there.
        const QSignalBlocker quiet(editor.edNome);
        editor.edNome->clear();
    }
    TPaintWatch watch({editor.DBGrid->viewport(), editor.edNome});
    QElapsedTimer timer;
    timer.start();
    pages.setCurrentWidget(&tab);
    while (!watch.AllPainted() && timer.elapsed() < kPaintWaitMs) QApplication::processEvents();
    const double ms = Milliseconds(timer);
    if (!watch.AllPainted()) return Failed(editor, "its list or detail was not painted");
    if (!editor.PxoQuery.Active()) return Failed(editor, "its list is not open");
    if (editor.PxoQuery.IsEmpty()) return ms;  // no object to show: the empty list is all there is
    if (editor.PxoQuery.RecNo() != 1) return Failed(editor, "its list is not on its first row");
    if (TrimBlanks(editor.PxoQuery.Fields()[0]->AsString()) != TrimBlanks(editor.edNome->text()))
        return Failed(editor, "its panel does not show the first row's object");
    return ms;
}

}  // namespace

TSchemaWindow::TSchemaWindow() : schema(EnsureSchemaDatabase()) {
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
    TSchemaWindow program;
    TfMain& window = program.Window();

    // Looked up before any editor is docked: each editor has a tab widget of that name too.
    auto* pages = window.findChild<QTabWidget*>("PageControl");
    auto* consoleTab = window.findChild<QWidget*>("tabSQLInterativa");
    double slowest = 0;
    bool failed = false;
    for (const TEditorFigure& figure : kFigures) {
        if (!EditorRegistry().Maker(figure.kind)) continue;
        window.Panes().mnuAdministrarClick(figure.kind);  // docked as "Administrar" docks it
        QApplication::processEvents();
        TMainObjectTab& tab = *static_cast<TMainFrame&>(window).ObjectTabs()[static_cast<std::size_t>(figure.kind)];
        auto* editor = dynamic_cast<TObjectEditorForm*>(tab.DockedEditor());
        if (!editor) qFatal("the %s editor was not docked", figure.name);
        const double ms = Best(kRuns, [&] { return TimeTabOpen(*pages, *consoleTab, tab, *editor); });
        Print(QString("editor_open_%1_ms").arg(figure.name), ms, 1);
        failed = failed || ms < 0;
        slowest = std::max(slowest, ms);
    }
    Print("editor_open_max_ms", failed ? -1 : slowest, 1);
}

}  // namespace bench
