// tests/main/registration/CriaBancoTest.cpp
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QTest>

#include "FirebirdInstall.h"
#include "PxoSQL.h"
#include "QtPrinters.h"
#include "RegistrationFixture.h"
#include "bsEditButton.h"
#include "uCriaBanco.h"

namespace {

const QString kCriado = QStringLiteral("Banco criado!");

class CriaBancoTest : public RegistrationFormTest<TfCriaBanco> {
protected:
    void SetUp() override {
        RegistrationTest::SetUp();
        RegisterServer("srv1", "localhost");
        RegisterServer("local", "");
    }

    // Chooses the server and types the database's path and alias.
    void Enter(const QString& server, const QString& path, const QString& alias) {
        Choose(form, "cbAliasServidor", server);
        Type(form, "edBanco", path);
        Type(form, "edAlias", alias);
    }
    // The new database's facts, read through an attachment of the way it was created.
    struct Facts {
        qint64 pageSize = 0, dialect = 0, defaultCharSet = 0, defaultCollationIsPtBr = 0;
    };
    Facts Read(const QString& path, bool embedded, const QString& charSet) {
        fbtest::Attachment a = embedded ? fbtest::Attach(path) : fbtest::ServerAttach(path);
        Facts f;
        f.pageSize = fbtest::QueryInteger(*a.tr, "select mon$page_size from mon$database");
        f.dialect = fbtest::QueryInteger(*a.tr, "select mon$sql_dialect from mon$database");
        f.defaultCharSet = fbtest::QueryInteger(
            *a.tr, "select count(*) from rdb$database where rdb$character_set_name = '" + charSet + "'");
        f.defaultCollationIsPtBr =
            fbtest::QueryInteger(*a.tr,
                                 "select count(*) from rdb$character_sets where rdb$character_set_name = 'WIN1252' and "
                                 "rdb$default_collate_name = 'WIN_PTBR'");
        return f;
    }
    // The server's character sets, each with the collation of its own name.
    QStringList ServerCharSets() {
        fbtest::Attachment a = fbtest::ServerAttach(NewServerDatabase("catalogo.fdb"));
        a.tr->StartTransaction();
        TPxoSQL sql;
        sql.SetDatabase(a.db.get());
        sql.SetTransaction(a.tr.get());
        sql.SetSQL("select rdb$character_set_name from rdb$character_sets order by 1");
        QStringList names;
        for (sql.ExecQuery(); !sql.Eof(); sql.Next()) names << sql.Fields(0).AsString().trimmed();
        return names;
    }
};

}  // namespace

// With the defaults on this server: the database exists with the WIN1252 default character set
// and its WIN_PTBR collation, it is registered, and the user is told.
TEST_F(CriaBancoTest, CreatingWithTheDefaultsThroughTheServer) {
    const QString path = ServerPath("n1.fdb");
    Show(form);
    Choose(form, "cbAliasServidor", "srv1");
    EXPECT_EQ(Text("edServidor"), "localhost");
    EXPECT_EQ(Text("edDirFB"), GetInstanceFolder());
    EXPECT_EQ(Text("edUsuario"), "SYSDBA");
    EXPECT_EQ(Text("edSenha"), fbtest::kServerPassword);
    EXPECT_EQ(Find<QComboBox>(form, "edCharSet")->currentText(), "WIN1252");
    EXPECT_EQ(Find<QComboBox>(form, "edCollate")->currentText(), "WIN_PTBR");
    EXPECT_EQ(Find<QComboBox>(form, "edPagina")->currentText(), "8192");
    EXPECT_EQ(Find<QComboBox>(form, "edDialeto")->currentText(), "3");
    Type(form, "edBanco", path);
    EXPECT_EQ(Text("edAlias"), "n1");
    Click(form, "btnCriar");

    EXPECT_EQ(Shown(), QStringList{kCriado});
    ASSERT_TRUE(QFile::exists(path));
    const Facts f = Read(path, false, "WIN1252");
    EXPECT_EQ(f.pageSize, 8192);
    EXPECT_EQ(f.dialect, 3);
    EXPECT_EQ(f.defaultCharSet, 1);
    EXPECT_EQ(f.defaultCollationIsPtBr, 1);
    const TxmlRegBanco b = uConfigXML::ReadDatabase(Root(), "n1");
    EXPECT_EQ(b.AliasServidor, "srv1");
    EXPECT_EQ(b.Banco, path);
    EXPECT_EQ(b.CharSet, "WIN1252");
    EXPECT_EQ(b.Dialeto, "3");
    EXPECT_EQ(b.Usuario, "SYSDBA");
    EXPECT_EQ(b.Senha, fbtest::kServerPassword);
    EXPECT_EQ(b.Papel, "");
    EXPECT_EQ(b.Backup, "");
}

