// editors/tables/pages/TablePage.h — what the table editor's property pages share: the table they
// show, read again from the catalog each time they are loaded, and their grids, whose column layouts
// are kept per registered database in the editor's layout file.
#pragma once
#include <QList>
#include <QPair>
#include <QString>
#include <QWidget>

class QVBoxLayout;
class TDataSet;
class TbzDBGrid;
class TfFormPadrao;
class TfdmPxo;

class TTablePage : public QWidget {
    Q_OBJECT
public:
    // The page reads the data module's open database; the form keeps its grids' layouts.
    TTablePage(TfdmPxo& dm, TfFormPadrao& form, const QString& name, QWidget* parent = nullptr);

    // Reads the page for the table from the catalog; what was filled before an error stays.
    virtual void Load(const QString& table) = 0;
    // What "Fechar" closes of the page; most pages keep their rows.
    virtual void Close() {}
    // The page's grids, whose layouts the editor saves as it leaves a table.
    const QList<TbzDBGrid*>& Grids() const { return FGrids; }
    void SaveLayouts();

    // "#" + the registered database's alias: the layouts of the property grids are kept per
    // database for all its tables.
    static QString AliasKey(const TfdmPxo& dm);
    // The plain statements, with the catalog's numbers, for a server of version 1000000.
    bool PlainStatements() const;

protected:
    // A grid of the page: zebra rows, row height 17, no sorting, read-only; its layout is saved
    // whenever the user resizes, hides or shows its columns.
    TbzDBGrid* NewGrid(const QString& name);
    void LoadLayout(TbzDBGrid& grid);
    // Lays the page out as a vertical splitter: upper above, and below a pane under a white title bar
    // ("Colunas", "DDL"); the pane's layout, for what it shows.
    QVBoxLayout* SplitUnder(QWidget* upper, const QString& title);
    // Gives the dataset's fields their titles, in the grid's order; the grid takes them at once.
    static void SetTitles(TDataSet& dataSet, const QList<QPair<QString, QString>>& titles);

    TfdmPxo& FDm;
    TfFormPadrao& FForm;
    QString FTable;

private:
    QList<TbzDBGrid*> FGrids;
};
