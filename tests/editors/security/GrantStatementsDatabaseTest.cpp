// The privilege editor's scripts run as the editor runs them, through the data module on the grants
// fixture database, each followed by the grantee's rights read back from rdb$user_privileges into the
// boxes; and the revokes that follow a user's deletion, which leave that user nothing.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "FbFixture.h"
#include "FormFixture.h"
#include "GrantStatements.h"
#include "PrivilegeCatalogStatements.h"
#include "Pxo.h"
#include "QtPrinters.h"
#include "UserStatements.h"
#include "udmPxo.h"

namespace C = PrivilegeCatalogStatements;
namespace G = GrantStatements;
using G::TGrantee;
using G::TPrivilegeBox;
using G::TRelationRights;
using P = G::TRelationPrivilege;

namespace {

// Builds a rights array from (privilege, box) pairs by using each privilege's enum value as its
// index; a privilege that isn't listed keeps whatever a default TRelationRights holds. For
// example, Rights({{P::Select, kOption}}) sets only the Select slot.
TRelationRights Rights(std::initializer_list<std::pair<P, TPrivilegeBox>> boxes) {
    TRelationRights rights;
    for (const auto& [privilege, box] : boxes) rights[static_cast<size_t>(privilege)] = box;
    return rights;
}

// Writes one character per box, in array order: "G" for a ticked box with its option, "X" for a
// ticked box without it, and "-" for an unticked box whatever its option flag says. Comparing
// these strings means a failing test prints the whole set of boxes as one readable line.
std::string Describe(const TRelationRights& rights) {
    std::string text;
    for (const TPrivilegeBox& box : rights) text += box.checked ? (box.withOption ? "G" : "X") : "-";
    return text;
}

// These are the two ticked states the cases use; a bare {} in a case stands for an unticked box.
const TPrivilegeBox kPlain{true, false};
const TPrivilegeBox kOption{true, true};

}  // namespace

// Each test connects to grants.fdb with GrantsFixture.sql applied, and the suite runs once for
// each engine listed at the bottom of the file.
class GrantStatementsDatabase : public EngineDataModuleTest {
protected:
    // A failed connect is a fatal failure here, so gtest skips the test body instead of running it
    // with no database.
    void SetUp() override { ASSERT_NO_FATAL_FAILURE(ConnectCopy("grants.fdb", {"GrantsFixture.sql"})); }

    // A one-object script, and the all-views and all-procedures ones: the shared transaction, the data
    // module's statement splitter, one commit.
    void RunScript(const QString& script) {
        // The lambda captures the script by reference, which is sound because it runs before
        // RunScript returns; the query is freed when the lambda ends.
        FDm->RunInSharedTransaction([&] {
            const std::unique_ptr<TPxoQuery> query = FDm->InstanciaQuery();
            query->SetSQL({script});
            FDm->ExecutaScript(*query);
        });
    }
    // The all-tables script: the data module's own runner, which commits each statement.
    void RunAutoCommitScript(const QString& script) {
        // StartDatabase and CommitDatabase bracket the runner, so the read-backs that follow see
        // committed rows.
        FDm->StartDatabase();
        FDm->ExecutaPxoScript(script);
        FDm->CommitDatabase();
    }
    // Reads the grantee's rights on a single object through the catalog query, converting each row
    // with ReadPrivilege; an empty list means nothing is granted, which the revoke checks rely on.
    QList<G::TPrivilegeRow> Rows(const QString& grantee, const QString& object) {
        QList<G::TPrivilegeRow> rows;
        FDm->ForEachRow(C::GranteeRights(grantee, object),
                        [&](TExtractRows& row) { rows.append(G::ReadPrivilege(row)); });
        return rows;
    }
    // Works like Rows but covers every object granted to the user, which is the input the deletion
    // revokes are built from.
    QList<UserStatements::TUserPrivilege> UserRows(const QString& user) {
        QList<UserStatements::TUserPrivilege> rows;
        FDm->ForEachRow(C::UserPrivileges(user),
                        [&](TExtractRows& row) { rows.append(UserStatements::ReadUserPrivilege(row)); });
        return rows;
    }
    // Hands the data module and a fresh list to the lister and returns its lines; the lister's
    // bool result is ignored. A member-function pointer such as &TfdmPxo::GetViewNames fits this
    // std::function because std::function invokes it with the data module as the object.
    QStringList Names(const std::function<bool(TfdmPxo&, TStringList&)>& list) {
        TStringList names;
        list(*FDm, names);
        return names.Lines();
    }
};

