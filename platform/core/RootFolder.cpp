#include "RootFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

QString ProgramRootFolder() {
    const QString dataHome = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    return RootFolderFor(QCoreApplication::applicationDirPath(), dataHome + "/Quarvel");
}

QString RootFolderFor(const QString& executableFolder, const QString& fallback) {
    const QFileInfo folder(executableFolder);
    if (folder.isDir() && folder.isWritable()) return folder.absoluteFilePath();
    QDir().mkpath(fallback);  // a folder that cannot be made shows when the first file is written
    return QDir(fallback).absolutePath();
}
