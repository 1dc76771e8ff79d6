// bench/BenchDataSet.h — the buffered dataset and the grid's model over the million-row table.
#pragma once

namespace bench {

// Over loopback: TPxoQuery open + FetchAll against the statement's own fetch (time and ratio),
// resident bytes per cached row, and the time from opening the query to a view holding its
// first 100 rows.
void RunDataSet(int rows);

}  // namespace bench
