// tests/main/registration/RegistrationLoginValuesTest.cpp — "Registrar Banco" tests the connection
// with user names and passwords holding every kind of printable character and keeps them in
// "Config.xml" as typed, against a server of the test program's own; values the server cannot take
// are refused before anything is sent (the server, which a user name over 31 bytes stops, still
// listens); a wrong login says so in Portuguese above the server's text.
#include <QApplication>
#include <QClipboard>
#include <QTest>

#include "FailureCauses.h"
#include "FbFixture.h"
#include "FirebirdInstall.h"
#include "LoginValueCases.h"
#include "RegistrationFixture.h"
#include "uRegistraBanco.h"

namespace {

const QString kNoConnection = QString::fromUtf8("Não foi possível estabelecer conexão!");

}  // namespace

class RegistrationLoginValues : public RegistrationFormTest<TfRegistraBanco> {
protected:
    void SetUp() override {
        RegistrationFormTest::SetUp();
        if (HasFailure()) return;
        ASSERT_TRUE(FFiles.isValid());
        fbtest::OpenToTheServer(FFiles.path());
        ASSERT_EQ(FServer.Error(), "");
        CreateLoginUsers(FServer);
        FDatabase = FFiles.filePath("todos.fdb");
        fbtest::CreateDatabaseFile(FServer.Host() + ":" + FDatabase);
        TxmlRegServidor server;
        server.AliasServidor = "Privado";
        server.Servidor = "127.0.0.1";
        server.Protocolo = "TCP";
        server.Porta = QString::number(FServer.Port());
        server.DirFB = GetInstanceFolder();
        server.DefLibrary = GetClientLibPath(server.DirFB);
        server.Usuario = "SYSDBA";
        server.Senha = uConfigXML::StoredPassword(fbtest::kServerPassword);
        ASSERT_TRUE(uConfigXML::WriteServer(Root(), server));
    }

    // A new registration of the database on the private server, as a user fills it in; the user name
    // and the password pasted, as a user may paste what cannot be typed.
    void Fill(const QString& alias, const QString& user, const QString& password) {
        Click(form, "btnNovo");
        Choose(form, "cbAliasServidor", "Privado");
        Type(form, "edBanco", FDatabase);
        Type(form, "edAlias", alias);
        for (const auto& [edit, text] : {std::pair{"edUsuario", user}, std::pair{"edSenha", password}}) {
            auto* field = Find<QLineEdit>(form, edit);
            field->setFocus();
            field->selectAll();
            QApplication::clipboard()->setText(text);
            QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
            ASSERT_EQ(field->text(), text) << edit;
        }
    }

    PrivateServer& FServer = PrivateServer::Instance();
    QTemporaryDir FFiles;  // the private server's database
    QString FDatabase;
};

TEST_F(RegistrationLoginValues, EveryPrintableCharacterConnectsAndIsKept) {
    Show(form);
    for (int i = 0; i < LoginUsers().size(); ++i) {
        const TLoginUser& user = LoginUsers()[i];
        SCOPED_TRACE(user.what);
        const QString alias = QString("usuario%1").arg(i);
        Fill(alias, user.typed, user.password);
        Click(form, "btnTestar");
        EXPECT_EQ(Shown(), QStringList{"Conexão estabelecida!"});
        Click(form, "btnSalvar");
        EXPECT_EQ(Shown(), QStringList{kConfirma});
        const TxmlRegBanco stored = uConfigXML::ReadDatabase(Root(), alias);
        EXPECT_EQ(stored.Usuario, user.typed);
        EXPECT_EQ(stored.Senha, user.password);
    }
    EXPECT_TRUE(FServer.Listening());
}

TEST_F(RegistrationLoginValues, WhatTheServerCannotTakeIsRefusedFirstAndAWrongLoginSaysSo) {
    Show(form);
    for (const TLoginRefusal& refusal : LoginRefusals()) {
        SCOPED_TRACE(refusal.what);
        Fill("recusado", refusal.user, refusal.password);
        Click(form, "btnTestar");
        ExpectShownOnce(Prompter::Error, kNoConnection + "\n\n" + refusal.says);
        Click(form, "btnCancelar");
    }
    const TLoginUser& user = LoginUsers().first();
    Fill("errado", user.typed, user.password + "x");
    Click(form, "btnTestar");
    ExpectShownOnce(Prompter::Error, kNoConnection + "\n" + FailureCauses::Sentence(TFailureCause::WrongLogin) +
                                         "\n\nYour user name and password are not defined");
    EXPECT_TRUE(FServer.Listening());
}
