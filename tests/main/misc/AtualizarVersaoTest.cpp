// The update dialog against a loopback HTTPS site: the version file read, the question asked, the
// package downloaded whole by each method, verified by its published digest, and every failure told.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QCryptographicHash>
#include <QFile>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTextEdit>

#include "FailureCause.h"
#include "FormFixture.h"
#include "HttpDownload.h"
#include "HttpsPeer.h"
#include "IniFile.h"
#include "uAtualizarVersao.h"

namespace {

const QString kVersionPath = QStringLiteral("/download/ProductVersion.txt");
const QString kPackagePath = QStringLiteral("/download/QuarvelInstall.zip");
// sha256("abc")
const QString kAbcDigest = QStringLiteral("ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");

class AtualizarVersao : public FormFixture {
protected:
    void SetUp() override {
        FormFixture::SetUp();
        FDm.FileDescription = "Quarvel - Console";
        FDm.FileVersion = "1.2.3.4";
        FDm.ProductVersion = "81.0";
        Cfg("Internet", "Site Desenvolvedor", FPeer.HostAndPort());
        Cfg("Internet", "Desabilitar Acesso", "N");
        Cfg("Operacional", "VersionMethod", "1");
    }
    void Cfg(const QString& section, const QString& key, const QString& value) {
        FDm.SalvaArquivoCfg(section, key, value);
    }
    QString StoredCfg(const QString& section, const QString& key) {
        return TIniFile(FDm.CfgFileName()).ReadString(section, key, "(none)");
    }
    void ServeVersion(const QString& release, const QString& digest = kAbcDigest) {
        QByteArray text = "[Quarvel - Console]\r\nVersion=2.0\r\nRelease=" + release.toUtf8() + "\r\n";
        if (!digest.isEmpty()) text += "Sha256=" + digest.toUtf8() + "\r\n";
        FPeer.Serve(kVersionPath, {200, text});
    }
    TfAtualizarVersao& Open() {
        FDialog = std::make_unique<TfAtualizarVersao>(FDm);
        Show(*FDialog);
        return *FDialog;
    }
    // Verificar with the install box unticked, the download question answered.
    void Check(Prompter::Button answer, const QString& method = "rbMetodo1") {
        TfAtualizarVersao& d = *FDialog;
        d.findChild<QRadioButton*>(method)->setChecked(true);
        if (d.chkInstall->isChecked()) Click(d, "chkInstall");
        FPrompter.answers = {answer};
        Click(d, "btnVerificar");
    }
    QString Package() const { return FDm.folderWork + "QuarvelInstall.zip"; }
    QByteArray PackageBytes() const {
        QFile file(Package());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(no file)");
    }
    QString Label() const { return FDialog->lblProgress->text(); }
    QColor LabelColour() const {
        FDialog->lblProgress->ensurePolished();
        return FDialog->lblProgress->palette().color(QPalette::WindowText);
    }

    THttpsPeer FPeer;
    ScopedCertificateAuthority FTrusted{THttpsPeer::AuthorityFile()};
    std::unique_ptr<TfAtualizarVersao> FDialog;
};

}  // namespace

TEST_F(AtualizarVersao, AccessSwitchedOffAsksNothingOfTheSite) {
    Cfg("Internet", "Desabilitar Acesso", "S");
    TfAtualizarVersao& d = Open();
    Click(d, "btnVerificar");
    ExpectShownOnce(Prompter::Custom, QString::fromUtf8("Altere o valor da opção “Desabilitar Acesso” para N."));
    EXPECT_TRUE(FPeer.Requests().isEmpty());
}

