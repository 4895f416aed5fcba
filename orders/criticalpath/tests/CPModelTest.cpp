/*
 * Checks the in-memory stage tree: how it is built from rows, how a setter's change travels to
 * later stages and up to the branch, and which UPDATE statements result. Most tests insert a path,
 * load it into a root, change one stage and look at the neighbours. Where the stored result
 * matters, the statements are run and the rows read again. Setters record changes only after
 * loading has ended, so each test changes stages after Load returns.
 */
#include "CPFixture.h"

#include "zarn/base/KvoUtil.h"
#include "zarn/common/ZarnException.h"
#include "zarn/orders/CPModel.h"
#include "zarn/sqlstatements/SQLLines.h"

#include <set>

namespace zarn::orders::test {
namespace {

// 1, 2 (a branch of 3 and 4), 5.
std::vector<Stage> branchPath(const QDate &today, int leafDays = 2)
{
    // Branch 2 plans the sum of its leaves: leafDays for leaf 3 plus 2 for leaf 4, so 4 by
    // default.
    return {{1, 0, 1, 3, today.addDays(-20)},
            {2, 0, 2, leafDays + 2, today.addDays(-10)},
            {3, 2, 1, leafDays, today.addDays(-10)},
            {4, 2, 2, 2, today.addDays(-5)},
            {5, 0, 3, 1}};
}

// Counts the statements whose key is `id`. A statement without a kID would read as 0 and be
// counted for the root.
int statementFor(const std::vector<sqlstatements::TSQLStatement> &list, int id)
{
    int n = 0;
    for (const auto &s : list)
        n += s.Params.value(QStringLiteral("kID")).toInt() == id;
    return n;
}

// Runs the changes the way a caller does, through a statement list, so the tests also cover the
// SQL itself.
void write(db::Connection &con, const TCPRoot &root)
{
    sqlstatements::TSQLLines lines;
    for (const auto &s : root.ChangeStatements())
        lines.AddSQL(s);
    sqlstatements::RunSQLLines(lines, con);
}

TEST_F(CPTest, ALeafDoneLateIsDelayedAndItsBranchGrowsByTheOverrunAndIsDelayedToo)
{
    auto stages = branchPath(today, 3);
    // Leaf 3 is planned for 3 days and takes 5, an overrun of 2. The branch's plan goes from 3 + 2
    // = 5 days to 7.
    stages[2].asDate = today.addDays(-5); // five working days ago
    const QString number = addOrder(1, stages, 3);
    TCPRoot root(con);
    root.Load(number, QStringLiteral("O"));
    TCPNode *leaf = root.FindNode(3);
    leaf->SetComplete(true);
    EXPECT_EQ(leaf->ADays(), 5);
    EXPECT_TRUE(leaf->Delayed());
    TCPNode *branch = root.FindNode(2);
    EXPECT_EQ(branch->SDays(), 7);
    EXPECT_TRUE(branch->Delayed());
    EXPECT_FALSE(branch->Complete()) << "not its last child";
    // The next stage starts when this one ended.
    EXPECT_EQ(root.FindNode(4)->ASDate(), today);
    // Leaf 4 was loaded with a start five days ago; completing leaf 3 replaces it.
    EXPECT_EQ(root.FindNode(4)->PSDate(), today);

    write(*con, root);
    EXPECT_EQ(stageValue(number, 2, QStringLiteral("SDays")).toInt(), 7);
    EXPECT_TRUE(stageValue(number, 2, QStringLiteral("Delayed")).toBool());
    EXPECT_TRUE(stageValue(number, 3, QStringLiteral("Complete")).toBool());
    EXPECT_EQ(stageValue(number, 3, QStringLiteral("AEDate")).toDate(), today);
}

TEST_F(CPTest, CompletingABranchsLastLeafCompletesUpwardsAndTheRootWritesNothing)
{
    const QString number = addOrder(1, branchPath(today), 4);
    TCPRoot root(con);
    root.Load(number, QStringLiteral("O"));
    // Leaf 3 is still unfinished here: it is the last child's completion that completes the
    // branch, whatever the state of the earlier ones.
    root.FindNode(4)->SetComplete(true);
    EXPECT_TRUE(root.FindNode(2)->Complete());
    // The branch has no child after leaf 4, so the cascade climbs to the branch's next sibling,
    // stage 5.
    EXPECT_EQ(root.FindNode(5)->PSDate(), today);
    EXPECT_FALSE(root.Complete());

    root.FindNode(5)->SetComplete(true);
    EXPECT_TRUE(root.Complete()) << "the last top-level stage completes the path";
    const auto statements = root.ChangeStatements();
    // The root has ID 0 and no row of its own. It is complete by now, so this shows that its
    // change is left out.
    EXPECT_EQ(statementFor(statements, 0), 0);
    EXPECT_EQ(statementFor(statements, 2), 1);
    EXPECT_EQ(statementFor(statements, 1), 0) << "untouched";
    write(*con, root);
    EXPECT_TRUE(stageValue(number, 2, QStringLiteral("Complete")).toBool());
    EXPECT_TRUE(stageValue(number, 5, QStringLiteral("Complete")).toBool());
}

TEST_F(CPTest, ANewPlannedStartOnTheFirstStageMovesEveryLaterPlanOverWorkingDays)
{
    // Fixed dates keep the pattern of days off the same whenever the test runs.
    const QDate start(2031, 3, 3);
    const std::set<QDate> off = {QDate(2031, 3, 4), QDate(2031, 3, 8), QDate(2031, 3, 9), QDate(2031, 3, 12)};
    for (const QDate &d : off)
        nonWorking(d);
    const QString number = addOrder(1, branchPath(today), 1);
    TCPRoot root(con);
    root.Load(number, QStringLiteral("O"));
    root.FindNode(1)->SetPSDate(start);

    // The expected dates take their days off from this set, while the model has to read them from
    // the table, so the two are worked out separately.
    const auto listed = [&](const QDate &d) { return off.count(d) > 0; };
    // The start day itself is not counted. From the 3rd, three days skip the 4th and end on the
    // 7th; two more skip the 8th and 9th to the 11th; two skip the 12th to the 14th; one ends on
    // the 15th.
    const QDate pe1 = AddWorkingDays(3, start, listed);
    const QDate pe3 = AddWorkingDays(2, pe1, listed);
    const QDate pe4 = AddWorkingDays(2, pe3, listed);
    const QDate pe5 = AddWorkingDays(1, pe4, listed);
    const struct {
        int id;
        QDate ps, pe;
    } expected[] = {{1, start, pe1}, {3, pe1, pe3}, {4, pe3, pe4}, {5, pe4, pe5}};
    for (const auto &e : expected) {
        EXPECT_EQ(root.FindNode(e.id)->PSDate(), e.ps) << e.id;
        EXPECT_EQ(root.FindNode(e.id)->PEDate(), e.pe) << e.id;
    }
    // The branch takes its start from its first child and its end from its last, here the 7th to
    // the 14th.
    EXPECT_EQ(root.FindNode(2)->PSDate(), pe1);
    EXPECT_EQ(root.FindNode(2)->PEDate(), pe4) << "a branch ends with its last child";
    EXPECT_EQ(pe1, QDate(2031, 3, 7)) << "the 4th is not worked";
    write(*con, root);
    EXPECT_EQ(stageValue(number, 5, QStringLiteral("PEDate")).toDate(), pe5);
}

TEST_F(CPTest, SettersGivenTheStoredValuesProduceNoStatement)
{
    const QString number = addOrder(1, branchPath(today), 1);
    TCPRoot root(con);
    root.Load(number, QStringLiteral("O"));
    // A setter given the value already held must neither mark the column nor start a cascade;
    // SetComplete(true) on a finished stage would otherwise move its successors again.
    for (int i = 0; i < root.GetCount(); ++i) {
        TCPNode *n = root.GetNode(i);
        n->SetSDays(n->SDays());
        n->SetASDate(n->ASDate());
        n->SetPEDate(n->PEDate());
        n->SetComplete(n->Complete());
        n->SetDelayed(n->Delayed());
    }
    EXPECT_TRUE(root.ChangeStatements().empty());
}

TEST_F(CPTest, TreeIsBuiltFromRowsAndALeafTakingAChildBecomesABranchWithItsValues)
{
    const QString number = addOrder(1, branchPath(today), 1);
    TCPRoot root(con);
    root.Load(number, QStringLiteral("O"));
    ASSERT_EQ(root.GetCount(), 5);
    const int order[] = {1, 2, 3, 4, 5};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(root.GetNode(i)->ID(), order[i]);
        EXPECT_EQ(root.IndexOf(root.GetNode(i)), i);
    }
    // The next node is a sibling, so stage 1 is followed by branch 2 itself and not by the
    // branch's first leaf.
    EXPECT_EQ(root.NextNode(root.FindNode(1)), root.FindNode(2));
    // Leaf 4 is the last child, so the search continues after its parent.
    EXPECT_EQ(static_cast<TCPBranch *>(root.FindNode(2))->NextNode(root.FindNode(4)), root.FindNode(5));
    EXPECT_EQ(root.NextNode(root.FindNode(5)), nullptr);

