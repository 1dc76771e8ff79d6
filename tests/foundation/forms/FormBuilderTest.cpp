// The shared form-building helpers: named controls, rows of fields, the SQL code editor, tool
// buttons and guarded events, as the forms' layout and event code use them.
#include <gtest/gtest.h>

#include <Qsci/qsciscintilla.h>

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>
#include <stdexcept>

#include "FormBuilder.h"
#include "FormFixture.h"
#include "Hourglass.h"

using K = TControlKind;

class FormBuilderTest : public FormFixture {
protected:
    QWidget FForm;
};

namespace {

// The menu a right click on the editor's first line pops up; it stays up until closed. The click
// reaches the window as the screen's does, which makes it a request for the context menu.
QMenu* RightClick(QsciScintilla& editor) {
    QWidget* window = editor.window();
    QTest::mouseClick(window->windowHandle(), Qt::RightButton, {}, editor.viewport()->mapTo(window, QPoint(60, 6)));
    return qobject_cast<QMenu*>(QApplication::activePopupWidget());
}

// Its items as "caption" or "caption (off)", separators as "-".
QStringList Items(const QMenu& menu) {
    QStringList items;
    for (const QAction* action : menu.actions())
        items << (action->isSeparator() ? QString("-") : action->text() + (action->isEnabled() ? "" : " (off)"));
    return items;
}

void ClickItem(QMenu& menu, const QString& caption) {
    for (QAction* action : menu.actions())
        if (action->text() == caption) {
            QTest::mouseClick(&menu, Qt::LeftButton, {}, menu.actionGeometry(action).center());
            return;
        }
    ADD_FAILURE() << "no item " << caption.toStdString();
}

}  // namespace

TEST_F(FormBuilderTest, NamedControlsCarryNameKindTagHintAndTheirOwnArguments) {
    auto* box = Named<QCheckBox>(&FForm, {"chkCommit", K::RzCheckBox, -8, "Commit;Opcional"}, "Commit");
    EXPECT_EQ(box->parent(), &FForm);
    EXPECT_EQ(FForm.findChild<QCheckBox*>("chkCommit"), box);
    EXPECT_EQ(box->text(), "Commit");
    EXPECT_EQ(ControlKind(box), K::RzCheckBox);
    EXPECT_EQ(ControlTag(box), -8);
    EXPECT_EQ(ControlHint(box), "Commit;Opcional");
    // Without a kind the widget's class decides, as for a control the layout says nothing of.
    auto* plain = Named<QTabWidget>(&FForm, {"PageControl"});
    EXPECT_EQ(ControlKind(plain), KindOfClass(plain));
    EXPECT_EQ(ControlTag(plain), 0);
}

TEST_F(FormBuilderTest, RowsOfFieldsFollowEachOtherWithTheirLabelsInTheFirstColumn) {
    auto* grid = new QGridLayout(&FForm);
    auto* lblNome = Named<QLabel>(&FForm, {"lblNome"}, "Nome");
    auto* edNome = Named<QLineEdit>(&FForm, {"edNome"});
    EXPECT_EQ(Row(*grid, lblNome, edNome), nullptr);  // one widget fills the column itself
    auto* edTipo = Named<QLineEdit>(&FForm, {"edTipo"});
    auto* lblTamanho = new QLabel("Tamanho", &FForm);
    auto* edTamanho = Named<QLineEdit>(&FForm, {"edTamanho"});
    auto* edEscala = Named<QLineEdit>(&FForm, {"edEscala"});
    QHBoxLayout* line = Row(*grid, "Tipo de Dado", edTipo, lblTamanho, edTamanho, edEscala);

    EXPECT_EQ(grid->itemAtPosition(0, 0)->widget(), lblNome);
    EXPECT_EQ(grid->itemAtPosition(0, 1)->widget(), edNome);
    auto* label = qobject_cast<QLabel*>(grid->itemAtPosition(1, 0)->widget());
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text(), "Tipo de Dado");
    EXPECT_EQ(label->parent(), &FForm);
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(grid->itemAtPosition(1, 1)->layout(), line);
    // A label among the widgets starts a field apart from the one before; the rest of the width is
    // left at the right.
    ASSERT_EQ(line->count(), 6);
    EXPECT_EQ(line->itemAt(0)->widget(), edTipo);
    EXPECT_EQ(line->itemAt(1)->spacerItem()->sizeHint().width(), 10);
    EXPECT_EQ(line->itemAt(2)->widget(), lblTamanho);
    EXPECT_EQ(line->itemAt(3)->widget(), edTamanho);
    EXPECT_EQ(line->itemAt(4)->widget(), edEscala);
    EXPECT_EQ(line->stretch(5), 1);
    EXPECT_EQ(grid->rowCount(), 2);
}

