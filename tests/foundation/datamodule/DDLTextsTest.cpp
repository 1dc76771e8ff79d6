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
        Exec(ddl.endsWith(';') ? ddl.chopped(1) : ddl);
        return reread();
    }
    // The name the server gave the foreign key of "Pessoa"."Cliente".
    QString SystemNamedForeignKey() {
        TStringList keys;
        FDm->GetForeignKeysTable("Pessoa", keys);
        keys.Delete(keys.IndexOf("fk_Pessoa_Pai"));
        return keys[0];
    }
};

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
    EXPECT_EQ(dm.GetForeignKeyDDL("FK_PEDIDO_CLIENTE"),
              "ALTER TABLE \"PEDIDO\" ADD CONSTRAINT \"FK_PEDIDO_CLIENTE\" FOREIGN KEY (\"CLIENTE_ID\")\r REFERENCES "
              "\"CLIENTE\" (\"ID\") ON UPDATE CASCADE ON DELETE NO ACTION;");
}

TEST_P(DDLTexts, IndexTextsRunAndGiveTheIndexBack) {
    TfdmPxo& dm = *FDm;
    const struct {
        const char* index;
        const char* ddl;
    } cases[] = {
        {"IX_ITEM_PRODUTO", "CREATE UNIQUE DESCENDING INDEX IX_ITEM_PRODUTO ON ITEM (PRODUTO, PEDIDO_ID)"},
        {"IX_PEDIDO_EMISSAO", "CREATE INDEX IX_PEDIDO_EMISSAO ON PEDIDO (EMISSAO)"},
        {"IX_PEDIDO_VALOR", "CREATE DESCENDING INDEX IX_PEDIDO_VALOR ON PEDIDO (VALOR)"},
        {"ix_Pessoa_Pai", "CREATE INDEX \"ix_Pessoa_Pai\" ON \"Pessoa\" (\"Pai\", \"nome\")"},
        {"IX_CLIENTE_APELIDO", "CREATE INDEX IX_CLIENTE_APELIDO ON CLIENTE COMPUTED BY (UPPER(APELIDO))"},
        {"IX_PESSOA_NOME", "CREATE DESCENDING INDEX IX_PESSOA_NOME ON \"Pessoa\" COMPUTED BY (LOWER(\"nome\"))"},
    };
    for (const auto& c : cases) {
        const QString ddl = dm.GetIndiceSimpleDDL(c.index);
        EXPECT_EQ(ddl, c.ddl);
        const QString drop = "drop index " + QuoteIdentifierForDialect(3, c.index);
        EXPECT_EQ(Replay(drop, ddl, [&] { return dm.GetIndiceSimpleDDL(c.index); }), ddl) << c.index;
    }
    // An inactive index comes back inactive.
    EXPECT_EQ(dm.GetIndiceSimpleDDL("IX_LOG_TABELA"),
              "CREATE INDEX IX_LOG_TABELA ON LOG_ALTERACAO (TABELA);\nALTER INDEX IX_LOG_TABELA INACTIVE");
    EXPECT_EQ(dm.GetIndiceSimpleDDL("NADA"), "");
}

TEST_P(DDLTexts, CheckTextsRunAndGiveTheCheckBack) {
    TfdmPxo& dm = *FDm;
    EXPECT_EQ(dm.GetCheckConstraintSimpleDDL("NN_GRANDE"),
              "ALTER TABLE TIPOS ADD CONSTRAINT NN_GRANDE CHECK (GRANDE IS NULL OR GRANDE > 0)");
    const QString ddl = dm.GetCheckConstraintSimpleDDL("CK_CLIENTE_SALDO");
    EXPECT_EQ(ddl, "ALTER TABLE CLIENTE ADD CONSTRAINT CK_CLIENTE_SALDO CHECK (SALDO >= -1000)");
    Exec("alter table CLIENTE drop constraint CK_CLIENTE_SALDO");
    Exec(ddl);
    TStringList checks;
    dm.GetConstraintsCheckTable("CLIENTE", checks);
    ASSERT_EQ(checks.Count(), 1);
    EXPECT_EQ(checks[0], "CK_CLIENTE_SALDO");  // the check is back under its own name
    EXPECT_EQ(dm.GetCheckConstraintSimpleDDL(checks[0]), ddl);
    Exec("alter table CLIENTE drop constraint CK_CLIENTE_SALDO");
    Exec("alter table CLIENTE add check (SALDO >= -1000)");
    dm.GetConstraintsCheckTable("CLIENTE", checks);
    ASSERT_EQ(checks.Count(), 1);
    EXPECT_EQ(dm.GetCheckConstraintSimpleDDL(checks[0]),
              "ALTER TABLE CLIENTE ADD check (SALDO >= -1000)");  // the source as typed
    EXPECT_EQ(dm.GetCheckConstraintSimpleDDL("NADA"), "");
}

