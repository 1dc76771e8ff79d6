/*
 * Builds the script sheet: the DDL/DML editor, a log of skipped isql display commands that is
 * shown only once it has lines, and a bar with Commit and Rollback buttons and the script options.
 * A run splits the editor into lines and appends a commit line when chkCommit is checked. The
 * lines are executed through a fresh script object inside the data module's shared transaction,
 * and skipped commands land in the log through OnSkip. Commit and Rollback run their single
 * statement through another such object, and AjustaBotoes enables those buttons only while a
 * transaction is open and chkCommit is unchecked. After each run or transaction end, the metadata
 * is reloaded if that option is checked.
 */
#include "ConsoleScriptPage.h"

#include <Qsci/qsciscintilla.h>

#include <QCheckBox>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QScopeGuard>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <memory>

#include "ConsoleStatements.h"
#include "FormBuilder.h"
#include "FormatSettings.h"
#include "MainFrame.h"
#include "Pxo.h"
#include "RunControl.h"
#include "StringList.h"
#include "bsStatusBar.h"
#include "uConsole.h"
#include "uConsoleHistory.h"
#include "udmPxo.h"

using K = TControlKind;

TConsoleScriptPage::TConsoleScriptPage(TConsole& console, TfdmPxo& dm, QTabWidget& pages)
    : QWidget(&pages), FConsole(console), FDm(dm) {
    setObjectName("TabSheetRoteiro");
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    FConsole.SynEditDDL = SqlEditor(this, "SynEditDDL", dm);
    column->addWidget(FConsole.SynEditDDL, 1);
    MemoLogRoteiro = Named<QPlainTextEdit>(this, {"MemoLogRoteiro", K::RzMemo});
    MemoLogRoteiro->setReadOnly(true);
    // The log is capped at five lines of its font's height and stays hidden until a command is
    // skipped.
    MemoLogRoteiro->setMaximumHeight(MemoLogRoteiro->fontMetrics().lineSpacing() * 5);
    MemoLogRoteiro->hide();
    column->addWidget(MemoLogRoteiro);
    auto* bar = Named<QWidget>(this, {"pnlOpcoesRoteiro", K::RzPanel});
    auto* options = new QHBoxLayout(bar);
    options->setContentsMargins(4, 2, 4, 2);
    column->addWidget(bar);
    FConsole.btnCommit = ToolButton(bar, "btnCommit", "Commit", QStyle::SP_DialogApplyButton, 16);
    FConsole.btnRollback = ToolButton(bar, "btnRollback", "Rollback", QStyle::SP_DialogCancelButton, 16);
    for (QToolButton* b : {FConsole.btnCommit, FConsole.btnRollback}) {
        // Each button shows its tooltip as the label beside its icon.
        b->setText(b->toolTip());
        b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        options->addWidget(b);
    }
    FConsole.chkAutoDDL = Named<QCheckBox>(bar, {"chkAutoDDL", K::RzCheckBox}, "Auto DDL");
    FConsole.chkAutoDDL->hide();  // never shown: scripts keep their definitions in the shared transaction
    FConsole.chkCommit = Named<QCheckBox>(bar, {"chkCommit", K::RzCheckBox}, "Commit");
    // What the run does, said before it: the box only adds the script's own last commit.
    FConsole.chkCommit->setToolTip(QString::fromUtf8(
        "O roteiro é confirmado (commit) ao terminar sem erro e desfeito (rollback) no primeiro erro; "
        "marcado, o roteiro termina também com \"Commit Work\"."));
    FConsole.chkAtualizarMetadados =
        Named<QCheckBox>(bar, {"chkAtualizarMetadados", K::RzCheckBox}, "Atualizar metadados ao executar roteiro");
    options->addSpacing(8);
    for (QCheckBox* box : {FConsole.chkAutoDDL, FConsole.chkCommit, FConsole.chkAtualizarMetadados})
        options->addWidget(box);
    options->addStretch(1);
    pages.addTab(this, "Roteiro (ddl/dml)");
    bindEvents();
    // The buttons take their first state from the connection now; later clicks on chkCommit
    // refresh it.
    AjustaBotoes();
}

void TConsoleScriptPage::bindEvents() {
    ConnectBusy(FConsole.btnCommit, &QToolButton::clicked, this, [this] { btnCommitClick(); });
    ConnectBusy(FConsole.btnRollback, &QToolButton::clicked, this, [this] { btnRollbackClick(); });
    ConnectGuarded(FConsole.chkCommit, &QCheckBox::clicked, this, [this] { chkCommitClick(); });
}

