// The stored procedure editor's own steps: its texts, the parameter grid, the detail read in
// declaration order, and the create in two passes through the code editor; what every kind shares
// is tested on the template.
#include <gtest/gtest.h>

#include <Qsci/qsciscintilla.h>

#include <QAction>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include "CodeScripts.h"
#include "FixtureParameters.h"
#include "ObjectEditorFixture.h"
#include "bsComboBox.h"
#include "bsGrid.h"
#include "uEditaSynEdit.h"
#include "uProcedimentos.h"

namespace {

// What the code editor was shown with, and where its caret stood.
struct CodeEditorSeen {
    int shown = 0;
    QString heading;
    QString script;
    int line = -1;
    int column = -1;
};

class Procedimentos : public ObjectEditorFixture {
protected:
    TfProcedimentos& OpenProcedures(const QString& object = {}) {
        return dynamic_cast<TfProcedimentos&>(Open([](TfdmPxo& dm) { return new TfProcedimentos(dm); }, object));
    }
    TfProcedimentos& Editor() { return dynamic_cast<TfProcedimentos&>(ObjectEditorFixture::Editor()); }

    // The grid's rows below the titles: name, type text, scope.
    QList<QStringList> GridRows() {
        QList<QStringList> rows;
        const TbsGrid& grid = *Editor().Grid;
        for (int row = 1; row < grid.RowCount(); ++row)
            rows << QStringList{grid.Cells(1, row), grid.Cells(2, row), grid.Cells(3, row)};
        return rows;
    }
    // A parameter typed into the entry fields and added with ">>".
    void AddParameter(const QString& name, const QString& type, const QString& size, const QString& scope,
                      const QString& charSet = {}) {
        TfProcedimentos& editor = Editor();
        Type(editor, "edParametro", name);
        Type(editor, "edTipoDado", type);
        if (!size.isEmpty()) Type(editor, "edTamanho", size);
        if (editor.edTipoParametro->isEnabled()) Choose(editor, "edTipoParametro", scope);
        if (!charSet.isEmpty()) Type(editor, "edCharSet", charSet);
        Click(editor, "btnAdicionar");
    }
    // The code editor as the user leaves it: code typed after the marker, closed with Esc.
    ScopedCodeEditorRunner WritesCode(CodeEditorSeen& seen, const QString& code) {
        return ScopedCodeEditorRunner([&seen, code](TfEditaSynEdit& dialog) {
            ++seen.shown;
            seen.heading = dialog.lblArquivo->text();
            seen.script = dialog.SynEdit->text();
            dialog.SynEdit->getCursorPosition(&seen.line, &seen.column);
            dialog.SynEdit->insert(code);
            QTest::keyClick(dialog.SynEdit, Qt::Key_Escape);
        });
    }
    QString Count(const QString& procedure) {
        return Observed("select count(*) from rdb$procedures where rdb$procedure_name = '" + procedure + "'");
    }
    // The stored parameters, name and type (0 input) in declaration order.
    QString Parameters(const QString& procedure) {
        return Observed(
            "select list(trim(trailing from rdb$parameter_name) || ':' || rdb$parameter_type, ',') from "
            "(select rdb$parameter_name, rdb$parameter_type from rdb$procedure_parameters where rdb$procedure_name = "
            "'" +
            procedure + "' order by rdb$parameter_type, rdb$parameter_number)");
    }
};

const QString kAcceptanceScript = QString::fromUtf8(
    "SET TERM ^;\r\n"
    "CREATE PROCEDURE P(A INTEGER, B VARCHAR(10) CHARACTER SET WIN1252)\r\n"
    "RETURNS\r\n"
    "(R DOUBLE PRECISION)\r\n"
    "\r\n"
    "AS\r\n"
    "/* Declare suas variáveis */\r\n"
    "/* DECLARE VARIABLE ... */\r\n"
    "BEGIN\r\n"
    "/* Insira o seu código abaixo */\r\n"
    "\r\n"
    "END\r\n"
    "^\r\n"
    "SET TERM ;^");

const QString kGenerateAgain = QString::fromUtf8("O código digitado no editor será perdido. Gerar o script novamente?");

}  // namespace

