/*
 * Reads database statistics through the services manager or gstat into the log, then parses the
 * log lines into table and index rows for three grids. When a run prints no record versions, a
 * TTableCountReader is started before the run to count records on an attachment of its own. Tables
 * it cannot give are counted with a count query over a server connection opened on the first need.
 * FechaServidor ends both the reader and that connection, and it runs on failure, after the grids
 * are filled, on a server change and on destruction. Choosing a table shows its indexes in the
 * second grid, and the search boxes move the current row.
 */
#include "uStatistical.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSplitter>
#include <QTabWidget>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

#include "Clock.h"
#include "FormBuilder.h"
#include "FormatSettings.h"
#include "PxoSQL.h"
#include "PxoUtils.h"
#include "StatisticsModels.h"
#include "StatisticsStatements.h"
#include "StringList.h"
#include "uConfigXML.h"
#include "udmPxo.h"

using K = TControlKind;

namespace {

QString Today_() {
    return DateToStr(Today());
}

// A read-only grid of whole rows in zebra stripes.
QTableView* Grid(QWidget* parent, const QString& name, QAbstractItemModel* model) {
    // The whole-row single selection and no editing make the grid read-only, and the striping uses
    // kZebraColor as the alternate base.
    auto* grid = Named<QTableView>(parent, {name, K::RzDBGrid});
    grid->setModel(model);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setAlternatingRowColors(true);
    QPalette palette = grid->palette();
    palette.setColor(QPalette::AlternateBase, ColorToQColor(kZebraColor));
    grid->setPalette(palette);
    // Each row is the font's height plus 6 pixels.
    grid->verticalHeader()->setDefaultSectionSize(grid->fontMetrics().height() + 6);
    grid->verticalHeader()->hide();
    grid->horizontalHeader()->setSectionsClickable(false);  // no sorting by title
    return grid;
}

// The navigator's first, previous, next and last buttons over the grid's rows.
QWidget* Navigator(QWidget* parent, const QString& name, QTableView* grid) {
    auto* bar = Named<QWidget>(parent, {name});
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(0, 0, 0, 0);
    const struct {
        const char* suffix;
        const char* hint;
        QStyle::StandardPixmap glyph;
        int step;  // -2 first, -1 previous, 1 next, 2 last
    } buttons[] = {
        {"First", "Primeiro", QStyle::SP_MediaSkipBackward, -2},
        {"Prior", "Anterior", QStyle::SP_MediaSeekBackward, -1},
        {"Next", "Próximo", QStyle::SP_MediaSeekForward, 1},
        {"Last", "Último", QStyle::SP_MediaSkipForward, 2},
    };
    for (const auto& b : buttons) {
        QToolButton* button = ToolButton(bar, name + b.suffix, b.hint, b.glyph, 16);
        row->addWidget(button);
        // The step is copied so that each button's lambda captures its own value.
        const int step = b.step;
        QObject::connect(button, &QToolButton::clicked, grid, [grid, step] {
            const int rows = grid->model()->rowCount();
            if (rows == 0) return;
            // With no current row the step counts from row 0. For example, with 10 rows and row 9
            // current, "next" gives qBound(0, 10, 9) = 9 and stays on the last row.
            const int current = grid->currentIndex().isValid() ? grid->currentIndex().row() : 0;
            // "First" and "last" ignore the current row, and an empty grid is left as it is.
            const int target = step == -2 ? 0 : step == 2 ? rows - 1 : qBound(0, current + step, rows - 1);
            grid->selectRow(target);
        });
    }
    row->addStretch();
    return bar;
}

// The row of the text: partial finds the first name holding it in any letter case; otherwise the
// name typed, exactly, else as a name box reads it ("pai" is PAI), never a twin in another case; -1.
int FindTable(const QAbstractItemModel& model, int column, const QString& text, bool partial) {
    QStringList names;
    // The names are the display texts of the given column in the model's row order.
    for (int r = 0; r < model.rowCount(); ++r) names << model.index(r, column).data().toString();
    if (partial) {
        for (int r = 0; r < names.size(); ++r)
            if (names[r].contains(text, Qt::CaseInsensitive)) return r;
        return -1;
    }
    // An exact match on the typed text is tried before the normalized form, and -1 comes back when
    // neither finds a name.
    const qsizetype exact = IndexOfName(names, text);
    return static_cast<int>(exact >= 0 ? exact : IndexOfName(names, NormalizeIdentifier(3, text)));
}

}  // namespace

