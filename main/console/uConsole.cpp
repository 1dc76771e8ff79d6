#include "uConsole.h"

#include <Qsci/qsciscintilla.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSignalBlocker>
#include <QSplitter>
#include <QStyle>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "CodeEditorLook.h"
#include "ConsoleFiles.h"
#include "ConsoleStatements.h"
#include "ControlKind.h"
#include "DataSetModel.h"
#include "FormatSettings.h"
#include "Guarded.h"
#include "Hourglass.h"
#include "MainFrame.h"
#include "Prompter.h"
#include "Pxo.h"
#include "bsStatusBar.h"
#include "bzDBGrid.h"
#include "uConsoleExport.h"
#include "uConsoleHistory.h"
#include "uExportaDados.h"
#include "uFieldProperties.h"
#include "uGlobal.h"
#include "udmPxo.h"

using K = TControlKind;

namespace {

const QString kExecutada = QString::fromUtf8(" Instrução executada!");
const QString kRejeitada = QString::fromUtf8(" Instrução rejeitada!");
const QString kTabelas = QStringLiteral("tabelas");
const QString kVisoes = QString::fromUtf8("visões");
const QString kFiltroRoteiros = QStringLiteral("Todos (*);;Roteiros (*.txt)");
const TColor kZebrineColor = 16775416;

bool Vazio(const QsciScintilla& editor) {
    return TrimBlanks(editor.text()).isEmpty();
}

// The picker's text is one of its items, exactly as listed.
bool Listado(const QComboBox& picker) {
    return picker.findText(picker.currentText(), Qt::MatchExactly | Qt::MatchCaseSensitive) >= 0;
}

void Preenche(QComboBox& picker, const QStringList& items) {
    const QSignalBlocker blocker(picker);
    picker.clear();
    picker.addItems(items);
    picker.setCurrentIndex(items.isEmpty() ? -1 : 0);
    if (items.isEmpty()) picker.setEditText(QString());
}

QsciScintilla* CodeEditor(QWidget* parent, const QString& name, TfdmPxo& dm) {
    auto* editor = new QsciScintilla(parent);
    editor->setObjectName(name);
    SetControlKind(editor, K::SynEdit);
    editor->setMarginLineNumbers(0, true);
    editor->setMarginWidth(0, "00000");
    editor->setUtf8(true);
    SetEditorHighlighter(*editor, &dm.SynSQLSyn);
    TCodeEditorLook look = EditorLook(*editor);
    look.font = QFont("Consolas", 10);
    look.font.setStyleHint(QFont::Monospace);
    SetEditorLook(*editor, look);
    return editor;
}

QToolButton* ToolButton(QWidget* parent, const QString& name, const QString& hint, QStyle::StandardPixmap icon) {
    auto* button = new QToolButton(parent);
    button->setObjectName(name);
    SetControl(button, K::RzToolButton, 0, hint);
    button->setToolTip(hint);
    button->setIcon(parent->style()->standardIcon(icon));
    button->setIconSize(QSize(22, 22));
    button->setAutoRaise(true);
    return button;
}

// A panel under an editor, holding its options: the themes colour it and its controls together.
QWidget* Bar(QWidget* parent, const QString& name) {
    auto* bar = new QWidget(parent);
    bar->setObjectName(name);
    SetControlKind(bar, K::RzPanel);
    return bar;
}

// A page of the editors: its code editor over a bar (a row of the page's options).
struct TEditorSheet {
    QWidget* sheet;
    QsciScintilla* editor;
    QWidget* bar;
    QHBoxLayout* options;
};

TEditorSheet EditorSheet(QTabWidget& pages, const QString& name, const QString& caption, const QString& editorName,
                         const QString& barName, TfdmPxo& dm) {
    auto* sheet = new QWidget(&pages);
    sheet->setObjectName(name);
    auto* column = new QVBoxLayout(sheet);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    QsciScintilla* editor = CodeEditor(sheet, editorName, dm);
    column->addWidget(editor, 1);
    QWidget* bar = Bar(sheet, barName);
    auto* options = new QHBoxLayout(bar);
    options->setContentsMargins(4, 2, 4, 2);
    column->addWidget(bar);
    pages.addTab(sheet, caption);
    return {sheet, editor, bar, options};
}

QCheckBox* CheckBox(QWidget* parent, const QString& name, const QString& caption, bool checked) {
    auto* box = new QCheckBox(caption, parent);
    box->setObjectName(name);
    SetControlKind(box, K::RzCheckBox);
    box->setChecked(checked);
    return box;
}

QLabel* PickerLabel(QWidget* parent, const QString& caption) {
    auto* label = new QLabel(caption, parent);
    SetControl(label, K::Label, -8);  // red in every theme
    QPalette red = label->palette();
    red.setColor(QPalette::WindowText, Qt::red);
    label->setPalette(red);
    return label;
}

}  // namespace

