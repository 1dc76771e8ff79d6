/*
 * Builds the SQL console into its tab: a toolbar of file, run and history buttons with two
 * red-captioned pickers, and a splitter that holds the editor sheets above the result. It sends
 * the toolbar's clicks to the query page, script page, result and history objects it creates. The
 * pages and the result fill in the editors, check boxes and grid named on the console, so the
 * layout must exist before events are bound and before the history is built over those editors.
 * Each run goes through one TRunningWork, and after every run and every tab activation the script
 * page re-checks its buttons.
 */
#include "uConsole.h"

#include <Qsci/qsciscintilla.h>

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QScopeGuard>
#include <QSignalBlocker>
#include <QSplitter>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "ConsoleFiles.h"
#include "ConsoleQueryPage.h"
#include "ConsoleResult.h"
#include "ConsoleScriptPage.h"
#include "FormBuilder.h"
#include "FormatSettings.h"
#include "Hourglass.h"
#include "MainFrame.h"
#include "Prompter.h"
#include "Pxo.h"
#include "RunControl.h"
#include "RunningWork.h"
#include "bsStatusBar.h"
#include "bzDBGrid.h"
#include "uConsoleHistory.h"
#include "udmPxo.h"
#include "ztFuncs.h"

using K = TControlKind;

namespace {

// Filter for the load and save dialogs: all files first, then text scripts.
const QString kFiltroRoteiros = QStringLiteral("Todos (*);;Roteiros (*.txt)");

void Preenche(QComboBox& picker, const QStringList& items) {
    // Signals are blocked so that clearing and refilling sends no change signals to the handlers
    // the query page connects to the pickers.
    const QSignalBlocker blocker(picker);
    picker.clear();
    picker.addItems(items);
    // When there are no items there is no current row, and the editable text is blanked too, so no
    // stale name stays in the box.
    picker.setCurrentIndex(items.isEmpty() ? -1 : 0);
    if (items.isEmpty()) picker.setEditText(QString());
}

}  // namespace

bool IsBlank(const QsciScintilla& editor) {
    // Only blanks, as TrimBlanks removes them, count as empty: an editor holding just spaces and
    // line breaks is blank.
    return TrimBlanks(editor.text()).isEmpty();
}

void PlaceText(QsciScintilla& editor, const QString& text) {
    editor.setText(text);
    // Clearing the modified flag makes HoldsTypedText false until the user edits again.
    editor.setModified(false);
}

bool HoldsTypedText(const QsciScintilla& editor) {
    // Both tests are needed: text that was edited and then emptied is modified yet blank, and
    // placed text is unmodified.
    return editor.isModified() && !IsBlank(editor);
}

bool MayReplaceText(const QsciScintilla& editor) {
    if (!HoldsTypedText(editor)) return true;
    // The object name picks the question's wording: the query editor asks about the query, and any
    // other editor asks about the script.
    const bool query = editor.objectName() == QStringLiteral("SynEditSQL");
    return ConfirmDialog(QString::fromUtf8(query ? "Descartar a consulta digitada no editor?"
                                                 : "Descartar o roteiro digitado no editor?"),
                         "No");
}

// The console is parented to the tab, so it is deleted with it. The layout comes first because
// bindEvents connects controls that the layout and its pages create.
TConsole::TConsole(TMainFrame& frame, TfdmPxo& dm, QWidget& tab) : QObject(&tab), FFrame(frame), FDm(dm), FTab(&tab) {
    buildLayout(tab);
    bindEvents();
}

TConsole::~TConsole() {
    // The console is only the tab's first child: the widgets it built would outlive it, and its
    // pages, result and history read it. They go first, while it is whole: the editor pages and
    // the result, then the toolbar with the pickers that the query page watches.
    delete splSQL;
    delete pnlSQLInterativa;
}

// ---- 1. layout ----

