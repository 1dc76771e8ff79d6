/*
 * Base dialog that picks a registered server and one of its databases, shows that record's
 * connection data read-only, runs one operation step at a time and keeps its output on a log page
 * that can be saved or printed. FormShow fills the server combo, each server change lists its
 * databases, and each database choice fills the origin fields, FAlias and the credentials before
 * the subclass hooks see the record. Run sets FRunning, which done() checks, because AddLog and
 * ShowLogPage pump events mid-run. Log lines wait in FPendingLog and reach Memo through FlushLog;
 * LogLines flushes first, so every reader sees the whole log.
 */
#include "ServerInspectionForm.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QFileInfo>
#include <QFontDatabase>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QTextBlock>
#include <QVBoxLayout>
#include <utility>

#include "Clock.h"
#include "FormBuilder.h"
#include "OperationLog.h"
#include "Prompter.h"
#include "PxoServices.h"
#include "RegistrationSteps.h"
#include "TextCodec.h"
#include "uConfigXML.h"
#include "udmPxo.h"
#include "ztFuncs.h"

using K = TControlKind;

TfServerInspection::TfServerInspection(TfdmPxo& dm, QWidget* parent)
    : TfFormPadrao(parent), FDm(dm), FRootFolder(dm.folderRootDirectory) {}

TfServerInspection::~TfServerInspection() = default;

void TfServerInspection::done(int result) {
    // AddLog and ShowLogPage process events, so a click on "Sair" or Escape can arrive mid-step;
    // ignoring it keeps the dialog open while the step still writes to its widgets.
    if (FRunning) return;
    TfFormPadrao::done(result);
}

// ---- 1. layout ----

void TfServerInspection::buildFrame(const QString& formName, const QString& caption, int helpContext,
                                   const QString& firstPage) {
    setObjectName(formName);
    setWindowTitle(caption);
    HelpContext = helpContext;
    SetTag(this, -2);

    auto* page = new QVBoxLayout(this);
    PageControl = Named<QTabWidget>(this, {"PageControl", K::RzPageControl});
    page->addWidget(PageControl, 1);

    tsAcao = Named<QWidget>(PageControl, {"tsAcao"});
    PageControl->addTab(tsAcao, firstPage);
    auto* columns = new QHBoxLayout(tsAcao);

    gbBancos = Named<QGroupBox>(tsAcao, {"gbBancos", K::RzGroupBox}, "[ Bancos Registrados ]");
    auto* bancos = new QVBoxLayout(gbBancos);
    cbAliasServidor = Named<QComboBox>(gbBancos, {"cbAliasServidor", K::RzComboBox, -1});
    QFont bold = cbAliasServidor->font();
    bold.setBold(true);
    cbAliasServidor->setFont(bold);
    bancos->addWidget(cbAliasServidor);
    ListAliases = Named<QListWidget>(gbBancos, {"ListAliases", K::RzListBox});
    // With sorting on, row 0 is the alphabetically first database, not the first one read from the
    // configuration.
    ListAliases->setSortingEnabled(true);
    bancos->addWidget(ListAliases, 1);
    columns->addWidget(gbBancos, 1);

    gbOrigem = Named<QGroupBox>(tsAcao, {"gbOrigem", K::RzGroupBox}, "[ Origem ]");
    FOrigem = new QFormLayout(gbOrigem);
    // Each origin field is disabled and only shows data; ListAliasesClick fills it from the chosen
    // record.
    const auto shown = [this](const QString& name, const QString& label) {
        auto* edit = Named<QLineEdit>(gbOrigem, {name, K::RzEdit});
        edit->setEnabled(false);
        edit->setMinimumWidth(320);
        FOrigem->addRow(label, edit);
        return edit;
    };
    edServidor = shown("edServidor", "Servidor");
    edPorta = shown("edPorta", "Porta");
    edDirFB = shown("edDirFB", "Pasta FB");
    edBancoDados = shown("edBancoDados", "Banco de Dados");
    edDefLibrary = shown("edDefLibrary", "Biblioteca de conexão");
    edProtocolo = Named<QComboBox>(gbOrigem, {"edProtocolo", K::RzComboBox});
    edProtocolo->addItems({"Local", "TCP"});
    FOrigem->addRow("Protocolo", edProtocolo);
    columns->addWidget(gbOrigem, 2);

    gbOpcoes = Named<QGroupBox>(tsAcao, {"gbOpcoes", K::RzGroupBox}, "[ Opções ]");
    FOpcoes = new QVBoxLayout(gbOpcoes);
    chkSalvarLog = Named<QCheckBox>(gbOpcoes, {"chkSalvarLog", K::RzCheckBox}, "Salvar log");
    btnRestaurarPadroes = Named<QPushButton>(gbOpcoes, {"btnRestaurarPadroes", K::RzButton}, "Restaurar padrões");
    columns->addWidget(gbOpcoes, 1);

    tsLog = Named<QWidget>(PageControl, {"tsLog"});
    PageControl->addTab(tsLog, "Log");
    auto* log = new QVBoxLayout(tsLog);
    Memo = Named<QPlainTextEdit>(tsLog, {"Memo", K::RzMemo});
    Memo->setReadOnly(true);
    Memo->setLineWrapMode(QPlainTextEdit::NoWrap);  // both scroll bars
    Memo->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    log->addWidget(Memo);

    auto* bar = new QHBoxLayout;
    page->addLayout(bar);
    bar->addStretch();
    btnExecutar = Named<QPushButton>(this, {"btnExecutar", K::RzButton}, "Executar");
    btnSalvar = Named<QPushButton>(this, {"btnSalvar", K::RzButton}, "Salvar Log");
    btnImprimir = Named<QPushButton>(this, {"btnImprimir", K::RzButton}, "Imprimir Log");
    btnSair = Named<QPushButton>(this, {"btnSair", K::RzButton}, "Sair");
    for (QPushButton* button : {btnExecutar, btnSalvar, btnImprimir, btnSair}) bar->addWidget(button);
    // Both start off; PageControlChange and Run's scope guard turn them on once the log holds
    // lines.
    btnSalvar->setEnabled(false);
    btnImprimir->setEnabled(false);
    btnExecutar->setDefault(true);

    PageControl->setCurrentWidget(tsAcao);
    ListAliases->setFocus();
}

