// The data module's catalog lists and structure facts against the fixture database, on both engines.
#include <gtest/gtest.h>

#include <QFile>

#include "ClientErrorTexts.h"
#include "DataModuleFixture.h"
#include "DataModuleTexts.h"

// Uses DataModuleTest's fixture members (FDm, FPath, FTemp, Server()). The instantiation at the
// end runs each test once per engine.
class Catalog : public DataModuleTest {};

namespace {

// Seeds a TStringList with `before`, lets `fill` work on it and returns the lines. This shows
// whether a call cleared the list or appended to it: with {"old"} as the seed, a clearing call
// returns only its names, while an appending one returns "old" first.
QStringList Filled(const std::function<void(TStringList&)>& fill, const QStringList& before = {}) {
    TStringList list(before);
    fill(list);
    return list.Lines();
}

}  // namespace

TEST_P(Catalog, NameLists) {
    TfdmPxo& dm = *FDm;
    // Each case holds a description, a call that fills a list and the exact lines expected, order
    // included.
    const struct {
        const char* what;
        std::function<void(TStringList&)> fill;
        QStringList expected;
    } cases[] = {
        {"user tables",
         [&](TStringList& l) { dm.GetTableNames(l, "usr"); },
         {"CLIENTE", "ITEM", "LOG_ALTERACAO", "PEDIDO", "PESSOA", "Pessoa", "RESERVADA", "SEM_PK", "SIMPLES", "TIPOS",
          "VETORES"}},
        {"views",
         [&](TStringList& l) { dm.GetViewNames(l); },
         {"V_CLIENTE_ATIVO", "V_CLIENTE_SP", "V_PEDIDO_TOTAL", "v_Grandes"}},
        {"procedures",
         [&](TStringList& l) { dm.GetProcedureNames(l); },
         {"COM_PADRAO", "NOVO_PEDIDO", "Relatorio", "SEM_PARAMETROS", "SO_SAIDA", "USA_PADRAO"}},
        {"triggers, no check triggers",
         [&](TStringList& l) { dm.GetTriggerNames(l); },
         {"TR_CLIENTE_BI", "TR_CLIENTE_LOG", "TR_PEDIDO_BIU", "TR_PEDIDO_BU", "TR_V_CLIENTE_SP", "tr_Pessoa"}},
        {"sequences", [&](TStringList& l) { dm.GetSequenceNames(l); }, {"G_CLIENTE", "G_PEDIDO", "g_Minusculo"}},
        {"exceptions", [&](TStringList& l) { dm.GetExceptionNames(l); }, {"E_QUOTE", "E_SALDO"}},
        {"functions", [&](TStringList& l) { dm.GetFunctionNames(l); }, {"ADDONE", "HALF", "TRIMMED"}},
        {"triggers of a table", [&](TStringList& l) { dm.GetTriggersTable("Pessoa", l); }, {"tr_Pessoa"}},
        {"user indices of a table",
         [&](TStringList& l) { dm.GetUserIndicesTable("PEDIDO", l); },
         {"IX_PEDIDO_EMISSAO", "IX_PEDIDO_NUMERO", "IX_PEDIDO_VALOR"}},
        {"user indices of every table",
         [&](TStringList& l) { dm.GetUserIndicesTable("", l); },
         {"IX_CLIENTE_APELIDO", "IX_ITEM_PRODUTO", "IX_LOG_TABELA", "IX_PEDIDO_EMISSAO", "IX_PEDIDO_NUMERO",
          "IX_PEDIDO_VALOR", "IX_PESSOA_NOME", "ix_Pessoa_Pai"}},
        {"check constraints of a table",
         [&](TStringList& l) { dm.GetConstraintsCheckTable("CLIENTE", l); },
         {"CK_CLIENTE_SALDO"}},
        {"foreign keys of a table, appended",
         [&](TStringList& l) { dm.GetForeignKeysTable("PEDIDO", l); },
         {"old", "FK_PEDIDO_CLIENTE"}},
    };
    // Every case is seeded with {"old"}. Only the foreign-key case expects "old" to survive, so
    // the other calls clear the list first. The expected lists put upper-case names before
    // lower-case ones, e.g. "PESSOA" before "Pessoa" and "V_PEDIDO_TOTAL" before "v_Grandes".
    for (const auto& c : cases) EXPECT_EQ(Filled(c.fill, {"old"}), c.expected) << c.what;

    // Those that append keep what the list held.
    EXPECT_EQ(Filled([&](TStringList& l) { dm.GetRoleNames(l); }, {"old"}),
              QStringList({"old", "R_VENDAS", "r_Leitura"}));
    // Only the first three domains and one lower-case name are checked. "D\"Q" is a domain whose
    // name holds a double quote.
    const QStringList domains = Filled([&](TStringList& l) { dm.GetDomainNames(l); }, {"old"});
    EXPECT_EQ(domains.mid(0, 3), QStringList({"old", "D\"Q", "D_ATIVO"}));
    EXPECT_TRUE(domains.contains("dMoney"));
    // With no seed, an empty table name lists the check constraints of all tables.
    const QStringList checks = Filled([&](TStringList& l) { dm.GetConstraintsCheckTable("", l); });
    EXPECT_EQ(checks.size(), 3) << checks.join(',').toStdString();  // the fixture's three table checks
    EXPECT_EQ(Filled([&](TStringList& l) { dm.GetForeignKeysTable("", l); }, {"old"}).size(), 6);

    // "SYS" selects system tables: RDB$ and MON$ names appear and the fixture's user tables do
    // not.
    const QStringList system = Filled([&](TStringList& l) { dm.GetTableNames(l, "SYS"); });
    EXPECT_TRUE(system.contains("RDB$DATABASE"));
    EXPECT_TRUE(system.contains("MON$DATABASE"));
    EXPECT_FALSE(system.contains("CLIENTE"));

    // For a table without triggers, GetTriggersTable returns false and still empties the seeded
    // list.
    TStringList none({"old"});
    EXPECT_FALSE(dm.GetTriggersTable("SEM_PK", none));
    EXPECT_EQ(none.Count(), 0);
}

