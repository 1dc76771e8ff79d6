// The view editor's own parts: the select built from a table of the list, the create from the typed
// select, testing it or the selected view in the data page with title sorting, cancelling, and the
// privilege button; what every kind shares is tested on the template.
#include <gtest/gtest.h>

#include <Qsci/qsciscintilla.h>

#include <QAction>
#include <QHeaderView>
#include <QLabel>
#include <QMimeData>
#include <QTest>

#include "ObjectEditorFixture.h"
#include "bsComboBox.h"
#include "bsStatusBar.h"
#include "uFieldProperties.h"
#include "uVisoes.h"

namespace {

class Visoes : public ObjectEditorFixture {
protected:
    TfVisoes& OpenViews(const QString& object = {}) {
        return static_cast<TfVisoes&>(Open([](TfdmPxo& dm) { return new TfVisoes(dm); }, object));
    }
    TfVisoes& Views() { return static_cast<TfVisoes&>(Editor()); }
    // Drops the table box's drag on the SQL editor, as the mouse does.
    void DropTable(const QString& table) {
        std::unique_ptr<QMimeData> data(TfVisoes::TableDrag(table));
        QWidget* target = Views().MemoSQL->viewport();
        QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &enter);
        ASSERT_TRUE(enter.isAccepted());
        QDropEvent drop(QPointF(5, 5), Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &drop);
    }
    // The first column of the data page's rows, read without moving its cursor.
    QStringList Data() {
        TPxoQuery& data = Views().PxoQueryVisao;
        QStringList values;
        if (!data.Active()) return values;
        while (data.ViewCanFetchMore()) data.ViewFetchMore(100);
        for (int row = 0; row < data.ViewRowCount(); ++row) {
            data.SetViewRow(row);
            values << data.Fields()[0]->AsString().trimmed();
        }
        data.SetViewRow(-1);
        return values;
    }
    void ClickDataTitle(int column) { emit Views().DBGridVisao->horizontalHeader()->sectionClicked(column); }
    void AddOrders() {
        ExecElsewhere({"insert into PEDIDOS (ORDER_ID, TOTAL, OBS) values (1, 10, 'order one')",
                       "insert into PEDIDOS (ORDER_ID, TOTAL) values (2, 30)",
                       "insert into PEDIDOS (ORDER_ID, TOTAL) values (3, 20)"});
        FDm.RenewIdleTransaction();
    }
    QString PedidosSelect() { return "select " + GetSelectFieldList(FDm, "PEDIDOS") + "\r\nfrom \r\n PEDIDOS"; }
};

}  // namespace

TEST_F(Visoes, TextsAndControls) {
    TfVisoes& editor = OpenViews("V_PEDIDOS");
    EXPECT_EQ(editor.objectName(), "fVisoes");
    EXPECT_EQ(editor.windowTitle(), QString::fromUtf8("Visões"));
    EXPECT_EQ(editor.HelpContext, 41);
    EXPECT_EQ(Find<QLabel>(editor, "StaticText")->text(), QString::fromUtf8("  Administrar Visões"));
    EXPECT_EQ(Find<QAction>(editor, "btnCriar")->toolTip(), QString::fromUtf8("Criar Visão"));
    EXPECT_EQ(editor.btnExecutar->toolTip(), QString::fromUtf8("Testar/Executar Visão"));
    EXPECT_EQ(editor.btnGrants->toolTip(), QString::fromUtf8("Conceder Privilégios"));
    EXPECT_TRUE(editor.btnGrants->isVisible());
    EXPECT_TRUE(editor.btnGrants->isEnabled());  // browsing
    EXPECT_EQ(editor.PageControl->tabText(2), "Dados");
    EXPECT_FALSE(editor.DBGridVisao->ShowBoolean());

    // The detail: name and owner as read; the select editor is not filled from it.
    EXPECT_EQ(Name(), "V_PEDIDOS");
    EXPECT_EQ(editor.edDono->text().trimmed(), "SYSDBA");
    EXPECT_TRUE(editor.edDono->isReadOnly());
    EXPECT_TRUE(editor.MemoSQL->text().isEmpty());

    // The table box lists the user tables, not the views, and is enabled only while creating.
    EXPECT_GE(editor.edTabela->findText("PEDIDOS"), 0);
    EXPECT_LT(editor.edTabela->findText("V_PEDIDOS"), 0);
    EXPECT_EQ(editor.edTabela->currentText(), editor.edTabela->itemText(0));
    EXPECT_FALSE(Enabled("edTabela"));
    EXPECT_FALSE(Enabled("MemoSQL"));
    // A list refresh leaves the name box as it was.
    editor.RecuperaDados();
    EXPECT_FALSE(Enabled("edNome"));
    Click(editor, "btnCriar");
    EXPECT_TRUE(Enabled("edTabela"));
    EXPECT_TRUE(Enabled("MemoSQL"));
    EXPECT_FALSE(Enabled("btnGrants"));
}

