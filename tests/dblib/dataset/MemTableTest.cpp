// The in-memory table: rows kept in its index order, text cut to the field size, and the dataset
// interface a grid reads it through.
#include <gtest/gtest.h>

#include "DataSource.h"
#include "MemTable.h"
#include "QtPrinters.h"

namespace {

class MemTableTest : public ::testing::Test {
protected:
    void SetUp() override {
        FTable.AddFieldDef("numero", ftSmallint, 0, QString::fromUtf8("Número"));
        FTable.AddFieldDef("nome", ftString, 5, "Nome");
        FTable.SetIndexFieldName("numero");
        FTable.CreateDataSet();
    }
    void Add(int number, const QString& name) {
        FTable.Append();
        FTable.FieldByName("numero")->SetAsInteger(number);
        if (!name.isNull()) FTable.FieldByName("nome")->SetAsString(name);
        FTable.Post();
    }
    QStringList Names() {
        QStringList names;
        for (FTable.First(); !FTable.Eof(); FTable.Next())
            names << FTable.FieldByName("numero")->AsString() + ":" + FTable.FieldByName("nome")->AsString();
        return names;
    }

    TMemTable FTable;
};

}  // namespace

TEST_F(MemTableTest, KeepsRowsInIndexOrderAndCutsTextToSize) {
    EXPECT_TRUE(FTable.Active());
    EXPECT_TRUE(FTable.IsEmpty());
    EXPECT_EQ(FTable.FieldByName("numero")->DisplayLabel(), QString::fromUtf8("Número"));
    Add(3, "terceiro");
    Add(1, "um");
    Add(2, QString());
    Add(1, "outro");  // equal values keep the order they came in
    EXPECT_EQ(Names(), QStringList({"1:um", "1:outro", "2:", "3:terce"}));
    EXPECT_EQ(FTable.RecordCount(), 4);

    FTable.SetRecNo(3);
    EXPECT_TRUE(FTable.FieldByName("nome")->IsNull());
    const TBookmark third = FTable.GetBookmark();
    FTable.Edit();
    FTable.FieldByName("numero")->SetAsInteger(0);  // an edit moves the row to its new place
    FTable.Post();
    EXPECT_EQ(FTable.RecNo(), 1);
    EXPECT_EQ(Names(), QStringList({"0:", "1:um", "1:outro", "3:terce"}));
    FTable.GotoBookmark(third);
    EXPECT_EQ(FTable.FieldByName("numero")->AsInteger(), 0);

    FTable.SetRecNo(2);
    FTable.Delete();
    EXPECT_EQ(FTable.FieldByName("nome")->AsString(), "outro");  // the next row becomes current
    EXPECT_FALSE(FTable.BookmarkValid(QByteArray("\x07\x00\x00\x00", 4)));

    FTable.EmptyDataSet();
    EXPECT_TRUE(FTable.Active());
    EXPECT_TRUE(FTable.IsEmpty());
    EXPECT_EQ(FTable.RecNo(), 0);
    Add(5, "cinco");
    EXPECT_EQ(Names(), QStringList({"5:cinco"}));
}

// What a grid reads: any row by its place, without moving the cursor.
TEST_F(MemTableTest, ViewsReadAnyRowWithoutMovingTheCursor) {
    Add(2, "dois");
    Add(1, "um");
    FTable.Last();
    ASSERT_EQ(FTable.ViewRowCount(), 2);
    EXPECT_FALSE(FTable.ViewCanFetchMore());
    EXPECT_EQ(FTable.ViewCurrentRow(), 1);
    FTable.SetViewRow(0);
    EXPECT_EQ(FTable.FieldByName("nome")->AsString(), "um");
    EXPECT_EQ(FTable.ViewRecNo(0), 1);
    FTable.SetViewRow(-1);
    EXPECT_EQ(FTable.FieldByName("nome")->AsString(), "dois");
    FTable.GotoBookmark(FTable.ViewRowBookmark(0));
    EXPECT_EQ(FTable.RecNo(), 1);
    FTable.Append();
    EXPECT_EQ(FTable.ViewCurrentRow(), -1);  // a row being added has no place yet
    FTable.Cancel();
    EXPECT_EQ(FTable.RecNo(), 1);
    FTable.Close();
    EXPECT_EQ(FTable.ViewRowCount(), 0);
    FTable.CreateDataSet();  // made again, empty
    EXPECT_TRUE(FTable.IsEmpty());
    EXPECT_EQ(FTable.FieldCount(), 2);
}

namespace {

// A control that records the fields it is asked to take the focus on, and takes it or not.
class FocusLink : public TDataLink {
public:
    explicit FocusLink(bool takes) : FTakes(takes) {}
    QStringList asked;

protected:
    bool FocusControl(TField* field) override {
        asked << (field ? field->FieldName() : QStringLiteral("<row>"));
        return FTakes;
    }

private:
    bool FTakes;
};

}  // namespace

// A field asks the controls that show its dataset to take the focus on it: the links of each source
// in turn until one takes it; nothing is asked while the controls are disabled.
TEST_F(MemTableTest, TheFocusGoesToTheFirstControlThatTakesIt) {
    TDataSource first, second;
    first.SetDataSet(&FTable);
    second.SetDataSet(&FTable);
    FocusLink declines(false), takes(true), behind(true);
    declines.SetDataSource(&first);
    takes.SetDataSource(&first);
    behind.SetDataSource(&second);
    Add(1, "um");

    FTable.FieldByName("nome")->FocusControl();
    EXPECT_EQ(declines.asked, QStringList{"nome"});
    EXPECT_EQ(takes.asked, QStringList{"nome"});
    EXPECT_EQ(behind.asked, QStringList{"nome"});  // another source's controls are asked on their own
    FTable.DataEvent(deFocusControl);              // the row, where it stands
    EXPECT_EQ(takes.asked, QStringList({"nome", "<row>"}));

    FTable.DisableControls();
    FTable.FieldByName("numero")->FocusControl();
    FTable.EnableControls();
    EXPECT_EQ(declines.asked, QStringList({"nome", "<row>"}));
    EXPECT_EQ(behind.asked, QStringList({"nome", "<row>"}));
}
