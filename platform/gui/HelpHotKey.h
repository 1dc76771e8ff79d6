// platform/gui/HelpHotKey.h — F1 as the program's help key: while one is alive, F1 pressed anywhere
// in the program shows help instead of reaching the window that has the focus.
#pragma once
#include <QObject>
#include <functional>

#include "Scoped.h"

class THelpHotKey;

THook<THelpHotKey*>& HelpHotKeyHook();

class THelpHotKey final : public QObject {
public:
    // Installed on the application for its own lifetime; showHelp runs guarded on each F1.
    explicit THelpHotKey(std::function<void()> showHelp, QObject* parent = nullptr);
    ~THelpHotKey() override;

    // True while a help key is alive: forms then leave F1 to it.
    static bool Registered() { return HelpHotKeyHook().Current() != nullptr; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::function<void()> FShowHelp;
    TScopedHook<THelpHotKey*> FRegistration;
};
