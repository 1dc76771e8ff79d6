/*
 * Plays a scripted SMTP server on loopback for the mail tests. The constructor listens on a free
 * port, and each accepted connection becomes a QSslSocket handed to Serve. Serve keeps a
 * per-connection state fed by readyRead and cuts the input into CRLF-ended lines. Lines in the
 * data stage pile up until a lone "." records the session in FMessages. Lines in the auth stages
 * read the client's base64 answers, and every other line is dispatched on its command verb. The
 * options choose TLS, the password check, refused recipients, reply delays and closing at the
 * data's end.
 */
#include "SmtpPeer.h"

#include <gtest/gtest.h>

#include <QPointer>
#include <QSslConfiguration>
#include <QSslSocket>
#include <QTcpServer>
#include <QTimer>

#include "HttpsPeer.h"

namespace {

// Hands each connection over as a QSslSocket, so that either TLS start is possible on it.
class TSslCapableServer : public QTcpServer {
public:
    // Called for every accepted socket without a check, so it must be set before listening starts,
    // as the constructor does.
    std::function<void(QSslSocket*)> accepted;

protected:
    void incomingConnection(qintptr descriptor) override {
        // Parented to the server, so sockets still open are deleted with the peer; the TLS
        // configuration is set up front so either TLS start can follow.
        auto* socket = new QSslSocket(this);
        socket->setSslConfiguration(THttpsPeer::ServerConfiguration());
        // A descriptor that cannot be adopted is dropped without ever calling accepted.
        if (!socket->setSocketDescriptor(descriptor)) {
            delete socket;
            return;
        }
        accepted(socket);
    }
};

// Writes the reply after the delay, unless the connection is gone by then.
void ReplyLater(QSslSocket* socket, int delayMs, const QByteArray& reply) {
    // A zero or negative delay writes at once, inside the same readyRead pass, so the reply keeps
    // its order with the others.
    if (delayMs <= 0) {
        socket->write(reply);
        return;
    }
    // With the socket as context, the timer is dropped if the socket is destroyed first; the
    // QPointer checks again when it fires.
    QTimer::singleShot(delayMs, socket, [alive = QPointer<QSslSocket>(socket), reply] {
        if (alive) alive->write(reply);
    });
}

QString Between(const QByteArray& line, char open, char close) {
    // The close is searched only after the open: in "MAIL FROM:<x>" from is 10 and to is 12,
    // giving mid(11, 1) = "x"; if either is missing the result is "".
    const qsizetype from = line.indexOf(open), to = line.indexOf(close, from + 1);
    return from < 0 || to < 0 ? QString() : QString::fromUtf8(line.mid(from + 1, to - from - 1));
}

// "\0user\0password", in base64.
void Plain(TSmtpPeer::TSession& session, const QByteArray& response) {
    // Field 0 is the authorization identity, ignored; value() gives empty for missing fields, so a
    // malformed answer leaves user and password empty.
    const QList<QByteArray> fields = QByteArray::fromBase64(response).split('\0');
    session.user = QString::fromUtf8(fields.value(1));
    session.password = QString::fromUtf8(fields.value(2));
}

struct TState {
    // The stage decides how the next line is read: Command dispatches on its verb, the auth stages
    // take exactly one line, and Data takes lines until ".".
    enum Stage { Command, Data, AuthPlain, AuthLoginUser, AuthLoginPassword } stage = Command;
    // Holds the bytes after the last CRLF, carried over to the next readyRead.
    QByteArray buffer;
    TSmtpPeer::TSession session;
};

}  // namespace

// Port 0 lets the system pick a free port, which Port() reads back; a listen failure is a test
// failure, but the object is still built.
TSmtpPeer::TSmtpPeer(TOptions options) : FOptions(std::move(options)) {
    auto server = std::make_unique<TSslCapableServer>();
    server->accepted = [this](QSslSocket* socket) { Serve(socket); };
    if (!server->listen(QHostAddress::LocalHost, 0)) ADD_FAILURE() << "the mail peer cannot listen";
    FServer = std::move(server);
}

TSmtpPeer::~TSmtpPeer() = default;

int TSmtpPeer::Port() const {
    return FServer->serverPort();
}

