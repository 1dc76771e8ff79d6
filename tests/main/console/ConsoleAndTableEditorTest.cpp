// The console's uncommitted work beside the table editor: nothing the editor does commits or rolls
// it back behind the user's back.
#include <QHeaderView>
#include <QPointer>

#include "ConsoleFixture.h"
#include "EditorRegistry.h"
#include "bsComboBox.h"
#include "bsDBNavigator.h"
#include "uTabelas.h"

namespace {

class ConsoleAndTableEditor : public ConsoleTest {
protected:
    void SetUp() override {
        ConsoleTest::SetUp();
        FEditors.Register(TMetadataKind::Tabelas, [](TfdmPxo& dm) { return new TfTabelas(dm); });
        OpenConsole();
    }

    // The table editor on CUSTOMER, docked by the window as its "Administrar" button does.
    TfTabelas& Editor() {
        if (FEditor) return *FEditor;
        Find<QTabWidget>("PageControl")->setCurrentWidget(Find("tabTabelas"));
        QTreeWidget* tree = Find<QTreeWidget>("tvTabelas");
        tree->setCurrentItem(tree->findItems("CUSTOMER", Qt::MatchExactly).value(0));
        Find<QPushButton>("btnAdministrarTabelas")->click();
        FEditor = Window().findChild<TfTabelas*>();
        EXPECT_NE(FEditor, nullptr);
        return *FEditor;
    }
    // Typed into the console's query editor and run: pending in the shared transaction.
    void ConsoleWork(int x) { RunQuery(QString("insert into T values (%1)").arg(x)); }
    void ConsoleCommit() {
        Console().PageControlSQL->setCurrentWidget(Console().TabSheetRoteiro);
        Console().btnCommit->click();
    }

    QPointer<TfTabelas> FEditor;
};

}  // namespace

// After a console commit the editor's read starts the shared transaction; the console's next work
// runs in it, and whatever the editor does to its rows next leaves that work pending.
TEST_F(ConsoleAndTableEditor, TheEditorsReadsNeverEndTheConsolesWork) {
    struct Case {
        const char* what;
        std::function<void(TfTabelas&)> step;
    };
    const Case cases[] = {
        {"Fechar", [](TfTabelas& f) { f.btnFechar->click(); }},
        {"Abrir", [](TfTabelas& f) { f.btnAbrir->click(); }},
        {"a title sort",
         [](TfTabelas& f) {
             if (!f.chkOrdenarColunaSelecionada->isChecked()) f.chkOrdenarColunaSelecionada->click();
             emit f.DBGrid->horizontalHeader()->sectionClicked(1);
         }},
        {"the navigator's refresh", [](TfTabelas& f) { f.DBNavigator->Button(nbRefresh)->click(); }},
        {"another table",
         [](TfTabelas& f) {
             f.cbTabelas->setCurrentIndex(f.cbTabelas->findText("T"));
             emit f.cbTabelas->activated(f.cbTabelas->currentIndex());
         }},
        {"closing the editor", [](TfTabelas& f) { f.btnSair->trigger(); }},
    };
    int x = 0;
    for (const Case& c : cases) {
        ConsoleCommit();
        ASSERT_FALSE(FDm.PxoTransaction.Active()) << c.what;
        Editor().btnAbrir->click();
        ASSERT_TRUE(FDm.PxoTransaction.Active()) << c.what;  // the editor's read started it
        ConsoleWork(++x);
        c.step(Editor());
        EXPECT_TRUE(FDm.AlteracoesPendentes()) << c.what;
        ConsoleCommit();
        EXPECT_EQ(Observed("select count(*) from T"), QString::number(x)) << c.what;
    }
    EXPECT_TRUE(FPrompter.texts().isEmpty()) << FPrompter.texts().join(" | ").toStdString();
}

// Dropping a table asks before it ends the console's work with its own, and on No runs nothing.
TEST_F(ConsoleAndTableEditor, DroppingATableAsksAboutTheConsolesWork) {
    TfTabelas& f = Editor();
    ConsoleWork(1);
    f.cbTabelas->setCurrentIndex(f.cbTabelas->findText("DOCS"));
    FPrompter.answers = {Prompter::Yes, Prompter::No};
    f.btnEliminarClick();
    ASSERT_EQ(FPrompter.texts().size(), 2);
    EXPECT_EQ(FPrompter.texts()[1], QString::fromUtf8("A transação tem alterações não confirmadas, que o roteiro "
                                                      "confirmará ao terminar ou desfará se falhar.\n\nExecutar o "
                                                      "roteiro?"));
    EXPECT_TRUE(FDm.AlteracoesPendentes());
    EXPECT_EQ(Observed("select count(*) from rdb$relations where rdb$relation_name = 'DOCS'"), "1");
    EXPECT_EQ(Observed("select count(*) from T"), "0");

    FPrompter.answers = {Prompter::Yes, Prompter::Yes};
    f.btnEliminarClick();
    EXPECT_EQ(Observed("select count(*) from rdb$relations where rdb$relation_name = 'DOCS'"), "0");
    EXPECT_EQ(Observed("select count(*) from T"), "1");  // the user let the drop commit it
    EXPECT_FALSE(FDm.AlteracoesPendentes());
}

// The editor's "Commit" commits its own row writes only; with nothing pending in the shared
// transaction its rows are read afresh, so the grid shows what was just committed.
TEST_F(ConsoleAndTableEditor, TheEditorsCommitEndsOnlyItsOwnWrites) {
    TfTabelas& f = Editor();
    RunQuery("select * from T");  // the console's read leaves the shared transaction open
    f.btnAbrir->click();
    const auto rename = [&](const QString& name) {
        f.PxoDataSet.First();
        f.PxoDataSet.Edit();
        f.PxoDataSet.FieldByName("NAME")->SetAsString(name);
        f.DBNavigator->Button(nbPost)->click();
        FPrompter.answers = {Prompter::Yes};
        f.btnCommit->click();
    };
    rename("Ada");
    EXPECT_EQ(f.PxoDataSet.FieldByName("NAME")->AsString(), "Ada");

    ConsoleWork(1);
    rename("Bela");
    EXPECT_EQ(Observed("select count(*) from CUSTOMER where ID = 1 and NAME = 'Bela'"), "1");
    EXPECT_TRUE(FDm.AlteracoesPendentes());
    EXPECT_EQ(Observed("select count(*) from T"), "0");
    EXPECT_EQ(FPrompter.texts(), QStringList(2, QString::fromUtf8("Confirmar atualizações pendentes?")));
}
