// tests/main/registration/RegistraServidorTest.cpp
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include "FirebirdInstall.h"
#include "QtPrinters.h"
#include "RegistrationFixture.h"
#include "bsEditButton.h"
#include "uRegistraServidor.h"

namespace {

class RegistraServidorTest : public RegistrationFormTest<TfRegistraServidor> {
protected:
    // "Novo", where the dialog offers it: with no server registered it is on a new server already.
    void EnterNew(TfRegistraServidor& dialog) {
        if (Find<QPushButton>(dialog, "btnNovo")->isEnabled()) Click(dialog, "btnNovo");
        ASSERT_TRUE(Find<QLineEdit>(dialog, "edAliasServidor")->isEnabled());
    }
    // The dialog shown, in the new mode with a complete server typed in: alias, host, password.
    void NewServer(const QString& alias) {
        EnterNew(form);
        Type(form, "edAliasServidor", alias);
        Type(form, "edServidor", "localhost");
        Type(form, "edSenha", fbtest::kServerPassword);
    }
    void ClickItem(const QString& alias) {
        const QList<QListWidgetItem*> items = List()->findItems(alias, Qt::MatchExactly);
        ASSERT_EQ(items.size(), 1) << alias.toStdString();
        QTest::mouseClick(List()->viewport(), Qt::LeftButton, {}, List()->visualItemRect(items.first()).center());
    }
};

}  // namespace

TEST_F(RegistraServidorTest, SavingANewServerWritesItsRecord) {
    RegisterServer("zeta", "zeta-host");
    Show(form);
    NewServer("srv1");
    Type(form, "edSenha", "s3<n>&'a");
    Click(form, "btnSalvar");

    EXPECT_EQ(Shown(), QStringList{kConfirma});
    EXPECT_EQ(ChildNames(Root(), "servers", "srv1"),
              QStringList({"servidor", "protocolo", "porta", "dirfb", "usuario", "senha", "deflibrary", "defdatabase",
                           "opclibrary", "opcdatabase"}));
    const TxmlRegServidor s = uConfigXML::ReadServer(Root(), "srv1");
    EXPECT_EQ(s.Servidor, "localhost");
    EXPECT_EQ(s.Protocolo, "TCP");
    EXPECT_EQ(s.Porta, "3050");
    EXPECT_EQ(s.DirFB, GetInstanceFolder());
    EXPECT_EQ(s.Usuario, "SYSDBA");
    EXPECT_EQ(s.Senha, "s3<n>&'a");
    EXPECT_NE(StoredText(Root(), "servers", "srv1", "senha"), "s3<n>&'a");
    EXPECT_EQ(s.DefLibrary, GetClientLibPath(GetInstanceFolder()));
    EXPECT_FALSE(s.DefLibrary.isEmpty());

    // Back to browsing, on the saved server.
    EXPECT_EQ(Items(), QStringList({"srv1", "zeta"}));
    EXPECT_EQ(List()->currentItem()->text(), "srv1");
    EXPECT_FALSE(Find<QLineEdit>(form, "edAliasServidor")->isEnabled());
    EXPECT_TRUE(Find<QPushButton>(form, "btnNovo")->isEnabled());
    EXPECT_TRUE(Find<QPushButton>(form, "btnExcluir")->isEnabled());
}

// Empty fields take the defaults; with "Local" an empty host stays empty: the engine of this
// machine, no server.
TEST_F(RegistraServidorTest, EmptyFieldsTakeTheirDefaults) {
    struct Case {
        QString alias, protocol, host, savedHost;
    };
    const Case cases[] = {
        {"tcp", "TCP", "", "localhost"},
        {"local", "Local", "", ""},
        {"local_host", "Local", "srv", "srv"},
        {"none", "", "", "localhost"},
    };
    Show(form);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.alias.toStdString());
        NewServer(c.alias);
        Type(form, "edServidor", c.host);
        Type(form, "edProtocolo", c.protocol);
        Type(form, "edPorta", "");
        Type(form, "edDirFB", "");
        Click(form, "btnSalvar");
        EXPECT_EQ(Shown(), QStringList{kConfirma});
        const TxmlRegServidor s = uConfigXML::ReadServer(Root(), c.alias);
        EXPECT_EQ(s.Servidor, c.savedHost);
        EXPECT_EQ(s.Protocolo, c.protocol.isEmpty() ? "TCP" : c.protocol);
        EXPECT_EQ(s.Porta, "3050");
        EXPECT_EQ(s.DirFB, GetInstanceFolder());
        EXPECT_EQ(s.DefLibrary, GetClientLibPath(GetInstanceFolder()));
    }
}

