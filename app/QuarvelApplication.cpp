#include "QuarvelApplication.h"

#include "Fonts.h"
#include "FormatSettings.h"
#include "Guarded.h"
#include "VersionInfo.h"
#include "uxTranslateVCL.h"

TQuarvelApplication::TQuarvelApplication(int& argc, char** argv) : QApplication(argc, argv) {
    // Translators need the application object, so the translated texts come right after it.
    InstallVclTranslation();
    FormatSettings() = TFormatSettings::Brazilian();
    InstallFontSubstitutes();  // before any font is resolved: the code fonts stay fixed-pitch
    setFont(ProgramFont());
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
