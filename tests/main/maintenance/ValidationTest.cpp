// tests/main/maintenance/ValidationTest.cpp
#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>

#include "Clock.h"
#include "MaintenanceFixture.h"
#include "uValidation.h"

namespace {

// A fixed moment, so each dated text is known in advance: 13 Dec 2026 04:05:06 gives "13/12/2026"
// in the log lines and "13122026_040506" in a saved log's name.
const QDateTime kNow(QDate(2026, 12, 13), QTime(4, 5, 6));

// names[i] is read as the name of TValidateOption(i), so the array must follow the enum's order;
// the names come out in that order, which is the order the expected strings use.
QStringList OptionNames(const TValidateOptions& options) {
    const char* names[] = {"LimboTransactions", "CheckDB",    "IgnoreChecksum", "KillShadows", "MendDB",
                           "SweepDB",           "ValidateDB", "ValidateFull"};
    QStringList out;
    // Eight is the array's length; an option past the eighth would never be named.
    for (int i = 0; i < 8; ++i)
        if (options.Contains(TValidateOption(i))) out << names[i];
    return out;
}

}  // namespace

class Validation : public MaintenanceTest {
protected:
    // The form is shown before chkGfix is ticked; with gfix false the box is left as the form set
    // it, so the service road is used.
    std::unique_ptr<TfValidation> Open(bool gfix) {
        auto form = std::make_unique<TfValidation>(FDm);
        Show(*form);
        if (gfix) Find<QCheckBox>(*form, "chkGfix")->setChecked(true);
        return form;
    }
    // As a fixture member the clock holds kNow for the whole test, dialog creation included.
    ScopedClock FClock{kNow};
};

// Scope is static, so no form or database is needed; repair with scope 1 is scope 0's repair plus
// IgnoreChecksum and " -ignore ".
TEST(ValidationScopes, OptionsAndSwitchesOfEachScope) {
    const struct {
        bool repair;
        int scope;
        const char* options;
        const char* switches;
    } cases[] = {
        {false, 0, "CheckDB ValidateDB", " -validate -no_update "},
        {false, 1, "ValidateDB ValidateFull", " -validate -full "},
        {false, 2, "IgnoreChecksum ValidateDB ValidateFull", " -validate -full -ignore "},
        {true, 0, "MendDB ValidateFull", " -mend -full "},
        {true, 1, "IgnoreChecksum MendDB ValidateFull", " -mend -full -ignore "},
    };
    for (const auto& c : cases) {
        const TValidationScope scope = TfValidation::Scope(c.repair, c.scope);
        EXPECT_EQ(OptionNames(scope.Options).join(' '), c.options) << c.repair << c.scope;
        EXPECT_EQ(scope.Switches, c.switches) << c.repair << c.scope;
    }
}

// A healthy database: each road logs no problem between its start and closing lines.
TEST_F(Validation, AHealthyDatabaseReportsNoProblemOnEitherRoad) {
    Register("vendas", FixtureDatabase("vendas.fdb"));
    const QStringList body = {"Validação iniciada em 13/12/2026!", "", "Nenhum problema relatado.", "",
                              "Validação concluída em 13/12/2026!"};
    // The same form setup runs both roads; only gfix's log opens with a version line, taken off
    // before the body is compared.
    for (const bool gfix : {false, true}) {
        SCOPED_TRACE(gfix ? "gfix" : "service");
        const auto form = Open(gfix);
        Click(*form, "btnExecutar");
        EXPECT_EQ(FPrompter.texts(), QStringList());
        QStringList log = Log(*form);
        if (gfix) {
            ASSERT_FALSE(log.isEmpty());
            EXPECT_TRUE(log.takeFirst().startsWith("Versão do gfix: 3."));
        }
        EXPECT_EQ(log, body);
        EXPECT_TRUE(Find<QPushButton>(*form, "btnSalvar")->isEnabled());
    }
}

