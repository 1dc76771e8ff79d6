// Every window of the picture tool's registry and its runs: each button its window marks as starting
// a run (a service, a tool, a transfer, a send, statements) is clicked as a user clicks it, on the
// window the registry builds, made ready as a user makes it. When the run's first blocking step
// begins, the button is disabled, the window's stop buttons are not, and its progress is on the
// screen; the run is stopped there (by the window's first stop button, or by closing the window),
// so nothing reaches a server, and no blocking step of a run begins outside a window's run, neither
// during a click nor as the window is built and shown. The inventory of buttons is printed, and holds
// the runs the users met.
#include <gtest/gtest.h>

#include <Qsci/qsciscintilla.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QPlainTextEdit>
#include <QSet>
#include <QTabWidget>
#include <QTest>
#include <iostream>

#include "LogView.h"
#include "Prompter.h"
#include "RunControl.h"
#include "ShotRegistry.h"
#include "bsStatusBar.h"

namespace {

// The window a shot shows: its name up to the first "-".
QString WindowOf(const TShot& shot) {
    return shot.name.section('-', 0, 0);
}

// What a user does before a window's runs can start, and the shot that shows the window so.
struct TReady {
    const char* shot;
    std::function<void(QWidget&)> prepare;
};
const QMap<QString, TReady>& Ready() {
    static const QMap<QString, TReady> ready = {
        // The console's script page with a script, on the database the window opened.
        {"fMain",
         {"fMain-aberto-default",
          [](QWidget& w) {
              auto* pages = w.findChild<QTabWidget*>("PageControl");
              pages->setCurrentWidget(w.findChild<QWidget*>("tabSQLInterativa"));
              auto* sql = w.findChild<QTabWidget*>("PageControlSQL");
              sql->setCurrentWidget(w.findChild<QWidget*>("TabSheetRoteiro"));
              w.findChild<QsciScintilla*>("SynEditDDL")->setText("create table T_VARREDURA (ID integer);");
          }}},
        // The message page with its recipient, and the account's password typed.
        {"fCentralDocumentos2",
         {"fCentralDocumentos2-Mensagem-default",
          [](QWidget& w) { w.findChild<QLineEdit*>("edSenha")->setText("segredo"); }}},
    };
    return ready;
}

// The shots to build: for each window, the one its row names, else its first.
std::vector<const TShot*> WindowShots() {
    std::vector<const TShot*> chosen;
    QMap<QString, const TShot*> byWindow;
    for (const TShot& shot : Shots()) {
        const QString window = WindowOf(shot);
        const auto ready = Ready().constFind(window);
        const bool named = ready != Ready().cend() && shot.name == QLatin1String(ready->shot);
        if (!byWindow.contains(window) || named) byWindow[window] = &shot;
    }
    for (const TShot* shot : byWindow) chosen.push_back(shot);
    return chosen;
}

// The window's text where it shows a run's progress, "" when none is shown.
QString ProgressShown(const QWidget& window) {
    QStringList shown;
    for (QWidget* w : window.findChildren<QWidget*>()) {
        if (!w->property("runProgress").toBool() || !w->isVisible()) continue;
        if (const auto* label = qobject_cast<QLabel*>(w)) shown << label->text();
        if (const auto* log = qobject_cast<TLogView*>(w)) shown << log->Lines().join('\n');
        if (auto* bar = qobject_cast<TbsStatusBar*>(w))
            for (int i = 0; i < bar->Panels().Count(); ++i) shown << bar->Panels()[i].Text();
    }
    // A window with no place of its own shows the busy cursor.
    if (shown.isEmpty() && QApplication::overrideCursor() && QApplication::overrideCursor()->shape() == Qt::WaitCursor)
        shown << "(cursor)";
    return shown.join(' ').trimmed();
}

QList<QAbstractButton*> Marked(const QWidget& window, const char* property) {
    QList<QAbstractButton*> found;
    for (QAbstractButton* b : window.findChildren<QAbstractButton*>())
        if (b->property(property).toBool()) found << b;
    return found;
}

// What the first blocking step of a click's run found.
struct TStepSeen {
    bool began = false;
    bool startEnabled = true;
    QStringList stopsDisabled;
    QString progress;
    int outside = 0;  // steps begun while no window's run was under way
};

constexpr int kRunParts = 3;
class RunningWorkPart : public ::testing::TestWithParam<int> {};

}  // namespace

