// foundation/forms/RunningWork.h — a window's long runs (a service, a tool, a transfer, a send, a
// script): one at a time. While one runs, the buttons that start runs are disabled, and so is what the
// run reads from the window; its progress shows before the run's first blocking step; its stop
// buttons ("Sair", "Cancelar") stay enabled and stop it at any stage. The buttons and the progress
// carry what they are (the properties "runStart", "runStop" and "runProgress"), so the window's runs
// can be found from outside.
#pragma once
#include <QList>
#include <QObject>
#include <QPointer>
#include <functional>
#include <memory>

class QAbstractButton;
class QWidget;
class TRunStop;

class TRunningWork final : public QObject {
    Q_OBJECT
public:
    explicit TRunningWork(QObject* parent = nullptr);
    ~TRunningWork() override;

    // A button that starts a run of the window: disabled during any of them.
    void AddStart(QAbstractButton& button);
    // A button that stops the run under way ("Cancelar"; "Sair" stops it by closing the window):
    // never disabled by a run.
    void AddStop(QAbstractButton& button);
    // What a run reads from the window (its options, its choice of database): disabled during a run.
    void AddHeld(QWidget& widget);
    // Where the window shows a run's progress.
    void AddProgress(QWidget& widget);

    bool Running() const { return FStop != nullptr; }
    // Runs the step as the window's one run; nothing while another runs (a click the window's events
    // let through). The starts and what is held are disabled and the progress step shows the run
    // under way, painted, before the step begins; the step runs with its stop installed
    // (RunControl.h). Afterwards the clicks queued meanwhile meet the disabled buttons, then every
    // button and box is as it was before the run. What the step raises passes on. False when it did
    // not run.
    bool Run(const std::function<void()>& progress, const std::function<void()>& step);
    // Asks the run under way to stop; nothing outside a run.
    void Stop();
    // The run under way was asked to stop (read by the step as it ends, to say so).
    bool StopRequested() const;
    // The last run was asked to stop: what would follow it is not done.
    bool LastRunStopped() const { return FLastStopped; }
    // Once the run under way has ended, the step runs (the window closing, say); at once outside a run.
    void AfterRun(std::function<void()> step);

private:
    void Enable(bool running);

    QList<QPointer<QWidget>> FHeld;  // the start buttons and every other control disabled while a run goes
    QList<bool> FEnabledBefore;      // each of FHeld as it was before the run
    std::unique_ptr<TRunStop> FStop;
    bool FLastStopped = false;
    std::function<void()> FAfterRun;
};
