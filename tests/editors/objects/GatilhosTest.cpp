// The trigger editor's own fields, texts and steps: the list by server version, a trigger's detail
// read back into the four fields, the create in two passes through the code editor (the script it is
// given, what it hands back, the server's refusal of the second pass), the checks of the fields, and
// the privileges button; what every kind shares is tested on the template.
#include <gtest/gtest.h>

#include <Qsci/qsciscintilla.h>

#include <QAction>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include "ObjectEditorFixture.h"
#include "TriggerStatements.h"
#include "bsComboBox.h"
#include "uEditaSynEdit.h"
#include "uGatilhos.h"

namespace {

const QString kCrLf = QStringLiteral("\r\n");

class Gatilhos : public ObjectEditorFixture {
protected:
    TfGatilhos& OpenTriggers(const QString& object = {}) {
        return dynamic_cast<TfGatilhos&>(Open([](TfdmPxo& dm) { return new TfGatilhos(dm); }, object));
    }
    TfGatilhos& Triggers() { return dynamic_cast<TfGatilhos&>(Editor()); }
    // A field's text without the blanks a catalog name is padded with.
    QString Field(const QString& name) {
        if (auto* combo = Editor().findChild<QComboBox*>(name)) return combo->currentText().trimmed();
        return Find<TbsEdit>(Editor(), name)->text().trimmed();
    }
    // A list row's column as the grid shows it.
    QString Column(const QString& trigger, int column) {
        GoTo(trigger);
        return Editor().PxoQuery.Fields()[column]->DisplayText().trimmed();  // as the grid shows it
    }
    QString Stored(const QString& name, const QString& column) {
        return Observed("select " + column + " from rdb$triggers where rdb$trigger_name = '" + name + "'");
    }
    // The four fields of a new trigger.
    void Fill(const QString& name, const QString& table, const QString& action, const QString& position) {
        Type(Editor(), "edNome", name);
        Type(Editor(), "edTabela", table);
        Type(Editor(), "edAcao", action);
        Type(Editor(), "edPosicao", position);
    }

    // What the code editor was given, and where its caret stood; it is closed with Esc, the code
    // typed at the caret.
    QStringList FHeadings;
    QStringList FScripts;
    QList<int> FCaretLines;
    QString FCode;
    ScopedCodeEditorRunner FCodeEditor{[this](TfEditaSynEdit& dialog) {
        FHeadings << dialog.lblArquivo->text();
        FScripts << dialog.SynEdit->text();
        int line = 0;
        int index = 0;
        dialog.SynEdit->getCursorPosition(&line, &index);
        FCaretLines << line;
        dialog.SynEdit->insert(FCode);
        QTest::keyClick(dialog.SynEdit, Qt::Key_Escape);
        EXPECT_FALSE(dialog.isVisible());
    }};
};

}  // namespace

TEST_F(Gatilhos, TextsAndControls) {
    TfGatilhos& editor = OpenTriggers("TR_CLIENTE");
    EXPECT_EQ(editor.objectName(), "fGatilhos");
    EXPECT_EQ(editor.windowTitle(), "Gatilhos");
    EXPECT_EQ(editor.HelpContext, 44);
    EXPECT_EQ(Find<QLabel>(editor, "StaticText")->text(), "  Administrar Gatilhos");
    EXPECT_EQ(Find<QAction>(editor, "btnCriar")->toolTip(), "Criar Gatilho");
    EXPECT_EQ(Find<QAction>(editor, "btnExcluir")->toolTip(), "Excluir Gatilho");
    EXPECT_EQ(editor.btnGrants->toolTip(), QString::fromUtf8("Conceder Privilégios"));
    EXPECT_TRUE(editor.btnGrants->isVisible());
    EXPECT_TRUE(editor.DBGrid->SelectColumns());
    const QStringList labels = {Find<QLabel>(editor, "lblTabela")->text(), Find<QLabel>(editor, "lblAcao")->text(),
                                Find<QLabel>(editor, "lblPosicao")->text(), editor.btnEditor->text()};
    EXPECT_EQ(labels, QStringList({"Tabela", QString::fromUtf8("Ação"), QString::fromUtf8("Posição"), "Editor"}));

    QStringList actions;
    for (int i = 0; i < editor.edAcao->count(); ++i) actions << editor.edAcao->itemText(i);
    EXPECT_EQ(actions, TriggerStatements::Actions());
    EXPECT_EQ(actions.size(), 14);
    // Browse: the fields read-only, Excluir and the privileges on.
    for (const char* field : {"edNome", "edTabela", "edAcao", "edPosicao", "UpDown1", "btnEditor"})
        EXPECT_FALSE(Enabled(field)) << field;
    EXPECT_TRUE(Enabled("btnExcluir"));
    EXPECT_TRUE(Enabled("btnGrants"));

    // Create: the fields editable with their defaults, the table shown kept, Excluir and the
    // privileges off.
    Click(editor, "btnCriar");
    for (const char* field : {"edNome", "edTabela", "edAcao", "edPosicao", "UpDown1", "btnEditor"})
        EXPECT_TRUE(Enabled(field)) << field;
    EXPECT_FALSE(Enabled("btnExcluir"));
    EXPECT_FALSE(Enabled("btnGrants"));
    EXPECT_EQ(Field("edNome"), "");
    EXPECT_EQ(Field("edTabela"), "T_CLIENTE");
    EXPECT_EQ(Field("edAcao"), "BEFORE INSERT");
    EXPECT_EQ(Field("edPosicao"), "0");
    QStringList tables;
    for (int i = 0; i < editor.edTabela->count(); ++i) tables << editor.edTabela->itemText(i);
    tables.sort();
    EXPECT_EQ(tables, QStringList({"PEDIDOS", "T_CLIENTE", "T_CLIENTES"}));  // no view, no system table

    // The up-down steps the position between 0 and 32767.
    auto* up = Find<QToolButton>(editor, "UpDown1Up");
    auto* down = Find<QToolButton>(editor, "UpDown1Down");
    down->click();
    EXPECT_EQ(Field("edPosicao"), "0");
    up->click();
    up->click();
    EXPECT_EQ(Field("edPosicao"), "2");
    Type(editor, "edPosicao", "32767");
    up->click();
    EXPECT_EQ(Field("edPosicao"), "32767");
    down->click();
    EXPECT_EQ(Field("edPosicao"), "32766");
}

