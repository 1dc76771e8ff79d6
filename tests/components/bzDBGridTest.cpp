/*
 * Tests TbzDBGrid on a Firebird table of integer, text, boolean, text-blob and binary-blob
 * columns, reached through a dataset, a data source and a grid with the forms' settings. The
 * fixture fills 60 rows, two of them with a PNG and a JPEG picture written as hex literals, opens
 * the dataset and lets the view lay out. The tests then drive the grid with clicks, keys and
 * setters and read back its sort state, signals, model data and painted pixels. Messages the grid
 * would show go to a scripted prompter, so errors and warnings can be checked.
 */
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QBuffer>
#include <QHeaderView>
#include <QImage>
#include <QLineEdit>
#include <QListWidget>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>
#include <optional>

#include "DataSetModel.h"
#include "FbFixture.h"
#include "Fonts.h"
#include "FormatSettings.h"
#include "Prompter.h"
#include "PxoDataSet.h"
#include "bzColSelect.h"
#include "bzDBGrid.h"

namespace {

// Saves the image in the given format and returns the bytes as an SQL hex literal x'…' for the
// insert statements.
QString HexOf(const QImage& image, const char* format) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return "x'" + QString::fromLatin1(bytes.toHex()) + "'";
}

// A 16×16 image of one colour; RGB32 has no alpha, so the saved picture is opaque.
QImage Filled(const QColor& color) {
    QImage image(16, 16, QImage::Format_RGB32);
    image.fill(color);
    return image;
}

}  // namespace

// A table of every kind of cell the grid draws, shown in a grid with the forms' settings.
class DBGrid : public FbDatabaseTest {
protected:
    void SetUp() override {
        FbDatabaseTest::SetUp();
        // Row 1 has a red PNG, row 2 a blue JPEG, row 3 a null ATIVO and bytes that are no
        // picture, and the block adds rows 4 to 60 with ATIVO true for even IDs.
        OpenWith({"create table T (ID integer not null primary key, NOME varchar(30), ATIVO boolean, "
                  "NOTA blob sub_type text, FOTO blob)"},
                 {"insert into T values (1, 'um', true, 'primeira nota', " + HexOf(Filled(Qt::red), "PNG") + ")",
                  "insert into T values (2, 'dois', false, null, " + HexOf(Filled(Qt::blue), "JPEG") + ")",
                  "insert into T values (3, 'três', null, 'terceira', x'00010203')",
                  "execute block as declare i integer = 4; begin while (i <= 60) do begin "
                  "insert into T (ID, NOME, ATIVO) values (:i, 'linha ' || :i, mod(:i, 2) = 0); "
                  "i = i + 1; end end"});
        FDataSet.SetDatabase(FDatabase.get());
        FDataSet.SelectSQL().SetText("select * from T order by ID");
        // Only NOME and ATIVO are written back, found by the old ID.
        FDataSet.ModifySQL().SetText("update T set NOME = :NOME, ATIVO = :ATIVO where ID = :OLD_ID");
        FSource.SetDataSet(&FDataSet);
        QFont font = FGrid.font();
        font.setPixelSize(11);
        FGrid.setFont(font);
        FGrid.SetDataSource(&FSource);
        FGrid.SetZebrine(true);
        FGrid.SetSelectColumns(true);
        FGrid.SetRowResize(true);
        FGrid.resize(600, 400);
        FDataSet.Open();
        FGrid.show();
        // The view lays out, then asks for the rows it has room for.
        for (int i = 0; i < 3; ++i) QApplication::processEvents();
    }
    void TearDown() override {
        // The dataset is closed before the base class tears down the database it uses.
        FDataSet.Close();
        FbDatabaseTest::TearDown();
    }

