// The privilege editor's scripts and the boxes the catalog rows check, to the letter.
#include <gtest/gtest.h>

#include "GrantStatements.h"
#include "QtPrinters.h"

namespace G = GrantStatements;
using G::TGrantee;
using G::TPrivilegeBox;
using G::TRelationRights;

namespace {

// A grantee is the kind keyword followed by the name, so kUser writes as "user U".
const TGrantee kUser{"user", "U"};
const TGrantee kTrigger{"trigger", "TR"};

// Rights sets the given privileges and leaves the rest default, which is unticked. A privilege
// named twice keeps its last box.
TRelationRights Rights(std::initializer_list<std::pair<G::TRelationPrivilege, TPrivilegeBox>> boxes) {
    TRelationRights rights;
    for (const auto& [privilege, box] : boxes) rights[static_cast<size_t>(privilege)] = box;
    return rights;
}

}  // namespace

// GranteeKeyword turns a kind caption from the dialog into the word the statements put before the
// grantee's name. The match is exact and case-sensitive, so "usuário" in lower case and unknown or
// empty captions all give an empty keyword. GranteeKindCaptions lists the five kinds in the box's
// order.
TEST(GrantStatements, GranteeKeywords) {
    const struct {
        QString caption;
        QString keyword;
    } cases[] = {
        {"Usuário", "user"},    {"Papel", "role"}, {"Visão", "view"}, {"Procedimento", "procedure"},
        {"Gatilho", "trigger"}, {"Tabela", ""},    {"usuário", ""},   {"", ""},
    };
    // The caption is streamed after the check so that a failure names the case that failed.
    for (const auto& c : cases) EXPECT_EQ(G::GranteeKeyword(c.caption), c.keyword) << c.caption.toStdString();
    EXPECT_EQ(G::GranteeKindCaptions(), QStringList({"Usuário", "Papel", "Visão", "Procedimento", "Gatilho"}));
}

// ConfirmRelation builds one object's script: a revoke of everything, then one grant per ticked
// box in the privilege order, each line ended with CRLF. The option is dropped for trigger and
// procedure grantees and kept for users and roles. Trailing padding is trimmed, a blank object
// gives an empty script, and names that are not regular upper-case names are quoted.
TEST(GrantStatements, OneRelationScripts) {
    using P = G::TRelationPrivilege;
    // A box reads as {ticked, option}; as the role cases show, the option without the tick grants
    // nothing.
    const TPrivilegeBox plain{true, false};
    const TPrivilegeBox withOption{true, true};
    const struct {
        TGrantee grantee;
        QString relation;
        TRelationRights rights;
        QString expected;
    } cases[] = {
        // Options ticked for a trigger are dropped: a trigger passes nothing on.
        {kTrigger, "CLIENTES", Rights({{P::Select, withOption}, {P::Insert, withOption}}),
         " revoke all on CLIENTES from trigger TR;\r\ngrant select on CLIENTES to trigger TR;\r\n"
         "grant insert on CLIENTES to trigger TR;\r\n"},
        {{"procedure", "P_X"},
         "CLIENTES",
         Rights({{P::Update, withOption}}),
         " revoke all on CLIENTES from procedure P_X;\r\ngrant update on CLIENTES to procedure P_X;\r\n"},
        // Nothing ticked: only the revoke.
        {kUser, "CLIENTES", {}, " revoke all on CLIENTES from user U;\r\n"},
        // Every box, in the boxes' order whatever order they were ticked in, options per pair.
        {kUser, "CLIENTES",
         Rights({{P::References, plain},
                 {P::Delete, withOption},
                 {P::Update, plain},
                 {P::Insert, withOption},
                 {P::Select, plain}}),
         " revoke all on CLIENTES from user U;\r\n"
         "grant select on CLIENTES to user U;\r\n"
         "grant insert on CLIENTES to user U with grant option;\r\n"
         "grant update on CLIENTES to user U;\r\n"
         "grant delete on CLIENTES to user U with grant option;\r\n"
         "grant references on CLIENTES to user U;\r\n"},
        {{"role", "R_VENDAS"},
         "V_CLIENTES",
         Rights({{P::Select, withOption}}),
         " revoke all on V_CLIENTES from role R_VENDAS;\r\n"
         "grant select on V_CLIENTES to role R_VENDAS with grant option;\r\n"},
        {{"view", "V_X"},
         "CLIENTES   ",  // as a padded column holds it
         Rights({{P::Select, plain}}),
         " revoke all on CLIENTES from view V_X;\r\ngrant select on CLIENTES to view V_X;\r\n"},
        // Names that are no regular upper-case names are quoted, inner quotes doubled.
        {{"user", "o'Brien"},
         "Pedidos \"X\"",
         Rights({{P::Select, plain}}),
         " revoke all on \"Pedidos \"\"X\"\"\" from user \"o'Brien\";\r\n"
         "grant select on \"Pedidos \"\"X\"\"\" to user \"o'Brien\";\r\n"},
        {{"user", "x; drop table T"}, "ORDER", {}, " revoke all on \"ORDER\" from user \"x; drop table T\";\r\n"},
        {{"user", "PUBLIC"},
         "CLIENTES",
         Rights({{P::Select, plain}}),
         " revoke all on CLIENTES from user PUBLIC;\r\ngrant select on CLIENTES to user PUBLIC;\r\n"},
        // A blank object sends nothing.
        {kUser, "  ", Rights({{P::Select, plain}}), ""},
    };
    // The expected script is the trace, since the cases carry no other name.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expected.toStdString());
        EXPECT_EQ(G::ConfirmRelation(3, c.grantee, c.relation, c.rights), c.expected);
    }
    // Dialect 1 knows no quoted names: upper case, unquoted.
    EXPECT_EQ(G::ConfirmRelation(1, {"user", "u"}, "clientes", {}), " revoke all on CLIENTES from user U;\r\n");
}

