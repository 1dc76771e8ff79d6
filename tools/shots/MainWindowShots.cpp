// The main window for quarvel-shots, under each of the seven themes: on a fresh start, and with a
// database open (registered on a server without a host, so it opens embedded); and each object tab on
// a database holding an object of every kind.
#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QTabWidget>
#include <QTreeWidget>

#include "IniFile.h"
#include "PxoScript.h"
#include "PxoTransaction.h"
#include "Registrations.h"
#include "ShotRegistry.h"
#include "ShotStage.h"
#include "ThemeRules.h"
#include "uConfigXML.h"
#include "uMain.h"
#include "uMainObjectTab.h"

namespace {

// A database of a few objects on the stage's root, registered as "Vendas" on the server
// "Local" without a host and opened at the start.
void RegisterOpenDatabase(TShotStage& stage) {
    const QString path = stage.Root() + "/vendas.fdb";
    CreateEmbeddedDatabase(path);
    const QString root = stage.Root();
    testbed::Register(root, testbed::Server("Local", ""));
    testbed::Register(root, testbed::Server("Matriz", "matriz.exemplo"));
    testbed::Register(root, testbed::Database("Vendas", "Local", path));
    testbed::Register(root, testbed::Database("Estoque", "Local", root + "/estoque.fdb"));
    testbed::Register(root, testbed::Database("Financeiro", "Matriz", "/dados/financeiro.fdb"));
    uConfigXML::WriteLastAlias(root, "Vendas");
    stage.Dm().SalvaArquivoCfg("Preferences", "LastAlias", "S");
}

// The extractor's and the data module's fixture scripts: an object of every kind.
void FillWithObjects(const QString& path) {
    TPxoDatabase db;
    TPxoTransaction tr;
    tr.SetDefaultDatabase(&db);
    db.SetDefaultTransaction(&tr);
    AttachEmbedded(db, path);
    TPxoScript script;
    script.SetDatabase(&db);
    script.SetTransaction(&tr);
    for (const char* name : {"ExtractFixture.sql", "DataModuleFixture.sql"}) {
        QFile file(QStringLiteral(QUARVEL_TEST_DATA_DIR "/") + name);
        if (!file.open(QIODevice::ReadOnly)) continue;
        script.SetScript(QString::fromUtf8(file.readAll()).split('\n'));
        script.ExecuteScript();
        if (tr.Active()) tr.Commit();
    }
    db.Close();
}

// Shows the object tab as a user does, and selects the object in its tree.
void ShowObject(QWidget& window, const QString& suffix, const QString& object) {
    window.findChild<QTabWidget*>("PageControl")->setCurrentWidget(window.findChild<QWidget*>("tab" + suffix));
    auto* tree = window.findChild<QTreeWidget*>("tv" + suffix);
    const QList<QTreeWidgetItem*> found = tree->findItems(object, Qt::MatchExactly);
    if (!found.isEmpty()) tree->setCurrentItem(found.first());
}

}  // namespace

std::unique_ptr<QWidget> MainWindow(const QString& theme, bool open, bool objects) {
    auto* stage = new TShotStage;
    stage->Dm().SalvaArquivoCfg("Theme", "ThemeName", theme);
    if (open) RegisterOpenDatabase(*stage);
    if (objects) {
        FillWithObjects(stage->Root() + "/vendas.fdb");
        for (const TObjectKind& traits : kObjectKinds)
            stage->Dm().SalvaArquivoCfg(QString("Guia ") + traits.section, "Visualizar DDL", "S");
    }
    auto window = std::make_unique<TfMain>(stage->Dm());
    stage->setParent(window.get());  // goes after the window closed its connection
    window->setWindowState(Qt::WindowNoState);
    window->resize(1100, 650);  // as maximized on a small screen
    return window;
}

void AddMainWindowShots(std::vector<TShot>& shots) {
    for (const QString& theme : ThemeKeys()) {
        shots.push_back({"fMain-" + theme, [theme] { return MainWindow(theme, false); }, {}});
        shots.push_back({"fMain-aberto-" + theme, [theme] { return MainWindow(theme, true); }, {}});
    }
    // Each object tab on a database of every kind, an object selected and its DDL shown.
    const struct {
        const char* suffix;
        const char* object;
    } selected[] = {{"Tabelas", "CLIENTE"},
                    {"Visoes", "V_PEDIDO_TOTAL"},
                    {"Procedimentos", "NOVO_PEDIDO"},
                    {"Geradores", "G_CLIENTE"},
                    {"Gatilhos", "TR_CLIENTE_BI"},
                    {"Excecoes", "E_SALDO"},
                    {"Funcoes", "HALF"},
                    {"Dominios", "D_SIGLA"},
                    {"Papeis", "R_VENDAS"},
                    {"TabelasSistema", "RDB$RELATIONS"}};
    for (const auto& s : selected) {
        const QString suffix = s.suffix;
        const QString object = s.object;
        shots.push_back({"fMain-objetos-" + suffix.toLower(), [] { return MainWindow("default", true, true); },
                         [suffix, object](QWidget& window) { ShowObject(window, suffix, object); }});
    }
    // The panes' pop-up over a DDL pane, and the black theme's tab.
    shots.push_back({"fMain-objetos-popup", [] { return MainWindow("default", true, true); },
                     [](QWidget& window) {
                         ShowObject(window, "Visoes", "V_CLIENTE_ATIVO");
                         auto* pane = window.findChild<QWidget*>("SynEditVisoes");
                         window.findChild<QMenu*>("PopupVisualizacao")->popup(pane->mapToGlobal(QPoint(120, 80)));
                     }});
    shots.push_back({"fMain-objetos-negro", [] { return MainWindow("negro", true, true); },
                     [](QWidget& window) { ShowObject(window, "Procedimentos", "NOVO_PEDIDO"); }});
    // The theme menu, its item checked.
    shots.push_back({"fMain-tema", [] { return MainWindow("azul", false); },
                     [](QWidget& window) {
                         auto* bar = window.findChild<QMenuBar*>("MainMenu");
                         QAction* menu = window.findChild<QMenu*>("mnuTema")->menuAction();
                         bar->setActiveAction(menu);
                     }});
}
