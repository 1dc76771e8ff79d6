// The object editors' texts run as the editors run them, through the data module's shared
// transaction on the editors' fixture database: what is created reads back as the panel typed it,
// odd names survive a create and a drop, and objects in use are refused.
#include <gtest/gtest.h>

#include "DomainStatements.h"
#include "ObjectCatalogStatements.h"
#include "ObjectDatabaseFixture.h"
#include "ObjectEditorStatements.h"
#include "ObjectStatements.h"
#include "QtPrinters.h"
#include "uFieldProperties.h"

namespace C = ObjectCatalogStatements;
namespace S = ObjectStatements;
namespace E = ObjectEditorStatements;

TEST_P(ObjectStatementsDatabase, DomainsReadBackAsTyped) {
    const auto fields = [](const QString& name, const QString& type, const QString& size = {},
                           const QString& scale = {}) {
        TDomainFields f = DomainStatements::Defaults(3000000);
        f.name = name;
        f.type = type;
        f.size = size;
        f.scale = scale;
        return f;
    };
    TDomainFields text = fields("N_TEXTO", "VARCHAR", "10");
    text.dimension1 = "5";
    text.dimension2 = "3";
    TDomainFields none = fields("N_NONE", "CHAR", "1");  // the collation WIN_PTBR would not fit NONE
    none.charSet = "NONE";
    TDomainFields clauses = fields("N_CLAUSULAS", "INTEGER");
    clauses.defaultValue = "0";
    clauses.check = "VALUE >= 0";
    clauses.notNull = true;
    const struct {
        TDomainFields fields;
        TDomainShownType shown;
        QString charSet;  // read through the detail's numbers
        QString collation;
        QString dimensions;
    } cases[] = {
        {fields("N_NUMERICO", "NUMERIC", "18", "2"), {"NUMERIC", 18, 2}, "NONE", "NONE", ""},
        {fields("N_DECIMAL", "DECIMAL", "10", "3"), {"DECIMAL", 10, 3}, "NONE", "NONE", ""},
        {fields("N_INTEIRO", "NUMERIC", "9", "2"), {"INTEGER", 4, 2}, "NONE", "NONE", ""},
        {fields("N_GRANDE", "BIGINT"), {"BIGINT", 8, 0}, "NONE", "NONE", ""},
        {fields("N_DUPLO", "DOUBLE"), {"DOUBLE PRECISION", 8, 0}, "NONE", "NONE", ""},
        {text, {"VARCHAR", 10, 0}, "WIN1252", "WIN_PTBR", "5,3"},
        {none, {"CHAR", 1, 0}, "NONE", "NONE", ""},
        {clauses, {"INTEGER", 4, 0}, "NONE", "NONE", ""},
        {fields("Novo Dominio", "SMALLINT"), {"SMALLINT", 2, 0}, "NONE", "NONE", ""},
        {fields("N_MOMENTO", "TIMESTAMP"), {"TIMESTAMP", 8, 0}, "NONE", "NONE", ""},  // every listed type reads back
    };
    for (const auto& c : cases) {
        const QString name = c.fields.name;
        SCOPED_TRACE(name.toStdString());
        ASSERT_NO_THROW(Create(DomainStatements::CreateDomain(3, c.fields)));
        TDomainStoredType stored;
        int charSet = -1;
        int collation = -1;
        FDm->ForEachRow(C::DomainDetail(true, name), [&](TExtractRows& row) {
            stored = {row.AsString("Tipo_Dado"), row.AsInteger("Subtipo"), row.AsInteger("Tamanho"),
                      row.AsInteger("Precisao"), row.AsInteger("Escala")};
            charSet = row.AsInteger("Conjunto_Caracteres");
            collation = row.AsInteger("Ordenacao");
        });
        const TDomainShownType shown = DomainStatements::ShownType(stored);
        EXPECT_EQ(shown.type, c.shown.type);
        EXPECT_EQ(shown.size, c.shown.size);
        EXPECT_EQ(shown.scale, c.shown.scale);
        EXPECT_EQ(Column(C::CharacterSetName(charSet), "CharacterSetName"), QStringList({c.charSet}));
        EXPECT_EQ(Column(C::CollationName(charSet, collation), "CollationName"), QStringList({c.collation}));
        EXPECT_EQ(GetDomainDimensions(name), c.dimensions);
    }
    EXPECT_EQ(Column(C::DomainDetail(true, "N_CLAUSULAS"), "Valor_Padrao"), QStringList({"DEFAULT 0"}));
    EXPECT_EQ(Column(C::DomainDetail(true, "N_CLAUSULAS"), "Restricao"), QStringList({"CHECK (VALUE >= 0)"}));
    EXPECT_EQ(Column(C::DomainDetail(true, "N_CLAUSULAS"), "Nulo"), QStringList({"1"}));
}

