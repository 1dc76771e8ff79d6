// bench/BenchEditors.h — opening the object editors docked in the main window, on a large schema.
#pragma once
#include <QString>

class TStartup;

namespace bench {

// Shows the program's main window and opens the schema database from its list, where it was
// registered as "Esquema" on the loopback server before the program started.
void OpenSchemaInMainWindow(TStartup& startup);

// On the schema database of the startup section (opened in the program's main window through the
// loopback server), for each object kind whose editor is registered: the kind's editor docked in
// its tab, the time from choosing that tab (coming from the console's) until the editor's list and
// its first object's detail are shown and painted (a kind the database has no object of: its empty
// list), printed as editor_open_<kind>_ms (sequence, exception, domain, role, procedure, trigger,
// view, function); then editor_open_max_ms, the largest. The best of three each.
void RunEditors();

}  // namespace bench
