// Downloads against a loopback HTTPS peer: whole, chunked, short, refused, untrusted and cancelled
// transfers, each told apart.
#include <gtest/gtest.h>

#include <QBuffer>

#include <QTcpServer>
#include <QTcpSocket>

#include "FailureCause.h"
#include "HttpDownload.h"
#include "HttpsPeer.h"
#include "LoopbackPort.h"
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
    EXPECT_EQ(Get("/missing", body).error, FailureCauses::Sentence(TFailureCause::NotFoundOnServer) + "\n\nHTTP 404");
    EXPECT_EQ(Get("/whole", body).announced, big.size());
}

// Each failure a download meets for real says its cause in Portuguese, the library's or the
// server's words below: a missing file, a refusal, a server error, no server at the port, no such
// host, a peer that says nothing, a peer that speaks no TLS, a certificate no one trusts.
TEST_F(HttpDownload, EachFailureSaysItsCauseInPortuguese) {
    FPeer.Serve("/proibido", {403, "no"});
    FPeer.Serve("/erro", {500, "broken"});
    QTcpServer silent;  // takes the connection and never answers
    ASSERT_TRUE(silent.listen(QHostAddress::LocalHost, 0));
    QTcpServer plain;  // answers in clear text, no TLS
    ASSERT_TRUE(plain.listen(QHostAddress::LocalHost, 0));
    QObject::connect(&plain, &QTcpServer::newConnection, &plain, [&plain] {
        while (QTcpSocket* socket = plain.nextPendingConnection())
            QObject::connect(socket, &QTcpSocket::readyRead, socket, [socket] {
                socket->readAll();
                socket->write("HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\nok");
            });
    });
    THttpsPeer untrusted;
    untrusted.Serve("/file", {200, "secret"});
    const auto port = [](const QTcpServer& server) { return QString::number(server.serverPort()); };
    const struct {
        QString url;
        TFailureCause cause;
        const char* words;  // of the text below the sentence
        bool trusted = true;
    } cases[] = {
        {FPeer.Url() + "/missing", TFailureCause::NotFoundOnServer, "HTTP 404"},
        {FPeer.Url() + "/proibido", TFailureCause::AccessRefused, "HTTP 403"},
        {FPeer.Url() + "/erro", TFailureCause::ServerFailed, "HTTP 500"},
        {"https://127.0.0.1:" + QString::number(UnusedLoopbackPort()) + "/x", TFailureCause::ServerUnreachable,
         "127.0.0.1"},
        {"https://nao-existe.invalid/x", TFailureCause::HostNotFound, "nao-existe.invalid"},
        {"https://127.0.0.1:" + port(silent) + "/x", TFailureCause::TimedOut, "time"},
        {"https://127.0.0.1:" + port(plain) + "/x", TFailureCause::TlsFailed, "SSL"},
        {untrusted.Url() + "/file", TFailureCause::CertificateRefused, "certificate", false},
    };
    THttpOptions quick;
    quick.connectTimeoutMs = 500;
    quick.readTimeoutMs = 1000;
    for (const auto& c : cases) {
        QByteArray body;
        QBuffer buffer(&body);
        buffer.open(QIODevice::WriteOnly);
        // Untrusted: the system's store alone, which never signed the peer's certificate.
        const ScopedCertificateAuthority trust(c.trusted ? THttpsPeer::AuthorityFile() : QString());
        const THttpResult result = HttpGet(c.url, buffer, {}, quick);
        EXPECT_EQ(result.outcome, THttpResult::Failed) << c.url.toStdString();
        const QString sentence = FailureCauses::Sentence(c.cause) + "\n\n";
        EXPECT_TRUE(result.error.startsWith(sentence)) << c.url.toStdString() << ": " << result.error.toStdString();
        EXPECT_TRUE(result.error.mid(sentence.size()).contains(c.words, Qt::CaseInsensitive))
            << c.url.toStdString() << ": " << result.error.toStdString();
    }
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

// A certificate no trusted authority signed is refused: nothing is read from such a peer.
TEST(HttpDownloadTrust, AnUntrustedCertificateIsRefused) {
    THttpsPeer peer;
    peer.Serve("/file", {200, "secret"});
    QByteArray body;
    QBuffer buffer(&body);
    buffer.open(QIODevice::WriteOnly);
    const THttpResult result = HttpGet(peer.Url() + "/file", buffer);
    EXPECT_EQ(result.outcome, THttpResult::Failed);
    EXPECT_TRUE(result.error.startsWith(FailureCauses::Sentence(TFailureCause::CertificateRefused)))
        << result.error.toStdString();
    EXPECT_TRUE(body.isEmpty());
}
