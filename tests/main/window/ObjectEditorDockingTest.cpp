// An object editor on the template docked by the main window as the program docks it: opened from
// the kind's tree, the tree reloaded after a create, its DDL handed to the console's script page; the system-table
// browser docked from its tab.
#include <gtest/gtest.h>

#include <Qsci/qsciscintilla.h>

#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTest>
#include <QToolButton>

#include "EditorModePrinter.h"
#include "MainWindowFixture.h"
#include "PxoUtils.h"
#include "bsComboBox.h"
#include "bsEdit.h"
#include "bsGrid.h"
#include "uCriaTabela.h"
#include "uDominios.h"
#include "uExcecoes.h"
#include "uFuncoes.h"
#include "uGatilhos.h"
#include "uGeradores.h"
#include "uMainObjectTab.h"
#include "uPapeis.h"
#include "uProcedimentos.h"
#include "uRecriaTabela.h"
#include "uTabelas.h"
#include "uTabelasSistema.h"
#include "uVisoes.h"

namespace {

class ObjectEditorDocking : public MainWindowTest {
protected:
    // The sequence editor docked by "Administrar" on the sequence picked in its tree; null when it
    // was not docked.
    TfGeradores* DockedSequenceEditor(const QString& sequence) {
        FEditors.Register(TMetadataKind::Geradores, [](TfdmPxo& dm) { return new TfGeradores(dm); });
        OpenObjects();
        Show("Geradores");
        Select("Geradores", sequence);
        Find<QPushButton>("btnAdministrarGeradores")->click();
        return Window().findChild<TfGeradores*>("fGeradores");
    }
    QStringList TreeItems(const QString& suffix) {
        QStringList items;
        for (int i = 0; i < Tree(suffix)->topLevelItemCount(); ++i) items << Tree(suffix)->topLevelItem(i)->text(0);
        return items;
    }
    // The table editor docked on the table picked in the tables' tree.
    TfTabelas* TableEditor(const QString& table) {
        Show("Tabelas");
        Select("Tabelas", table);
        Find<QPushButton>("btnAdministrarTabelas")->click();
        return Window().findChild<TfTabelas*>("fTabelas");
    }

    // Esc on the tab of the docked editor, as the user closes it from the window.
    void PressEscapeOnTheEditorsTab() {
        for (int i = 0; i < Tabs()->count(); ++i) {
            auto* tab = qobject_cast<TMainObjectTab*>(Tabs()->widget(i));
            if (!tab || !tab->DockedEditor()) continue;
            Tabs()->setCurrentIndex(i);
            QTest::keyClick(tab->Tree(), Qt::Key_Escape);
            return;
        }
        FAIL() << "no docked editor";
    }
    // Each step of the window that closes the docked editors, run with an editor opened by open()
    // holding the user's work and another tab in front: the editor's question comes after the
    // step's own; the answer keep keeps the work (kept() checks it) and abandons the step, the
    // answer drop lets the step go on.
    void ExpectEveryClosingStepAsks(const std::function<QWidget*()>& open, const QString& question,
                                    Prompter::Button keep, Prompter::Button drop,
                                    const std::function<void(QWidget&)>& kept) {
        RegisterObjects("Objetos");
        RegisterDatabase("Outro", "Local", FixtureDatabase("outro.fdb"));
        const struct {
            const char* name;
            std::deque<Prompter::Button> before;  // the step's own questions, before the editor's
            std::function<void()> run;
            std::function<bool()> done;
        } steps[] = {
            {"theme", {}, [&] { Action("mnuAzul")->trigger(); }, [&] { return ActiveThemeName() == "azul"; }},
            {"refresh", {}, [&] { Databases().btnRefresh->click(); }, [] { return true; }},
            {"open another", {}, [&] { DoubleClick("Outro"); }, [&] { return FDm.CurrentAlias == "Outro"; }},
            {"disconnect",
             {Prompter::Yes},
             [&] { Databases().btnDesconectarBanco->click(); },
             [&] { return !FDm.PxoDatabase.Connected(); }},
            {"close", {}, [&] { Close(); }, [&] { return !Window().isVisible(); }},
            {"escape", {}, [&] { PressEscapeOnTheEditorsTab(); }, [] { return true; }},
        };
        for (const auto& step : steps) {
            for (const Prompter::Button answer : {keep, drop}) {
                const std::string label = std::string(step.name) + (answer == keep ? ", kept" : ", dropped");
                SCOPED_TRACE(label);
                FWindow.reset();
                SetCfg("Theme", "ThemeName", "default");
                Start();
                DoubleClick("Objetos");
                QPointer<QWidget> editor = open();
                ASSERT_TRUE(editor) << label;
                Show("Bancos");
                FPrompter.messages.clear();
                FPrompter.answers = step.before;
                FPrompter.answers.push_back(answer);

                step.run();
                QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
                ASSERT_EQ(FPrompter.texts().size(), step.before.size() + 1) << label;
                EXPECT_EQ(FPrompter.texts().last(), question) << label;
                if (answer == keep) {
                    ASSERT_FALSE(editor.isNull()) << label;
                    kept(*editor);
                    EXPECT_EQ(FDm.CurrentAlias, "Objetos") << label;
                    EXPECT_TRUE(FDm.PxoDatabase.Connected()) << label;
                    EXPECT_TRUE(Window().isVisible()) << label;
                } else {
                    EXPECT_TRUE(step.done()) << label;
                    EXPECT_TRUE(editor.isNull() || editor->isHidden()) << label;
                }
            }
        }
    }
};

}  // namespace

