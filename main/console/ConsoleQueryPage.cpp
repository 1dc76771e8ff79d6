/*
 * Builds the query sheet: the SQL editor with its option bar, the run of the editor's statement
 * into the shared result grid, and writing a query for a table or view chosen in the toolbar
 * pickers. The pickers are built elsewhere, so BindPickers must run after them. Their keys reach
 * the handlers through this page's event filter, and FCurrentControl remembers which picker had
 * focus so an option click can rewrite the query for it. A run detaches the grid, prepares the
 * plan if asked, opens and fetches the first batch, optionally counts the rows, and only then
 * reattaches the grid and records the statement in the history.
 */
#include "ConsoleQueryPage.h"

#include <Qsci/qsciscintilla.h>

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QVBoxLayout>

#include "ConsoleResult.h"
#include "DataSetModel.h"
#include "FormBuilder.h"
#include "FormatSettings.h"
#include "Pxo.h"
#include "RunControl.h"
#include "SelectStatements.h"
#include "bsStatusBar.h"
#include "bzDBGrid.h"
#include "uConsole.h"
#include "uConsoleHistory.h"
#include "uFieldProperties.h"
#include "udmPxo.h"

using K = TControlKind;

namespace {

const QString kTabelas = QStringLiteral("tabelas");
const QString kVisoes = QString::fromUtf8("visões");

// The picker's text is one of its items, exactly as listed.
bool Listado(const QComboBox& picker) {
    return picker.findText(picker.currentText(), Qt::MatchExactly | Qt::MatchCaseSensitive) >= 0;
}

}  // namespace

TConsoleQueryPage::TConsoleQueryPage(TConsole& console, TfdmPxo& dm, QTabWidget& pages)
    : QWidget(&pages), FConsole(console), FDm(dm) {
    setObjectName("TabSheetConsulta");
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    FConsole.SynEditSQL = SqlEditor(this, "SynEditSQL", dm);
    column->addWidget(FConsole.SynEditSQL, 1);
    auto* bar = Named<QWidget>(this, {"pnlOpcoesConsulta", K::RzPanel});
    auto* options = new QHBoxLayout(bar);
    options->setContentsMargins(4, 2, 4, 2);
    column->addWidget(bar);
    FConsole.chkSelectCompleto =
        Named<QCheckBox>(bar, {"chkSelectCompleto", K::RzCheckBox}, "Montar select completo ao selecionar objeto");
    FConsole.chkExibirQuantidadeRegistros =
        Named<QCheckBox>(bar, {"chkExibirQuantidadeRegistros", K::RzCheckBox}, "Exibir quantidade de registros  ");
    FConsole.chkExbirPlano = Named<QCheckBox>(bar, {"chkExbirPlano", K::RzCheckBox}, "Exibir plano");
    // Full select and plan start checked; the record count starts unchecked.
    FConsole.chkSelectCompleto->setChecked(true);
    FConsole.chkExbirPlano->setChecked(true);
    for (QCheckBox* box : {FConsole.chkSelectCompleto, FConsole.chkExibirQuantidadeRegistros, FConsole.chkExbirPlano})
        options->addWidget(box);
    options->addStretch(1);
    pages.addTab(this, "Consulta (sql)");
    bindEvents();
}

TConsoleQueryPage::~TConsoleQueryPage() {
    // Pickers not yet built are null and skipped. The line edit is unhooked as well, because
    // BindPickers installs the filter on both.
    for (QComboBox* picker : {FConsole.cbTabelas, FConsole.cbVisoes}) {
        if (!picker) continue;
        picker->removeEventFilter(this);
        picker->lineEdit()->removeEventFilter(this);
    }
}

void TConsoleQueryPage::bindEvents() {
    ConnectBusy(FConsole.chkSelectCompleto, &QCheckBox::clicked, this, [this] { chkSelectCompletoClick(); });
    ConnectBusy(FConsole.chkExibirQuantidadeRegistros, &QCheckBox::clicked, this,
                [this] { chkExibirQuantidadeRegistrosClick(); });
    ConnectGuarded(FConsole.chkExbirPlano, &QCheckBox::clicked, this, [this] { chkExbirPlanoClick(); });
}

void TConsoleQueryPage::BindPickers() {
    ConnectBusy(FConsole.cbTabelas, &QComboBox::activated, this, [this] { cbTabelasKeyPress(true); });
    ConnectBusy(FConsole.cbVisoes, &QComboBox::activated, this, [this] { cbVisoesKeyPress(true); });
    for (QComboBox* picker : {FConsole.cbTabelas, FConsole.cbVisoes}) {
        picker->installEventFilter(this);
        picker->lineEdit()->installEventFilter(this);
    }
}

