// The console's query: the picker's shortcut, server errors, the plan and the count, work that stays
// pending in the shared transaction, and the pickers.
#include <gtest/gtest.h>

#include "ConsoleFixture.h"

class ConsoleQuery : public ConsoleTest {
protected:
    void SetUp() override {
        ConsoleTest::SetUp();
        OpenConsole();
    }
    int Entries() { return History().ListHistorico->topLevelItemCount(); }
};

TEST_F(ConsoleQuery, AListedTableRunsFromAnEmptyEditorAndJoinsTheHistoryOnce) {
    EXPECT_EQ(Console().cbTabelas->currentText(), "CUSTOMER");  // the first table
    Console().cbTabelas->setEditText("CUSTOMER");
    RunQuery("");
    EXPECT_EQ(Console().SynEditSQL->text(), "select * from CUSTOMER");
    EXPECT_EQ(Status(2), QString::fromUtf8(" Instrução executada!"));
    EXPECT_EQ(Column(), QStringList({"1", "2"}));
    EXPECT_EQ(Entries(), 1);
    RunQuery("select * from CUSTOMER");
    RunQuery(" SELECT * FROM customer \r\n");
    EXPECT_EQ(Entries(), 1);

    // A name that needs quotes runs quoted; one that is not listed runs nothing.
    Console().cbTabelas->setEditText("order items");
    RunQuery("");
    EXPECT_EQ(Console().SynEditSQL->text(), "select * from \"order items\"");
    EXPECT_EQ(Column(1), QStringList{"5"});
    Console().cbTabelas->setEditText("customer");
    Console().SynEditSQL->clear();
    Status(2);
    Console().btnExecutar->click();
    EXPECT_EQ(Console().SynEditSQL->text(), "");
    EXPECT_EQ(Entries(), 2);
    EXPECT_TRUE(FPrompter.messages.empty());
}

// The data module's text, one message and nothing recorded, whether the plan or the open fails.
TEST_F(ConsoleQuery, AServerErrorIsShownOnceAndLeavesNoEntry) {
    RunQuery("select * from CUSTOMER");
    const QString plan = Console().MemoPlan->toPlainText();
    EXPECT_EQ(plan, "PLAN (CUSTOMER NATURAL)");
    struct Case {
        const char* what;
        bool plan;
        QString sql;
    };
    const Case cases[] = {
        {"syntax, at the plan", true, "selec 1"},
        {"unknown table, at the open", false, "select * from NOPE"},
    };
    for (const Case& c : cases) {
        FPrompter.messages.clear();
        Console().chkExbirPlano->setChecked(c.plan);
        RunQuery(c.sql);
        EXPECT_EQ(Status(2), QString::fromUtf8(" Instrução rejeitada!")) << c.what;
        ASSERT_EQ(FPrompter.messages.size(), 1u) << c.what;
        EXPECT_TRUE(FPrompter.messages[0].text.startsWith("Erro: 335544569: ")) << c.what;
        EXPECT_EQ(Entries(), 1) << c.what;
        EXPECT_FALSE(Query().Active()) << c.what;
        EXPECT_EQ(Console().MemoPlan->toPlainText(), plan) << c.what;  // the last plan stays
    }
    Console().chkExbirPlano->setChecked(true);
    Console().chkExbirPlano->click();  // unchecking empties the plan
    EXPECT_EQ(Console().MemoPlan->toPlainText(), "");
}

