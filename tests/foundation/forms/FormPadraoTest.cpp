/*
 * Tests the base dialog that the program's forms derive from: how it takes keys, publishes its
 * help context, applies the theme, keeps or forgets window placement files, stores grid column
 * layouts, checks fields and clears the active control. A small sample form built on a vertical
 * layout stands in for a derived dialog. Each test builds and shows such forms on the fixture's
 * temporary profile folder and data module, then checks visibility, focus, files left behind and
 * the scripted prompter's messages. The data-bound cases also open a one-row CLIENTES table
 * through a dataset and a data source.
 */
#include <gtest/gtest.h>

#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTest>
#include <QTextEdit>
#include <QVBoxLayout>
#include <functional>

#include "ControlKind.h"
#include "FormFixture.h"
#include "FormatSettings.h"
#include "HelpHotKey.h"
#include "IniFile.h"
#include "PxoDataSet.h"
#include "bsComboBox.h"
#include "bsEditButton.h"
#include "bsGrid.h"
#include "bzDBGrid.h"
#include "uFormPadrao.h"

using FormTest = FormFixture;

namespace {

// A derived form as the program's dialogs are built: a name, and controls in a layout.
class TfSample final : public TfFormPadrao {
public:
    // The object name is set first because the placement and layout files the tests look for are
    // named after it, as fBackup.txt and fEstatisticas.ini.
    explicit TfSample(const QString& name = "fSample") {
        setObjectName(name);
        // The layout is parented to the form, so layout() in Add finds it; it must exist before
        // any control is added.
        new QVBoxLayout(this);
        // edNome gives the field checks a control to hold the focus, so a check that moves the
        // focus can be seen.
        edNome = Add(new QLineEdit, "edNome");
        resize(320, 200);
    }
    // Names the control and appends it to the form's layout, which reparents it to the form. It
    // returns the same pointer with its own type, so callers keep the derived class.
    template <typename W>
    W* Add(W* control, const QString& name) {
        control->setObjectName(name);
        layout()->addWidget(control);
        return control;
    }

    // Owned by the form through the layout, like every control added with Add.
    QLineEdit* edNome;
};

// A field that takes every key itself, as a grid or calendar takes Esc: only a form that sees keys
// first can close on them.
class TKeyTaker final : public QLineEdit {
protected:
    // Accepting every key keeps it from reaching the parent, so a close on Esc proves that the
    // form saw the key before the field did.
    void keyPressEvent(QKeyEvent* event) override { event->accept(); }
};

}  // namespace

// ---- keys ----

// The form sees keys before its controls: Esc closes it from any field, docked or not; F1 closes
// it only while the program has no help key, which otherwise shows help and keeps the form open.
TEST_F(FormTest, EscAndF1CloseTheFormUnlessHelpTakesF1) {
    struct Case {
        const char* name;
        Qt::Key key;
        bool helpKey;
        bool docked;
        bool closes;
    };
    // The Enter row shows that keys other than Esc and F1 leave the form open.
    const Case cases[] = {
        {"Esc", Qt::Key_Escape, false, false, true},
        {"Esc with help key", Qt::Key_Escape, true, false, true},
        {"Esc docked", Qt::Key_Escape, false, true, true},
        {"F1", Qt::Key_F1, false, false, true},
        {"F1 with help key", Qt::Key_F1, true, false, false},
        {"F1 docked with help key", Qt::Key_F1, true, true, false},
        {"Enter", Qt::Key_Return, false, false, false},
    };
    // A fresh host, form and help key for each case, so no focus, docking or help state carries
    // over between rows.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QWidget host;
        TfSample form;
        auto* field = form.Add(new TKeyTaker, "edAlias");
        int helpShown = 0;
        std::unique_ptr<THelpHotKey> help;
        // The help key lives only for this iteration; without it, the form has no help to show on
        // F1.
        if (c.helpKey) help = std::make_unique<THelpHotKey>([&] { ++helpShown; });
        if (c.docked) {
            Show(host);
            form.DockInto(host);
        } else {
            Show(form);
        }
        // The spy is attached after the form is shown, so only a close caused by the key is
        // counted.
        QSignalSpy finished(&form, &QDialog::finished);
        field->setFocus();
        // The key goes to the focused field, not to the form.
        QTest::keyClick(field, c.key);
        EXPECT_EQ(form.isVisible(), !c.closes);
        EXPECT_EQ(finished.count(), c.closes ? 1 : 0);
        EXPECT_EQ(helpShown, c.helpKey && c.key == Qt::Key_F1 ? 1 : 0);
        // A key never changes whether the form is docked.
        EXPECT_EQ(form.Docked(), c.docked);
    }
}

