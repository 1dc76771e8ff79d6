// Names are exact, through the real windows: a database holding, for every object kind, an object
// of every shape of name (upper case, lower case beside its upper-case twin, a leading blank, a
// double quote inside, accents beside their twin, Cyrillic, a keyword, a reserved word, the longest
// name the server takes), and every route a user takes to an object (the tree with its DDL pane,
// "Administrar" by the button, the menu, a double click, Enter and a click, with the kind's editor
// docked on another object or creating one; "Excluir"; "Testar"; "Conceder Privilégios"; the name
// box; every box that names another object). In every cell the object acted on, shown, granted or
// dropped is exactly the one chosen, as the server tells, and every message names it as it is
// written. Where the full cross product would be slow, each route takes every shape and every kind
// (the kind turns with the shape), not every triple.
#include <gtest/gtest.h>

#include <Qsci/qsciscintilla.h>

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QMap>
#include <QMenu>
#include <QPushButton>
#include <QStyleOptionComboBox>
#include <QTest>
#include <QToolBar>
#include <functional>

#include "GrantForms.h"
#include "MainWindowFixture.h"
#include "ModalRunner.h"
#include "NameShapes.h"
#include "PxoSQLLiterals.h"
#include "PxoUtils.h"
#include "bsComboBox.h"
#include "bsEdit.h"
#include "bsGrid.h"
#include "uCriaTabela.h"
#include "uDominios.h"
#include "uEditaSynEdit.h"
#include "uExcecoes.h"
#include "uFuncoes.h"
#include "uGatilhos.h"
#include "uGeradores.h"
#include "uGrants.h"
#include "uPapeis.h"
#include "uProcedimentos.h"
#include "uTabelas.h"
#include "uTabelasSistema.h"
#include "uVisoes.h"

namespace {

// ---- the lists ----

using namespace nameshapes;

// One object kind of the main window: its names and how the server keeps them.
struct Kind {
    TMetadataKind kind;
    const char* suffix;
    const char* prefix;
    const char* keyword;
    const char* reserved;
    const char* catalog;  // "rdb$generators rdb$generator_name"
    TEditorMaker make;
    // The statements that make an object of the name, and those that fill it once they are committed.
    std::function<QStringList(const QString& name)> create;
    std::function<QStringList(const QString& name)> fill = [](const QString&) { return QStringList(); };

