// tests/support/ProgramSources.h — the program's own source files, read for the checks that keep new
// code on the one mechanism of a job (the test program defines QUARVEL_SOURCE_DIR).
#pragma once
#include <QDirIterator>
#include <QFile>
#include <QMap>
#include <QString>
#include <QStringList>

namespace srctree {

// The repository's root, where the build found the sources.
inline const QString kRoot = QStringLiteral(QUARVEL_SOURCE_DIR);
// The folders of the program's layers.
inline const QStringList kProgramFolders = {"app", "platform", "dblib", "components", "foundation", "main", "editors"};

// The file's text; "" when it cannot be read.
inline QString Read(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// The text of every file of the folders whose name matches one of the patterns, by its path from the
// root.
inline QMap<QString, QString> Files(const QStringList& folders = kProgramFolders,
                                    const QStringList& patterns = {"*.cpp", "*.h"}) {
    QMap<QString, QString> files;
    for (const QString& folder : folders)
        for (QDirIterator it(kRoot + "/" + folder, patterns, QDir::Files, QDirIterator::Subdirectories);
             it.hasNext();) {
            const QString path = it.next();
            files.insert(path.mid(kRoot.size() + 1), Read(path));
        }
    return files;
}

}  // namespace srctree
