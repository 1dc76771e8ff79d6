// The console's result grid: sorting by a click on a column title, and the columns' layout.
#include <gtest/gtest.h>

#include <QHeaderView>
#include <QMouseEvent>

#include "ConsoleFixture.h"

class ConsoleGrid : public ConsoleTest {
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
TEST_F(ConsoleGrid, TitleClicksWrapTheStatementInTheColumnsOrder) {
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
TEST_F(ConsoleGrid, WordsHoldingOrderStayWhole) {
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
TEST_F(ConsoleGrid, AStatementThatCannotBeSortedIsLeftAsItWas) {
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

TEST_F(ConsoleGrid, NothingToSortOnABinaryBlobOrAnEmptyResult) {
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

// A column is as wide as its field's values and its title, from the fields alone; a width the
// layout kept for it wins.
TEST_F(ConsoleGrid, ColumnsFitTheirTitlesAndValues) {
    RunQuery(
        "select rdb$relation_name, cast('x' as varchar(30)) as X, cast('x' as varchar(8000)) as WIDE "
        "from rdb$relations");
    TbzDBGrid& grid = *Console().SqlDBGrid;
    const QFontMetrics titles = grid.horizontalHeader()->fontMetrics();
    for (int column = 0; column < grid.ColumnCount(); ++column) {
        const QString title = grid.ColumnField(column)->DisplayLabel();
        EXPECT_GE(grid.ColumnWidth(column), titles.horizontalAdvance(title) + 4) << title.toStdString();
    }
    const int digit = grid.fontMetrics().horizontalAdvance('0');
    EXPECT_GE(grid.ColumnWidth(1), 30 * digit);        // thirty characters under a short title
    EXPECT_LT(grid.ColumnWidth(2), grid.width() / 2);  // a wide text leaves room for the others
    EXPECT_EQ(Query().RecNo(), 1);

    grid.SetColumnWidth(0, 61);
    QMouseEvent move(QEvent::MouseMove, QPointF(5, 5), grid.viewport()->mapToGlobal(QPointF(5, 5)), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(grid.viewport(), &move);
    RunQuery("select rdb$relation_name, cast('x' as varchar(30)) as X from rdb$relations");
    EXPECT_EQ(grid.ColumnWidth(0), 61);
    EXPECT_GE(grid.ColumnWidth(1), 30 * digit);
}

// A resized column is saved at the next move of the mouse over the grid, a hidden one as the column
// chooser closes, and both come back with the next result; closing the window forgets them.
TEST_F(ConsoleGrid, TheColumnsLayoutIsSavedAndLoaded) {
    RunQuery("select ID, NAME, BORDER_COLOR from CUSTOMER");
    TbzDBGrid& grid = *Console().SqlDBGrid;
    const auto layout = [&](const char* key) {
        return TIniFile(FDm.folderPerfis + "fMain.ini").ReadString("fMainSqlDBGrid", key, "(none)");
    };
    const auto moveOver = [&] {
        QMouseEvent move(QEvent::MouseMove, QPointF(5, 5), grid.viewport()->mapToGlobal(QPointF(5, 5)), Qt::NoButton,
                         Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(grid.viewport(), &move);
    };
    grid.SetColumnWidth(1, 123);
    EXPECT_EQ(layout("NAME"), "(none)");
    moveOver();
    EXPECT_EQ(layout("NAME"), "1;123");
    grid.SetColumnVisible(2, false);
    emit grid.afterSelectColumns();
    EXPECT_TRUE(layout("BORDER_COLOR").startsWith("0;"));

    RunQuery("select ID, NAME, BORDER_COLOR from CUSTOMER where ID > 1");
    EXPECT_EQ(grid.ColumnWidth(1), 123);
    EXPECT_FALSE(grid.ColumnVisible(2));
    ASSERT_TRUE(Close());
    EXPECT_EQ(layout("NAME"), "(none)");
}
