// The user forms' back end by server version, their isql scripts and the revokes after a deletion,
// to the letter.
#include <gtest/gtest.h>

#include <stdexcept>

#include "QtPrinters.h"
#include "UserStatements.h"

namespace U = UserStatements;

namespace {

const U::TConnectTarget kServer{"localhost", "3050", "/dados/banco.fdb"};
const QString kConnect = QStringLiteral(" connect \"localhost/3050:/dados/banco.fdb\";");

}  // namespace

TEST(UserStatements, BackEndByServerVersion) {
    const struct {
        int version;
        U::TUserBackEnd backEnd;
    } cases[] = {
        {0, U::TUserBackEnd::SecurityService},
        {2005009, U::TUserBackEnd::SecurityService},
        {2999999, U::TUserBackEnd::SecurityService},
        {3000000, U::TUserBackEnd::Isql},
        {3000010, U::TUserBackEnd::Isql},
        {4000000, U::TUserBackEnd::Isql},
    };
    for (const auto& c : cases) EXPECT_EQ(U::UserBackEnd(c.version), c.backEnd) << c.version;
}

TEST(UserStatements, SaveScripts) {
    const struct {
        U::TUserFields user;
        bool isNew;
        QString currentUser;
        QString expected;
    } cases[] = {
        // A new user with empty names: each name a single blank; the user and its names one statement.
        {{"NOVO", "pw", "", "", ""},
         true,
         "",
         kConnect + " create user \"NOVO\" password 'pw' firstname ' ' middlename ' ' lastname ' '; quit; "},
        // A new user named as the one shown before is still created: the server refuses the duplicate.
        {{"ANA", "pw", "Ana", "", "Silva"},
         true,
         "ANA",
         kConnect + " create user \"ANA\" password 'pw' firstname 'Ana' middlename ' ' lastname 'Silva'; quit; "},
        // A listed user without a password: only its names, the password untouched.
        {{"ANA", "  ", "Ana", "M", "Silva"},
         false,
         "ANA",
         kConnect + " alter user \"ANA\" set firstname 'Ana' middlename 'M' lastname 'Silva'; quit; "},
        {{"ANA", "nova", "Ana", "M", "Silva"},
         false,
         "ANA   ",  // as a padded column holds it
         kConnect + " create or alter user \"ANA\" set password 'nova' firstname 'Ana' middlename 'M' lastname "
                    "'Silva'; quit; "},
        // A name that is not the listed one, outside Novo: only the names are written.
        {{"OUTRO", "x", "", "", ""},
         false,
         "ANA",
         kConnect + " alter user \"OUTRO\" set firstname ' ' middlename ' ' lastname ' '; quit; "},
        // Quotes doubled in the password, the names and the user's name; the password as typed.
        {{"O\"K", " o'k ", "D'Ávila", "a''b", "x\"y"},
         true,
         "",
         kConnect + " create user \"O\"\"K\" password ' o''k ' firstname 'D''Ávila' middlename 'a''''b'"
                    " lastname 'x\"y'; quit; "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expected.toStdString());
        EXPECT_EQ(U::SaveUserScript(kServer, c.user, c.isNew, c.currentUser), c.expected);
    }
}

// The names are held to what the server keeps before anything is sent: up to 32 bytes in UTF-8 (16
// accented letters, 32 plain ones), no NUL; the first part refused is the one named.
TEST(UserStatements, NamePartsTheServerCannotKeep) {
    const QString nul = QString("a") + QChar(0);
    const QString limit = QString::fromUtf8(": o servidor aceita até 32 bytes (em UTF-8).");
    const struct {
        U::TUserFields user;
        int part;
        QString says;
    } cases[] = {
        {{"U", "", QString(16, QChar(0xC9)), "", QString(32, 'z')}, -1, ""},
        {{"U", "", QString(33, 'a'), "", ""}, 0, QString::fromUtf8("O primeiro nome tem 33 bytes") + limit},
        {{"U", "", "", nul, QString(40, 'a')},
         1,
         QString::fromUtf8("O nome do meio contém um caractere nulo, que o servidor não aceita.")},
        {{"U", "", "", "", QString(17, QChar(0xC9))}, 2, QString::fromUtf8("O último nome tem 34 bytes") + limit},
        {{"U", "", "", "", QString(11, QChar(0x4E2D))}, 2, QString::fromUtf8("O último nome tem 33 bytes") + limit},
    };
    for (const auto& c : cases) {
        const U::TNamePartRefusal refusal = U::NamePartRefusal(c.user);
        EXPECT_EQ(refusal.part, c.part) << c.says.toStdString();
        EXPECT_EQ(refusal.text, c.says);
    }
}

