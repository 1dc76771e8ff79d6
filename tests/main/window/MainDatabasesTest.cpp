// Opening and closing a database from the main window's list: embedded, through the loopback server
// and through the server's alias file; what a failure leaves; disconnecting, refreshing, reopening
// the last database at the start, and the question about uncommitted work.
#include <gtest/gtest.h>

#include <Qsci/qsciscintilla.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>
#include <functional>

#include "FirebirdInstall.h"
#include "MainWindowFixture.h"
#include "TestFiles.h"
#include "uMainObjectTab.h"

namespace {

const QString kNotOpened = QStringLiteral("Não foi possível abrir o banco associado ao alias %1!");

}  // namespace

class MainDatabases : public MainWindowTest {
protected:
    QString LastAlias() { return uConfigXML::ReadLastAlias(Root()); }
    // The preferences file as stored: a value of one blank reads back empty.
    QString CfgText() {
        QFile file(FDm.CfgFileName());
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }
    // Drops the data module's attachment from another one, as a server shutting it down does.
    void DropConnection(const QString& path) {
        const QString attachment = FDm.ComandoPxoSQL("select current_connection from rdb$database");
        fbtest::Attachment other = fbtest::Attach(path, fbtest::EmbeddedParams());
        fbtest::ExecSQL(*other.tr, "delete from mon$attachments where mon$attachment_id = " + attachment);
        other.tr->Commit();
    }
    // Uncommitted work in the shared transaction.
    void Uncommitted() {
        FDm.StartDatabase();
        fbtest::ExecSQL(FDm.PxoTransaction, "create table PENDENTE (X integer)");
    }
};

// Registered servers "b" then "a" come out as "//a", "y", "//b", "x": headings are sorted by
// server name, each marked with "//" and followed by its own databases.
TEST_F(MainDatabases, TheListFollowsTheRegistrations) {
    RegisterServer("b", "");
    RegisterServer("a", "");
    RegisterDatabase("x", "b", "/d/x.fdb");
    RegisterDatabase("y", "a", "/d/y.fdb");
    Start();
    EXPECT_EQ(ListItems(), QStringList({"//a", "y", "//b", "x"}));
    EXPECT_TRUE(Databases().btnConectarBanco->isEnabled());
    EXPECT_TRUE(Action("btnAbrirBanco")->isEnabled());
    // With databases listed but none open, the information pane holds a single empty line rather
    // than the getting-started guide.
    EXPECT_EQ(PaneLines(), QStringList{""});
    // The window must close before the registrations are edited, so that the next Start reads the
    // changed configuration.
    ASSERT_TRUE(Close());

    // Servers without databases: the shorter guide.
    ASSERT_TRUE(uConfigXML::DeleteDatabase(Root(), "x"));
    // Only the databases are removed; both servers stay registered.
    ASSERT_TRUE(uConfigXML::DeleteDatabase(Root(), "y"));
    Start();
    // A server with no databases gets no heading either, so the list ends up fully empty.
    EXPECT_TRUE(ListItems().isEmpty());
    EXPECT_EQ(PaneLines(), QStringList({"Para iniciar os trabalhos com a ferramenta, você precisa fazer o seguinte:",
                                        "", "1) Registrar um banco de dados (opção Bancos de Dados | Registrar Banco)",
                                        "ou", "2) Criar um banco de dados (opção Bancos de Dados | Criar Banco)"}));
    // With nothing listed, connecting is disabled.
    EXPECT_FALSE(Databases().btnConectarBanco->isEnabled());
}

