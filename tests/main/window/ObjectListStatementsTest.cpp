// The catalog selects of the object trees, to the letter: the window has always sent these texts;
// and what the server says of their columns.
#include <gtest/gtest.h>

#include "CatalogStatements.h"
#include "FbFixture.h"
#include "FormFixture.h"
#include "ObjectCatalogStatements.h"
#include "ObjectKinds.h"
#include "ObjectListStatements.h"
#include "PxoSQL.h"
#include "QtPrinters.h"
#include "TablePageStatements.h"
#include "udmPxo.h"

TEST(ObjectListStatements, OneSelectPerKind) {
    using K = TMetadataKind;
    const struct {
        K kind;
        bool rolesHaveSystemFlag;
        const char* sql;
        bool packages = false;
    } cases[] = {
        {K::Tabelas, true,
         " select rdb$relation_name as objName from rdb$relations   where (rdb$system_flag = 0 or rdb$system_flag is "
         "null)     and (rdb$view_source is null)   order by rdb$relation_name "},
        {K::Visoes, true,
         " select rdb$relation_name as objName from rdb$relations   where (rdb$system_flag = 0 or rdb$system_flag is "
         "null)     and (rdb$view_source is not null)   order by rdb$relation_name "},
        {K::Procedimentos, true,
         " select rdb$procedure_name as objName from rdb$procedures   where (rdb$system_flag = 0 or rdb$system_flag "
         "is null)   order by rdb$procedure_name "},
        {K::Geradores, true,
         " select rdb$generator_name as objName from rdb$generators   where (rdb$system_flag = 0 or rdb$system_flag "
         "is null)   order by rdb$generator_name "},
        {K::Gatilhos, true,
         " select rdb$trigger_name as objName    from rdb$triggers   where (rdb$system_flag = 0 or rdb$system_flag is "
         "null)\n  and rdb$trigger_source is not null\n  and not exists (select 1 from rdb$check_constraints c where "
         "c.rdb$trigger_name = rdb$triggers.rdb$trigger_name)   order by rdb$trigger_name "},
        {K::Excecoes, true,
         " select rdb$exception_name as objName from rdb$exceptions   where (rdb$system_flag = 0 or rdb$system_flag "
         "is null)   order by rdb$exception_name "},
        {K::Funcoes, true,
         " select rdb$function_name as objName from rdb$functions   where (rdb$system_flag = 0 or rdb$system_flag is "
         "null)   order by rdb$function_name "},
        {K::Dominios, true,
         " select rdb$field_name as objName from rdb$fields   where (rdb$system_flag = 0 or rdb$system_flag is "
         "null)\n  and (rdb$field_name < 'RDB$' or rdb$field_name >= 'RDB%')\n  and rdb$field_name not starting "
         "'RDB$'   order by rdb$field_name "},
        {K::Papeis, true,
         " select rdb$role_name as objName from rdb$roles   where (rdb$system_flag = 0 or rdb$system_flag is null)   "
         "order by rdb$role_name "},
        {K::Papeis, false, " select rdb$role_name as objName from rdb$roles   order by rdb$role_name "},
        {K::TabelasSistema, true,
         " select rdb$relation_name as objName from rdb$relations   where (rdb$system_flag >= 1)     and "
         "(rdb$view_source is null)   order by rdb$relation_name "},
        {K::Tabelas, false,  // the roles' flag is for roles only
         " select rdb$relation_name as objName from rdb$relations   where (rdb$system_flag = 0 or rdb$system_flag is "
         "null)     and (rdb$view_source is null)   order by rdb$relation_name "},
        // A catalog with packages lists the standalone routines only.
        {K::Procedimentos, true,
         " select rdb$procedure_name as objName from rdb$procedures   where (rdb$system_flag = 0 or rdb$system_flag "
         "is null) and rdb$package_name is null   order by rdb$procedure_name ",
         true},
        {K::Funcoes, true,
         " select rdb$function_name as objName from rdb$functions   where (rdb$system_flag = 0 or rdb$system_flag is "
         "null) and rdb$package_name is null   order by rdb$function_name ",
         true},
        {K::Tabelas, true,  // packages are for routines only
         " select rdb$relation_name as objName from rdb$relations   where (rdb$system_flag = 0 or rdb$system_flag is "
         "null)     and (rdb$view_source is null)   order by rdb$relation_name ",
         true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ObjectListStatements::Select(c.kind, c.rolesHaveSystemFlag, c.packages), QString(c.sql))
            << static_cast<int>(c.kind) << " " << c.rolesHaveSystemFlag << " " << c.packages;
}

class ObjectListColumns : public FormFixture {
protected:
    // The column's values over the rows the statement gives, in the program's transaction, trimmed.
    QStringList Column(const QString& sql, const QString& column) {
        TPxoSQL read;
        read.SetDatabase(&FDm.PxoDatabase);
        read.SetTransaction(&FDm.PxoTransaction);
        read.SQL().SetText(sql);
        read.ExecQuery();
        QStringList found;
        for (; !read.Eof(); read.Next()) found << read.FieldByName(column).AsString().trimmed();
        read.Close();
        return found;
    }
};

// A list reads no object's blob: for every kind, the server describes none of its select's columns
// as one (a blob column comes a row per round trip, each blob with round trips of its own).
TEST_F(ObjectListColumns, NoKindsListSelectsABlobColumn) {
    FixtureDatabase("objetos.fdb", fbtest::kObjectsScripts);
    Connect();
    FDm.StartDatabase();
    for (const TObjectKind& traits : kObjectKinds) {
        for (const bool rolesHaveSystemFlag : {true, false}) {
            TPxoSQL described;
            described.SetDatabase(&FDm.PxoDatabase);
            described.SetTransaction(&FDm.PxoTransaction);
            described.SQL().SetText(ObjectListStatements::Select(traits.kind, rolesHaveSystemFlag, true));
            described.Prepare();
            QStringList blobs;
            for (int i = 0; i < described.Current().Count(); ++i)
                if (described.Current()[i].SQLType() == SQL_BLOB) blobs << described.Current()[i].Name();
            EXPECT_EQ(blobs, QStringList()) << traits.suffix << " " << rolesHaveSystemFlag;
        }
    }
    FDm.RollbackDatabase();
}

// Every list of triggers holds the triggers a user made: none the server made for a check
// constraint, whatever the letter case the constraint was typed in (the server flags them, and names
// them in RDB$CHECK_CONSTRAINTS; their source starts as typed), nor for a foreign key. The main
// window's list, the editors' lists and the table editor's page alike.
TEST_F(ObjectListColumns, EveryTriggerListHoldsTheUsersTriggersOnly) {
    FixtureDatabase("gatilhos.fdb");
    Connect();
    ExecElsewhere({"create table T (X integer primary key check (X > 0), Y integer, constraint CK_Y CHECK (Y < 10))",
                   "alter table T add constraint CK_MIXED Check (Y > -10)",
                   "create table U (X integer references T (X) on delete cascade on update cascade)",
                   "create trigger TR_T for T before insert as begin end",
                   "create trigger TR_T_OFF for T inactive after update as begin end",
                   "create trigger TR_U for U before delete as begin end",
                   "create trigger TR_DB on connect as begin end"});
    FDm.StartDatabase();
    const auto names = [this](const QString& sql, const QString& column) {
        QStringList found = Column(sql, column);
        found.sort();
        return found;
    };
    // Firebird 3 flags the check constraints' triggers: the lists need not read any source.
    EXPECT_EQ(names("select rdb$trigger_name from rdb$triggers where rdb$relation_name = 'T' and rdb$system_flag = 3",
                    "RDB$TRIGGER_NAME")
                  .size(),
              6);
    const QStringList all = {"TR_DB", "TR_T", "TR_T_OFF", "TR_U"};
    const QStringList ofT = {"TR_T", "TR_T_OFF"};
    const struct {
        const char* list;
        QString sql;
        const char* column;
        QStringList expected;
    } lists[] = {
        {"the main window's tab", ObjectListStatements::Select(TMetadataKind::Gatilhos, true, true), "OBJNAME", all},
        {"the data module's names", CatalogStatements::TriggerNames(), "RDB$TRIGGER_NAME", all},
        {"the data module's names of a table", CatalogStatements::TriggersTable("T"), "RDB$TRIGGER_NAME", ofT},
        {"the trigger editor's list", ObjectCatalogStatements::TriggerList(3000000), "RDB$TRIGGER_NAME", all},
        {"the trigger editor's list, stored numbers", ObjectCatalogStatements::TriggerList(1000000), "RDB$TRIGGER_NAME",
         all},
        {"the table editor's page", TablePageStatements::Triggers("T", false), "RDB$TRIGGER_NAME", ofT},
        {"the table editor's page, stored numbers", TablePageStatements::Triggers("T", true), "RDB$TRIGGER_NAME", ofT},
    };
    for (const auto& l : lists) EXPECT_EQ(names(l.sql, l.column), l.expected) << l.list;
    FDm.RollbackDatabase();
}

// Every list of domains holds the domains a user made, and none of those the server made for the
// columns without one (named RDB$...), whatever the names around RDB$ in the names' order.
TEST_F(ObjectListColumns, EveryDomainListHoldsTheUsersDomainsOnly) {
    FixtureDatabase("dominios.fdb");
    Connect();
    const QStringList made = {"D1", "RDB", "RDB#A", "RDB%X", "RDBA", "ZZZ", "rdb$lower"};
    QStringList statements;
    for (const QString& name : made) statements << "create domain \"" + name + "\" integer";
    statements << "create table T (A integer, B varchar(10), C \"RDB\", D numeric(9, 2))";
    ExecElsewhere(statements);
    FDm.StartDatabase();
    ASSERT_EQ(
        Column("select count(*) as n from rdb$fields where rdb$field_name starting 'RDB$' and rdb$system_flag = 0",
               "N"),
        QStringList({"3"}));  // the server's domains of A, B and D
    const struct {
        const char* list;
        QString sql;
        const char* column;
    } lists[] = {
        {"the main window's tab", ObjectListStatements::Select(TMetadataKind::Dominios, true, true), "OBJNAME"},
        {"the data module's names", CatalogStatements::DomainNames(), "RDB$FIELD_NAME"},
        {"the domain editor's list", ObjectCatalogStatements::DomainList(true), "RDB$FIELD_NAME"},
        {"the domain editor's list, without precision", ObjectCatalogStatements::DomainList(false), "RDB$FIELD_NAME"},
    };
    for (const auto& l : lists) {
        QStringList found = Column(l.sql, l.column);
        found.sort();
        EXPECT_EQ(found, made) << l.list;
    }
    FDm.RollbackDatabase();
}
