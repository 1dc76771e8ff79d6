#include "QuarvelApplication.h"

#include <clocale>

#include "Fonts.h"
#include "FormatSettings.h"
#include "Guarded.h"
#include "ProgramStyle.h"
#include "VersionInfo.h"
#include "uxTranslateVCL.h"

namespace {

constexpr const char* kAllCategories = "LC_ALL";

}  // namespace

TQtLocaleEnvironment::TQtLocaleEnvironment() {
    if (qEnvironmentVariableIsSet(kAllCategories)) FAll = qgetenv(kAllCategories);
    qputenv(kAllCategories, (ProgramLocale().name() + ".UTF-8").toLatin1());
}

void TQtLocaleEnvironment::GiveBack() {
    if (FAll)
        qputenv(kAllCategories, *FAll);
    else
        qunsetenv(kAllCategories);
    // The application object set the C library's locale from the environment it saw.
    std::setlocale(LC_ALL, "");
}

TQuarvelApplication::TQuarvelApplication(int& argc, char** argv) : QApplication(argc, argv) {
    GiveBack();
    QLocale::setDefault(ProgramLocale());
    // Translators need the application object, so the translated texts come right after it.
    InstallVclTranslation();
    FormatSettings() = TFormatSettings::Brazilian();
    InstallFontSubstitutes();  // before any font is resolved: the code fonts stay fixed-pitch
    setFont(ProgramFont());
    setStyle(new TProgramStyle);  // the application owns it
    setApplicationName(VersionInfo::ProductName());
}

bool TQuarvelApplication::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        ShowCaughtException();
        return false;
    }
}
