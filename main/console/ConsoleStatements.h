// main/console/ConsoleStatements.h — the commit and rollback lines the SQL console writes into its
// scripts (the selects of a picked table and the sorted query are SelectStatements').
#pragma once
#include <QString>

namespace ConsoleStatements {

// The script's own commit and rollback, and the line the "Commit" box appends to a script.
QString CommitWork();
QString RollbackWork();
QString CommitLine();

}  // namespace ConsoleStatements
