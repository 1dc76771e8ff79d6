// main/maintenance/TableCountReader.h — the record counts of every user table, read on a thread and
// a connection of their own while the statistics are still being read.
#pragma once
#include <QHash>
#include <QString>
#include <QStringList>
#include <future>
#include <optional>

#include "PxoDatabase.h"
#include "PxoSQL.h"
#include "PxoTransaction.h"

class TTableCountReader {
public:
    // Loads the library and attaches here, on the caller's thread, raising what either refuses; then
    // counts on a thread of its own. Made before the statistics start: an attachment the server
    // opens while its statistics attach to the same database can wait a whole second.
    TTableCountReader(const QString& ALibraryName, const QString& ADatabaseName, const QStringList& AParams);
    ~TTableCountReader() = default;  // std::async's future waits: a count under way is not cut short

    TTableCountReader(const TTableCountReader&) = delete;
    TTableCountReader& operator=(const TTableCountReader&) = delete;

    // The counts by trimmed table name, once read; empty when the statement failed (a table
    // without the privilege, say), so that each table is then counted alone.
    const QHash<QString, qint64>& Counts();

private:
    QHash<QString, qint64> ReadCounts();  // on the thread, which alone touches the connection meanwhile

    TPxoDatabase FDatabase;
    TPxoTransaction FTransaction;
    TPxoSQL FQuery;
    std::future<QHash<QString, qint64>> FReading;
    std::optional<QHash<QString, qint64>> FCounts;
};
