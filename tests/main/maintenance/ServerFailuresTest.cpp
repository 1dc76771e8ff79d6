// tests/main/maintenance/ServerFailuresTest.cpp — every server operation on each of its roads, made
// to fail by each real cause it can meet: a full disk, a read-only folder, a server that is gone, a
// file there already, a wrong login, a missing file, a missing tool and a failure nothing explains.
// Each says in Portuguese why, with the server's or the tool's text below, gives its hint only where
// it applies, and leaves no file it wrote in part unmentioned.
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTableView>

#include "Clock.h"
#include "FailureCauses.h"
#include "FullDisk.h"
#include "LoopbackPort.h"
#include "MaintenanceFixture.h"
#include "TestFiles.h"
#include "uBackupDAC.h"
#include "uRestoreDAC.h"
#include "uStatistical.h"
#include "uValidation.h"

namespace {

enum class Op { Backup, Restore, Statistics, Validation };
enum class Way { Service, Tool, ToolThroughService };
enum class Cause {
    FullDisk,
    FullDiskOverAnOlderFile,
    ReadOnlyFolder,
    ServerGone,
    FileThere,
    WrongLogin,
    Missing,
    NoTool,
    Unexplained
};

const char* Name(Op op) {
    switch (op) {
        case Op::Backup:
            return "backup";
        case Op::Restore:
            return "restore";
        case Op::Statistics:
            return "statistics";
        case Op::Validation:
            return "validation";
    }
    return "";
}

const char* Name(Way way) {
    switch (way) {
        case Way::Service:
            return "service";
        case Way::Tool:
            return "tool";
        case Way::ToolThroughService:
            return "tool through the services manager";
    }
    return "";
}

const char* Name(Cause cause) {
    switch (cause) {
        case Cause::FullDisk:
            return "a full disk";
        case Cause::FullDiskOverAnOlderFile:
            return "a full disk, over an older file";
        case Cause::ReadOnlyFolder:
            return "a read-only folder";
        case Cause::ServerGone:
            return "the server gone";
        case Cause::FileThere:
            return "the file there already";
        case Cause::WrongLogin:
            return "a wrong login";
        case Cause::Missing:
            return "a missing file";
        case Cause::NoTool:
            return "no tool in the server's folder";
        case Cause::Unexplained:
            return "a failure nothing explains";
    }
    return "";
}

QList<Way> Ways(Op op) {
    if (op == Op::Backup || op == Op::Restore) return {Way::Service, Way::Tool, Way::ToolThroughService};
    return {Way::Service, Way::Tool};
}

// The causes an operation can meet: only backup and restore write files; only a restore refuses a
// file that is there.
QList<Cause> Causes(Op op, Way way) {
    QList<Cause> causes{Cause::ServerGone, Cause::WrongLogin, Cause::Missing};
    if (op == Op::Backup || op == Op::Restore)
        causes << Cause::FullDisk << Cause::FullDiskOverAnOlderFile << Cause::ReadOnlyFolder;
    if (op == Op::Restore) causes << Cause::FileThere;
    if (op == Op::Backup) causes << Cause::Unexplained;
    if (way != Way::Service) causes << Cause::NoTool;
    return causes;
}

// The sentence the failure opens with.
QString Sentence(Op op, Way way, Cause cause) {
    const QString tool = op == Op::Statistics ? "gstat" : op == Op::Validation ? "gfix" : "gbak";
    switch (cause) {
        case Cause::FullDisk:
        case Cause::FullDiskOverAnOlderFile:
            return FailureCauses::Sentence(TFailureCause::NoSpace);
        case Cause::ReadOnlyFolder:
            return FailureCauses::Sentence(TFailureCause::NoPermission);
        case Cause::ServerGone:
            return FailureCauses::Sentence(TFailureCause::ServerUnreachable);
        case Cause::FileThere:
            return FailureCauses::Sentence(TFailureCause::FileExists);
        case Cause::WrongLogin:
            return FailureCauses::Sentence(TFailureCause::WrongLogin);
        case Cause::Missing:
            return FailureCauses::Sentence(TFailureCause::FileMissing);
        case Cause::NoTool:
            return "O programa " + tool + " não foi encontrado na pasta ";
        case Cause::Unexplained:
            return way == Way::Service ? FailureCauses::Sentence(TFailureCause::Unknown)
                                       : "O programa gbak terminou com erro (código 1).";
    }
    return {};
}

// Words of the server's or the tool's own text, which the box shows below the sentence.
QString ServerWords(Cause cause) {
    switch (cause) {
        case Cause::FullDisk:
        case Cause::FullDiskOverAnOlderFile:
            return "No space left on device|free disk space exhausted|Done with volume";
        case Cause::ReadOnlyFolder:
            return "Read-only file system|cannot open backup file";
        case Cause::ServerGone:
            return "Unable to complete network request";
        case Cause::FileThere:
            return "already exists";
        case Cause::WrongLogin:
            return "user name and password are not defined";
        case Cause::Missing:
            return "No such file or directory|cannot open backup file|can't open database file";
        case Cause::NoTool:
            return "";
        case Cause::Unexplained:
            return "cannot open backup file";
    }
    return {};
}

// The hint of the log: the backup's other protocol where nothing explains a service run, the
// restore's replace box where the database is there already.
QString Hint(Op op, Way way, Cause cause) {
    if (op == Op::Backup && way == Way::Service && cause == Cause::Unexplained)
        return "Problema no backup. Tente procotolo 'local'.";
    if (op == Op::Restore && cause == Cause::FileThere)
        return "Problema no restore. Verifique a opção \"[ ] Sobrepor o banco\".";
    return {};
}

QString Interrupted(Op op) {
    switch (op) {
        case Op::Backup:
            return "Backup interrompido (" + kStamp + ").";
        case Op::Restore:
            return "Restore interrompido (" + kStamp + ").";
        case Op::Statistics:
            return "Estatísticas interrompidas (" + kStamp + ").";
        case Op::Validation:
            return "Validação interrompida (" + kStamp + ").";
    }
    return {};
}

struct TFileMark {
    bool exists = false;
    QByteArray bytes;
};

TFileMark Mark(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    return {true, file.readAll()};
}

}  // namespace

