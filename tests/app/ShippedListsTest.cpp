// The character-set and collation names shipped beside the program, which the dialogs offer while
// no database is open, are the engine's own, and hold the dialogs' defaults.
#include <gtest/gtest.h>

#include <algorithm>

#include "FbFixture.h"
#include "PxoSQL.h"
#include "StringList.h"
#include "uConfigXML.h"

class ShippedLists : public FbDatabaseTest {
protected:
    // Runs a query whose column is aliased NAME. It trims each value and sorts the result, so the
    // result compares with a shipped list whatever order the engine returns its rows in.
    QStringList EngineNames(const QString& sql) {
        auto q = Linked<TPxoSQL>();
        q->SetSQL(sql);
        q->ExecQuery();
        QStringList names;
        for (; !q->Eof(); q->Next()) names << q->FieldByName("NAME").AsString().trimmed();
        std::sort(names.begin(), names.end());
        return names;
    }
    // Takes one of uConfigXML's loaders and reads the list shipped in the program folder. It uses
    // EXPECT_TRUE rather than ASSERT_TRUE because gtest's fatal assertions only work in functions
    // that return void.
    static QStringList Shipped(bool (*load)(const QString&, TStringList&)) {
        TStringList list;
        EXPECT_TRUE(load(QUARVEL_PROGRAM_DIR, list));
        QStringList names = list.Lines();
        std::sort(names.begin(), names.end());
        return names;
    }
};

TEST_F(ShippedLists, AreTheEnginesNames) {
    // No statements are given, since only the engine's own system tables are read.
    OpenWith({});
    const QStringList charSets = Shipped(uConfigXML::LoadCharSetList);
    const QStringList collations = Shipped(uConfigXML::LoadCollationList);
    // Sorted lists compare equal only when they hold the same names the same number of times, so a
    // name missing from either side fails the check.
    EXPECT_EQ(charSets, EngineNames("select rdb$character_set_name as NAME from rdb$character_sets"));
    EXPECT_EQ(collations, EngineNames("select rdb$collation_name as NAME from rdb$collations"));
    EXPECT_TRUE(charSets.contains("WIN1252"));
    EXPECT_TRUE(collations.contains("WIN_PTBR"));
}

// Each collation with its own character set, as the engine pairs them.
TEST_F(ShippedLists, PairEachCollationWithItsCharacterSet) {
    OpenWith({});
    // Trims inside the query so that each pair reads as the character set, a space and the
    // collation, the same form the loop below builds from the shipped files.
    const QStringList engine = EngineNames(
        "select trim(s.rdb$character_set_name) || ' ' || trim(c.rdb$collation_name) as NAME from rdb$collations c "
        "join rdb$character_sets s on s.rdb$character_set_id = c.rdb$character_set_id");
    QStringList shipped;
    for (const QString& charSet : Shipped(uConfigXML::LoadCharSetList)) {
        TStringList collations;
        ASSERT_TRUE(uConfigXML::LoadCharSetCollations(QUARVEL_PROGRAM_DIR, charSet, collations));
        EXPECT_TRUE(collations.Lines().contains(charSet)) << charSet.toStdString();  // the set's default
        for (const QString& collation : collations.Lines()) shipped << charSet + " " + collation;
    }
    std::sort(shipped.begin(), shipped.end());
    EXPECT_EQ(shipped, engine);
}