TEST_F(MainDatabases, OpensARegistrationWithoutHostEmbedded) {
    const QString path = RegisterEmbedded("Vendas", "vendas.fdb");
    Start();
    DoubleClick("Vendas");
    ASSERT_TRUE(FDm.PxoDatabase.Connected()) << FPrompter.texts().join(" | ").toStdString();
    EXPECT_EQ(FDm.PxoDatabase.DatabaseName(), path);
    EXPECT_EQ(FDm.CurrentAlias, "Vendas");
    // A registration without a host still reports the server alias "Local" and port 3050.
    EXPECT_EQ(FDm.CurrentAliasServidor, "Local");
    EXPECT_EQ(FDm.CurrentPort, "3050");
    EXPECT_EQ(FDm.CurrentDirFB, GetInstanceFolder());
    EXPECT_EQ(FDm.CurrentPassword, fbtest::kServerPassword);  // unscrambled
    EXPECT_TRUE(QFileInfo(FDm.CurrentLibraryLocation).isFile()) << FDm.CurrentLibraryLocation.toStdString();
    // 3000000 is version 3.0.0 in the same encoding that turns 3.0.11 into 3000011 further down.
    EXPECT_GE(FDm.CurrentServerVersionInt, 3000000);
    EXPECT_EQ(Panel(2), " Base conectada.");
    // Panel 3 shows only the file name, while DatabaseName and DBFileName hold the full path.
    EXPECT_EQ(Panel(3), " Banco: vendas.fdb");
    // The alias is stored as the last one as soon as the open succeeds.
    EXPECT_EQ(LastAlias(), "Vendas");
    EXPECT_TRUE(Databases().btnDesconectarBanco->isEnabled());
    EXPECT_TRUE(Databases().btnRefresh->isEnabled());
    EXPECT_TRUE(Action("mnuMetadados")->isEnabled());
    EXPECT_EQ(FDm.DBFileName, path);
    EXPECT_EQ(FDm.DBSQLDialect, 3);
    EXPECT_TRUE(FPrompter.messages.empty()) << FPrompter.texts().join(" | ").toStdString();
}

class MainDatabasesOnServer : public MainDatabases {
protected:
    void SetUp() override {
        MainDatabases::SetUp();
        // The temporary folder must exist before the server is pointed at it and the database file
        // is created in it.
        ASSERT_TRUE(FServerFolder.isValid());
        fbtest::OpenToTheServer(FServerFolder.path());
        FPath = FServerFolder.path() + "/q.fdb";
        // The "localhost:" prefix makes the file be created through the server, not embedded.
        fbtest::CreateDatabaseFile("localhost:" + FPath);
    }
    void TearDown() override {
        // The base teardown runs first, so the window is gone before the file is dropped through a
        // fresh server attachment.
        MainDatabases::TearDown();
        fbtest::ServerAttach(FPath).db->DropDatabase();
    }
    QTemporaryDir FServerFolder;
    QString FPath;
};

