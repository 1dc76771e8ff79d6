// The catalog selects of the object trees, to the letter: the window has always sent these texts;
// and what the server says of their columns.
#include <gtest/gtest.h>

#include "FbFixture.h"
#include "FormFixture.h"
#include "ObjectKinds.h"
#include "ObjectListStatements.h"
#include "PxoSQL.h"
#include "QtPrinters.h"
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
         " select rdb$trigger_name as objName    from rdb$triggers   where (rdb$system_flag = 0 "
         "or rdb$system_flag is null)     and rdb$trigger_source not starting 'CHECK'   order by rdb$trigger_name "},
        {K::Excecoes, true,
         " select rdb$exception_name as objName from rdb$exceptions   where (rdb$system_flag = 0 or rdb$system_flag "
         "is null)   order by rdb$exception_name "},
        {K::Funcoes, true,
         " select rdb$function_name as objName from rdb$functions   where (rdb$system_flag = 0 or rdb$system_flag is "
         "null)   order by rdb$function_name "},
        {K::Dominios, true,
         " select rdb$field_name as objName from rdb$fields   where (rdb$system_flag = 0 or rdb$system_flag is null)  "
         "   and (rdb$field_name not starting 'RDB$')   order by rdb$field_name "},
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

class ObjectListColumns : public FormFixture {};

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
