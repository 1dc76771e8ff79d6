#include "PxoExtractGrants.h"

#include "Format.h"
#include "PxoCatalogCodes.h"
#include "PxoExtractContext.h"
#include "PxoExtractTypes.h"

namespace {

// Catalog texts, one clause a line; %1 stands for conditions that depend on the server or on
// the object asked for.

const char kRoles[] = R"SQL(
SELECT *
FROM RDB$ROLES
%1
ORDER BY RDB$ROLE_NAME)SQL";

const char kGrantedRelations[] = R"SQL(
SELECT *
FROM RDB$RELATIONS
WHERE (RDB$SYSTEM_FLAG <> 1 OR RDB$SYSTEM_FLAG IS NULL)
  AND RDB$SECURITY_CLASS STARTING WITH 'SQL$'
ORDER BY RDB$RELATION_NAME)SQL";

const char kRelationGrants[] = R"SQL(
SELECT PRV.RDB$USER, PRV.RDB$GRANT_OPTION, PRV.RDB$FIELD_NAME, PRV.RDB$USER_TYPE, PRV.RDB$PRIVILEGE
FROM RDB$USER_PRIVILEGES PRV, RDB$RELATIONS REL
WHERE PRV.RDB$RELATION_NAME = :METAOBJECT
  AND REL.RDB$RELATION_NAME = :METAOBJECT
  AND PRV.RDB$PRIVILEGE <> 'M'
  AND REL.RDB$OWNER_NAME <> PRV.RDB$USER
ORDER BY PRV.RDB$USER, PRV.RDB$FIELD_NAME, PRV.RDB$GRANT_OPTION)SQL";

const char kAllRelationGrants[] = R"SQL(
SELECT PRV.RDB$RELATION_NAME, PRV.RDB$USER, PRV.RDB$GRANT_OPTION, PRV.RDB$FIELD_NAME, PRV.RDB$USER_TYPE,
       PRV.RDB$PRIVILEGE
FROM RDB$USER_PRIVILEGES PRV
JOIN RDB$RELATIONS REL ON REL.RDB$RELATION_NAME = PRV.RDB$RELATION_NAME
WHERE PRV.RDB$PRIVILEGE <> 'M'
  AND REL.RDB$OWNER_NAME <> PRV.RDB$USER
ORDER BY PRV.RDB$RELATION_NAME, PRV.RDB$USER, PRV.RDB$FIELD_NAME, PRV.RDB$GRANT_OPTION)SQL";

const char kProcedureGrants[] = R"SQL(
SELECT PRV.RDB$USER, PRV.RDB$GRANT_OPTION, PRV.RDB$FIELD_NAME, PRV.RDB$USER_TYPE, PRV.RDB$PRIVILEGE,
       PRV.RDB$RELATION_NAME
FROM RDB$USER_PRIVILEGES PRV, RDB$PROCEDURES PRC
WHERE PRV.RDB$OBJECT_TYPE = 5
  AND PRV.RDB$RELATION_NAME = :METAOBJECT
  AND PRC.RDB$PROCEDURE_NAME = :METAOBJECT
  %1
  AND PRV.RDB$PRIVILEGE = 'X'
  AND PRC.RDB$OWNER_NAME <> PRV.RDB$USER
ORDER BY PRV.RDB$USER, PRV.RDB$FIELD_NAME, PRV.RDB$GRANT_OPTION)SQL";

const char kAllProcedureGrants[] = R"SQL(
SELECT PRV.RDB$USER, PRV.RDB$GRANT_OPTION, PRV.RDB$FIELD_NAME, PRV.RDB$USER_TYPE, PRV.RDB$PRIVILEGE,
       PRV.RDB$RELATION_NAME
