// The posting frame: the claim that opens a stored batch's unit, a batch
// another connection posted meanwhile, a failing verification, the question
// of a run that is not silent and the entry routine's closing message.

#include "zarn/posting/PostingFrame.h"

#include "zarn/common/ZarnException.h"
#include "zarn/posting/DataAccess.h"
#include "zarn/posting/PostingObjs.h"
#include "zarn/test/ShopDataset.h"
#include "zarn/ui/Prompt.h"

#include <gtest/gtest.h>

namespace zarn::posting {
namespace {

using sqlstatements::TSQLLine;
using sqlstatements::TSQLLines;

// The stored key is eight characters wide, three blanks and five digits. Queries need it as it is;
// messages show it trimmed, as 61001.
const QString kBatch = QStringLiteral("   61001");

// A batch read from its stored header and posted into the posted-batch
// register, its header removed in the same unit.
class TTestBatch : public TCustomBatch {
public:
    // Set through TTestPost::Prepare() and read by DoVerify(), so that a test can choose the
    // outcome.
    bool verifies = true;
    void SetConnection(db::ConnectionPtr con) { con_ = std::move(con); }
    // Reads through con_, so SetConnection() must have been called first. Clear() drops what an
    // earlier load left, and the base's Load() comes last, once period and description are set.
    void Load() override
    {
        Clear();
        const QVariant period = con_->scalar(QStringLiteral("SELECT PERIOD FROM BATCHTTL WHERE BATCH = :B"),
                                             {{QStringLiteral("B"), Batch()}});
        // An invalid value means that the header row is gone, a null one that it has no period;
        // both are treated as a batch that is no longer there.
        if (!period.isValid() || period.isNull())
            RaiseStoredBatchGone(*con_, Batch());
        SetPeriod(period.toString());
        SetDescription(QStringLiteral("Frame"));
        TCustomBatch::Load();
    }
    // Only adds statements to the list. The register row and the removal of the header run in one
    // transaction, so a batch ends up either stored or posted, never both or neither.
    void Post(TSQLLines &lines) override
    {
        TCustomBatch::Post(lines);
        GetDataAccess().AddPostedGLBatchSQL(lines, Batch(), Description(), QStringLiteral("GL"), Period(), Total());
        // Once the header is gone, the claim of any later posting of this batch finds no row to
        // update and is refused.
        lines.AddSQL(QStringLiteral("DELETE FROM BATCHTTL WHERE BATCH = :B"), {{QStringLiteral("B"), Batch()}});
    }

protected:
    bool DoVerify() override
    {
        // The exception's text is what the user gets to read: it becomes the last line of the log.
        if (!verifies)
            throw EPostingVerifyFail(QStringLiteral("Out of balance."));
        return true;
    }

private:
    db::ConnectionPtr con_;
};

// A kind of stored batch (or, with `stored` false, of work that is not a
// stored batch) on the frame's defaults.
class TTestPost : public TPostingFrame<TTestBatch> {
public:
    // The batch number is given, so nothing has to be selected. The window belongs to the test,
    // which reads its log afterwards.
    TTestPost(bool stored, bool silent, TfrmPostingCommon &form, db::ConnectionPtr con, bool verifies = true)
        : TPostingFrame(kBatch, QStringLiteral("ADMIN"), con->path(), silent, &form, con), stored_(stored),
          verifies_(verifies)
    {
    }
    using TPostingFrame::BuildLines;

protected:
    // An empty type says that the work has no stored header, and the frame then adds no claim.
    QString BatchType() const override { return stored_ ? QStringLiteral("GL") : QString(); }
    QString Caption() const override { return QStringLiteral("Posting Test Batch..."); }
    // Reached only in a run that is not silent; a No ends the run with the batch still stored.
    bool Ask() override { return AskToPost(5097, QStringLiteral("Post the test batch?")); }
    void Prepare(TTestBatch &batch) override { batch.verifies = verifies_; }

private:
    bool stored_, verifies_;
};

class PostingFrame : public ::testing::Test {
protected:
    // ds has to be declared before con, whose initialiser connects to it.
    test::ShopDataset ds;
    db::ConnectionPtr con = ds.connect();
    TfrmPostingCommon form;