TEST_F(Procedimentos, TextsAndButtons) {
    TfProcedimentos& editor = OpenProcedures("P_TIPOS");
    EXPECT_EQ(editor.objectName(), "fProcedimentos");
    EXPECT_EQ(editor.windowTitle(), "Procedimentos");
    EXPECT_EQ(editor.HelpContext, 42);
    EXPECT_EQ(Find<QLabel>(editor, "StaticText")->text(), "  Administrar Procedimentos");
    EXPECT_EQ(Find<QAction>(editor, "btnCriar")->toolTip(), "Criar Procedimento");
    EXPECT_EQ(Find<QAction>(editor, "btnExcluir")->toolTip(), "Excluir Procedimento");
    EXPECT_EQ(Find<QAction>(editor, "btnGrants")->toolTip(), QString::fromUtf8("Conceder Privilégios"));
    EXPECT_EQ(Find<QPushButton>(editor, "btnAdicionar")->text(), ">>");
    EXPECT_EQ(Find<QPushButton>(editor, "btnAdicionar")->toolTip(), QString::fromUtf8("Incluir parâmetro"));
    EXPECT_EQ(Find<QPushButton>(editor, "btnEliminar")->toolTip(), QString::fromUtf8("Excluir parâmetro"));
    EXPECT_EQ(Find<QPushButton>(editor, "btnEditor")->text(), "Editor");
    EXPECT_EQ(editor.Grid->ColTitles(), QStringList({"", QString::fromUtf8("Parâmetro"), "Tipo de Dado", "Escopo"}));
    QStringList types;
    for (int i = 0; i < editor.edTipoDado->count(); ++i) types << editor.edTipoDado->itemText(i);
    EXPECT_EQ(types.first(), "CHAR");
    EXPECT_EQ(types.last(), "BOOLEAN");  // a version 3 server
    EXPECT_TRUE(editor.edCharSet->findText("WIN1252") >= 0);
    EXPECT_EQ(editor.CharSet, "UTF8");
    EXPECT_FALSE(editor.RichEdit->isHidden());  // it shows the script waiting between the passes

    // Browsing, only Excluir and the privileges; creating, the entry fields and the grid's buttons.
    const QStringList entry = {"edParametro", "edTipoDado",   "edTamanho",   "edEscala", "edTipoParametro",
                               "edCharSet",   "btnAdicionar", "btnEliminar", "btnEditor"};
    for (const QString& name : entry) EXPECT_FALSE(Enabled(name)) << name.toStdString();
    EXPECT_TRUE(Enabled("btnExcluir"));
    EXPECT_TRUE(Find<QAction>(editor, "btnGrants")->isVisible());
    EXPECT_TRUE(Enabled("btnGrants"));
    Click(editor, "btnCriar");
    for (const QString& name : entry) EXPECT_TRUE(Enabled(name)) << name.toStdString();
    EXPECT_FALSE(Enabled("btnExcluir"));
    EXPECT_FALSE(Enabled("btnGrants"));
    EXPECT_EQ(editor.edTamanho->text(), "15");
    EXPECT_EQ(editor.edEscala->text(), "0");
    EXPECT_EQ(editor.edTipoParametro->currentText(), "Entrada");
    EXPECT_EQ(editor.edCharSet->currentText(), "UTF8");
    EXPECT_EQ(GridRows(), QList<QStringList>({{"", "", ""}}));
}

