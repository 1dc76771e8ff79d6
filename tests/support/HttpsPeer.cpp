/*
 * Serves a test's canned answers over HTTPS on loopback. The server presents a key and certificate
 * that openssl makes once per program. Each accepted socket gathers its request until the blank
 * line that ends the head. Answer then takes the path from the request line, records it, writes
 * one response and closes. A path never given to Serve gets 404.
 */
#include "HttpsPeer.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslKey>
#include <QSslServer>
#include <QSslSocket>
#include <QTemporaryDir>

namespace {

// A key and a self-signed certificate for 127.0.0.1, made once per test program with openssl.
struct TCertificate {
    QTemporaryDir folder;
    QString certificate() const { return folder.filePath("peer.pem"); }
    QString key() const { return folder.filePath("peer.key"); }
    // A failure of openssl is reported as a test failure and not thrown, so the peer still starts;
    // its key and certificate are then read from missing files as empty data.
    TCertificate() {
        QProcess openssl;
        openssl.start("openssl",
                      {"req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "2", "-subj", "/CN=127.0.0.1",
                       "-addext", "subjectAltName=IP:127.0.0.1", "-keyout", key(), "-out", certificate()});
        if (!openssl.waitForFinished(60000) || openssl.exitCode() != 0)
            ADD_FAILURE() << "openssl could not make the peer's certificate: "
                          << openssl.readAllStandardError().toStdString();
    }
};

const TCertificate& Certificate() {
    // Made at the first call and kept until the program ends, so a program that never starts a
    // peer never runs openssl, and every peer shares one certificate.
    static const TCertificate made;
    return made;
}

QByteArray ReadAll(const QString& fileName) {
    QFile file(fileName);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Only 200 and 404 get their reason phrase; any other status is sent with the placeholder word
// "Status" in the status line.
QByteArray Reason(int status) {
    switch (status) {
        case 200:
            return "OK";
        case 404:
            return "Not Found";
        default:
            return "Status";
    }
}

}  // namespace

QSslConfiguration THttpsPeer::ServerConfiguration() {
    QSslConfiguration config = QSslConfiguration::defaultConfiguration();
    config.setLocalCertificate(QSslCertificate(ReadAll(Certificate().certificate())));
    config.setPrivateKey(QSslKey(ReadAll(Certificate().key()), QSsl::Rsa));
    config.setPeerVerifyMode(QSslSocket::VerifyNone);
    return config;
}

THttpsPeer::THttpsPeer() : FServer(std::make_unique<QSslServer>()) {
    FServer->setSslConfiguration(ServerConfiguration());
    if (!FServer->listen(QHostAddress::LocalHost, 0)) ADD_FAILURE() << "the peer cannot listen";
    // Drains every connection waiting at once, since one signal may stand for several.
    QObject::connect(FServer.get(), &QSslServer::pendingConnectionAvailable, FServer.get(), [this] {
        while (auto* socket = qobject_cast<QSslSocket*>(FServer->nextPendingConnection())) {
            // Each socket has its own buffer on the heap, freed when the socket is destroyed, so a
            // request arriving over several reads accumulates until its head is whole.
            auto* request = new QByteArray;
            QObject::connect(socket, &QObject::destroyed, [request] { delete request; });
            QObject::connect(socket, &QSslSocket::readyRead, socket, [this, socket, request] {
                request->append(socket->readAll());
                // "GET /file HTTP/1.1" splits into words whose second, "/file", is the path; a
                // request line without a second word gives an empty path.
                if (!request->contains("\r\n\r\n")) return;
                const QList<QByteArray> words = request->left(request->indexOf("\r\n")).split(' ');
                Answer(*socket, QString::fromUtf8(words.value(1)));
            });
            QObject::connect(socket, &QSslSocket::disconnected, socket, &QObject::deleteLater);
        }
    });
}

THttpsPeer::~THttpsPeer() = default;

QString THttpsPeer::HostAndPort() const {
    return QString("127.0.0.1:%1").arg(FServer->serverPort());
}

QString THttpsPeer::Url() const {
    return "https://" + HostAndPort();
}

QString THttpsPeer::AuthorityFile() {
    return Certificate().certificate();
}

void THttpsPeer::Answer(QSslSocket& socket, const QString& path) {
    FRequests << path;
    // An unserved path is answered 404 with the body "not here".
    const TAnswer answer = FAnswers.value(path, TAnswer{404, "not here"});
    if (answer.beforeAnswer) answer.beforeAnswer();
    QByteArray head = "HTTP/1.1 " + QByteArray::number(answer.status) + " " + Reason(answer.status) + "\r\n";
    head += "Content-Type: application/octet-stream\r\nConnection: close\r\n";
    if (answer.chunked) {
        head += "Transfer-Encoding: chunked\r\n\r\n";
        socket.write(head);
        // The body goes in pieces of at most 1000 bytes, each led by its size in hex: 2500 bytes
        // go as 3e8, 3e8, 1f4, then the zero chunk ends it.
        for (qsizetype at = 0; at < answer.body.size(); at += 1000) {
            const QByteArray piece = answer.body.mid(at, 1000);
            socket.write(QByteArray::number(piece.size(), 16) + "\r\n" + piece + "\r\n");
        }
        socket.write("0\r\n\r\n");
    } else {
        // An announced length above the body's, such as 5000 for 3000 bytes, leaves the client
        // short when the connection closes.
        const qint64 length = answer.announced >= 0 ? answer.announced : answer.body.size();
        socket.write(head + "Content-Length: " + QByteArray::number(length) + "\r\n\r\n" + answer.body);
    }
    // One answer per connection; the disconnected signal then deletes the socket and its buffer.
    socket.disconnectFromHost();
}
