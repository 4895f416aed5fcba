// The purchase-order dispatch report read line by line: its breaks by date
// and vendor, its totals and the cost right's columns.
#include "StockFixture.h"

#include "zarn/ip/DispatchReport.h"

#include <algorithm>

namespace zarn::iptest {
namespace {

using namespace zarn::ip;

QString d(const char *t)
{
    return QString::fromLatin1(t);
}

class DispatchReportTest : public StockFixture {
protected:
    DispatchReportTest()
    {
        va = con().scalar(d("SELECT MIN(ID) FROM VEND")).toString();
        vb = con().scalar(d("SELECT MAX(ID) FROM VEND")).toString();
        order(d("  DR1"), va, QDate(2030, 1, 10), true, d(""));
        order(d("  DR2"), va, QDate(2030, 1, 10), true, d(""));
        order(d("  DR3"), vb, QDate(2030, 1, 10), true, d(""));
        order(d("  DR4"), va, QDate(2030, 3, 15), false, d(""));
        line(d("  DR1"), 10, QVariant(), 2.5);   // 25.00
        line(d("  DR2"), 4, 4.0, 3);             // all received: 0 and 0.00
        line(d("  DR3"), 2, 1.0, 10);            // 1 to come: 10.00
        line(d("  DR4"), 6, QVariant(), 1);
    }
    void order(const QString &number, const QString &vendor, const QDate &date, bool exact, const QString &type)
    {
        con().execute(d("INSERT INTO IP (NUMBER, ID, TYPE, [DATE], POSTED, PORECEIPT, CLOSED, CANCELED, APDOCKET, "
                        "DispatchDate, ExactDispatchDate) VALUES (:N, :V, :T, :D, TRUE, TRUE, TRUE, FALSE, TRUE, :DD, :E)"),
                      {{d("N"), number}, {d("V"), vendor}, {d("T"), type}, {d("D"), date.addDays(-20)}, {d("DD"), date}, {d("E"), exact}});
    }
    void line(const QString &number, double qty, const QVariant &rec, double cost)
    {
        con().execute(d("INSERT INTO IPDet (NUMBER, TYPE, ITEM, [DESC], QTY, QTYREC, COST) VALUES (:N, '', :I, 'Line', :Q, :R, :C)"),
                      {{d("N"), number}, {d("I"), kAspenRoll}, {d("Q"), qty}, {d("R"), rec}, {d("C"), cost}});
    }
    static QStringList textOf(TKvoReport &r, int linesPerPage = 500)
    {
        r.DoReport(linesPerPage, 250);
        QStringList out;
        for (int i = 0; i < r.LineCount(); ++i)
            out << r.Line(i).texts.join(QLatin1Char('|'));
        return out;
    }
    // Lines holding `what`; a heading ("Dispatch : ", "Vendor : ") counts where a line starts with it.
    static int count(const QStringList &lines, const QString &what)
    {
        const bool heading = what.startsWith(QLatin1String("Dispatch : ")) || what.startsWith(QLatin1String("Vendor : "));
        return int(std::count_if(lines.begin(), lines.end(),
                                 [&](const QString &l) { return heading ? l.startsWith(what) : l.contains(what); }));
    }
    TDispatchChoice exact(bool costs)
    {
        TDispatchChoice c;
        c.start = QDate(2030, 1, 1);
        c.end = QDate(2030, 1, 31);
        c.showCosts = costs;
        return c;
    }
    QString va, vb;
};

TEST_F(DispatchReportTest, OrdersOfOneVendorOnOneDateMakeOneVendorTotalAndAnotherVendorGetsItsOwnHeading)
{
    TDispatchReport r(exact(true));
    EXPECT_EQ(r.ReportWidth, 197);
    const QStringList lines = textOf(r);
    const QString all = lines.join(d("\n"));
    EXPECT_EQ(count(lines, d("Dispatch : ")), 1) << all.toStdString();
    EXPECT_EQ(count(lines, d("Vendor : ") + va.trimmed()), 1) << all.toStdString();
    EXPECT_EQ(count(lines, d("Total For Vendor : ") + va.trimmed()), 1);
    EXPECT_EQ(count(lines, d("Total For Vendor : ") + vb.trimmed()), 1);
    EXPECT_EQ(count(lines, d("Total For Dispatch : ")), 1);
    // DR1 and DR2 follow each other without a blank line between.
    const auto at = [&](const QString &what) {
        return int(std::find_if(lines.begin(), lines.end(), [&](const QString &l) { return l.contains(what); }) - lines.begin());
    };
    EXPECT_EQ(at(d("DR2|")), at(d("DR1|")) + 1) << all.toStdString();
    // The first vendor's total, a blank line, the other vendor's heading.
    const int total = at(d("Total For Vendor : ") + va.trimmed());
    EXPECT_TRUE(lines.value(total + 1).trimmed().isEmpty());
    EXPECT_TRUE(lines.value(total + 2).contains(d("Vendor : ") + vb.trimmed())) << all.toStdString();
    // All received: quantity 0, cost 0.00; a closed order's status is "C".
    const QString dr2 = lines.value(at(d("DR2|")));
    EXPECT_TRUE(dr2.contains(d("|C|"))) << dr2.toStdString();
    EXPECT_TRUE(dr2.endsWith(d("0.00"))) << dr2.toStdString();
    EXPECT_TRUE(lines.value(at(d("Total For Vendor : ") + va.trimmed())).endsWith(d("25.00")));
    EXPECT_TRUE(lines.value(at(d("Grand Total"))).endsWith(d("35.00")));
    EXPECT_EQ(count(lines, d("C : Closed")), 1);
}

TEST_F(DispatchReportTest, WithoutTheCostRightItIsNarrowerWithNoTotalsAndNoLegend)
{
    struct Case {
        bool costs;
        int width, totals;
    } cases[] = {{false, 171, 0}, {true, 197, 1}};
    for (const Case &c : cases) {
        TDispatchReport r(exact(c.costs));
        EXPECT_EQ(r.ReportWidth, c.width);
        const QStringList lines = textOf(r);
        EXPECT_EQ(count(lines, d("Grand Total")), c.totals);
        EXPECT_EQ(count(lines, d("X : Cancelled")), c.totals);
    }
}

TEST_F(DispatchReportTest, AnApproximateMonthSelectsItsOrdersAndNamesTheMonthAndEachDateCanStartAPage)
{
    TDispatchChoice c = exact(true);
    c.approximate = true;
    c.start = QDate(2030, 3, 1);
    c.end = QDate(2030, 3, 1);
    TDispatchReport r(c);
    const QStringList lines = textOf(r);
    EXPECT_EQ(count(lines, d("Dispatch : March 2030")), 1) << lines.join(d("\n")).toStdString();
    EXPECT_EQ(count(lines, d("DR4|")), 1);
    EXPECT_EQ(count(lines, d("DR1|")), 0);
    // Two dates, one per page.
    order(d("  DR5"), va, QDate(2030, 1, 20), true, d(""));
    TDispatchChoice p = exact(true);
    p.datePerPage = true;
    TDispatchReport paged(p);
    textOf(paged, 60);
    EXPECT_EQ(paged.PageCount(), 2);
    QMap<QString, QVariant> params;
    p.methods = {1, 2};
    const QString sql = TDispatchReport::SelectSql(p, params);
    EXPECT_TRUE(sql.contains(d("IN (:M0, :M1)"))) << sql.toStdString();
    EXPECT_EQ(params.value(d("START")).toDate(), QDate(2030, 1, 1));
}

} // namespace
} // namespace zarn::iptest

