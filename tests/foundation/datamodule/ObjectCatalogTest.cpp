// The object editors' catalog reads against their fixture database, on both engines: each list's rows
// and order, and each detail read by a name as the catalog stores it.
#include <gtest/gtest.h>

#include "DataModuleFixture.h"
#include "FormatSettings.h"
#include "ObjectCatalogStatements.h"

namespace S = ObjectCatalogStatements;
using Rows = QList<QStringList>;

class ObjectCatalog : public DataModuleTest {
protected:
    QStringList Scripts() const override { return {"ObjectEditorsFixture.sql"}; }
    // The columns of every row, trimmed; a null reads "<null>".
    Rows Read(const QString& sql, const QStringList& columns) {
        Rows rows;
        FDm->ForEachRow(sql, [&](TExtractRows& row) {
            QStringList values;
            for (const QString& column : columns) values << (row.IsNull(column) ? "<null>" : row.Trimmed(column));
            rows << values;
        });
        return rows;
    }
};

TEST_P(ObjectCatalog, ListsOfEachKind) {
    const Rows sequences = {{"G_CLIENTE"}, {"G_CLIENTES"}, {"Minha Seq"}, {"SEQ'A"}};
    const Rows userRoles = {{"Meu Papel"}, {"R_CLIENTE"}, {"R_CLIENTES"}};
    const struct {
        const char* what;
        QString sql;
        QStringList columns;
        Rows expected;
    } cases[] = {
        {"sequences", S::SequenceList(), {"rdb$generator_name"}, sequences},
        {"sequences by the first column, descending",
         S::SequenceList({1, true}),
         {"rdb$generator_name"},
         {sequences.rbegin(), sequences.rend()}},
        {"exceptions with their messages",
         S::ExceptionList(),
         {"rdb$exception_name", "rdb$message"},
         {{"E_CLIENTE", "CLIENTE INVALIDO"}, {"E_CLIENTES", "IT'S"}, {"Minha Exc", "Mensagem"}}},
        {"exceptions by message, descending",
         S::ExceptionList({2, true}),
         {"rdb$exception_name"},
         {{"Minha Exc"}, {"E_CLIENTES"}, {"E_CLIENTE"}}},
        {"user roles", S::RoleList(true), {"rdb$role_name"}, userRoles},
        {"roles where the catalog has no system flag",
         S::RoleList(false),
         {"rdb$role_name"},
         {{"Meu Papel"}, {"RDB$ADMIN"}, {"R_CLIENTE"}, {"R_CLIENTES"}}},
        {"sorted roles with owners, system ones too",
         S::RoleSortedList({1, true}),
         {"rdb$role_name", "rdb$owner_name"},
         {{"R_CLIENTES", "SYSDBA"}, {"R_CLIENTE", "SYSDBA"}, {"RDB$ADMIN", "SYSDBA"}, {"Meu Papel", "SYSDBA"}}},
    };
    for (const auto& c : cases) EXPECT_EQ(Read(c.sql, c.columns), c.expected) << c.what;

    // Table columns' own domains (RDB$n) are no user domains.
    const Rows domains = {{"CLIENTE"},  {"CLIENTES"},         {"D_DATA"},     {"D_DECIMAL"},  {"D_DUPLO"},
                          {"D_GRANDE"}, {"D_INTEIRO_ESCALA"}, {"D_MEMO"},     {"D_NUMERICO"}, {"D_PEQUENO_ESCALA"},
                          {"D_SIGLA"},  {"D_TEXTO"},          {"Meu Dominio"}};
    EXPECT_EQ(Read(S::DomainList(true), {"rdb$field_name"}), domains);
    EXPECT_EQ(Read(S::DomainList(false, {3, true}), {"rdb$field_name"}).value(0), QStringList({"D_TEXTO"}));
    EXPECT_TRUE(FDm->CheckFieldNameTable("RDB$FIELD_PRECISION", "RDB$FIELDS"));
    EXPECT_TRUE(FDm->CheckFieldNameTable("RDB$FIELD_SCALE", "RDB$FIELDS"));
    EXPECT_TRUE(FDm->CheckFieldNameTable("RDB$SYSTEM_FLAG", "RDB$ROLES"));
}