// Each confirm rewrites the grantee's rights on the object; the cases run in order, so a later one
// shows what an earlier one left is taken away.
TEST_P(GrantStatementsDatabase, RelationConfirmsReadBack) {
    // Each case pairs the boxes the editor confirms with the boxes expected when they are read
    // back from the catalog.
    const struct {
        TGrantee grantee;
        QString relation;
        TRelationRights confirmed;
        TRelationRights readBack;
    } cases[] = {
        // A trigger's ticked options are not sent, and stored as none.
        {{"trigger", "TR"},
         "CLIENTES",
         Rights({{P::Select, kOption}, {P::Insert, kOption}}),
         Rights({{P::Select, kPlain}, {P::Insert, kPlain}})},
        {{"user", "U"},
         "CLIENTES",
         Rights({{P::Select, kPlain},
                 {P::Insert, kOption},
                 {P::Update, kPlain},
                 {P::Delete, kOption},
                 {P::References, kPlain}}),
         Rights({{P::Select, kPlain},
                 {P::Insert, kOption},
                 {P::Update, kPlain},
                 {P::Delete, kOption},
                 {P::References, kPlain}})},
        // Unticking takes away: a privilege, then an option, then everything.
        {{"user", "U"},
         "CLIENTES",
         Rights({{P::Select, kPlain}, {P::Insert, kPlain}}),
         Rights({{P::Select, kPlain}, {P::Insert, kPlain}})},
        {{"user", "U"}, "CLIENTES", {}, {}},
        {{"user", "o'Brien"}, "Pedidos'X", Rights({{P::Select, kOption}}), Rights({{P::Select, kOption}})},
        {{"user", "PUBLIC"}, "V_CLIENTES", Rights({{P::Select, kPlain}}), Rights({{P::Select, kPlain}})},
        {{"role", "Meu Papel"},
         "Visão Pedidos",
         Rights({{P::Select, kOption}, {P::Update, kPlain}}),
         Rights({{P::Select, kOption}, {P::Update, kPlain}})},
        {{"view", "V_CLIENTES"}, "CLIENTES", Rights({{P::Select, kPlain}}), Rights({{P::Select, kPlain}})},
        {{"procedure", "Calc'X"},
         "Pedidos'X",
         Rights({{P::Insert, kOption}, {P::Delete, kPlain}}),
         Rights({{P::Insert, kPlain}, {P::Delete, kPlain}})},
    };
    // The cases share one database, so each case starts from the rights the previous one left, and
    // the order of the cases matters.
    for (const auto& c : cases) {
        const QString script = G::ConfirmRelation(3, c.grantee, c.relation, c.confirmed);
        // The trace shows the generated SQL whenever a read-back differs.
        SCOPED_TRACE(script.toStdString());
        // The loop stops at the first failing script, because every later case would be checking
        // against an unknown starting state.
        ASSERT_NO_THROW(RunScript(script));
        // The rows are read back using the grantee's own name, so quoted names such as o'Brien
        // must be stored exactly as written.
        EXPECT_EQ(Describe(G::RelationRights(Rows(c.grantee.name, c.relation))), Describe(c.readBack));
    }
    // Another grantee's rights on the same object stay as they were; names are read without padding.
    EXPECT_EQ(Describe(G::RelationRights(Rows("TR   ", "CLIENTES   "))),
              Describe(Rights({{P::Select, kPlain}, {P::Insert, kPlain}})));
}

