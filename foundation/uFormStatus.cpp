/*
 * Keeps each form's on-screen placement in an ini file named after the form, inside the given
 * folder. Loading reads back what saving wrote: the "Maximized" flag first, and only when that
 * flag is off the four bounds, each falling back to the form's current value. Saving always writes
 * the flag but skips the bounds for a maximized form, so the last normal bounds stay in the file
 * for the next restore. All three functions return true whatever happens.
 */
#include "uFormStatus.h"

#include <QFileInfo>
#include <QWidget>

#include "IniFile.h"
#include "ztFuncs.h"

namespace {

const QString kSection = QStringLiteral("FormStatus");

QString StatusFileName(const QString& folder, const QWidget& form) {
    return IncludeBackslash(folder) + form.objectName() + ".txt";
}

}  // namespace

bool LoadFormStatus(const QString& folder, QWidget& form, bool defaultMaximized) {
    const TIniFile ini(StatusFileName(folder, form));
    // Without the file nothing is restored, and defaultMaximized is not applied either: the form
    // keeps the geometry it already has.
    if (!QFileInfo::exists(ini.FileName())) return true;
    if (ini.ReadBool(kSection, "Maximized", defaultMaximized)) {
        form.setWindowState(form.windowState() | Qt::WindowMaximized);
        return true;
    }
    QRect bounds = form.geometry();
    bounds.moveLeft(ini.ReadInteger(kSection, "Left", bounds.left()));
    bounds.moveTop(ini.ReadInteger(kSection, "Top", bounds.top()));
    bounds.setWidth(ini.ReadInteger(kSection, "Width", bounds.width()));
    bounds.setHeight(ini.ReadInteger(kSection, "Height", bounds.height()));
    form.setGeometry(bounds);
    return true;
}

// Write errors raised as EIniFileException are swallowed, so a read-only profile folder still lets
// the form close normally.
bool SaveFormStatus(const QString& folder, const QWidget& form) {
    TIniFile ini(StatusFileName(folder, form));
    try {
        ini.WriteString(kSection, "Maximized", form.isMaximized() ? "1" : "0");
        if (!form.isMaximized()) {
            const QRect bounds = form.geometry();
            ini.WriteInteger(kSection, "Left", bounds.left());
            ini.WriteInteger(kSection, "Top", bounds.top());
            ini.WriteInteger(kSection, "Width", bounds.width());
            ini.WriteInteger(kSection, "Height", bounds.height());
        }
    } catch (const EIniFileException&) {
        // A placement that cannot be kept is not worth troubling the user about.
    }
    return true;
}

bool DeleteProfileFiles(const QString& folder, const QString& mask, const QString& rootFolder) {
    DeleteFilesByMask(folder, mask, rootFolder);
    return true;
}
