#include "BackupRestoreForm.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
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
#include "FirebirdToolCommands.h"
#include "FormBuilder.h"
#include "FormatSettings.h"
#include "OperationLog.h"
#include "Prompter.h"
#include "PxoBackupRestoreService.h"
#include "PxoDatabase.h"
#include "ReplacedFiles.h"
#include "StringList.h"
#include "bsEditButton.h"
#include "bsGrid.h"
#include "uConfigXML.h"
#include "udmPxo.h"
#include "ztFirebird.h"
#include "ztFuncs.h"

using K = TControlKind;

namespace {

// A run that failed with no cause of its own, or on an index key too long for the page (the one index
// gbak could not activate), is judged by the database it left: the rest of it may be whole.
bool JudgedByWhatItLeft(TFailureCause cause) {
    return cause == TFailureCause::Unknown || cause == TFailureCause::KeySize;
}

constexpr int kNameCol = 1;  // column 0 is the row indicator
constexpr int kSizeCol = 2;

// A file as it was before a run, to tell afterwards what the run did to it.
struct TFileState {
    QString path;
    bool existed = false;
    qint64 size = -1;
    QDateTime modified;
};

TFileState StateOf(const QString& path) {
    TFileState state;
    state.path = path;
    const QFileInfo info(path);
    if (!info.exists()) return state;
    state.existed = true;
    state.size = info.size();
    state.modified = info.lastModified();
    return state;
}

// What a failed run left of the files it writes: one it made is removed, one it could not remove or
// one there before that it was to write over and changed is named as incomplete, and one it took
// away is named as gone. A file there before that the run refuses to write over is the server's to
// change (an attachment touches a database's file) and is left unsaid.
QStringList SettleWrittenFiles(const QList<TFileState>& before, bool replaces) {
    QStringList notes;
    for (const TFileState& old : before) {
        if (old.existed && !replaces) continue;
        const TFileState now = StateOf(old.path);
        if (!now.existed) {
            if (old.existed) notes << "O arquivo " + old.path + ", que existia antes, foi apagado.";
            continue;
        }
        if (!old.existed && QFile::remove(old.path)) {
            notes << "O arquivo incompleto " + old.path + " foi excluído.";
            continue;
        }
        if (!old.existed || now.size != old.size || now.modified != old.modified)
            notes << "O arquivo " + old.path + " ficou incompleto: não o use.";
    }
    return notes;
}

}  // namespace

TfBackupRestore::TfBackupRestore(TfdmPxo& dm, const TServerOperationTexts& texts, QWidget* parent)
    : TfServerOperation(dm, parent), FTexts(texts) {
    buildLayout();
    bindEvents();
}

// ---- 1. layout ----

void TfBackupRestore::buildLayout() {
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

    columns->addWidget(BuildDatabaseList(tsDados));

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
    FBancoDados = Named<TbsEditButton>(gbDados, {"edBancoDados", K::bsEditButton});
    FBancoDados->SetControlType(ctLookup);
    FBancoDados->setMinimumWidth(360);
    edBancoDados = FBancoDados;
    dados->addRow(FTexts.pathLabel, FBancoDados);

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

    BuildLogPage();
    BuildButtonBar(*page, K::BitBtn);
    resize(980, 460);
}

QCheckBox* TfBackupRestore::OptionBox(const QString& name, const QString& caption, bool checked) {
    auto* box = Named<QCheckBox>(FOptionsLayout->parentWidget(), {name, K::RzCheckBox}, caption);
    box->setChecked(checked);
    FOptionsLayout->addWidget(box);
    return box;
}

// ---- 2. events ----

void TfBackupRestore::bindEvents() {
    BindSharedEvents();
    FBancoDados->OnBtnClick = [this](QObject*) { Guarded([this] { edBancoDadosButtonClick(); }); };
    ConnectGuarded(btnArquivo, &QToolButton::clicked, this, [this] { grdFilesEditButtonClick(); });
    ConnectGuarded(btnRestaurarPadroes, &QPushButton::clicked, this, [this] { btnRestaurarPadroesClick(); });
    ConnectBusy(btnExecutar, &QPushButton::clicked, this, [this] { btnExecutarClick(); });
}

// ---- 3. handlers ----

void TfBackupRestore::FormShow() {
    TfServerOperation::FormShow();
    LoadGridLayout(*grdFiles, {});
}

