// Every way out of a form holding the user's work, taken on the shown main window with the keys and
// clicks a user gives: each way either keeps the work or asks first, the keeping answer leaving the
// work in the form's boxes and the step abandoned, the dropping answer letting the step go on. The
// table is the forms with typed work by the routes away from them; a route a form cannot meet says
// why in kNotApplicable.
#include <gtest/gtest.h>

#include <Qsci/qsciscintilla.h>

#include <QCloseEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTabBar>
#include <QTest>
#include <QToolBar>
#include <QWindow>
#include <deque>
#include <functional>

#include "DDLPage.h"
#include "DataSetModel.h"
#include "MainWindowFixture.h"
#include "ModalRunner.h"
#include "ProgramEditors.h"
#include "bsDBNavigator.h"
#include "bsGrid.h"
#include "bzDBGrid.h"
#include "uConsole.h"
#include "uCriaTabela.h"
#include "uDominios.h"
#include "uEditaSynEdit.h"
#include "uExcecoes.h"
#include "uFuncoes.h"
#include "uGatilhos.h"
#include "uGeradores.h"
#include "uPapeis.h"
#include "uProcedimentos.h"
#include "uRecriaTabela.h"
#include "uTabelas.h"
#include "uVisoes.h"

namespace {

// ---- the routes away ----

enum class Route {
    Esc,              // Esc in the box the user typed in
    Sair,             // the form's own "Sair"
    LeaveTab,         // another tab of the window clicked, then the form's own again
    OtherObject,      // another object of the tab's tree clicked
    DoubleClick,      // another object reached with the arrow keys and double-clicked
    Enter,            // another object reached with the arrow keys, then Enter
    Administrar,      // another object reached with the arrow keys, then the tab's "Administrar"
    Metadados,        // another object reached with the arrow keys, then "Metadados | Administrar <kind>"
    Theme,            // an item of the "Tema" menu
    Refresh,          // "Atualizar (Refresh)" beside the database list
    Disconnect,       // "Desconectar" beside the database list, confirmed
    AnotherDatabase,  // another database of the list double-clicked
    CloseWindow,      // the main window closed (a modal dialog: its own window closed)
};

const Route kRoutes[] = {Route::Esc,         Route::Sair,    Route::LeaveTab,    Route::OtherObject,
                         Route::DoubleClick, Route::Enter,   Route::Administrar, Route::Metadados,
                         Route::Theme,       Route::Refresh, Route::Disconnect,  Route::AnotherDatabase,
                         Route::CloseWindow};

const char* RouteName(Route route) {
    switch (route) {
        case Route::Esc:
            return "Esc";
        case Route::Sair:
            return "Sair";
        case Route::LeaveTab:
            return "leaving its tab";
        case Route::OtherObject:
            return "another object clicked";
        case Route::DoubleClick:
            return "double click";
        case Route::Enter:
            return "Enter";
        case Route::Administrar:
            return "Administrar";
        case Route::Metadados:
            return "Metadados menu";
        case Route::Theme:
            return "theme";
        case Route::Refresh:
            return "Atualizar";
        case Route::Disconnect:
            return "Desconectar";
        case Route::AnotherDatabase:
            return "another database";
        case Route::CloseWindow:
            return "closing the window";
    }
    return "";
}

bool IsTreeRoute(Route route) {
    return route == Route::OtherObject || route == Route::DoubleClick || route == Route::Enter ||
           route == Route::Administrar || route == Route::Metadados;
}

// What a route does to a form holding work.
enum class Outcome {
    Asks,   // the form's question, after the route's own; the keeping answer abandons the route
    Keeps,  // no question: the work stays where it is
    None,   // the route does not reach the form (the reason is in kNotApplicable)
};

// The forms: where each lies, which makes what a route does to it.
enum class Place {
    Docked,   // docked in an object tab of the main window
    Console,  // the console's tab, with its uncommitted work
    Modal,    // a modal dialog of the main window
};

// Why a route cannot reach a form of a place.
struct NotApplicable {
    Place place;
    Route route;
    const char* reason;
};
const NotApplicable kNotApplicable[] = {
    {Place::Console, Route::Sair, "the console is a tab of the window: it has no \"Sair\" of its own"},
    {Place::Console, Route::OtherObject, "the console's tab has no tree of objects"},
    {Place::Console, Route::DoubleClick, "the console's tab has no tree of objects"},
    {Place::Console, Route::Enter, "the console's tab has no tree of objects"},
    {Place::Console, Route::Administrar, "the console's tab has no \"Administrar\""},
    {Place::Console, Route::Metadados, "no \"Metadados\" item opens or replaces the console"},
    {Place::Modal, Route::LeaveTab, "a modal dialog: the main window takes no click while it is shown"},
    {Place::Modal, Route::OtherObject, "a modal dialog has no tree, and the window's is out of reach"},
    {Place::Modal, Route::DoubleClick, "a modal dialog has no tree, and the window's is out of reach"},
    {Place::Modal, Route::Enter, "a modal dialog has no tree, and the window's is out of reach"},
    {Place::Modal, Route::Administrar, "a modal dialog: the window's buttons are out of reach"},
    {Place::Modal, Route::Metadados, "a modal dialog: the window's menus are out of reach"},
    {Place::Modal, Route::Theme, "a modal dialog: the window's menus are out of reach"},
    {Place::Modal, Route::Refresh, "a modal dialog: the window's buttons are out of reach"},
    {Place::Modal, Route::Disconnect, "a modal dialog: the window's buttons are out of reach"},
    {Place::Modal, Route::AnotherDatabase, "a modal dialog: the window's list is out of reach"},
};

bool Applies(Place place, Route route) {
    return std::none_of(std::begin(kNotApplicable), std::end(kNotApplicable),
                        [&](const NotApplicable& n) { return n.place == place && n.route == route; });
}

// ---- the forms with typed work ----

class WaysOut;

// One form holding work of the user's.
struct WorkForm {
    std::string name;
    Place place = Place::Docked;
    QString suffix;  // the object tab it is docked in
    QString other;   // another object of that tab's tree
    // Opens the form (on the started window, the database open) and gives it the user's work; the
    // form, or the console's tab.
    std::function<QWidget*(WaysOut&)> open;
    // The box the user typed in last: Esc is pressed there.
    std::function<QWidget*(QWidget&)> typedBox;
    // Whether the form still holds the work, read from its boxes; with expect, each box that does
    // not is a failure.
    std::function<bool(WaysOut&, QWidget&, bool expect)> holds;
    QString question;  // asked before the work goes
    Prompter::Button keep = Prompter::No;
    Prompter::Button drop = Prompter::Yes;
    // What routes that give the work up leave on the form itself: gone (closed), or still docked
    // showing another object.
    bool staysOnTreeRoutes = false;
};

Outcome Expected(const WorkForm& form, Route route) {
    if (!Applies(form.place, route)) return Outcome::None;
    switch (route) {
        case Route::LeaveTab:
            return Outcome::Keeps;
        case Route::Esc:
            return form.place == Place::Console ? Outcome::Keeps : Outcome::Asks;  // nothing to close there
        case Route::Theme:
        case Route::Refresh:
            // Neither ends the shared transaction nor touches the console's editors.
            return form.place == Place::Console ? Outcome::Keeps : Outcome::Asks;
        default:
            return Outcome::Asks;
    }
}

QString Cell(const TbzDBGrid& grid, int row, int column) {
    return grid.Model()->index(row, column).data().toString();
}

// ---- the fixture ----

class WaysOut : public MainWindowTest {
public:
    using FormFixture::Choose;
    using FormFixture::Click;
    using FormFixture::FDm;
    using FormFixture::Type;
    using MainWindowTest::Find;
    using MainWindowTest::Window;