    QString Name(Shape shape) const { return NameOf(shape, prefix, keyword, reserved); }
    QStringList Names() const {
        QStringList names;
        for (const auto& s : kShapes) names << Name(s.shape);
        return names;
    }
    QString Suffix() const { return suffix; }
    bool Template() const { return kind != TMetadataKind::Tabelas; }
};

QString Literal(const QString& text) {
    return QuotedLiteral(text);
}

// clang-format off
const Kind kKinds[] = {
    {TMetadataKind::Tabelas, "Tabelas", "t", "COMMENT", "ORDER", "rdb$relations rdb$relation_name",
     [](TfdmPxo& dm) { return new TfTabelas(dm); },
     [](const QString& n) { return QStringList{"create table " + Written(n) + " (ID integer not null primary key, MARCA varchar(40))"}; },
     [](const QString& n) { return QStringList{"insert into " + Written(n) + " values (1, " + Literal(n) + ")"}; }},
    {TMetadataKind::Visoes, "Visoes", "v", "TYPE", "SELECT", "rdb$relations rdb$relation_name",
     [](TfdmPxo& dm) { return new TfVisoes(dm); },
     [](const QString& n) { return QStringList{"create view " + Written(n) + " (MARCA) as select cast(" + Literal(n) + " as varchar(40)) from rdb$database"}; }},
    {TMetadataKind::Procedimentos, "Procedimentos", "p", "KEY", "VALUE", "rdb$procedures rdb$procedure_name",
     [](TfdmPxo& dm) { return new TfProcedimentos(dm); },
     [](const QString& n) { return QStringList{"create procedure " + Written(n) + " returns (MARCA varchar(40)) as begin MARCA = " + Literal(n) + "; suspend; end"}; }},
    {TMetadataKind::Geradores, "Geradores", "g", "COMMENT", "ORDER", "rdb$generators rdb$generator_name",
     [](TfdmPxo& dm) { return new TfGeradores(dm); },
     [](const QString& n) { return QStringList{"create sequence " + Written(n)}; }},
    {TMetadataKind::Gatilhos, "Gatilhos", "tr", "COMMENT", "ORDER", "rdb$triggers rdb$trigger_name",
     [](TfdmPxo& dm) { return new TfGatilhos(dm); },
     [](const QString& n) { return QStringList{"create trigger " + Written(n) + " for ALVO before insert as begin end"}; }},
    {TMetadataKind::Excecoes, "Excecoes", "e", "COMMENT", "ORDER", "rdb$exceptions rdb$exception_name",
     [](TfdmPxo& dm) { return new TfExcecoes(dm); },
     [](const QString& n) { return QStringList{"create exception " + Written(n) + " " + Literal(n)}; }},
    {TMetadataKind::Funcoes, "Funcoes", "f", "COMMENT", "ORDER", "rdb$functions rdb$function_name",
     [](TfdmPxo& dm) { return new TfFuncoes(dm); },
     [](const QString& n) { return QStringList{"declare external function " + Written(n) + " integer returns integer by value entry_point 'fn' module_name 'quarvel_udf'"}; }},
    {TMetadataKind::Dominios, "Dominios", "d", "COMMENT", "ORDER", "rdb$fields rdb$field_name",
     [](TfdmPxo& dm) { return new TfDominios(dm); },
     [](const QString& n) { return QStringList{"create domain " + Written(n) + " as integer"}; }},
    {TMetadataKind::Papeis, "Papeis", "r", "COMMENT", "ORDER", "rdb$roles rdb$role_name",
     [](TfdmPxo& dm) { return new TfPapeis(dm); },
     [](const QString& n) { return QStringList{"create role " + Written(n)}; }},
};
// clang-format on
constexpr int kKindCount = static_cast<int>(std::size(kKinds));

const Kind& KindOf(TMetadataKind kind) {
    for (const Kind& k : kKinds)
        if (k.kind == kind) return k;
    throw std::logic_error("no such kind");
}

// The object another one of the same kind is shown before: its twin when it has one, so an object
// found in any letter case or without its leading blank shows as the wrong one.
Shape OtherOf(Shape shape) {
    switch (shape) {
        case Shape::Lower:
        case Shape::LeadingBlank:
            return Shape::Twin;
        case Shape::Twin:
            return Shape::Lower;
        case Shape::Accents:
            return Shape::AccentsTwin;
        case Shape::AccentsTwin:
            return Shape::Accents;
        case Shape::Upper:
            return Shape::Lower;
        default:
            return Shape::Upper;
    }
}

// The two objects of the function case: F_A an external function, F_C a function of the
// server's own language, whose arguments the external functions' detail does not read.
const QStringList kFunctionCase = {
    "declare external function F_A integer returns integer by value entry_point 'fn' module_name 'quarvel_udf'",
    "create function F_C (A integer) returns integer as begin return A; end"};

// A package holding routines named as standalone ones: a packaged routine is its package's, never the
// standalone one of that name.
const QStringList kPackagedNamesakes = {
    "create package PK_NOMES as begin procedure P_ALTO (PACOTE integer) returns (DO_PACOTE integer);"
    " function F_A (PACOTE integer, OUTRO integer) returns integer; end",
    "create package body PK_NOMES as begin"
    " procedure P_ALTO (PACOTE integer) returns (DO_PACOTE integer) as begin DO_PACOTE = PACOTE; suspend; end"
    " function F_A (PACOTE integer, OUTRO integer) returns integer as begin return PACOTE; end end"};

// The database of every kind and shape, built once per program and copied for each test.
QString NamesDatabase() {
    static QTemporaryDir folder;
    static const QString path = [] {
        fbtest::OpenToTheServer(folder.path());
        const QString built = folder.filePath("names.fdb");
        fbtest::CopyScriptedDatabase({}, built);
        fbtest::Attachment a = fbtest::Attach(built);
        QStringList schema{"create table ALVO (ID integer)"};
        QStringList rows;
        for (const Kind& k : kKinds)
            for (const QString& name : k.Names()) {
                schema << k.create(name);
                rows << k.fill(name);
            }
        schema << kFunctionCase << kPackagedNamesakes;
        for (const QString& sql : schema) fbtest::ExecSQL(*a.tr, sql);
        a.tr->Commit();
        for (const QString& sql : rows) fbtest::ExecSQL(*a.tr, sql);
        a.tr->Commit();
        a.db->Close();
        return built;
    }();
    return path;
}

// The routes to an object of the tree: how the user moves the kind's editor, and in what state the
// editor is as the user does.
enum class Way { Button, Menu, DoubleClick, Enter, Click };
enum class Before { Docked, Creating };

const struct {
    Way way;
    const char* label;
} kWays[] = {{Way::Button, "Administrar"},
             {Way::Menu, "Metadados | Administrar"},
             {Way::DoubleClick, "double click"},
             {Way::Enter, "Enter"},
             {Way::Click, "click"}};

class NameMatrix : public MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        for (const Kind& k : kKinds) FEditors.Register(k.kind, k.make);
        FEditors.Register(TMetadataKind::TabelasSistema, [](TfdmPxo& dm) { return new TfTabelasSistema(dm); });
        fbtest::OpenToTheServer(Root());
        FDatabasePath = QDir(Root()).filePath("names.fdb");
        ASSERT_TRUE(QFile::copy(NamesDatabase(), FDatabasePath));
        QFile::setPermissions(FDatabasePath, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadOther |
                                                 QFileDevice::WriteOther);
        RegisterServer("Local", "");
        RegisterDatabase("Nomes", "Local", FDatabasePath);
        for (const Kind& k : kKinds) SetCfg("Guia " + Section(k.kind), "Visualizar DDL", "N");
        Start();
        DoubleClick("Nomes");
        ASSERT_TRUE(FDm.PxoDatabase.Connected()) << FPrompter.texts().join(" | ").toStdString();
        for (int i = 0; i < Tabs()->count(); ++i) Tabs()->setTabVisible(i, true);
    }

    static QString Section(TMetadataKind kind) { return ObjectKind(kind).section; }

    // ---- what the server holds ----
    // "from <the kind's catalog> where <its name column>": a packaged routine is no object of the kind.
    static QString Rows(const Kind& k) {
        const QStringList catalog = QString(k.catalog).split(' ');
        const bool routines = k.kind == TMetadataKind::Procedimentos || k.kind == TMetadataKind::Funcoes;
        return " from " + catalog[0] + " where " + (routines ? "rdb$package_name is null and " : "") + catalog[1];
    }
    bool Exists(const Kind& k, const QString& name) {
        return Observed("select count(*)" + Rows(k) + " = " + Literal(name)) != "0";
    }
    // Every object of the kind but those gone is still there, and those are gone.
    void ExpectAllBut(const Kind& k, const QStringList& gone) {
        const auto count = [&](const QStringList& names) {
            if (names.isEmpty()) return QString("0");
            QStringList literals;
            for (const QString& name : names) literals << Literal(name);
            return Observed("select count(*)" + Rows(k) + " in (" + literals.join(", ") + ")");
        };
        QStringList kept = k.Names();
        for (const QString& name : gone) kept.removeAll(name);
        EXPECT_EQ(count(kept), QString::number(kept.size())) << "kept: " << kept.join(" | ").toStdString();
        EXPECT_EQ(count(gone), "0") << "gone: " << gone.join(" | ").toStdString();
    }

    // ---- real events on the shown window ----
    QTreeWidgetItem* Node(const Kind& k, const QString& name) {
        QTreeWidget* tree = Tree(k.suffix);
        for (int i = 0; i < tree->topLevelItemCount(); ++i)
            if (tree->topLevelItem(i)->text(0) == name) return tree->topLevelItem(i);
        ADD_FAILURE() << "the tree lists no [" << name.toStdString() << "]";
        return nullptr;
    }
    // The node made current and selected with the keyboard, which moves no editor.
    void KeySelect(const Kind& k, const QString& name) {
        QTreeWidgetItem* node = Node(k, name);
        if (!node) return;
        QTreeWidget* tree = Tree(k.suffix);
        tree->setFocus();
        QTest::keyClick(tree, Qt::Key_Home);
        for (int i = tree->indexOfTopLevelItem(node); i > 0; --i) QTest::keyClick(tree, Qt::Key_Down);
        ASSERT_EQ(tree->currentItem(), node);
    }
    QPoint At(const Kind& k, const QString& name) {
        QTreeWidget* tree = Tree(k.suffix);
        QTreeWidgetItem* node = Node(k, name);
        QApplication::processEvents();  // a tab just shown lays its tree out
        tree->doItemsLayout();
        tree->scrollToItem(node);
        const QPoint p = tree->visualItemRect(node).center();
        return p;
    }
    void ClickNode(const Kind& k, const QString& name) {
        QTest::mouseClick(Tree(k.suffix)->viewport(), Qt::LeftButton, {}, At(k, name));
        QApplication::processEvents();
        EXPECT_EQ(Tree(k.suffix)->currentItem(), Node(k, name));
    }
    // As the system delivers a double click: press, release, double click, release.
    void DoubleClickNode(const Kind& k, const QString& name) {
        QWidget* viewport = Tree(k.suffix)->viewport();
        const QPoint at = At(k, name);
        QTest::mouseClick(viewport, Qt::LeftButton, {}, at);
        QTest::mouseDClick(viewport, Qt::LeftButton, {}, at);
        QTest::mouseRelease(viewport, Qt::LeftButton, {}, at);
        QApplication::processEvents();
        EXPECT_EQ(Tree(k.suffix)->currentItem(), Node(k, name));
    }
    // A tool bar's button, clicked with the mouse.
    void ClickTool(QAction* action) {
        ASSERT_TRUE(action);
        QWidget* button = nullptr;
        for (QObject* o : action->associatedObjects())
            if (auto* bar = qobject_cast<QToolBar*>(o)) button = bar->widgetForAction(action);
        ASSERT_TRUE(button && button->isVisible() && button->isEnabled()) << action->objectName().toStdString();
        QTest::mouseClick(button, Qt::LeftButton);
        QApplication::processEvents();
    }
    // A menu item, opened and clicked with the mouse.
    void ClickMenuItem(QAction* action) {
        QMenu* menu = nullptr;
        for (QObject* o : action->associatedObjects())
            if (auto* m = qobject_cast<QMenu*>(o)) menu = m;
        ASSERT_TRUE(menu) << action->objectName().toStdString();
        menu->popup(Window().mapToGlobal(QPoint(40, 40)));
        QApplication::processEvents();
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(action).center());
        QApplication::processEvents();
    }
    void ClickButton(QAbstractButton* button) {
        ASSERT_TRUE(button && button->isVisible() && button->isEnabled());
        QTest::mouseClick(button, Qt::LeftButton);
        QApplication::processEvents();
    }

    // Asks for the object by the way, from the kind's tab.
    void Ask(const Kind& k, const QString& name, Way way) {
        Show(k.suffix);
        switch (way) {
            case Way::Button:
                KeySelect(k, name);
                ClickButton(Find<QPushButton>("btnAdministrar" + k.Suffix()));
                break;
            case Way::Menu:
                KeySelect(k, name);
                ClickMenuItem(Action("mnuAdministrar" + k.Suffix()));
                break;
            case Way::DoubleClick:
                DoubleClickNode(k, name);
                break;
            case Way::Enter:
                KeySelect(k, name);
                QTest::keyClick(Tree(k.suffix), Qt::Key_Return);
                QApplication::processEvents();
                break;
            case Way::Click:
                ClickNode(k, name);
                break;
        }
    }

    TfFormPadrao* Docked(const Kind& k) {
        return Find(QString("pnl") + k.suffix)->findChild<TfFormPadrao*>("f" + k.Suffix(), Qt::FindDirectChildrenOnly);
    }
    TObjectEditorForm* TemplateEditor(const Kind& k) { return qobject_cast<TObjectEditorForm*>(Docked(k)); }
    TfTabelas* TableEditor() { return qobject_cast<TfTabelas*>(Docked(kKinds[0])); }

    // The kind's editor docked and showing the other object, or creating one.
    void Prepare(const Kind& k, const QString& other, Before before) {
        Ask(k, other, Way::DoubleClick);
        ASSERT_TRUE(Docked(k));
        if (before == Before::Docked) return;
        if (TObjectEditorForm* editor = TemplateEditor(k)) {
            ClickTool(editor->btnCriar);
            Type(*editor, "edNome", "NOVO");
        } else {
            ClickTool(TableEditor()->btnCriar);
            ASSERT_TRUE(TableEditor()->fCriaTabela);
            Type(*TableEditor()->fCriaTabela, "edTabela", "NOVA");
        }
    }

    // The editor shows exactly that object.
    void ExpectShown(const Kind& k, const QString& name) {
        if (TObjectEditorForm* editor = TemplateEditor(k)) {
            EXPECT_EQ(editor->operacao, TOperacao::Browse);
            EXPECT_EQ(editor->edNome->text(), Written(name));
            ASSERT_TRUE(editor->PxoQuery.Active());
            EXPECT_EQ("[" + CatalogText(editor->PxoQuery.Fields()[0]->AsString()) + "]", "[" + name + "]");
            return;
        }
        TfTabelas* tables = TableEditor();
        ASSERT_TRUE(tables);
        EXPECT_EQ("[" + tables->pubMetadado + "]", "[" + name + "]");
        EXPECT_EQ("[" + tables->cbTabelas->currentText() + "]", "[" + name + "]");
        ClickButton(tables->btnAbrir);  // its rows, as the server gives them
        ASSERT_TRUE(tables->PxoDataSet.Active());
        EXPECT_EQ("[" + tables->PxoDataSet.FieldByName("MARCA")->AsString() + "]", "[" + name + "]");
    }
    // A name as the catalog's fixed-length column holds it, its padding off.
    static QString CatalogText(QString text) {
        while (text.endsWith(' ')) text.chop(1);
        return text;
    }

    // Picks the item shown so from the combo's list: the list opened from the keyboard (F4), the item
    // clicked with the mouse.
    void PickItem(QComboBox& box, const QString& shown) {
        const int index = box.findText(shown, Qt::MatchExactly | Qt::MatchCaseSensitive);
        ASSERT_GE(index, 0) << box.objectName().toStdString() << " lists no " << shown.toStdString();
        box.setFocus(Qt::TabFocusReason);
        QTest::keyClick(box.isEditable() ? static_cast<QWidget*>(box.lineEdit()) : &box, Qt::Key_F4);
        QApplication::processEvents();
        QAbstractItemView* view = box.view();
        ASSERT_TRUE(view->isVisible()) << box.objectName().toStdString();
        const QModelIndex item = view->model()->index(index, box.modelColumn());
        view->scrollTo(item);
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(item).center());
        QApplication::processEvents();
        ASSERT_EQ(box.currentText(), shown);
    }
    // Confirmar, as often as the kind's create takes: a two-pass kind's first one writes its script,
    // which the code editor gives back as it came.
    void ConfirmCreate(TObjectEditorForm& editor) {
        ClickButton(editor.btnConfirmar);
        if (editor.operacao == TOperacao::ScriptWaiting) ClickButton(editor.btnConfirmar);
    }
    // What a kind's create needs beside its name, typed as a user types it.
    void FillKind(TObjectEditorForm& editor) {
        switch (editor.Kind().kind) {
            case TMetadataKind::Excecoes:
                Type(editor, "edMensagem", "mensagem");
                break;
            case TMetadataKind::Dominios:
                Type(editor, "edTipoDado", "INTEGER");
                break;
            case TMetadataKind::Visoes:
                Type(editor, "MemoSQL", "select 1 as UM from rdb$database");
                break;
            case TMetadataKind::Gatilhos:
                Type(editor, "edTabela", "ALVO");
                break;
            case TMetadataKind::Funcoes:
                Type(editor, "edEntryPoint", "fn");
                Type(editor, "edModuleName", "quarvel_udf");
                Type(editor, "edTipoDado", "INTEGER");
                Type(editor, "edTipoParametro", QString::fromUtf8("SAÍDA"));
                Click(editor, "btnAdicionar");
                break;
            default:
                break;
        }
    }
    // The kind's editor docked, creating: its name box typed as given, the rest filled, confirmed.
    TObjectEditorForm* Create(const Kind& k, const QString& typed) {
        Show(k.suffix);
        if (!TemplateEditor(k)) Ask(k, k.Name(Shape::Upper), Way::DoubleClick);
        TObjectEditorForm* editor = TemplateEditor(k);
        if (!editor) return nullptr;
        ClickTool(editor->btnCriar);
        Type(*editor, "edNome", typed);
        FillKind(*editor);
        ConfirmCreate(*editor);
        return editor;
    }
    int Counted(const Kind& k) { return Observed("select count(*)" + Rows(k) + " is not null").toInt(); }
    // The privilege editor shown by the step and handed to work, then closed.
    void InGrants(const std::function<void()>& step, const std::function<void(TfGrants&)>& work) {
        int shown = 0;
        const ScopedModalRunner runner([&](QDialog& dialog) {
            auto& grants = dynamic_cast<TfGrants&>(dialog);
            ++shown;
            grants.show();
            QApplication::processEvents();
            work(grants);
            grants.close();
        });
        step();
        EXPECT_EQ(shown, 1);
    }
    QString Granted(const QString& grantee, const QString& object) {
        return Observed("select list(trim(rdb$privilege), ',') from rdb$user_privileges where rdb$user = " +
                        Literal(grantee) + " and rdb$relation_name = " + Literal(object));
    }

    const ScopedCodeEditorRunner FCodeEditor{[](TfEditaSynEdit&) {}};  // the script as it came
    const ScopedGrantsOpener FGrantsOpener{FOpener};
    const TGrantsOpener FOpener = ShowGrants;
};

}  // namespace

