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
#include <QListView>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QToolBar>
#include <functional>

#include "GrantForms.h"
#include "MainWindowFixture.h"
#include "ModalRunner.h"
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
#include "uMainObjectTab.h"
#include "uPapeis.h"
#include "uProcedimentos.h"
#include "uTabelas.h"
#include "uTabelasSistema.h"
#include "uVisoes.h"

namespace {

// ---- the lists ----

enum class Shape {
    Upper,
    LeadingBlank,
    Lower,
    Twin,
    Quote,
    Accents,
    AccentsTwin,
    Cyrillic,
    Keyword,
    Reserved,
    Longest
};

const struct {
    Shape shape;
    const char* label;
} kShapes[] = {
    {Shape::Upper, "upper case"},          {Shape::LeadingBlank, "leading blank"},  {Shape::Lower, "lower case"},
    {Shape::Twin, "its upper-case twin"},  {Shape::Quote, "a double quote inside"}, {Shape::Accents, "accents"},
    {Shape::AccentsTwin, "accents' twin"}, {Shape::Cyrillic, "Cyrillic"},           {Shape::Keyword, "a keyword"},
    {Shape::Reserved, "a reserved word"},  {Shape::Longest, "the longest name"},
};
constexpr int kShapeCount = static_cast<int>(std::size(kShapes));

// The longest name the server takes, in bytes of UTF-8.
constexpr int kLongest = 31;

// A name of that shape for a kind whose names begin with prefix (lower case).
QString NameOf(Shape shape, const QString& prefix, const QString& keyword, const QString& reserved) {
    const QString upper = prefix.toUpper();
    switch (shape) {
        case Shape::Upper:
            return upper + "_ALTO";
        case Shape::LeadingBlank:
            return " " + prefix + "_low";
        case Shape::Lower:
            return prefix + "_low";
        case Shape::Twin:
            return upper + "_LOW";
        case Shape::Quote:
            return prefix + "\"b";
        case Shape::Accents:
            return prefix + QString::fromUtf8("_ação");
        case Shape::AccentsTwin:
            return upper + QString::fromUtf8("_AÇÃO");
        case Shape::Cyrillic:
            return prefix + QString::fromUtf8("_Вася");
        case Shape::Keyword:
            return keyword;
        case Shape::Reserved:
            return reserved;
        case Shape::Longest: {
            QString name = prefix + "_";
            while (name.toUtf8().size() + 2 <= kLongest) name += QString::fromUtf8("ç");
            while (name.toUtf8().size() < kLongest) name += "x";
            return name;
        }
    }
    return {};
}

// The name as a statement, a message and a name box write it.
QString Written(const QString& name) {
    return QuoteIdentifierIfNeeded(3, name);
}

// One object kind of the main window: its names and how the server keeps them.
struct Kind {
    TMetadataKind kind;
    const char* suffix;
    const char* prefix;
    const char* keyword;
    const char* reserved;
    const char* catalog;  // "rdb$generators rdb$generator_name"
    std::function<TObjectEditor*()> make;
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
     [] { return new TfTabelas; },
     [](const QString& n) { return QStringList{"create table " + Written(n) + " (ID integer not null primary key, MARCA varchar(40))"}; },
     [](const QString& n) { return QStringList{"insert into " + Written(n) + " values (1, " + Literal(n) + ")"}; }},
    {TMetadataKind::Visoes, "Visoes", "v", "TYPE", "SELECT", "rdb$relations rdb$relation_name",
     [] { return new TfVisoes; },
     [](const QString& n) { return QStringList{"create view " + Written(n) + " (MARCA) as select cast(" + Literal(n) + " as varchar(40)) from rdb$database"}; }},
    {TMetadataKind::Procedimentos, "Procedimentos", "p", "KEY", "VALUE", "rdb$procedures rdb$procedure_name",
     [] { return new TfProcedimentos; },
     [](const QString& n) { return QStringList{"create procedure " + Written(n) + " returns (MARCA varchar(40)) as begin MARCA = " + Literal(n) + "; suspend; end"}; }},
    {TMetadataKind::Geradores, "Geradores", "g", "COMMENT", "ORDER", "rdb$generators rdb$generator_name",
     [] { return new TfGeradores; },
     [](const QString& n) { return QStringList{"create sequence " + Written(n)}; }},
    {TMetadataKind::Gatilhos, "Gatilhos", "tr", "COMMENT", "ORDER", "rdb$triggers rdb$trigger_name",
     [] { return new TfGatilhos; },
     [](const QString& n) { return QStringList{"create trigger " + Written(n) + " for ALVO before insert as begin end"}; }},
    {TMetadataKind::Excecoes, "Excecoes", "e", "COMMENT", "ORDER", "rdb$exceptions rdb$exception_name",
     [] { return new TfExcecoes; },
     [](const QString& n) { return QStringList{"create exception " + Written(n) + " " + Literal(n)}; }},
    {TMetadataKind::Funcoes, "Funcoes", "f", "COMMENT", "ORDER", "rdb$functions rdb$function_name",
     [] { return new TfFuncoes; },
     [](const QString& n) { return QStringList{"declare external function " + Written(n) + " integer returns integer by value entry_point 'fn' module_name 'quarvel_udf'"}; }},
    {TMetadataKind::Dominios, "Dominios", "d", "COMMENT", "ORDER", "rdb$fields rdb$field_name",
     [] { return new TfDominios; },
     [](const QString& n) { return QStringList{"create domain " + Written(n) + " as integer"}; }},
    {TMetadataKind::Papeis, "Papeis", "r", "COMMENT", "ORDER", "rdb$roles rdb$role_name",
     [] { return new TfPapeis; },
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
        schema << kFunctionCase;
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
        FEditors.Register(TMetadataKind::TabelasSistema, [] { return new TfTabelasSistema; });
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
    bool Exists(const Kind& k, const QString& name) {
        const QStringList catalog = QString(k.catalog).split(' ');
        return Observed("select count(*) from " + catalog[0] + " where " + catalog[1] + " = " + Literal(name)) != "0";
    }
    // Every object of the kind but those gone is still there.
    void ExpectAllBut(const Kind& k, const QStringList& gone) {
        for (const QString& name : k.Names())
            EXPECT_EQ(Exists(k, name), !gone.contains(name)) << "[" << name.toStdString() << "]";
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
    EXPECT_EQ(Observed("select count(*) from rdb$functions where rdb$function_name = 'F_C'"), "0");
    EXPECT_EQ(Observed("select count(*) from rdb$functions where rdb$function_name = 'F_A'"), "1");
}

// "Excluir" in every kind's editor drops exactly the object shown, named as it is written in the
// question and the outcome, and leaves every other object of the kind, its twin included.
TEST_F(NameMatrix, ExcluirDropsExactlyTheObjectShown) {
    for (const Kind& k : kKinds) {
        QStringList gone;
        for (const auto& s : kShapes) {
            const QString name = k.Name(s.shape);
            SCOPED_TRACE(std::string(k.suffix) + ", " + s.label + ": [" + name.toStdString() + "]");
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
            gone << name;
            ExpectAllBut(k, gone);
        }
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
