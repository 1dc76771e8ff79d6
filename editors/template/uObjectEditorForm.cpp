/*
 * Implements the template shared by the object editors: a toolbar, a name panel that holds the
 * kind's fields, a status bar, a sortable list tab and a DDL tab, all driven by one list query.
 * The mode in operacao steers the flow. RecuperaDados and EnsureList reopen the list through
 * OpenList, and LocateName pages through the list to make a named row current. CarregaMetadado
 * then reads that object's detail into the panel, and list scrolling reloads the panel unless
 * FNoScroll is set. Creates and drops run in the data module's shared transaction, and AfterChange
 * then rereads the list and asks the main window to reload the kind. Each kind supplies its
 * statements and fields through virtual hooks.
 */
#include "uObjectEditorForm.h"

#include <QAction>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSplitter>
#include <QTabWidget>
#include <QToolBar>
#include <QVBoxLayout>

#include "EditorFrame.h"
#include "ExtractedDDL.h"
#include "FormBuilder.h"
#include "ModalRunner.h"
#include "ObjectEditorStatements.h"
#include "PxoUtils.h"
#include "WindowServices.h"
#include "bsDBNavigator.h"
#include "bsEdit.h"
#include "bsStatusBar.h"
#include "bzDBGrid.h"
#include "uDisplayMemo.h"
#include "udmPxo.h"
#include "ztFuncs.h"

namespace {

// Status text shown in panel 2 when the create statement throws.
const QString kRejected = QStringLiteral(" Instrução rejeitada!");
// With a view of 100 fetched rows, a search that misses reads rows 0 to 99, fetches up to 256
// more, then reads from row 100 on.
constexpr int kLocateRows = 256;  // the rows a search for a name reads at a time

}  // namespace

using K = TControlKind;

// Browse gives empty text; the final return covers a value outside the listed modes.
QString OperacaoText(TOperacao mode) {
    switch (mode) {
        case TOperacao::Browse:
            return {};
        case TOperacao::FirstLoad:
            return QStringLiteral("get");
        case TOperacao::Create:
            return QStringLiteral("+");
        case TOperacao::ScriptWaiting:
            return QStringLiteral("++");
        case TOperacao::Cancelled:
            return QStringLiteral("Cancelar");
    }
    return {};
}

// FObject refers to the object-kind row of kind.kind. Build is not called here, because buildPanel
// is pure virtual and cannot dispatch to the kind during the base constructor, so the kind's
// constructor calls Build.
TObjectEditorForm::TObjectEditorForm(TfdmPxo& dm, const TEditorKind& kind, QWidget* parent)
    : TfFormPadrao(parent), FDm(dm), FKind(kind), FObject(ObjectKind(kind.kind)) {}

void TObjectEditorForm::Build() {
    buildLayout();
    bindEvents();
}

TObjectEditorForm::~TObjectEditorForm() = default;

// ---- 1. layout ----

