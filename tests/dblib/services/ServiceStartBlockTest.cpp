// Start blocks of the database and user services byte for byte, and the parsing of the user and
// limbo-transaction lists, against the recording client.
#include <gtest/gtest.h>

#include <functional>

#include "ClientErrorTexts.h"
#include "FakeServiceClient.h"
#include "FormatSettings.h"
#include "PxoBackupRestoreService.h"
#include "PxoSecurityService.h"
#include "PxoStatisticalService.h"
#include "PxoValidationService.h"

namespace {

// The start block a service sends for its settings, or "" when it sends none.
template <typename S>
QByteArray StartBlock(const std::function<void(S&)>& settings) {
    // Declared before the service, so it is destroyed after it and still exists while the service
    // is torn down.
    FakeServiceClient fake;
    S service;
    // Prepare comes before the settings and Attach; the settings are applied while still detached,
    // and only then is the service attached and started.
    FakeServiceClient::Prepare(service);
    settings(service);
    service.Attach();
    service.ServiceStart();
    // Only blocks recorded under "start" are compared, so the attach parameters never take part in
    // these checks.
    const QList<QByteArray> blocks = fake.Blocks("start");
    return blocks.isEmpty() ? QByteArray() : blocks.first();
}

// One expectation: `what` names the case in a failure message, `settings` is applied before
// Attach, and `block` is the expected bytes in the notation Bytes reads.
template <typename S>
struct BlockCase {
    const char* what;
    std::function<void(S&)> settings;
    QString block;
};

template <typename S>
void ExpectBlocks(std::initializer_list<BlockCase<S>> cases) {
    // Each case goes through StartBlock, which builds its own fake and service, so no setting or
    // recorded block carries over from one case to the next.
    for (const BlockCase<S>& c : cases) EXPECT_EQ(StartBlock<S>(c.settings), Bytes(c.block)) << c.what;
}

// One part of a listing: the item, the 2-byte length of the data, the data and the end byte.
QByteArray Part(char item, const QByteArray& data) {
    // The length goes low byte first. For example, 300 bytes of data give 0x2C from `size & 0xFF`
    // and 0x01 from `size >> 8`, so the header is "2c 01", and the end byte 01 follows the data.
    return item +
           Bytes(QString("%1 %2").arg(data.size() & 0xFF, 2, 16, QChar('0')).arg(data.size() >> 8, 2, 16, QChar('0'))) +
           data + Bytes("01");
}

// A user list as Firebird 3 sends it: QTEST_U (first name Ana) and QTEST_W.
const QString kTwoUsers =
    "07 L'QTEST_U' 0A L'Ana' 0B L'' 0C L'' 05 00000000 06 00000000 "
    "07 L'QTEST_W' 0A L'' 0B L'' 0C L'' 05 07000000 06 09000000";

// Multi-database transactions in limbo as Firebird 3 lists them: the transaction, then for each
// of its databases the host, its number there, its state and the path; then the advice.
const QString kFirstLimbo =
    "14 05000000 1A L'vm' 12 05000000 15 16 1C L'/tmp/c.fdb' 1A L'vm' 12 05000000 15 16 1C L'/tmp/d.fdb' 1D 21";
// Paired with kFirstLimbo; its id 0B000000 is read back as 11 in ReadByTheirItems, and the two
// strings are joined into one listing in FixedByTheGlobalAction.
const QString kSecondLimbo =
    "14 0B000000 1A L'vm' 12 0B000000 15 17 1C L'/tmp/c.fdb' 1A L'vm' 12 08000000 15 16 1C L'/tmp/d.fdb' 1D 1F";

}  // namespace

