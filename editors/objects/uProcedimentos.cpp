/*
 * Builds the stored procedure editor: a parameter entry row (name, type, size, scale, direction,
 * character set) that feeds a four-column grid, with buttons to add and remove parameters and to
 * open the code editor. Reading a procedure empties the grid in BeginDetail, then ShowDetail fills
 * it from the parameter query. A create takes two passes. ReadyToCreate first calls
 * btnEditorClick, which turns the grid rows into a CREATE template, lets the user edit it, leaves
 * it in RichEdit and sets operacao to ScriptWaiting. The next confirm returns true, and
 * CreateStatement hands back RichEdit's text. Lin is shared by AddRow, EmptyGrid, GridSelectCell
 * and btnEliminarClick as the row to insert at or delete.
 */
#include "uProcedimentos.h"

#include <QAction>
#include <QFont>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QLabel>
#include <QPalette>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "FormBuilder.h"
#include "FormatSettings.h"
#include "GrantForms.h"
#include "Guarded.h"
#include "ProcedureStatements.h"
#include "Prompter.h"
#include "PxoUtils.h"
#include "StringList.h"
#include "TypeBoxes.h"
#include "TypeTexts.h"
#include "bsComboBox.h"
#include "bsEdit.h"
#include "bsGrid.h"
#include "uEditaSynEdit.h"
#include "udmPxo.h"

namespace {

using K = TControlKind;

// The descriptor passed to the base form: the metadata kind, its noun and the question put before
// a drop.
TEditorKind ProcedureKind() {
    return {
        .kind = TMetadataKind::Procedimentos, .toolNoun = "Procedimento", .dropQuestion = "Eliminar o procedimento "};
}

}  // namespace

TfProcedimentos::TfProcedimentos(TfdmPxo& dm, QWidget* parent) : TObjectEditorForm(dm, ProcedureKind(), parent) {
    Build();
    // A text type's empty character set starts as WIN1252; the others start as the panel is cleared.
    TypeBoxes->Starting.CharSet = "WIN1252";
    // TypeBoxes asks this whether to follow the chosen type; the answer is true only while
    // operacao is Create.
    TypeBoxes->Following = [this] { return operacao == TOperacao::Create; };
    pnlParametros->setMinimumHeight(167);
    SplitPanels(pnlParametros, "pnlLista");
    bindKindEvents();
    // The grid starts as the title row plus one blank row, with Lin on that blank row.
    EmptyGrid();
    // Shown here: it also holds the script waiting between the two passes of a create.
    RichEdit->setFont(CodeFont());
    // The script text is drawn in navy, RGB 0, 0, 128.
    QPalette navy = RichEdit->palette();
    navy.setColor(QPalette::Text, QColor(0, 0, 128));
    RichEdit->setPalette(navy);
    RichEdit->show();
    // Index -1 leaves the type box blank, so no type is chosen before the user picks one.
    edTipoDado->setCurrentIndex(-1);
}

// ---- 1. layout ----

