// dblib/extract/PxoExtractGrants.h — DDL of roles and privileges: CREATE ROLE, the grants on tables,
// views, procedures and functions, usage of sequences and exceptions, role memberships and the
// privileges to create, alter and drop objects of a kind.
#pragma once
#include <QList>
#include <QString>
#include <QStringList>

#include "PxoExtractScript.h"

class TPxoExtractContext;
class TExtractRows;
struct TKeyedQuery;
struct TPxoGrant;

class TPxoExtractGrants {
public:
    explicit TPxoExtractGrants(TPxoExtractContext& Context) : C(Context) {}

    void ExtractRoles(const QString& Name);
    // The privileges granted to users and roles on one table or view, else on the procedure or
    // function of that name, else the members of the role of that name. What is granted to a view,
    // trigger, procedure or function goes with that object, which cannot be made before what it
    // uses (PrivilegeLines).
    void ExtractObjectGrants(const QString& ObjectName, const QString& Terminator);
    // The privileges granted to users and roles on one object of a kind: a table, view, procedure,
    // function, sequence or exception; for a role, its members. Each statement ends with ";".
    QStringList GrantLines(TExtractObjectTypes Kind, const QString& Name);
    // The privileges granted to one view, trigger, procedure or function, on whatever they are.
    QStringList PrivilegeLines(TExtractObjectTypes Kind, const QString& Name);

    // Script pieces: one CREATE ROLE per role; the grants on each of the objects (the objects
    // other pieces make) that has any; and the privileges on each kind (CREATE TABLE, ALTER ANY
    // PROCEDURE...), named by the kind with an empty name, those on kinds without pieces of their
    // own as the database's.
    QList<TScriptPiece> RolePieces();
    QList<TScriptPiece> GrantPieces(const QList<TScriptPiece>& objects);

private:
    struct TGrants {
        QStringList Lines;
        QList<TObjectKey> Grantees;  // the objects the privileges go to, which must exist first
    };
    // Whose privileges a writer takes: users, roles and PUBLIC (an empty name), or one object.
    struct TGrantees {
        QString Name;
        int Type = -1;
        bool Takes(TExtractRows& row) const;
    };
    // What a statement grants of one object: EXECUTE on a PROCEDURE, or a role (no privilege).
    struct TGranted {
        QString Privilege;
        QString Kind;
        QString Object;
    };
    TGrants RelationGrants(const QString& ObjectName, const QString& Terminator, const TGrantees& who);
    TGrants ExecuteGrants(TExtractObjectTypes Kind, const QString& ObjectName, const QString& Terminator,
                          const TGrantees& who);
    TGrants UsageGrants(TExtractObjectTypes Kind, const QString& ObjectName, const TGrantees& who);
    TGrants RoleMembers(const QString& ObjectName, const QString& Terminator);
    // One statement a row of the query's rows of the object that the grantees take.
    TGrants ObjectGrants(const TKeyedQuery& query, const TGranted& what, const QString& Terminator,
                         const TGrantees& who);
    TGrants Grants(TExtractObjectTypes Kind, const QString& Name, const TGrantees& who);
    // What is granted to the object, with the objects it is granted on.
    TGrants Privileges(TExtractObjectTypes Kind, const QString& Name);
    // The grant of a row: its grantee by its user type (noted in grants when it is an object), and
    // who granted it when another than the owner of what it is on.
    TPxoGrant Grant(TExtractRows& row, TGrants& grants);
    QString Line(const TPxoGrant& grant, const QString& Terminator) const;

    TPxoExtractContext& C;
};
