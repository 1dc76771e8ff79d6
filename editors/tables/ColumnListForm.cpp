/*
 * Builds and drives the column editor that the create-table and recreate-table forms share. The
 * parameter panel's boxes are read into a column editor record, checked, and turned into twelve
 * cells in a grid row. Grid rows can be moved, deleted, or double-clicked back into the editor.
 * The DDL page's lines are run as one script in the shared transaction. Lin is shared state: the
 * current grid row, where inserts go and what the row buttons act on. The grid always ends in an
 * empty row, so rows 1 to RowCount-2 hold columns once any are listed. The constructor builds the
 * layout, sets the type boxes' starting values, binds events and resets the grid, in that order;
 * the first FormShow fills the server lists and then runs the subclass's FormShowSteps.
 */
#include "ColumnListForm.h"

#include <QAction>
#include <QComboBox>
#include <QFont>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QToolBar>
#include <QVBoxLayout>
#include <map>

#include "DefaultRefusal.h"
#include "EditorFrame.h"
#include "FormBuilder.h"
#include "FormatSettings.h"
#include "Prompter.h"
#include "PxoScript.h"
#include "PxoUtils.h"
#include "StringList.h"
#include "TypeBoxes.h"
#include "WindowServices.h"
#include "bsComboBox.h"
#include "bsEdit.h"
#include "bsGrid.h"
#include "bsStatusBar.h"
#include "udmPxo.h"
#include "ztFuncs.h"

namespace {

using K = TControlKind;
using CreateTableStatements::kComputedBy;
using CreateTableStatements::kNo;
using CreateTableStatements::kYes;
using CreateTableStatements::TColumnEditor;
using CreateTableStatements::TColumnRow;

}  // namespace

// Order matters: bindEvents and ResetGrid need the widgets buildLayout creates, and Starting needs
// TypeBoxes, which buildLayout also creates.
TColumnListForm::TColumnListForm(TfdmPxo& dm, const QString& name, const QString& heading, bool tableNameEditable,
                                 QWidget* parent)
    : TfFormPadrao(parent), FDm(dm), FTableNameEditable(tableNameEditable) {
    setObjectName(name);
    buildLayout(heading);
    // What a column's type fields start from.
    TypeBoxes->Starting = {"15", "0",       "1",
                           "80", "WIN1252", FDm.CurrentServerVersionInt < 2000000 ? "PXW_INTL850" : "WIN_PTBR"};
    bindEvents();
    ResetGrid();
}

// ---- 1. layout ----