TEST_P(GrantStatementsDatabase, ProcedureAndRoleConfirmsReadBack) {
    const TGrantee user{"user", "U"};
    const TGrantee quoted{"user", "o'Brien"};
    // The role flag chooses which reader folds the rows into a single box, RoleRights for role
    // membership and ProcedureRights for execute rights.
    const struct {
        QString script;
        QString grantee;
        QString object;
        bool role;
        TPrivilegeBox readBack;
    } cases[] = {
        {G::ConfirmProcedure(3, user, "Calc'X", kOption), "U", "Calc'X", false, kOption},
        {G::ConfirmProcedure(3, user, "Calc'X", kPlain), "U", "Calc'X", false, kPlain},
        {G::ConfirmProcedure(3, user, "Calc'X", {}), "U", "Calc'X", false, {}},
        {G::ConfirmProcedure(3, {"trigger", "Tr Pedidos"}, "P_CALC", kPlain), "Tr Pedidos", "P_CALC", false, kPlain},
        {G::ConfirmProcedure(3, {"role", "R_VENDAS"}, "P_CALC", kOption), "R_VENDAS", "P_CALC", false, kOption},
        {G::ConfirmRole(3, user, "R_VENDAS", kOption), "U", "R_VENDAS", true, kOption},
        // Member without the admin option: still a member, the option gone.
        {G::ConfirmRole(3, user, "R_VENDAS", kPlain), "U", "R_VENDAS", true, kPlain},
        {G::ConfirmRole(3, user, "R_VENDAS", {}), "U", "R_VENDAS", true, {}},
        {G::ConfirmRole(3, quoted, "Meu Papel", kOption), "o'Brien", "Meu Papel", true, kOption},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.script.toStdString());
        ASSERT_NO_THROW(RunScript(c.script));
        const auto rows = Rows(c.grantee, c.object);
        // TPrivilegeBox values are compared directly, so both the ticked state and the option must
        // match.
        EXPECT_EQ(c.role ? G::RoleRights(rows) : G::ProcedureRights(rows), c.readBack);
    }
    // A grant the server refuses (no grant option to a trigger) takes its revoke back with it.
    EXPECT_THROW(RunScript(G::ConfirmProcedure(3, {"trigger", "Tr Pedidos"}, "P_CALC", kOption)), EPxoError);
    // Tr Pedidos still holds the plain execute it got in the cases above, which shows the revoke
    // was undone along with the refused grant.
    EXPECT_EQ(G::ProcedureRights(Rows("Tr Pedidos", "P_CALC")), kPlain);
}

TEST_P(GrantStatementsDatabase, AllObjectsOfAPage) {
    const TGrantee user{"user", "o'Brien"};
    // A lambda wraps GetTableNames because that lister takes an extra "usr" argument, while the
    // view and procedure listers fit the signature as they are.
    const QStringList tables = Names([](TfdmPxo& dm, TStringList& l) { return dm.GetTableNames(l, "usr"); });
    const QStringList views = Names(&TfdmPxo::GetViewNames);
    const QStringList procedures = Names(&TfdmPxo::GetProcedureNames);
    // These asserts pin the object lists from the fixture, which include a quote and a non-ASCII
    // name, so each generated statement has to quote them correctly.
    ASSERT_EQ(tables, QStringList({"CLIENTES", "Pedidos'X"}));
    ASSERT_EQ(views, QStringList({"V_CLIENTES", "Visão Pedidos"}));
    ASSERT_EQ(procedures, QStringList({"Calc'X", "P_CALC"}));
    const TRelationRights all = Rights({{P::Select, kOption},
                                        {P::Insert, kOption},
                                        {P::Update, kOption},
                                        {P::Delete, kOption},
                                        {P::References, kOption}});
    const TRelationRights allPlain = Rights(
        {{P::Select, kPlain}, {P::Insert, kPlain}, {P::Update, kPlain}, {P::Delete, kPlain}, {P::References, kPlain}});
    using A = G::TAllAction;
    using O = G::TAllObjects;

    // Tables go through the auto-commit runner and the granted option is true, so every box should
    // read back as ticked with its option.
    ASSERT_NO_THROW(RunAutoCommitScript(G::AllObjects(3, O::Tables, A::Grant, user, tables, true)));
    for (const QString& table : tables)
        EXPECT_EQ(Describe(G::RelationRights(Rows(user.name, table))), Describe(all)) << table.toStdString();
    // Revoking everything removes the rows entirely instead of leaving unticked ones.
    ASSERT_NO_THROW(RunAutoCommitScript(G::AllObjects(3, O::Tables, A::Revoke, user, tables, false)));
    for (const QString& table : tables) EXPECT_TRUE(Rows(user.name, table).isEmpty()) << table.toStdString();

    // With the option set to false, the views read back with every box ticked but none with the
    // option.
    ASSERT_NO_THROW(RunScript(G::AllObjects(3, O::Views, A::Grant, user, views, false)));
    for (const QString& view : views)
        EXPECT_EQ(Describe(G::RelationRights(Rows(user.name, view))), Describe(allPlain)) << view.toStdString();
    ASSERT_NO_THROW(RunScript(G::AllObjects(3, O::Views, A::Revoke, user, views, false)));
    for (const QString& view : views) EXPECT_TRUE(Rows(user.name, view).isEmpty()) << view.toStdString();

    // Procedures have a single execute right, so each one should read back as kOption after a
    // grant with the option.
    ASSERT_NO_THROW(RunScript(G::AllObjects(3, O::Procedures, A::Grant, user, procedures, true)));
    for (const QString& procedure : procedures)
        EXPECT_EQ(G::ProcedureRights(Rows(user.name, procedure)), kOption) << procedure.toStdString();
    ASSERT_NO_THROW(RunScript(G::AllObjects(3, O::Procedures, A::Revoke, user, procedures, false)));
    for (const QString& procedure : procedures)
        EXPECT_TRUE(Rows(user.name, procedure).isEmpty()) << procedure.toStdString();
}