void TfProcedimentos::buildPanel(QGridLayout& panel) {
    btnGrants = AddToolButton("btnGrants", QString::fromUtf8("Conceder Privilégios"), QStyle::SP_DialogApplyButton);
    pnlParametros->setMinimumHeight(167);

    // Helpers for the panel's widgets: labels, edits that upper-case their text, and combos at
    // least 120 pixels wide.
    const auto label = [this](const QString& name, const QString& text) {
        return Named<QLabel>(pnlParametros, {name}, text);
    };
    const auto edit = [this](const QString& name) {
        auto* box = Named<TbsEdit>(pnlParametros, {name, K::bsEdit});
        box->SetCharCase(ecUpperCase);
        return box;
    };
    const auto combo = [this](const QString& name) {
        auto* box = Named<TbsComboBox>(pnlParametros, {name, K::bsComboBox});
        box->setMinimumWidth(120);
        return box;
    };

    lblParametro = label("lblParametro", QString::fromUtf8("Parâmetro"));
    edParametro = edit("edParametro");
    // Overrides the upper-case setting made by the edit helper, so the parameter name reads as an
    // identifier.
    edParametro->SetCharCase(ecIdentifier);  // a name, as the name box reads one
    lblTipoDado = label("lblTipoDado", "Tipo de Dado");
    TypeBoxes = new TTypeBoxes(*this, *pnlParametros);
    // The type list offered depends on the connected server's version.
    edTipoDado = TypeBoxes->MakeType(TypeBoxItems(FDm.CurrentServerVersionInt, {}), true);
    edTipoDado->setMinimumWidth(120);
    lblTamanho = label("lblTamanho", "Tamanho");
    edTamanho = TypeBoxes->MakeSize();
    lblEscala = label("lblEscala", "Escala");
    edEscala = TypeBoxes->MakeScale();
    for (TbsEdit* number : {edTamanho, edEscala}) {
        number->SetCharCase(ecUpperCase);
        number->setMaximumWidth(60);
    }
    lblTipoParametro = label("lblTipoParametro", QString::fromUtf8("Tipo Parâmetro"));
    edTipoParametro = combo("edTipoParametro");
    edTipoParametro->setEditable(false);
    // The direction box is not editable and lists only input and output, so a row's scope is
    // always one of the two.
    edTipoParametro->addItems({ProcedureStatements::kInput, ProcedureStatements::kOutput});
    lblCharSet = label("lblCharSet", "Char Set");
    edCharSet = TypeBoxes->MakeCharSet();
    edCharSet->setMinimumWidth(120);
    btnAdicionar = Named<QPushButton>(pnlParametros, {"btnAdicionar", K::BitBtn}, ">>");
    btnAdicionar->setToolTip(QString::fromUtf8("Incluir parâmetro"));
    btnAdicionar->setMaximumWidth(40);

    panel.addWidget(lblParametro, 1, 0);
    panel.addWidget(edParametro, 1, 1);
    panel.addWidget(lblTipoDado, 2, 0);
    auto* type = new QHBoxLayout;
    type->addWidget(edTipoDado, 1);
    type->addWidget(lblTamanho);
    type->addWidget(edTamanho);
    type->addWidget(lblEscala);
    type->addWidget(edEscala);
    panel.addLayout(type, 2, 1);
    panel.addWidget(lblTipoParametro, 3, 0);
    auto* scope = new QHBoxLayout;
    scope->addWidget(edTipoParametro, 1);
    scope->addWidget(lblCharSet);
    scope->addWidget(edCharSet, 1);
    scope->addWidget(btnAdicionar);
    panel.addLayout(scope, 3, 1);

    // Column 0 is a fixed indicator column and row 0 holds the titles; the first widths are 11,
    // 111, 163 and 49.
    Grid = Named<TbsGrid>(pnlParametros, {"Grid"});
    Grid->SetColCount(4);
    Grid->SetFixedCols(1);
    Grid->SetFixedRows(1);
    Grid->SetRowCount(2);
    Grid->SetColTitles({"", QString::fromUtf8("Parâmetro"), "Tipo de Dado", "Escopo"});
    const int widths[] = {11, 111, 163, 49};
    for (int col = 0; col < 4; ++col) Grid->SetColWidths(col, widths[col]);
    Grid->SetZebrine(true);
    Grid->setMinimumWidth(360);
    // The grid spans rows 0 to 4 of column 2, and that column takes the panel's extra width.
    panel.addWidget(Grid, 0, 2, 5, 1);

    auto* gridButtons = new QVBoxLayout;
    btnEliminar = Named<QPushButton>(pnlParametros, {"btnEliminar", K::BitBtn});
    btnEliminar->setIcon(style()->standardIcon(QStyle::SP_DialogDiscardButton));
    btnEliminar->setToolTip(QString::fromUtf8("Excluir parâmetro"));
    btnEditor = Named<QPushButton>(pnlParametros, {"btnEditor", K::BitBtn}, "Editor");
    gridButtons->addWidget(btnEliminar);
    gridButtons->addWidget(btnEditor);
    gridButtons->addStretch(1);
    panel.addLayout(gridButtons, 0, 3, 5, 1);
    panel.setColumnStretch(2, 1);
}

// ---- 2. events ----

void TfProcedimentos::bindKindEvents() {
    // The type box reports leaving through OnExit, not through a Qt signal.
    edTipoDado->OnExit = [this](QObject*) { Guarded([this] { edTipoDadoExit(); }); };
    ConnectGuarded(btnAdicionar, &QPushButton::clicked, this, [this] { btnAdicionarClick(); });
    ConnectGuarded(btnEliminar, &QPushButton::clicked, this, [this] { btnEliminarClick(); });
    ConnectGuarded(btnEditor, &QPushButton::clicked, this, [this] { btnEditorClick(); });
    ConnectGuarded(btnGrants, &QAction::triggered, this, [this] { btnGrantsClick(); });
    // Any move of the current cell makes that row the target of the next insert or delete.
    ConnectGuarded(Grid->selectionModel(), &QItemSelectionModel::currentChanged, this,
                   [this] { GridSelectCell(Grid->Row()); });
}

// ---- 3. handlers ----

