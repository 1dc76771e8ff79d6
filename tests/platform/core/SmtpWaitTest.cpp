// How long a send waits for the server, and what it says when an answer never comes: each reply
// within its own limit (shortened here; the reply to the data's end the longest), an outcome that is
// not known said as unknown (the server did receive the message), and a stop of the run at each
// stage of the dialogue.
#include <gtest/gtest.h>

#include <QTimer>

#include "RunStopProbe.h"
#include "SmtpPeer.h"
#include "SmtpSend.h"

namespace {

TSmtpServer PlainServer(const TSmtpPeer& peer) {
    TSmtpServer server;
    server.host = "127.0.0.1";
    server.port = peer.Port();
    server.tls = TSmtpTls::None;
    server.authenticate = false;
    return server;
}

TMailMessage Message() {
    TMailMessage m;
    m.fromAddress = "conta@exemplo.com.br";
    m.to = {"destino@exemplo.com.br"};
    m.subject = "Remessa";
    m.body = "Segue.";
    return m;
}

const char* const kUnknown = "pode ter sido entregue";

}  // namespace

TEST(SmtpWait, EachReplyIsWaitedForWithinItsOwnLimit) {
    const ScopedSmtpReplyLimits limits({.commandMs = 400, .dataEndMs = 2500});
    const struct {
        const char* what;
        TSmtpPeer::TOptions peer;
        bool sent;
        bool unknown;
        const char* error;  // in the error
    } cases[] = {
        {"the data's end answered later than any other reply may be", {.dataEndReplyDelayMs = 1500}, true, false, ""},
        {"the data's end not answered in time", {.dataEndReplyDelayMs = 8000}, false, true, kUnknown},
        {"the connection closed at the data's end", {.closeAtDataEnd = true}, false, true, kUnknown},
        {"MAIL answered too late", {.mailReplyDelayMs = 4000}, false, false, "O servidor não respondeu em 1 segundo."},
    };
    for (const auto& c : cases) {
        TSmtpPeer peer(c.peer);
        const TSmtpResult result = SmtpSend(PlainServer(peer), Message());
        EXPECT_EQ(result.sent, c.sent) << c.what << ": " << result.error.toStdString();
        EXPECT_EQ(result.unknown, c.unknown) << c.what << ": " << result.error.toStdString();
        EXPECT_FALSE(result.stopped) << c.what;
        EXPECT_TRUE(result.error.contains(QString::fromUtf8(c.error))) << c.what << ": " << result.error.toStdString();
        // An unknown outcome is a message the server holds.
        EXPECT_EQ(peer.Messages().size(), c.sent || c.unknown ? 1 : 0) << c.what;
    }
}

// The limits a user meets are the RFC's: five minutes for a command's reply, ten for the data's end.
TEST(SmtpWait, TheLimitsAreTheRfcsUnlessATestShortensThem) {
    EXPECT_EQ(SmtpReplyLimitsHook().Current().commandMs, 5 * 60 * 1000);
    EXPECT_EQ(SmtpReplyLimitsHook().Current().dataEndMs, 10 * 60 * 1000);
}

TEST(SmtpWait, AStopEndsTheSendAtAnyStage) {
    const struct {
        const char* what;
        int mailDelayMs;
        bool stopAtDataEnd;
        bool stopAtFirstStep;
        bool unknown;
        int received;
    } cases[] = {
        {"before the dialogue begins", 0, false, true, false, 0},
        {"while MAIL waits for its reply", 5000, false, false, false, 0},
        {"while the data's end waits for its reply", 0, true, false, true, 1},
    };
    for (const auto& c : cases) {
        TRunStopProbe probe(c.stopAtFirstStep);
        TSmtpPeer peer(
            {.mailReplyDelayMs = c.mailDelayMs, .dataEndReplyDelayMs = c.stopAtDataEnd ? 5000 : 0, .atDataEnd = [&] {
                 if (c.stopAtDataEnd) probe.stop.Request();
             }});
        QTimer whileMailWaits;
        whileMailWaits.setSingleShot(true);
        QObject::connect(&whileMailWaits, &QTimer::timeout, [&] { probe.stop.Request(); });
        if (c.mailDelayMs > 0) whileMailWaits.start(300);
        const TSmtpResult result = SmtpSend(PlainServer(peer), Message());
        EXPECT_EQ(probe.steps, QList<TRunStep>{TRunStep::Send}) << c.what;
        EXPECT_FALSE(result.sent) << c.what;
        EXPECT_EQ(result.unknown, c.unknown) << c.what << ": " << result.error.toStdString();
        EXPECT_EQ(result.stopped, !c.unknown) << c.what;
        EXPECT_EQ(result.error.contains(QString::fromUtf8(kUnknown)), c.unknown) << result.error.toStdString();
        EXPECT_EQ(peer.Messages().size(), c.received) << c.what;
    }
}