// ---- 2. events ----

void TfServerInspection::bindFrameEvents() {
    ConnectGuarded(cbAliasServidor, &QComboBox::currentIndexChanged, this, [this] { cbAliasServidorChange(); });
    ConnectGuarded(ListAliases, &QListWidget::itemClicked, this, [this] { ListAliasesClick(); });
    ConnectGuarded(PageControl, &QTabWidget::currentChanged, this, [this] { PageControlChange(); });
    ConnectGuarded(btnSalvar, &QPushButton::clicked, this, [this] { SalvaLog(true); });
    ConnectGuarded(btnImprimir, &QPushButton::clicked, this, [this] { btnImprimirClick(); });
    // accept goes through done(), so during a run this click does nothing.
    connect(btnSair, &QPushButton::clicked, this, &QDialog::accept);
}

// ---- 3. handlers ----

void TfServerInspection::FormShow() {
    TfFormPadrao::FormShow();
    {
        // Filling the combo would emit currentIndexChanged once per added server; blocked here,
        // the databases are listed once, by the explicit call after the block.
        const QSignalBlocker blocker(cbAliasServidor);
        RegistrationSteps::ListServers(FRootFolder, *cbAliasServidor);
    }
    cbAliasServidorChange();
    if (ListAliases->count() > 0) ListAliases->setFocus();
}

void TfServerInspection::cbAliasServidorChange() {
    // The hook runs before the list and fields change, so the subclass can reset its own state
    // first.
    BeforeServerChange();
    ListAliases->clear();
    uConfigXML::ListDatabasesOfServer(FRootFolder, *ListAliases, cbAliasServidor->currentText());
    if (ListAliases->count() == 0) {
        // Nothing of another server's database stays to be run on.
        FAlias.clear();
        FUserName.clear();
        FPassword.clear();
        for (QLineEdit* edit : {edServidor, edPorta, edDirFB, edBancoDados, edDefLibrary}) edit->clear();
        return;
    }
    // setCurrentRow does not emit itemClicked, so the record is loaded by the explicit call.
    ListAliases->setCurrentRow(0);
    ListAliasesClick();
}

