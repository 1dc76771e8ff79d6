/*
 * Holds one window's run state: the registered controls, a snapshot of their enabled states, and
 * the stop object whose presence means a run is under way. Run installs that stop and disables
 * what is held. Its scope guard then restores the controls, records whether a stop was asked and
 * fires any deferred AfterRun step, even when the step throws.
 */
#include "RunningWork.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QScopeGuard>
#include <QWidget>

#include "RunControl.h"

TRunningWork::TRunningWork(QObject* parent) : QObject(parent) {}

TRunningWork::~TRunningWork() = default;

void TRunningWork::AddStart(QAbstractButton& button) {
    button.setProperty("runStart", true);
    FHeld << &button;
}

void TRunningWork::AddStop(QAbstractButton& button) {
    button.setProperty("runStop", true);
}

void TRunningWork::AddHeld(QWidget& widget) {
    FHeld << &widget;
}

void TRunningWork::AddProgress(QWidget& widget) {
    widget.setProperty("runProgress", true);
}

// The snapshot is taken only on entering a run; restoring reads it by position, and a destroyed
// widget still advances i, so the positions stay aligned.
void TRunningWork::Enable(bool running) {
    if (running) {
        FEnabledBefore.clear();
        for (const QPointer<QWidget>& w : FHeld) FEnabledBefore << (w && w->isEnabled());
    }
    qsizetype i = 0;
    for (const QPointer<QWidget>& w : FHeld) {
        if (w) w->setEnabled(running ? false : FEnabledBefore.value(i));
        ++i;
    }
}

bool TRunningWork::Run(const std::function<void()>& progress, const std::function<void()>& step) {
    if (Running()) return false;
    FStop = std::make_unique<TRunStop>();
    Enable(true);
    const auto end = qScopeGuard([this] {
        // A click made while the window could not answer reaches a disabled button, not a new run.
        QCoreApplication::processEvents();
        Enable(false);
        // Read before FStop is reset, since Running and StopRequested both test FStop.
        FLastStopped = FStop->Requested();
        FStop.reset();
        // Emptied before the call, so a step that calls AfterRun meets no run and runs its own
        // step at once.
        if (FAfterRun) std::exchange(FAfterRun, {})();
    });
    const ScopedRunStop installed(*FStop);
    if (progress) progress();
    QCoreApplication::processEvents();  // the progress is on the screen before the first wait
    step();
    return true;
}

void TRunningWork::Stop() {
    if (FStop) FStop->Request();
}

bool TRunningWork::StopRequested() const {
    return FStop && FStop->Requested();
}

void TRunningWork::AfterRun(std::function<void()> step) {
    if (!Running()) {
        step();
        return;
    }
    FAfterRun = std::move(step);
}
