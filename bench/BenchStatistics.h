// bench/BenchStatistics.h — the statistics dialog on a large schema, against fbstat alone.
#pragma once

namespace bench {

// On the schema database of the startup section (500 tables, through the loopback server): prints
// statistics_dialog_ms, the statistics dialog's service run with its defaults from "Executar" until
// its tables of tables and indices are filled (the log shown line by line, a count query per
// table); statistics_fbstat_ms, "fbstat -d -i" alone writing to nowhere; and
// statistics_dialog_ratio (dialog / fbstat). The medians of three rounds.
void RunStatistics();

}  // namespace bench
