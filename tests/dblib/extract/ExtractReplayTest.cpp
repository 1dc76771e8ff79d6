// The whole-database script replays: a database with an object of every kind is extracted, the
// script is run with isql-fb into a new database, and isql-fb -x sees the same metadata in both.
#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include "FbFixture.h"
#include "IsqlRun.h"
#include "PxoExtract.h"

namespace {

void WriteText(const QString& path, const QString& text) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text.toUtf8());
}

}  // namespace

class ExtractReplay : public FbDatabaseTest {
protected:
    // The script run by isql-fb into a new database of that name (name.fdb): its path. Every statement
    // runs, even after a failure, and each failure fails the test.
    QString Replayed(const QString& script, const QString& name) {
        const QString scriptPath = PathOf(name + ".sql");
        WriteText(scriptPath, script);
        const QString database = PathOf(name + ".fdb");
        fbtest::CreateDatabaseFile(database, 3, "UTF8");
        const fbtest::IsqlResult r = fbtest::Isql({"-q", "-ch", "UTF8", "-i", scriptPath, database});
        EXPECT_EQ(r.err, "") << script.toStdString();
        return database;
    }
    struct TInDDL {
        TExtractObjectTypes kind;
        const char* name;
        TExtractTypes extras;
        const char* expected;  // a part of the object's DDL
    };
    static void ExpectEachInItsDDL(TPxoExtract& extract, const QList<TInDDL>& cases) {
        for (const TInDDL& c : cases) {
            extract.ExtractObject(c.kind, QString::fromUtf8(c.name), c.extras);
            EXPECT_TRUE(extract.Items().Text().contains(QString::fromUtf8(c.expected)))
                << c.name << ": " << c.expected << "\n"
                << extract.Items().Text().toStdString();
        }
    }
};

TEST_F(ExtractReplay, WholeDatabaseScriptRecreatesTheSameMetadata) {
    ASSERT_NO_FATAL_FAILURE(fbtest::CopyScriptedDatabase({"ExtractFixture.sql"}, FDatabasePath));

    // The connection is closed: the whole-database extraction opens it for the call and closes it.
    TPxoExtract extract;
    extract.SetDatabase(FDatabase.get());
    extract.ExtractObject(eoDatabase);
    EXPECT_FALSE(FDatabase->Connected());
    EXPECT_FALSE(FTransaction->Active());
    ASSERT_TRUE(extract.Items().Text().startsWith("SET SQL DIALECT 3;\r\n\r\n/* CREATE DATABASE '"));

    const QString replayPath = Replayed(extract.Items().Text(), "replay");

    const QString original = fbtest::IsqlMetadata(FDatabasePath);
    ASSERT_TRUE(original.contains("CREATE TABLE TIPOS")) << original.toStdString();
    EXPECT_EQ(fbtest::IsqlMetadata(replayPath), original);
}

// Extractions of every object read the catalog in bulk; they must write what object-by-object
// extractions write.
TEST_F(ExtractReplay, BulkReadingWritesWhatObjectByObjectWrites) {
    ASSERT_NO_FATAL_FAILURE(fbtest::CopyScriptedDatabase({"ExtractFixture.sql"}, FDatabasePath));
    FDatabase->Open();
    TPxoExtract extract;
    extract.SetDatabase(FDatabase.get());
    extract.ExtractObject(eoDatabase);
    const QString whole = extract.Items().Text();
    QString tables;
    for (const char* table : {"CLIENTE", "ITEM", "LOG_ALTERACAO", "PEDIDO", "Pessoa", "TIPOS"}) {
        extract.ExtractObject(eoTable, table);
        const QString ddl = extract.Items().Text();
        tables += ddl;
        EXPECT_TRUE(whole.contains(ddl)) << table;
        extract.ExtractObject(eoTable, table, {etGrant});
        const QString grants = extract.Items().Text().mid(ddl.size());
        EXPECT_TRUE(whole.contains(grants)) << table;
    }
    extract.ExtractObject(eoTable);
    EXPECT_EQ(extract.Items().Text(), tables);
}

