// tests/support/HttpsPeer.h — a web server on loopback for the download tests: HTTPS with a
// certificate made for the test program (its authority installed for the client to trust), serving
// the bodies a test gives it, also a body shorter than its announced length and a chunked one. It
// runs on the test's own thread: the client under test keeps the thread's events running while it
// waits, as the program's downloads do.
#pragma once
#include <QByteArray>
#include <QMap>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

class QSslServer;
class QSslConfiguration;

class THttpsPeer {
public:
    struct TAnswer {
        int status = 200;
        QByteArray body;
        qint64 announced = -1;  // the Content-Length sent; -1 the body's own; ignored when chunked
        bool chunked = false;
        std::function<void()> beforeAnswer{};  // run when the request arrives, before the answer goes
    };

    THttpsPeer();
    ~THttpsPeer();

    // "https://127.0.0.1:<port>"; without a scheme, as a site preference is typed.
    QString Url() const;
    QString HostAndPort() const;
    // The certificate file a client must trust to reach the peer.
    static QString AuthorityFile();
    // The certificate and key a loopback server presents, for other peers of the tests too.
    static QSslConfiguration ServerConfiguration();

    void Serve(const QString& path, TAnswer answer) { FAnswers[path] = std::move(answer); }
    const QStringList& Requests() const { return FRequests; }  // the paths asked for, in order

private:
    void Answer(class QSslSocket& socket, const QString& path);

    std::unique_ptr<QSslServer> FServer;
    QMap<QString, TAnswer> FAnswers;
    QStringList FRequests;
};
