// Row edits posted in the table editor and waiting for "Commit" survive every step of the main window
// that closes its editors: the editor is asked first, whatever tab is in front, and the answer
// decides: Yes commits them, No rolls them back, Cancel abandons the step.
#include <QPushButton>
#include <QToolButton>

#include "EditorRegistry.h"
#include "MainWindowFixture.h"
#include "uTabelas.h"

namespace {

const QString kQuestion = QStringLiteral("Confirmar atualizações pendentes?");

// A main window step that closes the docked editors, and how to tell it ran.
struct Step {
    const char* name;
    std::deque<Prompter::Button> before;  // the step's own questions, before the editor's
    std::function<void()> run;
};

class PendingEdits : public MainWindowTest {
protected:
    // Two databases made once for the program: one with the table, one to open instead.
    static void SetUpTestSuite() {
        FFiles = new QTemporaryDir;
        for (const QString& path : {Vendas(), Outro()}) fbtest::CreateDatabaseFile(path);
        fbtest::Attachment a = fbtest::Attach(Vendas());
        fbtest::ExecSQL(*a.tr, "create table CLIENTES (ID integer not null primary key, NOME varchar(30))");
        a.tr->Commit();
        fbtest::ExecSQL(*a.tr, "insert into CLIENTES values (1, 'Ana')");
        a.tr->Commit();
    }
    static void TearDownTestSuite() { delete FFiles; }
    static QString Vendas() { return FFiles->path() + "/vendas.fdb"; }
    static QString Outro() { return FFiles->path() + "/outro.fdb"; }

    void SetUp() override {
        MainWindowTest::SetUp();
        RegisterServer("Local", "");
        RegisterDatabase("Vendas", "Local", Vendas());
        RegisterDatabase("Outro", "Local", Outro());
        FEditors.Register(TMetadataKind::Tabelas, [](TfdmPxo& dm) { return new TfTabelas(dm); });
    }

    // A started window on "Vendas" whose table editor holds a posted edit of row 1, while the
    // front tab is in front.
    TfTabelas& EditorWithPendingEdit(const QString& front) {
        FWindow.reset();
        SetCfg("Theme", "ThemeName", "default");
        Exec("update CLIENTES set NOME = 'Ana' where ID = 1");
        Start();
        DoubleClick("Vendas");
        Show("Tabelas");
        Select("Tabelas", "CLIENTES");
        Find<QPushButton>("btnAdministrarTabelas")->click();
        auto* editor = Window().findChild<TfTabelas*>("fTabelas");
        EXPECT_NE(editor, nullptr);
        editor->btnAbrir->click();
        editor->PxoDataSet.Edit();
        editor->PxoDataSet.FieldByName("NOME")->SetAsString("Bruna");
        editor->DBNavigator->Button(nbPost)->click();
        EXPECT_TRUE(editor->Engine().Pending());
        Show(front);
        FPrompter.messages.clear();
        return *editor;
    }
    static void Exec(const QString& sql) {
        fbtest::Attachment a = fbtest::Attach(Vendas());
        fbtest::ExecSQL(*a.tr, sql);
        a.tr->Commit();
    }
    // What another program reads of row 1.
    static QString Stored() {
        fbtest::Attachment a = fbtest::Attach(Vendas());
        TPxoSQL q;
        q.SetDatabase(a.db.get());
        q.SetTransaction(a.tr.get());
        q.SetSQL("select NOME from CLIENTES where ID = 1");
        q.ExecQuery();
        const QString name = q.Fields(0).AsString();
        q.Close();
        a.tr->Commit();
        return name;
    }