// Each backup case is checked against the exact start block, file list included.
TEST(DatabaseServiceStart, Backup) {
    using S = TPxoBackupService;
    ExpectBlocks<S>({
        {"file list with a length, a blank line and a name alone",
         [](S& s) {
             s.DatabaseName = "/tmp/a.fdb";
             // The text after '=' is sent as a 4-byte length, low byte first: 1000000000 is
             // 0x3B9ACA00, so it appears as 00CA9A3B. The blank line adds nothing, and "b.fbk"
             // with no '=' gets a file item with no length after it.
             s.SetBackupFile({"a.fbk=1000000000", "  ", "b.fbk"});
         },
         "01 6A L'/tmp/a.fdb' 6C 00000000 05 L'a.fbk' 07 00CA9A3B 05 L'b.fbk'"},
        {"no backup file still starts", [](S& s) { s.DatabaseName = "/tmp/a.fdb"; }, "01 6A L'/tmp/a.fdb' 6C 00000000"},
        {"options, verbose and blocking factor",
         [](S& s) {
             s.DatabaseName = "db";
             s.Options = {TBackupOption::MetadataOnly, TBackupOption::NoGarbageCollection,
                          TBackupOption::ConvertExtTables};
             s.Verbose = true;
             // The blocking factor 6 shows up as 06000000 after the options value 4C000000.
             s.BlockingFactor = 6;
             s.SetBackupFile({"x.fbk"});
         },
         "01 6A L'db' 6C 4C000000 6B 06 06000000 05 L'x.fbk'"},
    });
}

TEST(DatabaseServiceStart, Restore) {
    using S = TPxoRestoreService;
    // The first case leaves Options at its default and gets 00200000 as the options value. The
    // second sets options explicitly and gets 00000000, so the default set is not the empty one.
    ExpectBlocks<S>({
        {"options untouched create a new database", [](S&) {}, "02 6C 00200000"},
        {"fixes without a character set send neither item",
         [](S& s) {
             // Both fixes are set but FixCharset is empty, and the expected block carries nothing
             // beyond the options value.
             s.Options = {TRestoreOption::FixFssData, TRestoreOption::FixFssMetadata};
         },
         "02 6C 00000000"},
        {"everything",
         [](S& s) {
             s.Options = {TRestoreOption::Replace, TRestoreOption::DeactivateIndexes, TRestoreOption::FixFssData,
                          TRestoreOption::FixFssMetadata};
             s.Verbose = true;
             // With both fixes set, the charset text is sent twice in the expected block, once
             // after 0E and once after 0D.
             s.FixCharset = "WIN1252";
             // 8192 is 0x2000, sent as 00200000; PageBuffers 500 is 0x1F4, sent as F4010000.
             s.PageSize = 8192;
             s.PageBuffers = 500;
             // "b.fbk=2048" adds the length 0x800 as 00080000 after that file's item.
             s.SetBackupFile({"a.fbk", "b.fbk=2048"});
             // Database names follow the same '=' rule as backup files: 1000 goes out as E8030000,
             // and the empty line is skipped.
             s.SetDatabaseName({"/db/x.fdb=1000", "", "/db/x2.fdb"});
         },
         "02 6C 00110000 6B 0E L'WIN1252' 0D L'WIN1252' 0A 00200000 09 F4010000 05 L'a.fbk' 05 L'b.fbk' 07 "
         "00080000 6A L'/db/x.fdb' 0B E8030000 6A L'/db/x2.fdb'"},
        {"only the data fix",
         [](S& s) {
             s.Options = {TRestoreOption::FixFssData};
             // With only the data fix, the charset is sent once, after 0D, and the 0E item seen in
             // "everything" is absent.
             s.FixCharset = "UTF8";
         },
         "02 6C 00000000 0D L'UTF8'"},
    });
}

