// The SQL console for quarvel-shots: a query's result with its count, its plan, a script that ran,
// the query history and the export dialog, on the database the main window opens at its start.
#include <Qsci/qsciscintilla.h>

#include <QCheckBox>
#include <QTabWidget>
#include <QToolButton>

#include "ShotRegistry.h"
#include "ThemeRules.h"
#include "bzDBGrid.h"
#include "uConsole.h"
#include "uConsoleHistory.h"
#include "uMain.h"

namespace {

// Six clients are inserted, and client 3 has a null LIMITE. The Result query's "LIMITE is not
// null" therefore lists 5 rows. CLIENTES_SP keeps the two São Paulo clients, ids 1 and 4, which
// the History shot counts.
const char* const kSchema = R"SQL(create table CLIENTES (
  ID integer not null primary key,
  NOME varchar(40) not null,
  CIDADE varchar(30),
  LIMITE numeric(12,2),
  DESDE date);
commit;
insert into CLIENTES values (1, 'Ana Beatriz Souza', 'São Paulo', 15000.00, '2019-03-12');
insert into CLIENTES values (2, 'Bruno Carvalho', 'Campinas', 3200.50, '2020-07-01');
insert into CLIENTES values (3, 'Carla Mendes', 'Santos', null, '2021-11-23');
insert into CLIENTES values (4, 'Daniel Rocha', 'São Paulo', 870.00, '2018-01-30');
insert into CLIENTES values (5, 'Elisa Fernandes', 'Sorocaba', 22500.75, '2022-05-17');
insert into CLIENTES values (6, 'Fábio Lima', 'Jundiaí', 1250.00, '2017-09-08');
create view CLIENTES_SP as select ID, NOME from CLIENTES where CIDADE = 'São Paulo';)SQL";

// "set term ^" lets the procedure body keep its own semicolons, and the terminator is restored
// before commit. The executed procedure raises each LIMITE by 10%, so 15000.00 becomes 16500.00,
// while a null LIMITE stays null.
const char* const kProcedure = R"SQL(set term ^ ;
create procedure REAJUSTA_LIMITE (PERCENTUAL numeric(5,2))
as
begin
  update CLIENTES set LIMITE = LIMITE * (1 + :PERCENTUAL / 100);
end^
set term ; ^
commit;
execute procedure REAJUSTA_LIMITE(10);)SQL";

// The console's tab shown on the opened database, with the sample table made by a script.
TConsole& ShowConsole(QWidget& window) {
    // The static_cast relies on MainWindow building a TfMain.
    auto& main = static_cast<TfMain&>(window);
    TConsole& console = main.Console();
    // The tabs are found by object name; a name that does not match gives null here.
    main.findChild<QTabWidget*>("PageControl")->setCurrentWidget(main.findChild<QWidget*>("tabSQLInterativa"));
    console.PageControlSQL->setCurrentWidget(console.TabSheetRoteiro);
    console.SynEditDDL->setText(kSchema);
    // The schema script runs each time ShowConsole is called, and each state function calls it
    // once.
    console.ExecutaRoteiro();
    console.TabActivated();  // the pickers see the new table and view
    return console;
}

void RunQuery(TConsole& console, const QString& sql) {
    // The query tab is made current before the text is set and run, matching the way a user
    // reaches it.
    console.PageControlSQL->setCurrentWidget(console.TabSheetConsulta);
    console.SynEditSQL->setText(sql);
    console.ExecutaConsulta();
}

void Result(QWidget& window) {
    TConsole& console = ShowConsole(window);
    console.chkExibirQuantidadeRegistros->setChecked(true);
    RunQuery(console, "select ID, NOME, CIDADE, LIMITE, DESDE\r\nfrom CLIENTES\r\nwhere LIMITE is not null");
    // Column 1 is NOME. It is widened after the query, since the grid's columns come from the
    // result.
    console.SqlDBGrid->SetColumnWidth(1, 170);
}

void Plan(QWidget& window) {
    TConsole& console = ShowConsole(window);
    RunQuery(console, "select C.NOME, C.CIDADE\r\nfrom CLIENTES C\r\nwhere C.ID between 2 and 5\r\norder by C.CIDADE");
    // The plan page is selected after the query has run, so it shows that query's plan.
    console.PageControlGrid->setCurrentWidget(console.TabPlano);
}

void Script(QWidget& window) {
    TConsole& console = ShowConsole(window);
    console.SynEditDDL->setText(kProcedure);
    // The metadata refresh is checked before the script runs, so it applies to the created
    // procedure.
    console.chkAtualizarMetadados->setChecked(true);
    console.ExecutaRoteiro();
}

void History(QWidget& window) {
    TConsole& console = ShowConsole(window);
    RunQuery(console, "select * from CLIENTES");
    RunQuery(console, "select NOME, LIMITE\r\nfrom CLIENTES\r\norder by LIMITE desc");
    RunQuery(console, "select count(*) from CLIENTES_SP");
    // Three queries are run so the history page lists more than one entry.
    console.PageControlGrid->setCurrentWidget(console.TabHistorico);
}

void Export(QWidget& window) {
    TConsole& console = ShowConsole(window);
    RunQuery(console, "select * from CLIENTES");
    // The query runs first so the export dialog opens with a result to export.
    console.btnExportarDados->click();
}

}  // namespace

void AddConsoleShots(std::vector<TShot>& shots) {
    // Each theme is captured by value as a pointer to a string literal, which outlives the
    // lambdas.
    const auto add = [&](const char* name, const char* theme, void (*state)(QWidget&)) {
        shots.push_back({name, [theme] { return MainWindow(theme, true); }, state});
    };
    add("fMain-console-resultado", "default", Result);
    add("fMain-console-plano", "default", Plan);
    add("fMain-console-roteiro", "default", Script);
    add("fMain-console-historico", "default", History);
    // Every theme other than "default" gets the Result state under a name made from its key. The
    // default theme's result is already covered by fMain-console-resultado.
    for (const QString& theme : ThemeKeys())
        if (theme != "default")
            shots.push_back({"fMain-console-" + theme, [theme] { return MainWindow(theme, true); }, Result});
    add("fExportaDados", "default", Export);
}
