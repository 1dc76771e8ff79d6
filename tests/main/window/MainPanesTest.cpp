// The panes of the main window: the boxes that show them and keep that choice, a pane built at its
// first show, printing, the pop-up menus and the administer commands of the "Metadados" menu.
#include <gtest/gtest.h>

#include <Qsci/qsciscintilla.h>

#include <QCheckBox>
#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QMenu>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

#include "FakeEditor.h"
#include "MainWindowFixture.h"
#include "ThemedLook.h"
#include "uMainObjectTab.h"
#include "uMainPanes.h"

class MainPanes : public MainWindowTest {
protected:
    // An item of one of the window's pop-up menus.
    void Popup(const QString& item) {
        QAction* action = nullptr;
        for (QMenu* menu : {Window().Panes().PopupMetadados, Window().Panes().PopupVisualizacao})
            if (!action) action = menu->findChild<QAction*>(item);
        ASSERT_NE(action, nullptr) << item.toStdString();
        action->trigger();
    }
    QStringList DDLPreferences() {
        QStringList values;
        for (const TObjectKind& traits : kObjectKinds)
            values << Cfg(QString("Guia ") + traits.section, "Visualizar DDL");
        return values;
    }
    // The console's editors, its query page's and its script page's, each with a text: the console is
    // built as its tab first shows.
    std::pair<QsciScintilla*, QsciScintilla*> ConsolePages() {
        Show("SQLInterativa");
        auto* query = Find<QsciScintilla>("SynEditSQL");
        auto* script = Find<QsciScintilla>("SynEditDDL");
        query->setText("select 1 from rdb$database");
        script->setText("create table T (X integer);");
        return {query, script};
    }
};

// The master box switches the ten DDL panes and their preferences; each box its own.
TEST_F(MainPanes, TheBoxesShowTheDDLPanesAndKeepTheChoice) {
    OpenObjects();
    Show("Tabelas");
    Select("Tabelas", "CLIENTE");  // the preference is "N" yet: nothing shown
    ASSERT_EQ(RichEdit("Tabelas")->toPlainText(), "");

    Databases().chkVisualizarDDLs->setChecked(true);
    EXPECT_EQ(DDLPreferences(), QStringList(10, "S"));
    for (const TObjectKind& traits : kObjectKinds) {
        EXPECT_TRUE(Find<QCheckBox>(QString("chkDescrever") + traits.singularSuffix)->isChecked()) << traits.suffix;
        EXPECT_FALSE(SynEdit(traits.suffix)->isHidden()) << traits.suffix;
    }
    // A box checked with an object selected and no editor docked shows its DDL at once.
    EXPECT_TRUE(SynEdit("Tabelas")->text().contains("CREATE TABLE \"CLIENTE\""));

    Find<QCheckBox>("chkDescreverVisao")->setChecked(false);
    EXPECT_EQ(Cfg("Guia Visoes", "Visualizar DDL"), "N");
    EXPECT_TRUE(SynEdit("Visoes")->isHidden());

    Databases().chkVisualizarDDLs->setChecked(false);
    EXPECT_EQ(DDLPreferences(), QStringList(10, "N"));
    for (const TObjectKind& traits : kObjectKinds) EXPECT_TRUE(SynEdit(traits.suffix)->isHidden()) << traits.suffix;
    EXPECT_EQ(Cfg("Guia Bancos", "Visualizar DDL"), "(none)");  // the master box's own state is not kept
}

