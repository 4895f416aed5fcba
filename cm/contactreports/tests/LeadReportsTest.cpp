/*
 * Tests the two lead reports and their dialog against three customers whose sales are known. The
 * fixture stores leads and documents, and the tests compare printed lines, the pie chart and the
 * messages raised for a bad or empty date range. Cost columns depend on the user's right, and the
 * cost figure used depends on the true cost choice, so the logon and that choice are settled
 * before the lines are read. The last test takes the choice from the main window's menu instead of
 * setting it directly.
 */
#include "ContactReportFixture.h"

#include "zarn/charts/Chart.h"
#include "zarn/cm/ContactReportKit.h"
#include "zarn/cm/CMMain.h"
#include "zarn/cm/LeadReports.h"
#include "zarn/reportcontrols/KvoRptDate.h"

#include <QAction>
#include <QLineEdit>
#include <QPushButton>

namespace zarn::cm::test {
namespace {

// All expected figures come from the rows made here. Two of the three leads share a source, which
// gives the 66.67 and 33.33 per cent shares.
class LeadReportsTest : public ContactReportTest {
protected:
    void SetUp() override
    {
        ContactReportTest::SetUp();
        exec(QStringLiteral("INSERT INTO LEADSRCE (LEAD, LEADDESC) VALUES ('WEB', 'Web search')"));
        exec(QStringLiteral("INSERT INTO LEADSRCE (LEAD, LEADDESC) VALUES ('RAD', 'Radio')"));
        customer(QStringLiteral("1"), QStringLiteral("Ash Flooring"));
        customer(QStringLiteral("2"), QStringLiteral("Birch Homes"));
        customer(QStringLiteral("3"), QStringLiteral("Cedar Rentals"));
        // The two codes feed different reports: the lead source report groups by PAPER and SIGN,
        // the breakdown by WEB and RAD, printed with their descriptions "Web search" and "Radio".
        lead(QStringLiteral("1"), QStringLiteral("PAPER"), QStringLiteral("WEB"));
        lead(QStringLiteral("2"), QStringLiteral("PAPER"), QStringLiteral("WEB"));
        lead(QStringLiteral("3"), QStringLiteral("SIGN"), QStringLiteral("RAD"));
        // Customer 1 bought an invoice and an order; 2 only a quote (not counted); 3 nothing.
        document(QStringLiteral("I"), QStringLiteral("10"), QStringLiteral("1"), QStringLiteral("SAM"), 100, today,
                 {{"FEDTAX", 15}, {"COST", 40}, {"SALESCOST", 60}});
        // This order is a year old and must still count: with the invoice it makes the expected
        // 230.00, twice 100 plus 15 tax.
        document(QStringLiteral("O"), QStringLiteral("11"), QStringLiteral("1"), QStringLiteral("SAM"), 100, today.addYears(-1),
                 {{"FEDTAX", 15}, {"COST", 40}, {"SALESCOST", 60}});
        // Were the quote counted, its 500 would raise PAPER's sales above 230.00.
        document(QStringLiteral("Q"), QStringLiteral("12"), QStringLiteral("2"), QStringLiteral("SAM"), 500, today);
    }
    // The date defaults to today, so a lead falls in the current period unless a test says
    // otherwise.
    void lead(const QString &id, const QString &source, const QString &code, const QDate &date = today)
    {
        exec(QStringLiteral("INSERT INTO CUSTLEAD (ID, \"DATE\", SOURCECODE, LEADCODE) VALUES (:I, :D, :S, :L)"),
             {{"I", RightJustifyId(id)}, {"D", date}, {"S", source}, {"L", code}});
    }
    // Customer numbers are padded on the left to six characters, so "1" becomes five spaces and a
    // 1.
    static QString RightJustifyId(const QString &id) { return id.rightJustified(6); }
};

TEST_F(LeadReportsTest, ColumnsWidthsAndMarginsFollowTheCostRightAndTheTrueCostChoice)
{
    struct Case {
        const TLeadReportKind *kind;
        bool costRight;
        bool trueCosts;
        int width;
        QStringList lines;
    };
    // Margins leave out the tax. Sales are 200 and the sales cost 2 x 60 = 120, which gives a
    // profit of 80, or 40.00 per cent; with true costs it is 2 x 40 = 80, a profit of 120 and
    // 60.00 per cent. Without the cost right the cost and profit amounts are dropped and the width
    // falls from 100 to 80, but the percentage stays. A lead without sales prints a blank amount
    // and zeros after it.
    const Case cases[] = {
        {&kLeadSource, false, false, 80,
         {"PAPER|2.00|66.67|230.00|100.00|40.00", "SIGN|1.00|33.33||0.00|0.00", "Grand Total|3.00|100.00|230.00|100.00|40.00"}},
        {&kLeadSource, true, false, 100,
         {"PAPER|2.00|66.67|230.00|100.00|120.00|40.00|80.00", "SIGN|1.00|33.33||0.00|0.00|0.00|0.00",
          "Grand Total|3.00|100.00|230.00|100.00|120.00|40.00|80.00"}},
        {&kLeadSource, true, true, 100,
         {"PAPER|2.00|66.67|230.00|100.00|80.00|60.00|120.00", "SIGN|1.00|33.33||0.00|0.00|0.00|0.00",
          "Grand Total|3.00|100.00|230.00|100.00|80.00|60.00|120.00"}},
        {&kLeadBreakdown, false, false, 80,
         {"Radio|1.00|33.33||0.00|0.00", "Web search|2.00|66.67|230.00|100.00|40.00", "Grand Total|3.00|100.00|230.00|100.00|40.00"}},
    };
    for (const Case &c : cases) {
        // The position in the table gives each case its own user, USER0 to USER3, so a right given
        // in one case can't carry over to the next.
        const QString user = QStringLiteral("USER%1").arg(&c - cases);
        // The logon comes before the report is made, because the report's columns follow the
        // logged-on user's right.
        logOn(user, c.costRight);
        TLeadRpt report(*c.kind, con);
        // The main window's choice, as the report reads it when made.
        report.SetTrueCostsForTest(c.trueCosts);
        EXPECT_EQ(report.ReportWidth, c.width) << c.kind->title;
        EXPECT_EQ(report.CostColumns(), c.costRight);
        EXPECT_EQ(bodyLines(report), c.lines) << c.kind->title << c.costRight << c.trueCosts;
    }
}

TEST_F(LeadReportsTest, OKAndGraphRefuseAnEndBeforeTheStartAndStayOpen)
{
    // Both buttons must check the dates, and each gets a new report so that the first refusal
    // can't affect the second.
    for (const char *button : {"bbnOK", "bbnGraph"}) {
        TLeadRpt report(kLeadSource, con);
        TfrmLeadRpt &form = report.Dialog();
        form.show();
        form.rptDateRng->edStart->setText(today.toString(QStringLiteral("dd/MM/yyyy")));
        // The end is one day before the start, the smallest range that is the wrong way round.
        form.rptDateRng->edEnd->setText(today.addDays(-1).toString(QStringLiteral("dd/MM/yyyy")));
        (*prompts)->addAnswers({QStringLiteral("ok")});
        form.findChild<QPushButton *>(QLatin1String(button))->click();
        // Asserted because last() below needs a record to read.
        ASSERT_FALSE((*prompts)->records().isEmpty());
        EXPECT_EQ((*prompts)->records().last().number, 6007) << button;
        EXPECT_TRUE((*prompts)->records().last().text.contains(QLatin1String("Date"))) << button;
        // The dialog stays open so that the user can correct the dates, and no chart may have
        // appeared.
        EXPECT_TRUE(form.isVisible()) << button;
        EXPECT_FALSE(form.GraphShown());
    }
}

TEST_F(LeadReportsTest, GraphShowsAPieOfTheLeadCountsAndAnEmptyRangeSays6002AndCloses)
{
    {
        TLeadRpt report(kLeadBreakdown, con);
        TfrmLeadRpt &form = report.Dialog();
        form.show();
        form.bbnGraph->click();
        ASSERT_TRUE(form.GraphShown());
        const charts::TChartSeries *shown = form.dbcGraph->shownSeries();
        ASSERT_NE(shown, nullptr);
        EXPECT_EQ(shown->kind(), charts::TChartKind::Pie);
        ASSERT_EQ(shown->count(), 2);
        // The points follow the order of the descriptions, Radio and then Web search, so point 1
        // is the lead with two customers.
        EXPECT_EQ(shown->point(1).label, QStringLiteral("Web search"));
        EXPECT_EQ(shown->point(1).value, 2);
        EXPECT_EQ(form.dbcGraph->titleLines(), QStringList{QStringLiteral("Customer Source Breakdown")});
        // Once the chart is shown, Print takes the place of Graph.
        EXPECT_TRUE(form.bbnPrint->isVisible());
        EXPECT_FALSE(form.bbnGraph->isVisible());
        EXPECT_EQ(form.dbcGraph->legendTexts(), (QStringList{QStringLiteral("Radio"), QStringLiteral("Web search")}));
        form.bbnOK->click();
        // OK on the chart closes the dialog as Rejected, so a caller doesn't go on to make the
        // report.
        EXPECT_EQ(form.result(), QDialog::Rejected);
    }
    // With no leads left there is nothing to chart. Graph must then raise message 6002 and, unlike
    // the refused dates, close the dialog.
    exec(QStringLiteral("DELETE FROM CUSTLEAD"));
    TLeadRpt report(kLeadSource, con);
    TfrmLeadRpt &form = report.Dialog();
    form.show();
    (*prompts)->addAnswers({QStringLiteral("ok")});
    form.bbnGraph->click();
    EXPECT_EQ((*prompts)->records().last().number, 6002);
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(form.result(), QDialog::Rejected);
}

} // namespace
} // namespace zarn::cm::test