// The question by the order of the releases; No downloads nothing, and the version file goes.
TEST_F(AtualizarVersao, TheQuestionFollowsTheReleases) {
    const struct {
        const char* release;
        const char* question;
        Prompter::Button defaultButton;
    } cases[] = {
        {"81.0", "Sua versão (1.2.3.4) está atualizada.\nDeseja baixar assim mesmo ?", Prompter::No},
        {"9.0", "Sua versão atual é a 1.2.3.4.\nDeseja baixar a versão menos recente 2.0?", Prompter::No},
        {"100.0", "Sua versão atual é a 1.2.3.4.\nDeseja baixar a versão mais recente 2.0?", Prompter::Yes},
    };
    Open();
    for (const auto& c : cases) {
        ServeVersion(c.release);
        Check(Prompter::No);
        ASSERT_EQ(FPrompter.messages.size(), 1u) << c.release;
        EXPECT_EQ(FPrompter.messages[0].text, QString::fromUtf8(c.question)) << c.release;
        EXPECT_EQ(FPrompter.messages[0].defaultButton, c.defaultButton) << c.release;
        FPrompter.messages.clear();
        EXPECT_FALSE(QFile::exists(FDm.folderWork + "ProductVersion.txt")) << c.release;
    }
    EXPECT_FALSE(FPeer.Requests().contains(kPackagePath));
}

// The message says why, in Portuguese, with the library's words below.
TEST_F(AtualizarVersao, AVersionFileThatCannotBeHadStopsTheCheck) {
    const QString stopped = QString::fromUtf8("Não foi possível iniciar o processo de download!\n");
    TfAtualizarVersao& d = Open();
    Click(d, "btnVerificar");  // the peer has no version file: 404
    ExpectShownOnce(Prompter::Custom,
                    stopped + FailureCauses::Sentence(TFailureCause::NotFoundOnServer) + "\n\nHTTP 404");

    // Nor from a site whose certificate is not trusted.
    ServeVersion("100.0");
    {
        ScopedCertificateAuthority untrusted(FRoot.filePath("no-such-authority.pem"));
        Click(d, "btnVerificar");
    }
    ExpectShownOnce(Prompter::Custom, stopped + FailureCauses::Sentence(TFailureCause::CertificateRefused) + "\n\n");
}

// A package that cannot be had is said in red, not in the green of progress and success, and the
// error box says why in Portuguese.
TEST_F(AtualizarVersao, AFailedDownloadIsSaidInRedAndInPortuguese) {
    ServeVersion("100.0");
    FPeer.Serve(kPackagePath, {500, "broken"});
    Open();
    Check(Prompter::Yes);
    EXPECT_EQ(Label(), QString::fromUtf8("Não foi possível concluir o download!"));
    EXPECT_EQ(LabelColour(), QColor(0xC0, 0, 0));
    ASSERT_EQ(FPrompter.messages.size(), 2u);  // the question, then the error
    EXPECT_EQ(FPrompter.messages[1].text, FailureCauses::Sentence(TFailureCause::ServerFailed) + "\n\nHTTP 500");

    FPeer.Serve(kPackagePath, {200, "abc"});
    FPrompter.messages.clear();
    Check(Prompter::Yes);
    EXPECT_EQ(Label(), QString::fromUtf8("Download concluído."));
    EXPECT_EQ(LabelColour(), QColor(0, 0x80, 0));  // green
}

// Each method brings the package whole, the site written with or without its scheme.
TEST_F(AtualizarVersao, ANewerPackageIsDownloadedWholeByEachMethod) {
    QByteArray package(400000, 'z');
    for (int i = 0; i < package.size(); i += 13) package[i] = char(i % 256);
    ServeVersion("100.0", QString::fromLatin1(QCryptographicHash::hash(package, QCryptographicHash::Sha256).toHex()));
    FPeer.Serve(kPackagePath, {200, package});
    Open();
    for (const char* method : {"rbMetodo1", "rbMetodo2", "rbMetodo3"}) {
        QFile::remove(Package());
        Check(Prompter::Yes, method);
        EXPECT_EQ(Shown().size(), 1) << method;  // the question, nothing after it
        EXPECT_TRUE(PackageBytes() == package) << method;
        EXPECT_EQ(Label(), QString::fromUtf8("Download concluído.")) << method;
    }
    // A site written as "https://host" is reached as written.
    Cfg("Internet", "Site Desenvolvedor", FPeer.Url() + "/");
    QFile::remove(Package());
    Check(Prompter::Yes);
    EXPECT_TRUE(PackageBytes() == package);
}