// Every stored type reads back as the grid shows it, in declaration order with the inputs first;
// a procedure without parameters empties the grid and shows its name.
TEST_F(Procedimentos, DetailListsTheParametersInDeclarationOrder) {
    TfProcedimentos& editor = OpenProcedures("P_TIPOS");
    EXPECT_EQ(Name(), "P_TIPOS");
    EXPECT_EQ(GridRows(), kTiposParameters);
    EXPECT_EQ(editor.Lin, kTiposParameters.size());

    // Scrolling to a procedure without parameters: its name, and the grid emptied.
    GoTo("P_CLIENTES");
    EXPECT_EQ(Name(), "P_CLIENTES");
    EXPECT_EQ(GridRows(), QList<QStringList>({{"", "", ""}}));
    EXPECT_EQ(editor.Lin, 1);
    GoTo("P_CLIENTE");
    EXPECT_EQ(GridRows(), QList<QStringList>({{"ID", "INTEGER", QString::fromUtf8("Saída")}}));
}

// The parameter entry: the fields the type enables, the rows ">>" adds, and removing a row.
TEST_F(Procedimentos, ParameterEntry) {
    TfProcedimentos& editor = OpenProcedures();
    Click(editor, "btnCriar");
    Type(editor, "edTipoDado", "numeric");
    EXPECT_TRUE(editor.edTamanho->isEnabled());
    EXPECT_TRUE(editor.edEscala->isEnabled());
    EXPECT_FALSE(editor.edCharSet->isEnabled());
    Type(editor, "edTipoDado", "VARCHAR");
    EXPECT_TRUE(editor.edCharSet->isEnabled());
    EXPECT_FALSE(editor.edEscala->isEnabled());
    EXPECT_EQ(editor.edCharSet->currentText(), "WIN1252");
    Type(editor, "edTipoDado", "DATE");
    EXPECT_FALSE(editor.edEscala->isEnabled());
    EXPECT_TRUE(editor.edTipoParametro->isEnabled());

    Type(editor, "edParametro", "v");
    Type(editor, "edTipoDado", "NUMERIC");
    Type(editor, "edTamanho", "15");
    Type(editor, "edEscala", "2");
    Click(editor, "btnAdicionar");
    AddParameter("T", "VARCHAR", "20", QString::fromUtf8("Saída"), "ISO8859_1");
    AddParameter("D", "DOUBLE", "", "Entrada");
    AddParameter("", "INTEGER", "", "Entrada");  // nothing validated; the script leaves it out
    EXPECT_EQ(GridRows(), QList<QStringList>({{"V", "NUMERIC(15, 2)", "Entrada"},
                                              {"T", "VARCHAR(20) CHARACTER SET ISO8859_1", QString::fromUtf8("Saída")},
                                              {"D", "DOUBLE PRECISION", "Entrada"},
                                              {"", "INTEGER", "Entrada"},
                                              {"", "", ""}}));
    // The entry fields start again for the next parameter.
    EXPECT_EQ(editor.edParametro->text(), "");
    EXPECT_EQ(editor.edTipoDado->currentText(), "");
    EXPECT_EQ(editor.edTamanho->text(), "15");
    EXPECT_EQ(editor.edCharSet->currentText(), "UTF8");

    // The selected row is removed; a selection of the titles means the first row.
    editor.Grid->SetRow(2);  // as a click on a cell of the second row
    EXPECT_EQ(editor.Lin, 2);
    Click(editor, "btnEliminar");
    EXPECT_EQ(GridRows().size(), 4);
    EXPECT_EQ(GridRows()[1][0], "D");
    editor.GridSelectCell(0);
    EXPECT_EQ(editor.Lin, 1);
    Click(editor, "btnEliminar");
    EXPECT_EQ(GridRows()[0][0], "D");

    // Cancelar empties the grid.
    Click(editor, "btnCancelar");
    EXPECT_EQ(GridRows(), QList<QStringList>({{"", "", ""}}));
}