TConsole::TConsole(TMainFrame& frame, TfdmPxo& dm, QWidget& tab) : QObject(&tab), FFrame(frame), FDm(dm), FTab(&tab) {
    buildLayout(tab);
    bindEvents();
}

TConsole::~TConsole() = default;

// ---- 1. layout ----

void TConsole::buildLayout(QWidget& tab) {
    auto* outer = new QVBoxLayout(&tab);
    outer->setContentsMargins(0, 0, 0, 0);
    pnlSQLInterativa = new QWidget(&tab);
    pnlSQLInterativa->setObjectName("pnlSQLInterativa");
    SetControlKind(pnlSQLInterativa, K::RzPanel);
    outer->addWidget(pnlSQLInterativa);
    auto* page = new QVBoxLayout(pnlSQLInterativa);
    page->setContentsMargins(0, 0, 0, 0);
    page->setSpacing(0);
    page->addWidget(BuildToolBar());
    splSQL = new QSplitter(Qt::Vertical, pnlSQLInterativa);
    splSQL->setObjectName("splSQL");
    splSQL->setChildrenCollapsible(false);
    splSQL->addWidget(BuildEditors());
    splSQL->addWidget(BuildResults());
    splSQL->setStretchFactor(0, 0);
    splSQL->setStretchFactor(1, 1);
    page->addWidget(splSQL, 1);
}

QWidget* TConsole::BuildToolBar() {
    SqlToolBar = new QWidget(pnlSQLInterativa);
    SqlToolBar->setObjectName("SqlToolBar");
    SetControlKind(SqlToolBar, K::RzToolbar);
    auto* bar = new QHBoxLayout(SqlToolBar);
    bar->setContentsMargins(2, 2, 2, 2);
    bar->setSpacing(1);
    const auto button = [&](QToolButton*& member, const QString& name, const char* hint, QStyle::StandardPixmap icon) {
        member = ToolButton(SqlToolBar, name, QString::fromUtf8(hint), icon);
        bar->addWidget(member);
    };
    button(btnCarregarRoteiros, "btnCarregarRoteiros", "Carregar Roteiros", QStyle::SP_DialogOpenButton);
    button(btnSalvarRoteiros, "btnSalvarRoteiros", "Salvar Roteiros", QStyle::SP_DialogSaveButton);
    button(btnEditarRoteiros, "btnEditarRoteiros", "Editar Roteiros", QStyle::SP_FileIcon);
    button(btnExecutar, "btnExecutar", "Executar Instruções", QStyle::SP_MediaPlay);
    button(btnExportarDados, "btnExportarDados", "Exportar Dados", QStyle::SP_FileLinkIcon);
    button(btnInstrucaoAnterior, "btnInstrucaoAnterior", "Roteiro Anterior", QStyle::SP_ArrowBack);
    button(btnInstrucaoPosterior, "btnInstrucaoPosterior", "Roteiro Posterior", QStyle::SP_ArrowForward);
    button(btnLimparHistorico, "btnLimparHistorico", "Limpar Histórico", QStyle::SP_DialogDiscardButton);
    const auto picker = [&](QComboBox*& member, const QString& name, const QString& label, const QString& hint) {
        bar->addWidget(PickerLabel(SqlToolBar, label));
        member = new QComboBox(SqlToolBar);
        member->setObjectName(name);
        SetControl(member, K::ComboBox, 0, hint);
        member->setToolTip(hint);
        member->setEditable(true);
        member->setInsertPolicy(QComboBox::NoInsert);
        member->setMinimumWidth(220);
        member->setMaxVisibleItems(20);
        bar->addWidget(member);
    };
    picker(cbTabelas, "cbTabelas", "  Tabelas", "Tabelas");
    picker(cbVisoes, "cbVisoes", QString::fromUtf8("  Visões"), QString::fromUtf8("Visões"));
    bar->addStretch(1);
    return SqlToolBar;
}

