// main/console/ConsoleQueryPage.h — the console's sheet "Consulta (sql)": the query editor and its
// options, running the query into the result grid with its plan and record count, and the table and
// view pickers of the toolbar that write a query for the object picked.
#pragma once
#include <QString>
#include <QWidget>

class QTabWidget;
class TConsole;
class TfdmPxo;

class TConsoleQueryPage final : public QWidget {
    Q_OBJECT
public:
    // Builds the sheet into the console's editor pages, its controls the console's SynEditSQL,
    // chkSelectCompleto, chkExibirQuantidadeRegistros and chkExbirPlano; the console outlives it.
    TConsoleQueryPage(TConsole& console, TfdmPxo& dm, QTabWidget& pages);
    // Stops watching the pickers, which are the console's.
    ~TConsoleQueryPage() override;
    // The pickers, built on the console's toolbar after the sheet, to their handlers.
    void BindPickers();

    // TConsole::ExecutaConsulta.
    void ExecutaConsulta();
    // The editor emptied by "Editar Roteiros": a later option click picks no object again.
    void Empty();
    void chkExibirQuantidadeRegistrosClick();

protected:
    // The pickers' keys and focus.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void bindEvents();
    void cbTabelasKeyPress(bool enter);
    void cbVisoesKeyPress(bool enter);
    void chkSelectCompletoClick();
    void chkExbirPlanoClick();
    // " Registros: " and the rows of the result, read to its end; for a statement without a
    // result, the rows it changed.
    void ContaRegistros();

    TConsole& FConsole;
    TfdmPxo& FDm;
    QString FCurrentControl;  // the picker used last: "tabelas", "visões"; "editar" after emptying
};