// The parameter box reads a name as the name box does: between double quotes exactly what they
// enclose, else in upper case, at most 31 bytes; a text that makes no name is refused with its
// reason and adds no row. The names reach the server as they were read.
TEST_F(Procedimentos, TheParameterBoxReadsNamesAsTheNameBox) {
    TfProcedimentos& editor = OpenProcedures();
    Click(editor, "btnCriar");
    Type(editor, "edNome", "P_NOMES");
    const QString longest = QString::fromUtf8("ç").repeated(15) + "x";  // 31 bytes
    const struct {
        QString typed;
        QString name;     // the row's; "" when refused
        QString refused;  // words of the warning
    } cases[] = {
        {"\"Valor\"", "Valor", ""},
        {"valor", "VALOR", ""},
        {"\" lead\"", " lead", ""},
        {"\"a\"\"b\"", "a\"b", ""},
        {QString::fromUtf8("\"Вася\""), QString::fromUtf8("Вася"), ""},
        {"\"" + longest + "\"", longest, ""},
        {"\"" + longest + "y\"", "", "passa de 31 bytes"},
        {"\"Valor", "", QString::fromUtf8("as aspas duplas não se fecham")},
    };
    QList<QStringList> rows;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        AddParameter(c.typed, "INTEGER", "", "Entrada");
        if (c.refused.isEmpty()) {
            EXPECT_TRUE(Shown().isEmpty());
            rows << QStringList{c.name, "INTEGER", "Entrada"};
        } else {
            ExpectShownOnce(Prompter::Custom, c.refused);
            EXPECT_EQ(editor.edParametro->text(), c.typed);  // kept for the correction
            editor.edParametro->clear();
        }
        EXPECT_EQ(GridRows(), rows + QList<QStringList>({{"", "", ""}}));
    }
    CodeEditorSeen seen;
    {
        const ScopedCodeEditorRunner runner = WritesCode(seen, "");
        Click(editor, "btnConfirmar");
    }
    Click(editor, "btnConfirmar");
    EXPECT_TRUE(Shown().isEmpty());
    QStringList stored;
    for (const QStringList& row : rows) stored << row[0] + ":0";
    EXPECT_EQ(Parameters("P_NOMES"), stored.join(','));
}

// The first Confirmar opens the generated script in the code editor, caret on the line for the
// code; Esc still hands back the edited text and the script waits; the second Confirmar creates
// the procedure with its parameters.
TEST_F(Procedimentos, CreatesInTwoPasses) {
    TfProcedimentos& editor = OpenProcedures();
    Click(editor, "btnCriar");
    Type(editor, "edNome", "p");
    AddParameter("A", "INTEGER", "", "Entrada");
    AddParameter("B", "VARCHAR", "10", "Entrada", "WIN1252");
    AddParameter("R", "DOUBLE", "", QString::fromUtf8("Saída"));

    CodeEditorSeen seen;
    {
        const ScopedCodeEditorRunner runner = WritesCode(seen, "  R = A * 2;\r\n  SUSPEND;");
        Click(editor, "btnConfirmar");
    }
    ASSERT_EQ(seen.shown, 1);
    EXPECT_EQ(seen.heading, "Procedimento P");
    EXPECT_EQ(seen.script, kAcceptanceScript);
    EXPECT_EQ(seen.line, kAcceptanceScript.split("\r\n").indexOf(kCodeMarker) + 1);
    EXPECT_EQ(seen.column, 0);
    EXPECT_EQ(editor.operacao, TOperacao::ScriptWaiting);
    EXPECT_TRUE(editor.RichEdit->toPlainText().contains("  R = A * 2;\n  SUSPEND;\nEND"))
        << editor.RichEdit->toPlainText().toStdString();
    EXPECT_EQ(Count("P"), "0");  // nothing ran yet
    EXPECT_TRUE(Shown().isEmpty());

    Click(editor, "btnConfirmar");
    EXPECT_TRUE(Shown().isEmpty());
    EXPECT_EQ(seen.shown, 1);
    EXPECT_EQ(editor.Status(), " Procedimento P criado!");
    EXPECT_EQ(Parameters("P"), "A:0,B:0,R:1");
    EXPECT_EQ(Observed("select R from P(21, 'x')"), "42");
    EXPECT_EQ(editor.operacao, TOperacao::Browse);
    EXPECT_EQ(Current(), "P");
    // The new procedure's detail, read back from the catalog.
    EXPECT_EQ(GridRows(), QList<QStringList>({{"A", "INTEGER", "Entrada"},
                                              {"B", "VARCHAR(10) CHARACTER SET WIN1252", "Entrada"},
                                              {"R", "DOUBLE", QString::fromUtf8("Saída")}}));
    EXPECT_EQ(FMain.reloaded, QList<TMetadataKind>{TMetadataKind::Procedimentos});
}

