// What the console's own commands do with a query or a script the user typed and did not run: each
// that would put another text in its editor or empty it asks first, "Não" keeping the typed text,
// "Sim" letting the command go on; over a text the console put there itself (a select a picker
// wrote, a history entry, a script loaded) it goes on without a word. Keys typed into the table
// picker to find a table never empty a typed query.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <functional>

#include "ConsoleFixture.h"
#include "TestFiles.h"

namespace {

const QString kQueryQuestion = QString::fromUtf8("Descartar a consulta digitada no editor?");
const QString kScriptQuestion = QString::fromUtf8("Descartar o roteiro digitado no editor?");
const QString kTyped = QStringLiteral("select NAME from CUSTOMER /* digitado */");

class ConsoleTypedText : public ConsoleTest {
public:
    using ConsoleTest::Console;
    using ConsoleTest::History;
    using ConsoleTest::RunQuery;
    using ConsoleTest::RunScript;
    using FormFixture::FPrompter;

    void SetUp() override {
        ConsoleTest::SetUp();
        OpenConsole();
    }
    void ShowSheet(QWidget* sheet) {
        QTabWidget* pages = Console().PageControlSQL;
        QTest::mouseClick(pages->tabBar(), Qt::LeftButton, {},
                          pages->tabBar()->tabRect(pages->indexOf(sheet)).center());
        QApplication::processEvents();
    }
    // Keys typed into the editor after a click into it, over what it held.
    static void TypeInto(QsciScintilla& editor, const QString& text) {
        QTest::mouseClick(editor.viewport(), Qt::LeftButton, {}, editor.viewport()->rect().center());
        editor.selectAll();
        QTest::keyClick(editor.viewport(), Qt::Key_Delete);
        QTest::keyClicks(editor.viewport(), text);
        QApplication::processEvents();
    }
    static void ClickButton(QAbstractButton* button) {
        QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
        QApplication::processEvents();
    }
    // Picks the item of the picker by typing its name and Enter, as the user picks it.
    static void Pick(QComboBox& picker, const QString& item) {
        QTest::mouseClick(picker.lineEdit(), Qt::LeftButton, {}, picker.lineEdit()->rect().center());
        picker.lineEdit()->selectAll();
        QTest::keyClicks(picker.lineEdit(), item);
        QTest::keyClick(picker.lineEdit(), Qt::Key_Return);
        QApplication::processEvents();
    }
};

// One of the console's commands over one of its editors.
struct Command {
    const char* name;
    bool script;  // the script editor; else the query editor
    // Brings the console where the command has something to do, before the editor is typed into.
    std::function<void(ConsoleTypedText&)> prepare;
    std::function<void(ConsoleTypedText&)> take;
    // What the editor holds once the command went on.
    std::function<QString(ConsoleTypedText&)> after;
    bool asks = true;  // false: it leaves a typed text alone without asking
};

}  // namespace

