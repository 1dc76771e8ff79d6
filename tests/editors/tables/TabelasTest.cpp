// The table editor docked offscreen on a fixture database: its picker and toolbar, the data page with
// its navigator, commit and rollback, sorting, cell colours and grid layouts.
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

#include "DBMemo.h"
#include "DataSetModel.h"
#include "EditorFixture.h"
#include "IniFile.h"
#include "ModalRunner.h"
#include "bsComboBox.h"
#include "bsDBNavigator.h"
#include "uEditaDBMemo.h"
#include "uTabelas.h"

namespace {

const QStringList kSchema = {
    "create table CLIENTES (ID integer not null primary key, NOME varchar(30), ATIVO boolean, DESDE date,"
    " HORA time)",
    "create table PEDIDOS (ID integer not null primary key, CLIENTE integer, VALOR numeric(9,2))",
    "create view V_CLI as select ID, NOME from CLIENTES",
    "create table SEM_PK (X integer, Y varchar(5))",
};
const QStringList kRows = {
    "insert into CLIENTES values (1, 'Ana', true, '1899-12-30', '00:00:00')",
    "insert into CLIENTES values (2, 'Bia', false, null, null)",
    "insert into CLIENTES values (3, 'Caio', null, '2024-01-02', '10:00:00')",
    "insert into PEDIDOS values (10, 1, 5.5)",
    "insert into SEM_PK values (1, 'a')",
};

class TabelasForm : public EditorDatabase {
protected:
    // The editor docked into a host as the main window docks it, on the table.
    TfTabelas& Dock(const QString& table) {
        auto* form = new TfTabelas(FDm);
        form->pubMetadado = table;
        EditorDatabase::Dock(*form);
        form->Engine().OnStatement = [this](const QString& s) { FSent << s; };
        return *form;
    }
    // The editor on the table with its data open, as "Abrir" leaves it.
    TfTabelas& Opened(const QString& table) {
        TfTabelas& f = Dock(table);
        f.btnAbrir->click();
        return f;
    }
    QStringList Items(const TfTabelas& f) const {
        QStringList items;
        for (int i = 0; i < f.cbTabelas->count(); ++i) items << f.cbTabelas->itemText(i);
        return items;
    }
    QString Value(TfTabelas& f, const QString& field) { return f.PxoDataSet.FieldByName(field)->AsString(); }
    void Edit(TfTabelas& f, const QString& field, const QString& text) {
        f.PxoDataSet.Edit();
        f.PxoDataSet.FieldByName(field)->SetAsString(text);
        f.DBNavigator->Button(nbPost)->click();
    }
    QString Cell(TfTabelas& f, int row, int column, int role = Qt::DisplayRole) {
        return f.DBGrid->Model()->index(row, column).data(role).toString();
    }

    QStringList FSent;
};

}  // namespace

TEST_P(TabelasForm, WithoutADatabaseCreateAndRecreateSaySo) {
    TfTabelas& f = Dock("CLIENTES");
    EXPECT_TRUE(f.ToolBar->widgetForAction(f.btnCriar)->isVisible());
    EXPECT_TRUE(f.btnCriar->isEnabled());
    EXPECT_TRUE(f.btnRecriar->isEnabled());
    f.btnCriarClick();
    f.btnRecriarClick();
    EXPECT_EQ(FPrompter.texts(), QStringList({QString::fromUtf8("Não existe banco de dados conectado!"),
                                              QString::fromUtf8("Não existe banco de dados conectado!")}));
    EXPECT_EQ(f.cbTabelas->count(), 0);
}

TEST_P(TabelasForm, ThePickerListsUserTablesOnly) {
    Build(kSchema, kRows);
    TfTabelas& f = Dock("PEDIDOS");
    EXPECT_EQ(f.StaticText->text(), "  Administrar Tabelas");
    EXPECT_EQ(Items(f), QStringList({"CLIENTES", "PEDIDOS", "SEM_PK"}));
    EXPECT_EQ(f.cbTabelas->currentText(), "PEDIDOS");
    EXPECT_EQ(f.windowTitle(), "Tabela PEDIDOS");
    EXPECT_FALSE(f.PxoDataSet.Active());  // nothing is read before "Abrir"
    Choose(f, "cbTabelas", "CLIENTES");
    EXPECT_EQ(f.pubMetadado, "CLIENTES");
    EXPECT_EQ(f.windowTitle(), "Tabela CLIENTES");
    EXPECT_FALSE(f.PxoDataSet.Active());
    f.chkAbrirTabelaSelecionada->click();  // from now on a table picked is opened
    EXPECT_TRUE(f.PxoDataSet.Active());
    EXPECT_EQ(f.PxoDataSet.RecordCount(), 3);
    EXPECT_EQ(f.lbField->text(), "ID");
}

