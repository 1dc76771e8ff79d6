#include "Trash.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

bool MoveToTrash(const QString& fileName) {
    if (!QFileInfo::exists(fileName)) return true;
    // Without the user's data folder, Qt puts the trash in the current folder; it must exist first.
    const QString dataHome = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    if (dataHome.isEmpty() || !QDir().mkpath(dataHome)) return false;
    return QFile::moveToTrash(fileName);
}

bool DeleteFilePermanently(const QString& fileName) {
    if (!QFileInfo::exists(fileName) && !QFileInfo(fileName).isSymLink()) return true;
    return QFile::remove(fileName);
}
