/*
 * Drives the system-table browser. The constructor builds the tabs and then wires the dataset,
 * grid and navigator events. Opening a table settles any cached changes first; then MontaSQLDados
 * derives the statements from the catalog's columns and keys, and ReadRows opens them. After each
 * open, MontaColunasArray maps array elements for searches. Inserts and deletes stay in the
 * dataset's cache until Fechar, a refresh or closing asks AskPendingChanges. SendPendingChanges
 * applies them in a shared transaction only when the statements carry a key condition, and prvBook
 * holds the row to return to afterwards.
 */
#include "uTabelasSistema.h"

#include <QAction>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStyle>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

#include "CheckConstraintsPage.h"
#include "ColumnsPage.h"
#include "DDLPage.h"
#include "DataPage.h"
#include "DataSearch.h"
#include "DataSetModel.h"
#include "FormBuilder.h"
#include "GrantsPage.h"
#include "IndicesPage.h"
#include "ModalRunner.h"
#include "Prompter.h"
#include "PxoUtils.h"
#include "ReferentialIntegrityPage.h"
#include "SystemTableStatements.h"
#include "TableFormFrame.h"
#include "TriggersPage.h"
#include "UniqueConstraintsPage.h"
#include "bsComboBox.h"
#include "bsEdit.h"
#include "uDisplayMemo.h"
#include "udmPxo.h"
#include "ztFuncs.h"

namespace {

const QString kHeading = QStringLiteral("  Examinar Tabelas");
const QString kCommitQuestion = QStringLiteral("Confirmar atualizações pendentes?");
const QString kRollbackQuestion = QStringLiteral("Desfazer atualizações pendentes?");
const QString kDeleteQuestion = QStringLiteral("Eliminar o registro?");
const QString kPostError = QStringLiteral("DataSet Post Error!");
const QString kNoKey = QStringLiteral(
    "Tabela sem chave primária: as atualizações pendentes foram descartadas sem envio, pois nada identifica "
    "seus registros um a um.");

namespace ST = SystemTableStatements;

}  // namespace

TfTabelasSistema::TfTabelasSistema(TfdmPxo& dm, QWidget* parent) : TTableBrowserForm(dm, parent) {
    // Layout comes first because bindEvents connects to the controls that buildLayout creates.
    buildLayout();
    bindEvents();
}

TfTabelasSistema::~TfTabelasSistema() = default;

// ---- 1. layout ----

void TfTabelasSistema::buildLayout() {
    TEditorFrame frame = BuildTop(TMetadataKind::TabelasSistema, kHeading);

    AddTablePicker(*this, frame, "pnlParametros", cbTabelas, chkAbrirTabelaSelecionada);
    AddPageControls(*this, frame, "Tabelas do Sistema", PageControl, tabPropriedades, PageControlPropriedades);

    // Dados is added before AddPropertyPages appends the rest, so the index 0 set at the end opens
    // on it.
    PageControlPropriedades->addTab(buildDataPage(), "Dados");
    AddPropertyPages(FDm, *this, *PageControlPropriedades);
    tabDDL->btnEditorScript->hide();  // the browser hands no DDL to the script editor
    // Passing over the trigger DDL pane keeps the trigger grid's layout.
    tabTriggers->Pane()->setMouseTracking(true);
    // eventFilter listens on the viewport, where mouse moves over the text arrive; tracking makes
    // them arrive without a button pressed.
    tabTriggers->Pane()->viewport()->setMouseTracking(true);
    PageControl->setCurrentIndex(0);
    PageControlPropriedades->setCurrentIndex(0);
}