#include "zarn/test/Artifacts.h"

#include <QDateEdit>
#include <QPushButton>
#include <QRadioButton>

namespace zarn::iptest {
namespace {

TEST_F(DispatchReportTest, TheDialogRefusesAnEndBeforeTheStartWith6043AndStaysOpen)
{
    ip::TfrmDispatchReport form;
    form.show();
    form.edStart->setDate(QDate(2030, 3, 10));
    form.edEnd->setDate(QDate(2030, 3, 1));
    {
        ui::ScopedScriptedPrompter script({d("ok")});
        EXPECT_FALSE(form.Accept());
        ASSERT_EQ(script->records().size(), 1);
        EXPECT_EQ(script->records().first().number, 6043);
        EXPECT_EQ(script->records().first().text, d("The end Date must be after the start Date."));
    }
    EXPECT_TRUE(form.isVisible());
    form.rbApproximate->setChecked(true);
    const ip::TDispatchChoice c = form.Choice();
    EXPECT_TRUE(c.approximate);
    EXPECT_EQ(c.start, QDate(2030, 3, 1));
    EXPECT_EQ(c.end, QDate(2030, 3, 1));
    EXPECT_TRUE(form.Accept());
    EXPECT_TRUE(form.grab().save(test::artifactDir() + d("/dispatch-report.png")));
}

} // namespace
} // namespace zarn::iptest