TfStatistical::TfStatistical(TfdmPxo& dm, QWidget* parent) : TfDatabaseCheck(dm, parent) {
    // The layout comes first because the connections need its widgets, and the defaults come last
    // so they set boxes that already exist.
    buildLayout();
    bindEvents();
    btnRestaurarPadroesClick();
}

TfStatistical::~TfStatistical() {
    // Destroying the form ends the counting reader and the server connection, as a finished run
    // does.
    FechaServidor();
}

// ---- 1. layout ----

void TfStatistical::buildLayout() {
    buildFrame("fStatistical", "Estatísticas", 52, "Estatísticas");
    setWindowFlag(Qt::WindowMaximizeButtonHint, true);
    setSizeGripEnabled(true);
    resize(900, 560);

    edUsuario = Named<QLineEdit>(gbOrigem, {"edUsuario", K::RzEdit});
    FOrigem->addRow("Usuário", edUsuario);
    edSenha = Named<QLineEdit>(gbOrigem, {"edSenha", K::RzEdit});
    edSenha->setEchoMode(QLineEdit::Password);
    FOrigem->addRow("Senha", edSenha);

    // Each box is made in gbOpcoes and appended to FOpcoes in the order of the calls below.
    const auto box = [this](const QString& name, const QString& caption) {
        auto* check = Named<QCheckBox>(gbOpcoes, {name, K::RzCheckBox}, caption);
        FOpcoes->addWidget(check);
        return check;
    };
    chkHeaderPages = box("chkHeaderPages", "Analisar páginas de cabeçalho");
    chkDataPages = box("chkDataPages", "Analisar páginas de dados");
    chkIndexPages = box("chkIndexPages", "Analisar páginas de índices");
    chkSystemRelations = box("chkSystemRelations", "Analisar tabelas do sistema");
    chkRecordVersions = box("chkRecordVersions", "Incluir versões dos registros");
    chkGstat = box("chkGstat", "Usar gstat");
    // The base form's save-log box and the restore-defaults button follow this form's own boxes.
    FOpcoes->addWidget(chkSalvarLog);
    FOpcoes->addStretch();
    FOpcoes->addWidget(btnRestaurarPadroes);

    // All three models are owned by the form. cdsAllIndices holds every index, while cdsIndicesF
    // holds only those of the current table.
    PxoQuery = new TPxoSQL(this);
    cdsTabelas = new TStatisticsTableModel(this);
    cdsIndicesF = new TStatisticsIndexModel(this);
    cdsAllIndices = new TStatisticsIndexModel(this);

    tsTabelasIndices = Named<QWidget>(PageControl, {"tsTabelasIndices"});
    PageControl->addTab(tsTabelasIndices, "Tabelas e Índices");
    grdTabelas = Grid(tsTabelasIndices, "grdTabelas", cdsTabelas);
    grdIndicesF = Grid(tsTabelasIndices, "grdIndicesF", cdsIndicesF);
    // The vertical splitter puts the table page above and the indexes of the chosen table below
    // it.
    auto* split = Named<QSplitter>(tsTabelasIndices, {"Splitter", K::Splitter}, Qt::Vertical);
    split->addWidget(buildTablePage(tsTabelasIndices, grdTabelas, "Tabelas", edTableIndicesSearch,
                                    chkTableIndiceArgumentoParcial, "edTableIndicesSearch",
                                    "chkTableIndiceArgumentoParcial"));
    split->addWidget(grdIndicesF);
    (new QVBoxLayout(tsTabelasIndices))->addWidget(split);

    tsIndices = Named<QWidget>(PageControl, {"tsIndices"});
    PageControl->addTab(tsIndices, "Índices");
    grdAllIndices = Grid(tsIndices, "grdAllIndices", cdsAllIndices);
    (new QVBoxLayout(tsIndices))
        ->addWidget(buildTablePage(tsIndices, grdAllIndices, "Índices", edTableSearch, chkTableArgumentoParcial,
                                   "edTableSearch", "chkTableArgumentoParcial"));
}

