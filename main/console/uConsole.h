// main/console/uConsole.h — the main window's SQL console, the tab "SQL / DDL Interativa": the query
// editor with its result grid, plan and record count, the script editor run in the shared
// transaction, commit and rollback, the table and view pickers, the editors' files, sorting by a
// column title, and the result's export. Its histories are TConsoleHistory's; its query page, script
// page and result are units of their own that fill in the controls named here.
#pragma once
#include <QObject>
#include <QString>
#include <memory>

class EPxoError;
class QCheckBox;
class QComboBox;
class QLabel;
class QPlainTextEdit;
class QSplitter;
class QTabWidget;
class QToolButton;
class QWidget;
class QsciScintilla;
class TbsStatusBar;
class TbzDBGrid;
class TConsoleHistory;
class TConsoleQueryPage;
class TConsoleResult;
class TConsoleScriptPage;
class TMainFrame;
class TRunningWork;
class TfdmPxo;

// The editor holds nothing but blanks.
bool IsBlank(const QsciScintilla& editor);
// Puts a text the console gives (a script handed over or loaded, a history entry) into the editor,
// which then holds nothing typed.
void PlaceText(QsciScintilla& editor, const QString& text);
// What is in the editor was typed there since the console last put a text there or ran it.
bool HoldsTypedText(const QsciScintilla& editor);
// Before a step puts another text in the editor or empties it: true when it holds nothing typed or
// the user gives that up; the question's No keeps it, and the step is then not taken.
bool MayReplaceText(const QsciScintilla& editor);

class TConsole final : public QObject {
    Q_OBJECT
public:
    // Builds the console into tab; frame and dm outlive it. The window hands it the scripts it is
    // given and tells it when the database closed.
    TConsole(TMainFrame& frame, TfdmPxo& dm, QWidget& tab);
    ~TConsole() override;

    // The console's tab was shown. With a database open: the result bound to it again, the pickers
    // refilled (views, then tables), the active editor focused; without one, the console says so,
    // its pickers are emptied and its result closed.
    void TabActivated();
    // The two editors' look from the preferences, section "SQL Interativa".
    void AjustaPreferencias();
    // The database's user tables (views) as the picker's items, the first one as its text.
    void CarregaTabelasConsulta();
    void CarregaVisoesConsulta();
    // Database closed: both pickers emptied. What the editors hold stays: it is the user's, and
    // nothing of it was run on the database that closed unless it is in the histories.
    void ClearConsole();
    // A script handed over would replace what the script editor holds: MayReplaceText.
    bool MayReplaceScript() { return MayReplaceText(*SynEditDDL); }
    // The window closes: each editor's typed text (MayReplaceText), the query's then the script's.
    bool MayClose() { return MayReplaceText(*SynEditSQL) && MayReplaceText(*SynEditDDL); }
    // The script page shows the script in place of what it held.
    void ShowScript(const QString& script);

    // Runs the editor of the active sheet. Its button runs it as the console's one run: it and the
    // commit and rollback buttons are disabled until it ends, and a click made meanwhile is lost.
    void btnExecutarClick();
    // The query into the result grid; a server error is shown and nothing else changes, also when it
    // comes while the first rows are read or the rows are counted. The shared
    // transaction is started first, so closing the result never ends it: the work it holds stays
    // until a commit, a rollback or a script ends it.
    void ExecutaConsulta();
    // The script, statement after statement, in the shared transaction, committed at the end and
    // rolled back on the first error, which is then raised. Work pending from before is part of
    // that commit or rollback, so the user is asked first. The status bar says the script runs
    // before anything is asked of the server.
    void ExecutaRoteiro();
    void btnCommitClick();
    void btnRollbackClick();
    void btnCarregarRoteirosClick();
    void btnSalvarRoteirosClick();
    void btnEditarRoteirosClick();
    // Asks for the format and file in the export dialog (not waiting for it) and exports when its
    // "Exportar" is clicked; a failed export leaves the dialog open as it was.
    void btnExportarDadosClick();
    // The sort of a title click: the query again, wrapped in that column's order; a query that
    // cannot be sorted so is left as it was, with a message.
    void SqlDBGridTitleClick(int column);

    TConsoleHistory& History() { return *FHistory; }

    // What the pages share: the status bar's panels, the outcome of a statement, the open database.
    void SetPanel(int index, const QString& text);
    void SetOutcome(bool executed);  // " Instrução executada!" or " Instrução rejeitada!"
    // Says the run under way in the status bar, drawn before the run blocks; false, the panel
    // emptied, when the user stopped it before it began.
    bool BeginStatements(const QString& said);
    void Rejeitada(const EPxoError& error);
    bool SemBanco();  // "Não existe banco de dados conectado!" when none is open
    bool NaConsulta() const;
    QsciScintilla& EditorAtivo() const;
    TMainFrame& Frame() { return FFrame; }
    TConsoleResult& Result() { return *FResult; }

    QWidget* pnlSQLInterativa{};
    QWidget* SqlToolBar{};
    QToolButton* btnCarregarRoteiros{};
    QToolButton* btnSalvarRoteiros{};
    QToolButton* btnEditarRoteiros{};
    QToolButton* btnExecutar{};
    QToolButton* btnExportarDados{};
    QToolButton* btnInstrucaoAnterior{};
    QToolButton* btnInstrucaoPosterior{};
    QToolButton* btnLimparHistorico{};
    QComboBox* cbTabelas{};
    QComboBox* cbVisoes{};
    QSplitter* splSQL{};
    QWidget* SqlPnlSuperior{};
    QTabWidget* PageControlSQL{};
    QWidget* TabSheetConsulta{};
    QWidget* TabSheetRoteiro{};
    QsciScintilla* SynEditSQL{};
    QsciScintilla* SynEditDDL{};
    QCheckBox* chkSelectCompleto{};
    QCheckBox* chkExibirQuantidadeRegistros{};
    QCheckBox* chkExbirPlano{};
    QToolButton* btnCommit{};
    QToolButton* btnRollback{};
    QCheckBox* chkAutoDDL{};
    QCheckBox* chkCommit{};
    QCheckBox* chkAtualizarMetadados{};
    TbsStatusBar* SqlStatusBar{};
    QWidget* SqlDBNavigator{};
    QTabWidget* PageControlGrid{};
    QWidget* TabResultado{};
    QWidget* TabHistorico{};
    QWidget* TabPlano{};
    TbzDBGrid* SqlDBGrid{};
    QPlainTextEdit* MemoPlan{};

protected:
    // The tab's first show.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildLayout(QWidget& tab);
    QWidget* BuildToolBar();
    QWidget* BuildEditors();
    void bindEvents();

    void SynEditCaret(int line, int index);
    TMainFrame& FFrame;
    TfdmPxo& FDm;
    TConsoleQueryPage* FQueryPage{};
    TConsoleScriptPage* FScriptPage{};
    TConsoleResult* FResult{};
    TConsoleHistory* FHistory{};
    TRunningWork* FRuns{};
    QWidget* FTab{};
    bool FSized = false;
};
