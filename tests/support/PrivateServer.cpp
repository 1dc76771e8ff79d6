#include "PrivateServer.h"

#include <gtest/gtest.h>
#include <sys/prctl.h>

#include <QDir>
#include <QFile>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <csignal>

#include "FbFixture.h"
#include "FirebirdInstall.h"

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
    fbtest::Attachment a = fbtest::Attach(Host() + ":" + FRoot.filePath("security.fdb"), fbtest::ServerParams());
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
    const QString installation = GetInstanceFolder();
    if (installation.isEmpty()) return "no Firebird installation";
    for (const char* entry : {"plugins", "intl", "firebird.msg", "plugins.conf"})
        QFile::link(installation + entry, FRoot.filePath(entry));
    QDir(FRoot.path()).mkpath("lock");
    const QString security = FRoot.filePath("security.fdb");
    QTcpServer probe;
    if (!probe.listen(QHostAddress::LocalHost, 0)) return "no free port";
    FPort = probe.serverPort();
    probe.close();
    WriteFile("firebird.conf", "SecurityDatabase = " + security + "\nRemoteServicePort = " + QString::number(FPort) +
                                   "\nRemoteBindAddress = 127.0.0.1\n");
    // The security database keeps its own users.
    WriteFile("databases.conf", "security = " + security + "\n{\n  SecurityDatabase = " + security + "\n}\n");

    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("FIREBIRD", FRoot.path());
    environment.insert("FIREBIRD_LOCK", FRoot.filePath("lock"));
    environment.insert("FIREBIRD_TMP", FRoot.filePath("lock"));
    environment.remove("ISC_USER");
    environment.remove("ISC_PASSWORD");

    QProcess isql;
    isql.setProcessEnvironment(environment);
    isql.setProcessChannelMode(QProcess::MergedChannels);
    isql.start(GetIsqlPath(""), {"-q", "-b", "-user", "SYSDBA"});
    if (!isql.waitForStarted()) return "isql did not start";
    isql.write(("create database '" + security + "'; create user SYSDBA password '" + fbtest::kServerPassword +
                "'; commit; quit;")
                   .toUtf8());
    isql.closeWriteChannel();
    isql.waitForFinished();
    if (isql.exitCode() != 0) return "the security database was not made: " + isql.readAll();

    FEnvironment = environment;
    return Launch();
}

QString PrivateServer::Launch() {
    QString program = GetInstanceFolder() + "bin/firebird";
    if (!QFile::exists(program)) program = "/usr/sbin/firebird";
    FServer = std::make_unique<QProcess>();
    FServer->setProcessEnvironment(FEnvironment);
    FServer->setProcessChannelMode(QProcess::MergedChannels);
    // A test program that dies does not leave its server behind.
    FServer->setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGTERM); });
    FServer->start(program, {});
    if (!FServer->waitForStarted()) return "the server did not start";
    for (int attempt = 0; attempt < 100; ++attempt) {
        QTcpSocket socket;
        socket.connectToHost(QHostAddress::LocalHost, FPort);
        if (socket.waitForConnected(100)) return {};
        QTest::qWait(100);
    }
    return "the server does not listen: " + FServer->readAll();
}

void PrivateServer::WriteFile(const QString& name, const QString& text) {
    QFile file(FRoot.filePath(name));
    if (file.open(QIODevice::WriteOnly)) file.write(text.toUtf8());
}