QWidget* TfStatistical::buildTablePage(QWidget* page, QTableView* grid, const QString& caption, QLineEdit*& search,
                                       QCheckBox*& partial, const QString& searchName, const QString& partialName) {
    auto* holder = new QWidget(page);
    auto* rows = new QVBoxLayout(holder);
    rows->setContentsMargins(0, 0, 0, 0);
    // A panel of its own, so the themes colour the bar's captions and their ground together.
    auto* bar = Named<QWidget>(holder, {"pnlBarra" + grid->objectName().mid(3), K::Panel});
    auto* top = new QHBoxLayout(bar);
    top->addWidget(Navigator(bar, "nav" + grid->objectName().mid(3), grid));
    auto* title = Named<QLabel>(bar, {"pnl" + grid->objectName().mid(3), K::RzLabel}, caption);
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    top->addWidget(title);
    top->addStretch();
    top->addWidget(new QLabel("Encontrar a tabela (tecle ENTER) ->", bar));
    search = Named<QLineEdit>(bar, {searchName, K::RzEdit});
    top->addWidget(search);
    partial = Named<QCheckBox>(bar, {partialName, K::RzCheckBox}, "Permitir argumento parcial");
    partial->setChecked(true);
    top->addWidget(partial);
    rows->addWidget(bar);
    rows->addWidget(grid, 1);
    return holder;
}

// ---- 2. events ----

void TfStatistical::bindEvents() {
    ConnectBusy(btnExecutar, &QPushButton::clicked, this, [this] { btnExecutarClick(); });
    ConnectGuarded(btnRestaurarPadroes, &QPushButton::clicked, this, [this] { btnRestaurarPadroesClick(); });
    // The user name and password are copied from the edits for the services run and the counting
    // reader, while ServerParams reads the edits directly.
    ConnectGuarded(edUsuario, &QLineEdit::textChanged, this, [this] { FUserName = edUsuario->text(); });
    ConnectGuarded(edSenha, &QLineEdit::textChanged, this, [this] { FPassword = edSenha->text(); });
    // Each change of the current table row refills the grid of that table's indexes.
    ConnectGuarded(grdTabelas->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
                   [this] { cdsTabelasAfterScroll(); });
    ConnectGuarded(edTableIndicesSearch, &QLineEdit::returnPressed, this, [this] { edTableIndicesSearchKeyPress(); });
    ConnectGuarded(edTableSearch, &QLineEdit::returnPressed, this, [this] { edTableSearchKeyPress(); });
    // Clicking a partial box searches again at once, using the box's new state.
    ConnectGuarded(chkTableIndiceArgumentoParcial, &QCheckBox::clicked, this,
                   [this] { edTableIndicesSearchKeyPress(); });
    ConnectGuarded(chkTableArgumentoParcial, &QCheckBox::clicked, this, [this] { edTableSearchKeyPress(); });
}

// ---- 3. handlers ----

void TfStatistical::RecordLoaded(const TxmlRegBanco& ARecord) {
    TfDatabaseCheck::RecordLoaded(ARecord);
    // The role and character set are kept for ServerParams, which opens the counting connection.
    FPapel = ARecord.Papel;
    FCharSet = ARecord.CharSet;
    edUsuario->setText(ARecord.Usuario);
    edSenha->setText(ARecord.Senha);
}

void TfStatistical::BeforeServerChange() {
    // Clearing them and closing the connection keeps the next server from being reached with this
    // record's role, character set or open connection.
    FPapel.clear();
    FCharSet.clear();
    FechaServidor();
}

void TfStatistical::PageControlChange() {
    TfDatabaseCheck::PageControlChange();
    if (PageControl->currentWidget() == tsTabelasIndices) grdTabelas->setFocus();
    if (PageControl->currentWidget() == tsIndices) grdAllIndices->setFocus();
}