void TColumnListForm::buildLayout(const QString& heading) {
    setWindowTitle(heading);
    resize(700, 460);
    // EditorTop supplies the heading label, the toolbar and the exit action, and the form keeps
    // pointers to all three.
    TEditorFrame frame = EditorTop(*this, heading, {.toolBar = {"bsToolBar1"}, .headingIndent = 4});
    StaticText = frame.StaticText;
    ToolBar = frame.ToolBar;
    btnSair = frame.btnSair;

    pnlParametros = AddParameterPanel(frame, *this, {"pnlParametros"});
    auto* grid = new QGridLayout(pnlParametros);
    grid->setContentsMargins(6, 4, 6, 4);
    grid->setHorizontalSpacing(6);
    grid->setVerticalSpacing(3);
    // The helpers parent every widget to the parameter panel; edit can force upper case and carry
    // a hint, and combo can do the same with a minimum width of 90.
    const auto label = [this](const QString& text) { return new QLabel(text, pnlParametros); };
    const auto edit = [this](const QString& name, bool upper = false, const QString& hint = {}) {
        auto* box = Named<TbsEdit>(pnlParametros, {name, K::bsEdit, 0, hint});
        if (upper) box->SetCharCase(ecUpperCase);
        return box;
    };
    const auto combo = [this](const QString& name, const QStringList& items, bool upper = false) {
        auto* box = Named<TbsComboBox>(pnlParametros, {name, K::bsComboBox});
        box->addItems(items);
        if (upper) box->SetCharCase(ecUpperCase);
        box->setMinimumWidth(90);
        return box;
    };
    // A given name is kept as the catalog spells it; a typed one is read as a statement reads a name:
    // upper case, or exactly what is between double quotes.
    edTabela = edit("edTabela", false, QString::fromUtf8("Nome;Obrigatório"));
    if (FTableNameEditable) edTabela->SetCharCase(ecIdentifier);
    edTabela->setMinimumWidth(240);
    // A given name is read-only and takes no focus, so tabbing skips it.
    if (!FTableNameEditable) {
        edTabela->setReadOnly(true);
        edTabela->setFocusPolicy(Qt::NoFocus);
    }
    edColuna = edit("edColuna");
    edColuna->SetCharCase(ecIdentifier);
    edColuna->setMinimumWidth(240);
    Row(*grid, "Nome", edTabela, label("Coluna"), edColuna);

    // The type list offers blobs plus the form's own COMPUTED BY entry, and each size, scale,
    // subtype, segment, charset, collation and dimension box is made through TypeBoxes so it can
    // follow the chosen type.
    TypeBoxes = new TTypeBoxes(*this, *pnlParametros);
    edTipoDado =
        TypeBoxes->MakeType(TypeBoxItems(FDm.CurrentServerVersionInt, {.Blob = true, .Own = {kComputedBy}}), false);
    edTipoDado->setMinimumWidth(170);
    edTamanho = TypeBoxes->MakeSize();
    edEscala = TypeBoxes->MakeScale();
    edSubtipo = TypeBoxes->MakeSubTypeChoice({"0", "1"});
    edSubtipo->setMinimumWidth(50);
    edSegmento = TypeBoxes->MakeSegment();
    for (TbsEdit* small : {edTamanho, edEscala, edSegmento}) small->setFixedWidth(60);
    Row(*grid, "Tipo de Dado", edTipoDado, label("Tamanho"), edTamanho, label("Escala"), edEscala, label("Subtipo"),
        edSubtipo, label("Segmento"), edSegmento);

    edCharSet = TypeBoxes->MakeCharSet();
    edOrdenacao = TypeBoxes->MakeCollation();
    edCharSet->setMinimumWidth(140);
    edOrdenacao->setMinimumWidth(160);
    Row(*grid, "Char Set", edCharSet, label("Collate"), edOrdenacao);

    // The first item is the one a new combo shows, so a fresh editor reads not key, nullable, not
    // unique.
    edChavePrimaria = combo("edChavePrimaria", {kNo, kYes}, true);
    edNulo = combo("edNulo", {kYes, kNo}, true);
    edValorPadrao = edit("edValorPadrao");
    edValorPadrao->setMinimumWidth(160);
    edUnico = combo("edUnico", {kYes, kNo}, true);
    for (TbsComboBox* choice : {edChavePrimaria, edNulo, edUnico}) choice->setMinimumWidth(70);
    Row(*grid, QString::fromUtf8("Chave Primária?"), edChavePrimaria, label("Null?"), edNulo,
        label(QString::fromUtf8("Valor Padrão")), edValorPadrao, label(QString::fromUtf8("Único?")), edUnico);

    edDimensao1 = TypeBoxes->MakeDimension(1);
    edDimensao2 = TypeBoxes->MakeDimension(2);
    for (TbsEdit* dimension : {edDimensao1, edDimensao2}) dimension->setFixedWidth(70);
    edComputedBy = edit("edComputedBy");
    edComputedBy->setMinimumWidth(240);
    Row(*grid, "Array =>", label(QString::fromUtf8("(Dimensão 1)")), edDimensao1,
        label(QString::fromUtf8("(Dimensão 2)")), edDimensao2, label("Computed by"), edComputedBy);

    // Both reference boxes start empty: FillReferencedTables fills the tables and edTabelaFKExit
    // fills the columns.
    edTabelaFK = combo("edTabelaFK", {});
    edColunaFK = combo("edColunaFK", {});
    for (TbsComboBox* name : {edTabelaFK, edColunaFK}) name->SetCharCase(ecIdentifier);
    edTabelaFK->setMinimumWidth(200);
    edColunaFK->setMinimumWidth(200);
    Row(*grid, QString::fromUtf8("Referência (FK)"), edTabelaFK, label("Coluna (FK)"), edColunaFK);

    auto* bevel = new QFrame(pnlParametros);
    bevel->setFrameShape(QFrame::HLine);
    bevel->setFrameShadow(QFrame::Raised);
    // The bevel and the button row sit at fixed grid rows 6 and 7, below the rows added above,
    // each spanning both columns; column 1 takes the extra width.
    grid->addWidget(bevel, 6, 0, 1, 2);
    btnInserirLista = Named<QPushButton>(pnlParametros, {"btnInserirLista", K::BitBtn}, "Inserir coluna na Lista");
    btnConfirmar = Named<QPushButton>(pnlParametros, {"btnConfirmar", K::BitBtn}, "Confirmar");
    btnCancelar = Named<QPushButton>(pnlParametros, {"btnCancelar", K::BitBtn}, "Cancelar");
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(btnInserirLista);
    buttons->addWidget(btnConfirmar);
    buttons->addWidget(btnCancelar);
    buttons->addStretch(1);
    grid->addLayout(buttons, 7, 0, 1, 2);
    grid->setColumnStretch(1, 1);

    StatusBar = EditorStatusBar(*this);

    PageControl = AddPageControl(frame, *this);
    QVBoxLayout* list = AddListPage(*PageControl, tabLista, 2);
    Grid = Named<TbsGrid>(tabLista, {"Grid"});
    // Column 0 is a fixed, 10-wide marker column and row 0 holds the titles, so cell col 1..12 of
    // row r is field col of that row's column.
    Grid->SetColCount(kCells + 1);
    Grid->SetFixedCols(1);
    Grid->SetFixedRows(1);
    Grid->SetColTitles({"", "Coluna", "Tipo Dado", "CharSet", QString::fromUtf8("Ordenação"), "Chave?", "Nulo?",
                        QString::fromUtf8("Padrão"), QString::fromUtf8("Único?"), "Array", "Computed By",
                        QString::fromUtf8("Referência (FK)"), "Coluna (FK)"});
    Grid->SetColWidths(0, 10);
    // Computed By (column 10) gets 70 and the rest 64; columns 1 and 2 are then widened again
    // below.
    for (int col = 1; col <= kCells; ++col) Grid->SetColWidths(col, col == 10 ? 70 : 64);
    Grid->SetColWidths(1, 110);
    // The longest type the list writes shows whole, whatever the font.
    Grid->SetColWidths(2, Grid->fontMetrics().horizontalAdvance(QStringLiteral("BLOB SUB_TYPE TEXT SEGMENT SIZE 80")) +
                              2 * Grid->fontMetrics().averageCharWidth());
    Grid->SetZebrine(true);
    Grid->SetZebrineColor(kZebraColor);
    list->addWidget(Grid, 1);
    auto* pnlAcoes = Named<QWidget>(tabLista, {"pnlAcoes"});
    auto* actions = new QHBoxLayout(pnlAcoes);
    actions->setContentsMargins(0, 2, 0, 0);
    btnUp = Named<QPushButton>(pnlAcoes, {"btnUp", K::BitBtn}, "Para cima");
    btnDown = Named<QPushButton>(pnlAcoes, {"btnDown", K::BitBtn}, "Para baixo");
    btnDelete = Named<QPushButton>(pnlAcoes, {"btnDelete", K::BitBtn}, "Eliminar");
    actions->addWidget(btnUp);
    actions->addWidget(btnDown);
    actions->addWidget(btnDelete);
    actions->addStretch(1);
    list->addWidget(pnlAcoes);

    // The DDL tab starts without a parent; addTab gives it the tab widget as parent.
    tabDDL = Named<QWidget>(nullptr, {"tabDDL"});
    auto* ddl = new QVBoxLayout(tabDDL);
    ddl->setContentsMargins(2, 2, 2, 2);
    RichEdit = Named<QPlainTextEdit>(tabDDL, {"RichEdit"});
    RichEdit->setLineWrapMode(QPlainTextEdit::NoWrap);
    RichEdit->setReadOnly(true);
    RichEdit->setFont(CodeFont());
    // The DDL text is shown in blue, read-only, unwrapped and in the code font.
    QPalette blue = RichEdit->palette();
    blue.setColor(QPalette::Text, QColor(0, 0, 255));
    RichEdit->setPalette(blue);
    ddl->addWidget(RichEdit, 1);
    btnImprimir = Named<QPushButton>(tabDDL, {"btnImprimir", K::BitBtn}, "Imprimir");
    auto* print = new QHBoxLayout;
    print->addWidget(btnImprimir);
    print->addStretch(1);
    ddl->addLayout(print);
    PageControl->addTab(tabDDL, "DDL");
    frame.Form->addWidget(StatusBar);

    ListaObjetos = {edTabela};
}

