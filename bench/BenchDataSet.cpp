#include "BenchDataSet.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTableView>

#include "BenchDatabase.h"
#include "BenchFetch.h"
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
    bytesPerRow = static_cast<double>(ResidentBytes() - before) / rows;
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
    const double statement = Best(3, [&] { return TimeStatementFetch(name, rows); });
    double bytesPerRow = 0;
    const double fetchAll = TimeFetchAll(name, rows, bytesPerRow);
    const double firstRows = Best(3, [&] { return TimeFirstRowsInView(name); });
    Print("dataset_fetchall_ms", fetchAll, 1);
    Print("dataset_statement_fetch_ms", statement, 1);
    Print("dataset_fetchall_ratio", fetchAll / statement, 2);
    Print("dataset_bytes_per_row", bytesPerRow, 1);
    Print("dataset_first_100_rows_in_view_ms", firstRows, 1);
}

}  // namespace bench
