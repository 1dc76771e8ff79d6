/*
 * Picks a drop-down picker's top-left screen corner from its edit box, its own size and the
 * screen, by the chosen position.
 */
#include "DropDownPlacement.h"

QPoint DropDownOrigin(const QRect& boxOnScreen, const QSize& size, const QRect& screen, TDropDownPosition position) {
    switch (position) {
        case TDropDownPosition::Top:
            return {boxOnScreen.left(), boxOnScreen.top() - size.height()};
        case TDropDownPosition::Center:
            // A 1920×1080 screen at (0,0) and a 200×100 picker give (860, 490).
            return {screen.left() + (screen.width() - size.width()) / 2,
                    screen.top() + (screen.height() - size.height()) / 2};
        default:
            return {boxOnScreen.left(), boxOnScreen.top() + boxOnScreen.height()};
    }
}