// Every character set of the server and every page size, through the server and embedded in
// turn; the engine makes pages below 4096 bytes 4096 bytes long.
TEST_F(CriaBancoTest, EachPageSizeAndCharacterSetThroughTheServerAndEmbedded) {
    const QStringList charSets = ServerCharSets();
    ASSERT_GT(charSets.size(), 40);
    const int pageSizes[] = {1024, 2048, 4096, 8192, 16384};
    Show(form);
    for (int i = 0; i < charSets.size(); ++i) {
        const QString& charSet = charSets[i];
        SCOPED_TRACE(charSet.toStdString());
        const bool embedded = i % 2 == 1;
        const int pageSize = pageSizes[i % 5];
        const QString dialect = i % 3 == 0 ? "1" : "3";
        const QString alias = "cs_" + charSet.toLower();
        const QString path = embedded ? QDir(Root()).filePath(alias + ".fdb") : ServerPath(alias + ".fdb");
        Enter(embedded ? "local" : "srv1", path, alias);
        Type(form, "edCharSet", charSet);
        Type(form, "edCollate", charSet);
        Choose(form, "edPagina", QString::number(pageSize));
        Choose(form, "edDialeto", dialect);
        Click(form, "btnCriar");
        ASSERT_EQ(Shown(), QStringList{kCriado});
        const Facts f = Read(path, embedded, charSet);
        EXPECT_EQ(f.pageSize, std::max(pageSize, 4096));
        EXPECT_EQ(f.dialect, dialect.toInt());
        EXPECT_EQ(f.defaultCharSet, 1);
        const TxmlRegBanco b = uConfigXML::ReadDatabase(Root(), alias);
        EXPECT_EQ(b.Banco, path);
        EXPECT_EQ(b.CharSet, charSet);
        EXPECT_EQ(b.Dialeto, dialect);
        EXPECT_EQ(b.AliasServidor, embedded ? "local" : "srv1");
    }
}

// Choosing a character set offers that set's collations and keeps the chosen one only when it is one
// of them; otherwise the set's default, which bears its name, is chosen.
TEST_F(CriaBancoTest, TheCollationFollowsTheCharacterSet) {
    struct Case {
        const char* charSet;
        const char* collationBefore;
        const char* collationAfter;
        QStringList offered;
    };
    const Case cases[] = {
        {"UTF8", "WIN_PTBR", "UTF8", {"UNICODE_CI", "UTF8"}},
        {"UTF8", "UNICODE_CI", "UNICODE_CI", {"UNICODE_CI", "UTF8"}},
        {"WIN1252", "UNICODE_CI", "WIN1252", {"WIN1252", "WIN_PTBR"}},
        {"NONE", "WIN_PTBR", "NONE", {"NONE"}},
    };
    Show(form);
    auto* collate = Find<QComboBox>(form, "edCollate");
    EXPECT_EQ(collate->currentText(), "WIN_PTBR");  // the default set keeps the default collation
    for (const Case& c : cases) {
        SCOPED_TRACE(c.charSet);
        Type(form, "edCollate", c.collationBefore);
        Choose(form, "edCharSet", c.charSet);
        EXPECT_EQ(collate->currentText(), c.collationAfter);
        QStringList offered;
        for (int i = 0; i < collate->count(); ++i) offered << collate->itemText(i);
        EXPECT_EQ(offered, c.offered);
    }
}

