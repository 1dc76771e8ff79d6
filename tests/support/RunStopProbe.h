// tests/support/RunStopProbe.h — a run's stop installed as a window's run installs it, with the
// blocking steps seen beginning under it; asked to stop as the first begins, it is a stop that comes
// before anything is asked of a peer.
#pragma once
#include <QList>

#include "RunControl.h"

class TRunStopProbe {
public:
    explicit TRunStopProbe(bool stopAtFirstStep = false)
        : FObserver([this, stopAtFirstStep](TRunStep step) {
              steps << step;
              if (stopAtFirstStep) stop.Request();
          }) {}

    TRunStop stop;
    QList<TRunStep> steps;

private:
    ScopedRunStop FInstalled{stop};
    ScopedRunStepObserver FObserver;
};
