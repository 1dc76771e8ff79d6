#include "ServerOperationForm.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QTextDocument>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <thread>
#include <utility>

#include "Clock.h"
#include "FirebirdInstall.h"
#include "FormBuilder.h"
#include "FormatSettings.h"
#include "OperationLog.h"
#include "Prompter.h"
#include "PxoBackupRestoreService.h"
#include "PxoDatabase.h"
#include "StringList.h"
#include "bsEditButton.h"
#include "bsGrid.h"
#include "uConfigXML.h"
#include "udmPxo.h"
#include "ztFirebird.h"
#include "ztFuncs.h"

using K = TControlKind;

namespace {

constexpr int kNameCol = 1;  // column 0 is the row indicator
constexpr int kSizeCol = 2;

// How often a service run's log is brought to the screen: every line as it comes would cost the run
// a repaint per line.
constexpr std::chrono::milliseconds kRepaintInterval{40};

// Reads a started service's output on a thread of its own, so that the dialog stays responsive while
// the server works between two lines and shows the lines at its own pace. Only this thread touches
// the service until the output ends.
class TServiceLineReader {
public:
    explicit TServiceLineReader(TPxoControlAndQueryService& service) : FThread([this, &service] { Read(service); }) {}
    ~TServiceLineReader() { FThread.join(); }

