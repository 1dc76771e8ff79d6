// The windows are drawn and read as the program shows them: under its own application object (its
// language, font, formats and translated texts), on the offscreen platform, with the recorder of
// Qt's untranslated texts asked before the program's translators.
#include <gtest/gtest.h>

#include "FormatSettings.h"
#include "OwnSettingsFolder.h"
#include "PxoSQLMonitor.h"
#include "QuarvelApplication.h"
#include "TestBed.h"
#include "WindowSweep.h"

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    const TOwnSettingsFolder settings;
    TQuarvelApplication app(argc, argv);
    const testbed::TScopedServer server;
    QCoreApplication::installTranslator(&UntranslatedTexts());
    const TScopedHook<QString> channel(SQLMonitorChannelPrefixHook(),
                                       QString("PXO.SQL.MONITOR.%1.").arg(QCoreApplication::applicationPid()));
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
