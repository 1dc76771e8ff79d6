#include <gtest/gtest.h>

#include <QApplication>
#include <QHeaderView>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTableView>

#include "DataSetModel.h"
#include "FbFixture.h"
#include "FieldClasses.h"
#include "PxoDataSet.h"
#include "PxoQuery.h"

class DataSetModelView : public FbDatabaseTest {
protected:
    void SetUp() override {
        FbDatabaseTest::SetUp();
        OpenWith({"create table T (ID integer not null primary key, NAME varchar(40), AMOUNT numeric(18,2))"},
                 {"execute block as declare i integer = 0; begin while (i < 5000) do begin "
                  "insert into T values (:i, 'Nome ' || :i, :i * 1.25); i = i + 1; end end"});
        FDataSet.SetDatabase(FDatabase.get());
        FDataSet.SelectSQL().SetText("select * from T order by ID");
        FDataSet.ModifySQL().SetText("update T set NAME = :NAME where ID = :OLD_ID");
        FDataSet.InsertSQL().SetText("insert into T (ID, NAME) values (:ID, :NAME)");
        FSource.SetDataSet(&FDataSet);
        FModel.SetDataSource(&FSource);
        FView.setModel(&FModel);
        FView.resize(600, 400);
    }
    void TearDown() override {
        FDataSet.Close();
        FbDatabaseTest::TearDown();
    }
    QString Cell(int row, int column) { return FModel.index(row, column).data().toString(); }

    TPxoDataSet FDataSet;
    TDataSource FSource;
    DataSetModel FModel;
    QTableView FView;
};

TEST_F(DataSetModelView, ShowsTheFirstRowsAndFetchesAsItScrolls) {
    FDataSet.Open();
    FView.show();
    QApplication::processEvents();
    ASSERT_EQ(FModel.columnCount(), 3);
    EXPECT_EQ(FModel.headerData(1, Qt::Horizontal).toString(), "NAME");
    EXPECT_GT(FModel.rowCount(), 10);    // the view filled its window
    EXPECT_LT(FModel.rowCount(), 1000);  // and read no further
    EXPECT_EQ(Cell(0, 1), "Nome 0");
    EXPECT_EQ(Cell(3, 2), "3,75");
    // A cell too narrow for its text shows the whole of it as its tip, and so does a title.
    EXPECT_EQ(FModel.index(3, 1).data(Qt::ToolTipRole).toString(), "Nome 3");
    EXPECT_EQ(FModel.headerData(1, Qt::Horizontal, Qt::ToolTipRole).toString(), "NAME");
    EXPECT_EQ(FModel.index(3, 2).data(Qt::TextAlignmentRole).toInt(), int(Qt::AlignRight | Qt::AlignVCenter));
    const int before = FModel.rowCount();
    FView.verticalScrollBar()->setValue(FView.verticalScrollBar()->maximum());
    QApplication::processEvents();
    EXPECT_GT(FModel.rowCount(), before);
    EXPECT_LT(FModel.rowCount(), 5000);
    EXPECT_EQ(FDataSet.RecNo(), 1);  // reading rows for the view never moved the cursor
    FDataSet.Last();
    EXPECT_EQ(FModel.rowCount(), 5000);
    EXPECT_EQ(FModel.CurrentRow(), 4999);
    EXPECT_EQ(Cell(4999, 0), "4999");
}

// Reopened with its controls disabled, the dataset has new fields before the columns take them up:
// until then a column names no field rather than a field that is gone.
TEST_F(DataSetModelView, AReopenWithControlsDisabledLeavesNoGoneFieldInAColumn) {
    FDataSet.Open();
    ASSERT_EQ(FModel.FieldOfColumn(1), FDataSet.Fields()[1]);
    FDataSet.DisableControls();
    FDataSet.Close();
    FDataSet.SelectSQL().SetText("select NAME from T order by ID");
    FDataSet.Open();
    for (int column = 0; column < FModel.columnCount(); ++column) {
        const TField* field = FModel.FieldOfColumn(column);
        EXPECT_TRUE(!field || field == FDataSet.Fields()[0]) << column;
    }
    FDataSet.EnableControls();
    ASSERT_EQ(FModel.columnCount(), 1);
    EXPECT_EQ(FModel.FieldOfColumn(0), FDataSet.Fields()[0]);
}