TEST(UserStatements, DeleteScriptsAndTargets) {
    const struct {
        U::TConnectTarget target;
        QString user;
        QString expected;
    } cases[] = {
        {kServer, "U", kConnect + " drop user \"U\"; quit; "},
        {kServer, "Ana'\"B", kConnect + " drop user \"Ana'\"\"B\"; quit; "},
        // Without a host the database alone: an embedded path or an alias.
        {{"", "3050", "/tmp/banco.fdb"}, "U", " connect \"/tmp/banco.fdb\"; drop user \"U\"; quit; "},
        {{"", "", "testes"}, "U", " connect \"testes\"; drop user \"U\"; quit; "},
        {{"srv", "3051", "testes"}, "U", " connect \"srv/3051:testes\"; drop user \"U\"; quit; "},
    };
    for (const auto& c : cases) EXPECT_EQ(U::DeleteUserScript(c.target, c.user), c.expected);
    // isql cannot name a database holding a double quote: refused, never sent to another file.
    const U::TConnectTarget quoted{"localhost", "3050", "/tmp/a\"b.fdb"};
    EXPECT_THROW(U::DeleteUserScript(quoted, "U"), std::invalid_argument);
    EXPECT_THROW(U::SaveUserScript(quoted, {"U", "pw", "", "", ""}, true, ""), std::invalid_argument);
}

TEST(UserStatements, RevokesOfADeletedUsersPrivileges) {
    const QList<U::TUserPrivilege> rows = {
        {"X", "P_CALC                         "},
        {"M", "R_VENDAS"},
        {"S", "CLIENTES"},
        {"I", "CLIENTES"},
        {"U", "CLIENTES"},
        {"D", "Pedidos"},
        {"R", "ORDER"},
        {"G", "G_X"},
        {" S ", "V'X"},
    };
    EXPECT_EQ(U::RevokeUserPrivileges(3, "ANA", rows),
              QStringList({"revoke execute on procedure P_CALC from ANA", "revoke R_VENDAS from ANA",
                           "revoke select on CLIENTES from ANA", "revoke insert on CLIENTES from ANA",
                           "revoke update on CLIENTES from ANA", "revoke delete on \"Pedidos\" from ANA",
                           "revoke references on \"ORDER\" from ANA", "revoke select on \"V'X\" from ANA"}));
    EXPECT_EQ(U::RevokeUserPrivileges(3, "o'Brien", {{"S", "T"}}),
              QStringList({"revoke select on T from \"o'Brien\""}));
    EXPECT_TRUE(U::RevokeUserPrivileges(3, "ANA", {}).isEmpty());
}

TEST(UserStatements, ReadsOfUsersAndTheirPrivileges) {
    EXPECT_EQ(U::UsersSelect(), " select sec$user_name as user_name from sec$users ");
    EXPECT_EQ(U::UserSelect("D'AVILA"),
              " select sec$user_name   as user_name,         sec$first_name  as first_name,"
              "         sec$middle_name as middle_name,         sec$last_name   as last_name   from sec$users"
              "   where sec$user_name = 'D''AVILA'");
    EXPECT_EQ(U::UserPrivilegesSelect("O'K"),
              " select rdb$privilege, rdb$relation_name  from rdb$user_privileges   where rdb$user = 'O''K'");
}

TEST(UserStatements, ServiceServerAndRoleLines) {
    const struct {
        QString host, port, expected;
    } servers[] = {
        {"localhost", "3050", "localhost/3050"},
        {"srv", " 3051 ", "srv/3051"},
        {"srv", "", "srv"},
        {"", "", ""},
    };
    for (const auto& c : servers) EXPECT_EQ(U::ServiceServerName(c.host, c.port), c.expected) << c.host.toStdString();
    const struct {
        QString roles;
        QStringList lines;
    } roles[] = {
        {"", {}}, {"R_VENDAS,", {"R_VENDAS"}}, {"R1,,R2,", {"R1", "R2"}}, {"R1,SOBRA", {"R1"}},  // only what a "," ends
    };
    for (const auto& c : roles) EXPECT_EQ(U::RoleLines(c.roles), c.lines) << c.roles.toStdString();
}
