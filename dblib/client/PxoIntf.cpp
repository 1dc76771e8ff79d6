/*
 * Opens client libraries with dlopen, fills a table of entry points for each, and keeps the
 * process-wide choice of which library is current. Load hands out one shared TPxoClientLibrary per
 * canonical file through a registry of weak pointers, so loading a file again returns the live
 * binding; the destructor drops the registry entry and closes the handle. The choice functions all
 * lock gChoiceMutex, which is recursive because they call each other, as EnsureClientLibrary calls
 * ClientLibraryLoaded, which calls LoadClientLibrary.
 */
#include "PxoIntf.h"

#include <dlfcn.h>

#include <QFileInfo>
#include <QHash>
#include <QMutex>
#include <utility>

#include "Pxo.h"

namespace {

// A routine of the table's shape that calls nothing and raises client error 3 naming its entry.
template <typename F, const char* Name>
struct MissingEntry;

// Unpacking the pointer type gives Call the entry's own signature, so its address fits the table
// member declared for that entry.
template <typename R, typename... A, const char* Name>
struct MissingEntry<R (*)(A...), Name> {
    static R Call(A...) { RaiseClientError(3, {QString::fromLatin1(Name)}); }
};

// A string literal cannot be a template argument, so each entry gets a named array, kName_<entry>,
// for MissingEntry to take.
#define PXO_ENTRY_NAME(name) constexpr char kName_##name[] = #name;
PXO_BASE_ENTRY_POINTS(PXO_ENTRY_NAME)
PXO_LEVEL6_ENTRY_POINTS(PXO_ENTRY_NAME)
#undef PXO_ENTRY_NAME

QMutex gRegistryMutex;
// Weak pointers keep the registry from holding a library loaded; an expired entry is replaced by
// the next Load of its key or erased by the destructor.
QHash<QString, std::weak_ptr<TPxoClientLibrary>> gRegistry;

// The process-wide choice, read and changed from any thread: a connection may open on a thread of
// its own while another attaches a service. Taken before gRegistryMutex, never after.
QRecursiveMutex gChoiceMutex;
QString gClientLibraryName;
std::shared_ptr<TPxoClientLibrary> gCurrent;

// Canonical path of a library file so that two spellings of one file share a binding.
QString LibraryKey(const QString& name, void* handle) {
    Dl_info info{};
    // Asking the loader which file provides isc_attach_database lets a bare name found on the
    // search path and a full path to the same file share one key.
    if (void* symbol = dlsym(handle, "isc_attach_database"); symbol && dladdr(symbol, &info) && info.dli_fname) {
        const QString canonical = QFileInfo(QString::fromLocal8Bit(info.dli_fname)).canonicalFilePath();
        if (!canonical.isEmpty()) return canonical;
    }
    // Used when the symbol or dladdr fails; a bare name that is not a file in the working
    // directory has no canonical path and keys as written.
    const QString canonical = QFileInfo(name).canonicalFilePath();
    return canonical.isEmpty() ? name : canonical;
}

}  // namespace

TPxoClientApi TPxoClientApi::Missing() {
    TPxoClientApi api;
// Each member points at the MissingEntry made for that entry's type and name.
#define PXO_MISSING_ENTRY(name) api.name = &MissingEntry<decltype(&::name), kName_##name>::Call;
    PXO_BASE_ENTRY_POINTS(PXO_MISSING_ENTRY)
    PXO_LEVEL6_ENTRY_POINTS(PXO_MISSING_ENTRY)
#undef PXO_MISSING_ENTRY
    return api;
}

