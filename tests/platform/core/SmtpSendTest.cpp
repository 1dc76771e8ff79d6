// Sending through a loopback mail server: the message and its attachments as received, the login
// by either mechanism, a refused recipient, and each TLS mode against the test's own certificate.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <QTcpServer>
#include <QTcpSocket>

#include "FailureCause.h"
#include "HttpDownload.h"
#include "HttpsPeer.h"
#include "LoopbackPort.h"
#include "SmtpPeer.h"
#include "SmtpSend.h"

namespace {

const QByteArray& Pdf() {
    // The bytes include a zero and bytes above 0x7f, so the attachment must survive as binary;
    // sizeof - 1 drops only the literal's terminator and keeps the inner zero.
    static const char bytes[] = "%PDF-1.4\0\x01\x02\xff binary";
    static const QByteArray pdf(bytes, sizeof bytes - 1);
    return pdf;
}

// One MIME part: its header lines, and its body after the first blank line.
struct TPart {
    QByteArray head;
    QByteArray body;
};

// The parts of a multipart message, split at its boundary.
QList<TPart> Parts(const QByteArray& data) {
    // The boundary comes from the first boundary= parameter, quoted or not.
    const QRegularExpression boundaryPattern("boundary=\"?([^\"\\r\\n;]+)");
    const auto match = boundaryPattern.match(QString::fromLatin1(data));
    if (!match.hasMatch()) return {};
    const QByteArray boundary = "--" + match.captured(1).toLatin1();
    QList<TPart> parts;
    const QByteArray& joined = data;
    qsizetype at = joined.indexOf(boundary);
    while (at >= 0) {
        const qsizetype start = at + boundary.size();
        // "--" right after the boundary marks the closing delimiter, which ends the parts.
        if (joined.mid(start, 2) == "--") break;
        const qsizetype next = joined.indexOf(boundary, start);
        // start + 2 skips the CRLF that ends the boundary line.
        const QByteArray piece = joined.mid(start + 2, next - start - 2);
        const qsizetype split = piece.indexOf("\r\n\r\n");
        // chopped(2) drops the CRLF that belongs to the next boundary line.
        parts << TPart{piece.left(split), piece.mid(split + 4).chopped(2)};
        at = next;
    }
    return parts;
}

// The name is matched without regard to case and must be followed by ':'; the value is trimmed,
// and the result is empty when the header is absent.
QByteArray HeaderOf(const QByteArray& data, const QByteArray& name) {
    for (const QByteArray& line : data.split('\n'))
        if (line.toLower().startsWith(name.toLower() + ":")) return line.mid(name.size() + 1).trimmed();
    return {};
}

class SmtpSending : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(FFolder.isValid());
        // Both attachments exist before each test; a test that needs a missing file names one
        // never written.
        Write("relatorio.pdf", Pdf());
        Write("notas.txt", "primeira linha\r\n.linha com ponto\r\n");
    }
    void Write(const QString& name, const QByteArray& bytes) {
        QFile file(FFolder.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    // Defaults to no login over the given TLS mode; tests turn on authenticate where they need it.
    TSmtpServer Server(const TSmtpPeer& peer, TSmtpTls tls = TSmtpTls::None) {
        TSmtpServer server;
        server.host = "127.0.0.1";
        server.port = peer.Port();
        server.tls = tls;
        server.authenticate = false;
        server.user = "conta@exemplo.com.br";
        server.password = "s3nh@ secreta";
        return server;
    }
    TMailMessage Message() {
        TMailMessage m;
        m.fromAddress = "conta@exemplo.com.br";
        m.fromName = "Conta";
        m.to = {"destino@exemplo.com.br"};
        m.subject = "Quarvel - Remessa de Documentos";
        m.body = "Segue o relatório.\nAté mais.";
        return m;
    }
    QTemporaryDir FFolder;
    // Tests in this fixture run with THttpsPeer's authority file in scope. The SmtpSendTrust test
    // has no fixture and expects the certificate to be refused.
    ScopedCertificateAuthority FTrusted{THttpsPeer::AuthorityFile()};
};

}  // namespace