namespace {

// PSQL functions with inputs of several types, defaults, NOT NULL, collations and a deterministic
// one; one calls another, one a procedure that itself calls a function.
const char kFunctions[] = R"SQL(
SET TERM ^ ;
CREATE FUNCTION F_SOMA (A INTEGER NOT NULL, B NUMERIC(9, 2) = 1.5, C BIGINT DEFAULT NULL)
RETURNS NUMERIC(18, 2) NOT NULL DETERMINISTIC AS
BEGIN
  RETURN A + B + COALESCE(C, 0);
END ^
CREATE FUNCTION F_TEXTO (T VARCHAR(20) CHARACTER SET ISO8859_1 NOT NULL COLLATE PT_BR,
  M BLOB SUB_TYPE TEXT CHARACTER SET UTF8, N SMALLINT DEFAULT 2, D DATE = CURRENT_DATE, OK BOOLEAN = TRUE)
RETURNS VARCHAR(40) CHARACTER SET ISO8859_1 COLLATE PT_BR AS
DECLARE R VARCHAR(40) CHARACTER SET ISO8859_1;
BEGIN
  R = T || N;
  RETURN R;
END ^
CREATE FUNCTION F_AGORA RETURNS TIMESTAMP AS BEGIN RETURN CURRENT_TIMESTAMP; END ^
CREATE FUNCTION "f_Dobro" (X DOUBLE PRECISION, Y DECIMAL(4, 1) NOT NULL) RETURNS DOUBLE PRECISION AS
BEGIN
  RETURN F_SOMA(1) * X * Y;
END ^
SET TERM ; ^
COMMIT;
)SQL";

const char kProcedures[] = R"SQL(
SET TERM ^ ;
CREATE PROCEDURE P_SOMA (A INTEGER) RETURNS (R NUMERIC(18, 2)) AS BEGIN R = F_SOMA(A); SUSPEND; END ^
CREATE FUNCTION F_VIA_PROCEDIMENTO (A INTEGER) RETURNS NUMERIC(18, 2) AS
DECLARE R NUMERIC(18, 2);
BEGIN
  SELECT R FROM P_SOMA(:A) INTO :R;
  RETURN R;
END ^
SET TERM ; ^
COMMIT;
)SQL";

// What the catalog holds of the standalone functions, as isql-fb prints it.
const char kFunctionCatalog[] = R"SQL(
SET LIST ON;
SELECT F.RDB$FUNCTION_NAME, F.RDB$RETURN_ARGUMENT, F.RDB$DETERMINISTIC_FLAG, F.RDB$LEGACY_FLAG,
       F.RDB$FUNCTION_SOURCE, A.RDB$ARGUMENT_POSITION, A.RDB$ARGUMENT_NAME, A.RDB$NULL_FLAG,
       A.RDB$DEFAULT_SOURCE, A.RDB$ARGUMENT_MECHANISM, A.RDB$COLLATION_ID AS ARG_COLLATION,
       FLD.RDB$FIELD_TYPE, FLD.RDB$FIELD_SUB_TYPE, FLD.RDB$FIELD_SCALE, FLD.RDB$FIELD_PRECISION,
       FLD.RDB$FIELD_LENGTH, FLD.RDB$CHARACTER_LENGTH, FLD.RDB$CHARACTER_SET_ID, FLD.RDB$COLLATION_ID
FROM RDB$FUNCTIONS F
JOIN RDB$FUNCTION_ARGUMENTS A ON A.RDB$FUNCTION_NAME = F.RDB$FUNCTION_NAME
JOIN RDB$FIELDS FLD ON FLD.RDB$FIELD_NAME = A.RDB$FIELD_SOURCE
WHERE F.RDB$SYSTEM_FLAG = 0 AND F.RDB$PACKAGE_NAME IS NULL
ORDER BY F.RDB$FUNCTION_NAME, A.RDB$ARGUMENT_POSITION;
)SQL";

// The catalog lines, without isql-fb's blob ids, which differ from one database to the next.
QString FunctionCatalog(const QString& database, const QString& queryPath) {
    const fbtest::IsqlResult r = fbtest::Isql({"-q", "-ch", "UTF8", "-i", queryPath, database});
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    QStringList lines = r.out.split('\n');
    lines.removeIf([](const QString& line) { return line.contains(QRegularExpression("^RDB\\$\\w+\\s+[0-9a-f]+:")); });
    return lines.join('\n');
}

}  // namespace

