// platform/core/RootFolder.h — the program's root folder, under which it keeps every file of its own.
#pragma once
#include <QString>
#include <QStringList>

// The executable's folder when the program may write there, else the user's data folder
// (~/.local/share/Quarvel), created when missing. Without a trailing "/".
QString ProgramRootFolder();
// The choice itself: executableFolder when it is a folder the program may write in, else
// fallback, created when missing.
QString RootFolderFor(const QString& executableFolder, const QString& fallback);
// Copies into rootFolder each of names it lacks from executableFolder: the files the build puts beside
// the program (name lists, help texts) which a root folder elsewhere does not hold. A file already in
// rootFolder is the user's and stays.
void ProvideShippedFiles(const QString& executableFolder, const QString& rootFolder, const QStringList& names);
