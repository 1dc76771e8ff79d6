// The DDL extraction dialog on a database with objects of its twelve kinds: the tree and its ticks,
// the script's layout, a script that recreates the database's metadata, saving, printing and the
// report with its pages and cut lines.
#include <gtest/gtest.h>

#include <algorithm>

#include <Qsci/qsciscintilla.h>

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPdfWriter>
#include <QPrintPreviewWidget>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QTreeWidget>

#include "FormFixture.h"
#include "IsqlRun.h"
#include "ModalRunner.h"
#include "StringList.h"
#include "uExtrairDDL.h"
#include "uReportDDL.h"

namespace {

const QStringList kKinds = {"Papéis",        "Funções", "Sequências", "Exceções",         "Domínios",
                            "Tabelas",       "Visões",  "Índices",    "Restrições Check", "Chaves Estrangeiras",
                            "Procedimentos", "Gatilhos"};

class ExtrairDDL : public FormFixture {
protected:
    void SetUp() override {
        FormFixture::SetUp();
        FixtureDatabase("ddl.fdb", {"DdlDialogFixture.sql"});
        Connect();
    }
    TfExtrairDDL& Open() {
        FDialog = std::make_unique<TfExtrairDDL>(FDm);
        Show(*FDialog);
        Click(*FDialog, "btnExpandir");  // every object in sight: a click then never expands its kind
        return *FDialog;
    }
    QTreeWidgetItem& Kind(const QString& text) {
        const auto found = FDialog->TreeView->findItems(text, Qt::MatchExactly);
        if (found.isEmpty()) throw std::logic_error("no kind " + text.toStdString());
        return *found.first();
    }
    QTreeWidgetItem& Object(const QString& kind, const QString& name) {
        QTreeWidgetItem& node = Kind(kind);
        for (int i = 0; i < node.childCount(); ++i)
            if (node.child(i)->text(0) == name) return *node.child(i);
        throw std::logic_error("no object " + name.toStdString());
    }
    // A click on the node, as the mouse makes it current and then clicks it.
    void ClickNode(QTreeWidgetItem& node) {
        FDialog->TreeView->setCurrentItem(&node);
        emit FDialog->TreeView->itemClicked(&node, 0);
    }
    // Where the mouse clicks a node's box, its text, or the arrow that expands or collapses it.
    enum class Spot { Box, Text, Arrow };
    void MouseClick(QTreeWidgetItem& node, Spot spot) {
        QTreeWidget& tree = *FDialog->TreeView;
        const QRect row = tree.visualItemRect(&node);
        const int x = spot == Spot::Box    ? row.left() + 9
                      : spot == Spot::Text ? row.left() + 40
                                           : row.left() - tree.indentation() / 2;
        QTest::mouseClick(tree.viewport(), Qt::LeftButton, {}, {x, row.center().y()});
    }
    QString Script() const { return FDialog->Editor->text(); }
    std::unique_ptr<TfExtrairDDL> FDialog;
};

TEST_F(ExtrairDDL, TheTreeListsTheKindsInTheirOrderWithTheirObjects) {
    TfExtrairDDL& d = Open();
    QStringList kinds;
    for (int i = 0; i < d.TreeView->topLevelItemCount(); ++i) kinds << d.TreeView->topLevelItem(i)->text(0);
    EXPECT_EQ(kinds, kKinds);
    const struct {
        const char* kind;
        QStringList names;
    } cases[] = {
        {"Papéis", {"R_VENDAS", "r_minúsculo"}},
        {"Tabelas", {"CLIENTE", "PEDIDO"}},
        // Not the foreign key's own index: it comes with its key.
        {"Índices", {"IX_CLIENTE_MAIUSCULO", "IX_CLIENTE_NOME", "IX_PEDIDO_PRECO", "IX_PEDIDO_QTD"}},
        {"Restrições Check", {"CK_PEDIDO_ID"}},
        {"Chaves Estrangeiras", {"FK_PEDIDO_CLIENTE"}},
        {"Gatilhos", {"T_CONEXAO", "T_DDL_TABELA", "T_PEDIDO_BI"}},  // the database's own triggers too
    };
    for (const auto& c : cases) {
        QStringList names;
        QTreeWidgetItem& node = Kind(QString::fromUtf8(c.kind));
        for (int i = 0; i < node.childCount(); ++i) names << node.child(i)->text(0);
        EXPECT_EQ(names, c.names) << c.kind;
    }
    for (QPushButton* output : {d.btnSalvar, d.btnVisualizar, d.btnImprimir}) EXPECT_FALSE(output->isEnabled());
}

TEST_F(ExtrairDDL, AClickTicksTheClickedNodeAndItsKindFollows) {
    TfExtrairDDL& d = Open();
    QTreeWidgetItem& tables = Kind("Tabelas");
    QTreeWidgetItem& cliente = Object("Tabelas", "CLIENTE");
    QTreeWidgetItem& pedido = Object("Tabelas", "PEDIDO");
    const struct {
        QTreeWidgetItem* node;
        Spot spot;
        int cliente, pedido, tables;
    } clicks[] = {
        {&cliente, Spot::Box, 1, 0, 2},  // the box's own node, whichever node was current
        {&pedido, Spot::Text, 1, 1, 1},  // the text does what the box does
        {&cliente, Spot::Box, 0, 1, 2},  // a box after another node's text changes only its node
        {&pedido, Spot::Box, 0, 0, 0},  {&tables, Spot::Box, 1, 1, 1},   // a kind at 0 ticks all
        {&pedido, Spot::Text, 1, 0, 2}, {&tables, Spot::Text, 0, 0, 0},  // a kind at 2 unticks all
    };
    int step = 0;
    for (const auto& c : clicks) {
        MouseClick(*c.node, c.spot);
        EXPECT_EQ(TfExtrairDDL::State(cliente), c.cliente) << "click " << step;
        EXPECT_EQ(TfExtrairDDL::State(pedido), c.pedido) << "click " << step;
        EXPECT_EQ(TfExtrairDDL::State(tables), c.tables) << "click " << step;
        ++step;
    }

    Click(d, "btnSelectNone");
    for (QTreeWidgetItemIterator it(d.TreeView); *it; ++it) EXPECT_EQ(TfExtrairDDL::State(**it), 0);
    Click(d, "btnSelectAll");
    for (QTreeWidgetItemIterator it(d.TreeView); *it; ++it) EXPECT_EQ(TfExtrairDDL::State(**it), 1);
}

// The click that expands or collapses a node changes no tick; the next click does.
TEST_F(ExtrairDDL, TheClickOnAnArrowChangesNothingAndTheNextCounts) {
    TfExtrairDDL& d = Open();
    QTreeWidgetItem& views = Kind("Visões");
    MouseClick(views, Spot::Arrow);
    EXPECT_FALSE(views.isExpanded());
    EXPECT_EQ(TfExtrairDDL::State(views), 0);
    MouseClick(views, Spot::Box);
    EXPECT_EQ(TfExtrairDDL::State(views), 1);
    MouseClick(views, Spot::Arrow);
    EXPECT_TRUE(views.isExpanded());
    EXPECT_EQ(TfExtrairDDL::State(views), 1);
    MouseClick(Object("Visões", "V_PEDIDOS"), Spot::Box);
    EXPECT_EQ(TfExtrairDDL::State(Object("Visões", "V_PEDIDOS")), 0);
    EXPECT_EQ(TfExtrairDDL::State(views), 2);
    // Expanded from the keyboard, then clicked: the click counts.
    d.TreeView->collapseItem(&views);
    MouseClick(views, Spot::Box);
    EXPECT_EQ(TfExtrairDDL::State(views), 0);
}

TEST_F(ExtrairDDL, TheScriptFollowsTheKindOrderWhateverTheTickOrder) {
    TfExtrairDDL& d = Open();
    ClickNode(Object("Tabelas", "CLIENTE"));
    ClickNode(Object("Sequências", "G_PEDIDO"));
    Click(d, "btnExtrair");
    const QStringList lines = Script().split('\n');
    ASSERT_GE(lines.size(), 15);
    EXPECT_EQ(lines[0], "/" + QString(80, '*'));
    EXPECT_EQ(lines[1], " * Metadados extraídos por Quarvel");
    EXPECT_EQ(lines[2], " * Banco: ddl.fdb");
    EXPECT_TRUE(lines[3].startsWith(" * Data:  ")) << lines[3].toStdString();
    EXPECT_EQ(lines[4], " " + QString(80, '*') + "/");
    EXPECT_EQ(lines[5], "");
    EXPECT_EQ(lines[6], "/*" + QString(79, '-'));
    EXPECT_EQ(lines[7], "   Sequências");
    EXPECT_EQ(lines[8], " " + QString(79, '-') + "*/");
    const qsizetype sequence = Script().indexOf("G_PEDIDO");
    const qsizetype tables = Script().indexOf("   Tabelas\n");
    EXPECT_TRUE(sequence > 0 && tables > sequence);
    EXPECT_TRUE(Script().contains("CLIENTE"));
    EXPECT_FALSE(Script().contains("PEDIDO ("));  // only what was ticked
    EXPECT_FALSE(Script().endsWith('\n'));
    EXPECT_TRUE(d.pnlMarqueeDDL->isVisible());
    EXPECT_TRUE(d.pnlMarqueeDDL->text().startsWith("  Tempo gasto: "));
    for (QPushButton* output : {d.btnSalvar, d.btnVisualizar, d.btnImprimir}) EXPECT_TRUE(output->isEnabled());
}

TEST_F(ExtrairDDL, NothingTickedClearsTheScriptAndKeepsTheButtons) {
    TfExtrairDDL& d = Open();
    Click(d, "btnExtrair");
    ExpectShownOnce(Prompter::Custom, "Não há metadados selecionados!");
    ClickNode(Object("Domínios", "D_QTD"));
    Click(d, "btnExtrair");
    ClickNode(Object("Domínios", "D_QTD"));
    Click(d, "btnExtrair");
    ExpectShownOnce(Prompter::Custom, "Não há metadados selecionados!");
    EXPECT_EQ(Script(), "");
    EXPECT_TRUE(d.btnVisualizar->isEnabled());
    Click(d, "btnVisualizar");
    ExpectShownOnce(Prompter::Custom, "Não existem dados para visualização!");
    Click(d, "btnImprimir");
    ExpectShownOnce(Prompter::Custom, "Não existem dados para impressão!");
    const QString file = Root() + "/vazio.sql";
    FPrompter.pickerAnswers = {file};
    Click(d, "btnSalvar");
    EXPECT_EQ(QFileInfo(file).size(), 0);
}

// Everything ticked, saved, and run with isql-fb into a new database, which isql-fb then extracts as
// it extracts the original.
TEST_F(ExtrairDDL, TheWholeScriptRecreatesTheDatabasesMetadata) {
    TfExtrairDDL& d = Open();
    Click(d, "btnSelectAll");
    Click(d, "btnExtrair");
    const QString script = Root() + "/ddl.sql";
    FPrompter.pickerAnswers = {script};
    Click(d, "btnSalvar");
    FPrompter.pickerAnswers = {script};
    FPrompter.answers = {Prompter::No};
    Click(d, "btnSalvar");  // the existing file is kept
    ExpectShownOnce(Prompter::Confirmation, "Arquivo já existe. Sobrescrever?");
    d.close();
    FDialog.reset();
    FDm.PxoDatabase.Close();

    const QString replay = Root() + "/replay.fdb";
    fbtest::CreateDatabaseFile(replay, 3, "UTF8");
    ASSERT_NO_FATAL_FAILURE(fbtest::RunIsqlScript(script, replay)) << [&] {
        QFile text(script);
        text.open(QIODevice::ReadOnly);
        return text.readAll().toStdString();
    }();
    const QString original = fbtest::IsqlMetadata(FDatabasePath);
    ASSERT_TRUE(original.contains("CREATE TABLE PEDIDO")) << original.toStdString();
    EXPECT_EQ(fbtest::IsqlMetadata(replay), original);
    // What isql-fb -x leaves out: which indices are active, and the names of the keys' indices.
    const QString indices = Root() + "/indices.sql";
    QFile query(indices);
    ASSERT_TRUE(query.open(QIODevice::WriteOnly));
    query.write(
        "SET LIST ON;\nSELECT RDB$INDEX_NAME, RDB$INDEX_INACTIVE, RDB$INDEX_TYPE FROM RDB$INDICES\n"
        "WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0 ORDER BY 1;\n");
    query.close();
    const auto rows = [&](const QString& database) { return fbtest::Isql({"-q", "-i", indices, database}).out; };
    EXPECT_TRUE(rows(FDatabasePath).contains("IX_PEDIDO_CLIENTE"));
    EXPECT_EQ(rows(replay), rows(FDatabasePath));
    // One line end throughout the saved file.
    QFile saved(script);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_FALSE(saved.readAll().contains('\r'));
}

TEST_F(ExtrairDDL, ThePreviewShowsTheReportAndPrintingSendsTheLines) {
    TfExtrairDDL& d = Open();
    ClickNode(Kind("Exceções"));
    Click(d, "btnExtrair");
    Click(d, "btnImprimir");
    ASSERT_EQ(FPrompter.printJobs.size(), 1u);
    EXPECT_TRUE(FPrompter.printJobs[0].text.contains("E_SALDO"));

    QString title;
    int records = -1;
    ScopedModalRunner runner([&](QDialog& dialog) {
        auto& report = dynamic_cast<TfReportDDL&>(dialog);
        title = report.Titulo();
        records = report.cdsDDL().size();
    });
    Click(d, "btnVisualizar");
    EXPECT_EQ(title, "DDL - ddl.fdb");
    EXPECT_EQ(records, d.RichDDL().size() - d.RichDDL().count(QString()));  // empty lines left out
}

// The preview and the PDF saved from it cut the same pages.
TEST_F(ExtrairDDL, ThePreviewAndItsPdfHaveTheSamePages) {
    TfExtrairDDL& d = Open();
    Click(d, "btnSelectAll");
    Click(d, "btnExtrair");
    TfReportDDL report;
    report.PreparaRelatorio("DDL - ddl.fdb", d.RichDDL());
    int previewed = -1;
    ScopedModalRunner runner(
        [&](QDialog& dialog) { previewed = dynamic_cast<TfReportDDL&>(dialog).Preview->pageCount(); });
    report.GeraRelatorio("tela");
    EXPECT_EQ(previewed, report.SavePdf(Root() + "/ddl.pdf"));
}

}  // namespace

