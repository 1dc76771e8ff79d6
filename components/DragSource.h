// components/DragSource.h — starts a drag from a control once the mouse, its left button pressed on
// the control, has moved past the system's drag distance; the control keeps every other use of the
// mouse.
#pragma once
#include <QObject>
#include <QPoint>
#include <functional>
#include <optional>

class QMimeData;
class QWidget;

class TDragSource final : public QObject {
public:
    // Watches control, whose child it becomes; data makes what each drag carries.
    TDragSource(QWidget& control, std::function<QMimeData*()> data);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::function<QMimeData*()> FData;
    std::optional<QPoint> FStart;  // where the left button went down on the control
};
