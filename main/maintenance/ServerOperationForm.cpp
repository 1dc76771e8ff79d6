#include "ServerOperationForm.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QSysInfo>
#include <QTabWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <thread>
#include <utility>

#include "Clock.h"
#include "FormBuilder.h"
#include "LogView.h"
#include "OperationLog.h"
#include "OwnConnections.h"
#include "Prompter.h"
#include "Pxo.h"
#include "PxoDatabase.h"
#include "PxoLoginValues.h"
#include "PxoSQL.h"
#include "PxoServices.h"
#include "PxoTransaction.h"
#include "RegistrationSteps.h"
#include "RunControl.h"
#include "RunningWork.h"
#include "ServiceStopStatements.h"
#include "TextCodec.h"
#include "uConfigXML.h"
#include "udmPxo.h"
#include "ztFirebird.h"
#include "ztFuncs.h"

using K = TControlKind;

namespace {

// A text holding line breaks (a server's error, say) is as many lines, as the log page splits it.
QStringList LogLinesOf(const QString& AText) {
    const auto isBreak = [](QChar c) { return c == u'\n' || c == u'\r' || c == QChar::ParagraphSeparator; };
    if (std::none_of(AText.cbegin(), AText.cend(), isBreak)) return {AText};
    static const QRegularExpression kBreak(QStringLiteral("\r\n|[\n\r\u2029]"));
    return AText.split(kBreak);
}

// The most lines of the server's or the tool's text an error box shows.
constexpr qsizetype kBoxLines = 12;

// How often the log is brought to the screen: every line as it comes would cost the run a repaint
// per line.
constexpr std::chrono::milliseconds kRepaintInterval{40};

// The longest a read of a service's output waits, in seconds: a stop is seen within it.
constexpr int kServiceReadSeconds = 1;

const char* const kStoppedByUser = "Operação interrompida a pedido do usuário.";
const char* const kServerMayFinish = "O servidor pode continuar a operação até o fim.";

TRunFailure StoppedFailure(bool started) {
    TRunFailure failure;
    failure.failed = true;
    failure.stopped = true;
    failure.started = started;
    failure.asked = started;
    failure.reason = QString::fromUtf8(kStoppedByUser);
    return failure;
}

// Reads a started service's output on a thread of its own, in parts as large as the reply buffer (a
// line at a time would cost a round trip to the server for each), so that the dialog stays
// responsive while the server works between two parts. Only this thread touches the service until
// the output ends.
class TServiceReader {
public:
    explicit TServiceReader(TPxoControlAndQueryService& service) : FThread([this, &service] { Read(service); }) {}
    ~TServiceReader() { FThread.join(); }

    // The reading ends after the read under way, whose wait the service's query timeout bounds.
    void Stop() { FStop.store(true); }

    // The output read since the last call, after waiting up to the time or to the output's end.
    QByteArray Wait(std::chrono::milliseconds upTo, bool& finished) {
        std::unique_lock lock(FMutex);
        FEnded.wait_for(lock, upTo, [this] { return FFinished; });
        finished = FFinished;
        return std::exchange(FRead, {});
    }
    // Once the output ended: the error that stopped the reading, raised again here.
    void RaiseError() {
        const std::lock_guard lock(FMutex);
        if (FError) std::rethrow_exception(FError);
    }

private:
    void Read(TPxoControlAndQueryService& service) {
        std::exception_ptr error;
        try {
            while (!service.Eof() && !FStop.load()) {
                const QByteArray part = service.GetNextChunk();
                const std::lock_guard lock(FMutex);
                FRead += part;
            }
        } catch (...) {
            error = std::current_exception();
        }
        {
            const std::lock_guard lock(FMutex);
            FError = error;
            FFinished = true;
        }
        FEnded.notify_one();
    }

    std::mutex FMutex;
    std::condition_variable FEnded;
    QByteArray FRead;
    bool FFinished = false;
    std::atomic<bool> FStop{false};
    std::exception_ptr FError;
    std::thread FThread;  // last: it starts reading once the rest is there
};

}  // namespace

TfServerOperation::TfServerOperation(TfdmPxo& dm, QWidget* parent)
    : TfFormPadrao(parent), FDm(dm), FRootFolder(dm.folderRootDirectory) {
    SetBoxesHold(TBoxesHold::Settings);  // the paths and options of the next run
}

TfServerOperation::~TfServerOperation() = default;

bool TfServerOperation::Running() {
    return Runs().Running();
}

// ---- 1. layout ----

