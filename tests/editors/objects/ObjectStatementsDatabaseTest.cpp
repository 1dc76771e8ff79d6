// The object editors' texts run as the editors run them, through the data module's shared
// transaction on the editors' fixture database: what is created reads back as the panel typed it,
// odd names survive a create and a drop, and objects in use are refused.
#include <gtest/gtest.h>

#include <functional>

#include "DomainStatements.h"
#include "FunctionStatements.h"
#include "ObjectCatalogStatements.h"
#include "ObjectDatabaseFixture.h"
#include "ObjectEditorStatements.h"
#include "ObjectStatements.h"
#include "ProcedureStatements.h"
#include "PxoTriggerType.h"
#include "QtPrinters.h"
#include "TriggerStatements.h"
#include "ViewStatements.h"
#include "uFieldProperties.h"

namespace C = ObjectCatalogStatements;
namespace S = ObjectStatements;
namespace E = ObjectEditorStatements;

// Each case creates one domain through the script runner, reads its detail row back and compares
// three things: the type box, size and scale that DomainStatements::ShownEntry derives, the
// character set and collation, and the dimensions.
TEST_P(ObjectStatementsDatabase, DomainsReadBackAsTyped) {
    // Builds a case from the editor's defaults, overriding only the name, the type, and the size
    // and scale the panel would have typed. When size and scale are omitted they stay empty, as
    // for BIGINT or DATE.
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
    // The expected columns show what the panel shows rather than what was typed. BIGINT comes back
    // as size 8 and scale 0 with no size given, DOUBLE comes back as "DOUBLE PRECISION", INTEGER
    // as 4 and SMALLINT as 2.
    const struct {
        TDomainFields fields;
        QStringList shown;  // type, size, scale
        QString charSet;    // read by name; none for a type without one
        QString collation;
        QString dimensions;
    } cases[] = {
        {fields("N_NUMERICO", "NUMERIC", "18", "2"), {"NUMERIC", "18", "2"}, "", "", ""},
        {fields("N_DECIMAL", "DECIMAL", "10", "3"), {"DECIMAL", "10", "3"}, "", "", ""},
        {fields("N_INTEIRO", "NUMERIC", "9", "2"), {"NUMERIC", "9", "2"}, "", "", ""},
        {fields("N_GRANDE", "BIGINT"), {"BIGINT", "8", "0"}, "", "", ""},
        {fields("N_DUPLO", "DOUBLE"), {"DOUBLE PRECISION", "8", "0"}, "", "", ""},
        {text, {"VARCHAR", "10", "0"}, "WIN1252", "WIN_PTBR", "5,3"},
        {none, {"CHAR", "1", "0"}, "NONE", "NONE", ""},
        {clauses, {"INTEGER", "4", "0"}, "", "", ""},
        {fields("Novo Dominio", "SMALLINT"), {"SMALLINT", "2", "0"}, "", "", ""},
        {fields("N_MOMENTO", "TIMESTAMP"), {"TIMESTAMP", "8", "0"}, "", "", ""},  // every listed type reads back
    };
    // SCOPED_TRACE tags every failure with the domain's name. The create is an ASSERT because
    // reading back a domain that was never created would only add noise.
    for (const auto& c : cases) {
        const QString name = c.fields.name;
        SCOPED_TRACE(name.toStdString());
        ASSERT_NO_THROW(Create(DomainStatements::CreateDomain(3, c.fields)));
        TDomainDetail domain;
        // The row fills the detail field by field. With no row, the detail keeps its defaults and
        // the comparisons below fail. With several rows, the last one wins.
        FDm->ForEachRow(C::DomainDetail(true, name), [&](TExtractRows& row) {
            // The integers go in the order fieldType, subType, length, precision, scale, segment.
            // The describe lambda in the detail-reads test prints them in the same order.
            domain.type = {row.AsInteger("TIPO_DADO"), row.AsInteger("SUBTIPO"), row.AsInteger("TAMANHO"),
                           row.AsInteger("PRECISAO"),  row.AsInteger("ESCALA"),  row.AsInteger("SEGMENTO")};
            domain.charSet = row.Trimmed("CONJUNTO_CARACTERES");
            domain.collation = row.Trimmed("ORDENACAO");
        });
        const TTypeEntry shown = DomainStatements::ShownEntry(domain);
        EXPECT_EQ(QStringList({shown.Type, shown.Size, shown.Scale}), c.shown);
        EXPECT_EQ(QStringList({domain.charSet, domain.collation}), QStringList({c.charSet, c.collation}));
        // Two dimensions read back as "5,3". A domain without an array reads back as an empty
        // text.
        EXPECT_EQ(GetDomainDimensions(*FDm, name), c.dimensions);
    }
    // The clauses come back as the catalog keeps them, keyword included. A typed default of "0"
    // reads as "DEFAULT 0" and the typed check reads as "CHECK (VALUE >= 0)".
    EXPECT_EQ(Column(C::DomainDetail(true, "N_CLAUSULAS"), "VALOR_PADRAO"), QStringList({"DEFAULT 0"}));
    EXPECT_EQ(Column(C::DomainDetail(true, "N_CLAUSULAS"), "RESTRICAO"), QStringList({"CHECK (VALUE >= 0)"}));
    // NULO reads "1" for the domain that was created not null.
    EXPECT_EQ(Column(C::DomainDetail(true, "N_CLAUSULAS"), "NULO"), QStringList({"1"}));
}