// ConfirmProcedure revokes execute, then grants it when ticked. ConfirmRole changes a user's
// membership only, and its statements carry no kind keyword. The admin option counts only with
// membership. An empty role or a blank procedure gives no script at all.
TEST(GrantStatements, ProcedureAndRoleScripts) {
    const struct {
        QString actual;
        QString expected;
    } cases[] = {
        {G::ConfirmProcedure(3, kUser, "P_CALC", {}), " revoke execute on procedure P_CALC from user U;\r\n"},
        {G::ConfirmProcedure(3, kUser, "P_CALC", {true, false}),
         " revoke execute on procedure P_CALC from user U;\r\ngrant execute on procedure P_CALC to user U;\r\n"},
        {G::ConfirmProcedure(3, kUser, "P_CALC", {true, true}),
         " revoke execute on procedure P_CALC from user U;\r\n"
         "grant execute on procedure P_CALC to user U with grant option;\r\n"},
        {G::ConfirmProcedure(3, kTrigger, "Calc'X", {true, false}),
         " revoke execute on procedure \"Calc'X\" from trigger TR;\r\n"
         "grant execute on procedure \"Calc'X\" to trigger TR;\r\n"},
        {G::ConfirmProcedure(3, kUser, " ", {true, false}), ""},
        {G::ConfirmRole(3, kUser, "R", {true, true}), " revoke R from U;\r\ngrant R to U with admin option;\r\n"},
        {G::ConfirmRole(3, kUser, "R", {true, false}), " revoke R from U;\r\ngrant R to U;\r\n"},
        // Not a member: the admin option alone grants nothing.
        {G::ConfirmRole(3, kUser, "R", {false, true}), " revoke R from U;\r\n"},
        {G::ConfirmRole(3, {"user", "Ana"}, "Meu Papel", {true, false}),
         " revoke \"Meu Papel\" from \"Ana\";\r\ngrant \"Meu Papel\" to \"Ana\";\r\n"},
        // Only a user's membership changes here.
        {G::ConfirmRole(3, {"role", "R2"}, "R", {true, false}), ""},
        {G::ConfirmRole(3, kTrigger, "R", {true, false}), ""},
        {G::ConfirmRole(3, kUser, "", {true, false}), ""},
    };
    for (const auto& c : cases) EXPECT_EQ(c.actual, c.expected);
}

