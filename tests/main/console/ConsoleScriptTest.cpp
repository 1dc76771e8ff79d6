// The console's script: statement after statement in the shared transaction, committed at the end
// and rolled back on the first error; the commit and rollback buttons; the question about work
// pending from before.
#include <gtest/gtest.h>

#include <QTest>

#include "ConsoleFixture.h"
#include "uMainObjectTab.h"

class ConsoleScript : public ConsoleTest {
protected:
    void SetUp() override {
        ConsoleTest::SetUp();
        OpenConsole();
    }
    const QString kExecutada = QString::fromUtf8(" Instrução executada!");
    const QString kRejeitada = QString::fromUtf8(" Instrução rejeitada!");
};

TEST_F(ConsoleScript, AScriptWithItsOwnTerminatorRunsAndIsCommitted) {
    const QString script =
        "set term ^ ;\r\n"
        "create procedure ADD_T (V integer) as\r\n"
        "begin\r\n"
        "  insert into T values (:V);\r\n"
        "end^\r\n"
        "set term ; ^\r\n"
        "commit;\r\n"
        "execute procedure ADD_T(3);\r\n"
        "insert into T values (4);\r\n";
    RunScript(script);
    EXPECT_EQ(Status(2), kExecutada);
    EXPECT_TRUE(FPrompter.messages.empty()) << FPrompter.texts().join("|").toStdString();
    EXPECT_EQ(Observed("select count(*) from rdb$procedures where rdb$procedure_name = 'ADD_T'"), "1");
    EXPECT_EQ(Observed("select sum(X) from T"), "7");
    EXPECT_EQ(FDm.tsHistorico.Lines(), QStringList{TrimBlanks(script)});
    EXPECT_EQ(FDm.tsOperacoes.Lines(), QStringList{"Roteiro"});
}

// The statements before the failing one are undone with it, the ones after never run, and the
// error reaches the user after the status says so.
TEST_F(ConsoleScript, AFailingStatementRollsTheWholeScriptBack) {
    auto* tables = Window().findChild<TMainObjectTab*>("tabTabelas");
    tables->SetNames({});
    Console().chkAtualizarMetadados->setChecked(true);
    RunScript("insert into T values (1);\r\ninsert into NOPE values (1);\r\ninsert into T values (2);");
    EXPECT_EQ(Status(2), kRejeitada);
    ASSERT_EQ(FPrompter.messages.size(), 1u);
    EXPECT_EQ(FPrompter.messages[0].kind, Prompter::Error);
    EXPECT_TRUE(FPrompter.messages[0].text.contains("NOPE")) << FPrompter.messages[0].text.toStdString();
    EXPECT_EQ(Observed("select count(*) from T"), "0");
    EXPECT_FALSE(FDm.AlteracoesPendentes());
    EXPECT_EQ(FDm.tsHistorico.Count(), 0);
    // The metadata reloaded all the same.
    EXPECT_NE(tables->CaptionWithCount(), "Tabelas (0)");

    RunScript("  \r\n");
    EXPECT_EQ(Status(2), kRejeitada);
    EXPECT_EQ(FPrompter.messages.size(), 1u);
}

// The message names the statement that failed, wherever and however it is written: its line and
// its first words above the server's text; what ran before it is undone.
TEST_F(ConsoleScript, AFailingStatementIsNamedByItsLineAndFirstWords) {
    const QString longValues = "insert into NOPE (A, B, C, D, E, F, G, H) values (1, 2, 3, 4, 5, 6, 7, 8)";
    const struct {
        const char* shape;
        QString script;
        int line;
        QString words;
    } cases[] = {
        {"the second of three lines",
         "insert into T values (1);\r\ninsert into NOPE values (1);\r\ninsert into T values (2);", 2,
         "insert into NOPE values (1)"},
        {"after blank lines and comments",
         "insert into T values (1);\r\n\r\n-- a comment\r\n/* and\r\nanother */\r\ninsert into NOPE values (1);", 6,
         "insert into NOPE values (1)"},
        {"over several lines", "insert into T values (1);\r\ninsert into T\r\n  values\r\n  (1, 2);", 2,
         "insert into T values (1, 2)"},
        {"the second on one line", "insert into T values (1); insert into NOPE values (2);", 1,
         "insert into NOPE values (2)"},
        {"a procedure under its own terminator",
         "insert into T values (1);\r\nset term ^ ;\r\ncreate procedure P_NOPE as\r\nbegin\r\n  insert into NOPE "
         "values (1);\r\nend^\r\nset term ; ^",
         3, QString::fromUtf8("create procedure P_NOPE as begin insert into NOPE values…")},
        {"a long one, cut after a word", "insert into T values (1);\r\n" + longValues + ";", 2,
         QString::fromUtf8("insert into NOPE (A, B, C, D, E, F, G, H) values (1, 2, 3,…")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shape);
        RunScript(c.script);
        EXPECT_EQ(Status(2), kRejeitada);
        ASSERT_EQ(FPrompter.messages.size(), 1u);
        const QString text = std::exchange(FPrompter.messages, {})[0].text;
        EXPECT_TRUE(text.startsWith(QString::fromUtf8("A instrução da linha %1 do roteiro falhou: ").arg(c.line) +
                                    c.words + "\n\n"))
            << text.toStdString();
        EXPECT_TRUE(text.contains("NOPE") || text.contains("Count of read-write columns")) << text.toStdString();
        EXPECT_EQ(Observed("select count(*) from T"), "0");
    }
}

