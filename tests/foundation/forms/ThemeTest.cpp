#include <gtest/gtest.h>

#include <Qsci/qsciscintilla.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QFrame>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTextEdit>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <functional>
#include <map>

#include "CodeEditorLook.h"
#include "ControlKind.h"
#include "FormFixture.h"
#include "bsComboBox.h"
#include "bsEdit.h"
#include "bzDBGrid.h"
#include "uzTheme.h"

using FormTest = FormFixture;

namespace {

constexpr TColor Hex(int rgb) {
    return RGB((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF);
}

const TColor kButtonFace = ColorToRGB(clBtnFace);
const QString kThemes[] = {"default", "branco", "azul", "verde", "prata", "ouro", "negro"};

TColor Colour(const QWidget* w, QPalette::ColorRole role) {
    return QColorToColor(w->palette().color(QPalette::Active, role));
}

template <typename W>
W* Add(QWidget* parent, W* control, const QString& name, TControlKind kind, int tag) {
    control->setObjectName(name);
    if (!parent->layout()) new QVBoxLayout(parent);
    parent->layout()->addWidget(control);
    if (kind != TControlKind::None) SetControlKind(control, kind);
    SetTag(control, tag);
    return control;
}

// A form with a Raize panel of each handled tag, each holding a label, a label that keeps its
// colour, a Raize button, an edit box and the program's combo box.
struct PanelForm {
    explicit PanelForm(int formTag) {
        SetTag(&form, formTag);
        for (const int tag : {0, -1, -9}) {
            auto* panel = Add(&form, new QFrame, QString("pnl%1").arg(-tag), TControlKind::RzPanel, tag);
            Add(panel, new QLabel("Rótulo"), "lbl", TControlKind::None, 0);
            auto* kept = Add(panel, new QLabel("Fixo"), "lblFixo", TControlKind::None, -8);
            QPalette red = kept->palette();
            red.setColor(QPalette::WindowText, Qt::red);
            kept->setPalette(red);
            Add(panel, new QPushButton("Ok"), "btn", TControlKind::RzButton, 0);
            Add(panel, new TbsEdit, "ed", TControlKind::None, 0);
            Add(panel, new TbsComboBox, "cb", TControlKind::None, 0);
        }
    }
    QWidget* Panel(int tag) const { return form.findChild<QWidget*>(QString("pnl%1").arg(-tag)); }
    template <typename W = QWidget>
    W* In(int tag, const char* name) const {
        return Panel(tag)->findChild<W*>(name);
    }

    QWidget form;
};

void Apply(QWidget& form, const QString& theme) {
    ActiveThemeName() = theme;
    ApplyTheme(form);
}

}  // namespace

TEST(BlendColors, WeighsTheFirstColourByAlpha) {
    struct Case {
        TColor a, b;
        int alpha;
        TColor result;
    };
    const Case cases[] = {
        {clWhite, clBlack, 128, Hex(0x808080)},
        {Hex(0x123456), Hex(0xABCDEF), 0, Hex(0xABCDEF)},  // the second colour exactly
        {Hex(0x123456), Hex(0xABCDEF), 255, Hex(0x123456)},
        {clBlack, Hex(0xDFF0FF), 10, Hex(0xD6E7F5)},
        {clBtnFace, Hex(0xFAFAFA), 10, Hex(0xFAFAFA)},       // a system colour from the fixed table
        {clBtnFace, clWhite, 128, Hex(0xF7F7F7)},            // 255 - 15 × 128/255 = 247.47
        {Hex(0x123456), Hex(0xABCDEF), 300, Hex(0x123456)},  // beyond the range: the nearer end
    };
    for (const Case& c : cases) EXPECT_EQ(BlendColors(c.a, c.b, c.alpha), c.result) << c.alpha;
}

// The form by its tag, a Raize panel by its tag, and the text colour the panel gives its labels.
TEST_F(FormTest, FormsAndPanelsByTag) {
    struct Row {
        QString theme;
        TColor form[4];   // tags 0, -1, -2, -9
        TColor panel[3];  // tags 0, -1, -9
        TColor text[3];   // the panels' labels
    };
    const TColor bf = kButtonFace, fc = Hex(0xFCFCFC), ghost = Hex(0xF8F8FF);
    const Row rows[] = {
        {"default", {bf, fc, bf, bf}, {bf, fc, bf}, {clBlack, clBlack, clBlack}},
        {"branco",
         {clWhite, clWhite, Hex(0xFAFAFA), clWhite},
         {Hex(0xFAFAFA), clWhite, Hex(0xFAFAFA)},
         {clBlack, clBlack, clBlack}},
        {"azul",
         {Hex(0x4169E1), Hex(0xAED0FF), Hex(0xDFF0FF), ghost},
         {Hex(0xDFF0FF), Hex(0xAED0FF), Hex(0xDFF0FF)},
         {clBlue, clBlue, clBlue}},
        {"verde",
         {Hex(0x2E8B57), Hex(0xCCE6D7), Hex(0xE9FCF7), ghost},
         {Hex(0xE9FCF7), Hex(0xCCE6D7), Hex(0xE9FCF7)},
         {clGreen, clGreen, clGreen}},
        {"prata",
         {Hex(0x696969), Hex(0xC0C0C0), Hex(0xDCDCDC), bf},
         {Hex(0xDCDCDC), Hex(0xC0C0C0), Hex(0xDCDCDC)},
         {clBlack, clBlack, clBlack}},
        {"ouro",
         {Hex(0xDAA520), Hex(0xFFD700), Hex(0xFAFAD2), ghost},
         {Hex(0xFAFAD2), Hex(0xFFD700), Hex(0xFAFAD2)},
         {clMaroon, clMaroon, clMaroon}},
        // Black text on the light grey panel: white would not be read.
        {"negro", {ghost, ghost, ghost, ghost}, {Hex(0xE4E4E4), Hex(0x484848), ghost}, {clBlack, clWhite, clBlack}},
    };
    const int formTags[] = {0, -1, -2, -9};
    const int panelTags[] = {0, -1, -9};
    for (const Row& row : rows) {
        for (int f = 0; f < 4; ++f) {
            SCOPED_TRACE(row.theme.toStdString() + " form tag " + std::to_string(formTags[f]));
            PanelForm p(formTags[f]);
            Apply(p.form, row.theme.toUpper());
            EXPECT_EQ(Colour(&p.form, QPalette::Window), row.form[f]);
            if (f > 0) continue;
            for (int t = 0; t < 3; ++t) {
                SCOPED_TRACE("panel tag " + std::to_string(panelTags[t]));
                EXPECT_EQ(Colour(p.Panel(panelTags[t]), QPalette::Window), row.panel[t]);
                EXPECT_TRUE(p.Panel(panelTags[t])->autoFillBackground());
                EXPECT_EQ(Colour(p.In(panelTags[t], "lbl"), QPalette::WindowText), row.text[t]);
                // The label that keeps its colour stays red, shaded until it reads as body text does.
                const QColor fixo =
                    p.In(panelTags[t], "lblFixo")->palette().color(QPalette::Active, QPalette::WindowText);
                EXPECT_GE(ContrastRatio(QColorToColor(fixo), row.panel[t]), 4.5);
                EXPECT_GE(fixo.red() - std::max(fixo.green(), fixo.blue()), 80) << fixo.name().toStdString();
            }
        }
    }
}

// Inside a container, buttons, edits and combo boxes take the container's text colour, except in
// "negro", where they are black whatever the container's text; the program's combo box is always
// black on white and yellowish while focused.
TEST_F(FormTest, ContainersStyleTheirDirectChildren) {
    struct Row {
        QString theme;
        int panelTag;
        TColor label, control;
    };
    const Row rows[] = {
        {"azul", 0, clBlue, clBlue},
        {"ouro", -1, clMaroon, clMaroon},
        {"negro", -1, clWhite, clBlack},
        {"negro", 0, clBlack, clBlack},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.theme.toStdString() + " " + std::to_string(row.panelTag));
        PanelForm p(0);
        Apply(p.form, row.theme);
        EXPECT_EQ(Colour(p.In(row.panelTag, "lbl"), QPalette::WindowText), row.label);
        EXPECT_EQ(Colour(p.In(row.panelTag, "btn"), QPalette::ButtonText), row.control);
        auto* edit = p.In<TbsEdit>(row.panelTag, "ed");
        EXPECT_EQ(Colour(edit, QPalette::Text), row.control);
        EXPECT_EQ(edit->Color(), clWhite);
        auto* combo = p.In<TbsComboBox>(row.panelTag, "cb");
        EXPECT_EQ(Colour(combo, QPalette::Text), clBlack);
        EXPECT_EQ(combo->Color(), clWhite);
        EXPECT_EQ(combo->ColorOnFocus, clInfoBk);
    }
}

