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

// Whatever a Q-string, a quoted name or a comment holds is theirs: apostrophes, colons, ";", "--",
// "/*". The ":v" after each tells where the scanner came back to code.
TEST(SQLScanner, QStringsQuotedNamesAndCommentsHideWhatTheyHold) {
    struct Case {
        QString sql;
        QStringList names;
    };
    const QString inside = "it's :x; -- /* '";
    const Case cases[] = {
        // Each delimiter pair, and characters that close with themselves.
        {"q'(" + inside + ")' = :v", {"v"}},
        {"q'[" + inside + "]' = :v", {"v"}},
        {"q'{" + inside + "}' = :v", {"v"}},
        {"q'<" + inside + ">' = :v", {"v"}},
        {"Q'#" + inside + "#' = :v", {"v"}},
        {"q'!" + inside + "!' = :v", {"v"}},
        {"q'|a'|' = :v", {"v"}},
        // Only its own closer ends it: a partner of another pair, or the closer without its
        // apostrophe, is text.
        {"q'{a)' ]' }' = :v", {"v"}},
        {"q'{a}}' = :v", {"v"}},
        // A blank and a line end open and close one too.
        {"q' a:x ' = :v", {"v"}},
        {"q'\na:x'\n' = :v", {"v"}},
        // Right after quoted text or a dot a Q-string starts; at the end of a name the q is the
        // name's and the apostrophe opens plain text.
        {"'a'q'{'}' = :v", {"v"}},
        {"x.q'{'}' = :v", {"v"}},
        {"abq'{:x}' = :v", {"v"}},
        {"abq'{' = :x", {"x"}},
        // Quoted names hold apostrophes and doubled double quotes.
        {"\"A'B\"\"C\" = :v", {"v"}},
        {"\"it's\" = :a and 'a\"b' = :b", {"a", "b"}},
        // Comments hold quotes of every kind.
        {"/* it's \"q'{ */ :v -- it's\n= :w", {"v", "w"}},
        {"-- q'{ \r\n:v", {"v"}},
    };
    for (const Case& c : cases) {
        const TPxoParamScan scan = ScanParams(c.sql, false);
        EXPECT_EQ(scan.Names, c.names) << c.sql.toStdString();
        // Copied as it is, but for the parameters.
        QString processed = c.sql;
        for (auto name = c.names.crbegin(); name != c.names.crend(); ++name)
            processed.replace(processed.lastIndexOf(":" + *name), name->size() + 1, "?");
        EXPECT_EQ(scan.ProcessedSQL, processed) << c.sql.toStdString();
    }
    // A Q-string never closed, or closed without its apostrophe, runs to the end of the text.
    for (const QString& sql : {QString("select q'{a}"), QString("select q'"), QString("select q'##")}) {
        const fbtest::ClientFailure failure = fbtest::ClientFailureOf([&] { ScanParams(sql, false); });
        EXPECT_EQ(failure.message, "SQL Parse Error:\r\n\r\nEOF in string detected") << sql.toStdString();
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