TEST_F(ObjectEditorDocking, TheSequenceEditorOpensFromTheTreeAndReloadsIt) {
    TfGeradores* editor = DockedSequenceEditor("G_PEDIDO");
    ASSERT_TRUE(editor);
    EXPECT_EQ(editor->parentWidget(), Find("pnlGeradores"));
    EXPECT_TRUE(editor->isVisible());
    EXPECT_EQ(editor->edNome->text().trimmed(), "G_PEDIDO");

    // A create reloads the kind's tree.
    ASSERT_FALSE(TreeItems("Geradores").contains("G_NOVO"));
    Click(*editor, "btnCriar");
    Type(*editor, "edNome", "G_NOVO");
    Click(*editor, "btnConfirmar");
    EXPECT_TRUE(FPrompter.texts().isEmpty()) << FPrompter.texts().join(" | ").toStdString();
    EXPECT_TRUE(TreeItems("Geradores").contains("G_NOVO"));

    // Another object picked in the tree is shown by the docked editor.
    Select("Geradores", "G_CLIENTE");
    Find<QPushButton>("btnAdministrarGeradores")->click();
    EXPECT_EQ(Window().findChildren<TfGeradores*>().size(), 1);
    EXPECT_EQ(editor->edNome->text().trimmed(), "G_CLIENTE");

    // Its DDL goes to the console's script page.
    Choose(*editor, "PageControl", "tabDDL");
    Click(*editor, "btnEditorScript");
    EXPECT_EQ(Tabs()->currentWidget()->objectName(), "tabSQLInterativa");
    EXPECT_TRUE(Find<QsciScintilla>("SynEditDDL")->text().contains("G_CLIENTE"));
}

