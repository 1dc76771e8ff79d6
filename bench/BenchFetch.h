// bench/BenchFetch.h — fetching the million-row table: the statement component against isql-fb.
#pragma once
#include <QString>
#include <functional>

namespace bench {

// Prints, over loopback and embedded, the rows per second of isql-fb printing every row to
// /dev/null and of the statement component reading every column through its typed accessor,
// and their ratio (statement / isql-fb). Returns the statement's loopback time in milliseconds.
double RunFetch(int rows);

// The statement component reading every row and column of T; milliseconds.
double TimeStatementFetch(const QString& databaseName, int expectedRows);
// The best (lowest) figure of several runs; negative figures (failures) are ignored.
double Best(int runs, const std::function<double()>& run);

}  // namespace bench
