#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QMimeData>
#include <QMouseEvent>

#include "DragSource.h"

namespace {

void Send(QWidget& to, QEvent::Type type, QPoint at, Qt::MouseButtons buttons) {
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, at, to.mapToGlobal(at), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(&to, &event);
}

}  // namespace

// A drag starts only once the mouse, pressed on the control, moved past the drag distance; a
// release in between, or a move without the press, starts none.
TEST(DragSource, StartsOnlyPastTheDragDistanceFromAPress) {
    QLineEdit box;
    box.resize(200, 30);
    box.show();
    int drags = 0;
    new TDragSource(box, [&] {
        ++drags;
        auto* data = new QMimeData;
        data->setText("x");
        return data;
    });
    const int far = QApplication::startDragDistance() + 2;

    Send(box, QEvent::MouseMove, {5 + far, 5}, Qt::LeftButton);  // no press on the box
    Send(box, QEvent::MouseButtonPress, {5, 5}, Qt::LeftButton);
    Send(box, QEvent::MouseMove, {6, 5}, Qt::LeftButton);  // not far enough
    Send(box, QEvent::MouseButtonRelease, {6, 5}, Qt::NoButton);
    Send(box, QEvent::MouseMove, {5 + far, 5}, Qt::LeftButton);  // released in between
    EXPECT_EQ(drags, 0);

    Send(box, QEvent::MouseButtonPress, {5, 5}, Qt::LeftButton);
    Send(box, QEvent::MouseMove, {5 + far, 5}, Qt::LeftButton);
    EXPECT_EQ(drags, 1);
}