void TObjectEditorForm::buildLayout() {
    setObjectName(FObject.EditorName());
    setWindowTitle(QString::fromUtf8(FObject.editorCaption));
    HelpContext = FObject.editorHelpContext;
    resize(700, 500);
    TEditorFrame frame = EditorTop(*this, QStringLiteral("  Administrar ") + QString::fromUtf8(FObject.plural),
                                   {.toolBar = {"ToolBar", K::ToolBar, -1}, .toolCaptions = false});
    StaticText = frame.StaticText;
    ToolBar = frame.ToolBar;
    btnSair = frame.btnSair;
    btnCriar = AddToolButton("btnCriar", "Criar " + FKind.toolNoun, QStyle::SP_FileDialogNewFolder);
    btnExcluir = AddToolButton("btnExcluir", "Excluir " + FKind.toolNoun, QStyle::SP_TrashIcon);

    pnlParametros = AddParameterPanel(frame, *this, {"pnlParametros", K::Panel});
    auto* panel = new QVBoxLayout(pnlParametros);
    panel->setContentsMargins(8, 6, 8, 6);
    auto* fields = new QGridLayout;
    lblNome = Named<QLabel>(pnlParametros, {"lblNome"}, "Nome");
    edNome = Named<TbsEdit>(pnlParametros, {"edNome", K::bsEdit, 0, QString::fromUtf8("Nome;Obrigatório")});
    edNome->SetCharCase(ecIdentifier);
    edNome->setMinimumWidth(250);
    fields->addWidget(lblNome, 0, 0);
    fields->addWidget(edNome, 0, 1);
    fields->setColumnStretch(2, 1);
    // The kind's fields go into the same grid from row 1, so their labels line up under Nome in
    // column 0.
    buildPanel(*fields);
    panel->addLayout(fields);
    auto* bevel = new QFrame(pnlParametros);
    bevel->setFrameShape(QFrame::HLine);
    bevel->setFrameShadow(QFrame::Raised);
    panel->addWidget(bevel);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    btnConfirmar = Named<QPushButton>(pnlParametros, {"btnConfirmar", K::BitBtn}, "Confirmar");
    btnCancelar = Named<QPushButton>(pnlParametros, {"btnCancelar", K::BitBtn}, "Cancelar");
    buttons->addWidget(btnConfirmar);
    buttons->addWidget(btnCancelar);
    panel->addLayout(buttons);

    StatusBar = EditorStatusBar(*this);
    frame.Form->addWidget(StatusBar);

    PageControl = AddPageControl(frame, *this);
    QVBoxLayout* list = AddListPage(*PageControl, tabLista, 0);
    list->setSpacing(0);
    list->addWidget(new QLabel(QString::fromUtf8("  Clique no título da coluna para ordenar"), tabLista));
    DBGrid = ListGrid(tabLista, "DBGrid");
    DBGrid->SetRowResize(true);
    DBGrid->SetSortArrowColor(clSilver);
    DBGrid->SetSelectColumns(FKind.columnChooser);
    DBGrid->SetReadOnly(true);
    DBGrid->SetAllowSort(true);
    list->addWidget(DBGrid, 1);
    auto* pnlNavegador = Named<QWidget>(tabLista, {"pnlNavegador", K::Panel});
    auto* navigator = new QHBoxLayout(pnlNavegador);
    navigator->setContentsMargins(4, 2, 4, 2);
    DBNavigator = ListNavigator(pnlNavegador, "DBNavigator", DataSource);
    navigator->addWidget(DBNavigator);
    navigator->addStretch(1);
    list->addWidget(pnlNavegador);

    // The DDL page gets the list's data source, so its navigator moves the same query as the list
    // grid.
    tabDDL = new TDDLPage(FDm, {.copyButton = FKind.copyButtonName}, &DataSource);
    Editor = tabDDL->Editor;
    RichEdit = tabDDL->RichEdit;
    btnEditorScript = tabDDL->btnEditorScript;
    DBNavigatorDDL = tabDDL->DBNavigatorDDL;
    PageControl->addTab(tabDDL, "DDL");
    PageControl->setCurrentIndex(0);

    // The list query works on the data module's database and transaction; the grid is bound only
    // after the data source points to that query.
    PxoQuery.SetDatabase(&FDm.PxoDatabase);
    PxoQuery.SetTransaction(&FDm.PxoTransaction);
    DataSource.SetDataSet(&PxoQuery);
    DBGrid->SetDataSource(&DataSource);
}

QAction* TObjectEditorForm::AddToolButton(const QString& name, const QString& hint, QStyle::StandardPixmap glyph) {
    return ToolAction(*ToolBar, name, hint, glyph);
}

