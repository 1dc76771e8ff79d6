// tests/main/registration/RegistraBancoTest.cpp
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QTemporaryDir>
#include <functional>

#include "FirebirdInstall.h"
#include "QtPrinters.h"
#include "RegistrationFixture.h"
#include "Registrations.h"
#include "uRegistraBanco.h"

namespace {

using RegistraBancoTest = RegistrationFormTest<TfRegistraBanco>;

}  // namespace

TEST_F(RegistraBancoTest, RegisteringADatabaseOnAServer) {
    const QString path = NewServerDatabase("vendas.fdb");
    RegisterServer("srv1", "localhost", "segredo");
    RegisterServer("outro", "host2");
    RegisterDatabase("antigo", "srv1", "/dados/antigo.fdb");
    Show(form);
    // "outro" is expected although "srv1" was registered first: on opening, the combo starts on
    // the first server alias in its order, not on the first one registered.
    EXPECT_EQ(Find<QComboBox>(form, "cbAliasServidor")->currentText(), "outro");  // the first in order
    Choose(form, "cbAliasServidor", "srv1");
    EXPECT_EQ(Items(), QStringList{"antigo"});

    // "Novo" copies the chosen server's host and credentials into the database fields, so a new
    // registration starts with srv1's "localhost" and "segredo".
    Click(form, "btnNovo");
    EXPECT_EQ(Text("edServidor"), "localhost");
    EXPECT_EQ(Text("edUsuario"), "SYSDBA");
    EXPECT_EQ(Text("edSenha"), "segredo");  // the server's credentials to start with
    // Typing the path while the alias is empty suggests an alias from the file name: "vendas.fdb"
    // gives "vendas".
    Type(form, "edBanco", path);
    EXPECT_EQ(Text("edAlias"), "vendas");
    // The charset is left empty on purpose: an empty charset is saved as "NONE", as checked below.
    Type(form, "edCharSet", "");
    Type(form, "edPapel", "RDB$ADMIN");
    Click(form, "btnSalvar");

    // The confirmation is the only message shown; a refused save would add a second message after
    // it.
    EXPECT_EQ(Shown(), QStringList{kConfirma});
    // The child names are compared as an ordered list, so this also pins the order in which the
    // record's elements are written.
    EXPECT_EQ(
        ChildNames(Root(), "databases", "vendas"),
        QStringList({"alias", "aliasservidor", "banco", "charset", "dialeto", "usuario", "senha", "papel", "backup"}));
    const TxmlRegBanco b = uConfigXML::ReadDatabase(Root(), "vendas");
    EXPECT_EQ(b.AliasBanco, "vendas");
    EXPECT_EQ(b.AliasServidor, "srv1");
    EXPECT_EQ(b.Banco, path);
    EXPECT_EQ(b.CharSet, "NONE");
    // The dialect is never typed, yet it is saved as "3".
    EXPECT_EQ(b.Dialeto, "3");
    EXPECT_EQ(b.Usuario, "SYSDBA");
    EXPECT_EQ(b.Senha, "segredo");
    // ReadDatabase returns "segredo", but the raw stored text differs from it, so the password is
    // transformed on writing and restored on reading.
    EXPECT_NE(StoredText(Root(), "databases", "vendas", "senha"), "segredo");
    EXPECT_EQ(b.Papel, "RDB$ADMIN");
    EXPECT_EQ(b.Backup, "");

    // After the save, the list holds the new alias and selects it, and "Novo" is enabled again:
    // the dialog is back to browsing.
    EXPECT_EQ(Items(), QStringList({"antigo", "vendas"}));
    EXPECT_EQ(List()->currentItem()->text(), "vendas");
    EXPECT_TRUE(Find<QPushButton>(form, "btnNovo")->isEnabled());
}

