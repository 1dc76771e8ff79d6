// main/window/ObjectListStatements.h — the catalog selects that fill the main window's object trees,
// one per object kind, each yielding the column objName in name order.
#pragma once
#include <QString>

#include "WindowServices.h"

namespace ObjectListStatements {

// The select of the kind's list. Roles have two: with and without RDB$SYSTEM_FLAG in RDB$ROLES,
// for catalogs that lack that column; the flag is read for roles only. Where the catalog keeps
// packages (packages), the procedures and functions are the standalone ones: packaged routines are
// not shown.
QString Select(TMetadataKind kind, bool rolesHaveSystemFlag, bool packages);

}  // namespace ObjectListStatements
