// An object editor on the template docked by the main window as the program docks it: opened from
// the kind's tree, the tree reloaded after a create, its DDL handed to the console's script page.
#include <gtest/gtest.h>

#include <Qsci/qsciscintilla.h>

#include <QPushButton>

#include "MainWindowFixture.h"
#include "bsEdit.h"
#include "uGeradores.h"

namespace {

class ObjectEditorDocking : public MainWindowTest {
protected:
    QStringList TreeItems(const QString& suffix) {
        QStringList items;
        for (int i = 0; i < Tree(suffix)->topLevelItemCount(); ++i) items << Tree(suffix)->topLevelItem(i)->text(0);
        return items;
    }
};

}  // namespace

TEST_F(ObjectEditorDocking, TheSequenceEditorOpensFromTheTreeAndReloadsIt) {
    FEditors.Register(TMetadataKind::Geradores, [] { return new TfGeradores; });
    OpenObjects();
    Show("Geradores");
    Select("Geradores", "G_PEDIDO");
    Find<QPushButton>("btnAdministrarGeradores")->click();
    auto* editor = Window().findChild<TfGeradores*>("fGeradores");
    ASSERT_TRUE(editor);
    EXPECT_EQ(editor->parentWidget(), Find("pnlGeradores"));
    EXPECT_TRUE(editor->isVisible());
    EXPECT_EQ(editor->edNome->text().trimmed(), "G_PEDIDO");

    // A create reloads the kind's tree.
    ASSERT_FALSE(TreeItems("Geradores").contains("G_NOVO"));
    Click(*editor, "btnCriar");
    Type(*editor, "edNome", "G_NOVO");
    Click(*editor, "btnConfirmar");
    EXPECT_TRUE(FPrompter.texts().isEmpty()) << FPrompter.texts().join(" | ").toStdString();
    EXPECT_TRUE(TreeItems("Geradores").contains("G_NOVO"));

    // Another object picked in the tree is shown by the docked editor.
    Select("Geradores", "G_CLIENTE");
    Find<QPushButton>("btnAdministrarGeradores")->click();
    EXPECT_EQ(Window().findChildren<TfGeradores*>().size(), 1);
    EXPECT_EQ(editor->edNome->text().trimmed(), "G_CLIENTE");

    // Its DDL goes to the console's script page.
    Choose(*editor, "PageControl", "tabDDL");
    Click(*editor, "btnEditorScript");
    EXPECT_EQ(Tabs()->currentWidget()->objectName(), "tabSQLInterativa");
    EXPECT_TRUE(Find<QsciScintilla>("SynEditDDL")->text().contains("G_CLIENTE"));
}
