/*
 * Gives the current time from the installed clock hook, falling back to the system clock when none
 * is set.
 */
#include "Clock.h"

THook<std::function<QDateTime()>>& ClockHook() {
    static THook<std::function<QDateTime()>> hook;
    return hook;
}

QDateTime Now() {
    const auto clock = ClockHook().Current();
    return clock ? clock() : QDateTime::currentDateTime();
}

QDate Today() {
    return Now().date();
}
