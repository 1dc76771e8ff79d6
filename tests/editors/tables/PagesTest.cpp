// The table editor's property pages on a fixture with every kind of structure: columns and their
// types, indices, unique and check constraints, foreign keys, triggers, privileges and DDL.
#include <Qsci/qsciscintilla.h>

#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>

#include "CheckConstraintsPage.h"
#include "ColumnsPage.h"
#include "DDLPage.h"
#include "DataSetModel.h"
#include "EditorFixture.h"
#include "GrantsPage.h"
#include "IndicesPage.h"
#include "PxoUtils.h"
#include "ReferentialIntegrityPage.h"
#include "TriggersPage.h"
#include "UniqueConstraintsPage.h"
#include "bzDBGrid.h"
#include "uTabelas.h"

namespace {

// Build runs every statement here in a fresh database before the form opens. T has a domain
// column, a default, a collation, a unique column, two checks in different letter case, three
// arrays with their own bounds, two indices and two triggers. FILHA refers to T, "Misto" is named
// in mixed case, and the quoted pairs below differ only by a leading blank.
const QStringList kSchema = {
    "create domain D_NOME varchar(20) character set UTF8",
    "create table T (ID integer not null primary key, NOME D_NOME not null, VALOR numeric(9,2) default 0,"
    " CODIGO varchar(10) character set UTF8 not null unique collate UNICODE_CI, QTD integer,"
    " A integer[1:3,1:4], B integer[0:2,0:3], C integer[1:3,0:4])",
    "create descending index IX_T_VALOR on T (VALOR)",
    "create index IX_T_NOME_QTD on T (QTD, NOME)",
    "alter table T add constraint CK_QTD check (qtd >= 0)",
    "alter table T add constraint CK_VALOR CHECK (VALOR < 1000)",
    "create table FILHA (ID integer not null primary key, PAI integer, constraint FK_FILHA_T foreign key (PAI)"
    " references T (ID) on delete cascade)",
    "create table \"Misto\" (\"Id\" integer, \"nome\" varchar(5))",
    "create trigger TG_ANTES for T active before insert position 0 as begin end",
    "create trigger TG_DEPOIS for T inactive after insert or delete position 1 as begin end",
    "grant select, update on T to ANA",
    "grant insert on T to BIA",
    // Names whose leading blank is all that tells them from their namesakes.
    "create table \"g_low\" (\"id\" integer not null primary key, \" id\" integer)",
    "create table \" g_low\" (\" id\" integer not null primary key, \"id\" integer)",
    "create index \"ix_g\" on \"g_low\" (\" id\")",
    "create index \" ix_g\" on \" g_low\" (\"id\")",
    "create trigger \"tg_g\" for \"g_low\" before insert as begin new.\" id\" = 2; end",
    "create trigger \" tg_g\" for \" g_low\" before insert as begin new.\"id\" = 1; end",
    "grant select on \"g_low\" to \"ana\"",
    "grant select on \" g_low\" to \" ana\"",
};

class Pages : public EditorDatabase {
protected:
    // Builds the database and docks a form on table T; each test then loads the page it checks by
    // showing it.
    void SetUp() override {
        EditorDatabase::SetUp();
        Build(kSchema);
        FForm = new TfTabelas(FDm);
        FForm->pubMetadado = "T";
        Dock(*FForm);
    }
    // Shows the page, which loads it.
    template <typename Page>
    Page& Show(Page* page) {
        FForm->PageControlPropriedades->setCurrentWidget(page);
        return *page;
    }
    // The rows of a dataset, one text a row, its fields' texts joined by "|".
    static QStringList Rows(TDataSet& ds) {
        QStringList rows;
        for (ds.First(); !ds.Eof(); ds.Next()) {
            QStringList values;
            // trimmed() drops padding but also a leading blank, which is why the leading-blank
            // test reads names through its own lambda instead.
            for (int i = 0; i < ds.FieldCount(); ++i) values << ds.Fields()[i]->DisplayText().trimmed();
            rows << values.join("|");
        }
        // Rewinds so the dataset's current row is its first again, not past the last, for the
        // Locate calls and detail reads that follow.
        ds.First();
        return rows;
    }
    static QStringList Titles(const TbzDBGrid& grid) {
        QStringList titles;
        for (int c = 0; c < grid.ColumnCount(); ++c) titles << grid.Model()->headerData(c, Qt::Horizontal).toString();
        return titles;
    }

    TfTabelas* FForm = nullptr;
};

}  // namespace

