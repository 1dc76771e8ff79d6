/*
 * Runs the update check as a dialog: it fetches the site's version file, compares its release with
 * the program's own, asks, downloads the package, checks its SHA-256 and optionally hands it to
 * the installer. FormShow restores the chosen transfer method from the configuration, and
 * FormClose and the install path save it back. One field holds the current target: VerificaVersao
 * points prvFileName first at the version file and then at the package, and Download and
 * PackageDownloaded write and read whatever it names. prvMetodo is set when "Verificar" is clicked
 * and picks Download's transfer path for the whole run.
 */
#include "uAtualizarVersao.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QFile>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTextEdit>
#include <QVBoxLayout>

#include "CheckedFileWriter.h"
#include "FailureCause.h"
#include "FormBuilder.h"
#include "Prompter.h"
#include "RunningWork.h"
#include "UpdateCheck.h"
#include "VersionInfo.h"
#include "uGlobal.h"
#include "udmPxo.h"
#include "ztFuncs.h"

using K = TControlKind;

TfAtualizarVersao::TfAtualizarVersao(TfdmPxo& dm, QWidget* parent) : TfFormPadrao(parent), FDm(dm) {
    SetBoxesHold(TBoxesHold::Settings);  // what the next download does
    buildLayout();
    bindEvents();
}

// ---- 1. layout ----

void TfAtualizarVersao::buildLayout() {
    setObjectName("fAtualizarVersao");
    setWindowTitle(QString::fromUtf8("Atualizar Versão - ") + VersionInfo::ProductName());
    HelpContext = 83;
    setMinimumSize(400, 280);
    resize(560, 420);
    auto* form = new QVBoxLayout(this);
    RichEdit = Named<QTextEdit>(this, {"RichEdit"});
    RichEdit->setReadOnly(true);
    form->addWidget(RichEdit, 1);

    lblMetodo = Named<QLabel>(this, {"lblMetodo"},
                              QString::fromUtf8("Selecione o Método 3, caso os Métodos 1 e 2 não funcionem."));
    form->addWidget(lblMetodo);
    auto* metodos = new QHBoxLayout;
    FMetodos = new QButtonGroup(this);
    int tag = 1;
    // The tag is both the radio's button-group id and the value kept in prvMetodo as "1" to "3",
    // which Download compares as text.
    for (QRadioButton** radio : {&rbMetodo1, &rbMetodo2, &rbMetodo3}) {
        *radio = Named<QRadioButton>(this, {QString("rbMetodo%1").arg(tag), K::None, tag},
                                     QString::fromUtf8("Método %1").arg(tag));
        FMetodos->addButton(*radio, tag++);
        metodos->addWidget(*radio);
    }
    // A default only; FormShow replaces it with the stored method.
    rbMetodo1->setChecked(true);
    metodos->addStretch(1);
    chkInstall = Named<QCheckBox>(this, {"chkInstall"}, QString::fromUtf8("Instalar após baixar"));
    // Checked by default, so the first instructions shown describe the unpack-and-install path.
    chkInstall->setChecked(true);
    metodos->addWidget(chkInstall);
    form->addLayout(metodos);

    lblProgress = Named<QLabel>(this, {"lblProgress"});
    lblProgress->setStyleSheet("color: green");
    lblProgress->hide();
    form->addWidget(lblProgress);
    ProgressBar = Named<QProgressBar>(this, {"ProgressBar"});
    ProgressBar->hide();
    form->addWidget(ProgressBar);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    btnVerificar = Named<QPushButton>(this, {"btnVerificar"}, "Verificar");
    btnCancelar = Named<QPushButton>(this, {"btnCancelar"}, "Cancelar");
    btnSair = Named<QPushButton>(this, {"btnSair"}, "Sair");
    for (QPushButton* button : {btnVerificar, btnCancelar, btnSair}) buttons->addWidget(button);
    form->addLayout(buttons);
    // Registered with the run: "Verificar" starts it, while "Cancelar" and "Sair" stop it, and the
    // progress label belongs to it.
    Runs().AddStart(*btnVerificar);
    Runs().AddStop(*btnCancelar);
    Runs().AddStop(*btnSair);
    Runs().AddProgress(*lblProgress);
    // The method and the install choice are the run's.
    for (QWidget* held : {static_cast<QWidget*>(rbMetodo1), static_cast<QWidget*>(rbMetodo2),
                          static_cast<QWidget*>(rbMetodo3), static_cast<QWidget*>(chkInstall)})
        Runs().AddHeld(*held);
}