TEST_F(ConsoleTypedText, EveryCommandKeepsATypedTextOrAsksFirst) {
    const QString loaded = Root() + "/carregado.txt";
    WriteFile(loaded, "select 1 from rdb$database");
    const auto nothing = [](ConsoleTypedText&) {};
    const auto empty = [](ConsoleTypedText&) { return QString(); };
    const auto fromFile = [](ConsoleTypedText&) { return QStringLiteral("select 1 from rdb$database"); };
    const auto load = [loaded](ConsoleTypedText& t) {
        t.FPrompter.pickerAnswers = {loaded};
        t.ClickButton(t.Console().btnCarregarRoteiros);
    };
    const auto selectAll = [](ConsoleTypedText&) { return QStringLiteral("select * from CUSTOMER"); };
    const Command commands[] = {
        {"a key typed into the table picker", false, nothing,
         [](ConsoleTypedText& t) {
             QTest::mouseClick(t.Console().cbTabelas->lineEdit(), Qt::LeftButton);
             QTest::keyClick(t.Console().cbTabelas->lineEdit(), Qt::Key_C);
         },
         empty, false},
        {"a table picked", false, [](ConsoleTypedText& t) { t.Console().chkSelectCompleto->setChecked(false); },
         [](ConsoleTypedText& t) { Pick(*t.Console().cbTabelas, "CUSTOMER"); }, selectAll},
        {"a view picked", false, [](ConsoleTypedText& t) { t.Console().chkSelectCompleto->setChecked(false); },
         [](ConsoleTypedText& t) { Pick(*t.Console().cbVisoes, "V_CUSTOMER"); },
         [](ConsoleTypedText&) { return QStringLiteral("select * from V_CUSTOMER"); }},
        {"the full select ticked after a table was picked", false,
         [](ConsoleTypedText& t) {
             t.Console().chkSelectCompleto->setChecked(true);
             Pick(*t.Console().cbTabelas, "CUSTOMER");
         },
         [](ConsoleTypedText& t) { ClickButton(t.Console().chkSelectCompleto); }, selectAll},
        {"a history entry double-clicked", false, [](ConsoleTypedText& t) { t.RunQuery("select ID from CUSTOMER"); },
         [](ConsoleTypedText& t) {
             QTreeWidget* list = t.History().ListHistorico;
             t.Console().PageControlGrid->setCurrentWidget(t.Console().TabHistorico);
             const QRect item = list->visualItemRect(list->topLevelItem(0));
             QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, item.center());
             QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, item.center());
         },
         [](ConsoleTypedText&) { return QStringLiteral("select ID from CUSTOMER"); }},
        {"a script loaded into the query sheet", false, nothing, load, fromFile},
        {"Editar Roteiros on the query sheet", false, nothing,
         [](ConsoleTypedText& t) { ClickButton(t.Console().btnEditarRoteiros); }, empty},
        {"Limpar Histórico, the query", false, nothing,
         [](ConsoleTypedText& t) { ClickButton(t.Console().btnLimparHistorico); }, empty},
        {"Roteiro Anterior", true, [](ConsoleTypedText& t) { t.RunScript("update T set X = 1 where X = 2"); },
         [](ConsoleTypedText& t) { ClickButton(t.Console().btnInstrucaoAnterior); },
         [](ConsoleTypedText&) { return QStringLiteral("update T set X = 1 where X = 2"); }},
        {"a script loaded into the script sheet", true, nothing, load, fromFile},
        {"Editar Roteiros on the script sheet", true, nothing,
         [](ConsoleTypedText& t) { ClickButton(t.Console().btnEditarRoteiros); }, empty},
        {"Limpar Histórico, the script", true, nothing,
         [](ConsoleTypedText& t) { ClickButton(t.Console().btnLimparHistorico); }, empty},
    };
    for (const Command& command : commands) {
        QsciScintilla& editor = command.script ? *Console().SynEditDDL : *Console().SynEditSQL;
        QWidget* sheet = command.script ? Console().TabSheetRoteiro : Console().TabSheetConsulta;
        const QString question = command.script ? kScriptQuestion : kQueryQuestion;
        for (const char* start : {"placed by the console", "typed, kept", "typed, given up"}) {
            const std::string cell = std::string(command.name) + ", " + start;
            SCOPED_TRACE(cell);
            const bool typed = std::string(start) != "placed by the console";
            // A clean start: both editors hold what the console put there, nothing typed.
            for (QsciScintilla* each : {Console().SynEditSQL, Console().SynEditDDL}) PlaceText(*each, QString());
            ShowSheet(sheet);
            command.prepare(*this);
            ShowSheet(sheet);
            if (typed)
                TypeInto(editor, kTyped);
            else
                PlaceText(editor, "select 2 from rdb$database");
            FPrompter.messages.clear();
            FPrompter.answers = {std::string(start) == "typed, kept" ? Prompter::No : Prompter::Yes};
            command.take(*this);
            const bool asked = typed && command.asks;
            EXPECT_EQ(FPrompter.texts(), asked ? QStringList{question} : QStringList()) << cell;
            const bool kept = typed && (!command.asks || std::string(start) == "typed, kept");
            EXPECT_EQ(editor.text(), kept ? kTyped : command.after(*this)) << cell;
        }
    }
}
