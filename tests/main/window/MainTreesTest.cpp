// The object tabs on a database holding an object of every kind: each tree against the catalog, the
// DDL panes, the change flags and what showing a tab reloads, and docking the kinds' editors.
#include <gtest/gtest.h>

#include <Qsci/qsciscintilla.h>

#include <QCheckBox>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

#include "FakeEditor.h"
#include "MainWindowFixture.h"
#include "uMainObjectTab.h"

namespace {

QStringList Names(const QTreeWidget& tree) {
    QStringList names;
    for (int i = 0; i < tree.topLevelItemCount(); ++i) names << tree.topLevelItem(i)->text(0);
    return names;
}

}  // namespace

class MainTrees : public MainWindowTest {
protected:
    QString Caption(const QString& suffix) { return Tabs()->tabText(Tabs()->indexOf(Find("tab" + suffix))); }
    void DoubleClickTree(const QString& suffix) {
        QTreeWidget* tree = Tree(suffix);
        const QRect at = tree->topLevelItemCount() > 0 ? tree->visualItemRect(tree->topLevelItem(0)) : QRect();
        QTest::mouseDClick(tree->viewport(), Qt::LeftButton, {}, at.isNull() ? QPoint(5, 5) : at.center());
    }
    void ClickEmptyArea(const QString& suffix) {
        QTest::mouseClick(Tree(suffix)->viewport(), Qt::LeftButton, {}, QPoint(5, Tree(suffix)->height() - 5));
    }
    static const TObjectKind& Traits(const QString& suffix) {
        return *std::find_if(kObjectKinds.begin(), kObjectKinds.end(),
                             [&](const TObjectKind& traits) { return suffix == traits.suffix; });
    }
};

TEST_F(MainTrees, EachTabListsItsKindFromTheCatalog) {
    OpenObjects();
    const struct {
        const char* suffix;
        const char* caption;
        QStringList names;
    } cases[] = {
        {"Tabelas",
         "Tabelas",
         {"CLIENTE", "ITEM", "LOG_ALTERACAO", "PEDIDO", "PESSOA", "Pessoa", "RESERVADA", "SEM_PK", "SIMPLES", "TIPOS",
          "VETORES"}},
        {"Visoes", "Visões", {"V_CLIENTE_ATIVO", "V_CLIENTE_SP", "V_PEDIDO_TOTAL", "v_Grandes"}},
        {"Procedimentos",
         "Procedimentos",
         {"COM_PADRAO", "NOVO_PEDIDO", "Relatorio", "SEM_PARAMETROS", "SO_SAIDA", "USA_PADRAO"}},
        {"Geradores", "Sequências", {"G_CLIENTE", "G_PEDIDO", "g_Minusculo"}},  // not the identity's
        // Not the triggers the server made for the check constraints.
        {"Gatilhos",
         "Gatilhos",
         {"TR_CLIENTE_BI", "TR_CLIENTE_LOG", "TR_PEDIDO_BIU", "TR_PEDIDO_BU", "TR_V_CLIENTE_SP", "tr_Pessoa"}},
        {"Excecoes", "Exceções", {"E_QUOTE", "E_SALDO"}},
        {"Funcoes", "Funções", {"ADDONE", "HALF", "TRIMMED"}},
        // Not the server's own domains of the columns without one.
        {"Dominios",
         "Domínios",
         {"D\"Q", "D_ATIVO", "D_DATA", "D_IMAGEM", "D_MEMO", "D_NOME", "D_PRECO", "D_QTD", "D_SIGLA", "D_VETOR",
          "dMoney"}},
        {"Papeis", "Papéis", {"R_VENDAS", "r_Leitura"}},  // not RDB$ADMIN
    };
    for (const auto& c : cases) {
        Show(c.suffix);
        EXPECT_EQ(Names(*Tree(c.suffix)), c.names) << c.suffix;
        EXPECT_EQ(Caption(c.suffix), QString("%1 (%2)").arg(QString::fromUtf8(c.caption)).arg(c.names.size()))
            << c.suffix;
    }
    Show("TabelasSistema");
    const QStringList system = Names(*Tree("TabelasSistema"));
    for (const char* table : {"RDB$RELATIONS", "RDB$ROLES", "MON$DATABASE", "SEC$USERS"})
        EXPECT_TRUE(system.contains(table)) << table;
    EXPECT_FALSE(system.contains("CLIENTE"));
    EXPECT_FALSE(system.contains("RDB$ROLES "));
    EXPECT_EQ(Caption("TabelasSistema"), QString("Tabelas Sistema (%1)").arg(system.size()));
}

