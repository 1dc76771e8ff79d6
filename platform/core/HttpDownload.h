// platform/core/HttpDownload.h — fetching one URL over HTTP or HTTPS with libcurl, on the caller's
// thread: the transfer is driven a slice at a time and the caller's events keep running between
// slices, so a window stays responsive, and a stop of the run under way (RunControl.h) ends it within
// a slice, whatever stage it is at. Certificates are verified
// against the system's store with host-name checking, TLS 1.2 or later.
#pragma once
#include <QIODevice>
#include <QString>
#include <functional>

#include "Scoped.h"

struct THttpResult {
    enum Outcome {
        Done,        // a 2xx answer, its whole body written
        Incomplete,  // the body ended before the length the server announced
        Cancelled,   // the progress step or the run under way asked to stop
        Failed,      // no answer, a TLS or transfer error, an HTTP error status, or a write failure
    };
    Outcome outcome = Failed;
    long status = 0;        // the HTTP status, 0 without an answer
    qint64 announced = -1;  // the body's announced length, -1 when none (chunked)
    qint64 received = 0;    // the body's bytes written
    QString error;          // why, for Failed: the sentence of the cause above the library's text or "HTTP <status>",
                            // the sink's own error, or why the library did not load
};

struct THttpOptions {
    int connectTimeoutMs = 10000;
    int readTimeoutMs = 20000;  // no byte for this long ends the transfer
};

// Receives the body as it comes; returning false stops the transfer (Failed, its message kept).
using THttpSink = std::function<bool(const char* data, qint64 size, QString& error)>;
// Called between slices with the bytes so far and the announced length (-1 unknown); false cancels.
using THttpProgress = std::function<bool(qint64 received, qint64 announced)>;

THttpResult HttpGet(const QString& url, const THttpSink& sink, const THttpProgress& progress = {},
                    const THttpOptions& options = {});
// The body into the device (opened for writing by the caller).
THttpResult HttpGet(const QString& url, QIODevice& device, const THttpProgress& progress = {},
                    const THttpOptions& options = {});

// A certificate authority file trusted instead of the system's store (tests install their own CA).
THook<QString>& CertificateAuthorityFileHook();
class ScopedCertificateAuthority : public TScopedHook<QString> {
public:
    explicit ScopedCertificateAuthority(QString file) : TScopedHook(CertificateAuthorityFileHook(), std::move(file)) {}
};