void TConsole::buildLayout(QWidget& tab) {
    auto* outer = new QVBoxLayout(&tab);
    outer->setContentsMargins(0, 0, 0, 0);
    pnlSQLInterativa = Named<QWidget>(&tab, {"pnlSQLInterativa", K::RzPanel});
    outer->addWidget(pnlSQLInterativa);
    auto* page = new QVBoxLayout(pnlSQLInterativa);
    page->setContentsMargins(0, 0, 0, 0);
    page->setSpacing(0);
    page->addWidget(BuildToolBar());
    splSQL = Named<QSplitter>(pnlSQLInterativa, {"splSQL"}, Qt::Vertical);
    splSQL->setChildrenCollapsible(false);
    splSQL->addWidget(BuildEditors());
    splSQL->addWidget(FResult = new TConsoleResult(*this, FDm, splSQL));
    // Extra height on a resize goes to the result, while the editors keep the size set at the
    // first show.
    splSQL->setStretchFactor(0, 0);
    splSQL->setStretchFactor(1, 1);
    page->addWidget(splSQL, 1);
    // The history is created last because it dereferences TabHistorico and both editors, which the
    // pages and the result built above have set.
    FHistory = new TConsoleHistory(FDm, *TabHistorico, *SynEditSQL, *SynEditDDL, *PageControlSQL, *TabSheetRoteiro);
}