TEST(DdlScript, EveryObjectEndsAsAStatementAndEmptyKindsLeaveNoComment) {
    TDdlScript script("x.fdb", QDateTime(QDate(2026, 1, 2), QTime(3, 4, 5)));
    script.BeginKind("Papéis");  // nothing of it follows
    script.BeginKind("Índices");
    const struct {
        const char* ddl;
        const char* written;
    } cases[] = {
        {"CREATE INDEX IX ON T (A)", "CREATE INDEX IX ON T (A);"},
        {"  CREATE SEQUENCE G;\r\n", "CREATE SEQUENCE G;"},
        {"SET TERM ^ ;\nCREATE TRIGGER X FOR T AS BEGIN END ^\nSET TERM ;^", "SET TERM ;^"},
        // The terminator is not commented out by a source's last comment.
        {"ALTER TABLE T ADD CHECK (X > 0) -- positivo", "ALTER TABLE T ADD CHECK (X > 0) -- positivo\n;"},
        // One line end, whatever the text came with.
        {"ALTER TABLE A ADD FOREIGN KEY (X)\r REFERENCES B (K);",
         "ALTER TABLE A ADD FOREIGN KEY (X)\n REFERENCES B (K);"},
        {"CREATE TABLE T (\r\n  A INTEGER\r\n);\r\n", "CREATE TABLE T (\n  A INTEGER\n);"},
    };
    for (const auto& c : cases) script.AddObject(c.ddl);
    const QString text = script.Text();
    EXPECT_FALSE(text.contains("Papéis"));
    EXPECT_EQ(text.count("Índices"), 1);
    for (const auto& c : cases)
        EXPECT_TRUE(text.contains(QString(c.written) + "\n\n") || text.endsWith(c.written)) << c.ddl;
    EXPECT_FALSE(text.contains("SET TERM ;^;"));
    EXPECT_FALSE(text.contains('\r'));
}