QGroupBox* TfServerOperation::BuildDatabaseList(QWidget* page) {
    auto* gbBancos = Named<QGroupBox>(page, {"gbBancos", K::RzGroupBox}, "[ Bancos Registrados ]");
    auto* bancos = new QVBoxLayout(gbBancos);
    cbAliasServidor = Named<QComboBox>(gbBancos, {"cbAliasServidor", K::RzComboBox, -1});
    QFont bold = cbAliasServidor->font();
    bold.setBold(true);
    cbAliasServidor->setFont(bold);
    bancos->addWidget(cbAliasServidor);
    ListAliases = Named<QListWidget>(gbBancos, {"ListAliases", K::RzListBox});
    ListAliases->setSortingEnabled(true);
    ListAliases->setMinimumWidth(160);
    bancos->addWidget(ListAliases, 1);
    return gbBancos;
}

void TfServerOperation::BuildLogPage() {
    tsLog = Named<QWidget>(PageControl, {"tsLog"});
    PageControl->addTab(tsLog, "Log");
    auto* log = new QVBoxLayout(tsLog);
    Memo = Named<TLogView>(tsLog, {"Memo", K::Memo});
    Memo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    QFont mono("Consolas");
    mono.setStyleHint(QFont::Monospace);
    Memo->setFont(mono);
    log->addWidget(Memo);
}

void TfServerOperation::BuildButtonBar(QVBoxLayout& page, TControlKind kind) {
    auto* bar = new QHBoxLayout;
    page.addLayout(bar);
    bar->addStretch();
    btnExecutar = Named<QPushButton>(this, {"btnExecutar", kind}, "Executar");
    btnSalvar = Named<QPushButton>(this, {"btnSalvar", kind}, "Salvar Log");
    btnImprimir = Named<QPushButton>(this, {"btnImprimir", kind}, "Imprimir Log");
    btnSair = Named<QPushButton>(this, {"btnSair", kind}, "Sair");
    for (QPushButton* b : {btnExecutar, btnSalvar, btnImprimir, btnSair}) {
        b->setAutoDefault(false);
        bar->addWidget(b);
    }
    btnSalvar->setEnabled(false);
    btnImprimir->setEnabled(false);
    Runs().AddStart(*btnExecutar);
    Runs().AddStop(*btnSair);
    Runs().AddProgress(*Memo);
    // What the run reads: the database chosen, its fields and the options.
    for (QWidget* held : {PageControl->widget(0), static_cast<QWidget*>(btnSalvar), static_cast<QWidget*>(btnImprimir)})
        Runs().AddHeld(*held);
}

// ---- 2. events ----

void TfServerOperation::BindSharedEvents() {
    ConnectGuarded(cbAliasServidor, &QComboBox::currentIndexChanged, this, [this] { cbAliasServidorChange(); });
    ConnectGuarded(ListAliases, &QListWidget::itemClicked, this, [this] { ListAliasesClick(); });
    ConnectGuarded(PageControl, &QTabWidget::currentChanged, this, [this] { PageControlChange(); });
    ConnectGuarded(btnSalvar, &QPushButton::clicked, this, [this] { SalvaLog(true); });
    ConnectGuarded(btnImprimir, &QPushButton::clicked, this, [this] { btnImprimirClick(); });
    connect(btnSair, &QPushButton::clicked, this, &QDialog::accept);
}

// ---- 3. handlers ----

void TfServerOperation::FormShow() {
    TfFormPadrao::FormShow();
    RegistrationSteps::ListServers(FRootFolder, *cbAliasServidor);
    if (!OpenAlias().isEmpty()) {
        const QSignalBlocker quiet(cbAliasServidor);  // the change below lists its databases once
        if (const int server = cbAliasServidor->findText(FDm.CurrentAliasServidor.trimmed(), Qt::MatchExactly);
            server >= 0)
            cbAliasServidor->setCurrentIndex(server);
    }
    cbAliasServidorChange();
}

void TfServerOperation::cbAliasServidorChange() {
    BeforeServerChange();
    ListAliases->clear();
    uConfigXML::ListDatabasesOfServer(FRootFolder, *ListAliases, cbAliasServidor->currentText());
    if (ListAliases->count() == 0) {
        // Nothing of another server's database stays to be run on.
        FAlias.clear();
        for (QLineEdit* edit : {edServidor, edPorta, edDirFB, edBancoDados, edDefLibrary}) edit->clear();
        RecordLoaded({});
        return;
    }
    // The database the program has open is the one proposed when it is on this server: a click on
    // "Executar" never runs on another database by surprise.
    const QList<QListWidgetItem*> open =
        OpenAlias().isEmpty() ? QList<QListWidgetItem*>() : ListAliases->findItems(OpenAlias(), Qt::MatchExactly);
    if (open.isEmpty())
        ListAliases->setCurrentRow(0);
    else
        ListAliases->setCurrentItem(open.first());
    ListAliasesClick();
}

