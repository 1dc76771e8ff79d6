/*
 * Fetches one URL into a caller-supplied sink through libcurl's multi interface, driven from the
 * calling thread in slices of at most 20 ms of waiting. Between slices it lets the caller's events
 * run and asks both the run control and the progress callback whether to go on. Once the loop
 * ends, the library's final code, the HTTP status and the announced length are collected. They are
 * then mapped to one outcome in a fixed order of precedence. The device overload only wraps a
 * QIODevice as a sink.
 */
#include "HttpDownload.h"

#include <QCoreApplication>
#include <memory>

#include "CurlLibrary.h"
#include "FailureCause.h"
#include "RunControl.h"

namespace {

// Shared between HttpGet and WriteBody through CURLOPT_WRITEDATA; it records the sink's failure so
// HttpGet can tell it from a transfer error.
struct TTransfer {
    const THttpSink* sink;
    QString sinkError{};
    bool sinkFailed = false;
    qint64 received = 0;
};

// Called by libcurl for each piece of the body; a return value other than size * count makes it
// abort the transfer.
size_t WriteBody(char* data, size_t size, size_t count, void* user) {
    auto& transfer = *static_cast<TTransfer*>(user);
    const size_t bytes = size * count;
    if (!(*transfer.sink)(data, static_cast<qint64>(bytes), transfer.sinkError)) {
        transfer.sinkFailed = true;
        return 0;  // the library ends the transfer with a write error
    }
    // Counts only the bytes the sink accepted, so the received count matches what was written.
    transfer.received += static_cast<qint64>(bytes);
    return bytes;
}

using TEasy = std::unique_ptr<CURL, decltype(TCurlApi::easy_cleanup)>;
using TMulti = std::unique_ptr<CURLM, decltype(TCurlApi::multi_cleanup)>;

}  // namespace

// Created on first use; while it holds an empty path, the system's certificate store is used (see
// the CAINFO option below).
THook<QString>& CertificateAuthorityFileHook() {
    static THook<QString> hook;
    return hook;
}

THttpResult HttpGet(const QString& url, const THttpSink& sink, const THttpProgress& progress,
                    const THttpOptions& options) {
    // A result starts as Failed, so each early return that only sets error reports a failure.
    THttpResult result;
    if (!BeginRunStep(TRunStep::Transfer)) {
        result.outcome = THttpResult::Cancelled;
        return result;
    }
    const TCurlLibrary library = CurlLibrary();
    if (!library.api) {
        result.error = library.error;
        return result;
    }
    const TCurlApi& api = *library.api;
    // What the handle writes to lives longer than the handle: the library may use it until its cleanup.
    TTransfer transfer{&sink};
    char detail[CURL_ERROR_SIZE] = {};
    TEasy easy(api.easy_init(), api.easy_cleanup);
    TMulti multi(api.multi_init(), api.multi_cleanup);
    if (!easy || !multi) {
        result.error = QStringLiteral("Não foi possível iniciar a transferência.");
        return result;
    }
    const QByteArray address = url.toUtf8();
    // The file path goes to the library in the local 8-bit encoding, as file names are passed to C
    // APIs.
    const QByteArray authority = CertificateAuthorityFileHook().Current().toLocal8Bit();
    CURL* e = easy.get();
    api.easy_setopt(e, CURLOPT_URL, address.constData());
    api.easy_setopt(e, CURLOPT_ERRORBUFFER, detail);
    api.easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
    api.easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "https");  // a redirect never downgrades
    api.easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
    api.easy_setopt(e, CURLOPT_MAXREDIRS, 5L);
    api.easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
    api.easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
    api.easy_setopt(e, CURLOPT_SSLVERSION, CURL_SSLVERSION_TLSv1_2);
    if (!authority.isEmpty()) api.easy_setopt(e, CURLOPT_CAINFO, authority.constData());
    api.easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(options.connectTimeoutMs));
    api.easy_setopt(e, CURLOPT_LOW_SPEED_LIMIT, 1L);
    // Whole seconds, rounded up: 20000 ms gives 20 and 1500 ms gives 2, so a read timeout under a
    // second still becomes at least 1. Together with the limit of 1 byte/s, this ends a transfer
    // that stalls for that long.
    api.easy_setopt(e, CURLOPT_LOW_SPEED_TIME, static_cast<long>((options.readTimeoutMs + 999) / 1000));
    // A version file must be the server's current one, never a cache's.
    std::unique_ptr<curl_slist, decltype(TCurlApi::slist_free_all)> headers(
        api.slist_append(nullptr, "Cache-Control: no-cache"), api.slist_free_all);
    api.easy_setopt(e, CURLOPT_HTTPHEADER, headers.get());
    api.easy_setopt(e, CURLOPT_WRITEFUNCTION, &WriteBody);
    api.easy_setopt(e, CURLOPT_WRITEDATA, &transfer);
    api.multi_add_handle(multi.get(), e);

    int running = 1;
    bool cancelled = false;
    while (running > 0) {
        if (api.multi_perform(multi.get(), &running) != CURLM_OK) break;
        // Waits at most 20 ms for socket activity, which bounds how long a stop request or a UI
        // event waits.
        if (running > 0) api.multi_poll(multi.get(), nullptr, 0, 20, nullptr);
        curl_off_t length = -1;
        api.easy_getinfo(e, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
        // Updated every slice so the progress callback sees the length as soon as the headers
        // arrive, and -1 before then.
        result.announced = length;
        QCoreApplication::processEvents();
        if (RunStopRequested() || (progress && !progress(transfer.received, length))) {
            cancelled = true;
            break;
        }
    }
    CURLcode code = CURLE_OK;
    int queued = 0;
    // Drains every pending message; the DONE message carries the transfer's own result code, which
    // stays CURLE_OK when the loop was left by cancelling.
    while (CURLMsg* message = api.multi_info_read(multi.get(), &queued))
        if (message->msg == CURLMSG_DONE) code = message->data.result;
    api.easy_getinfo(e, CURLINFO_RESPONSE_CODE, &result.status);
    curl_off_t length = -1;
    api.easy_getinfo(e, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
    result.announced = length;
    result.received = transfer.received;
    api.multi_remove_handle(multi.get(), e);

    if (cancelled) {
        result.outcome = THttpResult::Cancelled;
    } else if (transfer.sinkFailed) {
        result.error = transfer.sinkError;
    } else if (code == CURLE_PARTIAL_FILE) {
        result.outcome = THttpResult::Incomplete;
    } else if (code != CURLE_OK) {
        result.error = FailureCauses::Described(FailureCauses::CauseOfTransfer(code), CurlErrorText(api, code, detail));
    } else if (result.status < 200 || result.status >= 300) {
        result.error = FailureCauses::Described(FailureCauses::CauseOfHttpStatus(result.status),
                                                QStringLiteral("HTTP %1").arg(result.status));
    } else if (length >= 0 && transfer.received < length) {
        result.outcome = THttpResult::Incomplete;
    } else {
        result.outcome = THttpResult::Done;
    }
    return result;
}

THttpResult HttpGet(const QString& url, QIODevice& device, const THttpProgress& progress, const THttpOptions& options) {
    // A short write counts as a failure and carries the device's own error text.
    const THttpSink sink = [&device](const char* data, qint64 size, QString& error) {
        if (device.write(data, size) == size) return true;
        error = device.errorString();
        return false;
    };
    return HttpGet(url, sink, progress, options);
}