TEST_P(ObjectCatalog, DomainColumns) {
    const QStringList columns = {"rdb$field_name", "Tipo_Dado", "Tamanho",      "Precisao",  "Escala",
                                 "Subtipo",        "Segmento",  "Valor_Padrao", "Restricao", "Nulo"};
    const struct {
        QString name;
        QStringList expected;
    } cases[] = {
        {"D_NUMERICO", {"D_NUMERICO", "BIGINT", "8", "18", "2", "1", "<null>", "<null>", "<null>", "<null>"}},
        {"D_GRANDE", {"D_GRANDE", "BIGINT", "8", "0", "0", "0", "<null>", "<null>", "<null>", "<null>"}},
        {"D_DUPLO", {"D_DUPLO", "DOUBLE", "8", "<null>", "0", "<null>", "<null>", "<null>", "<null>", "<null>"}},
        {"D_INTEIRO_ESCALA",
         {"D_INTEIRO_ESCALA", "INTEGER", "4", "9", "2", "1", "<null>", "<null>", "<null>", "<null>"}},
        {"D_DECIMAL", {"D_DECIMAL", "BIGINT", "8", "10", "3", "2", "<null>", "<null>", "<null>", "<null>"}},
        {"D_MEMO", {"D_MEMO", "BLOB", "8", "<null>", "0", "1", "80", "<null>", "<null>", "<null>"}},
        {"D_DATA", {"D_DATA", "DATE", "4", "<null>", "0", "<null>", "<null>", "<null>", "<null>", "<null>"}},
        {"D_SIGLA",
         {"D_SIGLA", "CHAR", "8", "<null>", "0", "0", "<null>", "DEFAULT 'SP'", "CHECK (VALUE = UPPER(VALUE))", "1"}},
        {" Meu Dominio ", {"Meu Dominio", "SMALLINT", "2", "0", "0", "0", "<null>", "<null>", "<null>", "<null>"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Read(S::DomainDetail(true, c.name), columns), Rows({c.expected})) << c.name.toStdString();

    // Where the catalog lacks precision and scale, both read 0.
    EXPECT_EQ(Read(S::DomainDetail(false, "D_NUMERICO"), {"Precisao", "Escala"}), Rows({{"0", "0"}}));
    // The detail names a domain as stored: another letter case finds nothing.
    EXPECT_TRUE(Read(S::DomainDetail(true, "MEU DOMINIO"), columns).isEmpty());

    // The character set and collation of a text domain by their numbers; a domain without them reads
    // 0 in the detail (NONE), null in the list.
    const Rows text = Read(S::DomainDetail(true, "D_TEXTO"), {"Conjunto_Caracteres", "Ordenacao"});
    ASSERT_EQ(text.size(), 1);
    const int charSet = text[0][0].toInt();
    EXPECT_EQ(Read(S::CharacterSetName(charSet), {"CharacterSetName"}), Rows({{"WIN1252"}}));
    EXPECT_EQ(Read(S::CollationName(charSet, text[0][1].toInt()), {"CollationName"}), Rows({{"WIN_PTBR"}}));
    EXPECT_EQ(Read(S::DomainDetail(true, "D_GRANDE"), {"Conjunto_Caracteres", "Ordenacao"}), Rows({{"0", "0"}}));
    EXPECT_EQ(Read(S::DomainDetail(false, "D_GRANDE"), {"Conjunto_Caracteres", "Ordenacao"}),
              Rows({{"<null>", "<null>"}}));
    EXPECT_EQ(Read(S::CharacterSetName(0), {"CharacterSetName"}), Rows({{"NONE"}}));
}

TEST_P(ObjectCatalog, DetailReadsByTheStoredName) {
    const struct {
        const char* what;
        QString sql;
        QStringList columns;
        Rows expected;
    } cases[] = {
        {"a sequence named with an apostrophe", S::SequenceDetail("SEQ'A"), {"rdb$generator_name"}, {{"SEQ'A"}}},
        {"a sequence named with a blank", S::SequenceDetail("Minha Seq"), {"rdb$generator_name"}, {{"Minha Seq"}}},
        {"a sequence in another case", S::SequenceDetail("MINHA SEQ"), {"rdb$generator_name"}, {}},
        {"a prefix finds no sequence", S::SequenceDetail("G_CLIENT"), {"rdb$generator_name"}, {}},
        {"an exception and its message",
         S::ExceptionDetail("E_CLIENTES"),
         {"rdb$exception_name", "rdb$message"},
         {{"E_CLIENTES", "IT'S"}}},
        {"a quoted exception",
         S::ExceptionDetail("Minha Exc"),
         {"rdb$exception_name", "rdb$message"},
         {{"Minha Exc", "Mensagem"}}},
        {"a role and its owner",
         S::RoleDetail("R_CLIENTE"),
         {"rdb$role_name", "rdb$owner_name"},
         {{"R_CLIENTE", "SYSDBA"}}},
        {"the system role", S::RoleDetail("RDB$ADMIN"), {"rdb$role_name", "rdb$owner_name"}, {{"RDB$ADMIN", "SYSDBA"}}},
        {"a quoted role", S::RoleDetail("Meu Papel"), {"rdb$role_name"}, {{"Meu Papel"}}},
        {"a name that is SQL text", S::RoleDetail("X' or '1' = '1"), {"rdb$role_name"}, {}},
    };
    for (const auto& c : cases) EXPECT_EQ(Read(c.sql, c.columns), c.expected) << c.what;
}

INSTANTIATE_TEST_SUITE_P(Engines, ObjectCatalog, ::testing::Values(Engine::Embedded, Engine::Server), EngineName);