// A create or a drop in a docked editor reads its kind's list once: not again when the tab is shown.
TEST_F(ObjectEditorDocking, ACreateOrADropReadsTheKindsListOnce) {
    FEditors.Register(TMetadataKind::Geradores, [](TfdmPxo& dm) { return new TfGeradores(dm); });
    FEditors.Register(TMetadataKind::Tabelas, [](TfdmPxo& dm) { return new TfTabelas(dm); });
    OpenObjects();
    int reads = 0;           // each read of the list fills the tree anew
    const QObject counting;  // ends the counting with the test
    QObject::connect(Tree("Geradores")->model(), &QAbstractItemModel::rowsInserted, &counting, [&] { ++reads; });
    TfTabelas* tables = TableEditor("SIMPLES");
    ASSERT_TRUE(tables);
    QObject::connect(Tree("Tabelas")->model(), &QAbstractItemModel::rowsInserted, &counting, [&] { ++reads; });
    Show("Geradores");
    Select("Geradores", "G_PEDIDO");
    Find<QPushButton>("btnAdministrarGeradores")->click();
    auto* sequences = Window().findChild<TfGeradores*>("fGeradores");
    ASSERT_TRUE(sequences);

    const struct {
        const char* suffix;
        std::function<void()> change;
        const char* name;
        bool listed;
    } cases[] = {
        {"Geradores",
         [&] {
             Click(*sequences, "btnCriar");
             Type(*sequences, "edNome", "G_UMA_VEZ");
             Click(*sequences, "btnConfirmar");
         },
         "G_UMA_VEZ", true},
        {"Tabelas",
         [&] {
             Show("Tabelas");
             tables->cbTabelas->setCurrentIndex(tables->cbTabelas->findText("RESERVADA"));
             FPrompter.answers = {Prompter::Yes};
             tables->btnEliminarClick();
         },
         "RESERVADA", false},
    };
    for (const auto& c : cases) {
        reads = 0;
        c.change();
        EXPECT_EQ(reads, 1) << c.suffix;
        Show("Bancos");
        Show(c.suffix);
        EXPECT_EQ(reads, 1) << c.suffix;
        EXPECT_EQ(TreeItems(c.suffix).contains(c.name), c.listed) << c.suffix;
    }
}

// An object being typed in the docked editor is never dropped silently by a step of the window that
// closes the editors: the editor asks (No by default), No keeps it and abandons the step, Yes lets the
// step go on.
TEST_F(ObjectEditorDocking, ACreateInProgressIsAskedForByEveryStepThatClosesTheEditor) {
    FEditors.Register(TMetadataKind::Geradores, [](TfdmPxo& dm) { return new TfGeradores(dm); });
    ExpectEveryClosingStepAsks(
        [&]() -> QWidget* {
            Show("Geradores");
            Select("Geradores", "G_PEDIDO");
            Find<QPushButton>("btnAdministrarGeradores")->click();
            auto* editor = Window().findChild<TfGeradores*>("fGeradores");
            if (editor) {
                Click(*editor, "btnCriar");
                Type(*editor, "edNome", "G_NOVO");
            }
            return editor;
        },
        QString::fromUtf8("Descartar a nova sequência em edição?"), Prompter::No, Prompter::Yes,
        [&](QWidget& widget) {
            auto& editor = static_cast<TfGeradores&>(widget);
            EXPECT_EQ(FPrompter.messages.back().defaultButton, Prompter::No);
            EXPECT_EQ(editor.operacao, TOperacao::Create);
            EXPECT_EQ(editor.edNome->text(), "G_NOVO");
        });
}

// A table being typed in the create-table form, or a column list changed in the recreate-table form,
// both docked over the table editor, is never dropped silently by a step of the window that closes
// them: the form asks (No by default), No keeps it and abandons the step, Yes lets the step go on.
TEST_F(ObjectEditorDocking, ATableBeingCreatedIsAskedForByEveryStepThatClosesItsForm) {
    FEditors.Register(TMetadataKind::Tabelas, [](TfdmPxo& dm) { return new TfTabelas(dm); });
    ExpectEveryClosingStepAsks(
        [&]() -> QWidget* {
            TfTabelas* tables = TableEditor("SIMPLES");
            if (!tables) return nullptr;
            Click(*tables, "btnCriar");
            Type(*tables->fCriaTabela, "edTabela", "PRODUTO");
            Type(*tables->fCriaTabela, "edColuna", "ID");
            Click(*tables->fCriaTabela, "btnInserirLista");
            return tables->fCriaTabela;
        },
        QString::fromUtf8("Descartar a nova tabela em edição?"), Prompter::No, Prompter::Yes,
        [&](QWidget& widget) {
            auto& f = static_cast<TfCriaTabela&>(widget);
            EXPECT_FALSE(f.isHidden());
            EXPECT_EQ(f.edTabela->text(), "PRODUTO");
            EXPECT_EQ(f.Grid->Cells(1, 1), "ID");
        });
}