// ---- 2. events ----

void TfAtualizarVersao::bindEvents() {
    ConnectGuarded(btnVerificar, &QPushButton::clicked, this, [this] { btnVerificarClick(); });
    ConnectGuarded(btnCancelar, &QPushButton::clicked, this, [this] { btnCancelarClick(); });
    ConnectGuarded(btnSair, &QPushButton::clicked, this, [this] { close(); });
    // Bound to clicked, so the instructions are rebuilt when the user changes the box.
    ConnectGuarded(chkInstall, &QCheckBox::clicked, this, [this] { chkInstallClick(); });
}

// ---- 3. handlers ----

void TfAtualizarVersao::FormShow() {
    TfFormPadrao::FormShow();
    MostraInstrucoes();
    // The method lives under "Operacional"/"VersionMethod" in the configuration; an empty entry
    // falls back to "1".
    prvMetodo = FDm.LeArquivoCfg("Operacional", "VersionMethod");
    if (prvMetodo.isEmpty()) prvMetodo = "1";
    // A stored method of no button leaves all three unchecked.
    FMetodos->setExclusive(false);
    for (QAbstractButton* radio : FMetodos->buttons())
        radio->setChecked(QString::number(FMetodos->id(radio)) == prvMetodo);
    FMetodos->setExclusive(true);
}

void TfAtualizarVersao::FormClose() {
    SalvaMetodo();
    TfFormPadrao::FormClose();
}

void TfAtualizarVersao::MostraInstrucoes() {
    RichEdit->setPlainText(
        UpdateCheck::InstructionLines(prvFileZip, prvInstallFile, FDm.folderWork, chkInstall->isChecked()).join('\n'));
}

void TfAtualizarVersao::SalvaMetodo() {
    // checkedId is -1 when nothing is checked. The previous prvMetodo is then saved unchanged, so
    // -1 is never stored.
    if (FMetodos->checkedId() > 0) prvMetodo = QString::number(FMetodos->checkedId());
    FDm.SalvaArquivoCfg("Operacional", "VersionMethod", prvMetodo);
}

void TfAtualizarVersao::btnVerificarClick() {
    // With no method checked the click does nothing. prvMetodo is set before the run starts,
    // because Download reads it.
    if (FMetodos->checkedId() <= 0) return;
    prvMetodo = QString::number(FMetodos->checkedId());
    Runs().Run({}, [this] { VerificaVersao(); });
}

void TfAtualizarVersao::btnCancelarClick() {
    Runs().Stop();
}

