// tests/main/maintenance/ServerRefusalsTest.cpp — the server's refusals of an operation, each said
// in Portuguese on every road with the server's or the tool's words below it and no hint pointing
// elsewhere: a file that is no database, a file that is no backup, a database another attachment
// holds, a database shut down.
#include <QComboBox>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <optional>

#include "Clock.h"
#include "FailureCauses.h"
#include "MaintenanceFixture.h"
#include "uBackupDAC.h"
#include "uRestoreDAC.h"
#include "uStatistical.h"
#include "uValidation.h"
#include "ztFirebird.h"

namespace {

// Picks the dialog a row runs, so each refusal is checked through the dialog that really performs
// it.
enum class RefusedOp { Backup, Restore, Statistics, Validation };
// Nothing leaves the database alone; InUse keeps a second attachment open through the run;
// ShutDown has gfix put it in full shutdown before the run and back online after it.
enum class Holder { Nothing, InUse, ShutDown };

// One refusal, run once on the service road and once on the tool road, so its cause and words must
// hold on both.
struct TRefusal {
    const char* what;
    RefusedOp op;
    Holder held;    // what holds the database acted on
    bool textFile;  // the file read is a text file, not a database or a backup
    TFailureCause cause;
    const char* words;  // of the server's or the tool's text, below the sentence
};

// Eight rows over two roads give sixteen runs, aliases Recusa1 to Recusa16; words is a regular
// expression whose alternatives, joined by '|', let either road's text match, as the statistics
// row accepts "not a valid database" or "Wrong ODS version".
const TRefusal kRefusals[] = {
    {"a backup of a file that is no database", RefusedOp::Backup, Holder::Nothing, true, TFailureCause::NotADatabase,
     "not a valid database"},
    {"statistics of a file that is no database", RefusedOp::Statistics, Holder::Nothing, true,
     TFailureCause::NotADatabase, "not a valid database|Wrong ODS version"},
    {"a validation of a file that is no database", RefusedOp::Validation, Holder::Nothing, true,
     TFailureCause::NotADatabase, "not a valid database"},
    {"a restore of a file that is no backup", RefusedOp::Restore, Holder::Nothing, true, TFailureCause::NotABackup,
     "expected backup description record"},
    // The service road's restore finds the database held before it asks the server anything.
    {"a restore over a database in use", RefusedOp::Restore, Holder::InUse, false, TFailureCause::DatabaseInUse,
     "might be in use|aberto por outra conexão"},
    {"a validation of a database in use", RefusedOp::Validation, Holder::InUse, false, TFailureCause::DatabaseInUse,
     "cannot validate databases"},
    {"a backup of a database shut down", RefusedOp::Backup, Holder::ShutDown, false, TFailureCause::DatabaseShutdown,
     "shutdown"},
    {"a validation of a database shut down", RefusedOp::Validation, Holder::ShutDown, false,
     TFailureCause::DatabaseShutdown, "shutdown"},
};

// gfix on the loopback server, as the administrator runs it.
void RunGfix(const QStringList& arguments) {
    // The login comes from ISC_USER and ISC_PASSWORD in the environment rather than switches;
    // merged channels put everything gfix printed into the failure message.
    QProcess gfix;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("ISC_USER", "SYSDBA");
    environment.insert("ISC_PASSWORD", fbtest::kServerPassword);
    gfix.setProcessEnvironment(environment);
    gfix.setProcessChannelMode(QProcess::MergedChannels);
    gfix.start("gfix", arguments);
    // An ASSERT in this void helper returns from the helper only, so the caller goes on after a
    // gfix that timed out after 60 seconds or failed.
    ASSERT_TRUE(gfix.waitForFinished(60000));
    ASSERT_EQ(gfix.exitCode(), 0) << gfix.readAll().toStdString();
}

}  // namespace

// The fixture adds nothing; each run's state lives in the test's loop.
class ServerRefusals : public MaintenanceTest {};