void TfBackupRestore::FormClose() {
    SaveGridLayout(*grdFiles, {});
    SetFileRows({});
    TfServerOperation::FormClose();
}

void TfBackupRestore::RecordLoaded(const TxmlRegBanco& ARecord) {
    SetFileRows({});
    edUsuario->setText(ARecord.Usuario);
    edSenha->setText(ARecord.Senha);
    FCharSet = ARecord.CharSet;
    FDialeto = ARecord.Dialeto;
    FPapel = ARecord.Papel;
    FBanco = ARecord.Banco;
    if (!ARecord.Backup.isEmpty())
        SetFileRows(BackupFiles::Parse(ARecord.Backup));
    else if (!edBancoDados->text().isEmpty())
        SetFileRows({BackupFiles::DefaultRow(edBancoDados->text())});
}

void TfBackupRestore::edBancoDadosButtonClick() {
    const QString name = prompter().openFileName(FTexts.pathLabel, QFileInfo(edBancoDados->text()).path(),
                                                 "Banco de dados (*.fdb *.FDB *.gdb *.GDB);;Todos (*)");
    if (!name.isEmpty()) edBancoDados->setText(name);
}

void TfBackupRestore::grdFilesEditButtonClick() {
    const int row = grdFiles->Row();
    const QString name = prompter().openFileName(FTexts.filesLabel, QFileInfo(grdFiles->Cells(kNameCol, row)).path(),
                                                 "Backup (*.fbk *.FBK *.gbk *.GBK);;Todos (*)");
    if (name.isEmpty()) return;
    if (row >= grdFiles->RowCount()) grdFiles->SetRowCount(row + 1);
    grdFiles->SetCells(kNameCol, row, name);
}

void TfBackupRestore::GravaArquivosBackup() {
    TxmlRegBanco b;
    b.AliasBanco = FAlias;
    b.AliasServidor = cbAliasServidor->currentText().trimmed();
    b.Banco = FBanco = RegisteredPath();
    b.CharSet = FCharSet;
    b.Dialeto = FDialeto;
    b.Papel = FPapel;
    b.Usuario = edUsuario->text();
    b.Senha = uConfigXML::StoredPassword(edSenha->text());
    b.Backup = BackupFiles::Join(FileRows());
    uConfigXML::WriteDatabase(FRootFolder, b);
}

QString TfBackupRestore::RegisteredPath() const {
    const QString used = edBancoDados->text().trimmed();
    if (used == FBanco.trimmed()) return FBanco;
    // A run on another file than the registered one (a restore to a copy, say) leaves the alias
    // pointing where it did unless the user moves it: the next start must not open another database.
    const bool moved = prompter().confirm("O alias " + FAlias + " está registrado com o banco " + FBanco.trimmed() +
                                              ".\nRegistrá-lo com o banco " + used + "?",
                                          Prompter::No);
    return moved ? used : FBanco;
}

// ---- the grid's rows ----

QList<TBackupFileRow> TfBackupRestore::FileRows() const {
    QList<TBackupFileRow> rows;
    for (int row = 1; row < grdFiles->RowCount(); ++row) {
        const QString name = grdFiles->Cells(kNameCol, row);
        if (name.trimmed().isEmpty()) break;
        rows.append({name, grdFiles->Cells(kSizeCol, row)});
    }
    return rows;
}

bool TfBackupRestore::FileRowsStorable() {
    // The stored list joins the rows with these two: a row holding one would come back split.
    for (const TBackupFileRow& row : FileRows())
        for (const QString& text : {row.FileName, row.Size})
            if (text.contains('#') || text.contains('|')) {
                prompter().message("O arquivo " + row.FileName.trimmed() +
                                   " não pode ser guardado na lista do banco: nome e tamanho não podem conter \"#\" "
                                   "nem \"|\".");
                grdFiles->setFocus();
                return false;
            }
    return true;
}

void TfBackupRestore::SetFileRows(const QList<TBackupFileRow>& rows) {
    grdFiles->SetRowCount(static_cast<int>(rows.size()) + 1 + (rows.isEmpty() ? 1 : 0));
    for (int col : {kNameCol, kSizeCol}) grdFiles->SetCells(col, 1, {});
    for (int i = 0; i < rows.size(); ++i) {
        grdFiles->SetCells(kNameCol, i + 1, rows[i].FileName);
        grdFiles->SetCells(kSizeCol, i + 1, rows[i].Size);
    }
    grdFiles->SetRow(1);
}

