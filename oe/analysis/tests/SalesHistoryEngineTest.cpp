// The period gathering: a thread per period of a year, each on its own
// connection, into one tree; the sums equal those of one period at a time;
// quotes count ordered quantities, kits never count; a failed period fails
// the run and prints nothing.

#include "AnalysisFixture.h"

#include "zarn/base/ModuleStart.h"
#include "zarn/oe/SalesHistory.h"
#include "zarn/oe/SalesHistoryEngine.h"
#include "zarn/orders/OrderUserContext.h"
#include "zarn/reportcontrols/KvoRptChoice.h"

#include <QCoreApplication>
#include <QLineEdit>
#include <atomic>
#include <QThread>
#include <QTimer>
#include <QPushButton>
#include <map>

namespace zarn::oe::test {
namespace {

using db::Money;

// The program's cost switch as a test sets it.
class CostSwitch : public orders::IOrderUserContext {
public:
    QString UserName() const override { return s("ADMIN"); }
    QChar AccessLevel() const override { return QLatin1Char('9'); }
    // Answers the field as it stands at the moment of the call, so a test can find out when the
    // program reads it.
    bool UseTrueCosts() const override { return trueCost; }
    bool HasRight(int) const override { return true; }
    bool trueCost = false;
};

// Documents are written to the test tables, gathered by TSalesGathering directly or through the
// dialog's OK, and read back from the entity tree or the printed body. The direct runs hand in
// their own tree and connection and wait for the Finished signal; the dialog runs are over when
// Running turns false. The cost switch is registered for the whole program during a test and taken
// out again in TearDown. Tests that look into the tree lock it first and unlock it when they are
// done.
class SalesHistoryEngineTest : public AnalysisTest {
protected:
    void SetUp() override
    {
        AnalysisTest::SetUp();
        // The program is given the address of a member, so the registration must not outlast this
        // fixture; TearDown clears it.
        orders::SetProgramUserContext(&costs);
        // One period more than the twelve that a report has columns for.
        addPeriods(2031, 13);
    }
    void TearDown() override
    {
        // Cleared while costs still exists, and before the base fixture takes down the rest.
        orders::SetProgramUserContext(nullptr);
        AnalysisTest::TearDown();
    }
    // Sales and cost per salesperson and period of the tree's one entity.
    static std::map<std::pair<QString, int>, std::pair<Money, Money>> sums(TEntityList &tree)
    {
        // A second entity with the same salesperson would overwrite the first one's figures here,
        // since they are assigned and not added. It therefore suits trees with a single entity.
        std::map<std::pair<QString, int>, std::pair<Money, Money>> out;
        // The reference is good only while the list is locked, so the loop has no early return
        // that would skip UnlockList.
        auto &entities = tree.LockList();
        for (const auto &e : entities)
            for (const auto &sp : e->Children)
                for (int m = 1; m <= 12; ++m) {
                    const TMonthCell c = sp->Sum(0, m);
                    // Empty cells are left out, so the size of the map is the number of cells with
                    // figures.
                    if (c.Sales != Money() || c.Cost != Money())
                        out[{sp->Code, m}] = {c.Sales, c.Cost};
                }
        tree.UnlockList();
        return out;
    }
    void year()
    {
        int n = 0;
        for (int month = 1; month <= 12; ++month)
            for (const char *sp : {"ANN", "BOB", "CAT"})
                for (int k = 0; k < 3; ++k) {
                    // The month, the document and the first letter each shift the amount. In
                    // January Ann has 100.01 and 117.36, then a credit of a quarter of 134.71;
                    // Bob's amounts are 1 higher before that division and Cat's 2. A document
                    // booked to the wrong person or month would therefore change the sums.
                    const double amount = 100.01 * month + 17.35 * k + (sp[0] - 'A');
                    addDoc({QString::number(++n).rightJustified(8), s(k == 2 ? "C" : "I"), QLatin1String(sp),
                            QDate(2031, month, 3 + k * 7), k == 2 ? -amount / 4 : amount, amount / 2, amount / 3});
                }
    }
    CostSwitch costs;
};

TEST_F(SalesHistoryEngineTest, AThirteenPeriodYearRunsTwelveThreadsWhoseSumsEqualOnePeriodAtATime)
{
    year();
    // Thirteen periods are stored and twelve come back: the extra one gets no thread.
    const std::vector<TPeriodRun> periods = TSalesGathering::PeriodsOf(*con, s("2031"), 0);
    ASSERT_EQ(periods.size(), 12u);
    TSalesChoices choices;
    const TSalesQuery query = BuildSalesQuery(TSalesRows::Documents, choices, false);
    // Declared before the gathering that fills it, so it is destroyed after it.
    TEntityList parallel;
    TSalesGathering run(con, parallel);
    bool ended = false, ok = false;
    // Connected before Start, so that the signal cannot be missed however quickly the threads
    // finish.
    QObject::connect(&run, &TSalesGathering::Finished, [&](bool r) { ended = true; ok = r; });
    run.Start(query, periods);
    // The count is complete as soon as Start returns, before any event is handled; the finished
    // count is read only after the signal.
    EXPECT_EQ(run.StartedThreads(), 12);
    ASSERT_TRUE(waitFor([&] { return ended; }));
    EXPECT_TRUE(ok);
    EXPECT_EQ(run.FinishedThreads(), 12);

    std::map<std::pair<QString, int>, std::pair<Money, Money>> serial;
    // The same query runs again, one period at a time, each into a fresh tree. The month is part
    // of the key, so the periods' results fill different places in the map.
    for (const TPeriodRun &p : periods) {
        TEntityList one;
        TSalesGathering single(con, one);
        bool done = false;
        QObject::connect(&single, &TSalesGathering::Finished, [&](bool) { done = true; });
        single.Start(query, {p});
        ASSERT_TRUE(waitFor([&] { return done; }));
        for (const auto &[key, value] : sums(one))
            serial[key] = value;
    }
    const auto gathered = sums(parallel);
    // Three salespeople in twelve periods, none of whose cells comes to zero.
    EXPECT_EQ(gathered.size(), 36u);
    EXPECT_EQ(gathered, serial);
    // December: two invoices less a quarter-sized credit, exact to the cent.
    const Money ann12 = gathered.at({s("ANN"), 12}).first;
    // Each document's amount becomes Money before the adding, so no binary rounding builds up in
    // the sum. The credit is 1234.82 / 4 = 308.705.
    EXPECT_EQ(ann12, Money::fromDouble(1200.12) + Money::fromDouble(1200.12 + 17.35) - Money::fromDouble((1200.12 + 34.70) / 4));
}

// One row of the table below: the document type to choose, the lines to store, and the sales and
// cost that must come out.
struct LineCase {
    const char *name;
    int docType;
    std::vector<Line> lines;
    Money sales, cost;
};

TEST_F(SalesHistoryEngineTest, QuoteLinesCountTheOrderedQuantityOthersTheShippedAndKitsNever)
{
    addItem(s("CARPET"), s("CAR"), s("FL"));
    // KITA differs from CARPET in its code and in the 6 passed here; its line must leave both sums
    // at zero.
    addItem(s("KITA"), s("CAR"), s("FL"), 6);
    // The headers carry no amounts, so whatever the run adds up can only come from the lines.
    addDoc({s("       1"), s("I"), s("ANN"), QDate(2031, 2, 5), 0, 0, 0});
    addDoc({s("       2"), s("Q"), s("ANN"), QDate(2031, 2, 6), 0, 0, 0, false});
    addDoc({s("       3"), s("M"), s("ANN"), QDate(2031, 2, 7), 0, 0, 0, false});
    addDoc({s("       4"), s("O"), s("ANN"), QDate(2031, 2, 8), 0, 0, 0, false});
    // In a line the shipped quantity comes before the ordered one, followed by the price and two
    // costs. The query is built without true cost, so the second cost counts. The quote has
    // shipped 0 and ordered 3: 3 x 10 = 30 in sales and 3 x 3 = 9 in cost. The order goes the
    // other way, with shipped 5 and ordered 1 giving 50 and 15.
    const std::vector<LineCase> cases = {
        // 2 x 10.125 = 20.25; ordered 9 is not counted on an invoice.
        {"invoice ships", 0, {{s("       1"), s("I"), s("CARPET"), 2, 9, 10.125, 4, 3}}, Money::fromDouble(20.25), Money::fromDouble(6)},
        {"quote orders", 1, {{s("       2"), s("Q"), s("CARPET"), 0, 3, 10, 4, 3}}, Money(30), Money(9)},
        {"member quote orders", 1, {{s("       3"), s("M"), s("CARPET"), 1, 4, 10, 4, 3}}, Money(40), Money(12)},
        {"order ships", 2, {{s("       4"), s("O"), s("CARPET"), 5, 1, 10, 4, 3}}, Money(50), Money(15)},
        {"kit never", 0, {{s("       1"), s("I"), s("KITA"), 5, 5, 100, 40, 30}}, Money(), Money()},
    };
    // The list starts at 0, so entry 1 is the second period, the one the February documents fall
    // in.
    const std::vector<TPeriodRun> february{TSalesGathering::PeriodsOf(*con, s("2031"), 0)[1]};
    for (const LineCase &c : cases) {
        SCOPED_TRACE(c.name);
        // The four headers stay for all cases; the lines are replaced, so that no case counts
        // those of the one before.
        con->execute(s("DELETE FROM OEDET"));
        for (const Line &l : c.lines)
            addLine(l);
        TSalesChoices choices;
        choices.DocType = c.docType;
        TEntityList tree;
        TSalesGathering run(con, tree);
        bool done = false, ok = false;
        QObject::connect(&run, &TSalesGathering::Finished, [&](bool r) { done = true; ok = r; });
        run.Start(BuildSalesQuery(TSalesRows::LinesByClass, choices, false), february);
        ASSERT_TRUE(waitFor([&] { return done; }));
        ASSERT_TRUE(ok);
        TMonthCell total;
        auto &entities = tree.LockList();
        // Summed over whatever entities there are. With none, as may be for the kit, the total
        // stays at its zero start.
        for (const auto &e : entities)
            total += e->Sum(0, 2);
        tree.UnlockList();
        EXPECT_EQ(total.Sales, c.sales);
        EXPECT_EQ(total.Cost, c.cost);
    }
}

TEST_F(SalesHistoryEngineTest, TheTrueCostTickIsReadWhenOKStartsTheRun)
{
    addDoc({s("       1"), s("I"), s("ANN"), QDate(2031, 4, 5), 100, 70, 60});
    for (const bool tick : {true, false}) {
        SCOPED_TRACE(tick);
        TSalesHistoryReport report(THistoryKind::Salesperson);
        report.ShowCosts = true;
        TfrmSalesHistory &dlg = *report.Dialog();
        dlg.edYear->setText(s("2031"));
        // Set before OK and turned round right after it. A report that asked again while printing
        // would show the other cost: 60.00 in place of 70.00 for the ticked run.
        costs.trueCost = tick;
        dlg.bbnOKClick();
        costs.trueCost = !tick; // too late to count
        ASSERT_TRUE(waitFor([&] { return !dlg.Running(); }));
        EXPECT_EQ(dlg.result(), QDialog::Accepted);
        EXPECT_EQ(dlg.RunTrueCost(), tick);
        const QStringList lines = body(report);
        const QStringList cost = lines.filter(s("Cost (Ex)|"));
        ASSERT_FALSE(cost.isEmpty());
        // The bars on both sides make the whole cell match, so that a figure such as 170.00 would
        // not pass.
        EXPECT_TRUE(cost.first().contains(tick ? s("|70.00|") : s("|60.00|"))) << cost.first().toStdString();
    }
}

TEST_F(SalesHistoryEngineTest, AYearWithoutPeriodsClosesTheDialogAtOnceWithNoLines)
{
    year();
    TSalesHistoryReport report(THistoryKind::ClassBySalesperson);
    TfrmSalesHistory &dlg = *report.Dialog();
    // The sales are all in 2031, so a run that fell back to another year would show up as printed
    // lines.
    dlg.edYear->setText(s("2044"));
    dlg.bbnOKClick();
    // With no thread to report its end, the run must still finish by itself and accept the dialog.
    EXPECT_EQ(dlg.Gathering()->StartedThreads(), 0);
    ASSERT_TRUE(waitFor([&] { return !dlg.Running(); }));
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    const QStringList lines = body(report);
    EXPECT_TRUE(lines.filter(s("Salesperson :")).isEmpty());
    EXPECT_TRUE(lines.filter(s("Price (Ex)")).isEmpty());
}

TEST_F(SalesHistoryEngineTest, AFailingPeriodEndsTheRunWithTheReportFailureNamingItAndNothingToPrint)
{
    year();
    TSalesHistoryReport report(THistoryKind::Salesperson);
    TfrmSalesHistory &dlg = *report.Dialog();
    dlg.edYear->setText(s("2031"));
    // The hook runs before each period's query. Only March fails, and only after 300 ms, which
    // keeps the run going well past the 50 ms at which the timer below tries to end the dialog.
    dlg.Gathering()->BeforePeriodQuery = [](const TPeriodRun &p) {
        if (p.Month == 3) {
            QThread::msleep(300);
            throw std::runtime_error("no such column: SUBTOTAL");
        }
    };
    dlg.show();
    (*prompts)->addAnswers({s("ok")});
    // While the threads run, neither OK nor Cancel nor the close box ends the dialog.
    bool tried = false, okOff = false, cancelOff = false, stayed = false;
    // Set up before OK because bbnOKClick waits in an event loop of its own; the timer fires
    // inside that loop, while the threads are still at work.
    QTimer::singleShot(50, &dlg, [&] {
        tried = dlg.Running();
        okOff = !dlg.bbnOK->isEnabled();
        cancelOff = !dlg.bbnCancel->isEnabled();
        // Three ways out in turn, accept among them: none may close the dialog while threads can
        // still write to its tree.
        dlg.reject();
        dlg.close();
        dlg.accept();
        stayed = dlg.isVisible() && dlg.Running();
    });
    dlg.bbnOKClick();
    // Checked straight after the click returns, so a true value also shows that the timer ran
    // during OK's wait.
    EXPECT_TRUE(tried);
    EXPECT_TRUE(okOff);
    EXPECT_TRUE(cancelOff);
    EXPECT_TRUE(stayed);
    ASSERT_TRUE(waitFor([&] { return !dlg.Running(); }));
    EXPECT_NE(dlg.result(), QDialog::Accepted);
    // The other periods may have delivered their sums already; these are thrown away too, so that
    // no partial year can be printed.
    EXPECT_TRUE(dlg.Entities.Empty());
    ASSERT_FALSE((*prompts)->records().isEmpty());
    const ui::PromptRecord &shown = (*prompts)->records().last();
    EXPECT_EQ(shown.number, 6005);
    // The failing period as the message names it: period 3 of 2031.
    EXPECT_TRUE(shown.text.contains(s("3103"))) << shown.text.toStdString();
    // Both buttons come back, so the user can try again or leave.
    EXPECT_TRUE(dlg.bbnOK->isEnabled());
    EXPECT_TRUE(dlg.bbnCancel->isEnabled());
}

TEST_F(SalesHistoryEngineTest, AQuitDuringAGatheringStopsAndJoinsEveryThreadAndPrintsNothing)
{
    year();
    TSalesHistoryReport report(THistoryKind::ClassBySalesperson);
    TfrmSalesHistory &dlg = *report.Dialog();
    dlg.edYear->setText(s("2031"));
    // Atomic because twelve threads raise it at the same time. The hook holds a reference to this
    // local, so the threads must be joined before the test returns.
    std::atomic<int> started{0};
    dlg.Gathering()->BeforePeriodQuery = [&started](const TPeriodRun &) {
        ++started;
        // Longer than the 50 ms before the quit, so the quit arrives while the threads are still
        // held here.
        QThread::msleep(400);
    };
    // The program's quit ends every event loop, the one OK waits in too.
    QTimer::singleShot(50, [] { QCoreApplication::exit(0); });
    dlg.bbnOKClick();
    // Asked without waiting: by the time the click returns, the run must already be over.
    EXPECT_FALSE(dlg.Running());
    EXPECT_EQ(started.load(), 12);
    EXPECT_NE(dlg.result(), QDialog::Accepted);
    EXPECT_TRUE(dlg.bbnOK->isEnabled());
    // Nothing is left running that could touch the tree once it goes.
    EXPECT_EQ(dlg.Gathering()->StartedThreads(), 12);
    // A quit holds every later loop of this thread until the program's own
    // loop has run: one short run lets the tests that follow wait again.
    QTimer::singleShot(0, [] { QCoreApplication::exit(0); });
    // Ends at once through the timer set just above, which fires as soon as this loop handles
    // events.
    QCoreApplication::exec();
}

} // namespace
} // namespace zarn::oe::test
