// The editors work on the data module the main window hands them: a window on a data module other
// than the one installed as the program's, which stays closed, docks every editor of the program from
// its tree, and each reads the window's database.
#include <gtest/gtest.h>

#include <Qsci/qsciscintilla.h>

#include <QPushButton>
#include <QTabWidget>

#include "ColumnsPage.h"
#include "DDLPage.h"
#include "MainWindowFixture.h"
#include "ProgramEditors.h"
#include "PxoUtils.h"
#include "bsComboBox.h"

namespace {

class HandedDataModule : public MainWindowTest {
protected:
    // An editor on the template: its list on the object, its status bar on the window's database
    // and the object's DDL on its page.
    void ExpectTemplateEditorOn(TObjectEditorForm& editor, const QString& object) {
        ASSERT_TRUE(editor.PxoQuery.Active());
        EXPECT_EQ(editor.PxoQuery.Fields()[0]->AsString().trimmed(), object);
        EXPECT_TRUE(editor.StatusBar->Panels()[0].Text().endsWith("objetos.fdb"))
            << editor.StatusBar->Panels()[0].Text().toStdString();
        Choose(editor, "PageControl", "tabDDL");
        EXPECT_TRUE(editor.Editor->text().contains(QuoteIdentifierIfNeeded(3, object)))
            << editor.Editor->text().toStdString();
    }
    // A table browser: its picker on the table, its rows open and each property page read.
    void ExpectTableBrowserOn(TTableBrowserForm& browser, const QString& table) {
        EXPECT_EQ(browser.cbTabelas->currentText(), table);
        Choose(browser, "PageControl", "tabPropriedades");
        Choose(browser, "PageControlPropriedades", "tabDados");
        Click(browser, "btnAbrir");
        EXPECT_TRUE(browser.PxoDataSet.Active());
        for (int i = 0; i < browser.PageControlPropriedades->count(); ++i)
            Choose(browser, "PageControlPropriedades", browser.PageControlPropriedades->widget(i)->objectName());
        EXPECT_GT(browser.tabColumns->cdsColumns.RecordCount(), 0);
        EXPECT_TRUE(browser.tabDDL->Editor->text().contains(QuoteIdentifierIfNeeded(3, table)))
            << browser.tabDDL->Editor->text().toStdString();
    }
};

}  // namespace

// Every editor the program docks reads the database of the data module the window hands it: had one
// read the program's, which is closed, its list, object, DDL or pages would stay empty or fail.
TEST_F(HandedDataModule, EveryEditorReadsTheDatabaseOfTheWindowsDataModule) {
    RegisterObjects("Objetos");
    RegisterProgramEditors(FEditors);
    TfdmPxo windows(Root());
    FWindow = std::make_unique<TfMain>(windows);
    FWindow->setWindowState(Qt::WindowNoState);
    FWindow->resize(1200, 800);
    FWindow->show();
    QApplication::processEvents();
    DoubleClick("Objetos");
    ASSERT_TRUE(windows.PxoDatabase.Connected()) << FPrompter.texts().join(" | ").toStdString();
    ASSERT_FALSE(FDm.PxoDatabase.Connected());
    for (const TObjectKind& kind : kObjectKinds) {
        SCOPED_TRACE(kind.suffix);
        const QString suffix = kind.suffix;
        Show(suffix);
        ASSERT_GT(Tree(suffix)->topLevelItemCount(), 0);
        const QString object = Tree(suffix)->topLevelItem(0)->text(0);
        Select(suffix, object);
        Click(Window(), kind.administered ? "btnAdministrar" + suffix : QString("btnExaminar") + kind.singularSuffix);
        auto* editor = Find(QString("pnl") + suffix)->findChild<TfFormPadrao*>(kind.EditorName());
        ASSERT_TRUE(editor);
        if (auto* onTemplate = dynamic_cast<TObjectEditorForm*>(editor))
            ExpectTemplateEditorOn(*onTemplate, object);
        else
            ExpectTableBrowserOn(dynamic_cast<TTableBrowserForm&>(*editor), object);
    }
    EXPECT_EQ(Shown(), QStringList());
    FWindow.reset();  // before the window's data module
}
