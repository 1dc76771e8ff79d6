/*
 * Builds the console's lower panel: a header with the sort hint and a four-button navigator, and
 * the Resultado, Histórico and Plano sheets around the read-only result grid bound to the shared
 * query. The navigator buttons move the shared query and are enabled only while the grid's model
 * is active; their state is refreshed on each model reset. Column widths the user changes are
 * saved to the grid profile on the next plain mouse move, and the profile is loaded again after
 * each run or sort. A click on a column title reopens the query with the editor's statement sorted
 * on that field. Exports go through a non-modal dialog and report on the status bar.
 */
#include "ConsoleResult.h"

#include <Qsci/qsciscintilla.h>

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "DataSetModel.h"
#include "ErrorText.h"
#include "FormBuilder.h"
#include "FormatSettings.h"
#include "Hourglass.h"
#include "MainFrame.h"
#include "Prompter.h"
#include "Pxo.h"
#include "SelectStatements.h"
#include "bsStatusBar.h"
#include "bzDBGrid.h"
#include "uConsole.h"
#include "uConsoleExport.h"
#include "uExportaDados.h"
#include "uGlobal.h"
#include "udmPxo.h"

using K = TControlKind;

namespace {}  // namespace

TConsoleResult::TConsoleResult(TConsole& console, TfdmPxo& dm, QWidget* parent)
    : QWidget(parent), FConsole(console), FDm(dm) {
    setObjectName("SqlPnlInferior");
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 2, 0, 0);
    layout->setSpacing(2);
    auto* header = new QHBoxLayout;
    header->setContentsMargins(2, 0, 2, 0);
    header->addWidget(
        Named<QLabel>(this, {"lblOrdenar"}, QString::fromUtf8(" Clique no título da coluna para ordenar")));
    header->addStretch(1);
    BuildNavigator();
    header->addWidget(FConsole.SqlDBNavigator);
    layout->addLayout(header);

    QTabWidget* pages = FConsole.PageControlGrid = Named<QTabWidget>(this, {"PageControlGrid", K::RzPageControl});
    pages->setTabPosition(QTabWidget::South);
    FConsole.TabResultado = Named<QWidget>(pages, {"TabResultado"});
    auto* resultado = new QVBoxLayout(FConsole.TabResultado);
    resultado->setContentsMargins(0, 0, 0, 0);
    TbzDBGrid* grid = FConsole.SqlDBGrid = ListGrid(FConsole.TabResultado, "SqlDBGrid");
    grid->SetReadOnly(true);  // a query's result: its rows are not edited here
    grid->SetZebrineNormalColor(clWindow);
    grid->SetRowResize(true);
    grid->SetSelectColumns(true);
    grid->SetSortArrowColor(clSilver);
    grid->SetDataSource(&FDm.dtsQuery);
    grid->viewport()->setMouseTracking(true);
    resultado->addWidget(grid);
    pages->addTab(FConsole.TabResultado, "Resultado");
    FConsole.TabHistorico = Named<QWidget>(pages, {"TabHistorico"});
    pages->addTab(FConsole.TabHistorico, QString::fromUtf8("Histórico"));
    FConsole.TabPlano = Named<QWidget>(pages, {"TabPlano"});
    auto* plano = new QVBoxLayout(FConsole.TabPlano);
    plano->setContentsMargins(0, 0, 0, 0);
    FConsole.MemoPlan = Named<QPlainTextEdit>(FConsole.TabPlano, {"MemoPlan", K::RzMemo});
    FConsole.MemoPlan->setReadOnly(true);
    FConsole.MemoPlan->setLineWrapMode(QPlainTextEdit::NoWrap);
    plano->addWidget(FConsole.MemoPlan);
    pages->addTab(FConsole.TabPlano, "Plano");
    layout->addWidget(pages, 1);
    // Sets the buttons from the model's state now, before any reset signal has arrived.
    UpdateNavigator();
    bindEvents();
}