// PSQL runs between SET TERM lines, and the script ends back at ";"; a kind's comment comes before
// each run of its objects.
TEST(DdlScript, PsqlObjectsRunBetweenSetTermLinesAndKindsRunByRun) {
    TDdlScript script("x.fdb", QDateTime(QDate(2026, 1, 2), QTime(3, 4, 5)));
    const struct {
        const char* kind;
        const char* ddl;
        bool psql;
    } objects[] = {
        {"Funções", "CREATE FUNCTION F RETURNS INTEGER AS BEGIN RETURN NULL; END ^", true},
        {"Tabelas", "CREATE TABLE T (A INTEGER);", false},
        {"Funções", "ALTER FUNCTION F RETURNS INTEGER AS BEGIN RETURN 1; END ^", true},
        {"Funções", "/* a trigger of no SQL */", true},
    };
    for (const auto& o : objects) {
        script.BeginKind(QString::fromUtf8(o.kind));
        script.AddObject(o.ddl, o.psql);
    }
    const QString text = script.Text();
    const QString body = text.mid(text.indexOf("/*---"));
    const QString rule = QString(79, '-');
    EXPECT_EQ(body, "/*" + rule + "\n   Funções\n " + rule + "*/\n\nSET TERM ^ ;\n\n" +
                        "CREATE FUNCTION F RETURNS INTEGER AS BEGIN RETURN NULL; END ^\n\n" + "/*" + rule +
                        "\n   Tabelas\n " + rule + "*/\n\nSET TERM ; ^\n\nCREATE TABLE T (A INTEGER);\n\n" + "/*" +
                        rule + "\n   Funções\n " + rule + "*/\n\nSET TERM ^ ;\n\n" +
                        "ALTER FUNCTION F RETURNS INTEGER AS BEGIN RETURN 1; END ^\n\n/* a trigger of no SQL */\n\n" +
                        "SET TERM ; ^");
}

