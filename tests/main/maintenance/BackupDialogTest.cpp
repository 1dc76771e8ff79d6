// tests/main/maintenance/BackupDialogTest.cpp — the backup dialog against the loopback server:
// what a registered database offers, runs through the service, gbak and gbak on the services
// manager that gbak restores to the same rows, and the log file and the record written back (the
// failures are ServerFailuresTest's).
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>

#include "Clock.h"
#include "MaintenanceFixture.h"
#include "TestFiles.h"
#include "bsGrid.h"
#include "uBackupDAC.h"

class BackupDialog : public MaintenanceTest {};

TEST_F(BackupDialog, ADatabaseOffersItsStoredFilesOrItsPathAsABackup) {
    const struct {
        const char* alias;
        const char* path;
        const char* backup;
        QStringList rows;
    } cases[] = {
        {"Novo", "/dados/q.fdb", "", {"/dados/q.fbk|2048M"}},
        {"Guardado", "/dados/q.fdb", "/b/a.fbk|1500m#/b/b.fbk|", {"/b/a.fbk|1500m", "/b/b.fbk|"}},
        {"Interrompido", "/dados/q.fdb", "/b/a.fbk|1##/b/c.fbk|2", {"/b/a.fbk|1"}},
        {"SemCaminho", "", "", {}},
    };
    for (const auto& c : cases) Register(c.alias, c.path, c.backup);
    TfBackupDAC form(FDm);
    Show(form);
    for (const auto& c : cases) {
        ClickAlias(form, c.alias);
        EXPECT_EQ(GridRows(form), c.rows) << c.alias;
        EXPECT_EQ(Find<QLineEdit>(form, "edBancoDados")->text(), c.path) << c.alias;
    }
    EXPECT_EQ(Find<QLineEdit>(form, "edServidor")->text(), "localhost");
    EXPECT_EQ(Find<QLineEdit>(form, "edPorta")->text(), testbed::ServerPort());
    EXPECT_EQ(Shown(), QStringList());
}

TEST_F(BackupDialog, NothingRunsWithoutAPathOrAFile) {
    Register("SemCaminho", "");
    TfBackupDAC form(FDm);
    Show(form);
    const QByteArray before = ConfigBytes();
    Click(form, "btnExecutar");
    EXPECT_EQ(Shown(), QStringList{"O campo 'Banco de Dados' deve ser preenchido!"});
    Type(form, "edBancoDados", "/dados/q.fdb");
    Click(form, "btnExecutar");
    EXPECT_EQ(Shown(), QStringList{"Arquivo(s) de Backup devem ser informados!"});
    // The stored list joins its rows with "#" and "|": a row holding one would come back split.
    for (const QString& name : {QString("/b/a#b.fbk"), QString("/b/a|b.fbk")}) {
        Find<TbsGrid>(form, "grdFiles")->SetCells(1, 1, name);
        Click(form, "btnExecutar");
        EXPECT_EQ(Shown(), QStringList{"O arquivo " + name +
                                       " não pode ser guardado na lista do banco: nome e tamanho não podem conter "
                                       "\"#\" nem \"|\"."});
    }
    EXPECT_EQ(Log(form), QStringList());
    EXPECT_EQ(ConfigBytes(), before);
}

// Each road's backup restores with gbak -c to the same rows, and the record takes the files used.
TEST_F(BackupDialog, EachRoadMakesABackupThatGbakRestores) {
    const QString path = ItemsDatabase("vendas.fdb");
    const QString digest = ItemsDigest(path);
    Register("Vendas", path);
    const ScopedClock clock(kWhen);
    TfBackupDAC form(FDm);
    Show(form);
    for (const RoadCase& c : kRoads) {
        const QString backup = ServerPath(QString("vendas-%1.fbk").arg(int(c.road)));
        QFile::remove(backup);
        Choose(form, "PageControl", "tsBackup");
        Find<TbsGrid>(form, "grdFiles")->SetCells(1, 1, backup);
        TakeRoad(form, c.road);
        Click(form, "btnExecutar");
        const QStringList log = Log(form);
        ASSERT_GE(log.size(), 3) << c.name;
        const int first = c.road == Road::Service ? 0 : 1;
        if (c.road != Road::Service) {
            EXPECT_TRUE(log[0].startsWith("Versão do gbak: 3.")) << log[0].toStdString();
        }
        EXPECT_EQ(log[first], "Backup iniciado (" + kStamp + "). Aguarde...") << c.name;
        EXPECT_EQ(log.last(), "Backup concluído (" + kStamp + ").") << c.name;
        EXPECT_EQ(Shown(), QStringList()) << c.name;
        EXPECT_TRUE(Find<QPushButton>(form, "btnSalvar")->isEnabled()) << c.name;
        EXPECT_FALSE(Find<QPushButton>(form, "btnExecutar")->isEnabled()) << c.name;
        const QString copy = QString("copia-%1.fdb").arg(int(c.road));
        GbakCreate(backup, copy);
        EXPECT_EQ(ItemsDigest(ServerPath(copy)), digest) << c.name;
        EXPECT_TRUE(Record("Vendas").Backup.startsWith(backup + "|")) << c.name;
    }
}