    // ---- the window ----
    // The window started on "Objetos", the database of every kind, with "Outro" listed beside it.
    void StartOnObjects() {
        FWindow.reset();
        SetCfg("Theme", "ThemeName", "default");
        // The tables' DDL pane shown as their tree is walked: Enter and a new selection fill it.
        SetCfg("Guia Tabelas", "Visualizar DDL", "S");
        Start();
        Window().resize(1800, 800);  // every tab of the tab bar in sight
        QApplication::processEvents();
        DoubleClick("Objetos");
        ASSERT_TRUE(FDm.PxoDatabase.Connected()) << FPrompter.texts().join(" | ").toStdString();
        FPrompter.messages.clear();
    }
    bool OnObjects() {
        return FWindow && Window().isVisible() && FDm.PxoDatabase.Connected() && FDm.CurrentAlias == "Objetos";
    }

    // ---- real clicks and keys ----
    void ClickTab(const QString& tab) {
        QTabBar* bar = Tabs()->tabBar();
        const int index = Tabs()->indexOf(Find(tab));
        ASSERT_GE(index, 0) << tab.toStdString();
        ASSERT_TRUE(Tabs()->isTabVisible(index)) << tab.toStdString();
        const QRect rect = bar->tabRect(index);
        ASSERT_TRUE(bar->rect().contains(rect.center())) << tab.toStdString() << " is out of sight";
        QTest::mouseClick(bar, Qt::LeftButton, {}, rect.center());
        QApplication::processEvents();
        ASSERT_EQ(Tabs()->currentIndex(), index) << tab.toStdString();
    }
    // The form's tab in front, as the user brings it.
    void ShowTab(const QString& suffix) {
        const QString tab = suffix.isEmpty() ? "tabSQLInterativa" : "tab" + suffix;
        if (Tabs()->currentWidget() != Find(tab)) ClickTab(tab);
    }
    static void ClickWidget(QWidget* widget) {
        ASSERT_TRUE(widget);
        ASSERT_TRUE(widget->isEnabled()) << widget->objectName().toStdString();
        QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center());
        QApplication::processEvents();
    }
    // A tool bar's action clicked on its button.
    static void ClickAction(QWidget& form, const QString& name) {
        auto* action = form.findChild<QAction*>(name);
        ASSERT_TRUE(action) << name.toStdString();
        for (QToolBar* bar : form.findChildren<QToolBar*>())
            if (QWidget* button = bar->widgetForAction(action)) return ClickWidget(button);
        FAIL() << name.toStdString() << " is on no tool bar";
    }
    QTreeWidgetItem* Item(const QString& suffix, const QString& name) {
        const QList<QTreeWidgetItem*> found = Tree(suffix)->findItems(name, Qt::MatchExactly);
        return found.value(0);
    }
    QPoint ItemPoint(const QString& suffix, const QString& name) {
        QTreeWidgetItem* item = Item(suffix, name);
        if (!item) return {};
        Tree(suffix)->scrollToItem(item);
        return Tree(suffix)->visualItemRect(item).center();
    }
    // The object made current in the tree with Home and the arrow keys.
    void SelectByKeys(const QString& suffix, const QString& name) {
        QTreeWidget* tree = Tree(suffix);
        ASSERT_TRUE(Item(suffix, name)) << name.toStdString();
        QTest::keyClick(tree, Qt::Key_Home);
        for (int i = 0; i < tree->topLevelItemCount() && tree->currentItem()->text(0) != name; ++i)
            QTest::keyClick(tree, Qt::Key_Down);
        ASSERT_EQ(tree->currentItem()->text(0), name);
        QApplication::processEvents();
    }
    void ClickItem(const QString& suffix, const QString& name) {
        const QPoint at = ItemPoint(suffix, name);
        ASSERT_FALSE(at.isNull()) << name.toStdString();
        QTest::mouseClick(Tree(suffix)->viewport(), Qt::LeftButton, {}, at);
        QApplication::processEvents();
    }
    void Administer(const QString& suffix) {
        ClickWidget(Find<QPushButton>(suffix == "TabelasSistema" ? QString("btnExaminarTabelaSistema")
                                                                 : "btnAdministrar" + suffix));
    }
    // The system's close of a window: the close event its platform window gets.
    static void CloseByTheSystem(QWidget& window) {
        ASSERT_TRUE(window.windowHandle());
        QCloseEvent close;
        QApplication::sendEvent(window.windowHandle(), &close);
        QApplication::processEvents();
    }