QSplitter* TObjectEditorForm::SplitPanels(QWidget* upper, const QString& lowerName) {
    // The form's layout must be the vertical one built by EditorTop. The three widgets are taken
    // out of it; the lower panel gets only the status bar and the pages, so upper must hold
    // pnlParametros.
    auto* form = static_cast<QVBoxLayout*>(layout());
    auto* lower = Named<QWidget>(this, {lowerName, K::Panel});
    auto* below = new QVBoxLayout(lower);
    below->setContentsMargins(0, 0, 0, 0);
    below->setSpacing(0);
    for (QWidget* moved : std::initializer_list<QWidget*>{pnlParametros, StatusBar, PageControl})
        form->removeWidget(moved);
    below->addWidget(StatusBar);
    below->addWidget(PageControl, 1);
    auto* splitter = Named<QSplitter>(this, {"Splitter"}, Qt::Vertical);
    splitter->setChildrenCollapsible(false);
    splitter->addWidget(upper);
    splitter->addWidget(lower);
    // Index 1 is the lower panel, so it takes the height the form gains.
    splitter->setStretchFactor(1, 1);
    form->addWidget(splitter, 1);
    return splitter;
}

// ---- 2. events ----

void TObjectEditorForm::bindEvents() {
    ConnectGuarded(btnSair, &QAction::triggered, this, [this] { btnSairClick(); });
    ConnectBusy(btnCriar, &QAction::triggered, this, [this] { btnCriarClick(); });
    ConnectBusy(btnExcluir, &QAction::triggered, this, [this] { btnExcluirClick(); });
    ConnectBusy(btnConfirmar, &QPushButton::clicked, this, [this] { btnConfirmarClick(); });
    ConnectBusy(btnCancelar, &QPushButton::clicked, this, [this] { btnCancelarClick(); });
    ConnectBusy(PageControl, &QTabWidget::currentChanged, this, [this] { PageControlChange(); });
    ConnectBusy(DBGrid, &TbzDBGrid::titleClicked, this, [this](int column) { DBGridTitleClick(column); });
    // Only memoViewer kinds track clicked columns; otherwise Indice stays 0 and no viewer opens.
    if (FKind.memoViewer) {
        ConnectGuarded(DBGrid, &TbzDBGrid::cellClicked, this, [this](int column) { DBGridCellClick(column); });
        ConnectGuarded(DBGrid, &QAbstractItemView::doubleClicked, this, [this] { DBGridEditButtonClick(); });
    }
    // The grid layout is saved under LayoutKey each time it changes, so each database alias keeps
    // its own layout.
    WatchGridLayout(*DBGrid, [this] { SaveDBGridLayout(*DBGrid, LayoutKey()); });
    DBNavigatorDDL->OnClick = [this](TNavigateBtn) { DBNavigatorDDLClick(); };
    // Every row change of the list query reaches DadosAfterScroll, which loads the panel only in
    // browse mode.
    PxoQuery.AfterScroll = [this](TDataSet*) { DadosAfterScroll(); };
}

// ---- 3. handlers ----

int TObjectEditorForm::Dialect() const {
    return FDm.PxoDatabase.SQLDialect();
}

QString TObjectEditorForm::LayoutKey() const {
    // An empty prefix and alias "A" give "#A".
    return LayoutKeyPrefix() + "#" + FDm.CurrentAlias;
}

QString TObjectEditorForm::Status() const {
    // Panel 2 holds the outcome text, so the status bar must have at least three panels.
    return StatusBar->Panels()[2].Text();
}

QString TObjectEditorForm::Written(const QString& name) const {
    return QuoteIdentifierIfNeeded(Dialect(), name);
}

QString TObjectEditorForm::Outcome(const QString& name, bool created) const {
    // A feminine kind with created true ends in " criada!", so the text reads " <singular> <name>
    // criada!" with a leading blank.
    const QString ending =
        created ? (FObject.feminine ? " criada!" : " criado!") : (FObject.feminine ? " eliminada!" : " eliminado!");
    return " " + QString::fromUtf8(FObject.singular) + " " + Written(name) + ending;
}