class ServerFailures : public MaintenanceTest {
protected:
    void SetUp() override {
        MaintenanceTest::SetUp();
        if (HasFailure()) return;
        FSource = ItemsDatabase("vendas.fdb");
        FBackup = ServerPath("vendas.fbk");
        TStringList log;
        ASSERT_TRUE(GbakBackup("", "", "localhost", "", FSource, FBackup, "", false, log).Succeeded())
            << log.Text().toStdString();
        TxmlRegServidor gone = testbed::InstalledServer("Parado", "localhost", fbtest::kServerPassword);
        gone.Porta = QString::number(UnusedLoopbackPort());
        ASSERT_TRUE(testbed::Register(Root(), gone));
        RegisterServer("SemFerramentas", FolderWithoutTools());
    }

    // The digest's sum of the names' lengths: "item 1" to "item <kRows>".
    static int ItemsNameLengths() {
        int sum = 0;
        for (int i = 1; i <= kRows; ++i) sum += 5 + QString::number(i).size();
        return sum;
    }

    QString FSource;  // a database of kRows items
    QString FBackup;  // its backup
};

// Each row: the sentence first in the box and in the log, the server's or the tool's words below it
// in the box, the hint only where it applies, the interruption last, the record left as it was, and
// every file the run wrote that is not as it was before named in the message, a database it made in
// part gone.
TEST_F(ServerFailures, EachCauseIsToldOnEveryRoad) {
    TSmallDisk full(4);
    TSmallDisk readOnly(64, TSmallDisk::ReadOnly);
    TSmallDisk fullForDatabases(256);
    if (!full.Mounted() || !readOnly.Mounted() || !fullForDatabases.Mounted())
        GTEST_SKIP() << "mounting a small disk needs root";
    fbtest::OpenToTheServer(full.Path());
    fbtest::OpenToTheServer(fullForDatabases.Path());
    const ScopedClock clock(kWhen);
    int number = 0;
    for (const Op op : {Op::Backup, Op::Restore, Op::Statistics, Op::Validation}) {
        for (const Way way : Ways(op)) {
            for (const Cause cause : Causes(op, way)) {
                const std::string row = std::string(Name(op)) + ", " + Name(way) + ", " + Name(cause);
                SCOPED_TRACE(row);
                const QString alias = QString("Caso%1").arg(++number);
                const QString server = cause == Cause::ServerGone ? "Parado"
                                       : cause == Cause::NoTool   ? "SemFerramentas"
                                                                  : "Local";
                const QString password = cause == Cause::WrongLogin ? "errada" : fbtest::kServerPassword;
                // What the run reads and what it writes.
                QString database = FSource;
                QString backup = FBackup;
                if (op == Op::Backup) {
                    backup = ServerPath(alias + ".fbk");
                    if (cause == Cause::FullDisk || cause == Cause::FullDiskOverAnOlderFile)
                        backup = full.FilePath(alias + ".fbk");
                    if (cause == Cause::ReadOnlyFolder) backup = readOnly.FilePath(alias + ".fbk");
                    if (cause == Cause::Missing) database = ServerPath("nada.fdb");
                    if (cause == Cause::Unexplained) {  // a folder where the file would go
                        backup = ServerPath(alias + ".fbk");
                        QDir().mkpath(backup);
                    }
                } else if (op == Op::Restore) {
                    database = ServerPath(alias + ".fdb");
                    if (cause == Cause::FullDisk || cause == Cause::FullDiskOverAnOlderFile)
                        database = fullForDatabases.FilePath(alias + ".fdb");
                    if (cause == Cause::ReadOnlyFolder) database = readOnly.FilePath(alias + ".fdb");
                    if (cause == Cause::FileThere) database = FSource;
                    if (cause == Cause::Missing) backup = ServerPath("nada.fbk");
                } else if (cause == Cause::Missing) {
                    database = ServerPath("nada.fdb");
                }
                const QString written = op == Op::Backup ? backup : op == Op::Restore ? database : QString();
                if (cause == Cause::FullDiskOverAnOlderFile) WriteFile(written, QByteArray(1000, 'o'));
                const TFileMark before = written.isEmpty() ? TFileMark() : Mark(written);

                Register(alias, database, backup + "|", password, server);
                const QByteArray config = ConfigBytes();
                std::unique_ptr<TfServerOperation> form;
                if (op == Op::Backup) form = std::make_unique<TfBackupDAC>(FDm);
                if (op == Op::Restore) form = std::make_unique<TfRestoreDAC>(FDm);
                if (op == Op::Statistics) form = std::make_unique<TfStatistical>(FDm);
                if (op == Op::Validation) form = std::make_unique<TfValidation>(FDm);
                Show(*form);
                if (server != "Local") Choose(*form, "cbAliasServidor", server);
                ClickAlias(*form, alias);
                if (op == Op::Backup || op == Op::Restore) {
                    TakeRoad(*form, way == Way::Service              ? Road::Service
                                    : way == Way::ToolThroughService ? Road::GbakService
                                                                     : Road::Gbak);
                } else {
                    Check(*form, op == Op::Statistics ? "chkGstat" : "chkGfix", way == Way::Tool);
                    Find<QComboBox>(*form, "edProtocolo")->setCurrentText("TCP");
                }
                // A database of this machine is replaced only after a question naming it.
                const bool asked = op == Op::Restore && cause == Cause::FullDiskOverAnOlderFile;
                if (op == Op::Restore) {
                    Choose(*form, "PageControl", "tsRestore");
                    Check(*form, "chkSobreporBanco", asked);
                }
                if (asked) FPrompter.answers = {Prompter::Yes};
                Click(*form, "btnExecutar");

                ASSERT_EQ(FPrompter.messages.size(), asked ? 2u : 1u) << FPrompter.texts().join(" | ").toStdString();
                if (asked) {
                    EXPECT_TRUE(FPrompter.messages[0].text.startsWith("Sobrepor o banco " + written + "?"))
                        << FPrompter.messages[0].text.toStdString();
                }
                const Prompter::Message box = FPrompter.messages.back();
                FPrompter.messages.clear();
                EXPECT_EQ(box.kind, Prompter::Error);
                EXPECT_LE(box.text.count('\n'), 20) << box.text.toStdString();  // a box, not the log
                const QString sentence = Sentence(op, way, cause);
                EXPECT_TRUE(box.text.startsWith(sentence)) << box.text.toStdString();
                const QString words = ServerWords(cause);
                if (!words.isEmpty()) {
                    const qsizetype below = box.text.indexOf("\n\n");
                    ASSERT_GT(below, 0) << box.text.toStdString();
                    EXPECT_TRUE(box.text.mid(below).contains(
                        QRegularExpression(words, QRegularExpression::CaseInsensitiveOption)))
                        << box.text.toStdString();
                }
                const QStringList log = Log(*form);
                ASSERT_GE(log.size(), 2);
                EXPECT_EQ(log.last(), Interrupted(op));
                // Never taken for done.
                EXPECT_FALSE(log.join('\n').contains(
                    QRegularExpression("concluído \\(|concluídas? em|Nenhum problema relatado")))
                    << log.join('\n').toStdString();
                if (op == Op::Statistics) {
                    EXPECT_EQ(Find<QTableView>(*form, "grdTabelas")->model()->rowCount(), 0);
                }
                EXPECT_TRUE(log.contains(sentence) || cause == Cause::NoTool) << log.join('\n').toStdString();
                const QString hint = Hint(op, way, cause);
                EXPECT_EQ(log.contains("Problema no backup. Tente procotolo 'local'.") ||
                              log.contains("Problema no restore. Verifique a opção \"[ ] Sobrepor o banco\"."),
                          !hint.isEmpty())
                    << log.join('\n').toStdString();
                if (!hint.isEmpty()) {
                    EXPECT_EQ(log[log.size() - 2], hint);
                }
                EXPECT_EQ(ConfigBytes(), config);

                // No file the run wrote in part stays unmentioned; a database it made in part is gone;
                // a database that was there keeps its rows.
                if (cause == Cause::FileThere) {
                    EXPECT_FALSE(box.text.contains("incompleto")) << box.text.toStdString();
                    EXPECT_EQ(ItemsDigest(FSource),
                              QString("%1|%2").arg(kRows).arg(kRows * (kRows + 1) / 2 + ItemsNameLengths()));
                } else if (!written.isEmpty()) {
                    const TFileMark after = Mark(written);
                    if (after.exists != before.exists || after.bytes != before.bytes) {
                        EXPECT_TRUE(box.text.contains(written)) << box.text.toStdString();
                    }
                    // An older file was never touched: the run wrote beside it, and says it stays.
                    if (cause == Cause::FullDiskOverAnOlderFile) {
                        EXPECT_TRUE(after.exists && after.bytes == before.bytes);
                        EXPECT_TRUE(box.text.contains("O arquivo " + written + " ficou como estava."))
                            << box.text.toStdString();
                        EXPECT_EQ(QDir(QFileInfo(written).path()).entryList({"*.tmp-*"}), QStringList());
                    }
                    if (op == Op::Restore && cause == Cause::FullDisk) {
                        EXPECT_FALSE(after.exists);
                        EXPECT_TRUE(box.text.contains("O arquivo incompleto " + written + " foi excluído."))
                            << box.text.toStdString();
                    }
                    if (cause == Cause::Unexplained)
                        QDir(backup).removeRecursively();
                    else
                        QFile::remove(written);
                }
            }
        }
    }
}
