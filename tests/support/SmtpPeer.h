// tests/support/SmtpPeer.h — a mail server on loopback for the sending tests: EHLO, STARTTLS or TLS
// from the first byte with the certificate of THttpsPeer, AUTH PLAIN or LOGIN, MAIL, RCPT (refusing
// chosen addresses with 550), DATA and QUIT; it records what it was told. It may answer MAIL or the
// data's end late, or close the connection at the data's end. It runs on the test's own thread: the
// client under test keeps the thread's events running while it waits.
#pragma once
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

class QTcpServer;
class QSslSocket;

class TSmtpPeer {
public:
    struct TOptions {
        bool implicitTls = false;           // TLS from the first byte
        bool offerStartTls = true;          // STARTTLS in the EHLO answer
        QString authMechanisms{};           // e.g. "PLAIN" or "LOGIN"; empty offers no AUTH
        QStringList refused{};              // RCPT addresses answered with 550
        QString password{};                 // when set, AUTH with any other password is answered with 535
        int mailReplyDelayMs = 0;           // MAIL's reply comes this late
        int dataEndReplyDelayMs = 0;        // the reply to the data's end comes this late
        bool closeAtDataEnd = false;        // the data's end is answered by closing the connection
        std::function<void()> atDataEnd{};  // runs as the data's end arrives, the message recorded
    };
    struct TSession {
        QString user;  // from AUTH, empty without it
        QString password;
        QString mechanism;
        QString mailFrom;  // the address between "<" and ">"
        QStringList recipients;
        QByteArray data;         // the message, dot-unstuffed, without the final "."
        bool encrypted = false;  // TLS was on when MAIL came
    };

    explicit TSmtpPeer(TOptions options);
    ~TSmtpPeer();

    int Port() const;
    // The sessions that reached DATA's end, in order.
    const QList<TSession>& Messages() const { return FMessages; }
    // How many AUTH commands came, whatever became of the session.
    int Logins() const { return FLogins; }

private:
    void Serve(QSslSocket* socket);

    TOptions FOptions;
    std::unique_ptr<QTcpServer> FServer;
    QList<TSession> FMessages;
    int FLogins = 0;
};
