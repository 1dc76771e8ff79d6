// tests/main/console/ConsoleFixture.h — what a console test stands on: the main window of the window
// tests, with the embedded database "Vendas" holding a few tables and a view, opened and its console
// tab shown; and the console's controls.
#pragma once
#include <Qsci/qsciscintilla.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

#include "DataSetModel.h"
#include "MainWindowFixture.h"
#include "bzDBGrid.h"
#include "uConsole.h"
#include "uConsoleHistory.h"

class ConsoleTest : public MainWindowTest {
protected:
    // CUSTOMER with a column whose name holds "order", a table whose name needs quotes, an empty
    // table T, a table with blobs and a view.
    static QStringList Schema() {
        return {
            "create table CUSTOMER (ID integer not null primary key, NAME varchar(30), BORDER_COLOR varchar(10))",
            "create table \"order items\" (ID integer, QTY integer)",
            "create table T (X integer)",
            "create table DOCS (ID integer, BODY blob sub_type 0, NOTE blob sub_type text)",
            "create view V_CUSTOMER as select ID, NAME from CUSTOMER where ID > 0",
        };
    }
    static QStringList Rows() {
        return {
            "insert into CUSTOMER values (1, 'Zélia', 'blue')",
            "insert into CUSTOMER values (2, 'Abel', 'red')",
            "insert into \"order items\" values (1, 5)",
            "insert into DOCS values (1, 'abc', 'texto')",
        };
    }

    // Starts the window on the database and shows the console's tab.
    void OpenConsole() {
        RegisterEmbedded("Vendas", "vendas.fdb");
        ExecElsewhere(Schema());
        ExecElsewhere(Rows());
        Start();
        DoubleClick("Vendas");
        ASSERT_TRUE(FDm.PxoDatabase.Connected());
        ShowConsole();
    }
    void ShowConsole() { Show("SQLInterativa"); }

    TConsole& Console() { return Window().Console(); }
    TConsoleHistory& History() { return Console().History(); }
    QString Status(int panel) { return Console().SqlStatusBar->Panels()[panel].Text(); }
    TPxoQuery& Query() { return FDm.PxoQuery; }
    QString QueryText() { return Query().SQL().Text().trimmed(); }

    void RunQuery(const QString& sql) {
        Choose(Window(), "PageControlSQL", "TabSheetConsulta");
        Type(Window(), "SynEditSQL", sql);
        Click(Window(), "btnExecutar");
    }
    void RunScript(const QString& sql) {
        Choose(Window(), "PageControlSQL", "TabSheetRoteiro");
        Type(Window(), "SynEditDDL", sql);
        Click(Window(), "btnExecutar");
    }
    // The first column of every row of the query, read through the grid's model.
    QStringList Column(int column = 0) {
        QStringList texts;
        DataSetModel* model = Console().SqlDBGrid->Model();
        while (model->canFetchMore({})) model->fetchMore({});
        for (int row = 0; row < model->rowCount(); ++row) texts << model->index(row, column).data().toString();
        return texts;
    }
};
