#include <gtest/gtest.h>

#include "PxoSlotList.h"

namespace {

struct Item {
    int id;
};

}  // namespace

// A walk calls what is still listed when its turn comes: an item an earlier call removed is not
// called, even when it joined again (as a freed object's address may come back in a new one).
TEST(SlotList, AWalkSkipsItemsThatLeftMeanwhile) {
    Item a{1}, b{2}, c{3}, d{4}, e{5};
    TPxoSlotList<Item> list;
    for (Item* item : {&a, &b, &c, &d}) list.Add(item);
    QList<int> visited;
    list.ForEach([&](Item* item) {
        visited << item->id;
        if (item == &a) {
            list.Remove(&b);
            EXPECT_EQ(list.Add(&b), 1);  // back in its own slot, yet a newcomer
            list.Remove(&c);
            list.Add(&e);  // takes the next free slot, c's
        }
    });
    EXPECT_EQ(visited, QList<int>({1, 4}));
    EXPECT_EQ(list.Count(), 4);
    EXPECT_EQ(list.value(2), &e);

    visited.clear();
    list.ForEach([&](Item* item) { visited << item->id; });
    EXPECT_EQ(visited, QList<int>({1, 2, 5, 4}));
}