void TConsoleResult::BuildNavigator() {
    FConsole.SqlDBNavigator = Named<QWidget>(this, {"SqlDBNavigator"});
    auto* navigator = new QHBoxLayout(FConsole.SqlDBNavigator);
    navigator->setContentsMargins(0, 0, 0, 0);
    navigator->setSpacing(1);
    const struct {
        const char* name;
        const char* hint;
        QStyle::StandardPixmap glyph;
    } moves[] = {
        {"btnPrimeiro", "Primeiro registro", QStyle::SP_MediaSkipBackward},
        {"btnAnterior", "Registro anterior", QStyle::SP_MediaSeekBackward},
        {"btnProximo", "Próximo registro", QStyle::SP_MediaSeekForward},
        {"btnUltimo", "Último registro", QStyle::SP_MediaSkipForward},
    };
    for (const auto& move : moves) {
        QToolButton* button =
            ToolButton(FConsole.SqlDBNavigator, move.name, QString::fromUtf8(move.hint), move.glyph, 16);
        navigator->addWidget(button);
        FNavigator << button;
    }
}

void TConsoleResult::bindEvents() {
    TPxoQuery& query = FDm.PxoQuery;
    // The indices follow BuildNavigator's order: first, prior, next, last.
    ConnectBusy(FNavigator[0], &QToolButton::clicked, this, [&query] { query.First(); });
    ConnectBusy(FNavigator[1], &QToolButton::clicked, this, [&query] { query.Prior(); });
    ConnectBusy(FNavigator[2], &QToolButton::clicked, this, [&query] { query.Next(); });
    ConnectBusy(FNavigator[3], &QToolButton::clicked, this, [&query] { query.Last(); });
    TbzDBGrid* grid = FConsole.SqlDBGrid;
    connect(grid->Model(), &QAbstractItemModel::modelReset, this, [this] { UpdateNavigator(); });
    // Any edit, including text placed by the pickers, marks the query as changed until the next
    // title click.
    connect(FConsole.SynEditSQL, &QsciScintilla::textChanged, this, [this] { FTextChanged = true; });
    ConnectBusy(grid, &TbzDBGrid::titleClicked, this, [this](int column) { SqlDBGridTitleClick(column); });
    // A resize only marks the layout. It is saved later, on a mouse move without buttons, so a
    // drag in progress is not saved at every step.
    connect(grid->horizontalHeader(), &QHeaderView::sectionResized, this, [this] { FLayoutChanged = true; });
    // Choosing columns saves the profile at once and clears any pending resize mark.
    ConnectGuarded(grid, &TbzDBGrid::afterSelectColumns, this, [this] {
        uGlobal::SaveGridProfile(FDm.folderPerfis, *FConsole.SqlDBGrid, FConsole.Frame().Window());
        FLayoutChanged = false;
    });
    grid->viewport()->installEventFilter(this);
    grid->horizontalHeader()->installEventFilter(this);
}

bool TConsoleResult::eventFilter(QObject* watched, QEvent* event) {
    // Only moves with no button held count, so the save happens after a resize drag ends. Moves
    // are watched on both the viewport and the header.
    if (event->type() == QEvent::MouseMove && static_cast<QMouseEvent*>(event)->buttons() == Qt::NoButton)
        Guarded([this] { SqlDBGridMouseMove(); });
    return QWidget::eventFilter(watched, event);
}

void TConsoleResult::UpdateNavigator() {
    // With no result open, every navigator button is disabled.
    for (QToolButton* button : FNavigator) button->setEnabled(FConsole.SqlDBGrid->Model()->Active());
}

void TConsoleResult::CarregaLayoutGrade() {
    uGlobal::LoadGridProfile(FDm.folderPerfis, *FConsole.SqlDBGrid, FConsole.Frame().Window());
    FLayoutChanged = false;
}

void TConsoleResult::SqlDBGridMouseMove() {
    if (!FLayoutChanged) return;
    uGlobal::SaveGridProfile(FDm.folderPerfis, *FConsole.SqlDBGrid, FConsole.Frame().Window());
    FLayoutChanged = false;
}