TEST_F(ObjectEditorDocking, ATableBeingRecreatedIsAskedForByEveryStepThatClosesItsForm) {
    FEditors.Register(TMetadataKind::Tabelas, [](TfdmPxo& dm) { return new TfTabelas(dm); });
    ExpectEveryClosingStepAsks(
        [&]() -> QWidget* {
            TfTabelas* tables = TableEditor("SIMPLES");
            if (!tables) return nullptr;
            Click(*tables, "btnRecriar");
            Type(*tables->fRecriaTabela, "edColuna", "NOVA");
            Click(*tables->fRecriaTabela, "btnInserirLista");
            return tables->fRecriaTabela;
        },
        QString::fromUtf8("Descartar as alterações da tabela SIMPLES em edição?"), Prompter::No, Prompter::Yes,
        [&](QWidget& widget) {
            auto& f = static_cast<TfRecriaTabela&>(widget);
            EXPECT_FALSE(f.isHidden());
            EXPECT_EQ(f.GridRows().size(), 3);
            EXPECT_EQ(f.GridRows().last().Name, "NOVA");
        });
}

// The eight editors on the template, each with two objects of the database beside the first of its
// kind (the second may need quotes).
struct TemplateKind {
    const char* suffix;
    TMetadataKind kind;
    TEditorMaker make;
    QString object;
    QString other;
    QString discard;  // the question before an object being created is given up
};

const TemplateKind kTemplateKinds[] = {
    {"Geradores", TMetadataKind::Geradores, [](TfdmPxo& dm) { return new TfGeradores(dm); }, "G_PEDIDO", "g_Minusculo",
     QString::fromUtf8("Descartar a nova sequência em edição?")},
    {"Excecoes", TMetadataKind::Excecoes, [](TfdmPxo& dm) { return new TfExcecoes(dm); }, "E_SALDO", "E_QUOTE",
     QString::fromUtf8("Descartar a nova exceção em edição?")},
    {"Dominios", TMetadataKind::Dominios, [](TfdmPxo& dm) { return new TfDominios(dm); }, "D_SIGLA", "dMoney",
     QString::fromUtf8("Descartar o novo domínio em edição?")},
    {"Procedimentos", TMetadataKind::Procedimentos, [](TfdmPxo& dm) { return new TfProcedimentos(dm); }, "SO_SAIDA",
     "Relatorio", QString::fromUtf8("Descartar o novo procedimento em edição?")},
    {"Gatilhos", TMetadataKind::Gatilhos, [](TfdmPxo& dm) { return new TfGatilhos(dm); }, "TR_PEDIDO_BU", "tr_Pessoa",
     QString::fromUtf8("Descartar o novo gatilho em edição?")},
    {"Visoes", TMetadataKind::Visoes, [](TfdmPxo& dm) { return new TfVisoes(dm); }, "V_PEDIDO_TOTAL", "v_Grandes",
     QString::fromUtf8("Descartar a nova visão em edição?")},
    {"Funcoes", TMetadataKind::Funcoes, [](TfdmPxo& dm) { return new TfFuncoes(dm); }, "TRIMMED", "HALF",
     QString::fromUtf8("Descartar a nova função em edição?")},
    {"Papeis", TMetadataKind::Papeis, [](TfdmPxo& dm) { return new TfPapeis(dm); }, "R_VENDAS", "r_Leitura",
     QString::fromUtf8("Descartar o novo papel em edição?")},
};

