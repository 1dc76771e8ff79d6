/*
 * Supplies the two queries the restore check runs: the database's shutdown mode and its inactive
 * index names.
 */
#include "RestoreStatements.h"

namespace RestoreStatements {

QString ShutdownMode() {
    return QStringLiteral("select mon$shutdown_mode from mon$database");
}

QString InactiveIndexes() {
    return QStringLiteral(
        "select trim(rdb$index_name) from rdb$indices where rdb$index_inactive = 1 order by rdb$index_name");
}

}  // namespace RestoreStatements