bool TConsoleResult::Reabre(const QString& text, QString& error) {
    TPxoQuery& query = FDm.PxoQuery;
    query.DisableControls();
    try {
        query.Close();
        query.SetSQL({text});
        query.Open();
    } catch (const std::exception& e) {
        error = ErrorText(e);  // the program's words: a connection gone is noted and said so
        QuietCleanUp([&] { query.EnableControls(); });
        return false;
    }
    query.EnableControls();
    return true;
}

void TConsoleResult::SqlDBGridTitleClick(int column) {
    TPxoQuery& query = FDm.PxoQuery;
    TbzDBGrid& grid = *FConsole.SqlDBGrid;
    // Sorting is reset when there is nothing to sort or the grid disallows it.
    if (!query.Active() || query.IsEmpty() || !grid.AllowSort()) {
        grid.SortReset();
        return;
    }
    // After an edit, the click runs the editor's new text instead of sorting the old result.
    if (FTextChanged) {
        FTextChanged = false;
        FConsole.btnExecutarClick();
        return;
    }
    const TField* field = grid.ColumnField(column);
    // Blob columns and an empty editor leave the click without effect.
    if (IsBlank(*FConsole.SynEditSQL) || !field || field->DataType() == ftBlob) return;
    const bool descending = grid.LastSortType() == stDesc;
    // FLastAscDesc is set from the grid's current direction: "desc" when it reads descending,
    // empty otherwise.
    grid.FLastAscDesc = descending ? "desc" : "";
    // The sorted text is built from the editor each time, not from the last sorted text, so
    // successive sorts do not stack.
    const QString statement = TrimBlanks(FConsole.SynEditSQL->text());
    // The field's own position in the statement: columns without a field (arrays) are not counted
    // by the grid.
    const QString sorted = SelectStatements::SortedSelect(statement, field->FieldNo(), descending);
    if (sorted.isEmpty()) {
        grid.SortReset();
        prompter().warning(QString::fromUtf8("Esta instrução não pode ser ordenada pelo título da coluna."));
        return;
    }
    QString error;
    if (!Reabre(sorted, error)) {
        // The server refused the sorted form (a derived table needs a distinct name for every
        // column): the result comes back as it was.
        grid.SortReset();
        QString again;
        // If even the plain statement fails to reopen, that error is raised and the first one is
        // dropped.
        if (!Reabre(statement, again)) throw EDatabaseError(again);
        CarregaLayoutGrade();
        prompter().warning(QString::fromUtf8("Não foi possível ordenar o resultado por esta coluna.\n\n") + error);
        return;
    }
    // The stored layout is applied again after every reopen, whether sorted or restored.
    CarregaLayoutGrade();
}

void TConsoleResult::btnExportarDadosClick() {
    // The dialog is parented to the main window and deleted once it finishes. open() returns at
    // once, so the export runs from OnExportar while the dialog is shown.
    auto* dialog = new TfExportaDados(FDm.folderArquivos, &FConsole.Frame().Window());
    dialog->OnExportar = [this, dialog] {
        ExportaDados({dialog->Formato, dialog->Separador, dialog->Arquivo, dialog->AbrirArquivo});
    };
    connect(dialog, &QDialog::finished, dialog, &QObject::deleteLater);
    dialog->open();
}

void TConsoleResult::ExportaDados(const TExportacao& escolha) {
    const QString concluida = QString::fromUtf8(" Exportação concluída!");
    try {
        const THourglass busy;
        // When ExportaResultado returns false, the status panel is left as it was.
        if (!ExportaResultado(FDm.PxoQuery, escolha)) return;
    } catch (...) {
        // The last export's success is not this one's.
        if (FConsole.SqlStatusBar->Panels()[2].Text() == concluida) FConsole.SetPanel(2, " ");
        throw;
    }
    FConsole.SetPanel(2, concluida);
}
