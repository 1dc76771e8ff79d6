/*
 * Checks the layout worked out for drawing one menu item, with no painting involved.
 * MenuItemDrawParams takes a set of colours and an item's rectangle and flags. It returns the icon
 * column and caption area, the fills in the order they are painted, the font colour and outline,
 * the check mark geometry and the separator line. Each test builds an item with the Item helper,
 * flips flags, and compares rectangles, points and colours.
 */
#include <gtest/gtest.h>

#include "MenuDrawParams.h"

namespace {

// Only the rectangle is set; all other state keeps its defaults, so the item is plain and enabled.
TMenuItemState Item(const QRect& rect) {
    TMenuItemState item;
    item.rect = rect;
    return item;
}

}  // namespace

TEST(MenuDrawParams, ColumnsFillsAndText) {
    const TMenuColors colors;
    // For a 150 by 22 item at y 30, the icon column is the left 20 pixels and the caption takes
    // the remaining 130. The text is inset 2 pixels from the caption's left and top, giving
    // (22,32,128,20), and the image sits at (2,31).
    const TMenuDrawParams d = MenuItemDrawParams(colors, Item(QRect(0, 30, 150, 22)));
    EXPECT_EQ(d.iconColumn, QRect(0, 30, 20, 22));
    EXPECT_EQ(d.captionArea, QRect(20, 30, 130, 22));
    // The caption background is painted first and the icon column over it.
    ASSERT_EQ(d.fills.size(), 2u);
    EXPECT_EQ(d.fills[0].rect, d.captionArea);
    EXPECT_EQ(d.fills[0].color, colors.BackColor);
    EXPECT_EQ(d.fills[1].rect, d.iconColumn);
    EXPECT_EQ(d.fills[1].color, colors.IconBackColor);
    EXPECT_EQ(d.fontColor, clBlack);
    EXPECT_FALSE(d.outline);
    EXPECT_FALSE(d.checkMark);
    EXPECT_EQ(d.textRect, QRect(22, 32, 128, 20));
    EXPECT_EQ(d.imageAt, QPoint(2, 31));

    TMenuItemState mirrored = Item(QRect(0, 30, 150, 22));
    mirrored.mirrored = true;
    const TMenuDrawParams m = MenuItemDrawParams(colors, mirrored);
    // Mirroring moves the 20-pixel icon column to the right edge, at 150 - 20 = 130, and the
    // caption to the left.
    EXPECT_EQ(m.iconColumn, QRect(130, 30, 20, 22));
    EXPECT_EQ(m.captionArea, QRect(0, 30, 130, 22));
    EXPECT_TRUE(m.alignRight);
}

TEST(MenuDrawParams, SelectionAndDisabledItems) {
    const TMenuColors colors;
    struct Case {
        bool selected, enabled;
        TColor font;
    };
    // A disabled item keeps the disabled font colour either way, while the outline still follows
    // selection.
    const Case cases[] = {
        {false, true, colors.FontColor},
        {true, true, colors.SelectedFontColor},
        {false, false, colors.DisabledFontColor},
        {true, false, colors.DisabledFontColor},  // disabled stays grey when selected
    };
    for (const Case& c : cases) {
        TMenuItemState item = Item(QRect(0, 0, 120, 20));
        item.selected = c.selected;
        item.enabled = c.enabled;
        const TMenuDrawParams d = MenuItemDrawParams(colors, item);
        EXPECT_EQ(d.fontColor, c.font) << c.selected << c.enabled;
        EXPECT_EQ(d.outline, c.selected);
        if (c.selected) {
            // The highlight is the last fill, painted over the caption area.
            EXPECT_EQ(d.fills.back().rect, d.captionArea);
            EXPECT_EQ(d.fills.back().color, colors.SelectedBackColor);
            EXPECT_EQ(d.outlineColor, colors.SelectedFontColor);
        }
    }
}

TEST(MenuDrawParams, MenuBarItemsCheckMarksAndSeparators) {
    const TMenuColors colors;
    TMenuItemState top = Item(QRect(40, 0, 60, 20));
    top.menuBarItem = true;
    top.selected = true;
    TMenuDrawParams d = MenuItemDrawParams(colors, top);
    EXPECT_EQ(d.captionArea, top.rect);  // no image: the whole item is caption and highlight
    EXPECT_EQ(d.fills[1].rect, top.rect);
    EXPECT_EQ(d.fills[1].color, colors.IconBackColor);
    EXPECT_EQ(d.fills.back().rect, top.rect);
    top.hasImage = true;
    // With an image, a menu bar item keeps a 20-pixel icon column at its left, so the caption
    // starts at 40 + 20 = 60 and is 40 wide.
    EXPECT_EQ(MenuItemDrawParams(colors, top).captionArea, QRect(60, 0, 40, 20));

    TMenuItemState checked = Item(QRect(0, 0, 120, 22));
    checked.checked = true;
    d = MenuItemDrawParams(colors, checked);
    EXPECT_TRUE(d.checkMark);
    EXPECT_FALSE(d.checkTile);
    // The frame is inset 5 pixels from a 120 by 22 item at the origin, and the fill is 2 pixels
    // further in.
    EXPECT_EQ(d.checkFrame, QRect(5, 5, 10, 12));
    EXPECT_EQ(d.checkFill, QRect(7, 7, 6, 8));
    EXPECT_EQ(d.checkOutlineColor, colors.CheckedColor);
    EXPECT_EQ(d.checkFillColor, colors.CheckedSignColor);
    checked.hasImage = true;
    d = MenuItemDrawParams(colors, checked);
    // With an image, the check is drawn as a tile over the whole icon column instead of a small
    // box.
    EXPECT_TRUE(d.checkTile);
    EXPECT_EQ(d.checkFrame, d.iconColumn);

    // The line's height: half of the area, a half rounded to even (10,5 → 10, 11,5 → 12).
    const std::pair<int, int> separators[] = {{21, 10}, {23, 12}, {9, 4}, {8, 4}};
    for (const auto& [height, y] : separators) {
        TMenuItemState separator = Item(QRect(0, 100, 120, height));
        separator.separator = true;
        d = MenuItemDrawParams(colors, separator);
        EXPECT_TRUE(d.separatorLine);
        EXPECT_EQ(d.lineFrom, QPoint(10, 100 + y)) << height;
        EXPECT_EQ(d.lineTo, QPoint(118, 100 + y)) << height;
        EXPECT_EQ(d.separatorColor, colors.SeparatorColor);
        // A separator has a null text rectangle, so no caption is drawn on it.
        EXPECT_TRUE(d.textRect.isNull());
    }
}
