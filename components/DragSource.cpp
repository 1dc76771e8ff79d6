/*
 * Turns left-button presses, moves and releases on a watched control into a copy drag once the
 * pointer has travelled the system drag distance from where the button went down. The filter lets
 * every mouse event through to the control, except the move that starts the drag, which it
 * consumes.
 */
#include "DragSource.h"

#include <QApplication>
#include <QDrag>
#include <QMimeData>
#include <QMouseEvent>
#include <QWidget>
#include <utility>

TDragSource::TDragSource(QWidget& control, std::function<QMimeData*()> data)
    : QObject(&control), FData(std::move(data)) {
    // The filter is installed on the control, so eventFilter sees the control's events before the
    // control does.
    control.installEventFilter(this);
}

bool TDragSource::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonRelease && type != QEvent::MouseMove)
        return false;
    const auto* mouse = static_cast<const QMouseEvent*>(event);
    if (type == QEvent::MouseButtonPress && mouse->button() == Qt::LeftButton) {
        FStart = mouse->position().toPoint();
    } else if (type == QEvent::MouseButtonRelease) {
        FStart.reset();
    } else if (type == QEvent::MouseMove && FStart && (mouse->buttons() & Qt::LeftButton) &&
               (mouse->position().toPoint() - *FStart).manhattanLength() >= QApplication::startDragDistance()) {
        // The start is cleared before exec, so moves that arrive after the drag ends need a new
        // press before another drag can begin.
        FStart.reset();
        auto* drag = new QDrag(watched);
        drag->setMimeData(FData());
        drag->exec(Qt::CopyAction);
        return true;
    }
    return false;
}
