// editors/security/UserStatements.h — the user forms' pure parts: which back end manages the users
// of a server, the isql scripts that write users through SEC$USERS, and the revokes that take a
// deleted user's privileges away in the open database.
#pragma once
#include <QList>
#include <QString>
#include <QStringList>

class TExtractRows;

namespace UserStatements {

// Below 3.0 the services manager; from 3.0 on SQL through isql.
enum class TUserBackEnd { SecurityService, Isql };
TUserBackEnd UserBackEnd(int serverVersion);  // major × 1000000 + minor × 1000 + release

// Where an isql script connects: "host/port:database", the database alone without a host (an
// embedded path or alias).
struct TConnectTarget {
    QString host;
    QString port;
    QString database;
};

// A user as the form's fields hold it.
struct TUserFields {
    QString userName;
    QString password;
    QString firstName;
    QString middleName;
    QString lastName;
};

// The scripts are one line of pieces, each beginning with a blank: the connect piece, the user's
// statements, " quit; ". The user name is always between double quotes, so the case typed is the
// case stored; quotes are doubled in it, in the password and in the names, each written as a literal.

// The most bytes (in UTF-8) of a first, middle or last name the server stores.
constexpr int kMaxNamePart = 32;
// Why the server cannot take a name part as it stands: longer than kMaxNamePart bytes, or holding a
// NUL, which ends it early on its way. part is 0, 1 or 2 for the first, middle and last
// name; -1, with no text, when all three can be sent.
struct TNamePartRefusal {
    int part = -1;
    QString text;
};
TNamePartRefusal NamePartRefusal(const TUserFields& user);

// Saving: one statement for the user and its three names, so the server takes or refuses them
// together. A new user (isNew) is always created, so a name that exists already is refused by the
// server rather than altered. A listed user (its name equal, trimmed, to currentUser) is created or
// altered only when a password is typed, to set it; any other user has its names altered. A blank
// name is written as a single blank.
QString SaveUserScript(const TConnectTarget& target, const TUserFields& user, bool isNew, const QString& currentUser);
// Deleting: the connect piece, the drop, " quit; ".
// Both raise std::invalid_argument for a target holding a double quote, which isql cannot name.
QString DeleteUserScript(const TConnectTarget& target, const QString& userName);

// What the users are read with from SEC$USERS: every user's name; one user's name and three
// names (user_name, first_name, middle_name, last_name), the name as a literal.
QString UsersSelect();
QString UserSelect(const QString& userName);
// The user's privileges in the open database (rdb$privilege, rdb$relation_name), the name as a
// literal.
QString UserPrivilegesSelect(const QString& userName);

// The services manager's server: the host, with "/port" when a port is given, so a server on
// another port is the one reached.
QString ServiceServerName(const QString& host, const QString& port);
// The roles the data module lists ("R1,R2,"), one a line; empty pieces are left out.
QStringList RoleLines(const QString& roles);

// One row of the deleted user's privileges (UserPrivilegesSelect): rdb$privilege and
// rdb$relation_name as read.
struct TUserPrivilege {
    QString privilege;
    QString relation;
};
// The current row of that read.
TUserPrivilege ReadUserPrivilege(TExtractRows& row);
// One revoke per row, without terminator, in the rows' order: X execute on the procedure, M the
// role, S I U D R select, insert, update, delete, references on the table or view; other letters
// none. The library's one REVOKE (RevokeStatement) in lower case: names by the one identifier rule
// (QuoteIdentifierIfNeeded), without the catalog's padding.
QStringList RevokeUserPrivileges(int dialect, const QString& userName, const QList<TUserPrivilege>& rows);

}  // namespace UserStatements
