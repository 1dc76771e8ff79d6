/*
 * Builds the statement that deletes user attachments with no remote process and whose address ends
 * in the given port.
 */
#include "ServiceStopStatements.h"

namespace ServiceStopStatements {

QString EndServiceAttachments(int APort) {
    return QStringLiteral(
               "delete from mon$attachments where mon$attachment_id <> current_connection and mon$system_flag = 0 "
               "and mon$remote_pid is null and mon$remote_address like '%/%1'")
        .arg(APort);
}

}  // namespace ServiceStopStatements
