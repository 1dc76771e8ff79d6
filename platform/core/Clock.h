// platform/core/Clock.h — the process-wide clock: today's date and the current time, which tests
// replace so that what depends on the day stays the same on every run.
#pragma once
#include <QDate>
#include <QDateTime>
#include <functional>

// The wall-clock time (local, as the class library's Now gives it) and its date.
QDateTime Now();
QDate Today();

// Makes the clock stand still at `fixed` for its lifetime and puts the previous clock back.
class ScopedClock {
public:
    explicit ScopedClock(const QDateTime& fixed);
    ~ScopedClock();
    ScopedClock(const ScopedClock&) = delete;
    ScopedClock& operator=(const ScopedClock&) = delete;

private:
    std::function<QDateTime()> FPrevious;
};
