// platform/core/RootFolder.h — the program's root folder, under which it keeps every file of its own.
#pragma once
#include <QString>

// The executable's folder when the program may write there, else the user's data folder
// (~/.local/share/Quarvel), created when missing. Without a trailing "/".
QString ProgramRootFolder();
// The choice itself: executableFolder when it is a folder the program may write in, else
// fallback, created when missing.
QString RootFolderFor(const QString& executableFolder, const QString& fallback);
