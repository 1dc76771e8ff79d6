// bench/BenchScript.h — a script of many INSERT statements: the script runner against isql-fb -i.
#pragma once

namespace bench {

// Runs a script of 100,000 INSERT statements and a COMMIT through the script runner and through
// isql-fb -i on one fresh database over loopback, each into a table of its own, and prints
// script_runner_ms, script_isql_ms and script_ratio (runner / isql).
void RunScript();

}  // namespace bench
