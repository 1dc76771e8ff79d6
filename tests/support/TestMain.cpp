// Every test program runs inside one QApplication on the offscreen platform, with
// $QUARVEL_TEST_DATA naming the folder of fixture files, Qt's settings in a folder of its own, and
// the test bed's server.
#include <gtest/gtest.h>

#include <QApplication>

#include "FormatSettings.h"
#include "OwnSettingsFolder.h"
#include "PxoSQLMonitor.h"
#include "TestBed.h"

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    if (qEnvironmentVariableIsEmpty("QUARVEL_TEST_DATA")) qputenv("QUARVEL_TEST_DATA", QUARVEL_TEST_DATA_DIR);
    const TOwnSettingsFolder settings;
    QApplication app(argc, argv);
    const testbed::TScopedServer server;
    FormatSettings() = TFormatSettings::Brazilian();  // pinned: display texts are Brazilian
    // Test programs run side by side: each traces through a channel of its own.
    const TScopedHook<QString> channel(SQLMonitorChannelPrefixHook(),
                                       QString("PXO.SQL.MONITOR.%1.").arg(QCoreApplication::applicationPid()));
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
