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
#include "Prompter.h"
#include "PxoQuery.h"
#include "RowEditingEngine.h"
#include "TableBrowserForm.h"

class TfCriaTabela;
class TfRecriaTabela;

class TfTabelas final : public TTableBrowserForm {
    Q_OBJECT
public:
    explicit TfTabelas(TfdmPxo& dm, QWidget* parent = nullptr);
    ~TfTabelas() override;  // pending row writes are rolled back; the question was asked at closing

    // TObjectEditor: a row still being typed is posted first (when it cannot be, false with cancellable, else it is
    // given up); then the pending row writes are settled by the question: Yes commits them, No
    // rolls them back, Cancel (only when cancellable) keeps them and answers false.
    bool QueryClose(bool cancellable) override;
    // TObjectEditor: the picker lists the tables the tree lists, the table picked staying picked.
    void KindReloaded() override;

    // ---- the described handlers ----
    void btnAbrirClick() override;
    void btnFecharClick() override;
    void btnCommitClick() override;
    void btnRollbackClick() override;
    void btnCriarClick();
    void btnRecriarClick();
    void btnEliminarClick();
    void btnSairClick() override;
    void DBGridTitleClick(int column) override;
    // A blob cell opens the image viewer, any other the memo editor, on the row the grid stands on.
    void DBGridDblClick() override;
    // Enter runs the search, then moves on as the box always does.
    void edFieldKeyPress();
    void DBGridDragDrop() override;
    void DBNavigatorBeforeAction(TNavigateBtn button);
    void PxoDataSetAfterOpen();
    // The element map of the table's array columns, rebuilt after every open of the data.
    void SetArrayColumns();
    // The expression that addresses the element shown in the grid column `name` ("ARR_2" gives
    // "ARR[2]"); `name` itself for any other column.
    QString GetArrayElementExpression(const QString& name) const;
    void PxoDataSetBeforePost();
    void PxoDataSetPostError(TDataAction& action);

    // The search column's SQL expression when the grid shows it as an element of an array column
    // (F_2 searched as F[2]): the open table's element map unless replaced; "" for a column
    // searched by its name.
    DataSearch::TElementExpression ArrayElementExpression;
    // The row-editing engine, whose statement seam tests read.
    TRowEditingEngine& Engine() { return FEngine; }

    // ---- controls and components, named as described ----
    QAction* btnCriar{};
    QAction* btnRecriar{};
    QAction* btnEliminar{};
    QLabel* lblSomenteLeitura{};  // shown over the rows of a table without primary key

    // The create-table and recreate-table forms opened from here, docked over this editor.
    QPointer<TfCriaTabela> fCriaTabela;
    QPointer<TfRecriaTabela> fRecriaTabela;

    // ---- the described fields ----
    QStringList tsParms;              // the array columns shown as their elements
    ArrayColumns::TArrayMap tsArray;  // their element columns

protected:
    void FormClose() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildLayout();
    QWidget* buildDataPage();
    void bindEvents();

    // The table-list, caption, picker and attachment steps of showing pubMetadado.
    void ShowTable() override;
    void OpenRows() override { OpenData(); }
    void LoadTableList();
    void OpenData();
    // The search of the text in edField on the column lbField shows; true when it reopened the rows.
    bool SearchData();
    // The box is offered only when the grid shows more than one column.
    void EnableSearchBox();
    void OpenMemoEditor();
    void OpenImageViewer();
    void RestoreBookmark();
    // The question about the pending row writes: Yes commits them (the private ones, then the
    // shared transaction) and reopens the data on the row last posted, No rolls them back. True
    // when it reopened.
    bool EndPendingWrites();
    // The question itself, with Cancel when cancellable; No rolls the writes back here.
    Prompter::Button AskPendingWrites(bool cancellable);
    // "Abrir" without its question: a new private attachment, the data and the active page.
    void Reopen();
    // Docks the form into this editor's host panel, over it; shown as a window of its own when the
    // editor is not docked.
    void DockOver(TfFormPadrao& form);

    TRowEditingEngine FEngine;
    TBookmark prvBook;
};