TEST(DatabaseServiceStart, ValidationAndStatistics) {
    using V = TPxoValidationService;
    // Depending on the set, validation options go out as one options item or two; with no options,
    // the options item is left out entirely.
    ExpectBlocks<V>({
        {"validate full",
         [](V& s) {
             s.DatabaseName = "db";
             s.Options = {TValidateOption::ValidateDB, TValidateOption::ValidateFull};
         },
         "03 6A L'db' 6C 01000000 6C 81000000"},
        {"sweep alone",
         [](V& s) {
             s.DatabaseName = "db";
             s.Options = {TValidateOption::SweepDB};
         },
         "03 6A L'db' 6C 02000000"},
        {"mend keeps full from validating",
         [](V& s) {
             s.DatabaseName = "db";
             // MendDB, ValidateFull and IgnoreChecksum together come out as a single options
             // value, A4000000, rather than the two items of "validate full".
             s.Options = {TValidateOption::MendDB, TValidateOption::ValidateFull, TValidateOption::IgnoreChecksum};
         },
         "03 6A L'db' 6C A4000000"},
        {"the second options item",
         [](V& s) {
             s.DatabaseName = "db";
             s.Options = {TValidateOption::LimboTransactions, TValidateOption::CheckDB, TValidateOption::KillShadows};
         },
         "03 6A L'db' 6C 58000000"},
        {"no options", [](V& s) { s.DatabaseName = "db"; }, "03 6A L'db'"},
    });
    using T = TPxoStatisticalService;
    // Unlike validation, an empty statistics option set still sends the options item, with value
    // 00000000.
    ExpectBlocks<T>({
        {"empty option set", [](T& s) { s.DatabaseName = "/x.fdb"; }, "0B 6A L'/x.fdb' 6C 00000000"},
        {"header and index pages",
         [](T& s) {
             s.DatabaseName = "/x.fdb";
             s.Options = {TStatOption::HeaderPages, TStatOption::IndexPages};
         },
         "0B 6A L'/x.fdb' 6C 0C000000"},
    });
}

// Settings the client refuses must raise the error before anything reaches isc_service_start.
TEST(DatabaseServiceStart, BadSettingsSendNothing) {
    FakeServiceClient fake;
    TPxoStatisticalService statistics;
    TPxoBackupService backup;
    TPxoValidationService validation;
    // Each service is reached through TPxoCustomService, and all of them are attached with no
    // DatabaseName set.
    for (TPxoCustomService* s : std::initializer_list<TPxoCustomService*>{&statistics, &backup, &validation}) {
        FakeServiceClient::Prepare(*s);
        s->Attach();
    }
    // With no database name, every start, and the limbo fix too, fails with the same client error
    // code.
    EXPECT_CLIENT_ERROR(94, statistics.ServiceStart());
    EXPECT_CLIENT_ERROR(94, backup.ServiceStart());
    EXPECT_CLIENT_ERROR(94, validation.ServiceStart());
    EXPECT_CLIENT_ERROR(94, validation.FixLimboTransactionErrors());

    backup.DatabaseName = "db";
    // One length is not a number and the other is too large; both must throw EConvertError from
    // ServiceStart.
    for (const char* line : {"x.fbk=abc", "x.fbk=3000000000"}) {  // beyond the 32-bit item
        backup.SetBackupFile({line});
        EXPECT_THROW(backup.ServiceStart(), EConvertError) << line;
    }
    // A build that failed half-way leaves nothing behind for the next start.
    backup.SetBackupFile({"ok.fbk"});
    backup.ServiceStart();
    // A single recorded start shows that none of the refused or thrown starts reached the client,
    // and that nothing from the failed file lines stayed in the block.
    EXPECT_EQ(fake.Blocks("start"), QList<QByteArray>{Bytes("01 6A L'db' 6C 00000000 05 L'ok.fbk'")});
}

TEST(UserServiceStart, BlocksByAction) {
    using S = TPxoSecurityService;
    // Runs one action on a fresh fake and service. value(0) yields an empty array when the action
    // sent no start, so the comparison still runs instead of reading out of range.
    const auto start = [](const std::function<void(S&)>& settings, void (S::*action)()) {
        FakeServiceClient fake;
        S service;
        FakeServiceClient::Prepare(service);
        settings(service);
        service.Attach();
        (service.*action)();
        return fake.Blocks("start").value(0);
    };
    // AddUser's expected block carries two zero-valued 4-byte items that were never set, while
    // ModifyUser in the next cases sends only the fields that were set.
    EXPECT_EQ(start(
                  [](S& s) {
                      s.UserName = "QTEST_U";
                      s.SetPassword("pw");
                      s.SetFirstName("Ana");
                      s.SetLastName("Lima");
                  },
                  &S::AddUser),
              Bytes("04 07 L'QTEST_U' 05 00000000 06 00000000 08 L'pw' 0A L'Ana' 0C L'Lima'"));
    EXPECT_EQ(start(
                  [](S& s) {
                      s.UserName = "N";
                      s.SetPassword("pwd");
                  },
                  &S::ModifyUser),
              Bytes("06 07 L'N' 08 L'pwd'"));
    // SetLastName("") adds nothing to the block: the expected bytes have no 0C item. The role item
    // 3C comes before the user name even though the role was set after it.
    EXPECT_EQ(start(
                  [](S& s) {
                      s.UserName = "N";
                      s.SQlRole = "R";
                      s.SetLastName("");
                      s.SetGroupID(7);
                      s.SetMiddleName("M");
                  },
                  &S::ModifyUser),
              Bytes("06 3C L'R' 07 L'N' 06 07000000 0B L'M'"));
    // The password set here does not appear: deleting sends only the action and the user name.
    EXPECT_EQ(start(
                  [](S& s) {
                      s.UserName = "N";
                      s.SetPassword("gone");
                  },
                  &S::DeleteUser),
              Bytes("05 07 L'N'"));
}

