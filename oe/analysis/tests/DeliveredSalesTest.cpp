// The delivered sales report: the period and the year to date by required
// date, margins, internal documents uncounted, and the pending block that
// counts an invoice once however many deposits it has.

#include "AnalysisFixture.h"

#include "zarn/oe/DeliveredSales.h"

#include <QLineEdit>

namespace zarn::oe::test {
namespace {

// Holds a report set to May 2031 over the twelve periods of that year; the tests add documents
// with doc and pick one salesperson's cells out of the body with figures.
class DeliveredSalesTest : public AnalysisTest {
protected:
    void SetUp() override
    {
        AnalysisTest::SetUp();
        // The periods go in before the dialog is given 3105, since a period counts as valid only
        // when it is among them.
        addPeriods(2031);
        report = std::make_unique<TDeliveredSalesReport>();
        report->Dialog()->SetPeriod(s("3105"));
    }
    void TearDown() override
    {
        // The report goes first, while the connection and system it works with still exist.
        report.reset();
        AnalysisTest::TearDown();
    }
    // The cost is stored as the sales cost too. The number is returned so that a test can change
    // the row or hang deposits on it; the first is "1" padded to eight characters.
    QString doc(const QString &salesman, const QDate &date, double sales, double cost, bool posted = true)
    {
        const QString number = QString::number(++n_).rightJustified(8);
        addDoc({number, s("I"), salesman, date, sales, cost, cost, posted});
        return number;
    }
    // The figures of the salesperson's line in the block after `title`.
    QStringList figures(const QStringList &lines, const QString &title, const QString &salesman) const
    {
        // The title must be a whole line of the body. If it isn't there, indexOf gives -1, the
        // loop doesn't start and the empty list fails the caller's size check.
        for (qsizetype i = lines.indexOf(title); i >= 0 && i < lines.size(); ++i)
            if (lines[i].startsWith(salesman + QLatin1Char('|')))
                return lines[i].split(QLatin1Char('|'));
        return {};
    }
    std::unique_ptr<TDeliveredSalesReport> report;
    int n_ = 0;
};

TEST_F(DeliveredSalesTest, ThePeriodCountsItsMonthAndTheYearToDateRunsFromTheFirstPeriod)
{
    EXPECT_EQ(report->Dialog()->YearStart(), QDate(2031, 1, 1));
    EXPECT_EQ(report->Dialog()->PeriodEnd(), QDate(2031, 5, 31));
    EXPECT_EQ(report->ReportWidth, 186);
    doc(s("ANN"), QDate(2031, 5, 12), 200, 150);
    doc(s("ANN"), QDate(2031, 2, 3), 100, 0);
    doc(s("ANN"), QDate(2030, 12, 30), 999, 0); // before the year
    // Cell 0 is the salesperson, the period's figures start at cell 1 and those of the year to
    // date at cell 7.
    const QStringList ann = figures(body(*report), s("Posted Sales"), s("ANN"));
    ASSERT_EQ(ann.size(), 13) << body(*report).join(s("\n")).toStdString();
    // Period: one document, 200 on 150 gives 25.00.
    EXPECT_EQ(ann.mid(1, 5), (QStringList{s("1"), s("200.00"), s("200.00"), s("50.00"), s("25.00")}));
    // Year to date: both.
    EXPECT_EQ(ann.mid(7, 5), (QStringList{s("2"), s("300.00"), s("150.00"), s("150.00"), s("50.00")}));
}

TEST_F(DeliveredSalesTest, OnlyInternalDocumentsCountNoneButShowTheirValues)
{
    const QString number = doc(s("BOB"), QDate(2031, 5, 12), 80, 20);
    // addDoc doesn't write INTERNAL, so the flag is set afterwards.
    con->execute(s("UPDATE OE SET INTERNAL = TRUE WHERE NUMBER = :N"), {{s("N"), number}});
    const QStringList bob = figures(body(*report), s("Posted Sales"), s("BOB"));
    ASSERT_EQ(bob.size(), 13);
    // With a count of 0 the average shows the whole 80.00 instead of dividing by zero.
    EXPECT_EQ(bob.mid(1, 4), (QStringList{s("0"), s("80.00"), s("80.00"), s("60.00")}));
}

TEST_F(DeliveredSalesTest, AnInvoiceWithTwoDepositsIsPendingOnce)
{
    const QString number = doc(s("ANN"), QDate(2031, 5, 12), 500, 300, false);
    // The deposits add up to 125, which is 25 percent of 500. Counting the invoice once per
    // deposit would make the total value 1000.00.
    for (const auto &[ref, amount] : {std::pair{"DEP1", 50}, std::pair{"DEP2", 75}})
        con->execute(s("INSERT INTO AR (ID, INVNO, REFERENCE, TYPE, AMT, BAL) VALUES ('  1001', :N, :R, 'UN', :A, :A)"),
                     {{s("N"), number}, {s("R"), QLatin1String(ref)}, {s("A"), QVariant::fromValue(db::Money(amount))}});
    const QStringList lines = body(*report);
    EXPECT_TRUE(lines.contains(s("Work In Progres")));
    EXPECT_TRUE(lines.contains(s("Total Value    : 500.00"))) << lines.join(s("\n")).toStdString();
    EXPECT_TRUE(lines.contains(s("Payments       : 125.00")));
    EXPECT_TRUE(lines.contains(s("Deposit %      : 25.00")));
    EXPECT_TRUE(lines.filter(s("Posted Sales")).isEmpty()); // a section without rows prints nothing
}

TEST_F(DeliveredSalesTest, OKRefusesABlankPeriodAndOneNotInThePeriods)
{
    TfrmDeliveredSales &dlg = *report->Dialog();
    // A blank period and an unknown one raise different numbers, 6042 and 6006; a period on file
    // raises nothing, which raisedNumber reports as 0.
    dlg.SetPeriod(QString());
    EXPECT_EQ(raisedNumber([&] { dlg.bbnOKClick(); }), 6042);
    dlg.SetPeriod(s("4401"));
    EXPECT_EQ(raisedNumber([&] { dlg.bbnOKClick(); }), 6006);
    dlg.SetPeriod(s("3105"));
    EXPECT_EQ(raisedNumber([&] { dlg.bbnOKClick(); }), 0);
}

} // namespace
} // namespace zarn::oe::test