QString TObjectEditorForm::NotFound(const QString& name) const {
    return QString::fromUtf8(FObject.singular) + " " + Written(name) +
           QString::fromUtf8(FObject.feminine ? " não encontrada!" : " não encontrado!");
}

void TObjectEditorForm::FormShow() {
    TfFormPadrao::FormShow();
    // Shown again as its tab comes back: the main window asks for RecuperaDados and MyFormShow.
    if (FShown) return;
    FShown = true;
    ShowStep();
}

void TObjectEditorForm::ShowStep() {
    edNome->setText(pubMetadado.isEmpty() ? QString() : Written(pubMetadado));
    ShowConnection(FDm, *StatusBar);
    FillLists();
    // FirstLoad makes RecuperaDados open the list without locating a row, and DadosAfterScroll
    // ignores the moves. Browse comes back only after MyFormShow has located pubMetadado.
    operacao = TOperacao::FirstLoad;
    RecuperaDados();
    MyFormShow();
    operacao = TOperacao::Browse;
    DesabilitaCampos();
    RestoreGridLayout(*this, *DBGrid, LayoutKey());
}

void TObjectEditorForm::RecuperaDados() {
    // A Cancelled mode is used up here: one reread is skipped and browse mode returns.
    if (operacao == TOperacao::Cancelled) {
        operacao = TOperacao::Browse;
        return;
    }
    if (Creating()) return;  // an object being typed in stays
    if (operacao != TOperacao::Browse) {
        OpenList(ListStatement({}));  // the first show locates its object itself
    } else {
        // FNoScroll stops the reopen's row moves from loading the first row's detail. The shown
        // object is then located by name and loaded once; if it is gone, LocateName returns false
        // and the row the list opened on is loaded.
        const QString shown = FShownObject;
        FNoScroll = true;
        try {
            OpenList(ListStatement({}));
            LocateName(shown);
        } catch (...) {
            // The flag is reset before rethrowing, so later scrolls still load the panel.
            FNoScroll = false;
            throw;
        }
        FNoScroll = false;
        if (PxoQuery.Active() && !PxoQuery.IsEmpty()) {
            CarregaMetadado(CurrentName());
            // book remembers this row so that Cancelar can return to it.
            book = PxoQuery.GetBookmark();
        }
    }
    if (FKind.listEnablesName) edNome->setEnabled(PxoQuery.Active() && !PxoQuery.IsEmpty());
}

void TObjectEditorForm::OpenList(const QString& sql) {
    // FReopening tells CarregaMetadado not to restore the grid layout while the grid still holds
    // the old fields. Both the flag and the controls are restored on failure too.
    PxoQuery.DisableControls();
    FReopening = true;
    try {
        PxoQuery.Close();
        PxoQuery.SetSQL({sql});
        PxoQuery.Open();
        ListOpened(PxoQuery);
    } catch (...) {
        FReopening = false;
        PxoQuery.EnableControls();
        throw;
    }
    FReopening = false;
    PxoQuery.EnableControls();
    RestoreGridLayout(*this, *DBGrid, LayoutKey());
}

void TObjectEditorForm::Refresh() {
    // The create is given up. Browse is then forced because btnCancelarClick can leave Cancelled,
    // which would make RecuperaDados skip the reread.
    if (Creating()) {
        btnCancelarClick();
        operacao = TOperacao::Browse;
        RecuperaDados();  // a refused create left the list closed
    }
    MyFormShow();
}

void TObjectEditorForm::MyFormShow() {
    // Before the first show nothing is located; ShowStep calls this later.
    if (!FShown) return;
    // An object chosen ends a create given up without a row to return to.
    if (operacao == TOperacao::Cancelled) operacao = TOperacao::Browse;
    EnsureList();
    FNoScroll = true;
    PxoQuery.DisableControls();
    try {
        // Only the object itself: the panel, the list's row and the DDL tab show the same one.
        if (LocateName(pubMetadado)) CarregaMetadado(CurrentName());
    } catch (...) {
        PxoQuery.EnableControls();
        FNoScroll = false;
        throw;
    }
    PxoQuery.EnableControls();
    FNoScroll = false;
    // Reloads the DDL tab if it is the current page.
    PageControlChange();
    if (DBGrid->isVisible()) DBGrid->setFocus();
}