void TfStatistical::btnRestaurarPadroesClick() {
    chkHeaderPages->setChecked(true);
    chkDataPages->setChecked(true);
    chkIndexPages->setChecked(true);
    chkSystemRelations->setChecked(false);
    chkRecordVersions->setChecked(false);
    chkGstat->setChecked(false);
    chkSalvarLog->setChecked(false);
}

void TfStatistical::btnExecutarClick() {
    // A second click during a run, or a database path that fails the check, does nothing.
    if (Running() || !CheckDatabasePath()) return;
    Run([this] {
        // The last run's tables go with it: a failed run leaves none.
        FRows = {};
        cdsTabelas->SetRows({});
        cdsIndicesF->SetRows({});
        cdsAllIndices->SetRows({});
        if (chkGstat->isChecked())
            EstatisticaGstat();
        else
            EstatisticaServico();
    });
}

QString TfStatistical::GstatSwitches(bool AHeader, bool AData, bool AIndex, bool ASystem, bool AVersions,
                                     int AServerVersion) {
    // The record versions switch is added only when the server version number is above 1000000.
    const bool versions = AVersions && AServerVersion > 1000000;
    QString switches;
    // For example, with the header and data boxes on, " -h " is added and then removed when " -d "
    // comes in, so only " -d " and its spaces remain.
    if (AHeader) switches += " -h ";
    // The header switch alone prints the header only: it stays only when no other box is on.
    if (AData) {
        switches += " -d ";
        switches.remove("-h");
        if (versions) switches += " -r ";
    }
    if (AIndex) {
        switches += " -I ";
        switches.remove("-h");
        if (versions) switches += " -r ";
    }
    if (ASystem) {
        switches += " -s ";
        switches.remove("-h");
    }
    return switches;
}

// The data pages always bring their record versions, whatever the record versions box says.
TStatOptions TfStatistical::ServiceOptions(bool AHeader, bool AData, bool AIndex, bool ASystem) {
    TStatOptions options;
    // With their record versions the data pages give every table's record count, counted by the
    // server as it walks them: counting each table with a query would cost several walks.
    if (AData) {
        options.Include(TStatOption::DataPages);
        options.Include(TStatOption::RecordVersions);
    }
    if (AIndex) options.Include(TStatOption::IndexPages);
    if (ASystem) options.Include(TStatOption::SystemRelations);
    // The server refuses the header pages beside any other: as with gstat, they are read alone.
    if (AHeader && options.Empty()) options.Include(TStatOption::HeaderPages);
    return options;
}

void TfStatistical::EstatisticaServico() {
    const TStatOptions options = ServiceOptions(chkHeaderPages->isChecked(), chkDataPages->isChecked(),
                                                chkIndexPages->isChecked(), chkSystemRelations->isChecked());
    ClearLog();
    AddLog("Estatísticas iniciadas em " + Today_() + "!");
    AddLog("");
    ShowLogPage();

    TPxoStatisticalService& service = FDm.PxoStatisticalService;
    service.LoginPrompt = false;
    // The stored user name and password are sent, not the edits' text read at this moment.
    service.SetParams({"user_name=" + FUserName, "password=" + FPassword});
    service.DatabaseName = edBancoDados->text();
    service.SetProtocol(ServiceProtocol());
    service.Options = options;
    service.SetServerName(ServerText());
    service.SetLibraryName(edDefLibrary->text());
    // The log gives the counts with the record versions; without the data pages they are counted.
    if (!options.Contains(TStatOption::RecordVersions)) IniciaContagem();
    const TRunFailure failure = ReadService(
        service, [this](const QString& line) { AddLog(line); }, [this] { AguardaContagem(); });
    if (failure.failed) {
        // The connection and the reader are closed before the failure is reported.
        FechaServidor();
        EndFailedCheck(failure, "Estatísticas interrompidas (" + DateTimeToStr(Now()) + ").");
        return;
    }
    ConcluiEstatistica();
}