void TSmtpPeer::Serve(QSslSocket* socket) {
    // Shared with the readyRead lambda, which keeps it alive for as long as that connection lasts.
    auto state = std::make_shared<TState>();
    QObject::connect(socket, &QSslSocket::disconnected, socket, &QObject::deleteLater);
    QObject::connect(socket, &QSslSocket::readyRead, socket, [this, socket, state] {
        state->buffer += socket->readAll();
        qsizetype end;
        // One read may hold several lines, or only part of one, which stays in buffer.
        while ((end = state->buffer.indexOf("\r\n")) >= 0) {
            const QByteArray line = state->buffer.left(end);
            state->buffer.remove(0, end + 2);
            TSession& s = state->session;
            if (state->stage == TState::Data) {
                if (line == ".") {
                    s.encrypted = socket->isEncrypted();
                    FMessages << s;
                    state->stage = TState::Command;
                    // Runs after the session is appended, so the callback already sees it in
                    // Messages().
                    if (FOptions.atDataEnd) FOptions.atDataEnd();
                    if (FOptions.closeAtDataEnd)
                        socket->disconnectFromHost();
                    else
                        ReplyLater(socket, FOptions.dataEndReplyDelayMs, "250 accepted\r\n");
                } else {
                    // Dot-unstuffing: "..x" is stored as ".x", and every line gets its CRLF back.
                    s.data += (line.startsWith('.') ? line.mid(1) : line) + "\r\n";
                }
                continue;
            }
            // The answer to a login, once its password is known.
            const auto loggedIn = [this, socket, &s] {
                // An empty configured password accepts any password.
                const bool accepted = FOptions.password.isEmpty() || s.password == FOptions.password;
                socket->write(accepted ? "235 welcome\r\n" : "535 5.7.8 authentication failed\r\n");
            };
            if (state->stage == TState::AuthPlain) {
                Plain(s, line);
                state->stage = TState::Command;
                loggedIn();
                continue;
            }
            if (state->stage == TState::AuthLoginUser) {
                s.user = QString::fromUtf8(QByteArray::fromBase64(line));
                state->stage = TState::AuthLoginPassword;
                socket->write("334 UGFzc3dvcmQ6\r\n");
                continue;
            }
            if (state->stage == TState::AuthLoginPassword) {
                s.password = QString::fromUtf8(QByteArray::fromBase64(line));
                state->stage = TState::Command;
                loggedIn();
                continue;
            }
            // Uppercased, so commands match in any case.
            const QByteArray verb = line.split(' ').front().toUpper();
            if (verb == "EHLO") {
                QByteArray answer = "250-peer\r\n";
                // Offered only before encryption, so an EHLO after TLS no longer lists it.
                if (FOptions.offerStartTls && !socket->isEncrypted()) answer += "250-STARTTLS\r\n";
                if (!FOptions.authMechanisms.isEmpty())
                    answer += "250-AUTH " + FOptions.authMechanisms.toUtf8() + "\r\n";
                socket->write(answer + "250 8BITMIME\r\n");
            } else if (verb == "STARTTLS") {
                socket->write("220 go ahead\r\n");
                // Pushes the 220 out in plain text before the handshake takes the socket over.
                socket->flush();
                socket->startServerEncryption();
            } else if (verb == "AUTH") {
                // Counted when AUTH arrives, whatever the outcome.
                ++FLogins;
                const QList<QByteArray> words = line.split(' ');
                s.mechanism = QString::fromUtf8(words.value(1)).toUpper();
                if (s.mechanism == "PLAIN" && words.size() > 2) {
                    Plain(s, words.value(2));
                    loggedIn();
                } else if (s.mechanism == "PLAIN") {
                    state->stage = TState::AuthPlain;
                    socket->write("334 \r\n");
                } else if (words.size() > 2) {  // LOGIN with the user given at once
                    s.user = QString::fromUtf8(QByteArray::fromBase64(words.value(2)));
                    state->stage = TState::AuthLoginPassword;
                    socket->write("334 UGFzc3dvcmQ6\r\n");
                } else {
                    state->stage = TState::AuthLoginUser;
                    socket->write("334 VXNlcm5hbWU6\r\n");
                }
            } else if (verb == "MAIL") {
                s.mailFrom = Between(line, '<', '>');
                ReplyLater(socket, FOptions.mailReplyDelayMs, "250 ok\r\n");
            } else if (verb == "RCPT") {
                const QString address = Between(line, '<', '>');
                // Compared without regard to case; a refused address is not added to recipients.
                if (FOptions.refused.contains(address, Qt::CaseInsensitive)) {
                    socket->write("550 5.1.1 mailbox unavailable\r\n");
                } else {
                    s.recipients << address;
                    socket->write("250 ok\r\n");
                }
            } else if (verb == "DATA") {
                state->stage = TState::Data;
                socket->write("354 go on\r\n");
            } else if (verb == "QUIT") {
                socket->write("221 bye\r\n");
                socket->disconnectFromHost();
            } else {
                // Any verb not matched above gets 250.
                socket->write("250 ok\r\n");  // RSET, NOOP
            }
        }
    });
    if (FOptions.implicitTls) {
        // With implicit TLS the greeting waits for the handshake to finish, so the first bytes on
        // the wire are TLS.
        QObject::connect(socket, &QSslSocket::encrypted, socket, [socket] { socket->write("220 peer ready\r\n"); });
        socket->startServerEncryption();
    } else {
        socket->write("220 peer ready\r\n");
    }
}