TEST(UserServiceStart, UserFieldsAreForgottenAfterEachAction) {
    FakeServiceClient fake;
    TPxoSecurityService service;
    FakeServiceClient::Prepare(service);
    service.Attach();

    service.UserName = "A B";
    service.SetPassword("pw");
    // A user name with a space is refused, and so is an empty one, each with the same client error
    // and before any start.
    EXPECT_CLIENT_ERROR(94, service.AddUser());
    service.UserName = "";
    EXPECT_CLIENT_ERROR(94, service.ModifyUser());
    EXPECT_CLIENT_ERROR(94, service.DeleteUser());
    EXPECT_EQ(fake.Count("start"), 0);

    // For each action, the user fields are set again, the action runs, and then every field except
    // UserName must be back to empty or zero, with no pending modify parameters.
    for (void (TPxoSecurityService::*action)() :
         {&TPxoSecurityService::AddUser, &TPxoSecurityService::ModifyUser, &TPxoSecurityService::DeleteUser}) {
        service.UserName = "ANA";
        service.SetFirstName("F");
        service.SetMiddleName("M");
        service.SetLastName("L");
        service.SetPassword("P");
        service.SetUserID(3);
        (service.*action)();
        EXPECT_EQ(service.FirstName(), "");
        EXPECT_EQ(service.MiddleName(), "");
        EXPECT_EQ(service.LastName(), "");
        EXPECT_EQ(service.Password(), "");
        EXPECT_EQ(service.UserID(), 0);
        EXPECT_TRUE(service.ModifyParams().Empty());
        EXPECT_EQ(service.UserName, "ANA");
    }

    service.SetPassword("secret");
    // Just choosing the delete action already clears the password, before any start.
    service.SetSecurityAction(TSecurityAction::ActionDeleteUser);
    EXPECT_EQ(service.Password(), "");

    // Listing users is not a start of its own.
    service.SetSecurityAction(TSecurityAction::ActionDisplayUser);
    // With the display action chosen, a plain ServiceStart is refused; listing goes through
    // DisplayUsers or DisplayUser.
    EXPECT_CLIENT_ERROR(94, service.ServiceStart());
}

