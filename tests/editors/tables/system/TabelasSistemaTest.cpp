// The system-table browser docked offscreen on a fixture database, the server's own tables as its
// data: the picker and toolbar, the property pages it shares with the table editor, the data page
// with its search, sorting and memo viewer, the cached row changes and their refusal, and the tab
// left and shown again.
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QHeaderView>
#include <QLabel>
#include <QMimeData>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

#include "ColumnsPage.h"
#include "DDLPage.h"
#include "DataSetModel.h"
#include "FormFixture.h"
#include "IndicesPage.h"
#include "IniFile.h"
#include "ModalRunner.h"
#include "PxoQuery.h"
#include "QtPrinters.h"
#include "TriggersPage.h"
#include "bsComboBox.h"
#include "bsEdit.h"
#include "uDisplayMemo.h"
#include "uTabelasSistema.h"

namespace {

// The question asked when rows leave the browser with cached changes; the tests compare the shown
// messages against it.
const QString kQuestion = QString::fromUtf8("Confirmar atualizações pendentes?");

class TabelasSistema : public FormFixture {
protected:
    // The user table and the role are created before Connect. Later tests expect CLIENTES among
    // RDB$RELATIONS' rows but not in the picker, and VENDEDOR among RDB$ROLES' rows.
    void SetUp() override {
        FormFixture::SetUp();
        FixtureDatabase("systables.fdb");
        ExecElsewhere({"create table CLIENTES (ID integer not null primary key)", "create role VENDEDOR"});
        Connect();
    }
    // The browser docked into a host as the main window docks it, on the table.
    TfTabelasSistema& Dock(const QString& table) {
        // pubMetadado is set before docking, and the docked browser then shows that table in its
        // picker and title.
        auto* form = new TfTabelasSistema(FDm);
        form->pubMetadado = table;
        FormFixture::Dock(*form);
        return *form;
    }
    // Clicking Abrir is what reads the rows; a browser that is only docked keeps its dataset
    // inactive.
    TfTabelasSistema& Opened(const QString& table) {
        TfTabelasSistema& f = Dock(table);
        f.btnAbrir->click();
        return f;
    }
    QStringList Items(const TfTabelasSistema& f) const {
        QStringList items;
        for (int i = 0; i < f.cbTabelas->count(); ++i) items << f.cbTabelas->itemText(i);
        return items;
    }
    // Walks every row from the first and trims each value, so padded names compare with plain
    // ones. It then goes back to the first row, so the caller's position does not depend on the
    // walk.
    QStringList Column(TDataSet& rows, const QString& field) {
        QStringList values;
        rows.First();
        while (!rows.Eof()) {
            values << rows.FieldByName(field)->AsString().trimmed();
            rows.Next();
        }
        rows.First();
        return values;
    }
    // Gives -1 when no grid column shows the field.
    int ColumnOf(TfTabelasSistema& f, const QString& field) {
        for (int c = 0; c < f.DBGrid->ColumnCount(); ++c)
            if (f.DBGrid->ColumnField(c)->FieldName() == field) return c;
        return -1;
    }
    // A new row as a user makes it: Insert in the grid, the name typed into its cell, Enter.
    void InsertRole(TfTabelasSistema& f, const QString& name) {
        f.DBGrid->setFocus();
        // Insert in the grid puts the dataset into dsInsert; the assert stops the test if the key
        // press did not change the state.
        QTest::keyClick(f.DBGrid, Qt::Key_Insert);
        ASSERT_EQ(f.PxoDataSet.State(), dsInsert);
        const QModelIndex cell = f.DBGrid->Model()->index(f.DBGrid->currentIndex().row(), ColumnOf(f, "RDB$ROLE_NAME"));
        // setData on the current row's role-name cell stands in for typing. Return then posts the
        // row into the cache, leaving it pending rather than written, which later tests check
        // through UpdatesPending.
        ASSERT_TRUE(f.DBGrid->Model()->setData(cell, name, Qt::EditRole));
        QTest::keyClick(f.DBGrid, Qt::Key_Return);
        ASSERT_EQ(f.PxoDataSet.State(), dsBrowse);
    }
};

}  // namespace