TEST_F(RegistraServidorTest, OverwritingAServerHandsItsCredentialsToItsDatabases) {
    RegisterServer("srv1", "localhost");
    RegisterServer("srv2", "outro");
    RegisterDatabase("d1", "srv1", "/dados/d1.fdb", "/bk/d1.fbk|1024");
    RegisterDatabase("d2", "srv1", "/dados/d2.fdb");
    RegisterDatabase("d3", "srv2", "/dados/d3.fdb");
    Show(form);
    ASSERT_EQ(List()->currentItem()->text(), "srv1");
    Type(form, "edUsuario", "ADMIN");
    Type(form, "edSenha", "nova");

    const QByteArray before = ConfigBytes();
    FPrompter.answers = {Prompter::Yes, Prompter::No};
    Click(form, "btnSalvar");
    EXPECT_EQ(Shown(), QStringList({kConfirma, kSobrepor}));
    EXPECT_EQ(ConfigBytes(), before);

    Click(form, "btnSalvar");
    EXPECT_EQ(Shown(), QStringList({kConfirma, kSobrepor}));
    for (const char* alias : {"d1", "d2"}) {
        const TxmlRegBanco d = uConfigXML::ReadDatabase(Root(), alias);
        EXPECT_EQ(d.Usuario, "ADMIN") << alias;
        EXPECT_EQ(d.Senha, "nova") << alias;
        EXPECT_EQ(d.AliasServidor, "srv1") << alias;
    }
    EXPECT_EQ(uConfigXML::ReadDatabase(Root(), "d1").Backup, "/bk/d1.fbk|1024");
    EXPECT_EQ(uConfigXML::ReadDatabase(Root(), "d1").Banco, "/dados/d1.fdb");
    EXPECT_EQ(uConfigXML::ReadDatabase(Root(), "d3").Senha, fbtest::kServerPassword);
    EXPECT_EQ(uConfigXML::ReadServer(Root(), "srv1").Usuario, "ADMIN");
    EXPECT_EQ(uConfigXML::ReadServer(Root(), "srv1").Senha, "nova");
}

// Each refusal says why, puts the focus on the field to mend, and writes nothing.
TEST_F(RegistraServidorTest, SavingRefusesWhatCannotBeSaved) {
    QTemporaryDir emptyFolder;
    const RefusalCase cases[] = {
        {"blank alias", "edAliasServidor", "", "O campo \"Alias\" deve conter valor!", "edAliasServidor"},
        {"blank user", "edUsuario", "", "O campo \"Usuário\" deve conter valor!", "edUsuario"},
        {"blank password", "edSenha", "", "O campo \"Senha\" deve conter valor!", "edSenha"},
        {"alias of digits", "edAliasServidor", "2024", uConfigXML::InvalidAliasMessage("2024"), "edAliasServidor"},
        {"alias with a folder", "edAliasServidor", "a/b", uConfigXML::InvalidAliasMessage("a/b"), "edAliasServidor"},
        {"alias with a blank", "edAliasServidor", "meu servidor", uConfigXML::InvalidAliasMessage("meu servidor"),
         "edAliasServidor"},
        {"alias longer than the file's reader takes", "edAliasServidor", QString(uConfigXML::kMaxAliasLength + 1, 'a'),
         QString("O alias tem 4097 caracteres: \"Config.xml\" aceita até 4096."), "edAliasServidor"},
        {"port beyond 65535", "edPorta", "65536", uConfigXML::InvalidPortMessage("65536"), "edPorta"},
        {"port in words", "edPorta", "porta", uConfigXML::InvalidPortMessage("porta"), "edPorta"},
        {"folder without a client library", "edDirFB", emptyFolder.path(),
         "Não existe conexão padrão/opcional disponível para salvar!", "edAliasServidor"},
        {"missing optional library", "edOpcLibrary", "/nao/existe/libfbclient.so",
         "Biblioteca de conexão opcional inexistente!", "edOpcLibrary"},
        {"missing optional database", "edOpcDatabase", "/nao/existe.fdb",
         "Banco de teste de conexão opcional inexistente!", "edOpcDatabase"},
    };
    const QByteArray before = ConfigBytes();
    for (const RefusalCase& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        TfRegistraServidor dialog(Root());
        Show(dialog);
        EnterNew(dialog);
        Type(dialog, "edAliasServidor", "srv9");
        Type(dialog, "edSenha", "x");
        Type(dialog, c.field, c.typed);
        Click(dialog, "btnSalvar");
        ExpectRefused(dialog, {kConfirma, c.message}, c.focused, before);
    }
}

