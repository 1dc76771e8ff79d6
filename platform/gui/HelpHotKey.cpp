// platform/gui/HelpHotKey.cpp
#include "HelpHotKey.h"

#include <QCoreApplication>
#include <QKeyEvent>

#include "Guarded.h"

THook<THelpHotKey*>& HelpHotKeyHook() {
    // The one hook that every help key shares: each THelpHotKey enters itself through
    // FRegistration, and Registered() reads its Current().
    static THook<THelpHotKey*> hook;
    return hook;
}

THelpHotKey::THelpHotKey(std::function<void()> showHelp, QObject* parent)
    : QObject(parent), FShowHelp(std::move(showHelp)), FRegistration(HelpHotKeyHook(), this) {
    // A filter on the application sees key presses bound for every object before the focused
    // widget does.
    QCoreApplication::instance()->installEventFilter(this);
}

THelpHotKey::~THelpHotKey() {
    QCoreApplication::instance()->removeEventFilter(this);
}

bool THelpHotKey::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // Only a bare F1; with Shift, Ctrl or any other modifier the key goes on to its widget.
        if (key->key() == Qt::Key_F1 && key->modifiers() == Qt::NoModifier) {
            Guarded(FShowHelp);
            // Consumed even when the step raised, so the focused window never also handles this
            // F1.
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}