bool TConsoleQueryPage::eventFilter(QObject* watched, QEvent* event) {
    // A key typed into an editable picker arrives at its line edit, so both the combo box and its
    // editor count as that picker.
    const auto in = [watched](const QComboBox* picker) { return watched == picker || watched == picker->lineEdit(); };
    const bool tabelas = in(FConsole.cbTabelas), visoes = in(FConsole.cbVisoes);
    if ((tabelas || visoes) && event->type() == QEvent::KeyPress) {
        // Keys that type a character, as the pickers' key handlers take them; Enter is theirs alone.
        const auto* key = static_cast<QKeyEvent*>(event);
        // Keys with no text, such as arrows or modifiers, reach the picker untouched.
        if (!key->text().isEmpty()) {
            const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
            GuardedBusy([&] { tabelas ? cbTabelasKeyPress(enter) : cbVisoesKeyPress(enter); });
            // Returning true keeps Enter from reaching the picker, so the picker's own Enter
            // handling does not act on it as well.
            if (enter) return true;
        }
    } else if ((tabelas || visoes) && event->type() == QEvent::FocusIn) {
        // Focus entering a picker marks it as the last one used; chkSelectCompletoClick relies on
        // this mark.
        FCurrentControl = tabelas ? kTabelas : kVisoes;
    }
    return QWidget::eventFilter(watched, event);
}

void TConsoleQueryPage::Empty() {
    FConsole.SynEditSQL->clear();
    // "editar" matches neither picker, so chkSelectCompletoClick does nothing until a picker is
    // used again.
    FCurrentControl = "editar";
}

void TConsoleQueryPage::ExecutaConsulta() {
    QsciScintilla& editor = *FConsole.SynEditSQL;
    TbzDBGrid& grid = *FConsole.SqlDBGrid;
    grid.SortReset();
    // An empty editor with a listed table chosen runs that table's select. The editor receives the
    // text, so it is also what the history records.
    if (IsBlank(editor) && Listado(*FConsole.cbTabelas))
        editor.setText(SelectStatements::SelectAll(FDm.PxoDatabase.SQLDialect(), FConsole.cbTabelas->currentText()));
    if (IsBlank(editor)) return;
    if (FConsole.SemBanco()) return;
    FConsole.PageControlGrid->setCurrentWidget(FConsole.TabResultado);
    if (!FConsole.BeginStatements(QString::fromUtf8(" Executando a consulta..."))) return;
    const QString statement = TrimBlanks(editor.text());
    TPxoQuery& query = FDm.PxoQuery;
    query.Close();
    query.SetDatabase(&FDm.PxoDatabase);
    FDm.dtsQuery.SetDataSet(&query);
    // The grid takes the result once it was read: its own fetch would take a failure for itself.
    grid.SetDataSource(nullptr);
    try {
        FDm.StartDatabase();
        // The plan comes from preparing the same text on PxoSQL, apart from the query that is
        // opened next.
        if (FConsole.chkExbirPlano->isChecked()) {
            FDm.PxoSQL.Close();
            FDm.PxoSQL.SetSQL(statement);
            FDm.PxoSQL.Prepare();
            FConsole.MemoPlan->setPlainText(FDm.PxoSQL.Plan());
        }
        query.Close();
        query.SetSQL({statement});
        query.Open();
        // A row the server fails to compute fails its fetch, not the open: the rows the grid shows
        // first, and all of them for the count, are read before the statement counts as run.
        query.ViewFetchMore(DataSetModel::FetchBatch);
        // The count runs inside the try, so a row the server fails to compute during Last is
        // caught like a failed open.
        if (FConsole.chkExibirQuantidadeRegistros->isChecked()) ContaRegistros();
    } catch (const EPxoFirebirdError& e) {
        // A refused statement leaves the query closed. Rejeitada reports it, and neither the
        // history nor the editor's modified flag is touched.
        QuietCleanUp([&] { query.Close(); });
        FConsole.Rejeitada(e);
        return;
    } catch (...) {
        // Said by the caller's guard; the panel no longer says the query runs.
        FConsole.SetOutcome(false);
        throw;
    }
    FConsole.SetOutcome(true);
    // The grid is attached only now, with the first batch already fetched, and the layout stored
    // for the query is loaded onto it.
    grid.SetDataSource(&FDm.dtsQuery);
    FConsole.Result().CarregaLayoutGrade();
    grid.setFocus();
    FConsole.History().RegistraConsulta(statement);
    editor.setModified(false);  // kept in the history
}