// Opening a database reads every kind's list for its tab's caption, and a tab's controls and its
// tree's nodes are made the first time the tab shows: most trees of a session are never looked at.
TEST_F(MainTrees, ATreeIsFilledWhenItsTabFirstShows) {
    OpenObjects();
    for (const TObjectKind& traits : kObjectKinds) {
        const QString suffix = traits.suffix;
        const QString caption = Caption(suffix);
        const int listed = caption.section('(', -1).chopped(1).toInt();
        EXPECT_GT(listed, 0) << caption.toStdString();
        EXPECT_EQ(Window().findChild<QTreeWidget*>("tv" + suffix), nullptr) << caption.toStdString();
        EXPECT_EQ(Window().findChild<QWidget*>("pnlBotoes" + suffix), nullptr) << caption.toStdString();
        Show(suffix);
        EXPECT_EQ(Tree(suffix)->topLevelItemCount(), listed) << caption.toStdString();
        EXPECT_EQ(Caption(suffix), caption);
    }
    // A list read again while its tab shows is in the tree at once.
    ExecElsewhere({"create sequence G_NOVA"});
    Show("Geradores");
    Window().ReloadKind(TMetadataKind::Geradores);
    EXPECT_TRUE(Names(*Tree("Geradores")).contains("G_NOVA"));
    EXPECT_EQ(Caption("Geradores"), QString::fromUtf8("Sequências (%1)").arg(Tree("Geradores")->topLevelItemCount()));
}

// Enter fills both panes with the kind's extraction, whatever the preference, and enables nothing.
TEST_F(MainTrees, EnterShowsEachKindsDDLWithItsExtras) {
    OpenObjects();
    const struct {
        const char* suffix;
        const char* name;
        QStringList parts;
    } cases[] = {
        {"Tabelas",
         "CLIENTE",
         {"CREATE TABLE \"CLIENTE\"", "CREATE INDEX \"IX_CLIENTE_APELIDO\"", "CONSTRAINT \"CK_CLIENTE_SALDO\"",
          "CREATE TRIGGER \"TR_CLIENTE_BI\"", "GRANT SELECT ON CLIENTE TO U1;"}},
        {"Tabelas", "ITEM", {"CREATE TABLE \"ITEM\"", "FK_ITEM_PEDIDO"}},
        {"Visoes", "v_Grandes", {"CREATE VIEW \"v_Grandes\""}},
        {"Procedimentos", "Relatorio", {"CREATE PROCEDURE \"Relatorio\""}},
        {"Geradores", "g_Minusculo", {"CREATE GENERATOR \"g_Minusculo\";"}},
        {"Gatilhos", "tr_Pessoa", {"CREATE TRIGGER \"tr_Pessoa\" FOR \"Pessoa\""}},
        {"Excecoes", "E_SALDO", {"CREATE EXCEPTION \"E_SALDO\" 'Saldo insuficiente';"}},
        {"Funcoes", "HALF", {"DECLARE EXTERNAL FUNCTION HALF"}},
        {"Dominios", "dMoney", {"CREATE DOMAIN \"dMoney\" AS NUMERIC(15, 2)"}},
        {"Papeis", "r_Leitura", {"CREATE ROLE \"r_Leitura\";"}},
        {"TabelasSistema", "RDB$ROLES", {"CREATE TABLE \"RDB$ROLES\"", "GRANT SELECT ON RDB$ROLES TO PUBLIC;"}},
    };
    for (const auto& c : cases) {
        const TObjectKind& traits = Traits(c.suffix);
        SetCfg(QString("Guia ") + traits.section, "Visualizar DDL", "N");
        Show(c.suffix);
        {
            const QSignalBlocker quiet(Tree(c.suffix));  // a selection made without its change handling
            Select(c.suffix, c.name);
        }
        QTest::keyClick(Tree(c.suffix), Qt::Key_Return);
        const QString raw = RichEdit(c.suffix)->toPlainText();
        for (const QString& part : c.parts) EXPECT_TRUE(raw.contains(part)) << c.name << ": " << part.toStdString();
        EXPECT_EQ(SynEdit(c.suffix)->text(), raw.trimmed()) << c.name;
        EXPECT_NE(SynEdit(c.suffix)->text(), raw) << c.name;  // the raw lines end in a line break
        EXPECT_FALSE(SynEdit(c.suffix)->isVisible()) << c.name;
        EXPECT_FALSE(Find<QCheckBox>(QString("chkDescrever") + traits.singularSuffix)->isChecked()) << c.name;
        EXPECT_FALSE(Find<QPushButton>(QString("btnImprimir") + traits.singularSuffix)->isEnabled()) << c.name;
    }
    EXPECT_TRUE(FPrompter.messages.empty()) << FPrompter.texts().join(" | ").toStdString();

    // With nothing selected the tree keeps the key, and the panes what they held.
    Tree("Visoes")->clearSelection();
    const QString before = RichEdit("Visoes")->toPlainText();
    Show("Visoes");
    QTest::keyClick(Tree("Visoes"), Qt::Key_Return);
    EXPECT_EQ(RichEdit("Visoes")->toPlainText(), before);
}

