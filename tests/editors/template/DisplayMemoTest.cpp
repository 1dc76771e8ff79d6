// The text viewer on a caller's grid: the cell's text in full (a null as empty text), its navigator
// moving the caller's own dataset, and nothing of the viewer able to edit a row.
#include <gtest/gtest.h>

#include <QPlainTextEdit>
#include <QToolButton>

#include "ViewerFixture.h"
#include "bsDBNavigator.h"
#include "uDisplayMemo.h"

namespace {

class DisplayMemo : public ViewerTest {
protected:
    void SetUp() override {
        ViewerTest::SetUp();
        FixtureDatabase("memo.fdb");
        ExecElsewhere({"create table NOTAS (ID integer, TEXTO blob sub_type text, CURTO varchar(10))"});
        ExecElsewhere(
            {"insert into NOTAS values (1, '" + kLong + "', 'um')", "insert into NOTAS values (2, null, 'dois')"});
        OpenRows("select ID, TEXTO, CURTO from NOTAS order by ID");
    }

    const QString kLong = QString("linha longa ").repeated(40).trimmed();
};

}  // namespace

TEST_F(DisplayMemo, ShowsTheCellAndMovesTheCallersRows) {
    TfDisplayMemo viewer;
    viewer.Memo->clear();
    viewer.Memo->setReadOnly(true);
    viewer.dtsMemo.SetDataSet(&FRows);
    viewer.pubDBGrid = &FGrid;
    viewer.pubIndex = 1;
    Show(viewer);
    EXPECT_EQ(viewer.Memo->toPlainText(), kLong);
    EXPECT_EQ(viewer.Memo->lineWrapMode(), QPlainTextEdit::WidgetWidth);
    for (TNavigateBtn hidden : {nbInsert, nbDelete, nbEdit, nbPost, nbCancel, nbRefresh})
        EXPECT_TRUE(viewer.NavMemo->Button(hidden)->isHidden()) << hidden;

    viewer.NavMemo->BtnClick(nbNext);
    EXPECT_EQ(viewer.Memo->toPlainText(), "");  // a null
    EXPECT_EQ(FRows.FieldByName("ID")->AsString(), "2");

    // What is typed stays in the memo: the row keeps its value.
    viewer.Memo->setReadOnly(false);
    viewer.Memo->setPlainText("digitado");
    viewer.NavMemo->BtnClick(nbPrior);
    EXPECT_EQ(viewer.Memo->toPlainText(), kLong);
    viewer.accept();
    EXPECT_EQ(FRows.FieldByName("ID")->AsString(), "1");
}