// AllObjects writes one statement per listed name, without the leading space or the revoke-first
// that one-object scripts have. Tables and views take "all", while procedures take "execute on
// procedure". A revoke ignores the option, and an empty list gives an empty script.
TEST(GrantStatements, AllObjectsScripts) {
    using A = G::TAllAction;
    using O = G::TAllObjects;
    // The same names serve every object kind because AllObjects treats them only as names.
    // "Pedidos" is mixed case, so it comes out quoted in every case.
    const QStringList tables = {"CLIENTES", "Pedidos"};
    const struct {
        O what;
        A action;
        TGrantee grantee;
        bool option;
        QString expected;
    } cases[] = {
        {O::Tables, A::Grant, kUser, false,
         "grant all on CLIENTES to user U;\r\ngrant all on \"Pedidos\" to user U;\r\n"},
        {O::Tables, A::Grant, kUser, true,
         "grant all on CLIENTES to user U with grant option;\r\n"
         "grant all on \"Pedidos\" to user U with grant option;\r\n"},
        // A revoke takes no option.
        {O::Views, A::Revoke, kUser, true,
         "revoke all on CLIENTES from user U;\r\nrevoke all on \"Pedidos\" from user U;\r\n"},
        {O::Procedures,
         A::Grant,
         {"role", "R"},
         true,
         "grant execute on procedure CLIENTES to role R with grant option;\r\n"
         "grant execute on procedure \"Pedidos\" to role R with grant option;\r\n"},
        {O::Procedures, A::Revoke, kTrigger, false,
         "revoke execute on procedure CLIENTES from trigger TR;\r\n"
         "revoke execute on procedure \"Pedidos\" from trigger TR;\r\n"},
    };
    for (const auto& c : cases) EXPECT_EQ(G::AllObjects(3, c.what, c.action, c.grantee, tables, c.option), c.expected);
    EXPECT_EQ(G::AllObjects(3, O::Tables, A::Grant, kUser, {}, false), "");
}

// The readers take catalog rows of (letter, option), both trimmed before use. RelationRights uses
// S, I, U, D and R, ProcedureRights uses X, and RoleRights uses M. Option "1" is a grant option,
// and "2" counts only as a role's admin option.
TEST(GrantStatements, RowsCheckTheirBoxes) {
    using P = G::TRelationPrivilege;
    // Padded as the catalog's CHAR columns read; letters of other pages and unknown ones are passed over.
    const QList<G::TPrivilegeRow> rows = {
        {"S     ", "1"}, {"I", "0"}, {"R", " 1 "}, {"X", "1"}, {"M", "2"}, {"G", "1"}, {"D", "2"},
    };
    const TRelationRights relation = G::RelationRights(rows);
    EXPECT_EQ(relation, Rights({{P::Select, {true, true}},
                                {P::Insert, {true, false}},
                                {P::Delete, {true, false}},  // "2" is a role's option only
                                {P::References, {true, true}}}));
    // The single X row with "1" gives execute with the grant option.
    EXPECT_EQ(G::ProcedureRights(rows), (TPrivilegeBox{true, true}));
    // Here {"M","2"} gives membership with the admin option.
    EXPECT_EQ(G::RoleRights(rows), (TPrivilegeBox{true, true}));
    EXPECT_EQ(G::RoleRights({{"M", "1"}}), (TPrivilegeBox{true, false}));  // a role's option reads "2"
    // No rows leaves every relation box unticked, equal to a default TRelationRights.
    EXPECT_EQ(G::RelationRights({}), TRelationRights{});
    // The last row of a letter decides its option (a privilege granted twice, by two grantors).
    EXPECT_EQ(G::ProcedureRights({{"X", "1"}, {"X", "0"}}), (TPrivilegeBox{true, false}));
    EXPECT_EQ(G::ProcedureRights({{"X", "0"}, {"X", "1"}}), (TPrivilegeBox{true, true}));
}
