// bench/BenchFetch.h — fetching the million-row table: the statement component against isql-fb
// and against the raw client.
#pragma once
#include <QString>

namespace bench {

// Prints, over loopback and embedded, the rows per second of isql-fb printing every row to
// /dev/null, of the statement component reading every column through its typed accessor and of
// a bare isc_dsql_fetch loop; the ratio statement / isql-fb, and the statement's share of the raw
// rate (statement_vs_raw: 1 is the limit). Returns the statement's loopback time in milliseconds.
double RunFetch(int rows);

// The statement component reading every row and column of T; milliseconds.
double TimeStatementFetch(const QString& databaseName, int expectedRows);
// A bare isc_dsql_fetch loop over T through the library's client binding; milliseconds.
double TimeRawFetch(const QString& databaseName, int expectedRows);

}  // namespace bench