// A change of selection follows the preference, which the tab's box takes.
TEST_F(MainTrees, ASelectionShowsTheDDLAsThePreferenceSays) {
    OpenObjects();
    Show("Tabelas");
    auto* box = Find<QCheckBox>("chkDescreverTabela");
    auto* print = Find<QPushButton>("btnImprimirTabela");

    SetCfg("Guia Tabelas", "Visualizar DDL", "S");
    Select("Tabelas", "PEDIDO");
    EXPECT_TRUE(box->isChecked());
    EXPECT_TRUE(SynEdit("Tabelas")->isVisible());
    EXPECT_TRUE(SynEdit("Tabelas")->text().contains("CREATE TABLE \"PEDIDO\""));
    EXPECT_TRUE(RichEdit("Tabelas")->toPlainText().contains("CREATE TABLE \"PEDIDO\""));
    EXPECT_TRUE(print->isEnabled());

    SetCfg("Guia Tabelas", "Visualizar DDL", "N");
    Select("Tabelas", "ITEM");
    EXPECT_FALSE(box->isChecked());
    EXPECT_FALSE(SynEdit("Tabelas")->isVisible());
    EXPECT_EQ(SynEdit("Tabelas")->text(), "");
    EXPECT_EQ(RichEdit("Tabelas")->toPlainText(), "");
    EXPECT_EQ(Cfg("Guia Tabelas", "Visualizar DDL"), "N");
}

