// The external function editor's own parts: the argument entry with its field rules and FREE_IT, the
// declaration text and its required fields, the detail read of a declared function, and a refused
// declaration; what every kind shares is tested on the template.
#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include "ObjectEditorFixture.h"
#include "bsComboBox.h"
#include "bsGrid.h"
#include "uFuncoes.h"

namespace {

class Funcoes : public ObjectEditorFixture {
protected:
    TfFuncoes& OpenFunctions(const QString& object = {}) {
        return static_cast<TfFuncoes&>(Open([](TfdmPxo& dm) { return new TfFuncoes(dm); }, object));
    }
    TfFuncoes& Functions() { return static_cast<TfFuncoes&>(Editor()); }
    // The grid's data rows: type text and scope.
    QList<QStringList> Rows() {
        QList<QStringList> rows;
        const TbsGrid& grid = *Functions().Grid;
        for (int row = 1; row < grid.RowCount(); ++row) rows << QStringList{grid.Cells(1, row), grid.Cells(2, row)};
        return rows;
    }
    // One argument entered as the user does: type, size, scope and character set, then ">>".
    void Add(const QString& type, const QString& size, const QString& scope, const QString& charSet = {}) {
        TfFuncoes& editor = Functions();
        Type(editor, "edTipoDado", type);
        if (editor.edTamanho->isEnabled()) Type(editor, "edTamanho", size);
        Type(editor, "edTipoParametro", scope);
        if (editor.edCharSet->isEnabled() && !charSet.isEmpty()) Type(editor, "edCharSet", charSet);
        Click(editor, "btnAdicionar");
    }
};

const QString kEntrada = QStringLiteral("Entrada");
const QString kSaida = QString::fromUtf8("Saída");

}  // namespace

TEST_F(Funcoes, TextsControlsAndTheDetailOfADeclaredFunction) {
    TfFuncoes& editor = OpenFunctions("F_TEXTO");
    EXPECT_EQ(editor.objectName(), "fFuncoes");
    EXPECT_EQ(editor.windowTitle(), QString::fromUtf8("Funções"));
    EXPECT_EQ(editor.HelpContext, 46);
    EXPECT_EQ(Find<QLabel>(editor, "StaticText")->text(), QString::fromUtf8("  Administrar Funções"));
    EXPECT_EQ(Find<QAction>(editor, "btnCriar")->toolTip(), QString::fromUtf8("Criar Função"));
    EXPECT_EQ(editor.btnAdicionar->text(), ">>");
    EXPECT_EQ(editor.Grid->ColTitles(), QStringList({"", QString::fromUtf8("Parâmetro"), "Escopo"}));
    EXPECT_EQ(editor.edTipoDado->itemText(0), "CHAR");
    EXPECT_GE(editor.edTipoDado->findText("BOOLEAN"), 0);  // a version 3 server
    EXPECT_LT(editor.edTipoDado->findText("INT128"), 0);
    EXPECT_EQ(editor.CharSet, "UTF8");

    // Arguments in position order with "Entrada", the return value last with "Saída", byte lengths,
    // each with the words of its mechanism.
    EXPECT_EQ(Name(), "F_TEXTO");
    EXPECT_EQ(editor.edEntryPoint->text().trimmed(), "fn_texto");
    EXPECT_EQ(editor.edEntryPoint->cursorPosition(), 0);  // its start shown, not the catalog's padding
    EXPECT_EQ(editor.edModuleName->text().trimmed(), "quarvel_sem_modulo");
    EXPECT_EQ(Rows(),
              QList<QStringList>({{"INTEGER", kEntrada}, {"CSTRING(80)", kEntrada}, {"CSTRING(80) FREE_IT", kSaida}}));
    EXPECT_FALSE(Enabled("edEntryPoint"));
    EXPECT_FALSE(Enabled("btnAdicionar"));

    // Another function: the grid holds only its rows.
    GoTo("F_CLIENTE");
    EXPECT_EQ(Rows(), QList<QStringList>({{"INTEGER", kEntrada}, {"INTEGER BY VALUE", kSaida}}));
}

