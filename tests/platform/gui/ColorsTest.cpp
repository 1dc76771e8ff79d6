/*
 * Checks the TColor values stored in preference files, their conversion to and from QColor with
 * system colours resolved to fixed RGB values, and the choice of a text colour that reads on a
 * background.
 */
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
    // RGB puts red in the lowest byte, so 0x12, 0x34, 0x56 gives 0x563412.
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
    // clNone and clDefault give an invalid QColor, not any real colour.
    EXPECT_FALSE(ColorToQColor(clNone).isValid());
    EXPECT_FALSE(ColorToQColor(clDefault).isValid());
}

TEST(Colors, FromQColorAndSystemColoursResolved) {
    // The alpha channel is dropped on the way back.
    EXPECT_EQ(QColorToColor(QColor(0x12, 0x34, 0x56, 0x80)), 0x563412);
    // A system colour resolves to the RGB value it draws as, while a plain RGB colour comes back
    // unchanged.
    EXPECT_EQ(ColorToRGB(clBtnFace), RGB(0xF0, 0xF0, 0xF0));
    EXPECT_EQ(ColorToRGB(clNavy), clNavy);
    EXPECT_EQ(QColorToColor(ColorToQColor(clBtnShadow)), ColorToRGB(clBtnShadow));
}

// A text colour stays where it reads on its background; elsewhere black or white takes its place.
TEST(Colors, ReadableTextOn) {
    struct Case {
        const char* what;
        TColor text, background, readable;
    };
    // Yellow on white gives way to black, but navy on light yellow keeps navy because it reads
    // there.
    const Case cases[] = {
        {"black on white", clBlack, clWhite, clBlack},
        {"white on dark grey", clWhite, RGB(0x48, 0x48, 0x48), clWhite},
        {"white on light grey", clWhite, RGB(0xB1, 0xBB, 0xC5), clBlack},
        {"maroon on royal blue", clMaroon, RGB(0x41, 0x69, 0xE1), clWhite},
        {"navy on light yellow", clNavy, clInfoBk, clNavy},
        {"yellow on white", clYellow, clWhite, clBlack},
        {"no colour", clNone, clWhite, clNone},
        {"on no colour", clWhite, clNone, clWhite},
    };
    for (const Case& c : cases) EXPECT_EQ(ReadableTextOn(c.text, c.background), c.readable) << c.what;
}
