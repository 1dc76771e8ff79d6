// tests/main/maintenance/RestoreDialogTest.cpp — the restore dialog against the loopback server: each
// road restores a backup to a new path that opens with the same rows, "Sobrepor o banco" decides over
// an existing file, the database open in the main window is never overwritten, the repair boxes
// follow the server's version (the failures are ServerFailuresTest's).
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include "Clock.h"
#include "MaintenanceFixture.h"
#include "uRestoreDAC.h"

namespace {

const QString kHint = QStringLiteral("Problema no restore. Verifique a opção \"[ ] Sobrepor o banco\".");
// The question before a database of this machine is replaced, %1 its path.
const QString kReplaceHere =
    QStringLiteral("Sobrepor o banco %1?\nO banco atual só dá lugar ao restaurado quando o restore terminar bem.");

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
// opens with the rows backed up, and the record takes the new path when the user says so.
TEST_F(RestoreDialog, EachRoadRestoresToANewPathThatOpens) {
    QString digest;
    const QString backup = ItemsBackup("origem", &digest);
    QString registered = ServerPath("destino.fdb");
    Register("Destino", registered, backup + "|");
    const ScopedClock clock(kWhen);
    TfRestoreDAC form(FDm);
    Show(form);
    for (const RoadCase& c : kRoads) {
        const QString target = ServerPath(QString("novo-%1.fdb").arg(int(c.road)));
        Type(form, "edBancoDados", target);
        FPrompter.answers = {Prompter::Yes};
        Run(form, c.road);
        const QStringList log = Log(form);
        ASSERT_GE(log.size(), 3) << c.name;
        const int first = c.road == Road::Service ? 0 : 1;
        EXPECT_EQ(log[first], "Restore iniciado (" + kStamp + "). Aguarde...") << c.name;
        EXPECT_EQ(log.last(), "Restore concluído (" + kStamp + ").") << c.name << log.join('\n').toStdString();
        EXPECT_EQ(Shown(), QStringList{"O alias Destino está registrado com o banco " + registered +
                                       ".\nRegistrá-lo com o banco " + target + "?"})
            << c.name;
        EXPECT_EQ(ItemsDigest(target), digest) << c.name;
        EXPECT_EQ(Record("Destino").Banco, target) << c.name;
        EXPECT_EQ(Record("Destino").Backup, backup + "|") << c.name;
        registered = target;
    }
}

// "Sobrepor o banco" off refuses an existing file (and the record keeps its path); on, it asks,
// naming the database, and replaces it with the restored one.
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
        FPrompter.answers = {Prompter::Yes};
        Run(form, road);
        EXPECT_EQ(LastLine(form), "Restore concluído (" + kStamp + ").") << Log(form).join('\n').toStdString();
        EXPECT_EQ(Shown(), QStringList{kReplaceHere.arg(target)});
        EXPECT_EQ(ItemsDigest(target), digest);
        EXPECT_EQ(QDir(QFileInfo(target).path()).entryList({"*.tmp-*"}), QStringList());
    }
}

// Asked to replace a database, No runs nothing; a database another connection holds is refused,
// named, before anything runs; either way it stays as it was.
TEST_F(RestoreDialog, ADatabaseIsReplacedOnlyWhenTheUserSaysAndNoOneHoldsIt) {
    const QString backup = ItemsBackup("origem");
    const QString target = ItemsDatabase("alvo.fdb");
    const QString before = ItemsDigest(target);
    Register("Alvo", target, backup + "|");
    TfRestoreDAC form(FDm);
    Show(form);
    Check(form, "chkSobreporBanco", true);
    for (const Road road : {Road::Service, Road::Gbak}) {
        FPrompter.answers = {Prompter::No};
        Run(form, road);
        EXPECT_EQ(Shown(), QStringList{kReplaceHere.arg(target)});
        EXPECT_EQ(Log(form), QStringList());
    }
    {
        const fbtest::Attachment holder = fbtest::ServerAttach(target);
        Run(form, Road::Service);
        EXPECT_EQ(Shown(), QStringList{FailureCauses::Described(
                               TFailureCause::DatabaseInUse,
                               "O banco " + target + " está aberto por outra conexão: feche-a antes de sobrepô-lo.")});
        EXPECT_EQ(Log(form), QStringList());
    }
    EXPECT_EQ(ItemsDigest(target), before);
}