// Each function's DDL, and the whole database's, recreate the functions as they were.
TEST_F(ExtractReplay, FunctionsRecreateTheSameCatalog) {
    const QString functions = PathOf("functions.sql"), procedures = PathOf("procedures.sql");
    const QString catalogQuery = PathOf("catalog.sql");
    WriteText(functions, kFunctions);
    WriteText(procedures, kProcedures);
    WriteText(catalogQuery, kFunctionCatalog);
    fbtest::RunIsqlScript(functions, FDatabasePath);
    const QString onlyFunctions = FunctionCatalog(FDatabasePath, catalogQuery);
    ASSERT_TRUE(onlyFunctions.contains("F_TEXTO")) << onlyFunctions.toStdString();
    ASSERT_TRUE(onlyFunctions.contains("DEFAULT 'x'") || onlyFunctions.contains("DEFAULT 2"));

    // The functions tab's pane: every function, and one by its name.
    FDatabase->Open();
    TPxoExtract extract;
    extract.SetDatabase(FDatabase.get());
    extract.ExtractObject(eoFunction, "f_Dobro");
    const QString one = extract.Items().Text();
    EXPECT_TRUE(
        one.contains("CREATE FUNCTION \"f_Dobro\" \r\n(\r\n  X DOUBLE PRECISION,\r\n  Y DECIMAL(4, 1) NOT NULL\r\n)"
                     "\r\nRETURNS DOUBLE PRECISION\r\nAS\r\n"))
        << one.toStdString();
    EXPECT_FALSE(one.contains("F_SOMA\""));
    extract.ExtractObject(eoFunction);
    FDatabase->Close();
    const QString replayed = Replayed(extract.Items().Text(), "functions");
    EXPECT_EQ(FunctionCatalog(replayed, catalogQuery), onlyFunctions);

    // The whole database, where a procedure calls a function and a function the procedure.
    fbtest::RunIsqlScript(procedures, FDatabasePath);
    const QString original = FunctionCatalog(FDatabasePath, catalogQuery);
    extract.ExtractObject(eoDatabase);
    const QString whole = Replayed(extract.Items().Text(), "whole");
    EXPECT_EQ(FunctionCatalog(whole, catalogQuery), original);
    EXPECT_EQ(fbtest::IsqlMetadata(whole), fbtest::IsqlMetadata(FDatabasePath));
}

namespace {

// What isql-fb -x leaves out of its script: whether an index is active, and what it is built on.
const char kIndexCatalog[] = R"SQL(
SET LIST ON;
SELECT RDB$INDEX_NAME, RDB$RELATION_NAME, RDB$UNIQUE_FLAG, RDB$INDEX_TYPE, RDB$INDEX_INACTIVE,
       RDB$EXPRESSION_SOURCE, RDB$FOREIGN_KEY
FROM RDB$INDICES
WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0
ORDER BY RDB$INDEX_NAME;
)SQL";

}  // namespace

// A schema whose objects depend on each other against the order of their names, with collations, a
// temporary table, identity columns, expression and inactive indices, keys naming their index,
// database and DDL triggers, usage grants and sources ending in a line comment, replays identically.
TEST_F(ExtractReplay, DependencyRichSchemaRecreatesTheSameMetadata) {
    ASSERT_NO_FATAL_FAILURE(fbtest::CopyScriptedDatabase({"ReplayFixture.sql"}, FDatabasePath));
    TPxoExtract extract;
    extract.SetDatabase(FDatabase.get());
    extract.ExtractObject(eoDatabase);
    const QString replayPath = Replayed(extract.Items().Text(), "replay");

    const QString original = fbtest::IsqlMetadata(FDatabasePath);
    ASSERT_TRUE(original.contains("CREATE COLLATION UNICODE_PT_CI")) << original.toStdString();
    EXPECT_EQ(fbtest::IsqlMetadata(replayPath), original);
    const QString indexQuery = PathOf("indices.sql");
    WriteText(indexQuery, kIndexCatalog);
    EXPECT_EQ(FunctionCatalog(replayPath, indexQuery), FunctionCatalog(FDatabasePath, indexQuery));
}

