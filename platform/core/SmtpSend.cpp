#include "SmtpSend.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <algorithm>
#include <chrono>
#include <future>
#include <memory>

#include "CurlLibrary.h"
#include "FailureCause.h"
#include "HttpDownload.h"
#include "RunControl.h"

namespace {

using TEasy = std::unique_ptr<CURL, decltype(TCurlApi::easy_cleanup)>;
using TMime = std::unique_ptr<curl_mime, decltype(TCurlApi::mime_free)>;
using TList = std::unique_ptr<curl_slist, decltype(TCurlApi::slist_free_all)>;

void Append(const TCurlApi& api, TList& list, const QString& line) {
    curl_slist* grown = api.slist_append(list.get(), line.toUtf8().constData());
    if (!grown) throw std::bad_alloc();
    list.release();
    list.reset(grown);
}

QString Url(const TSmtpServer& server) {
    const QString host = server.host.trimmed().contains(QLatin1Char(':'))
                             ? QLatin1Char('[') + server.host.trimmed() + QLatin1Char(']')
                             : server.host.trimmed();
    const QString scheme = server.tls == TSmtpTls::Implicit ? QStringLiteral("smtps") : QStringLiteral("smtp");
    return QStringLiteral("%1://%2:%3").arg(scheme, host).arg(server.port);
}

long TlsUse(TSmtpTls tls) {
    switch (tls) {
        case TSmtpTls::Explicit:
            return CURLUSESSL_TRY;
        case TSmtpTls::Required:
        case TSmtpTls::Implicit:
            return CURLUSESSL_ALL;
        case TSmtpTls::None:
            break;
    }
    return CURLUSESSL_NONE;
}

// Where the dialogue stands, as the library reports it line by line and between its waits: which
// reply is due and since when, whether the whole message went after DATA's go-ahead, and the last
// reply that refused something, kept whole so the user reads the server's own words beside the
// library's summary, with the verb of the command it answered (never more of a command: AUTH carries
// credentials). Touched on the library's thread only.
struct TDialogue {
    using Clock = std::chrono::steady_clock;
    TSmtpReplyLimits limits;
    const TRunStop* stop = nullptr;  // the run under way; null outside one
    QStringList current;             // the lines of a reply still to end
    QString lastRefusal;
    QString lastVerb;
    QString refusedVerb;
    bool awaiting = true;  // a reply is due (the greeting first), or the server is taking the data
    Clock::time_point since = Clock::now();
    bool dataGoAhead = false;  // 354: the message's data goes now
    curl_off_t dataSent = 0;
    bool dataEnd = false;       // all of it went: the reply to the end of the data is due
    bool dataEndReply = false;  // the server's reply after the go-ahead came
    bool timedOut = false;      // a reply did not come within its limit
    bool stopped = false;
    int limitMs() const { return dataEnd ? limits.dataEndMs : limits.commandMs; }
    // Without a known size the data is taken as gone whole: an outcome then said unknown is never a
    // message that was sent said as not sent.
    static bool WentWhole(curl_off_t sent, curl_off_t toSend) { return toSend <= 0 || sent >= toSend; }
    void Await() {
        awaiting = true;
        since = Clock::now();
    }
};

int FollowDialogue(CURL*, curl_infotype type, char* data, size_t size, void* dialogue) {
    auto& d = *static_cast<TDialogue*>(dialogue);
    if (type == CURLINFO_HEADER_OUT) {
        d.Await();
        // A command's verb; a line of a login's exchange (encoded credentials) is no command.
        static const QStringList kVerbs = {"EHLO", "HELO", "STARTTLS", "AUTH", "MAIL", "RCPT", "DATA", "QUIT", "RSET"};
        const QString verb = QString::fromLatin1(data, static_cast<qsizetype>(std::min<size_t>(size, 9)))
                                 .section(QLatin1Char(' '), 0, 0)
                                 .trimmed()
                                 .toUpper();
        d.lastVerb = kVerbs.contains(verb) ? verb : QString();
        return 0;
    }
    if (type != CURLINFO_HEADER_IN) return 0;
    const QString line = QString::fromUtf8(data, static_cast<qsizetype>(size)).trimmed();
    d.current << line;
    if (line.size() > 3 && line.at(3) == QLatin1Char('-')) return 0;  // more lines of this reply follow
    if (line.startsWith(QLatin1Char('4')) || line.startsWith(QLatin1Char('5'))) {
        d.lastRefusal = d.current.join(' ');
        d.refusedVerb = d.lastVerb;
    }
    d.current.clear();
    d.awaiting = false;
    if (d.dataGoAhead) d.dataEndReply = true;  // the only reply after the go-ahead: the server's word on it
    if (line.startsWith(QLatin1String("354"))) {
        d.dataGoAhead = true;
        d.Await();  // the server must take the data as it goes
    }
    return 0;
}

// Called between the library's waits, about once a second while it waits for a reply: the limits
// and the user's stop end the dialogue here.
int WatchDialogue(void* dialogue, curl_off_t, curl_off_t, curl_off_t toSend, curl_off_t sent) {
    auto& d = *static_cast<TDialogue*>(dialogue);
    if (d.dataGoAhead && !d.dataEnd) {
        if (sent != d.dataSent) {
            d.dataSent = sent;
            d.since = TDialogue::Clock::now();
        }
        if (TDialogue::WentWhole(sent, toSend)) {
            d.dataEnd = true;
            d.Await();
        }
    }
    if (d.stop && d.stop->Requested()) {
        d.stopped = true;
        return 1;
    }
    const auto waited = std::chrono::duration_cast<std::chrono::milliseconds>(TDialogue::Clock::now() - d.since);
    if (d.awaiting && waited.count() > d.limitMs()) {
        d.timedOut = true;
        return 1;
    }
    return 0;
}

// A limit in the user's words: whole minutes, else seconds.
QString WaitText(int ms) {
    if (ms >= 60000 && ms % 60000 == 0)
        return ms == 60000 ? QStringLiteral("1 minuto") : QStringLiteral("%1 minutos").arg(ms / 60000);
    const int seconds = std::max(1, (ms + 999) / 1000);
    return seconds == 1 ? QStringLiteral("1 segundo") : QStringLiteral("%1 segundos").arg(seconds);
}

const char* const kUnknownOutcome =
    "O servidor não confirmou o recebimento da mensagem, que pode ter sido entregue: confira com o "
    "destinatário antes de enviá-la de novo.";
const char* const kStopped = "Envio interrompido: a mensagem não foi enviada.";
const char* const kNoReply = "O servidor não respondeu em %1.";

const char* const kNoStartTls =
    "O servidor não oferece STARTTLS: o envio parou antes da autenticação, pois a senha "
    "nunca é enviada sem TLS.";
const char* const kStartTlsRequired = "O servidor não oferece STARTTLS, que a conta exige (RequireTLS).";
const char* const kPlainWithPassword =
    "A conta pede autenticação sem TLS (NoTLS), e a senha nunca é enviada sem "
    "TLS: escolha ExplicitTLS, RequireTLS ou ImplicitTLS.";

QString Failure(const TCurlApi& api, CURLcode code, const char* detail, const TDialogue& dialogue, bool credentials) {
    if (code == CURLE_USE_SSL_FAILED) return QString::fromUtf8(credentials ? kNoStartTls : kStartTlsRequired);
    const QString library = CurlErrorText(api, code, detail);
    // The command the server refused says more than the library's summary of it.
    TFailureCause cause = dialogue.lastRefusal.isEmpty() ? TFailureCause::Unknown
                                                         : FailureCauses::CauseOfMailRefusal(dialogue.refusedVerb);
    if (cause == TFailureCause::Unknown) cause = FailureCauses::CauseOfTransfer(code);
    return FailureCauses::Described(
        cause, dialogue.lastRefusal.isEmpty() ? library : QStringLiteral("%1 (%2)").arg(library, dialogue.lastRefusal));
}

}  // namespace