FROM RDB$USER_PRIVILEGES PRV
JOIN RDB$PROCEDURES PRC ON PRC.RDB$PROCEDURE_NAME = PRV.RDB$RELATION_NAME
WHERE PRV.RDB$OBJECT_TYPE = 5
  %1
  AND PRV.RDB$PRIVILEGE = 'X'
  AND PRC.RDB$OWNER_NAME <> PRV.RDB$USER
ORDER BY PRV.RDB$RELATION_NAME, PRV.RDB$USER, PRV.RDB$FIELD_NAME, PRV.RDB$GRANT_OPTION)SQL";

// Object type 13 is a role, user type 8 a user, privilege M a membership.
const char kRoleMembers[] = R"SQL(
SELECT *
FROM RDB$USER_PRIVILEGES
WHERE RDB$OBJECT_TYPE = 13
  AND RDB$USER_TYPE = 8
  AND RDB$RELATION_NAME = :METAOBJECT
  AND RDB$PRIVILEGE = 'M'
ORDER BY RDB$USER)SQL";

// Every membership of every role.
const char kAllRoleMembers[] = R"SQL(
SELECT RDB$RELATION_NAME, RDB$USER, RDB$GRANT_OPTION
FROM RDB$USER_PRIVILEGES
WHERE RDB$OBJECT_TYPE = 13
  AND RDB$USER_TYPE = 8
  AND RDB$PRIVILEGE = 'M'
ORDER BY RDB$RELATION_NAME, RDB$USER)SQL";

// USAGE of sequences and exceptions granted to others than their owners (the owner's own grant comes
// with the object).
const char kUsageGrants[] = R"SQL(
SELECT PRV.RDB$RELATION_NAME, PRV.RDB$OBJECT_TYPE, PRV.RDB$USER, PRV.RDB$USER_TYPE, PRV.RDB$GRANT_OPTION
FROM RDB$USER_PRIVILEGES PRV
LEFT JOIN RDB$GENERATORS GEN
  ON PRV.RDB$OBJECT_TYPE = 14 AND GEN.RDB$GENERATOR_NAME = PRV.RDB$RELATION_NAME
LEFT JOIN RDB$EXCEPTIONS EXC
  ON PRV.RDB$OBJECT_TYPE = 7 AND EXC.RDB$EXCEPTION_NAME = PRV.RDB$RELATION_NAME
WHERE PRV.RDB$PRIVILEGE = 'G'
  AND ((GEN.RDB$GENERATOR_NAME IS NOT NULL AND COALESCE(GEN.RDB$SYSTEM_FLAG, 0) = 0
        AND PRV.RDB$USER <> GEN.RDB$OWNER_NAME)
    OR (EXC.RDB$EXCEPTION_NAME IS NOT NULL AND COALESCE(EXC.RDB$SYSTEM_FLAG, 0) = 0
        AND PRV.RDB$USER <> EXC.RDB$OWNER_NAME))
ORDER BY PRV.RDB$OBJECT_TYPE DESC, PRV.RDB$RELATION_NAME, PRV.RDB$USER)SQL";

// A grantee by its user type: relations, views, triggers, procedures and roles are names that
// statements quote; users and PUBLIC are written as read.
QString Grantee(TPxoExtractContext& C, TExtractRows& row) {
    const QString user = row.Trimmed("RDB$USER");
    switch (row.AsInteger("RDB$USER_TYPE")) {
        case RdbObjectType::Relation:
        case RdbObjectType::Role:
            return C.Quote(user);
        case RdbObjectType::View:
            return "VIEW " + C.Quote(user);
        case RdbObjectType::Trigger:
            return "TRIGGER " + C.Quote(user);
        case RdbObjectType::Procedure:
            return "PROCEDURE " + C.Quote(user);
        default:
            return user;
    }
}

int PrivilegeBit(const QString& letter) {
    if (letter == "D") return 16;
    if (letter == "I") return 4;
    if (letter == "R") return 64;
    if (letter == "S") return 2;
    if (letter == "U") return 8;
    if (letter == "X") return 0;
    return 1;
}

