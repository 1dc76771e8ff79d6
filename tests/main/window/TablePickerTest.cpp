// The table editor's picker docked in the main window follows the tables' tree: a table created from
// the editor's own "Criar Tabela" is listed by the picker as soon as the tree lists it.
#include <QPushButton>

#include "EditorRegistry.h"
#include "MainWindowFixture.h"
#include "bsComboBox.h"
#include "uCriaTabela.h"
#include "uTabelas.h"

namespace {

class TablePicker : public MainWindowTest {
protected:
    QStringList TreeItems() {
        QStringList items;
        for (int i = 0; i < Tree("Tabelas")->topLevelItemCount(); ++i)
            items << Tree("Tabelas")->topLevelItem(i)->text(0);
        return items;
    }
    static QStringList Picker(const TfTabelas& editor) {
        QStringList items;
        for (int i = 0; i < editor.cbTabelas->count(); ++i) items << editor.cbTabelas->itemText(i);
        return items;
    }
};

}  // namespace

TEST_F(TablePicker, ATableCreatedFromTheEditorIsPickedAtOnce) {
    FEditors.Register(TMetadataKind::Tabelas, [](TfdmPxo& dm) { return new TfTabelas(dm); });
    RegisterEmbedded("Vazio", "vazio.fdb");
    Start();
    DoubleClick("Vazio");
    ASSERT_TRUE(FDm.PxoDatabase.Connected()) << FPrompter.texts().join(" | ").toStdString();
    Show("Tabelas");
    Find<QPushButton>("btnAdministrarTabelas")->click();
    auto* editor = Window().findChild<TfTabelas*>("fTabelas");
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(Picker(*editor), QStringList());

    Click(*editor, "btnCriar");
    TfCriaTabela* form = editor->fCriaTabela;
    ASSERT_NE(form, nullptr);
    Type(*form, "edTabela", "PRODUTO");
    Type(*form, "edColuna", "ID");
    Type(*form, "edTipoDado", "INTEGER");
    Type(*form, "edChavePrimaria", "SIM");
    Click(*form, "btnInserirLista");
    FPrompter.answers = {Prompter::Yes};
    Click(*form, "btnConfirmar");
    ASSERT_EQ(form->StatusBar->Panels()[2].Text(), QString::fromUtf8(" Tabela criada!"))
        << FPrompter.texts().join(" | ").toStdString();
    EXPECT_EQ(TreeItems(), QStringList({"PRODUTO"}));
    EXPECT_EQ(Picker(*editor), QStringList({"PRODUTO"}));

    // Back on the editor, the new table is picked and opened as any other.
    Click(*form, "btnSair");
    Choose(*editor, "cbTabelas", "PRODUTO");
    EXPECT_EQ(editor->pubMetadado, "PRODUTO");
    editor->btnAbrir->click();
    EXPECT_TRUE(editor->PxoDataSet.Active());
    EXPECT_EQ(FPrompter.texts(), QStringList({QString::fromUtf8("Confirma a criação da tabela?")}));
}