QWidget* TfTabelasSistema::buildDataPage() {
    QVBoxLayout* page = BeginDataPage();
    // The question about the cached changes comes at "Fechar", at closing and at a refresh.
    btnCommit->hide();
    btnRollback->hide();

    DataPage::AddSearchBar(*tabDados, *page, lbField, edField, chkOrdenarColunaSelecionada);
    edField->EnterAsTab = false;  // Enter runs the search

    DBGrid = DataPage::NewGrid(*tabDados);
    DBGrid->SetReadOnly(true);  // cells take typing only in a row being inserted
    page->addWidget(DBGrid, 1);

    DBNavigator = Named<TbsDBNavigator>(tabDados, {"DBNavigator"});
    // Only the navigation buttons stay; new and deleted rows go through DBGridKeyPress.
    for (TNavigateBtn hidden : {nbInsert, nbDelete, nbEdit, nbPost, nbCancel, nbRefresh})
        DBNavigator->Button(hidden)->hide();
    DBNavigator->SetHints({"Primeiro registro", "Registro anterior", QString::fromUtf8("Próximo registro"),
                           QString::fromUtf8("Último registro")});
    page->addWidget(DBNavigator);

    // With AutoEdit off, typing in the grid starts no edit of an existing row.
    dtsGrid.AutoEdit = false;
    BindRows();
    return tabDados;
}

// ---- 2. events ----

void TfTabelasSistema::bindEvents() {
    BindBrowserEvents();
    ConnectGuarded(edField, &QLineEdit::returnPressed, this, [this] { edFieldKeyPress(); });
    DBNavigator->BeforeAction = [this](TNavigateBtn button) { DBNavigatorBeforeAction(button); };
    // Typing goes into a row being inserted only: an existing row is never edited in place.
    dtsGrid.OnStateChange = [this](TDataSource*) { DBGrid->SetReadOnly(PxoDataSet.State() != dsInsert); };
    PxoDataSet.AfterOpen = [this](TDataSet*) { PxoDataSetAfterOpen(); };
    // Any edit of an existing row is stopped by throwing EAbort, so only inserts and deletes reach
    // the cache.
    PxoDataSet.BeforeEdit = [](TDataSet*) { throw EAbort(); };
    PxoDataSet.BeforePost = [this](TDataSet*) { PxoDataSetBeforePost(); };
    PxoDataSet.OnPostError = [this](TDataSet*, EDatabaseError&, TDataAction& action) { PxoDataSetPostError(action); };
}

bool TfTabelasSistema::eventFilter(QObject* watched, QEvent* event) {
    // The base form watches the whole application, from before the controls exist.
    if (DBGrid && watched == DBGrid && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        bool handled = false;
        // When the handler throws, handled stays false and the key falls through to the base
        // filter.
        Guarded([&] { handled = DBGridKeyPress(key->key(), key->modifiers()); });
        if (handled) return true;
    } else if (tabTriggers && watched == tabTriggers->Pane()->viewport() && event->type() == QEvent::MouseMove) {
        // Each mouse move over the trigger DDL writes the trigger grid's layout under the alias
        // key.
        Guarded([this] { SaveDBGridLayout(*tabTriggers->Grid(), AliasKey()); });
    } else if (GridDropEvent(watched, event)) {
        return true;
    }
    return TfFormPadrao::eventFilter(watched, event);
}

// ---- 3. handlers ----

void TfTabelasSistema::ShowTable() {
    CarregaTabelas();
    ShowPickedTable();
}

void TfTabelasSistema::CarregaTabelas() {
    if (!Connected()) return;
    // The same "sys" tag is passed to GetSelectColumns when the statements are built.
    FillTablePicker(FDm, *cbTabelas, "sys");
}

void TfTabelasSistema::btnAbrirClick() {
    AbreDados();
    PageControlChange();
}

void TfTabelasSistema::AbreDados() {
    // The rows are read again: nothing cached goes without the question.
    if (PxoDataSet.Active()) btnCommitClick();
    // The rows are closed before MontaSQLDados rebuilds the statements for pubMetadado, and
    // ReadRows then opens them.
    CloseRows();
    MontaSQLDados();
    ReadRows(FStatements);
    // The search box is enabled only when the grid shows more than one column, as after each
    // search and title click.
    edField->setEnabled(DBGrid->ColumnCount() > 1);
}

