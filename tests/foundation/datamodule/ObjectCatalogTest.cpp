// The object editors' catalog reads against their fixture database, on both engines: each list's rows
// and order, and each detail read by a name as the catalog stores it.
#include <gtest/gtest.h>

#include "DataModuleFixture.h"
#include "FormatSettings.h"
#include "ObjectCatalogStatements.h"

namespace S = ObjectCatalogStatements;
using Rows = QList<QStringList>;

// ObjectCatalog loads ObjectEditorsFixture.sql in place of the default scripts, so every expected
// row below is one that script creates. Read turns any catalog statement into plain rows for
// comparison.
class ObjectCatalog : public DataModuleTest {
protected:
    QStringList Scripts() const override { return {"ObjectEditorsFixture.sql"}; }
    // The columns of every row, trimmed; a null reads "<null>".
    Rows Read(const QString& sql, const QStringList& columns) {
        Rows rows;
        // ForEachRow hands each result row to the callback in the server's order, so comparing
        // whole Rows also checks the sort.
        FDm->ForEachRow(sql, [&](TExtractRows& row) {
            QStringList values;
            // Columns are taken by name in the order given. A null becomes the text <null> so it
            // differs from an empty value, and trimming drops the blanks the catalog pads names
            // with.
            for (const QString& column : columns) values << (row.IsNull(column) ? "<null>" : row.Trimmed(column));
            rows << values;
        });
        return rows;
    }
};

// The sort argument is a column number and a descending flag. {1, true} reverses the sequences,
// and {2, true} orders the exceptions by message (Mensagem, IT'S, CLIENTE INVALIDO), giving Minha
// Exc, E_CLIENTES, E_CLIENTE. Names with a blank, mixed case or an apostrophe are listed as
// stored.
TEST_P(ObjectCatalog, ListsOfEachKind) {
    const Rows sequences = {{"G_CLIENTE"}, {"G_CLIENTES"}, {"Minha Seq"}, {"SEQ'A"}};
    // RoleList(true) leaves out RDB$ADMIN; RoleList(false) and RoleSortedList keep it.
    const Rows userRoles = {{"Meu Papel"}, {"R_CLIENTE"}, {"R_CLIENTES"}};
    const struct {
        const char* what;
        QString sql;
        QStringList columns;
        Rows expected;
    } cases[] = {
        {"sequences", S::SequenceList(), {"RDB$GENERATOR_NAME"}, sequences},
        {"sequences by the first column, descending",
         S::SequenceList({1, true}),
         {"RDB$GENERATOR_NAME"},
         {sequences.rbegin(), sequences.rend()}},
        {"exceptions with their messages",
         S::ExceptionList(),
         {"RDB$EXCEPTION_NAME", "RDB$MESSAGE"},
         {{"E_CLIENTE", "CLIENTE INVALIDO"}, {"E_CLIENTES", "IT'S"}, {"Minha Exc", "Mensagem"}}},
        {"exceptions by message, descending",
         S::ExceptionList({2, true}),
         {"RDB$EXCEPTION_NAME"},
         {{"Minha Exc"}, {"E_CLIENTES"}, {"E_CLIENTE"}}},
        {"user roles", S::RoleList(true), {"RDB$ROLE_NAME"}, userRoles},
        {"roles where the catalog has no system flag",
         S::RoleList(false),
         {"RDB$ROLE_NAME"},
         {{"Meu Papel"}, {"RDB$ADMIN"}, {"R_CLIENTE"}, {"R_CLIENTES"}}},
        {"sorted roles with owners, system ones too",
         S::RoleSortedList({1, true}),
         {"RDB$ROLE_NAME", "RDB$OWNER_NAME"},
         {{"R_CLIENTES", "SYSDBA"}, {"R_CLIENTE", "SYSDBA"}, {"RDB$ADMIN", "SYSDBA"}, {"Meu Papel", "SYSDBA"}}},
    };
    // A case that reads another number of rows, or the same rows in another order, fails under its
    // description.
    for (const auto& c : cases) EXPECT_EQ(Read(c.sql, c.columns), c.expected) << c.what;

    // Table columns' own domains (RDB$n) are no user domains.
    const Rows domains = {{"CLIENTE"},  {"CLIENTES"},         {"D_DATA"},     {"D_DECIMAL"},  {"D_DUPLO"},
                          {"D_GRANDE"}, {"D_INTEIRO_ESCALA"}, {"D_MEMO"},     {"D_NUMERICO"}, {"D_PEQUENO_ESCALA"},
                          {"D_SIGLA"},  {"D_TEXTO"},          {"Meu Dominio"}};
    EXPECT_EQ(Read(S::DomainList(true), {"RDB$FIELD_NAME"}), domains);
    // Only the first row of the descending sort on the third column is checked.
    EXPECT_EQ(Read(S::DomainList(false, {3, true}), {"RDB$FIELD_NAME"}).value(0), QStringList({"D_TEXTO"}));
    // CheckFieldNameTable tells whether a catalog table has a given column. RDB$FIELDS has
    // precision and scale and RDB$ROLES has a system flag, and HasPrecisionAndScale agrees for
    // this database.
    EXPECT_TRUE(FDm->CheckFieldNameTable("RDB$FIELD_PRECISION", "RDB$FIELDS"));
    EXPECT_TRUE(FDm->CheckFieldNameTable("RDB$FIELD_SCALE", "RDB$FIELDS"));
    EXPECT_TRUE(FDm->CheckFieldNameTable("RDB$SYSTEM_FLAG", "RDB$ROLES"));
    EXPECT_FALSE(FDm->CheckFieldNameTable("RDB$FIELD_PRECISION", "RDB$ROLES"));
    EXPECT_TRUE(FDm->HasPrecisionAndScale());
}

