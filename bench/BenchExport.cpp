/*
 * Times a CSV export of table T, which streams rows from a uni-directional query into a file,
 * against the statement component's fetch of the same table, and records resident memory growth
 * during the export. RunExport runs both through CompareInRounds. Each TimeExport call opens its
 * own connection, deletes the file afterwards, and stops the program when the file is too small
 * for the row count.
 */
#include "BenchExport.h"

#include <QElapsedTimer>
#include <QFile>
#include <algorithm>

#include "BenchDatabase.h"
#include "BenchFetch.h"
#include "BenchRounds.h"
#include "PxoCSVDataExport.h"
#include "PxoDatabase.h"
#include "PxoQuery.h"
#include "PxoTransaction.h"

namespace bench {

namespace {

double TimeExport(const QString& name, int rows, qint64& rssGrowth) {
    const QString file = DataFolder() + "/export.csv";
    Connection c(name);
    TPxoQuery query;
    query.SetDatabase(&c.db);
    query.SetTransaction(&c.tr);
    query.SetUniDirectional(true);
    query.SetSQL({"select * from T"});
    TPxoCSVDataExport exporter;
    exporter.SetDataSet(&query);
    exporter.FileName = file;
    exporter.Separator = ";";
    const qint64 before = ResidentBytes();
    QElapsedTimer timer;
    timer.start();
    query.Open();
    exporter.ExportData();
    const double ms = Milliseconds(timer);
    rssGrowth = ResidentBytes() - before;
    query.Close();
    c.tr.Commit();
    const qint64 size = QFile(file).size();
    QFile::remove(file);
    // Each row must account for at least 40 bytes, so 1,000,000 rows need 40,000,000 bytes or
    // more; the 40LL keeps the product in 64 bits.
    if (size < rows * 40LL) qFatal("the export wrote %lld bytes", size);
    return ms;
}

}  // namespace

void RunExport(int rows) {
    const QString name = "localhost:" + EnsureRowsDatabase(rows);
    qint64 growth = 0;
    const TComparison ms = CompareInRounds(
        [&] {
            qint64 g = 0;
            const double e = TimeExport(name, rows, g);
            // Keeps the largest growth of all export runs, not the last run's.
            growth = std::max(growth, g);
            return e;
        },
        {[&] { return TimeStatementFetch(name, rows); }});
    Print("csv_export_ms", ms.ours, 1);
    Print("csv_fetch_ms", ms.peers[0], 1);
    Print("csv_ratio", ms.oursOverPeer[0], 2);
    Print("csv_rss_growth_bytes", static_cast<double>(growth));
}

}  // namespace bench