TEST_F(SmtpSending, TheMessageArrivesWithItsTextAndAttachments) {
    TSmtpPeer peer({});
    TMailMessage m = Message();
    m.cc = {"copia@exemplo.com.br"};
    m.subject = "Relatório mensal";
    m.attachments = {FFolder.filePath("relatorio.pdf"), FFolder.filePath("notas.txt")};
    const TSmtpResult result = SmtpSend(Server(peer), m);
    ASSERT_TRUE(result.sent) << result.error.toStdString();
    ASSERT_EQ(peer.Messages().size(), 1);
    const TSmtpPeer::TSession& s = peer.Messages().front();
    EXPECT_EQ(s.mailFrom, "conta@exemplo.com.br");
    // Cc addresses also become recipients, after the To addresses.
    EXPECT_EQ(s.recipients, QStringList({"destino@exemplo.com.br", "copia@exemplo.com.br"}));
    EXPECT_TRUE(s.user.isEmpty());  // no login asked for
    const QByteArray head = s.data.left(s.data.indexOf("\r\n\r\n"));
    // The subject arrives exactly as EncodeHeaderText writes it.
    EXPECT_EQ(HeaderOf(head, "Subject"), EncodeHeaderText("Relatório mensal").toLatin1());
    EXPECT_EQ(HeaderOf(head, "Cc"), "copia@exemplo.com.br");
    EXPECT_TRUE(HeaderOf(head, "Content-Type").startsWith("multipart/mixed")) << head.toStdString();

    const QList<TPart> parts = Parts(s.data);
    // Three parts: the text body and the two attachments, in their given order.
    ASSERT_EQ(parts.size(), 3) << s.data.toStdString();
    EXPECT_TRUE(HeaderOf(parts[0].head, "Content-Type").contains("charset=UTF-8")) << parts[0].head.toStdString();
    // The text is quoted-printable: the UTF-8 bytes of "ó" appear as =C3=B3.
    EXPECT_TRUE(parts[0].body.contains("relat=C3=B3rio")) << parts[0].body.toStdString();
    const struct {
        const char* name;
        QByteArray bytes;
    } files[] = {{"relatorio.pdf", Pdf()}, {"notas.txt", "primeira linha\r\n.linha com ponto\r\n"}};
    for (int i = 0; i < 2; ++i) {
        EXPECT_TRUE(parts[i + 1].head.contains(QByteArray("filename=\"") + files[i].name + "\""))
            << parts[i + 1].head.toStdString();
        // Base64-decoding each attachment's body gives back the file's exact bytes.
        EXPECT_EQ(QByteArray::fromBase64(parts[i + 1].body), files[i].bytes) << files[i].name;
    }
}

TEST_F(SmtpSending, LogsInWithEitherMechanism) {
    for (const char* mechanism : {"PLAIN", "LOGIN"}) {
        TSmtpPeer peer({.authMechanisms = mechanism});
        // Explicit TLS is used so that the peer sees the credentials under encryption.
        TSmtpServer server = Server(peer, TSmtpTls::Explicit);
        server.authenticate = true;
        const TSmtpResult result = SmtpSend(server, Message());
        ASSERT_TRUE(result.sent) << mechanism << ": " << result.error.toStdString();
        ASSERT_EQ(peer.Messages().size(), 1);
        // The peer reports which mechanism was used, so each loop checks that its own was chosen.
        EXPECT_EQ(peer.Messages().front().mechanism, mechanism);
        EXPECT_EQ(peer.Messages().front().user, "conta@exemplo.com.br");
        EXPECT_EQ(peer.Messages().front().password, "s3nh@ secreta");
        EXPECT_TRUE(peer.Messages().front().encrypted) << mechanism;
    }
}