// "Reparação completa" asks first (No by default), then repairs through gfix and keeps its log
// under the repair's word.
TEST_F(Validation, AFullRepairAsksFirstAndLogsAsARepair) {
    Register("vendas", FixtureDatabase("vendas.fdb"));
    const auto form = Open(true);
    Find<QRadioButton>(*form, "rbReparar")->click();
    Find<QRadioButton>(*form, "rbReparacaoCompleta")->click();
    auto* pages = Find<QTabWidget>(*form, "PageControl");
    EXPECT_EQ(pages->tabText(0), "Reparação");
    EXPECT_TRUE(Find<QWidget>(*form, "gbValidacao")->isHidden());
    Find<QCheckBox>(*form, "chkSalvarLog")->setChecked(true);

    // With no answers queued the prompter gives the default, No, so nothing runs and the log stays
    // empty.
    FPrompter.answers = {};  // the default answer
    Click(*form, "btnExecutar");
    ASSERT_EQ(FPrompter.messages.size(), 1u);
    EXPECT_EQ(FPrompter.messages[0].defaultButton, Prompter::No);
    EXPECT_EQ(FPrompter.messages[0].text, "Confirma a reparação do banco vendas.fdb?");
    // Cleared so the Yes run below is not judged by this prompt.
    FPrompter.messages.clear();
    EXPECT_TRUE(Log(*form).isEmpty());

    FPrompter.answers = {Prompter::Yes};
    Click(*form, "btnExecutar");
    FPrompter.messages.clear();
    const QStringList log = Log(*form);
    ASSERT_GE(log.size(), 3);
    // Index 1, since index 0 holds gfix's version line.
    EXPECT_EQ(log[1], "Reparação iniciada em 13/12/2026!");
    EXPECT_EQ(log.last(), "Reparação concluída em 13/12/2026!");
    // The file name joins the alias, the repair's word and kNow, because chkSalvarLog was ticked.
    EXPECT_EQ(SavedLogs(), QStringList{"vendas_reparacao_13122026_040506.txt"});

    // The validation scope kept its choice while hidden; the defaults come back on request.
    Find<QRadioButton>(*form, "rbValidar")->click();
    EXPECT_EQ(pages->tabText(0), "Validação");
    Find<QRadioButton>(*form, "rbReparar")->click();
    // btnRestaurarPadroes is clicked on the tsAcao page, so that page is chosen first.
    Choose(*form, "PageControl", "tsAcao");
    Click(*form, "btnRestaurarPadroes");
    EXPECT_TRUE(Find<QRadioButton>(*form, "rbValidar")->isChecked());
    EXPECT_TRUE(Find<QRadioButton>(*form, "rbValidacaoSimples")->isChecked());
    EXPECT_TRUE(Find<QRadioButton>(*form, "rbReparacaoPadrao")->isChecked());
    EXPECT_FALSE(Find<QCheckBox>(*form, "chkGfix")->isChecked());
    EXPECT_FALSE(Find<QCheckBox>(*form, "chkSalvarLog")->isChecked());
}

// The database the program has open, under the same file name in any folder, is refused.
TEST_F(Validation, TheOpenDatabaseIsRefused) {
    // The open database is reached through the server, so the refusal below comes from the
    // matching file name alone, not from a matching folder.
    FThroughServer = true;
    FixtureDatabase("q.fdb");
    Connect();
    ASSERT_TRUE(FDm.PxoDatabase.Connected());
    Register("outro", "/outra/pasta/q.fdb");
    const auto form = Open(false);
    Click(*form, "btnExecutar");
    ExpectShownOnce(Prompter::Custom, "O banco q.fdb está aberto!\nFeche-o para executar a operação.");
    EXPECT_TRUE(Log(*form).isEmpty());
}

// A server without databases leaves nothing of the database chosen before to run on.
TEST_F(Validation, AServerWithoutDatabasesLeavesNoneToRunOn) {
    Register("vendas", FixtureDatabase("vendas.fdb"));
    RegisterServer("vazio");
    const auto form = Open(false);
    // The field starts filled from the earlier choice, so its emptiness after "vazio" is caused by
    // the server switch.
    EXPECT_FALSE(Find<QLineEdit>(*form, "edBancoDados")->text().isEmpty());
    Choose(*form, "cbAliasServidor", "vazio");
    EXPECT_EQ(Find<QListWidget>(*form, "ListAliases")->count(), 0);
    EXPECT_TRUE(Find<QLineEdit>(*form, "edBancoDados")->text().isEmpty());
    Click(*form, "btnExecutar");
    // With the field empty, the run stops at the required-field message and logs nothing.
    ExpectShownOnce(Prompter::Custom, "O campo 'Banco de Dados' deve ser preenchido!");
    EXPECT_TRUE(Log(*form).isEmpty());
}