// Each kind whose change flag is set is reloaded the next time its tab is shown, and only then.
TEST_F(MainTrees, ATabReloadsItsKindOnceAfterAChange) {
    OpenObjects();
    // Each statement makes the object named %1.
    const struct {
        const char* suffix;
        bool TfdmPxo::*flag;
        const char* create;
    } cases[] = {
        {"Tabelas", &TfdmPxo::MetadadosTabelasAlterados, "create table %1 (X integer)"},
        {"Visoes", &TfdmPxo::MetadadosVisoesAlterados, "create view %1 as select 1 as X from rdb$database"},
        {"Procedimentos", &TfdmPxo::MetadadosProcedimentosAlterados, "create procedure %1 as begin end"},
        {"Geradores", &TfdmPxo::MetadadosGeradoresAlterados, "create sequence %1"},
        {"Gatilhos", &TfdmPxo::MetadadosGatilhosAlterados, "create trigger %1 for SIMPLES before insert as begin end"},
        {"Excecoes", &TfdmPxo::MetadadosExcecoesAlterados, "create exception %1 'x'"},
        {"Funcoes", &TfdmPxo::MetadadosFuncoesAlterados,
         "declare external function %1 integer returns integer by value entry_point 'f' module_name 'm'"},
        {"Dominios", &TfdmPxo::MetadadosDominiosAlterados, "create domain %1 integer"},
        {"Papeis", &TfdmPxo::MetadadosPapeisAlterados, "create role %1"},
    };
    for (const auto& c : cases) {
        const QString first = QString("NOVO_%1").arg(c.suffix).toUpper();
        const QString second = first + "_2";
        Show("Bancos");
        ExecElsewhere({QString(c.create).arg(first)});
        FDm.*c.flag = true;
        Show(c.suffix);
        EXPECT_TRUE(Names(*Tree(c.suffix)).contains(first)) << c.suffix;
        EXPECT_FALSE(FDm.*c.flag) << c.suffix;
        EXPECT_TRUE(Caption(c.suffix).endsWith(QString("(%1)").arg(Tree(c.suffix)->topLevelItemCount())));

        // Without a change reported, showing the tab again reloads nothing.
        Show("Bancos");
        ExecElsewhere({QString(c.create).arg(second)});
        Show(c.suffix);
        EXPECT_FALSE(Names(*Tree(c.suffix)).contains(second)) << c.suffix;
    }
    EXPECT_TRUE(FPrompter.messages.empty()) << FPrompter.texts().join(" | ").toStdString();
}

// The roles are reloaded on the database that is open: the list's selection, the current alias and
// the user's uncommitted work are left as they are.
TEST_F(MainTrees, RolesReloadOnTheOpenDatabase) {
    OpenObjects();
    RegisterDatabase("Outro", "Local", Root() + "/nao-existe.fdb");
    Databases().RecuperaBancos();
    Databases().ListDatabases->setCurrentItem(Databases().ListDatabases->findItems("Outro", Qt::MatchExactly)[0]);
    FDm.StartDatabase();
    fbtest::ExecSQL(FDm.PxoTransaction, "insert into SIMPLES (ID) values (1)");
    ExecElsewhere({"create role R_NOVO"});
    FDm.MetadadosPapeisAlterados = true;
    Show("Papeis");
    EXPECT_TRUE(Names(*Tree("Papeis")).contains("R_NOVO"));
    EXPECT_TRUE(FDm.PxoDatabase.Connected());
    EXPECT_EQ(FDm.CurrentAlias, "Objetos");
    EXPECT_TRUE(FDm.AlteracoesPendentes());
    EXPECT_TRUE(FPrompter.messages.empty()) << FPrompter.texts().join(" | ").toStdString();
}

// A flag belongs to the database it was set on: closing or opening one clears them, and a tab shown
// with no database open loads nothing and says nothing.
TEST_F(MainTrees, ClosingOrOpeningADatabaseClearsTheChangeFlags) {
    OpenObjects();
    FDm.MetadadosVisoesAlterados = true;
    FDm.MetadadosPapeisAlterados = true;
    FPrompter.answers = {Prompter::Yes};
    Databases().btnDesconectarBanco->click();
    EXPECT_FALSE(FDm.MetadadosVisoesAlterados);
    EXPECT_FALSE(FDm.MetadadosPapeisAlterados);

    FDm.MetadadosVisoesAlterados = true;  // as a stale one would be
    Show("Visoes");
    EXPECT_EQ(FPrompter.messages.size(), 1u) << FPrompter.texts().join(" | ").toStdString();
    EXPECT_EQ(Caption("Visoes"), "Visões (0)");

    DoubleClick("Objetos");
    EXPECT_FALSE(FDm.MetadadosVisoesAlterados);
    EXPECT_EQ(Caption("Visoes"), "Visões (4)");
}