bool TObjectEditorForm::LocateName(const QString& name) {
    // The list is read in parts until the name shows: a list of thousands is read whole only for a
    // name it does not hold.
    if (name.isEmpty() || !PxoQuery.Active() || PxoQuery.IsEmpty()) return false;
    QStringList names;
    qsizetype row = -1;
    try {
        for (;;) {
            // Each pass reads only the rows after those already collected, and IndexOfName
            // searches from read, so no row is compared twice.
            const qsizetype read = names.size();
            for (int shown = static_cast<int>(read); shown < PxoQuery.ViewRowCount(); ++shown) {
                // The view cursor is only used for reading names. It is reset to -1 both on
                // success and on failure, so the dataset's own row moves only through
                // GotoBookmark.
                PxoQuery.SetViewRow(shown);
                names << PxoQuery.Fields()[0]->AsString();
            }
            row = IndexOfName(names, name, read);
            if (row >= 0 || !PxoQuery.ViewCanFetchMore()) break;
            PxoQuery.ViewFetchMore(kLocateRows);
        }
    } catch (...) {
        PxoQuery.SetViewRow(-1);
        throw;
    }
    PxoQuery.SetViewRow(-1);
    if (row < 0) return false;
    // Moving by bookmark fires AfterScroll; callers set FNoScroll when they load the detail
    // themselves.
    PxoQuery.GotoBookmark(PxoQuery.ViewRowBookmark(static_cast<int>(row)));
    return true;
}

QString TObjectEditorForm::CurrentName() {
    if (!PxoQuery.Active() || PxoQuery.IsEmpty()) return {};
    // Column 0 of the list holds the name.
    return CatalogName(PxoQuery.Fields()[0]->AsString());
}

void TObjectEditorForm::EnsureList() {
    // The list is opened only in browse mode when it is closed, and FNoScroll keeps the panel as
    // it is.
    if (PxoQuery.Active() || operacao != TOperacao::Browse) return;
    FNoScroll = true;
    try {
        OpenList(ListStatement({}));
    } catch (...) {
        FNoScroll = false;
        throw;
    }
    FNoScroll = false;
}

void TObjectEditorForm::DadosAfterScroll() {
    // Ignored outside browse mode and while a caller reopens the list or locates a row; otherwise
    // the new current row's detail fills the panel.
    if (operacao != TOperacao::Browse || FNoScroll) return;
    PxoQuery.DisableControls();
    try {
        CarregaMetadado(CurrentName());
    } catch (...) {
        PxoQuery.EnableControls();
        throw;
    }
    PxoQuery.EnableControls();
    // The bookmark is taken only when the query has fields.
    if (PxoQuery.FieldCount() > 0) book = PxoQuery.GetBookmark();
}

void TObjectEditorForm::CarregaMetadado(const QString& name) {
    const QString object = CatalogName(name);
    // A blank name leaves the panel and FShownObject unchanged.
    if (TrimBlanks(object).isEmpty()) return;
    BeginDetail(object);
    // A fresh query is made for each read and is owned by unique_ptr, so it is released on return
    // and on throw.
    const std::unique_ptr<TPxoQuery> query = FDm.InstanciaQuery();
    query->SetSQL({DetailStatement(object)});
    query->Open();
    // The panel shows this object whatever its read gives: an object whose detail the kind does not
    // read (a function of the server's own language) shows the kind's empty fields, not another's.
    if (query->IsEmpty())
        ClearKindFields();
    else
        ShowDetail(*query);
    // Written form, so the name the box shows reads back as the same object in ReadName.
    edNome->setText(Written(object));
    edNome->setCursorPosition(0);
    FShownObject = object;
    // While the list reopens its grid still holds the closed list's fields, which are gone; OpenList
    // restores the layout once the grid took the new ones.
    if (!FReopening) RestoreGridLayout(*this, *DBGrid, LayoutKey());
    query->Close();
}