// A script is committed at its end whether the box is ticked or not, and the box's tip says so before
// the run; "Commit" and "Rollback" are enabled only while the box is unticked and the shared
// transaction holds work they would end, so after a script they never offer to undo what it did.
TEST_F(ConsoleScript, TheCommitButtonsOfferOnlyWhatTheyCanEnd) {
    EXPECT_TRUE(Console().chkCommit->toolTip().contains("confirmado (commit) ao terminar"))
        << Console().chkCommit->toolTip().toStdString();
    for (const bool ticked : {true, false}) {
        SCOPED_TRACE(ticked);
        if (Console().chkCommit->isChecked() != ticked) Console().chkCommit->click();
        RunScript(ticked ? "insert into T values (5);" : "insert into T values (6);");
        EXPECT_EQ(Status(2), kExecutada);
        EXPECT_FALSE(FDm.AlteracoesPendentes());
        EXPECT_FALSE(Console().btnCommit->isEnabled());
        EXPECT_FALSE(Console().btnRollback->isEnabled());
    }
    EXPECT_EQ(Observed("select sum(X) from T"), "11");
    // Work the query editor left pending: the buttons end it, and only while the box is unticked.
    RunQuery("insert into T values (7)");
    EXPECT_TRUE(Console().btnCommit->isEnabled());
    EXPECT_TRUE(Console().btnRollback->isEnabled());
    Console().chkCommit->click();
    EXPECT_FALSE(Console().btnCommit->isEnabled());
    EXPECT_FALSE(Console().btnRollback->isEnabled());
    Console().chkCommit->click();
    Console().PageControlSQL->setCurrentWidget(Console().TabSheetRoteiro);
    QTest::mouseClick(Console().btnRollback, Qt::LeftButton);
    EXPECT_EQ(Status(2), kExecutada);
    EXPECT_EQ(Observed("select sum(X) from T"), "11");
    EXPECT_FALSE(Console().btnCommit->isEnabled());
    EXPECT_FALSE(Console().btnRollback->isEnabled());
}

TEST_F(ConsoleScript, CommitAndRollbackEndTheSharedTransaction) {
    Console().SynEditDDL->setText("  -- nothing yet  ");
    RunQuery("insert into T values (3)");
    Console().PageControlSQL->setCurrentWidget(Console().TabSheetRoteiro);
    Console().btnRollback->click();
    EXPECT_EQ(Status(2), kExecutada);
    EXPECT_FALSE(FDm.AlteracoesPendentes());
    RunQuery("insert into T values (4)");
    Console().PageControlSQL->setCurrentWidget(Console().TabSheetRoteiro);
    Console().btnCommit->click();
    EXPECT_EQ(Observed("select sum(X) from T"), "4");
    // Each is recorded with the script editor's text.
    EXPECT_EQ(FDm.tsHistorico.Lines(), QStringList({"-- nothing yet", "-- nothing yet"}));
    EXPECT_EQ(History().Indice(), 1);
}

// A script's commit or rollback takes the work pending from before with it: the user decides.
TEST_F(ConsoleScript, PendingWorkIsNotCommittedNorUndoneWithoutAsking) {
    RunQuery("insert into T values (10)");
    FPrompter.answers = {Prompter::No};
    RunScript("insert into T values (20);");
    ASSERT_EQ(FPrompter.messages.size(), 1u);
    EXPECT_EQ(FPrompter.messages[0].defaultButton, Prompter::No);
    EXPECT_EQ(Status(2), " ");
    EXPECT_TRUE(FDm.AlteracoesPendentes());
    EXPECT_EQ(Observed("select count(*) from T"), "0");

    FPrompter.answers = {Prompter::Yes};
    RunScript("insert into T values (20);");
    EXPECT_EQ(Status(2), kExecutada);
    EXPECT_EQ(Observed("select sum(X) from T"), "30");

    // Nothing pending: no question.
    FPrompter.messages.clear();
    RunScript("insert into T values (1);");
    EXPECT_TRUE(FPrompter.messages.empty());
}

// A script written for isql runs to its end: its display settings are skipped and listed as such
// below the editor, Q-strings and quoted names reach the server whole. The next run starts a new log.
TEST_F(ConsoleScript, AnIsqlScriptRunsWithItsDisplaySettingsLoggedAsSkipped) {
    RunScript(
        "SET BAIL ON;\r\n"
        "SET LIST ON;\r\n"
        "set echo off;\r\n"
        "create table \"A'B\"\"C\" (S varchar(20));\r\n"
        "commit;\r\n"
        "insert into \"A'B\"\"C\" values (q'{it's; -- :x}');\r\n"
        "SET WIDTH S 10;\r\n"
        "insert into T values (7);\r\n");
    EXPECT_EQ(Status(2), kExecutada);
    EXPECT_TRUE(FPrompter.messages.empty()) << FPrompter.texts().join("|").toStdString();
    EXPECT_EQ(Observed("select S from \"A'B\"\"C\""), "it's; -- :x");
    EXPECT_EQ(Observed("select sum(X) from T"), "7");
    auto* log = Window().findChild<QPlainTextEdit*>("MemoLogRoteiro");
    ASSERT_NE(log, nullptr);
    EXPECT_FALSE(log->isHidden());
    EXPECT_EQ(log->toPlainText().split('\n'),
              QStringList({QString::fromUtf8("Linha 2: SET LIST ON ignorado (configuração de exibição do isql)"),
                           QString::fromUtf8("Linha 3: set echo off ignorado (configuração de exibição do isql)"),
                           QString::fromUtf8("Linha 7: SET WIDTH S 10 ignorado (configuração de exibição do isql)")}));

    RunScript("SET BAIL ON;\r\ninsert into T values (8);\r\ninsert into NOPE values (1);\r\n");
    EXPECT_EQ(Status(2), kRejeitada);
    EXPECT_EQ(Observed("select sum(X) from T"), "7");
    EXPECT_TRUE(log->isHidden());
    EXPECT_TRUE(log->toPlainText().isEmpty());
}