    // ---- opening the forms ----
    // The kind's editor docked on the object, as the user docks it from the tree.
    template <class Editor>
    Editor* Docked(const QString& suffix, const QString& object) {
        if (!Tabs()->isTabVisible(Tabs()->indexOf(Find("tab" + suffix))))
            Action("mnuAdministrar" + suffix)->trigger();  // the hidden roles' tab shows by its menu item
        ShowTab(suffix);
        SelectByKeys(suffix, object);
        Administer(suffix);
        for (auto* editor : Find("pnl" + suffix)->findChildren<Editor*>(Qt::FindDirectChildrenOnly))
            if (!editor->isHidden()) return editor;
        ADD_FAILURE() << "no editor docked in " << suffix.toStdString();
        return nullptr;
    }

    // ---- the steps of a cell ----
    // The route's own questions, answered so that it goes on to the form's.
    static std::deque<Prompter::Button> Before(Route route) {
        if (route == Route::Disconnect) return {Prompter::Yes};  // "Desconectar o banco de dados …?"
        return {};
    }
    // Takes the route as a user does; route-dependent state (the theme picked) is noted in FTheme.
    void Take(Route route, const WorkForm& form, QWidget& shown) {
        if (route == Route::Esc || route == Route::Sair || IsTreeRoute(route)) ShowTab(form.suffix);
        switch (route) {
            case Route::Esc: {
                QWidget* box = form.typedBox(shown);
                ClickWidget(box);
                QTest::keyClick(box, Qt::Key_Escape);
                break;
            }
            case Route::Sair:
                if (shown.findChild<QAction*>("btnSair"))
                    ClickAction(shown, "btnSair");
                else
                    ClickWidget(Find<QPushButton>(shown, "btnSair"));
                break;
            case Route::LeaveTab:
                ClickTab("tabBancos");
                ShowTab(form.suffix);
                break;
            case Route::OtherObject:
                ClickItem(form.suffix, form.other);
                break;
            case Route::DoubleClick:
                SelectByKeys(form.suffix, form.other);
                QTest::mouseDClick(Tree(form.suffix)->viewport(), Qt::LeftButton, {},
                                   ItemPoint(form.suffix, form.other));
                break;
            case Route::Enter:
                SelectByKeys(form.suffix, form.other);
                QTest::keyClick(Tree(form.suffix), Qt::Key_Return);
                break;
            case Route::Administrar:
                SelectByKeys(form.suffix, form.other);
                Administer(form.suffix);
                break;
            case Route::Metadados:
                SelectByKeys(form.suffix, form.other);
                Action("mnuAdministrar" + form.suffix)->trigger();
                break;
            case Route::Theme:
                FTheme = ActiveThemeName() == "azul" ? "verde" : "azul";
                Action(FTheme == "azul" ? "mnuAzul" : "mnuVerde")->trigger();
                break;
            case Route::Refresh:
                ClickTab("tabBancos");
                ClickWidget(Databases().btnRefresh);
                break;
            case Route::Disconnect:
                ClickTab("tabBancos");
                ClickWidget(Databases().btnDesconectarBanco);
                break;
            case Route::AnotherDatabase: {
                ClickTab("tabBancos");
                QListWidget* list = Databases().ListDatabases;
                QListWidgetItem* item = list->findItems("Outro", Qt::MatchExactly).value(0);
                ASSERT_TRUE(item);
                const QPoint at = list->visualItemRect(item).center();
                QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
                QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
                break;
            }
            case Route::CloseWindow:
                CloseByTheSystem(Window());
                break;
        }
        QApplication::processEvents();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // Whether the route went on once the work was given up.
    bool WentOn(Route route, const WorkForm& form, const QPointer<QWidget>& shown) {
        const bool docked = !shown.isNull() && !shown->isHidden();
        const bool given = !docked || !form.holds(*this, *shown, false);
        switch (route) {
            case Route::Theme:
                return given && ActiveThemeName() == FTheme;
            case Route::Refresh:
                return given && FDm.PxoDatabase.Connected();
            case Route::Disconnect:
                return given && !FDm.PxoDatabase.Connected();
            case Route::AnotherDatabase:
                return given && FDm.PxoDatabase.Connected() && FDm.CurrentAlias == "Outro";
            case Route::CloseWindow:
                return given && !Window().isVisible();
            default:
                break;
        }
        // A tree route shows another object in an editor, or closes a form docked over it.
        if (IsTreeRoute(route) && form.staysOnTreeRoutes) return docked && given;
        return !docked;
    }

    // Every route of the table for the form: first each with the keeping answer on one opening of
    // the form (the work must survive them all), then each that asks with the dropping answer, on
    // the form opened anew.
    void ExpectEveryRouteKeepsOrAsks(const WorkForm& form) {
        StartOnObjects();
        QPointer<QWidget> shown = form.open(*this);
        ASSERT_TRUE(shown);
        ASSERT_TRUE(form.holds(*this, *shown, true)) << form.name;
        for (const Route route : kRoutes) {
            const Outcome outcome = Expected(form, route);
            if (outcome == Outcome::None) continue;
            const std::string cell = form.name + ", " + RouteName(route) + ", kept";
            SCOPED_TRACE(cell);
            FPrompter.messages.clear();
            FPrompter.answers = Before(route);
            const std::size_t before = FPrompter.answers.size();
            if (outcome == Outcome::Asks) FPrompter.answers.push_back(form.keep);
            Take(route, form, *shown);
            QStringList expected;
            for (std::size_t i = 0; i < before && i < FPrompter.messages.size(); ++i)
                expected << FPrompter.messages[i].text;
            if (outcome == Outcome::Asks) expected << form.question;
            EXPECT_EQ(FPrompter.texts(), expected) << cell;
            EXPECT_TRUE(FPrompter.answers.empty()) << cell;
            EXPECT_TRUE(OnObjects()) << cell;
            const bool lost = shown.isNull() || (form.place == Place::Docked && shown->isHidden());
            EXPECT_FALSE(lost) << cell;
            if (!lost) {
                EXPECT_TRUE(form.holds(*this, *shown, true)) << cell;
            }
            // A cell that lost the work leaves the next its own.
            if (OnObjects() && !lost && form.holds(*this, *shown, false)) continue;
            if (!OnObjects()) StartOnObjects();
            shown = form.open(*this);
            ASSERT_TRUE(shown) << cell;
        }
        for (const Route route : kRoutes) {
            if (Expected(form, route) != Outcome::Asks) continue;
            const std::string cell = form.name + ", " + RouteName(route) + ", given up";
            SCOPED_TRACE(cell);
            if (!OnObjects()) StartOnObjects();
            if (shown.isNull() || shown->isHidden() || !form.holds(*this, *shown, false)) shown = form.open(*this);
            ASSERT_TRUE(shown) << cell;
            FPrompter.messages.clear();
            FPrompter.answers = Before(route);
            FPrompter.answers.push_back(form.drop);
            Take(route, form, *shown);
            ASSERT_FALSE(FPrompter.texts().isEmpty()) << cell;
            EXPECT_EQ(FPrompter.texts().last(), form.question) << cell;
            EXPECT_TRUE(FPrompter.answers.empty()) << cell << ": " << FPrompter.texts().join(" | ").toStdString();
            EXPECT_TRUE(WentOn(route, form, shown)) << cell;
        }
    }

    QString FTheme;
};

// ---- the docked forms ----

// The name typed into a name box: between double quotes, with a quote and a blank inside, as exactly
// that name is typed.
const QString kTypedName = "\"novo \"\"objeto\"\"\"";

// An editor on the template in create mode, a new object's name typed.
template <class Editor>
WorkForm Creating(const char* suffix, const char* object, const char* other, const char* question) {
    WorkForm form;
    form.name = std::string(suffix) + " being created";
    form.suffix = suffix;
    form.other = other;
    form.question = QString::fromUtf8(question);
    form.staysOnTreeRoutes = true;
    form.open = [suffix, object](WaysOut& t) -> QWidget* {
        Editor* editor = t.Docked<Editor>(suffix, object);
        if (!editor) return nullptr;
        t.ClickAction(*editor, "btnCriar");
        t.Type(*editor, "edNome", kTypedName);
        return editor;
    };
    form.typedBox = [](QWidget& shown) { return static_cast<Editor&>(shown).edNome; };
    form.holds = [](WaysOut&, QWidget& shown, bool expect) {
        auto& editor = static_cast<Editor&>(shown);
        const bool held = editor.Creating() && editor.edNome->text() == kTypedName;
        if (expect) {
            EXPECT_EQ(OperacaoText(editor.operacao), OperacaoText(TOperacao::Create));
            EXPECT_EQ(editor.edNome->text(), kTypedName);
            EXPECT_TRUE(editor.btnConfirmar->isEnabled());
        }
        return held;
    };
    return form;
}

// A procedure or trigger being created whose code, typed in the code editor, waits to run.
template <class Editor>
WorkForm ScriptWaiting(const char* suffix, const char* object, const char* other, const char* question,
                       const std::function<void(WaysOut&, Editor&)>& fields) {
    WorkForm form = Creating<Editor>(suffix, object, other, question);
    form.name = std::string(suffix) + " with code waiting";
    form.open = [suffix, object, fields](WaysOut& t) -> QWidget* {
        Editor* editor = t.Docked<Editor>(suffix, object);
        if (!editor) return nullptr;
        t.ClickAction(*editor, "btnCriar");
        t.Type(*editor, "edNome", kTypedName);
        fields(t, *editor);
        const ScopedCodeEditorRunner typing([](TfEditaSynEdit& dialog) {
            QTest::keyClicks(dialog.SynEdit, "x = 1; /* digitado */");
            QTest::keyClick(dialog.SynEdit, Qt::Key_Escape);
        });
        t.ClickWidget(editor->btnEditor);
        return editor;
    };
    form.holds = [](WaysOut&, QWidget& shown, bool expect) {
        auto& editor = static_cast<Editor&>(shown);
        const bool held = editor.operacao == TOperacao::ScriptWaiting &&
                          editor.RichEdit->toPlainText().contains("x = 1; /* digitado */");
        if (expect) {
            EXPECT_EQ(OperacaoText(editor.operacao), OperacaoText(TOperacao::ScriptWaiting));
            EXPECT_TRUE(editor.RichEdit->toPlainText().contains("x = 1; /* digitado */"))
                << editor.RichEdit->toPlainText().toStdString();
            EXPECT_EQ(editor.edNome->text(), kTypedName);
        }
        return held;
    };
    return form;
}

TfTabelas* TableEditor(WaysOut& t, const QString& table) {
    return t.Docked<TfTabelas>("Tabelas", table);
}

const QString kTypedTable = QString::fromUtf8("\"Produto Ação\"");

WorkForm CreatingATable() {
    WorkForm form;
    form.name = "create-table form";
    form.suffix = "Tabelas";
    form.other = "CLIENTE";
    form.question = QString::fromUtf8("Descartar a nova tabela em edição?");
    form.open = [](WaysOut& t) -> QWidget* {
        TfTabelas* tables = TableEditor(t, "SIMPLES");
        if (!tables) return nullptr;
        t.ClickAction(*tables, "btnCriar");
        TfCriaTabela* f = tables->fCriaTabela;
        if (!f) return nullptr;
        t.Type(*f, "edTabela", kTypedTable);
        t.Type(*f, "edColuna", "ID");
        t.Click(*f, "btnInserirLista");
        t.Type(*f, "edColuna", "NOME");
        return f;
    };
    form.typedBox = [](QWidget& shown) { return static_cast<TfCriaTabela&>(shown).edColuna; };
    form.holds = [](WaysOut&, QWidget& shown, bool expect) {
        auto& f = static_cast<TfCriaTabela&>(shown);
        const bool held =
            f.edTabela->text() == kTypedTable && f.Grid->Cells(1, 1) == "ID" && f.edColuna->text() == "NOME";
        if (expect) {
            EXPECT_EQ(f.edTabela->text(), kTypedTable);
            EXPECT_EQ(f.Grid->Cells(1, 1), "ID");
            EXPECT_EQ(f.edColuna->text(), "NOME");
        }
        return held;
    };
    return form;
}

WorkForm RecreatingATable() {
    WorkForm form;
    form.name = "recreate-table form";
    form.suffix = "Tabelas";
    form.other = "CLIENTE";
    form.question = QString::fromUtf8("Descartar as alterações da tabela SIMPLES em edição?");
    form.open = [](WaysOut& t) -> QWidget* {
        TfTabelas* tables = TableEditor(t, "SIMPLES");
        if (!tables) return nullptr;
        t.ClickAction(*tables, "btnRecriar");
        TfRecriaTabela* f = tables->fRecriaTabela;
        if (!f) return nullptr;
        t.Type(*f, "edColuna", "NOVA");
        t.Click(*f, "btnInserirLista");
        return f;
    };
    form.typedBox = [](QWidget& shown) { return static_cast<TfRecriaTabela&>(shown).edColuna; };
    form.holds = [](WaysOut&, QWidget& shown, bool expect) {
        auto& f = static_cast<TfRecriaTabela&>(shown);
        QStringList names;
        for (const auto& row : f.GridRows()) names << row.Name;
        const QStringList typed{"ID", "NOME", "NOVA"};
        if (expect) {
            EXPECT_EQ(f.edTabela->text(), "SIMPLES");
            EXPECT_EQ(names, typed);
        }
        return f.edTabela->text() == "SIMPLES" && names == typed;
    };
    return form;
}

// The table editor with a row typed into its grid and posted, waiting for "Commit".
WorkForm PendingRows() {
    WorkForm form;
    form.name = "table editor with pending rows";
    form.suffix = "Tabelas";
    form.other = "CLIENTE";
    form.question = QString::fromUtf8("Confirmar atualizações pendentes?");
    form.keep = Prompter::Cancel;
    form.drop = Prompter::No;
    form.staysOnTreeRoutes = true;
    form.open = [](WaysOut& t) -> QWidget* {
        TfTabelas* f = TableEditor(t, "PESSOA");
        if (!f) return nullptr;
        t.ClickWidget(f->btnAbrir);
        t.ClickWidget(f->DBNavigator->Button(nbInsert));
        f->DBGrid->setFocus();
        f->DBGrid->setCurrentIndex(f->DBGrid->Model()->index(f->DBGrid->currentIndex().row(), 0));
        QTest::keyClick(f->DBGrid, Qt::Key_7);  // a key opens the cell's editor with it
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_7);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QTest::keyClicks(QApplication::focusWidget(), "bruna");
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        t.ClickWidget(f->DBNavigator->Button(nbPost));
        return f;
    };
    form.typedBox = [](QWidget& shown) { return static_cast<TfTabelas&>(shown).DBGrid; };
    form.holds = [](WaysOut&, QWidget& shown, bool expect) {
        auto& f = static_cast<TfTabelas&>(shown);
        bool shownRow = false;
        for (int row = 0; row < f.DBGrid->Model()->rowCount(); ++row)
            shownRow = shownRow || (Cell(*f.DBGrid, row, 0) == "77" && Cell(*f.DBGrid, row, 1) == "bruna");
        const bool held = f.Engine().Pending() && shownRow && f.cbTabelas->currentText() == "PESSOA";
        if (expect) {
            EXPECT_TRUE(f.Engine().Pending());
            EXPECT_TRUE(shownRow);
            EXPECT_EQ(f.cbTabelas->currentText(), "PESSOA");
        }
        return held;
    };
    return form;
}

