/*
 * Builds the view editor: a panel with the owner and a table chooser above an SQL editor, and a
 * Dados page whose read-only grid shows the result of a test select. The table box feeds the SQL
 * editor in two ways, Enter in the box or a drag onto the editor, and eventFilter sends both to
 * BuildTableSelect, which writes a select of the chosen table. Executar and clicks on grid titles
 * run either the select being typed, during a create, or the selected view, through OpenData into
 * PxoQueryVisao. That query uses FDm's database and transaction, and CancelKindCreate and
 * CloseKind close it.
 */
#include "uVisoes.h"

#include <Qsci/qsciscintilla.h>

#include <QDragMoveEvent>
#include <QDropEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QSplitter>
#include <QTabWidget>
#include <QVBoxLayout>

#include "DragSource.h"
#include "FormBuilder.h"
#include "FormatSettings.h"
#include "GrantForms.h"
#include "ViewStatements.h"
#include "bsComboBox.h"
#include "bsDBNavigator.h"
#include "bsEdit.h"
#include "bzDBGrid.h"
#include "uFieldProperties.h"
#include "udmPxo.h"

namespace {

using K = TControlKind;

// Marks a drag as coming from the table box; the data is the table name in UTF-8.
const QString kTableMime = QStringLiteral("application/x-quarvel-view-table");

// listEnablesName is false for views, unlike the procedure descriptor, which leaves it at its
// default.
TEditorKind ViewKind() {
    return {.kind = TMetadataKind::Visoes,
            .toolNoun = QString::fromUtf8("Visão"),
            .dropQuestion = QString::fromUtf8("Eliminar a visão "),
            .listEnablesName = false};
}

// True only for a key press of Return or the keypad Enter.
bool IsEnter(const QEvent* event) {
    if (event->type() != QEvent::KeyPress) return false;
    const int key = static_cast<const QKeyEvent*>(event)->key();
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

}  // namespace

// The order matters: pnlParametros and the data page exist before the upper panel wraps
// pnlParametros with the SQL editor; the split starts at 280 and 220.
TfVisoes::TfVisoes(TfdmPxo& dm, QWidget* parent) : TObjectEditorForm(dm, ViewKind(), parent) {
    Build();
    buildDataPage();
    pnlSuperior = Named<QWidget>(this, {"pnlSuperior", K::Panel});
    auto* upper = new QVBoxLayout(pnlSuperior);
    upper->setContentsMargins(0, 0, 0, 0);
    upper->setSpacing(0);
    upper->addWidget(pnlParametros);
    // eventFilter checks MemoSQL for null, so events that arrive before this assignment go to the
    // base form.
    MemoSQL = SqlEditor(pnlSuperior, "MemoSQL", FDm);
    MemoSQL->setPaper(Qt::white);
    upper->addWidget(MemoSQL, 1);
    SplitPanels(pnlSuperior, "pnlInferior")->setSizes({280, 220});
    bindViewEvents();
}

// ---- 1. layout ----

void TfVisoes::buildPanel(QGridLayout& panel) {
    btnGrants = AddToolButton("btnGrants", QString::fromUtf8("Conceder Privilégios"), QStyle::SP_DialogYesButton);
    btnExecutar = AddToolButton("btnExecutar", QString::fromUtf8("Testar/Executar Visão"), QStyle::SP_MediaPlay);
    lblDono = Named<QLabel>(pnlParametros, {"lblDono"}, "Dono");
    edDono = Named<TbsEdit>(pnlParametros, {"edDono", K::bsEdit});
    edDono->SetCharCase(ecUpperCase);
    // The owner box is read-only, skipped by focus and drawn in the button colour, so it only
    // displays the owner.
    edDono->setReadOnly(true);
    edDono->setFocusPolicy(Qt::NoFocus);  // skipped by Tab
    edDono->setStyleSheet("background-color: palette(button);");
    lblTabela = Named<QLabel>(pnlParametros, {"lblTabela"}, "Tabelas");
    edTabela = Named<TbsComboBox>(pnlParametros, {"edTabela", K::bsComboBox});
    edTabela->EnterAsTab = false;         // Enter builds the table's select
    edTabela->SetCharCase(ecIdentifier);  // a table's name, written as a statement writes it
    // Enabled only by StartKindCreate, when a create starts and there are tables.
    edTabela->setEnabled(false);
    edTabela->setMinimumWidth(250);
    panel.addWidget(lblDono, 1, 0);
    panel.addWidget(edDono, 1, 1);
    panel.addWidget(lblTabela, 2, 0);
    panel.addWidget(edTabela, 2, 1);
}

void TfVisoes::buildDataPage() {
    // Created without a parent; the page becomes the tab widget's child at addTab below.
    tabDados = Named<QWidget>(nullptr, {"tabDados"});
    auto* page = new QVBoxLayout(tabDados);
    page->setContentsMargins(0, 0, 0, 0);
    page->setSpacing(0);
    page->addWidget(new QLabel(QString::fromUtf8("  Clique no título da coluna para ordenar"), tabDados));
    DBGridVisao = ListGrid(tabDados, "DBGridVisao");
    DBGridVisao->SetRowResize(true);
    DBGridVisao->SetSortArrowColor(clSilver);
    DBGridVisao->SetSelectColumns(true);
    DBGridVisao->SetReadOnly(true);
    DBGridVisao->SetAllowSort(true);
    DBGridVisao->SetShowBoolean(false);  // booleans as text
    page->addWidget(DBGridVisao, 1);
    auto* pnlNavegadorVisao = Named<QWidget>(tabDados, {"pnlNavegadorVisao", K::Panel});
    auto* navigator = new QHBoxLayout(pnlNavegadorVisao);
    navigator->setContentsMargins(4, 2, 4, 2);
    DBNavigatorVisao = ListNavigator(pnlNavegadorVisao, "DBNavigatorVisao", DataSourceVisao);
    navigator->addWidget(DBNavigatorVisao);
    navigator->addStretch(1);
    page->addWidget(pnlNavegadorVisao);
    PageControl->addTab(tabDados, "Dados");

    // The chain runs query, data source, grid, and the query uses the editor's own database and
    // transaction.
    PxoQueryVisao.SetDatabase(&FDm.PxoDatabase);
    PxoQueryVisao.SetTransaction(&FDm.PxoTransaction);
    DataSourceVisao.SetDataSet(&PxoQueryVisao);
    DBGridVisao->SetDataSource(&DataSourceVisao);
}

// ---- 2. events ----

void TfVisoes::bindViewEvents() {
    ConnectBusy(btnExecutar, &QAction::triggered, this, [this] { btnExecutarClick(); });
    ConnectGuarded(btnGrants, &QAction::triggered, this, [this] { btnGrantsClick(); });
    ConnectBusy(DBGridVisao, &TbzDBGrid::titleClicked, this, [this](int column) { DBGridVisaoTitleClick(column); });
    // Each layout change of the data grid is saved under DataLayoutKey.
    WatchGridLayout(*DBGridVisao, [this] { SaveDBGridLayout(*DBGridVisao, DataLayoutKey()); });
    edTabela->installEventFilter(this);
    // The table box drags its table onto the SQL editor.
    new TDragSource(*edTabela->lineEdit(), [this] { return TableDrag(edTabela->currentText()); });
    // Drops land on the scintilla viewport, not on MemoSQL itself, so the filter goes there.
    MemoSQL->viewport()->installEventFilter(this);
}

bool TfVisoes::eventFilter(QObject* watched, QEvent* event) {
    if (!MemoSQL) return TObjectEditorForm::eventFilter(watched, event);  // still being built
    // Enter is consumed here so the combo does not act on it.
    if (watched == edTabela && IsEnter(event)) {
        Guarded([this] { BuildTableSelect(); });
        return true;
    }
    if (watched == MemoSQL->viewport()) {
        // Whatever this form drags is taken here; only the table box's drag builds a select.
        const auto* drop = dynamic_cast<QDropEvent*>(event);
        if (!drop) return false;
        // A drop counts as this form's when it carries the table type, or when it comes from a
        // widget inside this form other than the SQL editor; text dragged within the editor keeps
        // its normal handling.
        const bool ours = drop->mimeData()->hasFormat(kTableMime) ||
                          (drop->source() && isAncestorOf(qobject_cast<QWidget*>(drop->source())) &&
                           drop->source() != MemoSQL && drop->source() != MemoSQL->viewport());
        if (!ours) return false;
        // Accepting enter and move is what lets the drop arrive.
        if (event->type() == QEvent::DragEnter || event->type() == QEvent::DragMove) {
            static_cast<QDragMoveEvent*>(event)->acceptProposedAction();
            return true;
        }
        if (event->type() == QEvent::Drop) {
            static_cast<QDropEvent*>(event)->acceptProposedAction();
            Guarded([this, drop] { MemoSQLDragDrop(*drop->mimeData()); });
            return true;
        }
        return false;
    }
    return TObjectEditorForm::eventFilter(watched, event);
}

QMimeData* TfVisoes::TableDrag(const QString& table) {
    auto* data = new QMimeData;
    data->setData(kTableMime, table.toUtf8());
    return data;
}

// ---- 3. handlers ----

QString TfVisoes::ListStatement(TListOrder order) const {
    return ObjectCatalogStatements::ViewList(order);
}

QString TfVisoes::DetailStatement(const QString& name) const {
    return ObjectCatalogStatements::ViewDetail(name);
}

void TfVisoes::ShowDetail(TPxoQuery& row) {
    const TViewDetail view = ViewStatements::ReadDetail(row);
    edDono->setText(view.owner);
}

QString TfVisoes::CreateStatement() {
    TStringList lines;
    lines.SetText(MemoSQL->text());
    return ViewStatements::CreateView(Dialect(), NewName(), lines.Lines());
}

// The name box and the SQL editor are this kind's only input widgets.
QList<QWidget*> TfVisoes::Campos() const {
    return {edNome, MemoSQL};
}

void TfVisoes::ClearKindFields() {
    edDono->clear();
    MemoSQL->clear();
}

void TfVisoes::EnableKindControls() {
    btnGrants->setEnabled(false);
}

void TfVisoes::DisableKindControls() {
    edTabela->setEnabled(false);
    btnGrants->setEnabled(true);
}

void TfVisoes::FillLists() {
    TStringList tables;
    // FTables keeps the names as the catalog gives them, while the box shows each one passed
    // through Written.
    FDm.PxoDatabase.GetTableNames(tables, false);
    FTables = tables.Lines();
    edTabela->clear();
    for (const QString& table : FTables) edTabela->addItem(Written(table));
    // When tables exist, the first one is preselected.
    if (edTabela->count() > 0) edTabela->setCurrentIndex(0);
}

void TfVisoes::StartKindCreate() {
    edTabela->setEnabled(edTabela->count() > 0);
}

void TfVisoes::CancelKindCreate() {
    // The test data is dropped and the first page is shown again.
    PxoQueryVisao.Close();
    PageControl->setCurrentIndex(0);
}

void TfVisoes::BuildTableSelect() {
    // The table the box names exactly: "t_ação" is that table, never its twin T_AÇÃO.
    const TTypedName typed = ReadTypedName(Dialect(), edTabela->currentText());
    if (!typed.Made()) {
        ShowWarning("%s", {typed.problem});
        return;
    }
    // The typed name is matched against the catalog names; with no match, a warning is shown and
    // the editor keeps its text.
    const qsizetype listed = IndexOfName(FTables, typed.name);
    if (listed < 0) {
        ShowWarning("%s", {"Tabela " + Written(typed.name) + QString::fromUtf8(" não encontrada!")});
        return;
    }
    // The select uses the catalog's own spelling of the name.
    const QString table = FTables[listed];
    MemoSQL->clear();
    MemoSQL->setText(ViewStatements::TableSelect(Dialect(), table, GetSelectFieldList(FDm, table)));
}

void TfVisoes::MemoSQLDragDrop(const QMimeData& dropped) {
    if (!dropped.hasFormat(kTableMime)) return;  // another control's drag: taken and ignored
    // The active control is cleared before the select is built from the box.
    ClearActiveControl();
    BuildTableSelect();
    MemoSQL->setFocus();
}

void TfVisoes::btnExecutarClick() {
    // A new select starts without a sort arrow.
    DBGridVisao->SortReset();
    // The view by its stored name: the upper-case box shows "Minha Visão" as MINHA VISÃO.
    const bool creating = operacao == TOperacao::Create;
    QString view;
    // Outside a create, the listed view's stored name is needed; without it nothing runs.
    if (!creating && !ListedObject(view)) return;
    const QString sql = ViewStatements::TestSelect(Dialect(), creating, MemoSQL->text(), view);
    // An empty select opens nothing and leaves the current page as it is.
    if (TrimBlanks(sql).isEmpty()) return;
    OpenData(sql);
    PageControl->setCurrentWidget(tabDados);
}

void TfVisoes::DBGridVisaoTitleClick(int column) {
    // With no open data, an empty result or sorting off, the arrows are reset and nothing is
    // queried.
    if (!PxoQueryVisao.Active() || PxoQueryVisao.IsEmpty() || !DBGridVisao->AllowSort()) {
        DBGridVisao->SortReset();
        return;
    }
    const TField* field = DBGridVisao->ColumnField(column);
    if (!field || field->DataType() == ftBlob) return;  // binary values have no order
    // The grid's last sort becomes FLastAscDesc: ascending clears it, descending sets "desc", and
    // any other state keeps the earlier value.
    if (DBGridVisao->LastSortType() == stAsc)
        DBGridVisao->FLastAscDesc.clear();
    else if (DBGridVisao->LastSortType() == stDesc)
        DBGridVisao->FLastAscDesc = "desc";
    const bool creating = operacao == TOperacao::Create;
    QString view;
    if (!creating && !ListedObject(view)) return;
    // column + 1 turns the grid's 0-based column into the 1-based position passed on, so column 0
    // goes as 1.
    const QString sql = ViewStatements::SortedTestSelect(Dialect(), creating, TrimBlanks(MemoSQL->text()), view,
                                                         column + 1, DBGridVisao->FLastAscDesc == "desc");
    if (sql.isEmpty()) return;
    OpenData(sql);
}

void TfVisoes::OpenData(const QString& sql) {
    // Controls are re-enabled on any failure before the exception is passed on, so a failed open
    // never leaves the grid frozen.
    PxoQueryVisao.DisableControls();
    try {
        PxoQueryVisao.Close();
        PxoQueryVisao.SetSQL({sql});
        PxoQueryVisao.Open();
    } catch (...) {
        PxoQueryVisao.EnableControls();
        throw;
    }
    PxoQueryVisao.EnableControls();
    // The layout is restored after the open because the columns come from the new result.
    RestoreGridLayout(*this, *DBGridVisao, DataLayoutKey());
}

QString TfVisoes::DataLayoutKey() const {
    return "#" + pubMetadado + "#" + FDm.CurrentAlias;
}

void TfVisoes::btnGrantsClick() {
    if (TrimBlanks(edNome->text()).isEmpty()) {
        ShowWarning("%s", {QString::fromUtf8("Não há visão selecionada!")});
        // Focus moves only when the name box can take it.
        if (edNome->isEnabled() && edNome->isVisible()) edNome->setFocus();
        return;
    }
    QString view;
    if (!ListedObject(view)) return;
    OpenGrants(FDm, this, QString::fromUtf8("Visão"), view, {});
}

void TfVisoes::CloseKind() {
    PxoQueryVisao.Close();
}