// Without parameters the name line is followed by AS; the Editor button generates too.
TEST_F(Procedimentos, AProcedureWithoutParameters) {
    TfProcedimentos& editor = OpenProcedures();
    Click(editor, "btnCriar");
    Type(editor, "edNome", "  p_vazio ");
    CodeEditorSeen seen;
    {
        const ScopedCodeEditorRunner runner = WritesCode(seen, "");
        Click(editor, "btnEditor");
    }
    EXPECT_TRUE(seen.script.startsWith("SET TERM ^;\r\nCREATE PROCEDURE P_VAZIO\r\nAS\r\n"))
        << seen.script.toStdString();
    EXPECT_EQ(editor.operacao, TOperacao::ScriptWaiting);
    Click(editor, "btnConfirmar");
    EXPECT_EQ(editor.Status(), " Procedimento P_VAZIO criado!");
    EXPECT_EQ(Parameters("P_VAZIO"), "<null>");
}

// A script the server refuses keeps the edited text and the waiting mode: Confirmar runs the same
// text again; the Editor button, once the user agrees to lose the code, generates a fresh one from
// the grid.
TEST_F(Procedimentos, ARefusedScriptWaitsForACorrection) {
    TfProcedimentos& editor = OpenProcedures();
    Click(editor, "btnCriar");
    Type(editor, "edNome", "P_ERRO");
    AddParameter("A", "INTEGER", "", "Entrada");
    CodeEditorSeen seen;
    {
        const ScopedCodeEditorRunner runner = WritesCode(seen, "  NAO_EXISTE = A;");
        Click(editor, "btnConfirmar");
    }
    const QString edited = editor.RichEdit->toPlainText();
    Click(editor, "btnConfirmar");
    ExpectShownOnce(Prompter::Error, "NAO_EXISTE");
    EXPECT_EQ(editor.Status(), QString::fromUtf8(" Instrução rejeitada!"));
    EXPECT_EQ(editor.operacao, TOperacao::ScriptWaiting);
    EXPECT_EQ(editor.RichEdit->toPlainText(), edited);
    EXPECT_EQ(Name(), "P_ERRO");
    EXPECT_EQ(GridRows(), QList<QStringList>({{"A", "INTEGER", "Entrada"}, {"", "", ""}}));
    editor.RecuperaDados();  // the tab left and entered again
    EXPECT_EQ(editor.RichEdit->toPlainText(), edited);

    Click(editor, "btnConfirmar");
    ExpectShownOnce(Prompter::Error, "NAO_EXISTE");
    EXPECT_EQ(seen.shown, 1);

    {
        FPrompter.answers = {Prompter::Yes};
        const ScopedCodeEditorRunner runner = WritesCode(seen, "  A = A + 1;");
        Click(editor, "btnEditor");
    }
    ExpectShownOnce(Prompter::Confirmation, kGenerateAgain);
    EXPECT_EQ(seen.shown, 2);
    EXPECT_FALSE(seen.script.contains("NAO_EXISTE"));
    Click(editor, "btnConfirmar");
    EXPECT_TRUE(Shown().isEmpty());
    EXPECT_EQ(editor.Status(), " Procedimento P_ERRO criado!");
    EXPECT_EQ(Parameters("P_ERRO"), "A:0");
}

