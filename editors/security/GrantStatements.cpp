// editors/security/GrantStatements.cpp
#include "GrantStatements.h"

#include "FormatSettings.h"
#include "PxoExtractQuery.h"
#include "PxoUtils.h"

namespace GrantStatements {

namespace {

const QString kLineBreak = QStringLiteral("\r\n");

QString Identifier(int dialect, const QString& name) {
    return QuoteIdentifierIfNeeded(dialect, name);
}

// "user U", "trigger TR": the grantee as a grant or revoke names it.
QString Grantee(int dialect, const TGrantee& grantee) {
    return grantee.keyword + " " + Identifier(dialect, grantee.name);
}

QString Option(bool wanted, const char* text) {
    return wanted ? QString(text) : QString();
}

// The last row of the letter decides; unchecked when no row carries it.
TPrivilegeBox Box(const QList<TPrivilegeRow>& rows, const QString& letter, const QString& optionValue) {
    TPrivilegeBox box;
    for (const TPrivilegeRow& row : rows) {
        if (TrimBlanks(row.privilege) != letter) continue;
        box.checked = true;
        box.withOption = TrimBlanks(row.grantOption) == optionValue;
    }
    return box;
}

const char* const kRelationLetters[] = {"S", "I", "U", "D", "R"};
const char* const kRelationKeywords[] = {"select", "insert", "update", "delete", "references"};

}  // namespace

const QStringList& GranteeKindCaptions() {
    static const QStringList captions = {QStringLiteral("Usuário"), QStringLiteral("Papel"), QStringLiteral("Visão"),
                                         QStringLiteral("Procedimento"), QStringLiteral("Gatilho")};
    return captions;
}

QString GranteeKeyword(const QString& caption) {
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
    const QString object = Identifier(dialect, relation);
    const QString to = Grantee(dialect, grantee);
    QString script = " revoke all on " + object + " from " + to + ";" + kLineBreak;
    for (size_t i = 0; i < rights.size(); ++i) {
        if (!rights[i].checked) continue;
        script += QString("grant ") + kRelationKeywords[i] + " on " + object + " to " + to +
                  Option(optionAllowed && rights[i].withOption, " with grant option") + ";" + kLineBreak;
    }
    return script;
}

QString ConfirmProcedure(int dialect, const TGrantee& grantee, const QString& procedure, TPrivilegeBox execute) {
    if (TrimBlanks(procedure).isEmpty()) return QString();
    const QString object = Identifier(dialect, procedure);
    const QString to = Grantee(dialect, grantee);
    QString script = " revoke execute on procedure " + object + " from " + to + ";" + kLineBreak;
    if (execute.checked)
        script += "grant execute on procedure " + object + " to " + to +
                  Option(execute.withOption, " with grant option") + ";" + kLineBreak;
    return script;
}

QString ConfirmRole(int dialect, const TGrantee& grantee, const QString& role, TPrivilegeBox member) {
    if (TrimBlanks(role).isEmpty() || grantee.keyword != "user") return QString();
    const QString name = Identifier(dialect, role);
    const QString user = Identifier(dialect, grantee.name);
    QString script = " revoke " + name + " from " + user + ";" + kLineBreak;
    if (member.checked)
        script += "grant " + name + " to " + user + Option(member.withOption, " with admin option ") + ";" + kLineBreak;
    return script;
}

QString AllObjects(int dialect, TAllObjects what, TAllAction action, const TGrantee& grantee,
                   const QStringList& objects, bool withGrantOption) {
    const bool procedures = what == TAllObjects::Procedures;
    const QString privilege = procedures ? "execute " : "all ";
    const QString on = procedures ? " on procedure " : " on ";
    const QString to = Grantee(dialect, grantee);
    QString script;
    for (const QString& object : objects) {
        if (action == TAllAction::Grant)
            script += "grant " + privilege + on + Identifier(dialect, object) + " to " + to +
                      Option(withGrantOption, " with grant option") + ";" + kLineBreak;
        else
            script += "revoke " + privilege + on + Identifier(dialect, object) + " from " + to + ";" + kLineBreak;
    }
    return script;
}

TPrivilegeRow ReadPrivilege(TExtractRows& row) {
    return {row.AsString("rdb$privilege"), row.AsString("rdb$grant_option")};
}

}  // namespace GrantStatements