// The console with a statement typed and run, its work not committed.
WorkForm ConsoleWork() {
    WorkForm form;
    form.name = "console with pending work";
    form.place = Place::Console;
    form.question = QString::fromUtf8(
        "O banco de dados objetos.fdb tem alterações não confirmadas.\n\n"
        "Sim: confirmar as alterações (commit)\n"
        "Não: desfazer as alterações (rollback)\n"
        "Cancelar: manter o banco aberto");
    form.keep = Prompter::Cancel;
    form.drop = Prompter::No;
    form.open = [](WaysOut& t) -> QWidget* {
        t.ShowTab("");
        TConsole& console = t.Window().Console();
        t.Choose(t.Window(), "PageControlSQL", "TabSheetConsulta");
        t.Type(t.Window(), "SynEditSQL", "insert into SIMPLES values (77, 'Ana')");
        t.ClickWidget(console.btnExecutar);
        return t.Find("tabSQLInterativa");
    };
    form.typedBox = [](QWidget& shown) { return shown.findChild<QsciScintilla*>("SynEditSQL"); };
    form.holds = [](WaysOut& t, QWidget&, bool expect) {
        const bool pending = t.FDm.PxoDatabase.Connected() && t.FDm.AlteracoesPendentes();
        const QString typed = t.Window().Console().SynEditSQL->text();
        if (expect) {
            EXPECT_TRUE(pending);
            EXPECT_EQ(typed, "insert into SIMPLES values (77, 'Ana')");
        }
        return pending && typed == "insert into SIMPLES values (77, 'Ana')";
    };
    return form;
}