QString TfProcedimentos::ListStatement(TListOrder order) const {
    return ObjectCatalogStatements::ProcedureList(FDm.HasPackages(), order);
}

QString TfProcedimentos::DetailStatement(const QString& name) const {
    // FPrecisionAndScale is set in FillLists; until then it is false.
    return ObjectCatalogStatements::ProcedureParameters(FPrecisionAndScale, FDm.HasPackages(), name);
}

void TfProcedimentos::BeginDetail(const QString& /*name*/) {
    EmptyGrid();  // a procedure without parameters gives no row
}

void TfProcedimentos::ShowDetail(TPxoQuery& rows) {
    const TProcedureDetail procedure = ProcedureStatements::ReadDetail(rows);
    // Each AddRow inserts above the trailing blank row. From title plus blank (Lin 1), adding A
    // gives title, A, blank with Lin 2; adding B gives title, A, B, blank with Lin 3.
    for (const TStoredParameter& p : procedure.parameters)
        AddRow(p.name, ProcedureStatements::ParameterTypeText(Dialect(), p),
               ProcedureStatements::ScopeOf(p.parameterType));
    FitColumns();
    // The grid holds exactly the parameters.
    Grid->DeleteRow(Grid->RowCount() - 1);
    // With B now last, Lin becomes 2 and points at the last parameter; a grid that stayed empty
    // keeps Lin at 1.
    if (Lin > 1) Lin = Grid->RowCount() - 1;
}

void TfProcedimentos::EmptyGrid() {
    // Cells of columns 1 to 3 are cleared in the one remaining data row; column 0 is left as it
    // is.
    Grid->SetRowCount(2);
    Lin = 1;
    for (int col = 1; col <= 3; ++col) Grid->SetCells(col, 1, {});
}

void TfProcedimentos::AddRow(const QString& name, const QString& type, const QString& scope) {
    // A row the user selected is pushed down by the new one; afterwards Lin moves back to the last
    // row.
    Grid->InsertBlankRow(Lin);
    Grid->SetCells(1, Lin, name);
    Grid->SetCells(2, Lin, type);
    Grid->SetCells(3, Lin, scope);
    Lin = Grid->RowCount() - 1;
}

void TfProcedimentos::FitColumns() {
    // A name, or a type as declared (a domain, TYPE OF COLUMN, a character set and collation), may be
    // longer than the column's first width.
    for (int col = 1; col <= 3; ++col) Grid->FitColumnToCells(col);
}

// The kind's input widgets, the name box first, handed to the base form.
QList<QWidget*> TfProcedimentos::Campos() const {
    return {edNome,          edParametro, edTipoDado,   edTamanho,   edEscala,
            edTipoParametro, edCharSet,   btnAdicionar, btnEliminar, btnEditor};
}

void TfProcedimentos::ClearKindFields() {
    edParametro->clear();
    edTipoDado->setCurrentText({});
    // Defaults of 15 and 0, the same values btnAdicionarClick restores after each add.
    edTamanho->setText("15");
    edEscala->setText("0");
    edTipoParametro->setCurrentText(ProcedureStatements::kInput);
    // CharSet is read in FillLists, so it is empty before the editor is first filled.
    edCharSet->setCurrentText(CharSet);
    EmptyGrid();
}

void TfProcedimentos::EnableKindControls() {
    Grid->setEnabled(true);
    // Grants stay off while fields are edited; DisableKindControls turns them back on.
    btnGrants->setEnabled(false);
    TypeBoxes->Follow();  // what the type leaves enabled of the fields just enabled together
}

void TfProcedimentos::DisableKindControls() {
    btnGrants->setEnabled(true);
}

void TfProcedimentos::FillLists() {
    // Loading the grid layout here pairs with the save in CloseKind, under the same LayoutKey.
    LoadGridLayout(*Grid, LayoutKey());
    // Read once here, not for each procedure, as the header explains.
    FPrecisionAndScale = FDm.HasPrecisionAndScale();
    TStringList charSets;
    FDm.GetCharSet(charSets);
    edCharSet->clear();
    edCharSet->addItems(charSets.Lines());
    // The database's default character set; it becomes the preset of the character set box.
    CharSet = FDm.GetCharSetName();
    edCharSet->setCurrentText(CharSet);
    // Size limits for the type boxes, read from the connected server.
    TypeBoxes->Limits = ServerTypeLimits(FDm);
}

void TfProcedimentos::edTipoDadoExit() {
    // Outside a create the type is not being typed, so leaving the box does nothing.
    if (operacao != TOperacao::Create) return;
    TypeBoxes->Leave();
}

