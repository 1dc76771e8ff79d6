// Downloads against a loopback HTTPS peer: whole, chunked, short, refused, untrusted and cancelled
// transfers, each told apart.
#include <gtest/gtest.h>

#include <QBuffer>

#include "HttpDownload.h"
#include "HttpsPeer.h"
#include "RunStopProbe.h"

namespace {

class HttpDownload : public ::testing::Test {
protected:
    THttpResult Get(const QString& path, QByteArray& body, const THttpProgress& progress = {}) {
        QBuffer buffer(&body);
        buffer.open(QIODevice::WriteOnly);
        return HttpGet(FPeer.Url() + path, buffer, progress);
    }
    THttpsPeer FPeer;
    ScopedCertificateAuthority FTrusted{THttpsPeer::AuthorityFile()};
};

}  // namespace

TEST_F(HttpDownload, EachOutcomeIsToldApart) {
    QByteArray big(300000, 'x');
    for (int i = 0; i < big.size(); i += 7) big[i] = char(i % 251);
    FPeer.Serve("/whole", {200, big});
    FPeer.Serve("/chunked", {200, big, -1, true});
    FPeer.Serve("/short", {200, "only this", 5000});
    const struct {
        const char* path;
        THttpResult::Outcome outcome;
        QByteArray body;
        long status;
    } cases[] = {
        {"/whole", THttpResult::Done, big, 200},
        {"/chunked", THttpResult::Done, big, 200},
        {"/short", THttpResult::Incomplete, "only this", 200},
        {"/missing", THttpResult::Failed, "not here", 404},
    };
    for (const auto& c : cases) {
        QByteArray body;
        const THttpResult result = Get(c.path, body);
        EXPECT_EQ(result.outcome, c.outcome) << c.path << " " << result.error.toStdString();
        EXPECT_EQ(result.status, c.status) << c.path;
        if (c.outcome != THttpResult::Failed) {
            EXPECT_EQ(body, c.body) << c.path;
        }
    }
    QByteArray body;
    EXPECT_EQ(Get("/missing", body).error, "HTTP 404");
    EXPECT_EQ(Get("/whole", body).announced, big.size());
}

TEST_F(HttpDownload, TheProgressStepSeesTheBytesAndMayCancel) {
    FPeer.Serve("/whole", {200, QByteArray(500000, 'q')});
    QList<qint64> seen;
    QByteArray body;
    const THttpResult done = Get("/whole", body, [&](qint64 received, qint64 announced) {
        seen << received;
        EXPECT_TRUE(announced == -1 || announced == 500000);
        return true;
    });
    EXPECT_EQ(done.outcome, THttpResult::Done);
    ASSERT_FALSE(seen.isEmpty());
    EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));

    body.clear();
    const THttpResult cancelled = Get("/whole", body, [](qint64 received, qint64) { return received == 0; });
    EXPECT_EQ(cancelled.outcome, THttpResult::Cancelled);
}

// A certificate no trusted authority signed is refused: nothing is read from such a peer.
// A stop of the run ends the transfer at any stage: before it begins, and while the server has not
// answered yet (as a slow site keeps a version file's request waiting); nothing is written.
TEST_F(HttpDownload, AStopOfTheRunEndsTheTransferAtAnyStage) {
    for (const bool beforeStart : {true, false}) {
        TRunStopProbe probe(beforeStart);
        FPeer.Serve("/slow", {200, "version", -1, false, [&] { probe.stop.Request(); }});
        QByteArray body;
        const THttpResult result = Get("/slow", body);
        EXPECT_EQ(result.outcome, THttpResult::Cancelled) << beforeStart;
        EXPECT_EQ(probe.steps, QList<TRunStep>{TRunStep::Transfer}) << beforeStart;
        EXPECT_TRUE(body.isEmpty()) << beforeStart;
        EXPECT_EQ(FPeer.Requests().count("/slow"), beforeStart ? 0 : 1) << beforeStart;
    }
}

TEST(HttpDownloadTrust, AnUntrustedCertificateIsRefused) {
    THttpsPeer peer;
    peer.Serve("/file", {200, "secret"});
    QByteArray body;
    QBuffer buffer(&body);
    buffer.open(QIODevice::WriteOnly);
    const THttpResult result = HttpGet(peer.Url() + "/file", buffer);
    EXPECT_EQ(result.outcome, THttpResult::Failed);
    EXPECT_FALSE(result.error.isEmpty());
    EXPECT_TRUE(body.isEmpty());
}