// With UTF8 chosen, the collation that follows it is one the server takes.
TEST_F(CriaBancoTest, CreatingWithUtf8ThroughTheServer) {
    const QString path = ServerPath("utf8.fdb");
    Show(form);
    Enter("srv1", path, "utf8db");
    Choose(form, "edCharSet", "UTF8");
    Click(form, "btnCriar");
    EXPECT_EQ(Shown(), QStringList{kCriado});
    ASSERT_TRUE(QFile::exists(path));
    fbtest::Attachment a = fbtest::ServerAttach(path);
    EXPECT_EQ(fbtest::QueryInteger(*a.tr,
                                   "select count(*) from rdb$database d join rdb$character_sets s on "
                                   "s.rdb$character_set_name = d.rdb$character_set_name where "
                                   "s.rdb$character_set_name = 'UTF8' and s.rdb$default_collate_name = 'UTF8'"),
              1);
}

// A server older than 2.5 gets no collation clause and no collation step: the character set keeps
// its own default collation.
TEST_F(CriaBancoTest, AServerBefore25GetsNoCollation) {
    TxmlRegServidor old = uConfigXML::ReadServer(Root(), "local");
    old.AliasServidor = "antigo";
    old.DirFB = SandboxFirebirdFolder({}, "LI-V2.1.7.18553 Firebird 2.1");
    old.DefLibrary.clear();
    old.Senha = uConfigXML::StoredPassword(old.Senha);
    ASSERT_TRUE(uConfigXML::WriteServer(Root(), old));
    const QString path = QDir(Root()).filePath("antigo.fdb");
    Show(form);
    Enter("antigo", path, "antigo");
    Click(form, "btnCriar");
    EXPECT_EQ(Shown(), QStringList{kCriado});
    const Facts f = Read(path, true, "WIN1252");
    EXPECT_EQ(f.defaultCharSet, 1);
    EXPECT_EQ(f.defaultCollationIsPtBr, 0);
}

// The folder button offers "NovoBanco.fdb" in the chosen folder, whose name becomes the alias
// when the path is left; a cancelled picker leaves the path.
TEST_F(CriaBancoTest, TheFolderButtonsAndTheSuggestedAlias) {
    Show(form);
    auto* path = Find<TbsEditButton>(form, "edBanco");
    FPrompter.pickerAnswers = {"/tmp/bancos"};
    path->Button()->click();
    ASSERT_EQ(FPrompter.pickers.size(), 1u);
    EXPECT_EQ(FPrompter.pickers[0].title, "Selecione a pasta");
    EXPECT_EQ(path->text(), "/tmp/bancos/NovoBanco.fdb");
    EXPECT_EQ(QApplication::focusWidget(), path);
    QTest::keyClick(path, Qt::Key_Tab);
    EXPECT_EQ(Text("edAlias"), "novobanco");

    Type(form, "edBanco", "/dados/meu.fdb");
    path->Button()->click();  // cancelled
    EXPECT_EQ(path->text(), "/dados/meu.fdb");

    FPrompter.pickerAnswers = {"/opt/firebird"};
    Find<TbsEditButton>(form, "edDirFB")->Button()->click();
    EXPECT_EQ(Text("edDirFB"), "/opt/firebird");
}

// The server's data are shown only: every box clicked with the mouse takes the keys when it can,
// and otherwise looks so and sends them nowhere else.
TEST_F(CriaBancoTest, ClicksOnTheBoxesTypeWhereTheyLand) {
    Show(form);
    Choose(form, "cbAliasServidor", "srv1");
    ExpectClicksTypeWhereTheyLand(form);
}

// The server refuses a file that exists: its error is shown and nothing is registered.
TEST_F(CriaBancoTest, AnExistingFileIsRefusedAndNothingRegistered) {
    const QString path = NewServerDatabase("existe.fdb");
    const QByteArray before = ConfigBytes();
    Show(form);
    Enter("srv1", path, "existe");
    Click(form, "btnCriar");
    ExpectShownOnce(Prompter::Error, "exists");
    EXPECT_EQ(ConfigBytes(), before);
}

