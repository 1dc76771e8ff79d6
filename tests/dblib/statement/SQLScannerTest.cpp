#include <gtest/gtest.h>

#include "FbFixture.h"
#include "PxoSQLScanner.h"

TEST(SQLScanner, ParametersOutsideQuotesAndComments) {
    struct Case {
        QString sql;
        bool generate;
        QString processed;
        QStringList names;
    };
    const Case cases[] = {
        {"select * from T where A = :a and B = :a", false, "select * from T where A = ? and B = ?", {"a", "a"}},
        {"where A = :\"Mixed Case\"+1", false, "where A = ?+1", {"Mixed Case"}},
        {"where A=:$x_1,B=:y", false, "where A=?,B=?", {"$x_1", "y"}},
        {"values (?, ?, :n)", true, "values (?, ?, ?)", {"PxoParam0", "PxoParam1", "n"}},
        // Quotes: doubled ones stay inside; double quotes hold identifiers.
        {"where S = 'it''s :no ?' and \"A:b\" = :v", false, "where S = 'it''s :no ?' and \"A:b\" = ?", {"v"}},
        // Comments of both kinds, copied as they are; a line comment ends with its line, CR or LF.
        {"select /* :no ' */ A -- don't :no ?\r\nfrom T where A = :v -- ':x",
         false,
         "select /* :no ' */ A -- don't :no ?\r\nfrom T where A = ? -- ':x",
         {"v"}},
        {"select a-b, 1/2, '--', '/*' from T where A = :v",
         false,
         "select a-b, 1/2, '--', '/*' from T where A = ?",
         {"v"}},
    };
    for (const Case& c : cases) {
        const TPxoParamScan scan = ScanParams(c.sql, c.generate);
        EXPECT_EQ(scan.ProcessedSQL, c.processed) << c.sql.toStdString();
        EXPECT_EQ(scan.Names, c.names) << c.sql.toStdString();
    }
}

TEST(SQLScanner, UnfinishedTextIsAParseError) {
    const std::pair<QString, QString> cases[] = {
        {"select 1 /* open", "EOF in comment detected"}, {"select 'open", "EOF in string detected"},
        {"select \"open", "EOF in string detected"},     {"where A = :\"open", "EOF in string detected"},
        {"where A = ?", "Parameter name expected"},      {"where A = : and B = 1", "Parameter name expected"},
        {"where A = :\"\"", "Parameter name expected"},
    };
    for (const auto& [sql, text] : cases) {
        const fbtest::ClientFailure failure = fbtest::ClientFailureOf([&] { ScanParams(sql, false); });
        EXPECT_EQ(failure.code, 55) << sql.toStdString();
        EXPECT_EQ(failure.message, "SQL Parse Error:\r\n\r\n" + text) << sql.toStdString();
    }
    // A line comment needs no end.
    EXPECT_EQ(ScanParams("select 1 -- open", false).ProcessedSQL, "select 1 -- open");
}

TEST(SQLScanner, LinesKeepTheirLineEnds) {
    struct Case {
        QString text;
        QStringList lines;
        QString joined;
    };
    const Case cases[] = {
        {"a\nb", {"a", "b"}, "a\nb"},
        {"a\r\nb\r\n", {"a\r", "b\r"}, "a\r\nb\r"},
        {"a\n\nb\n", {"a", "", "b"}, "a\n\nb"},
        {"", {}, ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SQLLines(c.text), c.lines) << c.text.toStdString();
        EXPECT_EQ(SQLText(c.lines), c.joined) << c.text.toStdString();
    }
}
