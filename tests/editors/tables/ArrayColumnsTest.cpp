// The element columns of array columns: their names, the expressions that address them, their
// indices, and agreement with the select list that shows them in the grid.
#include <gtest/gtest.h>

#include <QStringList>

#include "ArrayColumns.h"
#include "PxoUtils.h"

namespace {

// Builds bounds with only the fields the tests read; the second dimension defaults to 0..0, which
// one-dimension cases ignore, and the C3 case passes -1 for Dimensions.
TRegArrayBounds Bounds(int dimensions, int lower1, int upper1, int lower2 = 0, int upper2 = 0) {
    TRegArrayBounds b;
    b.Dimensions = dimensions;
    b.Lower1 = lower1;
    b.Upper1 = upper1;
    b.Lower2 = lower2;
    b.Upper2 = upper2;
    return b;
}

// Collects each entry's Name in map order, so comparing against an expected list checks the order
// as well as the names.
QStringList Names(const ArrayColumns::TArrayMap& map) {
    QStringList names;
    for (const auto& e : map) names << e.Name;
    return names;
}

// Collects each entry's Reference, the expression that addresses the element, in map order.
QStringList References(const ArrayColumns::TArrayMap& map) {
    QStringList references;
    for (const auto& e : map) references << e.Reference;
    return references;
}

}  // namespace

// Elements yields one entry per element, with the first index outermost; for example, M with
// bounds 1..2 and 1..3 gives 2×3 = 6 entries from M_1_1 to M_2_3. Negative bounds appear literally
// in names and references, as in NEG_-2 and NEG[-2]. Cases with three or more dimensions, or with
// a lower bound above the upper one, expect no elements at all.
TEST(ArrayColumns, ElementsAreNamedAndAddressedWithTheirOwnBounds) {
    const struct {
        QString column;
        TRegArrayBounds bounds;
        QStringList names;
        QStringList references;
        QList<QList<int>> indices;
    } cases[] = {
        {"ARR", Bounds(1, 1, 3), {"ARR_1", "ARR_2", "ARR_3"}, {"ARR[1]", "ARR[2]", "ARR[3]"}, {{1}, {2}, {3}}},
        {"A0",
         Bounds(1, 0, 4),
         {"A0_0", "A0_1", "A0_2", "A0_3", "A0_4"},
         {"A0[0]", "A0[1]", "A0[2]", "A0[3]", "A0[4]"},
         {{0}, {1}, {2}, {3}, {4}}},
        {"NEG", Bounds(1, -2, -1), {"NEG_-2", "NEG_-1"}, {"NEG[-2]", "NEG[-1]"}, {{-2}, {-1}}},
        {"M",
         Bounds(2, 1, 2, 1, 3),
         {"M_1_1", "M_1_2", "M_1_3", "M_2_1", "M_2_2", "M_2_3"},
         {"M[1,1]", "M[1,2]", "M[1,3]", "M[2,1]", "M[2,2]", "M[2,3]"},
         {{1, 1}, {1, 2}, {1, 3}, {2, 1}, {2, 2}, {2, 3}}},
        {"Z",
         Bounds(2, 0, 1, -1, 0),
         {"Z_0_-1", "Z_0_0", "Z_1_-1", "Z_1_0"},
         {"Z[0,-1]", "Z[0,0]", "Z[1,-1]", "Z[1,0]"},
         {{0, -1}, {0, 0}, {1, -1}, {1, 0}}},
        // A name that needs quotes is quoted where it is addressed, never in the grid's column name.
        {"vet", Bounds(1, 1, 2), {"vet_1", "vet_2"}, {"\"vet\"[1]", "\"vet\"[2]"}, {{1}, {2}}},
        {"C3", Bounds(-1, 1, 2), {}, {}, {}},       // three or more dimensions: shown whole
        {"E", Bounds(1, 3, 2), {}, {}, {}},         // no element between the bounds
        {"E2", Bounds(2, 1, 2, 5, 4), {}, {}, {}},  // nor in the second dimension
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.column.toStdString());
        const ArrayColumns::TArrayMap map = ArrayColumns::Elements(3, c.column, c.bounds);
        EXPECT_EQ(Names(map), c.names);
        EXPECT_EQ(References(map), c.references);
        // Bounded by both sizes so a map of the wrong length cannot index past either list; a
        // length mismatch is already reported by the Names comparison.
        for (int i = 0; i < map.size() && i < c.indices.size(); ++i) {
            EXPECT_EQ(map[i].Indices, c.indices[i]);
            EXPECT_EQ(map[i].Column, c.column);
        }
        // The grid's select list shows exactly these elements, in this order, under these names.
        QStringList items;
        // Builds the expected select list from the map itself, as " reference as name" joined by
        // ",\r", so an empty map expects an empty string from ArrayItems.
        for (const auto& e : map) items << " " + e.Reference + " as " + QuoteIdentifierIfNeeded(3, e.Name);
        EXPECT_EQ(ArrayItems(3, c.column, c.bounds, ""), items.join(",\r"));
    }
}

TEST(ArrayColumns, TheMapHoldsEveryArrayOfTheTableAndResolvesOnlyItsOwnElements) {
    // Fills ElementItems with ArrayItems, the same text the grid's select list uses for that
    // column.
    const auto column = [](const QString& name, int dimensions, const TRegArrayBounds& bounds) {
        TSelectColumn c;
        c.FieldName = name;
        c.Dimensions = dimensions;
        c.Bounds = bounds;
        c.ElementItems = ArrayItems(3, name, bounds, "");
        return c;
    };
    const TSelectColumn id = column("ID", 0, {});
    const TSelectColumn a = column("A", 1, Bounds(1, 1, 2));
    const TSelectColumn wide = column("W", 3, {});  // three dimensions: no elements
    const TSelectColumn b = column("B", 2, Bounds(2, 0, 1, 1, 1));
    // Map skips ID, which has no dimensions, and W, which has three. It expands A into two
    // elements and B, whose second dimension is 1..1, into B_0_1 and B_1_1, all in column order.
    const ArrayColumns::TArrayMap map = ArrayColumns::Map(3, {id, a, wide, b});
    EXPECT_EQ(Names(map), QStringList({"A_1", "A_2", "B_0_1", "B_1_1"}));
    EXPECT_EQ(Names(ArrayColumns::ElementsOf(map, "B")), QStringList({"B_0_1", "B_1_1"}));
    EXPECT_TRUE(ArrayColumns::ElementsOf(map, "ID").isEmpty());

    // Only a name present in the map resolves to its reference. Any other name comes back
    // unchanged: lower-case a_2, A_3 past the bounds, plain columns and the empty name.
    const struct {
        QString name, expression;
    } lookups[] = {
        {"A_2", "A[2]"}, {"B_1_1", "B[1,1]"}, {"ID", "ID"}, {"a_2", "a_2"}, {"A_3", "A_3"}, {"W", "W"}, {"", ""},
    };
    for (const auto& l : lookups)
        EXPECT_EQ(ArrayColumns::GetArrayElementExpression(map, l.name), l.expression) << l.name.toStdString();
    // An empty map resolves nothing, so the name is returned as given.
    EXPECT_EQ(ArrayColumns::GetArrayElementExpression({}, "A_2"), "A_2");
}
