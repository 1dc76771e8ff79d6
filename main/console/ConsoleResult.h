// main/console/ConsoleResult.h — the lower half of the console: the result grid with its navigator,
// the history and plan sheets, the grid's layout kept per query, sorting by a column title, and
// exporting the result.
#pragma once
#include <QList>
#include <QString>
#include <QWidget>

class QToolButton;
class TConsole;
struct TExportacao;
class TfdmPxo;

class TConsoleResult final : public QWidget {
    Q_OBJECT
public:
    // Builds the result under parent, its controls the console's SqlDBNavigator, PageControlGrid,
    // TabResultado, TabHistorico, TabPlano, SqlDBGrid and MemoPlan; the console's query editor is
    // built first and the console outlives it.
    TConsoleResult(TConsole& console, TfdmPxo& dm, QWidget* parent);

    // TConsole::SqlDBGridTitleClick and btnExportarDadosClick.
    void SqlDBGridTitleClick(int column);
    void btnExportarDadosClick();
    // The grid's layout stored for the query shown.
    void CarregaLayoutGrade();

protected:
    // Mouse moves over the grid.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildNavigator();
    void bindEvents();
    void UpdateNavigator();
    void SqlDBGridMouseMove();
    void ExportaDados(const TExportacao& escolha);
    // Closes the result and opens it on the text, the grid's updates suspended meanwhile; false,
    // the result closed, when that fails.
    bool Reabre(const QString& text, QString& error);

    TConsole& FConsole;
    TfdmPxo& FDm;
    QList<QToolButton*> FNavigator;
    bool FTextChanged = false;    // the query's text changed, until a title click re-runs it
    bool FLayoutChanged = false;  // columns resized since the grid's layout was saved or loaded
};