// A key pressed in another window never reaches this form.
TEST_F(FormTest, KeysOfOtherWindowsAreNotTheFormsOwn) {
    TfSample form;
    Show(form);
    QLineEdit other;
    Show(other);
    QTest::keyClick(&other, Qt::Key_Escape);
    EXPECT_TRUE(form.isVisible());
}

// ---- help context ----

TEST_F(FormTest, ShowAndActivationPublishTheHelpContext) {
    TfSample general;
    // Seeded with another value, so the check sees that Show overwrote it.
    FDm.g_HelpContext = 55;
    Show(general);
    EXPECT_EQ(FDm.g_HelpContext, 10);  // a form without a context publishes the general topic

    TfSample own("fOwn");
    own.HelpContext = 321;
    Show(own);
    EXPECT_EQ(FDm.g_HelpContext, 321);

    general.activateWindow();
    // Activation arrives as events, so they are processed before the published value is read.
    QApplication::processEvents();
    // If the window system did not activate the form, the checks that follow would prove nothing.
    ASSERT_TRUE(general.isActiveWindow());
    EXPECT_EQ(FDm.g_HelpContext, 10);
    own.activateWindow();
    QApplication::processEvents();
    EXPECT_EQ(FDm.g_HelpContext, 321);

    own.close();  // stays published after the form closes
    EXPECT_EQ(FDm.g_HelpContext, 321);
}

// ---- theme ----

TEST_F(FormTest, ShowingAppliesTheActiveTheme) {
    // TearDown puts the previous theme name back.
    ActiveThemeName() = "AZUL";
    TfSample form;
    Show(form);
    EXPECT_EQ(form.palette().color(QPalette::Window), QColor(0x41, 0x69, 0xE1));
}

// ---- placement ----

