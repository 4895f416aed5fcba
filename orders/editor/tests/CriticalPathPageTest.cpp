// The Critical Path page over an order: offering a path, the tree and its
// pictures, and completing stages.

#include "CPTemplates.h"
#include "TestFrame.h"

#include "zarn/orders/NewInvCriticalPathPage.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QGroupBox>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace zarn::orders::test {

// Puts an order on the critical path page and compares what the tree, its pictures and the
// completion box show with the stage rows and header stored below them. A test first gets its
// order, either from newDocument with scripted answers or ready-made from attach, and then calls
// enter, which builds frame and page and runs PageEntered. Answers have to be queued before the
// call that asks for them, because the prompts are answered while that call runs. Changes to
// stored stages, such as an earlier start, are likewise made before enter.
class CriticalPathPageTest : public CriticalPathTest {
protected:
    // The page of the open order, entered.
    TNewInvCriticalPathPage &enter()
    {
        frame = std::make_unique<TestFrame>(*dm, dtOrder);
        // The frame is the page's Qt parent and deletes it, so the raw pointer in the fixture owns
        // nothing and must not be deleted.
        page = new TNewInvCriticalPathPage(*frame, frame.get());
        (new QVBoxLayout(frame.get()))->addWidget(page);
        page->PageEntered();
        return *page;
    }
    QList<int> stagesShown()
    {
        QList<int> ids;
        // The iterator walks depth first, a parent before its children, so the list checks nesting
        // order as well as the IDs; the root node reports 0.
        for (QTreeWidgetItemIterator it(page->tvCP); *it; ++it)
            ids << (*it)->data(0, Qt::UserRole).toInt();
        return ids;
    }

    std::unique_ptr<TestFrame> frame;
    TNewInvCriticalPathPage *page = nullptr;
};

TEST_F(CriticalPathPageTest, AnOrderWithoutAPathAnsweringNoShowsAnEmptyTree)
{
    newDocument(dtOrder);
    (*prompts)->addAnswers({QStringLiteral("no")});
    enter();
    EXPECT_EQ(page->tvCP->topLevelItemCount(), 0);
    EXPECT_EQ((*prompts)->remaining(), 0);
    EXPECT_EQ(stageCount(), 0);
}

TEST_F(CriticalPathPageTest, AttachingOnEntryShowsTheTreeWithTheCurrentTask)
{
    newDocument(dtOrder);
    (*prompts)->addAnswers({QStringLiteral("yes"), QStringLiteral("pick %1").arg(kBranchTemplate)});
    enter();
    EXPECT_EQ(stagesShown(), (QList<int>{0, 1, 2, 3}));
    // The 3 is the branch's own planned figure; the leaves' 2 + 4 = 6 days do not enter the label
    // at this point.
    EXPECT_EQ(page->StageNode(0)->text(0), QStringLiteral("(3) Branch and leaves"));
    EXPECT_EQ(page->StageNode(2)->text(0), QStringLiteral("(2) Measure"));
    const struct {
        int id, picture;
    } pictures[] = {{0, cpRoot}, {1, cpBranchInProgress}, {2, cpTaskCurrent}, {3, cpTaskWaiting}};
    for (const auto &p : pictures)
        EXPECT_EQ(page->NodePicture(p.id), p.picture) << p.id;
    EXPECT_EQ(page->SelectedStage(), 2);
    EXPECT_TRUE(page->gbDates->isVisibleTo(page));
}

TEST_F(CriticalPathPageTest, CompletedIsEnabledOnlyOnTheCurrentTask)
{
    attach(kBranchTemplate);
    enter();
    for (int id : {0, 1, 2, 3}) {
        page->SelectStage(id);
        EXPECT_EQ(page->ckbCPComplete->isEnabled(), id == 2) << id;
    }
}

