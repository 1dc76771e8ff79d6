// The main window's start, close and destruction: the configuration it creates, the pane widths it
// restores and keeps, what it cleans up, the themes, F1 help and Esc.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QSplitter>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>
#include <QUrl>

#include <QSignalSpy>

#include "MainWindowFixture.h"
#include "TestFiles.h"
#include "UrlCatcher.h"
#include "VersionInfo.h"
#include "bsMenu.h"
#include "bsToolBar.h"
#include "uFormPadrao.h"

namespace {

// Returns the whole file decoded as UTF-8, or an empty string when it cannot be opened, so a
// missing Config.xml fails the checks in FreshStart instead of stopping the test.
QString ReadFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// The eleven width keys: the database list's, then each object tree's in its section.
const QList<QPair<QString, QString>> kWidthKeys = {
    {"Guia Bancos", "tvBancos"},          {"Guia Tabelas", "tvTabelas"},
    {"Guia Visoes", "tvVisoes"},          {"Guia Procedimentos", "tvProcedimentos"},
    {"Guia Geradores", "tvGeradores"},    {"Guia Gatilhos", "tvGatilhos"},
    {"Guia Excecoes", "tvExcecoes"},      {"Guia Funcoes", "tvFuncoes"},
    {"Guia Dominios", "tvDominios"},      {"Guia Papeis", "tvPapeis"},
    {"Guia Sistema", "tvTabelasSistema"},
};

}  // namespace

// Adds one helper to MainWindowTest: the width a pane shows, read the way the user would see it.
class MainLifecycle : public MainWindowTest {
protected:
    // For tvBancos the database list reports its own width; any other key is taken as a tree whose
    // tab is shown first.
    int Width(const QString& key) {
        if (key == "tvBancos") return Databases().ListWidth();
        // What the user sees once the tab is shown: tvTabelas on tabTabelas.
        Tabs()->setCurrentWidget(Find("tab" + key.mid(2)));
        // Lets the shown tab's pending events run before the width is read, so the value reflects
        // the tab as laid out.
        QApplication::processEvents();
        return Find<QTreeWidget>(key)->width();
    }
};

// With an empty root, Start writes a Config.xml holding empty servers, databases and lastalias
// elements, and every pane takes the default width of 250.
TEST_F(MainLifecycle, FreshStart) {
    Start();
    const QString config = ReadFile(Root() + "/Config.xml");
    for (const char* element : {"<root>", "<servers/>", "<databases/>", "<lastalias/>"})
        EXPECT_TRUE(config.contains(element)) << config.toStdString();
    // With nothing registered, the information pane holds the six lines that tell how to begin.
    EXPECT_EQ(PaneLines(), QStringList({"Para iniciar os trabalhos com a ferramenta, você deve inicialmente:", "",
                                        "1) Registrar um servidor (opção Servidores | Registrar Servidor)",
                                        "2) Registrar um banco de dados (opção Bancos de Dados | Registrar Banco)",
                                        "ou", "3) Criar um banco de dados (opção Bancos de Dados | Criar Banco)"}));
    EXPECT_EQ(Tabs()->currentWidget()->objectName(), "tabBancos");
    // The start leaves help context 10, not the 200 that selecting the Bancos tab publishes in
    // TabsPublishTheirHelpContexts.
    EXPECT_EQ(FDm.g_HelpContext, 10);
    for (const auto& [section, key] : kWidthKeys) EXPECT_EQ(Width(key), 250) << key.toStdString();
    // The first status panel shows the file version after a leading space and "Versão".
    EXPECT_EQ(Panel(0), " Versão " + VersionInfo::Value("FileVersion"));
    EXPECT_EQ(Panel(2), "");
    // Tab 1 is the tables, 4 the sequences, 10 the system tables and 11 the console; with no
    // database open every count reads 0.
    EXPECT_EQ(Tabs()->tabText(1), "Tabelas (0)");
    EXPECT_EQ(Tabs()->tabText(4), "Sequências (0)");
    EXPECT_EQ(Tabs()->tabText(10), "Tabelas Sistema (0)");
    EXPECT_EQ(Tabs()->tabText(11), "SQL / DDL Interativa");
    EXPECT_TRUE(Action("mnuDefault")->isChecked());
    EXPECT_FALSE(Action("btnAbrirBanco")->isEnabled());
    EXPECT_FALSE(Databases().btnConectarBanco->isEnabled());
    EXPECT_FALSE(Databases().btnDesconectarBanco->isEnabled());
    EXPECT_TRUE(Databases().chkVisualizarInfoBanco->isChecked());
    // Commands whose dialogs are not part of the program yet stay in view, disabled.
    EXPECT_TRUE(Action("mnuRegistrarServidor")->isEnabled());
    EXPECT_FALSE(Action("btnRecovery")->isEnabled());
    EXPECT_TRUE(Action("btnSair")->isEnabled());
}