TEST_F(FormTest, ClosingSavesOrDeletesThePlacementByThePreference) {
    const auto exists = [&](const QString& name) { return QFile::exists(FDm.folderPerfis + name); };
    // Creates an empty file in the profile folder, failing the test at once if it cannot be
    // opened.
    const auto touch = [&](const QString& name) {
        QFile f(FDm.folderPerfis + name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    };

    // "1" asks closing to save the placement, and "0" further down asks it to delete the
    // placement.
    FDm.formSaveWindowsLength = "1";
    {
        TfSample form("fBackup");
        Show(form);
        // Set after Show, so the saved rectangle is this one and not the form's initial size.
        form.setGeometry(40, 50, 333, 222);
        form.close();
    }
    ASSERT_TRUE(exists("fBackup.txt"));
    {
        TfSample again("fBackup");
        Show(again);  // restored as it was shown
        EXPECT_EQ(again.geometry(), QRect(40, 50, 333, 222));
    }

    // Docked, an editor has no window placement to keep.
    {
        QWidget host;
        Show(host);
        TfSample editor("fTabelas");
        editor.DockInto(host);
        editor.close();
    }
    EXPECT_FALSE(exists("fTabelas.txt"));

    // With deletion, the .txt files whose names begin with the form's name go, as
    // fBackupAntigo.txt shows. The form's .ini layouts stay, and so does another form's file.
    FDm.formSaveWindowsLength = "0";
    touch("fBackupAntigo.txt");
    touch("fBackup.ini");
    touch("fOutro.txt");
    {
        TfSample form("fBackup");
        Show(form);
        // Rejecting instead of closing shows that the same closing steps run either way.
        form.reject();
    }
    EXPECT_FALSE(exists("fBackup.txt"));
    EXPECT_FALSE(exists("fBackupAntigo.txt"));
    EXPECT_TRUE(exists("fBackup.ini"));
    EXPECT_TRUE(exists("fOutro.txt"));

    // A form without a name deletes nothing.
    {
        // An empty name would prefix every .txt file, so fOutro.txt surviving shows that nothing
        // is matched.
        TfSample unnamed("");
        Show(unnamed);
        unnamed.close();
    }
    EXPECT_TRUE(exists("fOutro.txt"));
}

// Docked behind another tab a form is not visible; closed from outside it still runs its closing
// steps (here: forgetting its placement files) and reports that it finished.
TEST_F(FormTest, ADockedFormBehindAnotherTabClosesByItsSteps) {
    FDm.formSaveWindowsLength = "0";
    // An empty placement file, which closing is expected to delete because the preference is "0".
    QFile placement(FDm.folderPerfis + "fTabelas.txt");
    ASSERT_TRUE(placement.open(QIODevice::WriteOnly));
    placement.close();
    QTabWidget tabs;
    auto* behind = new QWidget;
    tabs.addTab(new QWidget, "Bancos");
    tabs.addTab(behind, "Tabelas");
    Show(tabs);
    TfSample editor("fTabelas");
    editor.DockInto(*behind);
    // The tab holding the editor is not the current one, so the editor is hidden before it is
    // closed.
    ASSERT_FALSE(editor.isVisible());
    QSignalSpy finished(&editor, &QDialog::finished);
    // close() reports that it accepted the close even though the form was never visible.
    EXPECT_TRUE(editor.close());
    EXPECT_EQ(finished.count(), 1);
    EXPECT_TRUE(editor.isHidden());
    EXPECT_FALSE(QFile::exists(FDm.folderPerfis + "fTabelas.txt"));
}

// ---- string grid layouts ----

TEST_F(FormTest, StringGridLayoutKeepsEachColumnsWidth) {
    TfSample form("fEstatisticas");
    auto* grid = form.Add(new TbsGrid, "grdTabelas");
    grid->SetColCount(3);
    grid->SetColWidths(0, 30);
    grid->SetColWidths(1, 140);
    grid->SetColWidths(2, 75);
    // The empty suffix makes the ini section the grid's own name, with one Col-n key per column.
    form.SaveGridLayout(*grid, "");
    const TIniFile ini(FDm.folderPerfis + "fEstatisticas.ini");
    EXPECT_EQ(ini.ReadSectionValues("grdTabelas"), QStringList({"Col-0=30", "Col-1=140", "Col-2=75"}));

    TfSample again("fEstatisticas");
    auto* restored = again.Add(new TbsGrid, "grdTabelas");
    // The restored grid has one column more than was saved, to show what a missing key does.
    restored->SetColCount(4);
    restored->SetColWidths(3, 99);
    // Column 0 is also restored to 30, though only columns 1 to 3 are checked.
    again.LoadGridLayout(*restored, "");
    EXPECT_EQ(restored->ColWidths(1), 140);
    EXPECT_EQ(restored->ColWidths(2), 75);
    EXPECT_EQ(restored->ColWidths(3), 99);  // no stored width: left as it was
}

// ---- field checks ----

namespace {

// The required-field message; %1 is filled with the field's label.
const QString kMust = "O campo \"%1\" deve conter valor!";
// The invalid-value message, with the same label.
const QString kInvalid = "O campo \"%1\" não contém valor válido!";

struct FieldCase {
    const char* what;
    // Built anew for each case, so each form owns a control of its own.
    std::function<QWidget*()> make;  // the control, named "ctl"
    TControlKind kind;               // None: the kind of its class
    int tag;
    QString hint;
    QString message;  // empty: it passes
};

QLineEdit* Line(const QString& text) {
    return new QLineEdit(text);
}
// Editable, so the edit text may be something that is not among the items.
QComboBox* Combo(const QStringList& items, const QString& text) {
    auto* combo = new QComboBox;
    combo->setEditable(true);
    combo->addItems(items);
    combo->setEditText(text);
    return combo;
}

}  // namespace

// The table below follows these rules. The hint's first part names the field, and "Obrigatório" as
// its second part, in any case but with the accent, makes it required. Tags -1 and -91 make the
// field required and name it by its object name; -2 and -92 make it optional whatever the hint
// says. A third part of CPF or CNPJ adds a check-digit test, and under a tag CPF may appear
// anywhere in the hint.
TEST_F(FormTest, EveryFieldCheckRule) {
    // Each valid and wrong pair differs only in the last check digit.
    const QString validCpf = "529.982.247-25", wrongCpf = "529.982.247-24";
    const QString validCnpj = "11.222.333/0001-81", wrongCnpj = "11.222.333/0001-82";
    const FieldCase cases[] = {
        // required and optional, by hint and by tag
        {"hint required", [] { return Line(""); }, TControlKind::None, 0, "Alias Banco;Obrigatório",
         kMust.arg("Alias Banco")},
        {"hint required, lower case", [] { return Line(""); }, TControlKind::None, 0, "Alias;obrigatório",
         kMust.arg("Alias")},
        {"hint without the accent", [] { return Line(""); }, TControlKind::None, 0, "X;Obrigatorio", ""},
        {"hint optional", [] { return Line(""); }, TControlKind::None, 0, "X;Opcional", ""},
        {"blanks are a value", [] { return Line("  "); }, TControlKind::None, 0, "X;Obrigatório", ""},
        {"filled", [] { return Line("a"); }, TControlKind::None, 0, "X;Obrigatório", ""},
        {"tag -1 names the control", [] { return Line(""); }, TControlKind::None, -1, "", kMust.arg("ctl")},
        {"tag -91 as -1", [] { return Line(""); }, TControlKind::None, -91, "Rótulo;Opcional", kMust.arg("ctl")},
        {"tag -2 overrides the hint", [] { return Line(""); }, TControlKind::None, -2, "X;Obrigatório", ""},
        {"own edit box", [] { return new TbsEditButton; }, TControlKind::None, -1, "", kMust.arg("ctl")},
        // CPF and CNPJ
        {"valid CPF", [=] { return Line(validCpf); }, TControlKind::None, 0, "CPF;Opcional;CPF", ""},
        {"wrong CPF digit", [=] { return Line(wrongCpf); }, TControlKind::None, 0, "CPF;Opcional;cpf",
         kInvalid.arg("CPF")},
        {"empty optional CPF", [] { return Line(""); }, TControlKind::None, 0, "CPF;Opcional;CPF", ""},
        {"empty required CPF", [] { return Line(""); }, TControlKind::None, 0, "CPF;Obrigatório;CPF", kMust.arg("CPF")},
        {"CPF anywhere in the hint under a tag", [=] { return Line(wrongCpf); }, TControlKind::None, -2,
         "Documento (CPF)", kInvalid.arg("ctl")},
        {"valid CNPJ", [=] { return Line(validCnpj); }, TControlKind::None, 0, "Empresa;;CNPJ", ""},
        {"wrong CNPJ", [=] { return Line(wrongCnpj); }, TControlKind::None, 0, "Empresa;;CNPJ",
         kInvalid.arg("Empresa")},
        {"Raize button edit checks CPF", [=] { return Line(wrongCpf); }, TControlKind::RzButtonEdit, 0, "C;;CPF",
         kInvalid.arg("C")},
        {"date edit has no CPF check", [=] { return Line(wrongCpf); }, TControlKind::RzDateTimeEdit, 0, "C;;CPF", ""},
        // lists
        {"optional combo left empty",
         [] {
             // Optional, yet an empty text with no empty item is not one of the choices, so it is
             // invalid.
             return Combo({"A", "B"}, "");
         },
         TControlKind::RzComboBox, 0, "Tipo;Opcional", kInvalid.arg("Tipo")},
        {"optional combo with an empty item",
         [] {
             // Here the empty text matches the empty item, so an optional field passes.
             return Combo({"", "A"}, "");
         },
         TControlKind::RzComboBox, 0, "Tipo;Opcional", ""},
        {"required combo left empty",
         [] {
             // The same list as the previous case, but a required field rejects the empty text
             // with the must-have message.
             return Combo({"", "A"}, "");
         },
         TControlKind::RzComboBox, 0, "Tipo;Obrigatório", kMust.arg("Tipo")},
        {"combo text not an item",
         [] {
             // The match is case-sensitive: "a" is not the item "A".
             return Combo({"A", "B"}, "a");
         },
         TControlKind::RzComboBox, 0, "Tipo", kInvalid.arg("Tipo")},
        {"combo text an item",
         [] {
             return Combo({"A", "B"}, "B");
         },
         TControlKind::RzComboBox, -1, "", ""},
        {"own combo box is not checked", [] { return new TbsComboBox; }, TControlKind::None, -1, "", ""},
        {"plain combo box is not checked", [] { return Combo({"A"}, ""); }, TControlKind::None, -1, "", ""},
        // memos, rich edits, other controls
        {"memo required", [] { return new QPlainTextEdit; }, TControlKind::RzMemo, -1, "", kMust.arg("ctl")},
        {"rich edit required", [] { return new QTextEdit; }, TControlKind::RzRichEdit, 0, "Obs;Obrigatório",
         kMust.arg("Obs")},
        {"rich edit optional", [] { return new QTextEdit; }, TControlKind::RzRichEdit, -92, "Obs;Obrigatório", ""},
        {"plain memo is not checked", [] { return new QPlainTextEdit; }, TControlKind::None, -1, "", ""},
        {"label is not checked", [] { return new QLabel; }, TControlKind::None, -1, "X;Obrigatório", ""},
    };
    for (const FieldCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Messages from the previous case are cleared, so texts() holds only this case's message.
        FPrompter.messages.clear();
        TfSample form;
        QWidget* control = form.Add(c.make(), "ctl");
        // None leaves the kind that the widget's class gives.
        if (c.kind != TControlKind::None) SetControlKind(control, c.kind);
        SetTag(control, c.tag);
        SetHint(control, c.hint);
        Show(form);
        // The focus starts elsewhere, so moving it to the control can only come from a failed
        // check.
        form.edNome->setFocus();

        const bool passed = form.ValidateField(control);
        EXPECT_EQ(passed, c.message.isEmpty());
        EXPECT_EQ(FPrompter.texts(), c.message.isEmpty() ? QStringList() : QStringList{c.message});
        // An editable combo's focus goes to its inner line edit, so a descendant of the control
        // also counts.
        EXPECT_EQ(form.focusWidget() == control || control->isAncestorOf(form.focusWidget()), !passed);
    }
}

// Only the first failing control of the list is reported and focused.
TEST_F(FormTest, ValidateFieldsStopsAtTheFirstFailure) {
    TfSample form;
    auto* first = form.Add(new QLineEdit("ok"), "edPrimeiro");
    auto* second = form.Add(new QLineEdit, "edSegundo");
    auto* third = form.Add(new QLineEdit, "edTerceiro");
    auto* fourth = form.Add(new QLineEdit, "edQuarto");
    for (QWidget* w : {first, second, third, fourth}) SetHint(w, w->objectName() + ";Obrigatório");
    Show(form);
    // ListaObjetos is still empty here.
    EXPECT_TRUE(form.ValidateFields());  // an empty list passes

    form.ListaObjetos = {first, second, third, fourth};
    EXPECT_FALSE(form.ValidateFields());
    // The third and fourth controls, also empty, are not reported once the second has failed.
    EXPECT_EQ(FPrompter.texts(), QStringList{kMust.arg("edSegundo")});
    EXPECT_EQ(form.focusWidget(), second);

    second->setText("x");
    third->setText("y");
    fourth->setText("z");
    EXPECT_TRUE(form.ValidateFields());
}

// Emptying the active control runs the leaving step of the field being typed in, so a handler
// reading the form afterwards sees what that step did.
TEST_F(FormTest, ClearingTheActiveControlRunsItsLeavingStep) {
    TfSample form;
    auto* path = form.Add(new TbsEdit, "edBanco");
    auto* alias = form.Add(new TbsEdit, "edAlias");
    // The leaving step writes into another field, so its effect can be read after the clear.
    path->OnExit = [&](QObject*) { alias->setText("left:" + path->text()); };
    Show(form);
    form.activateWindow();
    path->setFocus();
    // Activation and focus arrive as events and must be processed before the typing is sent.
    QApplication::processEvents();
    ASSERT_TRUE(path->hasFocus());
    QTest::keyClicks(path, "/x.fdb");

    form.ClearActiveControl();
    EXPECT_EQ(alias->text(), "left:/x.fdb");
    // After the clear, no widget holds the focus.
    EXPECT_EQ(QApplication::focusWidget(), nullptr);
    form.ClearActiveControl();  // nothing holds the focus: nothing happens
    EXPECT_EQ(alias->text(), "left:/x.fdb");
}

// ---- with a dataset: data-bound labels and data grid layouts ----

class FormDataTest : public FormTest {
protected:
    void SetUp() override {
        // The base setup makes the profile folder and installs the data module before the database
        // is set up.
        FormFixture::SetUp();
        FixtureDatabase("test.fdb");
        // The table and its row are created before Connect, so the dataset opened on the
        // connection sees them.
        ExecElsewhere(
            {"create table CLIENTES (ID integer not null primary key, NOME varchar(30), "
             "CIDADE varchar(30), FONE varchar(20))"});
        ExecElsewhere({"insert into CLIENTES values (1, 'Ana', 'Recife', '81')"});
        Connect();
        FDataSet.SetDatabase(&FDm.PxoDatabase);
        FDataSet.SelectSQL().SetText("select ID, NOME, CIDADE, FONE from CLIENTES");
        FSource.SetDataSet(&FDataSet);
        // Opened here, so the tests can use FieldByName and the grid gets its columns.
        FDataSet.Open();
    }
    void TearDown() override {
        // The dataset is closed before the base teardown.
        FDataSet.Close();
        FormFixture::TearDown();
    }
    // The layout file of a form named fTabelas, the name the grid tests give their form.
    QString LayoutFile() const { return FDm.folderPerfis + "fTabelas.ini"; }
    // A grid column's index is its field's position in the select list: ID 0, NOME 1, CIDADE 2,
    // FONE 3.
    int Column(const char* field) { return FDataSet.FieldByName(field)->Index(); }

    TPxoDataSet FDataSet;
    TDataSource FSource;
};

// Under a tag a data-bound control is named by its field's display name, or by the field's name
// while the dataset is closed.
TEST_F(FormDataTest, DataBoundControlsAreNamedByTheirField) {
    TfSample form;
    auto* edit = form.Add(new QLineEdit, "dbeNome");
    SetControl(edit, TControlKind::DBEdit, -1);
    SetDataBinding(edit, &FSource, "NOME");
    // Set while the dataset is open; after Close the check falls back to the field name NOME.
    FDataSet.FieldByName("NOME")->SetDisplayLabel("Nome do cliente");
    Show(form);
    EXPECT_FALSE(form.ValidateField(edit));
    FDataSet.Close();
    EXPECT_FALSE(form.ValidateField(edit));
    EXPECT_EQ(FPrompter.texts(), QStringList({kMust.arg("Nome do cliente"), kMust.arg("NOME")}));
}

TEST_F(FormDataTest, DataGridLayoutPerFieldAndSuffix) {
    TfSample form("fTabelas");
    auto* grid = form.Add(new TbzDBGrid, "grdDados");
    Show(form);
    grid->SetDataSource(&FSource);
    grid->SetColumnWidth(Column("NOME"), 120);
    grid->SetColumnWidth(Column("CIDADE"), 80);
    grid->SetColumnVisible(Column("CIDADE"), false);
    // A key of another field, written beforehand, to show that saving leaves keys it does not
    // write.
    TIniFile(LayoutFile()).WriteString("grdDados#CLIENTES#MEUBANCO", "OUTRA", "1;10");

    // Each field is saved as "visible;width": NOME shown at 120 gives "1;120", and CIDADE hidden
    // at 80 gives "0;80".
    form.SaveDBGridLayout(*grid, "#CLIENTES#MEUBANCO");
    const TIniFile ini(LayoutFile());
    EXPECT_EQ(ini.ReadString("grdDados#CLIENTES#MEUBANCO", "NOME", ""), "1;120");
    EXPECT_EQ(ini.ReadString("grdDados#CLIENTES#MEUBANCO", "CIDADE", ""), "0;80");
    EXPECT_EQ(ini.ReadString("grdDados#CLIENTES#MEUBANCO", "OUTRA", ""), "1;10");  // other keys stay

    // A layout made elsewhere: one column without a value, one hidden, one with a bad width.
    TIniFile edited(LayoutFile());
    edited.EraseSection("grdDados#CLIENTES#MEUBANCO");
    edited.WriteString("grdDados#CLIENTES#MEUBANCO", "NOME", "0;55");
    edited.WriteString("grdDados#CLIENTES#MEUBANCO", "CIDADE", "1;66");
    edited.WriteString("grdDados#CLIENTES#MEUBANCO", "FONE", "1;x");
    grid->SetColumnWidth(Column("ID"), 200);
    grid->SetColumnVisible(Column("ID"), false);
    // Fields load in column order ID, NOME, CIDADE, FONE, and FONE's width "x" throws. The fields
    // before it keep what was already applied.
    EXPECT_THROW(form.LoadDBGridLayout(*grid, "#CLIENTES#MEUBANCO"), EConvertError);
    // No value: the width the grid gives the field, the visibility left.
    EXPECT_EQ(grid->ColumnWidth(Column("ID")), grid->DefaultColumnWidth(Column("ID")));
    EXPECT_FALSE(grid->ColumnVisible(Column("ID")));
    EXPECT_FALSE(grid->ColumnVisible(Column("NOME")));
    EXPECT_EQ(grid->ColumnWidth(Column("NOME")), 55);
    EXPECT_TRUE(grid->ColumnVisible(Column("CIDADE")));  // restored before the bad width
    EXPECT_EQ(grid->ColumnWidth(Column("CIDADE")), 66);
}

// Object names become part of a section name; the file keeps its shape whatever they hold.
TEST_F(FormDataTest, DataGridSectionsOfOddNamesKeepTheFileReadable) {
    TfSample form("fTabelas");
    auto* grid = form.Add(new TbzDBGrid, "grdDados");
    grid->SetDataSource(&FSource);
    grid->SetColumnWidth(Column("NOME"), 133);
    // The suffix holds a quote, a closing bracket and a newline, characters that could break an
    // ini section header.
    const QString suffix = "#\"Tab]ela\nX\"#BANCO";
    form.SaveDBGridLayout(*grid, suffix);
    // A section written after it, to show that the file still parses past the odd section.
    TIniFile(LayoutFile()).WriteString("Depois", "k", "v");

    const TIniFile ini(LayoutFile());
    // The bracket becomes "_" and the newline a space, while the quotes are kept.
    EXPECT_EQ(ini.ReadSections(), QStringList({"grdDados#\"Tab_ela X\"#BANCO", "Depois"}));
    grid->SetColumnWidth(Column("NOME"), 10);
    // Loading with the same raw suffix reaches the same cleaned section.
    form.LoadDBGridLayout(*grid, suffix);
    EXPECT_EQ(grid->ColumnWidth(Column("NOME")), 133);
}

TEST_F(FormDataTest, ADataGridWithoutASourceWritesNothing) {
    TfSample form("fTabelas");
    auto* grid = form.Add(new TbzDBGrid, "grdDados");
    // Without a data source there are no fields to save, so not even the file is created.
    form.SaveDBGridLayout(*grid, "#CLIENTES#MEUBANCO");
    EXPECT_FALSE(QFile::exists(LayoutFile()));
}
