#include "PxoIdleTimer.h"

#include <utility>

#include "Pxo.h"

TPxoIdleTimer::TPxoIdleTimer(std::function<bool()> Active, std::function<void()> Expire)
    : FActive(std::move(Active)), FExpire(std::move(Expire)) {
    QObject::connect(&FTimer, &QTimer::timeout, [this] { Tick(); });
}

void TPxoIdleTimer::SetInterval(int Value) {
    if (Value < 0) RaiseClientError(20);
    FInterval = Value;
    FTimer.setInterval(Value);
    if (Value == 0)
        FTimer.stop();
    else
        FTimer.start();
}

void TPxoIdleTimer::Tick() {
    if (!FActive()) return;
    // The first tick after a call only marks the interval; a whole one without a call ends the work.
    if (FCanTimeout)
        FExpire();
    else
        FCanTimeout = true;
}
