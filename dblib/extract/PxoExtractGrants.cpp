#include "PxoExtractGrants.h"

#include <QSet>

#include "Format.h"
#include "PxoCatalogCodes.h"
#include "PxoDatabase.h"
#include "PxoExtractComments.h"
#include "PxoExtractContext.h"
#include "PxoExtractTypes.h"
#include "PxoGrant.h"
#include "PxoUtils.h"

namespace {

// Catalog texts, one clause a line; %1 and the like stand for conditions that depend on the server
// or on the object asked for.

const char kRoles[] = R"SQL(
SELECT *
FROM RDB$ROLES
%1
ORDER BY RDB$ROLE_NAME)SQL";

// Each privilege with who granted it and who owns what it is on (a grant made by another than the
// owner says so). A grant to a package cannot run where packages are left out. %1: the one relation
// asked for.
const char kRelationGrants[] = R"SQL(
SELECT PRV.RDB$RELATION_NAME, PRV.RDB$USER, PRV.RDB$GRANT_OPTION, PRV.RDB$FIELD_NAME, PRV.RDB$USER_TYPE,
       PRV.RDB$PRIVILEGE, PRV.RDB$GRANTOR, REL.RDB$OWNER_NAME AS OBJECT_OWNER
FROM RDB$USER_PRIVILEGES PRV
JOIN RDB$RELATIONS REL ON REL.RDB$RELATION_NAME = PRV.RDB$RELATION_NAME
WHERE PRV.RDB$OBJECT_TYPE = 0
  AND PRV.RDB$PRIVILEGE <> 'M'
  AND PRV.RDB$USER_TYPE <> 18
  AND REL.RDB$OWNER_NAME <> PRV.RDB$USER
  %1
ORDER BY PRV.RDB$RELATION_NAME, PRV.RDB$USER, PRV.RDB$FIELD_NAME, PRV.RDB$GRANT_OPTION, PRV.RDB$GRANTOR)SQL";

// EXECUTE on the routines of a table (%1, its name column %2) of one object type (%3); %4: the
// standalone ones only; %5: the one routine asked for.
const char kExecuteGrants[] = R"SQL(
SELECT PRV.RDB$RELATION_NAME, PRV.RDB$USER, PRV.RDB$GRANT_OPTION, PRV.RDB$USER_TYPE, PRV.RDB$GRANTOR,
       OBJ.RDB$OWNER_NAME AS OBJECT_OWNER
FROM RDB$USER_PRIVILEGES PRV
JOIN %1 OBJ ON OBJ.%2 = PRV.RDB$RELATION_NAME
WHERE PRV.RDB$OBJECT_TYPE = %3
  AND PRV.RDB$PRIVILEGE = 'X'
  AND OBJ.RDB$OWNER_NAME <> PRV.RDB$USER
  %4
  %5
ORDER BY PRV.RDB$RELATION_NAME, PRV.RDB$USER, PRV.RDB$GRANT_OPTION)SQL";

// USAGE of the sequences or exceptions (%1, name column %2, object type %3) granted to others than
// their owners (the owner's own grant comes with the object); %4: the one object asked for.
const char kUsageGrants[] = R"SQL(
SELECT PRV.RDB$RELATION_NAME, PRV.RDB$USER, PRV.RDB$USER_TYPE, PRV.RDB$GRANT_OPTION, PRV.RDB$GRANTOR,
       OBJ.RDB$OWNER_NAME AS OBJECT_OWNER
FROM RDB$USER_PRIVILEGES PRV
JOIN %1 OBJ ON OBJ.%2 = PRV.RDB$RELATION_NAME
WHERE PRV.RDB$OBJECT_TYPE = %3
  AND PRV.RDB$PRIVILEGE = 'G'
  AND PRV.RDB$USER_TYPE <> 18
  AND COALESCE(OBJ.RDB$SYSTEM_FLAG, 0) = 0
  AND PRV.RDB$USER <> OBJ.RDB$OWNER_NAME
  %4
ORDER BY PRV.RDB$RELATION_NAME, PRV.RDB$USER)SQL";

