// Sorting the console's result by a click on a column title.
#include <gtest/gtest.h>

#include <QHeaderView>

#include "ConsoleFixture.h"

class ConsoleSort : public ConsoleTest {
protected:
    void SetUp() override {
        ConsoleTest::SetUp();
        OpenConsole();
    }
    // A click on the title of the column (from 0), as the user gives it.
    void Title(int column) { emit Console().SqlDBGrid->horizontalHeader()->sectionClicked(column); }
};

// The first click after the text changed runs the query again; the next ones sort it, ascending
// then descending, the statement wrapped whole.
TEST_F(ConsoleSort, TitleClicksWrapTheStatementInTheColumnsOrder) {
    RunQuery("select id, name from customer");
    Title(1);
    EXPECT_EQ(QueryText(), "select id, name from customer");
    Title(1);
    EXPECT_EQ(QueryText(), "select * from (select id, name from customer) order by 2");
    EXPECT_EQ(Column(1), QStringList({"Abel", QString::fromUtf8("Zélia")}));
    Title(1);
    EXPECT_EQ(QueryText(), "select * from (select id, name from customer) order by 2 desc");
    EXPECT_EQ(Column(1), QStringList({QString::fromUtf8("Zélia"), "Abel"}));
    EXPECT_EQ(Console().SqlDBGrid->FLastAscDesc, "desc");
    EXPECT_EQ(Console().SynEditSQL->text(), "select id, name from customer");  // the editor keeps its text
    EXPECT_TRUE(FPrompter.messages.empty());
}

// Names, literals and comments holding "order" are never cut.
TEST_F(ConsoleSort, WordsHoldingOrderStayWhole) {
    const QString sql = "select id, border_color /* order */ from customer where border_color <> 'order'";
    RunQuery(sql);
    Title(0);
    Title(1);
    EXPECT_EQ(QueryText(), "select * from (" + sql + ") order by 2");
    EXPECT_EQ(Column(1), QStringList({"blue", "red"}));
    RunQuery("select * from \"order items\"");
    Title(1);
    Title(1);
    EXPECT_EQ(Column(1), QStringList{"5"});
    EXPECT_TRUE(FPrompter.messages.empty());
}

// A statement the wrap cannot hold, or one the server refuses wrapped, keeps its result unsorted
// and says so.
TEST_F(ConsoleSort, AStatementThatCannotBeSortedIsLeftAsItWas) {
    struct Case {
        const char* what;
        QString sql;
        QString message;
    };
    const Case cases[] = {
        {"rows locked", "select id from customer order by id desc with lock",
         QString::fromUtf8("Esta instrução não pode ser ordenada pelo título da coluna.")},
        {"names repeated", "select id, id from customer order by 1 desc",
         QString::fromUtf8("Não foi possível ordenar o resultado por esta coluna.")},
    };
    for (const Case& c : cases) {
        FPrompter.messages.clear();
        RunQuery(c.sql);
        Title(0);
        Title(0);
        EXPECT_EQ(QueryText(), c.sql) << c.what;
        EXPECT_EQ(Column(0), QStringList({"2", "1"})) << c.what;
        ASSERT_EQ(FPrompter.messages.size(), 1u) << c.what;
        EXPECT_TRUE(FPrompter.messages[0].text.startsWith(c.message)) << c.what;
        EXPECT_EQ(Console().SqlDBGrid->LastSortType(), stNone) << c.what;
    }
    FDm.RollbackDatabase();  // the locked rows
}

TEST_F(ConsoleSort, NothingToSortOnABinaryBlobOrAnEmptyResult) {
    RunQuery("select ID, BODY, NOTE from DOCS");
    Title(0);
    Title(1);
    EXPECT_EQ(QueryText(), "select ID, BODY, NOTE from DOCS");
    Title(2);
    EXPECT_EQ(QueryText(), "select * from (select ID, BODY, NOTE from DOCS) order by 3");  // text blobs sort
    RunQuery("select * from T");
    Title(0);
    Title(0);
    EXPECT_EQ(QueryText(), "select * from T");
    EXPECT_EQ(Console().SqlDBGrid->LastSortType(), stNone);
}
