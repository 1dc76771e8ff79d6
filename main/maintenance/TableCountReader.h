// main/maintenance/TableCountReader.h — the record counts of every table, read on a thread and a
// service attachment of their own while the statistics are still being read: a statistics run of
// the data pages with their record versions, in which the server counts each table's records as it
// walks its pages (counting each table with a query reads and unpacks every record, several times
// the work of the statistics themselves).
#pragma once
#include <QHash>
#include <QString>
#include <QStringList>
#include <future>
#include <optional>

#include "PxoStatisticalService.h"

// Where and as whom the counting run attaches: as the dialog's own run does.
struct TCountTarget {
    QString LibraryName;
    QString ServerName;
    TProtocol Protocol = TProtocol::TCP;
    QStringList Params;  // user_name and password
    QString DatabaseName;
    bool SystemRelations = false;  // the system tables counted too
};

class TTableCountReader {
public:
    // Attaches and counts on a thread of its own.
    explicit TTableCountReader(const TCountTarget& ATarget);
    ~TTableCountReader();  // waits: a count under way is not cut short

    // Waits until the attachment is made or refused. The statistics start only then: an attachment
    // the server opens while its statistics attach to the same database can wait a whole second.
    void WaitAttached() const { FAttached.wait(); }

    TTableCountReader(const TTableCountReader&) = delete;
    TTableCountReader& operator=(const TTableCountReader&) = delete;

    // The counts by the table names the statistics print (the server's primary record versions:
    // what a count query gives once no deleted or uncommitted versions remain), once read; empty
    // when the attachment or the run failed (no right to the statistics, say), so that each table
    // is then counted alone.
    const QHash<QString, qint64>& Counts();

private:
    QHash<QString, qint64> ReadCounts();  // on the thread, which alone touches the service meanwhile

    TPxoStatisticalService FService;
    std::promise<void> FAttaching;
    std::shared_future<void> FAttached{FAttaching.get_future().share()};
    std::future<QHash<QString, qint64>> FReading;
    std::optional<QHash<QString, qint64>> FCounts;
};
