// foundation/tools/FirebirdInstall.h — the Firebird installation on this machine: the default
// instance's folder, the client library, the command-line tools under their upstream and Debian
// names, the alias file, the sample database, and the versions as comparable numbers.
#pragma once
#include <QString>

// What the tools and the client test use when the caller gives no user or no password.
inline const QString kDefaultUserName = QStringLiteral("SYSDBA");
inline const QString kDefaultPassword = QStringLiteral("plumbtide");

enum class TFirebirdTool { Gbak, Gstat, Gfix, Isql };

// In every lookup below ADirFB is a Firebird folder; a blank one stands for the default instance's
// folder. A folder that does not exist has nothing in it: empty paths, version 0.

// "/opt/firebird/" when present, else the folder of the Debian packages
// ("/usr/lib/<arch>/firebird/<series>/"), else "". With its trailing "/".
QString GetInstanceFolder();

// The tool in <folder>/bin, then in <folder>, and for the Debian layout in /usr/bin, each under
// its Debian name ("fbstat", "isql-fb") before the upstream one ("gstat", "isql"); "" when the
// folder holds none.
QString GetToolPath(const QString& ADirFB, TFirebirdTool ATool);
QString GetGbakPath(const QString& ADirFB);
QString GetGstatPath(const QString& ADirFB);
QString GetGfixPath(const QString& ADirFB);
QString GetIsqlPath(const QString& ADirFB);

// The client library (libfbclient.so*, the soname first) of <folder>/lib when that folder exists,
// else of <folder>; "" when that one folder holds none.
QString GetClientLibPath(const QString& ADirFB);
// The library of <folder>/lib when it holds one, else <folder> + "libfbclient.so.2" unchecked;
// with no folder at all that is the bare soname, which the loader finds among the system's.
QString FindClientLibrary(const QString& ADirFB);

// The file version of a tool's version line ("3.0.11.33637"); "" when the tool is missing.
QString GetGbakVersion(const QString& ADirFB);
QString GetGstatVersion(const QString& ADirFB);
QString GetGfixVersion(const QString& ADirFB);
// The server's version: the installation's tools carry it.
QString GetServerVersion(const QString& ADirFB);
// Major × 1000000 + minor × 1000 + release of the first three point-separated numbers of the
// text's digits and points, a missing or unreadable one counting 0; the text is the server's
// version when blank. 0 for a number beyond the integer range.
int GetServerVersionNumber(const QString& ADirFB, const QString& AVersionText = {});

// The path the server's alias file gives an alias: "aliases.conf" of the folder for a server below
// 3.0, "databases.conf" from 3.0 on. Read as the server reads it: "#" starts a comment, "{ … }"
// holds an entry's own settings, the value is everything after the first "=", trimmed and without
// enclosing double quotes, and $(root), $(this) and $(dir_…) name the installation's folders. The
// first line naming the alias wins (letter case ignored). "" when the file or the alias is
// missing, or the value names a folder the installation does not define.
QString FindAliasPath(const QString& ADirFB, const QString& AAlias);
// The installation's "employee.fdb"; "" when it is not there.
QString GetSampleDatabasePath(const QString& ADirFB);
// Deletes "secdbfib2.fdb" to "secdbfib10.fdb" in the folder; true when any was deleted. A blank
// folder deletes nothing.
bool DeleteTempDatabases(const QString& AFolder);