QWidget* TConsole::BuildEditors() {
    SqlPnlSuperior = new QWidget(splSQL);
    SqlPnlSuperior->setObjectName("SqlPnlSuperior");
    SetControlKind(SqlPnlSuperior, K::RzPanel);
    auto* upper = new QVBoxLayout(SqlPnlSuperior);
    upper->setContentsMargins(0, 0, 0, 0);
    upper->setSpacing(0);
    PageControlSQL = new QTabWidget(SqlPnlSuperior);
    PageControlSQL->setObjectName("PageControlSQL");
    SetControlKind(PageControlSQL, K::RzPageControl);

    const TEditorSheet consulta =
        EditorSheet(*PageControlSQL, "TabSheetConsulta", "Consulta (sql)", "SynEditSQL", "pnlOpcoesConsulta", FDm);
    TabSheetConsulta = consulta.sheet;
    SynEditSQL = consulta.editor;
    chkSelectCompleto =
        CheckBox(consulta.bar, "chkSelectCompleto", "Montar select completo ao selecionar objeto", true);
    chkExibirQuantidadeRegistros =
        CheckBox(consulta.bar, "chkExibirQuantidadeRegistros", "Exibir quantidade de registros  ", false);
    chkExbirPlano = CheckBox(consulta.bar, "chkExbirPlano", "Exibir plano", true);
    for (QCheckBox* box : {chkSelectCompleto, chkExibirQuantidadeRegistros, chkExbirPlano})
        consulta.options->addWidget(box);
    consulta.options->addStretch(1);

    const TEditorSheet roteiro =
        EditorSheet(*PageControlSQL, "TabSheetRoteiro", "Roteiro (ddl/dml)", "SynEditDDL", "pnlOpcoesRoteiro", FDm);
    TabSheetRoteiro = roteiro.sheet;
    SynEditDDL = roteiro.editor;
    btnCommit = ToolButton(roteiro.bar, "btnCommit", "Commit", QStyle::SP_DialogApplyButton);
    btnRollback = ToolButton(roteiro.bar, "btnRollback", "Rollback", QStyle::SP_DialogCancelButton);
    for (QToolButton* b : {btnCommit, btnRollback}) {
        b->setText(b->toolTip());
        b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        b->setIconSize(QSize(16, 16));
        roteiro.options->addWidget(b);
    }
    chkAutoDDL = CheckBox(roteiro.bar, "chkAutoDDL", "Auto DDL", false);
    chkAutoDDL->hide();  // never shown: scripts keep their definitions in the shared transaction
    chkCommit = CheckBox(roteiro.bar, "chkCommit", "Commit", false);
    chkAtualizarMetadados =
        CheckBox(roteiro.bar, "chkAtualizarMetadados", "Atualizar metadados ao executar roteiro", false);
    roteiro.options->addSpacing(8);
    for (QCheckBox* box : {chkAutoDDL, chkCommit, chkAtualizarMetadados}) roteiro.options->addWidget(box);
    roteiro.options->addStretch(1);
    upper->addWidget(PageControlSQL, 1);

    SqlStatusBar = new TbsStatusBar(SqlPnlSuperior);
    SqlStatusBar->setObjectName("SqlStatusBar");
    SqlStatusBar->SetSizeGrip(false);
    for (int width : {150, 250, 50}) SqlStatusBar->Panels().Add()->SetWidth(width);
    SqlStatusBar->Panels()[0].SetAlignment(taCenter);
    SqlStatusBar->Panels()[2].SetColor(clInfoBk);
    SqlStatusBar->Panels()[2].SetAutoSize(true);  // 50 pixels would cut the outcome's text
    upper->addWidget(SqlStatusBar);
    return SqlPnlSuperior;
}