void TfProcedimentos::btnAdicionarClick() {
    // The parameter's name as the name box reads a name: between double quotes exactly what they
    // enclose, else in upper case, and no longer than the server takes.
    const TTypedName parameter = ReadTypedName(Dialect(), edParametro->text());
    // A refused name is reported with the reader's own problem text, and focus returns to the name
    // box.
    if (!parameter.Made()) {
        ShowWarning("%s", {parameter.problem});
        edParametro->setFocus();
        return;
    }
    if (!TypeBoxes->Check()) return;  // numbers as numbers, before the row is made
    // The six typed fields go in together with the database's default character set.
    const TProcedureParameter row =
        ProcedureStatements::ParameterRow({parameter.name, edTipoDado->currentText(), edTamanho->text(),
                                           edEscala->text(), edTipoParametro->currentText(), edCharSet->currentText()},
                                          CharSet);
    // The row goes in at Lin, so it lands above a selected row or at the end.
    AddRow(row.name, row.type, row.scope);
    FitColumns();
    // The entry fields are reset to the same defaults as ClearKindFields, but the grid keeps its
    // rows.
    edParametro->clear();
    edTipoDado->setCurrentText({});
    edTamanho->setText("15");
    edEscala->setText("0");
    edTipoParametro->setCurrentText(ProcedureStatements::kInput);
    edCharSet->setCurrentText(CharSet);
    edParametro->setFocus();
}

void TfProcedimentos::GridSelectCell(int row) {
    // Row 0 holds the titles, so a click on it is clamped to row 1.
    Lin = row < 1 ? 1 : row;
}

void TfProcedimentos::btnEliminarClick() {
    // Deleting the only data row would leave just the titles, with nowhere for the next insert;
    // that row is blanked instead.
    if (Grid->RowCount() == 2) {
        EmptyGrid();
        return;
    }
    Grid->DeleteRow(Lin);
    // After a delete, Lin points at the last row again.
    Lin = Grid->RowCount() - 1;
}

void TfProcedimentos::btnEditorClick() {
    QString name;
    // Without a valid procedure name, no script is generated.
    if (!ReadName(name)) return;
    QList<TProcedureParameter> rows;
    for (int row = 1; row < Grid->RowCount(); ++row)
        rows << TProcedureParameter{Grid->Cells(1, row), Grid->Cells(2, row), Grid->Cells(3, row)};
    // FScript receives the fresh template and whether a script is already waiting, and returns the
    // text to show.
    const QString script = FScript.StartFrom(ProcedureStatements::CreateTemplate(Dialect(), name, rows),
                                             operacao == TOperacao::ScriptWaiting);
    RichEdit->setPlainText(script);
    QString edited;
    try {
        // If the editor throws, operacao is still set to ScriptWaiting before the exception is
        // passed on, since RichEdit already holds the script.
        edited = EditScript(FDm, "Procedimento " + Written(name), script, this);
    } catch (...) {
        operacao = TOperacao::ScriptWaiting;  // the generated script waits in RichEdit
        throw;
    }
    FScript.Returned(edited);
    operacao = TOperacao::ScriptWaiting;
    RichEdit->setPlainText(edited);
}

bool TfProcedimentos::ReadyToCreate() {
    // Without a connection, neither pass runs.
    if (!FDm.PxoDatabase.Connected()) return false;
    if (operacao == TOperacao::ScriptWaiting) return true;
    // First pass: the script is generated and edited, and false stops this confirm.
    btnEditorClick();  // the user confirms again to run it
    return false;
}

bool TfProcedimentos::ValidateKindFields() {
    return ScriptCreatesNewName(RichEdit->toPlainText());
}

QString TfProcedimentos::CreateStatement() {
    return RichEdit->toPlainText();
}

void TfProcedimentos::btnGrantsClick() {
    // An empty name gets a message; focus moves only if the name box is enabled.
    if (TrimBlanks(edNome->text()).isEmpty()) {
        prompter().message(QString::fromUtf8("Não há procedimento selecionado!"));
        if (edNome->isEnabled()) edNome->setFocus();
        return;
    }
    // No show step afterwards: a commit there leaves this list closed until the tab is shown again.
    QString procedure;
    // ListedObject gives the stored name of the listed procedure; when it fails, nothing opens.
    if (!ListedObject(procedure)) return;
    OpenGrants(FDm, this, "Procedimento", procedure, {});
}

void TfProcedimentos::CloseKind() {
    // Saves the layout that FillLists loads.
    SaveGridLayout(*Grid, LayoutKey());
}
