// editors/tables/uTabelas.h — the table editor: one user table of the open database, docked into the
// main window's tables tab. Its rows on the page "Dados" are read from the program's connection and
// written by the row-editing engine on a private attachment; its structure is on eight read-only
// property pages; the table itself can be dropped.
#pragma once
#include <QPoint>
#include <QPointer>
#include <QString>
#include <memory>

#include "ArrayColumns.h"
#include "DataSearch.h"
#include "DataSource.h"
#include "EditorRegistry.h"
#include "Prompter.h"
#include "PropertyPages.h"
#include "PxoDataSet.h"
#include "PxoQuery.h"
#include "RowEditingEngine.h"
#include "bsDBNavigator.h"
#include "bzDBGrid.h"
#include "uFormPadrao.h"

class QAction;
class QMimeData;
class QCheckBox;
class QLabel;
class QPushButton;
class QTabWidget;
class QToolBar;
class TbsComboBox;
class TbsEdit;
class TTablePage;
class TfCriaTabela;
class TfRecriaTabela;

class TfTabelas final : public TfFormPadrao, public TObjectEditor, public TPropertyPages {
    Q_OBJECT
public:
    explicit TfTabelas(QWidget* parent = nullptr);
    ~TfTabelas() override;  // pending row writes are rolled back; the question was asked at closing

    // TObjectEditor: the docked editor shows pubMetadado again, as the main window asks: the
    // pending row writes ended after the question, the table picker refilled and its table made
    // the current one.
    TfFormPadrao& Form() override { return *this; }
    void Refresh() override;
    // A row still being typed is posted first (when it cannot be, false with cancellable, else it is
    // given up); then the pending row writes are settled by the question: Yes commits them, No
    // rolls them back, Cancel (only when cancellable) keeps them and answers false.
    bool QueryClose(bool cancellable) override;

    // ---- the described handlers ----
    void cbTabelasChange();
    void cbTabelasExit();
    void chkAbrirTabelaSelecionadaClick();
    void chkOrdenarColunaSelecionadaClick();
    void btnAbrirClick();
    void btnFecharClick();
    void btnCommitClick();
    void btnRollbackClick();
    void btnCriarClick();
    void btnRecriarClick();
    void btnEliminarClick();
    void btnSairClick();
    void PageControlChange();
    void PageControlPropriedadesChange();
    void DBGridCellClick(int column);
    void DBGridColEnter();
    void DBGridTitleClick(int column);
    // A blob cell opens the image viewer, any other the memo editor, on the row the grid stands on.
    void DBGridDblClick();
    // Enter runs the search, then moves on as the box always does.
    void edFieldKeyPress();
    // Only the search box's own drag is taken; dropped on the grid, it runs the search.
    bool DBGridDragOver(const QMimeData& data) const;
    void DBGridDragDrop();
    // White on red for a date, time or date-time cell holding day zero at midnight.
    void DBGridDrawColumnCell(TField* field, TColor& brush, TColor& font);
    void DBNavigatorBeforeAction(TNavigateBtn button);
    void PxoDataSetAfterOpen();
    // The element map of the table's array columns, rebuilt after every open of the data.
    void SetArrayColumns();
    // The expression that addresses the element shown in the grid column `name` ("ARR_2" gives
    // "ARR[2]"); `name` itself for any other column.
    QString GetArrayElementExpression(const QString& name) const;
    void PxoDataSetBeforePost();
    void PxoDataSetPostError(TDataAction& action);

    // The keys of the layout file's sections: the data grid's per table and database, the
    // property grids' per database.
    QString TableKey() const;
    QString AliasKey() const;
    // The search column's SQL expression when the grid shows it as an element of an array column
    // (F_2 searched as F[2]): the open table's element map unless replaced; "" for a column
    // searched by its name.
    DataSearch::TElementExpression ArrayElementExpression;
    // The row-editing engine, whose statement seam tests read.
    TRowEditingEngine& Engine() { return FEngine; }

    // ---- controls and components, named as described ----
    QLabel* StaticText{};
    QToolBar* ToolBar{};
    QAction* btnSair{};
    QAction* btnCriar{};
    QAction* btnRecriar{};
    QAction* btnEliminar{};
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
    QLabel* lblSomenteLeitura{};  // shown over the rows of a table without primary key
    TbzDBGrid* DBGrid{};
    TbsDBNavigator* DBNavigator{};

    // The create-table and recreate-table forms opened from here, docked over this editor.
    QPointer<TfCriaTabela> fCriaTabela;
    QPointer<TfRecriaTabela> fRecriaTabela;

    TPxoDataSet PxoDataSet;
    TDataSource dtsGrid;

    // ---- the described fields ----
    int Indice = 0;
    QString xSelectSQL, xInsertSQL, xModifySQL, xDeleteSQL, xRefreshSQL;
    QString xSelect, xWhere;
    QStringList tsParms;              // the array columns shown as their elements
    ArrayColumns::TArrayMap tsArray;  // their element columns

protected:
    void FormShow() override;
    void FormClose() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildLayout();
    QWidget* buildDataPage();
    void bindEvents();

    // The table-list, caption, picker and attachment steps of showing pubMetadado.
    void ShowTable();
    void LoadTableList();
    void OpenData();
    // The search of the text in edField on the column lbField shows; true when it reopened the rows.
    bool SearchData();
    // The box is offered only when the grid shows more than one column.
    void EnableSearchBox();
    void OpenMemoEditor();
    void OpenImageViewer();
    void RestoreBookmark();
    void SetCaption();
    // The question about the pending row writes: Yes commits them (the private ones, then the
    // shared transaction) and reopens the data on the row last posted, No rolls them back. True
    // when it reopened.
    bool EndPendingWrites();
    // The question itself, with Cancel when cancellable; No rolls the writes back here.
    Prompter::Button AskPendingWrites(bool cancellable);
    // "Abrir" without its question: a new private attachment, the data and the active page.
    void Reopen();
    TTablePage* ActivePage() const;
    bool Connected() const;
    // Docks the form into this editor's host panel, over it; shown as a window of its own when the
    // editor is not docked.
    void DockOver(TfFormPadrao& form);

    TRowEditingEngine FEngine;
    TBookmark prvBook;
    QPoint FDragStart;    // where a press on the search box began
    bool FShown = false;  // the first show runs the editor's own steps; later ones come by Refresh
};
