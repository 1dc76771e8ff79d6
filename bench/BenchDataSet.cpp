/*
 * Measures the buffered query over table T in two ways. TimeFetchAll opens the query and caches
 * every row, and it is compared in rounds against the statement's own fetch. TimeFirstRowsInView
 * links a query through a data source and model into a shown table view, then times opening until
 * the view holds 100 rows.
 */
#include "BenchDataSet.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTableView>

#include "BenchDatabase.h"
#include "BenchFetch.h"
#include "BenchRounds.h"
#include "DataSetModel.h"
#include "DataSource.h"
#include "PxoDatabase.h"
#include "PxoQuery.h"
#include "PxoTransaction.h"

namespace bench {

namespace {

double TimeFetchAll(const QString& name, int rows, double& bytesPerRow) {
    Connection c(name);
    TPxoQuery query;
    query.SetDatabase(&c.db);
    query.SetTransaction(&c.tr);
    query.SetSQL({"select * from T"});
    const qint64 before = ResidentBytes();
    QElapsedTimer timer;
    timer.start();
    query.Open();
    query.FetchAll();
    const double ms = Milliseconds(timer);
    // Resident growth spread over the rows; for example, 120 MiB grown for 1,000,000 rows gives
    // about 126 bytes per row.
    bytesPerRow = static_cast<double>(ResidentBytes() - before) / rows;
    // A cache short of the table's rows would make both the time and the per-row figure
    // meaningless, so the run stops.
    if (query.RecordCount() != rows) qFatal("FetchAll cached %d rows", query.RecordCount());
    query.Close();
    c.tr.Commit();
    return ms;
}

double TimeFirstRowsInView(const QString& name) {
    Connection c(name);
    TPxoQuery query;
    query.SetDatabase(&c.db);
    query.SetTransaction(&c.tr);
    query.SetSQL({"select * from T"});
    TDataSource source;
    source.SetDataSet(&query);
    DataSetModel model;
    model.SetDataSource(&source);
    QTableView view;
    view.resize(1200, 3000);  // tall enough for 100 rows
    view.setModel(&model);
    view.show();
    QElapsedTimer timer;
    timer.start();
    query.Open();
    // The model is asked to fetch directly whenever it can; otherwise events are pumped. After 60
    // s the run aborts instead of spinning.
    while (model.rowCount() < 100) {
        if (model.canFetchMore({}))
            model.fetchMore({});
        else
            QApplication::processEvents();
        if (timer.elapsed() > 60000) qFatal("the view never held 100 rows");
    }
    QApplication::processEvents();  // the view lays out and paints what it holds
    const double ms = Milliseconds(timer);
    query.Close();
    c.tr.Commit();
    return ms;
}

}  // namespace

void RunDataSet(int rows) {
    const QString name = "localhost:" + EnsureRowsDatabase(rows);
    // The memory a cache of every row takes is read on the first run: later ones reuse what the
    // first one freed.
    double bytesPerRow = -1;
    const TComparison ms = CompareInRounds(
        [&] {
            double perRow = 0;
            const double fetchAll = TimeFetchAll(name, rows, perRow);
            // bytesPerRow stays -1 until the first round sets it, so only that round's figure is
            // kept.
            if (bytesPerRow < 0) bytesPerRow = perRow;
            return fetchAll;
        },
        {[&] { return TimeStatementFetch(name, rows); }});
    // Best of three runs, with failed runs ignored.
    const double firstRows = Best(3, [&] { return TimeFirstRowsInView(name); });
    Print("dataset_fetchall_ms", ms.ours, 1);
    Print("dataset_statement_fetch_ms", ms.peers[0], 1);
    Print("dataset_fetchall_ratio", ms.oursOverPeer[0], 2);
    Print("dataset_bytes_per_row", bytesPerRow, 1);
    Print("dataset_first_100_rows_in_view_ms", firstRows, 1);
}

}  // namespace bench
