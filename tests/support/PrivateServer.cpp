#include "PrivateServer.h"

#include <gtest/gtest.h>
#include <sys/prctl.h>

#include <QElapsedTimer>
#include <QRegularExpression>
#include <QTcpSocket>
#include <QTest>
#include <csignal>

#include "FbFixture.h"
#include "TestBed.h"

class StopPrivateServer : public ::testing::Environment {
public:
    void TearDown() override {
        if (PrivateServer::FStarted) PrivateServer::Instance().Stop();
    }
};

namespace {

const auto* const kStopPrivateServer = ::testing::AddGlobalTestEnvironment(new StopPrivateServer);

}  // namespace

PrivateServer& PrivateServer::Instance() {
    static PrivateServer server;
    return server;
}

PrivateServer::PrivateServer() {
    FStarted = true;
    FError = Start();
}

QString PrivateServer::Host() const {
    return "127.0.0.1/" + QString::number(FPort);
}

bool PrivateServer::Listening() const {
    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, FPort);
    return socket.waitForConnected(1000);
}

void PrivateServer::Exec(const QStringList& statements) {
    fbtest::Attachment a = fbtest::Attach(Host() + ":security.db", fbtest::ServerParams());
    for (const QString& statement : statements) fbtest::ExecSQL(*a.tr, statement);
    a.tr->Commit();
}

void PrivateServer::Stop() {
    if (!FServer || FServer->state() == QProcess::NotRunning) return;
    // Killed, as a crash ends it: a shutdown would first wait for the attachments to end.
    FServer->kill();
    FServer->waitForFinished();
}

QString PrivateServer::Restart() {
    Stop();
    return FError = Launch();
}

QString PrivateServer::Start() {
    if (!FRoot.isValid()) return "no temporary folder";
    // Another program may take the root's port between its choice and the server's start: the next
    // launch finds it taken and chooses another.
    QString error;
    for (int launch = 0; launch < 3; ++launch) {
        if ((error = Launch()).isEmpty()) return {};
        Stop();
    }
    return error;
}

QString PrivateServer::Launch() {
    // The script makes the root the first time, says the port and becomes the server.
    const testbed::TCommand serve = testbed::ServeCommand(FRoot.path());
    FServer = std::make_unique<QProcess>();
    FServer->setProcessChannelMode(QProcess::MergedChannels);
    // A test program that dies does not leave its server behind.
    FServer->setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGTERM); });
    FServer->start(serve.program, serve.arguments);
    if (!FServer->waitForStarted()) return "the server did not start";
    static const QRegularExpression kPortLine(R"(^port (\d+)$)", QRegularExpression::MultilineOption);
    QString said;
    QRegularExpressionMatch port;
    while (!(port = kPortLine.match(said)).hasMatch()) {
        if (!FServer->waitForReadyRead(120000)) return "the server's root was not made: " + said;
        said += QString::fromUtf8(FServer->readAll());
    }
    FPort = port.captured(1).toInt();
    // A machine busy with every test program at once may take its time to start one more server.
    QElapsedTimer waited;
    waited.start();
    while (waited.elapsed() < 60000) {
        if (FServer->state() != QProcess::Running)
            return "the server ended before it listened: " + QString::fromUtf8(FServer->readAll());
        QTcpSocket socket;
        socket.connectToHost(QHostAddress::LocalHost, FPort);
        if (socket.waitForConnected(100)) return {};
        QTest::qWait(100);
    }
    return "the server does not listen: " + QString::fromUtf8(FServer->readAll());
}
