/*
 * Ties the hourglass hook to Qt's override cursor for as long as a TBusyCursor lives: BeginBusy
 * sets the wait cursor only on the GUI application's thread and only when no override is set,
 * returning whether it did, and EndBusy restores only while the top override is still a wait
 * cursor.
 */
#include "BusyCursor.h"

#include <QCursor>
#include <QGuiApplication>
#include <QThread>

namespace {

bool BeginBusy() {
    if (!qGuiApp || QThread::currentThread() != qGuiApp->thread()) return false;
    if (QGuiApplication::overrideCursor()) return false;
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    return true;
}

void EndBusy() {
    const QCursor* cursor = QGuiApplication::overrideCursor();
    if (cursor && cursor->shape() == Qt::WaitCursor) QGuiApplication::restoreOverrideCursor();
}

}  // namespace

TBusyCursor::TBusyCursor() : TScopedHook(HourglassHook(), {BeginBusy, EndBusy}) {}
