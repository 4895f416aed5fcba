// The sales aging report: the aging by salesperson with unapplied amounts
// set off, and the report's lines.

#include "ARFixture.h"

#include "zarn/ar/SalesAgingRpt.h"
#include "zarn/common/ZarnException.h"
#include "zarn/ui/Prompt.h"

using namespace zarn;
using namespace zarn::ar;
using db::Money;

namespace {

// The first two dates bound the current period, 1 to 20 March: a row of 5 March is current and one
// of 21 March is left out. The other two are the earlier limits used for aging.
const SalesAgingDates kDates{QDate(2026, 3, 1), QDate(2026, 3, 20), QDate(2026, 2, 1), QDate(2026, 1, 1)};

// Returns a record of zeros when the name is not among the people, so a missing person fails any
// check that expects an amount.
SalesAgingRecord recordOf(const SalesAging &a, const QString &name)
{
    for (const auto &[n, r] : a.people)
        if (n == name)
            return r;
    return {};
}

TEST(AgeSalesRows, UnappliedAmountsComeOffTheOldestFirst)
{
    const QDate old(2025, 11, 1), now(2026, 3, 5), feb(2026, 2, 5);
    struct Case {
        const char *what;
        std::vector<SalesAgingRow> rows;
        Money current, over30, over90, total;
    };
    // In the second case the unapplied 50 first clears the 20 over 90 and the 10 from February.
    // The remaining 20 comes off the current 5, which leaves -15 as both current and total.
    const Case cases[] = {
        {"over 90 100 less unapplied 30", {{"Rewi", old, Money(100), "IN"}, {"Rewi", now, Money(30), "UN"}},
         Money(), Money(), Money(70), Money(70)},
        {"a larger unapplied clears the old amounts and turns current negative",
         {{"Rewi", old, Money(20), "IN"}, {"Rewi", feb, Money(10), "IN"}, {"Rewi", now, Money(5), "IN"},
          {"Rewi", now, Money(50), "UN"}},
         Money(-15), Money(), Money(), Money(-15)},
        {"rows after the end date are left out", {{"Rewi", QDate(2026, 3, 21), Money(40), "IN"}, {"Rewi", now, Money(12), "IN"}},
         Money(12), Money(), Money(), Money(12)},
    };
    for (const Case &c : cases) {
        const SalesAgingRecord r = recordOf(AgeSalesRows(c.rows, kDates), QStringLiteral("Rewi"));
        EXPECT_EQ(r.current, c.current) << c.what;
        EXPECT_EQ(r.over30, c.over30) << c.what;
        EXPECT_EQ(r.over90, c.over90) << c.what;
        EXPECT_EQ(r.total, c.total) << c.what;
    }
}

// Aroha's row stands between the null and the blank one, so grouping neighbouring rows would not
// be enough to join them. They add up to 10 + 7 = 17, and just Aroha is left among the people.
TEST(AgeSalesRows, NullAndBlankSalespeopleAreOneUnassignedGroup)
{
    // Blank and NULL sort apart on some databases: both count, once.
    const std::vector<SalesAgingRow> rows = {{QString(), QDate(2026, 3, 2), Money(10), "IN"},
                                             {QStringLiteral("Aroha"), QDate(2026, 3, 2), Money(5), "IN"},
                                             {QStringLiteral("   "), QDate(2026, 3, 3), Money(7), "IN"}};
    const SalesAging a = AgeSalesRows(rows, kDates);
    ASSERT_EQ(a.people.size(), 1u);
    EXPECT_EQ(a.unassigned.current, Money(17));
    EXPECT_EQ(a.unassigned.total, Money(17));
}

using SalesAgingReport = artest::ARMainFixture;

TEST_F(SalesAgingReport, UnAssignedAndTheGrandTotalAlwaysPrint)
{
    TSalesAgingReport report;
    // The dates must be in place before DoReport(), which works from the dialog.
    report.Dialog()->SetDates(kDates);
    report.DoReport(60, 120);
    QStringList labels;
    for (int i = 0; i < report.LineCount(); ++i)
        if (report.Line(i).kind == TLineType::liColumns)
            labels << report.Line(i).texts.value(0).trimmed();
    EXPECT_TRUE(labels.contains(QStringLiteral("Un-Assigned")));
    EXPECT_TRUE(labels.contains(QStringLiteral("Grand Total")));
    EXPECT_FALSE(labels.contains(QStringLiteral("Totals for Sales People")));
}

TEST_F(SalesAgingReport, NoCurrentPeriodRefusesTheDialog)
{
    con().execute(QStringLiteral("UPDATE Sys SET ARPERIOD = 'XXXX'"));
    try {
        // Making the report is expected to throw, so the next line is reached just when the
        // missing period went unnoticed.
        TSalesAgingReport report;
        FAIL() << "made";
    } catch (const EZarnException &e) {
        EXPECT_EQ(e.number(), 6006);
    }
}

} // namespace