// Quotes in the path, the user and the password are the file's, the owner's and the password's own.
TEST_F(CriaBancoTest, QuotesInThePathUserAndPassword) {
    const QString path = QDir(Root()).filePath("d'agua.fdb");
    Show(form);
    Enter("local", path, "dagua");
    Type(form, "edUsuario", "O'NEIL");
    Type(form, "edSenha", "pa'ss");
    Click(form, "btnCriar");
    EXPECT_EQ(Shown(), QStringList{kCriado});
    EXPECT_TRUE(QFile::exists(path));
    fbtest::Attachment a = fbtest::Attach(path);
    EXPECT_EQ(fbtest::QueryInteger(*a.tr,
                                   "select count(*) from rdb$relations where rdb$relation_name = 'RDB$DATABASE' and "
                                   "rdb$owner_name = 'O''NEIL'"),
              1);
    const TxmlRegBanco b = uConfigXML::ReadDatabase(Root(), "dagua");
    EXPECT_EQ(b.Usuario, "O'NEIL");
    EXPECT_EQ(b.Senha, "pa'ss");
}

// The program's open database, and the work not yet committed on it, are left as they were.
TEST_F(CriaBancoTest, TheProgramsConnectionIsLeftAsItWas) {
    const QString open = NewServerDatabase("aberto.fdb");
    FillCurrentFields(FDm, true);
    FDm.ConectaDatabase(open);
    FDm.ExecutaPxoScript("create table PENDENTE (ID integer);");
    FDm.StartDatabase();
    fbtest::ExecSQL(FDm.PxoTransaction, "insert into PENDENTE values (1)");

    Show(form);
    Enter("srv1", ServerPath("outro.fdb"), "outro");
    Click(form, "btnCriar");
    EXPECT_EQ(Shown(), QStringList{kCriado});

    ASSERT_TRUE(FDm.PxoDatabase.Connected());
    EXPECT_EQ(FDm.PxoDatabase.DatabaseName(), testbed::ServerHost() + ":" + open);
    ASSERT_TRUE(FDm.PxoTransaction.Active());
    EXPECT_EQ(fbtest::QueryInteger(FDm.PxoTransaction, "select count(*) from PENDENTE"), 1);
    FDm.PxoTransaction.Rollback();
    FDm.PxoDatabase.Close();
}

// Each refusal says why and creates nothing; an alias already registered is replaced only when the
// user says so.
TEST_F(CriaBancoTest, RefusalsCreateNothing) {
    RegisterDatabase("usado", "srv1", "/dados/usado.fdb");
    struct Case {
        QString name;
        QString field;
        QString typed;
        QStringList shown;
        QString focused;
        bool asked = false;  // the user says No
    };
    const Case cases[] = {
        {"blank path", "edBanco", "", {"O campo \"Nome\" deve conter valor!"}, "edBanco"},
        {"no alias to suggest", "edBanco", "/dados/", {"O campo \"Alias sugerido\" deve conter valor!"}, "edAlias"},
        {"blank user", "edUsuario", "", {"O campo \"Usuário\" deve conter valor!"}, "edUsuario"},
        {"blank password", "edSenha", "", {"O campo \"Senha\" deve conter valor!"}, "edSenha"},
        {"alias of digits", "edAlias", "2024", {uConfigXML::InvalidAliasMessage("2024")}, "edAlias"},
        {"alias registered, not replaced", "edAlias", "usado", {kSobrepor}, "edAlias", true},
    };
    const QString path = QDir(Root()).filePath("novo.fdb");
    const QByteArray before = ConfigBytes();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        TfCriaBanco dialog(Root());
        Show(dialog);
        Choose(dialog, "cbAliasServidor", "local");
        if (c.field == "edBanco") {
            Type(dialog, "edBanco", c.typed);
        } else {
            Type(dialog, "edBanco", path);
            Type(dialog, c.field, c.typed);
        }
        if (c.asked) FPrompter.answers = {Prompter::No};
        Click(dialog, "btnCriar");
        ExpectRefused(dialog, c.shown, c.focused, before);
        EXPECT_FALSE(QFile::exists(path));
    }
}

// With no server registered there is none to choose, and the dialog says so.
TEST_F(CriaBancoTest, NoServerToChoose) {
    uConfigXML::DeleteServer(Root(), "srv1");
    uConfigXML::DeleteServer(Root(), "local");
    TfCriaBanco dialog(Root());
    Show(dialog);
    Type(dialog, "edBanco", QDir(Root()).filePath("x.fdb"));
    Type(dialog, "edUsuario", "SYSDBA");
    Type(dialog, "edSenha", "x");
    Click(dialog, "btnCriar");
    EXPECT_EQ(Shown(), QStringList{"O campo \"Alias Servidor\" deve conter valor!"});
}
