// platform/core/RunControl.h — the long run under way (a service, a tool, a transfer, a send, a
// script): the window that started it may ask it to stop at any moment, and every wait of the layers
// below looks at that between its slices and ends early. Each blocking step of a run announces itself
// before its first wait, which tests watch.
#pragma once
#include <atomic>
#include <functional>

#include "Scoped.h"

// What a blocking step of a run waits for.
enum class TRunStep {
    Service,     // the server's services manager
    Tool,        // gbak, gstat, gfix or isql
    Transfer,    // an HTTP download
    Send,        // an SMTP dialogue
    Statements,  // the open database's statements: a script, an extraction
};

// One run's stop: asked on the user-interface thread, read on any.
class TRunStop {
public:
    void Request() noexcept { FRequested.store(true); }
    bool Requested() const noexcept { return FRequested.load(); }

private:
    std::atomic<bool> FRequested{false};
};

// The run under way: the window that runs it installs its stop for the run's time.
THook<const TRunStop*>& RunStopHook();
class ScopedRunStop : public TScopedHook<const TRunStop*> {
public:
    explicit ScopedRunStop(const TRunStop& stop) : TScopedHook(RunStopHook(), &stop) {}
};

// The run under way was asked to stop; false outside a run.
bool RunStopRequested();

// Sees each blocking step of a run begin (tests): the window's state then is what the user sees
// while the step waits.
using TRunStepObserver = std::function<void(TRunStep)>;
THook<TRunStepObserver>& RunStepObserverHook();
class ScopedRunStepObserver : public TScopedHook<TRunStepObserver> {
public:
    explicit ScopedRunStepObserver(TRunStepObserver observer)
        : TScopedHook(RunStepObserverHook(), std::move(observer)) {}
};

// A blocking step begins: the observer sees it first. False when the run was asked to stop by then:
// the step must not begin.
bool BeginRunStep(TRunStep step);