// Where the catalog keeps packages, the routine tabs list the standalone routines only: a packaged
// routine, even one named as a standalone one, is its package's.
TEST_F(MainTrees, TheRoutineTabsLeavePackagedRoutinesOut) {
    RegisterEmbedded("Pacotes", "pacotes.fdb");
    ExecElsewhere({"CREATE PROCEDURE P_SOLTA AS BEGIN END",
                   "CREATE FUNCTION F_SOLTA RETURNS INTEGER AS BEGIN RETURN 1; END",
                   "CREATE PACKAGE PK_VENDAS AS BEGIN PROCEDURE P_SOLTA; PROCEDURE P_DO_PACOTE; "
                   "FUNCTION F_SOLTA RETURNS INTEGER; FUNCTION F_DO_PACOTE RETURNS INTEGER; END",
                   "CREATE PACKAGE BODY PK_VENDAS AS BEGIN PROCEDURE P_SOLTA AS BEGIN END PROCEDURE P_DO_PACOTE AS "
                   "BEGIN END FUNCTION F_SOLTA RETURNS INTEGER AS BEGIN RETURN 2; END FUNCTION F_DO_PACOTE RETURNS "
                   "INTEGER AS BEGIN RETURN 3; END END"});
    ReleaseDatabase();
    Start();
    DoubleClick("Pacotes");
    ASSERT_TRUE(FDm.PxoDatabase.Connected()) << FPrompter.texts().join(" | ").toStdString();
    Show("Procedimentos");
    EXPECT_EQ(Names(*Tree("Procedimentos")), QStringList{"P_SOLTA"});
    Show("Funcoes");
    EXPECT_EQ(Names(*Tree("Funcoes")), QStringList{"F_SOLTA"});
}

TEST_F(MainTrees, AfterClearingEveryCaptionCountsNothingAndNothingPrints) {
    OpenObjects();
    SetCfg("Guia Tabelas", "Visualizar DDL", "S");
    Show("Tabelas");
    Select("Tabelas", "CLIENTE");
    ASSERT_TRUE(Find<QPushButton>("btnImprimirTabela")->isEnabled());
    TMainFrame& frame = Window();  // the steps the controllers run
    frame.LimpaNavegacao();
    frame.AnnounceConnectionChanged();
    for (const TObjectKind& traits : kObjectKinds) {
        EXPECT_TRUE(Caption(traits.suffix).endsWith(" (0)")) << traits.suffix;
        EXPECT_FALSE(Find<QPushButton>(QString("btnImprimir") + traits.singularSuffix)->isEnabled()) << traits.suffix;
    }
}

TEST_F(MainTrees, TheSystemTablesTabFocusesItsTree) {
    OpenObjects();
    Window().activateWindow();
    QApplication::setActiveWindow(&Window());
    Show("TabelasSistema");
    EXPECT_EQ(QApplication::focusWidget(), Tree("TabelasSistema"));
}

// ---- docking ----

TEST_F(MainTrees, NoEditorIsDockedWithoutADatabase) {
    ScopedFakeEditors views(TMetadataKind::Visoes, "fVisoes");
    RegisterEmbedded("Vendas", "vendas.fdb");
    Start();
    Show("Visoes");
    DoubleClickTree("Visoes");
    Find<QPushButton>("btnAdministrarVisoes")->click();  // disabled: nothing
    EXPECT_EQ(FPrompter.texts(), QStringList{"Não existe banco de dados conectado!"});
    EXPECT_TRUE(views.made.isEmpty());
}