// A labelled edit's label stays black beside its white field; a Raize check box is transparent.
TEST_F(FormTest, LabelledEditsAndCheckBoxesInAContainer) {
    QWidget form;
    auto* panel = Add(&form, new QFrame, "pnl", TControlKind::RzPanel, -1);
    auto* caption = Add(panel, new QLabel("Banco:"), "lblBanco", TControlKind::RzLabel, 0);
    auto* edit = Add(panel, new QLineEdit, "edBanco", TControlKind::LabeledEdit, 0);
    caption->setBuddy(edit);
    auto* check = Add(panel, new QCheckBox("Ativo"), "chkAtivo", TControlKind::RzCheckBox, 0);
    check->setAutoFillBackground(true);
    Apply(form, "verde");
    EXPECT_EQ(Colour(edit, QPalette::Base), clWhite);
    EXPECT_EQ(Colour(edit, QPalette::Text), clGreen);
    EXPECT_EQ(Colour(caption, QPalette::WindowText), clBlack);
    EXPECT_EQ(Colour(check, QPalette::WindowText), clGreen);
    EXPECT_FALSE(check->autoFillBackground());
}

// The data grids' palette, whatever their tag; Tag -9 alone adds full-row selection.
TEST_F(FormTest, DataGridPalettes) {
    struct Row {
        QString theme;
        TColor title, gridColor, normal, zebra, zebraFont, selectBrush, selectFont;
        TColor normalFont = zebraFont;  // the text of the plain rows, where it differs
    };
    const Row rows[] = {
        {"default", clBlack, clNone, clWhite, Hex(0xF8F8FF), clBlack, -1, -1},
        {"branco", clBlack, clNone, clWhite, BlendColors(clBtnFace, Hex(0xFAFAFA), 10), clBlack, Hex(0xADD8E6),
         clBlack},
        {"azul", clBlue, clWhite, BlendColors(clBtnFace, Hex(0xDFF0FF), 10), BlendColors(clBlack, Hex(0xDFF0FF), 10),
         clBlack, Hex(0xF0E68C), clBlack},
        {"verde", clGreen, clWhite, BlendColors(clBtnFace, Hex(0xE9FCF7), 10), BlendColors(clBlack, Hex(0xE9FCF7), 10),
         clBlack, Hex(0xFFEFD5), clBlack},
        {"prata", clBlack, clWhite, Hex(0xF8F8FF), BlendColors(clBlack, Hex(0xDCDCDC), 10), clBlack, Hex(0xFFA500),
         clBlack},
        {"ouro", clMaroon, clWhite, BlendColors(clBtnFace, Hex(0xFAFAD2), 10), BlendColors(clBlack, Hex(0xFAFAD2), 10),
         clBlack, Hex(0xFFD700), clBlack},
        // White cannot be read on the plain rows' light grey: they take black.
        {"negro", clMaroon, Hex(0xF8F8FF), Hex(0xB1BBC5), Hex(0x484848), clWhite, Hex(0xF5DEB3), clBlack, clBlack},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.theme.toStdString());
        QWidget form;
        auto* rowSelect = Add(&form, new TbzDBGrid, "grdLinha", TControlKind::None, -9);
        auto* plain = Add(&form, new TbzDBGrid, "grdCelula", TControlKind::None, 0);
        const TColor designedBase = Colour(plain, QPalette::Base);
        Apply(form, row.theme);
        for (TbzDBGrid* grid : {rowSelect, plain}) {
            EXPECT_FALSE(grid->ApplyStyleToZebrine());
            EXPECT_EQ(Colour(grid->horizontalHeader(), QPalette::ButtonText), row.title);
            EXPECT_EQ(Colour(grid, QPalette::Base), row.gridColor == clNone ? designedBase : row.gridColor);
            EXPECT_EQ(grid->ZebrineNormalColor(), row.normal);
            EXPECT_EQ(grid->ZebrineColor(), row.zebra);
            EXPECT_EQ(grid->ZebrineNormalFontColor(), row.normalFont);
            EXPECT_EQ(grid->ZebrineFontColor(), row.zebraFont);
            EXPECT_EQ(grid->CellSelectBrushColor(), row.selectBrush);
            EXPECT_EQ(grid->CellSelectFontColor(), row.selectFont);
        }
        EXPECT_EQ(rowSelect->selectionBehavior(), QAbstractItemView::SelectRows);
        EXPECT_EQ(plain->selectionBehavior(), QAbstractItemView::SelectItems);
    }
}

