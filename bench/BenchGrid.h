// bench/BenchGrid.h — the data grid over the million-row table.
#pragma once

namespace bench {

// Over loopback, a TbzDBGrid on "select * from T": the time from opening the query to its first
// 100 rows painted, the time to scroll to row 100,000 as the view fetches, one page-down step
// there, and the resident memory that grew meanwhile.
void RunGrid(int rows);

}  // namespace bench
