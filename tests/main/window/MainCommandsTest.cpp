// The menu and tool bar commands: the enabling rule and what it enables with and without a database,
// the registration dialogs and what the window does after them, the document folder and the manuals.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QContextMenuEvent>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>
#include <algorithm>
#include <functional>
#include <stdexcept>

#include "FirebirdInstall.h"
#include "MainWindowFixture.h"
#include "UserForms.h"
#include "UserStatements.h"
#include "bsMenu.h"
#include "bsToolBar.h"
#include "uCriaBanco.h"
#include "uGerenciaUsuarios.h"
#include "uGerenciaUsuariosIsql.h"
#include "uMainCommands.h"
#include "uMainMenus.h"
#include "uPreferencias.h"
#include "uRegistraBanco.h"
#include "uRegistraServidor.h"

TEST(MainCommandsRule, ACommandRunsWhenBuiltAndWhatItNeedsHolds) {
    const TCommandState none{false, false}, listed{false, true}, open{true, true};
    const struct {
        TNeeds needs;
        bool built;
        TCommandState state;
        bool enabled;
    } cases[] = {
        {TNeeds::None, true, none, true},
        {TNeeds::None, false, open, false},
        {TNeeds::OpenDatabase, true, listed, false},
        {TNeeds::OpenDatabase, true, open, true},
        {TNeeds::OpenDatabase, false, open, false},
        {TNeeds::ListedDatabases, true, none, false},
        {TNeeds::ListedDatabases, true, listed, true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CommandEnabled(c.needs, c.built, c.state), c.enabled)
            << static_cast<int>(c.needs) << " built " << c.built << " open " << c.state.databaseOpen << " listed "
            << c.state.databasesListed;
}

// Both letter cases of every pattern: file names here tell them apart.
TEST(MainCommandsRule, DocumentFiltersMatchBothCases) {
    EXPECT_EQ(FileFilter("Arquivos HTML", {"*.html", "*.htm"}), "Arquivos HTML (*.html *.htm *.HTML *.HTM)");
    EXPECT_EQ(FileFilter("Todos", {"*"}), "Todos (*)");
}

// A command has one row: its menu item and its button are named together, so a second row for the
// same dialog, or a name in two rows, could run or enable them differently.
TEST(MainCommandsRule, EachCommandHasOneRow) {
    QStringList names;
    std::vector<TDialogMaker> dialogs;
    for (const TCommand& command : kCommands) {
        const QString row = command.items.names[0];
        for (const char* name : command.items) {
            EXPECT_FALSE(names.contains(name)) << name;
            names << name;
        }
        if (const auto* dialog = std::get_if<TDialogCommand>(&command.run)) {
            EXPECT_EQ(std::count(dialogs.begin(), dialogs.end(), dialog->make), 0) << row.toStdString();
            dialogs.push_back(dialog->make);
        }
    }
}

class MainCommands : public MainWindowTest {
protected:
    // Whether the item of that name is enabled: an action of the menus or the tool bar, or a button.
    bool Enabled(const QString& name) {
        if (auto* action = Window().findChild<QAction*>(name)) return action->isEnabled();
        auto* button = Find<QAbstractButton>(name);
        return button && button->isEnabled();
    }
    // The dialog each command opens is driven here instead of shown modally: the runner gets it.
    void Expect(std::function<void(QDialog&)> runner) { FRunner = std::make_unique<ScopedModalRunner>(runner); }
    static QStringList Patterns(const QString& filter) {
        const QRegularExpressionMatch m = QRegularExpression(R"(\(([^)]*)\)$)").match(filter);
        return m.captured(1).split(' ');
    }

    std::unique_ptr<ScopedModalRunner> FRunner;
};

// Every command row names an item of the window, and every item of the menus and the tool bar is a
// command, a theme or a menu of its own.
TEST_F(MainCommands, TheTableCoversEveryItem) {
    Start();
    QStringList rows;
    for (const TCommand& command : kCommands)
        for (const char* name : command.items) {
            rows << name;
            EXPECT_TRUE(Window().findChild<QAction*>(name) || Window().findChild<QAbstractButton*>(name)) << name;
        }
    QStringList themes;
    for (const TThemeItem& theme : kThemeItems) themes << theme.name;
    for (QAction* action : Window().findChildren<QAction*>()) {
        if (action->isSeparator() || action->menu() || action->objectName().isEmpty()) continue;
        if (action->parent() != &Window()) continue;  // the pop-ups' items are the panes'
        EXPECT_TRUE(rows.contains(action->objectName()) || themes.contains(action->objectName()))
            << action->objectName().toStdString();
    }
}

// What the window offers for a kind follows the kind's row, so a kind added to the rows needs no
// other list: its tab in the kinds' order with its button, the "Metadados" menu's item in the same
// order and its command, which shows the tab and publishes the editor's help topic, the trees'
// pop-up, and the drag over a tables' tree. The system tables, only examined, have none of the
// administer items.
TEST_F(MainCommands, TheWindowOffersForEachKindWhatItsRowSays) {
    OpenObjects();
    auto* metadados = Find<QMenu>("mnuMetadados");
    auto* popup = Find<QMenu>("PopupMetadados");
    QStringList administered, items;
    for (QAction* action : metadados->actions()) {
        if (action->isSeparator()) break;
        items << action->objectName() + " " + action->text();
    }
    for (std::size_t i = 0; i < kObjectKinds.size(); ++i) {
        const TObjectKind& kind = kObjectKinds[i];
        SCOPED_TRACE(kind.suffix);
        const QString suffix = kind.suffix;
        EXPECT_EQ(Tabs()->widget(static_cast<int>(i) + 1)->objectName(), "tab" + suffix);
        const auto* button = Find<QPushButton>(kind.administered ? "btnAdministrar" + suffix
                                                                 : QString("btnExaminar") + kind.singularSuffix);
        EXPECT_EQ(button->text(), kind.administered ? "Administrar" : "Examinar");
        EXPECT_EQ(Find<QTreeWidget>("tv" + suffix)->viewport()->acceptDrops(), kind.tables);
        const auto rows = std::count_if(kCommands.begin(), kCommands.end(), [&](const TCommand& command) {
            return command.items.names[0] == kind.MenuItemName();
        });
        EXPECT_EQ(rows, kind.administered ? 1 : 0);

        Show(suffix);
        QTreeWidget* tree = Tree(suffix);
        // What the system sends on a right click over the tree.
        QContextMenuEvent rightClick(QContextMenuEvent::Mouse, QPoint(20, 10),
                                     tree->viewport()->mapToGlobal(QPoint(20, 10)));
        QApplication::sendEvent(tree->viewport(), &rightClick);
        EXPECT_EQ(popup->isVisible(), kind.administered);
        popup->hide();
        if (!kind.administered) continue;

        administered << kind.MenuItemName() + " Administrar " + QString::fromUtf8(kind.editorCaption);
        Show("Bancos");
        metadados->popup(Window().mapToGlobal(QPoint(40, 40)));
        QApplication::processEvents();
        QAction* item = Action(kind.MenuItemName());
        QTest::mouseClick(metadados, Qt::LeftButton, {}, metadados->actionGeometry(item).center());
        QApplication::processEvents();
        EXPECT_EQ(Tabs()->currentWidget()->objectName(), "tab" + suffix);
        EXPECT_EQ(FDm.g_HelpContext, kind.editorHelpContext);
    }
    EXPECT_EQ(items, administered);
    EXPECT_EQ(Tabs()->count(), static_cast<int>(kObjectKinds.size()) + 2);  // "Bancos" and the console besides
}

TEST_F(MainCommands, WhatIsEnabledWithAndWithoutADatabase) {
    RegisterEmbedded("Vendas", "vendas.fdb");
    const struct {
        const char* name;
        bool closed;
        bool open;
    } cases[] = {
        {"mnuMetadados", false, true},
        {"mnuAdministrarTabelas", false, true},
        {"btnDesconectarBanco", false, true},
        {"btnRefresh", false, true},
        {"btnConectarBanco", true, true},  // the list holds "Vendas"
        {"btnAbrirBanco", true, true},
        {"btnAdministrarVisoes", false, true},
        {"btnExaminarTabelaSistema", false, true},
        {"btnImprimirTabela", false, false},  // nothing in its pane
        {"mnuRegistrarServidor", true, true},
        {"btnRegistrarServidor", true, true},
        {"mnuRegistrarBanco", true, true},
        {"btnCriarBanco", true, true},
        {"mnuBackup", true, true},
        {"btnRestore", true, true},
        {"mnuArquivosPdf", true, true},
        {"mnuAjudaManualPDF", true, true},
        {"btnSair", true, true},
        {"btnExtrairDDL", false, true},
        {"mnuExtrairDDL", false, true},
        {"btnPreferencias", true, true},
        {"btnGerenciarUsuarios", false, true},
        {"mnuStatistical", true, true},
        {"btnStatistical", true, true},
        {"mnuValidation", true, true},
        {"btnValidation", true, true},
        {"mnuSobre", true, true},
        {"mnuLeiame", true, true},
        {"btnHistoricoVersoes", true, true},
        {"mnuCentralDocumentos", true, true},
        // Their dialogs are not part of the program yet.
        {"btnRecovery", false, false},
    };
    Start();
    for (const auto& c : cases) EXPECT_EQ(Enabled(c.name), c.closed) << c.name << " closed";
    EXPECT_FALSE(Enabled("btnImprimirInformacoes"));  // an empty pane
    DoubleClick("Vendas");
    ASSERT_TRUE(FDm.PxoDatabase.Connected());
    for (const auto& c : cases) EXPECT_EQ(Enabled(c.name), c.open) << c.name << " open";
    EXPECT_TRUE(Enabled("btnImprimirInformacoes"));  // the database's facts
    FPrompter.answers = {Prompter::Yes};
    Databases().btnDesconectarBanco->click();
    for (const auto& c : cases) EXPECT_EQ(Enabled(c.name), c.closed) << c.name << " closed again";
}

// Each part of the window enables its own controls from the one announcement of a connection
// change, whichever way the connection changed: the commands, the "Bancos" tab's buttons, each object
// tab's administer button and the information pane's print button. Opening first closes what was
// open, and says so, then announces the open database. A database that opens but refuses
// every transaction (its facts and lists cannot be read) is open all the same: it can be closed.
// An object tab's controls are built when first asked for: after each change one more tab is, and
// its button is as those built before it.
TEST_F(MainCommands, EachPartFollowsEveryConnectionChange) {
    RegisterEmbedded("Vendas", "vendas.fdb");
    RegisterDatabase("Outro", "Local", FixtureDatabase("outro.fdb"));
    RegisterDatabase("Perdido", "Local", Root() + "/nao-existe.fdb");
    RegisterDatabase("Recusa", "Local", FixtureDatabase("recusa.fdb"));
    const QString observer = Observed("select current_connection from rdb$database");
    ExecElsewhere({"create exception E_RECUSA 'Nenhuma transação aqui'"});
    ExecElsewhere({"create trigger TR_RECUSA on transaction start as begin if (current_connection <> " + observer +
                   ") then exception E_RECUSA; end"});
    const QStringList followers = {
        "mnuMetadados",         "mnuAdministrarTabelas",   "mnuExtrairDDL", "btnExtrairDDL",
        "btnGerenciarUsuarios", "btnDesconectarBanco",     "btnRefresh",    "btnAdministrarTabelas",
        "btnAdministrarPapeis", "btnExaminarTabelaSistema"};
    const auto disconnect = [this] {
        FPrompter.answers = {Prompter::Yes};
        Databases().btnDesconectarBanco->click();
    };
    const struct {
        const char* route;
        std::function<void()> change;
        QList<bool> announced;
        bool open;
        bool information;  // the pane holds the database's facts
        int messages;      // the texts shown on the way: errors, the disconnect's question
    } routes[] = {
        {"opened", [this] { DoubleClick("Vendas"); }, {false, true}, true, true, 0},
        {"another opened", [this] { DoubleClick("Outro"); }, {false, true}, true, true, 0},
        {"a failed open", [this] { DoubleClick("Perdido"); }, {false}, false, false, 1},
        {"opened, its facts refused", [this] { DoubleClick("Recusa"); }, {false, true}, true, false, 1},
        {"disconnected", disconnect, {false}, false, false, 1},
        {"opened again", [this] { DoubleClick("Vendas"); }, {false, true}, true, true, 0},
        {"a heading opened", [this] { DoubleClick("//Local"); }, {false}, false, false, 0},
        {"opened once more", [this] { DoubleClick("Vendas"); }, {false, true}, true, true, 0},
        {"the window closed", [this] { EXPECT_TRUE(Close()); }, {false}, false, false, 0},
    };
    QStringList builtLater;
    for (const TObjectKind& traits : kObjectKinds) {
        const QString name = QStringLiteral("btnAdministrar") + traits.suffix;
        if (traits.kind != TMetadataKind::TabelasSistema && !followers.contains(name)) builtLater << name;
    }
    Start();
    for (const auto& r : routes) {
        QSignalSpy announced(&Window(), &TfMain::ConnectionChanged);
        r.change();
        EXPECT_EQ(FDm.PxoDatabase.Connected(), r.open) << r.route;
        EXPECT_EQ(Announced(announced), r.announced) << r.route;
        if (!builtLater.isEmpty()) {
            const QString name = builtLater.takeFirst();
            EXPECT_EQ(Window().findChild<QAbstractButton*>(name), nullptr) << r.route << ": " << name.toStdString();
            EXPECT_EQ(Enabled(name), r.open) << r.route << ": " << name.toStdString() << " built now";
        }
        for (const QString& name : followers) EXPECT_EQ(Enabled(name), r.open) << r.route << ": " << name.toStdString();
        EXPECT_EQ(Enabled("btnImprimirInformacoes"), r.information) << r.route;
        EXPECT_EQ(Shown().size(), r.messages) << r.route;
    }
}

// The tool and help dialogs open over the window, with or without a database.
TEST_F(MainCommands, TheToolCommandsOpenTheirDialogs) {
    const struct {
        const char* command;
        const char* form;
    } cases[] = {
        {"mnuSobre", "fSobre"},
        {"mnuLeiame", "fLeiame"},
        {"mnuLicenca", "fLicenca"},
        {"btnHistoricoVersoes", "fHistoricoVersao"},
        {"mnuVerificarVersao", "fAtualizarVersao"},
        {"mnuBackup", "fBackupDAC"},
        {"btnBackup", "fBackupDAC"},
        {"mnuRestore", "fRestoreDAC"},
        {"btnRestore", "fRestoreDAC"},
        {"mnuStatistical", "fStatistical"},
        {"btnStatistical", "fStatistical"},
        {"mnuValidation", "fValidation"},
        {"btnValidation", "fValidation"},
    };
    Start();
    for (const auto& c : cases) {
        QString shown;
        Expect([&](QDialog& dialog) {
            shown = dialog.objectName();
            EXPECT_EQ(dialog.parentWidget(), &Window()) << c.command;
        });
        Action(c.command)->trigger();
        EXPECT_EQ(shown, c.form) << c.command;
    }
    EXPECT_TRUE(FPrompter.messages.empty()) << FPrompter.texts().join(" | ").toStdString();
}

// "Salvar" in the preferences reaches the window at once, while the dialog is still open, with what
// the dialog shows: the menus' look, shown as "Windows 2K" for an absent key, is saved so and the
// system draws the menus from then on.
TEST_F(MainCommands, ThePreferencesApplyEachSaveToTheWindow) {
    Start();
    auto* menus = Window().findChild<TbsMenu*>("bsMenu");
    auto* toolBar = Window().findChild<TbsToolBar*>("ToolBar");
    ASSERT_TRUE(menus && toolBar);
    ASSERT_TRUE(menus->Active());  // no "Aspecto" stored: the window draws its menus
    bool appliedWhileOpen = false;
    Expect([&](QDialog& dialog) {
        auto& preferences = dynamic_cast<TfPreferencias&>(dialog);
        EXPECT_EQ(dialog.parentWidget(), &Window());
        preferences.show();
        EXPECT_EQ(preferences.edAspectoMenu->currentText(), "Windows 2K");
        preferences.edAspecto->setCurrentText("Opaco");
        preferences.btnSalvar->click();
        appliedWhileOpen = !menus->Active() && !toolBar->Flat();
    });
    Action("btnPreferencias")->trigger();
    EXPECT_TRUE(appliedWhileOpen);
    EXPECT_EQ(FDm.LeArquivoCfg("Barra Menus", "Aspecto"), "Windows 2K");
    EXPECT_EQ(FDm.LeArquivoCfg("Barra Ferramentas", "Aspecto"), "Opaco");
    EXPECT_TRUE(FPrompter.messages.empty()) << FPrompter.texts().join(" | ").toStdString();
}

// "Gerenciar Usuários" opens, over the window, the user form the program makes for the version of
// the server installed in the open database's Firebird folder.
TEST_F(MainCommands, ManagingUsersOpensTheFormForTheInstalledServer) {
    int version = -1;
    const TUserFormMaker maker = [&](int serverVersion, TfdmPxo& dm, QWidget* parent) -> std::unique_ptr<QDialog> {
        version = serverVersion;
        return MakeGerenciaUsuarios(serverVersion, dm, parent);
    };
    const ScopedUserFormMaker installed(maker);
    RegisterEmbedded("Vendas", "vendas.fdb");
    Start();
    DoubleClick("Vendas");
    ASSERT_TRUE(FDm.PxoDatabase.Connected());
    const bool throughIsql =
        UserStatements::UserBackEnd(GetServerVersionNumber(FDm.CurrentDirFB)) == UserStatements::TUserBackEnd::Isql;
    QString shown;
    Expect([&](QDialog& dialog) {
        shown = dialog.objectName();
        EXPECT_EQ(dynamic_cast<TfGerenciaUsuariosIsql*>(&dialog) != nullptr, throughIsql);
        EXPECT_NE(dynamic_cast<TfGerenciaUsuarios*>(&dialog), nullptr);
        EXPECT_EQ(dialog.parentWidget(), &Window());
        EXPECT_EQ(Panel(2), " Base conectada.");
    });
    Find<QAbstractButton>("btnGerenciarUsuarios")->click();
    EXPECT_EQ(version, GetServerVersionNumber(FDm.CurrentDirFB));
    EXPECT_EQ(shown, throughIsql ? "fGerenciaUsuariosIsql" : "fGerenciaUsuarios");
    EXPECT_TRUE(FPrompter.messages.empty()) << FPrompter.texts().join(" | ").toStdString();
}

// After the server dialog the list is read again; the guide the pane showed goes with what it asked.
TEST_F(MainCommands, RegisteringTheFirstServerAndDatabase) {
    Start();
    ASSERT_EQ(PaneLines().size(), 6);
    Expect([&](QDialog& dialog) {
        EXPECT_NE(dynamic_cast<TfRegistraServidor*>(&dialog), nullptr);
        EXPECT_EQ(dialog.parentWidget(), &Window());
        RegisterServer("Local", "");
    });
    Action("btnRegistrarServidor")->trigger();
    EXPECT_EQ(PaneLines(), QStringList({"Para iniciar os trabalhos com a ferramenta, você precisa fazer o seguinte:",
                                        "", "1) Registrar um banco de dados (opção Bancos de Dados | Registrar Banco)",
                                        "ou", "2) Criar um banco de dados (opção Bancos de Dados | Criar Banco)"}));
    EXPECT_FALSE(Databases().btnConectarBanco->isEnabled());

    const QString path = Root() + "/vendas.fdb";
    fbtest::CreateDatabaseFile(path);
    Expect([&](QDialog& dialog) {
        EXPECT_NE(dynamic_cast<TfRegistraBanco*>(&dialog), nullptr);
        RegisterDatabase("Vendas", "Local", path);
    });
    Action("mnuRegistrarBanco")->trigger();
    EXPECT_EQ(ListItems(), QStringList({"//Local", "Vendas"}));
    EXPECT_EQ(PaneLines(), QStringList{""});
    EXPECT_TRUE(Databases().btnConectarBanco->isEnabled());
    EXPECT_TRUE(FPrompter.messages.empty()) << FPrompter.texts().join(" | ").toStdString();
}

// With a database open, registering another refills the information pane and keeps the open one
// selected; creating one selects the alias that was current before the dialog.
TEST_F(MainCommands, TheOpenDatabaseStaysSelectedAfterTheDialogs) {
    RegisterEmbedded("Vendas", "vendas.fdb");
    Start();
    DoubleClick("Vendas");
    ASSERT_TRUE(FDm.PxoDatabase.Connected());
    Databases().RichEditBancos->clear();
    Databases().ListDatabases->setCurrentRow(0);  // a click elsewhere in the list

    Expect([&](QDialog&) { RegisterDatabase("Arquivo", "Local", "/dados/arquivo.fdb"); });
    Action("btnRegistrarBanco")->trigger();
    EXPECT_EQ(ListItems(), QStringList({"//Local", "Arquivo", "Vendas"}));
    EXPECT_EQ(Databases().ListDatabases->currentItem()->text(), "Vendas");
    EXPECT_TRUE(PaneLines().startsWith("Banco de Dados:"));

    Databases().ListDatabases->setCurrentRow(1);
    QApplication::setActiveWindow(&Window());
    Find("tabTabelas")->setFocus();
    Expect([&](QDialog& dialog) {
        EXPECT_NE(dynamic_cast<TfCriaBanco*>(&dialog), nullptr);
        RegisterDatabase("Novo", "Local", "/dados/novo.fdb");
    });
    Action("mnuCriarBanco")->trigger();
    EXPECT_EQ(ListItems(), QStringList({"//Local", "Arquivo", "Novo", "Vendas"}));
    EXPECT_EQ(Databases().ListDatabases->currentItem()->text(), "Vendas");
    EXPECT_EQ(QApplication::focusWidget(), Databases().ListDatabases);
    EXPECT_TRUE(FDm.PxoDatabase.Connected());
    EXPECT_EQ(FDm.CurrentAlias, "Vendas");
}

// A dialog that fails is freed all the same, its error is shown, and what the window does after it
// does not run: the list stays as it was read.
TEST_F(MainCommands, NothingFollowsADialogThatFailed) {
    RegisterEmbedded("Vendas", "vendas.fdb");
    Start();
    for (const char* item : {"mnuRegistrarServidor", "btnRegistrarBanco", "mnuCriarBanco"}) {
        FPrompter.messages.clear();
        QPointer<QDialog> shown;
        Expect([&](QDialog& dialog) {
            shown = &dialog;
            RegisterDatabase("Novo", "Local", "/dados/novo.fdb");
            throw std::runtime_error("O diálogo falhou");
        });
        Action(item)->trigger();
        EXPECT_TRUE(shown.isNull()) << item;
        EXPECT_EQ(FPrompter.texts(), QStringList{"O diálogo falhou"}) << item;
        EXPECT_EQ(ListItems(), QStringList({"//Local", "Vendas"})) << item;
        ASSERT_TRUE(uConfigXML::DeleteDatabase(Root(), "Novo"));
    }
}

// A document of the work folder is picked through a filter of both letter cases.
TEST_F(MainCommands, DocumentsOfTheWorkFolder) {
    Start();
    for (const char* file : {"a.html", "b.htm", "C.HTM", "c.txt"}) {
        QFile f(FDm.folderWork + file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    Action("mnuArquivosHtml")->trigger();  // cancelled: nothing more
    ASSERT_EQ(FPrompter.pickers.size(), 1u);
    EXPECT_EQ(FPrompter.pickers[0].kind, ScriptedPrompter::Picker::Open);
    EXPECT_EQ(FPrompter.pickers[0].path, FDm.folderWork);
    const QStringList offered =
        QDir(FDm.folderWork)
            .entryList(Patterns(FPrompter.pickers[0].filter), QDir::Files | QDir::CaseSensitive, QDir::Name);
    EXPECT_EQ(offered, QStringList({"C.HTM", "a.html", "b.htm"}));
    EXPECT_TRUE(FPrompter.messages.empty());

    // A file gone by the time it is opened.
    FPrompter.pickerAnswers = {FDm.folderWork + "sumido.pdf"};
    Action("mnuArquivosPdf")->trigger();
    ASSERT_EQ(FPrompter.messages.size(), 1u);
    EXPECT_EQ(FPrompter.messages[0].kind, Prompter::Error);
    EXPECT_EQ(FPrompter.messages[0].text, "Não foi possível abrir o arquivo!");
}

TEST_F(MainCommands, AManualThatIsNotThere) {
    Start();
    Action("mnuAjudaManualPDF")->trigger();
    EXPECT_EQ(FPrompter.texts(), QStringList{"Arquivo não encontrado!\n\nArquivo procurado: Quarvel.pdf\nPasta: " +
                                             QDir(FDm.folderHelp).absolutePath()});
}

TEST_F(MainCommands, SairClosesTheWindow) {
    Start();
    Action("btnSair")->trigger();
    QApplication::processEvents();
    EXPECT_FALSE(Window().isVisible());
}