// The type box sets the fields it needs; the scope box sets FREE_IT, and only while declaring.
TEST_F(Funcoes, TheEntryFieldsFollowTheType) {
    TfFuncoes& editor = OpenFunctions();
    Click(editor, "btnCriar");
    EXPECT_TRUE(editor.chkFreeIt->isChecked());
    EXPECT_EQ(editor.edTamanho->text(), "15");
    EXPECT_EQ(editor.edEscala->text(), "0");
    EXPECT_EQ(editor.edTipoParametro->currentText(), "ENTRADA");
    EXPECT_EQ(editor.edCharSet->currentText(), "UTF8");
    const struct {
        QString type;
        bool size, scale, charSet;
    } cases[] = {
        {"NUMERIC", true, true, false},
        {"cstring", true, false, true},
        {"INTEGER", false, false, false},
        {"DECIMAL", true, true, false},
    };
    for (const auto& c : cases) {
        Type(editor, "edTipoDado", c.type);
        EXPECT_EQ(editor.edTamanho->isEnabled(), c.size) << c.type.toStdString();
        EXPECT_EQ(editor.edEscala->isEnabled(), c.scale) << c.type.toStdString();
        EXPECT_EQ(editor.edCharSet->isEnabled(), c.charSet) << c.type.toStdString();
    }
    Type(editor, "edTipoParametro", "entrada");
    EXPECT_FALSE(editor.chkFreeIt->isChecked());
}

// The declaration of the example: its exact text, FREE_IT blocking ">>" until its row is removed,
// and the function declared with that shape.
TEST_F(Funcoes, DeclaresAFunctionWithItsArgumentsAndFreeIt) {
    TfFuncoes& editor = OpenFunctions();
    Click(editor, "btnCriar");
    Type(editor, "edNome", "f");
    Type(editor, "edEntryPoint", "fn");
    Type(editor, "edModuleName", "lib");
    Add("INTEGER", "", "ENTRADA");
    Add("CSTRING", "80", "ENTRADA", "WIN1252");
    Add("CSTRING", "80", QString::fromUtf8("SAÍDA"), "WIN1252");
    EXPECT_EQ(editor.Free_It, "FREE_IT");
    Add("SMALLINT", "", "ENTRADA");  // nothing follows a FREE_IT return value
    const QList<QStringList> rows = {{" INTEGER", kEntrada},
                                     {" CSTRING(80) CHARACTER SET WIN1252", kEntrada},
                                     {" CSTRING(80) CHARACTER SET WIN1252", kSaida},
                                     {"", ""}};
    EXPECT_EQ(Rows(), rows);

    // Removing the return row lets ">>" add again; a row added by mistake is removed again.
    editor.Grid->SetRow(3);
    Click(editor, "btnEliminar");
    EXPECT_EQ(editor.Free_It, "");
    Add("SMALLINT", "", "ENTRADA");
    EXPECT_EQ(Rows().size(), 4);
    EXPECT_EQ(Rows()[2], QStringList({" SMALLINT", kEntrada}));
    // A click on it selects it although it is the current cell already.
    editor.Grid->SetRow(3);
    editor.Lin = editor.Grid->RowCount() - 1;  // as ">>" leaves it
    QTest::mouseClick(editor.Grid->viewport(), Qt::LeftButton, {},
                      editor.Grid->visualRect(editor.Grid->model()->index(2, 0)).center());
    EXPECT_EQ(editor.Lin, 3);
    Click(editor, "btnEliminar");
    Add("CSTRING", "80", QString::fromUtf8("SAÍDA"), "WIN1252");
    EXPECT_EQ(Rows(), rows);

    EXPECT_EQ(editor.MontaDeclaracao(),
              "DECLARE EXTERNAL FUNCTION F\r\n"
              " INTEGER,  CSTRING(80) CHARACTER SET WIN1252  \r\n"
              "RETURNS  CSTRING(80) CHARACTER SET WIN1252   FREE_IT\r\n"
              "ENTRY_POINT 'fn' MODULE_NAME 'lib';");
    Click(editor, "btnConfirmar");
    EXPECT_TRUE(Shown().isEmpty());
    EXPECT_EQ(editor.Status(), QString::fromUtf8(" Função F criada!"));
    EXPECT_EQ(Current(), "F");
    EXPECT_EQ(Rows(),
              QList<QStringList>({{"INTEGER", kEntrada}, {"CSTRING(80)", kEntrada}, {"CSTRING(80) FREE_IT", kSaida}}));
    EXPECT_EQ(Observed("select rdb$return_argument from rdb$functions where rdb$function_name = 'F'"), "0");
    EXPECT_EQ(Observed("select rdb$mechanism from rdb$function_arguments where rdb$function_name = 'F' and "
                       "rdb$argument_position = 0"),
              "-1");  // returned by reference, freed by the engine
    EXPECT_EQ(FMain.reloaded, QList<TMetadataKind>{TMetadataKind::Funcoes});
}