// Every SQL editor takes the data module's highlighter and the theme's colour behind its text.
TEST_F(FormTest, SqlEditorsTakeTheHighlighterAndTheirColour) {
    const TColor colours[] = {clWhite,       clWhite,       Hex(0xDFF0FF), Hex(0xE9FCF7),
                              Hex(0xDCDCDC), Hex(0xFAFAD2), Hex(0xF8F8FF)};
    for (int i = 0; i < 7; ++i) {
        SCOPED_TRACE(kThemes[i].toStdString());
        QWidget form;
        auto* editor = Add(&form, new QsciScintilla, "synSQL", TControlKind::None, 5);
        Apply(form, kThemes[i]);
        ASSERT_EQ(editor->lexer(), &FDm.SynSQLSyn);
        for (const int style : {int(QsciScintillaBase::STYLE_DEFAULT), int(QsciLexerSQL::Default),
                                int(QsciLexerSQL::Keyword), int(QsciLexerSQL::Comment)}) {
            const long bgr =
                editor->SendScintilla(QsciScintillaBase::SCI_STYLEGETBACK, static_cast<unsigned long>(style));
            EXPECT_EQ(RGB(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF), colours[i]) << style;
        }
    }
}

// The colour is each editor's own: an editor themed later does not recolour one themed before.
TEST_F(FormTest, SqlEditorsKeepTheirOwnColour) {
    QWidget first, second;
    auto* blue = Add(&first, new QsciScintilla, "synSQL", TControlKind::None, 0);
    auto* white = Add(&second, new QsciScintilla, "synSQL", TControlKind::None, 0);
    Apply(first, "azul");
    Apply(second, "default");
    EXPECT_EQ(blue->lexer(), white->lexer());
    EXPECT_EQ(QColorToColor(EditorLook(*blue).paper), Hex(0xDFF0FF));
    EXPECT_EQ(QColorToColor(EditorLook(*white).paper), clWhite);
}

