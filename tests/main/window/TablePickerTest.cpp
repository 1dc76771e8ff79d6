// The table editor's picker docked in the main window follows the tables' tree: a table created from
// the editor's own "Criar Tabela" is listed by the picker as soon as the tree lists it, and the editor
// docked before a table is chosen is on the picker's first table.
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

#include "EditorRegistry.h"
#include "MainWindowFixture.h"
#include "bsComboBox.h"
#include "uCriaTabela.h"
#include "uRecriaTabela.h"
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

// The editor docked from the tables' tab before a table is chosen there (the tree's first table only
// current) shows its picker's first table as the table it is on, and "Recriar Tabela" recreates that
// table; so does the editor docked on the first table chosen by the keys.
TEST_F(TablePicker, TheEditorOnTheFirstTableShowsItAndRecreatesIt) {
    FEditors.Register(TMetadataKind::Tabelas, [](TfdmPxo& dm) { return new TfTabelas(dm); });
    OpenObjects();
    Show("Tabelas");
    const QString first = Tree("Tabelas")->topLevelItem(0)->text(0);
    for (const bool chosen : {false, true}) {
        SCOPED_TRACE(chosen ? "chosen by the keys" : "none chosen");
        if (chosen) {
            Tree("Tabelas")->setFocus();
            QTest::keyClick(Tree("Tabelas"), Qt::Key_End);
            QTest::keyClick(Tree("Tabelas"), Qt::Key_Home);
        }
        Click(Window(), "btnAdministrarTabelas");
        auto* editor = Window().findChild<TfTabelas*>("fTabelas");
        ASSERT_NE(editor, nullptr);
        EXPECT_EQ(editor->cbTabelas->currentText(), first);
        EXPECT_EQ(editor->pubMetadado, first);
        Click(*editor, "btnRecriar");
        ASSERT_NE(editor->fRecriaTabela, nullptr);
        EXPECT_EQ(editor->fRecriaTabela->edTabela->text(), first);
        EXPECT_FALSE(editor->fRecriaTabela->GridRows().isEmpty());
        Click(*editor->fRecriaTabela, "btnSair");
        Click(*editor, "btnSair");
        ASSERT_TRUE(editor->isHidden());
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}