// The DDL of one object of the kinds a window shows alone.
TEST_F(ExtractReplay, SingleObjectsOfTheDependencyRichSchema) {
    ASSERT_NO_FATAL_FAILURE(fbtest::CopyScriptedDatabase({"ReplayFixture.sql"}, FDatabasePath));
    FDatabase->Open();
    TPxoExtract extract;
    extract.SetDatabase(FDatabase.get());
    const QList<TInDDL> cases = {
        {eoTrigger,
         "TR_CONEXAO",
         {},
         "CREATE TRIGGER \"TR_CONEXAO\" \r\nACTIVE ON CONNECT POSITION 0\r\nAS\r\nDECLARE N INTEGER;"},
        {eoTrigger, "TR_COMMIT", {}, "CREATE TRIGGER \"TR_COMMIT\" \r\nINACTIVE ON TRANSACTION COMMIT POSITION 3\r\n"},
        {eoTrigger,
         "TR_DDL_QUALQUER",
         {},
         "CREATE TRIGGER \"TR_DDL_QUALQUER\" \r\nACTIVE BEFORE ANY DDL STATEMENT POSITION 0\r\n"},
        {eoTrigger,
         "TR_DDL_ALGUNS",
         {},
         "CREATE TRIGGER \"TR_DDL_ALGUNS\" \r\nACTIVE AFTER CREATE TABLE OR ALTER PROCEDURE POSITION 2\r\n"},
        {eoTrigger,
         "TR_DDL_INATIVO",
         {},
         "CREATE TRIGGER \"TR_DDL_INATIVO\" \r\nINACTIVE AFTER DROP SEQUENCE OR ALTER CHARACTER SET OR "
         "DROP MAPPING POSITION 1\r\n"},
        {eoFunction, "Minha Funcao", {}, "DECLARE EXTERNAL FUNCTION \"Minha Funcao\"\r\nINTEGER\r\n"},
        {eoProcedure, "Z_LIMITES", {}, "AS\r\nBEGIN SUSPEND; END ^"},
        {eoProcedure, "Y_REGISTRA", {}, "AS\r\nBEGIN EXIT; END ^"},
        {eoTable, "CLIENTE", {}, "DEFAULT 100 -- limite inicial\r\n,\r\n"},
        {eoTable, "CLIENTE", {}, "COMPUTED BY (LIMITE * 2) -- o dobro\r\n,\r\n"},
        {eoTable, "CLIENTE", {}, "CONSTRAINT \"PK_CLIENTE\" PRIMARY KEY (\"ID\") USING INDEX IX_PK_CLIENTE"},
        {eoTable, "TMP_TOTAIS", {}, "CREATE GLOBAL TEMPORARY TABLE \"TMP_TOTAIS\" "},
        {eoTable, "TMP_TOTAIS", {}, ") ON COMMIT PRESERVE ROWS;"},
        {eoDomain, "D_QTD", {}, "DEFAULT 0 -- nada ainda\r\n NOT NULL\r\n\t CHECK (VALUE >= 0) -- nunca negativa\r\n;"},
        {eoChecks, "", {}, "CHECK (LIMITE >= 0) -- nunca negativo\r\n;"},
        {eoForeign, "FK_LOG_CLIENTE", {}, "REFERENCES \"CLIENTE\" (\"ID\") USING INDEX IX_LOG_CLIENTE;"},
    };
    ExpectEachInItsDDL(extract, cases);
}