// Another tab clicked while the focus is in a docked editor: the editor does not read its list and
// object again for a tab that is going away (it does when its tab comes back), and the tab shown
// is the one whose help the window offers.
TEST_F(ObjectEditorDocking, LeavingAnEditorsTabReadsNothingForIt) {
    TfGeradores* editor = DockedSequenceEditor("G_PEDIDO");
    ASSERT_TRUE(editor);
    QTest::mouseClick(editor->DBGrid->viewport(), Qt::LeftButton, {}, QPoint(5, 5));
    ASSERT_TRUE(editor->isAncestorOf(QApplication::focusWidget()));
    const QString shown = editor->edNome->text();  // the row clicked
    int reads = 0;
    const QObject counting;  // ends the counting with the test
    QObject::connect(editor->DBGrid->model(), &QAbstractItemModel::modelReset, &counting, [&] { ++reads; });

    QTabBar* bar = Tabs()->tabBar();
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(Tabs()->indexOf(Find("tabExcecoes"))).center());
    ASSERT_EQ(Tabs()->currentWidget()->objectName(), "tabExcecoes");
    EXPECT_EQ(reads, 0);
    EXPECT_EQ(FDm.g_HelpContext, Tabs()->currentWidget()->property("helpContext").toInt());

    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(Tabs()->indexOf(Find("tabGeradores"))).center());
    EXPECT_EQ(reads, 1);
    EXPECT_EQ(editor->edNome->text(), shown);
}

// Docked from its tab's tree, an editor shows the object picked there in its panel, as the list's
// current row and on its DDL tab alike, for any object of the list.
TEST_F(ObjectEditorDocking, TheDDLTabThePanelAndTheListShowTheObjectPicked) {
    for (const TemplateKind& k : kTemplateKinds) FEditors.Register(k.kind, k.make);
    OpenObjects();
    for (const TemplateKind& k : kTemplateKinds) {
        for (const QString& object : {k.object, k.other}) {
            SCOPED_TRACE(std::string(k.suffix) + " " + object.toStdString());
            Tabs()->setTabVisible(Tabs()->indexOf(Find(QString("tab") + k.suffix)), true);
            Show(k.suffix);
            Select(k.suffix, object);
            Find<QPushButton>(QString("btnAdministrar") + k.suffix)->click();
            auto* editor = Find(QString("pnl") + k.suffix)->findChild<TObjectEditorForm*>();
            ASSERT_TRUE(editor);
            Choose(*editor, "PageControl", "tabDDL");
            QApplication::processEvents();
            EXPECT_EQ(editor->PxoQuery.Fields()[0]->AsString().trimmed(), object);
            EXPECT_EQ(editor->edNome->text(), QuoteIdentifierIfNeeded(3, object));  // as a statement writes it
            EXPECT_TRUE(editor->Editor->text().contains(object)) << editor->Editor->text().toStdString();
            Choose(*editor, "PageControl", "tabLista");
            EXPECT_EQ(editor->PxoQuery.Fields()[0]->AsString().trimmed(), object);
        }
        EXPECT_TRUE(FPrompter.texts().isEmpty()) << FPrompter.texts().join(" | ").toStdString();
    }
}

// An object being created in a docked editor is not overwritten by another one asked for from the
// tree, the button or the menu: the editor asks first (No by default); No keeps what was typed and
// the create mode, Yes shows the object asked for, its name without the catalog's padding.
TEST_F(ObjectEditorDocking, AnotherObjectAskedForWhileCreatingAsksFirst) {
    for (const TemplateKind& k : kTemplateKinds) FEditors.Register(k.kind, k.make);
    OpenObjects();
    for (const TemplateKind& k : kTemplateKinds) {
        SCOPED_TRACE(k.suffix);
        const QString suffix = k.suffix;
        Action("mnuAdministrar" + suffix)->trigger();
        auto* editor = Find("pnl" + suffix)->findChild<TObjectEditorForm*>();
        ASSERT_TRUE(editor);
        const std::function<void()> asks[] = {
            [&] { Find<QPushButton>("btnAdministrar" + suffix)->click(); },
            [&] { Action("mnuAdministrar" + suffix)->trigger(); },
        };
        for (const auto& ask : asks) {
            Click(*editor, "btnCriar");
            Type(*editor, "edNome", "NOVO_OBJETO");
            Select(suffix, k.object);
            FPrompter.messages.clear();
            FPrompter.answers = {Prompter::No};
            ask();
            // A click on the tree shows the object too: every question asked is this one.
            ASSERT_FALSE(FPrompter.texts().isEmpty());
            for (const QString& text : FPrompter.texts()) EXPECT_EQ(text, k.discard);
            EXPECT_EQ(FPrompter.messages.back().defaultButton, Prompter::No);
            EXPECT_EQ(editor->operacao, TOperacao::Create);
            EXPECT_EQ(editor->edNome->text(), "NOVO_OBJETO");

            FPrompter.messages.clear();
            FPrompter.answers = {Prompter::Yes};
            ask();
            EXPECT_EQ(FPrompter.texts(), QStringList{k.discard});
            EXPECT_EQ(editor->operacao, TOperacao::Browse);
            EXPECT_EQ(editor->edNome->text(), QuoteIdentifierIfNeeded(3, k.object));
            EXPECT_FALSE(editor->btnConfirmar->isEnabled());
            EXPECT_EQ(editor->PxoQuery.Fields()[0]->AsString().trimmed(), k.object);
        }
    }
}