// ---- 2. events ----

void TColumnListForm::bindEvents() {
    // Confirmar alone goes through ConnectBusy; every other handler is wrapped by ConnectGuarded
    // or Guarded.
    ConnectGuarded(btnSair, &QAction::triggered, this, [this] { btnSairClick(); });
    // The type box and the referenced-table box use OnExit callbacks, so the FK column list is
    // read once on leaving the box, not at each keystroke.
    edTipoDado->OnExit = [this](QObject*) { Guarded([this] { edTipoDadoExit(); }); };
    ConnectGuarded(TypeBoxes, &TTypeBoxes::Followed, this, [this](TPxoTypeKind kind) { TypeFollowed(kind); });
    ConnectGuarded(edChavePrimaria, &QComboBox::currentTextChanged, this, [this] { edChavePrimariaExit(); });
    edTabelaFK->OnExit = [this](QObject*) { Guarded([this] { edTabelaFKExit(); }); };
    ConnectGuarded(btnInserirLista, &QPushButton::clicked, this, [this] { btnInserirListaClick(); });
    ConnectBusy(btnConfirmar, &QPushButton::clicked, this, [this] { btnConfirmarClick(); });
    ConnectGuarded(btnCancelar, &QPushButton::clicked, this, [this] { btnCancelarClick(); });
    ConnectGuarded(Grid, &QAbstractItemView::clicked, this, [this] { GridClick(); });
    // Following currentChanged keeps Lin in step with keyboard moves as well as clicks.
    ConnectGuarded(Grid->selectionModel(), &QItemSelectionModel::currentChanged, this,
                   [this] { GridSelectCell(Grid->Row()); });
    ConnectGuarded(Grid, &QAbstractItemView::doubleClicked, this, [this] { GridDblClick(); });
    ConnectGuarded(btnUp, &QPushButton::clicked, this, [this] { btnUpClick(); });
    ConnectGuarded(btnDown, &QPushButton::clicked, this, [this] { btnDownClick(); });
    ConnectGuarded(btnDelete, &QPushButton::clicked, this, [this] { btnDeleteClick(); });
    ConnectGuarded(btnImprimir, &QPushButton::clicked, this, [this] { btnImprimirClick(); });
}