namespace zarn::cm::test {
namespace {

TEST_F(LeadReportsTest, TheMainWindowsTrueCostItemDecidesTheCostAndMarginsOfAReport)
{
    // The same report is made for two users who differ in the true cost right alone; both hold the
    // cost right, so the cost columns show in both rounds.
    for (const bool trueCost : {false, true}) {
        const QString user = trueCost ? QStringLiteral("TRUECOST") : QStringLiteral("SALESCOST");
        exec(QStringLiteral("INSERT INTO NAMES (USERNAME, ACLEVEL, DISPLAYNM) VALUES (:N, '9', :N)"), {{"N", user}});
        logOn(user, true);
        if (trueCost) {
            // Common right 4 ticks "Use True Costs For Margin Reports".
            exec(QStringLiteral("INSERT INTO UGROUPS (ID, DESCRIPT) VALUES (90004, 'True costs')"));
            // The right reaches the user in two steps: this row gives menu 4 to the group, and the
            // LEVELS row puts the user in that group.
            exec(QStringLiteral("INSERT INTO LISTS (\"GROUP\", MODULE, MENU) VALUES (90004, 'QX', 4)"));
            exec(QStringLiteral("INSERT INTO LEVELS (USERNAME, \"GROUP\") VALUES (:U, 90004)"), {{"U", user}});
        }
        // Made after the logon and the rights rows, so that ApplyRights can set the menu item from
        // them. The window must still exist when the report below takes its choice from it.
        TfrmCMMain main;
        main.ApplyRights();
        // Asserted, since the figures below would prove nothing if the menu item had the wrong
        // state.
        ASSERT_EQ(main.action(QStringLiteral("mnuTrueCost"))->isChecked(), trueCost);
        TLeadRpt report(kLeadSource, con);
        EXPECT_EQ(report.TrueCosts(), trueCost);
        // The sales part of the line is the same for both users. Cost, percentage and profit
        // change from 120, 40 and 80 to 80, 60 and 120 with true costs.
        EXPECT_EQ(bodyLines(report).first(), trueCost ? QStringLiteral("PAPER|2.00|66.67|230.00|100.00|80.00|60.00|120.00")
                                                      : QStringLiteral("PAPER|2.00|66.67|230.00|100.00|120.00|40.00|80.00"));
    }
}

} // namespace
} // namespace zarn::cm::test
