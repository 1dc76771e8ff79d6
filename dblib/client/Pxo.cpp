/*
 * Turns the calling thread's status vector into exceptions and searches it for codes. Each thread
 * has its own vector, so calls on different threads never mix their results. RaiseServerError
 * builds the message from the SQLCODE and the server's interpreted texts as the message options
 * allow, then throws the permission error for SQLCODE -551 and the general server error otherwise,
 * both carrying the vector's error codes in order.
 */
#include "Pxo.h"

#include "Format.h"
#include "PxoConst.h"
#include "PxoIntf.h"
#include "TextCodec.h"

namespace {

thread_local ISC_STATUS_ARRAY tStatusVector{};

// fb_interpret's buffer, as large as any message the server builds.
constexpr unsigned kInterpretBufferSize = 20480;

// The error codes of a status vector, in order; numbers, texts and warnings are no error codes.
QList<int> ErrorCodesOf(const ISC_STATUS* v) {
    // A text argument (isc_arg_cstring) takes three entries, a length and a pointer after its
    // kind; every other argument takes two.
    QList<int> codes;
    int i = 0;
    while (i + 1 < ISC_STATUS_LENGTH && v[i] != isc_arg_end) {
        if (v[i] == isc_arg_gds) codes << static_cast<int>(v[i + 1]);
        i += v[i] == isc_arg_cstring ? 3 : 2;
    }
    return codes;
}

}  // namespace

ISC_STATUS* ThreadStatusVector() {
    return tStatusVector;
}

quint8 ErrorMessageOptions() {
    // The options leave out ShowSQLCode, so messages carry no SQLCODE prefix.
    return ShowServerText | ShowSQLText;
}

void RaiseClientError(int code, const QVariantList& args) {
    throw EPxoClientError(code, Format(PxoMessageText(code), args));
}

void RaiseServerError(const TPxoClientApi& api) {
    const ISC_STATUS* status = ThreadStatusVector();
    const int errorCode = static_cast<int>(status[1]);
    const quint8 options = ErrorMessageOptions();
    const int sqlCode = api.isc_sqlcode(status);

    QString message;
    if (options & ShowSQLCode) message = "SQLCODE: " + QString::number(sqlCode);
    if (options & ShowServerText) {
        if (options & ShowSQLCode) message += "\r\n";
        QByteArray buffer(kInterpretBufferSize, '\0');
        const ISC_STATUS* cursor = status;
        // fb_interpret advances cursor and returns a positive length while messages remain; the
        // parts are joined with CRLF, and one trailing period is dropped from the whole.
        while (api.fb_interpret(buffer.data(), kInterpretBufferSize, &cursor) > 0) {
            if (!message.isEmpty() && !message.endsWith('\n')) message += "\r\n";
            message += DecodeUtf8OrWindows1252(QByteArray(buffer.constData()));
        }
    }
    if (message.endsWith('.')) message.chop(1);

    if (sqlCode == -551) {
        EPxoFirebirdPermissionError error(sqlCode, errorCode, message);
        error.SetStatusCodes(ErrorCodesOf(status));
        throw error;
    }
    EPxoFirebirdError error(sqlCode, errorCode, message);
    error.SetStatusCodes(ErrorCodesOf(status));
    throw error;
}

bool StatusVectorHasCode(std::initializer_list<ISC_STATUS> codes) {
    const ISC_STATUS* v = ThreadStatusVector();
    int i = 0;
    // The walk stops at the end marker or at the end of the vector, whichever comes first.
    while (i < ISC_STATUS_LENGTH && v[i] != isc_arg_end) {
        const ISC_STATUS kind = v[i];
        // Values of both error and number arguments are compared, so a number argument equal to a
        // listed code also counts.
        if (kind == isc_arg_gds || kind == isc_arg_number) {
            if (i + 1 < ISC_STATUS_LENGTH)
                for (ISC_STATUS code : codes)
                    if (v[i + 1] == code) return true;
            i += 2;
        } else if (kind == isc_arg_cstring) {
            i += 3;
        } else {
            i += 2;
        }
    }
    return false;
}

// Only the bytes from oldSize to newSize are zeroed; a shrink just cuts the buffer.
void ResizeZeroed(QByteArray& buffer, qsizetype oldSize, qsizetype newSize) {
    buffer.resize(newSize);
    if (newSize > oldSize) std::fill(buffer.begin() + oldSize, buffer.end(), '\0');
}
