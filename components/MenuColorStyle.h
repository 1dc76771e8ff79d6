// components/MenuColorStyle.h — the style that paints menu bars and menus in the menu colouring's
// colours; everything else is left to the style underneath.
#pragma once
#include <QProxyStyle>

#include "MenuDrawParams.h"

class QStyleOptionMenuItem;

class MenuColorStyle final : public QProxyStyle {
    Q_OBJECT
public:
    // The colours are read at each paint, so a change shows the next time a menu draws.
    explicit MenuColorStyle(const TMenuColors& colors);

    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget = nullptr) const override;
    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget = nullptr) const override;

private:
    void DrawItem(const QStyleOptionMenuItem& option, QPainter* painter, const QWidget* widget, bool menuBarItem) const;

    const TMenuColors& FColors;
};