// A site typed with "http://", in any letter case and as often as it was typed, loses it and is
// reached over HTTPS.
TEST_F(AtualizarVersao, ASiteTypedWithHttpInAnyCaseIsReachedOverHttps) {
    ServeVersion("81.0");
    Open();
    for (const QString scheme : {"http://", "HTTP://", "Http://", "http://HTTP://", "https://http://"}) {
        Cfg("Internet", "Site Desenvolvedor", scheme + FPeer.HostAndPort());
        Check(Prompter::No);
        const QStringList shown = Shown();
        ASSERT_EQ(shown.size(), 1) << scheme.toStdString();
        EXPECT_TRUE(shown[0].startsWith(QString::fromUtf8("Sua versão (1.2.3.4) está atualizada.")))
            << scheme.toStdString() << ": " << shown[0].toStdString();
        EXPECT_EQ(StoredCfg("Internet", "Site Desenvolvedor"), FPeer.HostAndPort()) << scheme.toStdString();
    }
}

// The label tells how the last check ended: a check that fails after a finished download does not
// leave "Download concluído." standing.
TEST_F(AtualizarVersao, ALaterFailedCheckDoesNotKeepTheLastOutcome) {
    ServeVersion("100.0");
    FPeer.Serve(kPackagePath, {200, "abc"});
    TfAtualizarVersao& d = Open();
    Check(Prompter::Yes);
    ASSERT_EQ(Label(), QString::fromUtf8("Download concluído."));
    Shown();
    FPeer.Serve(kVersionPath, {404, ""});
    Click(d, "btnVerificar");
    ExpectShownOnce(Prompter::Custom, QString::fromUtf8("Não foi possível iniciar o processo de download!"));
    EXPECT_EQ(Label(), "");
    EXPECT_FALSE(d.lblProgress->isVisibleTo(&d));
    EXPECT_FALSE(d.ProgressBar->isVisibleTo(&d));
}

TEST_F(AtualizarVersao, ABrokenCancelledOrUnverifiedPackageIsNeverKeptAsGood) {
    Open();
    // Shorter than announced.
    ServeVersion("100.0");
    FPeer.Serve(kPackagePath, {200, "abc", 100000});
    for (const char* method : {"rbMetodo1", "rbMetodo2"}) {
        Check(Prompter::Yes, method);
        EXPECT_EQ(Label(), "Download incompleto!") << method;
        EXPECT_FALSE(QFile::exists(Package())) << method;
        Shown();
    }

    // Cancelled while it comes; the next download is not cancelled by it.
    FPeer.Serve(kPackagePath, {200, QByteArray(300000, 'c'), -1, false, [this] { FDialog->btnCancelar->click(); }});
    Check(Prompter::Yes, "rbMetodo2");
    EXPECT_EQ(Label(), "Download cancelado!");
    EXPECT_FALSE(QFile::exists(Package()));
    FPeer.Serve(kPackagePath, {200, "abc"});
    Check(Prompter::Yes);
    EXPECT_EQ(PackageBytes(), "abc");
    Shown();

    // Not what the site published: deleted, and said.
    ServeVersion("100.0", QString(64, '0'));
    Check(Prompter::Yes);
    EXPECT_FALSE(QFile::exists(Package()));
    ASSERT_EQ(FPrompter.messages.size(), 2u);  // the question, then the error
    EXPECT_EQ(FPrompter.messages.back().kind, Prompter::Error);
    EXPECT_EQ(Label(), QString::fromUtf8("Pacote inválido!"));

    // Nothing published to check it against: kept, the user told it was not verified, never run.
    ServeVersion("100.0", "");
    FPrompter.messages.clear();
    Click(*FDialog, "chkInstall");  // install after download
    FPrompter.answers = {Prompter::Yes};
    Click(*FDialog, "btnVerificar");
    EXPECT_EQ(PackageBytes(), "abc");
    ASSERT_EQ(FPrompter.messages.size(), 2u);
    EXPECT_EQ(FPrompter.messages[1].kind, Prompter::Warning);
    EXPECT_TRUE(FPrompter.messages[1].text.contains("SHA-256"));
}