// Object type 13 is a role, user type 8 a user, privilege M a membership. %1: the one role asked for.
const char kRoleMembers[] = R"SQL(
SELECT PRV.RDB$RELATION_NAME, PRV.RDB$USER, PRV.RDB$USER_TYPE, PRV.RDB$GRANT_OPTION, PRV.RDB$GRANTOR,
       ROL.RDB$OWNER_NAME AS OBJECT_OWNER
FROM RDB$USER_PRIVILEGES PRV
LEFT JOIN RDB$ROLES ROL ON ROL.RDB$ROLE_NAME = PRV.RDB$RELATION_NAME
WHERE PRV.RDB$OBJECT_TYPE = 13
  AND PRV.RDB$USER_TYPE = 8
  AND PRV.RDB$PRIVILEGE = 'M'
  %1
ORDER BY PRV.RDB$RELATION_NAME, PRV.RDB$USER)SQL";

// The objects on which privileges are granted to views, triggers, procedures and functions, a
// relation with its kind.
const char kGrantedTo[] = R"SQL(
SELECT DISTINCT PRV.RDB$USER, PRV.RDB$USER_TYPE, PRV.RDB$OBJECT_TYPE, PRV.RDB$RELATION_NAME,
       IIF(REL.RDB$VIEW_BLR IS NULL, 0, 1) AS IS_VIEW
FROM RDB$USER_PRIVILEGES PRV
LEFT JOIN RDB$RELATIONS REL ON PRV.RDB$OBJECT_TYPE = 0 AND REL.RDB$RELATION_NAME = PRV.RDB$RELATION_NAME
WHERE PRV.RDB$USER_TYPE IN (1, 2, 5, 15)
  AND PRV.RDB$OBJECT_TYPE IN (0, 5, 7, 14, 15)
  %1
ORDER BY PRV.RDB$USER, PRV.RDB$USER_TYPE, PRV.RDB$OBJECT_TYPE, PRV.RDB$RELATION_NAME)SQL";

// The privileges to create (C), alter (L) and drop (O) objects of a kind: the catalog names each
// kind SQL$..., with an object type from 20 on. They are the database owner's to grant.
const char kDdlGrants[] = R"SQL(
SELECT RDB$RELATION_NAME, RDB$USER, RDB$USER_TYPE, RDB$PRIVILEGE, RDB$GRANT_OPTION, RDB$GRANTOR,
       (SELECT RDB$OWNER_NAME FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = 'RDB$DATABASE') AS OBJECT_OWNER
FROM RDB$USER_PRIVILEGES
WHERE RDB$OBJECT_TYPE >= 20
  AND RDB$RELATION_NAME STARTING WITH 'SQL$'
  AND RDB$PRIVILEGE IN ('C', 'L', 'O')
  AND RDB$USER_TYPE <> 18
ORDER BY RDB$RELATION_NAME, RDB$USER, RDB$PRIVILEGE)SQL";

struct TDdlKind {
    const char* CatalogName;   // RDB$USER_PRIVILEGES.RDB$RELATION_NAME
    const char* Words;         // as a statement names the kind
    TExtractObjectTypes Kind;  // eoDatabase: a kind without pieces of its own
};
constexpr TDdlKind kDdlKinds[] = {
    {"SQL$TABLES", "TABLE", eoTable},
    {"SQL$VIEWS", "VIEW", eoView},
    {"SQL$PROCEDURES", "PROCEDURE", eoProcedure},
    {"SQL$FUNCTIONS", "FUNCTION", eoFunction},
    {"SQL$GENERATORS", "SEQUENCE", eoGenerator},
    {"SQL$DOMAINS", "DOMAIN", eoDomain},
    {"SQL$EXCEPTIONS", "EXCEPTION", eoException},
    {"SQL$ROLES", "ROLE", eoRole},
    {"SQL$PACKAGES", "PACKAGE", eoDatabase},
    {"SQL$CHARSETS", "CHARACTER SET", eoDatabase},
    {"SQL$COLLATIONS", "COLLATION", eoDatabase},
    {"SQL$FILTERS", "FILTER", eoDatabase},
    {"SQL$DATABASE", "DATABASE", eoDatabase},
};

