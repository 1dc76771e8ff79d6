// Database work the user starts from the main window shows the busy cursor until it ends: opening,
// refreshing and disconnecting, the object lists, a selected object's DDL and an editor docked.
#include <QPushButton>
#include <QToolButton>

#include "FakeEditor.h"
#include "Hourglass.h"
#include "MainWindowFixture.h"
#include "uMainObjectTab.h"

namespace {

// How deep the busy cursor is at each moment, as the window and the library set it.
class BusyRecorder {
public:
    int depth = 0;

private:
    TScopedHook<THourglassHandler> FHook{HourglassHook(), {[this] { return ++depth > 0; }, [this] { --depth; }}};
};

}  // namespace

class BusyCursor : public MainWindowTest {};

TEST_F(BusyCursor, DatabaseWorkShowsItUntilItEnds) {
    const QString path = RegisterEmbedded("Vendas", "vendas.fdb");
    {
        fbtest::Attachment a = fbtest::Attach(path);
        fbtest::ExecSQL(*a.tr, "create table CLIENTES (ID integer not null primary key)");
        a.tr->Commit();
    }
    BusyRecorder busy;
    QList<int> seen;  // the depth as the tables' tree is filled or emptied, or a DDL pane is written
    int atDocking = -1;
    FEditors.Register(TMetadataKind::Tabelas, [&](TfdmPxo&) -> TObjectEditor* {
        atDocking = busy.depth;
        return new TFakeEditor("fTabelas");
    });
    Start();
    Show("Tabelas");  // a tab shown fills its tree as its list is read
    QAbstractItemModel* tables = Tree("Tabelas")->model();
    QObject::connect(tables, &QAbstractItemModel::rowsInserted, [&] { seen << busy.depth; });
    QObject::connect(tables, &QAbstractItemModel::rowsRemoved, [&] { seen << busy.depth; });
    // The pane is built when first used: now, as that first use would.
    QObject::connect(&Find<TMainObjectTab>("tabTabelas")->SynEdit(), &QsciScintilla::textChanged,
                     [&] { seen << busy.depth; });

    const struct {
        const char* step;
        std::function<void()> run;
    } steps[] = {
        {"open", [&] { DoubleClick("Vendas"); }},
        {"refresh", [&] { Databases().btnRefresh->click(); }},
        {"DDL",
         [&] {
             SetCfg("Guia Tabelas", "Visualizar DDL", "S");
             Show("Tabelas");
             Select("Tabelas", "CLIENTES");
         }},
        {"disconnect",
         [&] {
             FPrompter.answers = {Prompter::Yes};
             Databases().btnDesconectarBanco->click();
         }},
    };
    for (const auto& s : steps) {
        seen.clear();
        s.run();
        EXPECT_FALSE(seen.isEmpty()) << s.step;
        EXPECT_FALSE(seen.contains(0)) << s.step;
        EXPECT_EQ(busy.depth, 0) << s.step;
    }

    DoubleClick("Vendas");
    Show("Tabelas");
    Select("Tabelas", "CLIENTES");
    Find<QPushButton>("btnAdministrarTabelas")->click();
    EXPECT_GT(atDocking, 0);
    EXPECT_EQ(busy.depth, 0);
    EXPECT_TRUE(FPrompter.messages.size() == 1) << FPrompter.texts().join(" | ").toStdString();
}