// Lists read in a transaction of their own: the console's open work and open dataset stay.
TEST_P(Catalog, TableAndRoleListsLeaveOpenWorkAlone) {
    // The insert and the open query are left pending on purpose, so the test can show that the
    // list calls neither end the transaction nor close the dataset.
    FDm->StartDatabase();
    fbtest::ExecSQL(FDm->PxoTransaction, "insert into SEM_PK values (1)");
    FDm->PxoQuery.SetSQL({"select * from SEM_PK"});
    FDm->PxoQuery.Open();
    TStringList list;
    FDm->GetTableNames(list, "usr");
    FDm->GetRoleNames(list);
    // Both stay active after the lists. The count of 1 after the commit proves that the pending
    // insert survived.
    EXPECT_TRUE(FDm->PxoTransaction.Active());
    EXPECT_TRUE(FDm->PxoQuery.Active());
    FDm->PxoQuery.Close();
    FDm->CommitDatabase();
    EXPECT_EQ(FDm->ExecutaQuery("select count(*) from SEM_PK"), "1");

    // A table another attachment created and committed meanwhile is listed.
    TfdmPxo other(FTemp.path());
    FillCurrentFields(other, GetParam() == Engine::Server);
    other.ConectaDatabase(FPath);
    // FDm's transaction starts before the other attachment creates NOVA. NOVA still appearing
    // below shows that the list is not read through that older transaction.
    FDm->StartDatabase();
    fbtest::ExecSQL(other.PxoTransaction, "create table NOVA (X integer)");
    other.CommitDatabase();
    FDm->GetTableNames(list, "usr");
    EXPECT_TRUE(list.Lines().contains("NOVA"));
    EXPECT_TRUE(FDm->PxoTransaction.Active());

    FDm->PxoDatabase.Close();  // a closed connection is opened for the list
    FDm->GetTableNames(list, "usr");
    EXPECT_TRUE(FDm->PxoDatabase.Connected());
}

TEST_P(Catalog, UsersWithPublicFirst) {
    // Skipped on the embedded engine.
    if (!Server()) GTEST_SKIP() << "the users live in the server's security database";
    TStringList users({"old"});
    // The call appends: "old" stays first and PUBLIC comes right after it, ahead of the real
    // users.
    EXPECT_TRUE(FDm->GetUserNames(users));
    ASSERT_GE(users.Count(), 3);
    EXPECT_EQ(users[0], "old");
    EXPECT_EQ(users[1], "PUBLIC");
    EXPECT_TRUE(users.Lines().contains("SYSDBA"));
}

