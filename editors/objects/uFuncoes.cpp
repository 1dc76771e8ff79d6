/*
 * Edits external function declarations. The panel holds the entry point and module name, an
 * argument entry row (type, size, scale, parameter kind, character set, FREE_IT) and a
 * three-column grid of arguments. btnAdicionarClick turns the entry row into a grid row through
 * FunctionStatements::ArgumentRow and InsertRow, btnEliminarClick removes the selected row, and
 * MontaDeclaracao reads the grid back into the declaration. Lin holds the insertion or selected
 * row, and Free_It records that a FREE_IT return value was added, which blocks further rows until
 * that row goes. EmptyGrid resets the grid to a title row and one blank row.
 */
#include "uFuncoes.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "FormBuilder.h"
#include "FormatSettings.h"
#include "FunctionStatements.h"
#include "PxoUtils.h"
#include "TypeBoxes.h"
#include "bsComboBox.h"
#include "bsEdit.h"
#include "bsGrid.h"
#include "udmPxo.h"

namespace {

using K = TControlKind;

TEditorKind FunctionKind() {
    return {.kind = TMetadataKind::Funcoes,
            .toolNoun = QString::fromUtf8("Função"),
            .dropQuestion = QString::fromUtf8("Eliminar a função "),
            .memoViewer = true};
}

// A check box the user no longer changes: the mouse and the keyboard pass it by.
void MakeReadOnly(QCheckBox& box) {
    // Mouse events pass through, and without focus the keyboard cannot toggle it, so only code
    // changes the checked state.
    box.setAttribute(Qt::WA_TransparentForMouseEvents, true);
    box.setFocusPolicy(Qt::NoFocus);
}

}  // namespace

TfFuncoes::TfFuncoes(TfdmPxo& dm, QWidget* parent) : TObjectEditorForm(dm, FunctionKind(), parent) {
    Build();
    // The callback reports true only while operacao is Create; it is evaluated at call time, so it
    // tracks later mode changes.
    TypeBoxes->Following = [this] { return operacao == TOperacao::Create; };
    pnlParametros->setMinimumHeight(192);
    SplitPanels(pnlParametros, "pnlControl");
    // Starts with a title row and one blank row, so Lin = 1 is a valid row before any detail is
    // loaded.
    EmptyGrid();
    // Must follow Build: the connections dereference edTipoDado, Grid and the buttons, whose
    // pointers start null.
    bindFunctionEvents();
}

// ---- 1. layout ----

