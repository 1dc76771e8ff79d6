// main/window/DatabaseList.h — the items of the main window's database list: each registered server
// that has databases as a heading, followed by its databases' aliases.
#pragma once
#include <QString>
#include <QStringList>

namespace DatabaseList {

// A heading begins with "//"; a database alias never holds "/".
bool IsHeading(const QString& item);

// servers: the registered server aliases; databases: one "alias^server^" item per registered
// database. Servers and databases come in alphabetical order, letter case ignored; a database is
// listed under the server its record names, letter case ignored, and under none when no server
// matches. A server without databases gets no heading. The heading is "//" + the server as the
// database's record spells it, or that name alone when it already holds "/".
QStringList Items(const QStringList& servers, const QStringList& databases);

}  // namespace DatabaseList