// A server registered with no host is this machine's engine: its databases open embedded.
TEST_F(RegistraBancoTest, RegisteringAndTestingAnEmbeddedDatabase) {
    const QString path = FixtureDatabase("loja.fdb");
    RegisterServer("local", "");
    Show(form);
    Click(form, "btnNovo");
    // A server registered with an empty host gives an empty server field and the "Local" protocol.
    EXPECT_EQ(Text("edServidor"), "");
    EXPECT_EQ(Text("edProtocolo"), "Local");
    Type(form, "edBanco", path);
    Type(form, "edAlias", "minha_loja");
    // Lower-case "utf8" is stored upper-cased, as "UTF8".
    Type(form, "edCharSet", "utf8");
    Click(form, "btnSalvar");
    EXPECT_EQ(Shown(), QStringList{kConfirma});
    const TxmlRegBanco b = uConfigXML::ReadDatabase(Root(), "minha_loja");
    EXPECT_EQ(b.Banco, path);
    EXPECT_EQ(b.CharSet, "UTF8");
    EXPECT_EQ(b.Servidor, "");

    // The connection test is run on the registration just saved, and only the success message
    // appears.
    Click(form, "btnTestar");
    EXPECT_EQ(Shown(), QStringList{"Conexão estabelecida!"});
}

// Each refusal says why, puts the focus on the field to mend, and writes nothing.
TEST_F(RegistraBancoTest, SavingRefusesWhatCannotBeSaved) {
    const QString path = FixtureDatabase("base.fdb");
    RegisterServer("srv1", "localhost");
    // Each case gives its name, the field typed into, the text typed, the message expected after
    // the confirmation, and the widget that must hold focus. "/dados/" has no file name to suggest
    // an alias from, so the alias field is the one refused.
    const RefusalCase cases[] = {
        {"missing file", "edBanco", "/nao/existe.fdb", "Banco assinalado inexistente!", "edBanco"},
        {"blank path", "edBanco", "", "O campo \"Banco\" deve conter valor!", "edBanco"},
        {"no alias to suggest", "edBanco", "/dados/", "O campo \"Alias Banco\" deve conter valor!", "edAlias"},
        {"blank server", "cbAliasServidor", "", "O campo \"Alias Servidor\" deve conter valor!", "cbAliasServidor"},
        {"unknown server", "cbAliasServidor", "nenhum", "O campo \"Alias Servidor\" não contém valor válido!",
         "cbAliasServidor"},
        {"blank user", "edUsuario", "", "O campo \"Usuário\" deve conter valor!", "edUsuario"},
        {"blank password", "edSenha", "", "O campo \"Senha\" deve conter valor!", "edSenha"},
        {"alias of digits", "edAlias", "2024", uConfigXML::InvalidAliasMessage("2024"), "edAlias"},
    };
    // The configuration is captured once, before any case. Every refusal must leave it
    // byte-identical, so a write in one case also fails every later case.
    const QByteArray before = ConfigBytes();
    for (const RefusalCase& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        // A fresh dialog per case keeps typing from one case out of the next.
        TfRegistraBanco dialog(FDm);
        Show(dialog);
        Click(dialog, "btnNovo");
        // Path cases type only the path. Every other case first types an existing file, so that
        // the path check passes and the case's own field is the one refused.
        if (c.field == "edBanco") {
            Type(dialog, "edBanco", c.typed);
        } else {
            Type(dialog, "edBanco", path);
            Type(dialog, c.field, c.typed);
        }
        Click(dialog, "btnSalvar");
        ExpectRefused(dialog, {kConfirma, c.message}, c.focused, before);
    }
}

// Saving a registration again asks first, and empties the backup file list stored with it.
TEST_F(RegistraBancoTest, SavingAnExistingRegistrationEmptiesItsBackupList) {
    const QString path = FixtureDatabase("vendas.fdb");
    RegisterServer("srv1", "localhost");
    // The registration starts with a non-empty backup list, so the save below must be seen to
    // empty it.
    RegisterDatabase("vendas", "srv1", path, "/bk/vendas.fbk|1024");
    Show(form);
    // With only this registration present, the dialog opens showing it.
    ASSERT_EQ(Text("edAlias"), "vendas");
    Type(form, "edPapel", "GERENTE");

    const QByteArray before = ConfigBytes();
    // Answers are used in order: Yes to the confirmation, then No to the overwrite question. The
    // refused overwrite writes nothing and puts the focus back on the alias.
    FPrompter.answers = {Prompter::Yes, Prompter::No};
    Click(form, "btnSalvar");
    EXPECT_EQ(Shown(), QStringList({kConfirma, kSobrepor}));
    EXPECT_EQ(ConfigBytes(), before);
    EXPECT_EQ(QApplication::focusWidget(), Find<QWidget>(form, "edAlias"));

    // The second save gets past both questions and rewrites the record: the role typed is stored
    // and the backup list is emptied.
    Click(form, "btnSalvar");
    EXPECT_EQ(Shown(), QStringList({kConfirma, kSobrepor}));
    const TxmlRegBanco b = uConfigXML::ReadDatabase(Root(), "vendas");
    EXPECT_EQ(b.Backup, "");
    EXPECT_EQ(b.Papel, "GERENTE");
    EXPECT_EQ(b.CharSet, "UTF8");
}