// ---- 3. handlers ----

int TColumnListForm::Dialect() const {
    return FDm.PxoDatabase.SQLDialect();
}

// The base show runs each time; everything after the FShown guard runs only on the first show.
void TColumnListForm::FormShow() {
    TfFormPadrao::FormShow();
    if (FShown) return;
    FShown = true;
    TStringList charSets;
    FDm.GetCharSet(charSets);
    edCharSet->clear();
    edCharSet->addItems(charSets.Lines());
    // A length is counted in the characters of the column's set, the database's when none is named;
    // the collations listed are the set's.
    TypeBoxes->Limits = ServerTypeLimits(FDm);
    // Runs after the charset box is filled and Limits is set.
    TypeBoxes->ListCollations();
    // The domains come after the types, read once, each as a statement writes it.
    TStringList domains;
    FDm.GetDomainNames(domains);
    for (const QString& domain : domains.Lines()) {
        const QString written = QuoteIdentifierIfNeeded(Dialect(), domain);
        // The findText check keeps a domain whose written name is already listed from being added
        // twice.
        if (edTipoDado->findText(written) < 0) edTipoDado->addItem(written);
    }
    FillReferencedTables();
    ShowConnection(FDm, *StatusBar);
    LoadGridLayout(*Grid, {});
    FormShowSteps();
}

// Confirmar's enabled state is the flag: HabilitaCampos sets it and DesabilitaCampos clears it.
bool TColumnListForm::Editing() const {
    return btnConfirmar->isEnabled();
}

void TColumnListForm::FormClose() {
    TfFormPadrao::FormClose();
    // The grid layout is saved here and loaded on the first show.
    SaveGridLayout(*Grid, {});
}

void TColumnListForm::FillReferencedTables() {
    // Without a connection the list is left as it was.
    if (!FDm.PxoDatabase.Connected()) return;
    TStringList tables;
    FDm.GetTableNames(tables, "usr");
    const QString current = edTabelaFK->currentText();
    // The box's signals are blocked while it is cleared and refilled; the text from before is then
    // put back.
    const QSignalBlocker quiet(edTabelaFK);
    edTabelaFK->clear();
    for (const QString& table : tables.Lines()) edTabelaFK->addItem(QuoteIdentifierIfNeeded(Dialect(), table));
    edTabelaFK->setCurrentText(current);
}