void TConsoleScriptPage::chkCommitClick() {
    AjustaBotoes();
}

void TConsoleScriptPage::AjustaBotoes() {
    const bool pending = FDm.PxoDatabase.Connected() && FDm.PxoTransaction.Active();
    FConsole.btnCommit->setEnabled(!FConsole.chkCommit->isChecked() && pending);
    // Rollback follows Commit exactly, so both are enabled or both are disabled.
    FConsole.btnRollback->setEnabled(FConsole.btnCommit->isEnabled());
}

void TConsoleScriptPage::AtualizaMetadados() {
    if (FConsole.chkAtualizarMetadados->isChecked()) FConsole.Frame().RecuperaMetadados();
}

void TConsoleScriptPage::Ignorado(const QString& statement, int line) {
    MemoLogRoteiro->appendPlainText(
        QString::fromUtf8("Linha %1: %2 ignorado (configuração de exibição do isql)").arg(line).arg(statement));
    // Each skipped command adds a line and reveals the log, which ExecutaRoteiro clears and hides
    // again at the next run.
    MemoLogRoteiro->show();
}

void TConsoleScriptPage::ExecutaRoteiro() {
    QsciScintilla& editor = *FConsole.SynEditDDL;
    FConsole.SetPanel(2, " ");
    MemoLogRoteiro->clear();
    MemoLogRoteiro->hide();
    // A blank editor reports a failed run without checking the database.
    if (IsBlank(editor)) {
        FConsole.SetOutcome(false);
        return;
    }
    if (FConsole.SemBanco()) return;
    std::unique_ptr<TPxoScript> script = FDm.InstanciaPxoScript();
    try {
        TStringList lines;
        lines.SetText(editor.text());
        QStringList text = lines.Lines();
        // The commit line is appended after the editor's own lines, so it is the last statement of
        // the script.
        if (FConsole.chkCommit->isChecked()) text << ConsoleStatements::CommitLine();
        script->AutoDDL = FConsole.chkAutoDDL->isChecked();
        script->OnSkip = [this](QObject*, const QString& statement, int line) { Ignorado(statement, line); };
        script->SetScript(text);
        if (!FConsole.BeginStatements(QString::fromUtf8(" Executando o roteiro..."))) return;
        // A false return ends the run with the status panel blanked, no outcome set here and no
        // history entry.
        if (!FDm.RunInSharedTransaction([&script] { script->ExecuteScript(); })) {
            FConsole.SetPanel(2, " ");
            return;
        }
    } catch (...) {
        FConsole.SetOutcome(false);
        // The script object is released before the metadata reload, here and on the other paths.
        script.reset();
        QuietCleanUp([this] { AtualizaMetadados(); });
        throw;
    }
    FConsole.SetOutcome(true);
    // Only a run that completed is recorded, with the editor's trimmed text.
    FConsole.History().RegistraRoteiro(TrimBlanks(editor.text()));
    editor.setModified(false);  // kept in the script history
    script.reset();
    AtualizaMetadados();
}

void TConsoleScriptPage::btnCommitClick() {
    TerminaTransacao(ConsoleStatements::CommitWork());
}

void TConsoleScriptPage::btnRollbackClick() {
    TerminaTransacao(ConsoleStatements::RollbackWork());
}

void TConsoleScriptPage::TerminaTransacao(const QString& statement) {
    FConsole.SetPanel(2, " ");
    if (FConsole.SemBanco()) return;
    // The guard refreshes the buttons on every exit after the database check, raised errors
    // included.
    const auto adjust = qScopeGuard([this] { AjustaBotoes(); });
    std::unique_ptr<TPxoScript> script = FDm.InstanciaPxoScript();
    try {
        script->SetScript({statement});
        FDm.StartDatabase();
        script->ExecuteScript();
    } catch (const EPxoFirebirdError& e) {
        script.reset();
        FConsole.Rejeitada(e);
        AtualizaMetadados();
        return;
    } catch (...) {
        script.reset();
        QuietCleanUp([this] { AtualizaMetadados(); });
        throw;
    }
    FConsole.SetOutcome(true);
    // The history records the script editor's text, not the commit or rollback statement.
    FConsole.History().RegistraRoteiro(TrimBlanks(FConsole.SynEditDDL->text()));
    script.reset();
    AtualizaMetadados();
}