TEST_F(MainDatabasesOnServer, OpensThroughTheServerAndFillsTheInformationPane) {
    RegisterServer("Servidor", "localhost");
    RegisterDatabase("Q", "Servidor", FPath);
    Start();
    DoubleClick("Q");
    ASSERT_TRUE(FDm.PxoDatabase.Connected()) << FPrompter.texts().join(" | ").toStdString();
    // The name used to attach carries ServerHost(), which need not be the "localhost" used to
    // create the file.
    EXPECT_EQ(FDm.PxoDatabase.DatabaseName(), testbed::ServerHost() + ":" + FPath);
    EXPECT_EQ(Panel(2), " Base conectada.");
    EXPECT_EQ(Panel(3), " Banco: q.fdb");
    EXPECT_EQ(LastAlias(), "Q");
    const QStringList lines = PaneLines();
    // Asserting the size first keeps the index reads below, up to lines[18], inside the list.
    ASSERT_GE(lines.size(), 19) << lines.join("\n").toStdString();
    EXPECT_EQ(lines.mid(0, 3), QStringList({"Banco de Dados:", FPath, ""}));
    EXPECT_TRUE(lines[3].startsWith("Máquina: ")) << lines[3].toStdString();
    EXPECT_TRUE(lines[4].startsWith("Memória: ") && lines[4].endsWith(" GB")) << lines[4].toStdString();
    // lines[5] is not checked; the server version only has to mention 3.0.
    EXPECT_TRUE(lines[6].startsWith("Versão do Servidor: ") && lines[6].contains("3.0")) << lines[6].toStdString();
    // ODS 12.0 with 8192-byte pages is what CreateDatabaseFile produced on this server.
    EXPECT_EQ(lines.mid(7, 3), QStringList({"Versão da ODS: 12.0", "Dialeto: 3", "Tamanho da Página: 8192"}));
    EXPECT_TRUE(lines[10].startsWith("Páginas Alocadas: "));
    EXPECT_TRUE(lines[11].startsWith("Buffers: "));
    EXPECT_EQ(lines.mid(12, 7), QStringList({"", "Default CharSet: UTF8", "Default Collate: UTF8", "",
                                             "Current CharSet: UTF8", "Usuários conectados:", "SYSDBA"}));
    EXPECT_EQ(FDm.ODSMajorVersion, 12);
    EXPECT_EQ(FDm.ODSMinorVersion, 0);

    // With the box unchecked the pane is left as it is, and so is panel 3.
    Databases().chkVisualizarInfoBanco->setChecked(false);
    // Unchecking the box writes "N" to the preferences at once.
    EXPECT_EQ(Cfg("Guia Bancos", "Visualizar Info"), "N");
    // The pane is emptied as soon as the box is cleared.
    EXPECT_EQ(PaneLines(), QStringList{""});
    // Opening the same database again while it is connected keeps it connected, but with the box
    // off neither the pane nor panel 3 is filled.
    DoubleClick("Q");
    EXPECT_TRUE(FDm.PxoDatabase.Connected());
    EXPECT_EQ(PaneLines(), QStringList{""});
    EXPECT_EQ(Panel(3), "");
}

// A database named by an alias of the server's alias file is opened by the path the file gives.
TEST_F(MainDatabases, OpensTheDatabaseTheAliasFileNames) {
    const QString path = Root() + "/q.fdb";
    fbtest::CreateDatabaseFile(path);
    QTemporaryDir server;
    const QString folder = server.path() + "/";
    WriteFile(folder + "bin/gbak", "#!/bin/sh\necho 'gbak version LI-V3.0.11.33637 Firebird 3.0'\n", true);
    QDir().mkpath(folder + "lib");
    // The real client library is linked into the server folder, so that the connection can go
    // through it.
    ASSERT_TRUE(QFile::link(GetClientLibPath(""), folder + "lib/libfbclient.so.2"));
    // The first line is a "#" comment naming another path; the test expects the uncommented entry
    // to win.
    WriteFile(folder + "databases.conf", ("# qtest = /nao/este.fdb\nqtest = " + path + "\n").toUtf8());
    // The server has no host but has a folder, which becomes CurrentDirFB with a trailing slash.
    RegisterServer("Sandbox", "", server.path());
    RegisterDatabase("Q", "Sandbox", "qtest");
    Start();
    DoubleClick("Q");
    ASSERT_TRUE(FDm.PxoDatabase.Connected()) << FPrompter.texts().join(" | ").toStdString();
    EXPECT_EQ(FDm.CurrentDatabase, path);
    EXPECT_EQ(FDm.CurrentDirFB, folder);
    EXPECT_EQ(FDm.CurrentServerVersionInt, 3000011);
    EXPECT_EQ(FDm.CurrentLibraryLocation, folder + "lib/libfbclient.so.2");
}