TEST_P(TabelasForm, DroppingATableAsksAndReloadsTheTree) {
    Build(kSchema, kRows);
    TfTabelas& f = Dock("PEDIDOS");
    f.cbTabelas->setCurrentIndex(1);
    FPrompter.answers = {Prompter::No};
    f.btnEliminarClick();
    EXPECT_EQ(FPrompter.messages.back().text, "Excluir a tabela PEDIDOS?");
    EXPECT_EQ(FPrompter.messages.back().defaultButton, Prompter::Yes);
    EXPECT_TRUE(FMain.reloaded.isEmpty());
    FPrompter.answers = {Prompter::Yes};
    f.btnEliminarClick();
    EXPECT_EQ(Items(f), QStringList({"CLIENTES", "SEM_PK"}));
    EXPECT_EQ(Observed("select count(*) from rdb$relations where rdb$relation_name = 'PEDIDOS'"), "0");
    EXPECT_EQ(FMain.reloaded, QList<TMetadataKind>({TMetadataKind::Tabelas}));
    EXPECT_FALSE(FDm.MetadadosTabelasAlterados);  // the reload is the one request

    // A table another one refers to stays: the server's error is shown, the tree reloaded still.
    fbtest::ExecSQL(*Observer().tr,
                    "create table ITENS (ID integer not null primary key, CLI integer references CLIENTES)");
    Observer().tr->Commit();
    f.cbTabelas->setCurrentIndex(0);
    FPrompter.answers = {Prompter::Yes};
    EXPECT_THROW(f.btnEliminarClick(), EPxoError);
    EXPECT_EQ(Observed("select count(*) from rdb$relations where rdb$relation_name = 'CLIENTES'"), "1");
    EXPECT_EQ(FMain.reloaded.size(), 2);
    EXPECT_FALSE(FDm.PxoTransaction.Active());
}

// A name is one name, whatever it holds: the drop is never cut into statements at its ";".
TEST_P(TabelasForm, DroppingATableWhoseNameHoldsASemicolon) {
    Build({"create table \"x;drop table ITENS\" (ID integer)", "create table ITENS (ID integer)"});
    TfTabelas& f = Dock("ITENS");
    f.cbTabelas->setCurrentIndex(f.cbTabelas->findText("x;drop table ITENS"));
    FPrompter.answers = {Prompter::Yes};
    f.btnEliminarClick();
    EXPECT_EQ(Items(f), QStringList({"ITENS"}));
    EXPECT_EQ(Observed("select count(*) from rdb$relations where rdb$relation_name starting with 'x;'"), "0");
    EXPECT_EQ(Observed("select count(*) from ITENS"), "0");
}

TEST_P(TabelasForm, TitleClicksSortOnlyWhileAsked) {
    Build(kSchema, kRows);
    TfTabelas& f = Opened("CLIENTES");
    const QString select = f.xSelectSQL;
    f.DBGrid->horizontalHeader()->sectionClicked(1);  // sorting off: nothing is read again
    EXPECT_EQ(f.PxoDataSet.GetSelectSQL(), QStringList({select}));
    EXPECT_EQ(f.DBGrid->SortState().FImageIndex, -1);
    EXPECT_EQ(f.lbField->text(), "NOME");

    f.chkOrdenarColunaSelecionada->click();
    f.DBGrid->horizontalHeader()->sectionClicked(1);
    EXPECT_EQ(f.PxoDataSet.GetSelectSQL(), QStringList({select + " order by 2 "}));
    EXPECT_EQ(Value(f, "NOME"), "Ana");
    f.DBGrid->horizontalHeader()->sectionClicked(1);
    EXPECT_EQ(f.PxoDataSet.GetSelectSQL(), QStringList({select + " order by 2 desc"}));
    EXPECT_EQ(Value(f, "NOME"), "Caio");
    f.xSelect = "select ID, NOME, ATIVO, DESDE, HORA from CLIENTES where ID < 3";  // a search's select
    f.DBGrid->horizontalHeader()->sectionClicked(0);
    EXPECT_EQ(f.PxoDataSet.GetSelectSQL(), QStringList({f.xSelect + " order by 1 "}));
    EXPECT_EQ(f.PxoDataSet.RecordCount(), 2);
}

