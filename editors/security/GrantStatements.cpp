// editors/security/GrantStatements.cpp
#include "GrantStatements.h"

#include "FormatSettings.h"
#include "PxoExtractQuery.h"
#include "PxoGrant.h"
#include "PxoUtils.h"

namespace GrantStatements {

namespace {

// Each generated statement ends with a semicolon and CRLF.
const QString kLineBreak = QStringLiteral("\r\n");

// The grantee's privileges on the object.
TPxoGrant Privileges(const TGrantee& grantee, const QStringList& privileges, const QString& kind,
                     const QString& object) {
    TPxoGrant grant;
    grant.Privileges = privileges;
    grant.ObjectKind = kind;
    grant.Object = object;
    // The keyword is upper-cased, so "user" becomes USER.
    grant.GranteeKind = grantee.keyword.toUpper();
    grant.Grantee = grantee.name;
    return grant;
}

QString Grant(int dialect, const TPxoGrant& grant) {
    return GrantStatement(dialect, grant, TSqlCase::Lower) + ";" + kLineBreak;
}

QString Revoke(int dialect, const TPxoGrant& grant) {
    return RevokeStatement(dialect, grant, TSqlCase::Lower) + ";" + kLineBreak;
}

// The last row of the letter decides; unchecked when no row carries it.
TPrivilegeBox Box(const QList<TPrivilegeRow>& rows, const QString& letter, const QString& optionValue) {
    // A row counts when its trimmed letter matches. Its trimmed grant option is compared with
    // optionValue, which is "1" for relation and procedure rights and "2" for role membership.
    // Rows ("S","0") then ("S","1") give checked with option.
    TPrivilegeBox box;
    for (const TPrivilegeRow& row : rows) {
        if (TrimBlanks(row.privilege) != letter) continue;
        box.checked = true;
        box.withOption = TrimBlanks(row.grantOption) == optionValue;
    }
    return box;
}

// The order S, I, U, D, R gives the index of each box in TRelationRights.
const char* const kRelationLetters[] = {"S", "I", "U", "D", "R"};

}  // namespace

const QStringList& GranteeKindCaptions() {
    static const QStringList captions = {QStringLiteral("Usuário"), QStringLiteral("Papel"), QStringLiteral("Visão"),
                                         QStringLiteral("Procedimento"), QStringLiteral("Gatilho")};
    return captions;
}

QString GranteeKeyword(const QString& caption) {
    // These run parallel to the captions; an unknown caption gives an empty keyword.
    static const char* const keywords[] = {"user", "role", "view", "procedure", "trigger"};
    const qsizetype index = GranteeKindCaptions().indexOf(caption);
    return index < 0 ? QString() : QString(keywords[index]);
}

TRelationRights RelationRights(const QList<TPrivilegeRow>& rows) {
    TRelationRights rights;
    for (size_t i = 0; i < rights.size(); ++i) rights[i] = Box(rows, kRelationLetters[i], "1");
    return rights;
}

TPrivilegeBox ProcedureRights(const QList<TPrivilegeRow>& rows) {
    return Box(rows, "X", "1");
}

TPrivilegeBox RoleRights(const QList<TPrivilegeRow>& rows) {
    return Box(rows, "M", "2");
}

QString ConfirmRelation(int dialect, const TGrantee& grantee, const QString& relation, const TRelationRights& rights) {
    if (TrimBlanks(relation).isEmpty()) return QString();
    // The server refuses a grant option to a procedure or a trigger.
    const bool optionAllowed = grantee.keyword != "procedure" && grantee.keyword != "trigger";
    // Everything is revoked first and only the checked boxes are granted again, so an unchecked
    // box ends up revoked.
    QString script = " " + Revoke(dialect, Privileges(grantee, {"ALL"}, {}, relation));
    for (size_t i = 0; i < rights.size(); ++i) {
        if (!rights[i].checked) continue;
        TPxoGrant grant = Privileges(grantee, {PrivilegeWord(kRelationLetters[i])}, {}, relation);
        // The grant option is dropped for procedures and triggers even when its box is ticked.
        if (optionAllowed && rights[i].withOption) grant.Option = TGrantOption::Grant;
        script += Grant(dialect, grant);
    }
    return script;
}

QString ConfirmProcedure(int dialect, const TGrantee& grantee, const QString& procedure, TPrivilegeBox execute) {
    if (TrimBlanks(procedure).isEmpty()) return QString();
    TPxoGrant grant = Privileges(grantee, {"EXECUTE"}, "PROCEDURE", procedure);
    // The revoke always runs; the grant follows only if execute is checked.
    QString script = " " + Revoke(dialect, grant);
    if (execute.withOption) grant.Option = TGrantOption::Grant;
    if (execute.checked) script += Grant(dialect, grant);
    return script;
}

QString ConfirmRole(int dialect, const TGrantee& grantee, const QString& role, TPrivilegeBox member) {
    // Only a user can be made a role's member; any other grantee gives an empty script.
    if (TrimBlanks(role).isEmpty() || grantee.keyword != "user") return QString();
    // A role's member is named alone.
    TPxoGrant grant = Privileges({QString(), grantee.name}, {}, {}, role);
    QString script = " " + Revoke(dialect, grant);
    // Membership uses the admin option rather than the grant option.
    if (member.withOption) grant.Option = TGrantOption::Admin;
    if (member.checked) script += Grant(dialect, grant);
    return script;
}

QString AllObjects(int dialect, TAllObjects what, TAllAction action, const TGrantee& grantee,
                   const QStringList& objects, bool withGrantOption) {
    const bool procedures = what == TAllObjects::Procedures;
    QString script;
    for (const QString& object : objects) {
        // Procedures get EXECUTE on PROCEDURE, and other objects get ALL with no kind; an empty
        // object list gives an empty script.
        TPxoGrant grant = Privileges(grantee, {procedures ? "EXECUTE" : "ALL"}, procedures ? "PROCEDURE" : "", object);
        if (withGrantOption) grant.Option = TGrantOption::Grant;
        script += action == TAllAction::Grant ? Grant(dialect, grant) : Revoke(dialect, grant);
    }
    return script;
}

TPrivilegeRow ReadPrivilege(TExtractRows& row) {
    return {row.AsString("RDB$PRIVILEGE"), row.AsString("RDB$GRANT_OPTION")};
}

}  // namespace GrantStatements
