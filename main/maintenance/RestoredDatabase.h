// main/maintenance/RestoredDatabase.h — the state a restore left its database in, read through an
// attachment of its own: online or in maintenance, and the indexes left inactive.
#pragma once
#include <QString>
#include <QStringList>

struct TRestoredState {
    bool online = false;
    QStringList inactiveIndexes;
};

// Attaches with the library to the database name (host/port:path, or a path for this machine's
// engine) with the parameter lines, reads, and detaches. What the attachment or the reads raise
// goes to the caller.
TRestoredState ReadRestoredState(const QString& ALibraryName, const QString& ADatabaseName, const QStringList& AParams);
