// main/maintenance/RestoreStatements.h — what the restore dialog reads from the database it
// restored, to tell a restore that left it in maintenance from one that succeeded.
#pragma once
#include <QString>

namespace RestoreStatements {

// The database's shutdown state: one row, 0 when it is online.
QString ShutdownMode();
// The names, trimmed, of the indexes left inactive, in name order.
QString InactiveIndexes();

}  // namespace RestoreStatements