TEST_P(TabelasForm, DayZeroDatesAndMidnightTimesAreWhiteOnRed) {
    Build(kSchema, kRows);
    TfTabelas& f = Opened("CLIENTES");
    const int desde = 3, hora = 4;
    EXPECT_EQ(Cell(f, 0, desde, Qt::BackgroundRole), "255");
    EXPECT_EQ(Cell(f, 0, desde, Qt::ForegroundRole), "16777215");
    EXPECT_EQ(Cell(f, 0, hora, Qt::BackgroundRole), "255");
    EXPECT_EQ(Cell(f, 1, desde, Qt::BackgroundRole), "");  // null
    EXPECT_EQ(Cell(f, 1, hora, Qt::BackgroundRole), "");
    EXPECT_EQ(Cell(f, 2, desde, Qt::BackgroundRole), "");
    EXPECT_EQ(Cell(f, 0, 1, Qt::BackgroundRole), "");  // a text
}

TEST_P(TabelasForm, GridLayoutsAreKeptPerTableAndDatabase) {
    Build(kSchema, kRows);
    TfTabelas& f = Opened("CLIENTES");
    f.DBGrid->SetColumnWidth(1, 123);
    QTest::mouseRelease(f.DBGrid->horizontalHeader()->viewport(), Qt::LeftButton);  // the user let go of it
    const TIniFile ini(FDm.folderPerfis + "fTabelas.ini");
    EXPECT_EQ(ini.ReadString("DBGrid#CLIENTES#MYDB", "NOME", ""), "1;123");

    Choose(f, "cbTabelas", "PEDIDOS");
    f.btnAbrir->click();
    EXPECT_EQ(f.pubMetadado, "PEDIDOS");
    EXPECT_NE(f.DBGrid->ColumnWidth(1), 123);  // a section of its own
    f.DBGrid->SetColumnWidth(1, 61);
    Choose(f, "cbTabelas", "CLIENTES");  // leaving a table keeps its layout
    f.btnAbrir->click();
    EXPECT_EQ(f.DBGrid->ColumnWidth(1), 123);
    EXPECT_EQ(TIniFile(FDm.folderPerfis + "fTabelas.ini").ReadString("DBGrid#PEDIDOS#MYDB", "CLIENTE", ""), "1;61");
}

// Commit writes what the engine sent; after it the grid stands on the row last posted.
TEST_P(TabelasForm, CommitAsksThenWritesAndFindsTheRowAgain) {
    Build(kSchema, kRows);
    TfTabelas& f = Opened("CLIENTES");
    f.PxoDataSet.Last();
    Edit(f, "NOME", "Carla");
    EXPECT_EQ(FSent.first(), " update CLIENTES set NOME = 'Carla' where  ID=3");
    EXPECT_EQ(Observed("select NOME from CLIENTES where ID = 3"), "Caio");
    f.btnCommit->click();
    EXPECT_EQ(FPrompter.texts().last(), QString::fromUtf8("Confirmar atualizações pendentes?"));
    EXPECT_EQ(Observed("select NOME from CLIENTES where ID = 3"), "Carla");
    EXPECT_FALSE(f.Engine().Pending());
    ASSERT_TRUE(f.PxoDataSet.Active());
    EXPECT_EQ(Value(f, "ID"), "3");
    EXPECT_EQ(Value(f, "NOME"), "Carla");
    f.btnCommit->click();  // nothing pending: no question
    EXPECT_EQ(FPrompter.messages.size(), 1u);
}

