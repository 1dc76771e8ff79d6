// The memo editor on a caller's dataset: its faces by the field's type after a move, the stretch
// boxes of its picture face, and a read-only dataset that keeps what is typed out of the row.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QPushButton>
#include <QToolButton>

#include "DBMemo.h"
#include "ViewerFixture.h"
#include "bsDBNavigator.h"
#include "uEditaDBMemo.h"

namespace {

class EditaDBMemo : public ViewerTest {
protected:
    void SetUp() override {
        ViewerTest::SetUp();
        FixtureDatabase("editamemo.fdb");
        ExecElsewhere({"create table NOTAS (ID integer, TEXTO blob sub_type text, FOTO blob)"});
        ExecElsewhere({"insert into NOTAS values (1, 'um', null)", "insert into NOTAS values (2, 'dois', null)"});
        OpenRows("select ID, TEXTO, FOTO from NOTAS order by ID");
    }
    // As a caller opens it on a column of its rows.
    void Open(TfEditaDBMemo& editor, const QString& column) {
        editor.DBMemo->clear();
        editor.dtsMemo.SetDataSet(&FRows);
        editor.pubDataType = FRows.FieldByName(column)->DataType();
        editor.pnlMemo->raise();
        editor.DBMemo->SetDataSource(&FSource);
        editor.DBMemo->SetDataField(column);
        Show(editor);
    }
    // The face in front: the panel raised last of the two.
    static QWidget* Front(TfEditaDBMemo& editor) {
        const QObjectList& faces = editor.pnlMemo->parentWidget()->children();
        for (auto it = faces.crbegin(); it != faces.crend(); ++it)
            if (*it == editor.pnlMemo || *it == editor.pnlImage) return static_cast<QWidget*>(*it);
        return nullptr;
    }
};

}  // namespace

TEST_F(EditaDBMemo, TheFaceFollowsTheFieldsTypeAfterAMove) {
    struct Case {
        QString column;
        bool picture;
    };
    for (const Case& c : {Case{"TEXTO", false}, Case{"ID", false}, Case{"FOTO", true}}) {
        TfEditaDBMemo editor;
        Open(editor, c.column);
        EXPECT_EQ(Front(editor), editor.pnlMemo) << c.column.toStdString();  // the caller's choice, on showing
        editor.NavMemo->Button(nbNext)->click();
        EXPECT_EQ(FRows.FieldByName("ID")->AsInteger(), 2);
        EXPECT_EQ(Front(editor), c.picture ? editor.pnlImage : editor.pnlMemo) << c.column.toStdString();
        EXPECT_EQ(editor.chkStretch->isEnabled(), c.picture);
        if (!c.picture) {
            EXPECT_EQ(editor.DBMemo->toPlainText(), FRows.FieldByName(c.column)->AsString());
        }
        FRows.First();
    }
}

TEST_F(EditaDBMemo, TheStretchBoxesOfThePictureFace) {
    TfEditaDBMemo editor;
    Open(editor, "FOTO");
    EXPECT_FALSE(editor.chkStretchProporcional->isEnabled());
    editor.chkStretch->click();
    EXPECT_TRUE(editor.DBImage->Stretch());
    EXPECT_TRUE(editor.chkStretchProporcional->isEnabled());
    editor.chkStretchProporcional->click();
    EXPECT_TRUE(editor.DBImage->Proportional());
    editor.chkStretch->click();
    EXPECT_FALSE(editor.DBImage->Stretch());
    EXPECT_FALSE(editor.DBImage->Proportional());
    EXPECT_FALSE(editor.chkStretchProporcional->isChecked());
    EXPECT_FALSE(editor.chkStretchProporcional->isEnabled());
}

// A query's rows cannot be edited: the memo shows them and takes nothing typed.
TEST_F(EditaDBMemo, RowsThatCannotBeEditedStayAsTheyAre) {
    TfEditaDBMemo editor;
    Open(editor, "TEXTO");
    EXPECT_EQ(editor.DBMemo->toPlainText(), "um");
    EXPECT_TRUE(editor.DBMemo->isReadOnly());
    editor.btnSair->click();
    EXPECT_EQ(FRows.State(), dsBrowse);
    EXPECT_EQ(FRows.FieldByName("TEXTO")->AsString(), "um");
}