// A row the server fails to compute fails as the rows are read, after the statement opened: the
// statement is rejected with the server's own text, whether its rows are counted or only shown.
TEST_F(ConsoleQuery, AFailureWhileTheRowsAreReadRejectsTheStatement) {
    for (const bool count : {true, false}) {
        Console().chkExibirQuantidadeRegistros->setChecked(count);
        FPrompter.messages.clear();
        Console().SqlStatusBar->Panels()[1].SetText("");
        RunQuery("select ID, 1 / (ID - 2) from CUSTOMER order by ID");
        EXPECT_EQ(Status(2), QString::fromUtf8(" Instrução rejeitada!")) << count;
        EXPECT_EQ(Status(1), "") << count;
        EXPECT_EQ(FPrompter.texts(), QStringList{QString::fromUtf8("Erro: Divisão de inteiro por zero!")}) << count;
        EXPECT_EQ(Entries(), 0) << count;
        EXPECT_FALSE(Query().Active()) << count;
    }
}

TEST_F(ConsoleQuery, TheCountIsOfRowsReadOrOfRowsChanged) {
    Console().chkExibirQuantidadeRegistros->setChecked(true);
    RunQuery("select * from CUSTOMER");
    EXPECT_EQ(Status(1), " Registros: 2");
    EXPECT_EQ(Query().RecNo(), 1);  // back on the first row
    RunQuery("update CUSTOMER set NAME = NAME");
    EXPECT_EQ(Status(1), " Registros: 2");
    RunQuery("delete from CUSTOMER where ID = 2");
    EXPECT_EQ(Status(1), " Registros: 1");
    EXPECT_EQ(Status(2), QString::fromUtf8(" Instrução executada!"));

    // The box's click counts the open result again, or clears the count.
    RunQuery("select * from \"order items\"");
    Console().chkExibirQuantidadeRegistros->click();
    EXPECT_EQ(Status(1), "");
    Console().chkExibirQuantidadeRegistros->click();
    EXPECT_EQ(Status(1), " Registros: 1");
}

// A statement run from the query editor keeps its work in the shared transaction, also when that
// transaction had ended before (a commit) and the query was what started it again: closing the
// result, or running the next query, never ends the transaction.
TEST_F(ConsoleQuery, WorkRunFromTheQueryEditorStaysUntilCommitted) {
    Console().PageControlSQL->setCurrentWidget(Console().TabSheetRoteiro);
    Console().btnCommit->click();
    ASSERT_FALSE(FDm.PxoTransaction.Active());
    Console().chkExbirPlano->setChecked(false);  // nothing else starts the transaction
    RunQuery("insert into T values (7)");
    EXPECT_TRUE(FDm.AlteracoesPendentes());
    RunQuery("select * from CUSTOMER");
    Console().btnEditarRoteiros->click();  // closes the result
    EXPECT_FALSE(Query().Active());
    EXPECT_TRUE(FDm.AlteracoesPendentes());
    EXPECT_EQ(Observed("select count(*) from T"), "0");
    Console().PageControlSQL->setCurrentWidget(Console().TabSheetRoteiro);
    Console().btnCommit->click();
    EXPECT_EQ(Observed("select count(*) from T where X = 7"), "1");
}