std::vector<WorkForm> DockedForms() {
    std::vector<WorkForm> forms = {
        Creating<TfGeradores>("Geradores", "G_PEDIDO", "G_CLIENTE", "Descartar a nova sequência em edição?"),
        Creating<TfExcecoes>("Excecoes", "E_SALDO", "E_QUOTE", "Descartar a nova exceção em edição?"),
        Creating<TfDominios>("Dominios", "D_SIGLA", "D_NOME", "Descartar o novo domínio em edição?"),
        Creating<TfPapeis>("Papeis", "R_VENDAS", "r_Leitura", "Descartar o novo papel em edição?"),
        Creating<TfProcedimentos>("Procedimentos", "SO_SAIDA", "NOVO_PEDIDO",
                                  "Descartar o novo procedimento em edição?"),
        Creating<TfGatilhos>("Gatilhos", "TR_PEDIDO_BU", "TR_CLIENTE_BI", "Descartar o novo gatilho em edição?"),
        Creating<TfVisoes>("Visoes", "V_PEDIDO_TOTAL", "V_CLIENTE_ATIVO", "Descartar a nova visão em edição?"),
        Creating<TfFuncoes>("Funcoes", "TRIMMED", "HALF", "Descartar a nova função em edição?"),
        ScriptWaiting<TfProcedimentos>("Procedimentos", "SO_SAIDA", "NOVO_PEDIDO",
                                       "Descartar o novo procedimento em edição?", [](WaysOut&, TfProcedimentos&) {}),
        ScriptWaiting<TfGatilhos>("Gatilhos", "TR_PEDIDO_BU", "TR_CLIENTE_BI", "Descartar o novo gatilho em edição?",
                                  [](WaysOut& t, TfGatilhos& editor) { t.Type(editor, "edTabela", "CLIENTE"); }),
        CreatingATable(),
        RecreatingATable(),
        PendingRows(),
        ConsoleWork(),
    };
    return forms;
}

