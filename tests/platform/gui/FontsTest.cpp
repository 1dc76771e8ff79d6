// The Windows font names the forms and the preferences carry, drawn with families this machine has.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <QProcess>
#include <QTemporaryDir>

#include "Fonts.h"

namespace {

const char* const kCodeFonts[] = {"Consolas", "Courier New"};

}  // namespace

// Code keeps a fixed pitch, so the columns of DDL line up; the font keeps the name it was given,
// which is what the preferences file gets back.
TEST(Fonts, CodeFontsAreFixedPitch) {
    InstallFontSubstitutes();
    InstallFontSubstitutes();  // a second start changes nothing
    for (const char* name : kCodeFonts) {
        SCOPED_TRACE(name);
        const QFont font(name, 10);
        EXPECT_TRUE(QFontInfo(font).fixedPitch()) << QFontInfo(font).family().toStdString();
        const QFontMetrics metrics(font);
        EXPECT_EQ(metrics.horizontalAdvance("iiiiiiiiii"), metrics.horizontalAdvance("WWWWWWWWWW"));
        EXPECT_EQ(font.family(), name);
    }
}

// The other Windows names draw in the family the desktop's general font draws in, as its name
// resolves; the font keeps the name it was given.
TEST(Fonts, TextFontsDrawInTheDesktopsGeneralFamily) {
    InstallFontSubstitutes();
    const QString general = QFontInfo(QFontDatabase::systemFont(QFontDatabase::GeneralFont)).family();
    for (const char* name : {"Tahoma", "MS Sans Serif", "Verdana"}) {
        SCOPED_TRACE(name);
        const QFont font(name, 9);
        EXPECT_EQ(QFontInfo(font).family(), general);
        EXPECT_EQ(font.family(), name);
    }
}

// The same on a machine whose font configuration knows none of the Windows names (no aliases that
// send "Consolas" to a monospace family): the program is run again under such a configuration.
TEST(Fonts, CodeFontsAreFixedPitchWithoutTheDesktopsAliases) {
    if (qEnvironmentVariableIsSet("QUARVEL_BARE_FONTCONFIG")) GTEST_SKIP() << "already the inner run";
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QFile conf(dir.filePath("fonts.conf"));
    ASSERT_TRUE(conf.open(QIODevice::WriteOnly));
    conf.write(QString("<?xml version=\"1.0\"?>\n<!DOCTYPE fontconfig SYSTEM \"fonts.dtd\">\n"
                       "<fontconfig><dir>/usr/share/fonts</dir><cachedir>%1</cachedir></fontconfig>\n")
                   .arg(dir.filePath("cache"))
                   .toUtf8());
    conf.close();
    QProcess inner;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("FONTCONFIG_FILE", conf.fileName());
    env.insert("QUARVEL_BARE_FONTCONFIG", "1");
    // The inner run is the one case it names, whatever shard of the program this one is.
    env.remove("GTEST_TOTAL_SHARDS");
    env.remove("GTEST_SHARD_INDEX");
    inner.setProcessEnvironment(env);
    inner.setProcessChannelMode(QProcess::MergedChannels);
    inner.start(QCoreApplication::applicationFilePath(), {"--gtest_filter=Fonts.CodeFontsAreFixedPitch"});
    ASSERT_TRUE(inner.waitForFinished(120000));
    const QString output = QString::fromUtf8(inner.readAll());
    EXPECT_EQ(inner.exitCode(), 0) << output.toStdString();
    EXPECT_TRUE(output.contains("[  PASSED  ] 1 test")) << output.toStdString();
}