void TfTabelasSistema::MontaSQLDados() {
    const int dialect = FDm.PxoDatabase.SQLDialect();
    FColumns = GetSelectColumns(FDm, pubMetadado, "sys");
    QList<const TSelectColumn*> keyColumns;
    for (const TSelectColumn& c : FColumns)
        if (c.KeyPosition >= 0) keyColumns << &c;
    // Keys follow KeyPosition and not catalog order: columns at positions 1 and 0 give keys [the
    // column at 0, the column at 1].
    std::sort(keyColumns.begin(), keyColumns.end(),
              [](const TSelectColumn* a, const TSelectColumn* b) { return a->KeyPosition < b->KeyPosition; });
    QStringList keys;
    for (const TSelectColumn* c : keyColumns) keys << c->FieldName;
    // An empty key list gives statements without a where condition, and SendPendingChanges refuses
    // to send through them.
    FStatements = ST::DataSetStatements(dialect, pubMetadado, FColumns, keys);
}

void TfTabelasSistema::PxoDataSetAfterOpen() {
    // The server alone judges a missing value of a new row.
    for (int i = 0; i < PxoDataSet.FieldCount(); ++i) PxoDataSet.Fields()[i]->SetRequired(false);
    MontaColunasArray();
}

void TfTabelasSistema::MontaColunasArray() {
    if (FStatements.Arrays.isEmpty()) return;
    FElements.clear();
    const int dialect = FDm.PxoDatabase.SQLDialect();
    for (const QString& array : FStatements.Arrays) {
        TRegArrayBounds bounds;
        // The catalog's bounds decide the elements; ElementMap adds nothing for bounds other than
        // one or two dimensions.
        GetArrayBounds(FDm, pubMetadado, array, bounds);
        FElements += ST::ElementMap(dialect, array, bounds);
    }
}

QString TfTabelasSistema::ConverteColunaArray(const QString& name) const {
    return ST::ElementReference(FElements, name);
}

void TfTabelasSistema::edFieldKeyPress() {
    Pesquisa();
}

void TfTabelasSistema::DBGridDragDrop() {
    Pesquisa();
}

void TfTabelasSistema::Pesquisa() {
    if (!PxoDataSet.Active()) return;
    const int dialect = FDm.PxoDatabase.SQLDialect();
    QStringList items;
    for (const TSelectColumn& c : FColumns) {
        // An array column is searched through its element list, the same items its select shows.
        const QString elements =
            c.ElementItems.isEmpty() ? QString() : GetArrayFieldList(FDm, pubMetadado, c.FieldName);
        items << (elements.isEmpty() ? QuoteIdentifierIfNeeded(dialect, c.FieldName) : elements);
    }
    // The table editor's search rules, on this page's own select of the system columns.
    const auto element = [this](const QString& shown) {
        const QString reference = ConverteColunaArray(shown);
        // The result is empty for a plain column, so the search uses the column itself; an alias
        // such as ARR_1 gives ARR[1].
        return reference == shown ? QString() : reference;
    };
    // The base select carries no condition; xWhere and xSelect are kept between searches, and
    // DBGridTitleClick sorts xSelect when a search has set it.
    if (!DataSearch::Search(PxoDataSet, dialect, ST::SearchSelect(dialect, pubMetadado, items, {}), lbField->text(),
                            edField->text(), element, xWhere, xSelect))
        return;
    // Reading the rows again rebuilds the grid's columns, so their saved layout has to be applied
    // again.
    RestoreGridLayout(*this, *DBGrid, TableKey());
    edField->setEnabled(DBGrid->ColumnCount() > 1);
}

void TfTabelasSistema::OpenSelect(const QString& select) {
    PxoDataSet.Close();
    PxoDataSet.SetSelectSQL({select});
    PxoDataSet.Open();
}

