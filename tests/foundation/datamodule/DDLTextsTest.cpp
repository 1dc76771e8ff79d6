// The data module's DDL texts: the extractor's for one object, and the short ones it writes itself,
// which must run on the server and give the object back as it was.
#include <gtest/gtest.h>

#include "DataModuleFixture.h"
#include "DataModuleTexts.h"
#include "PxoExtractQuery.h"
#include "PxoUtils.h"

class DDLTexts : public DataModuleTest {
protected:
    // Drops the object, runs its DDL text, and returns the DDL text read afterwards.
    QString Replay(const QString& drop, const QString& ddl, const std::function<QString()>& reread) {
        Exec(drop);
        // Exec runs a single statement, so a trailing semicolon is chopped off, and a text without
        // one runs as it is. Exec also commits, so the reread sees the recreated object.
        Exec(ddl.endsWith(';') ? ddl.chopped(1) : ddl);
        // The reread is a callback because it must run after the DDL. It can then look up a name
        // the server gives the object anew on recreation.
        return reread();
    }
    // The name the server gave the foreign key of "Pessoa"."Cliente".
    QString SystemNamedForeignKey() {
        TStringList keys;
        FDm->GetForeignKeysTable("Pessoa", keys);
        // Removing the one key that has a name of its own leaves the system-named key at index 0.
        // This holds only while the table has exactly these two foreign keys.
        keys.Delete(keys.IndexOf("fk_Pessoa_Pai"));
        return keys[0];
    }
};

// Each text must contain its opening statement and equal TrimBlanks of itself, so it carries no
// blanks at either end.
TEST_P(DDLTexts, ExtractorTextsOfOneObjectTrimmed) {
    TfdmPxo& dm = *FDm;
    const struct {
        QString ddl;
        const char* statement;
    } cases[] = {
        {dm.GetDomainDDL("D_QTD"), "CREATE DOMAIN \"D_QTD\" AS INTEGER"},
        {dm.GetTableDDL("Pessoa"), "CREATE TABLE \"Pessoa\""},
        {dm.GetViewDDL("v_Grandes"), "CREATE VIEW \"v_Grandes\""},
        {dm.GetProcedureDDL("Relatorio"), "CREATE PROCEDURE \"Relatorio\""},
        {dm.GetFunctionDDL("HALF"), "DECLARE EXTERNAL FUNCTION HALF"},
        {dm.GetSequenceDDL("g_Minusculo"), "CREATE GENERATOR \"g_Minusculo\";"},
        {dm.GetExceptionDDL("E_QUOTE"), "CREATE EXCEPTION \"E_QUOTE\""},
        {dm.GetRoleDDL("r_Leitura"), "CREATE ROLE \"r_Leitura\";"},
        {dm.GetTriggerDDL("tr_Pessoa"), "CREATE TRIGGER \"tr_Pessoa\" FOR \"Pessoa\""},
    };
    for (const auto& c : cases) {
        EXPECT_TRUE(c.ddl.contains(c.statement)) << c.statement << "\n" << c.ddl.toStdString();
        EXPECT_EQ(c.ddl, TrimBlanks(c.ddl)) << c.statement;
    }
    // The foreign key text is compared whole: its REFERENCES clause follows a bare carriage
    // return, the same break the BreakBeforeReferences test below shows.
    EXPECT_EQ(dm.GetForeignKeyDDL("FK_PEDIDO_CLIENTE"),
              "ALTER TABLE \"PEDIDO\" ADD CONSTRAINT \"FK_PEDIDO_CLIENTE\" FOREIGN KEY (\"CLIENTE_ID\")\r REFERENCES "
              "\"CLIENTE\" (\"ID\") ON UPDATE CASCADE ON DELETE NO ACTION;");
}