void TfServerInspection::ListAliasesClick() {
    // The alias and credentials are emptied first; with no selection they stay empty and no record
    // is loaded.
    FAlias.clear();
    FUserName.clear();
    FPassword.clear();
    const QList<QListWidgetItem*> selected = ListAliases->selectedItems();
    if (!selected.isEmpty()) {
        const TxmlRegBanco record = uConfigXML::ReadDatabase(FRootFolder, selected.first()->text());
        FAlias = record.AliasBanco;
        edServidor->setText(record.Servidor);
        edPorta->setText(record.Porta);
        // An empty folder stays empty instead of being given a trailing separator.
        edDirFB->setText(record.DirFB.isEmpty() ? QString() : IncludeBackslash(record.DirFB));
        edBancoDados->setText(record.Banco);
        edDefLibrary->setText(record.DefLibrary);
        edProtocolo->setCurrentText(record.Protocolo);
        FUserName = record.Usuario;
        FPassword = record.Senha;
        // The hook runs after the shared fields and credentials are set, so it can read them.
        RecordLoaded(record);
    }
    ListAliases->setFocus();
}

void TfServerInspection::PageControlChange() {
    // "Executar" is usable only on the first page; save and print only on the log page, and only
    // when it holds lines.
    const bool first = PageControl->currentWidget() == tsAcao;
    // LogLines flushes the pending lines, so lines added since the last repaint count as logged.
    const bool logged = !LogLines().isEmpty();
    btnExecutar->setEnabled(first);
    btnSalvar->setEnabled(!first && logged);
    btnImprimir->setEnabled(!first && logged);
    if (PageControl->currentWidget() == tsLog) Memo->setFocus();
}

void TfServerInspection::SalvaLog(bool AReport) {
    // With no database chosen FAlias is empty, and the file name is built from it as it stands.
    const QString fileName = OperationLog::FileName(FDm.folderArquivos, FAlias, LogWord(), Now());
    OperationLog::Save(fileName, LogLines());
    if (AReport) prompter().message("Arquivo salvo: \r\n" + QFileInfo(fileName).fileName());
}

void TfServerInspection::btnImprimirClick() {
    const QStringList lines = LogLines();
    if (lines.isEmpty()) {
        prompter().message("Não há dados para impressão!");
        return;
    }
    PrintLines(lines, QString());
}

bool TfServerInspection::CheckDatabasePath() {
    // A path of spaces only counts as empty.
    if (!edBancoDados->text().trimmed().isEmpty()) return true;
    prompter().message("O campo 'Banco de Dados' deve ser preenchido!");
    edBancoDados->setFocus();
    return false;
}

void TfServerInspection::Run(const std::function<void()>& AStep) {
    // Events pumped by AddLog can deliver a second "Executar" click; the flag turns it away.
    if (FRunning) return;
    FRunning = true;
    btnSalvar->setEnabled(false);
    btnImprimir->setEnabled(false);
    // The guard also runs when AStep throws, so FRunning is cleared and the buttons follow the
    // log; its LogLines call flushes anything the skipped FlushLog below would have.
    const auto after = qScopeGuard([this] {
        FRunning = false;
        const bool logged = !LogLines().isEmpty();
        btnSalvar->setEnabled(logged);
        btnImprimir->setEnabled(logged);
    });
    AStep();
    FlushLog();
}

void TfServerInspection::ClearLog() {
    FPendingLog.clear();
    Memo->clear();
}

void TfServerInspection::AddLog(const QString& ALine) {
    FPendingLog << ALine;
    // The window stays responsive and shows the log as it grows; laying it out and drawing it for
    // every line of a long output would cost more than reading it.
    if (!FShown.isValid() || FShown.elapsed() >= 40) {
        FlushLog();
        QCoreApplication::processEvents();
        FShown.start();
    }
}

void TfServerInspection::FlushLog() const {
    if (FPendingLog.isEmpty()) return;
    // A single append of the joined lines lays out the memo once; each line still becomes its own
    // block.
    Memo->appendPlainText(FPendingLog.join('\n'));
    FPendingLog.clear();
}