QString AdminOption(TExtractRows& row) {
    return row.AsInteger("RDB$GRANT_OPTION") != RdbGrantOption::None ? " WITH ADMIN OPTION" : "";
}

}  // namespace

void TPxoExtractGrants::ExtractRoles(const QString& Name) {
    if (C.ODSMajorVersion() <= 8) return;
    C.Items.Add("");
    C.Items.Add("/* Grant Roles for this database */");
    C.Items.Add("");
    QStringList conditions;
    if (!Name.isEmpty()) conditions << "RDB$ROLE_NAME = :RoleName";
    // System roles (RDB$ADMIN) exist in every new database: creating them again fails.
    if (C.ODSMajorVersion() >= 12) conditions << "(RDB$SYSTEM_FLAG IS NULL OR RDB$SYSTEM_FLAG = 0)";
    auto q = C.Query(QString(kRoles).arg(WhereClause(conditions)));
    if (!Name.isEmpty()) q->SetParam("RoleName", Name);
    QString previousOwner;
    for (q->ExecQuery(); !q->Eof(); q->Next()) {
        const QString role = C.Quote(q->Trimmed("RDB$ROLE_NAME"));
        const QString owner = q->Trimmed("RDB$OWNER_NAME");
        if (owner != previousOwner) {
            C.Items.Add("");
            C.Items.Add(Format("/* Role: %s, Owner: %s */", {role, owner}));
            C.Items.Add("");
        }
        previousOwner = owner;
        C.Items.Add("CREATE ROLE " + role + ";");
    }
}

void TPxoExtractGrants::ExtractGrants() {
    ExtractRoles("");
    C.Items.Add("");
    C.Items.Add("/* Grant permissions for this database */");
    C.Items.Add("");
    {
        auto q = C.Query(kGrantedRelations);
        for (q->ExecQuery(); !q->Eof(); q->Next()) ExtractObjectGrants(q->Trimmed("RDB$RELATION_NAME"), ";");
    }
    ExtractRoleGrants(";");
    auto q = C.Query(QString(kProceduresQuery).arg(C.ODSMajorVersion() >= 12 ? "WHERE RDB$PACKAGE_NAME IS NULL" : ""));
    for (q->ExecQuery(); !q->Eof(); q->Next()) ExtractObjectGrants(q->Trimmed("RDB$PROCEDURE_NAME"), ";");
    q->Close();
    ExtractUsageGrants(";");
}

void TPxoExtractGrants::ExtractUsageGrants(const QString& Terminator) {
    if (C.ODSMajorVersion() < 12) return;  // no usage privileges before Firebird 3
    auto q = C.Query(kUsageGrants);
    for (q->ExecQuery(); !q->Eof(); q->Next())
        C.Items.Add(
            Format("GRANT USAGE ON %s %s TO %s%s%s",
                   {q->AsInteger("RDB$OBJECT_TYPE") == RdbObjectType::Generator ? "SEQUENCE" : "EXCEPTION",
                    C.Quote(q->Trimmed("RDB$RELATION_NAME")), Grantee(C, *q),
                    q->AsInteger("RDB$GRANT_OPTION") != RdbGrantOption::None ? " WITH GRANT OPTION" : "", Terminator}));
}

void TPxoExtractGrants::ExtractRoleGrants(const QString& Terminator) {
    auto q = C.Query(kAllRoleMembers);
    for (q->ExecQuery(); !q->Eof(); q->Next())
        C.Items.Add(Format("GRANT %s TO %s%s%s%s", {C.Quote(q->Trimmed("RDB$RELATION_NAME")), q->Trimmed("RDB$USER"),
                                                    AdminOption(*q), Terminator, CRLF}));
}

void TPxoExtractGrants::ExtractObjectGrants(const QString& ObjectName, const QString& Terminator) {
    if (ObjectName.isEmpty()) return;
    if (ExtractRelationGrants(ObjectName, Terminator)) return;
    if (ExtractProcedureGrants(ObjectName, Terminator)) return;
    ExtractRoleMembers(ObjectName, Terminator);
}