TEST_P(Pages, ColumnsWithTheirTypesAndDimensions) {
    TColumnsPage& page = Show(FForm->tabColumns);
    EXPECT_EQ(Titles(*page.grdColumns),
              QStringList({QString::fromUtf8("Número"), "Nome", "Tipo", "Caracteres (Charset)",
                           QString::fromUtf8("Ordenação"), "Permite Nulo?", QString::fromUtf8("Valor Padrão"),
                           QString::fromUtf8("Domínio")}));
    // Each row is number|name|type|charset|collation|nullable|default|domain, one for each of ID,
    // NOME, VALOR, CODIGO, QTD, A, B and C.
    const QStringList rows = Rows(page.cdsColumns);
    ASSERT_EQ(rows.size(), 8);
    EXPECT_EQ(rows[0].section('|', 0, 2), "1|ID|INTEGER");
    EXPECT_EQ(rows[0].section('|', 5, 5), "NOT NULL");
    // NOME takes its type and charset from domain D_NOME; its empty collation and default still
    // hold their places between the bars.
    EXPECT_EQ(rows[1], "2|NOME|VARCHAR(20)|UTF8||NOT NULL||D_NOME");
    EXPECT_EQ(rows[2].section('|', 0, 2), "3|VALOR|NUMERIC(9,2)");
    // Field 5 is empty since VALOR may be null, and the default shows as its clause, 'default 0'.
    EXPECT_EQ(rows[2].section('|', 5, 6), "|default 0");
    EXPECT_EQ(rows[3].section('|', 0, 5), "4|CODIGO|VARCHAR(10)|UTF8|UNICODE_CI|NOT NULL");
    // A dimension starting at 1 shows its upper bound alone, any other its lower:upper pair, each
    // dimension on its own: C's 1:3,0:4 shows as 3,0:4.
    EXPECT_EQ(rows[5].section('|', 1, 2), "A|INTEGER[3,4]");
    EXPECT_EQ(rows[6].section('|', 1, 2), "B|INTEGER[0:2,0:3]");
    EXPECT_EQ(rows[7].section('|', 1, 2), "C|INTEGER[3,0:4]");

    // A table named in mixed case shows its columns too.
    FForm->pubMetadado = "Misto";
    // Reads the page again for the new table, "Misto", whose two columns keep their mixed-case
    // names.
    FForm->PageControlPropriedadesChange();
    EXPECT_EQ(Rows(page.cdsColumns).size(), 2);
    EXPECT_EQ(Rows(page.cdsColumns).at(0).section('|', 0, 2), "1|Id|INTEGER");
}

TEST_P(Pages, IndicesWithTheirColumns) {
    TIndicesPage& page = Show(FForm->tabIndices);
    EXPECT_EQ(Titles(*page.MasterGrid()), QStringList({"Nome", QString::fromUtf8("Único"), "Descendente"}));
    const QStringList indices = Rows(page.MasterQuery());
    // IX_T_VALOR, created descending, shows Não under Único and Sim under Descendente.
    EXPECT_TRUE(indices.contains(QString::fromUtf8("IX_T_VALOR|Não|Sim"))) << indices.join(", ").toStdString();
    EXPECT_TRUE(indices.contains(QString::fromUtf8("IX_T_NOME_QTD|Não|Não")));
    // The primary key's index is accepted as RDB$PRIMARY1, or as any RDB$PRIMARY index whose row
    // ends unique and ascending.
    EXPECT_TRUE(indices.contains(QString::fromUtf8("RDB$PRIMARY1|Sim|Não")) ||
                indices.filter("RDB$PRIMARY").value(0).endsWith(QString::fromUtf8("|Sim|Não")));
    // Moving in the upper grid reads the columns of the index there.
    ASSERT_TRUE(page.MasterQuery().Locate("RDB$INDEX_NAME", "IX_T_NOME_QTD", 0));
    // Positions count from 0 in the order the index was declared, (QTD, NOME), not by name.
    EXPECT_EQ(Rows(page.DetailQuery()), QStringList({QString::fromUtf8("0|QTD|Não"), QString::fromUtf8("1|NOME|Não")}));
    EXPECT_EQ(Titles(*page.DetailGrid()), QStringList({QString::fromUtf8("Posição"), "Coluna", "Descendente"}));

    // After the reload, the page shows IX_T_VALOR's Único and Descendente as 0 and 1 instead of
    // Não and Sim.
    FDm.CurrentServerVersionInt = 1000000;  // the plain statements show the catalog's numbers
    FForm->PageControlPropriedadesChange();
    EXPECT_TRUE(Rows(page.MasterQuery()).contains("IX_T_VALOR|0|1"));
}