// An alias no longer registered, a heading and no selection open nothing; the open database is
// closed all the same.
TEST_F(MainDatabases, WhatCannotBeOpenedLeavesNothingOpen) {
    RegisterEmbedded("Vendas", "vendas.fdb");
    // Sumido is deleted only after Start, so the list still shows an entry that no longer
    // resolves.
    RegisterDatabase("Sumido", "Local", "/d/s.fdb");
    Start();
    DoubleClick("Vendas");
    ASSERT_TRUE(FDm.PxoDatabase.Connected());
    ASSERT_TRUE(uConfigXML::DeleteDatabase(Root(), "Sumido"));

    // Double-clicking the stale entry first closes Vendas and then reports kNotOpened for Sumido.
    DoubleClick("Sumido");
    EXPECT_FALSE(FDm.PxoDatabase.Connected());
    EXPECT_EQ(FPrompter.texts(), QStringList{kNotOpened.arg("Sumido")});
    EXPECT_EQ(FDm.CurrentAlias, "");
    EXPECT_EQ(PaneLines(), QStringList{""});
    EXPECT_EQ(Panel(2), "");
    EXPECT_FALSE(Databases().btnDesconectarBanco->isEnabled());
    EXPECT_EQ(LastAlias(), "Sumido");  // the alias tried

    DoubleClick("Vendas");
    ASSERT_TRUE(FDm.PxoDatabase.Connected());
    DoubleClick("//Local");  // a heading: nothing opens, nothing is said or stored
    EXPECT_FALSE(FDm.PxoDatabase.Connected());
    // The count stays at the single message from Sumido: the heading added none.
    EXPECT_EQ(FPrompter.messages.size(), 1u);
    // Reopening Vendas stored it again, and the heading changed nothing.
    EXPECT_EQ(LastAlias(), "Vendas");
    EXPECT_EQ(FDm.CurrentAlias, "");

    DoubleClick("");  // no selection
    EXPECT_FALSE(FDm.PxoDatabase.Connected());
    EXPECT_EQ(FPrompter.messages.size(), 1u);
}

// The connect fails after the previous database was closed: nothing of that one stays live, the
// error is shown, and the alias is not stored.
TEST_F(MainDatabases, AFailedConnectClearsThePreviousDatabase) {
    RegisterEmbedded("Vendas", "vendas.fdb");
    RegisterDatabase("Perdido", "Local", Root() + "/nao-existe.fdb");
    Start();
    DoubleClick("Vendas");
    ASSERT_TRUE(FDm.PxoDatabase.Connected());
    // The pane was filled by the open, so finding it empty later shows that the failed connect
    // cleared it.
    ASSERT_FALSE(PaneLines().join("").isEmpty());

    DoubleClick("Perdido");
    EXPECT_FALSE(FDm.PxoDatabase.Connected());
    // Exactly one message, an error, which names the missing file.
    ASSERT_EQ(FPrompter.messages.size(), 1u);
    EXPECT_EQ(FPrompter.messages[0].kind, Prompter::Error);
    EXPECT_TRUE(FPrompter.messages[0].text.contains("nao-existe.fdb")) << FPrompter.messages[0].text.toStdString();
    EXPECT_EQ(PaneLines(), QStringList{""});
    EXPECT_EQ(Panel(2), "");
    EXPECT_EQ(Panel(3), "");
    EXPECT_FALSE(Databases().btnDesconectarBanco->isEnabled());
    EXPECT_FALSE(Databases().btnRefresh->isEnabled());
    EXPECT_FALSE(Action("mnuMetadados")->isEnabled());
    // The tables tab caption falls back to a count of zero.
    EXPECT_EQ(Tabs()->tabText(1), "Tabelas (0)");
    // The failed open stores nothing, so the last alias is still the one that opened.
    EXPECT_EQ(LastAlias(), "Vendas");
}