// DomainDetail gives one row per domain, under the Portuguese column names the editor reads.
// Numbers come back as text and an unset value as <null>, so each row pins down what is stored,
// not how it is shown.
TEST_P(ObjectCatalog, DomainColumns) {
    const QStringList columns = {"RDB$FIELD_NAME", "TIPO_DADO", "TAMANHO",      "PRECISAO",  "ESCALA",
                                 "SUBTIPO",        "SEGMENTO",  "VALOR_PADRAO", "RESTRICAO", "NULO"};
    const struct {
        QString name;
        QStringList expected;
    } cases[] = {
        {"D_NUMERICO", {"D_NUMERICO", "16", "8", "18", "2", "1", "<null>", "<null>", "<null>", "<null>"}},
        {"D_GRANDE", {"D_GRANDE", "16", "8", "0", "0", "0", "<null>", "<null>", "<null>", "<null>"}},
        {"D_DUPLO", {"D_DUPLO", "27", "8", "<null>", "0", "<null>", "<null>", "<null>", "<null>", "<null>"}},
        {"D_INTEIRO_ESCALA", {"D_INTEIRO_ESCALA", "8", "4", "9", "2", "1", "<null>", "<null>", "<null>", "<null>"}},
        {"D_DECIMAL", {"D_DECIMAL", "16", "8", "10", "3", "2", "<null>", "<null>", "<null>", "<null>"}},
        {"D_MEMO", {"D_MEMO", "261", "8", "<null>", "0", "1", "80", "<null>", "<null>", "<null>"}},
        {"D_DATA", {"D_DATA", "12", "4", "<null>", "0", "<null>", "<null>", "<null>", "<null>", "<null>"}},
        {"D_SIGLA",
         {"D_SIGLA", "14", "8", "<null>", "0", "0", "<null>", "DEFAULT 'SP'", "CHECK (VALUE = UPPER(VALUE))", "1"}},
        // The name as the catalog pads it; a leading blank would be another name's.
        {"Meu Dominio    ", {"Meu Dominio", "7", "2", "0", "0", "0", "<null>", "<null>", "<null>", "<null>"}},
    };
    // Rows({c.expected}) asks for exactly one row, so a second match would fail too.
    for (const auto& c : cases)
        EXPECT_EQ(Read(S::DomainDetail(true, c.name), columns), Rows({c.expected})) << c.name.toStdString();

    // Where the catalog lacks precision and scale, both read 0.
    EXPECT_EQ(Read(S::DomainDetail(false, "D_NUMERICO"), {"PRECISAO", "ESCALA"}), Rows({{"0", "0"}}));
    // The detail names a domain as stored: another letter case finds nothing.
    EXPECT_TRUE(Read(S::DomainDetail(true, "MEU DOMINIO"), columns).isEmpty());

    // The character set and collation of a text domain by their names, a collation without a number
    // of its own as its set's default; a domain without them reads none.
    const QStringList names = {"CONJUNTO_CARACTERES", "ORDENACAO"};
    EXPECT_EQ(Read(S::DomainDetail(true, "D_TEXTO"), names), Rows({{"WIN1252", "WIN_PTBR"}}));
    // The list carries the same two columns, and its first domain, CLIENTE, has neither.
    EXPECT_EQ(Read(S::DomainList(true), names).value(0), QStringList({"<null>", "<null>"}));
    EXPECT_EQ(Read(S::DomainDetail(true, "D_MEMO"), names), Rows({{"UTF8", "UTF8"}}));
    EXPECT_EQ(Read(S::DomainDetail(true, "D_GRANDE"), names), Rows({{"<null>", "<null>"}}));
    // The form without precision and scale reads the set and collation the same way.
    EXPECT_EQ(Read(S::DomainDetail(false, "D_GRANDE"), names), Rows({{"<null>", "<null>"}}));
}

