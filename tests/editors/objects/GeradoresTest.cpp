// The sequence editor's own texts, its detail read of an odd name and its memo viewer; what every
// kind shares is tested on the template.
#include <gtest/gtest.h>

#include <QAction>
#include <QLabel>
#include <QPlainTextEdit>

#include "ModalRunner.h"
#include "ObjectEditorFixture.h"
#include "bsStatusBar.h"
#include "uDisplayMemo.h"
#include "uGeradores.h"

namespace {

class Geradores : public ObjectEditorFixture {
protected:
    TObjectEditorForm& OpenSequences(const QString& object = {}) {
        return Open([](TfdmPxo& dm) { return new TfGeradores(dm); }, object);
    }
};

}  // namespace

TEST_F(Geradores, TextsAndStatusPanels) {
    TObjectEditorForm& editor = OpenSequences("G_CLIENTE");
    EXPECT_EQ(editor.objectName(), "fGeradores");
    EXPECT_EQ(editor.windowTitle(), "Geradores");
    EXPECT_EQ(editor.HelpContext, 43);
    EXPECT_EQ(Find<QLabel>(editor, "StaticText")->text(), QString::fromUtf8("  Administrar Sequências"));
    EXPECT_EQ(Find<QAction>(editor, "btnCriar")->toolTip(), "Criar Gerador");
    EXPECT_EQ(Find<QAction>(editor, "btnExcluir")->toolTip(), "Excluir Gerador");
    const TStatusPanelsPro& panels = editor.StatusBar->Panels();
    EXPECT_EQ(panels[0].Text(), " Banco Corrente: objects.fdb");
    EXPECT_EQ(panels[1].Text(), QString::fromUtf8(" Usuário: SYSDBA"));

    Click(editor, "btnCriar");
    Type(editor, "edNome", "g1");
    Click(editor, "btnConfirmar");
    EXPECT_EQ(editor.Status(), QString::fromUtf8(" Sequência G1 criada!"));
    EXPECT_EQ(Observed("select count(*) from rdb$generators where rdb$generator_name = 'G1'"), "1");
}

// The name goes to the detail read as a literal with its quote doubled.
TEST_F(Geradores, FindsANameWithAnApostrophe) {
    OpenSequences("SEQ'A");
    EXPECT_EQ(Name(), "\"SEQ'A\"");
    EXPECT_EQ(Current(), "SEQ'A");
}

// A double click shows the clicked cell read-only; the viewer's navigator moves the editor's list.
TEST_F(Geradores, ADoubleClickShowsTheCellAndItsNavigatorMovesTheList) {
    TObjectEditorForm& editor = OpenSequences("G_CLIENTE");
    QStringList seen;
    int shown = 0;
    const ScopedModalRunner runner([&](QDialog& dialog) {
        auto& viewer = dynamic_cast<TfDisplayMemo&>(dialog);
        ++shown;
        viewer.show();  // as the modal loop shows it
        seen << viewer.Memo->toPlainText() << viewer.lblMetadado->text().trimmed() << viewer.lblColuna->text();
        EXPECT_TRUE(viewer.Memo->isReadOnly());
        viewer.NavMemo->BtnClick(nbNext);
        seen << viewer.Memo->toPlainText().trimmed();
        viewer.accept();
    });
    emit editor.DBGrid->doubleClicked(editor.DBGrid->model()->index(0, 0));
    ASSERT_EQ(shown, 1);
    EXPECT_EQ(seen.value(0).trimmed(), "G_CLIENTE");
    EXPECT_EQ(seen.value(1), "G_CLIENTE");
    EXPECT_EQ(seen.value(2), "RDB$GENERATOR_NAME");
    EXPECT_EQ(seen.value(3), "G_CLIENTES");
    EXPECT_EQ(Current(), "G_CLIENTES");  // the list stands where the viewer ended
}
