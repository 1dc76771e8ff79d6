// platform/core/RuntimeLibrary.h — a shared library opened on its first use rather than when the program
// starts, its entry points in one table: the start-up pays nothing for it nor for what it pulls in.
#pragma once
#include <QMutex>
#include <QString>
#include <map>

#include "Scoped.h"

// What a caller gets: the table, or why there is none in words for the user.
template <typename Api>
struct TRuntimeApi {
    const Api* api = nullptr;
    QString error;
};

// Opens a library file (a bare name is searched for as the loader searches); null with the reason.
void* OpenRuntimeLibrary(const QString& file, QString& reason);
void CloseRuntimeLibrary(void* handle);
// The address of an entry point; null when the library has none.
void* RuntimeLibraryEntry(void* handle, const char* name);
// "falta a função <name>."
QString MissingEntryReason(const char* name);
// "Não foi possível carregar a biblioteca <file>: <reason>"
QString RuntimeLibraryError(const QString& file, const QString& reason);

template <typename Api>
class TRuntimeLibrary {
public:
    // Fills the table from an opened library and runs the library's own set-up: "" when it could,
    // else the reason (MissingEntryReason for an entry point it lacks).
    using TBind = QString (*)(void* handle, Api& api);
    TRuntimeLibrary(const char* defaultFile, TBind bind)
        : FDefaultFile(QString::fromLatin1(defaultFile)), FBind(bind) {}

    // The table of FileHook's file (the default one when none is installed), bound on the first call
    // for that file from any thread and kept, library open, for the rest of the process: a library's
    // global state may have to outlive all its work. A file that does not load or bind gives its error
    // and is tried again on the next call.
    TRuntimeApi<Api> Get() {
        const QString installed = FFile.Current();
        const QString file = installed.isEmpty() ? FDefaultFile : installed;
        QMutexLocker lock(&FMutex);  // one binding at a time: a library's set-up may not be safe twice at once
        if (const auto bound = FBound.find(file); bound != FBound.end()) return {&bound->second, {}};
        QString reason;
        void* handle = OpenRuntimeLibrary(file, reason);
        if (!handle) return {nullptr, RuntimeLibraryError(file, reason)};
        Api api{};
        reason = FBind(handle, api);
        if (!reason.isEmpty()) {
            CloseRuntimeLibrary(handle);
            return {nullptr, RuntimeLibraryError(file, reason)};
        }
        return {&FBound.emplace(file, api).first->second, {}};
    }

    // Another file to load instead of the default one (tests name a missing one).
    THook<QString>& FileHook() { return FFile; }

private:
    const QString FDefaultFile;
    const TBind FBind;
    QMutex FMutex;
    // By file name; a map's entries stay where they are as others are added, so a table handed out
    // stays valid. The tables go with the object at the process's end; the libraries stay open.
    std::map<QString, const Api> FBound;
    THook<QString> FFile;
};