// A table dropped on the editor, or Enter in the box, gives its select; the view made of it exists
// with that select as its source, and the editor goes back to browsing the new view.
TEST_F(Visoes, CreatesAViewFromATableDroppedOnTheEditor) {
    TfVisoes& editor = OpenViews();
    Click(editor, "btnCriar");
    editor.MemoSQL->setText("typed before");
    editor.edTabela->setCurrentText("PEDIDOS");
    DropTable("PEDIDOS");
    EXPECT_EQ(editor.MemoSQL->text(), PedidosSelect());

    // Enter in the box does the same, the name read as a statement reads it (pedidos is PEDIDOS); a
    // name that is none of the list's tables ("pedidos", its twin in small letters) is refused, the
    // editor's text kept.
    editor.MemoSQL->setText("typed before");
    QTest::keyClick(editor.edTabela, Qt::Key_Return);
    EXPECT_EQ(editor.MemoSQL->text(), PedidosSelect());
    editor.MemoSQL->setText("typed before");
    editor.edTabela->setCurrentText("pedidos");
    QTest::keyClick(editor.edTabela, Qt::Key_Return);
    EXPECT_EQ(editor.MemoSQL->text(), PedidosSelect());
    editor.edTabela->setCurrentText("\"pedidos\"");
    QTest::keyClick(editor.edTabela, Qt::Key_Return);
    ExpectShownOnce(Prompter::Custom, QString::fromUtf8("Tabela \"pedidos\" não encontrada!"));
    EXPECT_EQ(editor.MemoSQL->text(), PedidosSelect());

    Type(editor, "edNome", "v");
    Click(editor, "btnConfirmar");
    EXPECT_TRUE(Shown().isEmpty());
    EXPECT_EQ(editor.Status(), QString::fromUtf8(" Visão V criada!"));
    EXPECT_EQ(Current(), "V");
    EXPECT_EQ(Name(), "V");
    EXPECT_EQ(editor.edDono->text().trimmed(), "SYSDBA");
    EXPECT_TRUE(editor.MemoSQL->text().isEmpty());
    EXPECT_FALSE(Enabled("MemoSQL"));
    EXPECT_FALSE(Enabled("edTabela"));
    EXPECT_EQ(FMain.reloaded, QList<TMetadataKind>{TMetadataKind::Visoes});
    EXPECT_EQ(Observed("select trim(rdb$view_source) from rdb$relations where rdb$relation_name = 'V'"),
              PedidosSelect().trimmed());
    EXPECT_EQ(Observed("select count(*) from rdb$relation_fields where rdb$relation_name = 'V'"), "4");
}

// A select the server refuses: its error, the typed select and the create mode kept.
TEST_F(Visoes, ARefusedSelectKeepsWhatWasTyped) {
    TfVisoes& editor = OpenViews();
    Click(editor, "btnCriar");
    Type(editor, "edNome", "V_ERRADA");
    editor.MemoSQL->setText("select NADA from PEDIDOS");
    Click(editor, "btnConfirmar");
    ExpectShownOnce(Prompter::Error, "NADA");
    EXPECT_EQ(editor.Status(), QString::fromUtf8(" Instrução rejeitada!"));
    EXPECT_EQ(editor.operacao, TOperacao::Create);
    EXPECT_EQ(editor.MemoSQL->text(), "select NADA from PEDIDOS");
    EXPECT_TRUE(Enabled("MemoSQL"));
    EXPECT_EQ(Observed("select count(*) from rdb$relations where rdb$relation_name = 'V_ERRADA'"), "0");
}