QString TfServerOperation::OpenAlias() const {
    return FDm.PxoDatabase.Connected() ? FDm.CurrentAlias : QString();
}

void TfServerOperation::ListAliasesClick() {
    FAlias.clear();
    TxmlRegBanco record;
    if (const QListWidgetItem* item = ListAliases->currentItem()) {
        record = uConfigXML::ReadDatabase(FRootFolder, item->text());
        FAlias = record.AliasBanco;
        edServidor->setText(record.Servidor);
        edPorta->setText(record.Porta);
        edDirFB->setText(record.DirFB.isEmpty() ? QString() : IncludeBackslash(record.DirFB));
        edBancoDados->setText(record.Banco);
        edDefLibrary->setText(record.DefLibrary);
        edProtocolo->setCurrentText(record.Protocolo);
    }
    RecordLoaded(record);
    ListAliases->setFocus();
}

void TfServerOperation::PageControlChange() {
    const bool first = PageControl->currentIndex() == 0;
    const bool logged = !LogLines().isEmpty();
    const bool running = Runs().Running();
    btnExecutar->setEnabled(first && !running);
    btnSalvar->setEnabled(!first && logged && !running);
    btnImprimir->setEnabled(!first && logged && !running);
    if (PageControl->currentWidget() == tsLog) Memo->setFocus();
}

void TfServerOperation::btnImprimirClick() {
    const QStringList lines = LogLines();
    if (lines.isEmpty()) {
        prompter().message("Não há dados para impressão!");
        return;
    }
    PrintLines(lines, QString());
}

void TfServerOperation::SalvaLog(bool AReport) {
    const QString fileName = OperationLog::FileName(FDm.folderArquivos, FAlias, LogWord(), Now());
    OperationLog::Save(fileName, LogLines());
    if (AReport) prompter().message("Arquivo salvo: \r\n" + QFileInfo(fileName).fileName());
}

bool TfServerOperation::CheckDatabasePath() {
    if (!edBancoDados->text().trimmed().isEmpty()) return true;
    prompter().message("O campo 'Banco de Dados' deve ser preenchido!");
    edBancoDados->setFocus();
    return false;
}

void TfServerOperation::Run(const std::function<void()>& AStep) {
    if (Runs().Running()) return;  // a click that the log's message processing let through
    try {
        const TLogin login = Login();
        CheckLoginValues(login.user, login.password);
    } catch (const EPxoLoginValueError& e) {
        prompter().message(e.Message());
        return;
    }
    const auto after = qScopeGuard([this] {
        FlushLog();
        PageControlChange();
    });
    Runs().Run(
        [this] {
            ClearLog();
            ShowLogPage();
        },
        AStep);
}

// ---- the log ----

void TfServerOperation::ClearLog() {
    FPendingLog.clear();
    Memo->Clear();
}

void TfServerOperation::AddLog(const QString& ALine) {
    FPendingLog += LogLinesOf(ALine);
    if (!FShown.isValid() || FShown.elapsed() >= kRepaintInterval.count()) {
        FlushLog();
        QCoreApplication::processEvents();
        FShown.start();
    }
}

void TfServerOperation::FlushLog() const {
    if (FPendingLog.isEmpty()) return;
    Memo->AppendLines(FPendingLog);
    FPendingLog.clear();
}

const QStringList& TfServerOperation::LogLines() const {
    FlushLog();
    return Memo->Lines();
}

void TfServerOperation::ShowLogPage() {
    // Shown from code, as the run's own step: the page-change rule is the user's.
    const QSignalBlocker blocker(PageControl);
    PageControl->setCurrentWidget(tsLog);
    FlushLog();
    QCoreApplication::processEvents();
    FShown.start();
}

void TfServerOperation::FinishLog() {
    FlushLog();
    Memo->ScrollToEnd();
    if (chkSalvarLog->isChecked()) SalvaLog(false);
}