QWidget* TConsole::BuildResults() {
    auto* lower = new QWidget(splSQL);
    lower->setObjectName("SqlPnlInferior");
    auto* layout = new QVBoxLayout(lower);
    layout->setContentsMargins(0, 2, 0, 0);
    layout->setSpacing(2);
    auto* header = new QHBoxLayout;
    header->setContentsMargins(2, 0, 2, 0);
    auto* hint = new QLabel(QString::fromUtf8(" Clique no título da coluna para ordenar"), lower);
    hint->setObjectName("lblOrdenar");
    header->addWidget(hint);
    header->addStretch(1);
    SqlDBNavigator = new QWidget(lower);
    SqlDBNavigator->setObjectName("SqlDBNavigator");
    auto* navigator = new QHBoxLayout(SqlDBNavigator);
    navigator->setContentsMargins(0, 0, 0, 0);
    navigator->setSpacing(1);
    const struct {
        const char* name;
        const char* hint;
        QStyle::StandardPixmap icon;
    } moves[] = {
        {"btnPrimeiro", "Primeiro registro", QStyle::SP_MediaSkipBackward},
        {"btnAnterior", "Registro anterior", QStyle::SP_MediaSeekBackward},
        {"btnProximo", "Próximo registro", QStyle::SP_MediaSeekForward},
        {"btnUltimo", "Último registro", QStyle::SP_MediaSkipForward},
    };
    for (const auto& move : moves) {
        QToolButton* button = ToolButton(SqlDBNavigator, move.name, QString::fromUtf8(move.hint), move.icon);
        button->setIconSize(QSize(16, 16));
        navigator->addWidget(button);
        FNavigator << button;
    }
    header->addWidget(SqlDBNavigator);
    layout->addLayout(header);

    PageControlGrid = new QTabWidget(lower);
    PageControlGrid->setObjectName("PageControlGrid");
    SetControlKind(PageControlGrid, K::RzPageControl);
    PageControlGrid->setTabPosition(QTabWidget::South);
    TabResultado = new QWidget(PageControlGrid);
    TabResultado->setObjectName("TabResultado");
    auto* resultado = new QVBoxLayout(TabResultado);
    resultado->setContentsMargins(0, 0, 0, 0);
    SqlDBGrid = new TbzDBGrid(TabResultado);
    SqlDBGrid->setObjectName("SqlDBGrid");
    SetControlKind(SqlDBGrid, K::bzDBGrid);
    SqlDBGrid->SetReadOnly(true);  // a query's result: its rows are not edited here
    SqlDBGrid->SetZebrine(true);
    SqlDBGrid->SetZebrineColor(kZebrineColor);
    SqlDBGrid->SetZebrineNormalColor(clWindow);
    SqlDBGrid->SetDefaultRowHeight(17);
    SqlDBGrid->SetRowResize(true);
    SqlDBGrid->SetSelectColumns(true);
    SqlDBGrid->SetSortArrowColor(clSilver);
    SqlDBGrid->SetDataSource(&FDm.dtsQuery);
    SqlDBGrid->viewport()->setMouseTracking(true);
    resultado->addWidget(SqlDBGrid);
    PageControlGrid->addTab(TabResultado, "Resultado");
    TabHistorico = new QWidget(PageControlGrid);
    TabHistorico->setObjectName("TabHistorico");
    PageControlGrid->addTab(TabHistorico, QString::fromUtf8("Histórico"));
    TabPlano = new QWidget(PageControlGrid);
    TabPlano->setObjectName("TabPlano");
    auto* plano = new QVBoxLayout(TabPlano);
    plano->setContentsMargins(0, 0, 0, 0);
    MemoPlan = new QPlainTextEdit(TabPlano);
    MemoPlan->setObjectName("MemoPlan");
    SetControlKind(MemoPlan, K::RzMemo);
    MemoPlan->setReadOnly(true);
    MemoPlan->setLineWrapMode(QPlainTextEdit::NoWrap);
    plano->addWidget(MemoPlan);
    PageControlGrid->addTab(TabPlano, "Plano");
    layout->addWidget(PageControlGrid, 1);

    FHistory = new TConsoleHistory(FDm, *TabHistorico, *SynEditSQL, *SynEditDDL, *PageControlSQL, *TabSheetRoteiro);
    UpdateNavigator();
    return lower;
}

// ---- 2. events ----