void TColumnListForm::SetOutcome(const QString& text) {
    // Panel 2 of the status bar holds the outcome text.
    StatusBar->Panels()[2].SetText(text);
}

QList<QWidget*> TColumnListForm::Campos() const {
    // Every editor widget but edTabela, which is enabled only when its name is typed.
    return {edColuna,     edTipoDado,      edTamanho,  edEscala,        edSubtipo,    edSegmento,  edCharSet,
            edOrdenacao,  edChavePrimaria, edNulo,     edValorPadrao,   edUnico,      edDimensao1, edDimensao2,
            edComputedBy, edTabelaFK,      edColunaFK, btnInserirLista, btnConfirmar, btnCancelar};
}

void TColumnListForm::HabilitaCampos() {
    for (QWidget* w : Campos()) w->setEnabled(true);
    edTabela->setEnabled(FTableNameEditable);
    // Then what the type and the key choice leave enabled.
    TypeBoxes->SetArraysAllowed(edChavePrimaria->currentText() != kYes);
}

void TColumnListForm::DesabilitaCampos() {
    for (QWidget* w : Campos()) w->setEnabled(false);
    edTabela->setEnabled(false);
}

void TColumnListForm::LimpaCampos() {
    edColuna->clear();
    edTipoDado->setCurrentText("CHAR");
    // The type is set first, and the collation is cleared after ValoresPadraoColuna has set the
    // starting one.
    ValoresPadraoColuna();
    edOrdenacao->setCurrentText({});  // a cleared editor names no collation
    RichEdit->clear();
}

void TColumnListForm::ValoresPadraoColuna() {
    edTamanho->setText(TypeBoxes->Starting.Size);
    edEscala->setText(TypeBoxes->Starting.Scale);
    edSubtipo->setCurrentText(TypeBoxes->Starting.SubType);
    edSegmento->setText(TypeBoxes->Starting.Segment);
    StartingCharSet();
    // The key is set before null and unique. Its change runs edChavePrimariaExit through
    // currentTextChanged, and the explicit values that follow then stand.
    edChavePrimaria->setCurrentText(kNo);
    edNulo->setCurrentText(kYes);
    edValorPadrao->clear();
    edUnico->setCurrentText(kNo);
    edDimensao1->clear();
    edDimensao2->clear();
    edComputedBy->clear();
    edTabelaFK->setCurrentText({});
    edColunaFK->setCurrentText({});
}

void TColumnListForm::edTipoDadoExit() {
    TypeBoxes->Leave();
}

void TColumnListForm::StartingCharSet() {
    edCharSet->setCurrentText(TypeBoxes->Starting.CharSet);
    edOrdenacao->setCurrentText(TypeBoxes->Starting.Collation);
}

void TColumnListForm::TypeFollowed(TPxoTypeKind kind) {
    // Example: type "blob" gives kind Blob, so keys is false and key, default, reference, null and
    // unique are all disabled. Type "INTEGER" with key "SIM"-style kYes leaves null and unique
    // disabled, since a key column is not null and unique.
    const bool computed = TrimBlanks(edTipoDado->currentText()).toUpper() == kComputedBy;
    const bool keys = !computed && kind != TPxoTypeKind::Blob;  // primary key, null, default, unique, reference
    edComputedBy->setEnabled(computed);
    for (QWidget* w : std::initializer_list<QWidget*>{edChavePrimaria, edValorPadrao, edTabelaFK, edColunaFK})
        w->setEnabled(keys);
    const bool key = edChavePrimaria->currentText() == kYes;
    edNulo->setEnabled(keys && !key);
    edUnico->setEnabled(keys && !key);
}

void TColumnListForm::edChavePrimariaExit() {
    // The type box is disabled only while DesabilitaCampos has the editor idle.
    if (!edTipoDado->isEnabled()) return;  // an idle editor stays idle
    const bool key = edChavePrimaria->currentText() == kYes;
    edNulo->setCurrentText(key ? kNo : kYes);
    edUnico->setCurrentText(key ? kYes : kNo);
    // The key box's enabled state comes from TypeFollowed, so under a blob or computed type null
    // and unique stay disabled.
    const bool keys = edChavePrimaria->isEnabled();
    edNulo->setEnabled(keys && !key);
    edUnico->setEnabled(keys && !key);
    TypeBoxes->SetArraysAllowed(!key);
}