// Names that need quoting get a full round trip per kind: one with a space, one with an
// apostrophe, and a reserved word. The detail read must find exactly that name after the create
// and nothing after the drop.
TEST_P(ObjectStatementsDatabase, OddNamesAreCreatedAndDropped) {
    const struct {
        TMetadataKind kind;
        QString create;
        QString name;
        QString detail;
        QString column;
    } cases[] = {
        {TMetadataKind::Geradores, S::CreateSequence(3, "Nova Seq"), "Nova Seq", C::SequenceDetail("Nova Seq"),
         "RDB$GENERATOR_NAME"},
        {TMetadataKind::Geradores, S::CreateSequence(3, "SEQ'B"), "SEQ'B", C::SequenceDetail("SEQ'B"),
         "RDB$GENERATOR_NAME"},
        {TMetadataKind::Excecoes, S::CreateException(3, "EXC'1", "it's \"here\""), "EXC'1", C::ExceptionDetail("EXC'1"),
         "RDB$EXCEPTION_NAME"},
        {TMetadataKind::Papeis, S::CreateRole(3, "Novo Papel"), "Novo Papel", C::RoleDetail("Novo Papel"),
         "RDB$ROLE_NAME"},
        {TMetadataKind::Dominios,
         DomainStatements::CreateDomain(3,
                                        [] {
                                            TDomainFields f = DomainStatements::Defaults(3000000);
                                            f.name = "DROP";  // a reserved word
                                            f.type = "DATE";
                                            return f;
                                        }()),
         "DROP", C::DomainDetail(true, "DROP"), "RDB$FIELD_NAME"},
    };
    // Each case is independent: its object is created, found, dropped and then looked for again,
    // so the name is free for any later case.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.create.toStdString());
        ASSERT_NO_THROW(Create(c.create));
        EXPECT_EQ(Column(c.detail, c.column), QStringList({c.name}));
        // The drop text comes from the same E::Drop the editors use, so it quotes the name for
        // each kind.
        ASSERT_NO_THROW(Drop(E::Drop(c.kind, 3, c.name)));
        EXPECT_TRUE(Column(c.detail, c.column).isEmpty());
    }
    // The apostrophe of a message is stored once; the message in upper case.
    Create(S::CreateException(3, "E_NOVA", "it's"));
    // Typed with one apostrophe, the message reads back with one apostrophe, not a doubled one.
    EXPECT_EQ(Column(C::ExceptionDetail("E_NOVA"), "RDB$MESSAGE"), QStringList({"IT'S"}));
}