// One editor per kind, made at the first double click and moved to each object after.
TEST_F(MainTrees, TheKindsEditorIsDockedOnceAndFollowsTheTree) {
    ScopedFakeEditors views(TMetadataKind::Visoes, "fVisoes");
    OpenObjects();
    Show("Visoes");
    SetCfg("Guia Visoes", "Visualizar DDL", "S");
    Select("Visoes", "V_CLIENTE_ATIVO");
    ASSERT_FALSE(RichEdit("Visoes")->toPlainText().isEmpty());
    DoubleClickTree("Visoes");
    ASSERT_EQ(views.made.size(), 1);
    TFakeEditor* editor = views.made[0];
    EXPECT_EQ(editor->parentWidget(), Find("pnlVisoes"));
    EXPECT_TRUE(editor->isVisible());
    EXPECT_EQ(editor->shown, QStringList{"V_CLIENTE_ATIVO"});
    EXPECT_EQ(RichEdit("Visoes")->toPlainText(), "");  // the panes give way to the editor
    EXPECT_EQ(SynEdit("Visoes")->text(), "");

    Select("Visoes", "v_Grandes");
    Find<QPushButton>("btnAdministrarVisoes")->click();
    ASSERT_EQ(views.made.size(), 1);
    EXPECT_EQ(editor->pubMetadado, "v_Grandes");
    EXPECT_EQ(editor->refreshed, QStringList{"v_Grandes"});

    // A click moves the editor too; on an empty tree it refreshes on its own object.
    Select("Visoes", "V_PEDIDO_TOTAL");
    QTest::mouseClick(Tree("Visoes")->viewport(), Qt::LeftButton, {},
                      Tree("Visoes")->visualItemRect(Tree("Visoes")->currentItem()).center());
    EXPECT_EQ(editor->refreshed.last(), "V_PEDIDO_TOTAL");
    Tree("Visoes")->clear();
    ClickEmptyArea("Visoes");
    EXPECT_EQ(editor->refreshed, QStringList({"v_Grandes", "V_PEDIDO_TOTAL", "V_PEDIDO_TOTAL"}));

    // Showing the tab asks the editor to query its list again.
    Show("Bancos");
    Show("Visoes");
    EXPECT_EQ(editor->requeried, 1);

    // Closed, it is freed; the next double click docks a new one in the same panel.
    editor->close();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(views.made[0].isNull());
    DoubleClick("Objetos");
    Show("Visoes");
    Select("Visoes", "v_Grandes");
    DoubleClickTree("Visoes");
    ASSERT_EQ(views.made.size(), 2);
    EXPECT_EQ(views.made[1]->parentWidget(), Find("pnlVisoes"));
    EXPECT_EQ(views.made[1]->shown, QStringList{"v_Grandes"});
    EXPECT_TRUE(FPrompter.messages.empty()) << FPrompter.texts().join(" | ").toStdString();
}

// The table editor takes the tables' tab from the create-table form, and is not asked to re-query
// when the tab is shown.
TEST_F(MainTrees, TheTableEditorClosesTheCreateTableFormFirst) {
    ScopedFakeEditors tables(TMetadataKind::Tabelas, "fTabelas");
    OpenObjects();
    Show("Tabelas");
    QPointer<TfFormPadrao> createTable = new TfFormPadrao;
    createTable->setObjectName("fCriaTabela");
    createTable->setAttribute(Qt::WA_DeleteOnClose);
    createTable->DockInto(*Find("pnlTabelas"));
    Select("Tabelas", "PEDIDO");
    DoubleClickTree("Tabelas");
    EXPECT_TRUE(createTable.isNull() || createTable->isHidden());
    ASSERT_EQ(tables.made.size(), 1);
    EXPECT_EQ(tables.made[0]->shown, QStringList{"PEDIDO"});
    Show("Bancos");
    Show("Tabelas");
    EXPECT_EQ(tables.made[0]->requeried, 0);
    EXPECT_TRUE(tables.made[0]->refreshed.isEmpty());
}

// Until a kind has an editor, a double click opens the selected object's DDL pane.
TEST_F(MainTrees, AKindWithoutAnEditorShowsItsDDLPane) {
    OpenObjects();
    SetCfg("Guia Excecoes", "Visualizar DDL", "N");
    Show("Excecoes");
    {
        const QSignalBlocker quiet(Tree("Excecoes"));
        Select("Excecoes", "E_SALDO");
    }
    Find<QPushButton>("btnAdministrarExcecoes")->click();
    EXPECT_TRUE(SynEdit("Excecoes")->isVisible());
    EXPECT_TRUE(SynEdit("Excecoes")->text().contains("CREATE EXCEPTION \"E_SALDO\""));
    EXPECT_TRUE(Find<QPushButton>("btnImprimirExcecao")->isEnabled());
    EXPECT_TRUE(FPrompter.messages.empty()) << FPrompter.texts().join(" | ").toStdString();
}
