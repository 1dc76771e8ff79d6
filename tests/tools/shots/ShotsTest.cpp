#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QSet>

#include "ShotRegistry.h"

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

// Every registered window of the part builds and draws something.
TEST_P(ShotsPart, EveryShotRenders) {
    const auto& shots = Shots();
    for (size_t i = static_cast<size_t>(GetParam()); i < shots.size(); i += kParts) {
        const TShot& shot = shots[i];
        const QImage image = RenderShot(shot);
        ASSERT_FALSE(image.isNull()) << shot.name.toStdString();
        EXPECT_GT(image.width(), 60) << shot.name.toStdString();
        EXPECT_GT(image.height(), 40) << shot.name.toStdString();
        // Some window was drawn: the picture is not the bare desktop.
        const QRgb desktop = image.pixel(0, 0);
        bool drawn = false;
        for (int y = 0; y < image.height() && !drawn; y += 3)
            for (int x = 0; x < image.width() && !drawn; x += 3) drawn = image.pixel(x, y) != desktop;
        EXPECT_TRUE(drawn) << shot.name.toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(Shots, ShotsPart, ::testing::Range(0, kParts));
