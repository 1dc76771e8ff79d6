// bench/BenchConsole.h — the SQL console of the main window: a large query's first rows, and a large
// script against isql-fb.
#pragma once

namespace bench {

// Over loopback, from the console of the program's main window: the time from running
// "select * from T" on the million-row table to its first 100 rows painted in the console's grid,
// and the resident memory that grew meanwhile (console_first_rows_ms, console_rss_growth_bytes);
// then the script of 100,000 INSERT statements run from the script editor against isql-fb -i on
// a fresh database (console_script_ms, console_script_isql_ms, console_script_ratio).
void RunConsole(int rows);

}  // namespace bench