TEST(UserServiceList, ReadsEveryRecordOfTheList) {
    FakeServiceClient fake;
    TPxoSecurityService service;
    FakeServiceClient::Prepare(service);
    service.Attach();
    // Before any listing the count is -1, not 0.
    EXPECT_EQ(service.UserInfoCount(), -1);

    fake.Reply(Part('D', Bytes(kTwoUsers)));
    service.DisplayUsers();
    ASSERT_EQ(service.UserInfoCount(), 2);
    EXPECT_EQ(service.UserInfo(0)->UserName, "QTEST_U");
    EXPECT_EQ(service.UserInfo(0)->FirstName, "Ana");
    EXPECT_EQ(service.UserInfo(1)->UserName, "QTEST_W");
    EXPECT_EQ(service.UserInfo(1)->UserID, 7);
    EXPECT_EQ(service.UserInfo(1)->GroupID, 9);
    // Indexes past either end give nullptr rather than failing.
    EXPECT_EQ(service.UserInfo(2), nullptr);
    EXPECT_EQ(service.UserInfo(-1), nullptr);

    // The list may come in several parts, cut anywhere: they are joined before reading.
    const QByteArray whole = Bytes(kTwoUsers);
    // The cut at byte 10 falls inside the first record, so the reader must join both parts before
    // it parses anything.
    fake.Reply(Part('D', whole.left(10)));
    fake.Reply(Part('D', whole.mid(10)));
    service.DisplayUser("QTEST_U");
    EXPECT_EQ(service.UserInfoCount(), 2);

    // These are the bytes Part('D', {}) would build, with 'D' as 0x44: a listing with no data. It
    // leaves the count at -1, the same as before any listing.
    fake.Reply(Bytes("44 00 00 01"));
    service.DisplayUser("NOBODY");
    EXPECT_EQ(service.UserInfoCount(), -1);
    EXPECT_EQ(service.UserInfo(0), nullptr);

    const QList<QByteArray> starts = fake.Blocks("start");
    // Listing all users starts with the action byte alone, while DisplayUser adds the name item.
    EXPECT_EQ(starts, (QList<QByteArray>{Bytes("07"), Bytes("07 07 L'QTEST_U'"), Bytes("07 07 L'NOBODY'")}));
    // The query asks for the same item byte, 'D' (0x44), that the listing parts carry.
    EXPECT_EQ(fake.Blocks("query").first(), Bytes("44"));
}

TEST(UserServiceList, RefusesRecordsOutOfOrder) {
    const QByteArray replies[] = {
        Part('D', Bytes("07 L'X' 0A L'' 0C L'' 05 00000000 06 00000000")),  // no middle-name item
        Part('D', Bytes("07 L'X' 0A L'' 0B L'' 0C L'' 05 0000")),           // a record cut short
        Bytes("42 00 00 01"),                                               // not the user list
    };
    // Each reply gets a fresh fake and service, so one refusal cannot affect the next.
    for (const QByteArray& reply : replies) {
        FakeServiceClient fake;
        TPxoSecurityService service;
        FakeServiceClient::Prepare(service);
        service.Attach();
        fake.Reply(reply);
        // Each malformed reply gives the same client error, and no partial list is kept: the count
        // stays -1.
        EXPECT_CLIENT_ERROR(95, service.DisplayUsers());
        EXPECT_EQ(service.UserInfoCount(), -1);
    }
}

TEST(LimboTransactions, ReadByTheirItems) {
    FakeServiceClient fake;
    TPxoValidationService service;
    FakeServiceClient::Prepare(service);
    service.Attach();

    fake.Reply(Part('B', Bytes(kFirstLimbo)));
    fake.Reply(Part('B', Bytes(kSecondLimbo)));
    // The two scripted parts are answered first, and after them the fake's empty part of the asked
    // item ends the reading. The service keeps querying until that empty part arrives.
    service.FetchLimboTransactionInfo();
    ASSERT_EQ(service.LimboTransactionInfoCount(), 2);
    const TLimboTransactionInfo* first = service.LimboTransactionInfo(0);
    EXPECT_TRUE(first->MultiDatabase);
    EXPECT_EQ(first->ID, 5);
    EXPECT_EQ(first->HostSite, "vm");
    EXPECT_EQ(first->RemoteDatabasePath, "/tmp/c.fdb");
    EXPECT_EQ(first->State, TTransactionState::LimboState);
    EXPECT_EQ(first->Advise, TTransactionAdvise::UnknownAdvise);
    // The first transaction is in limbo state with unknown advice, and it gets CommitAction. The
    // second is in commit state with rollback advice, and it gets RollbackAction.
    EXPECT_EQ(first->Action, TLimboTransactionInfo::TTransactionAction::CommitAction);
    const TLimboTransactionInfo* second = service.LimboTransactionInfo(1);
    EXPECT_EQ(second->ID, 11);
    EXPECT_EQ(second->State, TTransactionState::CommitState);
    EXPECT_EQ(second->Advise, TTransactionAdvise::RollbackAdvise);
    EXPECT_EQ(second->Action, TLimboTransactionInfo::TTransactionAction::RollbackAction);
    EXPECT_EQ(service.LimboTransactionInfo(2), nullptr);

    // A single-database transaction, and one whose id needs 64 bits.
    fake.Reply(Part('B', Bytes("13 2A000000 1D 1E 2F 0100000002000000 15 18")));
    service.FetchLimboTransactionInfo();
    // Still two entries, but with new contents: a fetch replaces the earlier list rather than
    // adding to it.
    ASSERT_EQ(service.LimboTransactionInfoCount(), 2);
    EXPECT_FALSE(service.LimboTransactionInfo(0)->MultiDatabase);
    EXPECT_EQ(service.LimboTransactionInfo(0)->ID, 42);
    EXPECT_EQ(service.LimboTransactionInfo(0)->Advise, TTransactionAdvise::CommitAdvise);
    EXPECT_EQ(service.LimboTransactionInfo(1)->ID, 0x200000001LL);
    EXPECT_EQ(service.LimboTransactionInfo(1)->State, TTransactionState::RollbackState);

    // No scripted replies remain, so the first answer is already the empty part, and the count
    // goes back to -1.
    service.FetchLimboTransactionInfo();  // the fake's empty list
    EXPECT_EQ(service.LimboTransactionInfoCount(), -1);
    EXPECT_EQ(service.LimboTransactionInfo(0), nullptr);
    // The limbo query asks for 'B' (0x42), the item the parts above are built with.
    EXPECT_EQ(fake.Blocks("query").first(), Bytes("42"));
}

