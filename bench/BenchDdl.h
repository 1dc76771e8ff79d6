// bench/BenchDdl.h — the DDL extraction dialog extracting every object of the schema database into
// its editor, against isql-fb -x on the same database.
#pragma once

namespace bench {

// Prints ddl_dialog_ms (the dialog shown, its tree filled, everything ticked and extracted into its
// editor), ddl_dialog_isql_ms and ddl_dialog_ratio (dialog / isql), the medians of three rounds.
void RunDdl();

}  // namespace bench