const TDdlKind* FindDdlKind(const QString& catalogName) {
    for (const TDdlKind& kind : kDdlKinds)
        if (catalogName == QLatin1String(kind.CatalogName)) return &kind;
    return nullptr;
}

// "CREATE TABLE", "ALTER ANY TABLE", "DROP ANY TABLE"; the database is altered and dropped itself.
QString DdlPrivilege(const TDdlKind& kind, const QString& letter) {
    const QString words = QString::fromLatin1(kind.Words);
    const bool database = words == "DATABASE";
    if (letter == "C") return database ? QString() : "CREATE " + words;
    if (letter == "L") return database ? "ALTER DATABASE" : "ALTER ANY " + words;
    if (letter == "O") return database ? "DROP DATABASE" : "DROP ANY " + words;
    return {};
}

// The bit of a privilege letter in the privilege table; 0 for a letter that has no word there.
int PrivilegeBit(const QString& letter) {
    const QString word = PrivilegeWord(letter);
    for (const TPrivTypes& p : PrivTypes)
        if (word == QLatin1String(p.PrivString)) return p.PrivFlag;
    return 0;
}

// The user type of an object that privileges are granted to; -1 for the kinds that are not.
int GranteeType(TExtractObjectTypes kind) {
    switch (kind) {
        case eoView:
            return RdbObjectType::View;
        case eoTrigger:
            return RdbObjectType::Trigger;
        case eoProcedure:
            return RdbObjectType::Procedure;
        case eoFunction:
            return RdbObjectType::Function;
        default:
            return -1;
    }
}

// A query of a text whose %1 narrows it to the object :METAOBJECT, and of every object.
TKeyedQuery OneOrAll(const QString& text) {
    return {QString(text).arg("AND PRV.RDB$RELATION_NAME = :METAOBJECT"),
            QString(text).arg(QString()),
            {"RDB$RELATION_NAME"}};
}

// A set grant option is WITH GRANT OPTION on an object, WITH ADMIN OPTION on a role.
TGrantOption OptionOf(TExtractRows& row, TGrantOption whenSet) {
    return row.AsInteger("RDB$GRANT_OPTION") != RdbGrantOption::None ? whenSet : TGrantOption::None;
}

}  // namespace

bool TPxoExtractGrants::TGrantees::Takes(TExtractRows& row) const {
    const int type = row.AsInteger("RDB$USER_TYPE");
    if (Name.isEmpty())
        return type != RdbObjectType::View && type != RdbObjectType::Trigger && type != RdbObjectType::Procedure &&
               type != RdbObjectType::Function && type != RdbObjectType::Package;
    return type == Type && row.Trimmed("RDB$USER") == Name;
}

QString TPxoExtractGrants::Line(const TPxoGrant& grant, const QString& Terminator) const {
    return GrantStatement(C.Database.SQLDialect(), grant) + Terminator;
}

TPxoGrant TPxoExtractGrants::Grant(TExtractRows& row, TGrants& grants) {
    TPxoGrant grant;
    const QString grantor = row.Trimmed("RDB$GRANTOR");
    if (grantor != row.Trimmed("OBJECT_OWNER")) grant.GrantedBy = grantor;
    grant.Grantee = row.Trimmed("RDB$USER");
    const int type = row.AsInteger("RDB$USER_TYPE");
    switch (type) {
        case RdbObjectType::View:
            grant.GranteeKind = "VIEW";
            break;
        case RdbObjectType::Trigger:
            grant.GranteeKind = "TRIGGER";
            break;
        case RdbObjectType::Procedure:
            grant.GranteeKind = "PROCEDURE";
            break;
        case RdbObjectType::Function:
            grant.GranteeKind = "FUNCTION";
            break;
        case RdbObjectType::Relation:
        case RdbObjectType::Role:
            break;
        default:
            return grant;  // a user, or PUBLIC
    }
    // An object must exist before what is granted to it.
    const TObjectKey key = CatalogObjectKey(type, grant.Grantee);
    if (!grants.Grantees.contains(key)) grants.Grantees += key;
    return grant;
}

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
    if (!Name.isEmpty()) q->SetParam("ROLENAME", Name);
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
        C.Items.AddStrings(TPxoExtractComments(C).Lines(eoRole, q->Trimmed("RDB$ROLE_NAME")));
    }
}

