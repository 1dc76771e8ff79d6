// A connection the server no longer serves, met on every road a user takes from the main window:
// the console's query and script, a table's DDL, the information pane, the refresh, the backup,
// restore, statistics and validation dialogs, the users' manager. Each says in the program's words that the connection
// was lost, and the window then shows the database closed, with the commands of a closed one. The
// database is on a server of the test program's own, which each row stops (as a crash or a shutdown
// does) and starts again.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <functional>

#include "FailureCauses.h"
#include "FirebirdInstall.h"
#include "MainWindowFixture.h"
#include "ModalRunner.h"
#include "PrivateServer.h"
#include "UserForms.h"
#include "bsEdit.h"
#include "uGeradores.h"
#include "uGerenciaUsuarios.h"
#include "uMainCommands.h"

namespace {

const QString kBaseConectada = QStringLiteral(" Base conectada.");

}  // namespace

class LostConnection : public MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        if (HasFailure()) return;
        ASSERT_TRUE(FFiles.isValid());
        fbtest::OpenToTheServer(FFiles.path());
        ASSERT_EQ(FServer.Error(), "");
        FPath = FFiles.filePath("q.fdb");
        fbtest::CreateDatabaseFile(FServer.Host() + ":" + FPath);
        fbtest::Attachment a = fbtest::Attach(FServer.Host() + ":" + FPath, fbtest::ServerParams());
        fbtest::ExecSQL(*a.tr, "create table T (X integer)");
        fbtest::ExecSQL(*a.tr, "create sequence G1");
        a.tr->Commit();
        TxmlRegServidor server = testbed::InstalledServer("Privado", "127.0.0.1", fbtest::kServerPassword);
        server.Porta = QString::number(FServer.Port());
        ASSERT_TRUE(testbed::Register(Root(), server));
        TxmlRegBanco database = testbed::Database("Q", "Privado", FPath, fbtest::kServerPassword);
        database.Backup = FFiles.filePath("q.fbk") + "|";
        ASSERT_TRUE(testbed::Register(Root(), database));
        // Another database of the server: the validation refuses the one the window has open.
        const QString other = FFiles.filePath("v.fdb");
        fbtest::CreateDatabaseFile(FServer.Host() + ":" + other);
        ASSERT_TRUE(testbed::Register(Root(), testbed::Database("V", "Privado", other, fbtest::kServerPassword)));
    }
    void TearDown() override {
        FRunner.reset();
        MainWindowTest::TearDown();
        if (!FServer.Listening()) FServer.Restart();
    }

    // The commands that need an open database and are enabled, by their items' names; the database
    // tab's disconnect and refresh buttons among them.
    QStringList EnabledForAnOpenDatabase() {
        QStringList enabled;
        for (const TCommand& command : kCommands)
            for (const char* name : command.items) {
                auto* action = Window().findChild<QAction*>(name);
                auto* button = Window().findChild<QAbstractButton*>(name);
                if (command.needs == TNeeds::OpenDatabase &&
                    ((action && action->isEnabled()) || (button && button->isEnabled())))
                    enabled << name;
            }
        for (QAbstractButton* button : {static_cast<QAbstractButton*>(Databases().btnDesconectarBanco),
                                        static_cast<QAbstractButton*>(Databases().btnRefresh)})
            if (button->isEnabled()) enabled << button->objectName();
        return enabled;
    }
    // The dialog the command opens is driven here: the database chosen, "Executar" clicked.
    void RunDialog(const QString& command, const std::function<void(QDialog&)>& prepare = {}) {
        FRunner = std::make_unique<ScopedModalRunner>([&](QDialog& dialog) {
            dialog.show();
            Choose(dialog, "cbAliasServidor", "Privado");
            if (prepare) prepare(dialog);
            Click(dialog, "btnExecutar");
        });
        Action(command)->trigger();
        FRunner.reset();
    }

    PrivateServer& FServer = PrivateServer::Instance();
    QTemporaryDir FFiles;
    QString FPath;
    std::unique_ptr<ScopedModalRunner> FRunner;
};