// The picker holds the RDB$ and MON$ tables but not CLIENTES, already sorted. The toolbar has only
// Sair, the commit, rollback and script buttons are hidden, and the navigator keeps only its
// moving buttons.
TEST_F(TabelasSistema, ListsTheServersTablesAndOffersOnlySair) {
    TfTabelasSistema& f = Dock("RDB$RELATIONS");
    const QStringList items = Items(f);
    for (const QString table : {"RDB$DATABASE", "RDB$RELATIONS", "RDB$ROLES", "MON$ATTACHMENTS"})
        EXPECT_TRUE(items.contains(table)) << table.toStdString();
    EXPECT_FALSE(items.contains("CLIENTES"));
    // The lambda sorts a copy, so equality means the picker's own order was already sorted.
    EXPECT_EQ(items, [&] {
        QStringList sorted = items;
        sorted.sort();
        return sorted;
    }());
    EXPECT_EQ(f.cbTabelas->currentText(), "RDB$RELATIONS");
    EXPECT_EQ(f.windowTitle(), "Tabela RDB$RELATIONS");
    EXPECT_EQ(f.StaticText->text(), "  Examinar Tabelas");
    QStringList tools;
    for (QAction* action : f.ToolBar->actions())
        if (!action->isSeparator()) tools << action->toolTip();
    EXPECT_EQ(tools, QStringList({"Sair"}));
    EXPECT_EQ(f.PageControl->tabText(0), "Tabelas do Sistema");
    EXPECT_TRUE(f.btnCommit->isHidden());
    EXPECT_TRUE(f.btnRollback->isHidden());
    EXPECT_TRUE(f.tabDDL->btnEditorScript->isHidden());
    for (TNavigateBtn shown : {nbFirst, nbPrior, nbNext, nbLast})
        EXPECT_FALSE(f.DBNavigator->Button(shown)->isHidden()) << shown;
    for (TNavigateBtn hidden : {nbInsert, nbDelete, nbEdit, nbPost, nbCancel, nbRefresh})
        EXPECT_TRUE(f.DBNavigator->Button(hidden)->isHidden()) << hidden;
    EXPECT_FALSE(f.PxoDataSet.Active());  // nothing is read before "Abrir"
}

// The numbers run 1, 2, 3 onward without gaps, while the catalog counts positions from 0: the name
// numbered 1 is the one stored at rdb$field_position 0.
TEST_F(TabelasSistema, ColumnsPageListsTheColumnsInPositionOrder) {
    TfTabelasSistema& f = Dock("RDB$RELATIONS");
    Choose(f, "PageControlPropriedades", "tabColumns");
    const QStringList numbers = Column(f.tabColumns->cdsColumns, "numero");
    ASSERT_FALSE(numbers.isEmpty());
    for (int i = 0; i < numbers.size(); ++i) EXPECT_EQ(numbers[i], QString::number(i + 1));
    const QStringList names = Column(f.tabColumns->cdsColumns, "nome");
    EXPECT_EQ(names.first(), Observed("select rdb$field_name from rdb$relation_fields where rdb$relation_name ="
                                      " 'RDB$RELATIONS' and rdb$field_position = 0")
                                 .trimmed());
    EXPECT_TRUE(names.contains("RDB$RELATION_NAME"));
}

// The server version is set before each dock, so the indices page shows the unique flag per
// version: the raw "1" at 1000000 and Sim at 3000000. Closing between cases makes the second dock
// start fresh.
TEST_F(TabelasSistema, ServerVersionOneMillionShowsTheCatalogsNumbers) {
    const struct {
        int version;
        QString unique;
    } cases[] = {{1000000, "1"}, {3000000, "Sim"}};
    for (const auto& c : cases) {
        FDm.CurrentServerVersionInt = c.version;
        TfTabelasSistema& f = Dock("RDB$RELATIONS");
        Choose(f, "PageControlPropriedades", "tabIndices");
        TPxoQuery& indices = f.tabIndices->MasterQuery();
        ASSERT_TRUE(indices.Active());
        EXPECT_EQ(indices.FieldByName("RDB$UNIQUE_FLAG")->AsString().trimmed(), c.unique) << c.version;
        f.close();
    }
}

