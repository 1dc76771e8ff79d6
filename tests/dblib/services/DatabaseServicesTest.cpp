// Backup, restore, statistics and validation through the loopback server's services manager.
#include <gtest/gtest.h>

#include <QFileInfo>
#include <QRegularExpression>

#include "ClientErrorTexts.h"
#include "FbFixture.h"
#include "PxoBackupRestoreService.h"
#include "PxoDatabaseInfo.h"
#include "PxoStatisticalService.h"
#include "PxoValidationService.h"
#include "TestBed.h"

namespace {

// Number of rows the fixture inserts. IDs run from 0 to kRows - 1, so the backup test expects
// count(*) to be 500 and max(ID) to be 499.
constexpr int kRows = 500;

}  // namespace

// A database of kRows rows that the server holds, in a folder the server may write to.
class DatabaseServices : public FbServerDatabaseTest {
protected:
    // The create is committed before the execute block runs so that T exists when the block
    // inserts into it. Both steps use one server attachment, which is closed at the end so that no
    // attachment made by the fixture stays open while the tests run.
    void SetUp() override {
        FbServerDatabaseTest::SetUp();
        fbtest::Attachment a = fbtest::ServerAttach(FDatabasePath);
        fbtest::ExecSQL(*a.tr, "create table T (ID integer primary key, NAME varchar(30))");
        a.tr->Commit();
        // The loop inserts IDs 0, 1, … kRows - 1, with names 'linha 0', 'linha 1' and so on. The
        // value of kRows is put into the block's text through %1.
        fbtest::ExecSQL(*a.tr, QString("execute block as declare i integer = 0; begin while (i < %1) do begin "
                                       "insert into T values (:i, 'linha ' || :i); i = i + 1; end end")
                                   .arg(kRows));
        a.tr->Commit();
        a.db->Close();
    }

    // Every service here logs in as SYSDBA over TCP with the prompt off, so no login dialog is
    // asked for.
    static void Prepare(TPxoCustomService& service) {
        service.LoginPrompt = false;
        service.SetLibraryName(fbtest::kClientLibrary);
        service.SetProtocol(TProtocol::TCP);
        service.SetServerName(testbed::ServerHost());
        service.SetParams({"user_name=SYSDBA", "password=" + fbtest::kServerPassword});
    }

    // Starts the service and reads its output line by line to the end.
    static QStringList Run(TPxoControlAndQueryService& service) {
        service.Attach();
        service.ServiceStart();
        QStringList lines;
        while (!service.Eof()) {
            const QString line = service.GetNextLine();
            // A line read in the same call that makes Eof true is dropped. So the empty line that
            // ends the output never reaches the result, and a service that reports nothing gives
            // an empty list.
            if (!service.Eof()) lines << line;
        }
        return lines;
    }
};

TEST_F(DatabaseServices, BackupRestoresToANewDatabaseWithTheSameRows) {
    const QString backupPath = PathOf("fixture.fbk");
    TPxoBackupService backup;
    Prepare(backup);
    backup.DatabaseName = FDatabasePath;
    backup.SetBackupFile({backupPath});
    // Verbose output is what lets the test expect more than ten lines and exactly one line naming
    // table T.
    backup.Verbose = true;
    const QStringList backupLines = Run(backup);
    // Once Run has read to Eof, the server reports the backup as no longer running.
    EXPECT_FALSE(backup.IsServiceRunning());
    backup.Detach();
    EXPECT_GT(backupLines.size(), 10);
    EXPECT_TRUE(backupLines.filter("writing data for table T").size() == 1) << backupLines.join('\n').toStdString();
    EXPECT_GT(QFileInfo(backupPath).size(), 0);

    const QString restoredPath = PathOf("restored.fdb");
    TPxoRestoreService restore;
    Prepare(restore);
    restore.SetBackupFile({backupPath});
    restore.SetDatabaseName({restoredPath});
    // This page size is read back below from the restored database through TPxoDatabaseInfo.
    restore.PageSize = 16384;
    const QStringList restoreLines = Run(restore);
    restore.Detach();
    // Without Verbose the restore is expected to print nothing; if it does print, the joined lines
    // appear in the failure message.
    EXPECT_TRUE(restoreLines.isEmpty()) << restoreLines.join('\n').toStdString();

    fbtest::Attachment restored = fbtest::ServerAttach(restoredPath);
    EXPECT_EQ(fbtest::QueryInteger(*restored.tr, "select count(*) from T"), kRows);
    EXPECT_EQ(fbtest::QueryInteger(*restored.tr, "select max(ID) from T"), kRows - 1);
    restored.tr->Commit();
    TPxoDatabaseInfo info;
    info.SetDatabase(restored.db.get());
    EXPECT_EQ(info.PageSize(), 16384);
    restored.db->Close();

    // Restoring over an existing file without Replace: the server's refusal comes with the output,
    // and the service is left detached.
    TPxoRestoreService again;
    Prepare(again);
    again.SetBackupFile({backupPath});
    again.SetDatabaseName({restoredPath});
    // Same backup and same target file as the restore above, with no replace option. The server's
    // refusal is raised as EPxoFirebirdError from inside Run, while the output is being read.
    EXPECT_THROW(Run(again), EPxoFirebirdError);
    EXPECT_FALSE(again.Active());
}