void TfTabelasSistema::DBGridTitleClick(int column) {
    const TField* field = DBGrid->ColumnField(column);
    // The clicked column becomes the search's column, and the search text is cleared.
    if (field) lbField->setText(field->FieldName());
    edField->clear();
    edField->setEnabled(DBGrid->ColumnCount() > 1);
    // Without rows, or with sorting off, only the sort mark is reset and nothing is read again.
    if (!HasRows() || !DBGrid->AllowSort()) {
        DBGrid->SortReset();
        return;
    }
    if (!field || field->IsBlob()) return;
    // Ascending clears the direction and descending sets "desc"; any other sort type keeps the
    // last direction.
    if (DBGrid->LastSortType() == stAsc)
        DBGrid->FLastAscDesc.clear();
    else if (DBGrid->LastSortType() == stDesc)
        DBGrid->FLastAscDesc = "desc";
    // The column index plus one is its position in the select, so the first grid column orders by
    // 1. A search's select is sorted when there is one, otherwise xSelectSQL.
    OpenSelect(
        TableDataStatements::OrderedSelect(xSelect.isEmpty() ? xSelectSQL : xSelect, column + 1, DBGrid->FLastAscDesc));
    RestoreGridLayout(*this, *DBGrid, TableKey());
}

void TfTabelasSistema::DBGridDblClick() {
    if (HasRows()) ExibeMemo();
}

void TfTabelasSistema::ExibeMemo() {
    TfDisplayMemo viewer(this);
    viewer.Memo->clear();
    viewer.Memo->setReadOnly(true);
    viewer.LabelMetadado->setText("Tabela:");
    viewer.lblMetadado->setText(pubMetadado);
    if (const TField* field = DBGrid->ColumnField(Indice)) viewer.lblColuna->setText(TrimBlanks(field->FieldName()));
    // The viewer reads PxoDataSet directly, so it shows the current row's value of column Indice.
    viewer.dtsMemo.SetDataSet(&PxoDataSet);
    viewer.pubIndex = Indice;
    viewer.pubDBGrid = DBGrid;
    // ShowModal returns only when the viewer closes, before the stack-held viewer goes out of
    // scope.
    ShowModal(viewer);
}

bool TfTabelasSistema::DBGridKeyPress(int key, Qt::KeyboardModifiers modifiers) {
    if (!PxoDataSet.Active()) return false;
    if (key == Qt::Key_Insert && modifiers == Qt::NoModifier) {
        // The grid becomes writable through OnStateChange once the dataset enters insert state.
        PxoDataSet.Insert();
        return true;
    }
    if (key == Qt::Key_Delete && modifiers == Qt::ControlModifier) {
        // Deletes only a row being browsed. Ctrl+Delete is taken even when nothing is deleted, and
        // prvBook is kept so VoltaRegistro can come back near the row.
        if (!PxoDataSet.IsEmpty() && PxoDataSet.State() == dsBrowse && ConfirmDialog(kDeleteQuestion, "Yes")) {
            prvBook = PxoDataSet.GetBookmark();
            PxoDataSet.Delete();
        }
        return true;
    }
    if ((key == Qt::Key_Return || key == Qt::Key_Enter) && PxoDataSet.State() == dsInsert) {
        ClearActiveControl();  // an open cell editor hands over its text
        // BeforePost records the bookmark first; a failed post goes to PxoDataSetPostError.
        PxoDataSet.Post();
        return true;
    }
    return false;
}

void TfTabelasSistema::DBNavigatorBeforeAction(TNavigateBtn) {
    // Every navigator move records the current row before it happens, as the return point for
    // VoltaRegistro.
    if (HasRows()) prvBook = PxoDataSet.GetBookmark();
}

void TfTabelasSistema::PxoDataSetBeforePost() {
    if (HasRows()) prvBook = PxoDataSet.GetBookmark();
}

void TfTabelasSistema::PxoDataSetPostError(TDataAction& action) {
    // The row being typed stays as it is, for the user to mend or cancel: nothing is read again.
    action = daAbort;
    prompter().ask(Prompter::Error, kPostError, Prompter::Ok);
}

