#include <gtest/gtest.h>

#include <QApplication>
#include <QRegularExpression>
#include <QSet>
#include <iostream>
#include <memory>

#include "ShotPalette.h"
#include "ShotRegistry.h"
#include "WaysOut.h"
#include "WindowSweep.h"

namespace {

// The windows are drawn in this many parts, one test each, so ctest spreads them over its shards
// (tests/CMakeLists.txt gives this program as many).
constexpr int kParts = 6;

class ShotsPart : public ::testing::TestWithParam<int> {};

}  // namespace

// Every registered window has a name of its own that makes a file name.
TEST(Shots, EveryShotHasItsOwnFileName) {
    ASSERT_FALSE(Shots().empty());
    QSet<QString> names;
    const QRegularExpression fileName("^[A-Za-z0-9][A-Za-z0-9_-]*$");
    for (const TShot& shot : Shots()) {
        EXPECT_TRUE(fileName.match(shot.name).hasMatch()) << shot.name.toStdString();
        EXPECT_FALSE(names.contains(shot.name)) << shot.name.toStdString();
        names.insert(shot.name);
    }
}

// Every registered window of the part builds and draws something, and what a user reads on it is
// whole and Portuguese: no column title is wider than its column, no row cuts an item's accents, every
// text control's right click offers "Copiar", and no text of Qt's own is left untranslated. Then,
// with text typed into every box and every check box ticked, each way out it offers keeps the work
// or asks first (WaysOut.h): the window is built once for both.
TEST_P(ShotsPart, EveryShotRendersWholeInPortugueseAndKeepsTheWorkOnEveryWayOut) {
    const auto& shots = Shots();
    QStringList alike;
    int rows = 0, ways = 0;
    for (std::size_t i = static_cast<std::size_t>(GetParam()); i < shots.size(); i += kParts) {
        const TShot& shot = shots[i];
        const std::string name = shot.name.toStdString();
        QStringList cut, clipped, menus;
        UntranslatedTexts().Take();
        const std::unique_ptr<QWidget> window = ShowShot(shot);
        const bool menuShown = QApplication::activePopupWidget() != nullptr;
        const QImage image = Picture(*window, [&](const std::vector<QWidget*>& shown) {
            cut = CutTitles(shown);
            clipped = ClippedItems(shown);
            menus = MenusWithoutCopiar(shown);
        });
        ASSERT_FALSE(image.isNull()) << name;
        EXPECT_GT(image.width(), 60) << name;
        EXPECT_GT(image.height(), 40) << name;
        // Some window was drawn: the picture is not the bare desktop.
        const QRgb desktop = image.pixel(0, 0);
        bool drawn = false;
        for (int y = 0; y < image.height() && !drawn; y += 3)
            for (int x = 0; x < image.width() && !drawn; x += 3) drawn = image.pixel(x, y) != desktop;
        EXPECT_TRUE(drawn) << name;
        const QStringList untranslated = UntranslatedTexts().Take();
        for (const auto& [what, found] : {std::pair("cut titles", cut), std::pair("clipped items", clipped),
                                          std::pair("menus", menus), std::pair("untranslated", untranslated)})
            EXPECT_TRUE(found.isEmpty()) << name << ", " << what << ":\n  " << found.join("\n  ").toStdString();

        const TWaysOutRow row = TakeEveryWayOut(*window, menuShown, alike);
        EXPECT_TRUE(row.failures.isEmpty()) << name << ", ways out:\n  " << row.failures.join("\n  ").toStdString();
        rows += row.skipped.isEmpty() ? 1 : 0;
        ways += row.ways;
        HideOthers(*window);
    }
    std::cout << "[ ways out ] part " << GetParam() << ": " << rows << " rows, " << ways << " ways\n";
}

INSTANTIATE_TEST_SUITE_P(Shots, ShotsPart, ::testing::Range(0, kParts));

// A window's own colours survive the palette exactly, however many shades its smoothed text has:
// the white ground, the zebra row next to it and a red label of three pixels, beside 768 near-grey
// shades of four pixels each; every shade ends near itself.
TEST(Shots, PaletteKeepsAWindowsOwnColoursBesideManyShades) {
    const QRgb white = qRgb(255, 255, 255), zebra = qRgb(240, 248, 255), red = qRgb(255, 0, 0);
    const auto shade = [](int x, int y) {
        const int kind = y / 4;  // three shades a column
        return qRgb(x, kind == 1 ? x ^ 1 : x, kind == 2 ? x ^ 1 : x);
    };
    QImage picture(256, 40, QImage::Format_RGB32);
    picture.fill(white);
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 256; ++x) picture.setPixel(x, y, shade(x, y));
    for (int y = 12; y < 30; ++y)
        for (int x = 0; x < 256; ++x) picture.setPixel(x, y, zebra);
    for (int x = 10; x < 13; ++x) picture.setPixel(x, 35, red);

    const QImage written = WithPalette(picture);
    ASSERT_EQ(written.format(), QImage::Format_Indexed8);
    ASSERT_EQ(written.size(), picture.size());
    EXPECT_EQ(written.pixel(0, 39), white);
    EXPECT_EQ(written.pixel(100, 20), zebra);
    EXPECT_EQ(written.pixel(11, 35), red);
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 256; ++x) {
            const QRgb is = written.pixel(x, y);
            ASSERT_LE(std::abs(qRed(is) - x) + std::abs(qGreen(is) - x) + std::abs(qBlue(is) - x), 24) << x << "," << y;
        }
}