    QModelIndex Cell(int row, const char* field) {
        // With every field visible, a field's Index is its column in the model.
        return FGrid.Model()->index(row, FDataSet.FieldByName(field)->Index());
    }
    void ClickCell(const QModelIndex& index) {
        // Clicks the centre of the cell on the viewport, which takes the view's mouse input.
        QTest::mouseClick(FGrid.viewport(), Qt::LeftButton, {}, FGrid.visualRect(index).center());
    }
    void ClickTitle(int column) {
        QHeaderView* titles = FGrid.horizontalHeader();
        QTest::mouseClick(
            titles->viewport(), Qt::LeftButton, {},
            QPoint(titles->sectionViewportPosition(column) + titles->sectionSize(column) / 2, titles->height() / 2));
    }
    // A pixel of the cell, by default near its right end, where short texts never reach.
    QColor PixelOf(const QModelIndex& index, std::optional<QPoint> offset = {}) {
        const QRect cell = FGrid.visualRect(index);
        // Grabs the whole viewport each call and reads one pixel from the cell's top-left; by
        // default 4 in from the right and 4 down.
        return FGrid.viewport()->grab().toImage().pixelColor(cell.topLeft() +
                                                             offset.value_or(QPoint(cell.width() - 4, 4)));
    }
    QString Ativo(int row) {
        // Reads the check state through the model as S or N, so any state other than checked, null
        // included, reads N.
        return FGrid.Model()->data(Cell(row, "ATIVO"), Qt::CheckStateRole).toInt() == Qt::Checked ? "S" : "N";
    }

    TPxoDataSet FDataSet;
    TDataSource FSource;
    TbzDBGrid FGrid;
    ScriptedPrompter FPrompter;
    // Declared after FPrompter, so it is built after it and destroyed before it, and installs that
    // prompter for the whole test.
    ScopedPrompter FInstalled{FPrompter};
};

TEST_F(DBGrid, TitleClicksCycleTheSortStateAndDrawTheArrow) {
    QSignalSpy clicks(&FGrid, &TbzDBGrid::titleClicked);
    FGrid.SetSortArrowColor(clRed);
    const auto arrowShown = [&](int column) {
        QHeaderView* titles = FGrid.horizontalHeader();
        const QImage image = titles->viewport()->grab().toImage();
        const QRect section(titles->sectionViewportPosition(column), 0, titles->sectionSize(column), titles->height());
        // The pixel 7 right and 8 down from the section's corner lies inside the sort triangle,
        // drawn in the red set above.
        return image.pixelColor(section.left() + 7, section.top() + 8) == QColor(Qt::red);
    };
    const struct {
        int column;
        TSortType type;
        bool arrow;
    } steps[] = {{1, stAsc, true}, {1, stDesc, true}, {1, stAsc, false}, {1, stAsc, true}, {0, stAsc, true}};
    for (const auto& s : steps) {
        ClickTitle(s.column);
        SCOPED_TRACE(testing::Message() << "column " << s.column << " " << s.type);
        EXPECT_EQ(FGrid.LastSortType(), s.type);
        EXPECT_EQ(FGrid.SortState().FColumnIndex, s.column);
        EXPECT_EQ(arrowShown(s.column), s.arrow);
        // The other column shows no arrow, so at most one arrow is drawn.
        EXPECT_FALSE(arrowShown(s.column == 0 ? 1 : 0));
    }
    EXPECT_EQ(clicks.count(), 5);
    // Each click raises titleClicked with the column as its first argument; the last one was
    // column 0.
    EXPECT_EQ(clicks.last().at(0).toInt(), 0);

    const int foto = FDataSet.FieldByName("FOTO")->Index();
    ClickTitle(foto);  // a blob's title never carries an arrow, yet its clicks count
    EXPECT_EQ(FGrid.SortState().FColumnIndex, foto);
    EXPECT_FALSE(arrowShown(foto));
    EXPECT_EQ(clicks.count(), 6);

    FGrid.SortReset();
    // SortReset keeps the column, clears the rest and removes the arrow.
    EXPECT_EQ(FGrid.SortState(), (TbzSortState{foto, 0, -1, -1, stNone}));
    EXPECT_FALSE(arrowShown(foto));
}

TEST_F(DBGrid, TitleClicksThatChangeNothing) {
    const TbzSortState before = FGrid.SortState();
    QSignalSpy clicks(&FGrid, &TbzDBGrid::titleClicked);
    // With Tag -1 on NOME, a click on its title leaves the sort state as it was and, by the final
    // count, raises no titleClicked.
    FDataSet.FieldByName("NOME")->Tag = -1;
    ClickTitle(1);
    FDataSet.FieldByName("NOME")->Tag = 0;
    EXPECT_EQ(FGrid.SortState(), before);
    ClickTitle(0);
    FGrid.SetAllowSort(false);  // switching sorting clears the state
    EXPECT_EQ(FGrid.SortState(), (TbzSortState{-1, 0, -1, 0, stNone}));
    FDataSet.Close();
    // With the dataset closed a title click raises nothing either, so the one click counted is
    // column 0's.
    ClickTitle(0);
    EXPECT_EQ(clicks.count(), 1);
}

