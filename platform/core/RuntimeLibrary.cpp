/*
 * Wraps the POSIX dynamic loader for TRuntimeLibrary and puts its failures into words for the
 * user, in Portuguese.
 */
#include "RuntimeLibrary.h"

#include <dlfcn.h>

void* OpenRuntimeLibrary(const QString& file, QString& reason) {
    // RTLD_NOW resolves all symbols at once, so an unresolved one fails here rather than at a
    // later call.
    void* handle = dlopen(file.toLocal8Bit().constData(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) reason = QString::fromLocal8Bit(dlerror());
    return handle;
}

void CloseRuntimeLibrary(void* handle) {
    dlclose(handle);
}

void* RuntimeLibraryEntry(void* handle, const char* name) {
    return dlsym(handle, name);
}

QString MissingEntryReason(const char* name) {
    return QStringLiteral("falta a função %1.").arg(QString::fromLatin1(name));
}

QString RuntimeLibraryError(const QString& file, const QString& reason) {
    return QStringLiteral("Não foi possível carregar a biblioteca %1: %2").arg(file, reason);
}
