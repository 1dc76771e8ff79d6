/*
 * Tests cursor movement on a query over twelve rows: bookmark comparison and validity, Locate,
 * LocateNext and Lookup with their options, a filter event that throws, and the refusal of a
 * circular master-detail link. The fixture opens the query in SetUp with IDs 1 to 12 and NOME
 * values in which row 4 is null and rows 2 and 5 are both "X". NOME is char(8), so the values read
 * back are padded with spaces.
 */
#include <gtest/gtest.h>

#include "ClientErrorTexts.h"
#include "FbFixture.h"
#include "PxoQuery.h"

namespace {

// The bookmark's bytes are the int itself, so the tests can compare record numbers directly.
TBookmark BookmarkOf(int recno) {
    return TBookmark(reinterpret_cast<const char*>(&recno), sizeof recno);
}

}  // namespace

class DataSetNavigate : public FbDatabaseTest {
protected:
    void SetUp() override {
        FbDatabaseTest::SetUp();
        const char* names[] = {"ABCD", "X", "abz", nullptr, "X", "ZZ", "Y", "W", "V", "U", "T", "S"};
        QStringList rows;
        for (int i = 0; i < 12; ++i)
            rows << QString("insert into T values (%1, %2)")
                        .arg(i + 1)
                        .arg(names[i] ? QString("'%1'").arg(names[i]) : "null");
        OpenWith({"create table T (ID integer, NOME char(8))"}, rows);
        FQuery.SetDatabase(FDatabase.get());
        FQuery.SQL().SetText("select ID, NOME from T order by ID");
        FQuery.Open();
    }
    TPxoQuery FQuery;
};

TEST_F(DataSetNavigate, Bookmarks) {
    // Nine calls to Next leave ten rows fetched. Bookmark 9 is then valid and 10 is not, so the
    // numbers count from zero over the rows read so far, and an empty bookmark compares greater
    // than any number.
    for (int i = 0; i < 9; ++i) FQuery.Next();
    EXPECT_EQ(FQuery.RecordCount(), 10);
    EXPECT_EQ(FQuery.CompareBookmarks(BookmarkOf(3), BookmarkOf(7)), -1);
    EXPECT_EQ(FQuery.CompareBookmarks(BookmarkOf(7), BookmarkOf(3)), 1);
    EXPECT_EQ(FQuery.CompareBookmarks(TBookmark(), BookmarkOf(3)), 1);
    EXPECT_EQ(FQuery.CompareBookmarks(TBookmark(), TBookmark()), 0);
    EXPECT_TRUE(FQuery.BookmarkValid(BookmarkOf(9)));
    EXPECT_FALSE(FQuery.BookmarkValid(BookmarkOf(10)));
    FQuery.First();
    FQuery.Next();
    const TBookmark second = FQuery.GetBookmark();
    int scrolls = 0;
    // Last and GotoBookmark each fire AfterScroll once, which gives the expected count of 2.
    FQuery.AfterScroll = [&](TDataSet*) { ++scrolls; };
    FQuery.Last();
    FQuery.GotoBookmark(second);
    EXPECT_EQ(FQuery.FieldByName("ID")->AsInteger(), 2);
    EXPECT_EQ(scrolls, 2);
}

struct LocateCase {
    QString fields;
    QVariant values;
    TLocateOptions options;
    // The ID the cursor must be on after the search.
    int expectedId;  // 0: not found, the cursor stays on ID 5
};

TEST_F(DataSetNavigate, Locate) {
    const LocateCase cases[] = {
        {"NOME", "ab", loCaseInsensitive | loPartialKey, 1},
        {"NOME", "ab", 0, 0},
        {"NOME", "abcd", loCaseInsensitive, 1},
        {"ID;NOME", QVariantList{"5", "X"}, 0, 5},
        {"ID;NOME", QVariantList{"2", "X"}, 0, 2},
        {"ID", 7, 0, 7},
        {"NOME", QVariant(), 0, 4},
        {"NOME", "nada", 0, 0},
    };
    for (const LocateCase& c : cases) {
        FQuery.First();
        while (FQuery.FieldByName("ID")->AsInteger() != 5) FQuery.Next();
        const bool found = FQuery.Locate(c.fields, c.values, c.options);
        EXPECT_EQ(found, c.expectedId != 0) << c.fields.toStdString() << " " << c.values.toString().toStdString();
        EXPECT_EQ(FQuery.FieldByName("ID")->AsInteger(), c.expectedId ? c.expectedId : 5) << c.fields.toStdString();
    }
    // Locate stops on ID 2, the first "X". LocateNext counts the current row as a match, so it
    // stays on 2, and Lookup reads ID 6's padded name without moving the cursor.
    FQuery.Locate("NOME", "X", 0);
    EXPECT_TRUE(FQuery.LocateNext("NOME", "X", 0));  // the current row counts
    EXPECT_EQ(FQuery.FieldByName("ID")->AsInteger(), 2);
    EXPECT_EQ(FQuery.Lookup("ID", 6, "NOME").toString(), "ZZ      ");
    EXPECT_EQ(FQuery.FieldByName("ID")->AsInteger(), 2);
}

// The filter keeps odd IDs, and its exception for ID 3 lets that row through, so the list holds
// every odd ID.
TEST_F(DataSetNavigate, FilterAndCircularMaster) {
    FQuery.OnFilterRecord = [](TDataSet* ds, bool& accept) {
        if (ds->FieldByName("ID")->AsInteger() == 3) throw EDatabaseError("filter failed");  // accepts
        accept = ds->FieldByName("ID")->AsInteger() % 2 == 1;
    };
    FQuery.SetFiltered(true);
    QList<int> ids;
    for (FQuery.First(); !FQuery.Eof(); FQuery.Next()) ids << FQuery.FieldByName("ID")->AsInteger();
    EXPECT_EQ(ids, QList<int>({1, 3, 5, 7, 9, 11}));

    // The detail follows FQuery through masterSource. Making FQuery follow the detail's source, or
    // its own source, would close a loop, and each attempt must fail with client error 54.
    TPxoQuery detail;
    TDataSource masterSource, detailSource;
    masterSource.SetDataSet(&FQuery);
    detailSource.SetDataSet(&detail);
    detail.SetDataSource(&masterSource);
    EXPECT_CLIENT_ERROR(54, FQuery.SetDataSource(&detailSource););
    EXPECT_CLIENT_ERROR(54, FQuery.SetDataSource(&masterSource););
}