TEST_F(RegistraServidorTest, DeletingAServerKeepsItsDatabases) {
    RegisterServer("a", "host-a");
    RegisterServer("b", "host-b");
    RegisterDatabase("x", "a", "/dados/x.fdb");
    Show(form);
    ASSERT_EQ(List()->currentItem()->text(), "a");

    FPrompter.answers = {Prompter::No};
    Click(form, "btnExcluir");
    EXPECT_EQ(Items(), QStringList({"a", "b"}));

    Click(form, "btnExcluir");
    EXPECT_EQ(Shown(), QStringList({kConfirma, kConfirma}));
    EXPECT_FALSE(uConfigXML::AliasExists(Root(), "servers", "a"));
    EXPECT_EQ(uConfigXML::ReadDatabase(Root(), "x").AliasServidor, "a");
    EXPECT_EQ(Items(), QStringList{"b"});
    EXPECT_EQ(Text("edAliasServidor"), "b");
    EXPECT_EQ(Text("edServidor"), "host-b");

    Click(form, "btnExcluir");
    EXPECT_EQ(Items(), QStringList());
    EXPECT_EQ(Text("edAliasServidor"), "");
    // Nothing left to browse or delete: a new server is entered, its alias open.
    EXPECT_TRUE(Find<QLineEdit>(form, "edAliasServidor")->isEnabled());
    EXPECT_FALSE(Find<QPushButton>(form, "btnExcluir")->isEnabled());
}

// With no server registered, on first use or after "Cancelar", the dialog enters a new server: its
// alias box open and focused, so the alias "Salvar" asks for can be typed and the save is reached.
TEST_F(RegistraServidorTest, WithNothingRegisteredANewServerIsEnteredAndSaved) {
    Show(form);
    auto* alias = Find<QLineEdit>(form, "edAliasServidor");
    EXPECT_TRUE(alias->isEnabled());
    EXPECT_EQ(QApplication::focusWidget(), alias);
    EXPECT_FALSE(Find<QPushButton>(form, "btnNovo")->isEnabled());
    EXPECT_FALSE(Find<QPushButton>(form, "btnExcluir")->isEnabled());
    Click(form, "btnCancelar");
    EXPECT_TRUE(alias->isEnabled());

    Type(form, "edSenha", fbtest::kServerPassword);
    Click(form, "btnSalvar");
    EXPECT_EQ(Shown(), QStringList({kConfirma, QString::fromUtf8("O campo \"Alias\" deve conter valor!")}));
    EXPECT_EQ(QApplication::focusWidget(), alias);
    QTest::keyClicks(alias, "srv1");
    Click(form, "btnSalvar");
    EXPECT_EQ(Shown(), QStringList{kConfirma});
    EXPECT_EQ(Items(), QStringList{"srv1"});
    EXPECT_EQ(uConfigXML::ReadServer(Root(), "srv1").Senha, fbtest::kServerPassword);
    EXPECT_FALSE(alias->isEnabled());  // browsing the server saved
}

// Typing reaches a box that takes it: on first use, with nothing registered, while browsing a
// server, and in the new mode, where the alias takes it.
TEST_F(RegistraServidorTest, TypingGoesWhereItWorks) {
    ASSERT_TRUE(ConfigBytes().isEmpty() || !ConfigBytes().contains("<srv"));
    {
        SCOPED_TRACE("first use");
        Show(form);
        ExpectTypingWorks(form);
    }
    RegisterServer("srv1", "host1");
    TfRegistraServidor browsing(Root());
    {
        SCOPED_TRACE("browsing");
        Show(browsing);
        ExpectTypingWorks(browsing);
        FPrompter.answers = {Prompter::Yes};  // what was typed while browsing is given up
        Click(browsing, "btnNovo");
        EXPECT_EQ(Shown(), QStringList{QString::fromUtf8("Descartar as alterações não salvas do servidor?")});
        QTest::keyClicks(QApplication::focusWidget(), "novo");
        EXPECT_EQ(Find<QLineEdit>(browsing, "edAliasServidor")->text(), "novo");
    }
}