// A sample of the rules by kind and tag: the right surface (a container's window, a list's field)
// and the right text take the colour; a tag a kind does not handle leaves it as designed.
TEST_F(FormTest, ControlsByKindAndTag) {
    struct Row {
        const char* what;
        QString theme;
        std::function<QWidget*()> make;
        TControlKind kind;
        int tag;
        QPalette::ColorRole surface;
        TColor colour;  // clNone: as designed
        QPalette::ColorRole textRole;
        TColor text;
    };
    const auto list = [] { return new QListWidget; };
    const auto tree = [] { return new QTreeWidget; };
    const auto memo = [] { return new QPlainTextEdit; };
    const auto frame = [] { return new QFrame; };
    const auto group = [] { return new QGroupBox("Grupo"); };
    const TColor bf = kButtonFace;
    const Row rows[] = {
        {"default memo -1", "default", memo, TControlKind::None, -1, QPalette::Base, bf, QPalette::Text, clNone},
        {"default tree 0", "default", tree, TControlKind::None, 0, QPalette::Base, Hex(0xFCFCFC), QPalette::Text,
         clBlack},
        {"default list -2", "default", list, TControlKind::None, -2, QPalette::Base, bf, QPalette::Text, clBlack},
        {"default group", "default", group, TControlKind::RzGroupBox, -1, QPalette::Window, bf, QPalette::WindowText,
         clBlack},
        {"azul Raize list -2", "azul", list, TControlKind::RzListBox, -2, QPalette::Base, Hex(0x4169E1), QPalette::Text,
         clWhite},
        // Maroon cannot be read on royal blue: the text turns white.
        {"azul list -2", "azul", list, TControlKind::None, -2, QPalette::Base, Hex(0x4169E1), QPalette::Text, clWhite},
        {"ouro Raize list 0", "ouro", list, TControlKind::RzListView, 0, QPalette::Base, Hex(0xFFD700), QPalette::Text,
         clMaroon},
        {"prata panel -1", "prata", frame, TControlKind::Panel, -1, QPalette::Window, clSilver, QPalette::WindowText,
         clNone},
        {"verde toolbar -2", "verde", frame, TControlKind::RzToolbar, -2, QPalette::Window, Hex(0xE9FCF7),
         QPalette::WindowText, clNone},
        // White cannot be read on light grey: the text turns black.
        {"negro tree 0", "negro", tree, TControlKind::None, 0, QPalette::Base, Hex(0xB1BBC5), QPalette::Text, clBlack},
        {"negro Raize list view -2", "negro", list, TControlKind::RzListView, -2, QPalette::Base, Hex(0x484848),
         QPalette::Text, clWhite},
        {"negro memo", "negro", memo, TControlKind::None, 0, QPalette::Base, Hex(0xF8F8FF), QPalette::Text, clNone},
        {"rich edit", "verde", [] { return new QTextEdit; }, TControlKind::None, 7, QPalette::Base, Hex(0xE9FCF7),
         QPalette::Text, clNone},
        {"unhandled tag", "azul", tree, TControlKind::None, 3, QPalette::Base, clNone, QPalette::Text, clNone},
        {"unhandled kind", "azul", frame, TControlKind::None, 0, QPalette::Window, clNone, QPalette::WindowText,
         clNone},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        QWidget form;
        QWidget* control = Add(&form, row.make(), "ctl", row.kind, row.tag);
        const TColor designedText = Colour(control, row.textRole);
        Apply(form, row.theme);
        if (row.colour == clNone && row.text == clNone) {
            EXPECT_FALSE(control->testAttribute(Qt::WA_SetPalette));  // it only inherits the form's
            continue;
        }
        if (row.colour != clNone) {
            EXPECT_EQ(Colour(control, row.surface), row.colour);
        }
        EXPECT_EQ(Colour(control, row.textRole), row.text == clNone ? designedText : row.text);
    }
}