// The service takes at most 2,147,483,647 bytes a file: "2048M" becomes "2G" in the grid and in the
// record; "Salvar log" saves the log silently, "Salvar Log" names the file; the password is stored
// scrambled.
TEST_F(BackupDialog, ServiceRunCapsTheSizeSavesTheLogAndTheRecord) {
    const QString path = ItemsDatabase("vendas.fdb");
    Register("Vendas", path);
    const ScopedClock clock(kWhen);
    TfBackupDAC form(FDm);
    Show(form);
    ASSERT_EQ(GridRows(form), QStringList{ServerPath("vendas.fbk") + "|2048M"});
    Check(form, "chkSalvarLog", true);
    Click(form, "btnExecutar");
    EXPECT_EQ(Shown(), QStringList());
    EXPECT_EQ(GridRows(form), QStringList{ServerPath("vendas.fbk") + "|2G"});
    EXPECT_EQ(Record("Vendas").Backup, ServerPath("vendas.fbk") + "|2G");
    EXPECT_EQ(Record("Vendas").Senha, fbtest::kServerPassword);
    EXPECT_FALSE(ConfigBytes().contains(fbtest::kServerPassword.toUtf8()));

    const QString logFile = Root() + "/Arquivos/Vendas_backup_07032026_090504.txt";
    QFile saved(logFile);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly)) << logFile.toStdString();
    EXPECT_EQ(QString::fromUtf8(saved.readAll()), Log(form).join("\r\n") + "\r\n");
    ASSERT_TRUE(QFile::remove(logFile));
    Click(form, "btnSalvar");
    EXPECT_EQ(Shown(), QStringList{"Arquivo salvo: \r\nVendas_backup_07032026_090504.txt"});
    EXPECT_TRUE(QFile::exists(logFile));
}

// With the main window's connection open on a database of that file name, the dialog asks first;
// No runs nothing, Yes runs gbak for this run only.
TEST_F(BackupDialog, AnOpenDatabaseIsBackedUpWithGbakOnlyWhenTheUserAgrees) {
    FixtureDatabase("q.fdb");
    FThroughServer = true;
    Connect();
    Register("Q", FDatabasePath);
    TfBackupDAC form(FDm);
    Show(form);
    const QString question = "O banco q.fdb está aberto. Utilizar gbak?";
    FPrompter.answers = {Prompter::No};
    Click(form, "btnExecutar");
    EXPECT_EQ(Shown(), QStringList{question});
    EXPECT_EQ(Log(form), QStringList());
    EXPECT_TRUE(Find<QPushButton>(form, "btnExecutar")->isEnabled());

    FPrompter.answers = {Prompter::Yes};
    Click(form, "btnExecutar");
    EXPECT_EQ(Shown(), QStringList{question});
    ASSERT_FALSE(Log(form).isEmpty());
    EXPECT_TRUE(Log(form).first().startsWith("Versão do gbak: ")) << Log(form).join('\n').toStdString();
    EXPECT_TRUE(LastLine(form).startsWith("Backup concluído (")) << Log(form).join('\n').toStdString();
    EXPECT_FALSE(Find<QCheckBox>(form, "chkGbak")->isChecked());
    EXPECT_TRUE(QFile::exists(Root() + "/q.fbk"));
}