TEST_P(RunningWorkPart, EveryRunOfEveryWindowShowsItselfAndStops) {
    const std::vector<const TShot*> shots = WindowShots();
    QSet<QString> windows;
    QStringList inventory;
    for (size_t i = static_cast<size_t>(GetParam()); i < shots.size(); i += kRunParts) {
        const TShot& shot = *shots[i];
        const QString window = WindowOf(shot);
        // A blocking step the window begins as it is built, shown or made ready is no run of a
        // button's, and could not be stopped: there must be none.
        int outsideRuns = 0;
        const ScopedRunStepObserver anyStep([&](TRunStep) {
            if (!RunStopHook().Current()) ++outsideRuns;
        });
        const std::unique_ptr<QWidget> built = shot.build();
        // A shot of a dialog over another window builds that window: its runs are that window's.
        if (built->objectName() != window) continue;
        windows << window;
        built->show();
        QApplication::processEvents();
        if (shot.afterShow) shot.afterShow(*built);
        if (const auto ready = Ready().constFind(window); ready != Ready().cend()) ready->prepare(*built);
        QApplication::processEvents();
        EXPECT_EQ(outsideRuns, 0) << window.toStdString() << ": blocking steps outside a run as it is shown";
        for (QAbstractButton* start : Marked(*built, "runStart")) {
            if (!built->isVisible()) break;  // a stop that closed the window ends its runs
            inventory << window + "/" + start->objectName();
            const std::string row = inventory.last().toStdString();
            if (!start->isEnabled()) {
                ADD_FAILURE() << row << ": disabled on its window as the registry shows it";
                continue;
            }
            ScriptedPrompter answers;
            answers.answers = {Prompter::Yes, Prompter::Yes, Prompter::Yes};
            const ScopedPrompter installed(answers);
            TStepSeen seen;
            const ScopedRunStepObserver observer([&](TRunStep) {
                if (!RunStopHook().Current()) {
                    ++seen.outside;
                    return;
                }
                if (seen.began) return;
                seen.began = true;
                seen.startEnabled = start->isEnabled();
                const QList<QAbstractButton*> stops = Marked(*built, "runStop");
                for (QAbstractButton* stop : stops)
                    if (!stop->isEnabled()) seen.stopsDisabled << stop->objectName();
                seen.progress = ProgressShown(*built);
                if (!stops.isEmpty())
                    QTest::mouseClick(stops.first(), Qt::LeftButton);
                else if (auto* dialog = qobject_cast<QDialog*>(built.get()))
                    dialog->close();
            });
            QTest::mouseClick(start, Qt::LeftButton);
            QApplication::processEvents();
            EXPECT_TRUE(seen.began) << row << ": no run began (" << answers.texts().join(" | ").toStdString() << ")";
            EXPECT_FALSE(seen.startEnabled) << row;
            EXPECT_TRUE(seen.stopsDisabled.isEmpty()) << row << ": " << seen.stopsDisabled.join(", ").toStdString();
            EXPECT_FALSE(seen.progress.isEmpty()) << row << ": no progress shown as the run began";
            EXPECT_EQ(seen.outside, 0) << row;
            EXPECT_EQ(RunStopHook().Current(), nullptr) << row;
        }
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w != built.get() && w->isVisible()) w->hide();
    }
    std::cout << "runs of this part (" << inventory.size() << "): " << inventory.join(", ").toStdString() << std::endl;
    // The runs the users met are among them, each in the part that sweeps its window: the send, the
    // update check, the four server operations, the DDL extraction, both user forms' saves and
    // deletions, and the console's statements.
    for (const char* row :
         {"fCentralDocumentos2/btnEnviarEmail", "fAtualizarVersao/btnVerificar", "fBackupDAC/btnExecutar",
          "fRestoreDAC/btnExecutar", "fStatistical/btnExecutar", "fValidation/btnExecutar", "fExtrairDDL/btnExtrair",
          "fGerenciaUsuarios/btnSalvar", "fGerenciaUsuarios/btnExcluir", "fGerenciaUsuariosIsql/btnSalvar",
          "fGerenciaUsuariosIsql/btnExcluir", "fMain/btnExecutar"})
        if (windows.contains(QString(row).section('/', 0, 0))) EXPECT_TRUE(inventory.contains(row)) << row;
}

INSTANTIATE_TEST_SUITE_P(Windows, RunningWorkPart, ::testing::Range(0, kRunParts));