    // Each test starts with one stored header and no need to create it itself.
    void SetUp() override { storeBatch(); }
    void storeBatch()
    {
        con->execute(QStringLiteral("INSERT INTO BATCHTTL (BATCH, BATCHTYPE, PERIOD, \"DESC\", TOTAL, PRNJRNL) "
                                    "VALUES (:B, 'GL', '0126', 'Frame', 0, TRUE)"),
                     {{QStringLiteral("B"), kBatch}});
    }
    // The batch stored again and not yet posted, for the next case.
    void unpost()
    {
        // Works after either outcome: a posted batch has lost its header and gets it back, while a
        // refused or declined one still has it, and storing it again would make a second.
        con->execute(QStringLiteral("DELETE FROM PstdGLBatch WHERE BATCH = :B"), {{QStringLiteral("B"), kBatch}});
        if (count(QStringLiteral("BATCHTTL")) == 0)
            storeBatch();
    }
    int count(const QString &table)
    {
        // A table name cannot be bound as a parameter, so it is put into the text; callers pass
        // fixed names only. The batch itself is bound.
        return con->scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE BATCH = :B").arg(table),
                           {{QStringLiteral("B"), kBatch}})
            .toInt();
    }
    QString lastLog() const { return form.Log().isEmpty() ? QString() : form.Log().constLast().Text; }
};

TEST_F(PostingFrame, AStoredBatchsClaimIsTheUnitsFirstStatementAndOtherWorkClaimsNothing)
{
    // The claim sets a column to its own value. The data stays as it was, but the row is held by
    // this transaction until it ends, and the number of changed rows tells whether the header
    // still exists.
    const QString claim = QStringLiteral("UPDATE BATCHTTL SET PRNJRNL = PRNJRNL WHERE BATCH = :Batch");
    for (const bool stored : {true, false}) {
        SCOPED_TRACE(stored ? "stored" : "not stored");
        TTestPost post(stored, true, form, con);
        post.Open();
        ASSERT_TRUE(post.Loaded());
        // Execute() is not used here, since the list is to be looked at without being run; the
        // test therefore verifies and builds it by hand, in that order.
        ASSERT_TRUE(post.Posting()->Verify());
        post.BuildLines();
        const TSQLLines &lines = post.Lines();
        int first = 0;
        // The bound stops the search in a list without any statement; first then equals Count()
        // and the assertion below fails instead of reading past the end.
        while (first < lines.Count() && lines.Line(first).Kind() != TSQLLine::Statement)
            ++first;
        ASSERT_LT(first, lines.Count());
        EXPECT_EQ(first, 0); // nothing, not even a heading, before the claim
        int claims = 0;
        // The comparison adds 1 for a matching line and 0 otherwise, so a claim added twice would
        // show as 2.
        for (int i = 0; i < lines.Count(); ++i)
            claims += lines.Line(i).Text() == claim;
        if (stored) {
            EXPECT_EQ(lines.Line(0).Text(), claim);
            // The refusal is the text logged when the claim changes no row; it names the batch
            // without its padding.
            EXPECT_EQ(lines.Line(0).Refusal(), EZarnException(16030, {}, {kBatch.trimmed()}).message());
            EXPECT_EQ(claims, 1);
        } else {
            EXPECT_NE(lines.Line(0).Text(), claim);
            EXPECT_EQ(claims, 0);
        }
    }
}

TEST_F(PostingFrame, ABatchAnotherConnectionPostedAfterThisOneLoadedIsRefusedAndNothingIsWritten)
{
    // The order is the point of this test: this posting loads while the header still exists and
    // runs only after the other one has committed.
    TTestPost first(true, true, form, con);
    first.Open();
    ASSERT_TRUE(first.Loaded());

    TfrmPostingCommon otherForm;
    // A connection of its own makes this a separate program as far as the database is concerned.
    TTestPost other(true, true, otherForm, ds.connect());
    other.Open();
    ASSERT_TRUE(other.Loaded());
    ASSERT_TRUE(other.Execute());
    ASSERT_EQ(count(QStringLiteral("PstdGLBatch")), 1);
    ASSERT_EQ(count(QStringLiteral("BATCHTTL")), 0);
    const QVariant postedTotal = con->scalar(QStringLiteral("SELECT TOTAL FROM PstdGLBatch WHERE BATCH = :B"),
                                             {{QStringLiteral("B"), kBatch}});

    // The claim finds no header, so the run fails at its first statement, before the INSERT into
    // the register. The register therefore still holds the one row of the other posting, with its
    // total unchanged.
    EXPECT_FALSE(first.Execute());
    EXPECT_EQ(lastLog(), EZarnException(16030, {}, {kBatch.trimmed()}).message());
    EXPECT_EQ(count(QStringLiteral("PstdGLBatch")), 1);
    EXPECT_EQ(count(QStringLiteral("BATCHTTL")), 0);
    EXPECT_EQ(con->scalar(QStringLiteral("SELECT TOTAL FROM PstdGLBatch WHERE BATCH = :B"),
                          {{QStringLiteral("B"), kBatch}}),
              postedTotal);
}

TEST_F(PostingFrame, AFailingVerificationWritesNothingAndSaysWhy)
{
    TTestPost post(true, true, form, con, false);
    post.Open();
    ASSERT_TRUE(post.Loaded());
    EXPECT_FALSE(post.Execute());
    EXPECT_TRUE(form.HadError());
    EXPECT_EQ(lastLog(), QStringLiteral("Out of balance."));
    // Verification comes before the list is built, so there was nothing to run or to roll back.
    EXPECT_EQ(post.Lines().Count(), 0);
    EXPECT_EQ(count(QStringLiteral("PstdGLBatch")), 0);
    EXPECT_EQ(count(QStringLiteral("BATCHTTL")), 1);
}

TEST_F(PostingFrame, ASilentRunAsksNothingAndAnAskedOnePostsOnlyOnYesTableOfCases)
{
    struct Case {
        const char *name;
        bool silent;
        QStringList answers;
        bool posted;
        QList<int> asked;
    };
    const std::vector<Case> cases = {
        {"silent", true, {}, true, {}},
        {"asked, yes", false, {QStringLiteral("yes")}, true, {5097}},
        {"asked, no", false, {QStringLiteral("no")}, false, {5097}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The case before may have posted the batch, so each one starts from a stored header and
        // an empty register entry.
        unpost();
        ui::ScopedScriptedPrompter prompter(c.answers);
        TfrmPostingCommon caseForm;
        TTestPost post(true, c.silent, caseForm, con);
        post.Open();
        ASSERT_TRUE(post.Loaded());
        EXPECT_EQ(post.Execute(), c.posted);
        QList<int> asked;
        for (const ui::PromptRecord &r : prompter->records())
            asked << r.number;
        EXPECT_EQ(asked, c.asked);
        // Together with the recorded numbers this shows that each given answer was used by the
        // question it was meant for.
        EXPECT_EQ(prompter->remaining(), 0);
        EXPECT_EQ(count(QStringLiteral("PstdGLBatch")), c.posted ? 1 : 0);
        EXPECT_EQ(count(QStringLiteral("BATCHTTL")), c.posted ? 0 : 1);
    }
}

TEST_F(PostingFrame, RunPostingSaysItsClosingMessageOnlyAfterARunThatPostedAndIsNotSilentTableOfCases)
{
    // silentMessage governs the closing message alone; the posting itself is silent in all three
    // cases, so 5092 is the only number that can turn up.
    struct Case {
        const char *name;
        bool verifies, silentMessage;
        bool result;
        QList<int> shown;
    };
    const std::vector<Case> cases = {
        {"posted", true, false, true, {5092}},
        {"posted, silent", true, true, true, {}},
        {"refused", false, false, false, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        unpost();
        // An answer is scripted only where the closing message is expected.
        ui::ScopedScriptedPrompter prompter(c.shown.isEmpty() ? QStringList() : QStringList{QStringLiteral("ok")});
        TfrmPostingCommon caseForm;
        TTestPost post(true, true, caseForm, con, c.verifies);
        // RunPosting() is handed a posting that has not been opened, so opening it is part of its
        // work. A refused run answers false and ends without the closing message.
        EXPECT_EQ(RunPosting(post, 5092, QStringLiteral("Test batch posted."), c.silentMessage), c.result);
        QList<int> shown;
        QStringList texts;
        for (const ui::PromptRecord &r : prompter->records()) {
            shown << r.number;
            texts << r.text;
        }
        EXPECT_EQ(shown, c.shown);
        EXPECT_EQ(texts, c.shown.isEmpty() ? QStringList() : QStringList{QStringLiteral("Test batch posted.")});
    }
}

} // namespace
} // namespace zarn::posting
