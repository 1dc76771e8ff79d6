// The property pages' texts: type texts, dimensions, privileges per grantee, and names in selects.
#include <gtest/gtest.h>

#include "QtPrinters.h"
#include "TablePageStatements.h"

namespace S = TablePageStatements;

// Each case pairs a type record, given in the order of TColumnType's fields, with its text. In the
// numeric cases the scale is stored negative and shown positive: LONG with 9, -2 and subtype 1
// reads NUMERIC(9,2), subtype 2 gives DECIMAL, and subtype 7 falls back to NUMERIC. A DOUBLE with
// scale -3 and no precision becomes NUMERIC(15,3).
TEST(TablePageStatements, TypeTexts) {
    struct Case {
        S::TColumnType type;
        QString text;
    };
    const Case cases[] = {
        {{"VARYING", 0, 0, 0, 0, 20, ""}, "VARCHAR(20)"},
        {{"TEXT", 0, 0, 0, 0, 5, "[3]"}, "CHAR(5)[3]"},
        {{"LONG", 9, -2, 1, 0, 4, ""}, "NUMERIC(9,2)"},
        {{"LONG", 0, 0, 0, 0, 4, "[3,4]"}, "INTEGER[3,4]"},
        {{"SHORT", 0, 0, 0, 0, 2, ""}, "SMALLINT"},
        {{"SHORT", 4, -1, 2, 0, 2, ""}, "DECIMAL(4,1)"},
        {{"INT64", 0, 0, 0, 0, 8, ""}, "BIGINT"},
        {{"INT64", 18, -4, 2, 0, 8, ""}, "DECIMAL(18,4)"},
        {{"INT64", 18, -4, 7, 0, 8, ""}, "NUMERIC(18,4)"},  // a subtype without a name of its own
        {{"DOUBLE", 0, 0, 0, 0, 8, ""}, "DOUBLE PRECISION"},
        {{"DOUBLE", 0, -3, 1, 0, 8, ""}, "NUMERIC(15,3)"},  // a dialect-1 scaled number
        {{"BLOB", 0, 0, 1, 80, 8, ""}, "BLOB SUB_TYPE 1 SEGMENT SIZE 80"},
        {{"BLOB", 0, 0, 0, 0, 8, ""}, "BLOB"},
        {{"TIMESTAMP", 0, 0, 0, 0, 8, ""}, "TIMESTAMP"},
        {{"BOOLEAN", 0, 0, 0, 0, 1, "[0:1]"}, "BOOLEAN[0:1]"},
    };
    // Streaming the expected text names the failing case, which the comparison alone would not.
    for (const Case& c : cases) EXPECT_EQ(S::TypeText(c.type), c.text) << c.text.toStdString();
}

// Each pair is a lower and an upper bound. A lower bound of 1 prints the upper bound alone and any
// other prints lower:upper, so {1,3},{0,4} gives [3,0:4]. No dimensions give an empty text to
// append.
TEST(TablePageStatements, Dimensions) {
    EXPECT_EQ(S::DimensionText({{1, 3}, {1, 4}}), "[3,4]");
    EXPECT_EQ(S::DimensionText({{0, 2}, {0, 3}}), "[0:2,0:3]");
    EXPECT_EQ(S::DimensionText({{1, 3}, {0, 4}}), "[3,0:4]");
    EXPECT_EQ(S::DimensionText({{-1, 1}}), "[-1:1]");  // not read as 1 to 1
    EXPECT_EQ(S::DimensionText({}), "");
}

TEST(TablePageStatements, GrantsFoldedPerGrantee) {
    const QString yes = "Sim", no = QString::fromUtf8("Não");
    const QList<S::TGrantRow> rows = S::FoldGrants(
        {{"ANA", "S"}, {"ANA", "U"}, {"ANA", "U"}, {"BIA", "I"}, {"BIA", "X"}, {"BIA", "R"}, {"CAIO", "D"}});
    EXPECT_EQ(rows, QList<S::TGrantRow>(
                        {{"ANA", yes, yes, no, no, no}, {"BIA", no, no, no, yes, yes}, {"CAIO", no, no, yes, no, no}}));
    // No grants yield no rows.
    EXPECT_TRUE(S::FoldGrants({}).isEmpty());
}

// Names reach the selects as literals, compared as stored.
TEST(TablePageStatements, NamesAsStored) {
    // The apostrophe is doubled inside the literal, and with no upper() the comparison keeps the
    // name's case.
    const QString columns = S::Columns("Pessoa's");
    EXPECT_TRUE(columns.contains("where r.rdb$relation_name = 'Pessoa''s'")) << columns.toStdString();
    EXPECT_FALSE(columns.contains("upper("));
    // The texts are exact, spacing included, so any change to a statement's layout shows here.
    EXPECT_EQ(S::ColumnDimensions("RDB$12"),
              " select rdb$lower_bound,         rdb$upper_bound    from rdb$field_dimensions   where rdb$field_name = "
              "'RDB$12'  order by rdb$dimension ");
    EXPECT_EQ(S::Grants("T"),
              " select rdb$user       , rdb$privilege    from rdb$user_privileges   where rdb$relation_name = 'T'  "
              "order by rdb$user ");
}