// The password goes out only under TLS, whatever the account's mode; an account that does not log
// in still sends where its mode allows plain text.
TEST_F(SmtpSending, CredentialsNeverTravelWithoutTls) {
    const struct {
        const char* what;
        bool offerStartTls;
        TSmtpTls tls;
        bool authenticate;
        bool sent;
        const char* reason;  // in the error when not sent
    } cases[] = {
        {"explicit without the offer stops before the login", false, TSmtpTls::Explicit, true, false, "STARTTLS"},
        {"explicit with the offer logs in under TLS", true, TSmtpTls::Explicit, true, true, ""},
        {"no TLS with a login is refused", true, TSmtpTls::None, true, false, "NoTLS"},
        {"required without the offer stops before the login", false, TSmtpTls::Required, true, false, "STARTTLS"},
        {"explicit without the offer and without a login stays plain", false, TSmtpTls::Explicit, false, true, ""},
    };
    for (const auto& c : cases) {
        TSmtpPeer peer({.offerStartTls = c.offerStartTls, .authMechanisms = "PLAIN"});
        TSmtpServer server = Server(peer, c.tls);
        server.authenticate = c.authenticate;
        const TSmtpResult result = SmtpSend(server, Message());
        // Logging in needs TLS whatever the mode: Explicit or Required without the offer stops,
        // and None with a login is refused.
        EXPECT_EQ(result.sent, c.sent) << c.what << ": " << result.error.toStdString();
        // An empty reason is contained in any text, so the successful cases pass this check.
        EXPECT_TRUE(result.error.contains(c.reason)) << c.what << ": " << result.error.toStdString();
        // A login counts only when the send succeeded with authentication on.
        EXPECT_EQ(peer.Logins(), c.sent && c.authenticate ? 1 : 0) << c.what;
        // No session may hold a password that arrived in clear text.
        for (const TSmtpPeer::TSession& session : peer.Messages())
            EXPECT_TRUE(session.encrypted || session.password.isEmpty()) << c.what;
    }
}

// A name beyond ASCII arrives encoded by RFC 2231 and decodes to the file's own name.
TEST_F(SmtpSending, AnAttachmentsNameBeyondAsciiIsEncoded) {
    const QString name = QString::fromUtf8("relatório de ação.pdf");
    Write(name, Pdf());
    TSmtpPeer peer({});
    TMailMessage m = Message();
    m.attachments = {FFolder.filePath(name)};
    const TSmtpResult result = SmtpSend(Server(peer), m);
    ASSERT_TRUE(result.sent) << result.error.toStdString();
    ASSERT_EQ(peer.Messages().size(), 1);
    const QList<TPart> parts = Parts(peer.Messages().front().data);
    ASSERT_EQ(parts.size(), 2);
    const QByteArray head = parts[1].head;
    // A name beyond ASCII gets no plain quoted filename parameter.
    EXPECT_FALSE(head.contains("filename=\"")) << head.toStdString();
    const qsizetype at = head.indexOf("filename*=UTF-8''");
    ASSERT_GE(at, 0) << head.toStdString();
    // at + 17 skips the 17 characters of "filename*=UTF-8''"; the value ends at the line's CR.
    const QByteArray encoded = head.mid(at + 17).split('\r').front().trimmed();
    EXPECT_EQ(QString::fromUtf8(QByteArray::fromPercentEncoding(encoded)), name) << head.toStdString();
    EXPECT_EQ(QByteArray::fromBase64(parts[1].body), Pdf());
}

