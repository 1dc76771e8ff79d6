// bench/BenchEditors.h — opening the object editors docked in the main window, on a schema of the
// usual size and on one of many objects.
#pragma once
#include <QString>
#include <QTemporaryDir>
#include <memory>

#include "Prompter.h"

class TStartup;
class TfMain;

namespace bench {

// The program started on a root of its own where a schema database (by default the startup
// section's) is registered as "Esquema" on the loopback server, its main window shown and that
// database opened from its list; its questions answered by a scripted prompter.
struct TSchemaWindow {
    explicit TSchemaWindow(const QString& schemaFile = {});
    ~TSchemaWindow();

    ScriptedPrompter answers;
    ScopedPrompter prompterInstalled{answers};
    QTemporaryDir root;
    const QString schema;  // the database file
    std::unique_ptr<TStartup> startup;
    TfMain& Window() const;
};

// The database of many objects, made on first use through the loopback server: 500 tables, 1,000
// procedures and 1,500 triggers (three per table), each procedure and trigger with a source of a
// few lines and a description. Returns its file path.
QString EnsureManyObjectsDatabase();

// On each schema database, opened in the program's main window through the loopback server, for
// each object kind whose editor is registered, the three ways an editor opens on an object, each
// timed until the editor's list and that object's detail are shown and painted (a kind the database
// has no object of: its empty list):
// - docked: the tree's last object chosen and "Administrar" pressed with no editor docked, which
//   makes the editor and docks it showing that object;
// - asked: the same with the editor docked, showing its first object, which finds the one asked for;
// - tab: the kind's tab chosen again (coming from the console's), the editor docked.
// editor_open_<kind>_ms (sequence, exception, domain, role, procedure, trigger, view, function) is
// the slowest of the three, each the best of three runs, and editor_open_max_ms the slowest kind,
// on the startup section's schema; editor_open_<kind>_large_ms and editor_open_max_large_ms the same
// on the database of many objects.
void RunEditors();

}  // namespace bench
