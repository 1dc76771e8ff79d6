// The system-table browser's statements: parameters named after the columns and the key the row was
// read with, what is never written, and the map from an array element's alias to its reference.
#include <gtest/gtest.h>

#include "SystemTableStatements.h"

namespace S = SystemTableStatements;

namespace {

// The third text of an entry is a type the select casts to, giving cast(RDB$COUNT as INTEGER) as
// RDB$COUNT. The fourth replaces the column in the select list with element aliases. The tests
// below expect the written columns to be RDB$NAME and RDB$COUNT only, with RDB$LIST among the
// arrays.
const QList<TSelectColumn> kColumns = {
    {"RDB$NAME", 37, "", "", -1},
    {"RDB$COUNT", 7, "INTEGER", "", -1},
    {"RDB$TOTAL", 1008, "", "", -1},  // computed: read, never written
    {"RDB$LIST", 8, "", " RDB$LIST[1] as RDB$LIST_1,\r RDB$LIST[2] as RDB$LIST_2", -1},
};

}  // namespace

// Each key column becomes a condition on an OLD_-prefixed parameter, joined by and, in refresh,
// update and delete alike. The insert, the written fields and the arrays do not depend on the
// keys. An empty key list leaves every statement without a where clause, which HasKeyCondition
// reports as false.
TEST(SystemTableStatements, KeyedAndUnkeyedTables) {
    const struct {
        QStringList keys;
        QString refresh, modify, remove;
        bool keyed;
    } cases[] = {
        {{"RDB$NAME"},
         "select RDB$NAME,cast(RDB$COUNT as INTEGER) as RDB$COUNT,RDB$TOTAL, RDB$LIST[1] as RDB$LIST_1,\r RDB$LIST[2] "
         "as RDB$LIST_2 from RDB$T where RDB$NAME = :OLD_RDB$NAME",
         "update RDB$T set RDB$NAME = :RDB$NAME,RDB$COUNT = :RDB$COUNT where RDB$NAME = :OLD_RDB$NAME",
         "delete from RDB$T where RDB$NAME = :OLD_RDB$NAME",
         true},
        {{"RDB$NAME", "RDB$COUNT"},
         "select RDB$NAME,cast(RDB$COUNT as INTEGER) as RDB$COUNT,RDB$TOTAL, RDB$LIST[1] as RDB$LIST_1,\r RDB$LIST[2] "
         "as RDB$LIST_2 from RDB$T where RDB$NAME = :OLD_RDB$NAME and RDB$COUNT = :OLD_RDB$COUNT",
         "update RDB$T set RDB$NAME = :RDB$NAME,RDB$COUNT = :RDB$COUNT where RDB$NAME = :OLD_RDB$NAME and "
         "RDB$COUNT = :OLD_RDB$COUNT",
         "delete from RDB$T where RDB$NAME = :OLD_RDB$NAME and RDB$COUNT = :OLD_RDB$COUNT",
         true},
        // No key: the statements would reach every row, and the browser never runs them.
        {{},
         "select RDB$NAME,cast(RDB$COUNT as INTEGER) as RDB$COUNT,RDB$TOTAL, RDB$LIST[1] as RDB$LIST_1,\r RDB$LIST[2] "
         "as RDB$LIST_2 from RDB$T",
         "update RDB$T set RDB$NAME = :RDB$NAME,RDB$COUNT = :RDB$COUNT",
         "delete from RDB$T",
         false},
    };
    for (const auto& c : cases) {
        const auto s = S::DataSetStatements(3, "RDB$T", kColumns, c.keys);
        // The joined key names label each case's failures; the unkeyed case shows as an empty
        // name.
        const std::string name = c.keys.join(",").toStdString();
        EXPECT_EQ(s.Insert, "insert into RDB$T (RDB$NAME,RDB$COUNT) values (:RDB$NAME,:RDB$COUNT)") << name;
        EXPECT_EQ(s.Refresh, c.refresh) << name;
        EXPECT_EQ(s.Modify, c.modify) << name;
        EXPECT_EQ(s.Delete, c.remove) << name;
        EXPECT_EQ(S::HasKeyCondition(s), c.keyed) << name;
        // The computed RDB$TOTAL and the array RDB$LIST are read by the select but appear in
        // neither the insert nor the update.
        EXPECT_EQ(s.Fields, QStringList({"RDB$NAME", "RDB$COUNT"})) << name;
        EXPECT_EQ(s.Arrays, QStringList({"RDB$LIST"})) << name;
    }
}

// The bounds give the dimension count, then the first and second dimensions' lower and upper
// bounds. One dimension from 1 to 3 yields ARR_1..ARR_3 mapped to ARR[1]..ARR[3]. Two dimensions
// join their indices with underscores in the alias and commas in the reference. A count of -1
// yields an empty map, and the expected lists follow the order in which the map is walked.
TEST(SystemTableStatements, ElementAliasesMapToTheirReferences) {
    const struct {
        TRegArrayBounds bounds;
        QStringList aliases, references;
    } cases[] = {
        {{1, 1, 3, 0, 0}, {"ARR_1", "ARR_2", "ARR_3"}, {"ARR[1]", "ARR[2]", "ARR[3]"}},
        {{1, 0, 1, 0, 0}, {"ARR_0", "ARR_1"}, {"ARR[0]", "ARR[1]"}},
        // The first index outer, the second inner.
        {{2, 1, 2, 0, 1},
         {"ARR_1_0", "ARR_1_1", "ARR_2_0", "ARR_2_1"},
         {"ARR[1,0]", "ARR[1,1]", "ARR[2,0]", "ARR[2,1]"}},
        {{-1, 1, 2, 1, 2}, {}, {}},  // no array, or one of more dimensions
    };
    for (const auto& c : cases) {
        const auto map = S::ElementMap(3, "ARR", c.bounds);
        QStringList aliases, references;
        for (const auto& [alias, reference] : map) {
            aliases << alias;
            references << reference;
            // Every alias the map holds resolves back to its own reference through
            // ElementReference.
            EXPECT_EQ(S::ElementReference(map, alias), reference);
        }
        EXPECT_EQ(aliases, c.aliases) << c.bounds.Dimensions;
        EXPECT_EQ(references, c.references) << c.bounds.Dimensions;
        // A name the map does not hold comes back unchanged, so plain column names pass through
        // the same lookup.
        EXPECT_EQ(S::ElementReference(map, "OUTRA"), "OUTRA");  // not an element: the name itself
    }
}

// The columns are joined by commas after a leading space and the condition is appended verbatim,
// so an empty condition adds nothing.
TEST(SystemTableStatements, SearchSelectKeepsItsCondition) {
    EXPECT_EQ(S::SearchSelect(3, "RDB$RELATIONS", {"RDB$RELATION_NAME", "RDB$SYSTEM_FLAG"}, ""),
              " select RDB$RELATION_NAME,RDB$SYSTEM_FLAG from RDB$RELATIONS");
    EXPECT_EQ(S::SearchSelect(3, "RDB$RELATIONS", {"RDB$RELATION_NAME"}, " where RDB$SYSTEM_FLAG = 1"),
              " select RDB$RELATION_NAME from RDB$RELATIONS where RDB$SYSTEM_FLAG = 1");
}