// ---- field states ----

QList<QWidget*> TObjectEditorForm::Campos() const {
    return {edNome};
}

void TObjectEditorForm::LimpaCampos() {
    edNome->clear();
    FShownObject.clear();
    ClearKindFields();
}

void TObjectEditorForm::HabilitaCampos() {
    for (QWidget* field : Campos()) field->setEnabled(true);
    // Create mode: Excluir off, Confirmar and Cancelar on; DesabilitaCampos reverses these.
    btnExcluir->setEnabled(false);
    btnConfirmar->setEnabled(true);
    btnCancelar->setEnabled(true);
    EnableKindControls();
}

void TObjectEditorForm::DesabilitaCampos() {
    for (QWidget* field : Campos()) field->setEnabled(false);
    btnExcluir->setEnabled(true);
    btnConfirmar->setEnabled(false);
    btnCancelar->setEnabled(false);
    DisableKindControls();
}

void TObjectEditorForm::PreparaInclusao() {
    LimpaCampos();
    HabilitaCampos();
}

// ---- create, cancel, drop ----

void TObjectEditorForm::btnCriarClick() {
    PageControl->setCurrentIndex(0);
    // Create is set before the fields are cleared, so Creating() already reports typed work while
    // the kind starts its create.
    operacao = TOperacao::Create;
    // The previous create or drop outcome is cleared.
    StatusBar->Panels()[2].SetText({});
    PreparaInclusao();
    edNome->setFocus();
    StartKindCreate();
}

void TObjectEditorForm::btnCancelarClick() {
    // Cancelled stays only when there is no valid bookmark to return to; RecuperaDados or
    // MyFormShow later turns it back to Browse.
    operacao = TOperacao::Cancelled;
    StatusBar->Panels()[2].SetText({});
    LimpaCampos();
    DesabilitaCampos();
    // With a valid bookmark, the former row comes back and its detail refills the panel that
    // LimpaCampos emptied.
    if (PxoQuery.Active() && !book.isEmpty() && PxoQuery.BookmarkValid(book)) {
        operacao = TOperacao::Browse;
        PxoQuery.GotoBookmark(book);
        CarregaMetadado(CurrentName());
    }
    CancelKindCreate();
}

bool TObjectEditorForm::ReadName(QString& name) {
    // Trimmed first, so a name of blanks is refused as an empty one; blanks inside quotes stay.
    edNome->setText(TrimBlanks(edNome->text()));
    if (!ValidateField(edNome)) return false;
    // The dialect's identifier rules decide the name; when no name is made, its problem text is
    // shown.
    const TTypedName typed = ReadTypedName(Dialect(), edNome->text());
    if (!typed.Made()) {
        ShowWarning("%s", {typed.problem});
        if (edNome->isVisible() && edNome->isEnabled()) edNome->setFocus();
        return false;
    }
    name = typed.name;
    return true;
}

bool TObjectEditorForm::ListedObject(QString& name) {
    QString named;
    if (!ReadName(named)) return false;
    EnsureList();
    // When the current row already has the name no search is needed; otherwise LocateName looks
    // for it, reopening the list first through EnsureList.
    if (!SameName(CurrentName(), named) && !LocateName(named)) {
        ShowWarning("%s", {NotFound(named)});
        return false;
    }
    // The name is returned as the catalog holds it, not as typed.
    name = CurrentName();
    return true;
}