QList<TScriptPiece> TPxoExtractGrants::RolePieces() {
    QList<TScriptPiece> pieces;
    if (C.ODSMajorVersion() <= 8) return pieces;
    const QString where = C.ODSMajorVersion() >= 12 ? "WHERE (RDB$SYSTEM_FLAG IS NULL OR RDB$SYSTEM_FLAG = 0)" : "";
    auto q = C.Query(QString(kRoles).arg(where));
    for (q->ExecQuery(); !q->Eof(); q->Next()) {
        const QString role = q->Trimmed("RDB$ROLE_NAME");
        pieces.append({eoRole, role, {}, TPiecePart::Definition, false, {"CREATE ROLE " + C.Quote(role) + ";"}, {}});
    }
    return pieces;
}

void TPxoExtractGrants::ExtractObjectGrants(const QString& ObjectName, const QString& Terminator) {
    if (ObjectName.isEmpty()) return;
    const TGrantees people;
    TGrants grants = RelationGrants(ObjectName, Terminator, people);
    if (grants.Lines.isEmpty()) grants = ExecuteGrants(eoProcedure, ObjectName, Terminator, people);
    if (grants.Lines.isEmpty()) grants = ExecuteGrants(eoFunction, ObjectName, Terminator, people);
    if (grants.Lines.isEmpty()) grants = RoleMembers(ObjectName, Terminator);
    C.Items.AddStrings(grants.Lines);
}

QStringList TPxoExtractGrants::GrantLines(TExtractObjectTypes Kind, const QString& Name) {
    return Grants(Kind, Name, {}).Lines;
}

QStringList TPxoExtractGrants::PrivilegeLines(TExtractObjectTypes Kind, const QString& Name) {
    return Privileges(Kind, Name).Lines;
}

TPxoExtractGrants::TGrants TPxoExtractGrants::Grants(TExtractObjectTypes Kind, const QString& Name,
                                                     const TGrantees& who) {
    switch (Kind) {
        case eoTable:
        case eoView:
            return RelationGrants(Name, ";", who);
        case eoProcedure:
        case eoFunction:
            return ExecuteGrants(Kind, Name, ";", who);
        case eoGenerator:
        case eoException:
            return UsageGrants(Kind, Name, who);
        case eoRole:
            return who.Name.isEmpty() ? RoleMembers(Name, ";") : TGrants{};
        default:
            return {};
    }
}

TPxoExtractGrants::TGrants TPxoExtractGrants::Privileges(TExtractObjectTypes Kind, const QString& Name) {
    const TGrantees who{Name, GranteeType(Kind)};
    TGrants privileges;
    if (who.Type < 0) return privileges;
    static const TKeyedQuery query{QString(kGrantedTo).arg("AND PRV.RDB$USER = :GRANTEE AND PRV.RDB$USER_TYPE = :TYPE"),
                                   QString(kGrantedTo).arg(QString()),
                                   {"RDB$USER", "RDB$USER_TYPE"}};
    QList<std::pair<TExtractObjectTypes, QString>> granted;
    C.ForRows(query, {"GRANTEE", "TYPE"}, {Name, who.Type}, [&](TExtractRows& q) {
        for (; !q.Eof(); q.Next()) {
            TExtractObjectTypes kind = eoView;
            switch (q.AsInteger("RDB$OBJECT_TYPE")) {
                case RdbObjectType::Relation:
                    kind = q.AsInteger("IS_VIEW") != 0 ? eoView : eoTable;
                    break;
                case RdbObjectType::Procedure:
                    kind = eoProcedure;
                    break;
                case RdbObjectType::Function:
                    kind = eoFunction;
                    break;
                case RdbObjectType::Generator:
                    kind = eoGenerator;
                    break;
                default:
                    kind = eoException;
                    break;
            }
            granted.append({kind, q.Trimmed("RDB$RELATION_NAME")});
        }
    });
    for (const auto& [kind, object] : granted) {
        const TGrants grants = Grants(kind, object, who);
        privileges.Lines += grants.Lines;
        if (!grants.Lines.isEmpty()) privileges.Grantees += ObjectKey(kind, object);
    }
    return privileges;
}