TEST(ReportDDL, LinesAreCutAtTheBandsWidthAndPagesCountedInTheFoot) {
    QStringList script;
    for (int i = 0; i < 300; ++i) script << QString("linha %1").arg(i) << "";
    script << QString(700, 'x');
    TfReportDDL report;
    report.PreparaRelatorio("DDL - grande.fdb", script);
    ASSERT_EQ(report.cdsDDL().size(), 301);
    EXPECT_EQ(report.cdsDDL().first().id, 0);
    EXPECT_EQ(report.cdsDDL()[1].id, 2);  // its index in the script
    EXPECT_EQ(report.cdsDDL().last().text, QString(500, 'x'));

    QTemporaryDir dir;
    const QString pdf = dir.filePath("ddl.pdf");
    const int pages = report.SavePdf(pdf);
    EXPECT_GT(pages, 3);  // 301 lines do not fit a landscape page
    QFile file(pdf);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    EXPECT_TRUE(bytes.startsWith("%PDF"));
    EXPECT_EQ(QString::fromLatin1(bytes).count(QRegularExpression("/Type\\s*/Page[^s]")), pages);

    const QString html = dir.filePath("ddl.html");
    report.SaveHtml(html);
    QFile page(html);
    ASSERT_TRUE(page.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(page.readAll());
    EXPECT_TRUE(text.contains("DDL - grande.fdb"));
    EXPECT_TRUE(text.contains(QString(500, 'x') + "</div>"));
    EXPECT_FALSE(text.contains(QString(501, 'x')));
}

// A screen, a printer and a PDF measure text each at its own resolution; the report's pages are the
// same on all of them.
TEST(ReportDDL, EveryResolutionCutsThePagesOfThePdf) {
    QStringList script;
    for (int i = 0; i < 900; ++i)
        script << (i % 3 == 0 ? QString("  COALESCE(X, 0) + ").repeated(8 + i % 12) : QString("linha %1").arg(i));
    TfReportDDL report;
    report.PreparaRelatorio("DDL - grande.fdb", script);
    QTemporaryDir dir;
    const int pages = report.SavePdf(dir.filePath("ddl.pdf"));
    for (const int dpi : {72, 96, 120, 150, 300, 600}) {
        QBuffer nowhere;
        nowhere.open(QIODevice::WriteOnly);
        QPdfWriter device(&nowhere);
        device.setResolution(dpi);
        device.setPageSize(QPageSize(QPageSize::A4));
        device.setPageOrientation(QPageLayout::Landscape);
        device.setPageMargins(QMarginsF(10, 10, 10, 10), QPageLayout::Millimeter);
        EXPECT_EQ(report.Render(device), pages) << dpi << " dpi";
    }
}
