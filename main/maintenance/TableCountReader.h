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
    // Loads the library here, on the caller's thread, raising what refuses it; then attaches and
    // counts on a thread of its own.
    TTableCountReader(const QString& ALibraryName, const QString& ADatabaseName, const QStringList& AParams);
    ~TTableCountReader() = default;  // std::async's future waits: a count under way is not cut short

    // Waits until the attachment is made or refused. The statistics start only then: an attachment
    // the server opens while its statistics attach to the same database can wait a whole second.
    void WaitAttached() const { FAttached.wait(); }

    TTableCountReader(const TTableCountReader&) = delete;
    TTableCountReader& operator=(const TTableCountReader&) = delete;

    // The counts by trimmed table name, once read; empty when the attachment or the statement failed
    // (a table without the privilege, say), so that each table is then counted alone.
    const QHash<QString, qint64>& Counts();

private:
    QHash<QString, qint64> ReadCounts();  // on the thread, which alone touches the connection meanwhile

    TPxoDatabase FDatabase;
    TPxoTransaction FTransaction;
    TPxoSQL FQuery;
    std::promise<void> FAttaching;
    std::shared_future<void> FAttached{FAttaching.get_future().share()};
    std::future<QHash<QString, qint64>> FReading;
    std::optional<QHash<QString, qint64>> FCounts;
};