TEST_P(TabelasForm, RollbackBringsBackWhatTheGridShowedBefore) {
    Build(kSchema, kRows);
    TfTabelas& f = Opened("CLIENTES");
    Edit(f, "NOME", "Ana Maria");
    f.DBNavigator->Button(nbInsert)->click();
    f.PxoDataSet.FieldByName("ID")->SetAsInteger(4);
    f.DBNavigator->Button(nbPost)->click();
    EXPECT_EQ(f.PxoDataSet.RecordCount(), 4);
    FPrompter.answers = {Prompter::Yes};
    f.btnRollback->click();
    EXPECT_EQ(FPrompter.texts().last(), QString::fromUtf8("Desfazer atualizações pendentes?"));
    EXPECT_EQ(f.PxoDataSet.RecordCount(), 3);
    f.PxoDataSet.First();
    EXPECT_EQ(Value(f, "NOME"), "Ana");
    EXPECT_EQ(Observed("select list(NOME, ',') from CLIENTES"), "Ana,Bia,Caio");
    EXPECT_FALSE(f.Engine().Pending());
}

TEST_P(TabelasForm, ANavigatorDeleteAsksAndWaitsForTheCommit) {
    Build(kSchema, kRows);
    TfTabelas& f = Opened("CLIENTES");
    EXPECT_EQ(f.DBNavigator->Button(nbNext)->toolTip(), QString::fromUtf8("Próximo registro"));
    FPrompter.answers = {Prompter::No};
    f.DBNavigator->Button(nbDelete)->click();
    EXPECT_EQ(FPrompter.texts(), QStringList({"Eliminar o registro?"}));
    EXPECT_EQ(f.PxoDataSet.RecordCount(), 3);
    EXPECT_EQ(Value(f, "ID"), "1");
    EXPECT_TRUE(FSent.isEmpty());
    FPrompter.answers = {Prompter::Yes};
    f.DBNavigator->Button(nbDelete)->click();
    EXPECT_EQ(FSent, QStringList({" delete from CLIENTES where  ID=1"}));
    EXPECT_EQ(f.PxoDataSet.RecordCount(), 2);
    EXPECT_EQ(Observed("select count(*) from CLIENTES"), "3");
    FPrompter.answers = {Prompter::Yes};
    f.btnCommit->click();
    EXPECT_EQ(Observed("select count(*) from CLIENTES"), "2");
}

// A row typed into the grid names only the cells typed in: a cell passed through keeps its column's
// default, a trigger's value stays, a cell typed and emptied again is written empty, and the row then
// shows what the server stored.
TEST_P(TabelasForm, ANewRowTypedInTheGridKeepsTheServersDefaults) {
    Build(
        {"create table PRODUTO (ID integer not null primary key, NOME varchar(30), ATIVO smallint default 1,"
         " OBS varchar(10) default 'nenhuma', CODIGO varchar(10), QUEM varchar(31) default current_user)",
         "create trigger PRODUTO_BI for PRODUTO before insert as begin new.CODIGO = 'P' || new.ID;"
         " new.NOME = upper(new.NOME); end"});
    TfTabelas& f = Opened("PRODUTO");
    f.window()->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(f.window()));
    f.DBNavigator->Button(nbInsert)->click();
    f.DBGrid->setFocus();
    f.DBGrid->setCurrentIndex(f.DBGrid->Model()->index(0, 0));
    const auto key = [](int k, Qt::KeyboardModifiers modifiers = {}) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key(k), modifiers);
        QApplication::processEvents();
    };
    const auto type = [&](const QString& text) {
        for (const QChar c : text) key(Qt::Key_A + (c.toUpper().unicode() - 'A'));
    };
    QTest::keyClicks(f.DBGrid, "7");  // a key opens the cell's editor with it
    key(Qt::Key_Tab);
    type("caneta");
    key(Qt::Key_Tab);
    key(Qt::Key_Tab);  // ATIVO passed through
    type("x");
    key(Qt::Key_Tab);
    key(Qt::Key_Backtab, Qt::ShiftModifier);  // back to OBS, which is emptied
    key(Qt::Key_A, Qt::ControlModifier);
    key(Qt::Key_Delete);
    key(Qt::Key_Tab);
    f.DBNavigator->Button(nbPost)->click();
    ASSERT_EQ(f.PxoDataSet.State(), dsBrowse) << FPrompter.texts().join(" | ").toStdString();
    EXPECT_EQ(FSent, QStringList({"insert into PRODUTO(ID,NOME,OBS ) values(7,'caneta',NULL ) returning"
                                  " ID,NOME,ATIVO,OBS,CODIGO,QUEM"}));
    const QString user = FDm.CurrentUserName.toUpper();
    QStringList row;
    for (int column = 0; column < 6; ++column) row << Cell(f, 0, column);
    EXPECT_EQ(row, QStringList({"7", "CANETA", "1", "", "P7", user}));
    f.btnCommit->click();
    EXPECT_EQ(Observed("select NOME || '|' || ATIVO || '|' || coalesce(OBS, '<null>') || '|' || CODIGO || '|' ||"
                       " QUEM from PRODUTO where ID = 7"),
              "CANETA|1|<null>|P7|" + user);
}

