// platform/core/Trash.h — removing files: to the desktop's trash, or for good.
#pragma once
#include <QString>

// True when the file is in the trash (or was not there at all); false leaves it where it was,
// for instance on a file system without a trash.
bool MoveToTrash(const QString& fileName);
// Deletes without asking and without the trash; true when the file is gone.
bool DeleteFilePermanently(const QString& fileName);