void TColumnListForm::edTabelaFKExit() {
    // The columns of exactly the table the box names: "t_ação" is never its twin T_AÇÃO.
    const QString table = ReadTypedName(Dialect(), edTabelaFK->currentText()).name;
    // An empty name leaves the column list as it was.
    if (table.isEmpty()) return;
    TStringList columns;
    FDm.PxoDatabase.GetFieldNames(QuoteIdentifierForDialect(Dialect(), table), columns);
    edColunaFK->clear();
    // A name that is no table gives no column: the list stays empty rather than failing.
    for (const QString& column : columns.Lines()) edColunaFK->addItem(QuoteIdentifierIfNeeded(Dialect(), column));
    // After a refill, the first column is chosen, or nothing when the table gave none.
    edColunaFK->setCurrentText(edColunaFK->count() > 0 ? edColunaFK->itemText(0) : QString());
}

TColumnEditor TColumnListForm::ReadEditor() const {
    // The names as their boxes make them (CheckEditorFields refused those that make none).
    const auto name = [this](const QString& text) { return ReadTypedName(Dialect(), text).name; };
    TColumnEditor e;
    e.Name = name(edColuna->text());
    e.Type = edTipoDado->currentText();
    e.Size = edTamanho->text();
    e.Scale = edEscala->text();
    e.SubType = edSubtipo->currentText();
    e.Segment = edSegmento->text();
    e.CharSet = edCharSet->currentText();
    e.Collation = edOrdenacao->currentText();
    e.PrimaryKey = edChavePrimaria->currentText();
    e.Null = edNulo->currentText();
    e.Default = edValorPadrao->text();
    e.Unique = edUnico->currentText();
    e.Dimension1 = edDimensao1->text();
    e.Dimension2 = edDimensao2->text();
    e.ComputedBy = edComputedBy->text();
    e.ReferencedTable = name(edTabelaFK->currentText());
    e.ReferencedColumn = name(edColunaFK->currentText());
    return e;
}

void TColumnListForm::WriteEditor(const TColumnEditor& e) {
    // The inverse of ReadEditor: names are quoted again where the dialect needs it, and an empty
    // name stays empty.
    const auto written = [this](const QString& name) {
        return name.isEmpty() ? name : QuoteIdentifierIfNeeded(Dialect(), name);
    };
    edColuna->setText(written(e.Name));
    edTipoDado->setCurrentText(e.Type);
    edTamanho->setText(e.Size);
    edEscala->setText(e.Scale);
    edSubtipo->setCurrentText(e.SubType);
    edSegmento->setText(e.Segment);
    edCharSet->setCurrentText(e.CharSet);
    edOrdenacao->setCurrentText(e.Collation);
    edChavePrimaria->setCurrentText(e.PrimaryKey);
    edNulo->setCurrentText(e.Null);
    edValorPadrao->setText(e.Default);
    edUnico->setCurrentText(e.Unique);
    edDimensao1->setText(e.Dimension1);
    edDimensao2->setText(e.Dimension2);
    edComputedBy->setText(e.ComputedBy);
    edTabelaFK->setCurrentText(written(e.ReferencedTable));
    edColunaFK->setCurrentText(written(e.ReferencedColumn));
}

TColumnRow TColumnListForm::CellsOf(int row) const {
    // Cells 1..12 in the order SetRowCells writes them; the two must stay in step.
    TColumnRow r;
    r.Name = Grid->Cells(1, row);
    r.Type = Grid->Cells(2, row);
    r.CharSet = Grid->Cells(3, row);
    r.Collation = Grid->Cells(4, row);
    r.PrimaryKey = Grid->Cells(5, row);
    r.Null = Grid->Cells(6, row);
    r.Default = Grid->Cells(7, row);
    r.Unique = Grid->Cells(8, row);
    r.Array = Grid->Cells(9, row);
    r.ComputedBy = Grid->Cells(10, row);
    r.ReferencedTable = Grid->Cells(11, row);
    r.ReferencedColumn = Grid->Cells(12, row);
    return r;
}

