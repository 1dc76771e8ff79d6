// The services manager base against the recording client: parameter blocks, names, state rules,
// the login prompt and the output readers.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTemporaryDir>
#include <QTest>

#include "ClientErrorTexts.h"
#include "FakeServiceClient.h"
#include "FbFixture.h"
#include "PxoSQLMonitor.h"
#include "PxoServices.h"
#include "PxoStatisticalService.h"

namespace {

// A service with nothing to start but the output readers: the base of every database service.
class TQueryService : public TPxoControlAndQueryService {
public:
    using TPxoControlAndQueryService::SetAction;
    using TPxoControlAndQueryService::TPxoControlAndQueryService;
};

// One parameter list and the block expected from it, written as a Bytes pattern.
struct SpbCase {
    QStringList params;
    QString block;
};

// A parameter list and the client error code that building its block is expected to raise.
struct SpbErrorCase {
    QStringList params;
    int error;
};

}  // namespace

TEST(ServiceParamBlock, WritesUserNameAndPasswordOnly) {
    // Every block starts with the same two bytes, even for an empty list. Each kept text follows a
    // one-byte length: 06 for SYSDBA, FF for the 255-character password, and 05 for João because ã
    // takes two UTF-8 bytes. Names may carry the isc_spb_ prefix and any letter case. Entries with
    // a blank name or no '=' are skipped, and only the first '=' splits an entry, leaving a=b as
    // the value.
    const SpbCase cases[] = {
        {{"user_name=SYSDBA", "password=pw"}, "02 02 1C 06 'SYSDBA' 1D 02 'pw'"},
        {{"isc_spb_user_name=X"}, "02 02 1C 01 'X'"},
        {{"USER_NAME=X", "Password="}, "02 02 1C 01 'X' 1D 00"},
        {{" =x", "no value here", "user_name=a=b"}, "02 02 1C 03 'a=b'"},  // blank names skipped
        {{"user_name=João"}, "02 02 1C 05 'João'"},                        // UTF-8 bytes counted
        {{"password=" + QString(255, 'p')}, "02 02 1D FF '" + QString(255, 'p') + "'"},
        {{}, "02 02"},
    };
    for (const SpbCase& c : cases)
        EXPECT_EQ(BuildServiceParamBlock(c.params), Bytes(c.block)) << c.params.join('|').toStdString();
}

// User names and passwords the server cannot take: ParamBlockTest.
TEST(ServiceParamBlock, RefusesWhatItCannotWrite) {
    // sql_role_name and options raise 88, while an unknown name or a name containing a space
    // raises 89. The message must match the client's text for that code.
    const SpbErrorCase cases[] = {
        {{"sql_role_name=R"}, 88},
        {{"isc_spb_options=1"}, 88},
        {{"foo=1"}, 89},
        {{"user name=x"}, 89},
    };
    for (const SpbErrorCase& c : cases) {
        const fbtest::ClientFailure failure = fbtest::ClientFailureOf([&] { BuildServiceParamBlock(c.params); });
        EXPECT_EQ(failure.code, c.error) << c.params.join('|').left(40).toStdString();
        EXPECT_EQ(failure.message, ClientErrorText(c.error));
    }
}

TEST(ServiceParams, ReadAndWrittenByNumber) {
    TPxoCustomService service;
    service.SetParams({"isc_spb_user_name=ana", "password=a=b", "sys_user_name=x"});
    // Per these assertions, 1, 2 and 4 read user_name, sys_user_name and password. Numbers 0 and
    // 13 fall outside what is read, and 12 has no line yet, so those three give an empty text.
    EXPECT_EQ(service.GetServiceParamBySPB(1), "ana");
    EXPECT_EQ(service.GetServiceParamBySPB(4), "a=b");
    EXPECT_EQ(service.GetServiceParamBySPB(2), "x");
    EXPECT_EQ(service.GetServiceParamBySPB(12), "");
    EXPECT_EQ(service.GetServiceParamBySPB(0), "");
    EXPECT_EQ(service.GetServiceParamBySPB(13), "");

    // Writing back drops the isc_spb_ prefix. An empty value for 4 removes the password line, 12
    // appends sql_role_name, and 13 changes nothing.
    service.SetServiceParamBySPB(1, "bia");
    service.SetServiceParamBySPB(4, "");
    service.SetServiceParamBySPB(12, "R");
    service.SetServiceParamBySPB(13, "ignored");
    EXPECT_EQ(service.Params().Lines(), (QStringList{"user_name=bia", "sys_user_name=x", "sql_role_name=R"}));
}

