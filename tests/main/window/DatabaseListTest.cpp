// The database list's items: servers and their databases in alphabetical order, a heading per server
// that has databases.
#include <gtest/gtest.h>

#include "DatabaseList.h"
#include "QtPrinters.h"

// Each case pairs server names and database records with the exact items expected; for example,
// servers {"b", "a"} with x on b and y on a yield "//a", "y", "//b", "x".
TEST(DatabaseList, GroupsDatabasesUnderTheirServers) {
    const struct {
        const char* name;
        // A database record reads as the database, then its server between ^ marks; an empty or
        // unknown server leaves the database out.
        QStringList servers, databases, items;
    } cases[] = {
        {"sorted by server, then by database", {"b", "a"}, {"x^b^", "y^a^"}, {"//a", "y", "//b", "x"}},
        {"letter case ignored in order",
         {"Beta", "alfa"},
         {"z^alfa^", "B^Beta^", "a^Beta^"},
         {"//alfa", "z", "//Beta", "a", "B"}},
        {"a server without databases has no heading", {"a", "vazio"}, {"y^a^"}, {"//a", "y"}},
        {"the heading as the record spells the server", {"Matriz"}, {"v^MATRIZ^"}, {"//MATRIZ", "v"}},
        {"a server name holding / is its own heading", {"10.0.0.1/3051"}, {"v^10.0.0.1/3051^"}, {"10.0.0.1/3051", "v"}},
        {"an orphan database is listed nowhere", {"a"}, {"y^a^", "o^^", "p^nenhum^"}, {"//a", "y"}},
        {"what follows a = is no part of an item", {"a"}, {"y^a^=velho"}, {"//a", "y"}},
        {"no servers", {}, {"y^a^"}, {}},
    };
    // The whole list is compared, so both the order and each heading are checked.
    for (const auto& c : cases) EXPECT_EQ(DatabaseList::Items(c.servers, c.databases), c.items) << c.name;
}