    TCPLeaf *child = root.AddLeaf(5, 1);
    child->SetID(6);
    // Look the stage up again after AddLeaf: a leaf object cannot turn into a branch, so a new
    // object stands in its place and an earlier pointer to stage 5 would dangle.
    TCPNode *five = root.FindNode(5);
    EXPECT_TRUE(five->IsBranch());
    EXPECT_EQ(five->SDays(), 1);
    EXPECT_EQ(five->Position(), 3);
    EXPECT_EQ(root.GetCount(), 6);
    EXPECT_EQ(root.GetNode(5), child);
    EXPECT_EQ(child->Parent(), five);

    try {
        root.AddLeaf(99, 1);
        ADD_FAILURE() << "no failure";
    } catch (const EZarnException &e) {
        EXPECT_EQ(e.message(), QStringLiteral("Parent Not Found."));
    }
    // The failed call must leave the tree as it was, with no half-added leaf.
    EXPECT_EQ(root.GetCount(), 6);
}

TEST_F(CPTest, ARowWhoseParentIsMissingFailsTheLoadAndLoadingEnds)
{
    const QString number = addOrder(1, {{1, 0, 1, 2}, {2, 7, 1, 2}}, 1);
    TCPRoot root(con);
    EXPECT_THROW(root.Load(number, QStringLiteral("O")), EZarnException);
    // If the flag stayed set after the failure, later setters would store values without recording
    // any change.
    EXPECT_FALSE(root.IsLoading());
}

} // namespace
} // namespace zarn::orders::test