TEST_F(SmtpSending, ARefusedRecipientOrAMissingFileFailsTheSendWithAReason) {
    TSmtpPeer peer({.refused = {"ninguem@exemplo.com.br"}});
    TMailMessage m = Message();
    m.to = {"destino@exemplo.com.br", "ninguem@exemplo.com.br"};
    TSmtpResult result = SmtpSend(Server(peer), m);
    EXPECT_FALSE(result.sent);
    // The error starts with the cause's sentence and a blank line, followed by the server's reply.
    EXPECT_TRUE(result.error.startsWith(FailureCauses::Sentence(TFailureCause::RecipientRefused) + "\n\n"))
        << result.error.toStdString();
    EXPECT_TRUE(result.error.contains("550 5.1.1 mailbox unavailable")) << result.error.toStdString();
    // No message is delivered when any one recipient is refused.
    EXPECT_TRUE(peer.Messages().isEmpty());

    m = Message();
    m.attachments = {FFolder.filePath("sumiu.pdf")};
    result = SmtpSend(Server(peer), m);
    EXPECT_FALSE(result.sent);
    // A missing attachment fails the send with the file's name in the error.
    EXPECT_TRUE(result.error.contains("sumiu.pdf")) << result.error.toStdString();

    m = Message();
    m.subject = "x\r\nBcc: espiao@exemplo.com.br";
    result = SmtpSend(Server(peer), m);
    EXPECT_FALSE(result.sent);
    // A line break in the subject stops the send before any message reaches the server.
    EXPECT_TRUE(peer.Messages().isEmpty());
}

TEST_F(SmtpSending, EachTlsModeAgainstTheTestsCertificate) {
    const struct {
        const char* what;
        TSmtpPeer::TOptions peer;
        TSmtpTls tls;
        bool sent;
        bool encrypted;
    } cases[] = {
        {"none", {.offerStartTls = true}, TSmtpTls::None, true, false},
        {"explicit upgrades", {.offerStartTls = true}, TSmtpTls::Explicit, true, true},
        {"explicit without the offer stays plain", {.offerStartTls = false}, TSmtpTls::Explicit, true, false},
        {"required upgrades", {.offerStartTls = true}, TSmtpTls::Required, true, true},
        {"required without the offer refuses", {.offerStartTls = false}, TSmtpTls::Required, false, false},
        {"implicit", {.implicitTls = true, .offerStartTls = false}, TSmtpTls::Implicit, true, true},
    };
    // Explicit falls back to plain text when STARTTLS is not offered, while Required refuses;
    // Implicit needs a peer that starts in TLS.
    for (const auto& c : cases) {
        TSmtpPeer peer(c.peer);
        const TSmtpResult result = SmtpSend(Server(peer, c.tls), Message());
        EXPECT_EQ(result.sent, c.sent) << c.what << ": " << result.error.toStdString();
        EXPECT_EQ(peer.Messages().size(), c.sent ? 1 : 0) << c.what;
        // The empty check keeps front() from running on an empty list after a failed size check.
        if (c.sent && !peer.Messages().isEmpty()) {
            EXPECT_EQ(peer.Messages().front().encrypted, c.encrypted) << c.what;
        }
    }
}

TEST(SmtpSendTrust, AnUntrustedCertificateIsRefused) {
    for (const TSmtpTls tls : {TSmtpTls::Explicit, TSmtpTls::Implicit}) {
        // The peer speaks TLS from the start only for the Implicit mode.
        TSmtpPeer peer({.implicitTls = tls == TSmtpTls::Implicit});
        TSmtpServer server;
        server.host = "127.0.0.1";
        server.port = peer.Port();
        server.tls = tls;
        server.authenticate = true;
        server.user = "conta@exemplo.com.br";
        server.password = "nunca vista";
        TMailMessage m;
        m.fromAddress = "conta@exemplo.com.br";
        m.to = {"destino@exemplo.com.br"};
        const TSmtpResult result = SmtpSend(server, m);
        EXPECT_FALSE(result.sent);
        EXPECT_TRUE(result.error.startsWith(FailureCauses::Sentence(TFailureCause::CertificateRefused)))
            << result.error.toStdString();
        // Refused at TLS setup, so no message and no password reach the peer.
        EXPECT_TRUE(peer.Messages().isEmpty());
    }
}