TEST_F(DatabaseServices, StatisticsAndValidationOutput) {
    TPxoStatisticalService statistics;
    Prepare(statistics);
    statistics.DatabaseName = FDatabasePath;
    // Header pages only: the output should hold the header heading once and the database path
    // once.
    statistics.Options = {TStatOption::HeaderPages};
    const QStringList header = Run(statistics);
    statistics.Detach();
    EXPECT_EQ(header.filter("Database header page information:").size(), 1) << header.join('\n').toStdString();
    EXPECT_EQ(header.filter(FDatabasePath).size(), 1);

    // The same object is reused after Detach; Run attaches it again with the new options.
    statistics.Options = {TStatOption::DataPages, TStatOption::IndexPages};
    const QStringList pages = Run(statistics);
    statistics.Detach();
    // Matches lines that begin with the table name T followed by " (".
    EXPECT_GE(pages.filter(QRegularExpression("^T \\(")).size(), 1) << pages.join('\n').toStdString();
    EXPECT_GE(pages.filter("Index RDB$PRIMARY").size(), 1);

    // A full validation, then a sweep, each on a fresh service. Both must print no lines and leave
    // Eof set.
    for (const TValidateOptions& options :
         {TValidateOptions{TValidateOption::ValidateDB, TValidateOption::ValidateFull},
          TValidateOptions{TValidateOption::SweepDB}}) {
        TPxoValidationService validation;
        Prepare(validation);
        validation.DatabaseName = FDatabasePath;
        validation.Options = options;
        EXPECT_EQ(Run(validation), QStringList());
        EXPECT_TRUE(validation.Eof());
        validation.Detach();
    }

    // Nothing in limbo here: a listing ends at once.
    TPxoValidationService limbo;
    Prepare(limbo);
    limbo.DatabaseName = FDatabasePath;
    limbo.Options = {TValidateOption::LimboTransactions};
    limbo.Attach();
    limbo.ServiceStart();
    limbo.FetchLimboTransactionInfo();
    // With no transaction in limbo, the test expects the count to read -1 after the fetch.
    EXPECT_EQ(limbo.LimboTransactionInfoCount(), -1);
}

TEST_F(DatabaseServices, RefusedLoginLeavesTheServiceDetached) {
    TPxoStatisticalService statistics;
    Prepare(statistics);
    // Only the password from Prepare is replaced; the user stays SYSDBA, so the refusal comes from
    // the wrong password alone.
    statistics.Params().SetValues("password", "wrong");
    EXPECT_THROW(statistics.Attach(), EPxoFirebirdError);
    EXPECT_FALSE(statistics.Active());
}

// A service whose login prompt is on asks the program's login dialog, as a connection does: what
// the user types there attaches it; Cancel leaves it detached.
TEST(ServiceLogin, ThePromptAttachesWithWhatTheDialogGives) {
    TPxoStatisticalService service;
    service.SetLibraryName(fbtest::kClientLibrary);
    service.SetProtocol(TProtocol::TCP);
    service.SetServerName(testbed::ServerHost());
    service.SetParams({"user_name=NOBODY"});
    // No Prepare here, so LoginPrompt keeps the service's default, which this assertion requires
    // to be on.
    ASSERT_TRUE(service.LoginPrompt);

    QList<TLoginTarget> asked;
    bool accept = true;
    // For this scope the hook stands in for the login dialog. It records each target it is shown,
    // fills in SYSDBA credentials and returns accept.
    const TScopedHook<TLoginDialog> dialog(LoginDialogHook(),
                                           [&](const TLoginTarget& target, QString& user, QString& password) {
                                               asked << target;
                                               user = "SYSDBA";
                                               password = fbtest::kServerPassword;
                                               return accept;
                                           });
    service.Attach();
    EXPECT_TRUE(service.Active());
    ASSERT_EQ(asked.size(), 1);
    EXPECT_EQ(asked[0].Caption, "Firebird Server Login");
    EXPECT_EQ(asked[0].NameLabel, "Server Name: ");
    EXPECT_EQ(asked[0].Name, testbed::ServerHost());
    // The user name typed in the dialog replaces NOBODY in Params.
    EXPECT_EQ(service.Params().Values("user_name"), "SYSDBA");
    service.Detach();

    accept = false;
    // Declining gives client error 10. The dialog was still asked, so asked grows to two, and the
    // service stays detached.
    EXPECT_CLIENT_ERROR(10, service.Attach());
    EXPECT_EQ(asked.size(), 2);
    EXPECT_FALSE(service.Active());
}