TEST(LimboTransactions, RefusesListsThatDoNotFollowTheItems) {
    const QByteArray replies[] = {
        Part('B', Bytes("1A L'vm'")),                  // an item before any transaction
        Part('B', Bytes("14 05000000 63")),            // an unknown item
        Part('B', Bytes("14 05000000 1A 0900 'vm'")),  // a text that runs past the list
        Part('B', Bytes("14 0500")),                   // an id cut short
        Bytes("44 00 00 01"),                          // not the limbo list
    };
    // Each malformed listing is tried on a fresh fake and service.
    for (const QByteArray& reply : replies) {
        FakeServiceClient fake;
        TPxoValidationService service;
        FakeServiceClient::Prepare(service);
        service.Attach();
        fake.Reply(reply);
        EXPECT_CLIENT_ERROR(95, service.FetchLimboTransactionInfo());
    }
}

TEST(LimboTransactions, FixedByTheGlobalAction) {
    struct FixCase {
        TTransactionGlobalAction action;
        QString block;
    };
    const QString head = "03 6A L'db' ";
    // Rollback and two-phase recovery give the same block. With no global action, each transaction
    // follows its own Action: 5 commits, 11 rolls back, and the 64-bit id, whose advice bytes are
    // the same as the commit-advice case above, commits. Ids needing 64 bits go in items of their
    // own.
    const FixCase cases[] = {
        {TTransactionGlobalAction::CommitGlobal, head + "0F 05000000 0F 0B000000 31 0100000002000000"},
        {TTransactionGlobalAction::RollbackGlobal, head + "22 05000000 22 0B000000 32 0100000002000000"},
        {TTransactionGlobalAction::RecoverTwoPhaseGlobal, head + "22 05000000 22 0B000000 32 0100000002000000"},
        {TTransactionGlobalAction::NoGlobalAction, head + "0F 05000000 22 0B000000 31 0100000002000000"},
    };
    for (const FixCase& c : cases) {
        FakeServiceClient fake;
        TPxoValidationService service;
        FakeServiceClient::Prepare(service);
        service.DatabaseName = "db";
        service.GlobalAction = c.action;
        service.Attach();
        // All three transactions come in one part. The third entry reuses the 64-bit id from
        // ReadByTheirItems.
        fake.Reply(Part('B', Bytes(kFirstLimbo + " " + kSecondLimbo + " 30 0100000002000000 1D 1E")));
        service.FetchLimboTransactionInfo();
        ASSERT_EQ(service.LimboTransactionInfoCount(), 3);
        service.FixLimboTransactionErrors();
        // Exactly one start is expected per action. The action number is printed to tell the cases
        // apart.
        EXPECT_EQ(fake.Blocks("start"), QList<QByteArray>{Bytes(c.block)}) << static_cast<int>(c.action);
    }
}
