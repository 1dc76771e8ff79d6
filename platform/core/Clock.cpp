#include "Clock.h"

namespace {

std::function<QDateTime()>& CurrentClock() {
    static std::function<QDateTime()> clock = [] { return QDateTime::currentDateTime(); };
    return clock;
}

}  // namespace

QDateTime Now() {
    return CurrentClock()();
}

QDate Today() {
    return Now().date();
}

ScopedClock::ScopedClock(const QDateTime& fixed) : FPrevious(CurrentClock()) {
    CurrentClock() = [fixed] { return fixed; };
}

ScopedClock::~ScopedClock() {
    CurrentClock() = std::move(FPrevious);
}