void TfFuncoes::buildPanel(QGridLayout& panel) {
    // Sets capitals on an edit and returns it, so a factory result can be wrapped inline.
    const auto upper = [this](TbsEdit* edit) {
        edit->SetCharCase(ecUpperCase);
        return edit;
    };
    lblEntryPoint = Named<QLabel>(pnlParametros, {"lblEntryPoint"}, "Entry Point");
    edEntryPoint =
        Named<TbsEdit>(pnlParametros, {"edEntryPoint", K::bsEdit, 0, QString::fromUtf8("Entry Point;Obrigatório")});
    lblModuleName = Named<QLabel>(pnlParametros, {"lblModuleName"}, "Module Name");
    edModuleName =
        Named<TbsEdit>(pnlParametros, {"edModuleName", K::bsEdit, 0, QString::fromUtf8("Module Name;Obrigatório")});
    panel.addWidget(lblEntryPoint, 1, 0);
    panel.addWidget(edEntryPoint, 1, 1);
    panel.addWidget(lblModuleName, 2, 0);
    panel.addWidget(edModuleName, 2, 1);

    auto* entry = new QGridLayout;
    TypeBoxes = new TTypeBoxes(*this, *pnlParametros);
    edTipoDado = TypeBoxes->MakeType(
        TypeBoxItems(FDm.CurrentServerVersionInt, {.CString = true, .DoublePrecision = true}), true);
    // No type is preselected, so the argument entry starts blank.
    edTipoDado->setCurrentText({});
    edTamanho = upper(TypeBoxes->MakeSize());
    edEscala = upper(TypeBoxes->MakeScale());
    edTipoParametro = Named<TbsComboBox>(pnlParametros, {"edTipoParametro", K::bsComboBox});
    edTipoParametro->SetCharCase(ecUpperCase);
    edTipoParametro->addItems({"ENTRADA", QString::fromUtf8("SAÍDA")});
    edCharSet = TypeBoxes->MakeCharSet();
    edCharSet->SetCharCase(ecUpperCase);
    chkFreeIt = Named<QCheckBox>(pnlParametros, {"chkFreeIt", K::CheckBox}, "FREE_IT");
    btnAdicionar =
        Named<QPushButton>(pnlParametros, {"btnAdicionar", K::BitBtn, 0, QString::fromUtf8("Incluir parâmetro")}, ">>");
    btnAdicionar->setToolTip(QString::fromUtf8("Incluir parâmetro"));
    // Each entry puts its label at its row and its box one row below: rows 0–1 hold type, size and
    // scale, rows 2–3 hold parameter kind and character set, and FREE_IT and the add button share
    // row 3.
    const struct {
        const char* label;
        QWidget* field;
        int row, col;
    } fields[] = {{"Tipo de Dado", edTipoDado, 0, 0},
                  {"Tamanho", edTamanho, 0, 1},
                  {"Escala", edEscala, 0, 2},
                  {"Tipo Parâmetro", edTipoParametro, 2, 0},
                  {"Char Set", edCharSet, 2, 1}};
    for (const auto& f : fields) {
        entry->addWidget(new QLabel(QString::fromUtf8(f.label), pnlParametros), f.row, f.col);
        entry->addWidget(f.field, f.row + 1, f.col);
    }
    entry->addWidget(chkFreeIt, 3, 2);
    entry->addWidget(btnAdicionar, 3, 3);
    // The type column takes twice the spare width given to each of the size and scale columns.
    entry->setColumnStretch(0, 2);
    entry->setColumnStretch(1, 1);
    entry->setColumnStretch(2, 1);
    panel.addLayout(entry, 3, 0, 1, 2);

    auto* arguments = new QVBoxLayout;
    Grid = Named<TbsGrid>(pnlParametros, {"Grid"});
    Grid->SetColCount(3);
    Grid->SetFixedCols(1);
    Grid->SetFixedRows(1);
    Grid->SetColTitles({"", QString::fromUtf8("Parâmetro"), "Escopo"});
    Grid->SetZebrine(true);
    Grid->SetZebrineColor(kZebraColor);
    // Widths 11, 261 and 54 for the fixed indicator column, the parameter column and the scope
    // column.
    for (int col = 0; col < 3; ++col) Grid->SetColWidths(col, QList<int>{11, 261, 54}[col]);
    btnEliminar =
        Named<QPushButton>(pnlParametros, {"btnEliminar", K::BitBtn, 0, QString::fromUtf8("Excluir parâmetro")});
    btnEliminar->setIcon(style()->standardIcon(QStyle::SP_TrashIcon));
    btnEliminar->setToolTip(QString::fromUtf8("Excluir parâmetro"));
    arguments->addWidget(Grid, 1);
    arguments->addWidget(btnEliminar, 0, Qt::AlignLeft);
    // The grid and the delete button fill column 2 across rows 0–3, beside the other fields.
    panel.addLayout(arguments, 0, 2, 4, 1);
}

// ---- 2. events ----

void TfFuncoes::bindFunctionEvents() {
    edTipoDado->OnExit = [this](QObject*) { Guarded([this] { edTipoDadoExit(); }); };
    edTipoParametro->OnExit = [this](QObject*) { Guarded([this] { edTipoParametroExit(); }); };
    ConnectGuarded(btnAdicionar, &QPushButton::clicked, this, [this] { btnAdicionarClick(); });
    ConnectGuarded(btnEliminar, &QPushButton::clicked, this, [this] { btnEliminarClick(); });
    // A click on the row already current selects it again.
    ConnectGuarded(Grid->selectionModel(), &QItemSelectionModel::currentChanged, this,
                   [this] { GridSelectCell(Grid->Col(), Grid->Row()); });
    ConnectGuarded(Grid, &QAbstractItemView::pressed, this, [this] { GridSelectCell(Grid->Col(), Grid->Row()); });
    // Without the filter, eventFilter never sees the check box's key presses.
    chkFreeIt->installEventFilter(this);
}