bool TObjectEditorForm::ScriptCreatesNewName(const QString& script) {
    const QString created = ObjectEditorStatements::CreatedName(Dialect(), script);
    // A script that names no object passes, as does one that creates FNewName.
    if (created.isEmpty() || SameName(created, FNewName)) return true;
    ShowWarning("%s", {QString::fromUtf8("O script cria %1 %2 %3, não %4: corrija o nome ou gere o script de novo "
                                         "pelo botão Editor.")
                           .arg(FObject.feminine ? "a" : "o", QString::fromUtf8(FObject.singular).toLower(),
                                Written(created), Written(FNewName))});
    if (edNome->isVisible() && edNome->isEnabled()) edNome->setFocus();
    return false;
}

void TObjectEditorForm::btnConfirmarClick() {
    // A two-pass kind's first Confirmar generates the script and stops here.
    if (!ReadyToCreate()) return;
    // FNewName is set before CreateStatement, which reads it through NewName().
    if (!ReadName(FNewName) || !ValidateKindFields()) return;
    const QString sql = CreateStatement();
    bool created = false;
    try {
        // Returns false when the user keeps the transaction's other work; OperationNames words
        // that question.
        created = FDm.RunInSharedTransaction(
            [&] {
                const std::unique_ptr<TPxoScript> script = FDm.InstanciaPxoScript();
                script->SetScript({sql});
                script->ExecuteScript();
            },
            {}, OperationNames(FNewName, true));
    } catch (...) {
        // The typed values and the create mode stay for a correction.
        StatusBar->Panels()[2].SetText(kRejected);
        // AfterChange runs inside Guarded before the original error is rethrown, so the list and
        // the main window's tree are refreshed after a refused create too.
        Guarded([this] { AfterChange(true); });
        throw;
    }
    if (!created) return;  // the user kept the transaction's other work: nothing ran
    StatusBar->Panels()[2].SetText(Outcome(FNewName, true));
    // pubMetadado is set to the new name so that AfterChange locates it.
    pubMetadado = FNewName;
    operacao = TOperacao::Browse;
    LimpaCampos();
    DesabilitaCampos();
    PageControl->setCurrentIndex(0);
    AfterChange(true);
}

QString TObjectEditorForm::DiscardQuestion() const {
    return QString::fromUtf8("Descartar ") + (FObject.feminine ? "a nova " : "o novo ") +
           QString::fromUtf8(FObject.singular).toLower() + QString::fromUtf8(" em edição?");
}

DataModuleTexts::TOperationNames TObjectEditorForm::OperationNames(const QString& name, bool created) const {
    const QString object =
        (FObject.feminine ? "a " : "o ") + QString::fromUtf8(FObject.singular).toLower() + " " + Written(name);
    // With a masculine singular "gerador" and name G, object is "o gerador G"; mid(2) drops "o ",
    // giving "do gerador G".
    const QString of = QString::fromUtf8(FObject.feminine ? "da " : "do ") + object.mid(2);
    return created ? DataModuleTexts::TOperationNames{QString::fromUtf8("a criação ") + of, "Criar " + object + "?"}
                   : DataModuleTexts::TOperationNames{QString::fromUtf8("a exclusão ") + of, "Excluir " + object + "?"};
}

void TObjectEditorForm::btnExcluirClick() {
    // Only the object of the list the name box names exactly is dropped.
    QString name;
    if (!ListedObject(name)) return;
    // dropQuestion is followed by the name and "?".
    if (!ConfirmDialog(FKind.dropQuestion + Written(name) + "?", "Yes")) return;
    const std::unique_ptr<TPxoQuery> query = FDm.InstanciaQuery();
    // One statement, run as it is: a script's cutting at ";" would cut a name holding one.
    query->SetSQL({ObjectEditorStatements::Drop(FKind.kind, Dialect(), name)});
    bool dropped = false;
    try {
        dropped = FDm.RunInSharedTransaction([&] { query->ExecSQL(); }, {}, OperationNames(name, false));
    } catch (...) {
        Guarded([this] { AfterChange(false); });
        throw;
    }
    if (!dropped) return;
    StatusBar->Panels()[2].SetText(Outcome(name, false));
    operacao = TOperacao::Browse;
    LimpaCampos();
    // LimpaCampos cleared FShownObject, so the reread in AfterChange finds nothing to locate and
    // loads the row the reopened list stands on.
    PageControl->setCurrentIndex(0);
    AfterChange(false);
}