// Rows cached in the docked system-table browser are never dropped silently by a step of the window
// that closes it: the browser asks, Cancel keeps them and abandons the step, No drops them and lets
// the step go on.
TEST_F(ObjectEditorDocking, CachedSystemRowsAreAskedForByEveryStepThatClosesTheBrowser) {
    FEditors.Register(TMetadataKind::TabelasSistema, [](TfdmPxo& dm) { return new TfTabelasSistema(dm); });
    ExpectEveryClosingStepAsks(
        [&]() -> QWidget* {
            Show("TabelasSistema");
            Select("TabelasSistema", "RDB$ROLES");
            Find<QPushButton>("btnExaminarTabelaSistema")->click();
            auto* browser = Window().findChild<TfTabelasSistema*>("fTabelasSistema");
            if (browser) {
                browser->btnAbrir->click();
                browser->PxoDataSet.Insert();
                browser->PxoDataSet.FieldByName("RDB$ROLE_NAME")->SetAsString("NOVO");
                browser->PxoDataSet.Post();
            }
            return browser;
        },
        QString::fromUtf8("Confirmar atualizações pendentes?"), Prompter::Cancel, Prompter::No,
        [](QWidget& browser) { EXPECT_TRUE(static_cast<TfTabelasSistema&>(browser).PxoDataSet.UpdatesPending()); });
}

// The system tables' tab docks the system-table browser on the table picked in its tree; the tab
// left and shown again keeps it as it was, cached rows included.
TEST_F(ObjectEditorDocking, TheSystemTableBrowserOpensFromItsTab) {
    FEditors.Register(TMetadataKind::TabelasSistema, [](TfdmPxo& dm) { return new TfTabelasSistema(dm); });
    OpenObjects();
    Show("TabelasSistema");
    Select("TabelasSistema", "RDB$ROLES");
    Find<QPushButton>("btnExaminarTabelaSistema")->click();
    auto* browser = Window().findChild<TfTabelasSistema*>("fTabelasSistema");
    ASSERT_TRUE(browser);
    EXPECT_EQ(browser->parentWidget(), Find("pnlTabelasSistema"));
    EXPECT_TRUE(browser->isVisible());
    EXPECT_EQ(browser->cbTabelas->currentText(), "RDB$ROLES");

    browser->btnAbrir->click();
    browser->PxoDataSet.Insert();
    browser->PxoDataSet.FieldByName("RDB$ROLE_NAME")->SetAsString("NOVO");
    browser->PxoDataSet.Post();
    Show("Tabelas");
    Show("TabelasSistema");
    EXPECT_TRUE(FPrompter.texts().isEmpty()) << FPrompter.texts().join(" | ").toStdString();
    EXPECT_TRUE(browser->PxoDataSet.UpdatesPending());

    // Another table picked in the tree: the cached row is settled first, in the same browser.
    FPrompter.answers = {Prompter::No};
    Select("TabelasSistema", "RDB$DATABASE");
    Find<QPushButton>("btnExaminarTabelaSistema")->click();
    EXPECT_EQ(FPrompter.texts(), QStringList({QString::fromUtf8("Confirmar atualizações pendentes?")}));
    EXPECT_EQ(Window().findChildren<TfTabelasSistema*>().size(), 1);
    EXPECT_EQ(browser->cbTabelas->currentText(), "RDB$DATABASE");
}

