#include "BenchGrid.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QKeyEvent>
#include <QTableView>

#include "BenchDatabase.h"
#include "BenchRounds.h"
#include "DataSetModel.h"
#include "DataSource.h"
#include "PxoQuery.h"
#include "bzDBGrid.h"

namespace bench {

namespace {

constexpr int kScrollRow = 100000;
constexpr int kPageSteps = 20;
constexpr int kFirstPaintRounds = 7;
constexpr int kShownRows = 100;

// The query, and the source a view shows it through, on an attachment of their own.
struct TQueryOnSource {
    Connection c;
    TPxoQuery query;
    TDataSource source;

    explicit TQueryOnSource(const QString& name) : c(name) {
        query.SetDatabase(&c.db);
        query.SetTransaction(&c.tr);
        query.SetSQL({"select * from T"});
        source.SetDataSet(&query);
    }
    ~TQueryOnSource() {
        query.Close();
        c.tr.Commit();
    }
};

// The query shown in a grid tall enough for 100 rows, as the forms set it up.
struct TGridOnQuery : TQueryOnSource {
    TbzDBGrid grid;

    explicit TGridOnQuery(const QString& name) : TQueryOnSource(name) {
        grid.SetDataSource(&source);
        grid.SetZebrine(true);
        grid.SetSelectColumns(true);
        grid.SetRowResize(true);
        grid.resize(1200, grid.horizontalHeader()->height() + kShownRows * grid.DefaultRowHeight() + 4);
        grid.show();
        QApplication::processEvents();
    }
    // Opens the query and lets the view fetch and paint until it shows 100 rows.
    void OpenAndPaint() {
        query.Open();
        while (grid.Model()->rowCount() < kShownRows && grid.Model()->canFetchMore({})) QApplication::processEvents();
        grid.viewport()->grab();
    }
};

// The floor of the grid's first paint: Qt's own table view on the same model of the same query,
// of the grid's size and row height, with nothing of the grid's.
struct TBareViewOnQuery : TQueryOnSource {
    DataSetModel model;
    QTableView view;

    TBareViewOnQuery(const QString& name, QSize size, int rowHeight) : TQueryOnSource(name) {
        model.SetDataSource(&source);
        view.setModel(&model);
        view.verticalHeader()->setDefaultSectionSize(rowHeight);
        view.resize(size);
        view.show();
        QApplication::processEvents();
    }
    void OpenAndPaint() {
        query.Open();
        while (model.rowCount() < kShownRows && model.canFetchMore({})) QApplication::processEvents();
        view.viewport()->grab();
    }
};

// From opening the query to its first 100 rows painted, in a view made beforehand.
template <typename View, typename... Arguments>
double TimeFirstPaint(const QString& name, Arguments... arguments) {
    View shown(name, arguments...);
    QElapsedTimer timer;
    timer.start();
    shown.OpenAndPaint();
    return Milliseconds(timer);
}

}  // namespace

void RunGrid(int rows) {
    const QString name = "localhost:" + EnsureRowsDatabase(rows);
    QSize gridSize;
    int rowHeight = 0;
    {
        const TGridOnQuery sized(name);
        gridSize = sized.grid.size();
        rowHeight = sized.grid.DefaultRowHeight();
    }
    const TComparison firstPaint = CompareInRounds(
        [&] { return TimeFirstPaint<TGridOnQuery>(name); },
        {[&] { return TimeFirstPaint<TBareViewOnQuery>(name, gridSize, rowHeight); }}, kFirstPaintRounds);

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

    Print("grid_first_paint_ms", firstPaint.ours, 1);
    Print("grid_first_paint_bare_ms", firstPaint.peers[0], 1);
    Print("grid_first_paint_ratio", firstPaint.oursOverPeer[0], 2);
    Print("grid_scroll_100k_ms", scroll, 1);
    Print("grid_page_step_ms", steps / kPageSteps, 2);
    Print("grid_rss_growth_bytes", static_cast<double>(growth));
}

}  // namespace bench
