/*
 * Builds and wires the part of a table form that the table editor and the system-table browser
 * share. A derived form lays itself out through BuildTop and BeginDataPage, then BindRows puts the
 * dataset under the grid and BindBrowserEvents connects the controls. Choosing a table runs
 * cbTabelasChange: it saves the old table's grid and page layouts, takes pubMetadado from the
 * picker, opens the rows when the open box is ticked, and reloads the visible property page. Rows
 * are read through ReadRows and dropped through CloseRows, while the form's own virtuals
 * (OpenRows, ShowTable and the buttons) decide when.
 */
#include "TableBrowserForm.h"

#include <QAction>
#include <QCheckBox>
#include <QDropEvent>
#include <QLabel>
#include <QMimeData>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QVBoxLayout>

#include "DDLPage.h"
#include "DataPage.h"
#include "DataSetModel.h"
#include "DragSource.h"
#include "FormBuilder.h"
#include "ObjectKinds.h"
#include "TablePage.h"
#include "bsComboBox.h"
#include "bsEdit.h"
#include "udmPxo.h"

// Takes the name, caption and help topic from the kind's row. It then copies the heading label,
// tool bar and exit action out of the frame so the handlers can reach them as members, and returns
// the frame for the form to add its own panels.
TEditorFrame TTableBrowserForm::BuildTop(TMetadataKind kind, const QString& heading) {
    const TObjectKind& row = ObjectKind(kind);
    setObjectName(row.EditorName());
    setWindowTitle(QString::fromUtf8(row.editorCaption));
    HelpContext = row.editorHelpContext;
    // The picker, the search and the options say what is shown; the rows' pending writes are asked
    // about by QueryClose.
    SetBoxesHold(TBoxesHold::Settings);
    resize(700, 500);
    TEditorFrame frame = EditorTop(*this, heading);
    StaticText = frame.StaticText;
    ToolBar = frame.ToolBar;
    btnSair = frame.btnSair;
    return frame;
}

// tabDados is made without a parent. The button row sets btnAbrir, btnFechar, btnCommit and
// btnRollback through their references, so those members are valid only after this call.
QVBoxLayout* TTableBrowserForm::BeginDataPage() {
    tabDados = Named<QWidget>(nullptr, {"tabDados"});
    auto* page = new QVBoxLayout(tabDados);
    page->setContentsMargins(0, 0, 0, 0);
    page->setSpacing(2);
    DataPage::AddActions(*tabDados, *page, btnAbrir, btnFechar, btnCommit, btnRollback);
    return page;
}

namespace {

// What the search box carries when it is dragged onto the grid.
const QString kSearchMime = QStringLiteral("application/x-quarvel-search");

}  // namespace

void TTableBrowserForm::BindRows() {
    // The dataset runs on the data module's database and transaction, and the grid and the
    // navigator both read it through the one data source dtsGrid.
    PxoDataSet.SetDatabase(&FDm.PxoDatabase);
    PxoDataSet.SetTransaction(&FDm.PxoTransaction);
    PxoDataSet.SetCachedUpdates(true);
    dtsGrid.SetDataSet(&PxoDataSet);
    DBGrid->SetDataSource(&dtsGrid);
    DBNavigator->SetDataSource(&dtsGrid);
}

void TTableBrowserForm::BindBrowserEvents() {
    // Every handler is reached through ConnectGuarded, so the control pointers must already have
    // been set by the builders when this runs.
    ConnectGuarded(btnSair, &QAction::triggered, this, [this] { btnSairClick(); });
    ConnectGuarded(btnAbrir, &QPushButton::clicked, this, [this] { btnAbrirClick(); });
    ConnectGuarded(btnFechar, &QPushButton::clicked, this, [this] { btnFecharClick(); });
    ConnectGuarded(btnCommit, &QPushButton::clicked, this, [this] { btnCommitClick(); });
    ConnectGuarded(btnRollback, &QPushButton::clicked, this, [this] { btnRollbackClick(); });
    ConnectGuarded(cbTabelas, &QComboBox::activated, this, [this] { cbTabelasChange(); });
    ConnectGuarded(chkAbrirTabelaSelecionada, &QCheckBox::clicked, this, [this] { chkAbrirTabelaSelecionadaClick(); });
    ConnectGuarded(chkOrdenarColunaSelecionada, &QCheckBox::clicked, this,
                   [this] { chkOrdenarColunaSelecionadaClick(); });
    ConnectGuarded(PageControl, &QTabWidget::currentChanged, this, [this] { PageControlChange(); });
    ConnectGuarded(PageControlPropriedades, &QTabWidget::currentChanged, this,
                   [this] { PageControlPropriedadesChange(); });
    ConnectGuarded(DBGrid, &TbzDBGrid::cellClicked, this, [this](int column) { DBGridCellClick(column); });
    ConnectGuarded(DBGrid, &TbzDBGrid::colEnter, this, [this] { DBGridColEnter(); });
    ConnectGuarded(DBGrid, &TbzDBGrid::titleClicked, this, [this](int column) { DBGridTitleClick(column); });
    ConnectGuarded(DBGrid, &QAbstractItemView::doubleClicked, this, [this] { DBGridDblClick(); });
    // The grid's drag events arrive at its viewport, which must accept drops for GridDropEvent to
    // see them. The search box becomes a drag source whose payload comes from SearchDrag.
    DBGrid->viewport()->setAcceptDrops(true);
    new TDragSource(*edField, [] { return SearchDrag(); });
    // Each layout change is saved at once under TableKey, which is read when the change happens
    // and so names the table shown at that moment.
    WatchGridLayout(*DBGrid, [this] { SaveDBGridLayout(*DBGrid, TableKey()); });
    DBGrid->Model()->SetCellColoring(
        [this](TField* field, TColor& brush, TColor& font) { DBGridDrawColumnCell(field, brush, font); });
}