QList<TScriptPiece> TPxoExtractGrants::GrantPieces(const QList<TScriptPiece>& objects) {
    QList<TScriptPiece> pieces;
    QSet<TObjectKey> seen;
    for (const TScriptPiece& object : objects) {
        if (object.Part != TPiecePart::Definition || object.Name.isEmpty()) continue;
        if (seen.contains(ObjectKey(object.Kind, object.Name))) continue;
        seen.insert(ObjectKey(object.Kind, object.Name));
        // What is granted on it to users and roles, and what is granted to it, which uses what it
        // is granted on.
        for (const TGrants& grants : {Grants(object.Kind, object.Name, {}), Privileges(object.Kind, object.Name)})
            if (!grants.Lines.isEmpty())
                pieces.append({object.Kind, object.Name, object.Table, TPiecePart::Privileges, false, grants.Lines,
                               grants.Grantees});
    }
    if (C.ODSMajorVersion() < 12) return pieces;
    // The privileges on a kind go with the kind's objects, those on the rest with the database.
    QHash<int, int> pieceOfKind;
    auto q = C.Query(kDdlGrants);
    for (q->ExecQuery(); !q->Eof(); q->Next()) {
        const TDdlKind* kind = FindDdlKind(q->Trimmed("RDB$RELATION_NAME"));
        if (!kind) continue;
        const QString privilege = DdlPrivilege(*kind, q->Trimmed("RDB$PRIVILEGE"));
        if (privilege.isEmpty()) continue;
        auto at = pieceOfKind.constFind(kind->Kind);
        if (at == pieceOfKind.constEnd()) {
            at = pieceOfKind.insert(kind->Kind, static_cast<int>(pieces.size()));
            pieces.append({kind->Kind, QString(), {}, TPiecePart::Privileges, false, {}, {}});
        }
        TScriptPiece& piece = pieces[*at];
        TGrants grantees;
        TPxoGrant grant = Grant(*q, grantees);
        grant.Privileges = {privilege};
        grant.Option = OptionOf(*q, TGrantOption::Grant);
        for (const TObjectKey& key : grantees.Grantees)
            if (!piece.Uses.contains(key)) piece.Uses += key;
        piece.Lines += Line(grant, ";");
    }
    return pieces;
}

TPxoExtractGrants::TGrants TPxoExtractGrants::RelationGrants(const QString& ObjectName, const QString& Terminator,
                                                             const TGrantees& who) {
    static const TKeyedQuery query = OneOrAll(kRelationGrants);

    // Rows of one grantee, column, grant option and grantor make one statement: a column list names
    // the columns of each privilege word before it, so privileges on the whole relation and on a
    // column never share one.
    TGrants grants;
    int privileges = 0;
    TPxoGrant group;
    auto writeGroup = [&] {
        group.Privileges = PrivilegeList(privileges);
        if (!group.Privileges.isEmpty()) grants.Lines += Line(group, Terminator);
        privileges = 0;
    };
    C.ForRows(query, {"METAOBJECT"}, {ObjectName}, [&](TExtractRows& q) {
        bool havePrevious = false;
        QString previousUser, previousColumn, previousGrantor;
        bool previousColumnNull = true;
        int previousOption = 0;
        for (; !q.Eof(); q.Next()) {
            if (!who.Takes(q)) continue;
            const QString user = q.Trimmed("RDB$USER");
            const bool columnNull = q.IsNull("RDB$FIELD_NAME");
            const QString column = q.Trimmed("RDB$FIELD_NAME");
            const int option = q.AsInteger("RDB$GRANT_OPTION");
            const QString grantor = q.Trimmed("RDB$GRANTOR");
            if (havePrevious && (user != previousUser || columnNull != previousColumnNull ||
                                 (!previousColumnNull && column != previousColumn) || option != previousOption ||
                                 grantor != previousGrantor))
                writeGroup();
            group = Grant(q, grants);
            group.Object = ObjectName;
            group.Column = columnNull ? QString() : column;
            group.Option = OptionOf(q, TGrantOption::Grant);
            privileges |= PrivilegeBit(q.Trimmed("RDB$PRIVILEGE"));
            havePrevious = true;
            previousUser = user;
            previousColumnNull = columnNull;
            previousColumn = column;
            previousOption = option;
            previousGrantor = grantor;
        }
        if (havePrevious) writeGroup();
    });
    return grants;
}