namespace {

// What one kind shows in the main window's tab and in its docked editor.
struct KindFacts {
    const char* suffix;
    TMetadataKind kind;
    TEditorMaker make;
    QString object;  // picked in the tree
    TExtractObjectTypes extract;
    TExtractTypes extras;
    const char* caption;        // the tab's
    const char* editorCaption;  // of the "Metadados" item that opens the editor: "Administrar " + it
    int tabHelp;
    int editorHelp;  // also the "Metadados" item's
};

const TExtractTypes kTableExtras{etRole, etTrigger, etForeign, etIndex, etGrant, etCheck};

// clang-format off
const KindFacts kKindFacts[] = {
    {.suffix = "Tabelas", .kind = TMetadataKind::Tabelas, .make = [](TfdmPxo& dm) { return new TfTabelas(dm); },
     .object = "CLIENTE", .extract = eoTable, .extras = kTableExtras,
     .caption = "Tabelas", .editorCaption = "Tabelas",
     .tabHelp = 201, .editorHelp = 40},
    {.suffix = "Visoes", .kind = TMetadataKind::Visoes, .make = [](TfdmPxo& dm) { return new TfVisoes(dm); },
     .object = "V_PEDIDO_TOTAL", .extract = eoView, .extras = {etGrant},
     .caption = "Visões", .editorCaption = "Visões",
     .tabHelp = 202, .editorHelp = 41},
    {.suffix = "Procedimentos", .kind = TMetadataKind::Procedimentos, .make = [](TfdmPxo& dm) { return new TfProcedimentos(dm); },
     .object = "NOVO_PEDIDO", .extract = eoProcedure, .extras = {etGrant},
     .caption = "Procedimentos", .editorCaption = "Procedimentos",
     .tabHelp = 203, .editorHelp = 42},
    {.suffix = "Geradores", .kind = TMetadataKind::Geradores, .make = [](TfdmPxo& dm) { return new TfGeradores(dm); },
     .object = "G_PEDIDO", .extract = eoGenerator, .extras = {etGrant},
     .caption = "Sequências", .editorCaption = "Geradores",
     .tabHelp = 204, .editorHelp = 43},
    {.suffix = "Gatilhos", .kind = TMetadataKind::Gatilhos, .make = [](TfdmPxo& dm) { return new TfGatilhos(dm); },
     .object = "TR_PEDIDO_BU", .extract = eoTrigger, .extras = {etTrigger},
     .caption = "Gatilhos", .editorCaption = "Gatilhos",
     .tabHelp = 205, .editorHelp = 44},
    {.suffix = "Excecoes", .kind = TMetadataKind::Excecoes, .make = [](TfdmPxo& dm) { return new TfExcecoes(dm); },
     .object = "E_SALDO", .extract = eoException, .extras = {etGrant},
     .caption = "Exceções", .editorCaption = "Exceções",
     .tabHelp = 206, .editorHelp = 45},
    {.suffix = "Funcoes", .kind = TMetadataKind::Funcoes, .make = [](TfdmPxo& dm) { return new TfFuncoes(dm); },
     .object = "TRIMMED", .extract = eoFunction, .extras = {etGrant},
     .caption = "Funções", .editorCaption = "Funções",
     .tabHelp = 207, .editorHelp = 46},
    {.suffix = "Dominios", .kind = TMetadataKind::Dominios, .make = [](TfdmPxo& dm) { return new TfDominios(dm); },
     .object = "D_SIGLA", .extract = eoDomain, .extras = {etDomain},
     .caption = "Domínios", .editorCaption = "Domínios",
     .tabHelp = 208, .editorHelp = 47},
    {.suffix = "Papeis", .kind = TMetadataKind::Papeis, .make = [](TfdmPxo& dm) { return new TfPapeis(dm); },
     .object = "R_VENDAS", .extract = eoRole, .extras = {etGrant},
     .caption = "Papéis", .editorCaption = "Papéis",
     .tabHelp = 209, .editorHelp = 48},
    {.suffix = "TabelasSistema", .kind = TMetadataKind::TabelasSistema, .make = [](TfdmPxo& dm) { return new TfTabelasSistema(dm); },
     .object = "RDB$ROLES", .extract = eoTable, .extras = kTableExtras,
     .caption = "Tabelas Sistema", .editorCaption = "Tabelas do Sistema",
     .tabHelp = 210, .editorHelp = 40},
};
// clang-format on

// Makes the page current in every page control it lies in, as a user picks it.
void ShowPage(QWidget& page) {
    for (QWidget* w = &page; w && w->parentWidget(); w = w->parentWidget())
        for (QWidget* up = w->parentWidget(); up; up = up->parentWidget())
            if (auto* tabs = qobject_cast<QTabWidget*>(up); tabs && tabs->indexOf(w) >= 0) {
                tabs->setCurrentWidget(w);
                break;
            }
    QApplication::processEvents();
}

// A text as a text box holds it: line breaks of either kind as one, no blanks around it.
QString AsShown(QString text) {
    return text.replace("\r\n", "\n").replace('\r', '\n').trimmed();
}

}  // namespace