// The tree with the kind's DDL pane shown: a click on an object shows its DDL, and only its.
TEST_F(NameMatrix, TheTreesDDLPaneShowsTheObjectChosen) {
    for (int s = 0; s < kShapeCount; ++s)
        for (int turn = 0; turn < 2; ++turn) {
            const Kind& k = kKinds[(s + turn * kShapeCount) % kKindCount];
            const QString name = k.Name(kShapes[s].shape);
            SCOPED_TRACE(std::string(k.suffix) + ", " + kShapes[s].label + ": [" + name.toStdString() + "]");
            SetCfg("Guia " + Section(k.kind), "Visualizar DDL", "S");
            Show(k.suffix);
            ClickNode(k, name);
            const QString pane = SynEdit(k.suffix)->text();
            EXPECT_TRUE(pane.contains(Written(name))) << pane.toStdString();
            for (const QString& another : k.Names())
                if (!Written(name).contains(Written(another))) {
                    EXPECT_FALSE(pane.contains(Written(another))) << another.toStdString() << "\n"
                                                                  << pane.toStdString();
                }
            SetCfg("Guia " + Section(k.kind), "Visualizar DDL", "N");
        }
    EXPECT_TRUE(FPrompter.texts().isEmpty()) << FPrompter.texts().join(" | ").toStdString();
}