TEST_F(DBGrid, ZebraRowsByRecordNumber) {
    EXPECT_EQ(FGrid.ZebrineColor(), 16775416);
    const QColor normal = ColorToQColor(clWindow);
    const QColor zebra(0xF8, 0xF8, 0xFF);
    for (int row = 0; row < 4; ++row)  // the cursor's cell is in column 0: column 1 is never selected
        EXPECT_EQ(PixelOf(Cell(row, "NOME")), row % 2 == 0 ? normal : zebra) << "record " << row + 1;
    // The current cell, row 0 in column 0, paints in the highlight colour instead.
    EXPECT_EQ(PixelOf(Cell(0, "ID")), ColorToQColor(clHighlight));
    FGrid.SetZebrine(false);
    EXPECT_EQ(PixelOf(Cell(1, "NOME")), normal);
    // A form may restyle a cell that is not selected.
    FGrid.OnApplyCellAttribute = [](TbzDBGrid*, TField* field, TbzCellCanvas& canvas, QStyle::State) {
        if (field->FieldName() == "NOME") canvas.BrushColor = clYellow;
    };
    // The update asks for a repaint, so the handler is used by the next grab.
    FGrid.viewport()->update();
    EXPECT_EQ(PixelOf(Cell(2, "NOME")), QColor(Qt::yellow));
    // The ID cell of the same row keeps the normal colour, as the handler only changes NOME.
    EXPECT_EQ(PixelOf(Cell(2, "ID"), QPoint(2, 2)), normal);
}

TEST_F(DBGrid, OneRowHeightForEveryRow) {
    const std::pair<int, int> heights[] = {{10, 17}, {16, 17}, {18, 18}};
    for (const auto& [value, kept] : heights) {
        FGrid.SetDefaultRowHeight(value);
        EXPECT_EQ(FGrid.DefaultRowHeight(), kept) << value;
        // The value kept, 17 for anything lower, applies to every row, row 40 included.
        EXPECT_EQ(FGrid.rowHeight(40), kept) << value;
    }
    // Resizing one row through the header sets the grid's default, and every row takes it, the
    // first and the last too.
    FGrid.verticalHeader()->resizeSection(3, 30);  // what dragging row 4's edge does
    EXPECT_EQ(FGrid.DefaultRowHeight(), 30);
    for (int row : {0, 3, 4, FGrid.Model()->rowCount() - 1}) EXPECT_EQ(FGrid.rowHeight(row), 30) << row;
    FDataSet.Close();  // and it outlives a reopening
    FDataSet.Open();
    EXPECT_EQ(FGrid.rowHeight(5), 30);
    QFont big = FGrid.font();  // never below the text
    big.setPixelSize(40);
    FGrid.setFont(big);
    EXPECT_GE(FGrid.DefaultRowHeight(), QFontMetrics(big).height());
}

// Rows are 17 pixels high in the program's font, and grow only for a font whose text is taller.
TEST(DBGridRows, DefaultHeightInTheProgramsFont) {
    TbzDBGrid grid;
    grid.setFont(ProgramFont());
    EXPECT_EQ(grid.DefaultRowHeight(), 17);
    QFont tall = ProgramFont();
    tall.setPixelSize(30);
    grid.setFont(tall);
    // A taller font raises the height to that font's line height, and the program's font brings it
    // back to 17.
    EXPECT_EQ(grid.DefaultRowHeight(), QFontMetrics(tall).height());
    grid.setFont(ProgramFont());
    EXPECT_EQ(grid.DefaultRowHeight(), 17);
}

