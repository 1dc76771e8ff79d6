// bench/BenchStatistics.h — the statistics dialog on a large schema, against fbstat alone.
#pragma once
#include <QString>

namespace bench {

// On the schema database of the startup section (500 tables, through the loopback server): prints
// statistics_dialog_ms, the statistics dialog's service run with its defaults from "Executar" until
// its tables of tables and indices are filled (the log shown line by line, a count query per
// table); statistics_fbstat_ms, "fbstat -d -i" alone writing to nowhere; and
// statistics_dialog_ratio (dialog / fbstat). The medians of three rounds.
void RunStatistics();
// The same dialog on the database at path (the large one) against fbsvcmgr asking the services
// manager for the pages its default boxes ask for: statistics_dialog_ms_large,
// statistics_dialog_fbsvcmgr_ms_large and statistics_dialog_ratio_large.
void RunStatisticsLarge(const QString& path);

}  // namespace bench