// "Administrar" by each way, with the kind's editor docked on another object and with one creating
// an object (given up when asked): the editor shows exactly the object chosen.
TEST_F(NameMatrix, EveryWayToAnObjectShowsTheObjectChosen) {
    int cell = 0;
    for (const auto& w : kWays)
        for (const Before before : {Before::Docked, Before::Creating})
            for (int s = 0; s < kShapeCount; ++s, ++cell) {
                const Kind& k = kKinds[cell % kKindCount];
                const Shape shape = kShapes[s].shape;
                const QString name = k.Name(shape);
                SCOPED_TRACE(std::string(k.suffix) + ", " + w.label +
                             (before == Before::Docked ? ", docked" : ", creating") + ", " + kShapes[s].label + ": [" +
                             name.toStdString() + "]");
                ASSERT_NO_FATAL_FAILURE(Prepare(k, k.Name(OtherOf(shape)), before));
                FPrompter.messages.clear();
                FPrompter.answers = {Prompter::Yes, Prompter::Yes};
                Ask(k, name, w.way);
                FPrompter.answers.clear();
                ExpectShown(k, name);
            }
}

// The function case: the editor on F_A, moved by "Administrar" to F_C (whose detail the
// external functions' read does not give), shows F_C, and "Excluir" drops F_C.
TEST_F(NameMatrix, AFunctionWithoutDetailIsShownAndDroppedItself) {
    const Kind& k = KindOf(TMetadataKind::Funcoes);
    Show(k.suffix);
    DoubleClickNode(k, "F_A");
    Ask(k, "F_C", Way::Button);
    TObjectEditorForm* editor = TemplateEditor(k);
    ASSERT_TRUE(editor);
    EXPECT_EQ(editor->edNome->text(), "F_C");
    FPrompter.messages.clear();
    FPrompter.answers = {Prompter::Yes};
    ClickTool(editor->btnExcluir);
    EXPECT_EQ(FPrompter.texts(), QStringList{QString::fromUtf8("Eliminar a função F_C?")});
    EXPECT_FALSE(Exists(k, "F_C"));
    EXPECT_TRUE(Exists(k, "F_A"));
}