TEST_F(DBGrid, ClickingABooleanCellFlipsIt) {
    QSignalSpy clicks(&FGrid, &TbzDBGrid::cellClicked);
    EXPECT_EQ(Ativo(0), "S");
    // Clicking the boolean cell flips its value and puts the dataset into edit state.
    ClickCell(Cell(0, "ATIVO"));
    EXPECT_EQ(Ativo(0), "N");
    EXPECT_EQ(FDataSet.State(), dsEdit);
    ClickCell(Cell(0, "ATIVO"));
    EXPECT_EQ(Ativo(0), "S");
    ClickCell(Cell(2, "ATIVO"));  // another row: the first is posted, the null one becomes True
    EXPECT_EQ(FDataSet.RecNo(), 3);
    EXPECT_EQ(Ativo(2), "S");
    // The flipped null is now true in the field itself, not only in the model.
    EXPECT_TRUE(FDataSet.FieldByName("ATIVO")->AsBoolean());
    ClickCell(Cell(2, "NOME"));  // other cells do not flip
    EXPECT_EQ(Ativo(2), "S");
    // cellClicked is raised for every click, and the last carries column 1, NOME's column.
    EXPECT_EQ(clicks.count(), 4);
    EXPECT_EQ(clicks.last().at(0).toInt(), 1);
    // Posting the open edit puts the dataset back in browse state for the cases below.
    FDataSet.Post();

    const struct {
        const char* name;
        std::function<void()> set, unset;
    } unchanged[] = {
        {"read-only grid", [&] { FGrid.SetReadOnly(true); }, [&] { FGrid.SetReadOnly(false); }},
        {"check boxes off", [&] { FGrid.SetShowBoolean(false); }, [&] { FGrid.SetShowBoolean(true); }},
        {"read-only field", [&] { FDataSet.FieldByName("ATIVO")->SetReadOnly(true); },
         [&] { FDataSet.FieldByName("ATIVO")->SetReadOnly(false); }},
        {"no automatic edit", [&] { FSource.AutoEdit = false; }, [&] { FSource.AutoEdit = true; }},
    };
    // Each setting in turn blocks the flip on row 1, which stays N with the dataset in browse, and
    // is undone before the next.
    for (const auto& c : unchanged) {
        c.set();
        ClickCell(Cell(1, "ATIVO"));
        EXPECT_EQ(Ativo(1), "N") << c.name;
        EXPECT_EQ(FDataSet.State(), dsBrowse) << c.name;
        c.unset();
    }
    EXPECT_EQ(clicks.count(), 4 + 4);  // raised all the same
    // Blocked flips show no message.
    EXPECT_TRUE(FPrompter.messages.empty());
}

// A flip the dataset refuses leaves the value as it was, never null, and its error is shown.
TEST_F(DBGrid, ARefusedFlipKeepsTheValue) {
    TField* ativo = FDataSet.FieldByName("ATIVO");
    const struct {
        const char* name;
        std::function<void()> refuse, allow;
    } refusals[] = {
        {"field refuses the value",
         [&] { ativo->OnValidate = [](TField*) { throw EDatabaseError("Valor recusado"); }; },
         [&] { ativo->OnValidate = nullptr; }},
        {"dataset refuses to edit",
         [&] { FDataSet.BeforeEdit = [](TDataSet*) { throw EDatabaseError("Valor recusado"); }; },
         [&] { FDataSet.BeforeEdit = nullptr; }},
    };
    for (const auto& r : refusals) {
        FPrompter.messages.clear();
        r.refuse();
        // The refused flip must leave the value true and not null, with one error carrying the
        // refusal's text.
        ClickCell(Cell(0, "ATIVO"));
        r.allow();
        EXPECT_EQ(Ativo(0), "S") << r.name;
        EXPECT_FALSE(ativo->IsNull()) << r.name;
        ASSERT_EQ(FPrompter.messages.size(), 1u) << r.name;
        EXPECT_EQ(FPrompter.messages[0].kind, Prompter::Error);
        EXPECT_EQ(FPrompter.messages[0].text, "Valor recusado");
        // Cancel drops any edit the refused click left, so each case starts from browse.
        FDataSet.Cancel();
    }
}