void TTableBrowserForm::Refresh() {
    // The order matters: the rows close first, ShowTable refills the picker, and only then does
    // cbTabelasChange take the picker's table and reload the pages.
    btnFecharClick();
    ShowTable();
    cbTabelasChange();
}

void TTableBrowserForm::FormShow() {
    // The base show runs on every show; only the steps after the FShown test are limited to the
    // first one.
    TfFormPadrao::FormShow();
    if (FShown) return;
    FShown = true;
    ShowTable();
    cbTabelasChange();
}

void TTableBrowserForm::ShowPickedTable() {
    SetCaption();
    lbField->clear();
    edField->setEnabled(false);
    {
        const QSignalBlocker blocker(cbTabelas);
        // Docked before a table was chosen, the editor is on the picker's first table, which the
        // steps that follow take as theirs: never on none while the database has one.
        const bool none = pubMetadado.isEmpty() && cbTabelas->count() > 0;
        // PickerIndex gives -1 when pubMetadado is not in the list. That leaves the picker with no
        // current item and an empty currentText for the next cbTabelasExit.
        cbTabelas->setCurrentIndex(none ? 0 : PickerIndex(*cbTabelas, pubMetadado));
    }
    // Only a visible grid takes the focus. The sort box's state is then applied to the grid.
    if (DBGrid->isVisible()) DBGrid->setFocus();
    chkOrdenarColunaSelecionadaClick();
}

QString TTableBrowserForm::TableKey() const {
    // For example, table CLIENTES on alias dev gives "#CLIENTES#dev", and the same table on
    // another database gets a section of its own.
    return "#" + pubMetadado + "#" + FDm.CurrentAlias;
}

QString TTableBrowserForm::AliasKey() const {
    return TTablePage::AliasKey(FDm);
}

bool TTableBrowserForm::Connected() const {
    return FDm.PxoDatabase.Connected();
}

bool TTableBrowserForm::HasRows() const {
    // An open dataset with no rows counts as having none, so the grid handlers ignore clicks on an
    // empty grid.
    return PxoDataSet.Active() && !PxoDataSet.IsEmpty();
}

TTablePage* TTableBrowserForm::ActivePage() const {
    // Null when the current property tab is not a TTablePage, as with the DDL tab, which
    // PageControlPropriedadesChange loads on its own.
    return qobject_cast<TTablePage*>(PageControlPropriedades->currentWidget());
}

void TTableBrowserForm::CloseRows() {
    // Sorting is reset and the search texts cleared before the dataset closes, so the next table
    // opens unsorted and unfiltered.
    DBGrid->SortReset();
    xSelect.clear();
    xWhere.clear();
    edField->clear();
    lbField->clear();
    PxoDataSet.Close();
}

void TTableBrowserForm::ReadRows(const TableDataStatements::TDataSetStatements& AStatements) {
    // The five statements are kept in the x fields and also handed to the dataset before it opens.
    xSelectSQL = AStatements.Select;
    xInsertSQL = AStatements.Insert;
    xModifySQL = AStatements.Modify;
    xDeleteSQL = AStatements.Delete;
    xRefreshSQL = AStatements.Refresh;
    DataPage::SetStatements(PxoDataSet, xSelectSQL, xInsertSQL, xModifySQL, xDeleteSQL, xRefreshSQL);
    PxoDataSet.Open();
    // The layout is restored only after Open, when the grid has the table's columns. The first
    // column's name is then offered as the search column.
    RestoreGridLayout(*this, *DBGrid, TableKey());
    if (const TField* first = DBGrid->ColumnField(0)) lbField->setText(first->FieldName());
    if (DBGrid->isVisible()) DBGrid->setFocus();
}