// A restore the server ends with an index it could not activate (the key too long for the page size
// chosen) leaves the database in maintenance: that is a failure, said once, naming the index; a new
// database is removed, and one replaced stays as it was.
TEST_F(RestoreDialog, ADatabaseLeftOfflineIsAFailure) {
    const QString wide = ServerPath("larga.fdb");
    {
        TPxoDatabase db;
        db.SetLibraryName(fbtest::kClientLibrary);
        db.SetDatabaseName("localhost:" + wide);
        db.SetParams({"USER 'SYSDBA'", "PASSWORD '" + fbtest::kServerPassword + "'", "PAGE_SIZE 16384",
                      "DEFAULT CHARACTER SET UTF8"});
        db.CreateDatabase();
        db.Close();
    }
    {
        fbtest::Attachment a = fbtest::ServerAttach(wide);
        fbtest::ExecSQL(*a.tr, "create table T (ID integer not null primary key, V varchar(1000))");
        fbtest::ExecSQL(*a.tr, "create index IX_LARGO on T (V)");
        a.tr->Commit();
        fbtest::ExecSQL(*a.tr, "insert into T values (1, 'a')");
        a.tr->Commit();
    }
    const QString backup = ServerPath("larga.fbk");
    TStringList log;
    ASSERT_TRUE(GbakBackup("", "", "localhost", "", wide, backup, "", false, log).Succeeded())
        << log.Text().toStdString();
    const QString replaced = ItemsDatabase("substituido.fdb");
    const QString digest = ItemsDigest(replaced);
    Register("Larga", ServerPath("nova.fdb"), backup + "|");
    const ScopedClock clock(kWhen);
    TfRestoreDAC form(FDm);
    Show(form);
    Type(form, "cbPagina", "4096");
    for (const auto& [road, target] : {std::pair{kRoads[0], ServerPath("nova.fdb")}, std::pair{kRoads[0], replaced},
                                       std::pair{kRoads[1], ServerPath("nova.fdb")}, std::pair{kRoads[1], replaced},
                                       std::pair{kRoads[2], ServerPath("nova.fdb")}}) {
        SCOPED_TRACE(road.name);
        const bool replacing = target == replaced;
        Type(form, "edBancoDados", target);
        Check(form, "chkSobreporBanco", replacing);
        if (replacing) FPrompter.answers = {Prompter::Yes};
        Run(form, road.road);
        EXPECT_EQ(LastLine(form), "Restore interrompido (" + kStamp + ").") << Log(form).join('\n').toStdString();
        EXPECT_FALSE(Log(form).join('\n').contains("Restore concluído"));
        const QStringList shown = Shown();
        ASSERT_EQ(shown.size(), replacing ? 2 : 1) << shown.join(" | ").toStdString();
        const QString box = shown.last();
        EXPECT_TRUE(box.startsWith("O restore terminou, mas o banco " + target +
                                   " ficou fora de linha (em manutenção). Índices que não puderam ser ativados: "
                                   "IX_LARGO."))
            << box.toStdString();
        EXPECT_TRUE(box.contains("key size exceeds implementation restriction")) << box.toStdString();
        if (replacing) {
            EXPECT_TRUE(box.contains("O arquivo " + target + " ficou como estava.")) << box.toStdString();
            EXPECT_EQ(ItemsDigest(target), digest);
        } else {
            EXPECT_TRUE(box.contains("O arquivo incompleto " + target + " foi excluído.")) << box.toStdString();
            EXPECT_FALSE(QFile::exists(target));
        }
        EXPECT_EQ(QDir(QFileInfo(target).path()).entryList({"*.tmp-*"}), QStringList());
        EXPECT_EQ(Record("Larga").Banco, ServerPath("nova.fdb"));
    }
}

// A target that begins with "-" reaches gbak as the file it names, never as a switch; one the server
// replaces is asked for first.
TEST_F(RestoreDialog, ATargetBeginningWithADashIsAFileForGbak) {
    const QString falso = StandInFolder("falso", "LI-V3.0.11.33703", "echo 'feito'; exit 0");
    RegisterServer("Falso", falso);
    Register("Q", "-novo.fdb", "/b/q.fbk|", fbtest::kServerPassword, "Falso");
    TfRestoreDAC form(FDm);
    Show(form);
    Choose(form, "cbAliasServidor", "Falso");
    Run(form, Road::GbakService);
    const QStringList arguments = StandInArguments("falso");
    const qsizetype service = arguments.indexOf("-se");
    ASSERT_GE(service, 0) << arguments.join(' ').toStdString();
    EXPECT_EQ(arguments.mid(service, 3), (QStringList{"-se", testbed::ServerHost() + ":service_mgr", "./-novo.fdb"}))
        << arguments.join(' ').toStdString();
    // The stand-in restores nothing: the database it should have left is not there to open.
    ExpectShownOnce(Prompter::Error, "O restore terminou, mas o banco -novo.fdb não pôde ser aberto");

    // The server's own file, which this machine cannot rename, is replaced only after a question
    // naming it: No runs nothing, Yes runs with the replace switch on that very name.
    Check(form, "chkSobreporBanco", true);
    QFile::remove(falso + "arguments");
    const QString question =
        "Sobrepor o banco -novo.fdb no servidor?\nSe existir, ele será apagado no início do "
        "restore: se o restore falhar, ele se perde.";
    FPrompter.answers = {Prompter::No};
    Run(form, Road::GbakService);
    EXPECT_EQ(Shown(), QStringList{question});
    EXPECT_EQ(StandInArguments("falso"), QStringList());
    FPrompter.answers = {Prompter::Yes};
    Run(form, Road::GbakService);
    const QStringList replacing = StandInArguments("falso");
    EXPECT_TRUE(replacing.contains("-rep") && replacing.contains("./-novo.fdb")) << replacing.join(' ').toStdString();
    const QStringList shown = Shown();
    ASSERT_EQ(shown.size(), 2) << shown.join(" | ").toStdString();
    EXPECT_EQ(shown[0], question);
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
    // The stand-in restores nothing, and the run is judged by the database it left.
    EXPECT_EQ(LastLine(form), "Restore interrompido (" + kStamp + ").");
    ExpectShownOnce(Prompter::Error, "O restore terminou, mas o banco /dados/q.fdb não pôde ser aberto");

    const QByteArray before = ConfigBytes();
    Run(form, Road::Service);
    EXPECT_EQ(LastLine(form), "Restore interrompido (" + kStamp + ").");
    ASSERT_EQ(FPrompter.messages.size(), 1u);
    EXPECT_EQ(FPrompter.messages[0].kind, Prompter::Error);
    Shown();
    EXPECT_EQ(ConfigBytes(), before);
}