TEST_F(CriticalPathPageTest, AnOrderFromAQuoteCompletesItsSystemEventStageOnAttach)
{
    newDocument(dtOrder, cust("TBUS"), false);
    // The origin is saved before the page is entered, because the path is attached inside enter
    // and the quote stage is completed there.
    dm->tblOE_[QStringLiteral("TYPEFROM")].setAsString(QStringLiteral("Q"));
    dm->SaveHeader();
    (*prompts)->addAnswers({QStringLiteral("yes"), QStringLiteral("pick %1").arg(kSystemEventTemplate)});
    enter();
    EXPECT_TRUE(stage(31).value(QStringLiteral("COMPLETE")).toBool());
    EXPECT_EQ(storedHeader("CP_STAGE"), 32);
    // The row in the database and the data module's open record must agree on the stage, so both
    // are read.
    EXPECT_EQ(dm->tblOE_[QStringLiteral("CP_STAGE")].asInteger(), 32);
    EXPECT_EQ(page->NodePicture(31), cpTaskDone);
    EXPECT_EQ(page->NodePicture(32), cpTaskCurrent);
}

TEST_F(CriticalPathPageTest, AnOverrunTaskAsksWhyAndTheNextTaskStarts)
{
    attach(kTasksTemplate);
    // A 3-day task begun five days ago is two days over, which is what brings up the delay
    // questions.
    startedDaysAgo(21, 5);
    enter();
    ASSERT_EQ(page->SelectedStage(), 21);
    // The question, then the delay entry; without reasons to choose from it
    // closes with OK.
    for (const char *list : {"CPReasons", "cpActions", "cpBlame"})
        exec(QStringLiteral("DELETE FROM %1").arg(QLatin1String(list)));
    (*prompts)->addAnswers({QStringLiteral("yes"), QStringLiteral("ok")});
    // Ticking the box runs the whole completion, prompts included, before setChecked returns.
    page->ckbCPComplete->setChecked(true);
    EXPECT_EQ((*prompts)->remaining(), 0);
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM cpDelays WHERE OENUMBER = :N AND OEDT = :T AND CPID = 21"), doc())
                  .toInt(),
              1);
    EXPECT_EQ(page->NodePicture(21), cpTaskDelayed);
    EXPECT_EQ(page->NodePicture(22), cpTaskCurrent);
    EXPECT_EQ(page->SelectedStage(), 22);
    // The label now carries the 5 days actually taken in place of the planned 3.
    EXPECT_EQ(page->StageNode(21)->text(0), QStringLiteral("(5) Measure"));
    EXPECT_EQ(stage(22).value(QStringLiteral("PSDATE")).toDate(), QDate::currentDate());
    page->SelectStage(21);
    EXPECT_TRUE(page->bbnViewDelay->isVisibleTo(page));
    EXPECT_FALSE(page->ckbCPComplete->isEnabled());
}

TEST_F(CriticalPathPageTest, AnsweringNoLeavesTheStageOpen)
{
    attach(kTasksTemplate);
    enter();
    (*prompts)->addAnswers({QStringLiteral("no")});
    page->ckbCPComplete->setChecked(true);
    // A refusal must also take the tick back, or the box would contradict the open stage.
    EXPECT_FALSE(page->ckbCPComplete->isChecked());
    EXPECT_FALSE(stage(21).value(QStringLiteral("COMPLETE")).toBool());
    EXPECT_EQ(storedHeader("CP_STAGE"), 21);
}

TEST_F(CriticalPathPageTest, ArrowKeysMoveThroughTheTree)
{
    attach(kBranchTemplate);
    enter();
    const struct {
        Qt::Key key;
        int selected;
    } steps[] = {{Qt::Key_Down, 3}, {Qt::Key_Up, 2}, {Qt::Key_Left, 1}, {Qt::Key_Up, 0}, {Qt::Key_Right, 1}};
    // Each step starts from the node the previous one reached, beginning at stage 2: down to 3, up
    // to 2, left to parent 1, up to root 0, right to first child 1. The order of the steps
    // therefore matters.
    for (const auto &s : steps) {
        QKeyEvent press(QEvent::KeyPress, s.key, Qt::NoModifier);
        QCoreApplication::sendEvent(page->tvCP, &press);
        EXPECT_EQ(page->SelectedStage(), s.selected) << s.key;
    }
}

TEST_F(CriticalPathPageTest, LeavingThePageFreesTheTree)
{
    attach(kBranchTemplate);
    enter();
    page->PageLeaving();
    EXPECT_EQ(page->tvCP->topLevelItemCount(), 0);
    // Looking up a stage after the tree is freed must give null, not a pointer to a deleted node.
    EXPECT_EQ(page->StageNode(2), nullptr);
}

} // namespace zarn::orders::test