// Every way the open database closes leaves the same state: no connection, the other forms closed,
// the trees, panes, status panels and console pickers emptied, the change flags dropped, the commands
// enabled for no database, and the closing announced once; what was typed in the console stays.
// Opening another leaves only what the new one shows.
TEST_F(MainDatabases, EveryWayOfClosingLeavesTheSameState) {
    RegisterObjects("Objetos");
    RegisterDatabase("Perdido", "Local", Root() + "/nao-existe.fdb");
    const QString empty = Root() + "/vazio.fdb";
    fbtest::CreateDatabaseFile(empty);
    RegisterDatabase("Vazio", "Local", empty);
    // The empty list expected from every route that leaves no database open.
    const QStringList nothing;
    const struct {
        const char* route;
        std::function<void()> close;
        QStringList left;
        QList<bool> announced;  // the connection changes announced
    } routes[] = {
        {"disconnect",
         [this] {
             // The disconnect question is answered Yes, so the disconnect goes ahead.
             FPrompter.answers = {Prompter::Yes};
             Databases().btnDesconectarBanco->click();
         },
         nothing,
         {false}},
        {"a heading opened", [this] { DoubleClick("//Local"); }, nothing, {false}},
        {"a failed open", [this] { DoubleClick("Perdido"); }, nothing, {false}},
        {"the window closed",
         [this] {
             FPrompter.answers = {Prompter::Yes};  // the query typed in the console is given up
             EXPECT_TRUE(Close());
         },
         nothing,
         {false}},
        {"another database opened",
         [this] { DoubleClick("Vazio"); },
         {"connection", "database name", "list TabelasSistema", "information pane", "panel 2", "panel 3",
          "mnuMetadados", "btnDesconectarBanco"},
         {false, true}},
    };
    // What is left of an open database; nothing once it is closed.
    const auto leftOpen = [this](const QDialog& other) {
        // Builds a named list of everything still showing a database, so a failed comparison shows
        // what was left behind.
        QStringList left;
        if (FDm.PxoDatabase.Connected()) left << "connection";
        if (!FDm.PxoDatabase.DatabaseName().isEmpty()) left << "database name";
        if (other.isVisible()) left << "other form";
        for (const TObjectKind& traits : kObjectKinds) {
            // The tree of a tab not shown has no nodes yet: its caption counts the list.
            const QString caption = Tabs()->tabText(Tabs()->indexOf(Find(QString("tab") + traits.suffix)));
            // A kind counts as listed if its tree has nodes or if its tab caption does not end
            // with "(0)".
            if (Tree(traits.suffix)->topLevelItemCount() > 0 || !caption.endsWith("(0)"))
                left << QString("list ") + traits.suffix;
            // Only kinds that have a change flag are checked; a null member pointer is skipped.
            if (const TChangeFlag changed = traits.changed; changed && FDm.*changed)
                left << QString("flag ") + traits.suffix;
        }
        if (!Databases().RichEditBancos->toPlainText().isEmpty()) left << "information pane";
        for (int panel : {2, 3})
            if (!Panel(panel).isEmpty()) left << "panel " + QString::number(panel);
        // The console table picker must be emptied by every closing route.
        if (Find<QComboBox>("cbTabelas")->count() > 0) left << "console picker";
        if (Action("mnuMetadados")->isEnabled()) left << "mnuMetadados";
        if (Databases().btnDesconectarBanco->isEnabled()) left << "btnDesconectarBanco";
        return left;
    };
    for (const auto& route : routes) {
        // Each route starts from a new window, since the previous route may have closed it.
        FWindow.reset();
        Start();
        DoubleClick("Objetos");
        ASSERT_TRUE(FDm.PxoDatabase.Connected()) << route.route;
        // Every change flag is raised so that each route must lower them.
        for (const TObjectKind& traits : kObjectKinds)
            if (const TChangeFlag changed = traits.changed) FDm.*changed = true;
        Window().Console();  // built, as the first show of its tab builds it
        Find<QsciScintilla>("SynEditSQL")->setText("select 1 from rdb$database");
        // One item is added so that the picker has something to clear.
        Find<QComboBox>("cbTabelas")->addItem("CLIENTES");
        // A visible dialog stands in for another open form, which every route is expected to hide.
        QDialog other;
        other.show();
        // The state must be non-empty before the route runs; otherwise an empty result would prove
        // nothing.
        ASSERT_FALSE(leftOpen(other).isEmpty()) << route.route;
        // The spy starts after the setup, so only the route's own announcements are counted;
        // opening another database gives false then true.
        QSignalSpy announced(&Window(), &TfMain::ConnectionChanged);

        route.close();
        EXPECT_EQ(leftOpen(other), route.left) << route.route;
        EXPECT_EQ(Announced(announced), route.announced) << route.route;
        // The console text survives every route, including closing the window.
        EXPECT_EQ(Find<QsciScintilla>("SynEditSQL")->text(), "select 1 from rdb$database") << route.route;
    }
}

