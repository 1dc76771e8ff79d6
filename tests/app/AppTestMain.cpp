// The program's tests run inside its own application object, on the offscreen platform, on a desktop
// that speaks English: the program speaks Portuguese all the same.
#include <gtest/gtest.h>

#include "AppTestMain.h"
#include "OwnSettingsFolder.h"
#include "QuarvelApplication.h"
#include "TestBed.h"

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("LC_ALL", kDesktopLocale);
    const TOwnSettingsFolder settings;
    TQuarvelApplication app(argc, argv);
    const testbed::TScopedServer server;
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
