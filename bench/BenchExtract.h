// bench/BenchExtract.h — whole-database DDL extraction of a generated schema, against isql-fb -x.
#pragma once

#include <QString>

namespace bench {

// The schema database, made on first use through the loopback server: 500 tables with keys,
// indexes and foreign keys, 200 procedures, 200 triggers, 100 views, 300 domains, 300 sequences,
// 100 exceptions and 50 roles. Returns its file path.
QString EnsureSchemaDatabase();

// isql-fb -x of the database (a server path), as a process run: its milliseconds, -1 when it failed.
double TimeIsqlExtract(const QString& database);

// Makes the schema database on first use through the loopback server, then prints extract_quarvel_ms,
// extract_isql_ms and extract_ratio (quarvel / isql), the medians of three rounds.
void RunExtract();

}  // namespace bench
