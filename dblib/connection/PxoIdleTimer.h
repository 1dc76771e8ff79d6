// dblib/connection/PxoIdleTimer.h — the idle timer of a connection or a transaction: it ends its
// owner's work once a whole interval has passed without a call to the server.
#pragma once
#include <QTimer>
#include <functional>

class TPxoIdleTimer {
public:
    // Active tells whether the owner has work to end; Expire ends it.
    TPxoIdleTimer(std::function<bool()> Active, std::function<void()> Expire);
    TPxoIdleTimer(const TPxoIdleTimer&) = delete;
    TPxoIdleTimer& operator=(const TPxoIdleTimer&) = delete;

    int Interval() const { return FInterval; }
    // Milliseconds; 0 stops the timer, below 0 is client error 20.
    void SetInterval(int Value);
    void Stop() { FTimer.stop(); }
    // A call to the server: the owner is not idle during the interval under way.
    void Touch() { FCanTimeout = false; }

private:
    void Tick();

    std::function<bool()> FActive;
    std::function<void()> FExpire;
    int FInterval = 0;
    bool FCanTimeout = false;
    QTimer FTimer;
};