// For every kind, the tab and the kind's editor docked from it show the kind's facts: the tab its
// caption, help topic and the object's DDL; the editor its form name, its own help topic (which the
// menu item that opens it, named by its caption, also publishes) and, on its DDL tab, the same DDL
// as the tab.
TEST_F(ObjectEditorDocking, EachKindsTabAndEditorShowTheKindsFacts) {
    for (const KindFacts& k : kKindFacts) FEditors.Register(k.kind, k.make);
    OpenObjects();
    for (const KindFacts& k : kKindFacts) {
        SCOPED_TRACE(k.suffix);
        const QString suffix = k.suffix;
        QWidget* tab = Find("tab" + suffix);
        Tabs()->setTabVisible(Tabs()->indexOf(tab), true);
        Show("Bancos");
        Show(suffix);
        EXPECT_EQ(FDm.g_HelpContext, k.tabHelp);
        EXPECT_TRUE(Tabs()->tabText(Tabs()->indexOf(tab)).startsWith(QString::fromUtf8(k.caption) + " ("));
        {
            const QSignalBlocker quiet(Tree(suffix));
            Select(suffix, k.object);
        }
        QTest::keyClick(Tree(suffix), Qt::Key_Return);
        const QString pane = AsShown(RichEdit(suffix)->toPlainText());
        FDm.PxoExtract.ExtractObject(k.extract, k.object, k.extras);
        EXPECT_EQ(pane, AsShown(FDm.PxoExtract.Items().Text()));

        if (k.kind == TMetadataKind::TabelasSistema)
            Find<QPushButton>("btnExaminarTabelaSistema")->click();  // no menu item of its own
        else {
            EXPECT_EQ(Action("mnuAdministrar" + suffix)->text(), "Administrar " + QString::fromUtf8(k.editorCaption));
            Action("mnuAdministrar" + suffix)->trigger();
        }
        auto* editor = Find("pnl" + suffix)->findChild<TfFormPadrao*>("f" + suffix, Qt::FindDirectChildrenOnly);
        ASSERT_TRUE(editor);
        EXPECT_EQ(editor->HelpContext, k.editorHelp);
        EXPECT_EQ(FDm.g_HelpContext, k.editorHelp);
        auto* ddlTab = editor->findChild<QWidget*>("tabDDL");
        ASSERT_TRUE(ddlTab);
        ShowPage(*ddlTab);
        auto* raw = ddlTab->findChild<QPlainTextEdit*>();
        ASSERT_TRUE(raw);
        EXPECT_TRUE(pane.contains(k.object)) << pane.toStdString();
        EXPECT_EQ(AsShown(raw->toPlainText()), pane);
    }
    EXPECT_TRUE(FPrompter.texts().isEmpty()) << FPrompter.texts().join(" | ").toStdString();
}