// Testar/Executar runs the selected view, or the select being written, into the data page; a title
// sorts the whole select, so a column named ORDER_ID or a literal holding "order" never cuts it.
TEST_F(Visoes, TestsAndSortsTheViewOrTheSelectBeingWritten) {
    AddOrders();
    TfVisoes& editor = OpenViews("V_PEDIDOS");
    Click(editor, "btnExecutar");
    EXPECT_EQ(editor.PageControl->currentWidget(), editor.tabDados);
    EXPECT_EQ(editor.PxoQueryVisao.SQL().Text().trimmed(), "select * from V_PEDIDOS");
    EXPECT_EQ(Data(), QStringList({"1", "2", "3"}));
    ClickDataTitle(1);  // TOTAL, ascending then descending
    EXPECT_EQ(Data(), QStringList({"1", "3", "2"}));
    ClickDataTitle(1);
    EXPECT_EQ(Data(), QStringList({"2", "3", "1"}));
    EXPECT_TRUE(Shown().isEmpty());

    Click(editor, "btnCriar");
    EXPECT_EQ(editor.PageControl->currentIndex(), 0);
    editor.MemoSQL->setText(
        "select ORDER_ID, TOTAL, OBS from PEDIDOS where OBS is null or OBS <> 'order'\r\n"
        "order by ORDER_ID desc");
    Click(editor, "btnExecutar");
    EXPECT_EQ(Data(), QStringList({"3", "2", "1"}));
    ClickDataTitle(1);
    EXPECT_EQ(Data(), QStringList({"1", "3", "2"}));
    EXPECT_TRUE(Shown().isEmpty());

    // A select the server refuses: its error, the data closed.
    editor.MemoSQL->setText("select NADA from PEDIDOS");
    Click(editor, "btnExecutar");
    ExpectShownOnce(Prompter::Error, "NADA");
    EXPECT_FALSE(editor.PxoQueryVisao.Active());

    // Cancelled: the data closed, the list shown, the table box off.
    Click(editor, "btnExecutar");
    Shown();
    editor.MemoSQL->setText("select ORDER_ID from PEDIDOS");
    Click(editor, "btnExecutar");
    Click(editor, "btnCancelar");
    EXPECT_FALSE(editor.PxoQueryVisao.Active());
    EXPECT_EQ(editor.PageControl->currentIndex(), 0);
    EXPECT_FALSE(Enabled("edTabela"));

    // An empty data page's title only clears the sort arrows.
    ClickDataTitle(0);
    EXPECT_TRUE(Shown().isEmpty());
}

// "Testar/Executar" and its title sorting select the view by its stored name, written by the
// identifier rule, whatever its letter case or characters: a twin in capitals is another view.
TEST_F(Visoes, TestsAViewOfAnyName) {
    AddOrders();
    ExecElsewhere({"create view \"v_low\" (X) as select ORDER_ID from PEDIDOS",
                   "create view V_LOW (X) as select ORDER_ID * 10 from PEDIDOS",
                   QString::fromUtf8("create view \"Minha Visão\" (X) as select ORDER_ID + 100 from PEDIDOS")});
    FDm.RenewIdleTransaction();
    const struct {
        QString view;
        QString select;
        QStringList rows;
    } cases[] = {
        {"v_low", "select * from \"v_low\"", {"1", "2", "3"}},
        {"V_LOW", "select * from V_LOW", {"10", "20", "30"}},
        {QString::fromUtf8("Minha Visão"), QString::fromUtf8("select * from \"Minha Visão\""), {"101", "102", "103"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.view.toStdString());
        TfVisoes& editor = OpenViews(c.view);
        Click(editor, "btnExecutar");
        EXPECT_TRUE(Shown().isEmpty());
        EXPECT_EQ(editor.PxoQueryVisao.SQL().Text().trimmed(), c.select);
        EXPECT_EQ(Data(), c.rows);
        ClickDataTitle(0);
        ClickDataTitle(0);
        EXPECT_TRUE(Shown().isEmpty());
        EXPECT_EQ(Data(), QStringList({c.rows[2], c.rows[1], c.rows[0]}));
    }
}

// A view of a million rows shows its first rows at once: the data page fetches only what it shows.
TEST_F(Visoes, AMillionRowViewIsReadLazily) {
    ExecElsewhere(
        {"create view V_MILHAO (I) as with d (i) as (select 0 from rdb$database union all select 1 from "
         "rdb$database union all select 2 from rdb$database union all select 3 from rdb$database union "
         "all select 4 from rdb$database union all select 5 from rdb$database union all select 6 from "
         "rdb$database union all select 7 from rdb$database union all select 8 from rdb$database union "
         "all select 9 from rdb$database) select a.i + 10 * b.i + 100 * c.i + 1000 * e.i + 10000 * f.i + "
         "100000 * g.i from d a, d b, d c, d e, d f, d g"});
    FDm.RenewIdleTransaction();
    TfVisoes& editor = OpenViews("V_MILHAO");
    Click(editor, "btnExecutar");
    EXPECT_TRUE(editor.PxoQueryVisao.Active());
    EXPECT_TRUE(editor.PxoQueryVisao.ViewCanFetchMore());
    EXPECT_LT(editor.PxoQueryVisao.ViewRowCount(), 10000);
    EXPECT_GT(editor.DBGridVisao->model()->rowCount(), 0);
}

TEST_F(Visoes, PrivilegesNeedAView) {
    TfVisoes& editor = OpenViews();
    Click(editor, "btnCriar");
    editor.btnGrantsClick();
    ExpectShownOnce(Prompter::Custom, QString::fromUtf8("Não há visão selecionada!"));
}
