#include "Colors.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace {

// The desktop's default system colours, indexed by system colour number.
constexpr std::array<TColor, 31> kSystemColors = {
    RGB(0xC8, 0xC8, 0xC8),  // scroll bar
    RGB(0x00, 0x00, 0x00),  // background
    RGB(0x99, 0xB4, 0xD1),  // active caption
    RGB(0xBF, 0xCD, 0xDB),  // inactive caption
    RGB(0xF0, 0xF0, 0xF0),  // menu
    RGB(0xFF, 0xFF, 0xFF),  // window
    RGB(0x64, 0x64, 0x64),  // window frame
    RGB(0x00, 0x00, 0x00),  // menu text
    RGB(0x00, 0x00, 0x00),  // window text
    RGB(0x00, 0x00, 0x00),  // caption text
    RGB(0xB4, 0xB4, 0xB4),  // active border
    RGB(0xF4, 0xF7, 0xFC),  // inactive border
    RGB(0xAB, 0xAB, 0xAB),  // application work space
    RGB(0x00, 0x78, 0xD7),  // highlight
    RGB(0xFF, 0xFF, 0xFF),  // highlight text
    RGB(0xF0, 0xF0, 0xF0),  // button face
    RGB(0xA0, 0xA0, 0xA0),  // button shadow
    RGB(0x6D, 0x6D, 0x6D),  // grey text
    RGB(0x00, 0x00, 0x00),  // button text
    RGB(0x00, 0x00, 0x00),  // inactive caption text
    RGB(0xFF, 0xFF, 0xFF),  // button highlight
    RGB(0x69, 0x69, 0x69),  // 3-D dark shadow
    RGB(0xE3, 0xE3, 0xE3),  // 3-D light
    RGB(0x00, 0x00, 0x00),  // info text
    RGB(0xFF, 0xFF, 0xE1),  // info background
    RGB(0x00, 0x00, 0x00),  // (unused number)
    RGB(0x00, 0x66, 0xCC),  // hot light
    RGB(0xB9, 0xD1, 0xEA),  // gradient active caption
    RGB(0xD7, 0xE4, 0xF2),  // gradient inactive caption
    RGB(0x33, 0x99, 0xFF),  // menu highlight
    RGB(0xF0, 0xF0, 0xF0),  // menu bar
};

}  // namespace

TColor ColorToRGB(TColor color) {
    if (color >= 0) return color;
    const auto index = static_cast<std::size_t>(color & 0xFF);
    return index < kSystemColors.size() ? kSystemColors[index] : clBlack;
}

QColor ColorToQColor(TColor color) {
    if (color == clNone || color == clDefault) return {};
    const TColor rgb = ColorToRGB(color);
    return QColor(rgb & 0xFF, (rgb >> 8) & 0xFF, (rgb >> 16) & 0xFF);
}

TColor QColorToColor(const QColor& color) {
    return RGB(color.red(), color.green(), color.blue());
}

namespace {

double RelativeLuminance(TColor color) {
    const QColor c = ColorToQColor(color);
    const auto channel = [](int value) {
        const double v = value / 255.0;
        return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(c.red()) + 0.7152 * channel(c.green()) + 0.0722 * channel(c.blue());
}

}  // namespace

double ContrastRatio(TColor a, TColor b) {
    const double la = RelativeLuminance(a), lb = RelativeLuminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

TColor ReadableTextOn(TColor text, TColor background) {
    constexpr double kReadable = 3.0;
    if (!ColorToQColor(text).isValid() || !ColorToQColor(background).isValid()) return text;
    if (ContrastRatio(text, background) >= kReadable) return text;
    return ContrastRatio(clBlack, background) >= ContrastRatio(clWhite, background) ? clBlack : clWhite;
}
