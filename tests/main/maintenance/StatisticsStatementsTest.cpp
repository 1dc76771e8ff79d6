// tests/main/maintenance/StatisticsStatementsTest.cpp
#include <gtest/gtest.h>

#include "QtPrinters.h"
#include "StatisticsStatements.h"

// The name as the statistics print it becomes an identifier the server reads back as that table.
TEST(StatisticsStatements, CountRecordsQuotesTheNameAsNeeded) {
    const struct {
        QString table, statement;
    } cases[] = {
        {"CUSTOMER", "select count(*) from CUSTOMER"},
        {"RDB$PAGES", "select count(*) from RDB$PAGES"},
        {"order items", "select count(*) from \"order items\""},
        {"Customer", "select count(*) from \"Customer\""},
        {"ORDER", "select count(*) from \"ORDER\""},  // a reserved word
        {"say \"hi\"", "select count(*) from \"say \"\"hi\"\"\""},
        {"1ST", "select count(*) from \"1ST\""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(StatisticsStatements::CountRecords(c.table), c.statement) << c.table.toStdString();
}
