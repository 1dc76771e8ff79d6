// The exception editor's own fields and texts: the message as an upper-case literal, its read-back,
// and a list without column chooser or viewer; what every kind shares is tested on the template.
#include <gtest/gtest.h>

#include <QAction>
#include <QLabel>
#include <QPushButton>

#include "ModalRunner.h"
#include "ObjectEditorFixture.h"
#include "uExcecoes.h"

namespace {

// Fixture for the exception editor; every helper acts on the form OpenExceptions opened, reached
// again through the template fixture's Editor().
class Excecoes : public ObjectEditorFixture {
protected:
    TObjectEditorForm& OpenExceptions(const QString& object = {}) {
        return Open([](TfdmPxo& dm) { return new TfExcecoes(dm); }, object);
    }
    QString Message() { return Find<TbsEdit>(Editor(), "edMensagem")->text().trimmed(); }
    QString Stored(const QString& name) {
        return Observed("select rdb$message from rdb$exceptions where rdb$exception_name = '" + name + "'");
    }
    // Criar comes first because it clears and enables the name and message fields, as the end of
    // the next test checks; Confirmar then runs the create.
    void Create(const QString& name, const QString& message) {
        Click(Editor(), "btnCriar");
        Type(Editor(), "edNome", name);
        Type(Editor(), "edMensagem", message);
        Click(Editor(), "btnConfirmar");
    }
};

}  // namespace

TEST_F(Excecoes, TextsAndControls) {
    TObjectEditorForm& editor = OpenExceptions("E_CLIENTES");
    EXPECT_EQ(editor.objectName(), "fExcecoes");
    EXPECT_EQ(editor.windowTitle(), QString::fromUtf8("Exceções"));
    EXPECT_EQ(editor.HelpContext, 45);
    EXPECT_EQ(Find<QLabel>(editor, "StaticText")->text(), QString::fromUtf8("  Administrar Exceções"));
    EXPECT_EQ(Find<QAction>(editor, "btnCriar")->toolTip(), QString::fromUtf8("Criar Exceção"));
    EXPECT_EQ(Find<QPushButton>(editor, "BitBtn1")->text(), "Copiar DDL para Editor Script");
    EXPECT_FALSE(editor.DBGrid->SelectColumns());
    EXPECT_EQ(Name(), "E_CLIENTES");
    EXPECT_EQ(Message(), "IT'S");
    EXPECT_FALSE(Enabled("edMensagem"));

    // No viewer on a double click.
    int shown = 0;
    const ScopedModalRunner runner([&](QDialog&) { ++shown; });
    // The double click is emitted straight on the grid's first row. Any viewer it opened would
    // pass through the modal runner and raise the count.
    emit editor.DBGrid->doubleClicked(editor.DBGrid->model()->index(0, 1));
    EXPECT_EQ(shown, 0);
}

TEST_F(Excecoes, TheMessageIsAnUpperCaseLiteral) {
    TObjectEditorForm& editor = OpenExceptions();
    // The message "  it's " comes back trimmed and upper-cased as IT'S, and the lower-case name e
    // is stored as E.
    Create("e", "  it's ");
    EXPECT_TRUE(Shown().isEmpty());
    EXPECT_EQ(Stored("E"), "IT'S");
    EXPECT_EQ(editor.Status(), QString::fromUtf8(" Exceção E criada!"));
    EXPECT_EQ(Name(), "E");
    EXPECT_EQ(Message(), "IT'S");

    // An empty message is accepted too and stored as an empty text.
    Create("e2", "");
    EXPECT_TRUE(Shown().isEmpty());
    EXPECT_EQ(Stored("E2"), "");

    editor.pubMetadado = "E";
    editor.MyFormShow();
    // The Yes answer is queued before the click because the confirmation is asked during it.
    FPrompter.answers = {Prompter::Yes};
    Click(editor, "btnExcluir");
    ExpectShownOnce(Prompter::Confirmation, QString::fromUtf8("Eliminar a exceção E?"));
    EXPECT_EQ(editor.Status(), QString::fromUtf8(" Exceção E eliminada!"));
    EXPECT_EQ(Stored("E"), "<none>");

    // Create mode clears and enables both fields; Cancelar disables them again.
    Click(editor, "btnCriar");
    EXPECT_EQ(Message(), "");
    EXPECT_TRUE(Enabled("edMensagem"));
    Click(editor, "btnCancelar");
    EXPECT_FALSE(Enabled("edMensagem"));
}