void TConsole::bindEvents() {
    const auto guarded = [](auto step) { return [step] { Guarded(step); }; };
    // Steps that reach the database show the busy cursor until they end; an error they raise is
    // shown after it.
    const auto busy = [](auto step) {
        return [step] {
            Guarded([&] {
                const THourglass hourglass;
                step();
            });
        };
    };
    const auto click = [&](QAbstractButton* button, auto step) {
        connect(button, &QAbstractButton::clicked, this, guarded(step));
    };
    const auto busyClick = [&](QAbstractButton* button, auto step) {
        connect(button, &QAbstractButton::clicked, this, busy(step));
    };
    click(btnCarregarRoteiros, [this] { btnCarregarRoteirosClick(); });
    click(btnSalvarRoteiros, [this] { btnSalvarRoteirosClick(); });
    busyClick(btnEditarRoteiros, [this] { btnEditarRoteirosClick(); });
    busyClick(btnExecutar, [this] { btnExecutarClick(); });
    click(btnExportarDados, [this] { btnExportarDadosClick(); });
    click(btnInstrucaoAnterior, [this] { FHistory->btnInstrucaoAnteriorClick(); });
    click(btnInstrucaoPosterior, [this] { FHistory->btnInstrucaoPosteriorClick(); });
    click(btnLimparHistorico, [this] { FHistory->btnLimparHistoricoClick(); });
    busyClick(btnCommit, [this] { btnCommitClick(); });
    busyClick(btnRollback, [this] { btnRollbackClick(); });
    busyClick(chkSelectCompleto, [this] { chkSelectCompletoClick(); });
    busyClick(chkExibirQuantidadeRegistros, [this] { chkExibirQuantidadeRegistrosClick(); });
    busyClick(chkAtualizarMetadados, [this] { chkExibirQuantidadeRegistrosClick(); });
    click(chkExbirPlano, [this] { chkExbirPlanoClick(); });
    click(chkCommit, [this] { chkCommitClick(); });
    const QList<QToolButton*>& moves = FNavigator;
    busyClick(moves[0], [this] { FDm.PxoQuery.First(); });
    busyClick(moves[1], [this] { FDm.PxoQuery.Prior(); });
    busyClick(moves[2], [this] { FDm.PxoQuery.Next(); });
    busyClick(moves[3], [this] { FDm.PxoQuery.Last(); });
    connect(SqlDBGrid->Model(), &QAbstractItemModel::modelReset, this, [this] { UpdateNavigator(); });

    connect(cbTabelas, &QComboBox::activated, this, busy([this] { cbTabelasKeyPress(true); }));
    connect(cbVisoes, &QComboBox::activated, this, busy([this] { cbVisoesKeyPress(true); }));
    for (QComboBox* picker : {cbTabelas, cbVisoes}) {
        picker->installEventFilter(this);
        picker->lineEdit()->installEventFilter(this);
    }
    connect(SynEditSQL, &QsciScintilla::textChanged, this, [this] { FTextChanged = "!"; });
    for (QsciScintilla* editor : {SynEditSQL, SynEditDDL})
        connect(editor, &QsciScintilla::cursorPositionChanged, this,
                [this](int line, int index) { SynEditCaret(line, index); });
    connect(PageControlSQL, &QTabWidget::currentChanged, this, [this] {
        int line = 0, index = 0;
        EditorAtivo().getCursorPosition(&line, &index);
        SynEditCaret(line, index);
    });

    connect(SqlDBGrid, &TbzDBGrid::titleClicked, this,
            [busy, this](int column) { busy([this, column] { SqlDBGridTitleClick(column); })(); });
    connect(SqlDBGrid->horizontalHeader(), &QHeaderView::sectionResized, this, [this] { FLayoutChanged = true; });
    connect(SqlDBGrid, &TbzDBGrid::afterSelectColumns, this, guarded([this] {
                uGlobal::SaveGridProfile(FDm.folderPerfis, *SqlDBGrid, FFrame.Window());
                FLayoutChanged = false;
            }));
    SqlDBGrid->viewport()->installEventFilter(this);
    SqlDBGrid->horizontalHeader()->installEventFilter(this);
    FTab->installEventFilter(this);
}

bool TConsole::eventFilter(QObject* watched, QEvent* event) {
    const auto in = [watched](const QComboBox* picker) { return watched == picker || watched == picker->lineEdit(); };
    const bool tabelas = in(cbTabelas), visoes = in(cbVisoes);
    if ((tabelas || visoes) && event->type() == QEvent::KeyPress) {
        // Keys that type a character, as the pickers' key handlers take them; Enter is theirs alone.
        const auto* key = static_cast<QKeyEvent*>(event);
        if (!key->text().isEmpty()) {
            const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
            Guarded([&] {
                const THourglass hourglass;
                tabelas ? cbTabelasKeyPress(enter) : cbVisoesKeyPress(enter);
            });
            if (enter) return true;
        }
    } else if ((tabelas || visoes) && event->type() == QEvent::FocusIn) {
        FCurrentControl = tabelas ? kTabelas : kVisoes;
    } else if ((watched == SqlDBGrid->viewport() || watched == SqlDBGrid->horizontalHeader()) &&
               event->type() == QEvent::MouseMove) {
        if (static_cast<QMouseEvent*>(event)->buttons() == Qt::NoButton) Guarded([this] { SqlDBGridMouseMove(); });
    } else if (watched == FTab && event->type() == QEvent::Show && !FSized) {
        // Half the console's height and 100 pixels more for the editors, at its first show; on a
        // small screen the result keeps two fifths.
        FSized = true;
        const int upper = std::min(pnlSQLInterativa->height() / 2 + 100, splSQL->height() * 3 / 5);
        splSQL->setSizes({upper, std::max(1, splSQL->height() - upper)});
    }
    return QObject::eventFilter(watched, event);
}

// ---- 3. handlers ----

void TConsole::SetPanel(int index, const QString& text) {
    SqlStatusBar->Panels()[index].SetText(text);
}

bool TConsole::NaConsulta() const {
    return PageControlSQL->currentWidget() == TabSheetConsulta;
}

QsciScintilla& TConsole::EditorAtivo() const {
    return NaConsulta() ? *SynEditSQL : *SynEditDDL;
}

bool TConsole::SemBanco() {
    if (FDm.PxoDatabase.Connected()) return false;
    prompter().message(QString::fromUtf8("Não existe banco de dados conectado!"));
    return true;
}

void TConsole::UpdateNavigator() {
    for (QToolButton* button : FNavigator) button->setEnabled(SqlDBGrid->Model()->Active());
}

