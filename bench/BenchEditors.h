// bench/BenchEditors.h — opening the object editors docked in the main window, on a large schema.
#pragma once
#include <QString>
#include <QTemporaryDir>
#include <memory>

#include "Prompter.h"

class TStartup;
class TfMain;

namespace bench {

// The program started on a root of its own where the schema database of the startup section is
// registered as "Esquema" on the loopback server, its main window shown and that database opened
// from its list; its questions answered by a scripted prompter.
struct TSchemaWindow {
    TSchemaWindow();
    ~TSchemaWindow();

    ScriptedPrompter answers;
    ScopedPrompter prompterInstalled{answers};
    QTemporaryDir root;
    const QString schema;  // the database file
    std::unique_ptr<TStartup> startup;
    TfMain& Window() const;
};

// On the schema database of the startup section (opened in the program's main window through the
// loopback server), for each object kind whose editor is registered: the kind's editor docked in
// its tab, the time from choosing that tab (coming from the console's) until the editor's list and
// its first object's detail are shown and painted (a kind the database has no object of: its empty
// list), printed as editor_open_<kind>_ms (sequence, exception, domain, role, procedure, trigger,
// view, function); then editor_open_max_ms, the largest. The best of three each.
void RunEditors();

}  // namespace bench