void TfAtualizarVersao::VerificaVersao() {
    // What the last check ended with is no word on this one.
    HideProgress();
    lblProgress->clear();
    lblProgress->hide();
    // The access check runs first. The "S" flag stops the run with the instructions for turning
    // access back on.
    FDm.VerificaAcessoInternet();
    if (FDm.g_DesabilitarAcesso == "S") {
        prompter().message(
            QStringList{QString::fromUtf8("Acesso à Internet desabilitado!"),
                        QString::fromUtf8("Entre na opção \"Ferramentas | Preferências\"."),
                        QString::fromUtf8("Na aba \"Gerais\", procure pelo grupo de opções \"Internet\"."),
                        QString::fromUtf8("Altere o valor da opção “Desabilitar Acesso” para N.")}
                .join('\n'));
        return;
    }
    prvFileSize = 0;
    prvFileName = FDm.folderWork + prvFileDesc;
    // Removed beforehand so that the QFile::exists test below can only see a file this request
    // wrote.
    QFile::remove(prvFileName);
    FDm.g_SiteDesenvolvedor = FDm.g_SiteDesenvolvedor.trimmed();
    // The version file may take as long as the site does to answer: its request shows as a download.
    ProgressBar->setRange(0, 0);
    ProgressBar->show();
    ShowProgressLabel("Download em andamento. Aguarde...");
    const THttpResult version = Download(UpdateCheck::DownloadUrl(FDm.g_SiteDesenvolvedor, prvFileDesc), false);
    // A cancel returns straight away, before the hide below, so the "cancelado" label is what
    // remains.
    if (version.outcome == THttpResult::Cancelled) {
        DownloadCancelled();
        return;
    }
    HideProgress();
    lblProgress->clear();
    lblProgress->hide();
    // An "Incomplete" outcome is reported with the transfer-cut sentence, and anything else with
    // the result's own error. An empty reason shows the message alone.
    if (version.outcome != THttpResult::Done || !QFile::exists(prvFileName)) {
        const QString why = version.outcome == THttpResult::Incomplete
                                ? FailureCauses::Sentence(TFailureCause::TransferCut)
                                : version.error;
        prompter().message(QString::fromUtf8("Não foi possível iniciar o processo de download!") +
                           (why.isEmpty() ? QString() : "\n" + why));
        return;
    }
    // The ini section is the program's file description. The file is deleted as soon as it has
    // been read.
    const UpdateCheck::TVersionFile published = UpdateCheck::ReadVersionFile(prvFileName, FDm.FileDescription);
    QFile::remove(prvFileName);

    // Checked here so that a stop during the version request never leads to the question.
    if (Runs().StopRequested()) return;
    const UpdateCheck::TQuestion question =
        UpdateCheck::DownloadQuestion(published.release, published.version, FDm.ProductVersion, FDm.FileVersion);
    if (prompter().ask(Prompter::Confirmation, question.text, Prompter::Yes | Prompter::No,
                       question.defaultYes ? Prompter::Yes : Prompter::No) != Prompter::Yes)
        return;

    // The target moves to the package. Removing it first keeps an older package from standing in
    // for this download.
    prvFileName = FDm.folderWork + prvFileZip;
    QFile::remove(prvFileName);
    // Back to a determinate 0..100 bar, because the package reports its percentage.
    ProgressBar->setRange(0, 100);
    ProgressBar->setValue(0);
    ProgressBar->show();
    ShowProgressLabel("Download em andamento. Aguarde...");
    const THttpResult package = Download(UpdateCheck::DownloadUrl(FDm.g_SiteDesenvolvedor, prvFileZip), true);
    // "Incomplete" ends with a red label only, while "Failed" also shows the error dialog.
    switch (package.outcome) {
        case THttpResult::Cancelled:
            DownloadCancelled();
            return;
        case THttpResult::Incomplete:
            HideProgress();
            ShowProgressLabel("Download incompleto!", true);
            return;
        case THttpResult::Failed:
            HideProgress();
            ShowProgressLabel(QString::fromUtf8("Não foi possível concluir o download!"), true);
            prompter().error(package.error);
            return;
        case THttpResult::Done:
            break;
    }
    ShowProgressLabel(QString::fromUtf8("Download concluído."));
    prvFileSize = FileSizeOf(prvFileName, true, true);
    // A stop that came with the last bytes: the package stays, and nothing is offered.
    if (Runs().StopRequested()) return;
    // The digest comes from the same version file the release was read from.
    PackageDownloaded(published.sha256);
}

