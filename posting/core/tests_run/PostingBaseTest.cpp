// The posting controller: selection, single and multi-batch runs, and the
// connection a call posts on.

#include "zarn/posting/PostingBase.h"

#include "zarn/base/TblSys.h"
#include "zarn/common/ZarnException.h"
#include "zarn/test/ShopDataset.h"
#include "zarn/test/TestDataset.h"
#include "zarn/ui/Prompt.h"

#include <gtest/gtest.h>
#include <stdexcept>

namespace zarn::posting {
namespace {

// A kind whose batches verify and post as planned; each post writes one
// PstdGLBatch row, a failing one also an update that changes no row.
class PlannedKind : public TPostingBase {
public:
    // One entry per batch, in running order, indexed by current_.
    struct Plan {
        bool verifies, posts;
    };
    // The multi-batch form: NextBatch() supplies the batches, and the window is the test's own, so
    // its log state can still be read after the run.
    PlannedKind(std::vector<Plan> plan, TfrmPostingCommon &form, db::ConnectionPtr con, QString chosen = {})
        : TPostingBase(Multi{}, QStringLiteral("fred"), con->path(), true, &form, con), plan_(std::move(plan)),
          chosen_(std::move(chosen))
    {
    }
    // The empty batch number makes the base ask SelectBatch(), and with no window passed in,
    // PostingForm() shows whether the base opened one.
    PlannedKind(QString chosen, db::ConnectionPtr con)
        : TPostingBase(QString(), QStringLiteral("fred"), con->path(), true, nullptr, con), chosen_(std::move(chosen))
    {
    }
    // The hooks note their calls here in order, so a test can compare the whole course of a run.
    QStringList events;

protected:
    void SelectBatch(QString &batch) override
    {
        events << QStringLiteral("select");
        batch = chosen_;
    }
    bool LoadBatch() override { return true; }
    // current_ starts at -1, so the first call moves to entry 0. With three plans the calls answer
    // true for 0, 1 and 2, then false at 3.
    bool NextBatch() override { return ++current_ < int(plan_.size()); }
    bool Verify() override
    {
        events << QStringLiteral("verify %1").arg(current_ + 1);
        // Failure is reported by an exception, not by returning false; the base class has to catch
        // it, log it and go on to the next batch.
        if (!plan_[size_t(current_)].verifies)
            throw std::runtime_error("out of balance");
        return true;
    }
    bool Post() override
    {
        events << QStringLiteral("post %1").arg(current_ + 1);
        // This only queues the statement; nothing reaches the database before RunLines(). Batches
        // count from 1 here and in events, while current_ counts from 0.
        Lines().AddSQL(QStringLiteral("INSERT INTO PstdGLBatch (BATCH, \"DESC\", SOURCE, PERIOD, TOTAL) "
                                      "VALUES (:b, 'Planned', 'GL', '0126', 1)"),
                       {{QStringLiteral("b"), QString::number(current_ + 1)}});
        // An update that changes no row fails the run, and the rollback takes the INSERT queued
        // above with it, so a failing batch leaves no row.
        if (!plan_[size_t(current_)].posts)
            Lines().AddSQL(QStringLiteral("UPDATE PstdGLBatch SET TOTAL = 0 WHERE BATCH = 'NONE'"));
        return RunLines();
    }

private:
    std::vector<Plan> plan_;
    QString chosen_;
    int current_ = -1;
};

TEST(PostingBase, MultiBatchRunsAnswerAsTheirBatchesDo)
{
    struct Case {
        const char *name;
        std::vector<PlannedKind::Plan> plan;
        bool result;
        QStringList events;
        QStringList written;
    };
    // The two failures differ in reach. A failed verification skips its own batch only, and the
    // last batch's success is the answer. A failed post stops all later posting, though the third
    // batch is still verified, and the answer is false.
    const std::vector<Case> cases = {
        {"second fails verification: the third's result",
         {{true, true}, {false, true}, {true, true}},
         true,
         {"verify 1", "post 1", "verify 2", "verify 3", "post 3"},
         {"1", "3"}},
        {"second fails its post: the third is verified, not posted",
         {{true, true}, {true, false}, {true, true}},
         false,
         {"verify 1", "post 1", "verify 2", "post 2", "verify 3"},
         {"1"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        test::ShopDataset ds;
        auto con = ds.connect();
        // Starting from an empty register, the rows read back are exactly those this run
        // committed.
        con->execute(QStringLiteral("DELETE FROM PstdGLBatch"));
        TfrmPostingCommon form;
        PlannedKind kind(c.plan, form, con);
        kind.Open();
        ASSERT_TRUE(kind.Loaded());
        EXPECT_EQ(kind.Execute(), c.result);
        EXPECT_EQ(kind.events, c.events);
        QStringList written;
        auto q = con->prepareNative(QStringLiteral("SELECT BATCH FROM PstdGLBatch ORDER BY BATCH"));
        con->execNative(q, {});
        while (q.next())
            written << q.value(0).toString().trimmed();
        EXPECT_EQ(written, c.written);
        EXPECT_TRUE(form.HadError()); // the failing batch is logged in red
    }
}

TEST(PostingBase, EmptyBatchWithTheSelectionCancelledOpensNoWindow)
{
    test::ShopDataset ds;
    // A choice of blanks alone counts as no choice: Open() asks once, loads nothing and creates no
    // window.
    PlannedKind kind(QStringLiteral("   "), ds.connect());
    kind.Open();
    EXPECT_EQ(kind.events, QStringList{QStringLiteral("select")});
    EXPECT_FALSE(kind.Loaded());
    EXPECT_EQ(kind.PostingForm(), nullptr);
}

TEST(PostingBase, ACallPostsOnACloneOfTheProgramsConnectionOnly)
{
    test::ShopDataset ds;
    test::TestDataset other;
    // This has to run before TdmSys::Create() below, as the refusal depends on there being no
    // program connection.
    EXPECT_THROW(PostingConnection(ds.path()), EZarnException); // no program connection yet
    auto sys = zarn::TdmSys::Create(ds.path());
    ASSERT_EQ(zarn::dmSys(), sys.get());
    const db::ConnectionPtr con = PostingConnection(ds.path());
    // A different object on the same path: a transaction belongs to its connection, so a posting
    // does not share one with the program's own work.
    EXPECT_NE(con, sys->MainCon());
    EXPECT_EQ(con->path(), sys->MainCon()->path());
    // The other dataset really exists, so it is the differing path that is refused, not a missing
    // database.
    EXPECT_THROW(PostingConnection(other.path()), EZarnException);
}

} // namespace
} // namespace zarn::posting