TEST(ServiceAttach, NamesTheServiceManagerByProtocolAndSendsTheParamBlock) {
    struct NameCase {
        TProtocol protocol;
        QString name;
    };
    const NameCase cases[] = {
        {TProtocol::TCP, "host:service_mgr"},
        {TProtocol::SPX, "host@service_mgr"},
        {TProtocol::NamedPipe, "\\\\host\\service_mgr"},
        {TProtocol::Local, "service_mgr"},
    };
    for (const NameCase& c : cases) {
        // A fresh fake for each case resets the recorded calls, so exactly this case's attach and
        // detach are seen.
        FakeServiceClient fake;
        TPxoCustomService service;
        FakeServiceClient::Prepare(service);
        service.SetProtocol(c.protocol);
        int attached = 0;
        // Counts only attach events sent by this service, so attached must end at exactly 1.
        service.OnAttach = [&](QObject* sender) { attached += sender == &service; };
        service.SetActive(true);
        EXPECT_TRUE(service.Active());
        EXPECT_EQ(attached, 1);
        service.SetActive(false);
        EXPECT_FALSE(service.Active());
        const QList<FakeServiceClient::Call> calls = fake.Calls();
        ASSERT_EQ(calls.size(), 2);
        EXPECT_EQ(calls[0].name, c.name);
        EXPECT_EQ(calls[0].data, Bytes("02 02 1C 06 'SYSDBA' 1D 02 'pw'"));
        EXPECT_EQ(calls[1].entry, "detach");
    }
}

TEST(ServiceAttach, StateRules) {
    FakeServiceClient fake;
    TQueryService service;
    FakeServiceClient::Prepare(service);
    // Before Attach, start, detach and the running query all raise 90.
    EXPECT_CLIENT_ERROR(90, service.ServiceStart());
    EXPECT_CLIENT_ERROR(90, service.Detach());
    EXPECT_CLIENT_ERROR(90, service.IsServiceRunning());

    service.Attach();
    // While attached, a second Attach or a change of protocol or server name raises 91. Setting
    // the values they already have is allowed.
    EXPECT_CLIENT_ERROR(91, service.Attach());
    EXPECT_CLIENT_ERROR(91, service.SetProtocol(TProtocol::Local));
    EXPECT_CLIENT_ERROR(91, service.SetServerName("other"));
    service.SetServerName("host");  // unchanged: allowed
    service.SetProtocol(TProtocol::TCP);
    EXPECT_EQ(service.Protocol(), TProtocol::TCP);
    EXPECT_EQ(service.ServerName(), "host");
    // Nothing to start: the base builds no block.
    EXPECT_CLIENT_ERROR(94, service.ServiceStart());
    EXPECT_EQ(fake.Count("start"), 0);
    service.Detach();

    // Local needs no server name; the others do.
    service.SetProtocol(TProtocol::Local);
    EXPECT_EQ(service.ServerName(), "");
    service.Attach();
    service.Detach();
    service.SetProtocol(TProtocol::TCP);
    EXPECT_CLIENT_ERROR(92, service.Attach());
    EXPECT_EQ(fake.Count("attach"), 2);
}

TEST(ServiceAttach, ParamBlockFollowsChangedParams) {
    FakeServiceClient fake;
    TPxoCustomService service;
    FakeServiceClient::Prepare(service);
    service.Attach();
    service.Detach();
    // The block is rebuilt from the current Params at each Attach. The role line later makes that
    // build fail with 88, so no third attach reaches the client.
    service.Params().SetValues("password", "new");
    service.Attach();
    service.Detach();
    service.Params().Add("sql_role_name=R");
    EXPECT_CLIENT_ERROR(88, service.Attach());
    EXPECT_FALSE(service.Active());
    EXPECT_EQ(fake.Blocks("attach"),
              (QList<QByteArray>{Bytes("02 02 1C 06 'SYSDBA' 1D 02 'pw'"), Bytes("02 02 1C 06 'SYSDBA' 1D 03 'new'")}));
}

TEST(ServiceAttach, RefusalsLeaveItDetached) {
    FakeServiceClient fake;
    TQueryService service;
    FakeServiceClient::Prepare(service);
    fake.Fail("attach");
    try {
        service.Attach();
        ADD_FAILURE() << "attach was refused";
    } catch (const EPxoFirebirdError& e) {
        // The fake's refusal text is passed on as the exception's message.
        EXPECT_EQ(e.Message(), "fake refusal of attach");
    }
    EXPECT_FALSE(service.Active());

    // A refused query lets go of the server's attachment too, not only of the handle.
    service.Attach();
    // An action is set so that GetNextLine sends a query to the fake.
    service.SetAction(1);
    fake.Fail("query");
    EXPECT_THROW(service.GetNextLine(), EPxoFirebirdError);
    EXPECT_FALSE(service.Active());
    EXPECT_EQ(service.Handle(), 0u);
    EXPECT_EQ(fake.Calls().last().entry, "detach");

    // A refused detach still ends the attachment here.
    service.Attach();
    fake.Fail("detach");
    EXPECT_THROW(service.Detach(), EPxoFirebirdError);
    EXPECT_FALSE(service.Active());
}