// gbak is given the switches of the boxes: with the defaults only -t.
TEST_F(BackupDialog, GbakRunGetsTheSwitchesOfTheBoxes) {
    RegisterServer("Falso", StandInFolder("falso", "LI-V3.0.11.33703", "echo 'feito'; exit 0"));
    Register("Q", "/dados/q.fdb", {}, fbtest::kServerPassword, "Falso");
    TfBackupDAC form(FDm);
    Show(form);
    Choose(form, "cbAliasServidor", "Falso");
    Check(form, "chkGbak", true);
    Click(form, "btnExecutar");
    const QStringList arguments = StandInArguments("falso");
    ASSERT_GE(arguments.size(), 3);
    EXPECT_EQ(arguments.mid(0, 3), (QStringList{"-b", "-t", "-v"})) << arguments.join(' ').toStdString();
    EXPECT_EQ(arguments[3], testbed::ServerHost() + ":/dados/q.fdb");
    EXPECT_EQ(Log(form).first(), "Versão do gbak: 3.0.11.33703");
    EXPECT_TRUE(Log(form).contains("feito"));
    EXPECT_EQ(Shown(), QStringList());
}

// The log's message processing lets events through while the service runs: a second start is
// refused, and a close stops the run, the dialog closing once it has ended, with no error box.
TEST_F(BackupDialog, ARunUnderWayTakesNoSecondStartAndACloseStopsIt) {
    Register("Vendas", ItemsDatabase("vendas.fdb"));
    TfBackupDAC form(FDm);
    Show(form);
    bool tried = false;
    QTimer::singleShot(0, &form, [&] {
        tried = true;
        emit Find<QPushButton>(form, "btnExecutar")->clicked();
        form.reject();
    });
    Click(form, "btnExecutar");
    ASSERT_TRUE(tried);
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(Log(form).filter("Backup iniciado").size(), 1) << Log(form).join('\n').toStdString();
    EXPECT_TRUE(Log(form).contains(QString::fromUtf8("Operação interrompida a pedido do usuário.")))
        << Log(form).join('\n').toStdString();
    EXPECT_TRUE(LastLine(form).startsWith("Backup interrompido (")) << Log(form).join('\n').toStdString();
    EXPECT_EQ(Shown(), QStringList());
}

// With no database loaded a successful run writes no record, and its log file's name begins with the
// underscore.
TEST_F(BackupDialog, WithoutALoadedDatabaseNoRecordIsWritten) {
    const QString path = ItemsDatabase("avulso.fdb");
    const QByteArray before = ConfigBytes();
    const ScopedClock clock(kWhen);
    TfBackupDAC form(FDm);
    Show(form);
    ASSERT_EQ(Find<QListWidget>(form, "ListAliases")->count(), 0);
    Type(form, "edBancoDados", path);
    // Unregistered, the dialog runs on the default port, where the test bed's server stands in for
    // the machine's (the box is shown, not typed).
    Find<QLineEdit>(form, "edPorta")->setText(testbed::ServerPort());
    Find<TbsGrid>(form, "grdFiles")->SetCells(1, 1, ServerPath("avulso.fbk"));
    Check(form, "chkSalvarLog", true);
    Click(form, "btnExecutar");
    EXPECT_EQ(LastLine(form), "Backup concluído (" + kStamp + ").") << Log(form).join('\n').toStdString();
    EXPECT_EQ(Shown(), QStringList());
    EXPECT_EQ(ConfigBytes(), before);
    EXPECT_TRUE(QFile::exists(Root() + "/Arquivos/_backup_07032026_090504.txt"));
}