// The legacy file is imported once, when "Config.xml" is made; a later start leaves it alone.
TEST_F(MainLifecycle, LegacyRegistrationsAreImportedOnlyIntoANewConfiguration) {
    // Each entry is scrambled with the fixed key "00:00:00", and its last four characters are
    // dropped before it is stored.
    const auto legacyEntry = [](const QString& text) {
        return uConfigXML::ScramblePassword(text, "00:00:00").chopped(4);
    };
    // Each TIniFile is a temporary that writes into Quarvel.ini before Start runs, so the start
    // finds both legacy sections.
    TIniFile(Root() + "/Quarvel.ini")
        .WriteString("Servers", "ANTIGO", legacyEntry("ANTIGO|h|TCP/IP|3050||SYSDBA|x|||||"));
    TIniFile(Root() + "/Quarvel.ini")
        .WriteString("Databases", "LEGADO", legacyEntry("LEGADO||TCP/IP|/d/l.fdb|UTF8|SYSDBA|x|||3||ANTIGO|"));
    Start();
    // The imported server is listed with a leading "//" and comes before the imported database.
    EXPECT_EQ(ListItems(), QStringList({"//ANTIGO", "LEGADO"}));
    ASSERT_TRUE(Close());
    // Config.xml now exists, so the NOVO server added to the legacy file after closing must not
    // reach the configuration on the next start.
    TIniFile(Root() + "/Quarvel.ini").WriteString("Servers", "NOVO", legacyEntry("NOVO|h|TCP/IP|3050||SYSDBA|x|||||"));
    Start();
    EXPECT_FALSE(uConfigXML::AliasExists(Root(), "servers", "NOVO"));
}

// A stored width sets its pane; one that is no whole number is read as 250, for its key alone, and
// the start goes on to the theme and the list.
TEST_F(MainLifecycle, PaneWidthsAreRestoredAndABadOneIsTheDefault) {
    // "larga" is not a whole number, so tvVisoes alone falls back to 250, while tvTabelas and
    // tvBancos keep their stored values.
    SetCfg("Guia Tabelas", "tvTabelas", "310");
    SetCfg("Guia Visoes", "tvVisoes", "larga");
    SetCfg("Guia Bancos", "tvBancos", "180");
    SetCfg("Theme", "ThemeName", "verde");
    RegisterServer("S", "");
    Start();
    EXPECT_EQ(Width("tvTabelas"), 310);
    EXPECT_EQ(Width("tvVisoes"), 250);
    EXPECT_EQ(Width("tvBancos"), 180);
    EXPECT_EQ(Width("tvPapeis"), 250);
    // A bad width must not raise any prompt.
    EXPECT_TRUE(FPrompter.messages.empty()) << FPrompter.texts().join(" | ").toStdString();
    EXPECT_EQ(ActiveThemeName(), "verde");
    EXPECT_TRUE(Action("mnuVerde")->isChecked());
    EXPECT_FALSE(Action("mnuDefault")->isChecked());
}

// Runs twice on one root, with SaveTreeViewsLength "1" and then "0". Each run resets tvTabelas to
// 250 first, so the second run cannot pass on the first run's saved 310.
TEST_F(MainLifecycle, ClosingKeepsTheWidthsOnlyWhenAskedTo) {
    for (const QString keep : {"1", "0"}) {
        SetCfg("Janelas", "SaveTreeViewsLength", keep);
        SetCfg("Guia Tabelas", "tvTabelas", "250");
        Start();
        Tabs()->setCurrentWidget(Find("tabTabelas"));
        QApplication::processEvents();
        // The first size goes to the tree; the second, 2000, is whatever the rest of the splitter
        // takes.
        Find<QSplitter>("splTabelas")->setSizes({310, 2000});
        ASSERT_EQ(Width("tvTabelas"), 310);
        ASSERT_TRUE(Close());
        for (const auto& [section, key] : kWidthKeys) {
            // Only with keep "1", and only for tvTabelas, is 310 expected; every other key, and
            // every key when keep is "0", must read 250.
            const QString expected = keep == "1" && key == "tvTabelas" ? "310" : "250";
            EXPECT_EQ(Cfg(section, key), expected) << keep.toStdString() << " " << key.toStdString();
        }
    }
}

