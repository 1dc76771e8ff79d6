// tests/main/maintenance/DatabaseActedOnTest.cpp — which database the four server operations act on:
// the one the program has open is proposed (its server, then it), not the first registered; with
// none open, the first of each. A run on another file than the registered one moves the registration
// only when the user says so.
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <functional>
#include <memory>

#include "Clock.h"
#include "MaintenanceFixture.h"
#include "bsGrid.h"
#include "uBackupDAC.h"
#include "uRestoreDAC.h"
#include "uStatistical.h"
#include "uValidation.h"

namespace {

struct DialogCase {
    const char* name;
    std::function<std::unique_ptr<QWidget>(TfdmPxo&)> make;
};

const DialogCase kDialogs[] = {
    {"backup", [](TfdmPxo& dm) { return std::make_unique<TfBackupDAC>(dm); }},
    {"restore", [](TfdmPxo& dm) { return std::make_unique<TfRestoreDAC>(dm); }},
    {"statistics", [](TfdmPxo& dm) { return std::make_unique<TfStatistical>(dm); }},
    {"validation", [](TfdmPxo& dm) { return std::make_unique<TfValidation>(dm); }},
};

}  // namespace

class DatabaseActedOn : public MaintenanceTest {
protected:
    // The chosen server, database and path of a shown dialog.
    QStringList Chosen(QWidget& form) {
        const QListWidgetItem* item = Find<QListWidget>(form, "ListAliases")->currentItem();
        return {Find<QComboBox>(form, "cbAliasServidor")->currentText(), item ? item->text() : QString(),
                Find<QLineEdit>(form, "edBancoDados")->text()};
    }
};

// Servers and databases that sort before the open one are there, so "the first" is never it by
// chance; the open one has a name in another case and with an accent.
TEST_F(DatabaseActedOn, EachOperationProposesTheOpenDatabase) {
    RegisterServer("Anterior");
    Register("Alfa", "/dados/alfa.fdb", {}, fbtest::kServerPassword, "Anterior");
    Register("Beta", "/dados/beta.fdb");
    FixtureDatabase("zeta.fdb");
    FThroughServer = true;
    Connect();
    Register("zÉta", FDatabasePath);
    FDm.CurrentAlias = "zÉta";
    FDm.CurrentAliasServidor = "Local";
    for (const DialogCase& c : kDialogs) {
        const std::unique_ptr<QWidget> form = c.make(FDm);
        Show(*form);
        EXPECT_EQ(Chosen(*form), (QStringList{"Local", "zÉta", FDatabasePath})) << c.name;
    }
    // Closed, the first server and its first database are proposed again.
    FDm.PxoDatabase.Close();
    for (const DialogCase& c : kDialogs) {
        const std::unique_ptr<QWidget> form = c.make(FDm);
        Show(*form);
        EXPECT_EQ(Chosen(*form), (QStringList{"Anterior", "Alfa", "/dados/alfa.fdb"})) << c.name;
    }
    EXPECT_EQ(Shown(), QStringList());
}

// A restore to another file asks whether the alias follows it: No keeps the registered path (the next
// start opens the database the user had), Yes moves it. The same file asks nothing.
TEST_F(DatabaseActedOn, ARunOnAnotherFileMovesTheRegistrationOnlyWhenTheUserSays) {
    const QString source = ItemsDatabase("origem.fdb");
    const QString backup = ServerPath("origem.fbk");
    TStringList log;
    ASSERT_TRUE(GbakBackup("", "", "localhost", "", source, backup, "", false, log).Succeeded());
    Register("Vendas", source, backup + "|");
    const ScopedClock clock(kWhen);
    TfRestoreDAC form(FDm);
    Show(form);
    const auto restoreTo = [&](const QString& target, Prompter::Button answer) {
        Type(form, "edBancoDados", target);
        Choose(form, "PageControl", "tsRestore");
        FPrompter.answers = {answer};
        Click(form, "btnExecutar");
        EXPECT_EQ(LastLine(form), "Restore concluído (" + kStamp + ").") << Log(form).join('\n').toStdString();
    };
    const QString copy = ServerPath("copia.fdb");
    restoreTo(copy, Prompter::No);
    const QString question = "O alias Vendas está registrado com o banco " + source + ".\nRegistrá-lo com o banco ";
    ASSERT_EQ(FPrompter.messages.size(), 1u);
    EXPECT_EQ(FPrompter.messages[0].text, question + copy + "?");
    EXPECT_EQ(FPrompter.messages[0].defaultButton, Prompter::No);
    Shown();
    EXPECT_EQ(Record("Vendas").Banco, source);
    EXPECT_EQ(Record("Vendas").Backup, backup + "|");

    const QString other = ServerPath("outra.fdb");
    restoreTo(other, Prompter::Yes);
    EXPECT_EQ(Shown(), QStringList{question + other + "?"});
    EXPECT_EQ(Record("Vendas").Banco, other);
}
