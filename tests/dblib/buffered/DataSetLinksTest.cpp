#include <gtest/gtest.h>

#include <functional>

#include "DataSource.h"
#include "FbFixture.h"
#include "PxoQuery.h"
#include "PxoSQL.h"

class DataSetLinks : public FbDatabaseTest {
protected:
    void SetUp() override {
        FbDatabaseTest::SetUp();
        FDatabase->Open();
        fbtest::ExecSQL(*FTransaction, "create table T (ID integer not null primary key, MEMO blob sub_type text)");
        FTransaction->Commit();
        fbtest::ExecSQL(*FTransaction, "insert into T values (1, 'texto longo')");
        fbtest::ExecSQL(*FTransaction, "insert into T values (2, null)");
        FTransaction->Commit();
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
        FDatabase->Open();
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