void TConsoleQueryPage::ContaRegistros() {
    TPxoQuery& query = FDm.PxoQuery;
    // No fields means the statement returned no result set, such as an update, so the count is the
    // number of rows it changed.
    if (query.FieldCount() == 0) {
        FConsole.SetPanel(1, " Registros: " + QString::number(query.RowsAffected()));
        return;
    }
    // Controls are disabled so the grid does not follow Last and First. Last fetches every row so
    // that RecordCount covers them all, and First returns to the top. Controls are re-enabled on
    // failure too, before the error moves on.
    query.DisableControls();
    try {
        query.Last();
        FConsole.SetPanel(1, " Registros: " + QString::number(query.RecordCount()));
        query.First();
    } catch (...) {
        QuietCleanUp([&] { query.EnableControls(); });
        throw;
    }
    query.EnableControls();
}

void TConsoleQueryPage::chkExibirQuantidadeRegistrosClick() {
    FConsole.SetPanel(2, QString());
    // Without an open result holding rows, panel 1 keeps its text.
    if (!FDm.PxoQuery.Active() || FDm.PxoQuery.IsEmpty()) return;
    FConsole.SetPanel(1, QString());
    // Unchecking leaves panel 1 emptied; checking counts again.
    if (!FConsole.chkExibirQuantidadeRegistros->isChecked()) return;
    try {
        ContaRegistros();
    } catch (const EPxoFirebirdError& e) {
        QuietCleanUp([this] { FDm.PxoQuery.Close(); });
        FConsole.Rejeitada(e);
    }
}

void TConsoleQueryPage::chkExbirPlanoClick() {
    if (!FConsole.chkExbirPlano->isChecked()) FConsole.MemoPlan->clear();
}

void TConsoleQueryPage::cbTabelasKeyPress(bool enter) {
    QComboBox& picker = *FConsole.cbTabelas;
    QsciScintilla& editor = *FConsole.SynEditSQL;
    // A query the user typed is not emptied by keys typed to find a table: only a table picked
    // replaces it, and only at the user's word.
    const bool kept = enter ? !MayReplaceText(editor) : HoldsTypedText(editor);
    if (kept) {
        picker.setFocus();
        return;
    }
    // Past this point the editor is emptied and the result closed, even for a plain key.
    FConsole.SqlDBGrid->SortReset();
    editor.clear();
    FDm.PxoQuery.Close();
    if (enter) {
        FConsole.SetPanel(2, QString());
        FCurrentControl = kTabelas;
        // Picker text that matches no item exactly, including a difference in case, writes nothing
        // and leaves the editor empty.
        if (FConsole.NaConsulta() && Listado(picker)) {
            const QString table = picker.currentText();
            const int dialect = FDm.PxoDatabase.SQLDialect();
            if (!FConsole.chkSelectCompleto->isChecked()) {
                PlaceText(editor, SelectStatements::SelectAll(dialect, table));
            } else if (const QString columns = GetSelectFieldList(FDm, table); !columns.isEmpty()) {
                PlaceText(editor, SelectStatements::SelectList(dialect, columns, table));
            }
        }
    }
    picker.setFocus();
}

void TConsoleQueryPage::cbVisoesKeyPress(bool enter) {
    QComboBox& picker = *FConsole.cbVisoes;
    QsciScintilla& editor = *FConsole.SynEditSQL;
    // Unlike the table picker, plain keys never clear anything here: only Enter with
    // MayReplaceText allowed acts.
    if (enter && MayReplaceText(editor)) {
        FConsole.SqlDBGrid->SortReset();
        editor.clear();
        FDm.PxoQuery.Close();
        FConsole.SetPanel(2, QString());
        FCurrentControl = kVisoes;
        if (FConsole.NaConsulta() && Listado(picker)) {
            const QString view = picker.currentText();
            // For views, the full option places the view's definition from GetDDLView rather than
            // a column list.
            PlaceText(editor, FConsole.chkSelectCompleto->isChecked()
                                  ? TrimBlanks(FDm.GetDDLView(view))
                                  : SelectStatements::SelectAll(FDm.PxoDatabase.SQLDialect(), view));
        }
    }
    picker.setFocus();
}

void TConsoleQueryPage::chkSelectCompletoClick() {
    // Toggling the full-select box rewrites the query for the picker focused last, as if Enter
    // were pressed there again. After Empty it does nothing.
    if (FCurrentControl == kTabelas)
        cbTabelasKeyPress(true);
    else if (FCurrentControl == kVisoes)
        cbVisoesKeyPress(true);
}
