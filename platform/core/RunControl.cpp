/*
 * Keeps the run's stop hook and its step-observer hook as function-local statics, each built on
 * its first use.
 */
#include "RunControl.h"

THook<const TRunStop*>& RunStopHook() {
    static THook<const TRunStop*> hook;
    return hook;
}

bool RunStopRequested() {
    const TRunStop* stop = RunStopHook().Current();
    return stop && stop->Requested();
}

THook<TRunStepObserver>& RunStepObserverHook() {
    static THook<TRunStepObserver> hook;
    return hook;
}

bool BeginRunStep(TRunStep step) {
    // The observer sees the step even when a stop is already pending.
    if (const TRunStepObserver observer = RunStepObserverHook().Current()) observer(step);
    return !RunStopRequested();
}