void TfServerOperation::EndFailedRun(const TRunFailure& AFailure, const QStringList& ANotes,
                                     const QStringList& ALogOnly) {
    if (!AFailure.logged)
        for (const QString& line : AFailure.text) AddLog(line);
    const QStringList said = QStringList{AFailure.Sentence()} + ANotes;
    for (const QString& line : said + ALogOnly) AddLog(line);
    FinishLog();
    if (AFailure.stopped) return;
    // A server gone or out of reach may be the open database's too: the window checks its own.
    if (AFailure.cause == TFailureCause::ConnectionLost || AFailure.cause == TFailureCause::ServerUnreachable)
        FDm.NoteConnectionLost();
    QStringList text;
    for (const QString& line : AFailure.text)
        for (const QString& part : LogLinesOf(line))
            if (!part.trimmed().isEmpty()) text << part.trimmed();
    // A tool's whole report would not fit a box: its first lines, where it says what failed, and
    // the log holds the rest.
    if (text.size() > kBoxLines) text = text.mid(0, kBoxLines) << QString::fromUtf8("… (o texto inteiro está no log)");
    prompter().error(said.join('\n') + (text.isEmpty() ? QString() : "\n\n" + text.join('\n')));
}

TRunFailure TfServerOperation::ToolFailure(const QString& ATool, const QString& AFolder, const TToolResult& AResult,
                                           const QStringList& AOutput) {
    if (AResult.Stopped) return StoppedFailure(AResult.Started);
    if (!AResult.Started) {
        const QString folder = AFolder.isEmpty() ? GetInstanceFolder() : AFolder;
        return TRunFailure::Refusal("O programa " + ATool + " não foi encontrado na pasta " + folder + ".");
    }
    TRunFailure failure;
    // gbak's error lines: a run that printed one failed, whatever its exit status.
    QStringList errors;
    for (const QString& line : AOutput)
        if (line.contains("ERROR:")) errors << line;
    if (AResult.ExitCode == 0 && errors.isEmpty()) return failure;
    failure.failed = true;
    failure.asked = true;
    failure.started = true;
    failure.logged = true;
    // The output without the tool's questions to a person at a terminal, which no one answers here
    // ("Press return to reopen that file"): the log keeps them, a box does not.
    static const QRegularExpression kQuestion(
        QStringLiteral("\\s*(press return|name followed by return|type a file name).*$"),
        QRegularExpression::CaseInsensitiveOption);
    QStringList told;
    for (const QString& line : AOutput)
        if (const QString kept = QString(line).remove(kQuestion); !kept.trimmed().isEmpty()) told << kept;
    failure.text = errors.isEmpty() ? told : errors;
    failure.cause = FailureCauses::CauseOfText(failure.text.join('\n'));
    if (failure.cause == TFailureCause::Unknown && !errors.isEmpty()) {
        // What the tool said outside its own progress lines: gbak asking for another volume for a
        // full one, say.
        QStringList said;
        for (const QString& line : told)
            if (!line.startsWith(ATool + ":")) said << line;
        if ((failure.cause = FailureCauses::CauseOfText(said.join('\n'))) != TFailureCause::Unknown)
            failure.text = said;
    }
    if (failure.cause == TFailureCause::Unknown && AResult.ExitCode != 0)
        failure.reason =
            "O programa " + ATool + " terminou com erro (código " + QString::number(AResult.ExitCode) + ").";
    return failure;
}

// ---- a run ----

QString TfServerOperation::ServerText() const {
    const QString host = edServidor->text().trimmed();
    // A port alone would make the server text "/3050".
    if (host.isEmpty()) return {};
    const QString port = edPorta->text().trimmed();
    return port.isEmpty() ? host : host + "/" + port;
}

TProtocol TfServerOperation::ServiceProtocol() const {
    return edProtocolo->currentText().trimmed().toLower() == "local" ? TProtocol::Local : TProtocol::TCP;
}

TRunFailure TfServerOperation::ExceptionFailure(const std::exception& AError, bool AStarted) {
    TRunFailure failure;
    failure.failed = true;
    failure.asked = true;
    failure.started = AStarted;
    const QString text = QString::fromUtf8(AError.what());
    failure.text = {text.isEmpty() ? QStringLiteral("Erro desconhecido.") : text};
    const auto* error = dynamic_cast<const EPxoError*>(&AError);
    failure.cause = error ? FailureCauses::CauseOf(*error) : FailureCauses::CauseOfText(text);
    return failure;
}

void TfServerOperation::ExplainByFiles(TRunFailure& AFailure, const QStringList& ARead, const QStringList& AWritten) {
    if (AFailure.cause != TFailureCause::Unknown || !AFailure.asked || AFailure.stopped) return;
    const auto cause = [&] {
        for (const QString& path : ARead) {
            const QFileInfo file(path);
            if (!file.exists()) return TFailureCause::FileMissing;
            if (!file.isReadable()) return TFailureCause::NoPermission;
        }
        for (const QString& path : AWritten) {
            const QFileInfo folder(QFileInfo(path).absolutePath());
            if (!folder.isDir()) return TFailureCause::FileMissing;
            if (!folder.isWritable()) return TFailureCause::NoPermission;
        }
        return TFailureCause::Unknown;
    }();
    if (cause == TFailureCause::Unknown) return;
    AFailure.cause = cause;
    AFailure.reason.clear();
}