bool TfFuncoes::eventFilter(QObject* watched, QEvent* event) {
    // Only key presses on FREE_IT are handled here; every other event goes to the base filter.
    if (watched == chkFreeIt && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            focusNextChild();  // Enter moves on as Tab does
            // Returning true consumes the key, so the check box does not act on it as well.
            return true;
        }
    }
    return TObjectEditorForm::eventFilter(watched, event);
}

// ---- 3. handlers ----

QString TfFuncoes::ListStatement(TListOrder order) const {
    return ObjectCatalogStatements::FunctionList(FDm.HasPackages(), order);
}

QString TfFuncoes::DetailStatement(const QString& name) const {
    return ObjectCatalogStatements::FunctionDetail(FDm.HasPackages(), name);
}

void TfFuncoes::ShowDetail(TPxoQuery& row) {
    // Cleared first, so no rows from the previous function remain.
    EmptyGrid();
    const TFunctionDetail function = FunctionStatements::ReadDetail(row);
    edEntryPoint->setText(function.entryPoint);
    edModuleName->setText(function.moduleName);
    // The catalog pads the entry point to its full width: its start is what the box shows.
    for (TbsEdit* edit : {edEntryPoint, edModuleName}) edit->setCursorPosition(0);
    // EmptyGrid leaves Lin = 1, and InsertRow inserts at Lin and then moves Lin to the last row,
    // which is the blank one. Two arguments: rows become title, arg1, blank (Lin 2), then title,
    // arg1, arg2, blank (Lin 3), so catalog order is kept.
    for (const TFunctionArgument& argument :
         FunctionStatements::DetailRows(function.arguments, function.returnArgument))
        InsertRow(argument.type, argument.scope);
    // Read back, the grid holds the rows without the empty one that entry adds to.
    Grid->RemoveRows(Grid->RowCount() - 1, 1);
    // With no arguments only the title row would remain, so the blank entry row is restored.
    if (Grid->RowCount() < 2) EmptyGrid();
    // Continuing the trace with two arguments, removing the blank row leaves 3 rows and Lin = 2.
    Lin = Grid->RowCount() - 1;
}

bool TfFuncoes::ValidateKindFields() {
    // Both fields are required; && stops at the first one that fails.
    return ValidateField(edEntryPoint) && ValidateField(edModuleName);
}

QString TfFuncoes::CreateStatement() {
    return MontaDeclaracao();
}

QString TfFuncoes::MontaDeclaracao() const {
    QList<TFunctionArgument> rows;
    // Row 0 holds the titles; column 1 holds the type text and column 2 the scope.
    for (int row = 1; row < Grid->RowCount(); ++row)
        rows << TFunctionArgument{Grid->Cells(1, row), Grid->Cells(2, row)};
    // The name goes through ReadTypedName for the dialect, and FREE_IT is passed only once a
    // marked return value has been added.
    return FunctionStatements::Declare(Dialect(), ReadTypedName(Dialect(), edNome->text()).name, rows,
                                       Free_It == "FREE_IT", edEntryPoint->text(), edModuleName->text());
}

QList<QWidget*> TfFuncoes::Campos() const {
    return {edNome,          edEntryPoint, edModuleName, edTipoDado,   edTamanho,  edEscala,
            edTipoParametro, edCharSet,    chkFreeIt,    btnAdicionar, btnEliminar};
}

void TfFuncoes::ClearKindFields() {
    edEntryPoint->clear();
    edModuleName->clear();
    edTipoDado->setCurrentText({});
    // The same defaults btnAdicionarClick restores after each added argument: size 15, scale 0,
    // input parameter, the database's character set.
    edTamanho->setText("15");
    edEscala->setText("0");
    edTipoParametro->setCurrentText("Entrada");
    edCharSet->setCurrentText(CharSet);
    // Cleared, so a new declaration can add rows again.
    Free_It.clear();
    EmptyGrid();
}

void TfFuncoes::EnableKindControls() {
    chkFreeIt->setChecked(true);
    TypeBoxes->Follow();  // what the type leaves enabled of the fields just enabled together
}

void TfFuncoes::DisableKindControls() {
    chkFreeIt->setChecked(false);
}