TEST_F(MainDatabases, EnterOpensAndOtherKeysDoNot) {
    RegisterEmbedded("Vendas", "vendas.fdb");
    Start();
    // Row 1 is Vendas; row 0 is the "//Local" heading.
    Databases().ListDatabases->setCurrentRow(1);
    QTest::keyClick(Databases().ListDatabases, Qt::Key_V);
    // Neither a letter nor Escape opens the selection.
    QTest::keyClick(Databases().ListDatabases, Qt::Key_Escape);
    EXPECT_FALSE(FDm.PxoDatabase.Connected());
    Databases().ListDatabases->setCurrentRow(1);
    QTest::keyClick(Databases().ListDatabases, Qt::Key_Return);
    EXPECT_TRUE(FDm.PxoDatabase.Connected());
}

// The connect button and the tool bar's "Abrir Banco" open the selected alias, else the first item.
TEST_F(MainDatabases, ConnectButtonsOpenTheSelectionOrTheFirstItem) {
    RegisterEmbedded("Vendas", "vendas.fdb");
    Start();
    Databases().ListDatabases->clearSelection();
    // With no selection, the button falls back to row 0; that row is a heading, so nothing opens,
    // but row 0 becomes current.
    Databases().btnConectarBanco->click();  // the first item is the heading
    EXPECT_FALSE(FDm.PxoDatabase.Connected());
    EXPECT_EQ(Databases().ListDatabases->currentRow(), 0);
    Databases().ListDatabases->setCurrentRow(1);
    // The tool bar action opens the selected row just as the button does.
    Action("btnAbrirBanco")->trigger();
    EXPECT_TRUE(FDm.PxoDatabase.Connected());
}

TEST_F(MainDatabases, DisconnectingAsksThenClearsAndForgetsTheLastDatabase) {
    RegisterEmbedded("Vendas", "q.fdb");
    uConfigXML::WriteLastAlias(Root(), "Vendas");
    // With the preference "S" and Vendas stored, Start itself opens the database, which is why the
    // assertion below needs no double click.
    SetCfg("Preferences", "LastAlias", "S");
    Start();
    ASSERT_TRUE(FDm.PxoDatabase.Connected());
    auto* box = Find<QCheckBox>("chkDescreverTabela");
    // Checked before disconnecting, to show that the disconnect leaves this option alone.
    box->setChecked(true);
    QSignalSpy announced(&Window(), &TfMain::ConnectionChanged);

    // Answering No leaves the connection open.
    FPrompter.answers = {Prompter::No};
    Databases().btnDesconectarBanco->click();
    // The question names the file, not the alias.
    EXPECT_EQ(FPrompter.texts(), QStringList{"Desconectar o banco de dados q.fdb?"});
    EXPECT_EQ(FPrompter.messages[0].defaultButton, Prompter::Yes);
    EXPECT_TRUE(FDm.PxoDatabase.Connected());

    FPrompter.answers = {Prompter::Yes};
    Databases().btnDesconectarBanco->click();
    EXPECT_FALSE(FDm.PxoDatabase.Connected());
    EXPECT_EQ(Panel(2), "");
    EXPECT_EQ(Panel(3), "");
    EXPECT_EQ(PaneLines(), QStringList{""});
    EXPECT_EQ(ListItems(), QStringList({"//Local", "Vendas"}));
    EXPECT_TRUE(box->isChecked());
    // The last alias is written as a single blank followed by CRLF, which means "none".
    EXPECT_TRUE(CfgText().contains("LastAlias= \r\n")) << CfgText().toStdString();
    // A single announcement, false, for the closed connection.
    EXPECT_EQ(Announced(announced), QList<bool>{false});
    EXPECT_FALSE(Databases().btnDesconectarBanco->isEnabled());
}