// Each detail compares the whole name as stored. Blanks and apostrophes in it work, while another
// letter case or a prefix finds nothing. A name holding quotes and SQL words is matched as one
// literal name, so it finds no role.
TEST_P(ObjectCatalog, DetailReadsByTheStoredName) {
    const struct {
        const char* what;
        QString sql;
        QStringList columns;
        Rows expected;
    } cases[] = {
        {"a sequence named with an apostrophe", S::SequenceDetail("SEQ'A"), {"RDB$GENERATOR_NAME"}, {{"SEQ'A"}}},
        {"a sequence named with a blank", S::SequenceDetail("Minha Seq"), {"RDB$GENERATOR_NAME"}, {{"Minha Seq"}}},
        {"a sequence in another case", S::SequenceDetail("MINHA SEQ"), {"RDB$GENERATOR_NAME"}, {}},
        {"a prefix finds no sequence", S::SequenceDetail("G_CLIENT"), {"RDB$GENERATOR_NAME"}, {}},
        {"an exception and its message",
         S::ExceptionDetail("E_CLIENTES"),
         {"RDB$EXCEPTION_NAME", "RDB$MESSAGE"},
         {{"E_CLIENTES", "IT'S"}}},
        {"a quoted exception",
         S::ExceptionDetail("Minha Exc"),
         {"RDB$EXCEPTION_NAME", "RDB$MESSAGE"},
         {{"Minha Exc", "Mensagem"}}},
        {"a role and its owner",
         S::RoleDetail("R_CLIENTE"),
         {"RDB$ROLE_NAME", "RDB$OWNER_NAME"},
         {{"R_CLIENTE", "SYSDBA"}}},
        {"the system role", S::RoleDetail("RDB$ADMIN"), {"RDB$ROLE_NAME", "RDB$OWNER_NAME"}, {{"RDB$ADMIN", "SYSDBA"}}},
        {"a quoted role", S::RoleDetail("Meu Papel"), {"RDB$ROLE_NAME"}, {{"Meu Papel"}}},
        {"a name that is SQL text", S::RoleDetail("X' or '1' = '1"), {"RDB$ROLE_NAME"}, {}},
    };
    // An empty expected list means the statement must return no row at all.
    for (const auto& c : cases) EXPECT_EQ(Read(c.sql, c.columns), c.expected) << c.what;
}

