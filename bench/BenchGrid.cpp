#include "BenchGrid.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QKeyEvent>

#include "BenchDatabase.h"
#include "DataSetModel.h"
#include "DataSource.h"
#include "PxoQuery.h"
#include "bzDBGrid.h"

namespace bench {

namespace {

constexpr int kScrollRow = 100000;
constexpr int kPageSteps = 20;

// The query shown in a grid tall enough for 100 rows, as the forms set it up.
struct TGridOnQuery {
    Connection c;
    TPxoQuery query;
    TDataSource source;
    TbzDBGrid grid;

    explicit TGridOnQuery(const QString& name) : c(name) {
        query.SetDatabase(&c.db);
        query.SetTransaction(&c.tr);
        query.SetSQL({"select * from T"});
        source.SetDataSet(&query);
        grid.SetDataSource(&source);
        grid.SetZebrine(true);
        grid.SetSelectColumns(true);
        grid.SetRowResize(true);
        grid.resize(1200, grid.horizontalHeader()->height() + 100 * grid.DefaultRowHeight() + 4);
        grid.show();
        QApplication::processEvents();
    }
    ~TGridOnQuery() {
        query.Close();
        c.tr.Commit();
    }
    // Opens the query and lets the view fetch and paint until it shows 100 rows.
    void OpenAndPaint() {
        query.Open();
        while (grid.Model()->rowCount() < 100 && grid.Model()->canFetchMore({})) QApplication::processEvents();
        grid.viewport()->grab();
    }
};

double TimeFirstPaint(const QString& name) {
    TGridOnQuery g(name);
    QElapsedTimer timer;
    timer.start();
    g.OpenAndPaint();
    return Milliseconds(timer);
}

}  // namespace

void RunGrid(int rows) {
    const QString name = "localhost:" + EnsureRowsDatabase(rows);
    const double firstPaint = Best(3, [&] { return TimeFirstPaint(name); });

    const qint64 before = ResidentBytes();
    TGridOnQuery g(name);
    g.OpenAndPaint();
    DataSetModel& model = *g.grid.Model();
    QElapsedTimer timer;
    timer.start();
    // What scrolling down does: the view asks for the next rows each time it reaches the last.
    while (model.rowCount() <= kScrollRow && model.canFetchMore({})) model.fetchMore({});
    if (model.rowCount() <= kScrollRow) qFatal("the grid reached only %d rows", model.rowCount());
    g.grid.setCurrentIndex(model.index(kScrollRow, 0));
    g.grid.viewport()->grab();
    const double scroll = Milliseconds(timer);

    // Page down from there: the cursor follows, the rows on screen are read and painted.
    double steps = 0;
    for (int i = 0; i < kPageSteps; ++i) {
        timer.restart();
        QKeyEvent press(QEvent::KeyPress, Qt::Key_PageDown, Qt::NoModifier);
        QApplication::sendEvent(&g.grid, &press);
        g.grid.viewport()->grab();
        steps += Milliseconds(timer);
    }
    if (g.query.RecNo() <= kScrollRow + 1) qFatal("page down did not move the cursor");
    const qint64 growth = ResidentBytes() - before;

    Print("grid_first_paint_ms", firstPaint, 1);
    Print("grid_scroll_100k_ms", scroll, 1);
    Print("grid_page_step_ms", steps / kPageSteps, 2);
    Print("grid_rss_growth_bytes", static_cast<double>(growth));
}

}  // namespace bench
