// The job cost report: job numbers stored right-justified so a typed range
// selects in number order, the detail total lowered by anything not income,
// the summary's income and expense columns, and the checks of OK.

#include "AnalysisFixture.h"

#include "zarn/base/StrUtil.h"
#include "zarn/oe/JobCostReport.h"

#include <QLineEdit>
#include <QRegularExpression>

namespace zarn::oe::test {
namespace {

class JobCostReportTest : public AnalysisTest {
protected:
    void SetUp() override
    {
        AnalysisTest::SetUp();
        con->execute(s("DELETE FROM JC"));
        con->execute(s("DELETE FROM JOBS"));
        for (int job : {5, 7, 9, 12, 13})
            con->execute(s("INSERT INTO JOBS (JOBNO, \"DESC\") VALUES (:J, :D)"),
                         {{s("J"), RightJustify(QString::number(job), 6)}, {s("D"), s("Job %1").arg(job)}});
        entry(5, "IN", 999);
        entry(7, "IN", 500);
        entry(7, "EX", 120);
        entry(7, "AD", 30); // neither income nor expense
        entry(12, "EX", 40);
        entry(13, "IN", 999);
    }
    void entry(int job, const char *type, double amount)
    {
        con->execute(s("INSERT INTO JC (JOBNO, \"DATE\", \"DESC\", TYPE, AMT) VALUES (:J, :D, :X, :T, :A)"),
                     {{s("J"), RightJustify(QString::number(job), 6)}, {s("D"), QDate(2031, 3, 4)},
                      {s("X"), s("Entry %1").arg(type)}, {s("T"), QLatin1String(type)},
                      {s("A"), QVariant::fromValue(db::Money::fromDouble(amount))}});
    }
};

TEST_F(JobCostReportTest, TypedNumbersAreStoredRightJustifiedAndSelectJobsInNumberOrder)
{
    TJobCostReport report(false);
    TfrmOEJCSD &dlg = *report.Dialog();
    // The newest job alone to begin with.
    EXPECT_EQ(dlg.Start(), s("    13"));
    EXPECT_EQ(dlg.End(), s("    13"));
    dlg.SetStart(s("7"));
    dlg.SetEnd(s("12"));
    EXPECT_EQ(dlg.Start(), s("     7"));
    EXPECT_EQ(dlg.End(), s("    12"));
    EXPECT_EQ(dlg.lbStartDesc->text(), s("Job 7"));
    const QStringList lines = body(report);
    const QStringList jobs = lines.filter(QRegularExpression(s("^(5|7|9|12|13)\\|Job ")));
    ASSERT_EQ(jobs.size(), 3) << lines.join(s("\n")).toStdString();
    EXPECT_TRUE(jobs[0].startsWith(s("7|Job 7|500.00|120.00|380.00")));
    // A job of the range without entries: three zeros.
    EXPECT_EQ(jobs[1], s("9|Job 9|0.00|0.00|0.00"));
    EXPECT_EQ(jobs[2], s("12|Job 12|0.00|40.00|-40.00"));
    // The grand total equals the sum of the Total column.
    EXPECT_TRUE(lines.contains(s("||500.00|160.00|340.00")));
}

TEST_F(JobCostReportTest, AnEntryOfAnotherTypeLowersTheDetailTotalAndIsMissingFromTheSummary)
{
    struct Case {
        bool detail;
        int width;
        const char *expected;
    };
    for (const Case &c : {Case{true, 91, "||||Job Total|350.00"}, Case{false, 79, "7|Job 7|500.00|120.00|380.00"}}) {
        SCOPED_TRACE(c.detail);
        TJobCostReport report(c.detail);
        EXPECT_EQ(report.ReportWidth, c.width);
        report.Dialog()->SetStart(s("7"));
        report.Dialog()->SetEnd(s("7"));
        const QStringList lines = body(report);
        EXPECT_TRUE(lines.contains(QLatin1String(c.expected))) << lines.join(s("\n")).toStdString();
        EXPECT_EQ(lines.filter(s("Entry AD")).size(), c.detail ? 1 : 0);
    }
}

TEST_F(JobCostReportTest, OKRefusesAStartAfterTheEndAndAnUnknownJob)
{
    TJobCostReport report(true);
    TfrmOEJCSD &dlg = *report.Dialog();
    dlg.SetStart(s("12"));
    dlg.SetEnd(s("7"));
    EXPECT_EQ(raisedNumber([&] { dlg.bbnOKClick(); }), 6007);
    EXPECT_NE(dlg.result(), QDialog::Accepted);
    EXPECT_EQ(raisedNumber([&] { dlg.SetEnd(s("8")); }), 6006);
    EXPECT_EQ(dlg.End(), s("     7"));
    dlg.SetStart(s("5"));
    EXPECT_EQ(raisedNumber([&] { dlg.bbnOKClick(); }), 0);
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
}

TEST_F(JobCostReportTest, ADetailRangeWhoseJobsHaveNoEntriesPrintsNoLines)
{
    TJobCostReport report(true);
    report.Dialog()->SetStart(s("9"));
    report.Dialog()->SetEnd(s("9"));
    const QStringList lines = body(report);
    EXPECT_TRUE(lines.filter(s("Job Total")).isEmpty());
    EXPECT_TRUE(lines.filter(s("Job 9")).isEmpty());
}

} // namespace
} // namespace zarn::oe::test