// The dialog is shown the server and the current credentials: user ana and an empty password.
// Declining raises 10 before any attach call. Accepting writes BIA and an empty password into
// Params; the empty password stays as a password= line and is sent with length 00.
TEST(ServiceAttach, LoginPromptShowsTheServerAndTakesTheTypedCredentials) {
    FakeServiceClient fake;
    TPxoCustomService service;
    FakeServiceClient::Prepare(service);
    service.LoginPrompt = true;
    service.SetParams({"user_name=ana"});

    QStringList shown;
    bool accept = false;
    const TScopedHook<TLoginDialog> dialog(LoginDialogHook(),
                                           [&](const TLoginTarget& target, QString& user, QString& password) {
                                               shown = {target.Caption, target.NameLabel, target.Name, user, password};
                                               if (!accept) return false;
                                               user = "BIA";
                                               password = "";
                                               return true;
                                           });
    EXPECT_CLIENT_ERROR(10, service.Attach());
    EXPECT_EQ(shown, (QStringList{"Firebird Server Login", "Server Name: ", "host", "ana", ""}));
    EXPECT_EQ(fake.Count("attach"), 0);

    accept = true;
    service.Attach();
    service.Detach();
    EXPECT_EQ(service.Params().Lines(), (QStringList{"user_name=BIA", "password="}));
    EXPECT_EQ(fake.Blocks("attach"), QList<QByteArray>{Bytes("02 02 1C 03 'BIA' 1D 00")});

    // An OnLogin handler replaces the dialog: what it leaves in the copy becomes Params.
    service.OnLogin = [](TPxoCustomService*, TStringList& params) { params.SetValues("password", "typed"); };
    service.Attach();
    service.Detach();
    // The handler changes only the password, so the user name BIA from the dialog login is kept.
    EXPECT_EQ(service.Params().Values("password"), "typed");
    EXPECT_EQ(fake.Blocks("attach").last(), Bytes("02 02 1C 03 'BIA' 1D 05 'typed'"));
}

TEST(ServiceOutput, LinesUntilTheEmptyOneThenNoMoreCalls) {
    FakeServiceClient fake;
    TQueryService service;
    FakeServiceClient::Prepare(service);
    service.Attach();
    // Reading before any action has been set raises 93.
    EXPECT_CLIENT_ERROR(93, service.GetNextLine());
    EXPECT_CLIENT_ERROR(93, service.GetNextChunk());

    service.SetAction(1);
    // The replies are queued and answer the next queries in order. The L form puts each text's
    // two-byte length before it.
    fake.Reply(Bytes("3E L'gbak: first' 01"));
    fake.Reply(Bytes("3E L'Observação' 01"));
    // A zero length gives the empty line that sets Eof.
    fake.Reply(Bytes("3E 00 00 01"));
    EXPECT_EQ(service.GetNextLine(), "gbak: first");
    EXPECT_FALSE(service.Eof());
    EXPECT_EQ(service.GetNextLine(), "Observação");
    EXPECT_EQ(service.GetNextLine(), "");
    EXPECT_TRUE(service.Eof());
    const int queries = fake.Count("query");
    // After Eof, both readers return empty text without querying, as the unchanged query count
    // shows. Each query sends the single byte 3E.
    EXPECT_EQ(service.GetNextLine(), "");
    EXPECT_EQ(service.GetNextChunk(), "");
    EXPECT_EQ(fake.Count("query"), queries);
    EXPECT_EQ(fake.Blocks("query").first(), Bytes("3E"));

    // A new action reads again; an empty first line ends it at once.
    service.SetAction(1);
    EXPECT_FALSE(service.Eof());
    EXPECT_EQ(service.GetNextLine(), "");
    EXPECT_TRUE(service.Eof());
}

TEST(ServiceOutput, MalformedRepliesAreRefusedWithinTheBuffer) {
    const QString replies[] = {
        "3F L'x' 01",        // not a line
        "3E 05 00 'ab' 01",  // length beyond the text, end byte missing
        "3E L'ab' 02",       // not ended
    };
    // Each malformed reply raises 95 from a fresh service and fake.
    for (const QString& reply : replies) {
        FakeServiceClient fake;
        TQueryService service;
        FakeServiceClient::Prepare(service);
        service.Attach();
        service.SetAction(1);
        fake.Reply(Bytes(reply));
        EXPECT_CLIENT_ERROR(95, service.GetNextLine());
    }

    // A length that runs past the buffer is refused, not read beyond it.
    FakeServiceClient fake;
    TQueryService service;
    FakeServiceClient::Prepare(service);
    // With an 8-byte buffer, the declared length bytes 40 00 give 64, which runs past what the
    // buffer holds. The reader raises 95 instead of reading on.
    service.SetBufferSize(8);
    service.Attach();
    service.SetAction(1);
    fake.Reply(Bytes("3E 40 00 'abcdef'"));
    EXPECT_CLIENT_ERROR(95, service.GetNextLine());
}

