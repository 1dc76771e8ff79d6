// bench/BenchServices.h — backup and restore of the million-row database: the service components
// against gbak through the services manager and gbak over the remote protocol.
#pragma once

namespace bench {

// Backs up the database of `rows` rows and restores it to a new file, each with verbose output
// read line by line to the end, through the backup and restore services, through
// gbak -se localhost:service_mgr and through gbak over localhost; prints backup_service_ms,
// backup_gbak_se_ms, backup_gbak_remote_ms, backup_ratio (service / gbak -se) and the same four
// for restore_. Each figure is the median of three rounds that run every way in turn.
void RunServices(int rows);

}  // namespace bench