// A verified package with "Instalar após baixar" offers the install; No leaves the package only.
TEST_F(AtualizarVersao, AVerifiedPackageOffersTheInstall) {
    ServeVersion("100.0");
    FPeer.Serve(kPackagePath, {200, "abc"});
    TfAtualizarVersao& d = Open();
    EXPECT_TRUE(d.chkInstall->isChecked());
    FPrompter.answers = {Prompter::Yes, Prompter::No};
    Click(d, "btnVerificar");
    ASSERT_EQ(FPrompter.messages.size(), 2u);
    EXPECT_EQ(FPrompter.messages[1].text,
              QString::fromUtf8("Deseja instalar agora a nova versão?\n(A aplicação será fechada automaticamente)."));
    EXPECT_EQ(FPrompter.messages[1].defaultButton, Prompter::Yes);
    EXPECT_EQ(PackageBytes(), "abc");
}

TEST_F(AtualizarVersao, TheMethodIsKeptInThePreferences) {
    {
        TfAtualizarVersao& d = Open();
        EXPECT_TRUE(d.rbMetodo1->isChecked());
        d.rbMetodo2->setChecked(true);
        Click(d, "btnSair");
        EXPECT_EQ(StoredCfg("Operacional", "VersionMethod"), "2");
    }
    Cfg("Operacional", "VersionMethod", "4");
    TfAtualizarVersao& d = Open();
    EXPECT_FALSE(d.rbMetodo1->isChecked() || d.rbMetodo2->isChecked() || d.rbMetodo3->isChecked());
    ServeVersion("100.0");
    Click(d, "btnVerificar");
    EXPECT_TRUE(FPeer.Requests().isEmpty());
    EXPECT_TRUE(Shown().isEmpty());
    Click(d, "btnSair");
    EXPECT_EQ(StoredCfg("Operacional", "VersionMethod"), "4");
}

TEST_F(AtualizarVersao, TheInstructionsFollowTheInstallBox) {
    TfAtualizarVersao& d = Open();
    EXPECT_TRUE(d.RichEdit->toPlainText().contains("descompactado"));
    Click(d, "chkInstall");
    EXPECT_TRUE(d.RichEdit->toPlainText().contains("4) Execute o programa instalador Setup-Quarvel."));
}

// While the version file or the package is asked for, "Verificar" is disabled and the label says a
// download is under way; "Cancelar" stops either at once and keeps the dialog, "Sair" stops it and
// closes the dialog. A stopped run offers nothing more (no download, no install) and leaves no file.
TEST_F(AtualizarVersao, CancelarAndSairStopTheRunAtAnyStage) {
    const struct {
        const char* what;
        QString path;  // asked for when the button is clicked
        const char* stop;
        bool closes;
    } cases[] = {
        {"Cancelar while the version file is asked for", kVersionPath, "btnCancelar", false},
        {"Sair while the version file is asked for", kVersionPath, "btnSair", true},
        {"Cancelar while the package comes", kPackagePath, "btnCancelar", false},
        {"Sair while the package comes", kPackagePath, "btnSair", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TfAtualizarVersao& d = Open();
        bool verificar = true;
        QString label;
        const auto stopThere = [&, stop = QString(c.stop)] {
            verificar = d.btnVerificar->isEnabled();
            label = d.lblProgress->isVisible() ? d.lblProgress->text() : QString();
            QPushButton* button = d.findChild<QPushButton*>(stop);
            ASSERT_TRUE(button->isEnabled());
            QTest::mouseClick(button, Qt::LeftButton);
        };
        ServeVersion("100.0");
        if (c.path == kVersionPath) FPeer.Serve(kVersionPath, {200, "[x]\r\n", -1, false, stopThere});
        FPeer.Serve(kPackagePath, {200, QByteArray(300000, 'p'), -1, false, stopThere});
        FPrompter.answers = {Prompter::Yes, Prompter::Yes};  // download, install
        QFile::remove(Package());
        Click(d, "btnVerificar");
        EXPECT_FALSE(verificar);
        EXPECT_EQ(label, "Download em andamento. Aguarde...");
        EXPECT_EQ(Shown().size(), c.path == kPackagePath ? 1 : 0);  // the download's question only
        EXPECT_FALSE(QFile::exists(Package()));
        EXPECT_FALSE(QFile::exists(FDm.folderWork + "ProductVersion.txt"));
        EXPECT_EQ(d.isVisible(), !c.closes);
        if (!c.closes) {
            EXPECT_EQ(Label(), "Download cancelado!");
            EXPECT_TRUE(d.btnVerificar->isEnabled());
        }
    }
}