// Names are compared as the catalog stores them: "Pessoa" and PESSOA are two tables.
TEST_P(Catalog, StructureFacts) {
    TfdmPxo& dm = *FDm;
    // "Pessoa" has fk_Pessoa_Pai plus a key with a system-given name. Deleting the named one
    // leaves that other key at index 0, and it is used in a case below.
    const QString integTable = [&] {
        TStringList keys;
        dm.GetForeignKeysTable("Pessoa", keys);
        keys.Delete(keys.IndexOf("fk_Pessoa_Pai"));
        return keys[0];
    }();
    // Each actual value is computed while the array is built, so every call runs before any check.
    // Lookups are case-sensitive: "Pessoa" gives "Id" and "PESSOA" gives "ID". The separator
    // argument joins key columns, so ITEM with ";" gives "PEDIDO_ID;SEQ".
    const struct {
        const char* what;
        QString actual;
        QString expected;
    } cases[] = {
        {"key of a mixed-case table", dm.GetKeyFields("Pessoa", ","), "Id"},
        {"key of its upper-case twin", dm.GetKeyFields("PESSOA", ","), "ID"},
        {"key of two columns", dm.GetKeyFields("ITEM", ";"), "PEDIDO_ID;SEQ"},
        {"no key", dm.GetKeyFields("SEM_PK", ","), ""},
        {"type of a mixed-case column", dm.GetFieldType("Pessoa", "nome"), "VARYING"},
        {"type", dm.GetFieldType("TIPOS", "GRANDE"), "INT64"},
        {"type of no column", dm.GetFieldType("TIPOS", "NADA"), ""},
        {"primary-key constraint", dm.GetConstraintPK("Pessoa"), "pk_Pessoa"},
        {"primary-key index", dm.GetIndexPK("TIPOS"), "RDB$PRIMARY1"},
        {"no primary key", dm.GetIndexPK("SEM_PK"), ""},
        {"index a foreign key refers to", dm.GetConstraintFK("FK_ITEM_PEDIDO"), dm.GetIndexPK("PEDIDO")},
        {"referenced table and key", dm.GetReferencedFK("PEDIDO", "CLIENTE_ID"), "CLIENTE;FK_PEDIDO_CLIENTE"},
        {"referenced by a mixed-case column", dm.GetReferencedFK("Pessoa", "Pai"), "Pessoa;fk_Pessoa_Pai"},
        {"column of no foreign key", dm.GetReferencedFK("PEDIDO", "NUMERO"), ""},
        {"referenced column", dm.GetColumnFK("fk_Pessoa_Pai", "Id"), "Id"},
        {"index column at a position", dm.GetColumnPK("PK_ITEM", 1), "SEQ"},
        {"unique flag", dm.GetFlagUnique("IX_PEDIDO_NUMERO", "NUMERO"), "1"},
        {"flag of no unique index", dm.GetFlagUnique("IX_PEDIDO_EMISSAO", "EMISSAO"), "0"},
        {"unique flag of a constraint", dm.GetFlagUniqueX("CLIENTE", "NOME", "UNIQUE"), "1"},
        {"index columns", dm.GetFieldsIndex("IX_ITEM_PRODUTO"), "PRODUTO, PEDIDO_ID"},
        {"table of an index", dm.GetParentTableSingle("PK_CLIENTE"), "CLIENTE"},
        {"referenced table", dm.GetParentTable("PEDIDO", "FK_PEDIDO_CLIENTE", "FK_PEDIDO_CLIENTE"), "CLIENTE"},
        {"referenced table, system-named",
         dm.GetParentTable("Pessoa", dm.GetReferencedFK("Pessoa", "Cliente").section(';', 1), integTable), "CLIENTE"},
        {"trigger calling gen_id", dm.CheckGenId("CLIENTE"), "TR_CLIENTE_BI"},
        {"no trigger calling gen_id", dm.CheckGenId("PEDIDO"), ""},
        {"generator of a trigger", dm.GetLastGenId("TR_CLIENTE_BI"), "G_CLIENTE"},
        {"roles of a user", dm.GetRolesUser("U5"), "R_VENDAS,r_Leitura,"},
        {"roles of no user", dm.GetRolesUser("NINGUEM"), ""},
        {"character set", dm.GetCharSetName(), "UTF8"},
        {"view source", dm.GetDDLView("v_Grandes").simplified(),
         "SELECT ID, TOTAL FROM V_PEDIDO_TOTAL WHERE TOTAL > 1000"},
    };
    // A missing object yields an empty string rather than a failure. GetReferencedFK returns
    // "table;constraint", and the system-named case takes the constraint with section(';', 1).
    // GetRolesUser leaves a trailing comma after the last role.
    for (const auto& c : cases) EXPECT_EQ(c.actual, c.expected) << c.what;

    // Positions count from zero: SEQ, the second column of PK_ITEM, is 1, matching GetColumnPK
    // above. A column outside the index gives -1, and a missing column's type code is 0.
    const struct {
        const char* what;
        int actual;
        int expected;
    } numbers[] = {
        {"segment position", dm.GetPositionColumnFK("PK_ITEM", "SEQ"), 1},
        {"no segment", dm.GetPositionColumnFK("FK_ITEM_PEDIDO", "SEQ"), -1},
        {"mixed-case segment", dm.GetPositionColumnFK("ix_Pessoa_Pai", "nome"), 1},
        {"type code", dm.GetFieldTypeInt("CLIENTE", "ID"), 8},
        {"computed type code", dm.GetFieldTypeInt("TIPOS", "TOTAL"), 1016},
        {"type code of a mixed-case column", dm.GetFieldTypeInt("Pessoa", "Pai"), 8},
        {"no column", dm.GetFieldTypeInt("TIPOS", "NADA"), 0},
    };
    for (const auto& c : numbers) EXPECT_EQ(c.actual, c.expected) << c.what;

    // Both table and column names must match in letter case, as the paired cases show.
    const struct {
        const char* what;
        bool actual;
        bool expected;
    } checks[] = {
        {"table", dm.CheckForTable("CLIENTE"), true},
        {"a name in another letter case is another table", dm.CheckForTable("cliente"), false},
        {"system table", dm.CheckForTable("MON$DATABASE"), true},
        {"no table", dm.CheckForTable("NADA"), false},
        {"column named in lower case", dm.CheckFieldNameTable("nome", "Pessoa"), true},
        {"its upper-case twin is no column of the table", dm.CheckFieldNameTable("NOME", "Pessoa"), false},
        {"nor is the column of a table named in another letter case", dm.CheckFieldNameTable("nome", "PESSOA"), false},
        {"no column", dm.CheckFieldNameTable("NADA", "Pessoa"), false},
        {"column on another connection", dm.CheckFieldNameTable("ID", "CLIENTE", &dm.PxoDatabase), true},
        {"array table", dm.IsTableArray("TIPOS", "usr"), true},
        {"no array", dm.IsTableArray("CLIENTE", "usr"), false},
        {"system columns", dm.IsTableArray("CLIENTE", "sys"), false},
        // The server keeps RDB$ROLES with its system flag, so the list leaves RDB$ADMIN out.
        {"roles with their flag", dm.RolesCatalog() == TfdmPxo::TRolesCatalog::WithFlag, true},
    };
    for (const auto& c : checks) EXPECT_EQ(c.actual, c.expected) << c.what;

    // The seeded "old" is cleared. The columns come back unsorted, and "sys" finds no system
    // columns for a user table, so that call returns false.
    TStringList columns({"old"});
    EXPECT_TRUE(dm.GetFieldsTable("Pessoa", "usr", columns));
    EXPECT_EQ(columns.Lines(), QStringList({"Id", "nome", "Pai", "Cliente"}));
    EXPECT_FALSE(dm.GetFieldsTable("Pessoa", "sys", columns));

    // With the connection closed, these lookups return empty strings. Unlike the table list above,
    // they do not reopen the connection, or the roles would still come back.
    dm.PxoDatabase.Close();
    EXPECT_EQ(dm.GetRolesUser("U5"), "");
    EXPECT_EQ(dm.GetCharSetName(), "");
    EXPECT_EQ(dm.CheckGenId("CLIENTE"), "");
    EXPECT_EQ(dm.GetLastGenId("TR_CLIENTE_BI"), "");
    // Pointing the connection at a missing file makes any attempt to connect fail.
    dm.PxoDatabase.SetDatabaseName(FTemp.path() + "/missing.fdb");
    EXPECT_FALSE(dm.CheckForTable("CLIENTE"));  // every error reads as "no"
}