// A tab's DDL pane is built the first time it shows. Built then, in a window long themed and set
// from the preferences, it looks as the theme menu makes the whole window look again, shows the
// DDL of the object clicked and has the panes' pop-up.
TEST_F(MainPanes, APaneBuiltAtItsFirstShowLooksAsIfBuiltWithTheWindow) {
    SetCfg("Theme", "ThemeName", "negro");
    SetCfg("Guia Tabelas", "Visualizacao Fonte", "DejaVu Sans Mono");
    SetCfg("Guia Tabelas", "Visualizacao Tamanho", "13");
    OpenObjects();
    EXPECT_EQ(Window().findChild<QsciScintilla*>("SynEditTabelas"), nullptr) << "built before it was needed";

    QTabBar* bar = Tabs()->tabBar();
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(Tabs()->indexOf(Find("tabTabelas"))).center());
    ASSERT_EQ(Tabs()->currentWidget()->objectName(), "tabTabelas");
    Click(Window(), "chkDescreverTabela");
    QTreeWidget* tree = Tree("Tabelas");
    const QList<QTreeWidgetItem*> found = tree->findItems("CLIENTE", Qt::MatchExactly);
    ASSERT_FALSE(found.isEmpty());
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(found.first()).center());
    QsciScintilla* pane = SynEdit("Tabelas");
    EXPECT_TRUE(pane->isVisible());
    EXPECT_TRUE(pane->text().contains("CREATE TABLE \"CLIENTE\""));
    EXPECT_EQ(pane->contextMenuPolicy(), Qt::CustomContextMenu);
    EXPECT_EQ(EditorLook(*pane).font.family(), "DejaVu Sans Mono");
    EXPECT_EQ(EditorLook(*pane).font.pointSize(), 13);

    const QStringList built = LookOf(*pane);
    Action("mnuNegro")->trigger();  // the whole window themed and set again, the pane in it
    const QStringList themed = LookOf(*pane);
    ASSERT_EQ(built.size(), themed.size());
    for (qsizetype i = 0; i < built.size(); ++i) EXPECT_EQ(built[i], themed[i]);
}

// An object tab's controls are built the first time it shows. Built then, in a window long themed,
// with another theme chosen since it started, and set from the preferences, each tab looks as the
// theme menu makes the whole window look again.
TEST_F(MainPanes, ATabBuiltAtItsFirstShowLooksAsIfBuiltWithTheWindow) {
    SetCfg("Theme", "ThemeName", "azul");
    SetCfg("Guia Tabelas", "Navegacao Fonte", "DejaVu Sans Mono");
    SetCfg("Guia Tabelas", "Navegacao Tamanho", "13");
    OpenObjects();
    Action("mnuNegro")->trigger();
    QTabBar* bar = Tabs()->tabBar();
    QMap<QString, QStringList> built;
    for (const TObjectKind& traits : kObjectKinds) {
        const QString suffix = traits.suffix;
        EXPECT_EQ(Window().findChild<QTreeWidget*>("tv" + suffix), nullptr) << "built before it was shown";
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(Tabs()->indexOf(Find("tab" + suffix))).center());
        ASSERT_EQ(Tabs()->currentWidget()->objectName(), "tab" + suffix);
        built[suffix] = LookOf(*Find("tab" + suffix));
    }
    EXPECT_EQ(Tree("Tabelas")->font().family(), "DejaVu Sans Mono");
    EXPECT_EQ(Tree("Tabelas")->font().pointSize(), 13);

    Action("mnuNegro")->trigger();  // the whole window themed and set again, the tabs in it
    for (const TObjectKind& traits : kObjectKinds) {
        const QStringList themed = LookOf(*Find(QStringLiteral("tab") + traits.suffix));
        const QStringList& early = built[traits.suffix];
        ASSERT_EQ(early.size(), themed.size()) << traits.suffix;
        for (qsizetype i = 0; i < early.size(); ++i) EXPECT_EQ(early[i], themed[i]) << traits.suffix;
    }
}

// Around a refresh or a disconnect the boxes are given back their states, and the preferences are
// never written "N" meanwhile, also when the refresh fails.
TEST_F(MainPanes, ARefreshOrADisconnectKeepsTheDDLChoices) {
    OpenObjects();
    Databases().chkVisualizarDDLs->setChecked(true);
    Find<QCheckBox>("chkDescreverGatilho")->setChecked(false);
    const QStringList chosen = DDLPreferences();

    Databases().btnRefresh->click();
    EXPECT_EQ(DDLPreferences(), chosen);
    EXPECT_TRUE(Find<QCheckBox>("chkDescreverTabela")->isChecked());
    EXPECT_FALSE(Find<QCheckBox>("chkDescreverGatilho")->isChecked());

    // The server drops the connection: the refresh fails on its first list.
    const QString attachment = FDm.ComandoPxoSQL("select current_connection from rdb$database");
    ExecElsewhere({"delete from mon$attachments where mon$attachment_id = " + attachment});
    Databases().btnRefresh->click();
    ASSERT_EQ(FPrompter.messages.size(), 1u);
    EXPECT_EQ(FPrompter.messages[0].kind, Prompter::Error);
    EXPECT_EQ(DDLPreferences(), chosen);
    EXPECT_TRUE(Find<QCheckBox>("chkDescreverTabela")->isChecked());
    EXPECT_FALSE(SynEdit("Tabelas")->isHidden());

    FPrompter.answers = {Prompter::Yes};
    Databases().btnDesconectarBanco->click();
    EXPECT_FALSE(FDm.PxoDatabase.Connected());
    EXPECT_EQ(DDLPreferences(), chosen);
    EXPECT_TRUE(Find<QCheckBox>("chkDescreverTabela")->isChecked());
    EXPECT_FALSE(Find<QCheckBox>("chkDescreverGatilho")->isChecked());
}

