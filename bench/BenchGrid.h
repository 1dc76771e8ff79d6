// bench/BenchGrid.h — the data grid over the million-row table.
#pragma once

namespace bench {

// Over loopback, a TbzDBGrid on "select * from T": the time from opening the query to its first
// 100 rows painted (grid_first_paint_ms), against Qt's own QTableView on the same model of the same
// query as its floor (grid_first_paint_bare_ms, grid_first_paint_ratio), the medians of seven
// interleaved rounds; then the time to scroll to row 100,000 as the view fetches, one page-down step
// there, and the resident memory that grew meanwhile.
void RunGrid(int rows);

}  // namespace bench
