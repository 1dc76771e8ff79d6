// bench/BenchFetch.h — fetching the million-row table: the statement component against isql-fb.
#pragma once

namespace bench {

// Prints, over loopback and embedded, the rows per second of isql-fb printing every row to
// /dev/null and of the statement component reading every column through its typed accessor,
// and their ratio (statement / isql-fb). Returns the statement's loopback time in milliseconds.
double RunFetch(int rows);

}  // namespace bench