// The fixture database already holds objects that other objects depend on. Dropping one must raise
// EPxoFirebirdError and leave it in the catalog.
TEST_P(ObjectStatementsDatabase, ObjectsInUseAreNotDropped) {
    const struct {
        TMetadataKind kind;
        QString name;
        QString detail;
        QString column;
    } cases[] = {
        {TMetadataKind::Dominios, "CLIENTE", C::DomainDetail(true, "CLIENTE"), "RDB$FIELD_NAME"},
        {TMetadataKind::Geradores, "G_CLIENTE", C::SequenceDetail("G_CLIENTE"), "RDB$GENERATOR_NAME"},
        {TMetadataKind::Excecoes, "E_CLIENTE", C::ExceptionDetail("E_CLIENTE"), "RDB$EXCEPTION_NAME"},
    };
    for (const auto& c : cases) {
        // The name goes into the failure message, since the cases have no SCOPED_TRACE.
        EXPECT_THROW(Drop(E::Drop(c.kind, 3, c.name)), EPxoFirebirdError) << c.name.toStdString();
        // After the refused drop, the object must still be there under the same name.
        EXPECT_EQ(Column(c.detail, c.column), QStringList({c.name}));
    }
    // A name that exists already is refused too, and the one there stays.
    EXPECT_THROW(Create(S::CreateSequence(3, "G_CLIENTE")), EPxoFirebirdError);
    // R_CLIENTE is already a role in the fixture, as the role list read below also shows.
    EXPECT_THROW(Create(S::CreateRole(3, "R_CLIENTE")), EPxoFirebirdError);
}

// An object of a list read from the catalog is its exact name: neither another letter case nor a
// prefix of it.
TEST_P(ObjectStatementsDatabase, ListIsLocatedOnTheExactNameOnly) {
    // This list is read in descending order, and the ASSERT fixes the index of every name. Binary
    // order puts "SEQ'A" before "Minha Seq", and G_CLIENTES before its prefix G_CLIENTE.
    const QStringList descending = Column(C::SequenceList({1, true}), "RDB$GENERATOR_NAME");
    ASSERT_EQ(descending, QStringList({"SEQ'A", "Minha Seq", "G_CLIENTES", "G_CLIENTE"}));
    // The exact name is found at the last index, 3.
    EXPECT_EQ(IndexOfName(descending, u"G_CLIENTE"), 3);
    // The match is case-sensitive, so the lower-case spelling finds nothing.
    EXPECT_EQ(IndexOfName(descending, u"g_cliente"), -1);
    // A prefix is not a match, even though two names start with it.
    EXPECT_EQ(IndexOfName(descending, u"G_CLI"), -1);
    // The role list is read the same way, and R_CLIENTE is found at index 1.
    EXPECT_EQ(IndexOfName(Column(C::RoleList(true), "RDB$ROLE_NAME"), u"R_CLIENTE"), 1);
}

