// The table editor over a table whose columns are named in every shape of the names matrix (twins
// in letter case, a keyword, LOCALTIME, a double quote, a leading blank, accents, Cyrillic, the
// longest name): each column shows its own values under its exact name, sorts, is searched with and
// without an operator (never its twin), takes a value typed into it, and the columns page lists it
// as it is named.
#include <QCheckBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include "ColumnsPage.h"
#include "DataSetModel.h"
#include "EditorFixture.h"
#include "NameShapes.h"
#include "PxoSQLLiterals.h"
#include "bsDBNavigator.h"
#include "bsEdit.h"
#include "uTabelas.h"

using namespace nameshapes;

namespace {

const QString kTable = QString::fromUtf8("Colunas Nomeadas");

// LOCALTIME is reserved since 3.0.4: unquoted, it reads the clock instead of the column.
QString ColumnOf(Shape shape) {
    return NameOf(shape, "c", "COMMENT", "LOCALTIME");
}

// Row n + 1 holds "alvo" in the column of shape n and "x" + n in the others.
QStringList Schema() {
    QStringList columns{"ID integer not null primary key"};
    for (const auto& s : kShapes) columns << Written(ColumnOf(s.shape)) + " varchar(20)";
    return {"create table " + Written(kTable) + " (" + columns.join(", ") + ")"};
}
QStringList Rows() {
    QStringList rows;
    for (int n = 0; n < kShapeCount; ++n) {
        QStringList values{QString::number(n + 1)};
        for (int c = 0; c < kShapeCount; ++c) values << QuotedLiteral(c == n ? "alvo" : "x" + QString::number(n));
        rows << "insert into " + Written(kTable) + " values (" + values.join(", ") + ")";
    }
    return rows;
}

class NamedColumns : public EditorDatabase {
protected:
    TfTabelas& Opened() {
        Build(Schema(), Rows());
        auto* form = new TfTabelas(FDm);
        form->pubMetadado = kTable;
        Dock(*form);
        form->btnAbrir->click();
        return *form;
    }
    // The grid's column that shows the field of that exact name; -1 when none does.
    static int GridColumn(TfTabelas& f, const QString& name) {
        for (int i = 0; i < f.DBGrid->ColumnCount(); ++i)
            if (f.DBGrid->ColumnField(i) && f.DBGrid->ColumnField(i)->FieldName() == name) return i;
        return -1;
    }
    static QStringList Ids(TfTabelas& f) {
        QStringList ids;
        if (!f.PxoDataSet.Active()) return {"<closed>"};
        for (f.PxoDataSet.First(); !f.PxoDataSet.Eof(); f.PxoDataSet.Next())
            ids << f.PxoDataSet.FieldByName("ID")->AsString();
        return ids;
    }
    // The column chosen by a click on its title and the text searched with Enter.
    static void Search(TfTabelas& f, int column, const QString& text) {
        f.DBGrid->horizontalHeader()->sectionClicked(column);
        f.edField->setText(text);
        QTest::keyClick(f.edField, Qt::Key_Return);
    }
};

}  // namespace

TEST_P(NamedColumns, EachColumnIsShownSortedSearchedAndWrittenAsItself) {
    TfTabelas& f = Opened();
    for (int n = 0; n < kShapeCount; ++n) {
        const QString name = ColumnOf(kShapes[n].shape);
        const QString id = QString::number(n + 1);
        SCOPED_TRACE(kShapes[n].label);
        f.btnAbrir->click();  // the rows read again, no condition
        const int column = GridColumn(f, name);
        ASSERT_GE(column, 0) << "no grid column shows " << name.toStdString();
        EXPECT_EQ(f.DBGrid->Model()->headerData(column, Qt::Horizontal).toString(), name);
        ASSERT_TRUE(f.PxoDataSet.Locate("ID", n + 1, 0));
        EXPECT_EQ(f.DBGrid->Model()->index(f.PxoDataSet.RecNo() - 1, column).data().toString(), "alvo");

        // Sorted by its title, ascending: "alvo" comes before every "x".
        f.chkOrdenarColunaSelecionada->click();  // sorting on
        f.DBGrid->horizontalHeader()->sectionClicked(column);
        f.PxoDataSet.First();
        EXPECT_EQ(f.PxoDataSet.FieldByName("ID")->AsString(), id);
        f.chkOrdenarColunaSelecionada->click();

        // Searched as it is, its twin left alone.
        f.btnAbrir->click();
        Search(f, column, "alv");
        EXPECT_EQ(f.lbField->text(), name);
        EXPECT_EQ(f.xWhere, " where " + Written(name) + " containing 'alv'");
        EXPECT_EQ(Ids(f), QStringList{id});
        f.btnAbrir->click();
        Search(f, column, "=ALVO");
        EXPECT_EQ(f.xWhere, " where upper(" + Written(name) + ") = 'ALVO'");
        EXPECT_EQ(Ids(f), QStringList{id});
        EXPECT_EQ(Shown(), QStringList());

        // A value typed into it is written to it, and to no other column.
        f.btnAbrir->click();
        ASSERT_TRUE(f.PxoDataSet.Locate("ID", n + 1, 0));
        f.PxoDataSet.Edit();
        f.PxoDataSet.FieldByName(name)->SetAsString("novo");
        f.DBNavigator->Button(nbPost)->click();
        f.btnCommit->click();
        EXPECT_EQ(Shown(), QStringList{QString::fromUtf8("Confirmar atualizações pendentes?")});
        EXPECT_EQ(Observed("select " + Written(name) + " from " + Written(kTable) + " where ID = " + id), "novo");
        EXPECT_EQ(Observed("select count(*) from " + Written(kTable) + " where " + Written(name) + " = 'novo'"), "1");
    }
    EXPECT_EQ(Shown(), QStringList());
}

TEST_P(NamedColumns, TheColumnsPageListsEachColumnAsItIsNamed) {
    TfTabelas& f = Opened();
    QStringList expected{"ID"};
    for (const auto& s : kShapes) expected << ColumnOf(s.shape);
    f.PageControl->setCurrentWidget(f.tabPropriedades);
    f.PageControlPropriedades->setCurrentWidget(f.tabColumns);
    const QAbstractItemModel& columns = *f.tabColumns->grdColumns->model();
    QStringList listed;
    int nameColumn = -1;
    for (int c = 0; c < columns.columnCount(); ++c)
        if (columns.headerData(c, Qt::Horizontal).toString() == "Nome") nameColumn = c;
    ASSERT_GE(nameColumn, 0);
    for (int r = 0; r < columns.rowCount(); ++r) listed << columns.index(r, nameColumn).data().toString();
    EXPECT_EQ(listed, expected);
}

INSTANTIATE_TEST_SUITE_P(Engines, NamedColumns, ::testing::Values(Engine::Embedded), EngineName);