THook<TSmtpReplyLimits>& SmtpReplyLimitsHook() {
    static THook<TSmtpReplyLimits> hook;
    return hook;
}

TSmtpTls SmtpTlsFromWord(const QString& word) {
    if (word == QLatin1String("ExplicitTLS")) return TSmtpTls::Explicit;
    if (word == QLatin1String("RequireTLS")) return TSmtpTls::Required;
    if (word == QLatin1String("ImplicitTLS")) return TSmtpTls::Implicit;
    return TSmtpTls::None;
}

TSmtpResult SmtpSend(const TSmtpServer& server, const TMailMessage& message) {
    TSmtpResult result;
    if (const auto fault = MailMessageFault(message)) {
        result.error = *fault;
        return result;
    }
    for (const QString& file : message.attachments)
        if (!QFileInfo(file).isFile() || !QFileInfo(file).isReadable()) {
            result.error = QStringLiteral("Não foi possível ler o anexo %1").arg(file);
            return result;
        }
    // Credentials travel only under TLS: "STARTTLS when offered" then requires it, and a plain
    // connection is not even opened. An account that does not log in may still go in clear.
    const bool credentials = server.authenticate;
    if (credentials && server.tls == TSmtpTls::None) {
        result.error = QString::fromUtf8(kPlainWithPassword);
        return result;
    }
    const long tlsUse =
        credentials && server.tls == TSmtpTls::Explicit ? static_cast<long>(CURLUSESSL_ALL) : TlsUse(server.tls);
    const TCurlLibrary library = CurlLibrary();
    if (!library.api) {
        result.error = library.error;
        return result;
    }
    const TCurlApi& api = *library.api;
    // What the handle writes to lives longer than the handle: the library may use it until its cleanup.
    char detail[CURL_ERROR_SIZE] = {};
    TDialogue dialogue;
    dialogue.limits = SmtpReplyLimitsHook().Current();
    dialogue.stop = RunStopHook().Current();
    TEasy easy(api.easy_init(), api.easy_cleanup);
    if (!easy) {
        result.error = QStringLiteral("Não foi possível iniciar o envio.");
        return result;
    }
    CURL* e = easy.get();
    const QByteArray url = Url(server).toUtf8();
    const QByteArray authority = CertificateAuthorityFileHook().Current().toLocal8Bit();
    const QByteArray from = ('<' + message.fromAddress.trimmed() + '>').toUtf8();
    const QByteArray user = server.user.toUtf8();
    const QByteArray password = server.password.toUtf8();
    const QByteArray body = message.body.toUtf8();

    TList recipients(nullptr, api.slist_free_all);
    for (const QString& address : message.to + message.cc) Append(api, recipients, '<' + address + '>');
    TList headers(nullptr, api.slist_free_all);
    for (const QString& line : MailHeaderLines(message)) Append(api, headers, line);

    TMime mime(api.mime_init(e), api.mime_free);
    curl_mimepart* text = api.mime_addpart(mime.get());
    api.mime_data(text, body.constData(), static_cast<size_t>(body.size()));
    api.mime_type(text, "text/plain; charset=UTF-8");
    api.mime_encoder(text, "quoted-printable");
    for (const QString& file : message.attachments) {
        curl_mimepart* part = api.mime_addpart(mime.get());
        if (api.mime_filedata(part, QFileInfo(file).absoluteFilePath().toLocal8Bit().constData()) != CURLE_OK) {
            result.error = QStringLiteral("Não foi possível ler o anexo %1").arg(file);
            return result;
        }
        api.mime_type(part, "application/octet-stream");
        api.mime_encoder(part, "base64");
        // The library would write the name raw between quotes; ours encodes what is not ASCII.
        TList disposition(nullptr, api.slist_free_all);
        Append(api, disposition, AttachmentDisposition(QFileInfo(file).fileName()));
        api.mime_headers(part, disposition.release(), 1);
    }

    api.easy_setopt(e, CURLOPT_URL, url.constData());
    api.easy_setopt(e, CURLOPT_PROTOCOLS_STR, "smtp,smtps");
    api.easy_setopt(e, CURLOPT_ERRORBUFFER, detail);
    api.easy_setopt(e, CURLOPT_DEBUGFUNCTION, &FollowDialogue);
    api.easy_setopt(e, CURLOPT_DEBUGDATA, &dialogue);
    api.easy_setopt(e, CURLOPT_VERBOSE, 1L);  // the lines reach FollowDialogue only so; nothing is printed
    api.easy_setopt(e, CURLOPT_XFERINFOFUNCTION, &WatchDialogue);
    api.easy_setopt(e, CURLOPT_XFERINFODATA, &dialogue);
    api.easy_setopt(e, CURLOPT_NOPROGRESS, 0L);
    api.easy_setopt(e, CURLOPT_USE_SSL, tlsUse);
    api.easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
    api.easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
    api.easy_setopt(e, CURLOPT_SSLVERSION, CURL_SSLVERSION_TLSv1_2);
    if (!authority.isEmpty()) api.easy_setopt(e, CURLOPT_CAINFO, authority.constData());
    api.easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(server.connectTimeoutMs));
    // The library's own limit only backs up WatchDialogue's, which tells the reply waited for.
    const int longest = std::max(dialogue.limits.commandMs, dialogue.limits.dataEndMs);
    api.easy_setopt(e, CURLOPT_SERVER_RESPONSE_TIMEOUT, static_cast<long>(longest / 1000 + 2));
    if (server.authenticate) {
        api.easy_setopt(e, CURLOPT_USERNAME, user.constData());
        api.easy_setopt(e, CURLOPT_PASSWORD, password.constData());
    }
    api.easy_setopt(e, CURLOPT_MAIL_FROM, from.constData());
    api.easy_setopt(e, CURLOPT_MAIL_RCPT, recipients.get());
    api.easy_setopt(e, CURLOPT_HTTPHEADER, headers.get());
    api.easy_setopt(e, CURLOPT_MIMEPOST, mime.get());
    api.easy_setopt(e, CURLOPT_UPLOAD, 1L);
    if (!BeginRunStep(TRunStep::Send)) {
        result.stopped = true;
        result.error = QString::fromUtf8(kStopped);
        return result;
    }
    // The library blocks in parts of the dialogue (the end of the data, and QUIT when the handle is
    // cleaned up), so both run on a thread of their own while this one keeps its events going.
    std::future<CURLcode> running = std::async(std::launch::async, [&api, &dialogue, e = easy.release()] {
        const CURLcode code = api.easy_perform(e);
        // A connection lost right after the data's end may come before the library's next report.
        curl_off_t sent = 0, toSend = -1;
        api.easy_getinfo(e, CURLINFO_SIZE_UPLOAD_T, &sent);
        api.easy_getinfo(e, CURLINFO_CONTENT_LENGTH_UPLOAD_T, &toSend);
        if (dialogue.dataGoAhead && TDialogue::WentWhole(sent, toSend)) dialogue.dataEnd = true;
        api.easy_cleanup(e);
        return code;
    });
    while (running.wait_for(std::chrono::milliseconds(10)) != std::future_status::ready)
        QCoreApplication::processEvents();
    const CURLcode code = running.get();
    result.sent = code == CURLE_OK;
    if (result.sent) return result;
    if (dialogue.dataEnd && !dialogue.dataEndReply) {
        result.unknown = true;
        result.error = QString::fromUtf8(kUnknownOutcome);
    } else if (dialogue.stopped) {
        result.stopped = true;
        result.error = QString::fromUtf8(kStopped);
    } else if (dialogue.timedOut) {
        result.error = FailureCauses::Described(TFailureCause::TimedOut,
                                                QString::fromUtf8(kNoReply).arg(WaitText(dialogue.limitMs())));
    } else {
        result.error = Failure(api, code, detail, dialogue, credentials);
    }
    return result;
}