TEST_P(Pages, UniqueConstraintsAndForeignKeys) {
    TUniqueConstraintsPage& unique = Show(FForm->tabUniqueConstraints);
    const QStringList uniques = Rows(unique.MasterQuery());
    ASSERT_EQ(uniques.size(), 2);  // the primary key's index and the unique one
    // Moves the upper grid to its last constraint, whose single column is then the one detail row.
    unique.MasterQuery().Last();
    EXPECT_EQ(Rows(unique.DetailQuery()).size(), 1);

    // Set before this page is first shown, so showing it reads FILHA without a separate reload.
    FForm->pubMetadado = "FILHA";
    TReferentialIntegrityPage& keys = Show(FForm->tabReferentialIntegrity);
    const QStringList fks = Rows(keys.MasterQuery());
    ASSERT_EQ(fks.size(), 1);
    // The key refers to T; update, left undeclared, shows RESTRICT, and delete shows the declared
    // CASCADE.
    EXPECT_TRUE(fks[0].startsWith("FK_FILHA_T|T|RESTRICT|CASCADE|")) << fks[0].toStdString();
    EXPECT_EQ(Rows(keys.DetailQuery()), QStringList({"0|PAI"}));
}

// Check constraints and triggers share one query; a check's triggers are on its own page only,
// whatever the letter case it was written in.
TEST_P(Pages, ChecksAndTriggersWithTheirDDL) {
    TCheckConstraintsPage& checks = Show(FForm->tabCheckConstraints);
    QStringList rows = Rows(FForm->qryDDL);
    ASSERT_EQ(rows.size(), 4);  // each check is held by an insert and an update trigger
    // Rows come grouped by constraint, CK_QTD's pair first and CK_VALOR's last.
    EXPECT_TRUE(rows[0].startsWith("CK_QTD|BEFORE ")) << rows[0].toStdString();
    EXPECT_TRUE(rows[3].startsWith("CK_VALOR|BEFORE ")) << rows[3].toStdString();
    // Moving to a check's row of trigger type 1 shows that check's source in the pane, in the
    // letter case it was written in.
    ASSERT_TRUE(FForm->qryDDL.Locate("RDB$CONSTRAINT_NAME;RDB$TRIGGER_TYPE", QVariantList{"CK_QTD", 1}, 0));
    EXPECT_TRUE(checks.Pane()->toPlainText().contains("check (qtd >= 0)"))
        << checks.Pane()->toPlainText().toStdString();
    ASSERT_TRUE(FForm->qryDDL.Locate("RDB$CONSTRAINT_NAME;RDB$TRIGGER_TYPE", QVariantList{"CK_VALOR", 1}, 0));
    EXPECT_TRUE(checks.Pane()->toPlainText().contains("CHECK (VALOR < 1000)"));

    TTriggersPage& triggers = Show(FForm->tabTriggers);
    rows = Rows(FForm->qryDDL);
    QStringList names;
    for (const QString& row : rows) names << row.section('|', 0, 0);
    EXPECT_EQ(names, QStringList({"TG_ANTES", "TG_DEPOIS"}));  // not the lower-case check's two triggers
    const QString depois = rows.filter("TG_DEPOIS").value(0);
    // The type shows as text naming its moment and each of its events, and field 3 shows the state
    // as Ativo or Inativo.
    EXPECT_EQ(depois.section('|', 1, 1), "AFTER INSERT OR DELETE");
    EXPECT_EQ(depois.section('|', 3, 3), "Inativo");
    EXPECT_EQ(rows.filter("TG_ANTES").value(0).section('|', 3, 3), "Ativo");
    ASSERT_TRUE(FForm->qryDDL.Locate("RDB$TRIGGER_NAME", "TG_DEPOIS", 0));
    EXPECT_TRUE(triggers.Pane()->toPlainText().contains("TG_DEPOIS"));

    // After the reload, the same trigger gives the catalog's numbers instead of text for its type
    // and its inactive flag.
    FDm.CurrentServerVersionInt = 1000000;
    FForm->PageControlPropriedadesChange();
    EXPECT_EQ(Rows(FForm->qryDDL).filter("TG_DEPOIS").value(0).section('|', 1, 1), "26");
    EXPECT_EQ(Rows(FForm->qryDDL).filter("TG_DEPOIS").value(0).section('|', 3, 3), "1");
}