// What Firebird 3's catalog keeps of an object is in the object's own DDL, as its tab shows it: the
// types its parameters take from columns and domains, a domain's check after a default ending in a
// line comment, where sequences and identity columns start, descriptions, and the grants on it and
// to it, to names that need quotes, and by whom when not by the owner.
TEST_F(ExtractReplay, EveryCatalogFeatureIsInTheObjectsDDL) {
    ASSERT_NO_FATAL_FAILURE(fbtest::CopyScriptedDatabase({"RoundTripFixture.sql"}, FDatabasePath));
    FDatabase->Open();
    TPxoExtract extract;
    extract.SetDatabase(FDatabase.get());
    const QList<TInDDL> cases = {
        {eoProcedure, "P_ITENS", {}, "  CLIENTE TYPE OF COLUMN \"CLIENTE\".\"ID\" NOT NULL\r\n"},
        {eoProcedure, "P_ITENS", {}, "  QTD TYPE OF \"D_QTD\",\r\n  NOME \"D_NOME\"\r\n"},
        {eoFunction, "F_ESTOQUE", {}, "  MINIMO TYPE OF \"D_QTD\",\r\n  NOME \"D_NOME\" = 'x'\r\n"},
        {eoFunction, "F_ESTOQUE", {}, "RETURNS TYPE OF COLUMN \"Produto\".\"ESTOQUE\"\r\n"},
        {eoFunction, "f_Sigla", {}, "  \"texto\" VARCHAR(8) CHARACTER SET ISO8859_1 COLLATE \"Латиница\",\r\n"},
        {eoFunction, "f_Sigla", {}, "  \"razão\" \"D_NOME\" COLLATE UNICODE = NULL\r\n"},
        {eoTable, "CLIENTE", {}, "  \"RAZAO\"\t\"D_NOME\" COLLATE UNICODE,\r\n"},
        {eoDomain, "D_VALOR", {}, "DEFAULT 0 -- sem valor ainda\n    CHECK (VALUE >= 0);"},
        {eoDomain, "D_QTD", {}, "DEFAULT 1 -- um por padrão\r\n NOT NULL\r\n\t -- sempre\n    CHECK (VALUE > 0)"},
        {eoGenerator, "G_PEDIDO", {}, "CREATE GENERATOR \"G_PEDIDO\" START WITH 1000 INCREMENT 10;"},
        {eoGenerator, "g_Nota", {}, "CREATE GENERATOR \"g_Nota\" START WITH -5 INCREMENT -1;"},
        {eoTable, "Produto", {}, "\"ID\"\tBIGINT GENERATED BY DEFAULT AS IDENTITY (START WITH 500) NOT NULL"},
        {eoTable, "Produto", {}, "COMMENT ON COLUMN \"Produto\".\"Descrição\" IS 'Descrição';"},
        {eoTable, "CLIENTE", {etGrant}, "GRANT UPDATE (APELIDO) ON CLIENTE TO \"Вася Пупкин\";"},
        {eoTable, "CLIENTE", {etGrant}, "GRANT INSERT, SELECT ON CLIENTE TO R_VENDAS WITH GRANT OPTION;"},
        {eoTable, "CLIENTE", {etGrant}, "GRANT UPDATE (LIMITE), REFERENCES (LIMITE) ON CLIENTE TO \"Papel Especial\";"},
        {eoFunction,
         "F_PRECO_VALIDO",
         {etGrant},
         "GRANT EXECUTE ON FUNCTION F_PRECO_VALIDO TO \"Вася Пупкин\" WITH GRANT OPTION;"},
        {eoFunction, "F_ESTOQUE", {etGrant}, "COMMENT ON FUNCTION PARAMETER F_ESTOQUE.MINIMO IS 'Mínimo';"},
        {eoFunction, "F_ESTOQUE", {etGrant}, "GRANT SELECT ON \"Produto\" TO FUNCTION F_ESTOQUE;"},
        {eoProcedure,
         "P_RESUMO",
         {etGrant},
         "GRANT EXECUTE ON PROCEDURE P_RESUMO TO \"Papel Especial\" WITH GRANT OPTION;"},
        {eoGenerator, "g_Nota", {etGrant}, "GRANT USAGE ON SEQUENCE \"g_Nota\" TO R_VENDAS;"},
        {eoException,
         "E_ESTOQUE",
         {etGrant},
         "GRANT USAGE ON EXCEPTION E_ESTOQUE TO \"user lower\" WITH GRANT OPTION;"},
        {eoView, "V_ITENS", {etGrant}, "GRANT SELECT ON V_ITENS TO \"Роль\";"},
        {eoView, "V_ITENS", {etGrant}, "GRANT EXECUTE ON PROCEDURE P_ITENS TO VIEW V_ITENS;"},
        {eoRole, "R_VENDAS", {etGrant}, "GRANT R_VENDAS TO \"Вася Пупкин\" WITH ADMIN OPTION;"},
        {eoRole, "Роль", {}, "COMMENT ON ROLE \"Роль\" IS 'Роль';"},
        {eoTable, "Produto", {etGrant}, "GRANT SELECT ON \"Produto\" TO \"Joana D'Arc\" GRANTED BY \"user lower\";"},
        {eoRole, "Роль", {etGrant}, "GRANT \"Роль\" TO \"Joana D'Arc\" GRANTED BY \"user lower\";"},
        {eoProcedure,
         "P_RESUMO",
         {etGrant},
         "GRANT EXECUTE ON PROCEDURE P_RESUMO TO \"Joana D'Arc\" WITH GRANT OPTION GRANTED BY \"Вася Пупкин\";"},
        {eoTrigger, "TR_PEDIDO_BI", {}, "GRANT UPDATE ON \"Produto\" TO TRIGGER TR_PEDIDO_BI;"},
        {eoTrigger, "tr_Conexão", {}, "COMMENT ON TRIGGER \"tr_Conexão\" IS 'Conexão';"},
        {eoIndexes, "IX_CLIENTE_SIGLA", {}, "COMMENT ON INDEX IX_CLIENTE_SIGLA IS 'Por sigla';"},
        {eoCollation, "Латиница", {}, "CREATE COLLATION \"Латиница\" FOR ISO8859_1 FROM EXTERNAL ('PT_BR') NO PAD"},
        {eoDatabase, "", {}, "GRANT CREATE TABLE TO \"Вася Пупкин\";"},
        {eoDatabase, "", {}, "GRANT ALTER ANY PROCEDURE TO R_VENDAS;"},
        {eoDatabase, "", {}, "GRANT DROP ANY VIEW TO \"user lower\" WITH GRANT OPTION;"},
        {eoDatabase, "", {}, "GRANT CREATE VIEW TO \"Joana D'Arc\" GRANTED BY \"Вася Пупкин\";"},
        {eoDatabase, "", {}, "COMMENT ON DATABASE IS 'Ida e volta';"},
    };
    ExpectEachInItsDDL(extract, cases);
}