void TfTabelasSistema::btnFecharClick() {
    // With dropOnNo false, a No keeps the cache, and the Close below then discards it with the
    // rows.
    btnCommitClick();
    qryDDL.Close();
    PxoDataSet.Close();  // changes not sent go with the rows
    // Of the property pages, these two are the ones whose rows Fechar drops here.
    tabColumns->Close();
    tabGrants->Close();
    lbField->clear();
    edField->setEnabled(false);
}

void TfTabelasSistema::btnCommitClick() {
    // An open cell editor hands over its text before the row is checked.
    ClearActiveControl();
    // A row still being typed in is posted first, so the answer covers it too.
    if (PxoDataSet.Active()) PxoDataSet.CheckBrowseMode();
    // No Cancel is offered here, and No keeps the cached changes for a later question.
    if (PxoDataSet.Active() && PxoDataSet.UpdatesPending()) AskPendingChanges(false, false);
    if (DBGrid->isVisible()) DBGrid->setFocus();
}

Prompter::Button TfTabelasSistema::AskPendingChanges(bool cancellable, bool dropOnNo) {
    const Prompter::Buttons buttons =
        Prompter::Yes | Prompter::No | (cancellable ? Prompter::Cancel : Prompter::NoButton);
    const Prompter::Button answer = prompter().ask(Prompter::Confirmation, kCommitQuestion, buttons, Prompter::Yes);
    if (answer == Prompter::Yes) {
        SendPendingChanges();
    } else if (answer == Prompter::No && dropOnNo) {
        PxoDataSet.CancelUpdates();
    }
    return answer;
}

void TfTabelasSistema::SendPendingChanges() {
    // An update or delete without a key condition would reach every row of the table.
    // They could never be sent: they go, and the question is not asked again.
    if (!ST::HasKeyCondition(FStatements)) {
        PxoDataSet.CancelUpdates();
        prompter().ask(Prompter::Warning, kNoKey, Prompter::Ok);
        return;
    }
    // ApplyUpdates runs inside the data module's shared transaction. Reopening then reads the
    // server's rows, and VoltaRegistro moves back to prvBook.
    FDm.RunInSharedTransaction([this] { PxoDataSet.ApplyUpdates(); });
    PxoDataSet.Close();
    PxoDataSet.Open();
    VoltaRegistro();
}

void TfTabelasSistema::btnRollbackClick() {
    ClearActiveControl();
    if (PxoDataSet.Active() && PxoDataSet.UpdatesPending() &&
        prompter().ask(Prompter::Confirmation, kRollbackQuestion, Prompter::Yes | Prompter::No, Prompter::Yes) ==
            Prompter::Yes) {
        PxoDataSet.CancelUpdates();
        // The cursor returns to the row recorded before the last post, delete or navigator move.
        VoltaRegistro();
    }
    if (DBGrid->isVisible()) DBGrid->setFocus();
}

void TfTabelasSistema::VoltaRegistro() {
    DataPage::ReturnToRow(PxoDataSet, prvBook);
}

bool TfTabelasSistema::QueryClose(bool cancellable) {
    ClearActiveControl();
    // A row that cannot be posted stops a cancellable close; otherwise the row is cancelled, and
    // the cached changes are still asked about.
    if (PxoDataSet.Active() && !Guarded([this] { PxoDataSet.CheckBrowseMode(); })) {
        if (cancellable) return false;  // the user sees why, and may still mend the row
        PxoDataSet.Cancel();
    }
    if (!PxoDataSet.Active() || !PxoDataSet.UpdatesPending()) return true;
    // With dropOnNo true, No discards the cache; only Cancel keeps the form open.
    return AskPendingChanges(cancellable, true) != Prompter::Cancel;
}

void TfTabelasSistema::btnSairClick() {
    close();
}

void TfTabelasSistema::FormClose() {
    TfFormPadrao::FormClose();
    // The question comes without Cancel and is guarded, so an error while sending does not stop
    // the close.
    Guarded([this] { QueryClose(false); });
    qryDDL.Close();
    PxoDataSet.Close();
}
