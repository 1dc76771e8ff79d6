// main/registration/CreateDatabaseStatements.h — the texts the create-database dialog sends: the
// clauses after CREATE DATABASE, and the catalog checks and script of the default collation.
#pragma once
#include <QString>
#include <QStringList>

namespace CreateDatabaseStatements {

// The clause lines after "CREATE DATABASE '<name>'": user (as LoginUserName writes it) and password
// as literals (inner quotes doubled), the page size, and the default character set, with its collation from server 2.5
// on (serverVersion 2005000). A character set or collation is written upper-case, quoted unless it is a plain name, so
// a typed name can only be refused, never read as more of the statement. EPxoLoginValueError for a user name or
// password the server cannot take (CheckLoginValues).
QStringList CreateParams(const QString& user, const QString& password, int pageSize, const QString& charSet,
                         const QString& collation, int serverVersion);

// The id of the character set, compared in upper case; no row when the server has none.
QString CharacterSetId(const QString& charSet);
// The id of the collation of that character set, compared in upper case; no row when it has none.
QString CollationId(const QString& collation, int charSetId);
// The one-statement script making the collation the character set's default.
QString SetDefaultCollation(const QString& charSet, const QString& collation);

}  // namespace CreateDatabaseStatements
