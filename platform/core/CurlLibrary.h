// platform/core/CurlLibrary.h — libcurl bound at run time: the program starts without it (and without
// the TLS and authentication libraries it pulls in) and loads it the first time mail or a download
// needs it. Types and constants come from the library's headers; the calls go through one table.
#pragma once
#include <curl/curl.h>

#include <QString>

#include "RuntimeLibrary.h"

// The entry points the program calls, without their "curl_" prefix: the headers define some of the
// prefixed names as function-like macros (type checks), which a member of that name would trip.
#define CURL_ENTRY_POINTS(X) \
    X(global_init)           \
    X(easy_init)             \
    X(easy_cleanup)          \
    X(easy_setopt)           \
    X(easy_getinfo)          \
    X(easy_perform)          \
    X(easy_strerror)         \
    X(slist_append)          \
    X(slist_free_all)        \
    X(mime_init)             \
    X(mime_free)             \
    X(mime_addpart)          \
    X(mime_data)             \
    X(mime_type)             \
    X(mime_encoder)          \
    X(mime_filedata)         \
    X(mime_headers)          \
    X(multi_init)            \
    X(multi_cleanup)         \
    X(multi_add_handle)      \
    X(multi_remove_handle)   \
    X(multi_perform)         \
    X(multi_poll)            \
    X(multi_info_read)

struct TCurlApi {
#define CURL_DECLARE_ENTRY(name) decltype(&::curl_##name) name = nullptr;
    CURL_ENTRY_POINTS(CURL_DECLARE_ENTRY)
#undef CURL_DECLARE_ENTRY
};

// The library file loaded unless CurlLibraryFileHook names another.
inline constexpr char kCurlLibraryFile[] = "libcurl.so.4";

using TCurlLibrary = TRuntimeApi<TCurlApi>;

// The library of CurlLibraryFileHook's file (kCurlLibraryFile when none is installed), its global set-up
// run once, on the first call from any thread; kept for the rest of the process. An error, for the user,
// when the file does not load or lacks an entry point.
TCurlLibrary CurlLibrary();
// What a transfer that ended with the code says: the handle's error buffer, else the library's text
// of the code.
QString CurlErrorText(const TCurlApi& api, CURLcode code, const char* detail);

// Another library file to load (tests name one that is missing to reach the callers' error path).
THook<QString>& CurlLibraryFileHook();
class ScopedCurlLibraryFile : public TScopedHook<QString> {
public:
    explicit ScopedCurlLibraryFile(QString file) : TScopedHook(CurlLibraryFileHook(), std::move(file)) {}
};
