// main/console/ConsoleScriptPage.h — the console's sheet "Roteiro (ddl/dml)": the script editor and
// its options, running a script in the shared transaction, and the commit and rollback buttons.
#pragma once
#include <QString>
#include <QWidget>

class QPlainTextEdit;
class QTabWidget;
class TConsole;
class TfdmPxo;

class TConsoleScriptPage final : public QWidget {
    Q_OBJECT
public:
    // Builds the sheet into the console's editor pages, its controls the console's SynEditDDL,
    // btnCommit, btnRollback, chkAutoDDL, chkCommit and chkAtualizarMetadados, and the run's log
    // below the editor; the console outlives it.
    TConsoleScriptPage(TConsole& console, TfdmPxo& dm, QTabWidget& pages);

    // TConsole::ExecutaRoteiro, btnCommitClick and btnRollbackClick.
    void ExecutaRoteiro();
    void btnCommitClick();
    void btnRollbackClick();
    // "Commit" and "Rollback" enabled while the "Commit" box is unchecked and the shared transaction
    // holds work they would end: after a script, which commits itself, there is none.
    void AjustaBotoes();

    // What the last run left out on purpose (isql's display settings), one line each; hidden when
    // it left out nothing.
    QPlainTextEdit* MemoLogRoteiro{};

private:
    void bindEvents();
    void chkCommitClick();
    // Runs "Commit Work" or "Rollback Work" as a one-line script.
    void TerminaTransacao(const QString& statement);
    void AtualizaMetadados();
    void Ignorado(const QString& statement, int line);

    TConsole& FConsole;
    TfdmPxo& FDm;
};