TEST_F(ServerRefusals, EachIsToldInPortugueseOnEveryRoad) {
    const ScopedClock clock(kWhen);
    // A text file of 4000 lines of 43 bytes, 172 000 bytes in all, read where a database or a
    // backup is expected.
    const QString text = ServerPath("texto.txt");
    {
        QFile file(text);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        for (int i = 0; i < 4000; ++i) file.write("uma linha de texto, nada de banco de dados\n");
    }
    // Read and write for owner, group and others, so the server can open the file whatever account
    // it opens it under.
    QFile::setPermissions(text, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadOther |
                                    QFileDevice::WriteOther | QFileDevice::ReadGroup | QFileDevice::WriteGroup);
    // One good database and one good gbak backup of it, made before the loop and shared by every
    // row that does not read the text file.
    const QString database = ItemsDatabase("itens.fdb");
    const QString backup = ServerPath("itens.fbk");
    {
        TStringList log;
        ASSERT_TRUE(GbakBackup("", "", "localhost", "", database, backup, "", false, log).Succeeded())
            << log.Text().toStdString();
    }
    int number = 0;
    for (const TRefusal& refusal : kRefusals) {
        for (const bool toolRoad : {false, true}) {
            const std::string row = std::string(refusal.what) + (toolRoad ? ", tool" : ", service");
            SCOPED_TRACE(row);
            const QString alias = QString("Recusa%1").arg(++number);
            // What the run reads: for a restore the text file or the backup, otherwise the text
            // file or the database; "a restore of a file that is no backup" reads texto.txt and
            // writes RecusaN.fdb.
            const QString read = refusal.op == RefusedOp::Restore ? (refusal.textFile ? text : backup)
                                                                  : (refusal.textFile ? text : database);
            // What the run writes: a restore over the held database writes onto that database
            // itself; every other row gets its own RecusaN.fbk.
            const QString target = refusal.op == RefusedOp::Restore
                                       ? (refusal.textFile ? ServerPath(alias + ".fdb") : database)
                                       : ServerPath(alias + ".fbk");
            // A restore registers its target as the database and what it reads as the backup;
            // every other operation the other way round.
            Register(alias, refusal.op == RefusedOp::Restore ? target : read,
                     (refusal.op == RefusedOp::Restore ? read : target) + "|");
            // Empty unless the row holds the database; the attachment stays open through the click
            // and is reset right after it.
            std::optional<fbtest::Attachment> holder;
            if (refusal.held == Holder::InUse) holder = fbtest::ServerAttach(database);
            if (refusal.held == Holder::ShutDown) RunGfix({"-shut", "full", "-force", "0", "localhost:" + database});
            std::unique_ptr<TfServerOperation> form;
            if (refusal.op == RefusedOp::Backup) form = std::make_unique<TfBackupDAC>(FDm);
            if (refusal.op == RefusedOp::Restore) form = std::make_unique<TfRestoreDAC>(FDm);
            if (refusal.op == RefusedOp::Statistics) form = std::make_unique<TfStatistical>(FDm);
            if (refusal.op == RefusedOp::Validation) form = std::make_unique<TfValidation>(FDm);
            Show(*form);
            ClickAlias(*form, alias);
            if (refusal.op == RefusedOp::Backup || refusal.op == RefusedOp::Restore) {
                TakeRoad(*form, toolRoad ? Road::Gbak : Road::Service);
            } else {
                Check(*form, refusal.op == RefusedOp::Statistics ? "chkGstat" : "chkGfix", toolRoad);
                Find<QComboBox>(*form, "edProtocolo")->setCurrentText("TCP");
            }
            // The replace box is checked only when restoring over the existing database; the
            // text-file restore writes a new file.
            if (refusal.op == RefusedOp::Restore) {
                Choose(*form, "PageControl", "tsRestore");
                Check(*form, "chkSobreporBanco", !refusal.textFile);
            }
            Click(*form, "btnExecutar");
            // Both holds end before any check, so the next row and the final count find the
            // database free and online.
            holder.reset();
            if (refusal.held == Holder::ShutDown) RunGfix({"-online", "localhost:" + database});

            ASSERT_FALSE(FPrompter.messages.empty());
            // Only the last message is taken as the box; clearing keeps one row's messages out of
            // the next.
            const QString box = FPrompter.messages.back().text;
            FPrompter.messages.clear();
            EXPECT_TRUE(box.startsWith(FailureCauses::Sentence(refusal.cause))) << box.toStdString();
            // The box is the sentence, a blank line, then the server's or the tool's text; the
            // words are searched only after that blank line.
            const qsizetype below = box.indexOf("\n\n");
            ASSERT_GT(below, 0) << box.toStdString();
            EXPECT_TRUE(
                box.mid(below).contains(QRegularExpression(refusal.words, QRegularExpression::CaseInsensitiveOption)))
                << box.toStdString();
            const QStringList log = Log(*form);
            // A refusal is the server's answer, so no hint may send the user to the other
            // protocol, and the box must not carry that console prompt.
            EXPECT_FALSE(log.join('\n').contains("Tente procotolo")) << log.join('\n').toStdString();
            EXPECT_FALSE(box.contains("Press return")) << box.toStdString();
        }
    }
    // The database acted on is whole after all of it.
    EXPECT_EQ(ItemsDigest(database).section('|', 0, 0), QString::number(kRows));
}