    // Runs the step once per answer, each on a fresh window: Yes and No end the edits and let the
    // step finish (done tells), Cancel leaves everything as it was (kept tells).
    void CheckStep(const Step& step, const std::function<bool()>& done, const std::function<bool()>& kept,
                   const QString& front = "Visoes", bool yesOnly = false) {
        const struct {
            const char* name;
            Prompter::Button answer;
            QString stored;
        } cases[] = {{"Yes", Prompter::Yes, "Bruna"}, {"No", Prompter::No, "Ana"}, {"Cancel", Prompter::Cancel, "Ana"}};
        for (const auto& c : cases) {
            if (yesOnly && c.answer != Prompter::Yes) continue;
            const std::string label = std::string(step.name) + ", " + c.name + ", " + front.toStdString() + " in front";
            QPointer<TfTabelas> editor = &EditorWithPendingEdit(front);
            FPrompter.answers = step.before;
            FPrompter.answers.push_back(c.answer);
            step.run();
            QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            // The editor's question, once and before anything was emptied; no error after it.
            QStringList expected;
            for (std::size_t i = 0; i < step.before.size(); ++i) expected << FPrompter.messages[i].text;
            expected << kQuestion;
            EXPECT_EQ(FPrompter.texts(), expected) << label;
            const auto& asked = FPrompter.messages.at(step.before.size());
            EXPECT_EQ(asked.buttons, Prompter::Yes | Prompter::No | Prompter::Cancel) << label;
            EXPECT_EQ(Stored(), c.stored) << label;
            if (c.answer == Prompter::Cancel) {
                EXPECT_TRUE(kept()) << label;
                ASSERT_FALSE(editor.isNull()) << label;
                EXPECT_FALSE(editor->isHidden()) << label;
                EXPECT_TRUE(editor->Engine().Pending()) << label;
                EXPECT_TRUE(FDm.PxoDatabase.Connected()) << label;
            } else {
                EXPECT_TRUE(done()) << label;
                EXPECT_TRUE(editor.isNull() || editor->isHidden()) << label;
            }
        }
    }

    Step OpenOther() {
        return {"open", {}, [this] { DoubleClick("Outro"); }};
    }
    Step Disconnect() {
        return {"disconnect", {Prompter::Yes}, [this] { Databases().btnDesconectarBanco->click(); }};
    }
    bool Disconnected() { return !FDm.PxoDatabase.Connected() && Panel(2).isEmpty(); }

    QWidget* DockedEditor() { return Window().findChild<TfTabelas*>("fTabelas"); }

    static QTemporaryDir* FFiles;
};

QTemporaryDir* PendingEdits::FFiles = nullptr;

}  // namespace

TEST_F(PendingEdits, ClosingTheWindow) {
    CheckStep(
        {"close", {}, [this] { Close(); }}, [&] { return !Window().isVisible(); },
        [&] { return Window().isVisible(); });
}

TEST_F(PendingEdits, OpeningAnotherDatabase) {
    CheckStep(
        OpenOther(), [&] { return FDm.PxoDatabase.Connected() && FDm.CurrentAlias == "Outro"; },
        [&] { return FDm.CurrentAlias == "Vendas"; });
}

TEST_F(PendingEdits, Disconnecting) {
    CheckStep(
        Disconnect(), [&] { return Disconnected(); }, [&] { return Panel(2) == " Base conectada."; });
}

// Committed at the question, the rows are not shown again on the database being closed: the step
// goes on without an error.
TEST_F(PendingEdits, AYesLetsTheStepGoOnWithTheEditorInFront) {
    const auto never = [] { return false; };
    CheckStep(
        OpenOther(), [&] { return FDm.CurrentAlias == "Outro"; }, never, "Tabelas", true);
    CheckStep(
        Disconnect(), [&] { return Disconnected(); }, never, "Tabelas", true);
}

TEST_F(PendingEdits, Refreshing) {
    CheckStep(
        {"refresh", {}, [this] { Databases().btnRefresh->click(); }},
        [&] { return Tabs()->tabText(1) == "Tabelas (1)"; }, [&] { return DockedEditor() != nullptr; });
}

TEST_F(PendingEdits, ChangingTheTheme) {
    CheckStep(
        {"theme", {}, [this] { Action("mnuAzul")->trigger(); }},
        [&] { return ActiveThemeName() == "azul" && Action("mnuAzul")->isChecked(); },
        [&] {
            return ActiveThemeName() == "default" && Action("mnuDefault")->isChecked() &&
                   !Action("mnuAzul")->isChecked() && Cfg("Theme", "ThemeName") == "default";
        });
}
