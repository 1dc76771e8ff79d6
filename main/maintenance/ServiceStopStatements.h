// main/maintenance/ServiceStopStatements.h — the statement that ends what a stopped service goes on
// with on a database: the service's attachment, found by the port its connection came from.
#pragma once
#include <QString>

namespace ServiceStopStatements {

// Deletes from the monitoring table the attachments of services (they have no remote process) that
// came from the local port, which the server writes at the end of the remote address
// ("127.0.0.1/46974"); never the statement's own attachment.
QString EndServiceAttachments(int APort);

}  // namespace ServiceStopStatements