void TfBackupRestore::SetFileSize(int index, const QString& size) {
    grdFiles->SetCells(kSizeCol, index + 1, size);
}

// ---- the run ----

TPxoDatabase* TfBackupRestore::OpenDatabaseNamed(const QString& path) const {
    if (!FDm.PxoDatabase.Connected()) return nullptr;
    const auto fileName = [](const QString& p) { return p.mid(std::max(p.lastIndexOf('/'), p.lastIndexOf('\\')) + 1); };
    return fileName(FDm.PxoDatabase.DatabaseName()) == fileName(path.trimmed()) ? &FDm.PxoDatabase : nullptr;
}

TfServerOperation::TLogin TfBackupRestore::Login() const {
    return {edUsuario->text(), edSenha->text()};
}

QString TfBackupRestore::Stamp() const {
    return DateTimeToStr(Now());
}

void TfBackupRestore::StartLog(const QStringList& lines) {
    ClearLog();
    for (const QString& line : lines) AddLog(line);
    AddLog(FTexts.caption + " iniciado (" + Stamp() + "). Aguarde...");
    ShowLogPage();
}

void TfBackupRestore::EndRun() {
    AddLog(FTexts.caption + " concluído (" + Stamp() + ").");
    FinishLog();
    if (!FAlias.isEmpty()) GravaArquivosBackup();
}

bool TfBackupRestore::PlanOutputs(bool serverWrites) {
    FWriteAs.clear();
    const TOutputs outputs = Outputs(serverWrites);
    if (!outputs.replaces) return true;
    const QString run = FTexts.caption.toLower();
    for (const QString& path : outputs.paths) {
        // Nothing there, or no file: a folder there is the server's to refuse.
        if (outputs.local && !QFileInfo(path).isFile()) continue;
        const bool here = outputs.local && ReplacedFiles::CanReplace(path, outputs.database);
        if (here && outputs.database && ReplacedFiles::InUse(path)) {
            prompter().message(FailureCauses::Described(
                TFailureCause::DatabaseInUse,
                "O banco " + path + " está aberto por outra conexão: feche-a antes de sobrepô-lo."));
            return false;
        }
        const QString what = (outputs.database ? "Sobrepor o banco " : "Sobrescrever o arquivo ") + path;
        QString question;
        if (here)
            question = what + "?\nO banco atual só dá lugar ao restaurado quando o restore terminar bem.";
        else if (outputs.local)
            question = what + "?\nEle será apagado no início do " + run + ": se o " + run + " falhar, ele se perde.";
        else
            question = what + " no servidor?\nSe existir, ele será apagado no início do " + run + ": se o " + run +
                       " falhar, ele se perde.";
        // A backup file replaced here is no loss whatever happens: nothing to ask.
        if ((outputs.database || !here) && !prompter().confirm(question, Prompter::No)) return false;
        if (here) FWriteAs.insert(path, ReplacedFiles::TemporaryBeside(path));
    }
    return true;
}

QString TfBackupRestore::WrittenAs(const QString& path, const QString& given) const {
    return FWriteAs.value(path, given);
}

TRunFailure TfBackupRestore::EndState(const TRunFailure& run, bool) {
    return run;
}

QString TfBackupRestore::PutInPlace(bool database, QStringList& notes) {
    QString refusal;
    for (auto file = FWriteAs.cbegin(); file != FWriteAs.cend(); ++file) {
        if (refusal.isEmpty()) refusal = ReplacedFiles::PutInPlace(file.value(), file.key(), database);
        if (!refusal.isEmpty()) notes << "O arquivo novo de " + file.key() + " ficou em " + file.value() + ".";
    }
    FWriteAs.clear();
    return refusal;
}

QStringList TfBackupRestore::DropTemporaries() {
    QStringList notes;
    for (auto file = FWriteAs.cbegin(); file != FWriteAs.cend(); ++file) {
        if (!QFile::remove(file.value()) && QFileInfo::exists(file.value()))
            notes << "O arquivo incompleto " + file.value() + " não pôde ser excluído: apague-o.";
        notes << "O arquivo " + file.key() + " ficou como estava.";
    }
    FWriteAs.clear();
    return notes;
}