// A registration shown and saved under another alias is that registration renamed: one record, under
// the new alias, which the last alias and the open database's alias follow. Saved over another
// registration's alias, that one is overwritten only after the question. A new registration, or one
// typed after another server was picked, takes nothing away.
TEST_F(RegistraBancoTest, SavingUnderAnotherAliasRenamesTheRegistration) {
    const QString path = FixtureDatabase("vendas.fdb");
    RegisterServer("srv1", "localhost");
    // "vazio" has no databases; only the last case picks it.
    RegisterServer("vazio", "host2");
    using Steps = std::function<void(TfRegistraBanco&)>;
    // alias(x) builds a step that only retypes the alias on the dialog.
    const auto alias = [this](const char* typed) -> Steps {
        return [this, typed](TfRegistraBanco& d) { Type(d, "edAlias", typed); };
    };
    const struct {
        const char* name;
        Steps steps;  // on the dialog showing "a"
        QList<Prompter::Button> answers;
        QStringList registered;  // after
        QString renamedTo;       // what the last alias and the open database's alias become
    } cases[] = {
        {"renamed", alias("c"), {Prompter::Yes}, {"b", "c"}, "c"},
        {"renamed over another, kept", alias("b"), {Prompter::Yes, Prompter::No}, {"a", "b"}, "a"},
        {"renamed over another, overwritten", alias("b"), {Prompter::Yes, Prompter::Yes}, {"b"}, "b"},
        {"saved under its own alias",
         [this](TfRegistraBanco& d) { Type(d, "edPapel", "R"); },
         {Prompter::Yes, Prompter::Yes},
         {"a", "b"},
         "a"},
        {"a new one",
         [this, path](TfRegistraBanco& d) {
             Click(d, "btnNovo");
             Type(d, "edBanco", path);
             Type(d, "edAlias", "novo");
         },
         {Prompter::Yes},
         {"a", "b", "novo"},
         "a"},
        {"typed after another server was picked",
         [this, path](TfRegistraBanco& d) {
             Choose(d, "cbAliasServidor", "vazio");
             Type(d, "edBanco", path);
             Type(d, "edAlias", "outro");
         },
         {Prompter::Yes},
         {"a", "b", "outro"},
         "a"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from the same state: every alias any case can create is deleted, then
        // "a" and "b" are registered, and "a" is made both the last alias and the open database's
        // alias.
        for (const char* old : {"a", "b", "c", "novo", "outro"}) uConfigXML::DeleteDatabase(Root(), old);
        RegisterDatabase("a", "srv1", path);
        RegisterDatabase("b", "srv1", path);
        uConfigXML::WriteLastAlias(Root(), "a");
        FDm.CurrentAlias = "a";
        TfRegistraBanco dialog(FDm);
        Show(dialog);
        ASSERT_EQ(Find<QLineEdit>(dialog, "edAlias")->text(), "a");
        c.steps(dialog);
        // This call discards whatever the steps showed, so that only the save's messages meet the
        // scripted answers.
        Shown();
        // The answers are set after the steps so that no step can use them up.
        FPrompter.answers = {c.answers.begin(), c.answers.end()};
        Click(dialog, "btnSalvar");
        // Every scripted answer was used: one question for a plain rename, two when the target
        // alias already exists or is the dialog's own.
        EXPECT_TRUE(FPrompter.answers.empty());
        QStringList registered;
        for (const char* name : {"a", "b", "c", "novo", "outro"})
            if (uConfigXML::AliasExists(Root(), "databases", name)) registered << name;
        EXPECT_EQ(registered, c.registered);
        EXPECT_EQ(uConfigXML::ReadLastAlias(Root()), c.renamedTo);
        EXPECT_EQ(FDm.CurrentAlias, c.renamedTo);
        // Only a real rename is checked further: the record under the new alias keeps the path,
        // and "a" has left the list.
        if (c.renamedTo != "a") {
            EXPECT_EQ(uConfigXML::ReadDatabase(Root(), c.renamedTo).Banco, path);
            EXPECT_FALSE(dialog.findChild<QListWidget*>("ListAliases")->findItems("a", Qt::MatchExactly).size());
        }
        // Closing the dialog and discarding its messages keeps this case's messages out of the
        // next case.
        dialog.close();
        Shown();
    }
}

// The dialog works on the data module it is handed, as the window hands it its own, not on the one
// installed as the program's: the registrations of the handed module's root folder, its open
// database's alias renamed with the registration, and the client's temporary files of its database
// folder deleted after a connection test. Both modules' roots register the same database.
TEST_F(RegistraBancoTest, ItWorksOnTheDataModuleItIsHanded) {
    const QString path = FixtureDatabase("vendas.fdb");
    QTemporaryDir handedRoot;
    ASSERT_TRUE(handedRoot.isValid());
    // "handed" is a second data module with its own root in a temporary folder; FDm is the
    // fixture's installed module.
    TfdmPxo handed(handedRoot.path());
    uConfigXML::CreateConfigXml(handedRoot.path());
    // The handed root gets a server "local" with an empty host and a database "a"; the next two
    // lines register the same in the installed root.
    ASSERT_TRUE(testbed::Register(handedRoot.path(), testbed::InstalledServer("local", "", fbtest::kServerPassword)));
    ASSERT_TRUE(testbed::Register(handedRoot.path(), testbed::Database("a", "local", path, fbtest::kServerPassword)));
    RegisterServer("local", "");
    RegisterDatabase("a", "local", path);
    const QByteArray installedConfig = ConfigBytes();
    FDm.CurrentAlias = "a";
    handed.CurrentAlias = "a";
    // A file of the same name is placed in each module's database folder. After the test, only the
    // handed module's copy must be gone.
    const QString installedTemporary = FDm.folderDb + "secdbfib2.fdb";
    const QString handedTemporary = handed.folderDb + "secdbfib2.fdb";
    // Opening a QFile for writing creates the empty file; the temporary object closes it at once.
    for (const QString& file : {installedTemporary, handedTemporary}) QFile(file).open(QIODevice::WriteOnly);

    TfRegistraBanco dialog(handed);
    Show(dialog);
    ASSERT_EQ(Find<QLineEdit>(dialog, "edAlias")->text(), "a");
    Click(dialog, "btnTestar");
    EXPECT_EQ(Shown(), QStringList{"Conexão estabelecida!"});
    EXPECT_FALSE(QFile::exists(handedTemporary));
    EXPECT_TRUE(QFile::exists(installedTemporary));

    Type(dialog, "edAlias", "b");
    Click(dialog, "btnSalvar");
    EXPECT_EQ(Shown(), QStringList{kConfirma});
    EXPECT_EQ(handed.CurrentAlias, "b");
    EXPECT_EQ(FDm.CurrentAlias, "a");
    EXPECT_TRUE(uConfigXML::AliasExists(handedRoot.path(), "databases", "b"));
    EXPECT_FALSE(uConfigXML::AliasExists(handedRoot.path(), "databases", "a"));
    // The installed configuration is byte-identical, so the rename touched only the handed root.
    EXPECT_EQ(ConfigBytes(), installedConfig);
    dialog.close();
}

TEST_F(RegistraBancoTest, DeletingEmptiesTheLastAliasOnlyWhenItIsTheDeletedOne) {
    RegisterServer("srv1", "localhost");
    RegisterDatabase("a", "srv1", "/dados/a.fdb");
    RegisterDatabase("b", "srv1", "/dados/b.fdb");
    // The last alias is "b" while the dialog opens on "a", so the first deletion must leave it
    // alone.
    uConfigXML::WriteLastAlias(Root(), "b");
    Show(form);
    ASSERT_EQ(Text("edAlias"), "a");

    // The answer No keeps "a".
    FPrompter.answers = {Prompter::No};
    Click(form, "btnExcluir");
    EXPECT_TRUE(uConfigXML::AliasExists(Root(), "databases", "a"));

    // This time the deletion goes through. The last alias stays "b", and the dialog moves on to
    // the remaining registration.
    Click(form, "btnExcluir");
    EXPECT_FALSE(uConfigXML::AliasExists(Root(), "databases", "a"));
    EXPECT_EQ(uConfigXML::ReadLastAlias(Root()), "b");
    EXPECT_EQ(Items(), QStringList{"b"});
    EXPECT_EQ(Text("edAlias"), "b");

    // Deleting the last alias's own registration empties the last alias, while its server stays
    // registered.
    Click(form, "btnExcluir");
    EXPECT_FALSE(uConfigXML::AliasExists(Root(), "databases", "b"));
    EXPECT_EQ(uConfigXML::ReadLastAlias(Root()), "");
    EXPECT_TRUE(uConfigXML::AliasExists(Root(), "servers", "srv1"));
    EXPECT_EQ(Items(), QStringList());
    EXPECT_EQ(Text("edAlias"), "");
    // This discards the messages so far, so that only the next click's messages are compared.
    Shown();
    // With no registration left, deleting only shows why it cannot.
    Click(form, "btnExcluir");
    EXPECT_EQ(Shown(), QStringList({kConfirma, "Não existe alias disponível para excluir!"}));
}

// Choosing a server shows its data and its databases; in the new mode nothing is loaded from the
// list, so the database being entered stays.
TEST_F(RegistraBancoTest, ChoosingAServerShowsItsDataAndDatabases) {
    RegisterServer("srv1", "localhost");
    RegisterServer("srv2", "host2", "outra");
    RegisterDatabase("x", "srv1", "/dados/x.fdb");
    RegisterDatabase("y", "srv1", "/dados/y.fdb");
    Show(form);
    EXPECT_EQ(Items(), QStringList({"x", "y"}));
    // On opening, the first database of the chosen server is loaded into the fields.
    EXPECT_EQ(Text("edBanco"), "/dados/x.fdb");

    // srv2 has no databases: its host and password are shown, and the database fields are emptied.
    Choose(form, "cbAliasServidor", "srv2");
    EXPECT_EQ(Items(), QStringList());
    EXPECT_EQ(Text("edServidor"), "host2");
    EXPECT_EQ(Text("edSenha"), "outra");
    EXPECT_EQ(Text("edBanco"), "");
    EXPECT_EQ(Text("edAlias"), "");

    // A server name matching no registration leaves the list empty instead of failing.
    Type(form, "cbAliasServidor", "desconhecido");
    EXPECT_EQ(Items(), QStringList());

    Choose(form, "cbAliasServidor", "srv2");
    // In the new mode, switching to srv1 refreshes the list and the server fields, but keeps the
    // typed path and the alias suggested from it ("novo.fdb" gives "novo").
    Click(form, "btnNovo");
    Type(form, "edBanco", "/dados/novo.fdb");
    Choose(form, "cbAliasServidor", "srv1");
    EXPECT_EQ(Items(), QStringList({"x", "y"}));
    EXPECT_EQ(Text("edServidor"), "localhost");
    EXPECT_EQ(Text("edBanco"), "/dados/novo.fdb");
    EXPECT_EQ(Text("edAlias"), "novo");

    // "Cancelar" leaves the new mode and reloads the first database of srv1.
    Click(form, "btnCancelar");
    EXPECT_EQ(Text("edBanco"), "/dados/x.fdb");
    EXPECT_TRUE(Find<QPushButton>(form, "btnNovo")->isEnabled());
}

// Typing reaches a box that takes it: on first use, with nothing registered, and while browsing;
// the server's data are shown only, disabled, and look so to a mouse click.
TEST_F(RegistraBancoTest, TypingGoesWhereItWorks) {
    {
        SCOPED_TRACE("first use");
        Show(form);
        ExpectTypingWorks(form);
    }
    RegisterServer("srv1", "localhost");
    RegisterDatabase("x", "srv1", "/dados/x.fdb");
    // A second dialog is built after registering, so that it opens browsing "x" instead of on
    // first use.
    TfRegistraBanco browsing(FDm);
    {
        SCOPED_TRACE("browsing");
        Show(browsing);
        ExpectTypingWorks(browsing);
        // The server's fields are shown for reading only, each one disabled.
        for (const char* shown : {"edServidor", "edProtocolo", "edPorta", "edDirFB", "edDefLibrary", "edOpcLibrary"})
            EXPECT_FALSE(Find<QWidget>(browsing, shown)->isEnabled()) << shown;
        EXPECT_EQ(Find<QLineEdit>(browsing, "edServidor")->text(), "localhost");
        ExpectClicksTypeWhereTheyLand(browsing);
    }
}

// Leaving the path suggests an alias only while the alias is empty, and only a valid one.
TEST_F(RegistraBancoTest, LeavingThePathSuggestsAnAlias) {
    RegisterServer("srv1", "localhost");
    Show(form);
    Click(form, "btnNovo");
    // "My.Data.fdb" gives "my": the name is lower-cased and cut at its first dot.
    Type(form, "edBanco", "/x/My.Data.fdb");
    EXPECT_EQ(Text("edAlias"), "my");
    // The alias is not empty, so the suggestion is not made again.
    Type(form, "edBanco", "/x/2024.fdb");
    EXPECT_EQ(Text("edAlias"), "my");
    Type(form, "edAlias", "");
    // "2024" alone would be an alias of digits, which saving refuses, so the suggestion becomes
    // "db_2024".
    Type(form, "edBanco", "/x/2024.fdb");
    EXPECT_EQ(Text("edAlias"), "db_2024");
}

// Through the loopback server: the outcome or the client's error is shown, a name of the
// server's alias file is tested as its path, and the client's temporary security databases are
// deleted whatever the outcome.
TEST_F(RegistraBancoTest, TestingTheConnection) {
    const QString path = NewServerDatabase("teste.fdb");
    // The sandbox folder's alias file maps the name "qtest" to the database path, and the server
    // below is pointed at that folder.
    const QString sandbox = SandboxFirebirdFolder("qtest = " + path + "\n");
    RegisterServer("srv1", "localhost");
    TxmlRegServidor server = uConfigXML::ReadServer(Root(), "srv1");
    server.DirFB = sandbox;
    server.Senha = uConfigXML::StoredPassword(server.Senha);
    ASSERT_TRUE(uConfigXML::WriteServer(Root(), server));
    struct Case {
        QString name, password, path, shown;
        Prompter::Kind kind;
    };
    // Success is shown as a Custom message, and failure as an Error. The program's explanation
    // comes first, and after a blank line the client's own text.
    const Case cases[] = {
        {"right password", fbtest::kServerPassword, path, "Conexão estabelecida!", Prompter::Custom},
        {"wrong password", "errada", path,
         "Não foi possível estabelecer conexão!\nUsuário ou senha inválidos: o servidor recusou o acesso.\n\nYour user "
         "name and password are not defined",
         Prompter::Error},
        {"missing file", fbtest::kServerPassword, ServerPath("nao-existe.fdb"),
         "Não foi possível estabelecer conexão!\nO arquivo ou a sua pasta não existe.\n\nI/O error", Prompter::Error},
        {"alias file", fbtest::kServerPassword, "qtest", "Conexão estabelecida!", Prompter::Custom},
    };
    Show(form);
    Click(form, "btnNovo");
    // Before an alias is typed, the test is refused without trying to connect.
    Click(form, "btnTestar");
    EXPECT_EQ(Shown(), QStringList{"Não existe alias disponível para testar!"});
    Type(form, "edAlias", "teste");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        // Both temporary files are created again in each case, so their deletion is checked after
        // every outcome, failures included.
        const QStringList temporary = {FDm.folderDb + "secdbfib2.fdb", FDm.folderDb + "secdbfib10.fdb"};
        for (const QString& file : temporary) QFile(file).open(QIODevice::WriteOnly);
        Type(form, "edSenha", c.password);
        // In the alias-file case the path is just the name "qtest", resolved through the server's
        // alias file.
        Type(form, "edBanco", c.path);
        Click(form, "btnTestar");
        ExpectShownOnce(c.kind, c.shown);
        for (const QString& file : temporary) EXPECT_FALSE(QFile::exists(file)) << file.toStdString();
    }
}