TEST_F(DBGrid, EnteringAColumnSwitchesEditing) {
    QSignalSpy entered(&FGrid, &TbzDBGrid::colEnter);
    const struct {
        const char* field;
        bool editing;
    } columns[] = {{"NOTA", false}, {"NOME", true}, {"ATIVO", false}, {"FOTO", false}, {"ID", true}};
    for (const auto& c : columns) {
        FGrid.setCurrentIndex(Cell(1, c.field));
        // Entering a column sets editing: off for text-blob, boolean and binary-blob columns, on
        // for text and integer ones.
        EXPECT_EQ(FGrid.editTriggers() != QAbstractItemView::NoEditTriggers, c.editing) << c.field;
        EXPECT_EQ(FGrid.SelectedField()->FieldName(), c.field);
    }
    // colEnter is raised once for each of the five column changes.
    EXPECT_EQ(entered.count(), 5);
    FGrid.SetReadOnly(true);
    FGrid.setCurrentIndex(Cell(1, "NOME"));
    // A read-only grid keeps editing off even in an editable column.
    EXPECT_EQ(FGrid.editTriggers(), QAbstractItemView::NoEditTriggers);
    EXPECT_EQ(entered.count(), 6);
    FGrid.setCurrentIndex(Cell(1, "NOME"));  // the same column: no enter
    FGrid.setCurrentIndex(Cell(2, "NOME"));
    // Moving to another row within the same column raises no colEnter.
    EXPECT_EQ(entered.count(), 6);
    FGrid.SetReadOnly(false);
    // Clearing read-only turns editing back on for the current column at once.
    EXPECT_NE(FGrid.editTriggers(), QAbstractItemView::NoEditTriggers);
}

TEST_F(DBGrid, CellsShowCheckBoxesMemoTextAndPictures) {
    FGrid.setColumnWidth(FDataSet.FieldByName("FOTO")->Index(), 40);
    // Taller rows and a 40-pixel FOTO column leave room to sample a picture at (20, 15).
    FGrid.SetDefaultRowHeight(30);
    FGrid.SetShowBoolean(false);
    const QImage without = FGrid.viewport()->grab().toImage();
    FGrid.SetShowBoolean(true);
    const QImage with = FGrid.viewport()->grab().toImage();
    const QRect box = FGrid.visualRect(Cell(1, "ATIVO"));
    // The check-box setting changes what is painted in the ATIVO cell.
    EXPECT_NE(with.copy(box), without.copy(box));
    // Pictures of rows the cursor is not on: PNG and JPEG, centred in their cells.
    EXPECT_EQ(PixelOf(Cell(0, "FOTO"), QPoint(20, 15)), QColor(Qt::red));
    const QColor jpeg = PixelOf(Cell(1, "FOTO"), QPoint(20, 15));
    // JPEG is lossy, so the blue picture is checked by ranges instead of an exact colour.
    EXPECT_LT(jpeg.red(), 40);
    EXPECT_GT(jpeg.blue(), 200);
    EXPECT_EQ(PixelOf(Cell(0, "FOTO"), QPoint(1, 15)), ColorToQColor(clWindow));  // outside the square picture
    // What is no picture shows its text.
    EXPECT_FALSE(FGrid.Model()->data(Cell(2, "FOTO"), DataSetModel::PictureRole).isValid());
    EXPECT_EQ(FGrid.Model()->data(Cell(2, "NOTA"), DataSetModel::MemoTextRole).toString(), "terceira");
    FGrid.SetShowImages(false);
    // With images off, the picture's place paints in the window colour.
    EXPECT_EQ(PixelOf(Cell(0, "FOTO"), QPoint(20, 15)), ColorToQColor(clWindow));
}

// A column fits its field's display width and its title, within a cap: what the fields declare
// sizes it, not the rows.
TEST_F(DBGrid, ColumnsFitTheirFieldsAndTitles) {
    const int digit = FGrid.fontMetrics().horizontalAdvance('0');
    const QFontMetrics titles = FGrid.horizontalHeader()->fontMetrics();
    // NOME is varchar(30), so its column is at least 30 digit widths.
    EXPECT_GE(FGrid.ColumnWidth(FDataSet.FieldByName("NOME")->Index()), 30 * digit);
    for (int column = 0; column < FGrid.ColumnCount(); ++column) {
        const QString title = FGrid.ColumnField(column)->DisplayLabel();
        // Every column is at least its title's width plus 4.
        EXPECT_GE(FGrid.ColumnWidth(column), titles.horizontalAdvance(title) + 4) << title.toStdString();
    }
    TField* id = FDataSet.FieldByName("ID");
    id->SetDisplayLabel("Identificador do registro");
    // A longer label widens the default width to hold it.
    EXPECT_GE(FGrid.DefaultColumnWidth(id->Index()), titles.horizontalAdvance(id->DisplayLabel()) + 4);
    TField* nome = FDataSet.FieldByName("NOME");
    nome->SetDisplayWidth(32000);
    // A huge display width is held below 50 digit widths.
    EXPECT_LT(FGrid.DefaultColumnWidth(nome->Index()), 50 * digit);
}