void TObjectEditorForm::AfterChange(bool created) {
    RecuperaDados();
    // Located as the user moves: the new object's attributes are loaded as it becomes current.
    if (created && PxoQuery.Active()) LocateName(pubMetadado);
    // The main window reloads this kind after every create or drop attempt.
    WindowServices().ReloadKind(FKind.kind);
}

// ---- DDL tab ----

void TObjectEditorForm::PageControlChange() {
    // The DDL is loaded only in browse mode with the DDL tab current and an object in the list.
    if (operacao != TOperacao::Browse || PageControl->currentWidget() != tabDDL) return;
    const QString name = CurrentName();
    if (name.isEmpty()) return;
    tabDDL->Load(DDLLines(name));
}

QStringList TObjectEditorForm::DDLLines(const QString& name) const {
    return ExtractedLines(FDm, FObject.extract, name, FObject.extras);
}

void TObjectEditorForm::DBNavigatorDDLClick() {
    PageControlChange();
}

// ---- the list grid ----

void TObjectEditorForm::DBGridTitleClick(int column) {
    // With nothing to sort, the grid's sort marker is reset.
    if (!PxoQuery.Active() || PxoQuery.IsEmpty() || !DBGrid->AllowSort()) {
        DBGrid->SortReset();
        return;
    }
    const TField* field = DBGrid->ColumnField(column);
    if (!field || field->DataType() == ftBlob) return;  // binary values have no order
    // The grid's last sort type picks the direction: ascending clears the marker and descending
    // sets "desc"; any other type keeps the previous marker.
    if (DBGrid->LastSortType() == stAsc)
        DBGrid->FLastAscDesc.clear();
    else if (DBGrid->LastSortType() == stDesc)
        DBGrid->FLastAscDesc = "desc";
    // column + 1 gives a 1-based column position: the first grid column is 1.
    OpenList(ListStatement({column + 1, DBGrid->FLastAscDesc == "desc"}));
}

void TObjectEditorForm::DBGridCellClick(int column) {
    // The column is kept only when the list has rows; the double click then shows that column.
    if (PxoQuery.Active() && !PxoQuery.IsEmpty()) Indice = column;
}

void TObjectEditorForm::DBGridEditButtonClick() {
    if (!PxoQuery.Active() || PxoQuery.IsEmpty()) return;
    // The viewer lives on the stack for the modal run; its navigator works on the list query
    // itself, so the list's row moves with it.
    TfDisplayMemo viewer(this);
    viewer.Memo->clear();
    viewer.Memo->setReadOnly(true);
    viewer.LabelMetadado->setText(QString::fromUtf8(FObject.singular) + ":");
    viewer.lblMetadado->setText(edNome->text());
    // The column title is set only when the column has a field.
    if (const TField* field = DBGrid->ColumnField(Indice)) viewer.lblColuna->setText(TrimBlanks(field->FieldName()));
    viewer.dtsMemo.SetDataSet(&PxoQuery);
    viewer.pubIndex = Indice;
    viewer.pubDBGrid = DBGrid;
    ShowModal(viewer);
}

// ---- closing ----

void TObjectEditorForm::btnSairClick() {
    close();  // an object being typed is asked for, as every closing step asks
}

void TObjectEditorForm::FormClose() {
    // The base step runs first; then the list query is closed and the kind closes its own parts.
    TfFormPadrao::FormClose();
    PxoQuery.Close();
    CloseKind();
}