TEST_P(DDLTexts, ForeignKeyTextsRunAndGiveTheKeyBack) {
    TfdmPxo& dm = *FDm;
    const QString systemNamed = SystemNamedForeignKey();
    const struct {
        QString constraint;
        const char* table;
        const char* ddl;
    } cases[] = {
        {"FK_PEDIDO_CLIENTE", "PEDIDO",
         "ALTER TABLE PEDIDO ADD CONSTRAINT FK_PEDIDO_CLIENTE FOREIGN KEY (CLIENTE_ID)\r REFERENCES CLIENTE (ID) ON "
         "UPDATE CASCADE ON DELETE NO ACTION;"},
        {"FK_ITEM_PEDIDO", "ITEM",
         "ALTER TABLE ITEM ADD CONSTRAINT FK_ITEM_PEDIDO FOREIGN KEY (PEDIDO_ID)\r REFERENCES PEDIDO (ID) ON DELETE "
         "CASCADE;"},
        {"fk_Pessoa_Pai", "\"Pessoa\"",
         "ALTER TABLE \"Pessoa\" ADD CONSTRAINT \"fk_Pessoa_Pai\" FOREIGN KEY (\"Pai\")\r REFERENCES \"Pessoa\" "
         "(\"Id\") ON DELETE SET NULL;"},
        // Its index has a name of its own, which it keeps.
        {"FK_LOG_CLIENTE", "LOG_ALTERACAO",
         "ALTER TABLE LOG_ALTERACAO ADD CONSTRAINT FK_LOG_CLIENTE FOREIGN KEY (ID)\r REFERENCES CLIENTE (ID) USING "
         "INDEX IX_LOG_CLIENTE;"},
        {systemNamed, "\"Pessoa\"",
         "ALTER TABLE \"Pessoa\" ADD FOREIGN KEY (\"Cliente\")\r REFERENCES CLIENTE (ID) ON UPDATE SET DEFAULT;"},
    };
    for (const auto& c : cases) {
        const QString ddl = dm.GetForeignKeySimpleDDL(c.constraint);
        EXPECT_EQ(ddl, c.ddl) << c.constraint.toStdString();
        const QString drop =
            QString("alter table %1 drop constraint %2").arg(c.table, QuoteIdentifierForDialect(3, c.constraint));
        const QString again = Replay(drop, ddl, [&] {
            return dm.GetForeignKeySimpleDDL(c.constraint == systemNamed ? SystemNamedForeignKey() : c.constraint);
        });
        EXPECT_EQ(again, ddl) << c.constraint.toStdString();
    }
    EXPECT_EQ(dm.GetForeignKeySimpleDDL("NADA"), "");
}

INSTANTIATE_TEST_SUITE_P(Engines, DDLTexts, ::testing::Values(Engine::Embedded, Engine::Server), EngineName);

TEST(DataModuleTexts, ShortDDLQuotesWhatNeedsIt) {
    using namespace DataModuleTexts;
    EXPECT_EQ(IndexDDL(3, "IX", "ORDER", false, false, {"A", "Valor", "VALUE"}),
              "CREATE INDEX IX ON \"ORDER\" (A, \"Valor\", \"VALUE\")");
    EXPECT_EQ(IndexDDL(3, "RDB$5", "T", true, false, {"A"}), "CREATE UNIQUE INDEX RDB$5 ON T (A)");
    EXPECT_EQ(IndexDDL(3, "IX", "T", true, true, {}), "");
    EXPECT_EQ(CheckConstraintDDL(3, "Tab", "INTEG_7", "CHECK (X > 0)"), "ALTER TABLE \"Tab\" ADD CHECK (X > 0)");
    EXPECT_EQ(CheckConstraintDDL(3, "T", "ck x", "CHECK (X > 0)"),
              "ALTER TABLE T ADD CONSTRAINT \"ck x\" CHECK (X > 0)");
    EXPECT_EQ(CheckConstraintDDL(3, "", "", ""), "");

    TForeignKey key{"FK_A", "FK_A", "A", "B", "RESTRICT", "RESTRICT", {"X", "Y"}, {"K1", "K2"}};
    EXPECT_EQ(ForeignKeyDDL(3, key), "ALTER TABLE A ADD CONSTRAINT FK_A FOREIGN KEY (X, Y)\r REFERENCES B (K1, K2);");
    key.Constraint = "INTEG_5";
    key.Index = "RDB$FOREIGN5";
    key.UpdateRule = "SET NULL";
    EXPECT_EQ(ForeignKeyDDL(3, key),
              "ALTER TABLE A ADD FOREIGN KEY (X, Y)\r REFERENCES B (K1, K2) ON UPDATE SET NULL;");
    // An index the statement named or made descending is named again, after the rules.
    key.Index = "IX_A";
    EXPECT_EQ(ForeignKeyDDL(3, key),
              "ALTER TABLE A ADD FOREIGN KEY (X, Y)\r REFERENCES B (K1, K2) ON UPDATE SET NULL USING INDEX IX_A;");
    key.Constraint = "FK_A";
    key.Index = "FK_A";
    key.Descending = true;
    EXPECT_EQ(ForeignKeyDDL(3, key),
              "ALTER TABLE A ADD CONSTRAINT FK_A FOREIGN KEY (X, Y)\r REFERENCES B (K1, K2) ON "
              "UPDATE SET NULL USING DESCENDING INDEX FK_A;");
    key.Columns.clear();
    EXPECT_EQ(ForeignKeyDDL(3, key), "");

    EXPECT_EQ(BreakBeforeReferences("A REFERENCES B; C REFERENCES D"), "A\r REFERENCES B; C REFERENCES D");
    EXPECT_EQ(BreakBeforeReferences(""), "");
}