// A hidden column keeps its width, and takes a width given while hidden when shown again; a
// reopened dataset starts from the fields' widths.
TEST_F(DBGrid, HiddenColumnsKeepTheirWidth) {
    const int nome = FDataSet.FieldByName("NOME")->Index();
    FGrid.SetColumnWidth(nome, 120);
    FGrid.SetColumnVisible(nome, false);
    EXPECT_EQ(FGrid.columnWidth(nome), 0);  // what the view alone reports
    EXPECT_EQ(FGrid.ColumnWidth(nome), 120);
    FGrid.SetColumnWidth(nome, 80);
    // A width set while the column is hidden is stored and used once it is shown.
    EXPECT_EQ(FGrid.ColumnWidth(nome), 80);
    FGrid.SetColumnVisible(nome, true);
    EXPECT_EQ(FGrid.ColumnWidth(nome), 80);
    EXPECT_EQ(FGrid.columnWidth(nome), 80);

    FGrid.SetColumnWidth(nome, 150);
    FGrid.SetColumnVisible(nome, false);
    FDataSet.Close();
    FDataSet.Open();
    EXPECT_NE(FGrid.ColumnWidth(nome), 150);
}

TEST_F(DBGrid, ColumnChooserShowsAndHidesColumnsByFieldName) {
    const auto open = [&] {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);  // the last one is gone
        // The first button among the grid's direct children opens the chooser.
        QTest::mouseClick(FGrid.findChild<QAbstractButton*>(QString(), Qt::FindDirectChildrenOnly), Qt::LeftButton);
        auto* chooser = FGrid.findChild<TbzColSelectFrm*>();
        EXPECT_TRUE(chooser && chooser->isVisible());
        return chooser;
    };
    const auto entries = [](TbzColSelectFrm* chooser) {
        QString states;
        auto* list = chooser->findChild<QListWidget*>("ColList");
        for (int i = 0; i < list->count(); ++i)
            states += list->item(i)->text().left(1) + (list->item(i)->checkState() == Qt::Checked ? "+" : "-");
        return states;
    };
    const auto columns = [&] {
        QString shown;
        for (int c = 0; c < FGrid.ColumnCount(); ++c) shown += FGrid.ColumnVisible(c) ? "+" : "-";
        return shown;
    };
    QSignalSpy before(&FGrid, &TbzDBGrid::beforeSelectColumns);
    QSignalSpy after(&FGrid, &TbzDBGrid::afterSelectColumns);
    // Column 1 is hidden before the chooser opens, so its entry starts unchecked.
    FGrid.SetColumnVisible(1, false);

    TbzColSelectFrm* chooser = open();
    EXPECT_EQ(chooser->windowTitle(), "Selecionar Colunas");
    EXPECT_EQ(entries(chooser), "I+N-A+N+F+");
    // beforeSelectColumns is raised when the chooser opens.
    EXPECT_EQ(before.count(), 1);
    chooser->findChild<QToolButton*>("btnSelectNone")->click();  // the first entry keeps its state
    EXPECT_EQ(entries(chooser), "I+N-A-N-F-");
    chooser->findChild<QToolButton*>("btnSelectAll")->click();
    EXPECT_EQ(entries(chooser), "I+N+A+N+F+");
    // Unchecking entry 4, FOTO, changes nothing in the grid yet, and afterSelectColumns has not
    // been raised.
    chooser->findChild<QListWidget*>("ColList")->item(4)->setCheckState(Qt::Unchecked);
    EXPECT_EQ(after.count(), 0);
    chooser->close();  // the close box applies
    // Closing applies the checks, so only FOTO's column is hidden.
    EXPECT_EQ(columns(), "++++-");
    EXPECT_EQ(after.count(), 1);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Once deferred deletions run, the closed chooser is gone.
    EXPECT_EQ(FGrid.findChild<TbzColSelectFrm*>(), nullptr);

    chooser = open();  // Esc applies nothing
    chooser->findChild<QToolButton*>("btnSelectAll")->click();
    QTest::keyClick(chooser->findChild<QListWidget*>("ColList"), Qt::Key_Escape);
    EXPECT_FALSE(chooser->isVisible());
    EXPECT_EQ(columns(), "++++-");
    // Esc closes without applying anything, yet afterSelectColumns is still raised.
    EXPECT_EQ(after.count(), 2);

    chooser = open();  // nothing checked: a warning, no change, and the dialog closes
    chooser->findChild<QToolButton*>("btnSelectNone")->click();
    chooser->findChild<QListWidget*>("ColList")->item(0)->setCheckState(Qt::Unchecked);
    chooser->close();
    EXPECT_EQ(FPrompter.texts(), QStringList{QString::fromUtf8("Não se pode ocultar todas as colunas!")});
    EXPECT_EQ(FPrompter.messages[0].kind, Prompter::Warning);
    EXPECT_FALSE(chooser->isVisible());
    EXPECT_EQ(columns(), "++++-");
    // afterSelectColumns is raised on this refused close as well.
    EXPECT_EQ(after.count(), 3);
}

