#include <gtest/gtest.h>

#include "Colors.h"

TEST(Colors, ValuesAsStoredInPreferenceFiles) {
    // Stored as decimal integers: BGR for RGB colours, negative for system colours.
    EXPECT_EQ(clBtnFace, -16777201);
    EXPECT_EQ(clWindow, -16777211);
    EXPECT_EQ(clInfoBk, -16777192);
    EXPECT_EQ(clNavy, 0x800000);
    EXPECT_EQ(clRed, 0x0000FF);
    EXPECT_EQ(clCream, 0xF0FBFF);
    EXPECT_EQ(RGB(0x12, 0x34, 0x56), 0x563412);
}

TEST(Colors, ToQColor) {
    struct Case {
        TColor color;
        QColor qt;
    };
    const Case cases[] = {
        {clRed, QColor(255, 0, 0)},
        {clNavy, QColor(0, 0, 128)},
        {clWhite, QColor(255, 255, 255)},
        {clBtnFace, QColor(240, 240, 240)},
        {clWindow, QColor(255, 255, 255)},
        {clWindowText, QColor(0, 0, 0)},
        {clInfoBk, QColor(255, 255, 225)},
        {clHighlight, QColor(0, 120, 215)},
        {RGB(0x41, 0x69, 0xE1), QColor(0x41, 0x69, 0xE1)},
    };
    for (const auto& c : cases) EXPECT_EQ(ColorToQColor(c.color), c.qt) << c.color;
    EXPECT_FALSE(ColorToQColor(clNone).isValid());
    EXPECT_FALSE(ColorToQColor(clDefault).isValid());
}

TEST(Colors, FromQColorAndSystemColoursResolved) {
    EXPECT_EQ(QColorToColor(QColor(0x12, 0x34, 0x56, 0x80)), 0x563412);
    EXPECT_EQ(ColorToRGB(clBtnFace), RGB(0xF0, 0xF0, 0xF0));
    EXPECT_EQ(ColorToRGB(clNavy), clNavy);
    EXPECT_EQ(QColorToColor(ColorToQColor(clBtnShadow)), ColorToRGB(clBtnShadow));
}