TEST_F(DataSetModelView, FollowsTheCursorAndTheEdits) {
    FDataSet.Open();
    QSignalSpy current(&FModel, &DataSetModel::currentRowChanged);
    FDataSet.Next();
    FDataSet.Next();
    EXPECT_EQ(FModel.CurrentRow(), 2);
    EXPECT_EQ(current.last().at(0).toInt(), 2);
    EXPECT_TRUE(FModel.setData(FModel.index(1, 1), "outro"));
    EXPECT_EQ(FDataSet.State(), dsEdit);
    EXPECT_EQ(FModel.CurrentRow(), 1);
    EXPECT_EQ(Cell(1, 1), "outro");
    EXPECT_TRUE(FModel.SetCurrentRow(0));  // leaving the row posts it
    EXPECT_EQ(FDataSet.State(), dsBrowse);
    EXPECT_EQ(Cell(1, 1), "outro");
    const int rows = FModel.rowCount();
    FDataSet.Insert();
    EXPECT_EQ(FModel.rowCount(), rows + 1);
    EXPECT_EQ(FModel.CurrentRow(), rows);
    FDataSet.Cancel();
    EXPECT_EQ(FModel.rowCount(), rows);
    EXPECT_EQ(FModel.CurrentRow(), 0);
    QSignalSpy errors(&FModel, &DataSetModel::errorOccurred);
    EXPECT_FALSE(FModel.setData(FModel.index(0, 2), "abc"));  // refused, reported, nothing thrown
    EXPECT_EQ(errors.count(), 1);
    FDataSet.Cancel();
    FDataSet.Close();
    EXPECT_EQ(FModel.rowCount(), 0);
}

// The model rebuilds its columns whenever the dataset may have made new fields while its
// controls were disabled, and every cell reads the new ones.
TEST_F(DataSetModelView, ReopeningWhileControlsAreDisabledResetsTheModel) {
    const std::pair<const char*, std::function<void()>> cases[] = {
        {"reopened",
         [&] {
             FDataSet.DisableControls();
             FDataSet.Close();
             FDataSet.Open();
             FDataSet.EnableControls();
         }},
        {"new field list",
         [&] {
             FDataSet.DisableControls();
             FDataSet.SelectSQL().SetText("select ID, NAME from T order by ID");
             FDataSet.Open();
             FDataSet.EnableControls();
         }},
        {"located on a uni-directional dataset",  // going back to the first row runs the select again
         [&] {
             FDataSet.Close();
             FDataSet.SetUniDirectional(true);
             FDataSet.Open();
             FDataSet.Next();
             EXPECT_TRUE(FDataSet.Locate("ID", 3, 0));
         }},
    };
    for (const auto& [name, change] : cases) {
        SCOPED_TRACE(name);
        FDataSet.Close();
        FDataSet.SetUniDirectional(false);
        FDataSet.SelectSQL().SetText("select * from T order by ID");
        FDataSet.Open();
        ASSERT_EQ(Cell(0, 1), "Nome 0");
        QSignalSpy resets(&FModel, &QAbstractItemModel::modelReset);
        change();
        EXPECT_GE(resets.count(), 1);
        ASSERT_EQ(FModel.columnCount(), FDataSet.FieldCount());
        for (int column = 0; column < FModel.columnCount(); ++column) {
            EXPECT_EQ(FModel.FieldOfColumn(column), FDataSet.Fields()[column]);
            EXPECT_EQ(FModel.headerData(column, Qt::Horizontal).toString(), FDataSet.Fields()[column]->FieldName());
        }
        ASSERT_GE(FModel.CurrentRow(), 0);
        EXPECT_EQ(Cell(FModel.CurrentRow(), 1), FDataSet.FieldByName("NAME")->AsString());
    }
}

TEST_F(DataSetModelView, ADetailReopenedForItsMasterResetsItsModel) {
    TPxoQuery detail;
    detail.SetDatabase(FDatabase.get());
    detail.SQL().SetText("select ID, NAME from T where ID = :ID");
    detail.SetDataSource(&FSource);
    TDataSource detailSource;
    detailSource.SetDataSet(&detail);
    DataSetModel model;
    model.SetDataSource(&detailSource);
    FDataSet.Open();
    detail.Open();
    EXPECT_EQ(model.index(0, 1).data().toString(), "Nome 0");
    QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
    FDataSet.Next();  // the detail closes and opens again for the master's new row
    EXPECT_GE(resets.count(), 1);
    EXPECT_EQ(model.FieldOfColumn(1), detail.FieldByName("NAME"));
    EXPECT_EQ(model.index(0, 1).data().toString(), "Nome 1");
}