QString TfServerOperation::ResolvedPath(const QString& APath) const {
    const QString aliased = FindAliasPath(edDirFB->text(), APath.trimmed());
    return aliased.isEmpty() ? APath.trimmed() : aliased;
}

QString TfServerOperation::AttachName(const QString& APath) const {
    const QString server = ServerText();
    return server.isEmpty() ? APath : server + ":" + APath;
}

QString TfServerOperation::ClientLibrary() const {
    const QString library = edDefLibrary->text().trimmed();
    return library.isEmpty() ? FindClientLibrary(edDirFB->text().trimmed()) : library;
}

bool TfServerOperation::EndServiceWork(int APort) {
    if (APort == 0) return false;
    try {
        const TLogin login = Login();
        TPxoDatabase db;
        TPxoTransaction tr;
        db.SetDefaultTransaction(&tr);
        tr.SetDefaultDatabase(&db);
        db.SetDatabaseName(AttachName(edBancoDados->text().trimmed()));
        db.SetParams({"user_name=" + login.user, "password=" + login.password});
        // The library the service was attached with.
        db.SetLibraryName(ClientLibrary());
        db.Open();
        TPxoSQL end;
        end.SetDatabase(&db);
        end.SetTransaction(&tr);
        end.SetSQL(ServiceStopStatements::EndServiceAttachments(APort));
        tr.StartTransaction();
        end.ExecQuery();
        const int ended = end.RowsAffected();
        tr.Commit();
        db.Close();
        return ended > 0;
    } catch (const std::exception&) {
        // A database the server holds for the service alone (a restore's) refuses every other
        // attachment: the service's work then goes on.
        return false;
    }
}

bool TfServerOperation::ServerIsThisMachine() const {
    const QString host = edServidor->text().trimmed();
    if (host.isEmpty()) return true;
    static const QStringList kLoopback = {"localhost", "127.0.0.1", "::1", "[::1]"};
    return kLoopback.contains(host, Qt::CaseInsensitive) ||
           host.compare(QSysInfo::machineHostName(), Qt::CaseInsensitive) == 0;
}

TRunFailure TfServerOperation::ReadService(TPxoControlAndQueryService& AService,
                                           const std::function<void(const QString&)>& ALine,
                                           const std::function<void()>& AAttached) {
    TRunFailure failure;
    bool started = false;
    QByteArray pending;  // the start of a line whose end is still to come
    const auto deliver = [&](bool AAll) {
        qsizetype start = 0;
        for (qsizetype end; (end = pending.indexOf('\n', start)) >= 0; start = end + 1) {
            QByteArray line = pending.mid(start, end - start);
            if (line.endsWith('\r')) line.chop(1);
            ALine(DecodeUtf8OrWindows1252(line));
        }
        pending.remove(0, start);
        if (AAll && !pending.isEmpty()) ALine(DecodeUtf8OrWindows1252(std::exchange(pending, {})));
    };
    bool stopped = false;
    bool ended = false;  // the server's work was ended through its attachment
    int port = 0;        // the local port of the service's connection
    try {
        if (!BeginRunStep(TRunStep::Service)) return StoppedFailure(false);
        const QSet<quint64> before = OwnSocketInodes();
        AService.SetActive(true);
        port = NewConnectionPort(before);
        if (AAttached) AAttached();
        AService.ServiceStart();
        started = true;
        AService.QueryTimeout = kServiceReadSeconds;
        TServiceReader reader(AService);
        for (bool finished = false; !finished;) {
            pending += reader.Wait(kRepaintInterval, finished);
            deliver(false);
            QCoreApplication::processEvents();
            // A stop that comes once the output has ended finds the run complete.
            if (!stopped && !finished && RunStopRequested()) {
                // The server goes on with a detached service's work: it is ended first, and the
                // service's output then ends with it.
                stopped = true;
                ended = EndServiceWork(port);
                reader.Stop();
            }
        }
        reader.RaiseError();
        deliver(true);
    } catch (const std::exception& e) {
        deliver(true);
        failure = ExceptionFailure(e, started);
    }
    try {
        AService.SetActive(false);
    } catch (...) {
        // A service the server already let go of has nothing left to detach; the run's own error,
        // if any, is the one to show.
    }
    if (!stopped) return failure;
    failure = StoppedFailure(true);
    if (!ended) failure.reason += " " + QString::fromUtf8(kServerMayFinish);
    return failure;
}
