// bench/BenchMaintenance.h — the maintenance dialogs on the million-row database and on a large
// database as users have against the tools they stand beside. One function per measurement, so the
// section grows by adding one.
#pragma once

namespace bench {

// Every measurement of the section, in order.
void RunMaintenance(int rows);

// The backup dialog's service run with its verbose log shown, against gbak -se -v writing the same
// log to a file: backup_dialog_ms, backup_dialog_gbak_ms, backup_dialog_ratio (dialog / gbak).
void BenchBackupDialog(int rows);
// The same for the restore dialog restoring that backup into a new database: restore_dialog_ms,
// restore_dialog_gbak_ms, restore_dialog_ratio.
void BenchRestoreDialog(int rows);
// On the large database (EnsureLargeDatabase; large_database_bytes): the statistics dialog against
// fbsvcmgr asking for the same pages (statistics_dialog_ratio_large), the validation dialog's
// simple validation against fbsvcmgr's (validation_dialog_ratio_large), and the backup and restore
// dialogs against gbak with the switches of their default boxes (backup_dialog_ratio_large,
// restore_dialog_ratio_large); each with its dialog's and its peer's medians (…_ms_large).
void BenchLargeDatabase();

}  // namespace bench
