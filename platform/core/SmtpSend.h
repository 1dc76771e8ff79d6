// platform/core/SmtpSend.h — sending one message through an SMTP server with libcurl. The call
// returns when the dialogue is over; the caller's events keep running meanwhile, so the window stays
// responsive. TLS certificates are verified against the system's store
// (or CertificateAuthorityFileHook's file) with host-name checking, TLS 1.2 or later. The password
// goes to the library only; it is never logged.
#pragma once
#include <QString>

#include "MailMessage.h"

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
    int readTimeoutMs = 10000;  // the longest wait for one answer of the server
};

struct TSmtpResult {
    bool sent = false;
    QString error;  // why not, for the user: the sentence of the cause above the library's and the server's
                    // words, or why it did not load
};

// The message's fault, when it has one, is reported before anything is connected. Credentials never
// travel without TLS: a send that would log in without it stops before authenticating, with the
// reason. A refusal of the server is reported with the server's whole reply.
TSmtpResult SmtpSend(const TSmtpServer& server, const TMailMessage& message);