void TColumnListForm::SetRowCells(int row, const TColumnRow& r) {
    // Each cell on its own: a value holding ";" stays in its cell.
    const QString cells[kCells] = {r.Name,    r.Type,   r.CharSet, r.Collation,  r.PrimaryKey,      r.Null,
                                   r.Default, r.Unique, r.Array,   r.ComputedBy, r.ReferencedTable, r.ReferencedColumn};
    for (int col = 1; col <= kCells; ++col) Grid->SetCells(col, row, cells[col - 1]);
}

QList<TColumnRow> TColumnListForm::GridRows() const {
    QList<TColumnRow> rows;
    // Row 0 is titles and rows with an empty name cell, the trailing blank one included, are
    // skipped.
    for (int row = 1; row < Grid->RowCount(); ++row)
        if (!Grid->Cells(1, row).isEmpty()) rows << CellsOf(row);
    return rows;
}

QStringList TColumnListForm::DDLLines() const {
    const QString text = RichEdit->toPlainText();
    // Empty text gives no lines rather than one empty line, which split would return.
    return text.isEmpty() ? QStringList() : text.split('\n');
}

void TColumnListForm::ResetGrid() {
    // Title row plus one blank row, with the blank one current.
    Grid->SetRowCount(2);
    SetRowCells(1, {});
    Lin = 1;
}

void TColumnListForm::FillGrid(const QList<TColumnRow>& rows) {
    ResetGrid();
    for (const TColumnRow& r : rows) {
        // Each row goes in just above the blank last row, keeping input order. Example: three rows
        // leave RowCount 5, rows 1 to 3 filled, row 4 blank and Lin 4.
        const int at = Grid->RowCount() - 1;
        Grid->InsertBlankRow(at);
        SetRowCells(at, r);
    }
    Lin = Grid->RowCount() - 1;
}

bool TColumnListForm::CheckEditorFields() {
    // The three name boxes are checked first; the FK boxes are combos and edColuna is read as a
    // line edit.
    for (QWidget* box : std::initializer_list<QWidget*>{edColuna, edTabelaFK, edColunaFK}) {
        const auto* combo = qobject_cast<QComboBox*>(box);
        const TTypedName typed =
            ReadTypedName(Dialect(), combo ? combo->currentText() : static_cast<QLineEdit*>(box)->text());
        if (typed.Made()) continue;
        // The message goes as an argument to a fixed "%s" pattern rather than as the pattern
        // itself.
        ShowWarning(QStringLiteral("%s"), {typed.problem});
        if (box->isVisible() && box->isEnabled()) box->setFocus();
        return false;
    }
    using F = CreateTableStatements::TEditorField;
    const CreateTableStatements::TColumnEditor editor = ReadEditor();
    std::optional<CreateTableStatements::TEditorProblem> problem =
        CreateTableStatements::CheckEditor(Dialect(), editor, TypeBoxes->Limits);
    if (!problem) {
        const CreateTableStatements::TColumnRow row = CreateTableStatements::RowFromEditor(editor);
        // With no problem in the fields, the default is still checked against the value type of
        // the row the editor would make. A refusal becomes a Default problem, so it takes the same
        // message-and-focus path.
        const QString refusal = DefaultRefusal(FDm, CreateTableStatements::DefaultOf(editor),
                                               CreateTableStatements::ValueType(Dialect(), row));
        if (refusal.isEmpty()) return true;
        problem = CreateTableStatements::TEditorProblem{F::Default, refusal};
    }
    const std::map<F, QWidget*> fields = {{F::Type, edTipoDado},        {F::Size, edTamanho},
                                          {F::Scale, edEscala},         {F::SubType, edSubtipo},
                                          {F::Segment, edSegmento},     {F::Dimension1, edDimensao1},
                                          {F::Dimension2, edDimensao2}, {F::Default, edValorPadrao}};
    ShowWarning(QStringLiteral("%s"), {problem->Message});
    // Focus moves only to a field that is visible and enabled.
    if (QWidget* field = fields.at(problem->Field); field->isVisible() && field->isEnabled()) field->setFocus();
    return false;
}

bool TColumnListForm::CheckColumnList() {
    if (!GridRows().isEmpty()) return true;
    ShowWarning(QString::fromUtf8("Não há colunas na lista!"));
    if (edColuna->isVisible() && edColuna->isEnabled()) edColuna->setFocus();
    return false;
}

