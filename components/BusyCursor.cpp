#include "BusyCursor.h"

#include <QCursor>
#include <QGuiApplication>
#include <QThread>

#include "Hourglass.h"

void InstallBusyCursor() {
    SetHourglassHandler({[] {
                             if (!qGuiApp || QThread::currentThread() != qGuiApp->thread()) return false;
                             if (QGuiApplication::overrideCursor()) return false;
                             QGuiApplication::setOverrideCursor(Qt::WaitCursor);
                             return true;
                         },
                         [] {
                             const QCursor* cursor = QGuiApplication::overrideCursor();
                             if (cursor && cursor->shape() == Qt::WaitCursor) QGuiApplication::restoreOverrideCursor();
                         }});
}