THttpResult TfAtualizarVersao::Download(const QString& url, bool showProgress) {
    const THttpProgress progress = [this, showProgress](qint64 received, qint64 announced) {
        if (showProgress) DownloadProgress(received, announced);
        // Returns true every time, so the callback itself never asks for the transfer to end.
        return true;
    };
    // Method "1" buffers the body in memory and writes the file only after a "Done" outcome. Every
    // other value takes the streamed path below.
    if (prvMetodo == "1") {
        QByteArray body;
        const THttpSink memory = [&body](const char* data, qint64 size, QString&) {
            body.append(data, size);
            return true;
        };
        THttpResult result = HttpGet(url, memory, progress);
        if (result.outcome == THttpResult::Done) WriteFileAtomically(prvFileName, body);
        return result;
    }
    // Written under a temporary name: a cancelled or broken transfer leaves no file behind.
    TCheckedFileWriter file(prvFileName);
    // A write error is caught, its message is handed back through error, and the sink returns
    // false.
    const THttpSink direct = [&file](const char* data, qint64 size, QString& error) {
        try {
            file.Write(QByteArrayView(data, size));
            return true;
        } catch (const EFileWriteError& e) {
            error = e.Message();
            return false;
        }
    };
    THttpResult result = HttpGet(url, direct, progress);
    // Commit runs only on "Done", so any other outcome leaves no file under prvFileName.
    if (result.outcome == THttpResult::Done) file.Commit();
    return result;
}

void TfAtualizarVersao::DownloadProgress(qint64 received, qint64 announced) {
    // Both counts must be positive, which avoids dividing by zero when the size is unknown. The
    // product is taken in qint64 before the cast: 512 of 2048 gives 51200 / 2048 = 25.
    if (received > 0 && announced > 0) {
        ProgressBar->setRange(0, 100);
        const int position = static_cast<int>(received * 100 / announced);
        ProgressBar->setValue(position);
        // At 100 the label is left alone, and VerificaVersao then sets "Download concluído.".
        if (position < 100) ShowProgressLabel("Download em ... " + PercentText(announced, received));
    }
}

void TfAtualizarVersao::DownloadCancelled() {
    HideProgress();
    ShowProgressLabel("Download cancelado!");
}

void TfAtualizarVersao::ShowProgressLabel(const QString& text, bool failed) {
    // A failure in the green of progress and success would read as one of them.
    lblProgress->setStyleSheet(failed ? "color: #C00000" : "color: green");
    lblProgress->setText(text);
    lblProgress->show();
}

void TfAtualizarVersao::HideProgress() {
    // The range is reset so that a bar left busy by the version request is normal again the next
    // time it is shown.
    ProgressBar->setRange(0, 100);
    ProgressBar->setValue(0);
    ProgressBar->hide();
}

void TfAtualizarVersao::PackageDownloaded(const QString& publishedDigest) {
    // Returns before the install question, even with "Instalar após baixar" checked.
    if (publishedDigest.isEmpty()) {
        // Nothing to check it against: kept for the user, never run.
        prompter().warning(QString::fromUtf8("O pacote ") + prvFileZip +
                           QString::fromUtf8(" foi baixado, mas não pôde ser verificado: o site não publica o seu "
                                             "SHA-256. A instalação não será iniciada."));
        return;
    }
    // A mismatch deletes the package, so it cannot be installed by hand from the work folder.
    if (!UpdateCheck::DigestMatches(prvFileName, publishedDigest)) {
        QFile::remove(prvFileName);
        ShowProgressLabel(QString::fromUtf8("Pacote inválido!"), true);
        prompter().error(
            QString::fromUtf8("O pacote baixado não confere com o SHA-256 publicado pelo site e foi "
                              "excluído."));
        return;
    }
    // With the box unchecked the verified package stays in the work folder, as the instructions
    // describe.
    if (!chkInstall->isChecked()) return;
    if (prompter().ask(Prompter::Confirmation,
                       QString::fromUtf8("Deseja instalar agora a nova versão?") + "\n" +
                           QString::fromUtf8("(A aplicação será fechada automaticamente)."),
                       Prompter::Yes | Prompter::No, Prompter::Yes) != Prompter::Yes)
        return;
    // The method is saved before the installer is started, because the prompt says the application
    // will close.
    SalvaMetodo();
    uGlobal::RunUpdateInstaller(prvFileName, prvInstallFile);
}
