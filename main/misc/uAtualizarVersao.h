// main/misc/uAtualizarVersao.h — the update check: asks the maker's site which release is current,
// compares it with the program's own, and on consent downloads the installer package into the work
// folder, verified by the digest the site publishes, optionally unpacking and starting its installer.
// The check and the download are one run (RunningWork.h): "Verificar" is disabled while it goes on,
// and "Cancelar" (or "Sair", which then closes the dialog) stops it at any stage, the version file's
// request included.
#pragma once
#include <QString>

#include "HttpDownload.h"
#include "uFormPadrao.h"

class QButtonGroup;
class QCheckBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QTextEdit;
class TfdmPxo;

class TfAtualizarVersao final : public TfFormPadrao {
    Q_OBJECT
public:
    TfAtualizarVersao(TfdmPxo& dm, QWidget* parent = nullptr);

    void MostraInstrucoes();
    void SalvaMetodo();
    void btnVerificarClick();
    void btnCancelarClick();
    void chkInstallClick() { MostraInstrucoes(); }

    QTextEdit* RichEdit{};
    QLabel* lblMetodo{};
    QRadioButton* rbMetodo1{};
    QRadioButton* rbMetodo2{};
    QRadioButton* rbMetodo3{};
    QLabel* lblProgress{};
    QProgressBar* ProgressBar{};
    QPushButton* btnVerificar{};
    QPushButton* btnCancelar{};
    QPushButton* btnSair{};
    QCheckBox* chkInstall{};

protected:
    void FormShow() override;
    void FormClose() override;

private:
    void buildLayout();
    void bindEvents();

    // The version file's check, then the package's download, both by the chosen method.
    void VerificaVersao();
    // The URL's body into prvFileName by the method: "1" kept in memory and saved whole, "2" and
    // "3" written as it comes. The file is there only after a whole body.
    THttpResult Download(const QString& url, bool showProgress);
    void DownloadProgress(qint64 received, qint64 announced);
    // A stopped transfer: the bar hidden, "Download cancelado!".
    void DownloadCancelled();
    // The label in green, or in red for a download that failed.
    void ShowProgressLabel(const QString& text, bool failed = false);
    void HideProgress();
    // After a whole package: the digest checked, then the install offered.
    void PackageDownloaded(const QString& publishedDigest);

    TfdmPxo& FDm;
    QButtonGroup* FMetodos{};
    QString prvFileDesc = QStringLiteral("ProductVersion.txt");
    QString prvFileZip = QStringLiteral("QuarvelInstall.zip");
    QString prvInstallFile = QStringLiteral("Setup-Quarvel");
    QString prvFileName;
    qint64 prvFileSize = 0;
    QString prvMetodo = QStringLiteral("1");
};