void TfStatistical::EstatisticaGstat() {
    const QString folder = edDirFB->text();
    ClearLog();
    AddLog("Versão do gstat: " + GetGstatVersion(folder));
    AddLog("Estatísticas iniciadas em " + Today_() + "! Aguarde.");
    AddLog("");
    ShowLogPage();

    const QString switches =
        GstatSwitches(chkHeaderPages->isChecked(), chkDataPages->isChecked(), chkIndexPages->isChecked(),
                      chkSystemRelations->isChecked(), chkRecordVersions->isChecked(), GetServerVersionNumber(folder));
    // With the record versions every table's records are printed: there is nothing to count.
    if (!switches.contains("-r")) {
        IniciaContagem();
        AguardaContagem();
    }
    TStringList lines;
    // gstat's output is collected whole and logged after it ends, not line by line as the service
    // road logs it.
    const TToolResult result = RunGstat(folder, FUserName, FPassword, ServerDatabaseName(), switches, lines);
    for (const QString& line : lines.Lines()) AddLog(line);
    if (const TRunFailure failure = ToolFailure("gstat", folder, result, lines.Lines()); failure.failed) {
        FechaServidor();
        EndFailedCheck(failure, "Estatísticas interrompidas (" + DateTimeToStr(Now()) + ").");
        return;
    }
    ConcluiEstatistica();
}

void TfStatistical::ConcluiEstatistica() {
    const QString closing = "Estatísticas concluídas em " + Today_() + "!";
    try {
        // The closing line ends the last block, as it will end the log.
        AnalisaEstatistica(LogLines() + QStringList{closing});
    } catch (const std::exception& e) {
        // The counts are the run's too: a server lost while they are read fails the run, which then
        // says so once, not that it ended.
        EndFailedCheck(ExceptionFailure(e, true), "Estatísticas interrompidas (" + DateTimeToStr(Now()) + ").");
        return;
    }
    AddLog(closing);
    FinishLog();
}

void TfStatistical::AnalisaEstatistica(const QStringList& ALines) {
    // The destructor runs both on return and when the analysis throws. The index grid of the
    // current table is not filled here but through the table grid's current-row change.
    struct TPublish {  // the rows read so far reach the grids also when the analysis stops
        TfStatistical& form;
        ~TPublish() {
            form.cdsTabelas->SetRows(form.FRows.Tables);
            form.cdsAllIndices->SetRows(form.FRows.Indices);
            // Selecting row 0 makes it current. When that changes the current row, the
            // currentRowChanged connection fills the grid of that table's indexes.
            if (!form.FRows.Tables.isEmpty()) form.grdTabelas->selectRow(0);
            if (!form.FRows.Indices.isEmpty()) form.grdAllIndices->selectRow(0);
            form.FechaServidor();
        }
    } publish{*this};
    ::AnalisaEstatistica(
        ALines, [this](const QString& table) { return ContaRegistros(table); }, FRows);
}

QString TfStatistical::ServerDatabaseName() const {
    return AttachName(edBancoDados->text());
}

QStringList TfStatistical::ServerParams() const {
    return {"user_name=" + edUsuario->text(), "password=" + edSenha->text(), "sql_role_name=" + FPapel,
            "lc_ctype=" + FCharSet};
}

void TfStatistical::ConectaServidor() {
    TPxoDatabase& db = FDm.PxoDatabaseServer;
    // A connection that is already open is reused, so only the first count that needs a query
    // opens it.
    if (db.Connected()) return;
    // A transaction left active is rolled back before the database is closed and reopened with
    // this record's name and parameters.
    if (FDm.PxoTransactionServer.Active()) FDm.PxoTransactionServer.Rollback();
    db.Close();
    db.SetDatabaseName(ServerDatabaseName());
    db.SetParams(ServerParams());
    db.SetLibraryName(edDefLibrary->text());
    db.Open();
    FDm.PxoTransactionServer.StartTransaction();
    PxoQuery->SetDatabase(&db);
    PxoQuery->SetTransaction(&FDm.PxoTransactionServer);
}