// A connection the server dropped is closed by force, and the rest of the disconnect runs.
TEST_F(MainDatabases, DisconnectingADroppedConnection) {
    const QString path = RegisterEmbedded("Vendas", "q.fdb");
    Start();
    DoubleClick("Vendas");
    // The server-side drop happens without the window knowing, so the disconnect meets a dead
    // attachment.
    DropConnection(path);
    FPrompter.answers = {Prompter::Yes};
    Databases().btnDesconectarBanco->click();
    // The question is still asked before the forced close.
    EXPECT_EQ(FPrompter.texts(), QStringList{"Desconectar o banco de dados q.fdb?"});
    EXPECT_FALSE(FDm.PxoDatabase.Connected());
    EXPECT_EQ(Panel(2), "");
    EXPECT_TRUE(CfgText().contains("LastAlias= \r\n")) << CfgText().toStdString();
}

TEST_F(MainDatabases, RefreshReloadsTheListsAndKeepsAnObjectTab) {
    const QString path = RegisterEmbedded("Vendas", "vendas.fdb");
    Start();
    DoubleClick("Vendas");
    // A second attachment adds one table per case, outside the window's own transaction.
    fbtest::Attachment other = fbtest::Attach(path);
    const struct {
        const char* from;
        const char* to;
    } cases[] = {{"tabVisoes", "tabVisoes"},
                 {"tabPapeis", "tabPapeis"},
                 {"tabTabelasSistema", "tabBancos"},
                 {"tabSQLInterativa", "tabBancos"},
                 {"tabBancos", "tabBancos"}};
    int tables = 0;
    for (const auto& c : cases) {
        Tabs()->setCurrentWidget(Find(c.from));
        // The tables are numbered T1 to T5 as the cases run, so after the third case the caption
        // reads "Tabelas (3)".
        fbtest::ExecSQL(*other.tr, QString("create table T%1 (X integer)").arg(++tables));
        // Committing makes the new table visible to the refresh.
        other.tr->Commit();
        Databases().btnRefresh->click();
        EXPECT_EQ(Tabs()->currentWidget()->objectName(), c.to) << c.from;
        EXPECT_EQ(Tabs()->tabText(1), QString("Tabelas (%1)").arg(tables)) << c.from;
    }
    EXPECT_TRUE(FDm.PxoDatabase.Connected());
    EXPECT_TRUE(FPrompter.messages.empty()) << FPrompter.texts().join(" | ").toStdString();
}

TEST_F(MainDatabases, TheStartReopensTheLastDatabaseWhenPreferred) {
    RegisterEmbedded("Vendas", "vendas.fdb");
    RegisterDatabase("Outro", "Local", Root() + "/outro.fdb");
    uConfigXML::WriteLastAlias(Root(), "Vendas");
    const struct {
        const char* preference;
        bool opens;
    } cases[] = {{"S", true}, {"N", false}, {" ", false}, {"", false}};
    for (const auto& c : cases) {
        SetCfg("Preferences", "LastAlias", c.preference);
        Start();
        EXPECT_EQ(FDm.PxoDatabase.Connected(), c.opens) << c.preference;
        EXPECT_EQ(Panel(2), c.opens ? " Base conectada." : "") << c.preference;
        // The stored alias is loaded into CurrentAlias even when the start does not open it.
        EXPECT_EQ(FDm.CurrentAlias, "Vendas") << c.preference;
        ASSERT_TRUE(Close());
        // Forcing the close ensures that no connection carries over into the next case.
        FDm.PxoDatabase.ForceClose();
    }
}

