#include "RootFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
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

void ProvideShippedFiles(const QString& executableFolder, const QString& rootFolder, const QStringList& names) {
    const QDir from(executableFolder), to(rootFolder);
    for (const QString& name : names)
        if (!to.exists(name))
            QFile::copy(from.filePath(name), to.filePath(name));  // a missing source shows where it is read
}