// Close must empty the fMainSqlDBGrid profile section while leaving fMainOutro untouched. It
// removes the my_security files; the secdbfib files are removed only when the window is destroyed.
TEST_F(MainLifecycle, ClosingAndDestroyingCleanUp) {
    TIniFile profile(FDm.folderPerfis + "fMain.ini");
    profile.WriteString("fMainSqlDBGrid", "ID", "1;80");
    profile.WriteString("fMainOutro", "ID", "1;80");
    // Five empty database files in folderDb, of which only vendas.fdb outlasts the window.
    for (const char* file : {"my_security1.fdb", "my_security.fdb", "secdbfib2.fdb", "secdbfib10.fdb", "vendas.fdb"})
        Touch(FDm.folderDb + file);
    Start();
    ASSERT_TRUE(Close());
    EXPECT_TRUE(TIniFile(FDm.folderPerfis + "fMain.ini").ReadSection("fMainSqlDBGrid").isEmpty());
    EXPECT_EQ(TIniFile(FDm.folderPerfis + "fMain.ini").ReadString("fMainOutro", "ID", ""), "1;80");
    // Sorted by name, "secdbfib10" comes before "secdbfib2" because '1' sorts before '2'.
    EXPECT_EQ(QDir(FDm.folderDb).entryList(QDir::Files, QDir::Name),
              QStringList({"secdbfib10.fdb", "secdbfib2.fdb", "vendas.fdb"}));
    // Destroying the window removes the remaining secdbfib files; vendas.fdb stays.
    FWindow.reset();
    EXPECT_EQ(QDir(FDm.folderDb).entryList(QDir::Files, QDir::Name), QStringList({"vendas.fdb"}));
}

TEST_F(MainLifecycle, ThemeCommandRestylesAndClosesEveryOtherForm) {
    SetCfg("Preferences", "LastAlias", "S");
    Start();
    Tabs()->setCurrentWidget(Find("tabVisoes"));
    // The docked editor deletes itself on close, and the QPointer becomes null once it is freed.
    // That is how the test shows the theme command closed it.
    auto* editor = new TfFormPadrao;
    editor->setObjectName("fVisoes");
    editor->setAttribute(Qt::WA_DeleteOnClose);
    editor->DockInto(*Find("pnlVisoes"));
    QPointer<TfFormPadrao> docked(editor);
    // A stack dialog that is never deleted: for it the theme command can only hide it.
    TfFormPadrao dialog;
    dialog.setObjectName("fDialogo");
    dialog.show();

    Action("mnuAzul")->trigger();
    // Runs the pending deleteLater calls now; without this the closed editor would still exist and
    // docked would not be null.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(Cfg("Theme", "ThemeName"), "azul");
    EXPECT_EQ(ActiveThemeName(), "azul");
    // Exactly one of the seven theme actions, mnuAzul, may be checked.
    for (const char* item : {"mnuDefault", "mnuBranco", "mnuAzul", "mnuVerde", "mnuOuro", "mnuPrata", "mnuNegro"})
        EXPECT_EQ(Action(item)->isChecked(), QString(item) == "mnuAzul") << item;
    EXPECT_EQ(Tabs()->currentWidget()->objectName(), "tabBancos");
    EXPECT_TRUE(docked.isNull());
    EXPECT_FALSE(dialog.isVisible());
    // Re-theming must not touch the LastAlias preference.
    EXPECT_EQ(Cfg("Preferences", "LastAlias"), "S");
}

// Esc closes the editor docked in the active object tab, wherever the focus is in the window.
TEST_F(MainLifecycle, EscClosesTheActiveTabsEditor) {
    Start();
    auto* editor = new TfFormPadrao;
    editor->setObjectName("fTabelas");
    editor->setAttribute(Qt::WA_DeleteOnClose);
    editor->DockInto(*Find("pnlTabelas"));
    QPointer<TfFormPadrao> docked(editor);

    // The Bancos tab has no editor to close, so the docked one must survive.
    QTest::keyClick(Databases().ListDatabases, Qt::Key_Escape);  // on "Bancos": nothing
    QApplication::processEvents();
    ASSERT_FALSE(docked.isNull());
    EXPECT_FALSE(docked->isHidden());

    Tabs()->setCurrentWidget(Find("tabTabelas"));
    QTest::keyClick(Find("tvTabelas"), Qt::Key_Escape);
    // Flushes the deferred delete so that docked reflects the editor being freed.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(docked.isNull());
}