class WaysOutOfDockedForms : public WaysOut, public ::testing::WithParamInterface<std::size_t> {
protected:
    void SetUp() override {
        WaysOut::SetUp();
        RegisterServer("Local", "");
        RegisterDatabase("Outro", "Local", FixtureDatabase("outro.fdb"));
        RegisterObjects("Objetos");
        RegisterProgramEditors(FEditors);
    }
};

std::string FormName(const ::testing::TestParamInfo<std::size_t>& info) {
    std::string name = DockedForms().at(info.param).name;
    for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    return name;
}

}  // namespace

// The forms docked in the window and the console, by every route of the window.
TEST_P(WaysOutOfDockedForms, EveryRouteKeepsTheWorkOrAsksFirst) {
    ExpectEveryRouteKeepsOrAsks(DockedForms().at(GetParam()));
}

INSTANTIATE_TEST_SUITE_P(Forms, WaysOutOfDockedForms, ::testing::Range<std::size_t>(0, DockedForms().size()), FormName);

namespace {

// ---- the modal dialogs ----

// A dialog of the main window holding what the user typed and did not save.
struct DialogForm {
    const char* name;
    const char* command;  // the menu item that opens it
    std::function<void(WaysOut&, QDialog&)> type;
    const char* typedBox;  // the box typed in, which holds the work
    QString typed;
    QString question;
};

const DialogForm kDialogs[] = {
    // No server registered: the dialog is on a new server at once.
    {"server registration", "mnuRegistrarServidor", [](WaysOut&, QDialog&) {}, "edAliasServidor", "SRV_NOVO",
     QString::fromUtf8("Descartar as alterações não salvas do servidor?")},
    {"database registration", "mnuRegistrarBanco", [](WaysOut& t, QDialog& d) { t.Click(d, "btnNovo"); }, "edAlias",
     "BANCO_NOVO", QString::fromUtf8("Descartar as alterações não salvas do banco de dados?")},
    {"database creation", "mnuCriarBanco", [](WaysOut&, QDialog&) {}, "edAlias", "BANCO_NOVO",
     QString::fromUtf8("Descartar os dados do novo banco de dados?")},
    {"preferences", "mnuPreferencias", [](WaysOut&, QDialog&) {}, "edSiteDesenvolvedor", "https://exemplo.com.br/",
     QString::fromUtf8("Descartar as preferências alteradas e não salvas?")},
};

// The routes that reach a modal dialog: those the other places' table leaves it.
std::vector<Route> DialogRoutes() {
    std::vector<Route> routes;
    for (const Route route : kRoutes)
        if (Applies(Place::Modal, route)) routes.push_back(route);
    return routes;
}

class WaysOutOfDialogs : public WaysOut {
protected:
    // The dialog's own way out: Esc in the box typed in, its "Sair", its window closed.
    void Leave(Route route, QDialog& dialog, const char* box) {
        switch (route) {
            case Route::Esc: {
                // Where the user typed; in an untouched dialog, wherever the focus is.
                QWidget* target = Find(dialog, box);
                if (target->isEnabled())
                    ClickWidget(target);
                else
                    target = dialog.focusWidget() ? dialog.focusWidget() : &dialog;
                QTest::keyClick(target, Qt::Key_Escape);
                break;
            }
            case Route::Sair:
                ClickWidget(Find<QPushButton>(dialog, "btnSair"));
                break;
            case Route::CloseWindow:
                CloseByTheSystem(dialog);
                break;
            default:
                FAIL() << RouteName(route) << " does not reach a modal dialog";
        }
        QApplication::processEvents();
    }
};

}  // namespace

// Each dialog by each of its ways out: untouched it closes without a word; with typed work it asks,
// No keeps the dialog open with the work in its box, Yes closes it.
TEST_F(WaysOutOfDialogs, EveryWayOutKeepsTheWorkOrAsksFirst) {
    Start();
    for (const DialogForm& form : kDialogs) {
        for (const Route route : DialogRoutes()) {
            const std::string cell = std::string(form.name) + ", " + RouteName(route);
            SCOPED_TRACE(cell);
            int opened = 0;
            const ScopedModalRunner untouched([&](QDialog& dialog) {
                ++opened;
                Show(dialog);
                FPrompter.messages.clear();
                Leave(route, dialog, form.typedBox);
                EXPECT_FALSE(dialog.isVisible()) << cell << ", untouched";
                EXPECT_EQ(FPrompter.texts(), QStringList()) << cell << ", untouched";
            });
            Action(form.command)->trigger();

            const ScopedModalRunner typed([&](QDialog& dialog) {
                ++opened;
                Show(dialog);
                form.type(*this, dialog);
                Type(dialog, form.typedBox, form.typed);
                FPrompter.messages.clear();
                FPrompter.answers = {Prompter::No};
                Leave(route, dialog, form.typedBox);
                EXPECT_EQ(FPrompter.texts(), QStringList{form.question}) << cell << ", kept";
                EXPECT_TRUE(dialog.isVisible()) << cell << ", kept";
                EXPECT_EQ(Find<QLineEdit>(dialog, form.typedBox)->text(), form.typed) << cell << ", kept";

                FPrompter.messages.clear();
                FPrompter.answers = {Prompter::Yes};
                Leave(route, dialog, form.typedBox);
                EXPECT_EQ(FPrompter.texts(), QStringList{form.question}) << cell << ", given up";
                EXPECT_FALSE(dialog.isVisible()) << cell << ", given up";
            });
            Action(form.command)->trigger();
            EXPECT_EQ(opened, 2) << cell;
        }
    }
}

