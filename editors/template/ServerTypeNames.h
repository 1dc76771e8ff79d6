// editors/template/ServerTypeNames.h — the data type names a newer server adds to the editors' type
// boxes (the table columns', the domains', the procedure parameters' and the external functions').
#pragma once
#include <QStringList>

// By the server's version (major * 1000000 + minor * 1000 + release): BOOLEAN from version 3, the
// DECFLOAT, INT128 and time zone types from version 4.
QStringList VersionTypeNames(int serverVersion);
