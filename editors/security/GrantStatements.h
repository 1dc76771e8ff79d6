// editors/security/GrantStatements.h — the privilege editor's grant and revoke scripts for one
// grantee, and the grantee's rights on one object as its boxes show them, read from the catalog rows.
#pragma once
#include <QList>
#include <QString>
#include <QStringList>
#include <array>

class TExtractRows;

// Each statement is the library's one GRANT or REVOKE (GrantStatement, RevokeStatement) in lower case:
// names by the one identifier rule (QuoteIdentifierIfNeeded), a regular upper-case name as it is, any
// other between double quotes, the catalog's padding left out. Every statement ends in ";" and a CR
// LF; the first line of a one-object script begins with a blank.
namespace GrantStatements {

// The grantee kinds of the kind box, in its order: "Usuário", "Papel", "Visão", "Procedimento", "Gatilho".
const QStringList& GranteeKindCaptions();
// The keyword a kind caption puts before the grantee: "user", "role", "view", "procedure", "trigger";
// "" for any other text.
QString GranteeKeyword(const QString& caption);

struct TGrantee {
    QString keyword;  // from GranteeKeyword
    QString name;
};

// A privilege box and its "With Grant Option" (roles: "With Admin Option") box.
struct TPrivilegeBox {
    bool checked = false;
    bool withOption = false;
    bool operator==(const TPrivilegeBox&) const = default;
};

// The five privileges of a table or view, in the order the boxes and the grants go.
enum class TRelationPrivilege { Select, Insert, Update, Delete, References };
using TRelationRights = std::array<TPrivilegeBox, 5>;  // indexed by TRelationPrivilege

// One row of the grantee's rights on an object (PrivilegeCatalogStatements::GranteeRights):
// rdb$privilege and rdb$grant_option as read.
struct TPrivilegeRow {
    QString privilege;
    QString grantOption;
};
// The current row of that read.
TPrivilegeRow ReadPrivilege(TExtractRows& row);

// The boxes the rows check: both columns trimmed, a known letter checks its box (tables and views
// S I U D R, procedures X, roles M) and its option box holds whether the option is "1" (roles: "2");
// the last row of a letter decides its option. Other letters are passed over.
TRelationRights RelationRights(const QList<TPrivilegeRow>& rows);
TPrivilegeBox ProcedureRights(const QList<TPrivilegeRow>& rows);
TPrivilegeBox RoleRights(const QList<TPrivilegeRow>& rows);

// The grantee's privileges on one table or view rewritten: the revoke of all, then a grant per
// checked box in the order of TRelationPrivilege. Procedures and triggers get no grant option. ""
// when the object is blank.
QString ConfirmRelation(int dialect, const TGrantee& grantee, const QString& relation, const TRelationRights& rights);
// The revoke of execute, then the grant when checked. "" when the procedure is blank.
QString ConfirmProcedure(int dialect, const TGrantee& grantee, const QString& procedure, TPrivilegeBox execute);
// A user's membership of a role: the revoke, then the grant when a member, the admin option when
// ticked. "" when the role is blank or the grantee is no user.
QString ConfirmRole(int dialect, const TGrantee& grantee, const QString& role, TPrivilegeBox member);

// Everything on every object of a page at once: one statement per object, in the list's order.
enum class TAllObjects { Tables, Views, Procedures };
enum class TAllAction { Grant, Revoke };
QString AllObjects(int dialect, TAllObjects what, TAllAction action, const TGrantee& grantee,
                   const QStringList& objects, bool withGrantOption);

}  // namespace GrantStatements