// TriggerList takes a number that sets how the inactive flag reads: with 3000000 it comes back as
// Ativo or Inativo, and with 1000000 as the stored 0 or 1. Triggers sort by table and then by
// name, with the database trigger, which has no table, first.
TEST_P(ObjectCatalog, ListsOfTheKindsThatCarryCode) {
    // The type as stored: the editor shows it by its rule.
    const Rows triggers = {{"TR_CONECTA", "<null>", "0", "8192", "Ativo"},
                           {"TR_PEDIDOS_AUD", "PEDIDOS", "5", "26", "Inativo"},
                           {"TR_CLIENTE", "T_CLIENTE", "0", "1", "Ativo"},
                           {"TR_CLIENTES", "T_CLIENTES", "0", "1", "Ativo"}};
    const QStringList triggerColumns = {"RDB$TRIGGER_NAME", "RDB$RELATION_NAME", "RDB$TRIGGER_SEQUENCE",
                                        "RDB$TRIGGER_TYPE", "RDB$TRIGGER_INACTIVE"};
    const struct {
        const char* what;
        QString sql;
        QStringList columns;
        Rows expected;
    } cases[] = {
        {"external functions",
         S::FunctionList(true),
         {"RDB$FUNCTION_NAME", "RDB$ENTRYPOINT", "RDB$MODULE_NAME"},
         {{"F_CLIENTE", "fn_cliente", "quarvel_sem_modulo"},
          {"F_CLIENTES", "fn_clientes", "quarvel_sem_modulo"},
          {"F_TEXTO", "fn_texto", "quarvel_sem_modulo"},
          {"Minha Funcao", "fn_minha", "quarvel_sem_modulo"}}},
        {"procedures with owners",
         S::ProcedureList(true),
         {"RDB$PROCEDURE_NAME", "RDB$OWNER_NAME"},
         {{"Meu Procedimento", "SYSDBA"}, {"P_CLIENTE", "SYSDBA"}, {"P_CLIENTES", "SYSDBA"}, {"P_TIPOS", "SYSDBA"}}},
        {"procedures by name, descending",
         S::ProcedureList(true, {1, true}),
         {"RDB$PROCEDURE_NAME"},
         {{"P_TIPOS"}, {"P_CLIENTES"}, {"P_CLIENTE"}, {"Meu Procedimento"}}},
        {"views with owners, tables left out",
         S::ViewList(),
         {"RDB$RELATION_NAME", "RDB$OWNER_NAME"},
         {{"Minha Visao", "SYSDBA"}, {"V_CLIENTE", "SYSDBA"}, {"V_CLIENTES", "SYSDBA"}, {"V_PEDIDOS", "SYSDBA"}}},
        {"views by name, descending",
         S::ViewList({1, true}),
         {"RDB$RELATION_NAME"},
         {{"V_PEDIDOS"}, {"V_CLIENTES"}, {"V_CLIENTE"}, {"Minha Visao"}}},
        // The CHECK constraint's triggers are left out; a database trigger has no table.
        {"triggers by table and name, with the activity's name", S::TriggerList(3000000), triggerColumns, triggers},
        {"triggers with the stored numbers",
         S::TriggerList(1000000),
         triggerColumns,
         {{"TR_CONECTA", "<null>", "0", "8192", "0"},
          {"TR_PEDIDOS_AUD", "PEDIDOS", "5", "26", "1"},
          {"TR_CLIENTE", "T_CLIENTE", "0", "1", "0"},
          {"TR_CLIENTES", "T_CLIENTES", "0", "1", "0"}}},
        {"triggers by name, descending",
         S::TriggerList(3000011, {1, true}),
         {"RDB$TRIGGER_NAME"},
         {{"TR_PEDIDOS_AUD"}, {"TR_CONECTA"}, {"TR_CLIENTES"}, {"TR_CLIENTE"}}},
    };
    for (const auto& c : cases) EXPECT_EQ(Read(c.sql, c.columns), c.expected) << c.what;
    // The constraint's triggers are there, all the same.
    EXPECT_EQ(Integer("select count(*) from rdb$triggers where rdb$relation_name = 'PEDIDOS'"
                      " and rdb$trigger_source starting 'CHECK'"),
              2);
}