// A grid whose lower rows place widgets in columns 1 to 3, as a form of fields beside each other
// does: a wide row reaches the right edge of the last of them, however many columns the grid came to
// have after it was added, with one widget or several; a plain row beside a box that stands in
// columns 2 and 3 keeps to column 1, clear of the box.
TEST_F(FormBuilderTest, AWideRowReachesTheGridsRightEdgeAPlainOneKeepsToItsColumn) {
    auto* grid = new QGridLayout(&FForm);
    auto* edAssunto = Named<QLineEdit>(&FForm, {"edAssunto"});
    EXPECT_EQ(WideRow(*grid, "Assunto", edAssunto), nullptr);
    auto* edTipo = Named<QLineEdit>(&FForm, {"edTipo"});
    auto* edTamanho = Named<QLineEdit>(&FForm, {"edTamanho"});
    QHBoxLayout* line = WideRow(*grid, "Tipo", edTipo, edTamanho);
    ASSERT_NE(line, nullptr);
    auto* edSenha = Named<QLineEdit>(&FForm, {"edSenha"});
    auto* chkMostrar = Named<QCheckBox>(&FForm, {"chkMostrar"}, "Mostrar");
    auto* chkExibir = Named<QCheckBox>(&FForm, {"chkExibir"}, "Exibir");
    grid->addWidget(new QLabel("Senha", &FForm), 2, 0);
    grid->addWidget(edSenha, 2, 1);
    grid->addWidget(chkMostrar, 2, 2);
    grid->addWidget(chkExibir, 2, 3);
    auto* edPorta = Named<QLineEdit>(&FForm, {"edPorta"});
    EXPECT_EQ(Row(*grid, "Porta", edPorta), nullptr);
    auto* box = new QLabel("SSL / TLS", &FForm);
    grid->addWidget(box, 3, 2, 1, 2);
    FForm.resize(640, 240);
    Show(FForm);

    const int right = chkExibir->geometry().right();
    EXPECT_EQ(edAssunto->geometry().right(), right);
    EXPECT_EQ(line->geometry().right(), right);
    for (QWidget* field : {edAssunto, edTipo, edPorta})
        EXPECT_EQ(field->geometry().left(), edSenha->geometry().left()) << field->objectName().toStdString();
    EXPECT_EQ(edPorta->geometry().right(), edSenha->geometry().right());
    EXPECT_LT(edPorta->geometry().right(), box->geometry().left());
}

TEST_F(FormBuilderTest, SqlEditorsHighlightAndKeepEveryCharacter) {
    QsciScintilla* editor = SqlEditor(&FForm, "SynEditSQL", FDm);
    QsciScintilla* shown = ReadOnlySqlEditor(&FForm, "Editor", FDm);
    for (QsciScintilla* e : {editor, shown}) {
        EXPECT_EQ(ControlKind(e), K::SynEdit) << e->objectName().toStdString();
        EXPECT_EQ(e->lexer(), static_cast<QsciLexer*>(&FDm.SynSQLSyn)) << e->objectName().toStdString();
        EXPECT_TRUE(e->marginLineNumbers(0)) << e->objectName().toStdString();
        // Names of a UTF8 database beyond Latin-1: Greek, Cyrillic, the euro sign.
        const QString text = QString::fromUtf8("select \"Ωμέγα\", \"Жук\" from \"€uro\"");
        e->setText(text);
        EXPECT_EQ(e->text(), text) << e->objectName().toStdString();
    }
    EXPECT_FALSE(editor->isReadOnly());
    EXPECT_TRUE(shown->isReadOnly());
    shown->setFocus();
    QTest::keyClicks(shown, "x");
    EXPECT_EQ(shown->text().left(6), "select");  // nothing typed reaches it
}

