/*
 * Runs the critical-path list reports of TCPJobsReport on a small set of orders and checks the
 * documents, columns, legend and dialog messages that come out. Tests that need rows call
 * fixture() first, set the controls of the report's dialog, run the report and read its lines back
 * through docsOf() or plainLines(). Stage dates count from today, so the expected documents are
 * the same on whatever day the tests run.
 */
#include "CPReportFixture.h"

#include "zarn/base/KvoUtil.h"
#include "zarn/db/DataSet.h"
#include "zarn/oe/CPDateParams.h"
#include "zarn/oe/CPJobReports.h"
#include "zarn/reportcontrols/KvoRptChoice.h"
#include "zarn/reportcontrols/KvoRptDate.h"

#include <QComboBox>
#include <QRadioButton>
#include <QLineEdit>
#include <QSet>

namespace zarn::oe::test {
namespace {

// The document numbers of a report's body lines.
QStringList docsOf(TKvoReport &report)
{
    report.DoReport(60, 200);
    QStringList docs;
    for (int i = 0; i < report.LineCount(); ++i) {
        const TRptLine &line = report.Line(i);
        // The heading row is of the same kind as the body rows and is told apart only by its Doc #
        // text. The size test comes first because texts[1] must exist.
        if (line.kind == TLineType::liColumns && line.texts.size() > 2 && line.texts[1] != QLatin1String("Doc #"))
            docs << line.texts[1];
    }
    return docs;
}

// Unlike docsOf(), this does not run the report: call it after DoReport() or docsOf(). Lines
// without any text are passed over, so texts[0] exists.
QStringList plainLines(const TKvoReport &report)
{
    QStringList out;
    for (int i = 0; i < report.LineCount(); ++i)
        if (report.Line(i).kind == TLineType::liLine && !report.Line(i).texts.isEmpty())
            out << report.Line(i).texts[0];
    return out;
}

class CPJobReportsTest : public CPReportTest {
protected:
    void SetUp() override
    {
        CPReportTest::SetUp();
        db::setShortDateFormat(QStringLiteral("dd/MM/yyyy"));
    }
    // An open stage, with no finish date and complete left false. A negative endsIn puts the
    // proposed end in the past: started(1, 10, -1) began ten days ago and was due yesterday, while
    // started(1, 3, 1) has until tomorrow.
    Stage started(int id, int daysAgo, int endsIn, bool report = true)
    {
        Stage s{id};
        s.asDate = today.addDays(-daysAgo);
        s.psDate = s.asDate;
        s.peDate = today.addDays(endsIn);
        s.report = report;
        return s;
    }
    // Documents 2 to 6 are variants of document 1, so a filter that stops working shows up as an
    // extra or a missing number.
    void fixture()
    {
        addDoc(1, {started(1, 10, -1)}, 1);                                   // overdue
        addDoc(2, {started(1, 3, 1)}, 1);                                     // in progress only
        addDoc(3, {started(1, 10, -1)}, 1, QStringLiteral("O"), QStringLiteral("NOJOB")); // no job: none
        addDoc(4, {started(1, 10, -1, false)}, 1);                            // not reportable
        addDoc(5, {started(7, 10, -1)}, 7);                                   // task 3:7
        addDoc(6, {started(7, 10, -1)}, 7, QStringLiteral("O"), QStringLiteral("J1"), 4); // task 7 of master 4
        // No actual start, so neither the overdue nor the in-progress list takes it. Tomorrow is
        // also the range the Jobs On dialog opens with.
        Stage next{1};
        next.psDate = today.addDays(1);
        addDoc(7, {next}, 1);                                                 // starts tomorrow
        Stage late{1};
        late.asDate = today.addDays(-5);
        // Finishing today keeps the stage inside the Delayed dialog's opening range, the first of
        // the month to today, even on the first.
        late.aeDate = today;
        late.complete = late.delayed = true;
        addDoc(8, {late}, -1);                                                // delayed, finished today
    }
};

TEST_F(CPJobReportsTest, TheListReportsPickTheirStagesFromOneQueryBuilder)
{
    fixture();
    struct Case {
        TCPListKind kind;
        int option;       // 0 reportable, 1 any task
        QString task;     // chosen task key, empty for all
        QStringList docs;
    };
    // Document 3 is in no list, since its job has no JOBS row. Going from option 0 to 1 adds
    // document 4, whose stage is not reportable, and 3:7 leaves out document 6, which has the same
    // task number under master 4.
    const Case cases[] = {
        {TCPListKind::Overdue, 0, {}, {"1", "5", "6"}},
        {TCPListKind::InProgress, 0, {}, {"1", "5", "6", "2"}},
        {TCPListKind::Overdue, 1, {}, {"1", "4", "5", "6"}},
        {TCPListKind::Overdue, 0, QStringLiteral("3:7"), {"5"}},
        {TCPListKind::JobsOn, 0, {}, {"7"}},
        {TCPListKind::Delayed, 0, {}, {"8"}},
    };
    for (const Case &c : cases) {
        // A new report for each case, so that no tick or option carries over from the one before.
        TCPJobsReport report(c.kind, con);
        TfrmCPRptJobs &dialog = report.Dialog();
        dialog.rptOptions->Button(c.option)->click();
        if (!c.task.isEmpty()) {
            dialog.rptTasks->SetAllChecked(false);
            for (int i = 0; i < dialog.rptTasks->GetCount(); ++i)
                if (dialog.rptTasks->GetItem(i)->Key == c.task)
                    dialog.rptTasks->SetItemIndex(i);
        }
        QStringList docs = docsOf(report);
        QStringList expected = c.docs;
        // Both sides are sorted, so the report's order does not count, but a document listed twice
        // still fails.
        docs.sort();
        expected.sort();
        EXPECT_EQ(docs, expected) << report.Title.toStdString() << " option " << c.option << " " << c.task.toStdString();
    }
}

TEST_F(CPJobReportsTest, OverdueRowsShowTheirDaysSinceTheStartAndTheLegend)
{
    fixture();
    TCPJobsReport report(TCPListKind::Overdue, con);
    report.DoReport(60, 200);
    bool found = false;
    for (int i = 0; i < report.LineCount(); ++i) {
        const TRptLine &line = report.Line(i);
        // value() gives an empty string past the end, so short rows need no length test.
        if (line.kind == TLineType::liColumns && line.texts.value(1) == QLatin1String("1")) {
            EXPECT_EQ(line.texts.value(9), QStringLiteral("10"));         // Days (A)
            EXPECT_EQ(line.texts.value(5), QStringLiteral("Kitchen floor")); // Job
            EXPECT_EQ(line.texts.value(6), QStringLiteral("Fitting"));    // CP Name
            found = true;
        }
    }
    // Without this the test would pass when the loop met no row for document 1.
    EXPECT_TRUE(found);
    const QStringList lines = plainLines(report);
    const QStringList legend = {"Legend", "A : Actual", "P : Proposed", "S : Scheduled", "T : Document Type"};
    for (const QString &l : legend)
        EXPECT_TRUE(lines.contains(l)) << l.toStdString();
    EXPECT_EQ(report.Title, QStringLiteral("Order Jobs that are Overdue"));
    EXPECT_EQ(report.Dialog().windowTitle(), QStringLiteral("Order Jobs that are Overdue"));
}

TEST_F(CPJobReportsTest, AnEmptyResultMakesNoLineAndThePrintDialogSays6002)
{
    TCPJobsReport report(TCPListKind::InProgress, con);
    EXPECT_TRUE(docsOf(report).isEmpty());
    EXPECT_FALSE(plainLines(report).contains(QStringLiteral("Legend")));
    EXPECT_EQ(raisedNumber([&] { report.RunReportB(); }), 6002);
}

TEST_F(CPJobReportsTest, PickingATaskResetsTheDepartmentAndTheReverse)
{
    TCPJobsReport report(TCPListKind::InProgress, con);
    TfrmCPRptJobs &d = report.Dialog();
    // Departments are unticked first, so that the ticks seen after the tasks change can only come
    // from the reset. The tasks left unticked here serve the reverse check in the same way.
    d.rptDepartments->SetAllChecked(false);
    d.rptTasks->SetAllChecked(false);
    EXPECT_TRUE(d.rptDepartments->GetAllChecked());
    d.rptDepartments->SetAllChecked(false);
    EXPECT_TRUE(d.rptTasks->GetAllChecked());
    d.rptOptions->Button(1)->click();
    EXPECT_TRUE(d.rptTasks->isHidden());
    EXPECT_TRUE(d.rptDepartments->GetAllChecked());
}

TEST_F(CPJobReportsTest, TheDateDialogsOpenOnTheirRangesAndRefuseBadOnes)
{
    {
        TCPJobsReport on(TCPListKind::JobsOn, con);
        EXPECT_EQ(on.Dialog().Dates()->Start(), today.addDays(1));
        EXPECT_EQ(on.Dialog().Dates()->End(), today.addDays(1));
        EXPECT_EQ(on.Dialog().windowTitle(), QStringLiteral("Orders Starting On"));
        TCPJobsReport delayed(TCPListKind::Delayed, con);
        EXPECT_EQ(delayed.Dialog().Dates()->Start(), FirstOfThisMonth(today));
        EXPECT_EQ(delayed.Dialog().Dates()->End(), today);
    }
    struct Case {
        QString start, end;
        int number;
        QString names; // the date the message names
    };
    // An empty start, an empty end, then a start one day after the end.
    const Case cases[] = {
        {QString(), QStringLiteral("01/02/2026"), 6042, QStringLiteral("Start Date")},
        {QStringLiteral("01/02/2026"), QString(), 6042, QStringLiteral("End Date")},
        {QStringLiteral("02/02/2026"), QStringLiteral("01/02/2026"), 6007, QStringLiteral("Date")},
    };
    for (TCPListKind kind : {TCPListKind::JobsOn, TCPListKind::Delayed}) {
        for (const Case &c : cases) {
            TCPJobsReport report(kind, con);
            TfrmCPRptJobs &d = report.Dialog();
            // Shown because the last checks need a visible dialog: a refused accept() must leave
            // it open.
            d.show();
            d.rptDates->edStart->setText(c.start);
            d.rptDates->edEnd->setText(c.end);
            (*prompts)->addAnswers({QStringLiteral("ok")});
            // The answer is queued beforehand, since accept() puts up its message before it
            // returns.
            d.accept();
            EXPECT_EQ((*prompts)->records().last().number, c.number);
            EXPECT_TRUE((*prompts)->records().last().text.contains(c.names));
            EXPECT_TRUE(d.isVisible());
            EXPECT_NE(d.result(), QDialog::Accepted);
        }
    }
}

} // namespace
} // namespace zarn::oe::test