// A package holding a procedure and a function named as standalone ones: the standalone routine's
// editor shows its own parameters and arguments only, by every way to it, and its DDL pane its own
// declaration; "Excluir" drops it and leaves the packaged one.
TEST_F(NameMatrix, APackagedNamesakeIsNotTheRoutineChosen) {
    const Kind& procedures = KindOf(TMetadataKind::Procedimentos);
    const Kind& functions = KindOf(TMetadataKind::Funcoes);
    const struct {
        const Kind* kind;
        QString name;
        QList<QStringList> rows;  // the editor's grid: the parameters or the arguments and the return
        QString pane;             // what the DDL pane shows of it
    } cases[] = {
        {&procedures,
         "P_ALTO",
         {{"MARCA", "VARCHAR(40) CHARACTER SET UTF8", QString::fromUtf8("Saída")}},
         "RETURNS\n(\n  MARCA VARCHAR(40) CHARACTER SET UTF8\n)\nAS"},
        {&functions,
         "F_A",
         {{"INTEGER", "Entrada"}, {"INTEGER BY VALUE", QString::fromUtf8("Saída")}},
         "DECLARE EXTERNAL FUNCTION F_A\nINTEGER\nRETURNS INTEGER BY VALUE"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        const Kind& k = *c.kind;
        SetCfg("Guia " + Section(k.kind), "Visualizar DDL", "S");
        Show(k.suffix);
        ClickNode(k, c.name);
        const QString pane = SynEdit(k.suffix)->text().remove('\r');
        EXPECT_TRUE(pane.contains(c.pane)) << pane.toStdString();
        for (const char* packaged : {"PACOTE", "OUTRO"}) EXPECT_FALSE(pane.contains(packaged)) << pane.toStdString();
        SetCfg("Guia " + Section(k.kind), "Visualizar DDL", "N");
        for (const auto& w : kWays) {
            SCOPED_TRACE(w.label);
            Prepare(k, k.Name(Shape::Lower), Before::Docked);
            Ask(k, c.name, w.way);
            ExpectShown(k, c.name);
            const auto* grid = TemplateEditor(k)->findChild<TbsGrid*>("Grid");
            ASSERT_TRUE(grid);
            QList<QStringList> rows;
            for (int row = 1; row < grid->RowCount(); ++row) {
                QStringList cells;
                for (int col = 1; col < grid->ColCount(); ++col) cells << grid->Cells(col, row);
                rows << cells;
            }
            EXPECT_EQ(rows, c.rows);
        }
        FPrompter.messages.clear();
        FPrompter.answers = {Prompter::Yes};
        ClickTool(TemplateEditor(k)->btnExcluir);
        EXPECT_FALSE(Exists(k, c.name));
        EXPECT_EQ(Observed("select count(*) from rdb$" +
                           QString(k.kind == TMetadataKind::Funcoes ? "functions" : "procedures") +
                           " where rdb$package_name = 'PK_NOMES'"),
                  "1");
    }
}

// "Excluir" in every kind's editor drops exactly the object shown, named as it is written in the
// question and the outcome, and leaves every other object of the kind, its twin included. Every
// shape is dropped in two kinds, the kind turning with the shape.
TEST_F(NameMatrix, ExcluirDropsExactlyTheObjectShown) {
    QMap<const Kind*, QStringList> gone;
    for (int turn = 0; turn < 2; ++turn)
        for (int s = 0; s < kShapeCount; ++s) {
            const Kind& k = kKinds[(s + turn * kShapeCount) % kKindCount];
            const QString name = k.Name(kShapes[s].shape);
            SCOPED_TRACE(std::string(k.suffix) + ", " + kShapes[s].label + ": [" + name.toStdString() + "]");
            Ask(k, name, Way::DoubleClick);
            FPrompter.messages.clear();
            FPrompter.answers = {Prompter::Yes};
            if (TObjectEditorForm* editor = TemplateEditor(k)) {
                ClickTool(editor->btnExcluir);
                EXPECT_EQ(FPrompter.texts(), QStringList{editor->Kind().dropQuestion + Written(name) + "?"});
                const TObjectKind& kind = ObjectKind(k.kind);
                EXPECT_EQ(editor->Status(), " " + QString::fromUtf8(kind.singular) + " " + Written(name) +
                                                (kind.feminine ? " eliminada!" : " eliminado!"));
            } else {
                ClickTool(TableEditor()->btnEliminar);
                EXPECT_EQ(FPrompter.texts(), QStringList{"Excluir a tabela " + Written(name) + "?"});
            }
            gone[&k] << name;
            ExpectAllBut(k, gone[&k]);
        }
}

// After a commit elsewhere closed an editor's list, "Excluir" still finds the object the editor
// shows: after the privilege editor opened from it granted a right, and after another editor created
// an object while this one was creating one, given up afterwards.
TEST_F(NameMatrix, ExcluirFindsTheObjectShownAfterAnotherStepCommitted) {
    const Kind& roles = KindOf(TMetadataKind::Papeis);
    const QString role = roles.Name(Shape::Lower);
    Ask(roles, role, Way::DoubleClick);
    TObjectEditorForm* editor = TemplateEditor(roles);
    ASSERT_TRUE(editor);
    const ScopedModalRunner runner([&](QDialog& dialog) {
        auto& grants = dynamic_cast<TfGrants&>(dialog);
        grants.show();
        QApplication::processEvents();
        ClickButton(grants.chkSelect);
        ClickButton(grants.btnConfirmarTabela);
        grants.close();
    });
    ClickTool(editor->findChild<QAction*>("btnGrants"));
    EXPECT_EQ(Observed("select count(*) from rdb$user_privileges where rdb$user = " + Literal(role)), "1");
    FPrompter.messages.clear();
    FPrompter.answers = {Prompter::Yes};
    ClickTool(editor->btnExcluir);
    EXPECT_EQ(FPrompter.texts(), QStringList{editor->Kind().dropQuestion + Written(role) + "?"});
    ExpectAllBut(roles, {role});

    const Kind& sequences = KindOf(TMetadataKind::Geradores);
    const QString sequence = sequences.Name(Shape::Twin);
    Ask(sequences, sequence, Way::DoubleClick);
    TObjectEditorForm* sequenceEditor = TemplateEditor(sequences);
    ASSERT_TRUE(sequenceEditor);
    ClickTool(sequenceEditor->btnCriar);
    const Kind& exceptions = KindOf(TMetadataKind::Excecoes);
    Ask(exceptions, exceptions.Name(Shape::Upper), Way::DoubleClick);
    TObjectEditorForm* exceptionEditor = TemplateEditor(exceptions);
    ASSERT_TRUE(exceptionEditor);
    ClickTool(exceptionEditor->btnCriar);
    Type(*exceptionEditor, "edNome", "E_NOVA");
    Type(*exceptionEditor, "edMensagem", "nova");
    ClickButton(exceptionEditor->btnConfirmar);
    ASSERT_TRUE(Exists(exceptions, "E_NOVA"));
    Show(sequences.suffix);
    ClickButton(sequenceEditor->btnCancelar);
    ClickNode(sequences, sequence);
    FPrompter.messages.clear();
    FPrompter.answers = {Prompter::Yes};
    ClickTool(sequenceEditor->btnExcluir);
    EXPECT_EQ(FPrompter.texts(), QStringList{sequenceEditor->Kind().dropQuestion + Written(sequence) + "?"});
    ExpectAllBut(sequences, {sequence});
}

// A name typed into an editor's name box: between double quotes, exactly that name (its case, its
// blanks and its quotes kept), never one holding the quotes; unquoted, in upper case. The object
// made is that name, and the outcome names it as it is written.
TEST_F(NameMatrix, ANameTypedIsThatExactName) {
    QList<const Kind*> kinds;
    for (const Kind& k : kKinds)
        if (k.Template()) kinds << &k;
    struct Typed {
        const Kind* kind;
        QString typed;
        QString name;
    };
    // The sequence first, then every shape, the kind turning with it, quoted and unquoted.
    QList<Typed> cases = {{&KindOf(TMetadataKind::Geradores), "\"seq_pedido\"", "seq_pedido"},
                          {&KindOf(TMetadataKind::Geradores), "seq_pedido", "SEQ_PEDIDO"}};
    for (int s = 0; s < kShapeCount; ++s)
        for (int turn = 0; turn < 2; ++turn) {
            const Kind* k = kinds[(s + turn * kShapeCount) % kinds.size()];
            const QString name = NameOf(kShapes[s].shape, QString("n") + k->prefix, "MESSAGE", "WHERE");
            cases.append({k, Written(name), name});
        }
    const Kind& procedures = KindOf(TMetadataKind::Procedimentos);
    cases.append({&procedures, "np_minusculo", "NP_MINUSCULO"});
    for (const Typed& c : cases) {
        SCOPED_TRACE(std::string(c.kind->suffix) + ": " + c.typed.toStdString());
        FPrompter.messages.clear();
        TObjectEditorForm* editor = Create(*c.kind, c.typed);
        ASSERT_TRUE(editor);
        EXPECT_TRUE(FPrompter.texts().isEmpty()) << FPrompter.texts().join(" | ").toStdString();
        EXPECT_TRUE(Exists(*c.kind, c.name)) << "[" << c.name.toStdString() << "]";
        EXPECT_FALSE(Exists(*c.kind, "\"" + c.name + "\""));
        const TObjectKind& kind = ObjectKind(c.kind->kind);
        EXPECT_EQ(editor->Status(), " " + QString::fromUtf8(kind.singular) + " " + Written(c.name) +
                                        (kind.feminine ? " criada!" : " criado!"));
        ExpectShown(*c.kind, c.name);
    }
}

// A name the box cannot make exactly is refused, saying why, before anything is sent.
TEST_F(NameMatrix, ANameTheBoxCannotMakeIsRefused) {
    const QString tooLong = "\"ng_" + QString(14, QChar(0xE7)) + "xy\"";  // 32 bytes
    const struct {
        QString typed;
        QString why;
    } cases[] = {
        {"\"ng_aberto", QString::fromUtf8("as aspas duplas não se fecham")},
        {"\"ng_x\"y", QString::fromUtf8("há texto depois das aspas")},
        {"ng\"x", QString::fromUtf8("há aspas duplas num nome sem aspas")},
        {"\"\"", QString::fromUtf8("o nome está vazio")},
        {"\"ng_x \"", QString::fromUtf8("não termina em espaço")},
        {tooLong, "passa de 31 bytes"},
    };
    int turn = 0;
    for (const auto& c : cases) {
        const Kind& k = kKinds[1 + turn++ % (kKindCount - 1)];
        SCOPED_TRACE(std::string(k.suffix) + ": " + c.typed.toStdString());
        const int before = Counted(k);
        FPrompter.messages.clear();
        TObjectEditorForm* editor = Create(k, c.typed);
        ASSERT_TRUE(editor);
        ASSERT_EQ(FPrompter.texts().size(), 1) << FPrompter.texts().join(" | ").toStdString();
        EXPECT_TRUE(FPrompter.texts()[0].contains(c.why)) << FPrompter.texts()[0].toStdString();
        // The text as the box shows it, upper case outside the quotes.
        EXPECT_TRUE(FPrompter.texts()[0].contains(WithCharCase(c.typed, ecIdentifier)))
            << FPrompter.texts()[0].toStdString();
        EXPECT_EQ(Counted(k), before);
        EXPECT_TRUE(editor->Creating());
        ClickButton(editor->btnCancelar);
    }
}

// A procedure or trigger renamed after its script was written creates nothing under the new name:
// the editor says which one the script creates; with the name set back, that one is created and
// named.
TEST_F(NameMatrix, ARenamedScriptCreatesNothingUnderAnotherName) {
    for (const TMetadataKind kind : {TMetadataKind::Procedimentos, TMetadataKind::Gatilhos}) {
        const Kind& k = KindOf(kind);
        SCOPED_TRACE(k.suffix);
        const QString real = k.Suffix().left(1) + "_REAL";
        const QString other = k.Suffix().left(1) + "_OUTRO";
        Show(k.suffix);
        Ask(k, k.Name(Shape::Upper), Way::DoubleClick);
        TObjectEditorForm* editor = TemplateEditor(k);
        ASSERT_TRUE(editor);
        ClickTool(editor->btnCriar);
        Type(*editor, "edNome", real);
        FillKind(*editor);
        ClickButton(editor->btnConfirmar);  // the script is written for the name
        ASSERT_EQ(editor->operacao, TOperacao::ScriptWaiting);
        Type(*editor, "edNome", other);
        FPrompter.messages.clear();
        ClickButton(editor->btnConfirmar);
        ASSERT_EQ(FPrompter.texts().size(), 1);
        EXPECT_TRUE(FPrompter.texts()[0].contains(real + ", não " + other)) << FPrompter.texts()[0].toStdString();
        EXPECT_FALSE(Exists(k, real));
        EXPECT_FALSE(Exists(k, other));
        EXPECT_EQ(editor->operacao, TOperacao::ScriptWaiting);

        Type(*editor, "edNome", real);
        FPrompter.messages.clear();
        ClickButton(editor->btnConfirmar);
        EXPECT_TRUE(FPrompter.texts().isEmpty()) << FPrompter.texts().join(" | ").toStdString();
        EXPECT_TRUE(Exists(k, real));
        EXPECT_FALSE(Exists(k, other));
        EXPECT_EQ(editor->Status(), " " + QString::fromUtf8(ObjectKind(kind).singular) + " " + real + " criado!");
    }
}

// The boxes that name another object: the trigger and view editors' table box, typed or picked, and
// the create-table form's foreign-key table and column boxes. The object made uses exactly the table
// named, never its twin, whatever its shape.
TEST_F(NameMatrix, ABoxNamingATableNamesExactlyThatTable) {
    const Kind& tables = KindOf(TMetadataKind::Tabelas);
    const Kind& triggers = KindOf(TMetadataKind::Gatilhos);
    const Kind& views = KindOf(TMetadataKind::Visoes);
    for (int s = 0; s < kShapeCount; ++s) {
        const QString table = tables.Name(kShapes[s].shape);
        const QString n = QString::number(s);
        SCOPED_TRACE(std::string(kShapes[s].label) + ": [" + table.toStdString() + "]");

        // The trigger editor's table box, typed (the case) or picked from its list.
        Show(triggers.suffix);
        if (!TemplateEditor(triggers)) Ask(triggers, triggers.Name(Shape::Upper), Way::DoubleClick);
        TObjectEditorForm* trigger = TemplateEditor(triggers);
        ASSERT_TRUE(trigger);
        ClickTool(trigger->btnCriar);
        Type(*trigger, "edNome", "TR_MESA_" + n);
        auto* tableBox = Find<QComboBox>(*trigger, "edTabela");
        if (s % 2 == 0)
            Type(*trigger, "edTabela", Written(table));
        else
            PickItem(*tableBox, Written(table));
        EXPECT_EQ(tableBox->currentText(), Written(table));  // as the box is left, no twin swapped in
        ConfirmCreate(*trigger);
        EXPECT_EQ(Observed("select rdb$relation_name from rdb$triggers where rdb$trigger_name = 'TR_MESA_" + n + "'"),
                  table);

        // The view editor's table box and Enter in it: the select of exactly that table.
        Show(views.suffix);
        if (!TemplateEditor(views)) Ask(views, views.Name(Shape::Upper), Way::DoubleClick);
        auto* view = qobject_cast<TfVisoes*>(TemplateEditor(views));
        ASSERT_TRUE(view);
        ClickTool(view->btnCriar);
        Type(*view, "edNome", "V_MESA_" + n);
        Type(*view, "edTabela", Written(table));
        EXPECT_EQ(view->edTabela->currentText(), Written(table));
        view->edTabela->setFocus(Qt::TabFocusReason);
        QTest::keyClick(view->edTabela, Qt::Key_Return);
        EXPECT_TRUE(view->MemoSQL->text().contains(Written(table))) << view->MemoSQL->text().toStdString();
        ConfirmCreate(*view);
        EXPECT_EQ(Observed("select rdb$relation_name from rdb$view_relations where rdb$view_name = 'V_MESA_" + n + "'"),
                  table);
    }
}

// The create-table form's foreign-key boxes: the referenced table typed, its columns listed from
// exactly that table, the key made to it.
TEST_F(NameMatrix, TheForeignKeyBoxesNameExactlyTheTable) {
    const Kind& tables = KindOf(TMetadataKind::Tabelas);
    Show(tables.suffix);
    Ask(tables, tables.Name(Shape::Upper), Way::DoubleClick);
    TfTabelas* editor = TableEditor();
    ASSERT_TRUE(editor);
    for (const Shape shape : {Shape::Lower, Shape::LeadingBlank, Shape::AccentsTwin, Shape::Accents, Shape::Quote,
                              Shape::Reserved, Shape::Longest}) {
        const QString table = tables.Name(shape);
        const QString child = "FILHA_" + QString::number(static_cast<int>(shape));
        SCOPED_TRACE("[" + table.toStdString() + "]");
        ClickTool(editor->btnCriar);
        ASSERT_TRUE(editor->fCriaTabela);
        TfCriaTabela& form = *editor->fCriaTabela;
        Type(form, "edTabela", child);
        Type(form, "edColuna", "\"pai\"");
        Type(form, "edTipoDado", "INTEGER");
        Type(form, "edTabelaFK", Written(table));
        auto* columns = Find<QComboBox>(form, "edColunaFK");
        EXPECT_EQ(columns->count(), 2);  // ID and MARCA of that table
        PickItem(*columns, "ID");
        Click(form, "btnInserirLista");
        FPrompter.messages.clear();
        FPrompter.answers = {Prompter::Yes};
        Click(form, "btnConfirmar");
        FPrompter.answers.clear();
        EXPECT_EQ(Observed("select u.rdb$relation_name from rdb$relation_constraints f"
                           " join rdb$ref_constraints r on r.rdb$constraint_name = f.rdb$constraint_name"
                           " join rdb$relation_constraints u on u.rdb$constraint_name = r.rdb$const_name_uq"
                           " where f.rdb$relation_name = '" +
                           child + "'"),
                  table);
        EXPECT_EQ(Observed("select count(*) from rdb$relation_fields where rdb$relation_name = '" + child +
                           "' and rdb$field_name = 'pai'"),
                  "1");
    }
}

// "Testar" in the view editor runs exactly the view shown.
TEST_F(NameMatrix, TestarRunsExactlyTheViewShown) {
    const Kind& views = KindOf(TMetadataKind::Visoes);
    for (const auto& s : kShapes) {
        const QString name = views.Name(s.shape);
        SCOPED_TRACE(std::string(s.label) + ": [" + name.toStdString() + "]");
        Ask(views, name, Way::DoubleClick);
        auto* view = qobject_cast<TfVisoes*>(TemplateEditor(views));
        ASSERT_TRUE(view);
        ClickTool(view->btnExecutar);
        ASSERT_TRUE(view->PxoQueryVisao.Active());
        EXPECT_EQ("[" + view->PxoQueryVisao.FieldByName("MARCA")->AsString() + "]", "[" + name + "]");
    }
    EXPECT_TRUE(FPrompter.texts().isEmpty()) << FPrompter.texts().join(" | ").toStdString();
}

// "Conceder Privilégios" in the role, procedure, trigger and view editors opens the privilege editor
// for exactly the object shown, and what it grants goes to that object, never its twin.
TEST_F(NameMatrix, ConcederPrivilegiosGrantsToExactlyTheObjectShown) {
    const QList<std::pair<TMetadataKind, QString>> grantees = {{TMetadataKind::Papeis, "Papel"},
                                                               {TMetadataKind::Procedimentos, "Procedimento"},
                                                               {TMetadataKind::Gatilhos, "Gatilho"},
                                                               {TMetadataKind::Visoes, QString::fromUtf8("Visão")}};
    for (int s = 0; s < kShapeCount; ++s)
        for (int turn = 0; turn < 2; ++turn) {
            const auto& [kind, caption] = grantees[(s + turn * kShapeCount) % grantees.size()];
            const Kind& k = KindOf(kind);
            const QString name = k.Name(kShapes[s].shape);
            SCOPED_TRACE(std::string(k.suffix) + ", " + kShapes[s].label + ": [" + name.toStdString() + "]");
            Ask(k, name, Way::DoubleClick);
            TObjectEditorForm* editor = TemplateEditor(k);
            ASSERT_TRUE(editor);
            InGrants([&] { ClickTool(editor->findChild<QAction*>("btnGrants")); },
                     [&](TfGrants& grants) {
                         EXPECT_EQ(grants.cbTipoObjeto->currentText(), caption);
                         EXPECT_EQ(grants.cbObjeto->currentText(), Written(name));
                         PickItem(*grants.cbTabelas, "ALVO");
                         ClickButton(grants.chkSelect);
                         ClickButton(grants.btnConfirmarTabela);
                     });
            EXPECT_EQ(Granted(name, "ALVO"), "S");
            const Shape other = OtherOf(kShapes[s].shape);
            if (other != kShapes[s].shape) {
                EXPECT_NE(Granted(k.Name(other), "ALVO"), "S");
            }
            ExecElsewhere({"revoke all on ALVO from " +
                           QString(kind == TMetadataKind::Papeis          ? "role "
                                   : kind == TMetadataKind::Procedimentos ? "procedure "
                                   : kind == TMetadataKind::Gatilhos      ? "trigger "
                                                                          : "view ") +
                           Written(name)});
        }
}

// The privilege editor's grantee box takes a name typed between double quotes as that exact name,
// and its object lists grant on exactly the object picked, on every page.
TEST_F(NameMatrix, ThePrivilegeEditorsBoxesNameExactlyTheirObjects) {
    const Kind& roles = KindOf(TMetadataKind::Papeis);
    Ask(roles, roles.Name(Shape::Upper), Way::DoubleClick);
    TObjectEditorForm* editor = TemplateEditor(roles);
    ASSERT_TRUE(editor);
    const struct {
        const char* page;
        const char* box;
        const char* privilege;
        const char* confirm;
        TMetadataKind kind;
        QString letter;
    } pages[] = {
        {"tabTabelas", "cbTabelas", "chkSelect", "btnConfirmarTabela", TMetadataKind::Tabelas, "S"},
        {"tabVisoes", "cbVisoes", "chkSelect2", "btnConfirmarVisao", TMetadataKind::Visoes, "S"},
        {"tabProcedimentos", "cbProcedimentos", "chkExecute", "btnConfirmarProcedimento", TMetadataKind::Procedimentos,
         "X"},
        {"tabPapeis", "cbPapeis", "chkMember", "btnConfirmarPapel", TMetadataKind::Papeis, "M"},
    };
    for (int s = 0; s < kShapeCount; ++s) {
        const auto& page = pages[s % std::size(pages)];
        const Kind& k = KindOf(page.kind);
        const QString object = k.Name(kShapes[s].shape);
        const QString user = NameOf(kShapes[s].shape, "u", "COMMENT", "ORDER");
        SCOPED_TRACE(std::string(page.box) + ", " + kShapes[s].label + ": [" + object.toStdString() + "] to [" +
                     user.toStdString() + "]");
        InGrants([&] { ClickTool(editor->findChild<QAction*>("btnGrants")); },
                 [&](TfGrants& grants) {
                     PickItem(*grants.cbTipoObjeto, QString::fromUtf8("Usuário"));
                     Type(grants, "cbObjeto", Written(user));
                     EXPECT_EQ(grants.cbObjeto->currentText(), Written(user));
                     auto* tabs = grants.PageMetadados;
                     QTest::mouseClick(tabs->tabBar(), Qt::LeftButton, {},
                                       tabs->tabBar()->tabRect(tabs->indexOf(Find(grants, page.page))).center());
                     PickItem(*Find<QComboBox>(grants, page.box), Written(object));
                     ClickButton(Find<QAbstractButton>(grants, page.privilege));
                     ClickButton(Find<QAbstractButton>(grants, page.confirm));
                 });
        EXPECT_EQ(Granted(user, object), page.letter);
        EXPECT_EQ(Granted("\"" + user + "\"", object), "<null>");
        const Shape other = OtherOf(kShapes[s].shape);
        if (other != kShapes[s].shape) {
            EXPECT_EQ(Granted(user, k.Name(other)), "<null>");
        }
    }
}

// The system tables' tab: the tree with its DDL pane and "Examinar" by each way show exactly the
// table chosen.
TEST_F(NameMatrix, EveryWayToASystemTableShowsTheTableChosen) {
    const QStringList names = {"RDB$ROLES", "RDB$RELATIONS", "MON$ATTACHMENTS", "RDB$DATABASE", "SEC$USERS"};
    const Kind system{TMetadataKind::TabelasSistema, "TabelasSistema", "", "", "", "", {}, {}};
    SetCfg("Guia Sistema", "Visualizar DDL", "S");
    Show(system.suffix);
    ClickNode(system, names[0]);
    EXPECT_TRUE(SynEdit(system.suffix)->text().contains("/* Table: RDB$ROLES,"))
        << SynEdit(system.suffix)->text().toStdString();
    for (const Way way : {Way::Button, Way::DoubleClick, Way::Enter, Way::Click}) {
        for (const QString& name : names) {
            SCOPED_TRACE(name.toStdString());
            if (way == Way::Button) {
                KeySelect(system, name);
                ClickButton(Find<QPushButton>("btnExaminarTabelaSistema"));
            } else {
                Ask(system, name, way);
            }
            auto* browser = Find("pnlTabelasSistema")->findChild<TfTabelasSistema*>();
            ASSERT_TRUE(browser);
            EXPECT_EQ(browser->cbTabelas->currentText(), name);
            EXPECT_EQ(browser->pubMetadado, name);
        }
    }
}