// The extractor's statement of the index alone, as the database's script writes it.
TEST_P(DDLTexts, IndexTextsRunAndGiveTheIndexBack) {
    TfdmPxo& dm = *FDm;
    const struct {
        const char* index;
        const char* ddl;
    } cases[] = {
        {"IX_ITEM_PRODUTO",
         "CREATE UNIQUE DESCENDING INDEX \"IX_ITEM_PRODUTO\" ON \"ITEM\"(\"PRODUTO\", \"PEDIDO_ID\");"},
        {"IX_PEDIDO_EMISSAO", "CREATE INDEX \"IX_PEDIDO_EMISSAO\" ON \"PEDIDO\"(\"EMISSAO\");"},
        {"IX_PEDIDO_VALOR", "CREATE DESCENDING INDEX \"IX_PEDIDO_VALOR\" ON \"PEDIDO\"(\"VALOR\");"},
        {"ix_Pessoa_Pai", "CREATE INDEX \"ix_Pessoa_Pai\" ON \"Pessoa\"(\"Pai\", \"nome\");"},
        {"IX_CLIENTE_APELIDO", "CREATE INDEX \"IX_CLIENTE_APELIDO\" ON \"CLIENTE\" COMPUTED BY (UPPER(APELIDO));"},
        {"IX_PESSOA_NOME", "CREATE DESCENDING INDEX \"IX_PESSOA_NOME\" ON \"Pessoa\" COMPUTED BY (LOWER(\"nome\"));"},
    };
    for (const auto& c : cases) {
        // Each index text is compared whole. The index is then dropped, the text is run and the
        // text is read again, and the second reading must equal the first.
        const QString ddl = dm.GetIndiceSimpleDDL(c.index);
        EXPECT_EQ(ddl, c.ddl);
        // Quoting in dialect 3 makes a mixed-case name such as ix_Pessoa_Pai drop under its exact
        // case.
        const QString drop = "drop index " + QuoteIdentifierForDialect(3, c.index);
        EXPECT_EQ(Replay(drop, ddl, [&] { return dm.GetIndiceSimpleDDL(c.index); }), ddl) << c.index;
    }
    // An inactive index comes back inactive.
    EXPECT_EQ(dm.GetIndiceSimpleDDL("IX_LOG_TABELA"),
              "CREATE INDEX \"IX_LOG_TABELA\" ON \"LOG_ALTERACAO\"(\"TABELA\");\r\n"
              "ALTER INDEX \"IX_LOG_TABELA\" INACTIVE;");
    // A key's index comes with its key.
    EXPECT_EQ(dm.GetIndiceSimpleDDL("IX_LOG_CLIENTE"), "");
    // A name that belongs to no index gives an empty text, just as the key's index does.
    EXPECT_EQ(dm.GetIndiceSimpleDDL("NADA"), "");
}

TEST_P(DDLTexts, CheckTextsRunAndGiveTheCheckBack) {
    TfdmPxo& dm = *FDm;
    // NN_GRANDE is only read, never replayed; CK_CLIENTE_SALDO below is the one dropped and
    // recreated.
    EXPECT_EQ(dm.GetCheckConstraintSimpleDDL("NN_GRANDE"),
              "ALTER TABLE \"TIPOS\" ADD\r\n\tCONSTRAINT \"NN_GRANDE\" \r\nCHECK (GRANDE IS NULL OR GRANDE > 0);");
    const QString ddl = dm.GetCheckConstraintSimpleDDL("CK_CLIENTE_SALDO");
    EXPECT_EQ(ddl, "ALTER TABLE \"CLIENTE\" ADD\r\n\tCONSTRAINT \"CK_CLIENTE_SALDO\" \r\nCHECK (SALDO >= -1000);");
    TStringList checks;
    // checkBack relists the table's checks. With exactly one, it returns that check's text, and
    // otherwise the list's text, so a missing or doubled check fails the comparison with the names
    // visible instead of indexing into the list.
    const auto checkBack = [&] {
        dm.GetConstraintsCheckTable("CLIENTE", checks);
        return checks.Count() == 1 ? dm.GetCheckConstraintSimpleDDL(checks[0]) : checks.Text();
    };
    // The check is back under its own name.
    EXPECT_EQ(Replay("alter table CLIENTE drop constraint CK_CLIENTE_SALDO", ddl, checkBack), ddl);
    // One the server named comes back under a name it gives, with the source as typed.
    Exec("alter table CLIENTE drop constraint CK_CLIENTE_SALDO");
    // Added without a name, the check gets a name from the server, so its text has no CONSTRAINT
    // clause.
    Exec("alter table CLIENTE add check (SALDO >= -1000)");
    const QString unnamed = checkBack();
    EXPECT_EQ(unnamed, "ALTER TABLE \"CLIENTE\" ADD\r\ncheck (SALDO >= -1000);");
    // checks[0] holds the server's name from the checkBack call above. After the replay the server
    // gives the check a new name, which checkBack looks up again.
    EXPECT_EQ(Replay("alter table CLIENTE drop constraint " + checks[0], unnamed, checkBack), unnamed);
    EXPECT_EQ(dm.GetCheckConstraintSimpleDDL("NADA"), "");
}