// Columns are paired with entries by field name: an invisible field has no column, so the
// columns after it stand at other positions than their fields.
TEST_F(DBGrid, ColumnChooserWithAnInvisibleField) {
    FDataSet.FieldByName("NOME")->SetVisible(false);
    // The layout-change event makes the grid build its columns again without NOME, leaving four.
    FDataSet.DataEvent(deLayoutChange);
    ASSERT_EQ(FGrid.ColumnCount(), 4);
    const auto choose = [&](int uncheck) {
        QTest::mouseClick(FGrid.findChild<QAbstractButton*>(QString(), Qt::FindDirectChildrenOnly), Qt::LeftButton);
        auto* chooser = FGrid.findChild<TbzColSelectFrm*>();
        auto* list = chooser->findChild<QListWidget*>("ColList");
        QStringList texts;
        for (int i = 0; i < list->count(); ++i)
            texts << list->item(i)->text() + (list->item(i)->flags() & Qt::ItemIsEnabled ? "" : "*") +
                         (list->item(i)->checkState() == Qt::Checked ? "+" : "-");
        list->item(uncheck)->setCheckState(Qt::Unchecked);
        chooser->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return texts.join(" ");
    };
    // NOME is listed but disabled and unchecked; unchecking entry 2 hides ATIVO, whose column is
    // 1.
    EXPECT_EQ(choose(2), "ID+ NOME*- ATIVO+ NOTA+ FOTO+");
    QStringList hidden;
    for (int c = 0; c < FGrid.ColumnCount(); ++c)
        if (!FGrid.ColumnVisible(c)) hidden << FGrid.ColumnField(c)->FieldName();
    EXPECT_EQ(hidden, QStringList{"ATIVO"});
    FGrid.SetShowAllColumns(false);
    // With show-all off the invisible field drops out of the list, so entry 0 is ID and unchecking
    // it hides column 0.
    EXPECT_EQ(choose(0), "ID+ ATIVO- NOTA+ FOTO+");
    EXPECT_FALSE(FGrid.ColumnVisible(0));
    // Columns stay shown after both closes, so no warning is raised.
    EXPECT_TRUE(FPrompter.messages.empty());
}

// Opening, painting and a new row height read only the rows on screen.
TEST_F(DBGrid, PaintsOnlyTheRowsOnScreen) {
    // Rows up to 5000 are added in one block and committed before the dataset is reopened.
    fbtest::ExecSQL(*FTransaction,
                    "execute block as declare i integer = 61; begin while (i <= 5000) do begin "
                    "insert into T (ID, NOME, NOTA) values (:i, 'linha ' || :i, 'nota ' || :i); i = i + 1; end end");
    FTransaction->Commit();
    FDataSet.Close();
    FDataSet.Open();
    for (int i = 0; i < 3; ++i) QApplication::processEvents();
    const int rows = FGrid.Model()->rowCount();
    EXPECT_GT(rows, 20);
    // After layout only part of the table is fetched: more than a screenful, far fewer than all
    // rows.
    EXPECT_LT(rows, 1000);
    EXPECT_TRUE(FGrid.Model()->canFetchMore({}));
    QSignalSpy fetched(FGrid.Model(), &QAbstractItemModel::rowsInserted);
    FGrid.viewport()->repaint();
    FGrid.SetDefaultRowHeight(40);
    FGrid.viewport()->repaint();
    EXPECT_EQ(FGrid.Model()->rowCount(), rows);
    // Repainting, and repainting after a taller row height, fetch no further rows.
    EXPECT_EQ(fetched.count(), 0);
}