// Selecting each tab sets its own help context, and CurrentTab reports the tab's object name.
TEST_F(MainLifecycle, TabsPublishTheirHelpContexts) {
    Start();
    const struct {
        const char* tab;
        int context;
    } cases[] = {{"tabTabelas", 201},
                 {"tabGeradores", 204},
                 {"tabTabelasSistema", 210},
                 {"tabSQLInterativa", 211},
                 {"tabBancos", 200}};
    for (const auto& c : cases) {
        Tabs()->setCurrentWidget(Find(c.tab));
        EXPECT_EQ(FDm.g_HelpContext, c.context) << c.tab;
        EXPECT_EQ(Window().CurrentTab(), c.tab);
    }
    // The focus leaving an editor's host panel runs the tab's handling again.
    Tabs()->setCurrentWidget(Find("tabVisoes"));
    // A line edit inside pnlVisoes stands in for an editor's control; focus is put in it before
    // moving it out.
    auto* inside = new QLineEdit(Find("pnlVisoes"));
    inside->show();
    inside->setFocus();
    QApplication::processEvents();
    // 47 is only a marker unlike 202, so reading 202 afterwards proves the tab's handling ran
    // again when focus reached tvVisoes.
    FDm.g_HelpContext = 47;
    Find("tvVisoes")->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(FDm.g_HelpContext, 202);
}

TEST_F(MainLifecycle, F1OpensTheHelpFileBesideTheProgram) {
    Start();
    const QString folder = QDir(FDm.folderHelp).absolutePath();
    // Neither manual is present yet, so F1 names both files and the absolute help folder.
    QTest::keyClick(Databases().ListDatabases, Qt::Key_F1);
    EXPECT_EQ(FPrompter.texts(), QStringList{"Arquivo não encontrado!\n\nArquivos procurados: Quarvel.html ou "
                                             "Quarvel.pdf\nPasta: " +
                                             folder});
    // The help menu names the manual's format the way it is found here, not Windows's compiled help.
    EXPECT_EQ(Action("mnuAjudaManualCHM")->text(), "Manual HTML");
    // The HTML command looks for Quarvel.html only, and says so.
    Action("mnuAjudaManualCHM")->trigger();
    EXPECT_EQ(FPrompter.texts().last(), "Arquivo não encontrado!\n\nArquivo procurado: Quarvel.html\nPasta: " + folder);
    // Dropping this second message lets the final count check that only the first F1 prompt was
    // left.
    FPrompter.messages.pop_back();

    // Records the URLs the program asks to open instead of launching them.
    UrlCatcher catcher;
    // With only the PDF present, F1 opens it; once the HTML also exists F1 prefers it, while the
    // PDF command still opens the PDF. This gives the three URLs below.
    Touch(FDm.folderHelp + "Quarvel.pdf");
    QTest::keyClick(Find("tvTabelas"), Qt::Key_F1);
    Touch(FDm.folderHelp + "Quarvel.html");  // the HTML manual before the PDF one
    QTest::keyClick(Databases().ListDatabases, Qt::Key_F1);
    Action("mnuAjudaManualPDF")->trigger();
    EXPECT_EQ(catcher.opened, QList<QUrl>({QUrl::fromLocalFile(FDm.folderHelp + "Quarvel.pdf"),
                                           QUrl::fromLocalFile(FDm.folderHelp + "Quarvel.html"),
                                           QUrl::fromLocalFile(FDm.folderHelp + "Quarvel.pdf")}));
    // None of the three openings prompts; the single message is the first F1 one.
    EXPECT_EQ(FPrompter.messages.size(), 1u);
}