// A radio group looks like its parent and takes the font the theme gives that surface.
TEST_F(FormTest, RadioGroupsTakeTheirParentsColour) {
    QWidget form;
    auto* panel = Add(&form, new QFrame, "pnl", TControlKind::RzPanel, 0);
    auto* inPanel = Add(panel, new QGroupBox, "rgPainel", TControlKind::RzRadioGroup, 0);
    auto* onForm = Add(&form, new QGroupBox, "rgForm", TControlKind::RzRadioGroup, -1);
    const TColor designedText = Colour(onForm, QPalette::WindowText);
    Apply(form, "azul");
    EXPECT_EQ(Colour(inPanel, QPalette::Window), Hex(0xDFF0FF));
    EXPECT_EQ(Colour(inPanel, QPalette::WindowText), clBlue);
    EXPECT_EQ(Colour(onForm, QPalette::Window), Hex(0x4169E1));
    EXPECT_EQ(Colour(onForm, QPalette::WindowText), designedText);
}

// The selected tab's text takes its colour and the colour follows the selection.
TEST_F(FormTest, PageControlsColourTheSelectedTab) {
    QWidget form;
    auto* pages = Add(&form, new QTabWidget, "pgc", TControlKind::RzPageControl, 0);
    pages->addTab(new QWidget, "Um");
    pages->addTab(new QWidget, "Dois");
    Apply(form, "azul");
    Apply(form, "azul");  // applied again on the next showing
    QTabBar* bar = pages->tabBar();
    EXPECT_EQ(QColorToColor(bar->tabTextColor(0)), clMaroon);
    EXPECT_FALSE(bar->tabTextColor(1).isValid());
    pages->setCurrentIndex(1);
    EXPECT_FALSE(bar->tabTextColor(0).isValid());
    EXPECT_EQ(QColorToColor(bar->tabTextColor(1)), clMaroon);
    EXPECT_EQ(bar->findChildren<QObject*>("selectedTabFollower").size(), 1);
}