// The entry point and module are required after the name, in that order, and written as literals.
TEST_F(Funcoes, RequiredFieldsAndLiterals) {
    TfFuncoes& editor = OpenFunctions();
    Click(editor, "btnCriar");
    Type(editor, "edNome", "F_Q");
    Click(editor, "btnConfirmar");
    ExpectShownOnce(Prompter::Custom, QString::fromUtf8("O campo \"Entry Point\" deve conter valor!"));
    Type(editor, "edEntryPoint", "a'b");
    Click(editor, "btnConfirmar");
    ExpectShownOnce(Prompter::Custom, QString::fromUtf8("O campo \"Module Name\" deve conter valor!"));
    EXPECT_TRUE(FMain.reloaded.isEmpty());
    Type(editor, "edModuleName", "Mod'ulo");

    // Without rows: the name line, then the entry point; the server wants a return value, so the
    // create is refused and the typed values and the mode stay.
    EXPECT_EQ(editor.MontaDeclaracao(), "DECLARE EXTERNAL FUNCTION F_Q\r\nENTRY_POINT 'a''b' MODULE_NAME 'Mod''ulo';");
    Click(editor, "btnConfirmar");
    EXPECT_EQ(Shown().size(), 1);
    EXPECT_EQ(editor.Status(), QString::fromUtf8(" Instrução rejeitada!"));
    EXPECT_EQ(editor.operacao, TOperacao::Create);
    EXPECT_EQ(editor.edEntryPoint->text(), "a'b");
    EXPECT_TRUE(Enabled("btnAdicionar"));

    Add("INTEGER", "", QString::fromUtf8("SAÍDA"));
    Click(editor, "btnConfirmar");
    EXPECT_TRUE(Shown().isEmpty());
    EXPECT_EQ(Observed("select trim(rdb$entrypoint) || '|' || trim(rdb$module_name) from rdb$functions where "
                       "rdb$function_name = 'F_Q'"),
              "a'b|Mod'ulo");
    EXPECT_EQ(Rows(), QList<QStringList>({{"INTEGER", kSaida}}));
}

// The argument grid's column widths are kept when the editor closes and restored when it opens.
TEST_F(Funcoes, TheArgumentGridKeepsItsColumnWidths) {
    TfFuncoes& editor = OpenFunctions("F_TEXTO");
    EXPECT_EQ(editor.Grid->ColWidths(1), 261);
    editor.Grid->SetColWidths(1, 300);
    editor.btnSairClick();
    EXPECT_EQ(OpenFunctions("F_TEXTO").Grid->ColWidths(1), 300);
}