    // The lines read since the last call, after waiting up to the time or to the output's end.
    QStringList Wait(std::chrono::milliseconds upTo, bool& finished) {
        std::unique_lock lock(FMutex);
        FEnded.wait_for(lock, upTo, [this] { return FFinished; });
        finished = FFinished;
        return std::exchange(FLines, {});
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
            while (!service.Eof()) {
                const QString line = service.GetNextLine();
                const std::lock_guard lock(FMutex);
                FLines << line;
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
    QStringList FLines;
    bool FFinished = false;
    std::exception_ptr FError;
    std::thread FThread;  // last: it starts reading once the rest is there
};

// gbak's error lines: a run that printed one failed, whatever its exit status.
QStringList GbakErrorLines(const QStringList& log) {
    QStringList errors;
    for (const QString& line : log)
        if (line.contains("ERROR:")) errors << line;
    return errors;
}

}  // namespace

TfServerOperation::TfServerOperation(TfdmPxo& dm, const TServerOperationTexts& texts, QWidget* parent)
    : TfFormPadrao(parent), FDm(dm), FRootFolder(dm.folderRootDirectory), FTexts(texts) {
    buildLayout();
    bindEvents();
}

// ---- 1. layout ----

void TfServerOperation::buildLayout() {
    setObjectName(FTexts.formName);
    setWindowTitle(FTexts.caption);
    HelpContext = FTexts.helpContext;
    SetTag(this, -2);

    auto* page = new QVBoxLayout(this);
    PageControl = Named<QTabWidget>(this, {"PageControl", K::RzPageControl, -2});
    page->addWidget(PageControl, 1);

    tsDados = new QWidget(PageControl);
    tsDados->setObjectName("ts" + FTexts.caption);
    PageControl->addTab(tsDados, FTexts.caption);
    auto* columns = new QHBoxLayout(tsDados);

    auto* gbBancos = Named<QGroupBox>(tsDados, {"gbBancos", K::RzGroupBox}, "[ Bancos Registrados ]");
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
    columns->addWidget(gbBancos);

    gbDados = Named<QGroupBox>(tsDados, {"gbDados", K::RzGroupBox}, FTexts.dataGroup);
    auto* dados = new QFormLayout(gbDados);
    const auto edit = [&](const QString& name, const QString& label) {
        auto* e = Named<TbsEdit>(gbDados, {name, K::bsEdit});
        e->setEnabled(false);  // from the registration: shown, not typed
        dados->addRow(label, e);
        return e;
    };
    edServidor = edit("edServidor", "Servidor");
    edServidor->setText("localhost");
    edPorta = edit("edPorta", "Porta");
    edProtocolo = Named<QComboBox>(gbDados, {"edProtocolo", K::ComboBox});
    edProtocolo->addItems({"TCP", "Local"});
    dados->addRow("Protocolo", edProtocolo);
    edDirFB = edit("edDirFB", "Pasta Servidor Firebird");
    edDefLibrary = edit("edDefLibrary", "Biblioteca de conexão");
    edBancoDados = Named<TbsEditButton>(gbDados, {"edBancoDados", K::bsEditButton});
    edBancoDados->SetControlType(ctLookup);
    edBancoDados->setMinimumWidth(360);
    dados->addRow(FTexts.pathLabel, edBancoDados);

    auto* files = new QHBoxLayout;
    grdFiles = Named<TbsGrid>(gbDados, {"grdFiles", K::bzDBGrid});
    grdFiles->SetColCount(3);
    grdFiles->SetFixedCols(1);
    grdFiles->SetFixedRows(1);
    grdFiles->SetColTitles({"", "Nome", "Tamanho (M ou G)"});
    grdFiles->SetColWidths(0, 11);
    grdFiles->SetColWidths(kNameCol, 250);
    grdFiles->SetColWidths(kSizeCol, 110);
    grdFiles->SetEditing(true);
    grdFiles->SetDefaultAutomaticRow(true);  // Down on the last row adds a file
    grdFiles->SetZebrine(true);
    grdFiles->setMinimumSize(400, 90);  // both columns in sight
    files->addWidget(grdFiles, 1);
    btnArquivo = ToolButton(gbDados, "btnArquivo", "Escolher o arquivo da linha atual", QStyle::SP_DirOpenIcon, 16);
    files->addWidget(btnArquivo, 0, Qt::AlignTop);
    dados->addRow(FTexts.filesLabel, files);

    edUsuario = Named<TbsEdit>(gbDados, {"edUsuario", K::bsEdit});
    dados->addRow("Usuário", edUsuario);
    edSenha = Named<TbsEdit>(gbDados, {"edSenha", K::bsEdit});
    edSenha->setEchoMode(QLineEdit::Password);
    dados->addRow("Senha", edSenha);
    columns->addWidget(gbDados, 1);

    auto* gbOpcoes = Named<QGroupBox>(tsDados, {"gbOpcoes", K::RzGroupBox}, "[ Opções ]");
    auto* opcoes = new QVBoxLayout(gbOpcoes);
    FOptionsLayout = new QVBoxLayout;
    opcoes->addLayout(FOptionsLayout);
    chkVerbose = Named<QCheckBox>(gbOpcoes, {"chkVerbose", K::RzCheckBox}, "Exibir processamento");
    chkVerbose->setChecked(true);
    chkGbak = Named<QCheckBox>(gbOpcoes, {"chkGbak", K::RzCheckBox}, "Usar gbak");
    chkServiceManager = Named<QCheckBox>(gbOpcoes, {"chkServiceManager", K::RzCheckBox}, "Service Manager");
    chkSalvarLog = Named<QCheckBox>(gbOpcoes, {"chkSalvarLog", K::RzCheckBox}, "Salvar log");
    for (QCheckBox* box : {chkVerbose, chkGbak, chkServiceManager, chkSalvarLog}) opcoes->addWidget(box);
    opcoes->addStretch();
    btnRestaurarPadroes = Named<QPushButton>(gbOpcoes, {"btnRestaurarPadroes", K::Button}, "Restaurar padrões");
    opcoes->addWidget(btnRestaurarPadroes);
    columns->addWidget(gbOpcoes);

    tsLog = new QWidget(PageControl);
    tsLog->setObjectName("tsLog");
    PageControl->addTab(tsLog, "Log");
    auto* log = new QVBoxLayout(tsLog);
    Memo = Named<QPlainTextEdit>(tsLog, {"Memo", K::Memo});
    Memo->setReadOnly(true);
    Memo->setLineWrapMode(QPlainTextEdit::NoWrap);
    Memo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    QFont mono("Consolas");
    mono.setStyleHint(QFont::Monospace);
    Memo->setFont(mono);
    QPalette navy = Memo->palette();
    navy.setColor(QPalette::Text, QColor(0, 0, 128));
    Memo->setPalette(navy);
    log->addWidget(Memo);

    auto* bar = new QHBoxLayout;
    page->addLayout(bar);
    bar->addStretch();
    btnExecutar = Named<QPushButton>(this, {"btnExecutar", K::BitBtn}, "Executar");
    btnSalvar = Named<QPushButton>(this, {"btnSalvar", K::BitBtn}, "Salvar Log");
    btnImprimir = Named<QPushButton>(this, {"btnImprimir", K::BitBtn}, "Imprimir Log");
    btnSair = Named<QPushButton>(this, {"btnSair", K::BitBtn}, "Sair");
    for (QPushButton* b : {btnExecutar, btnSalvar, btnImprimir, btnSair}) {
        b->setAutoDefault(false);
        bar->addWidget(b);
    }
    btnSalvar->setEnabled(false);
    btnImprimir->setEnabled(false);
    resize(980, 460);
}

QCheckBox* TfServerOperation::OptionBox(const QString& name, const QString& caption, bool checked) {
    auto* box = Named<QCheckBox>(FOptionsLayout->parentWidget(), {name, K::RzCheckBox}, caption);
    box->setChecked(checked);
    FOptionsLayout->addWidget(box);
    return box;
}

// ---- 2. events ----

void TfServerOperation::bindEvents() {
    ConnectGuarded(cbAliasServidor, &QComboBox::currentIndexChanged, this, [this] { cbAliasServidorChange(); });
    ConnectGuarded(ListAliases, &QListWidget::itemClicked, this, [this] { ListAliasesClick(); });
    edBancoDados->OnBtnClick = [this](QObject*) { Guarded([this] { edBancoDadosButtonClick(); }); };
    ConnectGuarded(btnArquivo, &QToolButton::clicked, this, [this] { grdFilesEditButtonClick(); });
    ConnectGuarded(PageControl, &QTabWidget::currentChanged, this, [this] { PageControlChange(); });
    ConnectGuarded(btnRestaurarPadroes, &QPushButton::clicked, this, [this] { btnRestaurarPadroesClick(); });
    ConnectBusy(btnExecutar, &QPushButton::clicked, this, [this] { btnExecutarClick(); });
    ConnectGuarded(btnSalvar, &QPushButton::clicked, this, [this] { btnSalvarClick(); });
    ConnectGuarded(btnImprimir, &QPushButton::clicked, this, [this] { btnImprimirClick(); });
    connect(btnSair, &QPushButton::clicked, this, &QDialog::accept);
}

// ---- 3. handlers ----

void TfServerOperation::FormShow() {
    TfFormPadrao::FormShow();
    {
        const QSignalBlocker blocker(cbAliasServidor);
        uConfigXML::ListServersToCombo(FRootFolder, *cbAliasServidor);
        if (cbAliasServidor->count() > 0) cbAliasServidor->setCurrentIndex(0);
    }
    cbAliasServidorChange();
    LoadGridLayout(*grdFiles, {});
}

void TfServerOperation::done(int result) {
    if (!FRunning) TfFormPadrao::done(result);
}

void TfServerOperation::FormClose() {
    SaveGridLayout(*grdFiles, {});
    SetFileRows({});
    TfFormPadrao::FormClose();
}

void TfServerOperation::cbAliasServidorChange() {
    ListAliases->clear();
    uConfigXML::ListDatabasesOfServer(FRootFolder, *ListAliases, cbAliasServidor->currentText());
    if (ListAliases->count() == 0) return;
    ListAliases->setCurrentRow(0);
    ListAliasesClick();
}

void TfServerOperation::ListAliasesClick() {
    SetFileRows({});
    FAlias.clear();
    FCharSet.clear();
    FDialeto.clear();
    FPapel.clear();
    QString stored;
    if (const QListWidgetItem* item = ListAliases->currentItem()) {
        const TxmlRegBanco b = uConfigXML::ReadDatabase(FRootFolder, item->text());
        edServidor->setText(b.Servidor);
        edDirFB->setText(b.DirFB.isEmpty() ? QString() : IncludeBackslash(b.DirFB));
        edDefLibrary->setText(b.DefLibrary);
        edBancoDados->setText(b.Banco);
        edPorta->setText(b.Porta);
        edProtocolo->setCurrentText(b.Protocolo);
        edUsuario->setText(b.Usuario);
        edSenha->setText(b.Senha);
        FAlias = b.AliasBanco;
        FCharSet = b.CharSet;
        FDialeto = b.Dialeto;
        FPapel = b.Papel;
        stored = b.Backup;
    }
    if (!stored.isEmpty())
        SetFileRows(BackupFiles::Parse(stored));
    else if (!edBancoDados->text().isEmpty())
        SetFileRows({BackupFiles::DefaultRow(edBancoDados->text())});
    ListAliases->setFocus();
}

void TfServerOperation::edBancoDadosButtonClick() {
    const QString name = prompter().openFileName(FTexts.pathLabel, QFileInfo(edBancoDados->text()).path(),
                                                 "Banco de dados (*.fdb *.FDB *.gdb *.GDB);;Todos (*)");
    if (!name.isEmpty()) edBancoDados->setText(name);
}

void TfServerOperation::grdFilesEditButtonClick() {
    const int row = grdFiles->Row();
    const QString name = prompter().openFileName(FTexts.filesLabel, QFileInfo(grdFiles->Cells(kNameCol, row)).path(),
                                                 "Backup (*.fbk *.FBK *.gbk *.GBK);;Todos (*)");
    if (name.isEmpty()) return;
    if (row >= grdFiles->RowCount()) grdFiles->SetRowCount(row + 1);
    grdFiles->SetCells(kNameCol, row, name);
}

void TfServerOperation::PageControlChange() {
    const bool log = PageControl->currentWidget() == tsLog;
    const bool hasLines = !Memo->document()->isEmpty();
    btnExecutar->setEnabled(!log && !FRunning);
    btnSalvar->setEnabled(log && hasLines && !FRunning);
    btnImprimir->setEnabled(log && hasLines && !FRunning);
}

void TfServerOperation::btnSalvarClick() {
    SalvaLog(true);
}

void TfServerOperation::btnImprimirClick() {
    if (Memo->document()->isEmpty()) {
        prompter().message("Não há dados para impressão!");
        return;
    }
    PrintLines(Memo->toPlainText().split('\n'), {});
}

void TfServerOperation::SalvaLog(bool report) {
    const QString name = OperationLog::FileName(FDm.folderArquivos, FAlias, FTexts.logWord, Now());
    OperationLog::Save(name, Memo->toPlainText().split('\n'));
    if (report) prompter().message("Arquivo salvo: \r\n" + QFileInfo(name).fileName());
}

void TfServerOperation::GravaArquivosBackup() {
    TxmlRegBanco b;
    b.AliasBanco = FAlias;
    b.AliasServidor = cbAliasServidor->currentText().trimmed();
    b.Banco = edBancoDados->text().trimmed();
    b.CharSet = FCharSet;
    b.Dialeto = FDialeto;
    b.Papel = FPapel;
    b.Usuario = edUsuario->text();
    b.Senha = uConfigXML::StoredPassword(edSenha->text());
    b.Backup = BackupFiles::Join(FileRows());
    uConfigXML::WriteDatabase(FRootFolder, b);
}

// ---- the grid's rows ----

QList<TBackupFileRow> TfServerOperation::FileRows() const {
    QList<TBackupFileRow> rows;
    for (int row = 1; row < grdFiles->RowCount(); ++row) {
        const QString name = grdFiles->Cells(kNameCol, row);
        if (name.trimmed().isEmpty()) break;
        rows.append({name, grdFiles->Cells(kSizeCol, row)});
    }
    return rows;
}

void TfServerOperation::SetFileRows(const QList<TBackupFileRow>& rows) {
    grdFiles->SetRowCount(static_cast<int>(rows.size()) + 1 + (rows.isEmpty() ? 1 : 0));
    for (int col : {kNameCol, kSizeCol}) grdFiles->SetCells(col, 1, {});
    for (int i = 0; i < rows.size(); ++i) {
        grdFiles->SetCells(kNameCol, i + 1, rows[i].FileName);
        grdFiles->SetCells(kSizeCol, i + 1, rows[i].Size);
    }
    grdFiles->SetRow(1);
}

void TfServerOperation::SetFileSize(int index, const QString& size) {
    grdFiles->SetCells(kSizeCol, index + 1, size);
}

// ---- the run ----

QString TfServerOperation::ServerText() const {
    const QString host = edServidor->text().trimmed();
    // A server without a host is this machine's engine: the tool opens the file itself, and a port
    // alone would make the server text "/3050".
    if (host.isEmpty()) return {};
    const QString port = edPorta->text().trimmed();
    return port.isEmpty() ? host : host + "/" + port;
}

TPxoDatabase* TfServerOperation::OpenDatabaseNamed(const QString& path) const {
    if (!FDm.PxoDatabase.Connected()) return nullptr;
    const auto fileName = [](const QString& p) { return p.mid(std::max(p.lastIndexOf('/'), p.lastIndexOf('\\')) + 1); };
    return fileName(FDm.PxoDatabase.DatabaseName()) == fileName(path.trimmed()) ? &FDm.PxoDatabase : nullptr;
}

void TfServerOperation::GuardRun(const std::function<void()>& run) {
    if (FRunning) return;  // a click that the log's message processing let through
    FRunning = true;
    btnExecutar->setEnabled(false);
    btnSalvar->setEnabled(false);
    btnImprimir->setEnabled(false);
    const auto done = qScopeGuard([this] {
        FRunning = false;
        PageControlChange();
    });
    run();
}

QString TfServerOperation::Stamp() const {
    return DateTimeToStr(Now());
}

void TfServerOperation::AddLine(const QString& line) {
    Memo->appendPlainText(line);
}

void TfServerOperation::StartLog(const QStringList& lines) {
    Memo->clear();
    for (const QString& line : lines) AddLine(line);
    AddLine(FTexts.caption + " iniciado (" + Stamp() + "). Aguarde...");
    QCoreApplication::processEvents();
    PageControl->setCurrentWidget(tsLog);
}

void TfServerOperation::EndFailed(const QStringList& text, const QString& failureHint, const QString& shown) {
    for (const QString& line : text) AddLine(line);
    if (!failureHint.isEmpty()) AddLine(failureHint);
    AddLine(FTexts.caption + " interrompido (" + Stamp() + ").");
    EndRun(false);
    prompter().error(shown.isEmpty() ? text.join('\n') : shown);
}

void TfServerOperation::EndRun(bool succeeded) {
    if (succeeded) AddLine(FTexts.caption + " concluído (" + Stamp() + ").");
    Memo->moveCursor(QTextCursor::End);
    Memo->verticalScrollBar()->setValue(Memo->verticalScrollBar()->maximum());
    QCoreApplication::processEvents();
    if (chkSalvarLog->isChecked()) SalvaLog(false);
    // A failed run leaves the registration as it was: it never points at a file that is not there.
    if (succeeded && !FAlias.isEmpty()) GravaArquivosBackup();
}

void TfServerOperation::RunService(TPxoBackupRestoreService& service, const std::function<void()>& prepare,
                                   const QString& failureHint) {
    if (edServidor->text().trimmed().isEmpty()) edServidor->setText("localhost");
    if (edPorta->text().trimmed().isEmpty()) edPorta->setText(uConfigXML::kDefaultPort);
    if (edUsuario->text().trimmed().isEmpty()) edUsuario->setText(kDefaultUserName);
    if (edSenha->text().trimmed().isEmpty()) edSenha->setText(kDefaultPassword);
    if (edProtocolo->currentText().trimmed().isEmpty()) edProtocolo->setCurrentText("TCP");
    StartLog({});
    try {
        service.LoginPrompt = false;
        // A registration without a library uses the installation's, as its tools do.
        const QString library = edDefLibrary->text().trimmed();
        service.SetLibraryName(library.isEmpty() ? FindClientLibrary(edDirFB->text().trimmed()) : library);
        service.SetParams({"user_name=" + edUsuario->text(), "password=" + edSenha->text()});
        service.SetServerName(ServerText());
        service.SetProtocol(edProtocolo->currentText().toLower() == "local" ? TProtocol::Local : TProtocol::TCP);
        service.Verbose = chkVerbose->isChecked();
        prepare();
        service.SetActive(true);
        const auto detach = qScopeGuard([&service] {
            try {
                if (service.Active()) service.Detach();
            } catch (const std::exception&) {  // the run's own error, if any, is the one to show
            }
        });
        service.ServiceStart();
        TServiceLineReader reader(service);
        for (bool finished = false; !finished;) {
            for (const QString& line : reader.Wait(kRepaintInterval, finished))
                if (!line.trimmed().isEmpty()) AddLine(line);
            QCoreApplication::processEvents();
        }
        reader.RaiseError();
    } catch (const std::exception& e) {
        EndFailed({QString::fromUtf8(e.what())}, failureHint, {});
        return;
    }
    EndRun(true);
}

void TfServerOperation::RunGbak(const std::function<TToolResult(TStringList&)>& run, const QString& failureHint) {
    const QString version = GetGbakVersion(edDirFB->text());
    StartLog({"Versão do gbak: " + version});
    TStringList log;
    const TToolResult result = run(log);
    for (const QString& line : log.Lines()) AddLine(line);
    if (!result.Started) {
        EndFailed({"gbak não encontrado na pasta \"" + edDirFB->text() + "\"."}, failureHint, {});
        return;
    }
    const QStringList errors = GbakErrorLines(log.Lines());
    if (result.Succeeded() && errors.isEmpty()) {
        EndRun(true);
        return;
    }
    // The tool's own text is in the log already; the box repeats what went wrong.
    const QString exitText = QString("gbak terminou com o código %1.").arg(result.ExitCode);
    const QStringList said = errors.isEmpty() ? log.Lines() : errors;
    EndFailed(said.isEmpty() ? QStringList{exitText} : QStringList{}, failureHint,
              said.isEmpty() ? exitText : said.join('\n'));
}