// While a server is browsed its alias cannot take typing: it looks so, and a click on it right
// after typing into the password sends nothing typed next to the password. In the new mode the
// alias takes a click and the keys, and once closed again it looks so. Every box, clicked with the
// mouse, behaves the same way.
TEST_F(RegistraServidorTest, AClickOnTheClosedAliasSendsNoTypingElsewhere) {
    RegisterServer("srv1", "host1", "segredo");
    Show(form);
    ASSERT_EQ(Text("edAliasServidor"), "srv1");
    MouseClick(*Find<QLineEdit>(form, "edSenha"));
    TypeKeys(form, "1");
    MouseClick(*Find<QLineEdit>(form, "edAliasServidor"));
    TypeKeys(form, "meualias");
    EXPECT_EQ(Text("edSenha"), "segredo1");
    EXPECT_EQ(Text("edAliasServidor"), "srv1");
    ExpectClicksTypeWhereTheyLand(form);

    FPrompter.answers = {Prompter::Yes};  // the password typed is given up
    Click(form, "btnNovo");
    EXPECT_EQ(Shown(), QStringList{QString::fromUtf8("Descartar as alterações não salvas do servidor?")});
    MouseClick(*Find<QLineEdit>(form, "edSenha"));
    MouseClick(*Find<QLineEdit>(form, "edAliasServidor"));
    TypeKeys(form, "meualias");
    EXPECT_EQ(Text("edAliasServidor"), "meualias");
    EXPECT_EQ(Text("edSenha"), "");
    ExpectClicksTypeWhereTheyLand(form);
    Click(form, "btnCancelar");  // the alias, typed in before, closed again
    ExpectClicksTypeWhereTheyLand(form);
    EXPECT_EQ(Shown(), QStringList());
}

// "Novo" empties the fields and opens the alias; a click on the list copies that server into them
// and keeps the new mode; "Cancelar" goes back to browsing the selected server.
TEST_F(RegistraServidorTest, NewModeCopyAndCancel) {
    RegisterServer("srv1", "host1", "segredo");
    Show(form);
    Click(form, "btnNovo");
    auto* alias = Find<QLineEdit>(form, "edAliasServidor");
    EXPECT_TRUE(alias->isEnabled());
    EXPECT_EQ(QApplication::focusWidget(), alias);
    EXPECT_FALSE(Find<QPushButton>(form, "btnNovo")->isEnabled());
    EXPECT_FALSE(Find<QPushButton>(form, "btnExcluir")->isEnabled());
    EXPECT_EQ(alias->text(), "");
    EXPECT_EQ(Text("edServidor"), "localhost");
    EXPECT_EQ(Text("edPorta"), "3050");
    EXPECT_EQ(Text("edDirFB"), GetInstanceFolder());
    EXPECT_EQ(Text("edUsuario"), "SYSDBA");
    EXPECT_EQ(Text("edSenha"), "");

    ClickItem("srv1");
    EXPECT_EQ(alias->text(), "srv1");
    EXPECT_EQ(Text("edServidor"), "host1");
    EXPECT_EQ(Text("edSenha"), "segredo");
    EXPECT_TRUE(alias->isEnabled());
    EXPECT_FALSE(Find<QPushButton>(form, "btnNovo")->isEnabled());

    Type(form, "edServidor", "mudado");
    Click(form, "btnCancelar");
    EXPECT_FALSE(alias->isEnabled());
    EXPECT_TRUE(Find<QPushButton>(form, "btnNovo")->isEnabled());
    EXPECT_EQ(Text("edServidor"), "host1");
    EXPECT_EQ(Shown(), QStringList());
}

