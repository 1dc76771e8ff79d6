// platform/gui/Colors.h — the class library's colour value (as stored in the preference files and
// used by the themes) and its conversion to and from QColor.
#pragma once
#include <QColor>
#include <QtGlobal>

// 0x00BBGGRR for an RGB colour; a negative value (0xFF0000nn) names system colour nn, resolved
// from a fixed table so that stored values give the same colours on every desktop.
using TColor = qint32;

constexpr TColor RGB(int red, int green, int blue) {
    return TColor((red & 0xFF) | ((green & 0xFF) << 8) | ((blue & 0xFF) << 16));
}

constexpr TColor clSystemColor = TColor(0xFF000000);
constexpr TColor clScrollBar = clSystemColor | 0;
constexpr TColor clBackground = clSystemColor | 1;
constexpr TColor clActiveCaption = clSystemColor | 2;
constexpr TColor clInactiveCaption = clSystemColor | 3;
constexpr TColor clMenu = clSystemColor | 4;
constexpr TColor clWindow = clSystemColor | 5;
constexpr TColor clWindowFrame = clSystemColor | 6;
constexpr TColor clMenuText = clSystemColor | 7;
constexpr TColor clWindowText = clSystemColor | 8;
constexpr TColor clCaptionText = clSystemColor | 9;
constexpr TColor clActiveBorder = clSystemColor | 10;
constexpr TColor clInactiveBorder = clSystemColor | 11;
constexpr TColor clAppWorkSpace = clSystemColor | 12;
constexpr TColor clHighlight = clSystemColor | 13;
constexpr TColor clHighlightText = clSystemColor | 14;
constexpr TColor clBtnFace = clSystemColor | 15;
constexpr TColor clBtnShadow = clSystemColor | 16;
constexpr TColor clGrayText = clSystemColor | 17;
constexpr TColor clBtnText = clSystemColor | 18;
constexpr TColor clInactiveCaptionText = clSystemColor | 19;
constexpr TColor clBtnHighlight = clSystemColor | 20;
constexpr TColor cl3DDkShadow = clSystemColor | 21;
constexpr TColor cl3DLight = clSystemColor | 22;
constexpr TColor clInfoText = clSystemColor | 23;
constexpr TColor clInfoBk = clSystemColor | 24;
constexpr TColor clHotLight = clSystemColor | 26;
constexpr TColor clGradientActiveCaption = clSystemColor | 27;
constexpr TColor clGradientInactiveCaption = clSystemColor | 28;
constexpr TColor clMenuHighlight = clSystemColor | 29;
constexpr TColor clMenuBar = clSystemColor | 30;

constexpr TColor clBlack = RGB(0x00, 0x00, 0x00);
constexpr TColor clMaroon = RGB(0x80, 0x00, 0x00);
constexpr TColor clGreen = RGB(0x00, 0x80, 0x00);
constexpr TColor clOlive = RGB(0x80, 0x80, 0x00);
constexpr TColor clNavy = RGB(0x00, 0x00, 0x80);
constexpr TColor clPurple = RGB(0x80, 0x00, 0x80);
constexpr TColor clTeal = RGB(0x00, 0x80, 0x80);
constexpr TColor clGray = RGB(0x80, 0x80, 0x80);
constexpr TColor clSilver = RGB(0xC0, 0xC0, 0xC0);
constexpr TColor clRed = RGB(0xFF, 0x00, 0x00);
constexpr TColor clLime = RGB(0x00, 0xFF, 0x00);
constexpr TColor clYellow = RGB(0xFF, 0xFF, 0x00);
constexpr TColor clBlue = RGB(0x00, 0x00, 0xFF);
constexpr TColor clFuchsia = RGB(0xFF, 0x00, 0xFF);
constexpr TColor clAqua = RGB(0x00, 0xFF, 0xFF);
constexpr TColor clWhite = RGB(0xFF, 0xFF, 0xFF);
constexpr TColor clMoneyGreen = RGB(0xC0, 0xDC, 0xC0);
constexpr TColor clSkyBlue = RGB(0xA6, 0xCA, 0xF0);
constexpr TColor clCream = RGB(0xFF, 0xFB, 0xF0);
constexpr TColor clMedGray = RGB(0xA4, 0xA0, 0xA0);

// No colour (transparent) and the control's own default.
constexpr TColor clNone = TColor(0x1FFFFFFF);
constexpr TColor clDefault = TColor(0x20000000);

// The RGB value of a colour: system colours from the fixed table; others unchanged.
TColor ColorToRGB(TColor color);
// clNone and clDefault give an invalid QColor: "leave it as it is".
QColor ColorToQColor(TColor color);
// Alpha is dropped: the class library's colours are opaque.
TColor QColorToColor(const QColor& color);

// How well one colour reads on the other: 1 (the same) to 21 (black and white), relative luminance
// as the web's accessibility rules measure it.
double ContrastRatio(TColor a, TColor b);

// The text colour to draw on a background: `text` itself when it reads there (a contrast ratio of
// at least 3:1, relative luminance as the web's accessibility rules measure it), else black or white,
// whichever reads better. clNone and clDefault are left as they are.
TColor ReadableTextOn(TColor text, TColor background);
