// main/maintenance/ReplacedFiles.h — a backup file or a database that a run writes over, on this
// machine: the run writes a new file under a temporary name beside it, and the new file takes the
// old one's place only once it is whole, so a run that fails (a full disk, a server killed) leaves
// the old file as it was.
#pragma once
#include <QString>

namespace ReplacedFiles {

// This process can put a new file in the place of path: its folder is there and may be written, a
// file there may be renamed over (not another user's in a folder that forbids it, not a link), and a
// database there may be read, to see whether an engine has it open.
bool CanReplace(const QString& path, bool database);
// A name beside path that no file has: path + ".tmp-" + six letters and digits.
QString TemporaryBeside(const QString& path);
// An engine (the server, or an embedded one) has the database file open: it holds the file's lock
// for as long as it has the file open.
bool InUse(const QString& path);
// Renames temporary over target; a database only while no engine has the target open, with its lock
// held meanwhile so none opens it then. "" when done, else why not, in the program's words (the
// temporary file stays).
QString PutInPlace(const QString& temporary, const QString& target, bool database);

}  // namespace ReplacedFiles
