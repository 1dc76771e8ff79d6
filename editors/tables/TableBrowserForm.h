// editors/tables/TableBrowserForm.h — what the table editor and the system-table browser share: the
// table picker over the page control of the rows and the eight property pages, the rows' grid with
// its search box, and the handlers that move between them. Each form builds the controls and reads
// and writes the rows its own way.
#pragma once
#include <QString>

#include "DataSource.h"
#include "EditorRegistry.h"
#include "PropertyPages.h"
#include "PxoDataSet.h"
#include "TableDataStatements.h"
#include "TableFormFrame.h"
#include "bsDBNavigator.h"
#include "bzDBGrid.h"
#include "uFormPadrao.h"

class QAction;
class QCheckBox;
class QLabel;
class QMimeData;
class QPushButton;
class QTabWidget;
class QToolBar;
class QVBoxLayout;
class TbsComboBox;
class TbsEdit;
class TTablePage;
class TfdmPxo;

class TTableBrowserForm : public TfFormPadrao, public TObjectEditor, public TPropertyPages {
public:
    // TObjectEditor: the docked form shows pubMetadado again, as the main window asks: the rows
    // closed (their pending changes settled after the question), the table picker refilled and its
    // table made the current one.
    TfFormPadrao& Form() override { return *this; }
    void Refresh() override;

    // ---- the described handlers both forms have ----
    void cbTabelasChange();
    void cbTabelasExit();
    void chkAbrirTabelaSelecionadaClick();
    void chkOrdenarColunaSelecionadaClick();
    void PageControlChange();
    void PageControlPropriedadesChange();
    void DBGridCellClick(int column);
    void DBGridColEnter();
    // White on red for a date, time or date-time cell holding day zero at midnight.
    void DBGridDrawColumnCell(TField* field, TColor& brush, TColor& font);
    // Only the search box's own drag is taken; dropped on the grid, it runs the search.
    bool DBGridDragOver(const QMimeData& data) const;
    // What the search box's drag carries.
    static QMimeData* SearchDrag();

    // ---- the described handlers each form has in its own way ----
    virtual void btnAbrirClick() = 0;
    virtual void btnFecharClick() = 0;
    virtual void btnCommitClick() = 0;
    virtual void btnRollbackClick() = 0;
    virtual void btnSairClick() = 0;
    virtual void DBGridTitleClick(int column) = 0;
    virtual void DBGridDblClick() = 0;
    virtual void DBGridDragDrop() = 0;

    // The keys of the layout file's sections: the data grid's per table and database, the
    // property grids' per database.
    QString TableKey() const;
    QString AliasKey() const;

    // ---- controls and components, named as described ----
    QLabel* StaticText{};
    QToolBar* ToolBar{};
    QAction* btnSair{};
    TbsComboBox* cbTabelas{};
    QCheckBox* chkAbrirTabelaSelecionada{};
    QTabWidget* PageControl{};
    QWidget* tabPropriedades{};
    QTabWidget* PageControlPropriedades{};
    QWidget* tabDados{};
    QPushButton* btnAbrir{};
    QPushButton* btnFechar{};
    QPushButton* btnCommit{};
    QPushButton* btnRollback{};
    QLabel* lbField{};
    TbsEdit* edField{};
    QCheckBox* chkOrdenarColunaSelecionada{};
    TbzDBGrid* DBGrid{};
    TbsDBNavigator* DBNavigator{};

    TPxoDataSet PxoDataSet;
    TDataSource dtsGrid;

    // ---- the described fields ----
    int Indice = 0;
    QString xSelectSQL, xInsertSQL, xModifySQL, xDeleteSQL, xRefreshSQL;
    QString xSelect, xWhere;

protected:
    // The form browses the data module's open database.
    TTableBrowserForm(TfdmPxo& dm, QWidget* parent) : TfFormPadrao(parent), FDm(dm) {}

    TfdmPxo& FDm;

    // Only the first show, and the main window's Refresh, show the table anew: the form shown again
    // as its tab comes back keeps its rows.
    void FormShow() override;
    // The table list, caption and picker steps of showing pubMetadado.
    virtual void ShowTable() = 0;
    // Those steps after the table list: the caption, the search box emptied, the picker on
    // pubMetadado without its change signal, the grid focused and its sorting as ticked.
    void ShowPickedTable();
    // The rows of pubMetadado read anew, as the form reads them.
    virtual void OpenRows() = 0;

    // The form named and titled as the kind's editor, with its help topic, size, heading and tool bar.
    TEditorFrame BuildTop(TMetadataKind kind, const QString& heading);
    // The page "Dados" begun: tabDados, its layout and the row of its four buttons.
    QVBoxLayout* BeginDataPage();
    // The dataset on the program's connection, its changes cached, under the grid and the navigator.
    void BindRows();
    // The connections of the controls both forms have, once the controls exist; the search box
    // made draggable onto the grid.
    void BindBrowserEvents();
    // The grid's part of the search box's drag, as the form's event filter sees it: true when taken.
    bool GridDropEvent(QObject* watched, QEvent* event);
    // The rows closed, their sorting, search and search column forgotten.
    void CloseRows();
    // The rows of pubMetadado read on the statements, the grid's layout restored, its first column
    // offered to the search and the grid focused; the form enables its search box after.
    void ReadRows(const TableDataStatements::TDataSetStatements& AStatements);
    void SetCaption();
    TTablePage* ActivePage() const;
    bool Connected() const;
    bool HasRows() const;

private:
    bool FShown = false;
};