TEST_P(ObjectStatementsDatabase, OddNamesAreCreatedAndDropped) {
    const struct {
        TMetadataKind kind;
        QString create;
        QString name;
        QString detail;
        QString column;
    } cases[] = {
        {TMetadataKind::Geradores, S::CreateSequence(3, "Nova Seq"), "Nova Seq", C::SequenceDetail("Nova Seq"),
         "rdb$generator_name"},
        {TMetadataKind::Geradores, S::CreateSequence(3, "SEQ'B"), "SEQ'B", C::SequenceDetail("SEQ'B"),
         "rdb$generator_name"},
        {TMetadataKind::Excecoes, S::CreateException(3, "EXC'1", "it's \"here\""), "EXC'1", C::ExceptionDetail("EXC'1"),
         "rdb$exception_name"},
        {TMetadataKind::Papeis, S::CreateRole(3, "Novo Papel"), "Novo Papel", C::RoleDetail("Novo Papel"),
         "rdb$role_name"},
        {TMetadataKind::Dominios,
         DomainStatements::CreateDomain(3,
                                        [] {
                                            TDomainFields f = DomainStatements::Defaults(3000000);
                                            f.name = "DROP";  // a reserved word
                                            f.type = "DATE";
                                            return f;
                                        }()),
         "DROP", C::DomainDetail(true, "DROP"), "rdb$field_name"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.create.toStdString());
        ASSERT_NO_THROW(Create(c.create));
        EXPECT_EQ(Column(c.detail, c.column), QStringList({c.name}));
        ASSERT_NO_THROW(Drop(E::Drop(c.kind, 3, c.name)));
        EXPECT_TRUE(Column(c.detail, c.column).isEmpty());
    }
    // The apostrophe of a message is stored once; the message in upper case.
    Create(S::CreateException(3, "E_NOVA", "it's"));
    EXPECT_EQ(Column(C::ExceptionDetail("E_NOVA"), "rdb$message"), QStringList({"IT'S"}));
}

TEST_P(ObjectStatementsDatabase, ObjectsInUseAreNotDropped) {
    const struct {
        TMetadataKind kind;
        QString name;
        QString detail;
        QString column;
    } cases[] = {
        {TMetadataKind::Dominios, "CLIENTE", C::DomainDetail(true, "CLIENTE"), "rdb$field_name"},
        {TMetadataKind::Geradores, "G_CLIENTE", C::SequenceDetail("G_CLIENTE"), "rdb$generator_name"},
        {TMetadataKind::Excecoes, "E_CLIENTE", C::ExceptionDetail("E_CLIENTE"), "rdb$exception_name"},
    };
    for (const auto& c : cases) {
        EXPECT_THROW(Drop(E::Drop(c.kind, 3, c.name)), EPxoFirebirdError) << c.name.toStdString();
        EXPECT_EQ(Column(c.detail, c.column), QStringList({c.name}));
    }
    // A name that exists already is refused too, and the one there stays.
    EXPECT_THROW(Create(S::CreateSequence(3, "G_CLIENTE")), EPxoFirebirdError);
    EXPECT_THROW(Create(S::CreateRole(3, "R_CLIENTE")), EPxoFirebirdError);
}

TEST_P(ObjectStatementsDatabase, ListIsLocatedOnTheExactNameFirst) {
    const QStringList descending = Column(C::SequenceList({1, true}), "rdb$generator_name");
    ASSERT_EQ(descending, QStringList({"SEQ'A", "Minha Seq", "G_CLIENTES", "G_CLIENTE"}));
    EXPECT_EQ(E::LocateRow(descending, "g_cliente"), 3);
    EXPECT_EQ(E::LocateRow(descending, "G_CLI"), 2);
    EXPECT_EQ(E::LocateRow(Column(C::RoleList(true), "rdb$role_name"), "R_CLIENTE"), 1);
}

INSTANTIATE_TEST_SUITE_P(Engines, ObjectStatementsDatabase, ::testing::Values(Engine::Embedded, Engine::Server),
                         EngineName);