void TColumnListForm::btnInserirListaClick() {
    // The type is normalised first, so the check and the row see the trimmed, capitalised text.
    edTipoDadoExit();
    if (!CheckEditorFields()) return;
    const TColumnRow row = CreateTableStatements::RowFromEditor(ReadEditor());
    // The grid's own cell moves may pass through GridSelectCell: the row is taken first.
    const int at = Lin;
    Grid->InsertBlankRow(at);
    SetRowCells(at, row);
    Lin = Grid->RowCount() - 1;
    edColuna->clear();
    // The type is kept for the next column, and Follow reapplies what it enables.
    ValoresPadraoColuna();
    TypeBoxes->Follow();
    if (edColuna->isVisible()) edColuna->setFocus();
}

void TColumnListForm::btnCancelarClick() {
    // Empties the editor, idles it, empties the list and clears the outcome.
    LimpaCampos();
    DesabilitaCampos();
    ResetGrid();
    SetOutcome({});
}

void TColumnListForm::GridClick() {
    GridSelectCell(Grid->Row());
}

void TColumnListForm::GridSelectCell(int row) {
    // Row 0, the titles, and -1, no current cell, both become 1.
    Lin = row < 1 ? 1 : row;
}

void TColumnListForm::GridDblClick() {
    const int at = Lin;
    // The column goes back into the editor as it was listed; the fields follow its type as it is written.
    WriteEditor(CreateTableStatements::EditorFromRow(CellsOf(at)));
    // With a single listed row the row is blanked rather than deleted, so the grid keeps its
    // trailing row.
    if (Grid->RowCount() == 2)
        SetRowCells(1, {});
    else
        Grid->DeleteRow(at);
    // Added again, the column goes back to its place unless another row is chosen first.
    Lin = std::min(at, Grid->RowCount() - 1);
    Grid->SetRow(Lin);
    if (edColuna->isVisible()) edColuna->setFocus();
}

void TColumnListForm::SwapRows(int a, int b) {
    // Swaps the rows' cell contents; the grid rows themselves stay put.
    const TColumnRow first = CellsOf(a);
    SetRowCells(a, CellsOf(b));
    SetRowCells(b, first);
}

void TColumnListForm::btnUpClick() {
    const int at = Lin;
    // Row 1 cannot move up; rows 0 and below never reach here, since Lin is at least 1.
    if (at < 2) return;
    SwapRows(at, at - 1);
    Lin = at - 1;
    Grid->SetRow(Lin);
}

void TColumnListForm::btnDownClick() {
    const int at = Lin;
    // The last row cannot move down.
    if (at >= Grid->RowCount() - 1) return;
    SwapRows(at, at + 1);
    Lin = at + 1;
    Grid->SetRow(Lin);
}

void TColumnListForm::btnDeleteClick() {
    // With only one row left, the grid is reset rather than losing its last row.
    if (Grid->RowCount() == 2) {
        ResetGrid();
        return;
    }
    Grid->DeleteRow(Lin);
    Lin = Grid->RowCount() - 1;
}

void TColumnListForm::btnImprimirClick() {
    const QStringList lines = DDLLines();
    if (lines.isEmpty()) {
        // An empty DDL page gives a message and prints nothing.
        prompter().message(QString::fromUtf8("Não há dados para impressão!"));
        return;
    }
    PrintLines(lines, QString());
}

void TColumnListForm::btnSairClick() {
    close();  // what the user typed is given up only when the user says so
}

bool TColumnListForm::ExecutaDDL(const QString& success) {
    // The DDL page is brought to the front before running, so the script run is on screen.
    PageControl->setCurrentWidget(tabDDL);
    const QStringList lines = DDLLines();
    bool ran = false;
    // The reload goes to RunInSharedTransaction as its second argument; the header states it runs
    // either way.
    const auto reload = [] { WindowServices().ReloadKind(TMetadataKind::Tabelas); };
    try {
        ran = FDm.RunInSharedTransaction(
            [&] {
                // The script object lives only for this one run.
                const std::unique_ptr<TPxoScript> script = FDm.InstanciaPxoScript();
                script->SetScript(lines);
                script->ExecuteScript();
            },
            reload);
    } catch (...) {
        // The outcome is set and the error raised again for the caller.
        SetOutcome(QString::fromUtf8(" Instrução rejeitada!"));
        throw;
    }
    // Nothing ran: the editor and the outcome are left as they were.
    if (!ran) return false;
    SetOutcome(success);
    DesabilitaCampos();
    // The table list is reread after a successful run.
    FillReferencedTables();
    return true;
}