TEST_P(Pages, PrivilegesPerGrantee) {
    TGrantsPage& page = Show(FForm->tabGrants);
    EXPECT_EQ(Titles(*page.grdGrants),
              QStringList({QString::fromUtf8("Usuário"), "Select", "Update", "Delete", "Insert", "References"}));
    const QStringList rows = Rows(page.cdsGrants);
    // One row per grantee with Sim or Não for each right: ANA holds select and update, BIA insert
    // alone.
    EXPECT_TRUE(rows.contains(QString::fromUtf8("ANA|Sim|Sim|Não|Não|Não"))) << rows.join(", ").toStdString();
    EXPECT_TRUE(rows.contains(QString::fromUtf8("BIA|Não|Não|Não|Sim|Não")));
    // A table granted to nobody: the server lists its owner's own rights alone.
    FForm->pubMetadado = "Misto";
    FForm->PageControlPropriedadesChange();
    EXPECT_EQ(Rows(page.cdsGrants), QStringList({"SYSDBA|Sim|Sim|Sim|Sim|Sim"}));
}

// A leading blank is part of every name the pages show and read: the columns, an index's columns, a
// trigger's DDL and the grantees are those of the table shown, never of its namesake without it.
TEST_P(Pages, ALeadingBlankIsPartOfEveryNameThePagesShow) {
    // Set before any page is shown, so each page below loads for " g_low".
    FForm->pubMetadado = " g_low";
    // Reads one field of every row through CatalogName and brackets it, so a leading blank shows
    // in the list and in any failure message. It rewinds afterwards as Rows does.
    const auto column = [](TDataSet& ds, int field) {
        QStringList values;
        for (ds.First(); !ds.Eof(); ds.Next()) values << "[" + CatalogName(ds.Fields()[field]->AsString()) + "]";
        ds.First();
        return values;
    };
    TColumnsPage& columns = Show(FForm->tabColumns);
    // Reads the columns again explicitly for " g_low", as well as through showing the page.
    FForm->PageControlPropriedadesChange();
    // " g_low" holds " id" then "id", the reverse of its namesake, so the order tells the two
    // tables apart.
    EXPECT_EQ(column(columns.cdsColumns, 1), QStringList({"[ id]", "[id]"}));

    TIndicesPage& indices = Show(FForm->tabIndices);
    ASSERT_TRUE(indices.MasterQuery().Locate("RDB$INDEX_NAME", " ix_g", 0));
    // " ix_g" covers "id", while its namesake "ix_g" covers " id" on the other table.
    EXPECT_EQ(column(indices.DetailQuery(), 1), QStringList({"[id]"}));

    TTriggersPage& triggers = Show(FForm->tabTriggers);
    ASSERT_TRUE(FForm->qryDDL.Locate("RDB$TRIGGER_NAME", " tg_g", 0));
    // Only " tg_g" sets "id" to 1; "tg_g" sets " id" to 2.
    EXPECT_TRUE(triggers.Pane()->toPlainText().contains("new.\"id\" = 1;"))
        << triggers.Pane()->toPlainText().toStdString();

    TGrantsPage& grants = Show(FForm->tabGrants);
    // " ana" is granted " g_low", while "ana" is granted the table without the blank.
    EXPECT_TRUE(column(grants.cdsGrants, 0).contains("[ ana]")) << column(grants.cdsGrants, 0).join(", ").toStdString();
}

TEST_P(Pages, DDLGoesToTheScriptEditor) {
    TDDLPage& page = Show(FForm->tabDDL);
    const QString ddl = page.RichEdit->toPlainText();
    // The generated DDL quotes the table name and includes its indices and triggers.
    EXPECT_TRUE(ddl.contains("CREATE TABLE \"T\"")) << ddl.toStdString();
    EXPECT_TRUE(ddl.contains("IX_T_VALOR"));
    EXPECT_TRUE(ddl.contains("TG_DEPOIS"));
    // The script editor holds the same DDL with the blanks and line ends at both ends trimmed.
    EXPECT_EQ(page.Editor->text(), ddl.trimmed());
    page.btnEditorScript->click();
    // FMain's recorded scripts then hold exactly that DDL, untrimmed, once.
    EXPECT_EQ(FMain.scripts, QStringList({ddl}));
}

// Each test runs against the embedded engine, with EngineName naming the instance.
INSTANTIATE_TEST_SUITE_P(Engines, Pages, ::testing::Values(Engine::Embedded), EngineName);
