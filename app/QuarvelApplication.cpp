#include "QuarvelApplication.h"

#include <QFont>

#include "FormatSettings.h"
#include "Guarded.h"
#include "VersionInfo.h"
#include "uxTranslateVCL.h"

TQuarvelApplication::TQuarvelApplication(int& argc, char** argv) : QApplication(argc, argv) {
    // Translators need the application object, so the translated texts come right after it.
    InstallVclTranslation();
    FormatSettings() = TFormatSettings::Brazilian();
    QFont font("Sans Serif", 9);
    font.setStyleHint(QFont::SansSerif);
    setFont(font);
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
