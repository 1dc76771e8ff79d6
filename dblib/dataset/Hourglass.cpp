/*
 * The constructor copies the installed handler and calls Begin; the destructor calls End only when
 * Begin returned true.
 */
#include "Hourglass.h"

THook<THourglassHandler>& HourglassHook() {
    static THook<THourglassHandler> hook;
    return hook;
}

THourglass::THourglass() : FHandler(HourglassHook().Current()) {
    if (FHandler.Begin) FShown = FHandler.Begin();
}

THourglass::~THourglass() {
    if (FShown && FHandler.End) FHandler.End();
}
