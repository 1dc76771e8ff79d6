// components/DropDownPlacement.h — where a drop-down picker (calendar, calculator) opens beside its
// edit box.
#pragma once
#include <QPoint>
#include <QRect>
#include <QSize>

enum class TDropDownPosition { Bottom, Top, Center };

// The picker's top-left corner on the screen: Bottom just under the box, Top just above it (a
// picker of `size` ends at the box's top), both at the box's left; Center centred on `screen`.
QPoint DropDownOrigin(const QRect& boxOnScreen, const QSize& size, const QRect& screen, TDropDownPosition position);
