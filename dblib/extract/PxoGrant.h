// dblib/extract/PxoGrant.h — the one writer of GRANT and REVOKE statements: privileges on an object,
// a role's membership and the privileges on a kind of object, every name by the one identifier rule
// (QuoteIdentifierIfNeeded). The extractor, the privilege editor and the recreate-table script write
// their grants here.
#pragma once
#include <QString>
#include <QStringList>

#include "PxoUtils.h"  // TSqlCase

enum class TGrantOption { None, Grant, Admin };

// One grant, or what one revoke takes back. The kinds and privileges are SQL words, upper case.
struct TPxoGrant {
    // "SELECT", "UPDATE", "EXECUTE", "USAGE", "ALL", "CREATE TABLE", "ALTER ANY PROCEDURE"...; none
    // grants the role Object.
    QStringList Privileges;
    QString Column;       // a column privilege's column, written after each of its words; "" for the whole object
    QString ObjectKind;   // "PROCEDURE", "FUNCTION", "SEQUENCE", "EXCEPTION", "PACKAGE"; "" for a table, view or role
    QString Object;       // "" for the privileges on a kind of object
    QString GranteeKind;  // "USER", "ROLE", "VIEW", "TRIGGER", "PROCEDURE", "FUNCTION", "PACKAGE"; "": the name alone
    QString Grantee;
    TGrantOption Option = TGrantOption::None;
    QString GrantedBy;  // "": granted by whoever runs the statement
    bool operator==(const TPxoGrant&) const = default;
};

// "GRANT UPDATE (C), REFERENCES (C) ON T TO USER ANA WITH GRANT OPTION GRANTED BY BIA", "GRANT R TO ANA",
// "GRANT CREATE TABLE TO ROLE R", without a terminator.
QString GrantStatement(int dialect, const TPxoGrant& grant, TSqlCase words = TSqlCase::Upper);
// "REVOKE ALL ON T FROM USER ANA", "REVOKE R FROM ANA": the grant's privileges taken back whole
// (its option is not written), without a terminator.
QString RevokeStatement(int dialect, const TPxoGrant& grant, TSqlCase words = TSqlCase::Upper);

// The word of a privilege letter as the catalog keeps it (RDB$USER_PRIVILEGES.RDB$PRIVILEGE, trimmed):
// S SELECT, I INSERT, U UPDATE, D DELETE, R REFERENCES, X EXECUTE, G USAGE; "" for the others (M, a
// role's membership; C, L and O, the privileges on a kind).
QString PrivilegeWord(const QString& letter);