// The code editor hands back what was typed however it is left: its code waits in the procedure
// editor, and nothing is asked.
TEST_F(WaysOutOfDialogs, TheCodeEditorHandsBackWhatWasTyped) {
    RegisterServer("Local", "");
    RegisterObjects("Objetos");
    FEditors.Register(TMetadataKind::Procedimentos, [](TfdmPxo& dm) { return new TfProcedimentos(dm); });
    StartOnObjects();
    auto* editor = Docked<TfProcedimentos>("Procedimentos", "SO_SAIDA");
    ASSERT_TRUE(editor);
    for (const Route route : DialogRoutes()) {
        const std::string cell = std::string("code editor, ") + RouteName(route);
        SCOPED_TRACE(cell);
        if (editor->Creating()) ClickWidget(editor->btnCancelar);
        ClickAction(*editor, "btnCriar");
        Type(*editor, "edNome", "P_NOVO");
        bool closed = false;
        const ScopedCodeEditorRunner typing([&](TfEditaSynEdit& dialog) {
            QTest::keyClicks(dialog.SynEdit, "x = 1; /* digitado */");
            if (route == Route::Sair)
                ClickWidget(dialog.btnSair);  // "OK"
            else if (route == Route::Esc)
                QTest::keyClick(dialog.SynEdit, Qt::Key_Escape);
            else
                CloseByTheSystem(dialog);
            closed = !dialog.isVisible();
        });
        FPrompter.messages.clear();
        ClickWidget(editor->btnEditor);
        EXPECT_TRUE(closed) << cell;
        EXPECT_EQ(FPrompter.texts(), QStringList()) << cell;
        EXPECT_EQ(OperacaoText(editor->operacao), OperacaoText(TOperacao::ScriptWaiting)) << cell;
        EXPECT_TRUE(editor->RichEdit->toPlainText().contains("x = 1; /* digitado */")) << cell;
    }
}

