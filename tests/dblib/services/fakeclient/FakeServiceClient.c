/* A client library whose service entry points record what they are sent and answer queries
   from a script, for byte-exact checks of parameter and start blocks. The test reaches the
   record through the fake_* functions. */
#include <ibase.h>
#include <string.h>

/* Calls beyond 64 are not recorded, any block is cut to 4096 bytes, and a reply that is too long,
   or past the 16th, is dropped. */
enum { kMaxCalls = 64, kMaxBytes = 4096, kMaxReplies = 16 };

/* One recorded call: the entry point's name, its block, which may be cut short, and for attach
   only, the service name. */
struct Call {
    char entry[16];
    unsigned char data[kMaxBytes];
    int length;
    char name[256];
};

/* State shared by every entry point and by the fake_* functions for the whole process; fake_reset
   rewinds the counters but does not clear the stored bytes. */
static struct Call calls[kMaxCalls];
static int callCount;
static struct {
    unsigned char bytes[kMaxBytes];
    int length;
} replies[kMaxReplies];
/* replyHead is the next reply isc_service_query hands out; replyCount is how many fake_reply has
   queued. */
static int replyHead, replyCount;
/* The entry whose next call is refused, once, and the entry that was refused last, which
   fb_interpret names. */
static char failing[16];
static const char* failedEntry;

/* Returns the index of the new record, or -1 when the table is full; the length stored is the
   capped one. */
static int Record(const char* entry, const void* data, int length) {
    if (callCount == kMaxCalls) return -1;
    struct Call* call = &calls[callCount];
    strncpy(call->entry, entry, sizeof call->entry - 1);
    call->length = length < kMaxBytes ? length : kMaxBytes;
    if (data && call->length > 0) memcpy(call->data, data, call->length);
    return callCount++;
}

/* A refused call: the status vector carries one error the interpreter below reads back. */
static ISC_STATUS Refuse(ISC_STATUS* status, const char* entry) {
    if (strcmp(failing, entry) != 0) return 0;
    /* The refusal is cleared when it fires, so only one call is refused and later calls to the
       same entry succeed. */
    failing[0] = 0;
    failedEntry = entry;
    status[0] = isc_arg_gds;
    status[1] = isc_network_error;
    status[2] = isc_arg_end;
    return status[1];
}

void fake_reset(void) {
    /* failedEntry is left as it is, so fb_interpret can still name an entry refused before the
       reset. */
    callCount = replyHead = replyCount = 0;
    failing[0] = 0;
}

void fake_reply(const void* bytes, int length) {
    if (replyCount == kMaxReplies || length > kMaxBytes) return;
    memcpy(replies[replyCount].bytes, bytes, length);
    replies[replyCount++].length = length;
}

void fake_fail(const char* entry) {
    strncpy(failing, entry, sizeof failing - 1);
}

int fake_call_count(void) {
    return callCount;
}

const char* fake_call(int i, const unsigned char** data, int* length, const char** name) {
    *data = calls[i].data;
    *length = calls[i].length;
    *name = calls[i].name;
    return calls[i].entry;
}

ISC_STATUS isc_rollback_retaining(ISC_STATUS* status, isc_tr_handle* tr) {
    (void)status;
    (void)tr;
    return 0;
}

ISC_LONG isc_sqlcode(const ISC_STATUS* status) {
    (void)status;
    return -902;
}

/* Writes one message naming the refused entry and steps past the two-word pair Refuse wrote, so
   the next call finds isc_arg_end and stops. */
ISC_LONG fb_interpret(ISC_SCHAR* buffer, unsigned int size, const ISC_STATUS** cursor) {
    if (**cursor == isc_arg_end || size == 0) return 0;
    strncpy(buffer, "fake refusal of ", size - 1);
    strncat(buffer, failedEntry, size - 1 - strlen(buffer));
    *cursor += 2;
    return (ISC_LONG)strlen(buffer);
}

ISC_STATUS isc_service_attach(ISC_STATUS* status, unsigned short nameLength, const ISC_SCHAR* name,
                              isc_svc_handle* handle, unsigned short spbLength, const ISC_SCHAR* spb) {
    int i = Record("attach", spb, spbLength);
    if (i >= 0) {
        /* At most 255 bytes are copied so the terminator still fits the 256-byte name field. */
        int n = nameLength < 255 ? nameLength : 255;
        memcpy(calls[i].name, name, n);
        calls[i].name[n] = 0;
    }
    if (Refuse(status, "attach")) return status[1];
    *handle = 0x5e1;
    return 0;
}

ISC_STATUS isc_service_detach(ISC_STATUS* status, isc_svc_handle* handle) {
    Record("detach", 0, 0);
    if (Refuse(status, "detach")) return status[1];
    *handle = 0;
    return 0;
}

ISC_STATUS isc_service_start(ISC_STATUS* status, isc_svc_handle* handle, isc_resv_handle* reserved,
                             unsigned short length, const ISC_SCHAR* block) {
    (void)handle;
    (void)reserved;
    Record("start", block, length);
    /* Returns 0 unless "start" was set to fail; the block is recorded either way. */
    return Refuse(status, "start");
}

/* Answers with the next scripted reply; with none left, with an empty part of the asked item. */
ISC_STATUS isc_service_query(ISC_STATUS* status, isc_svc_handle* handle, isc_resv_handle* reserved,
                             unsigned short sendLength, const ISC_SCHAR* send, unsigned short requestLength,
                             const ISC_SCHAR* request, unsigned short bufferLength, ISC_SCHAR* buffer) {
    (void)handle;
    (void)reserved;
    (void)sendLength;
    (void)send;
    Record("query", request, requestLength);
    if (Refuse(status, "query")) return status[1];
    /* The whole buffer is zeroed first, so a reply shorter than the buffer is followed by zero
       bytes. */
    memset(buffer, 0, bufferLength);
    if (replyHead < replyCount) {
        int n = replies[replyHead].length < bufferLength ? replies[replyHead].length : bufferLength;
        memcpy(buffer, replies[replyHead++].bytes, n);
    } else if (bufferLength >= 4) {
        /* With no replies left the answer is the asked item, a zero length in bytes 1–2 (from the
           memset) and isc_info_end, which is an empty part that ends a listing. */
        buffer[0] = request[0];
        buffer[3] = isc_info_end;
    }
    return 0;
}
