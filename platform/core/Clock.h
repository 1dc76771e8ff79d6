// platform/core/Clock.h — the process-wide clock: today's date and the current time, which tests
// replace so that what depends on the day stays the same on every run.
#pragma once
#include <QDate>
#include <QDateTime>
#include <functional>

#include "Scoped.h"

// The wall-clock time (local, as the class library's Now gives it) and its date.
QDateTime Now();
QDate Today();

// The clock in use: empty means the system's.
THook<std::function<QDateTime()>>& ClockHook();

// Makes the clock stand still at `fixed` for its lifetime and puts the previous clock back.
class ScopedClock {
public:
    explicit ScopedClock(const QDateTime& fixed) : FHook(ClockHook(), [fixed] { return fixed; }) {}

private:
    TScopedHook<std::function<QDateTime()>> FHook;
};