TEST_F(MainPanes, PrintingAPaneAndNothingToPrint) {
    OpenObjects();
    Show("Tabelas");
    auto* print = Find<QPushButton>("btnImprimirTabela");
    SetCfg("Guia Tabelas", "Visualizar DDL", "S");
    Select("Tabelas", "CLIENTE");
    ASSERT_TRUE(print->isEnabled());
    print->click();
    ASSERT_EQ(FPrompter.printJobs.size(), 1u);
    EXPECT_EQ(FPrompter.printJobs[0].text, RichEdit("Tabelas")->toPlainText());
    EXPECT_TRUE(FPrompter.printJobs[0].text.contains("CREATE TABLE \"CLIENTE\""));

    // Nodes but an empty raw pane: nothing to print. An empty tree: nothing happens.
    RichEdit("Tabelas")->clear();
    print->click();
    EXPECT_EQ(FPrompter.texts(), QStringList{"Não há dados para impressão!"});
    Tree("Tabelas")->clear();
    print->click();
    EXPECT_EQ(FPrompter.messages.size(), 1u);
    EXPECT_EQ(FPrompter.printJobs.size(), 1u);

    // The information pane prints while the list holds databases.
    auto* info = Find<QPushButton>("btnImprimirInformacoes");
    EXPECT_TRUE(info->isEnabled());
    info->click();
    ASSERT_EQ(FPrompter.printJobs.size(), 2u);
    EXPECT_TRUE(FPrompter.printJobs[1].text.startsWith("Banco de Dados:\n"));
    Databases().RichEditBancos->clear();
    info->click();
    EXPECT_EQ(FPrompter.messages.size(), 2u);
    EXPECT_EQ(FPrompter.printJobs.size(), 2u);

    // A printer that fails says so.
    FPrompter.printSucceeds = false;
    Show("Bancos");
    Databases().RichEditBancos->setPlainText("Banco de Dados:");
    Popup("mnuImprimirConteudo");
    EXPECT_EQ(FPrompter.texts().last(), "Erro durante a impressão");
}

// Its print button follows the information pane, also when the database reopened at the start.
TEST_F(MainPanes, TheInformationPrintFollowsItsPane) {
    RegisterEmbedded("Vendas", "vendas.fdb");
    uConfigXML::WriteLastAlias(Root(), "Vendas");
    SetCfg("Preferences", "LastAlias", "S");
    Start();
    ASSERT_TRUE(FDm.PxoDatabase.Connected());
    auto* print = Find<QPushButton>("btnImprimirInformacoes");
    EXPECT_TRUE(print->isEnabled());
    Databases().chkVisualizarInfoBanco->setChecked(false);
    EXPECT_FALSE(print->isEnabled());
    Databases().chkVisualizarInfoBanco->setChecked(true);
    EXPECT_TRUE(print->isEnabled());
}