TPxoExtractGrants::TGrants TPxoExtractGrants::ExecuteGrants(TExtractObjectTypes Kind, const QString& ObjectName,
                                                            const QString& Terminator, const TGrantees& who) {
    const bool function = Kind == eoFunction;
    if (function && C.ODSMajorVersion() < 12) return {};  // no privileges on functions before Firebird 3
    // A packaged routine of the same name is not this one.
    const QString standalone = C.ODSMajorVersion() >= 12 ? "AND OBJ.RDB$PACKAGE_NAME IS NULL" : "";
    const QString text = QString(kExecuteGrants)
                             .arg(function ? "RDB$FUNCTIONS" : "RDB$PROCEDURES")
                             .arg(function ? "RDB$FUNCTION_NAME" : "RDB$PROCEDURE_NAME")
                             .arg(function ? RdbObjectType::Function : RdbObjectType::Procedure)
                             .arg(standalone, "%1");
    return ObjectGrants(OneOrAll(text), {"EXECUTE", function ? "FUNCTION" : "PROCEDURE", ObjectName}, Terminator, who);
}

TPxoExtractGrants::TGrants TPxoExtractGrants::UsageGrants(TExtractObjectTypes Kind, const QString& ObjectName,
                                                          const TGrantees& who) {
    if (C.ODSMajorVersion() < 12) return {};  // no usage privileges before Firebird 3
    const bool generator = Kind == eoGenerator;
    const QString text = QString(kUsageGrants)
                             .arg(generator ? "RDB$GENERATORS" : "RDB$EXCEPTIONS")
                             .arg(generator ? "RDB$GENERATOR_NAME" : "RDB$EXCEPTION_NAME")
                             .arg(generator ? RdbObjectType::Generator : RdbObjectType::Exception)
                             .arg("%1");
    return ObjectGrants(OneOrAll(text), {"USAGE", generator ? "SEQUENCE" : "EXCEPTION", ObjectName}, ";", who);
}

TPxoExtractGrants::TGrants TPxoExtractGrants::RoleMembers(const QString& ObjectName, const QString& Terminator) {
    static const TKeyedQuery query = OneOrAll(kRoleMembers);
    return ObjectGrants(query, {{}, {}, ObjectName}, Terminator, {});
}

TPxoExtractGrants::TGrants TPxoExtractGrants::ObjectGrants(const TKeyedQuery& query, const TGranted& what,
                                                           const QString& Terminator, const TGrantees& who) {
    TGrants grants;
    C.ForRows(query, {"METAOBJECT"}, {what.Object}, [&](TExtractRows& q) {
        for (; !q.Eof(); q.Next()) {
            if (!who.Takes(q)) continue;
            TPxoGrant grant = Grant(q, grants);
            if (!what.Privilege.isEmpty()) grant.Privileges = {what.Privilege};
            grant.ObjectKind = what.Kind;
            grant.Object = what.Object;
            // A role is passed on WITH ADMIN OPTION.
            grant.Option = OptionOf(q, what.Privilege.isEmpty() ? TGrantOption::Admin : TGrantOption::Grant);
            grants.Lines += Line(grant, Terminator);
        }
    });
    return grants;
}
