/*
 * Drives the test bed's server through an external script fixed at build time, passing the build's
 * folder as its second argument. TScopedServer starts the server and takes in the environment the
 * script prints, unless FIREBIRD already names that folder. It stops the server at destruction
 * only if it was the one that started it. ServerPort reads the port from firebird.conf under
 * $FIREBIRD.
 */
#include "TestBed.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <cstdio>

namespace testbed {

namespace {

const QString kScript = QStringLiteral(QUARVEL_TESTBED_SCRIPT);
const QString kFolder = QStringLiteral(QUARVEL_TESTBED_DIR);

// Runs the script on the build's folder; its output, or "" after printing why it failed.
QByteArray Script(const QString& command) {
    QProcess script;
    script.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    script.start(kScript, {command, kFolder});
    // Waits up to 120 seconds; a timeout, a crash or a nonzero exit yields empty output, and the
    // caller carries on with it.
    if (script.waitForFinished(120000) && script.exitStatus() == QProcess::NormalExit && script.exitCode() == 0)
        return script.readAllStandardOutput();
    std::fprintf(stderr, "test bed: %s %s failed; the tests that need a server will fail\n", qPrintable(command),
                 qPrintable(kFolder));
    return {};
}

}  // namespace

TScopedServer::TScopedServer() {
    // A process whose FIREBIRD already equals the folder neither starts nor stops the server.
    if (qEnvironmentVariable("FIREBIRD") == kFolder) return;
    FHeld = true;
    Script("start");
    for (const QByteArray& line : Script("env").split('\n')) {
        // Splits at the first "=", so "A=b=c" sets A to "b=c"; lines with no "=" or starting with
        // it are skipped.
        const qsizetype equals = line.indexOf('=');
        if (equals > 0) qputenv(line.left(equals).constData(), line.mid(equals + 1));
    }
}

TScopedServer::~TScopedServer() {
    if (FHeld) Script("stop");
}

QString ServerPort() {
    QFile config(qEnvironmentVariable("FIREBIRD") + "/firebird.conf");
    if (qEnvironmentVariableIsEmpty("FIREBIRD") || !config.open(QIODevice::ReadOnly)) return {};
    // Multiline makes ^ and $ match each line; the first matching line wins, and no match gives
    // "".
    static const QRegularExpression port(R"(^\s*RemoteServicePort\s*=\s*(\d+)\s*$)",
                                         QRegularExpression::MultilineOption);
    return port.match(QString::fromUtf8(config.readAll())).captured(1);
}

QString ServerHost() {
    // With no port found this is "localhost/".
    return "localhost/" + ServerPort();
}

TCommand ServeCommand(const QString& folder) {
    return {kScript, {"serve", folder}};
}

}  // namespace testbed
