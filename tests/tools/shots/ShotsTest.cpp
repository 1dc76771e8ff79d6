#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QSet>

#include "ShotRegistry.h"

// Every registered window builds and draws something under a name that makes a file name.
TEST(Shots, EveryShotRendersUnderItsOwnName) {
    ASSERT_FALSE(Shots().empty());
    QSet<QString> names;
    const QRegularExpression fileName("^[A-Za-z0-9][A-Za-z0-9_-]*$");
    for (const TShot& shot : Shots()) {
        EXPECT_TRUE(fileName.match(shot.name).hasMatch()) << shot.name.toStdString();
        EXPECT_FALSE(names.contains(shot.name)) << shot.name.toStdString();
        names.insert(shot.name);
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