void TConsole::GuiaAtivada() {
    if (!FDm.PxoDatabase.Connected()) {
        SetPanel(2, QString::fromUtf8("Não existe conexão com banco de dados!"));
        Preenche(*cbTabelas, {});
        Preenche(*cbVisoes, {});
        FDm.PxoQuery.Close();
        return;
    }
    const THourglass hourglass;
    FDm.PxoQuery.SetDatabase(&FDm.PxoDatabase);
    SqlDBGrid->SetDataSource(&FDm.dtsQuery);
    CarregaVisoesConsulta();
    CarregaTabelasConsulta();
    EditorAtivo().setFocus();
    SetPanel(2, QString());
}

void TConsole::AjustaPreferencias() {
    FDm.AjustaObjeto("SQL Interativa", "Visualizacao", *SynEditSQL);
    FDm.AjustaObjeto("SQL Interativa", "Visualizacao", *SynEditDDL);
}

void TConsole::CarregaTabelasConsulta() {
    TStringList names;
    FDm.GetTableNames(names, "usr");
    Preenche(*cbTabelas, names.Lines());
}

void TConsole::CarregaVisoesConsulta() {
    TStringList names;
    FDm.GetViewNames(names);
    Preenche(*cbVisoes, names.Lines());
}

void TConsole::LimpaConsole() {
    Preenche(*cbTabelas, {});
    Preenche(*cbVisoes, {});
    SynEditSQL->clear();
    SynEditDDL->clear();
}

void TConsole::ShowScript(const QString& script) {
    PageControlSQL->setCurrentWidget(TabSheetRoteiro);
    SynEditDDL->clear();
    SynEditDDL->setText(script);
}

void TConsole::btnExecutarClick() {
    if (NaConsulta())
        ExecutaConsulta();
    else
        ExecutaRoteiro();
}

void TConsole::Rejeitada(const EPxoError& error) {
    SetPanel(2, kRejeitada);
    FDm.DisplayError(error);
}

void TConsole::ExecutaConsulta() {
    SqlDBGrid->SortReset();
    if (Vazio(*SynEditSQL) && Listado(*cbTabelas))
        SynEditSQL->setText(ConsoleStatements::SelectAll(FDm.PxoDatabase.SQLDialect(), cbTabelas->currentText()));
    if (Vazio(*SynEditSQL)) return;
    if (SemBanco()) return;
    PageControlGrid->setCurrentWidget(TabResultado);
    SetPanel(2, " ");
    const QString statement = TrimBlanks(SynEditSQL->text());
    TPxoQuery& query = FDm.PxoQuery;
    query.Close();
    query.SetDatabase(&FDm.PxoDatabase);
    FDm.dtsQuery.SetDataSet(&query);
    // The grid takes the result once it was read: its own fetch would take a failure for itself.
    SqlDBGrid->SetDataSource(nullptr);
    FDm.StartDatabase();
    try {
        if (chkExbirPlano->isChecked()) {
            FDm.PxoSQL.Close();
            FDm.PxoSQL.SetSQL(statement);
            FDm.PxoSQL.Prepare();
            MemoPlan->setPlainText(FDm.PxoSQL.Plan());
        }
        query.Close();
        query.SetSQL({statement});
        query.Open();
        // A row the server fails to compute fails its fetch, not the open: the rows the grid shows
        // first, and all of them for the count, are read before the statement counts as run.
        query.ViewFetchMore(DataSetModel::FetchBatch);
        if (chkExibirQuantidadeRegistros->isChecked()) ContaRegistros();
    } catch (const EPxoFirebirdError& e) {
        QuietCleanUp([&] { query.Close(); });
        Rejeitada(e);
        return;
    }
    SetPanel(2, kExecutada);
    SqlDBGrid->SetDataSource(&FDm.dtsQuery);
    CarregaLayoutGrade();
    SqlDBGrid->setFocus();
    FHistory->RegistraConsulta(TrimBlanks(SynEditSQL->text()));
}

void TConsole::ContaRegistros() {
    TPxoQuery& query = FDm.PxoQuery;
    if (query.FieldCount() == 0) {
        SetPanel(1, " Registros: " + QString::number(query.RowsAffected()));
        return;
    }
    query.DisableControls();
    try {
        query.Last();
        SetPanel(1, " Registros: " + QString::number(query.RecordCount()));
        query.First();
    } catch (...) {
        QuietCleanUp([&] { query.EnableControls(); });
        throw;
    }
    query.EnableControls();
}

void TConsole::chkExibirQuantidadeRegistrosClick() {
    SetPanel(2, QString());
    if (!FDm.PxoQuery.Active() || FDm.PxoQuery.IsEmpty()) return;
    SetPanel(1, QString());
    if (!chkExibirQuantidadeRegistros->isChecked()) return;
    try {
        ContaRegistros();
    } catch (const EPxoFirebirdError& e) {
        QuietCleanUp([this] { FDm.PxoQuery.Close(); });
        Rejeitada(e);
    }
}

