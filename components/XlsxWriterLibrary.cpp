/*
 * Binds every listed libxlsxwriter entry point by name into one TXlsxWriterApi table, held by a
 * single runtime-library object that the loader and the file hook share.
 */
#include "XlsxWriterLibrary.h"

namespace {

QString BindXlsxWriter(void* handle, TXlsxWriterApi& api) {
#define XLSXWRITER_BIND_ENTRY(name)                                                      \
    api.name = reinterpret_cast<decltype(api.name)>(RuntimeLibraryEntry(handle, #name)); \
    if (!api.name) return MissingEntryReason(#name);
    XLSXWRITER_ENTRY_POINTS(XLSXWRITER_BIND_ENTRY)
#undef XLSXWRITER_BIND_ENTRY
    return {};
}

TRuntimeLibrary<TXlsxWriterApi>& XlsxWriterRuntime() {
    static TRuntimeLibrary<TXlsxWriterApi> runtime(kXlsxWriterLibraryFile, &BindXlsxWriter);
    return runtime;
}

}  // namespace

TXlsxWriterLibrary XlsxWriterLibrary() {
    return XlsxWriterRuntime().Get();
}

THook<QString>& XlsxWriterLibraryFileHook() {
    return XlsxWriterRuntime().FileHook();
}
