// The document centre: the work folder's list and its filter, the accounts kept in emails.ini, and
// a send through a loopback mail server with its progress texts.
#include <gtest/gtest.h>

#include <QApplication>
#include <QButtonGroup>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>
#include <QWindow>
#include <functional>

#include "FormFixture.h"
#include "HttpDownload.h"
#include "HttpsPeer.h"
#include "IniFile.h"
#include "SmtpPeer.h"
#include "SmtpSend.h"
#include "uCentralDocumentos2.h"
#include "udmPxo.h"

namespace {

class CentralDocumentos : public FormFixture {
protected:
    void SetUp() override {
        FormFixture::SetUp();
        QDir().mkpath(FDm.folderWork);
    }
    void WorkFile(const QString& name, const QByteArray& bytes = "conteúdo") {
        QFile file(FDm.folderWork + name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    QString Ini() const { return FDm.folderRootDirectory + "emails.ini"; }
    TfCentralDocumentos2& Open() {
        FForm = std::make_unique<TfCentralDocumentos2>(FDm);
        Show(*FForm);
        return *FForm;
    }
    QStringList Names(const QListWidget& list) {
        QStringList names;
        for (int i = 0; i < list.count(); ++i) names << list.item(i)->text();
        names.sort(Qt::CaseInsensitive);
        return names;
    }
    void AddAccount(TfCentralDocumentos2& f, const QString& alias, const QString& port = "25") {
        Choose(f, "PageControl", "tsEmails");
        Type(f, "edServidorSMTP", "127.0.0.1");
        Type(f, "edEmail", alias + "@exemplo.com.br");
        Type(f, "edPorta", port);
        Type(f, "edAlias", alias);
        Click(f, "btnIncluirEmail");
    }
    // An account on the loopback peer that logs in to nothing and speaks plain text, saved.
    void AddPlainAccount(TfCentralDocumentos2& f, int port) {
        AddAccount(f, "conta", QString::number(port));
        f.ListEmails->topLevelItem(0)->setSelected(true);
        Click(f, "btnEditar");
        f.rbAutenticacaoNao->setChecked(true);
        f.rgTLS->button(0)->setChecked(true);  // NoTLS
        Click(f, "btnIncluirEmail");
        Click(f, "btnSalvar");
        Shown();
    }
    std::unique_ptr<TfCentralDocumentos2> FForm;
};

}  // namespace

TEST_F(CentralDocumentos, TheFilterListsOneKindInEitherCaseAndRefreshListsAll) {
    for (const char* name : {"x.pdf", "Y.PDF", "z.txt"}) WorkFile(name);
    auto& f = Open();
    EXPECT_EQ(Names(*f.ListDocsFiltrados), QStringList({"x.pdf", "Y.PDF", "z.txt"}));
    Choose(f, "cbFiltros", "PDF");
    EXPECT_EQ(Names(*f.ListDocsFiltrados), QStringList({"x.pdf", "Y.PDF"}));
    Click(f, "btnAtualizar");
    EXPECT_EQ(Names(*f.ListDocsFiltrados), QStringList({"x.pdf", "Y.PDF", "z.txt"}));
    EXPECT_EQ(f.cbFiltros->currentText(), "PDF");

    f.ListDocsFiltrados->selectAll();
    Click(f, "btnMoveSelecionado");
    Click(f, "btnMoveSelecionado");  // a name already there is not added twice
    EXPECT_EQ(Names(*f.ListDocsSelecionados), QStringList({"x.pdf", "Y.PDF", "z.txt"}));
}

// The message's subject, recipient and copy reach the right edge of the sender's row below them,
// from the column its alias starts; the account's fields keep clear of the boxes beside them.
TEST_F(CentralDocumentos, TheFieldsOfEachPageKeepTheirPlaces) {
    auto& f = Open();
    Choose(f, "PageControl", "tsMensagem");
    for (QLineEdit* field : {f.edAssunto, f.edEmailDestino, f.edCopiaPara}) {
        EXPECT_EQ(field->geometry().left(), f.cbAliases->geometry().left()) << field->objectName().toStdString();
        EXPECT_EQ(field->geometry().right(), f.edEmailOrigem->geometry().right()) << field->objectName().toStdString();
    }
    Choose(f, "PageControl", "tsEmails");
    const auto* autenticacao = f.findChild<QGroupBox*>("rgAutenticacao");
    const auto* tls = f.findChild<QGroupBox*>("rgTLS");
    ASSERT_TRUE(autenticacao && tls);
    for (QLineEdit* field : {f.edServidorSMTP, f.edEmail, f.edPorta, f.edAlias}) {
        EXPECT_LT(field->geometry().right(), autenticacao->geometry().left()) << field->objectName().toStdString();
        EXPECT_LT(field->geometry().right(), tls->geometry().left()) << field->objectName().toStdString();
    }
}

TEST_F(CentralDocumentos, ARightClickOffersTheSelectionToTheTrash) {
    for (const char* name : {"x.pdf", "y.txt"}) WorkFile(name);
    auto& f = Open();
    const auto rightClickOn = [&](const QString& name) {
        QListWidgetItem* item = f.ListDocsFiltrados->findItems(name, Qt::MatchExactly).value(0);
        ASSERT_TRUE(item);
        f.ListDocsFiltrados->clearSelection();
        item->setSelected(true);
        QTest::mouseClick(f.ListDocsFiltrados->viewport(), Qt::RightButton, {},
                          f.ListDocsFiltrados->visualItemRect(item).center());
    };
    FPrompter.answers = {Prompter::No};
    rightClickOn("x.pdf");
    ExpectShownOnce(Prompter::Confirmation, "para a lixeira?");
    EXPECT_TRUE(QFile::exists(FDm.folderWork + "x.pdf"));
    EXPECT_EQ(Names(*f.ListDocsFiltrados), QStringList({"x.pdf", "y.txt"}));
    EXPECT_EQ(f.btnSelecionar->toolTip(), "Desmarcar todos");

    FPrompter.answers = {Prompter::Yes};
    rightClickOn("x.pdf");
    const QStringList shown = Shown();
    // Where the file system has no trash the file stays, and the user is told so.
    const bool trashed = !QFile::exists(FDm.folderWork + "x.pdf");
    EXPECT_EQ(shown.size(), trashed ? 1 : 2) << shown.join('|').toStdString();
    EXPECT_EQ(Names(*f.ListDocsFiltrados), trashed ? QStringList({"y.txt"}) : QStringList({"x.pdf", "y.txt"}));
    EXPECT_TRUE(QFile::exists(FDm.folderWork + "y.txt"));
}

TEST_F(CentralDocumentos, AccountsAreSavedWithoutPasswordsAndARemovedOneStaysUnlisted) {
    auto& f = Open();
    AddAccount(f, "a");
    AddAccount(f, "b", "587");
    AddAccount(f, "A");  // differs only in letter case
    ExpectShownOnce(Prompter::Warning, QString::fromUtf8("Já existe esse alias na lista!"));
    Click(f, "btnSalvar");
    ExpectShownOnce(Prompter::Information, QString::fromUtf8("Configurações salvas!"));
    {
        const TIniFile ini(Ini());
        EXPECT_EQ(ini.ReadSectionValues("Emails"), QStringList({"0=a", "1=b"}));
        EXPECT_EQ(ini.ReadSectionValues("b"), QStringList({"SMTP=127.0.0.1", "Conta=b@exemplo.com.br", "Porta=587",
                                                           "Autenticacao=S", "TLS=ExplicitTLS"}));
    }
    EXPECT_EQ(f.cbAliases->count(), 2);
    EXPECT_EQ(f.edEmailOrigem->text(), "a@exemplo.com.br");

    f.ListEmails->topLevelItem(1)->setSelected(true);
    Click(f, "btnEditar");  // b leaves the list for the edits
    EXPECT_EQ(f.edAlias->text(), "b");
    Click(f, "btnLimparConfiguracoes");
    Click(f, "btnSalvar");
    ExpectShownOnce(Prompter::Information, QString::fromUtf8("Configurações salvas!"));
    const TIniFile ini(Ini());
    EXPECT_EQ(ini.ReadSectionValues("Emails"), QStringList({"0=a"}));
    EXPECT_TRUE(ini.SectionExists("b"));
    EXPECT_EQ(f.cbAliases->count(), 1);
    QFile written(Ini());
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_FALSE(written.readAll().contains("Senha"));
}

// An account enters the list only when "emails.ini" can keep it as typed: its alias names a section
// (no "]", no blanks around it), its port is one; the refusal names the value and the focus goes to it.
TEST_F(CentralDocumentos, AnAccountTheFileCouldNotKeepIsRefused) {
    auto& f = Open();
    Shown();
    const struct {
        QString alias, port;
        const char* field;
        QString says;
    } cases[] = {
        {"con]ta", "25", "edAlias", QString::fromUtf8("O alias \"con]ta\" não pode ser gravado em \"emails.ini\"")},
        {" conta", "25", "edAlias", QString::fromUtf8("O alias \" conta\" não pode ser gravado")},
        {"conta", "70000", "edPorta", QString::fromUtf8("A porta \"70000\" não é válida")},
        {"conta", "0", "edPorta", QString::fromUtf8("A porta \"0\" não é válida")},
        {"conta", "25a", "edPorta", QString::fromUtf8("A porta \"25a\" não é válida")},
    };
    for (const auto& c : cases) {
        AddAccount(f, c.alias, c.port);
        ExpectShownOnce(Prompter::Warning, c.says);
        EXPECT_EQ(QApplication::focusWidget(), Find<QWidget>(f, c.field)) << c.says.toStdString();
        EXPECT_EQ(f.ListEmails->topLevelItemCount(), 0) << c.says.toStdString();
    }
    EXPECT_FALSE(QFile::exists(Ini()));
}

TEST_F(CentralDocumentos, AFailedSaveIsNotReportedAsSaved) {
    QDir().mkpath(Ini());  // a folder where the file should be: it can be neither read nor written
    auto& f = Open();
    Shown();
    AddAccount(f, "a");
    Click(f, "btnSalvar");
    const QStringList shown = Shown();
    ASSERT_EQ(shown.size(), 1) << shown.join('|').toStdString();
    EXPECT_FALSE(shown.front().contains(QString::fromUtf8("salvas"))) << shown.front().toStdString();
}

TEST_F(CentralDocumentos, AnAccountWithoutItsOptionalKeysAsksForLoginAndExplicitTls) {
    TIniFile ini(Ini());
    ini.WriteString("Emails", "0", "conta");
    ini.WriteStrings("conta", {{"SMTP", "smtp.exemplo.com.br"}, {"Conta", "eu@exemplo.com.br"}, {"Porta", "587"}});
    auto& f = Open();
    ASSERT_EQ(f.ListEmails->topLevelItemCount(), 1);
    EXPECT_EQ(f.ListEmails->topLevelItem(0)->text(4), "S");
    EXPECT_EQ(f.ListEmails->topLevelItem(0)->text(5), "ExplicitTLS");
}

TEST_F(CentralDocumentos, SendingChecksItsFieldsInOrder) {
    auto& f = Open();
    const struct {
        const char* recipient;
        const char* password;
        const char* message;
        const char* focused;
    } cases[] = {
        {"", "x", "E-mail do destinatário não indicado!", "edEmailDestino"},
        {"d@exemplo.com.br", "", "Digite a senha!", "edSenha"},
        {"d@exemplo.com.br", "x", "Conta de email não identificada!", "cbAliases"},  // no emails.ini
    };
    for (const auto& c : cases) {
        Choose(f, "PageControl", "tsMensagem");
        Type(f, "edEmailDestino", c.recipient);
        Type(f, "edSenha", c.password);
        Click(f, "btnEnviarEmail");
        ExpectShownOnce(Prompter::Warning, QString::fromUtf8(c.message));
        EXPECT_EQ(QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : "", c.focused) << c.message;
    }
}

TEST_F(CentralDocumentos, SendsTheChosenFilesAndShowsARefusalInTheProgressPanel) {
    WorkFile("a.pdf", "PDF-A");
    WorkFile("b.txt", "texto B");
    WorkFile(QString::fromUtf8("relatório ação.txt"), "texto C");
    TSmtpPeer peer({.offerStartTls = false, .refused = {"recusado@exemplo.com.br"}});
    auto& f = Open();
    AddPlainAccount(f, peer.Port());

    Choose(f, "PageControl", "tsDocumentos");
    Click(f, "btnMoveTodos");
    Choose(f, "PageControl", "tsMensagem");
    Type(f, "edAssunto", "");
    Type(f, "edEmailDestino", "destino@exemplo.com.br");
    Type(f, "edSenha", "segredo");
    Click(f, "btnEnviarEmail");
    EXPECT_EQ(f.pnlLogMensagem->text(), "Mensagem enviada!");
    EXPECT_TRUE(Shown().isEmpty());
    ASSERT_EQ(peer.Messages().size(), 1);
    const TSmtpPeer::TSession& s = peer.Messages().front();
    EXPECT_EQ(s.mailFrom, "conta@exemplo.com.br");
    EXPECT_EQ(s.recipients, QStringList({"destino@exemplo.com.br"}));
    EXPECT_TRUE(s.data.contains("Subject: Quarvel - Remessa de Documentos\r\n")) << s.data.toStdString();
    EXPECT_TRUE(s.data.contains("filename=\"a.pdf\"") && s.data.contains("filename=\"b.txt\""));
    EXPECT_TRUE(s.data.contains("filename*=UTF-8''relat%C3%B3rio%20a%C3%A7%C3%A3o.txt")) << s.data.toStdString();
    EXPECT_TRUE(s.data.contains(QByteArray("PDF-A").toBase64()));

    Type(f, "edEmailDestino", "recusado@exemplo.com.br");
    Click(f, "btnEnviarEmail");
    EXPECT_TRUE(f.pnlLogMensagem->text().startsWith("ERRO: ")) << f.pnlLogMensagem->text().toStdString();
    EXPECT_TRUE(f.pnlLogMensagem->text().contains("550 5.1.1 mailbox unavailable"))  // the server's own words
        << f.pnlLogMensagem->text().toStdString();
    EXPECT_TRUE(Shown().isEmpty());
    EXPECT_EQ(peer.Messages().size(), 1);

    // The refused e-mail was not sent: closing asks, and "Não" keeps it. The one sent before, written
    // again, closes without a word.
    FPrompter.answers = {Prompter::No};
    f.close();
    EXPECT_EQ(Shown(), QStringList{QString::fromUtf8("Descartar o e-mail não enviado?")});
    EXPECT_TRUE(f.isVisible());
    Type(f, "edEmailDestino", "destino@exemplo.com.br");
    f.close();
    EXPECT_TRUE(Shown().isEmpty());
    EXPECT_FALSE(f.isVisible());
}

// A new account logs in with "STARTTLS when offered": a server that offers no STARTTLS never sees
// the password, and the panel says why; one that offers it gets the password under TLS.
TEST_F(CentralDocumentos, ANewAccountsPasswordNeverGoesOutInClear) {
    const ScopedCertificateAuthority trusted(THttpsPeer::AuthorityFile());
    const struct {
        bool offerStartTls;
        bool sent;
    } cases[] = {{false, false}, {true, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.offerStartTls ? "offered" : "not offered");
        QFile::remove(Ini());
        TSmtpPeer peer({.offerStartTls = c.offerStartTls, .authMechanisms = "PLAIN"});
        auto& f = Open();
        AddAccount(f, "conta", QString::number(peer.Port()));  // "Sim" and "ExplicitTLS", as a new account has
        Click(f, "btnSalvar");
        Shown();
        Choose(f, "PageControl", "tsMensagem");
        Type(f, "edEmailDestino", "destino@exemplo.com.br");
        Type(f, "edSenha", "segredo");
        Click(f, "btnEnviarEmail");
        EXPECT_TRUE(Shown().isEmpty());
        if (c.sent) {
            EXPECT_EQ(f.pnlLogMensagem->text(), "Mensagem enviada!");
            ASSERT_EQ(peer.Messages().size(), 1);
            EXPECT_TRUE(peer.Messages().front().encrypted);
            EXPECT_EQ(peer.Messages().front().password, "segredo");
        } else {
            EXPECT_TRUE(f.pnlLogMensagem->text().startsWith("ERRO: ") && f.pnlLogMensagem->text().contains("STARTTLS"))
                << f.pnlLogMensagem->text().toStdString();
            EXPECT_EQ(peer.Logins(), 0);
            EXPECT_TRUE(peer.Messages().isEmpty());
        }
    }
}

// One click sends one message, however long the server takes over it: a second click while it
// does meets a disabled button; the progress panel told the send was under way. A message whose
// end the server never answers may have been delivered: the panel says so, not as an error to send
// again after; one outcome shows per send.
TEST_F(CentralDocumentos, ASendRunsOnceAndAnUnknownOutcomeIsNoError) {
    const ScopedSmtpReplyLimits limits({.commandMs = 2000, .dataEndMs = 1000});
    const struct {
        const char* what;
        int replyDelayMs;
        bool close;
        const char* outcome;  // the panel's text, "" for the unknown outcome
    } cases[] = {
        {"the server takes its time", 600, false, "Mensagem enviada!"},
        {"the server drops the connection at the message's end", 0, true, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QFile::remove(Ini());
        TfCentralDocumentos2* form = nullptr;
        bool secondClickEnabled = true;
        QString progress;
        TSmtpPeer peer({.offerStartTls = false,
                        .dataEndReplyDelayMs = c.replyDelayMs,
                        .closeAtDataEnd = c.close,
                        .atDataEnd = [&] {
                            secondClickEnabled = form->btnEnviarEmail->isEnabled();
                            progress = form->pnlLogMensagem->text();
                            QTest::mouseClick(form->btnEnviarEmail, Qt::LeftButton);
                        }});
        auto& f = Open();
        form = &f;
        AddPlainAccount(f, peer.Port());
        Choose(f, "PageControl", "tsMensagem");
        Type(f, "edEmailDestino", "destino@exemplo.com.br");
        Type(f, "edSenha", "segredo");
        Click(f, "btnEnviarEmail");
        EXPECT_FALSE(secondClickEnabled);
        EXPECT_EQ(progress, "Iniciando o envio da mensagem...");
        EXPECT_EQ(peer.Messages().size(), 1);
        const QString panel = f.pnlLogMensagem->text();
        if (*c.outcome) {
            EXPECT_EQ(panel, QString::fromUtf8(c.outcome));
        } else {
            EXPECT_TRUE(panel.contains(QString::fromUtf8("pode ter sido entregue"))) << panel.toStdString();
            EXPECT_FALSE(panel.contains("ERRO")) << panel.toStdString();
        }
        EXPECT_TRUE(Shown().isEmpty());
        EXPECT_TRUE(f.btnEnviarEmail->isEnabled());
    }
}

// An e-mail written and not sent, an account typed and not listed, and accounts listed and not saved
// are the user's work: Esc and the window's close ask first, naming what would go; "Não" keeps the
// form with everything as typed, "Sim" closes it. Untouched, it closes without a word.
TEST_F(CentralDocumentos, AnUnsentEmailAndUnsavedAccountsAreAskedAboutBeforeTheFormCloses) {
    const QString email = QString::fromUtf8("o e-mail não enviado");
    const QString accounts = QString::fromUtf8("as contas de e-mail não salvas");
    const struct {
        const char* name;
        std::function<void(TfCentralDocumentos2&)> work;
        QString lost;
    } cases[] = {
        {"nothing", [](TfCentralDocumentos2&) {}, ""},
        {"an e-mail",
         [this](TfCentralDocumentos2& f) {
             Choose(f, "PageControl", "tsMensagem");
             Type(f, "edEmailDestino", "cliente@exemplo.com.br");
             f.RichMensagem->setFocus();
             QTest::keyClicks(f.RichMensagem, "Segue o documento.");
         },
         email},
        {"an account typed",
         [this](TfCentralDocumentos2& f) {
             Choose(f, "PageControl", "tsEmails");
             Type(f, "edServidorSMTP", "smtp.exemplo.com.br");
         },
         accounts},
        {"an account listed", [this](TfCentralDocumentos2& f) { AddAccount(f, "nova"); }, accounts},
        {"both",
         [this](TfCentralDocumentos2& f) {
             AddAccount(f, "nova");
             Choose(f, "PageControl", "tsMensagem");
             Type(f, "edCopiaPara", "copia@exemplo.com.br");
         },
         email + " e " + accounts},
    };
    const struct {
        const char* name;
        std::function<void(TfCentralDocumentos2&)> take;
    } ways[] = {
        {"Esc",
         [](TfCentralDocumentos2& f) {
             QWidget* focused = QApplication::focusWidget();
             QTest::keyClick(focused ? focused : &f, Qt::Key_Escape);
         }},
        {"the close box",
         [](TfCentralDocumentos2& f) {
             QCloseEvent close;
             QApplication::sendEvent(f.windowHandle(), &close);
         }},
    };
    for (const auto& c : cases) {
        for (const auto& way : ways) {
            for (const bool keep : {true, false}) {
                SCOPED_TRACE(std::string(c.name) + ", " + way.name + (keep ? ", kept" : ", given up"));
                auto& f = Open();
                c.work(f);
                Shown();
                const QString recipient = f.edEmailDestino->text();
                const int listed = f.ListEmails->topLevelItemCount();
                FPrompter.answers = {keep ? Prompter::No : Prompter::Yes};
                way.take(f);
                QApplication::processEvents();
                EXPECT_EQ(Shown(), c.lost.isEmpty() ? QStringList() : QStringList{"Descartar " + c.lost + "?"});
                FPrompter.answers.clear();
                EXPECT_EQ(f.isVisible(), keep && !c.lost.isEmpty());
                EXPECT_EQ(f.edEmailDestino->text(), recipient);
                EXPECT_EQ(f.ListEmails->topLevelItemCount(), listed);
                EXPECT_FALSE(QFile::exists(Ini()));  // nothing was saved
            }
        }
    }
}