void TConsole::chkExbirPlanoClick() {
    if (!chkExbirPlano->isChecked()) MemoPlan->clear();
}

void TConsole::chkCommitClick() {
    btnCommit->setEnabled(!chkCommit->isChecked());
    btnRollback->setEnabled(btnCommit->isEnabled());
}

void TConsole::AtualizaMetadados() {
    if (chkAtualizarMetadados->isChecked()) FFrame.RecuperaMetadados();
}

void TConsole::ExecutaRoteiro() {
    SetPanel(2, " ");
    if (Vazio(*SynEditDDL)) {
        SetPanel(2, kRejeitada);
        return;
    }
    if (SemBanco()) return;
    std::unique_ptr<TPxoScript> script = FDm.InstanciaPxoScript();
    try {
        TStringList lines;
        lines.SetText(SynEditDDL->text());
        QStringList text = lines.Lines();
        if (chkCommit->isChecked()) text << ConsoleStatements::CommitLine();
        script->AutoDDL = chkAutoDDL->isChecked();
        script->SetScript(text);
        if (!FDm.RunInSharedTransaction([&script] { script->ExecuteScript(); })) return;
    } catch (...) {
        SetPanel(2, kRejeitada);
        script.reset();
        QuietCleanUp([this] { AtualizaMetadados(); });
        throw;
    }
    SetPanel(2, kExecutada);
    FHistory->RegistraRoteiro(TrimBlanks(SynEditDDL->text()));
    script.reset();
    AtualizaMetadados();
}

void TConsole::btnCommitClick() {
    TerminaTransacao(ConsoleStatements::CommitWork());
}

void TConsole::btnRollbackClick() {
    TerminaTransacao(ConsoleStatements::RollbackWork());
}

void TConsole::TerminaTransacao(const QString& statement) {
    SetPanel(2, " ");
    if (SemBanco()) return;
    std::unique_ptr<TPxoScript> script = FDm.InstanciaPxoScript();
    try {
        script->SetScript({statement});
        FDm.StartDatabase();
        script->ExecuteScript();
    } catch (const EPxoFirebirdError& e) {
        script.reset();
        Rejeitada(e);
        AtualizaMetadados();
        return;
    } catch (...) {
        script.reset();
        QuietCleanUp([this] { AtualizaMetadados(); });
        throw;
    }
    SetPanel(2, kExecutada);
    FHistory->RegistraRoteiro(TrimBlanks(SynEditDDL->text()));
    script.reset();
    AtualizaMetadados();
}

void TConsole::cbTabelasKeyPress(bool enter) {
    SqlDBGrid->SortReset();
    SynEditSQL->clear();
    FDm.PxoQuery.Close();
    if (enter) {
        SetPanel(2, QString());
        FCurrentControl = kTabelas;
        if (NaConsulta() && Listado(*cbTabelas)) {
            const QString table = cbTabelas->currentText();
            const int dialect = FDm.PxoDatabase.SQLDialect();
            if (!chkSelectCompleto->isChecked()) {
                SynEditSQL->setText(ConsoleStatements::SelectAll(dialect, table));
            } else if (const QString columns = GetSelectFieldList(table); !columns.isEmpty()) {
                SynEditSQL->setText(ConsoleStatements::SelectList(dialect, columns, table));
            }
        }
    }
    cbTabelas->setFocus();
}

void TConsole::cbVisoesKeyPress(bool enter) {
    if (enter) {
        SqlDBGrid->SortReset();
        SynEditSQL->clear();
        FDm.PxoQuery.Close();
        SetPanel(2, QString());
        FCurrentControl = kVisoes;
        if (NaConsulta() && Listado(*cbVisoes)) {
            const QString view = cbVisoes->currentText();
            SynEditSQL->setText(chkSelectCompleto->isChecked()
                                    ? TrimBlanks(FDm.GetDDLView(view))
                                    : ConsoleStatements::SelectAll(FDm.PxoDatabase.SQLDialect(), view));
        }
    }
    cbVisoes->setFocus();
}

void TConsole::chkSelectCompletoClick() {
    if (FCurrentControl == kTabelas)
        cbTabelasKeyPress(true);
    else if (FCurrentControl == kVisoes)
        cbVisoesKeyPress(true);
}

void TConsole::btnCarregarRoteirosClick() {
    if (FDm.ScriptInitialDir.isEmpty()) FDm.ScriptInitialDir = FDm.folderRootDirectory + "Roteiros";
    const QString file = prompter().openFileName("Carregar Roteiros", FDm.ScriptInitialDir, kFiltroRoteiros);
    if (file.isEmpty()) return;
    EditorAtivo().setText(ConsoleFiles::ReadScript(file));
    FFrame.SetStatusPanel(2, QString());
    FDm.ScriptInitialDir = QFileInfo(file).absolutePath();
}

