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

// A job's description and an entry as a posting names it (document and
// item, cut to the entry's 40 characters) are wider than their columns: they go on over the lines below,
// whole, each piece within its column, the figures on the first line.
TEST_F(JobCostReportTest, ALongDescriptionOrEntryGoesOnBelowWholeWithinItsColumn)
{
    // Both as long as their fields hold; the capitals are wider than the
    // digits a column is measured in.
    const QString job = s("EDEN WAREHOUSE MEZZANINES"), entryText = s("I : 9 - Aluminium Curtain Track per metr");
    con->execute(s("UPDATE JOBS SET \"DESC\" = :D WHERE JOBNO = '     7'"), {{s("D"), job}});
    con->execute(s("UPDATE JC SET \"DESC\" = :X WHERE JOBNO = '     7' AND TYPE = 'IN'"), {{s("X"), entryText}});
    struct Case {
        bool detail;
        const char *figures; // the first line's last columns
    };
    for (const Case &c : {Case{true, "IN|500.00"}, Case{false, "500.00|120.00|380.00"}}) {
        SCOPED_TRACE(c.detail);
        TJobCostReport report(c.detail);
        report.Dialog()->SetStart(s("7"));
        report.Dialog()->SetEnd(s("7"));
        const QStringList lines = body(report);
        const qsizetype at = lines.indexOf(QRegularExpression(s("7\\|.*")));
        ASSERT_GE(at, 0) << lines.join(s("\n")).toStdString();
        EXPECT_TRUE(lines[at].endsWith(QLatin1Char('|') + QLatin1String(c.figures))) << lines[at].toStdString();
        // A text's pieces, read down its column over the lines that carry
        // no figure.
        const auto readDown = [&](int column) {
            QStringList pieces;
            for (qsizetype l = at; l < lines.size(); ++l) {
                const QStringList cols = lines[l].split(QLatin1Char('|'));
                if (l > at && (cols.size() <= column || !cols.constLast().isEmpty() || cols.value(column).isEmpty()))
                    break;
                EXPECT_LE(cols.value(column).size(), 25) << lines[l].toStdString();
                pieces << cols.value(column);
            }
            return pieces.join(QLatin1Char(' '));
        };
        EXPECT_EQ(readDown(1), job) << lines.join(s("\n")).toStdString();
        if (c.detail) {
            EXPECT_EQ(readDown(3), entryText) << lines.join(s("\n")).toStdString();
        }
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