// A Boolean click flips the value once; the post writes it.
TEST_P(TabelasForm, ABooleanClickFlipsItOnce) {
    Build(kSchema, kRows);
    TfTabelas& f = Opened("CLIENTES");
    const int ativo = 2;
    const QRect cell = f.DBGrid->visualRect(f.DBGrid->Model()->index(0, ativo));
    QTest::mouseClick(f.DBGrid->viewport(), Qt::LeftButton, {}, cell.center());
    EXPECT_EQ(f.PxoDataSet.State(), dsEdit);
    EXPECT_EQ(Value(f, "ATIVO"), "False");
    f.DBNavigator->Button(nbPost)->click();
    EXPECT_TRUE(FSent.contains(" update CLIENTES set ATIVO = 'False' where  ID=1"));
}

TEST_P(TabelasForm, ATableWithoutPrimaryKeyIsReadOnly) {
    Build(kSchema, kRows);
    TfTabelas& f = Opened("SEM_PK");
    EXPECT_TRUE(f.lblSomenteLeitura->isVisible());
    EXPECT_EQ(f.PxoDataSet.RecordCount(), 1);
    EXPECT_FALSE(f.DBNavigator->Button(nbEdit)->isEnabled());
    EXPECT_FALSE(f.DBNavigator->Button(nbDelete)->isEnabled());
    EXPECT_FALSE(f.DBNavigator->Button(nbInsert)->isEnabled());
    EXPECT_THROW(f.PxoDataSet.Edit(), EDatabaseError);
    Choose(f, "cbTabelas", "CLIENTES");
    f.btnAbrir->click();
    EXPECT_FALSE(f.lblSomenteLeitura->isVisible());
}

// Pending writes are never ended without the question: "Fechar", "Abrir", the main window's
// refresh and closing each ask it once.
TEST_P(TabelasForm, PendingWritesAreEndedOnlyAfterTheQuestion) {
    Build(kSchema, kRows);
    TfTabelas& f = Opened("CLIENTES");
    const auto pending = [&](const QString& name) {
        f.PxoDataSet.First();
        Edit(f, "NOME", name);
        ASSERT_TRUE(f.Engine().Pending());
    };
    pending("Um");
    FPrompter.answers = {Prompter::No};
    f.btnFechar->click();
    EXPECT_FALSE(f.PxoDataSet.Active());
    EXPECT_EQ(Observed("select NOME from CLIENTES where ID = 1"), "Ana");

    f.btnAbrir->click();
    pending("Dois");
    FPrompter.answers = {Prompter::Yes};
    f.btnAbrir->click();
    EXPECT_EQ(Observed("select NOME from CLIENTES where ID = 1"), "Dois");

    pending("Tres");
    FPrompter.answers = {Prompter::Yes};
    f.pubMetadado = "PEDIDOS";
    f.Refresh();
    EXPECT_EQ(Observed("select NOME from CLIENTES where ID = 1"), "Tres");
    EXPECT_EQ(f.cbTabelas->currentText(), "PEDIDOS");

    Choose(f, "cbTabelas", "CLIENTES");
    f.btnAbrir->click();
    pending("Quatro");
    const size_t asked = FPrompter.messages.size();
    FPrompter.answers = {Prompter::Yes};
    Click(f, "btnSair");
    EXPECT_EQ(FPrompter.messages.size(), asked + 1);
    EXPECT_EQ(Observed("select NOME from CLIENTES where ID = 1"), "Quatro");
    EXPECT_FALSE(f.isVisible());
}