// The editors' detail reads come back as typed rows, read as the editors read them (the template's
// query on the shared connection): names in both letter cases and beyond ASCII, texts beyond ASCII,
// and the numbers the catalog leaves null.
TEST_P(ObjectStatementsDatabase, DetailReadsGiveTypedRows) {
    // The quoted mixed-case name has to come back as "dMoeda", not in upper case.
    ASSERT_NO_THROW(Create("create domain \"dMoeda\" as numeric(15,2) default 0 not null check (value >= 0)"));
    ASSERT_NO_THROW(
        Create("create domain \"Ação Texto\" as varchar(20) character set WIN1252 "
               "default 'Coração' check (value <> 'Não') collate WIN_PTBR"));
    // The unquoted name is stored in upper case. The domain is a text blob with a segment size.
    ASSERT_NO_THROW(Create("create domain MEMO_MAIUSCULO as blob sub_type 1 segment size 80"));
    // The function's name, entry point and module are all beyond ASCII. The cstring argument
    // carries its own character set.
    ASSERT_NO_THROW(
        Create("declare external function \"Função Ç\" integer, cstring(80) character set WIN1252 "
               "returns integer by value entry_point 'ponto_ação' module_name 'módulo_ç'"));
    // Opens one query on the shared connection and hands it to the reader. The emptiness check is
    // an EXPECT, so the reader still runs and its output shows what came back.
    const auto read = [this](const QString& sql, const auto& reader) {
        const std::unique_ptr<TPxoQuery> query = FDm->InstanciaQuery();
        query->SetSQL({sql});
        query->Open();
        EXPECT_FALSE(query->IsEmpty()) << sql.toStdString();
        return reader(*query);
    };
    // The whole row on one line: name | stored type | subtype, segment | default and check as typed |
    // not null | the character set and collation | what the type box, size and scale show.
    const auto describe = [](const TDomainDetail& d) {
        const TTypeEntry shown = DomainStatements::ShownEntry(d);
        return QStringList{d.name,
                           QString("%1 %2 %3 %4 %5")
                               .arg(d.type.fieldType)
                               .arg(d.type.subType)
                               .arg(d.type.length)
                               .arg(d.type.precision)
                               .arg(d.type.scale),
                           d.subType + "," + d.segment,
                           d.defaultValue,
                           d.check,
                           d.notNull ? "not null" : "null",
                           d.charSet + "/" + d.collation,
                           QString("%1 %2 %3").arg(shown.Type, shown.Size, shown.Scale)}
            .join(" | ");
    };
    // The expected lines follow the describe layout. The stored numbers are read as non-negative,
    // which is why "numeric(15,2)" reads as "16 1 8 15 2" and the box shows NUMERIC 15 2. The blob
    // declared no character set and reads as UTF8/UTF8.
    const struct {
        QString sql;
        QString read;
    } domains[] = {
        {C::DomainDetail(true, "dMoeda"),
         "dMoeda | 16 1 8 15 2 | 1, | default 0 | check (value >= 0) | not null | / | NUMERIC 15 2"},
        {C::DomainDetail(true, "Ação Texto"),
         "Ação Texto | 37 0 20 0 0 | 0, | default 'Coração' | check (value <> 'Não') | null | WIN1252/WIN_PTBR | "
         "VARCHAR 20 0"},
        {C::DomainDetail(true, "MEMO_MAIUSCULO"),
         "MEMO_MAIUSCULO | 261 1 8 0 0 | 1,80 |  |  | null | UTF8/UTF8 | BLOB 8 0"},
        // Where the catalog has no precision nor scale to read, the numbers stay null.
        {C::DomainDetail(false, "dMoeda"),
         "dMoeda | 16 1 8 0 0 | 1, | default 0 | check (value >= 0) | not null | / | NUMERIC 18 0"},
    };
    // Each detail query goes through the same DomainStatements::ReadDetail the domain editor uses.
    for (const auto& d : domains)
        EXPECT_EQ(describe(read(d.sql, [](TPxoQuery& q) { return DomainStatements::ReadDetail(q); })), d.read);

    // The function's detail is read the same way, through FunctionStatements::ReadDetail.
    const TFunctionDetail function =
        read(C::FunctionDetail(true, "Função Ç"), [](TPxoQuery& q) { return FunctionStatements::ReadDetail(q); });
    // Catalog names come back blank-padded, so each one is trimmed before it is compared.
    EXPECT_EQ(TrimBlanks(function.name), "Função Ç");
    EXPECT_EQ(TrimBlanks(function.entryPoint), "ponto_ação");
    EXPECT_EQ(TrimBlanks(function.moduleName), "módulo_ç");
    // Return argument 0 means the by-value integer result is listed first, at position 0, ahead of
    // the two declared arguments.
    EXPECT_EQ(function.returnArgument, 0);
    QStringList arguments;
    for (const TStoredArgument& a : function.arguments)
        arguments << QString::number(a.position) + " " + StoredTypeText(a.type, TRoutineTypeStyle::Argument);
    // The cstring argument's size survives in the text, but its character set does not appear.
    EXPECT_EQ(arguments, QStringList({"0 INTEGER", "1 INTEGER", "2 CSTRING(80)"}));
}

