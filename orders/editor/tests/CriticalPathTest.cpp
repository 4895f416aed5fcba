// The document's critical path in the data module: attaching a template,
// branch days, and completing stages with the re-planning after them.

#include "CPTemplates.h"

namespace zarn::orders::test {

namespace {

// Checks the critical path rules in the data module without a page: what attaching a template
// stores, how completing a stage moves the current one, and how dates and branch days are planned
// again. Tests attach a template, may shift a stage's actual start into the past, complete stages,
// and then compare three places: the stage rows, the header's CP_ID and CP_STAGE, and the returned
// completion with its pictures. The fixture's editor object records the tree labels the module
// sends out. Dates are compared as offsets from today, which works because the test calendar has
// no non-working days.
struct StageRow {
    int id;
    int psOffset, peOffset; // working days from today; -99 for empty
    int asOffset;
};

} // namespace

TEST_F(CriticalPathTest, AttachingPlansTheStagesFromTodayAndStartsTheFirstChain)
{
    attach(kBranchTemplate);
    const QDate today = QDate::currentDate();
    // The branch and its first leaf start today; the second leaf follows the first.
    const StageRow expected[] = {{1, 0, 3, 0}, {2, 0, 2, 0}, {3, 2, 6, -99}};
    // An end is the start plus the days, and a following stage starts on the day the previous one
    // ends. Leaf 2 runs 0 to 2, so leaf 3 with 4 days runs 2 to 6, while the branch keeps its own
    // 3 days, 0 to 3.
    for (const StageRow &e : expected) {
        SCOPED_TRACE(e.id);
        const QVariantMap row = stage(e.id);
        EXPECT_EQ(row.value(QStringLiteral("PSDATE")).toDate(), today.addDays(e.psOffset));
        EXPECT_EQ(row.value(QStringLiteral("SSDATE")).toDate(), today.addDays(e.psOffset));
        EXPECT_EQ(row.value(QStringLiteral("PEDATE")).toDate(), today.addDays(e.peOffset));
        EXPECT_EQ(row.value(QStringLiteral("SEDATE")).toDate(), today.addDays(e.peOffset));
        // An empty date column reads back as an invalid QDate, so the marker -99 is turned into
        // one for the comparison.
        const QDate started = e.asOffset == -99 ? QDate() : today.addDays(e.asOffset);
        EXPECT_EQ(row.value(QStringLiteral("ASDATE")).toDate(), started);
        EXPECT_FALSE(row.value(QStringLiteral("COMPLETE")).toBool());
    }
    // Stored with the header in the same unit of work, and the header editable again.
    EXPECT_EQ(storedHeader("CP_ID"), kBranchTemplate);
    // The header names the leaf being worked on, 2, and not the branch 1 that was started along
    // with it.
    EXPECT_EQ(storedHeader("CP_STAGE"), 2);
    EXPECT_EQ(dm->tblOE_[QStringLiteral("CP_STAGE")].asInteger(), 2);
    EXPECT_NE(dm->tblOE_.state(), db::DataSetState::Browse);
}

TEST_F(CriticalPathTest, TheStageTableShowsOnlyTheOpenDocument)
{
    attach(kBranchTemplate);
    EXPECT_EQ(dm->tblCPD_.recordCount(), 3);
    // The number is kept now, because number() follows the open document and a new order is opened
    // before this one is needed again.
    const QString first = number();
    dm->CancelHeader();
    newDocument(dtOrder);
    EXPECT_EQ(dm->tblCPD_.recordCount(), 0);
    ASSERT_TRUE(dm->OpenDocument(first, dtOrder));
    EXPECT_EQ(dm->tblCPD_.recordCount(), 3);
    // Parent and position order: the branch, then its leaves.
    QList<int> ids;
    for (dm->tblCPD_.first(); !dm->tblCPD_.eof(); dm->tblCPD_.next())
        ids << dm->tblCPD_[QStringLiteral("ID")].asInteger();
    EXPECT_EQ(ids, (QList<int>{1, 2, 3}));
}

TEST_F(CriticalPathTest, TheFirstChainFollowsTheStageIDsOfATemplateNotStartingAtOne)
{
    attach(kSeventhTemplate);
    // Branch 7 holds leaf 8, so the current stage is 8; a chain that assumed IDs from 1 would miss
    // both.
    EXPECT_EQ(storedHeader("CP_STAGE"), 8);
    EXPECT_EQ(stage(7).value(QStringLiteral("ASDATE")).toDate(), QDate::currentDate());
    EXPECT_EQ(stage(8).value(QStringLiteral("ASDATE")).toDate(), QDate::currentDate());
    EXPECT_FALSE(stage(9).value(QStringLiteral("ASDATE")).toDate().isValid());
}

TEST_F(CriticalPathTest, ABranchWithoutStagesAttachesNothing)
{
    newDocument(dtOrder);
    (*prompts)->addAnswers({QStringLiteral("pick %1").arg(kEmptyBranchTemplate)});
    // The pick itself succeeds here; the refusal comes when the chosen template turns out to have
    // no stage to start, and neither rows nor a header ID may remain.
    EXPECT_EQ(raised([&] { dm->AttachCriticalPath(); }), 6391);
    EXPECT_EQ(stageCount(), 0);
    EXPECT_EQ(storedHeader("CP_ID"), 0);
}

TEST_F(CriticalPathTest, AFailedHeaderSaveLeavesNoStages)
{
    newDocument(dtOrder);
    dm->EditHeader();
    dm->tblOE_[QStringLiteral("SALESMAN")].clear(); // the header cannot be saved without one
    (*prompts)->addAnswers({QStringLiteral("pick %1").arg(kBranchTemplate)});
    // Stages and header are one unit of work: when the header fails, the stage rows must go too,
    // and the open record must not keep the template's ID.
    EXPECT_ANY_THROW(dm->AttachCriticalPath());
    EXPECT_EQ(stageCount(), 0);
    EXPECT_EQ(storedHeader("CP_ID"), 0);
    // Null and 0 both count as having no path.
    EXPECT_TRUE(dm->tblOE_[QStringLiteral("CP_ID")].isNull() || dm->tblOE_[QStringLiteral("CP_ID")].asInteger() == 0);
}

TEST_F(CriticalPathTest, NothingChosenAttachesNothing)
{
    newDocument(dtOrder);
    (*prompts)->addAnswers({QStringLiteral("cancel")});
    // Cancelling the pick is an ordinary outcome, reported as false and not as an exception.
    EXPECT_FALSE(dm->AttachCriticalPath());
    EXPECT_EQ(stageCount(), 0);
}

TEST_F(CriticalPathTest, ALeafDoneEarlyShortensItsBranch)
{
    attach(kBranchTemplate);
    // Started yesterday and finished today counts as 1 day against the planned 2. The branch then
    // becomes 1 + 4 = 5 days, and the next leaf runs from today to today + 4.
    startedDaysAgo(2, 1);
    const TCPCompletion done = dm->CompleteCPStageToday(2);
    EXPECT_FALSE(done.delayed);
    EXPECT_EQ(stage(2).value(QStringLiteral("ADAYS")).toInt(), 1);
    EXPECT_EQ(stage(1).value(QStringLiteral("SDAYS")).toInt(), 5);
    EXPECT_EQ(done.currentStage, 3);
    EXPECT_EQ(storedHeader("CP_STAGE"), 3);
    const QDate today = QDate::currentDate();
    EXPECT_EQ(stage(3).value(QStringLiteral("ASDATE")).toDate(), today);
    EXPECT_EQ(stage(3).value(QStringLiteral("PSDATE")).toDate(), today);
    EXPECT_EQ(stage(3).value(QStringLiteral("PEDATE")).toDate(), today.addDays(4));
    EXPECT_EQ(done.pictures.value(2), cpTaskDone);
    EXPECT_EQ(done.pictures.value(3), cpTaskCurrent);
    EXPECT_EQ(done.pictures.value(1), cpBranchInProgress);
    // The editor's tree is relabelled: the branch with its new days.
    EXPECT_EQ(editor.cpNodeTexts.value(1), QStringLiteral("(5) Install job"));
    EXPECT_EQ(editor.cpNodeTexts.value(2), QStringLiteral("(1) Measure"));
    // No title was given to the editor in this test, so the root text ends after the days and the
    // space.
    EXPECT_EQ(editor.cpRootText, QStringLiteral("(5) "));
}

TEST_F(CriticalPathTest, AnOverrunMarksTheTaskDelayedAndPlansTheRestFromItsEnd)
{
    attach(kTasksTemplate);
    // Five days on a 3-day task make it delayed. The tasks after it are planned from today, the
    // day it ended: 22 from 0 to 2, then 23 from 2 to 3 and not yet started.
    startedDaysAgo(21, 5);
    const TCPCompletion done = dm->CompleteCPStageToday(21);
    EXPECT_TRUE(done.delayed);
    EXPECT_EQ(done.pictures.value(21), cpTaskDelayed);
    const QVariantMap first = stage(21);
    EXPECT_TRUE(first.value(QStringLiteral("DELAYED")).toBool());
    EXPECT_EQ(first.value(QStringLiteral("ADAYS")).toInt(), 5);
    const QDate today = QDate::currentDate();
    const StageRow expected[] = {{22, 0, 2, 0}, {23, 2, 3, -99}};
    for (const StageRow &e : expected) {
        SCOPED_TRACE(e.id);
        EXPECT_EQ(stage(e.id).value(QStringLiteral("PSDATE")).toDate(), today.addDays(e.psOffset));
        EXPECT_EQ(stage(e.id).value(QStringLiteral("PEDATE")).toDate(), today.addDays(e.peOffset));
    }
    EXPECT_EQ(storedHeader("CP_STAGE"), 22);
}

TEST_F(CriticalPathTest, TheLastTaskFinishesThePathAndClosesItsBranch)
{
    attach(kBranchTemplate);
    dm->CompleteCPStageToday(2);
    const TCPCompletion done = dm->CompleteCPStageToday(3);
    // -1 stands for a path with no stage left, in the result as well as in the header.
    EXPECT_EQ(done.currentStage, -1);
    EXPECT_EQ(storedHeader("CP_STAGE"), -1);
    // Branch 1 was not completed by a call of its own; finishing its last leaf closes it and sets
    // its end date.
    EXPECT_TRUE(stage(1).value(QStringLiteral("COMPLETE")).toBool());
    EXPECT_EQ(stage(1).value(QStringLiteral("AEDATE")).toDate(), QDate::currentDate());
    EXPECT_EQ(done.pictures.value(1), cpBranchDone);
}

TEST_F(CriticalPathTest, TheLastTaskOfABranchStartsTheNextBranch)
{
    attach(kSeventhTemplate);
    const TCPCompletion done = dm->CompleteCPStageToday(8);
    EXPECT_EQ(done.pictures.value(7), cpBranchDone);
    // Leaf 8 is the last in branch 7, so the path leaves the branch and goes on to 9, a top-level
    // task that becomes current directly.
    EXPECT_EQ(done.currentStage, 9);
    EXPECT_EQ(done.pictures.value(9), cpTaskCurrent);
    EXPECT_EQ(stage(9).value(QStringLiteral("ASDATE")).toDate(), QDate::currentDate());
}

TEST_F(CriticalPathTest, ScheduledDaysOfBranchesFollowTheirChildren)
{
    attach(kBranchTemplate);
    // The leaf is changed by plain SQL, so its branch still holds the old sum until the call below
    // adds up again: 2 + 7 = 9.
    exec(QStringLiteral("UPDATE CPOEDetails SET SDays = 7 WHERE OENumber = :N AND OEDT = :T AND ID = 3"), doc());
    editor.cpTitle = QStringLiteral("Install job");
    dm->UpdateCPScheduledDays(3);
    EXPECT_EQ(stage(1).value(QStringLiteral("SDAYS")).toInt(), 9);
    EXPECT_EQ(editor.cpRootText, QStringLiteral("(9) Install job"));
    EXPECT_EQ(editor.cpNodeTexts.value(3), QStringLiteral("(7) Fit"));
}

} // namespace zarn::orders::test
