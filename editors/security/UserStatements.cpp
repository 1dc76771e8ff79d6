// editors/security/UserStatements.cpp
#include "UserStatements.h"

#include <stdexcept>

#include "DataModuleTexts.h"
#include "FormatSettings.h"
#include "PxoExtractQuery.h"
#include "PxoGrant.h"
#include "PxoUtils.h"

namespace UserStatements {

namespace {

// The server version from which users are written through SQL.
constexpr int kSqlUsersVersion = 3000000;

// isql takes the database of a CONNECT between quotes as it stands: it has no way to write a quote
// inside, so such a name is refused here rather than sent to some other file.
QString ConnectPiece(const TConnectTarget& target) {
    const QString database = DataModuleTexts::ConnectionString(target.host, target.port, target.database);
    if (database.contains('"'))
        throw std::invalid_argument("isql cannot connect to a database whose name holds a double quote: " +
                                    database.toStdString());
    return " connect \"" + database + "\";";
}

QString UserName(const QString& name) {
    return QuoteIdentifierForDialect(3, name);
}

QString BlankIfEmpty(const QString& text) {
    return text.isEmpty() ? QStringLiteral(" ") : text;
}

const QString kQuit = QStringLiteral(" quit; ");

}  // namespace

TNamePartRefusal NamePartRefusal(const TUserFields& user) {
    const QString parts[] = {user.firstName, user.middleName, user.lastName};
    const char* const labels[] = {"O primeiro nome", "O nome do meio", "O último nome"};
    for (int i = 0; i < 3; ++i) {
        if (parts[i].contains(QChar(0)))
            return {i, QString::fromUtf8(labels[i]) + QString::fromUtf8(" contém um caractere nulo, que o servidor não "
                                                                        "aceita.")};
        if (const qsizetype bytes = parts[i].toUtf8().size(); bytes > kMaxNamePart)
            return {i, QString::fromUtf8(labels[i]) +
                           QString::fromUtf8(" tem %1 bytes: o servidor aceita até %2 bytes (em UTF-8).")
                               .arg(bytes)
                               .arg(kMaxNamePart)};
    }
    return {};
}

TUserBackEnd UserBackEnd(int serverVersion) {
    return serverVersion < kSqlUsersVersion ? TUserBackEnd::SecurityService : TUserBackEnd::Isql;
}

QString SaveUserScript(const TConnectTarget& target, const TUserFields& user, bool isNew, const QString& currentUser) {
    const QString name = UserName(user.userName);
    const QString password = " password " + QuotedLiteral(user.password);
    QString names;
    const struct {
        const char* field;
        const QString& value;
    } parts[] = {{"firstname", user.firstName}, {"middlename", user.middleName}, {"lastname", user.lastName}};
    for (const auto& n : parts) names += QString(" ") + n.field + " " + QuotedLiteral(BlankIfEmpty(n.value));
    // One statement for the user and its names: the server takes or refuses them whole, so a refused
    // name never leaves a user created or a password changed behind. CREATE USER takes its password
    // without SET.
    QString statement;
    if (isNew)
        statement = " create user " + name + password + names + ";";
    else if (SameName(user.userName, currentUser) && !TrimBlanks(user.password).isEmpty())
        statement = " create or alter user " + name + " set" + password + names + ";";
    else
        statement = " alter user " + name + " set" + names + ";";
    return ConnectPiece(target) + statement + kQuit;
}

QString DeleteUserScript(const TConnectTarget& target, const QString& userName) {
    return ConnectPiece(target) + " drop user " + UserName(userName) + ";" + kQuit;
}

QString UsersSelect() {
    return " select sec$user_name as user_name from sec$users ";
}

QString UserSelect(const QString& userName) {
    return " select sec$user_name   as user_name,         sec$first_name  as first_name,"
           "         sec$middle_name as middle_name,         sec$last_name   as last_name   from sec$users"
           "   where sec$user_name = " +
           QuotedLiteral(userName);
}

QString UserPrivilegesSelect(const QString& userName) {
    return " select rdb$privilege, rdb$relation_name  from rdb$user_privileges   where rdb$user = " +
           QuotedLiteral(userName);
}

QString ServiceServerName(const QString& host, const QString& port) {
    return TrimBlanks(port).isEmpty() ? host : host + "/" + TrimBlanks(port);
}

QStringList RoleLines(const QString& roles) {
    // Only what a "," ends is a role: the text after the last one is not.
    QStringList lines = roles.split(',');
    lines.removeLast();
    lines.removeAll(QString());
    return lines;
}

QStringList RevokeUserPrivileges(int dialect, const QString& userName, const QList<TUserPrivilege>& rows) {
    QStringList statements;
    for (const TUserPrivilege& row : rows) {
        const QString letter = TrimBlanks(row.privilege);
        const QString word = PrivilegeWord(letter);
        const bool role = letter == "M";
        // The row does not tell the usage of a sequence from an exception's.
        if (!role && (word.isEmpty() || letter == "G")) continue;
        TPxoGrant grant;
        if (!role) grant.Privileges = {word};
        if (letter == "X") grant.ObjectKind = "PROCEDURE";
        grant.Object = row.relation;
        grant.Grantee = userName;
        statements << RevokeStatement(dialect, grant, TSqlCase::Lower);
    }
    return statements;
}

TUserPrivilege ReadUserPrivilege(TExtractRows& row) {
    return {row.AsString("RDB$PRIVILEGE"), row.AsString("RDB$RELATION_NAME")};
}

}  // namespace UserStatements
