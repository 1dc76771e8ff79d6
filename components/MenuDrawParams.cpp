/*
 * Works out how one menu item is painted from its state and the menu colours. The rectangle splits
 * into a 20-pixel icon column (on the right when mirrored) and the caption area. Fills are queued
 * in paint order, then the check mark, the image spot and either the separator line or the text
 * box are placed.
 */
#include "MenuDrawParams.h"

namespace {

// Left, top, right and bottom with the right and bottom edges outside, as the class library's
// rectangles are.
QRect Edges(int left, int top, int right, int bottom) {
    return QRect(QPoint(left, top), QSize(right - left, bottom - top));
}

// Half of n, a half rounded to the even neighbour.
int HalfToEven(int n) {
    const int half = n / 2;
    // For 7 the half 3 is odd and becomes 4; for 5 the half 2 stays; an even n halves exactly.
    return n % 2 != 0 && half % 2 != 0 ? half + 1 : half;
}

}  // namespace

TMenuDrawParams MenuItemDrawParams(const TMenuColors& colors, const TMenuItemState& item) {
    constexpr int icon = TMenuDrawParams::IconColumnWidth;
    TMenuDrawParams d;
    const QRect& r = item.rect;
    const int left = r.left(), top = r.top(), right = r.left() + r.width(), bottom = r.top() + r.height();
    d.iconColumn = item.mirrored ? Edges(right - icon, top, right, bottom) : Edges(left, top, left + icon, bottom);
    d.captionArea = item.mirrored ? Edges(left, top, right - icon, bottom) : Edges(left + icon, top, right, bottom);

    d.fills.push_back({d.captionArea, colors.BackColor});
    // A bar item's icon-colour fill, queued after the caption fill, covers its whole rectangle;
    // without an image its caption area becomes the whole rectangle too.
    if (item.menuBarItem) {
        d.fills.push_back({r, colors.IconBackColor});
        if (!item.hasImage) d.captionArea = r;
    }
    d.fills.push_back({d.iconColumn, colors.IconBackColor});

    d.fontColor = item.enabled ? colors.FontColor : colors.DisabledFontColor;
    if (item.selected) {
        d.fills.push_back({d.captionArea, colors.SelectedBackColor});
        d.outline = true;
        d.outlineColor = colors.SelectedFontColor;
        if (item.enabled) d.fontColor = colors.SelectedFontColor;
    }

    const QRect& g = d.iconColumn;
    if (item.checked) {
        d.checkMark = true;
        d.checkTile = item.hasImage;
        d.checkOutlineColor = colors.CheckedColor;
        d.checkFillColor = colors.CheckedSignColor;
        if (item.hasImage) {
            d.checkFrame = g;
            d.checkFill = g;
        } else {
            // For a 20 × 22 column the frame is 10 × 12 and the fill 6 × 8.
            d.checkFrame = g.adjusted(5, 5, -5, -5);
            d.checkFill = g.adjusted(7, 7, -7, -7);
        }
    }
    d.imageAt = QPoint(g.left() + 2, g.top() + 1);

    if (item.separator) {
        d.separatorLine = true;
        d.separatorColor = colors.SeparatorColor;
        const int y = d.captionArea.top() + HalfToEven(d.captionArea.height());
        d.lineFrom = QPoint(left + 10, y);
        d.lineTo = QPoint(right - 2, y);
        // A separator returns here, so its text box stays empty.
        return d;
    }
    d.textRect = d.captionArea.adjusted(2, 2, 0, 0);
    d.alignRight = item.mirrored;
    d.bold = item.isDefault;
    return d;
}