// Without a connection the names come from the files beside the program, when they are there.
TEST_P(Catalog, CharacterSetsAndCollations) {
    TfdmPxo& dm = *FDm;
    // While connected, "old" stays first, so GetCharSet appends.
    const QStringList charSets = Filled([&](TStringList& l) { dm.GetCharSet(l); }, {"old"});
    EXPECT_EQ(charSets.first(), "old");
    EXPECT_TRUE(charSets.contains("UTF8"));
    EXPECT_TRUE(charSets.contains("WIN1252"));
    EXPECT_TRUE(Filled([&](TStringList& l) { dm.GetCollate(l); }).contains("PT_BR"));

    // With no connection and no files yet in the fixture's folder, both calls raise client error
    // 24.
    dm.PxoDatabase.Close();
    TStringList list;
    EXPECT_CLIENT_ERROR(24, dm.GetCharSet(list););
    EXPECT_CLIENT_ERROR(24, dm.GetCollate(list););
    // Each file is written into FTemp's path, which the module reads when it has no connection.
    // The lines end in CR LF, and the expected list shows that the CRs are dropped.
    for (const char* file : {"CharSet.txt", "Collation.txt"}) {
        QFile f(FTemp.path() + "/" + file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("UTF8\r\nWIN1252\r\nISO8859_1\xe7\r\n");  // Windows-1252 bytes read as such
    }
    const QStringList expected{"UTF8", "WIN1252", "ISO8859_1ç"};
    // Unlike the connected call, the list read from the file drops the seeded "old".
    EXPECT_EQ(Filled([&](TStringList& l) { dm.GetCharSet(l); }, {"old"}), expected);
    EXPECT_EQ(Filled([&](TStringList& l) { dm.GetCollate(l); }), expected);
}

TEST_P(Catalog, HeaderAndInformationOfTheOpenDatabase) {
    TStringList header({"old"});
    // The seeded "old" is kept, so the header proper starts at index 1, and the count of 21
    // includes it.
    EXPECT_TRUE(FDm->GetMonitorHeader("", "another name", header, false));  // the row is the attachment's
    ASSERT_EQ(header.Count(), 21) << header.Text().toStdString();
    EXPECT_EQ(header[0], "old");
    EXPECT_EQ(header[1], "Database " + FPath);
    EXPECT_EQ(header[2], "Database header page information:");
    // Labels are padded with spaces and tabs, and the exact whitespace is part of each check.
    EXPECT_EQ(header[3], "\tPage size          \t\t8192");
    EXPECT_EQ(header[4], "\tODS version        \t\t12.0");
    EXPECT_EQ(header[10], "\tDatabase dialect   \t3");
    EXPECT_EQ(header[11], "\tSweep interval     \t\t20000");
    EXPECT_EQ(header[15], "Attributes:");
    EXPECT_EQ(header[16], "\tShutdown mode      \tonline");
    EXPECT_EQ(header[17], "\tBackup state       \t\tnormal");
    EXPECT_EQ(header[18], "\tRead only        \t\tFalse");

    // Besides returning "12.0", the call stores its parts in ODSMajorVersion and ODSMinorVersion.
    EXPECT_EQ(FDm->GetMonitorODS("", "another name", "", "", false), "12.0");
    EXPECT_EQ(FDm->ODSMajorVersion, 12);
    EXPECT_EQ(FDm->ODSMinorVersion, 0);

    const QStringList info = FDm->GetDatabaseInfo("", "another name").split('\r');
    ASSERT_EQ(info.size(), 10) << info.join('|').toStdString();
    EXPECT_TRUE(info[0].startsWith("Data da Criação: ")) << info[0].toStdString();
    EXPECT_GT(info[0].size(), QString("Data da Criação: ").size());
    EXPECT_EQ(info[1], "Tamanho da Página: 8192");
    EXPECT_TRUE(info[2].startsWith("Buffers: "));
    EXPECT_EQ(info[3], "Dialeto: 3");
    EXPECT_TRUE(info[4].startsWith("Páginas Alocadas: "));
    EXPECT_TRUE(info[5].startsWith("Próxima Transação: "));
    EXPECT_EQ(info[6], "Intervalo de Limpeza: 20000");
    EXPECT_EQ(info[7], "");
    EXPECT_EQ(info[8], "Character Set: UTF8");
    EXPECT_EQ(info[9], "Collation: UTF8");
}

// Runs every Catalog test on both engines, with EngineName naming each instance.
INSTANTIATE_TEST_SUITE_P(Engines, Catalog, ::testing::Values(Engine::Embedded, Engine::Server), EngineName);

TEST(DataModuleTexts, MonitorHeaderStatesAndFlags) {
    DataModuleTexts::TMonitorRow row;
    // In the header tested above, "Attributes:" sits at index 15 after the seeded "old", so
    // mid(15) here keeps the attribute lines that follow it. A default row gives online, normal
    // and three False flags.
    const auto lines = [&] { return DataModuleTexts::MonitorHeaderLines(row).mid(15); };
    EXPECT_EQ(lines(), QStringList({"\tShutdown mode      \tonline", "\tBackup state       \t\tnormal",
                                    "\tRead only        \t\tFalse", "\tForce write      \t\tFalse",
                                    "\tReserve space    \t\tFalse"}));
    const struct {
        int mode;
        const char* line;  // "" for none
    } shutdown[] = {{1, "multi-user shutdown"}, {2, "single-user shutdown"}, {3, "full shutdown"}, {4, ""}, {-1, ""}};
    for (const auto& c : shutdown) {
        row.ShutdownMode = c.mode;
        const QStringList l = lines();
        EXPECT_EQ(l[0] == QString("\tShutdown mode      \t") + c.line, *c.line != 0) << c.mode;
        EXPECT_EQ(l.size(), *c.line ? 5 : 4) << c.mode;
    }
    row.ShutdownMode = 0;
    const struct {
        int state;
        const char* line;
    } backup[] = {{1, "\tBackup state      \t\tstalled"}, {2, "\tBackup state      \t\tmerge"}, {3, ""}};
    for (const auto& c : backup) {
        row.BackupState = c.state;
        const QStringList l = lines();
        EXPECT_EQ(l[1] == c.line, *c.line != 0) << c.state;
        EXPECT_EQ(l.size(), *c.line ? 5 : 4) << c.state;
    }
    // Clears every field first, so only the three flags differ from the defaults.
    row = {};
    row.ReadOnly = row.ForcedWrites = row.ReserveSpace = true;
    EXPECT_EQ(lines().mid(2), QStringList({"\tRead only        \t\tTrue", "\tForce write      \t\tTrue",
                                           "\tReserve space    \t\tTrue"}));
}

// What gstat writes on a server without monitoring tables.
TEST(DataModuleTexts, InformationFromTheToolsHeader) {
    // Labels and values are tab-separated. InfoFromHeader picks values by label and rewrites the
    // month-name creation date in numeric form.
    const QStringList header{"",
                             "Database \"/tmp/a.fdb\"",
                             "Database header page information:",
                             "\tFlags\t\t\t0",
                             "\tPage size\t\t8192",
                             "\tODS version\t\t11.2",
                             "\tNext transaction\t564",
                             "\tNext attachment ID\t689",
                             "\tPage buffers\t\t2048",
                             "\tDatabase dialect\t3",
                             "\tCreation date\t\tDec 12, 2026 15:20:19",
                             "\tSweep interval\t\t20000"};
    const DataModuleTexts::TDatabaseInfoValues v = DataModuleTexts::InfoFromHeader(header);
    EXPECT_EQ(v.PageSize, "8192");
    EXPECT_EQ(v.NextTransaction, "564");
    EXPECT_EQ(v.PageBuffers, "2048");
    EXPECT_EQ(v.SQLDialect, "3");
    EXPECT_EQ(v.CreationDate, "12/12/2026 15:20:19");
    EXPECT_EQ(v.SweepInterval, "20000");
    // The header has no line for the page count, so that value stays empty.
    EXPECT_EQ(v.Pages, "");
    EXPECT_EQ(DataModuleTexts::HeaderODSVersion(header), "11.2");
    // A header with no ODS line gives an empty version.
    EXPECT_EQ(DataModuleTexts::HeaderODSVersion({"no version here"}), "");
}