// Each failure a send meets for real says its cause in Portuguese, the library's and the server's
// words below: a password refused, no server at the port, a server that says nothing, a server that
// speaks no TLS where TLS is due.
TEST_F(SmtpSending, EachFailureSaysItsCauseInPortuguese) {
    // The peer accepts only "a certa", so the password "errada" used below is refused with 535.
    TSmtpPeer refusing({.offerStartTls = true, .authMechanisms = "PLAIN", .password = "a certa"});
    QTcpServer silent;  // takes the connection and never greets
    ASSERT_TRUE(silent.listen(QHostAddress::LocalHost, 0));
    QTcpServer plain;  // greets in clear text
    ASSERT_TRUE(plain.listen(QHostAddress::LocalHost, 0));
    // The plain peer greets every connection in clear text, so an Implicit TLS handshake against
    // it fails.
    QObject::connect(&plain, &QTcpServer::newConnection, &plain, [&plain] {
        while (QTcpSocket* socket = plain.nextPendingConnection()) socket->write("220 plain peer\r\n");
    });
    // UnusedLoopbackPort gives a port with no listener, so connecting fails.
    const int nobody = UnusedLoopbackPort();
    const struct {
        const char* what;
        int port;
        TSmtpTls tls;
        TFailureCause cause;
        const char* words;  // of the text below the sentence
    } cases[] = {
        {"a password refused", refusing.Port(), TSmtpTls::Explicit, TFailureCause::WrongLogin, "535"},
        {"no server at the port", nobody, TSmtpTls::Explicit, TFailureCause::ServerUnreachable, "connect"},
        {"a server that says nothing", silent.serverPort(), TSmtpTls::Explicit, TFailureCause::TimedOut, "1 segundo"},
        {"a server without TLS", plain.serverPort(), TSmtpTls::Implicit, TFailureCause::TlsFailed, "SSL"},
    };
    for (const auto& c : cases) {
        TSmtpServer server;
        server.host = "127.0.0.1";
        server.port = c.port;
        server.tls = c.tls;
        server.authenticate = true;
        server.user = "conta@exemplo.com.br";
        server.password = "errada";
        // The library counts the greeting into its connection: a longer limit there leaves the silent
        // server to the reply limit, the one the text names.
        server.connectTimeoutMs = 5000;
        // A reply limit of 1 second for commands and for the end of the data, which the text of
        // the timeout names as "1 segundo".
        const ScopedSmtpReplyLimits limits({.commandMs = 1000, .dataEndMs = 1000});
        const TSmtpResult result = SmtpSend(server, Message());
        EXPECT_FALSE(result.sent) << c.what;
        // Each error starts with the cause's sentence followed by a blank line; the words are
        // looked for only after it.
        const QString sentence = FailureCauses::Sentence(c.cause) + "\n\n";
        EXPECT_TRUE(result.error.startsWith(sentence)) << c.what << ": " << result.error.toStdString();
        EXPECT_TRUE(result.error.mid(sentence.size()).contains(c.words, Qt::CaseInsensitive))
            << c.what << ": " << result.error.toStdString();
        EXPECT_FALSE(result.error.contains("errada")) << c.what;  // never the password
    }
    // The refused login means nothing was sent.
    EXPECT_TRUE(refusing.Messages().isEmpty());
}

TEST(SmtpSendWords, EachTlsWord) {
    const struct {
        const char* word;
        TSmtpTls tls;
    } cases[] = {{"NoTLS", TSmtpTls::None},
                 {"ExplicitTLS", TSmtpTls::Explicit},
                 {"RequireTLS", TSmtpTls::Required},
                 {"ImplicitTLS", TSmtpTls::Implicit},
                 {"SSL", TSmtpTls::None}};
    // The table maps each word to a mode; "SSL", like "NoTLS", gives None.
    for (const auto& c : cases) EXPECT_EQ(SmtpTlsFromWord(c.word), c.tls) << c.word;
}
