// tests/main/maintenance/RestoreDialogTest.cpp — the restore dialog against the loopback server: each
// road restores a backup to a new path that opens with the same rows, "Sobrepor o banco" decides over
// an existing file, the database open in the main window is never overwritten, the repair boxes
// follow the server's version (the failures are ServerFailuresTest's).
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include "Clock.h"
#include "MaintenanceFixture.h"
#include "uRestoreDAC.h"

namespace {

const QString kHint = QStringLiteral("Problema no restore. Verifique a opção \"[ ] Sobrepor o banco\".");

}  // namespace

class RestoreDialog : public MaintenanceTest {
protected:
    // A backup of a database of kRows items, made with gbak; the database's digest.
    QString ItemsBackup(const QString& name, QString* digest = nullptr) {
        const QString path = ItemsDatabase(name + ".fdb");
        if (digest) *digest = ItemsDigest(path);
        const QString backup = ServerPath(name + ".fbk");
        TStringList log;
        EXPECT_TRUE(GbakBackup("", "", "localhost", "", path, backup, "", false, log).Succeeded())
            << log.Text().toStdString();
        return backup;
    }
    void Run(TfRestoreDAC& form, Road road) {
        Choose(form, "PageControl", "tsRestore");
        TakeRoad(form, road);
        Click(form, "btnExecutar");
    }
};

// Each road restores to a new path: the log runs from the start line to the closing one, the database
// opens with the rows backed up, and the record takes the new path.
TEST_F(RestoreDialog, EachRoadRestoresToANewPathThatOpens) {
    QString digest;
    const QString backup = ItemsBackup("origem", &digest);
    Register("Destino", ServerPath("destino.fdb"), backup + "|");
    const ScopedClock clock(kWhen);
    TfRestoreDAC form(FDm);
    Show(form);
    for (const RoadCase& c : kRoads) {
        const QString target = ServerPath(QString("novo-%1.fdb").arg(int(c.road)));
        Type(form, "edBancoDados", target);
        Run(form, c.road);
        const QStringList log = Log(form);
        ASSERT_GE(log.size(), 3) << c.name;
        const int first = c.road == Road::Service ? 0 : 1;
        EXPECT_EQ(log[first], "Restore iniciado (" + kStamp + "). Aguarde...") << c.name;
        EXPECT_EQ(log.last(), "Restore concluído (" + kStamp + ").") << c.name << log.join('\n').toStdString();
        EXPECT_EQ(Shown(), QStringList()) << c.name;
        EXPECT_EQ(ItemsDigest(target), digest) << c.name;
        EXPECT_EQ(Record("Destino").Banco, target) << c.name;
        EXPECT_EQ(Record("Destino").Backup, backup + "|") << c.name;
    }
}

// "Sobrepor o banco" off refuses an existing file (and the record keeps its path); on, replaces it.
TEST_F(RestoreDialog, ReplaceDecidesOverAnExistingDatabase) {
    QString digest;
    const QString backup = ItemsBackup("origem", &digest);
    const QString target = ServerPath("alvo.fdb");
    fbtest::CopyScriptedDatabase({}, target);
    const ScopedClock clock(kWhen);
    for (const Road road : {Road::Service, Road::Gbak}) {
        Register("Alvo", target, backup + "|");
        TfRestoreDAC form(FDm);
        Show(form);
        const QByteArray before = ConfigBytes();
        Run(form, road);
        EXPECT_EQ(LastLine(form), "Restore interrompido (" + kStamp + ").") << int(road);
        EXPECT_TRUE(Log(form).contains(kHint)) << int(road);
        ASSERT_EQ(FPrompter.messages.size(), 1u) << Log(form).join('\n').toStdString();
        EXPECT_TRUE(FPrompter.messages[0].text.contains("already exists")) << FPrompter.messages[0].text.toStdString();
        Shown();
        EXPECT_EQ(ConfigBytes(), before);

        Check(form, "chkSobreporBanco", true);
        Run(form, road);
        EXPECT_EQ(LastLine(form), "Restore concluído (" + kStamp + ").") << Log(form).join('\n').toStdString();
        EXPECT_EQ(Shown(), QStringList());
        EXPECT_EQ(ItemsDigest(target), digest);
    }
}