QStringList TfServerInspection::LogLines() const {
    FlushLog();
    QStringList lines;
    // An empty document still has one blank block; returning no lines keeps "logged" false when
    // nothing was logged.
    if (Memo->document()->isEmpty()) return lines;
    for (QTextBlock block = Memo->document()->begin(); block.isValid(); block = block.next()) lines << block.text();
    return lines;
}

void TfServerInspection::ShowLogPage() {
    // Shown from code, as the run's own step: the page-change rule is the user's.
    const QSignalBlocker blocker(PageControl);
    PageControl->setCurrentWidget(tsLog);
    FlushLog();
    QCoreApplication::processEvents();
    FShown.start();
}

QString TfServerInspection::ServerText() const {
    // A database of this machine's engine has no server: its path alone names it.
    if (edServidor->text().isEmpty()) return {};
    const QString port = edPorta->text();
    // Server "srv" with port "3050" gives "srv/3050"; an empty port gives "srv".
    return port.isEmpty() ? edServidor->text() : edServidor->text() + "/" + port;
}

TProtocol TfServerInspection::ServiceProtocol() const {
    // The comparison is exact, so "tcp" or " TCP" gives Local.
    return edProtocolo->currentText() == "TCP" ? TProtocol::TCP : TProtocol::Local;
}

QString TfServerInspection::ReadService(TPxoControlAndQueryService& AService,
                                       const std::function<void(const QString&)>& ALine) {
    QString error;
    QByteArray pending;  // the start of a line whose end is still to come
    // For pending "ab\r\ncd", the loop hands "ab" to ALine and keeps "cd" for the next chunk; with
    // AAll, "cd" is handed over as the last line.
    const auto deliver = [&](bool AAll) {
        qsizetype start = 0;
        for (qsizetype end; (end = pending.indexOf('\n', start)) >= 0; start = end + 1) {
            QByteArray line = pending.mid(start, end - start);
            if (line.endsWith('\r')) line.chop(1);
            ALine(DecodeUtf8OrWindows1252(line));
        }
        pending.remove(0, start);
        // std::exchange empties pending, so a later deliver(true) cannot send the same tail twice.
        if (AAll && !pending.isEmpty()) ALine(DecodeUtf8OrWindows1252(std::exchange(pending, {})));
    };
    try {
        AService.SetActive(true);
        AService.ServiceStart();
        // The output as it comes, in parts as large as the reply buffer: a line at a time would
        // cost a round trip to the server for each.
        while (!AService.Eof()) {
            pending += AService.GetNextChunk();
            deliver(false);
        }
        deliver(true);
    } catch (const std::exception& e) {
        // The output read before the error still reaches the log, ahead of the error text.
        deliver(true);
        error = QString::fromUtf8(e.what());
        // An exception with no text still yields a non-empty error, so callers can treat "" as
        // success.
        if (error.isEmpty()) error = "Erro desconhecido.";
    }
    // The detach has its own try, so a failure there does not replace the error of the run.
    try {
        AService.SetActive(false);
    } catch (...) {
        // A service the server already let go of has nothing left to detach.
    }
    return error;
}

QString TfServerInspection::ToolFailure(const QString& ATool, const QString& AFolder, const TToolResult& AResult) {
    if (!AResult.Started) {
        // With no folder given, the message names the instance folder instead.
        const QString folder = AFolder.isEmpty() ? GetInstanceFolder() : AFolder;
        return "O programa " + ATool + " não foi encontrado na pasta " + folder + ".";
    }
    if (AResult.ExitCode != 0)
        return "O programa " + ATool + " terminou com erro (código " + QString::number(AResult.ExitCode) + ").";
    return {};
}

void TfServerInspection::EndFailedRun(const QString& AReason, const QString& AInterrupted, const QStringList& AText) {
    // Both lines go into the log before it is saved, so the saved file ends with them.
    AddLog(AReason);
    AddLog(AInterrupted);
    if (chkSalvarLog->isChecked()) SalvaLog(false);
    QStringList shown{AReason};
    // Blank lines are dropped and the rest trimmed, so the box shows only text that says
    // something.
    for (const QString& line : AText)
        if (!line.trimmed().isEmpty()) shown << line.trimmed();
    // The box is modal; flushing first lets the log page show every line while it is open.
    FlushLog();
    prompter().error(shown.join("\n"));
}
