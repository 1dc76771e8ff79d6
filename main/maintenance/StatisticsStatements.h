// main/maintenance/StatisticsStatements.h — the statement the statistics dialog runs on its second
// connection: counting the records of a table whose statistics print no record count.
#pragma once
#include <QString>

namespace StatisticsStatements {

// "select count(*) from " and the table name as the statistics print it, written as a dialect-3
// identifier: a regular upper-case name as it stands, any other quoted with inner quotes doubled.
QString CountRecords(const QString& ATableName);

}  // namespace StatisticsStatements