// With the main window connected to q.fdb, a target of that file name in any folder is refused with
// the attached users listed, and nothing runs.
TEST_F(RestoreDialog, TheDatabaseOpenInTheMainWindowIsNeverOverwritten) {
    FixtureDatabase("q.fdb");
    FThroughServer = true;
    Connect();
    const QString backup = ItemsBackup("origem");
    const QString target = ServerPath("q.fdb");
    Register("Q", target, backup + "|");
    const QByteArray before = ConfigBytes();
    TfRestoreDAC form(FDm);
    Show(form);
    Click(form, "btnExecutar");
    EXPECT_EQ(Log(form),
              (QStringList{"ATENÇÃO! Restauração não permitida!", "", "Usuários conectados ao banco:", "", "SYSDBA"}));
    EXPECT_EQ(Shown(), QStringList());
    EXPECT_FALSE(QFile::exists(target));
    EXPECT_EQ(ConfigBytes(), before);

    FDm.PxoDatabase.Close();
    Run(form, Road::Service);
    EXPECT_TRUE(LastLine(form).startsWith("Restore concluído (")) << Log(form).join('\n').toStdString();
    EXPECT_TRUE(QFile::exists(target));
}

// The two repairs exist from server 2.5 on: an older server's folder turns them off and disables them.
TEST_F(RestoreDialog, RepairBoxesFollowTheServerVersion) {
    RegisterServer("Novo", StandInFolder("novo", "LI-V3.0.11.33703"));
    RegisterServer("Velho", StandInFolder("velho", "LI-V2.1.7.18553"));
    Register("A", "/dados/a.fdb", {}, fbtest::kServerPassword, "Novo");
    Register("B", "/dados/b.fdb", {}, fbtest::kServerPassword, "Velho");
    // Without a connection or a list of character sets the dialog still offers the default one.
    ASSERT_TRUE(QFile::remove(Root() + "/CharSet.txt"));
    TfRestoreDAC form(FDm);
    Show(form);
    const QStringList repairs{"chkCorrigirDados", "chkCorrigirMetadados", "edCharSet"};
    Choose(form, "cbAliasServidor", "Novo");
    for (const QString& name : repairs) EXPECT_TRUE(Find<QWidget>(form, name)->isEnabled()) << name.toStdString();
    EXPECT_EQ(Find<QComboBox>(form, "edCharSet")->currentText(), "WIN1252");
    Check(form, "chkCorrigirDados", true);
    Choose(form, "cbAliasServidor", "Velho");
    for (const QString& name : repairs) EXPECT_FALSE(Find<QWidget>(form, name)->isEnabled()) << name.toStdString();
    EXPECT_FALSE(Find<QCheckBox>(form, "chkCorrigirDados")->isChecked());
    Choose(form, "cbAliasServidor", "Novo");
    EXPECT_TRUE(Find<QWidget>(form, "chkCorrigirDados")->isEnabled());
    EXPECT_FALSE(Find<QCheckBox>(form, "chkCorrigirDados")->isChecked());
    EXPECT_EQ(Shown(), QStringList());
}

// An empty page size gives gbak 8192; the service cannot take it and says so.
TEST_F(RestoreDialog, AnEmptyPageSizeIs8192ForGbakAndAnErrorForTheService) {
    RegisterServer("Falso", StandInFolder("falso", "LI-V3.0.11.33703", "echo 'feito'; exit 0"));
    Register("Q", "/dados/q.fdb", "/b/q.fbk|", fbtest::kServerPassword, "Falso");
    const ScopedClock clock(kWhen);
    TfRestoreDAC form(FDm);
    Show(form);
    Choose(form, "cbAliasServidor", "Falso");
    Type(form, "cbPagina", "");
    Run(form, Road::Gbak);
    const QString arguments = StandInArguments("falso").join(' ');
    EXPECT_TRUE(arguments.contains("-p 8192 -c -k -verbose")) << arguments.toStdString();
    EXPECT_TRUE(arguments.startsWith("/b/q.fbk " + testbed::ServerHost() + ":/dados/q.fdb")) << arguments.toStdString();
    EXPECT_EQ(LastLine(form), "Restore concluído (" + kStamp + ").");
    EXPECT_EQ(Shown(), QStringList());

    const QByteArray before = ConfigBytes();
    Run(form, Road::Service);
    EXPECT_EQ(LastLine(form), "Restore interrompido (" + kStamp + ").");
    ASSERT_EQ(FPrompter.messages.size(), 1u);
    EXPECT_EQ(FPrompter.messages[0].kind, Prompter::Error);
    Shown();
    EXPECT_EQ(ConfigBytes(), before);
}