// The folder button puts the chosen folder in the field, whose client library and sample database
// follow when it is left; a cancelled picker leaves the folder. The optional files come from a
// file-open dialog.
TEST_F(RegistraServidorTest, PickingTheFolderAndTheOptionalFiles) {
    const QString sandbox = SandboxFirebirdFolder({});
    Show(form);
    EnterNew(form);
    auto* folder = Find<TbsEditButton>(form, "edDirFB");
    FPrompter.pickerAnswers = {sandbox};
    folder->Button()->click();
    ASSERT_EQ(FPrompter.pickers.size(), 1u);
    EXPECT_EQ(FPrompter.pickers[0].kind, ScriptedPrompter::Picker::Folder);
    EXPECT_EQ(FPrompter.pickers[0].title, "Selecione a pasta");
    EXPECT_EQ(folder->text(), sandbox);
    EXPECT_EQ(QApplication::focusWidget(), folder);
    QTest::keyClick(folder, Qt::Key_Tab);
    EXPECT_EQ(Text("edDefLibrary"), sandbox + "lib/libfbclient.so.2");
    EXPECT_EQ(Text("edDefDatabase"), "");

    folder->Button()->click();  // cancelled
    EXPECT_EQ(folder->text(), sandbox);

    FPrompter.pickerAnswers = {"/opt/fb/lib/libfbclient.so"};
    Find<TbsEditButton>(form, "edOpcLibrary")->Button()->click();
    EXPECT_EQ(Text("edOpcLibrary"), "/opt/fb/lib/libfbclient.so");
    EXPECT_EQ(FPrompter.pickers.back().kind, ScriptedPrompter::Picker::Open);
}

// Through the loopback server and embedded, with the default library and an optional database.
TEST_F(RegistraServidorTest, TestingTheConnection) {
    const QString database = NewServerDatabase("teste.fdb");
    const QString embedded = FixtureDatabase("embutido.fdb");
    struct Case {
        QString name, host, protocol, password, database, shown;
        Prompter::Kind kind;
    };
    const Case cases[] = {
        {"right password", "localhost", "TCP", fbtest::kServerPassword, database, "Conexão estabelecida!",
         Prompter::Custom},
        {"wrong password", "localhost", "TCP", "errada", database,
         "Não foi possível estabelecer conexão!\nUsuário ou senha inválidos: o servidor recusou o acesso.\n\nYour user "
         "name and password are not defined",
         Prompter::Error},
        {"missing file", "localhost", "TCP", fbtest::kServerPassword, ServerPath("nao-existe.fdb"),
         "Banco de teste de conexão opcional inexistente!", Prompter::Custom},
        {"embedded", "", "Local", "qualquer", embedded, "Conexão estabelecida!", Prompter::Custom},
    };
    Show(form);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        EnterNew(form);
        Type(form, "edAliasServidor", "teste");
        Type(form, "edServidor", c.host);
        Type(form, "edPorta", testbed::ServerPort());
        Type(form, "edProtocolo", c.protocol);
        Type(form, "edSenha", c.password);
        Type(form, "edOpcDatabase", c.database);
        Click(form, "btnTestar");
        ExpectShownOnce(c.kind, c.shown);
        Click(form, "btnCancelar");
    }

    // A Firebird folder without the sample database gives no test database: the client's text comes
    // below the program's words.
    QTemporaryDir folder;
    ASSERT_TRUE(QDir(folder.path()).mkpath("lib"));
    ASSERT_TRUE(QFile::link(GetClientLibPath(""), folder.path() + "/lib/libfbclient.so.2"));
    EnterNew(form);
    Type(form, "edAliasServidor", "teste");
    Type(form, "edServidor", "localhost");
    Type(form, "edPorta", testbed::ServerPort());
    Type(form, "edProtocolo", "TCP");
    Type(form, "edDirFB", folder.path());
    Type(form, "edSenha", fbtest::kServerPassword);
    ASSERT_EQ(Find<QLineEdit>(form, "edDefDatabase")->text(), "");
    Click(form, "btnTestar");
    ExpectShownOnce(Prompter::Error, "Não foi possível estabelecer conexão!\nO arquivo ou a sua pasta não existe.\n\n");
}

TEST_F(RegistraServidorTest, TestingRefusesWhatCannotConnect) {
    QTemporaryDir emptyFolder;
    Show(form);
    EnterNew(form);
    Click(form, "btnTestar");
    EXPECT_EQ(Shown(), QStringList{"Não existe alias disponível para testar!"});

    Type(form, "edAliasServidor", "teste");
    Type(form, "edDirFB", emptyFolder.path());
    Click(form, "btnTestar");
    EXPECT_EQ(Shown(), QStringList{"Não existe conexão padrão/opcional disponível para testar!"});

    Type(form, "edOpcLibrary", "/nao/existe.so");
    Click(form, "btnTestar");
    EXPECT_EQ(Shown(), QStringList{"Biblioteca de conexão opcional inexistente!"});
    EXPECT_EQ(QApplication::focusWidget(), Find<QWidget>(form, "edOpcLibrary"));
}