// A mouse move over the triggers grid is enough for its layout to be stored in the profile's ini,
// in the section grdTriggers#MYDB.
TEST_F(TabelasSistema, PassingOverTheTriggerDDLKeepsTheTriggerGridsLayout) {
    TfTabelasSistema& f = Dock("RDB$RELATIONS");
    Choose(f, "PageControlPropriedades", "tabTriggers");
    QWidget* pane = f.tabTriggers->Pane()->viewport();
    QMouseEvent move(QEvent::MouseMove, QPointF(5, 5), pane->mapToGlobal(QPointF(5, 5)), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QApplication::sendEvent(pane, &move);
    EXPECT_TRUE(TIniFile(FDm.folderPerfis + "fTabelasSistema.ini").SectionExists("grdTriggers#MYDB"));
}

// The select names its columns and ends at the table with no condition, and with no key the delete
// has no where clause. The search label follows the first grid column, and the cells are enabled
// yet refuse edits.
TEST_F(TabelasSistema, DataPageReadsOnlyTheSystemColumns) {
    TfTabelasSistema& f = Opened("RDB$ROLES");
    ASSERT_TRUE(f.PxoDataSet.Active());
    EXPECT_TRUE(f.xSelectSQL.startsWith("select ")) << f.xSelectSQL.toStdString();
    EXPECT_TRUE(f.xSelectSQL.endsWith(" from RDB$ROLES")) << f.xSelectSQL.toStdString();
    EXPECT_EQ(f.xDeleteSQL, "delete from RDB$ROLES");  // no key: never run
    EXPECT_TRUE(Column(f.PxoDataSet, "RDB$ROLE_NAME").contains("VENDEDOR"));
    EXPECT_EQ(f.lbField->text(), f.DBGrid->ColumnField(0)->FieldName());
    EXPECT_TRUE(f.edField->isEnabled());
    EXPECT_TRUE(f.DBGrid->Model()->flags(f.DBGrid->Model()->index(0, 0)) & Qt::ItemIsEnabled);
    // A row read is never edited in place.
    EXPECT_FALSE(f.DBGrid->Model()->setData(f.DBGrid->Model()->index(0, 0), "X", Qt::EditRole));
    // The refused edit leaves the dataset browsing, not editing.
    EXPECT_EQ(f.PxoDataSet.State(), dsBrowse);
}

// Whatever the answer, nothing reaches a table whose rows no key tells apart.
TEST_F(TabelasSistema, CachedChangesToATableWithoutKeyAreRefused) {
    // Two inserts, answered No and Yes, and a delete answered Yes. Closing asks once and a Yes
    // adds the refusal; in every case the dataset ends closed, with nothing pending in the browser
    // or in FDm.
    const struct {
        const char* name;
        bool remove;
        Prompter::Button answer;
    } cases[] = {{"insert, No", false, Prompter::No},
                 {"insert, Yes", false, Prompter::Yes},
                 {"delete, Yes", true, Prompter::Yes}};
    for (const auto& c : cases) {
        TfTabelasSistema& f = Opened("RDB$ROLES");
        if (c.remove) {
            ASSERT_TRUE(f.PxoDataSet.Locate("RDB$ROLE_NAME", "VENDEDOR", 0));
            FPrompter.answers = {Prompter::Yes};
            // Ctrl+Delete asks before removing. Yes takes VENDEDOR out of the browser's rows while
            // the deletion stays cached.
            QTest::keyClick(f.DBGrid, Qt::Key_Delete, Qt::ControlModifier);
            EXPECT_EQ(Shown(), QStringList({"Eliminar o registro?"})) << c.name;
            EXPECT_FALSE(Column(f.PxoDataSet, "RDB$ROLE_NAME").contains("VENDEDOR")) << c.name;
        } else {
            InsertRole(f, "NOVO_PAPEL");
        }
        ASSERT_TRUE(f.PxoDataSet.UpdatesPending()) << c.name;
        FPrompter.answers = {c.answer};
        f.btnFechar->click();
        QStringList expected = {kQuestion};
        if (c.answer == Prompter::Yes)
            expected << QString::fromUtf8(
                "Tabela sem chave primária: as atualizações pendentes foram descartadas sem envio, pois nada "
                "identifica seus registros um a um.");
        EXPECT_EQ(Shown(), expected) << c.name;
        EXPECT_FALSE(f.PxoDataSet.Active()) << c.name;
        EXPECT_FALSE(FDm.AlteracoesPendentes()) << c.name;
        // A count of 1 means VENDEDOR is still stored and NOVO_PAPEL was never written, whichever
        // case ran.
        EXPECT_EQ(Observed("select count(*) from RDB$ROLES where RDB$ROLE_NAME in ('NOVO_PAPEL', 'VENDEDOR')"), "1")
            << c.name;
        f.close();
    }
}

// The main window asks before it closes the browser; a refused sending is not asked about again
// as the browser then closes.
TEST_F(TabelasSistema, ARefusedSendingIsNotAskedForAgainAtClosing) {
    TfTabelasSistema& f = Opened("RDB$ROLES");
    InsertRole(f, "NOVO_PAPEL");
    FPrompter.answers = {Prompter::Yes};
    // QueryClose returns true, letting the close go on, after showing the question and the
    // refusal.
    EXPECT_TRUE(f.QueryClose(true));
    ASSERT_EQ(Shown().size(), 2);  // the question, then the refusal
    f.close();
    // The close that follows shows nothing more, since the refusal already settled the cached row.
    EXPECT_TRUE(Shown().isEmpty());
    EXPECT_EQ(Observed("select count(*) from RDB$ROLES where RDB$ROLE_NAME = 'NOVO_PAPEL'"), "0");
}

// Return posts nothing when no row is being inserted. A Ctrl+Delete answered No leaves the cache
// empty, so closing afterwards asks nothing.
TEST_F(TabelasSistema, EnterAndDeleteKeysWithoutARowBeingInsertedDoNothing) {
    TfTabelasSistema& f = Opened("RDB$ROLES");
    QTest::keyClick(f.DBGrid, Qt::Key_Return);  // nothing being inserted: no post, no error
    FPrompter.answers = {Prompter::No};
    QTest::keyClick(f.DBGrid, Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_EQ(Shown(), QStringList({"Eliminar o registro?"}));
    EXPECT_FALSE(f.PxoDataSet.UpdatesPending());
    f.btnFechar->click();
    EXPECT_TRUE(Shown().isEmpty());  // nothing pending, nothing asked
}

// Every way of leaving the rows asks once about a cached new row; No drops it.
TEST_F(TabelasSistema, LeavingTheRowsWithANewRowAsksOnceAndNoDropsIt) {
    // Closing, reopening, the main window's close query and picking another table with opening
    // ticked are four ways of leaving. Each asks the question once, and answered No the new row is
    // dropped.
    const struct {
        const char* name;
        std::function<void(TfTabelasSistema&)> leave;
    } cases[] = {
        {"Fechar", [](TfTabelasSistema& f) { f.btnFechar->click(); }},
        {"Abrir", [](TfTabelasSistema& f) { f.btnAbrir->click(); }},
        {"closing", [](TfTabelasSistema& f) { EXPECT_TRUE(f.QueryClose(false)); }},
        {"another table, opened at once",
         [this](TfTabelasSistema& f) {
             // Ticking the box first makes choosing RDB$DATABASE open it at once rather than only
             // change the picker.
             f.chkAbrirTabelaSelecionada->setChecked(true);
             Choose(f, "cbTabelas", "RDB$DATABASE");
         }},
    };
    for (const auto& c : cases) {
        TfTabelasSistema& f = Opened("RDB$ROLES");
        InsertRole(f, "NOVO_PAPEL");
        FPrompter.answers = {Prompter::No};
        c.leave(f);
        EXPECT_EQ(Shown(), QStringList({kQuestion})) << c.name;
        // After leaving, the dataset is either closed or open with no pending changes.
        EXPECT_FALSE(f.PxoDataSet.Active() && f.PxoDataSet.UpdatesPending()) << c.name;
        f.close();
        // Closing the browser afterwards asks nothing more, so the drop was final.
        EXPECT_TRUE(Shown().isEmpty()) << c.name;
    }
}

TEST_F(TabelasSistema, DoubleClickShowsTheCellInTheMemoViewer) {
    TfTabelasSistema& f = Opened("RDB$ROLES");
    ASSERT_TRUE(f.PxoDataSet.Locate("RDB$ROLE_NAME", "VENDEDOR", 0));
    const int column = ColumnOf(f, "RDB$ROLE_NAME");
    f.DBGridCellClick(column);
    QStringList seen;
    // The cell click on the column and then a double click on row 0 of that column raise the
    // viewer as a modal dialog. The runner reads its labels, its text and its read-only state
    // while it is shown.
    ScopedModalRunner runner([&](QDialog& dialog) {
        auto& viewer = static_cast<TfDisplayMemo&>(dialog);
        Show(viewer);
        seen << viewer.LabelMetadado->text() << viewer.lblMetadado->text() << viewer.lblColuna->text()
             << viewer.Memo->toPlainText().trimmed() << (viewer.Memo->isReadOnly() ? "read-only" : "writable");
    });
    f.DBGrid->doubleClicked(f.DBGrid->Model()->index(0, column));
    // The viewer labels the table and the column and shows the value read-only.
    EXPECT_EQ(seen, QStringList({"Tabela:", "RDB$ROLES", "RDB$ROLE_NAME", "VENDEDOR", "read-only"}));
}

TEST_F(TabelasSistema, TitleClickSortsOnlyWhileSortingIsTicked) {
    TfTabelasSistema& f = Opened("RDB$RELATIONS");
    const int column = ColumnOf(f, "RDB$RELATION_NAME");
    // The grid's sort state is reset so the title click starts from none.
    f.DBGrid->SortReset();
    // Unticked, the title click only moves the search label to the column; the sort type stays
    // stNone and the select is unchanged.
    f.DBGridTitleClick(column);  // sorting off
    EXPECT_EQ(f.DBGrid->LastSortType(), stNone);
    EXPECT_EQ(f.lbField->text(), "RDB$RELATION_NAME");
    EXPECT_EQ(f.PxoDataSet.GetSelectSQL().join(" "), f.xSelectSQL);

    f.chkOrdenarColunaSelecionada->click();
    QTest::mouseClick(f.DBGrid->horizontalHeader()->viewport(), Qt::LeftButton, {},
                      QPoint(f.DBGrid->horizontalHeader()->sectionViewportPosition(column) + 5, 5));
    // Ticked, a header click appends an order by on the column's 1-based position, so column 0
    // would sort by 1. CLIENTES comes first because C sorts before the MON$ and RDB$ names.
    EXPECT_EQ(f.PxoDataSet.GetSelectSQL().join(" "), f.xSelectSQL + " order by " + QString::number(column + 1) + " ");
    EXPECT_EQ(Column(f.PxoDataSet, "RDB$RELATION_NAME").first(), "CLIENTES");  // the user's table among them
}

// The search keeps a condition only once the rows were read with it; a refused one leaves the
// previous rows and statements. The rules are the table editor's.
TEST_F(TabelasSistema, SearchesNarrowAndARefusedOneLeavesNothing) {
    TfTabelasSistema& f = Opened("RDB$RELATIONS");
    f.DBGridColEnter();
    f.lbField->setText("RDB$RELATION_NAME");
    // "=rdb$database" on a name column becomes an upper() comparison with the value upper-cased,
    // which narrows the rows to RDB$DATABASE alone.
    Type(f, "edField", "=rdb$database");
    QTest::keyClick(f.edField, Qt::Key_Return);
    const QString where = " where upper(RDB$RELATION_NAME) = 'RDB$DATABASE'";
    EXPECT_EQ(f.xWhere, where);
    EXPECT_EQ(Column(f.PxoDataSet, "RDB$RELATION_NAME"), QStringList({"RDB$DATABASE"}));
    // The same text again, the box dropped on the grid this time: its condition once.
    const std::unique_ptr<QMimeData> searchBox(TTableBrowserForm::SearchDrag());
    QMimeData text;
    text.setText("=rdb$database");
    // The grid accepts only the search box's own drag data; plain text with the same content is
    // refused.
    EXPECT_TRUE(f.DBGridDragOver(*searchBox));
    EXPECT_FALSE(f.DBGridDragOver(text));
    // Dropping reruns the same search, and the where text stays single rather than gaining a
    // second copy of the condition.
    f.DBGridDragDrop();
    EXPECT_EQ(f.xWhere, where);
    const QString select = f.xSelect;

    f.lbField->setText("RDB$RELATION_ID");
    // Text that is not a number, searched on RDB$RELATION_ID, is refused with one message before
    // anything is sent. The condition, the select and the rows stay as they were.
    f.edField->setText("mau");
    QTest::keyClick(f.edField, Qt::Key_Return);
    EXPECT_EQ(Shown().size(), 1);  // no number: refused before it reaches the server
    EXPECT_EQ(f.xWhere, where);
    EXPECT_EQ(f.xSelect, select);
    ASSERT_TRUE(f.PxoDataSet.Active());
    EXPECT_EQ(Column(f.PxoDataSet, "RDB$RELATION_NAME"), QStringList({"RDB$DATABASE"}));

    f.edField->setText("   ");  // blank: nothing happens
    QTest::keyClick(f.edField, Qt::Key_Return);
    EXPECT_EQ(f.xSelect, select);
    f.btnAbrir->click();  // a new open drops the search
    EXPECT_TRUE(f.xWhere.isEmpty());
    // More than one row shows the condition was dropped.
    EXPECT_GT(Column(f.PxoDataSet, "RDB$RELATION_NAME").size(), 1);
}

TEST_F(TabelasSistema, LeavingAndReenteringTheTabKeepsTheRows) {
    TfTabelasSistema& f = Opened("RDB$ROLES");
    InsertRole(f, "NOVO_PAPEL");
    QWidget* host = f.parentWidget();
    // Hiding and showing the host, as when its tab is left and reentered, keeps the table, the
    // open rows and the cached new row, and asks nothing.
    host->hide();
    QApplication::processEvents();
    host->show();
    QApplication::processEvents();
    EXPECT_TRUE(Shown().isEmpty());  // no question, nothing reread
    EXPECT_EQ(f.pubMetadado, "RDB$ROLES");
    EXPECT_TRUE(f.PxoDataSet.Active());
    EXPECT_TRUE(f.PxoDataSet.UpdatesPending());

    // The main window shows it again on another table: the cached row is settled first.
    FPrompter.answers = {Prompter::No};
    // Setting pubMetadado and calling Refresh, as the main window does, first asks about the
    // cached row. Answered No, the picker moves to the new table and the dataset is closed.
    f.pubMetadado = "RDB$DATABASE";
    f.Refresh();
    EXPECT_EQ(Shown(), QStringList({kQuestion}));
    EXPECT_EQ(f.cbTabelas->currentText(), "RDB$DATABASE");
    EXPECT_FALSE(f.PxoDataSet.Active());
}

TEST_F(TabelasSistema, DayZeroAndMidnightPaintWhiteOnRed) {
    TfTabelasSistema& f = Dock("RDB$DATABASE");
    // A separate query on the browser's database and transaction supplies typed fields for
    // drawing, without the data page's rows.
    TPxoQuery cells;
    cells.SetDatabase(&FDm.PxoDatabase);
    cells.SetTransaction(&FDm.PxoTransaction);
    cells.SetSQL(
        {"select date '1899-12-30' as D0, time '00:00:00' as T0, timestamp '1899-12-30 00:00:00' as S0,"
         " date '2020-01-01' as D1, time '00:00:01' as T1, timestamp '1899-12-30 00:00:01' as S1,"
         " cast(null as date) as DN, 0 as I0 from rdb$database"});
    cells.Open();
    const struct {
        const char* field;
        bool red;
    } cases[] = {{"D0", true},  {"T0", true},  {"S0", true},  {"D1", false},
                 {"T1", false}, {"S1", false}, {"DN", false}, {"I0", false}};
    // Both colours start at 0 for each cell. The day 1899-12-30, the time 00:00:00 and their
    // timestamp set the brush to 255 and the font to 16777215. Another day, one second past
    // midnight, a null date and an integer zero leave both colours at 0.
    for (const auto& c : cases) {
        TColor brush = 0, font = 0;
        f.DBGridDrawColumnCell(cells.FieldByName(c.field), brush, font);
        EXPECT_EQ(brush, c.red ? 255 : 0) << c.field;
        EXPECT_EQ(font, c.red ? 16777215 : 0) << c.field;
    }
    cells.Close();
}