TEST(ServiceOutput, ChunksUntilAnEmptyOne) {
    FakeServiceClient fake;
    TQueryService service;
    FakeServiceClient::Prepare(service);
    service.Attach();
    service.SetAction(11);
    // Firebird marks a part that filled the buffer as the end too: reading goes on to the empty one.
    fake.Reply(Bytes("3F L'first part\n' 01"));
    fake.Reply(Bytes("3F L'second' 02"));
    EXPECT_EQ(service.GetNextChunk(), "first part\n");
    EXPECT_EQ(service.GetNextChunk(), "second");
    EXPECT_FALSE(service.Eof());
    EXPECT_EQ(service.GetNextChunk(), "");
    EXPECT_TRUE(service.Eof());
    EXPECT_EQ(fake.Blocks("query"), (QList<QByteArray>{"?", "?", "?"}));
    // A chunk whose final byte is 09 is refused with 95.
    fake.Reply(Bytes("3F L'x' 09"));
    service.SetAction(11);
    EXPECT_CLIENT_ERROR(95, service.GetNextChunk());
}

TEST(ServiceOutput, RunningFlag) {
    FakeServiceClient fake;
    TQueryService service;
    FakeServiceClient::Prepare(service);
    service.Attach();
    // A flag of 1 reads as running and 0 as stopped; a reply starting with another byte raises 95.
    // The request is the single byte 43.
    fake.Reply(Bytes("43 01 00 00 00 01"));
    fake.Reply(Bytes("43 00 00 00 00 01"));
    fake.Reply(Bytes("3E 01 00 00 00 01"));
    EXPECT_TRUE(service.IsServiceRunning());
    EXPECT_FALSE(service.IsServiceRunning());
    EXPECT_CLIENT_ERROR(95, service.IsServiceRunning());
    EXPECT_EQ(fake.Blocks("query").first(), Bytes("43"));
}

TEST(ServiceTrace, TracedServicePostsItsSteps) {
    // The process id makes the name unique, so the monitor keeps only this service's lines, each
    // cut to begin at the name.
    const QString name = QString("SVC%1").arg(QCoreApplication::applicationPid());
    QStringList lines;
    TPxoCustomSQLMonitor monitor;
    monitor.OnSQLEvent = [&](const QString& text, const TDateTime&) {
        if (text.contains(name)) lines << text.mid(text.indexOf(name));
    };
    FakeServiceClient fake;
    TPxoStatisticalService service;
    FakeServiceClient::Prepare(service);
    service.setObjectName(name);
    service.DatabaseName = "db";
    // Only the service trace flag is set. Attach, start, one query and detach should each post one
    // line, in that order.
    service.TraceFlags = TraceFlagBit(tfService);
    service.Attach();
    service.ServiceStart();
    service.GetNextLine();
    service.Detach();
    const QStringList expected{name + ": [Attach]", name + ": [Start]", name + ": [Query]", name + ": [Detach]"};
    // Waits up to 15000 ms for all four lines, so that posted monitor events have time to arrive.
    EXPECT_TRUE(QTest::qWaitFor([&] { return lines.size() == expected.size(); }, 15000));
    EXPECT_EQ(lines, expected);
}

TEST(ServiceLibrary, ServiceAndConnectionKeepTheirOwnBindings) {
    QTemporaryDir temp;
    const QString path = temp.path() + "/keep.fdb";
    fbtest::CreateDatabaseFile(path);
    // The live connection is opened before the service loads the fake library, and it still
    // answers a query afterwards.
    fbtest::Attachment live = fbtest::Attach(path);

    FakeServiceClient fake;
    TPxoCustomService service;
    FakeServiceClient::Prepare(service);
    service.Attach();
    // The connection still talks to the library it attached with.
    EXPECT_EQ(fbtest::QueryInteger(*live.tr, "select 6 * 7 from rdb$database"), 42);
    live.tr->Commit();

    // Another component makes the system library the process-wide one: the service's detach still
    // reaches the library that holds its handle.
    TPxoDatabase other;
    // Another component sets the system client library after the service attached. The one
    // recorded detach shows that the service still reached the fake library that holds its handle.
    other.SetLibraryName(fbtest::kClientLibrary);
    service.Detach();
    EXPECT_EQ(fake.Count("detach"), 1);
    live.db->Close();
}