void TfStatistical::IniciaContagem() {
    // The previous reader is destroyed first, and its destructor waits for its reading to end.
    FContagens.reset();
    // No reader is made when neither data nor index pages are on, so each count then goes to a
    // query.
    if (!chkDataPages->isChecked() && !chkIndexPages->isChecked()) return;
    FContagens = std::make_unique<TTableCountReader>(TCountTarget{edDefLibrary->text(),
                                                                  ServerText(),
                                                                  ServiceProtocol(),
                                                                  {"user_name=" + FUserName, "password=" + FPassword},
                                                                  edBancoDados->text(),
                                                                  chkSystemRelations->isChecked()});
}

void TfStatistical::AguardaContagem() const {
    if (FContagens) FContagens->WaitAttached();
}

qint64 TfStatistical::ContaRegistros(const QString& ATableName) {
    if (FContagens) {
        // The first call to Counts() waits until the reader's thread is done. An empty result, or
        // a name it lacks, falls through to a count query.
        const QHash<QString, qint64>& counts = FContagens->Counts();
        if (const auto found = counts.constFind(ATableName); found != counts.cend()) return *found;
    }
    ConectaServidor();
    // A query left open by an earlier count is closed before the statement is replaced.
    if (PxoQuery->Open()) PxoQuery->Close();
    PxoQuery->SetSQL(StatisticsStatements::CountRecords(ATableName));
    PxoQuery->ExecQuery();
    const qint64 count = PxoQuery->Fields(0).AsInt64();
    PxoQuery->Close();
    return count;
}

void TfStatistical::FechaServidor() {
    // The reader is reset first, waiting for its thread, before the connection it shares the
    // server with is ended.
    FContagens.reset();
    try {
        if (PxoQuery && PxoQuery->Open()) PxoQuery->Close();
        if (FDm.PxoTransactionServer.Active()) FDm.PxoTransactionServer.Rollback();
    } catch (...) {
        // A connection the server dropped has nothing left to end; it is closed by force below.
    }
    // The connection is force-closed even when the close or the rollback threw.
    if (FDm.PxoDatabaseServer.Connected()) FDm.PxoDatabaseServer.ForceClose();
}

void TfStatistical::cdsTabelasAfterScroll() {
    // With no table rows, the grid of indexes is left as it is.
    if (cdsTabelas->Rows().isEmpty()) return;
    const int row = grdTabelas->currentIndex().isValid() ? grdTabelas->currentIndex().row() : 0;
    const QString table = cdsTabelas->Rows().value(row).Table;
    QList<TStatisticsIndexRow> indices;
    // SameName matches each index's table against the chosen table.
    for (const TStatisticsIndexRow& index : FRows.Indices)
        if (SameName(index.Table, table)) indices << index;
    cdsIndicesF->SetRows(indices);
    // The first index of the table becomes current in the Table column.
    if (!indices.isEmpty()) grdIndicesF->setCurrentIndex(cdsIndicesF->index(0, IndexColumnOf("Table")));
}

void TfStatistical::Search(QTableView& AGrid, const QString& AText, bool APartial) {
    const QString text = AText.trimmed();
    // The search column is the Table field of whichever model the grid shows.
    const int column = AGrid.model() == cdsTabelas ? TableColumnOf("Table") : IndexColumnOf("Table");
    // Empty text goes to row 0, and a name not found goes to row 0 as well.
    int row = text.isEmpty() ? 0 : FindTable(*AGrid.model(), column, text, APartial);
    if (row < 0) row = 0;
    // An empty grid gets no current row, but it still gets the focus.
    if (AGrid.model()->rowCount() > 0) AGrid.setCurrentIndex(AGrid.model()->index(row, column));
    AGrid.setFocus();
}

void TfStatistical::edTableIndicesSearchKeyPress() {
    Search(*grdTabelas, edTableIndicesSearch->text(), chkTableIndiceArgumentoParcial->isChecked());
    // After the table is found, the first of its indexes becomes current in the lower grid.
    if (cdsIndicesF->rowCount() > 0) grdIndicesF->setCurrentIndex(cdsIndicesF->index(0, IndexColumnOf("Table")));
}

void TfStatistical::edTableSearchKeyPress() {
    Search(*grdAllIndices, edTableSearch->text(), chkTableArgumentoParcial->isChecked());
}
