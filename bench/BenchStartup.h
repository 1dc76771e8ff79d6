// bench/BenchStartup.h — the program's start with many registered databases, and opening a large
// database from the main window's list.
#pragma once

namespace bench {

// Prints startup_ms: from starting the program's process (offscreen) to its main window shown,
// with 50 registered databases, against the floor of this machine, startup_bare_qt_ms: the same for
// quarvel-bare-qt, a program of Qt alone showing a main window with a menu bar, a tool bar and
// twelve tabs; each the median of seven interleaved rounds, and startup_ratio the median of the
// rounds' ratios (ours / bare). Then open_database_ms, the best of three: from a double click on the
// alias of the schema database (500 tables, 200 procedures, 200 triggers, 100 views, 300 domains,
// 300 sequences, 100 exceptions, 50 roles, through the loopback server) until the information pane
// is filled. Then, on that database: trees_fill_ms, reading the ten object lists as opening and
// refreshing read them (the trees of the tabs not shown get their nodes when first shown);
// trees_bare_queries_ms, the same catalog selects run bare through the statement component; and
// trees_fill_ratio (fill / bare), the medians of five interleaved rounds.
void RunStartup();

// The process startup_ms times, run as "quarvel-bench --startup-child ROOT": the program's
// application object, data module and main window on ROOT; it prints "shown" once the window's
// start has run, and ends.
int RunStartupChild(int argc, char** argv);

}  // namespace bench