namespace {

// ---- the console's editors ----

const QString kTypedQuery = QStringLiteral("select * from SIMPLES /* digitado */");
const QString kTypedScript = QStringLiteral("update SIMPLES set NOME = 'x' /* digitado */");
const QString kReplaceQuestion = QString::fromUtf8("Descartar o roteiro digitado no editor?");

class ConsoleTypedText : public WaysOut {
protected:
    void SetUp() override {
        WaysOut::SetUp();
        RegisterServer("Local", "");
        RegisterDatabase("Outro", "Local", FixtureDatabase("outro.fdb"));
        RegisterObjects("Objetos");
        RegisterProgramEditors(FEditors);
    }
    TConsole& Console() { return Window().Console(); }
    // The console's page clicked on its tab, as the user brings it.
    void ShowSheet(QWidget* sheet) {
        QTabWidget* pages = Console().PageControlSQL;
        QTest::mouseClick(pages->tabBar(), Qt::LeftButton, {},
                          pages->tabBar()->tabRect(pages->indexOf(sheet)).center());
        QApplication::processEvents();
        ASSERT_EQ(pages->currentWidget(), sheet);
    }
    // Text typed into a console editor, key by key after a click into it.
    void TypeInto(QsciScintilla& editor, const QString& text) {
        ClickWidget(editor.viewport());
        editor.selectAll();
        QTest::keyClick(editor.viewport(), Qt::Key_Delete);
        QTest::keyClicks(editor.viewport(), text);
        QApplication::processEvents();
    }
};

// A database closed or another opened, after the question about the work in the shared transaction
// when there is some: what the console's editors hold stays there, whatever that answer.
TEST_F(ConsoleTypedText, ClosingOrChangingTheDatabaseKeepsTheEditorsText) {
    for (const Route route : {Route::Disconnect, Route::AnotherDatabase}) {
        for (const bool pending : {false, true}) {
            const std::string cell = std::string(RouteName(route)) + (pending ? ", work pending" : ", nothing pending");
            SCOPED_TRACE(cell);
            StartOnObjects();
            ShowTab("");
            ShowSheet(Console().TabSheetConsulta);
            if (pending) {
                TypeInto(*Console().SynEditSQL, "insert into SIMPLES values (78, 'Bia')");
                ClickWidget(Console().btnExecutar);
                ASSERT_TRUE(FDm.AlteracoesPendentes()) << FPrompter.texts().join(" | ").toStdString();
            }
            TypeInto(*Console().SynEditSQL, kTypedQuery);
            ShowSheet(Console().TabSheetRoteiro);
            TypeInto(*Console().SynEditDDL, kTypedScript);
            FPrompter.messages.clear();
            FPrompter.answers = Before(route);
            if (pending) FPrompter.answers.push_back(Prompter::No);  // the transaction rolled back
            WorkForm console;
            console.place = Place::Console;
            Take(route, console, *Find("tabSQLInterativa"));
            EXPECT_TRUE(FPrompter.answers.empty()) << cell << ": " << FPrompter.texts().join(" | ").toStdString();
            EXPECT_EQ(FDm.PxoDatabase.Connected(), route == Route::AnotherDatabase) << cell;
            EXPECT_EQ(Console().SynEditSQL->text(), kTypedQuery) << cell;
            EXPECT_EQ(Console().SynEditDDL->text(), kTypedScript) << cell;
        }
    }
}

// The window closing asks about what the console's editors hold typed and not run, the query's
// question first: "Não" keeps the window open with both texts, "Sim" to both lets it close. Text that
// ran, or that the console put there, goes without a word.
TEST_F(ConsoleTypedText, ClosingTheWindowAsksAboutTheTypedQueryAndScript) {
    const QString query = QString::fromUtf8("Descartar a consulta digitada no editor?");
    const QString script = QString::fromUtf8("Descartar o roteiro digitado no editor?");
    const struct {
        std::deque<Prompter::Button> answers;
        QStringList asked;
        bool closes;
    } cases[] = {
        {{Prompter::No}, {query}, false},
        {{Prompter::Yes, Prompter::No}, {query, script}, false},
        {{Prompter::Yes, Prompter::Yes}, {query, script}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.asked.join(" / ").toStdString() + (c.closes ? ", closed" : ", kept"));
        if (!OnObjects()) StartOnObjects();
        ShowTab("");
        ShowSheet(Console().TabSheetConsulta);
        TypeInto(*Console().SynEditSQL, kTypedQuery);
        ShowSheet(Console().TabSheetRoteiro);
        TypeInto(*Console().SynEditDDL, kTypedScript);
        FPrompter.messages.clear();
        FPrompter.answers = c.answers;
        CloseByTheSystem(Window());
        EXPECT_EQ(FPrompter.texts(), c.asked);
        EXPECT_TRUE(FPrompter.answers.empty());
        EXPECT_EQ(Window().isVisible(), !c.closes);
        if (c.closes) continue;
        EXPECT_EQ(Console().SynEditSQL->text(), kTypedQuery);
        EXPECT_EQ(Console().SynEditDDL->text(), kTypedScript);
    }

    StartOnObjects();
    ShowTab("");
    ShowSheet(Console().TabSheetConsulta);
    TypeInto(*Console().SynEditSQL, "select * from SIMPLES");
    ClickWidget(Console().btnExecutar);
    FPrompter.messages.clear();
    CloseByTheSystem(Window());
    EXPECT_EQ(FPrompter.texts(), QStringList());
    EXPECT_FALSE(Window().isVisible());
}

// "Copiar DDL para Editor Script" of every editor's DDL page: into an empty script editor, or over a
// script handed over before and left as it was, it goes without a word; over a script the user typed
// it asks first, "Não" keeping the script and the editor in front, "Sim" replacing it.
TEST_F(ConsoleTypedText, ADDLHandedOverReplacesATypedScriptOnlyWhenTheUserSaysSo) {
    struct Source {
        const char* suffix;
        const char* object;
        std::function<TDDLPage*(ConsoleTypedText&)> dock;  // the editor docked on the object, its DDL page shown
    };
    const auto objectEditor = [](auto* kind, const char* suffix, const char* object) {
        using Editor = std::remove_pointer_t<decltype(kind)>;
        return Source{suffix, object, [suffix, object](ConsoleTypedText& t) -> TDDLPage* {
                          Editor* editor = t.Docked<Editor>(suffix, object);
                          if (!editor) return nullptr;
                          QTabBar* bar = editor->PageControl->tabBar();
                          QTest::mouseClick(bar, Qt::LeftButton, {},
                                            bar->tabRect(editor->PageControl->indexOf(editor->tabDDL)).center());
                          QApplication::processEvents();
                          return editor->tabDDL;
                      }};
    };
    const Source sources[] = {
        objectEditor(static_cast<TfGeradores*>(nullptr), "Geradores", "G_PEDIDO"),
        objectEditor(static_cast<TfExcecoes*>(nullptr), "Excecoes", "E_SALDO"),
        objectEditor(static_cast<TfDominios*>(nullptr), "Dominios", "D_SIGLA"),
        objectEditor(static_cast<TfPapeis*>(nullptr), "Papeis", "R_VENDAS"),
        objectEditor(static_cast<TfProcedimentos*>(nullptr), "Procedimentos", "SO_SAIDA"),
        objectEditor(static_cast<TfGatilhos*>(nullptr), "Gatilhos", "TR_PEDIDO_BU"),
        objectEditor(static_cast<TfVisoes*>(nullptr), "Visoes", "V_PEDIDO_TOTAL"),
        objectEditor(static_cast<TfFuncoes*>(nullptr), "Funcoes", "TRIMMED"),
        {"Tabelas", "SIMPLES",
         [](ConsoleTypedText& t) -> TDDLPage* {
             TfTabelas* editor = t.Docked<TfTabelas>("Tabelas", "SIMPLES");
             if (!editor) return nullptr;
             QTabBar* bar = editor->PageControlPropriedades->tabBar();
             QTest::mouseClick(bar, Qt::LeftButton, {},
                               bar->tabRect(editor->PageControlPropriedades->indexOf(editor->tabDDL)).center());
             QApplication::processEvents();
             return editor->tabDDL;
         }},
    };
    enum class Script { Empty, HandedOver, Typed };
    const struct {
        const char* name;
        Script before;
        std::deque<Prompter::Button> answers;  // to the question, when it comes
        bool replaced;
    } states[] = {
        {"empty", Script::Empty, {}, true},
        {"handed over before", Script::HandedOver, {}, true},
        {"typed, kept", Script::Typed, {Prompter::No}, false},
        {"typed, replaced", Script::Typed, {Prompter::Yes}, true},
    };
    StartOnObjects();
    for (const Source& source : sources) {
        for (const auto& state : states) {
            const std::string cell = std::string(source.suffix) + ", " + state.name;
            SCOPED_TRACE(cell);
            ShowTab("");
            ShowSheet(Console().TabSheetRoteiro);
            if (state.before == Script::Empty) TypeInto(*Console().SynEditDDL, "");
            if (state.before == Script::Typed) TypeInto(*Console().SynEditDDL, kTypedScript);
            TDDLPage* page = source.dock(*this);
            ASSERT_TRUE(page) << cell;
            const QString ddl = page->RichEdit->toPlainText();
            ASSERT_FALSE(ddl.isEmpty()) << cell;
            if (state.before == Script::HandedOver) {
                ClickWidget(page->btnEditorScript);
                ASSERT_EQ(Console().SynEditDDL->text(), ddl) << cell;
                ShowTab(source.suffix);
            }
            FPrompter.messages.clear();
            FPrompter.answers = state.answers;
            ClickWidget(page->btnEditorScript);
            EXPECT_EQ(FPrompter.texts(), state.before == Script::Typed ? QStringList{kReplaceQuestion} : QStringList())
                << cell;
            EXPECT_TRUE(FPrompter.answers.empty()) << cell;
            EXPECT_EQ(Console().SynEditDDL->text(), state.replaced ? ddl : kTypedScript) << cell;
            EXPECT_EQ(Tabs()->currentWidget(),
                      Find(state.replaced ? QString("tabSQLInterativa") : "tab" + QString(source.suffix)))
                << cell;
        }
    }
}

}  // namespace