void TfBackupRestore::RunAndEnd(bool serviceRoad, bool serverWrites, const std::function<TRunFailure()>& step) {
    const TOutputs written = Outputs(serverWrites);
    QList<TFileState> before;
    if (written.local)
        for (const QString& path : written.paths) before << StateOf(path);
    TRunFailure failure = EndState(step(), serviceRoad);
    if (!failure.failed) {
        QStringList notes;
        if (const QString refusal = PutInPlace(written.database, notes); !refusal.isEmpty()) {
            // The new files are whole where they stay, and the old ones as they were.
            EndFailedRun(TRunFailure::Refusal(refusal), notes, {FTexts.caption + " interrompido (" + Stamp() + ")."});
            return;
        }
        EndRun();
        return;
    }
    const TOutputs read = Inputs(serverWrites);
    ExplainByFiles(failure, read.local ? read.paths : QStringList(), written.local ? written.paths : QStringList());
    QStringList notes = DropTemporaries();
    if (written.local) {
        notes += SettleWrittenFiles(before, written.replaces);
    } else if (failure.started && (failure.cause == TFailureCause::Unknown || failure.cause == TFailureCause::NoSpace ||
                                   failure.cause == TFailureCause::ConnectionLost)) {
        // On another machine: what the server left there cannot be looked at from here.
        for (const QString& path : written.paths)
            notes << "O arquivo " + path + " pode ter ficado incompleto no servidor: não o use.";
    }
    QStringList logOnly;
    if (const QString hint = failure.stopped ? QString() : FailureHint(failure, serviceRoad); !hint.isEmpty())
        logOnly << hint;
    logOnly << FTexts.caption + " interrompido (" + Stamp() + ").";
    // A failed run leaves the registration as it was: it never points at a file that is not there.
    EndFailedRun(failure, notes, logOnly);
}

void TfBackupRestore::RunService(TPxoBackupRestoreService& service, const std::function<void()>& prepare) {
    if (edServidor->text().trimmed().isEmpty()) edServidor->setText("localhost");
    if (edPorta->text().trimmed().isEmpty()) edPorta->setText(uConfigXML::kDefaultPort);
    if (edUsuario->text().trimmed().isEmpty()) edUsuario->setText(kDefaultUserName);
    if (edSenha->text().trimmed().isEmpty()) edSenha->setText(kDefaultPassword);
    if (edProtocolo->currentText().trimmed().isEmpty()) edProtocolo->setCurrentText("TCP");
    StartLog({});
    RunAndEnd(true, true, [&] {
        QStringList said;  // gbak's error lines and lines of its own words through the service
        try {
            service.LoginPrompt = false;
            // A registration without a library uses the installation's, as its tools do.
            service.SetLibraryName(ClientLibrary());
            service.SetParams({"user_name=" + edUsuario->text(), "password=" + edSenha->text()});
            service.SetServerName(ServerText());
            service.SetProtocol(ServiceProtocol());
            service.Verbose = chkVerbose->isChecked();
            prepare();
        } catch (const std::exception& e) {
            TRunFailure failure;
            failure.failed = true;
            failure.text = {QString::fromUtf8(e.what())};
            return failure;
        }
        TRunFailure failure = ReadService(service, [&](const QString& line) {
            if (line.trimmed().isEmpty()) return;
            AddLog(line);
            if (line.contains("ERROR:") || !line.startsWith("gbak:")) said << line;
        });
        if (failure.failed) return failure;
        // The service reports some of gbak's errors only in its output: an index it could not
        // activate, say. They fail the run as they fail gbak's.
        failure = ToolFailure("gbak", edDirFB->text(), {true, 0}, said);
        failure.ended = failure.failed && JudgedByWhatItLeft(failure.cause);
        return failure;
    });
}

void TfBackupRestore::RunGbak(const std::function<TToolResult(TStringList&)>& run) {
    const QString version = GetGbakVersion(edDirFB->text());
    StartLog({"Versão do gbak: " + version});
    RunAndEnd(false, chkServiceManager->isChecked(), [&] {
        TStringList log;
        TToolResult result;
        try {
            result = run(log);
        } catch (const EToolArgumentError& e) {
            return TRunFailure::Refusal(e.Message());
        }
        for (const QString& line : log.Lines()) AddLog(line);
        TRunFailure failure = ToolFailure("gbak", edDirFB->text(), result, log.Lines());
        // gbak ends with an error status also when it restored everything but an index: what it left
        // is looked at unless it met a cause of its own (a full disk, a lost server).
        failure.ended = failure.failed && result.Started && result.ExitCode >= 0 && JudgedByWhatItLeft(failure.cause);
        return failure;
    });
}