// Before the main window closes the editor, a row still being typed is posted first. One that the
// server refuses holds back a step that can be abandoned, so the user may still put it right;
// otherwise it is given up, and the writes already pending are settled by the question.
// Array columns are shown, edited and searched as their element columns; a table opened after
// them has no element of theirs.
TEST_P(TabelasForm, ArrayColumnsAreEditedElementByElement) {
    Build({"create table VETORES (ID integer not null primary key, ARR integer[1:3], M varchar(3)[1:2, 0:1],"
           " CUBO integer[1:2, 1:2, 1:2])",
           "create table SIMPLES (ID integer not null primary key, ARR_2 integer)"},
          {"insert into VETORES (ID) values (1)", "insert into SIMPLES values (1, 2)"});
    TfTabelas& f = Opened("VETORES");
    QStringList titles;
    for (int i = 0; i < f.DBGrid->Model()->columnCount(); ++i)
        titles << f.DBGrid->Model()->headerData(i, Qt::Horizontal).toString();
    // An array of three dimensions has no element columns, and no grid column of its own.
    EXPECT_EQ(titles, QStringList({"ID", "ARR_1", "ARR_2", "ARR_3", "M_1_0", "M_1_1", "M_2_0", "M_2_1"}));
    EXPECT_EQ(f.tsParms, QStringList({"ARR", "M"}));
    EXPECT_EQ(f.tsArray.size(), 7);
    EXPECT_EQ(f.GetArrayElementExpression("ARR_2"), "ARR[2]");
    EXPECT_EQ(f.GetArrayElementExpression("M_2_0"), "M[2,0]");
    EXPECT_EQ(f.GetArrayElementExpression("ID"), "ID");
    EXPECT_FALSE(f.PxoDataSet.FieldByName("M_2_0")->ReadOnly());
    EXPECT_EQ(f.PxoDataSet.FindField("CUBO"), nullptr);
    EXPECT_FALSE(f.Engine().Fields().contains("CUBO"));  // never written

    Edit(f, "M_2_0", "xy");
    EXPECT_EQ(FSent, QStringList({" update VETORES set M = ? where  ID=1"}));
    f.btnCommit->click();
    EXPECT_EQ(Observed("select coalesce(ARR[1], 'null') || '|' || M[1,0] || '|' || M[2,0] from VETORES"), "null||xy");
    EXPECT_EQ(Value(f, "M_2_0"), "xy");
    f.lbField->setText("M_2_0");  // the search reaches the element through the same map
    f.edField->setText("=xy");
    f.edFieldKeyPress();
    EXPECT_EQ(f.xWhere, " where upper(M[2,0]) = 'XY'");
    EXPECT_EQ(Value(f, "M_2_0"), "xy");

    f.pubMetadado = "SIMPLES";
    f.btnAbrir->click();
    EXPECT_TRUE(f.tsParms.isEmpty());
    EXPECT_TRUE(f.tsArray.isEmpty());
    EXPECT_EQ(f.GetArrayElementExpression("ARR_2"), "ARR_2");
    f.lbField->setText("ARR_2");
    f.edField->setText("2");
    f.edFieldKeyPress();
    EXPECT_EQ(f.xWhere, " where ARR_2 = 2");
}

TEST_P(TabelasForm, ARowThatCannotBePostedHoldsBackACancellableClose) {
    Build(kSchema, kRows);
    TfTabelas& f = Opened("CLIENTES");
    Edit(f, "NOME", "Ana Maria");
    f.PxoDataSet.Append();
    f.PxoDataSet.FieldByName("ID")->SetAsInteger(1);  // a key already taken
    EXPECT_FALSE(f.QueryClose(true));
    EXPECT_FALSE(FPrompter.texts().contains(QString::fromUtf8("Confirmar atualizações pendentes?")));
    EXPECT_EQ(f.PxoDataSet.State(), dsInsert);
    EXPECT_TRUE(f.Engine().Pending());

    FPrompter.messages.clear();
    FPrompter.answers = {Prompter::Ok, Prompter::Yes};  // the server's refusal again, then the question
    EXPECT_TRUE(f.QueryClose(false));
    ASSERT_FALSE(FPrompter.messages.empty());
    EXPECT_EQ(FPrompter.messages.back().text, QString::fromUtf8("Confirmar atualizações pendentes?"));
    EXPECT_EQ(FPrompter.messages.back().buttons, Prompter::Yes | Prompter::No);
    EXPECT_EQ(f.PxoDataSet.State(), dsBrowse);
    EXPECT_EQ(Observed("select list(NOME, ',') from CLIENTES"), "Ana Maria,Bia,Caio");
}

