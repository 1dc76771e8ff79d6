// main/maintenance/StatisticsStatements.h — the statement the statistics dialog runs on its second
// connection: counting the records of a table whose statistics print no record count.
#pragma once
#include <QString>

namespace StatisticsStatements {

// "select count(*) from " and the table name as the statistics print it, written as a dialect-3
// identifier: a regular upper-case name as it stands, any other quoted with inner quotes doubled.
QString CountRecords(const QString& ATableName);

// One statement that counts the records of every user table the server runs (views and external
// tables aside) and returns each table's name, trimmed, with its count: one round trip for all of
// them instead of one per table.
QString CountUserTables();

}  // namespace StatisticsStatements