// A backup to the name of a backup of this machine is written beside it and takes its place only once
// whole: on each road a run that succeeds replaces it without a question, and a run that fails leaves
// it byte for byte, and says so.
TEST_F(BackupDialog, ABackupOverAnExistingOneReplacesItOnlyWhenWhole) {
    const QString path = ItemsDatabase("vendas.fdb");
    const QString digest = ItemsDigest(path);
    const QString backup = ServerPath("vendas.fbk");
    Register("Vendas", path, backup + "|");
    Register("Sumido", ServerPath("sumido.fdb"), backup + "|");
    const ScopedClock clock(kWhen);
    TfBackupDAC form(FDm);
    Show(form);
    const QByteArray old(4096, 'o');
    for (const RoadCase& c : kRoads) {
        WriteFile(backup, old);
        ClickAlias(form, "Vendas");
        Choose(form, "PageControl", "tsBackup");
        TakeRoad(form, c.road);
        Click(form, "btnExecutar");
        EXPECT_EQ(LastLine(form), "Backup concluído (" + kStamp + ").") << c.name << Log(form).join('\n').toStdString();
        EXPECT_EQ(Shown(), QStringList()) << c.name;
        const QString copy = QString("copia-%1.fdb").arg(int(c.road));
        GbakCreate(backup, copy);
        EXPECT_EQ(ItemsDigest(ServerPath(copy)), digest) << c.name;

        WriteFile(backup, old);
        ClickAlias(form, "Sumido");
        Choose(form, "PageControl", "tsBackup");
        TakeRoad(form, c.road);
        Click(form, "btnExecutar");
        EXPECT_EQ(LastLine(form), "Backup interrompido (" + kStamp + ").") << c.name;
        const QStringList shown = Shown();
        ASSERT_EQ(shown.size(), 1) << c.name << shown.join(" | ").toStdString();
        EXPECT_TRUE(shown[0].contains("O arquivo " + backup + " ficou como estava.")) << shown[0].toStdString();
        QFile kept(backup);
        ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
        EXPECT_EQ(kept.readAll(), old) << c.name;
        EXPECT_EQ(QDir(QFileInfo(backup).path()).entryList({"*.tmp-*"}), QStringList()) << c.name;
    }
}

// A file the server writes where this machine cannot look is asked for first, naming it: No runs
// nothing, Yes runs with that very name. A file name beginning with "-" reaches gbak as a file, and a
// size gbak would misread is refused, naming it, before gbak runs.
TEST_F(BackupDialog, AFileOfAnotherMachinesServerIsAskedForFirst) {
    TxmlRegServidor remote = testbed::InstalledServer("Remoto", "servidor-remoto", fbtest::kServerPassword);
    remote.DirFB = StandInFolder("remoto", "LI-V3.0.11.33703", "echo 'feito'; exit 0");
    ASSERT_TRUE(testbed::Register(Root(), remote));
    Register("Q", "/dados/q.fdb", "-copia.fbk|2048M", fbtest::kServerPassword, "Remoto");
    const ScopedClock clock(kWhen);
    TfBackupDAC form(FDm);
    Show(form);
    Choose(form, "cbAliasServidor", "Remoto");
    TakeRoad(form, Road::GbakService);
    const QString question =
        "Sobrescrever o arquivo -copia.fbk no servidor?\nSe existir, ele será apagado no início "
        "do backup: se o backup falhar, ele se perde.";
    FPrompter.answers = {Prompter::No};
    Click(form, "btnExecutar");
    EXPECT_EQ(Shown(), QStringList{question});
    EXPECT_EQ(StandInArguments("remoto"), QStringList());
    EXPECT_EQ(Log(form), QStringList());

    FPrompter.answers = {Prompter::Yes};
    Click(form, "btnExecutar");
    EXPECT_EQ(Shown(), QStringList{question});
    const QStringList arguments = StandInArguments("remoto");
    EXPECT_EQ(arguments.mid(arguments.size() - 2), (QStringList{"./-copia.fbk", "2048M"}))
        << arguments.join(' ').toStdString();
    EXPECT_EQ(LastLine(form), "Backup concluído (" + kStamp + ").");

    Choose(form, "PageControl", "tsBackup");
    Find<TbsGrid>(form, "grdFiles")->SetCells(2, 1, "-5");
    QFile::remove(remote.DirFB + "arguments");
    FPrompter.answers = {Prompter::Yes};
    Click(form, "btnExecutar");
    EXPECT_EQ(LastLine(form), "Backup interrompido (" + kStamp + ").");
    const QStringList shown = Shown();
    ASSERT_EQ(shown.size(), 2) << shown.join(" | ").toStdString();
    EXPECT_TRUE(shown[1].startsWith("O tamanho \"-5\" do arquivo -copia.fbk não é válido")) << shown[1].toStdString();
    EXPECT_EQ(StandInArguments("remoto"), QStringList());
}