// Controls inside plain holders and nested containers are reached, in order, so a radio group in
// a panel sees the panel already coloured; a form docked inside is left to its own showing.
TEST_F(FormTest, ThemesReachNestedControls) {
    QWidget form;
    auto* holder = Add(&form, new QWidget, "holder", TControlKind::None, 0);
    auto* outer = Add(holder, new QFrame, "pnlFora", TControlKind::Panel, -1);
    auto* inner = Add(outer, new QFrame, "pnlDentro", TControlKind::RzPanel, 0);
    auto* radios = Add(inner, new QGroupBox, "rg", TControlKind::RzRadioGroup, 0);
    auto* docked = new QDialog;
    docked->setParent(holder, Qt::Widget);  // docked, as an editor in a tab
    Add(holder, docked, "fEditor", TControlKind::None, 0);
    auto* editorPanel = Add(docked, new QFrame, "pnlEditor", TControlKind::RzPanel, 0);
    Apply(form, "verde");
    EXPECT_FALSE(editorPanel->testAttribute(Qt::WA_SetPalette));
    EXPECT_EQ(Colour(outer, QPalette::Window), Hex(0xCCE6D7));
    EXPECT_EQ(Colour(inner, QPalette::Window), Hex(0xE9FCF7));
    EXPECT_EQ(Colour(radios, QPalette::Window), Hex(0xE9FCF7));
    EXPECT_EQ(Colour(radios, QPalette::WindowText), clGreen);
}

// A key that names no theme, in any letter case, leaves the form as designed.
TEST_F(FormTest, AnUnknownThemeChangesNothing) {
    for (const QString key : {"azul2", "", "blue"}) {
        PanelForm p(0);
        const QPalette before = p.Panel(0)->palette();
        const QPalette formBefore = p.form.palette();
        Apply(p.form, key);
        EXPECT_EQ(p.Panel(0)->palette(), before) << key.toStdString();
        EXPECT_EQ(p.form.palette(), formBefore) << key.toStdString();
        EXPECT_FALSE(p.Panel(0)->autoFillBackground());
    }
}

