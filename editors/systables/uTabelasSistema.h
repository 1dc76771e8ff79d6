// editors/systables/uTabelasSistema.h — the system-table browser: one of the server's own tables of the
// open database, docked into the main window's system tables tab. Its rows on the page "Dados" are
// read on the program's connection; a new or deleted row waits in the dataset's cache until the user
// confirms, and is sent only to a table whose rows its key finds one by one. Its structure is on
// the table editor's eight property pages.
#pragma once
#include <QPoint>
#include <QString>
#include <functional>
#include <optional>

#include "DataSource.h"
#include "EditorRegistry.h"
#include "Prompter.h"
#include "PropertyPages.h"
#include "PxoDataSet.h"
#include "PxoQuery.h"
#include "TableDataStatements.h"
#include "bsDBNavigator.h"
#include "bzDBGrid.h"
#include "uFieldProperties.h"
#include "uFormPadrao.h"

class QAction;
class QCheckBox;
class QLabel;
class QPushButton;
class QTabWidget;
class QToolBar;
class TbsComboBox;
class TbsEdit;
class TTablePage;

class TfTabelasSistema final : public TfFormPadrao, public TObjectEditor, public TPropertyPages {
    Q_OBJECT
public:
    explicit TfTabelasSistema(QWidget* parent = nullptr);
    ~TfTabelasSistema() override;

    // TObjectEditor: the docked browser shows pubMetadado again, as the main window asks: the
    // pending row changes settled after the question, the table picker refilled and its table made
    // the current one.
    TfFormPadrao& Form() override { return *this; }
    void Refresh() override;
    // A row still being typed is posted first (when it cannot be, false with cancellable, else it
    // is given up); then the question about the cached changes: Yes sends them, No drops them,
    // Cancel (only when cancellable) keeps them and answers false.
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
    void btnSairClick();
    void PageControlChange();
    void PageControlPropriedadesChange();
    void edFieldKeyPress();  // Enter: the search
    // A left press on the search box, which starts dragging the box once the mouse passes the
    // system's drag distance: dropped on the grid, it runs the search.
    void edFieldMouseDown(const QPoint& position);
    bool DBGridDragOver(const QObject* source) const;  // only the search box is taken
    void DBGridDragDrop();
    void DBGridCellClick(int column);
    void DBGridColEnter();
    void DBGridDblClick();
    void DBGridTitleClick(int column);
    // White on red for a date, time or date-time cell holding day zero at midnight.
    void DBGridDrawColumnCell(TField* field, TColor& brush, TColor& font);
    // Insert starts a new row, Ctrl+Delete deletes the current one after a question, Enter posts the
    // row being inserted; true when the key was one of them.
    bool DBGridKeyPress(int key, Qt::KeyboardModifiers modifiers);
    void DBNavigatorBeforeAction(TNavigateBtn button);
    void PxoDataSetAfterOpen();
    void PxoDataSetBeforePost();
    void PxoDataSetPostError(TDataAction& action);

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
    void FormShow() override;
    void FormClose() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildLayout();
    QWidget* buildDataPage();
    void bindEvents();

    // The table-list, caption and picker steps of showing pubMetadado.
    void ShowTable();
    void CarregaTabelas();
    void SetCaption();
    void AbreDados();
    void MontaSQLDados();
    void MontaColunasArray();
    // Runs the search text on the column lbField names: its condition joins the others, and the
    // rows are read again; when that fails, the previous statement is read again and kept.
    void Pesquisa();
    QString ConverteColunaArray(const QString& name) const;
    // The select given to the dataset, which is opened on it.
    void OpenSelect(const QString& select);
    void VoltaRegistro();
    void ExibeMemo();
    // The question about the cached changes, with Cancel when cancellable. Yes sends them and
    // commits (to a table without a key condition nothing is sent: they are dropped, with a
    // message); No drops them when dropOnNo, else keeps them cached.
    Prompter::Button AskPendingChanges(bool cancellable, bool dropOnNo);
    void SendPendingChanges();
    TTablePage* ActivePage() const;
    bool Connected() const;
    bool HasRows();

    QList<TSelectColumn> FColumns;  // the system columns of the table open
    TableDataStatements::TDataSetStatements FStatements;
    QList<QPair<QString, QString>> FElements;  // the array elements' aliases and references
    TBookmark prvBook;
    std::optional<QPoint> FDragStart;  // where the left button went down on the search box
    bool FShown = false;               // the first show runs the browser's own steps; later ones come by Refresh
};