void TConsole::btnSalvarRoteirosClick() {
    if (FDm.ScriptInitialDir.isEmpty()) FDm.ScriptInitialDir = FDm.folderRootDirectory + "Roteiros";
    const QString file =
        prompter().saveFileName("Salvar Roteiros", FDm.ScriptInitialDir + "/Roteiro.txt", kFiltroRoteiros, "txt");
    if (file.isEmpty()) return;
    ConsoleFiles::WriteScript(file, EditorAtivo().text());
    FDm.ScriptInitialDir = QFileInfo(file).absolutePath();
}

void TConsole::btnEditarRoteirosClick() {
    FDm.PxoQuery.Close();
    if (NaConsulta()) {
        SynEditSQL->clear();
        FCurrentControl = "editar";
    } else {
        SynEditDDL->clear();
    }
}

void TConsole::SynEditCaret(int line, int index) {
    SetPanel(0, QString::number(line + 1) + " : " + QString::number(index + 1));
}

void TConsole::CarregaLayoutGrade() {
    uGlobal::LoadGridProfile(FDm.folderPerfis, *SqlDBGrid, FFrame.Window());
    FLayoutChanged = false;
}

void TConsole::SqlDBGridMouseMove() {
    if (!FLayoutChanged) return;
    uGlobal::SaveGridProfile(FDm.folderPerfis, *SqlDBGrid, FFrame.Window());
    FLayoutChanged = false;
}

bool TConsole::Reabre(const QString& text, QString& error) {
    TPxoQuery& query = FDm.PxoQuery;
    query.DisableControls();
    try {
        query.Close();
        query.SetSQL({text});
        query.Open();
    } catch (const std::exception& e) {
        error = QString::fromUtf8(e.what());
        QuietCleanUp([&] { query.EnableControls(); });
        return false;
    }
    query.EnableControls();
    return true;
}

void TConsole::SqlDBGridTitleClick(int column) {
    TPxoQuery& query = FDm.PxoQuery;
    if (!query.Active() || query.IsEmpty() || !SqlDBGrid->AllowSort()) {
        SqlDBGrid->SortReset();
        return;
    }
    if (!FTextChanged.isEmpty()) {
        FTextChanged.clear();
        btnExecutarClick();
        return;
    }
    const TField* field = SqlDBGrid->ColumnField(column);
    if (Vazio(*SynEditSQL) || !field || field->DataType() == ftBlob) return;
    const bool descending = SqlDBGrid->LastSortType() == stDesc;
    SqlDBGrid->FLastAscDesc = descending ? "desc" : "";
    const QString statement = TrimBlanks(SynEditSQL->text());
    // The field's own position in the statement: columns without a field (arrays) are not counted
    // by the grid.
    const QString sorted = ConsoleStatements::SortedSelect(statement, field->FieldNo(), descending);
    if (sorted.isEmpty()) {
        SqlDBGrid->SortReset();
        prompter().warning(QString::fromUtf8("Esta instrução não pode ser ordenada pelo título da coluna."));
        return;
    }
    QString error;
    if (!Reabre(sorted, error)) {
        // The server refused the sorted form (a derived table needs a distinct name for every
        // column): the result comes back as it was.
        SqlDBGrid->SortReset();
        QString again;
        if (!Reabre(statement, again)) throw EDatabaseError(again);
        CarregaLayoutGrade();
        prompter().warning(QString::fromUtf8("Não foi possível ordenar o resultado por esta coluna.\n\n") + error);
        return;
    }
    CarregaLayoutGrade();
}

void TConsole::btnExportarDadosClick() {
    auto* dialog = new TfExportaDados(FDm.folderArquivos, &FFrame.Window());
    dialog->OnExportar = [this, dialog] {
        FFormato = dialog->Formato;
        FSeparador = dialog->Separador;
        FArquivo = dialog->Arquivo;
        FAbrirArquivo = dialog->AbrirArquivo;
        ExportaDados();
    };
    connect(dialog, &QDialog::finished, dialog, &QObject::deleteLater);
    dialog->open();
}

void TConsole::ExportaDados() {
    const QString concluida = QString::fromUtf8(" Exportação concluída!");
    try {
        const THourglass busy;
        if (!ExportaResultado(FDm.PxoQuery, {FFormato, FSeparador, FArquivo, FAbrirArquivo})) return;
    } catch (...) {
        // The last export's success is not this one's.
        if (SqlStatusBar->Panels()[2].Text() == concluida) SetPanel(2, " ");
        throw;
    }
    SetPanel(2, concluida);
}
