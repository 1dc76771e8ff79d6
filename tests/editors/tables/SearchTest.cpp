// The table editor's search on a fixture database: every form of condition, conditions that pile up
// until the data is opened again, values that are refused before anything changes, and a search the
// server refuses, after which the rows shown before come back.
#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QMimeData>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include "EditorFixture.h"
#include "bsEdit.h"
#include "uTabelas.h"

namespace {

const QStringList kSchema = {
    "create table VENDAS (ID integer not null primary key, NOME varchar(30), VALOR numeric(9,2), DIA date,"
    " HORA time, MOMENTO timestamp, ATIVO boolean, FOTO blob, ARR integer[1:3])",
};
const QStringList kRows = {
    "insert into VENDAS (ID, NOME, VALOR, DIA, HORA, MOMENTO, ATIVO) values (1, 'Ana', 1.5, '2020-12-25', '10:30:00',"
    " '2020-12-25 10:30:00', true)",
    "insert into VENDAS (ID, NOME, VALOR, DIA, HORA, MOMENTO, ATIVO) values (2, 'O''Brien', 1234.5, '2021-01-02',"
    " '08:00:00', '2020-12-25 10:30:01', false)",
    "insert into VENDAS (ID, NOME, VALOR, DIA) values (3, 'Joana', 10, '2020-12-25')",
    "insert into VENDAS (ID, NOME) values (10, '')",
};

class SearchForm : public EditorDatabase {
protected:
    TfTabelas& Opened() {
        Build(kSchema, kRows);
        auto* form = new TfTabelas(FDm);
        form->pubMetadado = "VENDAS";
        Dock(*form);
        form->btnAbrir->click();
        return *form;
    }
    // The column chosen by its title, as a user chooses it.
    void Choose(TfTabelas& f, const QString& column) {
        for (int i = 0; i < f.DBGrid->ColumnCount(); ++i)
            if (f.DBGrid->ColumnField(i)->FieldName() == column) f.DBGrid->horizontalHeader()->sectionClicked(i);
        ASSERT_EQ(f.lbField->text(), column);
    }
    // The text typed into the search box and Enter pressed.
    void Search(TfTabelas& f, const QString& column, const QString& text) {
        Choose(f, column);
        f.edField->setText(text);
        QTest::keyClick(f.edField, Qt::Key_Return);
    }
    QStringList Ids(TfTabelas& f) {
        QStringList ids;
        if (!f.PxoDataSet.Active()) return {"<closed>"};
        for (f.PxoDataSet.First(); !f.PxoDataSet.Eof(); f.PxoDataSet.Next())
            ids << f.PxoDataSet.FieldByName("ID")->AsString();
        return ids;
    }
};

}  // namespace

TEST_P(SearchForm, EveryFormOfCondition) {
    TfTabelas& f = Opened();
    EXPECT_TRUE(f.edField->isEnabled());
    f.ArrayElementExpression = [](const QString& shown) {  // as the array columns map their elements
        return shown.startsWith("ARR_") ? "ARR[" + shown.mid(4) + "]" : QString();
    };
    struct Case {
        QString column, text, where;
        QStringList ids;
    };
    const Case cases[] = {
        {"ID", ">=2", " where ID >= 2", {"2", "3", "10"}},
        {"ID", "2", " where ID = 2", {"2"}},
        {"NOME", "an", " where NOME containing 'an'", {"1", "3"}},
        {"NOME", "=o'brien", " where upper(NOME) = 'O''BRIEN'", {"2"}},
        {"NOME", "<>", " where upper(NOME) <> ''", {"1", "2", "3"}},
        {"VALOR", "1,5", " where VALOR = 1.5", {"1"}},
        {"VALOR", ">1.000,00", " where VALOR > 1000", {"2"}},
        {"DIA", "25/12/2020", " where DIA = '12/25/2020'", {"1", "3"}},
        {"HORA", "<10:30", " where HORA < '10:30:00'", {"2"}},
        {"MOMENTO", ">25/12/2020 10:30", " where MOMENTO > '12/25/2020 10:30:00.000'", {"2"}},
        {"ATIVO", "=true", " where upper(ATIVO) = 'TRUE'", {"1"}},
        {"ARR_2", "=3", " where ARR[2] = 3", {}},  // no row holds an array
    };
    for (const Case& c : cases) {
        f.btnAbrir->click();  // the conditions so far are cleared
        EXPECT_TRUE(f.xWhere.isEmpty());
        Search(f, c.column, c.text);
        EXPECT_EQ(f.xWhere, c.where) << c.text.toStdString();
        EXPECT_EQ(f.PxoDataSet.GetSelectSQL(), QStringList({f.xSelect})) << c.text.toStdString();
        EXPECT_EQ(Ids(f), c.ids) << c.text.toStdString();
        EXPECT_EQ(f.lbField->text(), c.column);
    }
    EXPECT_TRUE(Shown().isEmpty());
}