// Empty preferences give a lowered inner edge, no outer edge, a flat bar and painted menus. The
// other two cases map each named option to its edge or flag.
TEST_F(MainLifecycle, PreferencesShapeTheToolBarAndMenus) {
    const struct {
        QString inner, outer, aspect, menus;
        TToolBarEdge innerEdge, outerEdge;
        bool flat, painted;
    } cases[] = {
        {"", "", "", "", TToolBarEdge::Lowered, TToolBarEdge::None, true, true},
        {"Com relevo", "Sem relevo", "Opaco", "Windows 2K", TToolBarEdge::Raised, TToolBarEdge::Lowered, false, false},
        {"Nenhuma", "Com relevo", "Transparente", "Windows XP", TToolBarEdge::None, TToolBarEdge::Raised, true, true},
    };
    Start();
    for (const auto& c : cases) {
        SetCfg("Barra Ferramentas", "Borda Interna", c.inner);
        SetCfg("Barra Ferramentas", "Borda Externa", c.outer);
        SetCfg("Barra Ferramentas", "Aspecto", c.aspect);
        SetCfg("Barra Menus", "Aspecto", c.menus);
        SetCfg("Janelas", "SaveWindowsLength", "1");
        // Reapplies the preferences to the running window without a restart.
        Window().AjustaPreferencias();
        auto* bar = Find<TbsToolBar>("ToolBar");
        EXPECT_EQ(bar->BorderInner(), c.innerEdge) << c.inner.toStdString();
        EXPECT_EQ(bar->BorderOuter(), c.outerEdge) << c.outer.toStdString();
        EXPECT_EQ(bar->Flat(), c.flat) << c.aspect.toStdString();
        EXPECT_EQ(Find<TbsMenu>("bsMenu")->Active(), c.painted) << c.menus.toStdString();
        // The window-size preference is copied into the data module on every pass.
        EXPECT_EQ(FDm.formSaveWindowsLength, "1");
    }
}

// The start gives the menus the colouring the preferences ask for once: no menu is restyled on the
// way there and back again.
TEST_F(MainLifecycle, TheStartRestylesTheMenusOnce) {
    // Collects the object names of menus and menu bars that receive a StyleChange. It returns
    // false so every event still reaches its target.
    struct StyleChanges final : QObject {
        QStringList menus;
        bool eventFilter(QObject* watched, QEvent* event) override {
            if (event->type() == QEvent::StyleChange &&
                (qobject_cast<QMenuBar*>(watched) || qobject_cast<QMenu*>(watched)))
                menus << watched->objectName();
            return false;
        }
    } changes;
    // Installed on the application for Start alone, so it sees the start's restyles and nothing
    // after.
    qApp->installEventFilter(&changes);
    Start();
    qApp->removeEventFilter(&changes);
    ASSERT_TRUE(Find<TbsMenu>("bsMenu")->Active());
    // Once each: a second restyle would mean the menus were coloured, reset and coloured again.
    EXPECT_EQ(changes.menus.count("MainMenu"), 1);
    EXPECT_EQ(changes.menus.count("mnuTema"), 1);
}

// What dialogs and editors may ask of the window, which is theirs to ask while it lives.
TEST_F(MainLifecycle, TheWindowServesDialogsAndEditors) {
    // With no window alive, asking for the services throws std::logic_error, both before Start and
    // after the window is reset.
    EXPECT_THROW(WindowServices(), std::logic_error);
    Start();
    // The services are the window itself, reached through its TWindowServices base.
    EXPECT_EQ(&WindowServices(), static_cast<TWindowServices*>(&Window()));
    WindowServices().SetStatusPanel(2, " Tabela criada!");
    EXPECT_EQ(Panel(2), " Tabela criada!");

    // Records each ScriptReceived emission with its argument.
    QSignalSpy script(&Window(), &TfMain::ScriptReceived);
    // ShowScript switches to the console tab, publishes its help context 211 and emits the text
    // once.
    WindowServices().ShowScript("create table T (X integer);");
    EXPECT_EQ(Tabs()->currentWidget()->objectName(), "tabSQLInterativa");
    EXPECT_EQ(FDm.g_HelpContext, 211);
    ASSERT_EQ(script.count(), 1);
    EXPECT_EQ(script[0][0].toString(), "create table T (X integer);");
    // With no database open a kind has nothing to list, and that is no error.
    WindowServices().ReloadKind(TMetadataKind::Visoes);
    EXPECT_EQ(Tabs()->tabText(2), "Visões (0)");
    EXPECT_TRUE(FPrompter.messages.empty()) << FPrompter.texts().join(" | ").toStdString();

    // The work area the dialogs place themselves by follows the window.
    Window().resize(1000, 700);
    QApplication::processEvents();
    EXPECT_EQ(FDm.formWidth, Tabs()->width());
    EXPECT_EQ(FDm.formHeight, Tabs()->height());

    // Without a database the information box changes nothing else.
    Databases().chkVisualizarInfoBanco->setChecked(false);
    // Unchecking the box without a database records no preference: the key still reads "(none)".
    EXPECT_EQ(Cfg("Guia Bancos", "Visualizar Info"), "(none)");
    FWindow.reset();
    EXPECT_THROW(WindowServices(), std::logic_error);
}