// The other kinds' detail reads as typed rows: each row on one line, its names trimmed as the
// editors show them.
TEST_P(ObjectStatementsDatabase, EveryKindsDetailReadGivesATypedRow) {
    // Creates one object of each remaining kind through the script runner. The SET TERM lines let
    // the trigger and procedure bodies keep their semicolons.
    for (const QString& create : {
             QString("create sequence \"Seq Ação\""),
             QString("create exception \"Exceção X\" 'Não é possível'"),
             QString("create role \"Papel Ç\""),
             QString("create table \"Tabela Ç\" (X integer)"),
             QString("create view \"Visão Ç\" as select 1 as x from rdb$database"),
             QString("set term ^;\ncreate trigger \"Gatilho Ç\" for \"Tabela Ç\" active before insert position 3\n"
                     "as begin new.x = 1; end^\nset term ;^"),
             QString("set term ^;\ncreate trigger CONEXAO_MAIUSCULA on connect position 0 as begin end^\nset term ;^"),
             QString("set term ^;\ncreate procedure \"Proc Ç\" (\"Entrada Ç\" varchar(10) character set WIN1252, B "
                     "integer)\nreturns (\"Saída\" numeric(15,2)) as begin end^\nset term ;^"),
         })
        ASSERT_NO_THROW(Create(create)) << create.toStdString();
    // An empty result turns into the text "(no row)" rather than a describe call on no data, so a
    // missing object shows up in the comparison. std::function lets the differently typed lambdas
    // share one array.
    const auto read = [this](const QString& sql, const std::function<QString(TPxoQuery&)>& describe) {
        const std::unique_ptr<TPxoQuery> query = FDm->InstanciaQuery();
        query->SetSQL({sql});
        query->Open();
        return query->IsEmpty() ? QString("(no row)") : describe(*query);
    };
    const auto line = [](const QStringList& parts) { return parts.join(" | "); };
    const struct {
        QString sql;
        std::function<QString(TPxoQuery&)> describe;
        QString read;
    } cases[] = {
        {C::SequenceDetail("Seq Ação"),
         [](TPxoQuery& q) { return CatalogName(q.FieldByName("RDB$GENERATOR_NAME")->AsString()); }, "Seq Ação"},
        {C::ExceptionDetail("Exceção X"),
         [&](TPxoQuery& q) {
             // Only the name is trimmed. The message must match exactly as it was created.
             const TExceptionDetail e = S::ReadException(q);
             return line({TrimBlanks(e.name), e.message});
         },
         "Exceção X | Não é possível"},
        {C::RoleDetail("Papel Ç"),
         [&](TPxoQuery& q) {
             const TRoleDetail r = S::ReadRole(q);
             return line({TrimBlanks(r.name), TrimBlanks(r.owner)});
         },
         "Papel Ç | SYSDBA"},
        {C::ViewDetail("Visão Ç"),
         [&](TPxoQuery& q) {
             const TViewDetail v = ViewStatements::ReadDetail(q);
             return line({TrimBlanks(v.name), TrimBlanks(v.owner)});
         },
         "Visão Ç | SYSDBA"},
        {C::TriggerDetail("Gatilho Ç"),
         [&](TPxoQuery& q) {
             const TTriggerDetail t = TriggerStatements::ReadDetail(q);
             // The position is compared as text, the source starts at its "as", and
             // TriggerTypeText turns the stored type into "BEFORE INSERT".
             return line({TrimBlanks(t.name), TrimBlanks(t.table), t.position, t.source, TriggerTypeText(t.type)});
         },
         "Gatilho Ç | Tabela Ç | 3 | as begin new.x = 1; end | BEFORE INSERT"},
        {C::TriggerDetail("CONEXAO_MAIUSCULA"),
         [&](TPxoQuery& q) {
             const TTriggerDetail t = TriggerStatements::ReadDetail(q);
             // A database trigger has no table, so its table is left untrimmed and must be empty.
             return line({TrimBlanks(t.name), t.table, t.position, t.source, TriggerTypeText(t.type)});
         },
         "CONEXAO_MAIUSCULA |  | 0 | as begin end | ON CONNECT"},
        {C::ProcedureParameters(true, true, "Proc Ç"),
         [&](TPxoQuery& q) {
             // The parameters come in the order inputs then outputs. ScopeOf names each one
             // Entrada or Saída.
             const TProcedureDetail p = ProcedureStatements::ReadDetail(q);
             QStringList parts{TrimBlanks(p.name)};
             for (const TStoredParameter& parameter : p.parameters)
                 parts << parameter.name + " " + StoredTypeText(parameter.type, TRoutineTypeStyle::Parameter) + " " +
                              ProcedureStatements::ScopeOf(parameter.parameterType);
             return line(parts);
         },
         "Proc Ç | Entrada Ç VARCHAR(10) Entrada | B INTEGER Entrada | Saída NUMERIC(15,2) Saída"},
    };
    // Every kind is compared on its one-line description, so a mismatch shows the whole row.
    for (const auto& c : cases) EXPECT_EQ(read(c.sql, c.describe), c.read);
}

// Every test above runs twice, once embedded and once through the server, with EngineName naming
// each instance.
INSTANTIATE_TEST_SUITE_P(Engines, ObjectStatementsDatabase, ::testing::Values(Engine::Embedded, Engine::Server),
                         EngineName);
