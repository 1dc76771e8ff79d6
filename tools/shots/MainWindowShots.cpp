// The main window for quarvel-shots, under each of the seven themes: on a fresh start, and with a
// database open (registered on a server without a host, so it opens embedded).
#include <QMenu>
#include <QMenuBar>
#include <QTabWidget>
#include <QTemporaryDir>

#include "FirebirdInstall.h"
#include "IniFile.h"
#include "ShotRegistry.h"
#include "uConfigXML.h"
#include "uMain.h"
#include "udmPxo.h"
#include "uzTheme.h"

namespace {

const char* const kThemes[] = {"default", "branco", "azul", "verde", "prata", "ouro", "negro"};

// What the window stands on: its root folder and data module, installed as the program's, and the
// theme key given back when the window goes.
class TMainStage final : public QObject {
public:
    TMainStage() : FDm(FRoot.path()), FInstalled(FDm), FThemeBefore(ActiveThemeName()) {}
    ~TMainStage() override { ActiveThemeName() = FThemeBefore; }
    TfdmPxo& Dm() { return FDm; }
    QString Root() const { return FRoot.path(); }

private:
    QTemporaryDir FRoot;
    TfdmPxo FDm;
    ScopedDataModule FInstalled;
    QString FThemeBefore;
};

// A database of a few objects on the stage's root, registered as "Vendas" on the server
// "Local" without a host and opened at the start.
void RegisterOpenDatabase(TMainStage& stage) {
    const QString path = stage.Root() + "/vendas.fdb";
    TPxoDatabase db;
    db.SetLibraryName(FindClientLibrary(GetInstanceFolder()));
    db.SetDatabaseName(path);
    db.SetParams({"USER 'SYSDBA'", "PAGE_SIZE 8192", "DEFAULT CHARACTER SET UTF8"});
    db.CreateDatabase();
    db.Close();
    const QString root = stage.Root();
    uConfigXML::CreateConfigXml(root);
    const auto server = [&](const QString& alias, const QString& host) {
        TxmlRegServidor s;
        s.AliasServidor = alias;
        s.Servidor = host;
        s.Usuario = "SYSDBA";
        uConfigXML::WriteServer(root, s);
    };
    const auto database = [&](const QString& alias, const QString& serverAlias, const QString& file) {
        TxmlRegBanco b;
        b.AliasBanco = alias;
        b.AliasServidor = serverAlias;
        b.Banco = file;
        b.CharSet = "UTF8";
        b.Dialeto = "3";
        b.Usuario = "SYSDBA";
        uConfigXML::WriteDatabase(root, b);
    };
    server("Local", "");
    server("Matriz", "matriz.exemplo");
    database("Vendas", "Local", path);
    database("Estoque", "Local", root + "/estoque.fdb");
    database("Financeiro", "Matriz", "/dados/financeiro.fdb");
    uConfigXML::WriteLastAlias(root, "Vendas");
    stage.Dm().SalvaArquivoCfg("Preferences", "LastAlias", "S");
}

}  // namespace

std::unique_ptr<QWidget> MainWindow(const QString& theme, bool open) {
    auto* stage = new TMainStage;
    stage->Dm().SalvaArquivoCfg("Theme", "ThemeName", theme);
    if (open) RegisterOpenDatabase(*stage);
    auto window = std::make_unique<TfMain>(stage->Dm());
    stage->setParent(window.get());  // goes after the window closed its connection
    window->setWindowState(Qt::WindowNoState);
    window->resize(1100, 650);  // as maximized on a small screen
    return window;
}

void AddMainWindowShots(std::vector<TShot>& shots) {
    for (const char* theme : kThemes) {
        shots.push_back({QString("fMain-") + theme, [theme] { return MainWindow(theme, false); }, {}});
        shots.push_back({QString("fMain-aberto-") + theme, [theme] { return MainWindow(theme, true); }, {}});
    }
    // An object tab as it stands before its lists are loaded.
    shots.push_back({"fMain-aberto-tabelas", [] { return MainWindow("default", true); },
                     [](QWidget& window) { window.findChild<QTabWidget*>("PageControl")->setCurrentIndex(1); }});
    // The theme menu, its item checked.
    shots.push_back({"fMain-tema", [] { return MainWindow("azul", false); },
                     [](QWidget& window) {
                         auto* bar = window.findChild<QMenuBar*>("MainMenu");
                         QAction* menu = window.findChild<QMenu*>("mnuTema")->menuAction();
                         bar->setActiveAction(menu);
                     }});
}