// "+" and the pencil of the navigator start typing a row: the grid takes the focus on its first cell
// a user types into (the new row's, or the current one's when the row is edited and it takes
// typing), so the keys go into the row, not to the button just clicked. The first columns of the
// tables are of every kind a key cannot type into: computed, Boolean, a blob.
TEST_P(TabelasForm, TheNavigatorsInsertAndEditPutTheFocusWhereTheRowIsTyped) {
    Build({"create table T_TEXTO (ID integer not null primary key, NOME varchar(20))",
           "create table T_CALCULO (C computed by ('x'), ID integer not null primary key, NOME varchar(20))",
           "create table T_LOGICO (ATIVO boolean, ID integer not null primary key, NOME varchar(20))",
           "create table T_BLOB (OBS blob sub_type text, ID integer not null primary key, NOME varchar(20))"},
          {"insert into T_TEXTO (ID, NOME) values (1, 'um')", "insert into T_CALCULO (ID, NOME) values (1, 'um')",
           "insert into T_LOGICO (ID, NOME) values (1, 'um')", "insert into T_BLOB (ID, NOME) values (1, 'um')"});
    const struct {
        const char* table;
        int firstTyped;  // the grid column of ID
    } tables[] = {{"T_TEXTO", 0}, {"T_CALCULO", 1}, {"T_LOGICO", 1}, {"T_BLOB", 1}};
    for (const auto& t : tables) {
        SCOPED_TRACE(t.table);
        FSent.clear();
        TfTabelas& f = Opened(t.table);
        f.window()->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(f.window()));
        const int nome = t.firstTyped + 1;
        // Keys where the focus is, one by one: the first opens the cell's editor, which takes the rest.
        const auto typeHere = [](const QString& keys) {
            for (const QChar c : keys) {
                QTest::keyClick(QApplication::focusWidget(), c.toLatin1());
                QApplication::processEvents();
            }
        };
        // The row posted by its button, which takes the text of the cell being typed in.
        const auto post = [&f] {
            QToolButton* button = f.DBNavigator->Button(nbPost);
            QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
            QApplication::processEvents();
        };

        QToolButton* insert = f.DBNavigator->Button(nbInsert);
        QTest::mouseClick(insert, Qt::LeftButton, {}, insert->rect().center());
        QApplication::processEvents();
        ASSERT_EQ(f.PxoDataSet.State(), dsInsert);
        EXPECT_TRUE(f.DBGrid->hasFocus())
            << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName().toStdString() : "none");
        EXPECT_EQ(f.DBGrid->currentIndex().row(), f.DBGrid->Model()->CurrentRow());
        EXPECT_EQ(f.DBGrid->currentIndex().column(), t.firstTyped);
        typeHere("5");
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        typeHere("cinco");
        post();
        EXPECT_EQ(f.PxoDataSet.State(), dsBrowse) << FPrompter.texts().join(" | ").toStdString();
        ASSERT_EQ(FSent.size(), 1);
        EXPECT_TRUE(FSent[0].contains("(ID,NOME ) values(5,'cinco' )")) << FSent[0].toStdString();

        // The pencil on a row whose name cell is current: that cell is typed over.
        const QString key = Value(f, "ID");
        f.DBGrid->setCurrentIndex(f.DBGrid->Model()->index(f.DBGrid->Model()->CurrentRow(), nome));
        f.btnAbrir->setFocus();
        QToolButton* edit = f.DBNavigator->Button(nbEdit);
        QTest::mouseClick(edit, Qt::LeftButton, {}, edit->rect().center());
        QApplication::processEvents();
        ASSERT_EQ(f.PxoDataSet.State(), dsEdit);
        EXPECT_TRUE(f.DBGrid->hasFocus());
        EXPECT_EQ(f.DBGrid->currentIndex().column(), nome);
        typeHere("seis");
        post();
        EXPECT_EQ(Value(f, "ID") + " " + Value(f, "NOME"), key + " seis");
        EXPECT_EQ(FSent.value(1), " update " + QString(t.table) + " set NOME = 'seis' where  ID=" + key);
        FPrompter.answers = {Prompter::No};  // rolled back: the next table starts clean
        f.close();
    }
}

