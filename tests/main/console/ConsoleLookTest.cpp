// What the console shows besides its results: the busy cursor while the database works for a click,
// and the red picker labels legible in every theme.
#include <gtest/gtest.h>

#include <QLabel>
#include <QTabBar>
#include <functional>

#include "Colors.h"
#include "ConsoleFixture.h"
#include "Hourglass.h"
#include "ThemedLook.h"
#include "uMainMenus.h"

namespace {

// One busy period as the screen's cursor has it: nested ones add nothing, as on screen. What the
// console showed as the period began and as it ended tells whether it held the whole operation.
struct BusyRecorder {
    struct Period {
        QString atBegin, atEnd;
    };
    explicit BusyRecorder(std::function<QString()> state)
        : FState(std::move(state)), FInstalled(HourglassHook(), {[this] { return Begin(); }, [this] { End(); }}) {}

    QList<Period> periods;

private:
    bool Begin() {
        if (FBusy) return false;
        FBusy = true;
        periods.append({FState(), QString()});
        return true;
    }
    void End() {
        FBusy = false;
        periods.back().atEnd = FState();
    }
    std::function<QString()> FState;
    bool FBusy = false;
    TScopedHook<THourglassHandler> FInstalled;
};

}  // namespace

// The console is built when the user first shows its tab. Built then, in a window long themed, it
// holds and looks as it would have had it been built with the window: the theme and the editors'
// preferences it took equal those the theme menu gives the whole window again, and its pickers
// list the open database's tables.
TEST_F(ConsoleTest, BuiltAtItsFirstShowAsIfBuiltWithTheWindow) {
    RegisterEmbedded("Vendas", "vendas.fdb");
    ExecElsewhere(Schema());
    SetCfg("Theme", "ThemeName", "negro");
    SetCfg("SQL Interativa", "Visualizacao Fonte", "DejaVu Sans Mono");
    SetCfg("SQL Interativa", "Visualizacao Tamanho", "13");
    Start();
    DoubleClick("Vendas");
    ASSERT_TRUE(FDm.PxoDatabase.Connected());
    EXPECT_EQ(Window().findChild<QsciScintilla*>("SynEditSQL"), nullptr) << "built before it was shown";

    QTabBar* bar = Tabs()->tabBar();
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(Tabs()->indexOf(Find("tabSQLInterativa"))).center());
    ASSERT_EQ(Tabs()->currentWidget()->objectName(), "tabSQLInterativa");
    EXPECT_TRUE(Console().SynEditSQL->isVisible());
    EXPECT_EQ(Console().cbTabelas->findText("CUSTOMER"), 0);
    EXPECT_EQ(Console().cbVisoes->currentText(), "V_CUSTOMER");
    const TCodeEditorLook editor = EditorLook(*Console().SynEditSQL);
    EXPECT_EQ(editor.font.family(), "DejaVu Sans Mono");
    EXPECT_EQ(editor.font.pointSize(), 13);

    const QStringList built = LookOf(*Find("tabSQLInterativa"));
    Action("mnuNegro")->trigger();  // the whole window themed again, the console in it
    ShowConsole();
    const QStringList themed = LookOf(*Find("tabSQLInterativa"));
    ASSERT_EQ(built.size(), themed.size());
    for (qsizetype i = 0; i < built.size(); ++i) EXPECT_EQ(built[i], themed[i]);
}

class ConsoleLook : public ConsoleTest {
protected:
    void SetUp() override {
        ConsoleTest::SetUp();
        OpenConsole();
    }
};

// Each click that reaches the database is one busy period, from before anything it does until all
// of it is done: the status and the editor read as before at its start and as after at its end.
TEST_F(ConsoleLook, EveryDatabaseClickShowsTheBusyCursorUntilItEnds) {
    const QString executada = QString::fromUtf8(" Instrução executada!");
    const auto status = [this] { return Status(2); };
    struct Case {
        const char* what;
        std::function<void()> prepare;
        std::function<void()> click;
        std::function<QString()> state;
        QString after;
    };
    const Case cases[] = {
        {"query and its plan", [this] { Console().SynEditSQL->setText("select * from CUSTOMER"); },
         [this] { Console().btnExecutar->click(); }, status, executada},
        {"script",
         [this] {
             Console().PageControlSQL->setCurrentWidget(Console().TabSheetRoteiro);
             Console().SynEditDDL->setText("insert into T values (1);");
         },
         [this] { Console().btnExecutar->click(); }, status, executada},
        // The buttons end work left pending: a statement of the query editor's.
        {"commit", [this] { RunQuery("insert into T values (2)"); }, [this] { Console().btnCommit->click(); }, status,
         executada},
        {"rollback", [this] { RunQuery("insert into T values (3)"); }, [this] { Console().btnRollback->click(); },
         status, executada},
        {"table picked",
         [this] {
             Console().PageControlSQL->setCurrentWidget(Console().TabSheetConsulta);
             Console().cbTabelas->setEditText("CUSTOMER");
         },
         [this] { QTest::keyClick(Console().cbTabelas->lineEdit(), Qt::Key_Return); },
         [this] { return Console().SynEditSQL->text().left(6); }, "select"},
        {"count",
         [this] {
             RunQuery("select * from CUSTOMER");
             Console().SqlStatusBar->Panels()[1].SetText("antes");
         },
         [this] { Console().chkExibirQuantidadeRegistros->click(); }, [this] { return Status(1); }, " Registros: 2"},
    };
    for (const Case& c : cases) {
        c.prepare();
        Console().SqlStatusBar->Panels()[2].SetText("antes");
        const QString before = c.state();
        BusyRecorder busy(c.state);
        c.click();
        ASSERT_EQ(busy.periods.size(), 1) << c.what;
        EXPECT_EQ(busy.periods[0].atBegin, before) << c.what;
        EXPECT_EQ(busy.periods[0].atEnd, c.after) << c.what;
    }
    EXPECT_TRUE(FPrompter.messages.empty());
}

// The red labels of the pickers stay red, and read on the colour each theme gives their bar as
// body text must.
TEST_F(ConsoleLook, PickerLabelsReadInEveryTheme) {
    QList<QLabel*> labels;
    for (QLabel* label : Console().SqlToolBar->findChildren<QLabel*>())
        if (label->text().trimmed() == "Tabelas" || label->text().trimmed() == QString::fromUtf8("Visões"))
            labels << label;
    ASSERT_EQ(labels.size(), 2);
    for (const TThemeItem& theme : kThemeItems) {
        Action(theme.name)->trigger();
        ShowConsole();
        for (QLabel* label : labels) {
            // The colour behind the label is that of the first control under it that paints itself.
            QWidget* under = label->parentWidget();
            while (under->parentWidget() && !under->autoFillBackground()) under = under->parentWidget();
            const QColor text = label->palette().color(QPalette::Active, QPalette::WindowText);
            const QColor back = under->palette().color(QPalette::Active, under->backgroundRole());
            const double contrast = ContrastRatio(QColorToColor(text), QColorToColor(back));
            EXPECT_GE(contrast, 4.5) << theme.name << " " << label->text().toStdString() << " "
                                     << text.name().toStdString() << " on " << back.name().toStdString();
            EXPECT_GE(text.red() - std::max(text.green(), text.blue()), 80) << theme.name;  // still red
        }
    }
}