// Code typed in the code editor and left there with Esc waits, hidden. "Editor" asks before it
// generates the script again over that code: No opens the editor on the code kept, Yes on a fresh
// script from the fields. Over a script the user did not change nothing is asked.
TEST_F(Procedimentos, TheEditorButtonAsksBeforeReplacingTheCodeTyped) {
    TfProcedimentos& editor = OpenProcedures();
    Click(editor, "btnCriar");
    Type(editor, "edNome", "P_CODIGO");
    AddParameter("A", "INTEGER", "", "Entrada");
    CodeEditorSeen seen;
    const auto editorButton = [&](const QString& code) {
        const ScopedCodeEditorRunner runner = WritesCode(seen, code);
        Click(editor, "btnEditor");
    };

    editorButton("");  // opened and left as generated
    editorButton("  A = A + 1;");
    EXPECT_TRUE(Shown().isEmpty());
    EXPECT_EQ(seen.shown, 2);
    ASSERT_TRUE(editor.RichEdit->toPlainText().contains("  A = A + 1;"));

    FPrompter.answers = {Prompter::No};
    editorButton("");
    ASSERT_EQ(FPrompter.messages.size(), 1u);
    EXPECT_EQ(FPrompter.messages[0].defaultButton, Prompter::No);  // Enter keeps the code
    ExpectShownOnce(Prompter::Confirmation, kGenerateAgain);
    EXPECT_EQ(seen.shown, 3);
    EXPECT_TRUE(seen.script.contains("  A = A + 1;")) << seen.script.toStdString();
    EXPECT_TRUE(editor.RichEdit->toPlainText().contains("  A = A + 1;"));

    AddParameter("B", "INTEGER", "", "Entrada");
    FPrompter.answers = {Prompter::Yes};
    editorButton("  B = A;");
    ExpectShownOnce(Prompter::Confirmation, kGenerateAgain);
    EXPECT_FALSE(seen.script.contains("A = A + 1;"));
    EXPECT_TRUE(seen.script.contains("CREATE PROCEDURE P_CODIGO(A INTEGER, B INTEGER)")) << seen.script.toStdString();

    Click(editor, "btnConfirmar");  // the code kept is what runs
    EXPECT_TRUE(Shown().isEmpty());
    EXPECT_EQ(editor.Status(), " Procedimento P_CODIGO criado!");
    EXPECT_EQ(Observed("select count(*) from rdb$procedures where rdb$procedure_name = 'P_CODIGO' and "
                       "rdb$procedure_source containing 'B = A;'"),
              "1");
}

// Confirmar needs an open connection and a name; the privilege button's check needs a name.
TEST_F(Procedimentos, WhatConfirmarAndThePrivilegesNeed) {
    TfProcedimentos& editor = OpenProcedures("P_CLIENTE");
    Click(editor, "btnCriar");
    CodeEditorSeen seen;
    const ScopedCodeEditorRunner runner = WritesCode(seen, "");
    Click(editor, "btnConfirmar");
    ExpectShownOnce(Prompter::Custom, QString::fromUtf8("O campo \"Nome\" deve conter valor!"));
    EXPECT_EQ(seen.shown, 0);

    editor.btnGrantsClick();
    ExpectShownOnce(Prompter::Custom, QString::fromUtf8("Não há procedimento selecionado!"));

    Type(editor, "edNome", "P_SEM_BANCO");
    FDm.PxoDatabase.Close();
    Click(editor, "btnConfirmar");
    EXPECT_TRUE(Shown().isEmpty());
    EXPECT_EQ(seen.shown, 0);
    EXPECT_EQ(editor.operacao, TOperacao::Create);
}