// One paint of 13 rows of 6 columns reads each row once: its calculated field is computed 13
// times, not once per cell.
TEST_F(DataSetModelView, APaintComputesEachRowOnce) {
    FDataSet.SelectSQL().SetText("select first 13 ID, NAME, AMOUNT, ID as ID2, NAME as NAME2 from T order by ID");
    const auto add = [&](std::unique_ptr<TField> field, const QString& name) {
        field->SetFieldName(name);
        return FDataSet.AddField(std::move(field));
    };
    add(std::make_unique<TIntegerField>(), "ID");
    TField* name = add(std::make_unique<TPxoStringField>(40), "NAME");
    add(std::make_unique<TPxoBCDField>(2), "AMOUNT");
    add(std::make_unique<TIntegerField>(), "ID2");
    add(std::make_unique<TPxoStringField>(40), "NAME2");
    auto calc = std::make_unique<TStringField>(50);
    calc->SetFieldKind(fkCalculated);
    TField* resumo = add(std::move(calc), "RESUMO");
    int calls = 0;
    FDataSet.OnCalcFields = [&](TDataSet*) {
        ++calls;
        resumo->SetAsString(name->AsString() + "!");
    };
    FDataSet.Open();
    FDataSet.FetchAll();
    ASSERT_EQ(FModel.rowCount(), 13);
    ASSERT_EQ(FModel.columnCount(), 6);
    FView.resize(1000, 800);
    calls = 0;
    FView.show();
    QApplication::processEvents();
    FView.viewport()->repaint();
    EXPECT_EQ(calls, 13);
    for (int row = 0; row < 13; ++row) EXPECT_EQ(Cell(row, 5), QString("Nome %1!").arg(row));
    EXPECT_EQ(calls, 13);
    // A change is shown at once, calculated fields included.
    EXPECT_TRUE(FModel.setData(FModel.index(2, 1), "outro"));
    EXPECT_EQ(Cell(2, 5), "outro!");
    EXPECT_EQ(Cell(3, 5), "Nome 3!");
    FDataSet.Cancel();
}

// A value the dataset holds is always shown, also an exact number beyond the currency range.
TEST_F(DataSetModelView, ShowsExactNumbersBeyondTheCurrencyRange) {
    fbtest::ExecSQL(*FTransaction, "update T set AMOUNT = '12345678901234567.89' where ID = 1");
    fbtest::ExecSQL(*FTransaction, "update T set AMOUNT = '-92233720368547758.08' where ID = 2");
    FTransaction->Commit();
    FDataSet.Open();
    FView.show();
    QApplication::processEvents();
    EXPECT_EQ(Cell(0, 2), "0");
    EXPECT_EQ(Cell(1, 2), "12345678901234567,89");
    EXPECT_EQ(Cell(2, 2), "-92233720368547758,08");
    EXPECT_EQ(FModel.index(1, 2).data(Qt::EditRole).toString(), "12345678901234567,89");
}

// Cells coloured from their own row's values, wherever the cursor stands; a colouring that fails
// leaves the grid's colours.
TEST_F(DataSetModelView, CellsAreColouredFromTheirOwnRow) {
    FModel.SetCellColoring([](TField* field, TColor& brush, TColor& font) {
        if (field->FieldName() != "ID") return;
        if (field->AsInteger() == 3) throw EDatabaseError("sem cor");
        if (field->AsInteger() % 2 == 0) {
            brush = 255;
            font = 16777215;
        }
    });
    FDataSet.Open();
    FDataSet.MoveBy(5);  // the cursor on row 5
    EXPECT_EQ(FModel.index(0, 0).data(Qt::BackgroundRole), QVariant(255));
    EXPECT_EQ(FModel.index(0, 0).data(Qt::ForegroundRole), QVariant(16777215));
    EXPECT_FALSE(FModel.index(1, 0).data(Qt::BackgroundRole).isValid());
    EXPECT_FALSE(FModel.index(0, 1).data(Qt::BackgroundRole).isValid());  // another column
    EXPECT_FALSE(FModel.index(3, 0).data(Qt::ForegroundRole).isValid());
    EXPECT_EQ(FModel.index(4, 0).data(Qt::BackgroundRole), QVariant(255));
}
