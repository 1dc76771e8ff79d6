/*
 * Times the table editor on row databases. TEditorOnDatabase gives the editor a data module of its
 * own on a temporary root folder, answers its questions through a scripted prompter and docks it
 * into a shown host widget. TimeFirstRows measures opening a table up to its first painted screen.
 * TimePost1000 measures editing and committing a thousand rows. RunEditor prints the best of kRuns
 * for each.
 */
#include "BenchEditor.h"

#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QSignalBlocker>
#include <QTemporaryDir>

#include "BenchDatabase.h"
#include "DataSetModel.h"
#include "Prompter.h"
#include "TestBed.h"
#include "uTabelas.h"
#include "udmPxo.h"

namespace bench {

namespace {

constexpr int kRuns = 3;
constexpr int kEdits = 1000;
constexpr int kPostRows = 100000;

// The editor docked and shown, on the program's connection to a database file through the loopback
// server; questions answered by their default button (Yes).
struct TEditorOnDatabase {
    QTemporaryDir root;
    TfdmPxo dm{root.path()};
    // Members are built in declaration order: the data module exists before it is installed, and
    // the prompter is in place before the editor can ask anything. Destruction runs the other way.
    ScopedDataModule installed{dm};
    ScriptedPrompter answers;
    ScopedPrompter prompterInstalled{answers};
    QWidget host;
    TfTabelas* editor = nullptr;

    explicit TEditorOnDatabase(const QString& path) {
        dm.CurrentAlias = "Bench";
        dm.CurrentHost = "localhost";
        dm.CurrentPort = testbed::ServerPort();
        dm.CurrentUserName = "SYSDBA";
        dm.CurrentPassword = kPassword;
        dm.CurrentCharSet = "UTF8";
        dm.CurrentDialect = "3";
        dm.CurrentLibraryLocation = kClientLibrary;
        dm.CurrentServerVersionInt = 3000000;
        dm.ConectaDatabase(path);
        host.resize(1200, 700);
        host.show();
        editor = new TfTabelas(dm);
        editor->pubMetadado = "T";
        editor->DockInto(host);
        QApplication::processEvents();
    }
    ~TEditorOnDatabase() {
        // The editor is deleted before the data module it was built on.
        delete editor;
        dm.RollbackDatabase();
    }
    // Lets the view fetch and paint until it shows its first screen of rows.
    void PaintFirstRows() {
        DataSetModel& model = *editor->DBGrid->Model();
        while (model.rowCount() < 30 && model.canFetchMore({})) QApplication::processEvents();
        editor->DBGrid->viewport()->grab();
    }
};

double TimeFirstRows(const QString& path) {
    TEditorOnDatabase e(path);
    {
        // Ticked with signals blocked, so the tick itself does not open the table before the timer
        // starts.
        const QSignalBlocker blocker(e.editor->chkAbrirTabelaSelecionada);
        e.editor->chkAbrirTabelaSelecionada->setChecked(true);
    }
    QElapsedTimer timer;
    timer.start();
    e.editor->cbTabelasChange();  // the table picked opens
    e.PaintFirstRows();
    const double ms = Milliseconds(timer);
    // 10,000 or more cached rows means the editor read far past one screen, which this figure must
    // not include.
    if (e.editor->PxoDataSet.RecordCount() >= 10000)
        qFatal("the editor read %d rows", e.editor->PxoDataSet.RecordCount());
    return ms;
}

double TimePost1000(const QString& path) {
    TEditorOnDatabase e(path);
    e.editor->btnAbrirClick();
    e.PaintFirstRows();
    TPxoDataSet& rows = e.editor->PxoDataSet;
    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < kEdits; ++i) {
        rows.Edit();
        rows.FieldByName("NAME")->SetAsString(QString("Editado %1").arg(i));
        rows.Post();
        rows.Next();
    }
    e.editor->btnCommitClick();
    const double ms = Milliseconds(timer);
    // Nothing pending and exactly one prompter message are taken as proof that the commit went
    // through.
    if (e.editor->Engine().Pending() || e.answers.messages.size() != 1) qFatal("the edits were not committed");
    return ms;
}

}  // namespace

void RunEditor(int rows) {
    const QString big = EnsureRowsDatabase(rows);
    // The 1,000 edits, each followed by Next, run on a table of 100,000 rows.
    const QString hundred = EnsureRowsDatabase(kPostRows);
    Print("editor_first_rows_ms", Best(kRuns, [&] { return TimeFirstRows(big); }), 1);
    Print("editor_post_1000_ms", Best(kRuns, [&] { return TimePost1000(hundred); }), 1);
}

}  // namespace bench