// A disabled command stays legible on the colour a theme gives its tool bar: its greyed text reads
// at least 3:1 against it, and still looks unlike the enabled text.
TEST_F(FormTest, DisabledCommandsStayLegibleOnColouredBars) {
    for (const QString& theme : kThemes) {
        for (const int tag : {0, -1}) {
            SCOPED_TRACE((theme + QString(" tag %1").arg(tag)).toStdString());
            QWidget form;
            auto* bar = Add(&form, new QFrame, "ToolBar", TControlKind::RzToolbar, tag);
            auto* command = Add(bar, new QToolButton, "btnCriar", TControlKind::None, 0);
            command->setText("Criar Tabela");
            command->setEnabled(false);
            Apply(form, theme);
            const TColor back = Colour(bar, QPalette::Window);
            const TColor greyed = QColorToColor(command->palette().color(QPalette::Disabled, QPalette::ButtonText));
            EXPECT_GE(ContrastRatio(greyed, back), 3.0);
            EXPECT_NE(greyed, Colour(command, QPalette::ButtonText));
        }
    }
}

namespace {

// A form with a control of every kind a theme handles, in every role, each container holding one
// control of every kind its theme styles.
void FillContainer(QWidget* container) {
    using K = TControlKind;
    Add(container, new QLabel("Rótulo"), "lbl", K::None, 0);
    Add(container, new QLabel("Fixo"), "lblFixo", K::None, -8);
    Add(container, new QPushButton("Ok"), "btn", K::RzButton, 0);
    Add(container, new QPushButton("Ir"), "bit", K::BitBtn, 0);
    Add(container, new TbsEdit, "ed", K::None, 0);
    Add(container, new TbsComboBox, "cb", K::None, 0);
    Add(container, new QLineEdit, "rzEd", K::RzEdit, 0);
    Add(container, new QComboBox, "rzCb", K::RzComboBox, 0);
    Add(container, new QCheckBox("Marca"), "chk", K::RzCheckBox, 0);
    Add(container, new QRadioButton("Um"), "rzRb", K::RzRadioButton, 0);
    Add(container, new QRadioButton("Dois"), "rb", K::RadioButton, 0);
    Add(container, new QLabel("Raize"), "rzLbl", K::RzLabel, 0);
    auto* caption = Add(container, new QLabel("Campo"), "lblCampo", K::None, 0);
    caption->setBuddy(Add(container, new QLineEdit, "edRotulado", K::LabeledEdit, 0));
}

void EveryKindAndRole(QWidget& form, int formTag) {
    using K = TControlKind;
    SetTag(&form, formTag);
    struct Maker {
        K kind;
        std::function<QWidget*()> make;
        bool container;
    };
    const auto frame = [] { return new QFrame; };
    const auto list = [] { return new QListWidget; };
    const auto group = [] { return new QGroupBox("Grupo"); };
    const auto pages = [] {
        auto* tabs = new QTabWidget;
        for (const char* caption : {"Um", "Dois", "Três"}) {
            auto* page = new QWidget;
            page->setObjectName(caption);
            Add(page, new QLabel(caption), "lbl", TControlKind::None, 0);
            tabs->addTab(page, caption);
        }
        return tabs;
    };
    const Maker makers[] = {
        {K::RzSizePanel, frame, true},
        {K::RzPanel, frame, true},
        {K::RzToolbar, frame, true},
        {K::RzListBox, list, false},
        {K::RzListView, list, false},
        {K::RzPageControl, pages, true},
        {K::RzGroupBox, group, true},
        {K::RzToolButton, [] { return new QToolButton; }, false},
        {K::RzDBGrid, [] { return new QTreeWidget; }, false},
        {K::RzRichEdit, [] { return new QTextEdit; }, false},
        {K::None, [] { return new TbzDBGrid; }, false},
        {K::Panel, frame, true},
        {K::ToolBar, frame, true},
        {K::None, [] { return new QTreeWidget; }, false},
        {K::ListBox, list, false},
        {K::ListView, list, false},
        {K::PageControl, pages, true},
        {K::GroupBox, group, true},
        {K::None, [] { return new QPlainTextEdit; }, false},
        {K::None, [] { return new QTextEdit; }, false},
        {K::None, [] { return new QsciScintilla; }, false},
        {K::BitBtn, [] { return new QPushButton("Ok"); }, false},
        {K::Splitter, frame, false},
        {K::StaticText, [] { return new QLabel("Estático"); }, false},
    };
    int n = 0;
    for (const Maker& m : makers) {
        for (const int tag : {0, -1, -2, -9}) {
            QWidget* control = Add(&form, m.make(), QString("c%1").arg(n++), m.kind, tag);
            if (m.container && !qobject_cast<QTabWidget*>(control)) {
                FillContainer(control);
                Add(control, new QGroupBox, "rg", K::RzRadioGroup, 0);
            }
        }
    }
}

// Everything a theme may set on the widgets of a form, one line a widget.
QStringList LookOf(QWidget& form) {
    QStringList lines;
    const QPalette::ColorRole roles[] = {QPalette::Window, QPalette::WindowText, QPalette::Base,         QPalette::Text,
                                         QPalette::Button, QPalette::ButtonText, QPalette::AlternateBase};
    for (QWidget* w : QList<QWidget*>{&form} + form.findChildren<QWidget*>()) {
        QString line;
        for (QWidget* p = w; p && p != &form; p = p->parentWidget()) line.prepend(p->objectName() + "/");
        line += QString(" %1 fill=%2").arg(w->metaObject()->className()).arg(w->autoFillBackground());
        for (const auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
            for (const auto role : roles) line += " " + w->palette().color(group, role).name();
        if (auto* b = qobject_cast<QToolButton*>(w)) line += QString(" raise=%1").arg(b->autoRaise());
        if (auto* v = qobject_cast<QAbstractItemView*>(w))
            line += QString(" alt=%1 rows=%2").arg(v->alternatingRowColors()).arg(v->selectionBehavior());
        if (auto* e = qobject_cast<TbsEdit*>(w)) line += QString(" color=%1").arg(e->Color());
        if (auto* c = qobject_cast<TbsComboBox*>(w))
            line += QString(" color=%1 focus=%2").arg(c->Color()).arg(c->ColorOnFocus);
        if (auto* bar = qobject_cast<QTabBar*>(w))
            for (int i = 0; i < bar->count(); ++i) line += " tab=" + bar->tabTextColor(i).name();
        if (auto* g = qobject_cast<TbzDBGrid*>(w))
            line += QString(" zebra=%1/%2/%3/%4 select=%5/%6")
                        .arg(g->ZebrineNormalColor())
                        .arg(g->ZebrineColor())
                        .arg(g->ZebrineNormalFontColor())
                        .arg(g->ZebrineFontColor())
                        .arg(g->CellSelectBrushColor())
                        .arg(g->CellSelectFontColor());
        if (auto* e = qobject_cast<QsciScintilla*>(w)) line += " paper=" + EditorLook(*e).paper.name();
        lines << line;
    }
    return lines;
}

}  // namespace

// A theme looks the same whichever theme came before it: what the earlier one set that the later
// one does not is put back as designed (white captions of "negro" tabs, a grid's white field).
TEST_F(FormTest, AThemeLooksTheSameAfterAnyOther) {
    std::map<QString, QStringList> fromStart;
    for (const QString& theme : kThemes) {
        QWidget form;
        EveryKindAndRole(form, 0);
        Apply(form, theme);
        fromStart[theme] = LookOf(form);
    }
    // One form goes through every pair in turn: each theme after each other one.
    QWidget form;
    EveryKindAndRole(form, 0);
    for (const QString& before : kThemes) {
        for (const QString& theme : kThemes) {
            if (theme == before) continue;
            SCOPED_TRACE((before + " then " + theme).toStdString());
            Apply(form, before);
            Apply(form, theme);
            const QStringList& expected = fromStart[theme];
            const QStringList look = LookOf(form);
            ASSERT_EQ(look.size(), expected.size());
            for (int i = 0; i < look.size(); ++i) ASSERT_EQ(look[i], expected[i]);
        }
    }
}
