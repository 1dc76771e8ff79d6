// platform/core/SmtpSend.h — sending one message through an SMTP server with libcurl. The call
// returns when the dialogue is over; the caller's events keep running meanwhile, so the window stays
// responsive, and a stop of the run under way (RunControl.h) ends the dialogue at any stage. Each
// reply of the server is waited for as long as RFC 5321 allows. TLS certificates are verified
// against the system's store (or CertificateAuthorityFileHook's file) with host-name checking, TLS
// 1.2 or later. The password goes to the library only; it is never logged.
#pragma once
#include <QString>

#include "MailMessage.h"
#include "Scoped.h"

enum class TSmtpTls {
    None,      // plain text throughout; refused for an account that logs in
    Explicit,  // STARTTLS when the server offers it; required for an account that logs in
    Required,  // STARTTLS, and no send without it
    Implicit,  // TLS from the first byte (smtps)
};

// "NoTLS", "ExplicitTLS", "RequireTLS", "ImplicitTLS"; any other word is None.
TSmtpTls SmtpTlsFromWord(const QString& word);

struct TSmtpServer {
    QString host;
    int port = 25;
    TSmtpTls tls = TSmtpTls::Explicit;
    bool authenticate = true;  // log in with user and password
    QString user;
    QString password;
    int connectTimeoutMs = 10000;
};

// How long a reply of the server is waited for (RFC 5321, 4.5.3.2): the reply to the end of the
// message's data, which the server may give only once it has taken the message, and every other
// (the greeting, each command's, and the server's taking of the data as it goes).
struct TSmtpReplyLimits {
    int commandMs = 5 * 60 * 1000;
    int dataEndMs = 10 * 60 * 1000;
};
// The limits in use: the RFC's unless a test installs shorter ones.
THook<TSmtpReplyLimits>& SmtpReplyLimitsHook();
class ScopedSmtpReplyLimits : public TScopedHook<TSmtpReplyLimits> {
public:
    explicit ScopedSmtpReplyLimits(TSmtpReplyLimits limits) : TScopedHook(SmtpReplyLimitsHook(), limits) {}
};

struct TSmtpResult {
    bool sent = false;
    // The whole message went to the server but its reply to it never came (not in time, the
    // connection lost, the send stopped meanwhile): it may have been delivered, and sending it again
    // may deliver it twice. Not sent either.
    bool unknown = false;
    bool stopped = false;  // the run was stopped before the message went whole: not sent
    QString error;         // why not, or that the outcome is unknown, for the user: the sentence of the cause
                           // above the library's and the server's words, or why it did not load
};

// The message's fault, when it has one, is reported before anything is connected. Credentials never
// travel without TLS: a send that would log in without it stops before authenticating, with the
// reason. A refusal of the server is reported with the server's whole reply.
TSmtpResult SmtpSend(const TSmtpServer& server, const TMailMessage& message);