void TTableBrowserForm::SetCaption() {
    setWindowTitle("Tabela " + pubMetadado);
}

void TTableBrowserForm::cbTabelasChange() {
    // The layout is saved under the key of the table still in pubMetadado, before cbTabelasExit
    // replaces it with the picker's text. Done the other way round, the old table's layout would
    // be filed under the new one.
    SaveDBGridLayout(*DBGrid, TableKey());
    for (TTablePage* page : Pages()) page->SaveLayouts();
    cbTabelasExit();
    PageControlPropriedadesChange();
}

void TTableBrowserForm::cbTabelasExit() {
    pubMetadado = cbTabelas->currentText();
    SetCaption();
    lbField->clear();
    edField->setEnabled(false);
    // With the open box unticked, the previous rows stay in the grid; only the caption and the
    // search box follow the new table.
    if (chkAbrirTabelaSelecionada->isChecked()) OpenRows();
}

void TTableBrowserForm::chkAbrirTabelaSelecionadaClick() {
    // Ticking or unticking reruns the whole table change, so ticking opens the picker's current
    // table at once.
    cbTabelasChange();
}

void TTableBrowserForm::chkOrdenarColunaSelecionadaClick() {
    DBGrid->SetAllowSort(chkOrdenarColunaSelecionada->isChecked());
}

void TTableBrowserForm::PageControlChange() {
    // The property pages load only when their outer tab is the one brought up; switching to the
    // data tab loads nothing.
    if (PageControl->currentWidget() == tabPropriedades) PageControlPropriedadesChange();
}

void TTableBrowserForm::PageControlPropriedadesChange() {
    // Nothing loads with no table chosen or no connection. Otherwise only the current property tab
    // reads pubMetadado.
    if (pubMetadado.isEmpty() || !Connected()) return;
    if (TTablePage* page = ActivePage())
        page->Load(pubMetadado);
    else if (PageControlPropriedades->currentWidget() == tabDDL)
        LoadDDL(FDm, pubMetadado);
}

void TTableBrowserForm::DBGridCellClick(int column) {
    if (!HasRows()) return;
    // A Boolean cell was flipped by the grid itself: the search column stays.
    Indice = column;
    // Indice takes the column even for blob and Boolean cells; only the search label skips them.
    const TField* field = DBGrid->ColumnField(column);
    if (field && !field->IsBlob() && field->DataType() != ftBoolean) lbField->setText(field->FieldName());
}

void TTableBrowserForm::DBGridColEnter() {
    if (!HasRows()) return;
    const TField* field = DBGrid->SelectedField();
    // Unlike a click, entering a column excludes only ftBlob, and Indice comes from the grid's
    // selected index rather than from a passed column.
    if (!field || field->DataType() == ftBlob) return;
    Indice = DBGrid->SelectedIndex();
    lbField->setText(field->FieldName());
}

QMimeData* TTableBrowserForm::SearchDrag() {
    // The payload is the format with no bytes: its presence alone marks the drag as the search
    // box's.
    auto* data = new QMimeData;
    data->setData(kSearchMime, {});
    return data;
}

bool TTableBrowserForm::DBGridDragOver(const QMimeData& data) const {
    return data.hasFormat(kSearchMime);
}

bool TTableBrowserForm::GridDropEvent(QObject* watched, QEvent* event) {
    // Events of any object other than the grid's viewport, and every event before the grid exists,
    // pass on untouched.
    if (!DBGrid || watched != DBGrid->viewport()) return false;
    if (event->type() == QEvent::DragEnter || event->type() == QEvent::DragMove) {
        // A drag-enter event is a drag-move event, so one cast serves both. Returning true keeps
        // the event from going further.
        auto* drag = static_cast<QDragMoveEvent*>(event);
        if (!DBGridDragOver(*drag->mimeData())) return false;
        drag->acceptProposedAction();
        return true;
    }
    if (event->type() == QEvent::Drop) {
        auto* drop = static_cast<QDropEvent*>(event);
        if (!DBGridDragOver(*drop->mimeData())) return false;
        drop->acceptProposedAction();
        // The drop is accepted before DBGridDragDrop runs, and that handler runs through Guarded.
        Guarded([this] { DBGridDragDrop(); });
        return true;
    }
    return false;
}

void TTableBrowserForm::DBGridDrawColumnCell(TField* field, TColor& brush, TColor& font) {
    // Colouring is left to DataPage::ColourZeroDate, which may change brush and font in place.
    DataPage::ColourZeroDate(*field, brush, font);
}
