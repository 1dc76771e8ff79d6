// The style's icons of its standard glyphs as the forms take them: each image read when first drawn,
// and every drawing the same as the style's own icon makes.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDataStream>
#include <QImage>
#include <QPainter>
#include <QStyle>
#include <algorithm>
#include <vector>

#include "ProgramStyle.h"
#include "StandardIcon.h"

namespace {

const int kSides[] = {8, 12, 16, 20, 22, 24, 28, 32, 40, 48, 64, 100, 128, 200};
const QIcon::Mode kModes[] = {QIcon::Normal, QIcon::Disabled, QIcon::Active, QIcon::Selected};

// The icon painted centred in a square of that side, at that device pixel ratio.
QImage Painted(const QIcon& icon, int side, qreal ratio, QIcon::Mode mode) {
    QImage image(QSize(side + 6, side + 6) * ratio, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    icon.paint(&painter, QRect(3, 3, side, side), Qt::AlignCenter, mode);
    return image;
}

// The name of the engine behind an icon, as the icon writes it to a stream.
QString EngineKey(const QIcon& icon) {
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out << icon;
    QDataStream in(bytes);
    QString key;
    in >> key;
    return key;
}

}  // namespace

// Each glyph whose images are read when drawn, under Qt's own style and under the program's (a proxy
// of it), at sizes between and beyond its images, in every mode, as a pixmap and painted: what the
// style's own icon gives, to the pixel. The sizes are asked from the smallest up for one glyph and
// from the largest down for the next, so the images come into the icon in either order.
TEST(StandardIcon, EachGlyphDrawsWhatTheStylesOwnIconDraws) {
    TProgramStyle program;
    ASSERT_FALSE(GlyphsReadWhenDrawn().isEmpty());
    for (QStyle* style : {QApplication::style(), static_cast<QStyle*>(&program)}) {
        const std::string styleName = style == &program ? "program style" : "application style";
        bool downwards = false;
        for (const QStyle::StandardPixmap glyph : GlyphsReadWhenDrawn()) {
            std::vector<int> sides(std::begin(kSides), std::end(kSides));
            if ((downwards = !downwards)) std::reverse(sides.begin(), sides.end());
            const QIcon ours = StandardIcon(*style, glyph);
            const QIcon theirs = style->standardIcon(glyph);
            const std::string name = styleName + ", glyph " + std::to_string(int(glyph));
            ASSERT_FALSE(ours.isNull()) << name;
            EXPECT_EQ(ours.availableSizes(), theirs.availableSizes()) << name;
            for (const int side : sides) {
                const QSize size(side, side);
                const std::string at = name + " at " + std::to_string(side);
                EXPECT_EQ(ours.actualSize(size), theirs.actualSize(size)) << at;
                for (const QIcon::Mode mode : kModes) {
                    EXPECT_EQ(ours.pixmap(size, mode).toImage(), theirs.pixmap(size, mode).toImage())
                        << at << " mode " << mode;
                    for (const qreal ratio : {1.0, 2.0})
                        EXPECT_EQ(Painted(ours, side, ratio, mode), Painted(theirs, side, ratio, mode))
                            << at << " painted, mode " << mode << ", ratio " << ratio;
                }
            }
        }
    }
}

// Under Qt's own style and under the program's, each of those glyphs is an icon of its own that has
// read no image yet, not the style's icon, which reads them all when made.
TEST(StandardIcon, EachGlyphReadsNoImageUntilDrawn) {
    TProgramStyle program;
    for (QStyle* style : {QApplication::style(), static_cast<QStyle*>(&program)})
        for (const QStyle::StandardPixmap glyph : GlyphsReadWhenDrawn())
            EXPECT_NE(EngineKey(StandardIcon(*style, glyph)), EngineKey(style->standardIcon(glyph)))
                << (style == &program ? "program style" : "application style") << ", glyph " << int(glyph);
}

// The icon is kept with the style: every control of the glyph shares the images read.
TEST(StandardIcon, IsKeptWithTheStyle) {
    QStyle& style = *QApplication::style();
    for (const QStyle::StandardPixmap glyph : {QStyle::SP_DialogOpenButton, QStyle::SP_DialogApplyButton})
        EXPECT_EQ(StandardIcon(style, glyph).cacheKey(), StandardIcon(style, glyph).cacheKey()) << int(glyph);
}