TEST_P(SearchForm, ConditionsPileUpUntilTheDataIsOpenedAgain) {
    TfTabelas& f = Opened();
    Search(f, "ID", "=10");
    Search(f, "ID", "=10");  // the same condition once
    EXPECT_EQ(f.xWhere, " where ID = 10");
    Search(f, "ID", "=1");
    EXPECT_EQ(f.xWhere, " where ID = 10 and ID = 1");
    EXPECT_EQ(Ids(f), QStringList());

    f.DBNavigator->Button(nbRefresh)->click();  // reading every row again clears them
    EXPECT_TRUE(f.xWhere.isEmpty());
    EXPECT_TRUE(f.xSelect.isEmpty());
    EXPECT_EQ(Ids(f).size(), 4);

    // A blank text does nothing; a blob column takes no condition, yet the rows are read again by the
    // search's own select.
    Search(f, "NOME", "   ");
    EXPECT_TRUE(f.xSelect.isEmpty());
    Search(f, "NOME", "a");
    f.DBGrid->horizontalHeader()->sectionClicked(7);
    EXPECT_EQ(f.lbField->text(), "FOTO");
    f.edField->setText("x");
    QTest::keyClick(f.edField, Qt::Key_Return);
    EXPECT_EQ(f.xWhere, " where NOME containing 'a'");
    EXPECT_EQ(Ids(f), QStringList({"1", "3"}));

    // Dropping the box on the grid searches as Enter does.
    Choose(f, "ID");
    f.edField->setText("<3");
    QMimeData data;
    data.setData("application/x-quarvel-search", {});
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(f.DBGrid->viewport(), &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(f.DBGrid->viewport(), &drop);
    EXPECT_TRUE(drop.isAccepted());
    EXPECT_EQ(f.xWhere, " where NOME containing 'a' and ID < 3");
    EXPECT_EQ(Ids(f), QStringList({"1"}));
}

// A value its column cannot read is refused with a message before anything changes; one the server
// refuses brings back the rows shown before, and the searches after it work as before.
TEST_P(SearchForm, ARefusedSearchLeavesNothingBehind) {
    TfTabelas& f = Opened();
    Search(f, "NOME", "an");
    const QString where = f.xWhere, select = f.xSelect;
    struct Case {
        QString column, text, message;
    };
    const Case refused[] = {
        {"DIA", "31/02/2020", QString::fromUtf8("'31/02/2020' não é uma data válida")},
        {"ID", "=1 or 1=1", QString::fromUtf8("'1 or 1=1' não é um número válido")},
        {"VALOR", "1.5", QString::fromUtf8("'1.5' não é um número válido")},
    };
    for (const Case& c : refused) {
        Search(f, c.column, c.text);
        EXPECT_EQ(Shown(), QStringList({c.message})) << c.text.toStdString();
        EXPECT_EQ(f.xWhere, where);
        EXPECT_EQ(f.xSelect, select);
        EXPECT_EQ(Ids(f), QStringList({"1", "3"}));
    }

    f.ArrayElementExpression = [](const QString&) { return QString("NO_SUCH_COLUMN"); };
    Search(f, "NOME", "=1");
    EXPECT_EQ(f.lbField->text(), "NOME");
    const QStringList shown = Shown();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown.first().contains("NO_SUCH_COLUMN")) << shown.first().toStdString();
    EXPECT_EQ(f.xWhere, where);
    EXPECT_EQ(f.PxoDataSet.GetSelectSQL(), QStringList({select}));
    EXPECT_EQ(Ids(f), QStringList({"1", "3"}));

    f.ArrayElementExpression = nullptr;
    Search(f, "ID", "=3");
    EXPECT_EQ(f.xWhere, " where NOME containing 'an' and ID = 3");
    EXPECT_EQ(Ids(f), QStringList({"3"}));
}

INSTANTIATE_TEST_SUITE_P(Engines, SearchForm, ::testing::Values(Engine::Embedded), EngineName);