// The list names the actions by their rule, events in the order declared, and the states, except on a
// server whose version reads exactly 1000000. The triggers behind CHECK constraints are left out.
TEST_F(Gatilhos, TheListByServerVersion) {
    ExecElsewhere({"create trigger TR_ORDEM for T_CLIENTES before update or insert position 3 as begin end"});
    struct Case {
        int version;
        QStringList pedidos;  // TR_PEDIDOS_AUD: table, position, type, state
        QString conecta;      // TR_CONECTA's type
        QString ordem;        // events declared in another order
    };
    const Case cases[] = {
        {3000000, {"PEDIDOS", "5", "AFTER INSERT OR DELETE", "Inativo"}, "ON CONNECT", "BEFORE UPDATE OR INSERT"},
        {1000000, {"PEDIDOS", "5", "26", "1"}, "8192", "11"},
    };
    for (const Case& c : cases) {
        FDm.CurrentServerVersionInt = c.version;
        OpenTriggers();
        EXPECT_EQ(Listed(), QStringList({"TR_CONECTA", "TR_PEDIDOS_AUD", "TR_CLIENTE", "TR_CLIENTES", "TR_ORDEM"}))
            << c.version;
        EXPECT_EQ(QStringList({Column("TR_PEDIDOS_AUD", 1), Column("TR_PEDIDOS_AUD", 2), Column("TR_PEDIDOS_AUD", 3),
                               Column("TR_PEDIDOS_AUD", 4)}),
                  c.pedidos)
            << c.version;
        EXPECT_EQ(Column("TR_CONECTA", 3), c.conecta) << c.version;
        EXPECT_EQ(Column("TR_ORDEM", 3), c.ordem) << c.version;
    }
}

// A trigger's detail: its name, table, action and position; a database trigger has no table and an
// action the box does not list; events declared in another order are shown in it, never the action
// shown before.
TEST_F(Gatilhos, ReadsATriggerIntoTheFields) {
    ExecElsewhere({"create trigger TR_ORDEM for T_CLIENTES before update or insert position 3 as begin end"});
    TfGatilhos& editor = OpenTriggers();
    const struct {
        QString trigger;
        QStringList fields;  // table, action, position
    } cases[] = {
        {"TR_PEDIDOS_AUD", {"PEDIDOS", "AFTER INSERT OR DELETE", "5"}},
        {"TR_CONECTA", {"", "ON CONNECT", "0"}},
        {"TR_CLIENTE", {"T_CLIENTE", "BEFORE INSERT", "0"}},
        {"TR_ORDEM", {"T_CLIENTES", "BEFORE UPDATE OR INSERT", "3"}},
    };
    for (const auto& c : cases) {
        editor.pubMetadado = c.trigger;
        editor.MyFormShow();
        EXPECT_EQ(Name(), c.trigger);
        EXPECT_EQ(QStringList({Field("edTabela"), Field("edAcao"), Field("edPosicao")}), c.fields)
            << c.trigger.toStdString();
    }
    EXPECT_EQ(editor.edAcao->findText("ON CONNECT"), -1);

    // The DDL tab: the trigger as the extractor writes it.
    editor.pubMetadado = "TR_PEDIDOS_AUD";
    editor.MyFormShow();
    Choose(editor, "PageControl", "tabDDL");
    EXPECT_TRUE(editor.Editor->text().contains("INACTIVE AFTER INSERT OR DELETE POSITION 5"))
        << editor.Editor->text().toStdString();
}