void TfFuncoes::FillLists() {
    // Restores the column layout that CloseKind saves under the same key.
    LoadGridLayout(*Grid, LayoutKey());
    TStringList charSets;
    FDm.GetCharSet(charSets);
    edCharSet->addItems(charSets.Lines());
    CharSet = FDm.GetCharSetName();
    edCharSet->setCurrentText(CharSet);
    // A text type's empty character set starts as the database's.
    TypeBoxes->Starting.CharSet = CharSet;
    // The limits are read from the connected server.
    TypeBoxes->Limits = ServerTypeLimits(FDm);
}

void TfFuncoes::CloseKind() {
    SaveGridLayout(*Grid, LayoutKey());
}

void TfFuncoes::EmptyGrid() {
    Grid->SetRowCount(2);
    Lin = 1;
    Grid->SetCells(1, 1, {});
    Grid->SetCells(2, 1, {});
}

void TfFuncoes::InsertRow(const QString& type, const QString& scope) {
    Grid->InsertRows(Lin, 1);
    Grid->SetCells(1, Lin, type);
    Grid->SetCells(2, Lin, scope);
    Lin = Grid->RowCount() - 1;
}

void TfFuncoes::edTipoDadoExit() {
    // Outside create mode the type box keeps the text read from the catalog.
    if (operacao != TOperacao::Create) return;
    TypeBoxes->Leave();
}

void TfFuncoes::edTipoParametroExit() {
    edTipoParametro->setCurrentText(TrimBlanks(edTipoParametro->currentText()));
    const std::optional<bool> checked =
        FunctionStatements::FreeItChecked(edTipoParametro->currentText(), edTipoDado->currentText());
    // FreeItChecked gives a value only for some pairs of parameter kind and type. In that case the
    // box is set and locked; otherwise it stays as the user left it.
    if (!checked) return;
    chkFreeIt->setChecked(*checked);
    MakeReadOnly(*chkFreeIt);
}

void TfFuncoes::btnAdicionarClick() {
    if (!Free_It.isEmpty()) return;  // nothing follows a return value marked FREE_IT
    for (TbsComboBox* box : {edTipoDado, edTipoParametro, edCharSet})
        box->setCurrentText(TrimBlanks(box->currentText()));
    if (!TypeBoxes->Check()) return;  // numbers as numbers, before the row is made
    // An empty character set falls back to the database default.
    if (edCharSet->currentText().isEmpty()) edCharSet->setCurrentText(CharSet);
    const TFunctionArgumentRow added = FunctionStatements::ArgumentRow(
        {edTipoDado->currentText(), edTamanho->text(), edEscala->text(), edTipoParametro->currentText(),
         edCharSet->currentText(), chkFreeIt->isChecked()},
        CharSet);
    // Once this is set, later clicks return at the first line until the return row is deleted.
    if (added.freeIt) Free_It = "FREE_IT";
    InsertRow(added.row.type, added.row.scope);
    // The entry row goes back to its defaults and focus returns to the type, ready for the next
    // argument.
    edTipoDado->setCurrentText({});
    edTamanho->setText("15");
    edEscala->setText("0");
    edTipoParametro->setCurrentText("Entrada");
    edCharSet->setCurrentText(CharSet);
    edTipoDado->setFocus();
}

void TfFuncoes::GridSelectCell(int, int ARow) {
    // A click on the title row (0) is taken as row 1.
    Lin = ARow == 0 ? 1 : ARow;
}

void TfFuncoes::btnEliminarClick() {
    // With only the title row and one row left, that row is blanked rather than removed, and any
    // FREE_IT mark goes with it.
    if (Grid->RowCount() == 2) {
        EmptyGrid();
        Free_It.clear();
        return;
    }
    // A Lin outside the data rows removes nothing.
    if (Lin < 1 || Lin >= Grid->RowCount()) return;
    // Removing the return row lifts the FREE_IT block on adding rows.
    if (Grid->Cells(2, Lin) == FunctionStatements::kReturn) Free_It.clear();
    Grid->RemoveRows(Lin, 1);
    // Lin goes back to the last row, where the next insert lands.
    Lin = Grid->RowCount() - 1;
}