// A text typed into a cell that its column cannot read is refused with the conversion's message,
// in the program's language, and the value stays. A boolean cell takes no typing; its field
// refuses the same way when a text reaches it.
TEST_F(DBGrid, TextsACellCannotReadAreRefusedInPortuguese) {
    fbtest::ExecSQL(*FTransaction,
                    "create table N (ID integer not null primary key, QTD integer, PRECO numeric(15,2), "
                    "PESO double precision, DIA date, HORA time, MOMENTO timestamp, ATIVO boolean)");
    FTransaction->Commit();
    fbtest::ExecSQL(*FTransaction,
                    "insert into N values (1, 7, 2.5, 1.5, '2024-03-01', '10:00', "
                    "'2024-03-01 10:00', true)");
    FTransaction->Commit();
    FDataSet.Close();
    FDataSet.SelectSQL().SetText("select * from N");
    FDataSet.ModifySQL().SetText("update N set QTD = :QTD where ID = :OLD_ID");
    FDataSet.Open();
    for (int i = 0; i < 3; ++i) QApplication::processEvents();

    const struct {
        const char* field;
        QString typed;
        QString message;
    } cases[] = {
        {"QTD", "abc", QString::fromUtf8("'abc' não é um valor inteiro válido")},
        {"QTD", "1,5", QString::fromUtf8("'1,5' não é um valor inteiro válido")},
        {"PRECO", "abc", QString::fromUtf8("'abc' não é um valor de ponto flutuante válido")},
        {"PESO", "1,2,3", QString::fromUtf8("'1,2,3' não é um valor de ponto flutuante válido")},
        {"DIA", "31/02/2024", QString::fromUtf8("'31/02/2024' não é uma data válida")},
        {"HORA", "25:00", QString::fromUtf8("'25:00' não é uma hora válida")},
        {"MOMENTO", "ontem", QString::fromUtf8("'ontem' não é uma data e hora válida")},
    };
    for (const auto& c : cases) {
        FPrompter.messages.clear();
        const QModelIndex cell = Cell(0, c.field);
        const QString before = cell.data().toString();
        FGrid.setCurrentIndex(cell);
        // Opens the cell's line editor, selects its text so the typing replaces it, and presses
        // Return.
        FGrid.edit(cell);
        auto* editor = FGrid.viewport()->findChild<QLineEdit*>();
        ASSERT_NE(editor, nullptr) << c.field;
        editor->selectAll();
        QTest::keyClicks(editor, c.typed);
        QTest::keyClick(editor, Qt::Key_Return);
        QApplication::processEvents();  // the view commits the editor's text once the key is handled
        ASSERT_EQ(FPrompter.messages.size(), 1u) << c.field << " " << c.typed.toStdString();
        EXPECT_EQ(FPrompter.messages[0].kind, Prompter::Error);
        EXPECT_EQ(FPrompter.messages[0].text, c.message);
        // The refused text leaves the shown value as it was.
        EXPECT_EQ(cell.data().toString(), before) << c.field;
        // Cancel drops any edit state before the next case.
        FDataSet.Cancel();
        QApplication::processEvents();
    }

    FPrompter.messages.clear();
    // setData with a text the boolean field cannot read returns false and shows the boolean
    // conversion message.
    EXPECT_FALSE(FGrid.Model()->setData(Cell(0, "ATIVO"), "talvez"));
    ASSERT_EQ(FPrompter.messages.size(), 1u);
    EXPECT_EQ(FPrompter.messages[0].text, QString::fromUtf8("'talvez' não é um valor booleano válido"));
    FDataSet.Cancel();
}