// The pop-up's commands act on the active tab's pane, the raw DDL pane of an object tab.
TEST_F(MainPanes, ClearingAndCopyingTheActivePane) {
    OpenObjects();
    Show("Tabelas");
    SetCfg("Guia Tabelas", "Visualizar DDL", "S");
    Select("Tabelas", "CLIENTE");
    const QString raw = RichEdit("Tabelas")->toPlainText();
    ASSERT_NE(raw, SynEdit("Tabelas")->text());
    Popup("mnuCopiarParaClipboard");
    EXPECT_EQ(QGuiApplication::clipboard()->text(), raw);

    Popup("mnuLimparArea");
    EXPECT_EQ(RichEdit("Tabelas")->toPlainText(), "");
    EXPECT_EQ(SynEdit("Tabelas")->text(), "");
    EXPECT_FALSE(Find<QPushButton>("btnImprimirTabela")->isEnabled());

    Show("Bancos");
    ASSERT_FALSE(Databases().RichEditBancos->toPlainText().isEmpty());
    Popup("mnuCopiarParaClipboard");
    EXPECT_TRUE(QGuiApplication::clipboard()->text().startsWith("Banco de Dados:\n"));
    Popup("mnuLimparArea");
    EXPECT_EQ(Databases().RichEditBancos->toPlainText(), "");
    EXPECT_FALSE(Find<QPushButton>("btnImprimirInformacoes")->isEnabled());

    // On the console, the editor of its active page alone.
    const auto [query, script] = ConsolePages();
    auto* pages = Find<QTabWidget>("PageControlSQL");
    pages->setCurrentIndex(1);
    Popup("mnuImprimirConteudo");
    EXPECT_EQ(FPrompter.printJobs.back().text, "create table T (X integer);");
    Popup("mnuLimparArea");
    EXPECT_EQ(script->text(), "");
    EXPECT_EQ(query->text(), "select 1 from rdb$database");
    pages->setCurrentIndex(0);
    Popup("mnuCopiarParaClipboard");
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "select 1 from rdb$database");
}

// "Administrar" docks the active tab's editor; the "Metadados" menu first shows the kind's tab.
TEST_F(MainPanes, AdministeringAKindDocksItsEditor) {
    ScopedFakeEditors roles(TMetadataKind::Papeis, "fPapeis");
    ScopedFakeEditors views(TMetadataKind::Visoes, "fVisoes");
    OpenObjects();
    Tabs()->setTabVisible(Tabs()->indexOf(Find("tabPapeis")), false);
    Action("mnuAdministrarPapeis")->trigger();
    EXPECT_EQ(Tabs()->currentWidget()->objectName(), "tabPapeis");
    EXPECT_TRUE(Tabs()->isTabVisible(Tabs()->currentIndex()));
    ASSERT_EQ(roles.made.size(), 1);
    EXPECT_EQ(roles.made[0]->parentWidget(), Find("pnlPapeis"));
    EXPECT_EQ(FDm.g_HelpContext, 48);

    Show("Visoes");
    Select("Visoes", "v_Grandes");
    Popup("mnuAdministrarMetadados");
    ASSERT_EQ(views.made.size(), 1);
    EXPECT_EQ(views.made[0]->shown, QStringList{"v_Grandes"});

    Show("TabelasSistema");  // no pop-up of its own, and no editor of this kind
    Popup("mnuAdministrarMetadados");
    EXPECT_TRUE(FPrompter.messages.empty()) << FPrompter.texts().join(" | ").toStdString();
}

// A database or DDL trigger belongs to no table: its pane shows its DDL all the same.
TEST_F(MainPanes, ADatabaseTriggersPaneShowsItsDDL) {
    RegisterObjects("Objetos");
    ExecElsewhere({"CREATE TRIGGER TR_CONEXAO ACTIVE ON CONNECT POSITION 0 AS BEGIN END",
                   "CREATE TRIGGER TR_DDL INACTIVE BEFORE ANY DDL STATEMENT POSITION 5 AS BEGIN END"});
    Start();
    DoubleClick("Objetos");
    ASSERT_TRUE(FDm.PxoDatabase.Connected()) << FPrompter.texts().join(" | ").toStdString();
    Databases().chkVisualizarDDLs->setChecked(true);
    Show("Gatilhos");
    const struct {
        const char* name;
        const char* header;
        const char* kind;
    } cases[] = {
        {"TR_CONEXAO", "CREATE TRIGGER \"TR_CONEXAO\"", "ACTIVE ON CONNECT POSITION 0"},
        {"TR_DDL", "CREATE TRIGGER \"TR_DDL\"", "INACTIVE BEFORE ANY DDL STATEMENT POSITION 5"},
    };
    for (const auto& c : cases) {
        Select("Gatilhos", c.name);
        const QString ddl = SynEdit("Gatilhos")->text();
        EXPECT_TRUE(ddl.contains(c.header)) << ddl.toStdString();
        EXPECT_TRUE(ddl.contains(c.kind)) << ddl.toStdString();
    }
}
