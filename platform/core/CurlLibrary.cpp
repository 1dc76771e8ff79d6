/*
 * Binds curl's entry points into the API table through a function-local runtime loader, then runs
 * curl's global init; BindCurl returns an empty text on success, else the first missing entry's or
 * init's error.
 */
#include "CurlLibrary.h"

namespace {

QString BindCurl(void* handle, TCurlApi& api) {
// Each expansion looks up curl_<name> and stops at the first null entry, naming it.
#define CURL_BIND_ENTRY(name)                                                                    \
    api.name = reinterpret_cast<decltype(api.name)>(RuntimeLibraryEntry(handle, "curl_" #name)); \
    if (!api.name) return MissingEntryReason("curl_" #name);
    CURL_ENTRY_POINTS(CURL_BIND_ENTRY)
#undef CURL_BIND_ENTRY
    if (const CURLcode code = api.global_init(CURL_GLOBAL_DEFAULT); code != CURLE_OK)
        return QString::fromUtf8(api.easy_strerror(code));
    return {};
}

TRuntimeLibrary<TCurlApi>& CurlRuntime() {
    static TRuntimeLibrary<TCurlApi> runtime(kCurlLibraryFile, &BindCurl);
    return runtime;
}

}  // namespace

TCurlLibrary CurlLibrary() {
    return CurlRuntime().Get();
}

THook<QString>& CurlLibraryFileHook() {
    return CurlRuntime().FileHook();
}

QString CurlErrorText(const TCurlApi& api, CURLcode code, const char* detail) {
    // A trimmed nonempty detail wins; otherwise curl's generic text for the code.
    const QString text = QString::fromUtf8(detail).trimmed();
    return text.isEmpty() ? QString::fromUtf8(api.easy_strerror(code)) : text;
}