bool TPxoExtractGrants::ExtractRelationGrants(const QString& ObjectName, const QString& Terminator) {
    static const TKeyedQuery query{kRelationGrants, kAllRelationGrants, {"RDB$RELATION_NAME"}};

    // Rows of one grantee, column and grant option make one statement.
    bool wrote = false;
    int privileges = 0;
    QString columnPart, optionText, grantee;
    auto writeGroup = [&] {
        C.Items.Add(Format("GRANT %s%s ON %s TO %s%s%s", {PrivilegeList(privileges), columnPart, C.Quote(ObjectName),
                                                          grantee, optionText, Terminator}));
        wrote = true;
        privileges = 0;
        columnPart.clear();
        optionText.clear();
    };
    C.ForRows(query, {"METAOBJECT"}, {ObjectName}, [&](TExtractRows& q) {
        bool havePrevious = false;
        QString previousUser, previousColumn;
        bool previousColumnNull = true;
        int previousOption = 0;
        for (; !q.Eof(); q.Next()) {
            const QString user = q.Trimmed("RDB$USER");
            const bool columnNull = q.IsNull("RDB$FIELD_NAME");
            const QString column = q.Trimmed("RDB$FIELD_NAME");
            const int option = q.AsInteger("RDB$GRANT_OPTION");
            if (havePrevious && (user != previousUser || (wrote && columnNull != previousColumnNull) ||
                                 (!previousColumnNull && column != previousColumn) || option != previousOption))
                writeGroup();
            grantee = Grantee(C, q);
            privileges |= PrivilegeBit(q.Trimmed("RDB$PRIVILEGE"));
            columnPart = columnNull ? QString() : Format(" (%s)", {C.Quote(column)});
            if (option != RdbGrantOption::None) optionText = " WITH GRANT OPTION";
            havePrevious = true;
            previousUser = user;
            previousColumnNull = columnNull;
            previousColumn = column;
            previousOption = option;
        }
        if (havePrevious) writeGroup();
    });
    return wrote;
}

bool TPxoExtractGrants::ExtractProcedureGrants(const QString& ObjectName, const QString& Terminator) {
    // A packaged procedure of the same name is not this one.
    const QString standalone = C.ODSMajorVersion() >= 12 ? "AND PRC.RDB$PACKAGE_NAME IS NULL" : "";
    const TKeyedQuery query{
        QString(kProcedureGrants).arg(standalone), QString(kAllProcedureGrants).arg(standalone), {"RDB$RELATION_NAME"}};
    bool wrote = false;
    C.ForRows(query, {"METAOBJECT"}, {ObjectName}, [&](TExtractRows& q) {
        for (; !q.Eof(); q.Next()) {
            C.Items.Add(Format(
                "GRANT EXECUTE ON PROCEDURE %s TO %s%s%s",
                {C.Quote(ObjectName), Grantee(C, q),
                 q.AsInteger("RDB$GRANT_OPTION") == RdbGrantOption::Grant ? " WITH GRANT OPTION" : "", Terminator}));
            wrote = true;
        }
    });
    return wrote;
}

void TPxoExtractGrants::ExtractRoleMembers(const QString& ObjectName, const QString& Terminator) {
    static const TKeyedQuery query{kRoleMembers, kAllRoleMembers, {"RDB$RELATION_NAME"}};
    C.ForRows(query, {"METAOBJECT"}, {ObjectName}, [&](TExtractRows& q) {
        for (; !q.Eof(); q.Next())
            C.Items.Add(Format("GRANT %s TO %s%s%s", {C.Quote(q.Trimmed("RDB$RELATION_NAME")), q.AsString("RDB$USER"),
                                                      AdminOption(q), Terminator}));
    });
}