// As the expected rows show, parameter type 0 marks an input and 1 an output. Details here match
// names as stored too: p_tipos and a name with quotes and SQL words find nothing, and a table's
// name finds no view.
TEST_P(ObjectCatalog, DetailsOfTheKindsThatCarryCode) {
    const QStringList parameterColumns = {"RDB$PARAMETER_NAME",  "RDB$PARAMETER_TYPE", "RDB$TYPE_NAME",
                                          "RDB$FIELD_PRECISION", "RDB$FIELD_SCALE",    "RDB$CHARACTER_LENGTH"};
    // The function's name and entry point repeat on every argument row, one row per argument.
    const QStringList functionColumns = {"RDB$FUNCTION_NAME",     "RDB$ENTRYPOINT", "RDB$RETURN_ARGUMENT",
                                         "RDB$ARGUMENT_POSITION", "RDB$TYPE_NAME",  "RDB$FIELD_LENGTH"};
    const struct {
        const char* what;
        QString sql;
        QStringList columns;
        Rows expected;
    } cases[] = {
        // Declaration order, inputs first, whatever the names' order.
        {"procedure parameters",
         S::ProcedureParameters(true, true, "P_TIPOS"),
         {"RDB$PARAMETER_NAME", "RDB$PARAMETER_TYPE"},
         {{"P_SMALL", "0"},
          {"P_INT", "0"},
          {"P_BIG", "0"},
          {"P_FLOAT", "0"},
          {"P_DOUBLE", "0"},
          {"P_NUM", "0"},
          {"P_DEC", "0"},
          {"P_NUM9", "0"},
          {"P_DATE", "0"},
          {"P_TIME", "0"},
          {"P_TS", "0"},
          {"P_CHAR", "0"},
          {"P_VARCHAR", "0"},
          {"P_BOOL", "0"},
          {"P_BLOB", "0"},
          {"A_DOUBLE", "1"},
          {"A_NUM", "1"},
          {"A_TEXTO", "1"}}},
        {"a procedure without parameters",
         S::ProcedureParameters(true, true, "P_CLIENTES"),
         {"RDB$PARAMETER_NAME"},
         {}},
        {"a procedure asked for in another case",
         S::ProcedureParameters(true, true, "p_tipos"),
         {"RDB$PARAMETER_NAME"},
         {}},
        // The return value is argument 0 and comes first; CSTRING by its byte length.
        {"function arguments",
         S::FunctionDetail(true, "F_TEXTO"),
         functionColumns,
         {{"F_TEXTO", "fn_texto", "0", "0", "CSTRING", "80"},
          {"F_TEXTO", "fn_texto", "0", "1", "LONG", "4"},
          {"F_TEXTO", "fn_texto", "0", "2", "CSTRING", "80"}}},
        {"a function that is no name", S::FunctionDetail(true, "X' or '1' = '1"), functionColumns, {}},
        {"a database trigger",
         S::TriggerDetail("TR_CONECTA"),
         {"RDB$TRIGGER_NAME", "RDB$RELATION_NAME", "RDB$TRIGGER_SEQUENCE", "RDB$TRIGGER_TYPE", "RDB$TRIGGER_INACTIVE"},
         {{"TR_CONECTA", "<null>", "0", "8192", "0"}}},
        {"an inactive table trigger",
         S::TriggerDetail("TR_PEDIDOS_AUD"),
         {"RDB$RELATION_NAME", "RDB$TRIGGER_SEQUENCE", "RDB$TRIGGER_TYPE", "RDB$TRIGGER_INACTIVE"},
         {{"PEDIDOS", "5", "26", "1"}}},
        {"a view and its owner",
         S::ViewDetail("V_PEDIDOS"),
         {"RDB$RELATION_NAME", "RDB$OWNER_NAME"},
         {{"V_PEDIDOS", "SYSDBA"}}},
        {"a table is no view", S::ViewDetail("PEDIDOS"), {"RDB$RELATION_NAME"}, {}},
    };
    for (const auto& c : cases) EXPECT_EQ(Read(c.sql, c.columns), c.expected) << c.what;

    // What the type texts are made of, for a name given with the catalog's padding.
    const Rows parameters = Read(S::ProcedureParameters(true, true, "P_TIPOS    "), parameterColumns);
    // Eighteen rows, fifteen inputs and three outputs, guard the indexes 5 and 12 below; the
    // padded name finds the same procedure.
    ASSERT_EQ(parameters.size(), 18);
    // P_NUM reads as INT64 with precision 15 and a scale stored as -2, while P_VARCHAR has no
    // precision and a character length of 10. So a type text is built from different columns for
    // each type.
    EXPECT_EQ(parameters[5], QStringList({"P_NUM", "0", "INT64", "15", "-2", "<null>"}));
    EXPECT_EQ(parameters[12], QStringList({"P_VARCHAR", "0", "VARYING", "<null>", "0", "10"}));
    // Where the catalog lacks precision and scale, both read 0.
    EXPECT_EQ(Read(S::ProcedureParameters(false, true, "P_TIPOS"), {"RDB$FIELD_PRECISION", "RDB$FIELD_SCALE"}).value(5),
              QStringList({"0", "0"}));
    // The trigger's source is read whole: the word "check" in it is the editor's concern.
    EXPECT_TRUE(Read(S::TriggerDetail("TR_PEDIDOS_AUD"), {"RDB$TRIGGER_SOURCE"}).value(0).value(0).contains("Check"));
}

// Each ObjectCatalog test runs on the embedded engine and on the server, so both must give the
// same rows.
INSTANTIATE_TEST_SUITE_P(Engines, ObjectCatalog, ::testing::Values(Engine::Embedded, Engine::Server), EngineName);
