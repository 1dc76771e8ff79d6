/*
 * Supplies the fixed SQL lines that the console runs to end its transaction and appends to
 * scripts.
 */
#include "ConsoleStatements.h"

namespace ConsoleStatements {

QString CommitWork() {
    return QStringLiteral("Commit Work");
}

QString RollbackWork() {
    return QStringLiteral("Rollback Work");
}

QString CommitLine() {
    return QStringLiteral(";Commit Work;");
}

}  // namespace ConsoleStatements