// A right click on an SQL editor pops up the program's editing menu, in Portuguese, each item
// enabled where it applies; a read-only editor offers only what reads its text.
TEST_F(FormBuilderTest, SqlEditorsPopUpThePortugueseEditingMenu) {
    auto* layout = new QHBoxLayout(&FForm);
    QsciScintilla* editor = SqlEditor(&FForm, "SynEditSQL", FDm);
    QsciScintilla* shown = ReadOnlySqlEditor(&FForm, "Editor", FDm);
    layout->addWidget(editor);
    layout->addWidget(shown);
    Show(FForm);
    QApplication::clipboard()->setText("rdb$database");
    editor->setFocus();
    QTest::keyClicks(editor, "select 1 from ");
    shown->setText("create table T (C integer)");
    const struct {
        QsciScintilla* editor;
        bool selected;
        QStringList items;
    } cases[] = {
        {editor,
         false,
         {"&Desfazer", "&Refazer (off)", "-", "Recor&tar (off)", "&Copiar (off)", "C&olar", "Excluir (off)", "-",
          "Selecionar tudo"}},
        {editor,
         true,
         {"&Desfazer", "&Refazer (off)", "-", "Recor&tar", "&Copiar", "C&olar", "Excluir", "-", "Selecionar tudo"}},
        {shown, false, {"&Copiar (off)", "-", "Selecionar tudo"}},
        {shown, true, {"&Copiar", "-", "Selecionar tudo"}},
    };
    for (const auto& c : cases) {
        const std::string name = c.editor->objectName().toStdString() + (c.selected ? " selected" : "");
        c.editor->setSelection(0, 0, 0, c.selected ? 6 : 0);
        QMenu* menu = RightClick(*c.editor);
        ASSERT_NE(menu, nullptr) << name;
        EXPECT_EQ(Items(*menu), c.items) << name;
        menu->close();
    }

    // Each item does its step on the editor's text, as the keys do.
    const struct {
        const char* item;
        int selectFrom, selectTo;  // on the first line, before the right click
        QString text;
        QString clipboard;
    } steps[] = {
        {"C&olar", 14, 14, "select 1 from rdb$database", "rdb$database"},
        {"Recor&tar", 0, 7, "1 from rdb$database", "select "},
        {"&Desfazer", 0, 0, "select 1 from rdb$database", "select "},
        {"&Refazer", 0, 0, "1 from rdb$database", "select "},
        {"Excluir", 0, 2, "from rdb$database", "select "},
        {"&Copiar", 0, 4, "from rdb$database", "from"},
        {"Selecionar tudo", 0, 0, "from rdb$database", "from"},
    };
    for (const auto& step : steps) {
        editor->setSelection(0, step.selectFrom, 0, step.selectTo);
        QMenu* menu = RightClick(*editor);
        ASSERT_NE(menu, nullptr) << step.item;
        ClickItem(*menu, QString::fromUtf8(step.item));
        EXPECT_EQ(editor->text(), step.text) << step.item;
        EXPECT_EQ(QApplication::clipboard()->text(), step.clipboard) << step.item;
    }
    EXPECT_EQ(editor->selectedText(), "from rdb$database");
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
}

TEST_F(FormBuilderTest, ToolButtonShowsItsHint) {
    QToolButton* button = ToolButton(&FForm, "btnExecutar", "Executar Instruções", QStyle::SP_MediaPlay, 16);
    EXPECT_EQ(FForm.findChild<QToolButton*>("btnExecutar"), button);
    EXPECT_EQ(button->toolTip(), "Executar Instruções");
    EXPECT_EQ(ControlHint(button), "Executar Instruções");
    EXPECT_EQ(ControlKind(button), K::RzToolButton);
    EXPECT_FALSE(button->icon().isNull());
    EXPECT_EQ(button->iconSize(), QSize(16, 16));
}

// A step gets the signal's arguments, or none when it takes none; what it raises is shown and goes
// no further.
TEST_F(FormBuilderTest, GuardedEventsShowWhatTheirStepRaises) {
    QTabWidget pages;
    pages.addTab(new QWidget, "a");
    pages.addTab(new QWidget, "b");
    QObject context;
    int seen = -1, plain = 0;
    ConnectGuarded(&pages, &QTabWidget::currentChanged, &context, [&](int index) { seen = index; });
    ConnectGuarded(&pages, &QTabWidget::currentChanged, &context, [&] { ++plain; });
    ConnectGuarded(&pages, &QTabWidget::currentChanged, &context, [](int) { throw std::runtime_error("falhou"); });
    pages.setCurrentIndex(1);
    EXPECT_EQ(seen, 1);
    EXPECT_EQ(plain, 1);
    ASSERT_EQ(FPrompter.messages.size(), 1u);
    EXPECT_EQ(FPrompter.texts(), QStringList{"falhou"});
}

TEST_F(FormBuilderTest, BusyEventsShowTheCursorWhileTheStepRunsAndTheErrorAfterIt) {
    QStringList steps;
    const TScopedHook<THourglassHandler> cursor(
        HourglassHook(),
        {[&] {
             steps << "cursor on";
             return true;
         },
         [&] { steps << "cursor off after " + QString::number(FPrompter.messages.size()) + " boxes"; }});
    QCheckBox box;
    QObject context;
    ConnectBusy(&box, &QCheckBox::clicked, &context, [&](bool checked) {
        steps << (checked ? "step checked" : "step unchecked");
        throw std::runtime_error("recusado");
    });
    box.click();
    EXPECT_EQ(steps, QStringList({"cursor on", "step checked", "cursor off after 0 boxes"}));
    EXPECT_EQ(FPrompter.texts(), QStringList{"recusado"});

    // The connection ends with its context.
    steps.clear();
    {
        QObject shortLived;
        ConnectBusy(&box, &QCheckBox::toggled, &shortLived, [&] { steps << "toggled"; });
    }
    box.click();
    EXPECT_FALSE(steps.contains("toggled"));
}
