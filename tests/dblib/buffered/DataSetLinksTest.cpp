#include <gtest/gtest.h>

#include <QPointer>
#include <functional>

#include "DataSource.h"
#include "FbFixture.h"
#include "PxoDataSet.h"
#include "PxoQuery.h"
#include "PxoSQL.h"

class DataSetLinks : public FbDatabaseTest {
protected:
    void SetUp() override {
        FbDatabaseTest::SetUp();
        OpenWith({"create table T (ID integer not null primary key, MEMO blob sub_type text)"},
                 {"insert into T values (1, 'texto longo')", "insert into T values (2, null)"});
    }
    std::unique_ptr<TPxoQuery> Query(const QString& sql) {
        auto q = Linked<TPxoQuery>();
        q->SQL().SetText(sql);
        return q;
    }
};

// Closing a dataset that has read a blob frees the blob's stream, a link of the same transaction
// and connection, in the middle of the notices; the notices go on to every link still there.
TEST_F(DataSetLinks, EndingWhileABlobIsReadClosesTheDataSetAndWhatFollowsIt) {
    const std::pair<const char*, std::function<void()>> endings[] = {
        {"commit", [&] { FTransaction->Commit(); }},
        {"rollback", [&] { FTransaction->Rollback(); }},
        {"close", [&] { FDatabase->Close(); }},
        {"forced close", [&] { FDatabase->ForceClose(); }},
    };
    for (const auto& [name, end] : endings) {
        SCOPED_TRACE(name);
        if (!FDatabase->Connected()) FDatabase->Open();
        auto q = Query("select ID, MEMO from T order by ID");
        q->Open();
        EXPECT_EQ(q->FieldByName("MEMO")->AsString(), "texto longo");
        auto later = Linked<TPxoSQL>();  // linked after the blob's stream
        later->SetSQL("select ID from T");
        later->ExecQuery();
        end();
        EXPECT_FALSE(q->Active());
        EXPECT_FALSE(later->Open());
        q->Open();
        EXPECT_EQ(q->FieldByName("MEMO")->AsString(), "texto longo");
    }
}

namespace {

// A control's link that runs a step of the test when the dataset changes.
class TStepLink : public TDataLink {
public:
    explicit TStepLink(std::function<void()> step) : FStep(std::move(step)) {}

protected:
    void DataSetChanged() override { FStep(); }

private:
    std::function<void()> FStep;
};

}  // namespace

// A notice never reaches a link or data source that an earlier receiver of the same notice freed.
TEST_F(DataSetLinks, ANoticeSkipsLinksAndSourcesFreedByAnEarlierReceiver) {
    auto q = Query("select ID from T order by ID");
    q->Open();
    QStringList heard;
    auto second = std::make_unique<TDataSource>();
    std::unique_ptr<TStepLink> freed;
    TDataSource first;
    first.SetDataSet(q.get());
    second->SetDataSet(q.get());
    TStepLink freeing([&] {
        heard << "freeing";
        freed.reset();
        second.reset();
    });
    freeing.SetDataSource(&first);
    freed = std::make_unique<TStepLink>([&] { heard << "freed"; });
    freed->SetDataSource(&first);
    TStepLink last([&] { heard << "last"; });
    last.SetDataSource(&first);
    TStepLink onSecond([&] { heard << "second"; });
    onSecond.SetDataSource(second.get());

    q->First();
    EXPECT_EQ(heard, QStringList({"freeing", "last"}));
    EXPECT_EQ(onSecond.DataSource(), nullptr);
}

// A statement or dataset made with a connection or transaction as its owner is freed with it;
// one the code holds itself is made without an owner and only linked.
TEST_F(DataSetLinks, TheConnectionGoingFirstFreesWhatItOwns) {
    QPointer<TPxoSQL> statement = new TPxoSQL(FDatabase.get());
    statement->SetSQL("select MEMO from T");
    statement->ExecQuery();
    QPointer<TPxoQuery> query = new TPxoQuery(FDatabase.get());
    query->SQL().SetText("select ID, MEMO from T order by ID");
    query->Open();
    EXPECT_EQ(query->FieldByName("MEMO")->AsString(), "texto longo");
    QPointer<TPxoDataSet> byTransaction = new TPxoDataSet(FTransaction.get());
    byTransaction->SelectSQL().SetText("select ID from T");
    byTransaction->Open();
    auto held = Query("select ID, MEMO from T order by ID");
    held->Open();
    EXPECT_EQ(held->FieldByName("MEMO")->AsString(), "texto longo");

    FDatabase.reset();
    EXPECT_TRUE(statement.isNull());
    EXPECT_TRUE(query.isNull());
    ASSERT_FALSE(byTransaction.isNull());
    EXPECT_FALSE(byTransaction->Active());
    EXPECT_EQ(byTransaction->Database(), nullptr);
    EXPECT_FALSE(held->Active());
    EXPECT_EQ(held->Database(), nullptr);
    EXPECT_EQ(held->Transaction(), nullptr);
    EXPECT_EQ(FTransaction->SQLObjectCount(), 0);
    EXPECT_EQ(FTransaction->DatabaseCount(), 0);

    FTransaction.reset();
    EXPECT_TRUE(byTransaction.isNull());
}