void TPxoClientLibrary::Resolve() {
    // Starting from Missing leaves the raising routine in every entry dlsym does not find.
    FApi = TPxoClientApi::Missing();
#define PXO_RESOLVE_ENTRY(name) \
    if (void* p = dlsym(FHandle, #name)) FApi.name = reinterpret_cast<decltype(&::name)>(p);
    PXO_BASE_ENTRY_POINTS(PXO_RESOLVE_ENTRY)
    FApiLevel = dlsym(FHandle, "isc_rollback_retaining") ? 6 : 5;
    // A level-5 library keeps the raising routines in every level-6 entry.
    if (FApiLevel == 6) {
        // Only a level-6 library has these looked up.
        PXO_LEVEL6_ENTRY_POINTS(PXO_RESOLVE_ENTRY)
    }
#undef PXO_RESOLVE_ENTRY
}

std::shared_ptr<TPxoClientLibrary> TPxoClientLibrary::Load(const QString& name) {
    if (name.isEmpty()) return nullptr;
    // RTLD_NOW binds every symbol now, so a library with unresolved symbols fails here rather than
    // at a later call.
    void* handle = dlopen(name.toLocal8Bit().constData(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) return nullptr;
    const QString key = LibraryKey(name, handle);

    QMutexLocker lock(&gRegistryMutex);
    if (auto existing = gRegistry.value(key).lock()) {
        dlclose(handle);  // the binding holds its own reference
        return existing;
    }
    // The constructor is private, so make_shared cannot build it.
    std::shared_ptr<TPxoClientLibrary> library(new TPxoClientLibrary);
    library->FHandle = handle;
    library->FKey = key;
    library->Resolve();
    gRegistry.insert(key, library);
    return library;
}

// With no handle and no key, this binding never enters the registry, and its destructor returns at
// once.
std::shared_ptr<TPxoClientLibrary> TPxoClientLibrary::FromApi(const TPxoClientApi& api, int apiLevel) {
    std::shared_ptr<TPxoClientLibrary> library(new TPxoClientLibrary);
    library->FApi = api;
    library->FApiLevel = apiLevel;
    return library;
}

TPxoClientLibrary::~TPxoClientLibrary() {
    if (!FHandle) return;
    {
        QMutexLocker lock(&gRegistryMutex);
        auto it = gRegistry.find(FKey);
        // A Load may already have put a new live binding under this key; erasing only an expired
        // entry leaves that one in place.
        if (it != gRegistry.end() && it->expired()) gRegistry.erase(it);
    }
    dlclose(FHandle);
}

QString ClientLibFileName(TPxoClientLib lib) {
    switch (lib) {
        case TPxoClientLib::clGDS32:
            return "libgds.so.0";
        case TPxoClientLib::clFBClient:
            return "libfbclient.so.2";
        case TPxoClientLib::clFBEmbed:
            return "libfbembed.so";
        case TPxoClientLib::clAutoDetect:
            break;
    }
    return QString();
}

QString ClientLibraryName() {
    const QMutexLocker lock(&gChoiceMutex);
    return gClientLibraryName;
}

void SetClientLibraryName(const QString& name) {
    const QMutexLocker lock(&gChoiceMutex);
    gClientLibraryName = name;
}

std::shared_ptr<TPxoClientLibrary> CurrentClientLibrary() {
    const QMutexLocker lock(&gChoiceMutex);
    return gCurrent;
}

void LoadClientLibrary() {
    const QMutexLocker lock(&gChoiceMutex);
    if (gClientLibraryName.isEmpty()) return;
    gCurrent = TPxoClientLibrary::Load(gClientLibraryName);  // a failed load leaves nothing loaded
}

bool ClientLibraryLoaded() {
    const QMutexLocker lock(&gChoiceMutex);
    // The recursive mutex lets this nested call take the lock again.
    if (!gCurrent) LoadClientLibrary();
    return gCurrent != nullptr;
}

void EnsureClientLibrary() {
    const QMutexLocker lock(&gChoiceMutex);
    // With no name set, nothing is raised even though nothing is loaded.
    if (!gClientLibraryName.isEmpty() && !ClientLibraryLoaded()) RaiseClientError(1);
}

int ClientLibraryVersion() {
    const QMutexLocker lock(&gChoiceMutex);
    EnsureClientLibrary();
    return gCurrent ? gCurrent->ApiLevel() : 0;
}

void ReleaseClientLibrary() {
    const QMutexLocker lock(&gChoiceMutex);
    gCurrent.reset();
}

void ReloadClientLibrary(const QString& name) {
    const QMutexLocker lock(&gChoiceMutex);
    // previous keeps the old binding alive until return, so when the new name is the same file,
    // Load finds it in the registry instead of closing and reopening it.
    const std::shared_ptr<TPxoClientLibrary> previous = std::exchange(gCurrent, nullptr);
    gClientLibraryName = name;
    LoadClientLibrary();
}

std::shared_ptr<TPxoClientLibrary> RequireClientLibrary() {
    const QMutexLocker lock(&gChoiceMutex);
    // Unlike EnsureClientLibrary, this also raises when no name is set.
    if (!ClientLibraryLoaded()) RaiseClientError(1);
    return gCurrent;
}

int XsqldaByteLength(int n) {
    return static_cast<int>(XSQLDA_LENGTH(n));
}