TEST_F(ConsoleQuery, PickersWriteTheSelectOfTheObject) {
    QComboBox& tables = *Console().cbTabelas;
    QComboBox& views = *Console().cbVisoes;
    EXPECT_EQ(views.currentText(), "V_CUSTOMER");
    EXPECT_EQ(tables.count(), 4);

    // Enter in the table picker: the full column list, or "select *" without the box.
    tables.setEditText("CUSTOMER");
    QTest::keyClick(tables.lineEdit(), Qt::Key_Return);
    EXPECT_EQ(Console().SynEditSQL->text(), "select \r\n ID,\r\n NAME,\r\n BORDER_COLOR\r\nfrom \r\n CUSTOMER");
    Console().chkSelectCompleto->click();
    EXPECT_EQ(Console().SynEditSQL->text(), "select * from CUSTOMER");

    // Any key typed in the table picker empties the editor and closes the result.
    RunQuery("select * from CUSTOMER");
    QTest::keyClick(tables.lineEdit(), Qt::Key_X);
    EXPECT_EQ(Console().SynEditSQL->text(), "");
    EXPECT_FALSE(Query().Active());

    // In the view picker only Enter does; with the box its source, trimmed.
    RunQuery("select * from CUSTOMER");
    QTest::keyClick(views.lineEdit(), Qt::Key_End);
    QTest::keyClick(views.lineEdit(), Qt::Key_X);
    EXPECT_EQ(Console().SynEditSQL->text(), "select * from CUSTOMER");
    EXPECT_TRUE(Query().Active());
    views.setEditText("V_CUSTOMER");
    QTest::keyClick(views.lineEdit(), Qt::Key_Return);
    EXPECT_EQ(Console().SynEditSQL->text(), "select * from V_CUSTOMER");
    Console().chkSelectCompleto->click();
    EXPECT_EQ(Console().SynEditSQL->text(), "select ID, NAME from CUSTOMER where ID > 0");

    // Picking from the list runs the same path; after "Editar Roteiros" the box changes nothing.
    Console().chkSelectCompleto->setChecked(false);
    tables.setCurrentIndex(tables.findText("T"));
    emit tables.activated(tables.currentIndex());
    EXPECT_EQ(Console().SynEditSQL->text(), "select * from T");
    Console().btnEditarRoteiros->click();
    Console().chkSelectCompleto->click();
    EXPECT_EQ(Console().SynEditSQL->text(), "");
}

// The console is its tab's first child, so the tab frees it before the widgets it built, whose
// handlers read it (the query page watches the toolbar's pickers): the console takes them with it,
// and the tab that goes after it meets nothing that reads freed memory.
TEST_F(ConsoleQuery, TheConsoleTakesItsWidgetsWithIt) {
    QWidget tab;
    auto* console = new TConsole(Window(), FDm, tab);
    console->cbTabelas->addItem("CUSTOMER");
    ASSERT_FALSE(tab.findChildren<QWidget*>().isEmpty());
    delete console;
    QStringList left;
    for (const QWidget* widget : tab.findChildren<QWidget*>()) left << widget->objectName();
    EXPECT_EQ(left, QStringList{});
}

TEST_F(ConsoleQuery, TheTabAndTheDatabaseFillAndEmptyTheConsole) {
    Console().SynEditSQL->setText("select 1\r\nfrom rdb$database");
    Console().SynEditSQL->setCursorPosition(1, 4);
    QApplication::processEvents();
    EXPECT_EQ(Status(0), "2 : 5");
    Console().SynEditDDL->setText("commit;");
    Databases().DesconectaBanco(false);
    // The pickers empty with the database; what the editors hold is the user's and stays.
    EXPECT_EQ(Console().SynEditSQL->text(), "select 1\r\nfrom rdb$database");
    EXPECT_EQ(Console().SynEditDDL->text(), "commit;");
    EXPECT_EQ(Console().cbTabelas->count(), 0);
    Find<QTabWidget>("PageControl")->setCurrentIndex(0);
    ShowConsole();
    EXPECT_EQ(Status(2), QString::fromUtf8("Não existe conexão com banco de dados!"));
    EXPECT_EQ(Console().cbVisoes->currentText(), "");

    // An editor hands its script over: the console's script page shows it, in place of the one
    // there once the user says so.
    FPrompter.answers = {Prompter::Yes};
    Window().ShowScript("create table X (A integer);");
    EXPECT_TRUE(FPrompter.answers.empty());
    FPrompter.messages.clear();
    EXPECT_EQ(Find<QTabWidget>("PageControl")->currentWidget()->objectName(), "tabSQLInterativa");
    EXPECT_EQ(Console().PageControlSQL->currentWidget(), Console().TabSheetRoteiro);
    EXPECT_EQ(Console().SynEditDDL->text(), "create table X (A integer);");

    // Without a database the query says so instead of failing.
    RunQuery("select 1 from rdb$database");
    EXPECT_EQ(FPrompter.texts(), QStringList{QString::fromUtf8("Não existe banco de dados conectado!")});
}