// A deleted user's privileges: one revoke per row read, in the shared transaction, one commit.
TEST_P(GrantStatementsDatabase, DeletedUserKeepsNoPrivilege) {
    // The grants cover tables, views, procedures, roles with and without the admin option, and
    // column privileges, so that every kind of catalog row gets a matching revoke.
    const QStringList grants = {
        "grant all on CLIENTES to ANA with grant option;",
        "grant select, references on \"Pedidos'X\" to ANA;",
        "grant select on \"Visão Pedidos\" to ANA;",
        "grant execute on procedure P_CALC to ANA;",
        "grant execute on procedure \"Calc'X\" to ANA with grant option;",
        "grant R_VENDAS to ANA with admin option;",
        "grant \"Meu Papel\" to ANA;",
        "grant select on CLIENTES to \"o'Brien\";",
        "grant update (NOME), references (ID) on CLIENTES to \"o'Brien\";",  // column privileges
        "grant R_VENDAS to \"o'Brien\";",
    };
    // The setup result isn't asserted here; the ASSERT_FALSE below catches a setup that granted
    // nothing.
    RunScript(grants.join("\r\n"));
    for (const QString user : {"ANA", "o'Brien"}) {
        SCOPED_TRACE(user.toStdString());
        const auto rows = UserRows(user);
        // An empty list at this point would make the final emptiness check pass without proving
        // anything.
        ASSERT_FALSE(rows.isEmpty());
        const QStringList revokes = UserStatements::RevokeUserPrivileges(3, user, rows);
        // Each row read back must produce exactly one revoke, including the two column rows for
        // o'Brien.
        ASSERT_EQ(revokes.size(), rows.size());
        // All the revokes for a user share one transaction with a single commit at the end, and
        // each revoke runs through its own query.
        FDm->StartDatabase();
        for (const QString& revoke : revokes) {
            const std::unique_ptr<TPxoQuery> query = FDm->InstanciaQuery();
            query->SetSQL({revoke});
            ASSERT_NO_THROW(FDm->ExecutaScript(*query)) << revoke.toStdString();
        }
        FDm->CommitDatabase();
        // Reading back after the commit shows that no privilege row is left for the user.
        EXPECT_TRUE(UserRows(user).isEmpty());
    }
    // The grantor's own rights stay.
    EXPECT_FALSE(UserRows("SYSDBA").isEmpty());
}

// EngineName gives each instantiation a readable suffix naming its engine.
INSTANTIATE_TEST_SUITE_P(Engines, GrantStatementsDatabase, ::testing::Values(Engine::Embedded, Engine::Server),
                         EngineName);