QWidget* TConsole::BuildToolBar() {
    SqlToolBar = Named<QWidget>(pnlSQLInterativa, {"SqlToolBar", K::RzToolbar});
    auto* bar = new QHBoxLayout(SqlToolBar);
    bar->setContentsMargins(2, 2, 2, 2);
    bar->setSpacing(1);
    const auto button = [&](QToolButton*& member, const QString& name, const char* hint, QStyle::StandardPixmap glyph) {
        member = ToolButton(SqlToolBar, name, QString::fromUtf8(hint), glyph);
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
        // This caption has no name and is added before its picker, so it sits to the picker's
        // left.
        auto* caption = Named<QLabel>(SqlToolBar, {QString(), K::Label, -8}, label);  // red in every theme
        QPalette red = caption->palette();
        red.setColor(QPalette::WindowText, Qt::red);
        caption->setPalette(red);
        bar->addWidget(caption);
        member = Named<QComboBox>(SqlToolBar, {name, K::ComboBox, 0, hint});
        member->setToolTip(hint);
        member->setEditable(true);
        // Typed text never becomes a new item, so the list holds only the database's names.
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
    SqlPnlSuperior = Named<QWidget>(splSQL, {"SqlPnlSuperior", K::RzPanel});
    auto* upper = new QVBoxLayout(SqlPnlSuperior);
    upper->setContentsMargins(0, 0, 0, 0);
    upper->setSpacing(0);
    PageControlSQL = Named<QTabWidget>(SqlPnlSuperior, {"PageControlSQL", K::RzPageControl});
    // Each page constructor adds its sheet to PageControlSQL, so the query sheet comes first and
    // the script sheet second.
    TabSheetConsulta = FQueryPage = new TConsoleQueryPage(*this, FDm, *PageControlSQL);
    TabSheetRoteiro = FScriptPage = new TConsoleScriptPage(*this, FDm, *PageControlSQL);
    upper->addWidget(PageControlSQL, 1);

    SqlStatusBar = Named<TbsStatusBar>(SqlPnlSuperior, {"SqlStatusBar"});
    SqlStatusBar->SetSizeGrip(false);
    for (int width : {150, 250, 50}) SqlStatusBar->Panels().Add()->SetWidth(width);
    SqlStatusBar->Panels()[0].SetAlignment(taCenter);
    SqlStatusBar->Panels()[2].SetColor(clInfoBk);
    SqlStatusBar->Panels()[2].SetAutoSize(true);  // 50 pixels would cut the outcome's text
    upper->addWidget(SqlStatusBar);
    return SqlPnlSuperior;
}

// ---- 2. events ----

void TConsole::bindEvents() {
    ConnectGuarded(btnCarregarRoteiros, &QToolButton::clicked, this, [this] { btnCarregarRoteirosClick(); });
    ConnectGuarded(btnSalvarRoteiros, &QToolButton::clicked, this, [this] { btnSalvarRoteirosClick(); });
    ConnectBusy(btnEditarRoteiros, &QToolButton::clicked, this, [this] { btnEditarRoteirosClick(); });
    // One run controller serves the whole console: the execute button starts it, its progress goes
    // to the status bar, and commit and rollback are held while a run lasts.
    FRuns = new TRunningWork(this);
    FRuns->AddStart(*btnExecutar);
    FRuns->AddProgress(*SqlStatusBar);
    for (QToolButton* held : {btnCommit, btnRollback}) FRuns->AddHeld(*held);
    ConnectBusy(btnExecutar, &QToolButton::clicked, this, [this] {
        // The guard calls AjustaBotoes when the handler leaves, also when the run throws, because
        // a run may have changed the shared transaction.
        const auto after = qScopeGuard([this] { FScriptPage->AjustaBotoes(); });
        FRuns->Run({}, [this] { btnExecutarClick(); });
    });
    ConnectGuarded(btnExportarDados, &QToolButton::clicked, this, [this] { btnExportarDadosClick(); });
    ConnectGuarded(btnInstrucaoAnterior, &QToolButton::clicked, this,
                   [this] { FHistory->btnInstrucaoAnteriorClick(); });
    ConnectGuarded(btnInstrucaoPosterior, &QToolButton::clicked, this,
                   [this] { FHistory->btnInstrucaoPosteriorClick(); });
    ConnectGuarded(btnLimparHistorico, &QToolButton::clicked, this, [this] { FHistory->btnLimparHistoricoClick(); });
    FQueryPage->BindPickers();
    // The script page's box runs the count's step, as the query page's box does.
    ConnectBusy(chkAtualizarMetadados, &QCheckBox::clicked, this,
                [this] { FQueryPage->chkExibirQuantidadeRegistrosClick(); });

    for (QsciScintilla* editor : {SynEditSQL, SynEditDDL})
        connect(editor, &QsciScintilla::cursorPositionChanged, this,
                [this](int line, int index) { SynEditCaret(line, index); });
    // Changing sheets reports no caret move, so the newly active editor's position is read here
    // and shown.
    connect(PageControlSQL, &QTabWidget::currentChanged, this, [this] {
        int line = 0, index = 0;
        EditorAtivo().getCursorPosition(&line, &index);
        SynEditCaret(line, index);
    });
    // The filter on the tab catches its first Show, when the sizes are known, to split the height
    // between the editors and the result.
    FTab->installEventFilter(this);
}

bool TConsole::eventFilter(QObject* watched, QEvent* event) {
    if (watched == FTab && event->type() == QEvent::Show && !FSized) {
        // Half the console's height and 100 pixels more for the editors, at its first show; on a
        // small screen the result keeps two fifths.
        FSized = true;
        // For example, a panel 800 high with a splitter 700 high gives min(500, 420) = 420 for the
        // editors and 280 for the result.
        const int upper = std::min(pnlSQLInterativa->height() / 2 + 100, splSQL->height() * 3 / 5);
        // When the splitter has no height yet, upper is 0 and the result still gets one pixel.
        splSQL->setSizes({upper, std::max(1, splSQL->height() - upper)});
    }
    return QObject::eventFilter(watched, event);
}

// ---- 3. handlers ----

void TConsole::SetPanel(int index, const QString& text) {
    SqlStatusBar->Panels()[index].SetText(text);
}

void TConsole::SetOutcome(bool executed) {
    SetPanel(2, QString::fromUtf8(executed ? " Instrução executada!" : " Instrução rejeitada!"));
}

bool TConsole::BeginStatements(const QString& said) {
    SetPanel(2, said);
    // The panel is painted now because the run that follows blocks the event loop until it ends.
    SqlStatusBar->repaint();
    if (BeginRunStep(TRunStep::Statements)) return true;
    // A refused start blanks the message with a single space instead of leaving the run's
    // announcement.
    SetPanel(2, " ");
    return false;
}

void TConsole::Rejeitada(const EPxoError& error) {
    SetOutcome(false);
    FDm.DisplayError(error);
}

bool TConsole::NaConsulta() const {
    // The query sheet counts as active only when it is the current page; on any other page the
    // script editor is the one used.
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

void TConsole::TabActivated() {
    if (!FDm.PxoDatabase.Connected()) {
        SetPanel(2, QString::fromUtf8("Não existe conexão com banco de dados!"));
        Preenche(*cbTabelas, {});
        Preenche(*cbVisoes, {});
        FDm.PxoQuery.Close();
        FScriptPage->AjustaBotoes();
        return;
    }
    const THourglass hourglass;
    FDm.PxoQuery.SetDatabase(&FDm.PxoDatabase);
    SqlDBGrid->SetDataSource(&FDm.dtsQuery);
    // Views are loaded before tables, and each picker then shows its first name.
    CarregaVisoesConsulta();
    CarregaTabelasConsulta();
    EditorAtivo().setFocus();
    SetPanel(2, QString());
    FScriptPage->AjustaBotoes();  // the shared transaction may have ended elsewhere meanwhile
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

void TConsole::ClearConsole() {
    Preenche(*cbTabelas, {});
    Preenche(*cbVisoes, {});
}

void TConsole::ShowScript(const QString& script) {
    // The sheet is switched first so the script lands in the editor the user sees. ShowScript
    // itself asks nothing; MayReplaceScript is the separate check.
    PageControlSQL->setCurrentWidget(TabSheetRoteiro);
    PlaceText(*SynEditDDL, script);
}

void TConsole::btnExecutarClick() {
    if (NaConsulta())
        ExecutaConsulta();
    else
        ExecutaRoteiro();
}

void TConsole::ExecutaConsulta() {
    FQueryPage->ExecutaConsulta();
}

void TConsole::ExecutaRoteiro() {
    FScriptPage->ExecutaRoteiro();
}

void TConsole::btnCommitClick() {
    FScriptPage->btnCommitClick();
}

void TConsole::btnRollbackClick() {
    FScriptPage->btnRollbackClick();
}

void TConsole::btnCarregarRoteirosClick() {
    // On first use the dialog opens in the root folder's Roteiros directory; after that it opens
    // where the last load or save went.
    if (FDm.ScriptInitialDir.isEmpty()) FDm.ScriptInitialDir = FDm.folderRootDirectory + "Roteiros";
    const QString file = prompter().openFileName("Carregar Roteiros", FDm.ScriptInitialDir, kFiltroRoteiros);
    // The file is picked before the discard question, so cancelling the dialog never asks
    // anything, and answering No loads nothing.
    if (file.isEmpty() || !MayReplaceText(EditorAtivo())) return;
    // The text is placed unmodified, so closing right after a load asks nothing until the user
    // types.
    PlaceText(EditorAtivo(), ConsoleFiles::ReadScript(file));
    FFrame.SetStatusPanel(2, QString());
    // The folder is remembered as an absolute path, so the next dialog opens beside this file.
    FDm.ScriptInitialDir = QFileInfo(file).absolutePath();
}

void TConsole::btnSalvarRoteirosClick() {
    if (FDm.ScriptInitialDir.isEmpty()) FDm.ScriptInitialDir = FDm.folderRootDirectory + "Roteiros";
    const QString file =
        prompter().saveFileName("Salvar Roteiros", FDm.ScriptInitialDir + "/Roteiro.txt", kFiltroRoteiros, "txt");
    if (file.isEmpty()) return;
    // The active editor is saved: on the query sheet that is the query text, and on any other
    // sheet the script.
    ConsoleFiles::WriteScript(file, EditorAtivo().text());
    FDm.ScriptInitialDir = QFileInfo(file).absolutePath();
}

void TConsole::btnEditarRoteirosClick() {
    // The question comes before the result is closed, so answering No leaves both the editor and
    // the open result as they were.
    if (!MayReplaceText(EditorAtivo())) return;
    FDm.PxoQuery.Close();
    if (NaConsulta())
        FQueryPage->Empty();
    else
        SynEditDDL->clear();
}

void TConsole::btnExportarDadosClick() {
    FResult->btnExportarDadosClick();
}

void TConsole::SqlDBGridTitleClick(int column) {
    FResult->SqlDBGridTitleClick(column);
}

void TConsole::SynEditCaret(int line, int index) {
    SetPanel(0, QString::number(line + 1) + " : " + QString::number(index + 1));
}