// A last database that no longer opens is reported, and the start still completes.
TEST_F(MainDatabases, AStartWhoseLastDatabaseFailsStillCompletes) {
    RegisterServer("Local", "");
    RegisterDatabase("Perdido", "Local", Root() + "/nao-existe.fdb");
    uConfigXML::WriteLastAlias(Root(), "Perdido");
    SetCfg("Preferences", "LastAlias", "S");
    // A theme is set to show that the remaining start steps still run after the open fails.
    SetCfg("Theme", "ThemeName", "ouro");
    Start();
    EXPECT_FALSE(FDm.PxoDatabase.Connected());
    // The failed reopen yields exactly one error and no other message.
    ASSERT_EQ(FPrompter.messages.size(), 1u);
    EXPECT_EQ(FPrompter.messages[0].kind, Prompter::Error);
    EXPECT_TRUE(Action("mnuOuro")->isChecked());
    EXPECT_EQ(ActiveThemeName(), "ouro");
    // The information box keeps its checked state after the failed start.
    EXPECT_TRUE(Databases().chkVisualizarInfoBanco->isChecked());
}

// Closing the window or the database with uncommitted work asks what becomes of it.
TEST_F(MainDatabases, UncommittedWorkIsNeverDroppedWithoutAsking) {
    const QString path = RegisterEmbedded("Vendas", "vendas.fdb");
    // Outro points at the same file, so opening it must first settle the work pending on Vendas.
    RegisterDatabase("Outro", "Local", path);
    Start();
    DoubleClick("Vendas");

    Uncommitted();
    // Cancel refuses the close and keeps both the window and the pending work.
    FPrompter.answers = {Prompter::Cancel};
    EXPECT_FALSE(Close());
    ASSERT_EQ(FPrompter.messages.size(), 1u);
    // The question offers Yes, No and Cancel, with Cancel as the default.
    EXPECT_EQ(FPrompter.messages[0].buttons, Prompter::Yes | Prompter::No | Prompter::Cancel);
    EXPECT_EQ(FPrompter.messages[0].defaultButton, Prompter::Cancel);
    EXPECT_TRUE(FPrompter.messages[0].text.contains("vendas.fdb"));
    EXPECT_TRUE(Window().isVisible());
    EXPECT_TRUE(FDm.AlteracoesPendentes());

    FPrompter.answers = {Prompter::Cancel};  // opening another database keeps this one
    DoubleClick("Outro");
    EXPECT_EQ(FDm.CurrentAlias, "Vendas");
    EXPECT_TRUE(FDm.AlteracoesPendentes());

    FPrompter.answers = {Prompter::No};  // undone
    DoubleClick("Outro");
    EXPECT_EQ(FDm.CurrentAlias, "Outro");
    // No rolls the work back, so the table created in Uncommitted is gone.
    EXPECT_FALSE(FDm.CheckForTable("PENDENTE"));

    Uncommitted();
    FPrompter.answers = {Prompter::Yes, Prompter::Yes};  // disconnect, then keep the work
    Databases().btnDesconectarBanco->click();
    EXPECT_FALSE(FDm.PxoDatabase.Connected());
    // The five messages are: the cancelled close, the cancelled switch, the rejected switch, the
    // disconnect question and the keep-work question.
    EXPECT_EQ(FPrompter.messages.size(), 5u);
    DoubleClick("Vendas");
    // The Yes answer committed the work, so the table exists after reopening.
    EXPECT_TRUE(FDm.CheckForTable("PENDENTE"));

    // Reading is no work to keep; a dropped connection holds none: the window closes at once.
    FDm.ComandoPxoSQL("select count(*) from rdb$relations");
    // The insert stays pending only until the connection is dropped.
    fbtest::ExecSQL(FDm.PxoTransaction, "insert into PENDENTE values (1)");
    DropConnection(path);
    EXPECT_TRUE(Close());
    // No question was added for the dropped connection, so the count is still five.
    EXPECT_EQ(FPrompter.messages.size(), 5u);
}
