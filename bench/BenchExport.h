// bench/BenchExport.h — CSV export of the million-row table against the statement's own fetch.
#pragma once

namespace bench {

// Over loopback: the time of a CSV export of table T through a uni-directional query (rows
// stream from the cursor to the file) and of the statement component reading every column, their
// ratio (export / fetch), and the growth of resident memory during the export.
void RunExport(int rows);

}  // namespace bench