TEST_P(DDLTexts, ForeignKeyTextsRunAndGiveTheKeyBack) {
    TfdmPxo& dm = *FDm;
    // The name is read before the loop because the key is dropped and recreated inside it.
    const QString systemNamed = SystemNamedForeignKey();
    const struct {
        QString constraint;
        const char* table;
        const char* ddl;
    } cases[] = {
        {"FK_PEDIDO_CLIENTE", "PEDIDO",
         "ALTER TABLE \"PEDIDO\" ADD CONSTRAINT \"FK_PEDIDO_CLIENTE\" FOREIGN KEY (\"CLIENTE_ID\")\r REFERENCES "
         "\"CLIENTE\" (\"ID\") ON UPDATE CASCADE ON DELETE NO ACTION;"},
        {"FK_ITEM_PEDIDO", "ITEM",
         "ALTER TABLE \"ITEM\" ADD CONSTRAINT \"FK_ITEM_PEDIDO\" FOREIGN KEY (\"PEDIDO_ID\")\r REFERENCES \"PEDIDO\" "
         "(\"ID\") ON DELETE CASCADE;"},
        {"fk_Pessoa_Pai", "\"Pessoa\"",
         "ALTER TABLE \"Pessoa\" ADD CONSTRAINT \"fk_Pessoa_Pai\" FOREIGN KEY (\"Pai\")\r REFERENCES \"Pessoa\" "
         "(\"Id\") ON DELETE SET NULL;"},
        // Its index has a name of its own, which it keeps.
        {"FK_LOG_CLIENTE", "LOG_ALTERACAO",
         "ALTER TABLE \"LOG_ALTERACAO\" ADD CONSTRAINT \"FK_LOG_CLIENTE\" FOREIGN KEY (\"ID\")\r REFERENCES "
         "\"CLIENTE\" (\"ID\") USING INDEX IX_LOG_CLIENTE;"},
        {systemNamed, "\"Pessoa\"",
         "ALTER TABLE \"Pessoa\" ADD FOREIGN KEY (\"Cliente\")\r REFERENCES \"CLIENTE\" (\"ID\") ON UPDATE SET "
         "DEFAULT;"},
    };
    for (const auto& c : cases) {
        const QString ddl = dm.GetForeignKeySimpleDDL(c.constraint);
        EXPECT_EQ(ddl, c.ddl) << c.constraint.toStdString();
        // c.table comes already quoted for the mixed-case table and bare for the others, whose
        // unquoted names the server folds to upper case.
        const QString drop =
            QString("alter table %1 drop constraint %2").arg(c.table, QuoteIdentifierForDialect(3, c.constraint));
        const QString again = Replay(drop, ddl, [&] {
            // A system-named key gets a new name from the server when it is recreated, so that
            // name is looked up again; the named keys keep theirs.
            return dm.GetForeignKeySimpleDDL(c.constraint == systemNamed ? SystemNamedForeignKey() : c.constraint);
        });
        EXPECT_EQ(again, ddl) << c.constraint.toStdString();
    }
    EXPECT_EQ(dm.GetForeignKeySimpleDDL("NADA"), "");
}

// Each DDLTexts test runs once for each engine, and EngineName names each instance.
INSTANTIATE_TEST_SUITE_P(Engines, DDLTexts, ::testing::Values(Engine::Embedded, Engine::Server), EngineName);

TEST(DataModuleTexts, ReferencesOnALineOfItsOwn) {
    using DataModuleTexts::BreakBeforeReferences;
    // Only the first REFERENCES is moved onto a line of its own, behind a bare carriage return
    // with no line feed; the second stays as it was.
    EXPECT_EQ(BreakBeforeReferences("A REFERENCES B; C REFERENCES D"), "A\r REFERENCES B; C REFERENCES D");
    EXPECT_EQ(BreakBeforeReferences(""), "");
}