// Name TR on CLIENTES, BEFORE INSERT at 0: the first Confirmar opens the code editor on the generated
// script with the caret on the empty line; what it hands back waits (ScriptWaiting) and the second Confirmar
// runs it.
TEST_F(Gatilhos, CreatesInTwoPassesThroughTheCodeEditor) {
    ExecElsewhere({"create table CLIENTES (ID integer, NOME varchar(20))"});
    TfGatilhos& editor = OpenTriggers();
    Click(editor, "btnCriar");
    Type(editor, "edNome", "tr");
    Choose(editor, "edTabela", "CLIENTES");  // read again as the create began
    Choose(editor, "edAcao", "BEFORE INSERT");
    Type(editor, "edPosicao", "0");
    FCode = "  NEW.NOME = UPPER(NEW.NOME);";
    Click(editor, "btnConfirmar");

    const QString generated =
        QStringList({"SET TERM ^;", "CREATE TRIGGER TR FOR CLIENTES BEFORE INSERT POSITION 0", "AS", "BEGIN",
                     QString::fromUtf8("/* Insira o seu código abaixo */"), "", "END", "^", "SET TERM ;^"})
            .join(kCrLf);
    ASSERT_EQ(FScripts, QStringList{generated});
    EXPECT_EQ(FHeadings, QStringList{"Gatilho TR"});
    EXPECT_EQ(FCaretLines, QList<int>{5});
    EXPECT_EQ(editor.operacao, TOperacao::ScriptWaiting);
    EXPECT_TRUE(editor.RichEdit->toPlainText().contains(FCode));
    EXPECT_EQ(Stored("TR", "count(*)"), "0");
    EXPECT_TRUE(Shown().isEmpty());
    EXPECT_TRUE(FMain.reloaded.isEmpty());  // nothing ran

    Click(editor, "btnConfirmar");
    EXPECT_TRUE(Shown().isEmpty());
    EXPECT_EQ(FScripts.size(), 1);  // the editor is not opened again
    EXPECT_EQ(editor.Status(), " Gatilho TR criado!");
    EXPECT_EQ(editor.operacao, TOperacao::Browse);
    EXPECT_EQ(Current(), "TR");
    EXPECT_EQ(Name(), "TR");
    EXPECT_EQ(Field("edTabela"), "CLIENTES");
    // The trigger as described: its table, action, position, active, and the code typed.
    EXPECT_EQ(Stored("TR", "RDB$RELATION_NAME"), "CLIENTES");
    EXPECT_EQ(Stored("TR", "RDB$TRIGGER_TYPE"), "1");
    EXPECT_EQ(Stored("TR", "RDB$TRIGGER_SEQUENCE"), "0");
    EXPECT_EQ(Stored("TR", "RDB$TRIGGER_INACTIVE"), "0");
    EXPECT_TRUE(Stored("TR", "RDB$TRIGGER_SOURCE").contains("NEW.NOME = UPPER(NEW.NOME);"));
    ExecElsewhere({"insert into CLIENTES values (1, 'ana')"});
    EXPECT_EQ(Observed("select NOME from CLIENTES"), "ANA");
}

// A database trigger: no table, its event typed into the action box, written without FOR.
TEST_F(Gatilhos, CreatesADatabaseTrigger) {
    TfGatilhos& editor = OpenTriggers();
    Click(editor, "btnCriar");
    editor.edTabela->setEditText("");
    Fill("tr_transacao", "", " on transaction commit ", "2");
    Click(editor, "btnConfirmar");
    ASSERT_EQ(FScripts.size(), 1);
    // The action as typed, without its blanks.
    EXPECT_TRUE(FScripts[0].contains(kCrLf + "CREATE TRIGGER TR_TRANSACAO on transaction commit POSITION 2" + kCrLf))
        << FScripts[0].toStdString();
    Click(editor, "btnConfirmar");
    EXPECT_TRUE(Shown().isEmpty());
    EXPECT_EQ(editor.Status(), " Gatilho TR_TRANSACAO criado!");
    EXPECT_EQ(Stored("TR_TRANSACAO", "RDB$TRIGGER_TYPE"), "8195");
    EXPECT_EQ(Stored("TR_TRANSACAO", "RDB$RELATION_NAME"), "<null>");
    EXPECT_EQ(Stored("TR_TRANSACAO", "RDB$TRIGGER_SEQUENCE"), "2");
    EXPECT_EQ(Field("edAcao"), "ON TRANSACTION COMMIT");
    EXPECT_EQ(Field("edTabela"), "");
}