// Right after a new row is posted, its text blobs show what the server stored, as its other columns
// do: the text typed in the memo editor, a column's default, what a trigger put or changed there;
// without "Commit" and without reading the table again.
TEST_P(TabelasForm, ANewRowShowsTheTextBlobsTheServerStored) {
    Build(
        {"create table NOTAS (ID integer not null primary key, TEXTO blob sub_type text, "
         "PADRAO blob sub_type text default 'padrão', GERADO blob sub_type text, "
         "MAIUSCULO blob sub_type text, VAZIO blob sub_type text)",
         "create trigger NOTAS_BI for NOTAS before insert as begin new.GERADO = 'gerado ' || new.ID; "
         "new.MAIUSCULO = upper(new.MAIUSCULO); end"});
    TfTabelas& f = Opened("NOTAS");
    f.window()->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(f.window()));
    QToolButton* insert = f.DBNavigator->Button(nbInsert);
    QTest::mouseClick(insert, Qt::LeftButton, {}, insert->rect().center());
    QTest::keyClicks(QApplication::focusWidget(), "7");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    // The memo editor of a cell, opened by a double click as the user opens it, and typed into.
    const auto typeInMemo = [&](int column, const QString& text) {
        int shown = 0;
        const ScopedModalRunner runner([&](QDialog& dialog) {
            auto* editor = qobject_cast<TfEditaDBMemo*>(&dialog);
            ASSERT_NE(editor, nullptr);
            ++shown;
            editor->show();
            QTest::keyClicks(editor->DBMemo, text);
            editor->btnSair->click();
        });
        const QModelIndex cell = f.DBGrid->Model()->index(f.DBGrid->Model()->CurrentRow(), column);
        const QPoint at = f.DBGrid->visualRect(cell).center();
        QTest::mouseClick(f.DBGrid->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(f.DBGrid->viewport(), Qt::LeftButton, {}, at);
        QApplication::processEvents();
        EXPECT_EQ(shown, 1);
    };
    typeInMemo(1, QString("digitado a mao"));
    typeInMemo(4, "minusculo");
    f.DBNavigator->Button(nbPost)->click();
    ASSERT_EQ(f.PxoDataSet.State(), dsBrowse) << FPrompter.texts().join(" | ").toStdString();
    ASSERT_TRUE(f.Engine().Pending());
    const struct {
        const char* column;
        QString stored;
    } columns[] = {
        {"TEXTO", QString("digitado a mao")},
        {"PADRAO", QString::fromUtf8("padrão")},
        {"GERADO", "gerado 7"},
        {"MAIUSCULO", "MINUSCULO"},
        {"VAZIO", ""},
    };
    for (const auto& c : columns) {
        EXPECT_EQ(Value(f, c.column), c.stored) << c.column;
        int column = 0;
        while (column < f.DBGrid->ColumnCount() && f.DBGrid->ColumnField(column)->FieldName() != c.column) ++column;
        EXPECT_EQ(f.DBGrid->Model()
                      ->index(f.DBGrid->Model()->CurrentRow(), column)
                      .data(DataSetModel::MemoTextRole)
                      .toString(),
                  c.stored)
            << c.column;
    }
    FPrompter.answers = {Prompter::Yes};
    f.btnCommit->click();
    EXPECT_EQ(Observed("select MAIUSCULO from NOTAS where ID = 7"), "MINUSCULO");
}

INSTANTIATE_TEST_SUITE_P(Engines, TabelasForm, ::testing::Values(Engine::Embedded), EngineName);