TEST_F(LostConnection, EveryRoadSaysSoAndTheWindowShowsTheDatabaseClosed) {
    const auto consoleText = [this](const char* page, const char* editor, const char* sql) {
        return [=, this] {
            Show("SQLInterativa");
            Choose(Window(), "PageControlSQL", page);
            SynEdit(editor)->setText(sql);
        };
    };
    const auto tableSelected = [this] {
        Show("Tabelas");
        QTreeWidget* tree = Tree("Tabelas");
        const QList<QTreeWidgetItem*> found = tree->findItems("T", Qt::MatchExactly | Qt::MatchRecursive);
        ASSERT_EQ(found.size(), 1);
        tree->setCurrentItem(found[0]);
    };
    const auto nothing = [] {};
    const struct {
        const char* road;
        std::function<void()> prepare;  // before the server goes
        std::function<void()> run;      // the step that meets the connection gone
        bool connects = false;          // it opens a connection of its own to the server
    } roads[] = {
        {"a query in the console", consoleText("TabSheetConsulta", "SQL", "select 1 from rdb$database"),
         [this] { Find<QToolButton>("btnExecutar")->click(); }},
        {"a script in the console", consoleText("TabSheetRoteiro", "DDL", "insert into T values (1);"),
         [this] { Find<QToolButton>("btnExecutar")->click(); }},
        {"a table's DDL asked for with Enter", tableSelected,
         [this] { QTest::keyClick(Tree("Tabelas"), Qt::Key_Return); }},
        {"the information pane shown again", [this] { Show("Bancos"); },
         [this] {
             Databases().chkVisualizarInfoBanco->setChecked(false);
             Databases().chkVisualizarInfoBanco->setChecked(true);
         }},
        {"the lists refreshed", [this] { Show("Bancos"); }, [this] { Databases().btnRefresh->click(); }},
        // The database open in the window is backed up with gbak, when the user agrees.
        {"a backup", [this] { FPrompter.answers = {Prompter::Yes}; }, [this] { RunDialog("mnuBackup"); }, true},
        {"a restore", nothing,
         [this] {
             RunDialog("mnuRestore", [this](QDialog& dialog) {
                 Type(dialog, "edBancoDados", FFiles.filePath("r.fdb"));
                 Choose(dialog, "PageControl", "tsRestore");
             });
         },
         true},
        {"statistics", nothing, [this] { RunDialog("mnuStatistical"); }, true},
        {"a validation of another database of the server", nothing,
         [this] {
             RunDialog("mnuValidation", [](QDialog& dialog) {
                 auto* list = dialog.findChild<QListWidget*>("ListAliases");
                 const QList<QListWidgetItem*> found = list->findItems("V", Qt::MatchExactly);
                 ASSERT_EQ(found.size(), 1);
                 QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(found[0]).center());
             });
         },
         true},
        // The users of the server listed: never an empty list with the database said connected.
        {"the users managed", nothing,
         [this] {
             const TUserFormMaker maker = [](int serverVersion, TfdmPxo& dm, QWidget* parent) {
                 return std::unique_ptr<QDialog>(MakeGerenciaUsuarios(serverVersion, dm, parent));
             };
             const ScopedUserFormMaker installed(maker);
             FRunner = std::make_unique<ScopedModalRunner>([](QDialog& dialog) { dialog.show(); });
             Databases().btnGerenciarUsuarios->click();
             FRunner.reset();
         }},
        // Last: the editor stays docked with what is typed in it, which a later open asks about.
        {"a sequence created in its docked editor",
         [this] {
             Show("Geradores");
             Select("Geradores", "G1");
             Find<QPushButton>("btnAdministrarGeradores")->click();
             auto* editor = Window().findChild<TfGeradores*>("fGeradores");
             ASSERT_TRUE(editor);
             Click(*editor, "btnCriar");
             Type(*editor, "edNome", "G_NOVO");
         },
         [this] { Click(*Window().findChild<TfGeradores*>("fGeradores"), "btnConfirmar"); }},
    };
    FEditors.Register(TMetadataKind::Geradores, [](TfdmPxo& dm) { return new TfGeradores(dm); });
    Start();
    for (const auto& road : roads) {
        SCOPED_TRACE(road.road);
        Show("Bancos");
        DoubleClick("Q");
        ASSERT_TRUE(FDm.PxoDatabase.Connected()) << FPrompter.texts().join(" | ").toStdString();
        ASSERT_EQ(Panel(2), kBaseConectada);
        ASSERT_FALSE(EnabledForAnOpenDatabase().isEmpty());
        road.prepare();
        ASSERT_EQ(FPrompter.messages.size(), 0u) << FPrompter.texts().join(" | ").toStdString();
        FServer.Stop();
        road.run();
        // One message says so, after the questions the step asks first, if any.
        const std::vector<Prompter::Message> messages = std::exchange(FPrompter.messages, {});
        ASSERT_FALSE(messages.empty());
        // A server operation connects anew, and finds no server to connect to.
        const QString said =
            road.connects ? FailureCauses::Sentence(TFailureCause::ServerUnreachable) : FailureCauses::kConexaoPerdida;
        EXPECT_TRUE(messages.back().text.startsWith(said)) << messages.back().text.toStdString();
        for (std::size_t i = 0; i + 1 < messages.size(); ++i)
            EXPECT_EQ(messages[i].kind, Prompter::Confirmation) << messages[i].text.toStdString();
        QApplication::processEvents();
        EXPECT_FALSE(FDm.PxoDatabase.Connected());
        EXPECT_NE(Panel(2), kBaseConectada);
        EXPECT_EQ(EnabledForAnOpenDatabase(), QStringList());
        ASSERT_EQ(FServer.Restart(), "");
    }
    // What was typed in the docked editor is still there.
    auto* editor = Window().findChild<TfGeradores*>("fGeradores");
    ASSERT_TRUE(editor);
    EXPECT_EQ(editor->edNome->text(), "G_NOVO");
    // Reopened, the database works again.
    Show("Bancos");
    FPrompter.answers = {Prompter::Yes};  // the editor's typed name may go
    DoubleClick("Q");
    Shown();
    ASSERT_TRUE(FDm.PxoDatabase.Connected()) << FPrompter.texts().join(" | ").toStdString();
    consoleText("TabSheetConsulta", "SQL", "select 1 from rdb$database")();
    Find<QToolButton>("btnExecutar")->click();
    EXPECT_EQ(Shown(), QStringList());
}