// An empty table reaches the script and the server refuses it at the second Confirmar: the edited
// script and the waiting mode stay, so Confirmar runs the same script again; Editor, once the user agrees to
// lose the edits, generates it anew from the fields.
TEST_F(Gatilhos, ARefusedScriptWaitsAsItWasEdited) {
    TfGatilhos& editor = OpenTriggers();
    Click(editor, "btnCriar");
    editor.edTabela->setEditText("");
    Fill("TR_SEM", "", "BEFORE INSERT", "0");
    FCode = "  /* meu codigo */";
    Click(editor, "btnConfirmar");
    ASSERT_EQ(FScripts.size(), 1);
    EXPECT_TRUE(FScripts[0].contains("CREATE TRIGGER TR_SEM FOR  BEFORE INSERT POSITION 0"));
    const QString edited = editor.RichEdit->toPlainText();
    ASSERT_TRUE(edited.contains(FCode));

    for (int attempt = 0; attempt < 2; ++attempt) {
        Click(editor, "btnConfirmar");
        ASSERT_EQ(Shown().size(), 1) << attempt;
        EXPECT_EQ(editor.Status(), QString::fromUtf8(" Instrução rejeitada!"));
        EXPECT_EQ(editor.operacao, TOperacao::ScriptWaiting);
        EXPECT_EQ(editor.RichEdit->toPlainText(), edited);
        EXPECT_EQ(Name(), "TR_SEM");
        EXPECT_TRUE(Enabled("btnConfirmar"));
        EXPECT_EQ(FScripts.size(), 1);  // the waiting script ran, no new one
        EXPECT_EQ(FMain.reloaded.size(), attempt + 1);
    }
    EXPECT_EQ(Stored("TR_SEM", "count(*)"), "0");

    // Corrected: Editor starts again from the fields, the edits gone.
    Type(editor, "edTabela", "T_CLIENTES");
    FCode.clear();
    FPrompter.answers = {Prompter::Yes};
    Click(editor, "btnEditor");
    ExpectShownOnce(Prompter::Confirmation, QString::fromUtf8("O código digitado no editor será perdido."));
    ASSERT_EQ(FScripts.size(), 2);
    EXPECT_FALSE(FScripts[1].contains("meu codigo"));
    EXPECT_FALSE(editor.RichEdit->toPlainText().contains("meu codigo"));
    Click(editor, "btnConfirmar");
    EXPECT_TRUE(Shown().isEmpty());
    EXPECT_EQ(editor.Status(), " Gatilho TR_SEM criado!");
    EXPECT_EQ(Stored("TR_SEM", "RDB$RELATION_NAME"), "T_CLIENTES");
}

// The name and the position must hold a value, checked in that order before anything is generated;
// the table and action boxes pass whatever they hold.
TEST_F(Gatilhos, EmptyNameOrPositionGeneratesNothing) {
    const struct {
        QString name;
        QString position;
        QString message;
    } cases[] = {
        {"", "", QString::fromUtf8("O campo \"Nome\" deve conter valor!")},
        {"TR_X", "", QString::fromUtf8("O campo \"Posição\" deve conter valor!")},
    };
    for (const auto& c : cases) {
        TfGatilhos& editor = OpenTriggers();
        Click(editor, "btnCriar");
        Fill(c.name, "T_CLIENTE", "BEFORE INSERT", c.position);
        Click(editor, "btnConfirmar");
        ExpectShownOnce(Prompter::Custom, c.message);
        EXPECT_TRUE(FScripts.isEmpty()) << c.message.toStdString();
        EXPECT_EQ(editor.operacao, TOperacao::Create);
    }
    // Letters never reach the position.
    Type(Editor(), "edPosicao", "1a");
    EXPECT_EQ(Field("edPosicao"), "1");
}

// The privileges: an empty name is refused with a message; a trigger whose source mentions "check"
// in any letter case is passed over without a word.
TEST_F(Gatilhos, PrivilegesOfATrigger) {
    TfGatilhos& editor = OpenTriggers("TR_PEDIDOS_AUD");
    EXPECT_EQ(editor.TriggerSource, "AS\nBEGIN\n  /* Check the totals elsewhere */\nEND");
    editor.btnGrantsClick();
    EXPECT_TRUE(Shown().isEmpty());

    Click(editor, "btnCriar");
    editor.btnGrantsClick();
    ExpectShownOnce(Prompter::Custom, QString::fromUtf8("Não há gatilho selecionado!"));
    EXPECT_TRUE(editor.edNome->hasFocus());
}
