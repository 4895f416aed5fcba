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

// The constructor gives every test the same four orders: three with an exact dispatch date of 10
// January 2030 and one with an approximate date in March. Tests add orders of their own where they
// need them, run a TDispatchReport over a TDispatchChoice and search the text of its lines, while
// the dialog tests get the choice from the form. A change to these orders or their costs shifts
// the totals and line counts expected below.
class DispatchReportTest : public StockFixture {
protected:
    DispatchReportTest()
    {
        // The lowest and the highest vendor number, so that va's orders print before vb's. The
        // tests need two different vendors here.
        va = con().scalar(d("SELECT MIN(ID) FROM VEND")).toString();
        vb = con().scalar(d("SELECT MAX(ID) FROM VEND")).toString();
        order(d("  DR1"), va, QDate(2030, 1, 10), true, d(""));
        order(d("  DR2"), va, QDate(2030, 1, 10), true, d(""));
        order(d("  DR3"), vb, QDate(2030, 1, 10), true, d(""));
        order(d("  DR4"), va, QDate(2030, 3, 15), false, d(""));
        // A null QTYREC counts as nothing received: the cost to come is (QTY - QTYREC) * COST,
        // here 10 * 2.50 = 25.00.
        line(d("  DR1"), 10, QVariant(), 2.5);   // 25.00
        line(d("  DR2"), 4, 4.0, 3);             // all received: 0 and 0.00
        line(d("  DR3"), 2, 1.0, 10);            // 1 to come: 10.00
        line(d("  DR4"), 6, QVariant(), 1);
    }
    void order(const QString &number, const QString &vendor, const QDate &date, bool exact, const QString &type)
    {
        // CLOSED is TRUE for each order made here, which is where the status "C" in the report
        // comes from. The order's own date lies 20 days before its dispatch date, so a report that
        // selected by the wrong one would miss the January orders.
        con().execute(d("INSERT INTO IP (NUMBER, ID, TYPE, [DATE], POSTED, PORECEIPT, CLOSED, CANCELED, APDOCKET, "
                        "DispatchDate, ExactDispatchDate) VALUES (:N, :V, :T, :D, TRUE, TRUE, TRUE, FALSE, TRUE, :DD, :E)"),
                      {{d("N"), number}, {d("V"), vendor}, {d("T"), type}, {d("D"), date.addDays(-20)}, {d("DD"), date}, {d("E"), exact}});
    }
    void line(const QString &number, double qty, const QVariant &rec, double cost)
    {
        // TYPE is always empty, so this helper suits only orders made with an empty type; the
        // multi order DR6 inserts its lines itself.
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
        // "Total For Vendor : " contains "Vendor : ", and the dispatch total likewise contains
        // "Dispatch : ". Matching headings at the start of the line keeps the totals from being
        // counted as headings.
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
        // Gives the index of the first line with the text, or lines.size() when there is none;
        // lines.value() then returns an empty string instead of reading past the end.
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
    // DR1's 25.00 plus DR2's 0.00, as both belong to this vendor. The grand total below adds DR3
    // of the other vendor: (2 - 1) * 10 = 10.00, together 35.00.
    EXPECT_TRUE(lines.value(at(d("Total For Vendor : ") + va.trimmed())).endsWith(d("25.00")));
    EXPECT_TRUE(lines.value(at(d("Grand Total"))).endsWith(d("35.00")));
    EXPECT_EQ(count(lines, d("C : Closed")), 1);
}

TEST_F(DispatchReportTest, WithoutTheCostRightItIsNarrowerWithNoTotalsAndNoLegend)
{
    struct Case {
        bool costs;
        // `totals` serves for the grand total and for a line of the status legend, since both come
        // and go with the cost right.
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
    // The first of March stands for the whole month: DR4 is dated the 15th and must still be
    // found, although start and end are the same day.
    c.start = QDate(2030, 3, 1);
    c.end = QDate(2030, 3, 1);
    TDispatchReport r(c);
    const QStringList lines = textOf(r);
    EXPECT_EQ(count(lines, d("Dispatch : March 2030")), 1) << lines.join(d("\n")).toStdString();
    EXPECT_EQ(count(lines, d("DR4|")), 1);
    EXPECT_EQ(count(lines, d("DR1|")), 0);
    // Two dates, one per page.
    order(d("  DR5"), va, QDate(2030, 1, 20), true, d(""));
    // DR5 has a header but no IPDet line, and its date must still take a page: 10 January on one,
    // 20 January on the other.
    TDispatchChoice p = exact(true);
    p.datePerPage = true;
    TDispatchReport paged(p);
    textOf(paged, 60);
    EXPECT_EQ(paged.PageCount(), 2);
    QMap<QString, QVariant> params;
    // Set after the paged report has run, so these two numbers matter only to the statement text.
    // SelectSql is static and only builds: each method gets its own bound name, M0 and M1, and the
    // values go into `params`.
    p.methods = {1, 2};
    const QString sql = TDispatchReport::SelectSql(p, params);
    EXPECT_TRUE(sql.contains(d("IN (:M0, :M1)"))) << sql.toStdString();
    EXPECT_EQ(params.value(d("START")).toDate(), QDate(2030, 1, 1));
}

TEST_F(DispatchReportTest, AMultiOrderLineShowsItsOwnDocumentsCustomerAndAStockOrderNone)
{
    // BUSRES decides how the name is put together: FALSE gives title, first name and COMPANY as
    // surname ("Mr Tom Reed"), TRUE gives COMPANY alone ("Wharf Interiors").
    con().execute(d("INSERT INTO CUST (ID, COMPANY, TITLE, FIRSTNAME, BUSRES) VALUES ('  DC01', 'Reed', 'Mr', 'Tom', FALSE)"));
    con().execute(d("INSERT INTO CUST (ID, COMPANY, BUSRES) VALUES ('  DC02', 'Wharf Interiors', TRUE)"));
    con().execute(d("INSERT INTO OE (NUMBER, [TYPE], ID) VALUES ('  D0001', 'O', '  DC01')"));
    con().execute(d("INSERT INTO OE (NUMBER, [TYPE], ID) VALUES ('  D0002', 'I', '  DC02')"));
    order(d("  DR6"), vb, QDate(2030, 1, 12), true, d("M"));
    const struct {
        const char *doc, *type, *desc;
    } lines[] = {{"  D0001", "O", "For Reed"}, {"  D0002", "I", "For Wharf"}};
    // PONumber and POType tie each line to its own OE document, so two lines of one purchase order
    // can show different customers.
    for (const auto &l : lines)
        con().execute(d("INSERT INTO IPDet (NUMBER, TYPE, ITEM, [DESC], QTY, COST, PONumber, POType) "
                        "VALUES ('  DR6', 'M', :I, :D, 1, 1, :P, :T)"),
                      {{d("I"), kAspenRoll}, {d("D"), QLatin1String(l.desc)}, {d("P"), QLatin1String(l.doc)},
                       {d("T"), QLatin1String(l.type)}});
    TDispatchReport r(exact(true));
    const QStringList out = textOf(r);
    // Splits the first line that holds the text into its columns. When none does, the list is
    // empty and the size check below stops the test before columns 5 and 6 are read.
    const auto row = [&](const QString &what) {
        for (const QString &l : out)
            if (l.contains(what))
                return l.split(QLatin1Char('|'));
        return QStringList();
    };
    const struct {
        const char *line, *custId, *customer;
    } cases[] = {{"For Reed", "DC01", "Mr Tom Reed"}, {"For Wharf", "DC02", "Wharf Interiors"}, {"DR1|", "", ""}};
    for (const auto &c : cases) {
        const QStringList cols = row(QLatin1String(c.line));
        ASSERT_EQ(cols.size(), 14) << c.line << "\n" << out.join(d("\n")).toStdString();
        EXPECT_EQ(cols[5].trimmed(), QLatin1String(c.custId)) << c.line;
        EXPECT_EQ(cols[6].trimmed(), QLatin1String(c.customer)) << c.line;
    }
}

} // namespace
} // namespace zarn::iptest

#include "zarn/reportcontrols/KvoRptAllPickADS.h"
#include "zarn/reportcontrols/KvoRptChoice.h"
#include "zarn/reportcontrols/KvoRptDate.h"
#include "zarn/test/Artifacts.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>

namespace zarn::iptest {
namespace {

TEST_F(DispatchReportTest, TheDialogRefusesAnEndBeforeTheStartWith6043AndStaysOpen)
{
    ip::TfrmDispatchReport form;
    // The form must be shown first, since isVisible() is false for any child of a hidden window.
    form.show();
    EXPECT_TRUE(form.rptDates->isVisible());
    EXPECT_FALSE(form.gbApproximate->isVisible());
    EXPECT_TRUE(form.rptDispatchMethod->GetAllChecked()) << "All ticked at start";
    EXPECT_FALSE(form.bbnPick->isEnabled());
    // Typed dates, read back as leaving the edits does.
    const struct {
        const char *start, *end;
        int message;
        const char *text;
    } cases[] = {{"10/03/2030", "1/03/2030", 6043, "The end Date must be after the start Date."},
                 {"", "1/03/2030", 6042, "Please enter the Start Date."},
                 {"1/03/2030", "", 6042, "Please enter the End Date."}};
    for (const auto &c : cases) {
        form.SetDates(QDate(2030, 1, 1), QDate(2030, 12, 31));
        form.rptDates->edStart->setText(QLatin1String(c.start));
        form.rptDates->edEnd->setText(QLatin1String(c.end));
        // Made anew for each case, so records() holds only this case's messages. Exactly one is
        // expected, and the size is asserted before first() is called, which needs a list that is
        // not empty.
        ui::ScopedScriptedPrompter script({d("ok")});
        EXPECT_FALSE(form.Accept()) << c.start << " " << c.end;
        ASSERT_EQ(script->records().size(), 1);
        EXPECT_EQ(script->records().first().number, c.message);
        EXPECT_EQ(script->records().first().text, QLatin1String(c.text));
        EXPECT_TRUE(form.isVisible());
    }
    // Approximate: the month group instead of the dates; a year that is no
    // whole number is refused and OK waits for both years.
    form.rptDateType->SetItemIndex(1);
    // The test calls the click handler itself and does not rely on SetItemIndex to do so; the
    // switch between the two groups is checked after it.
    form.rptDateTypeClick();
    EXPECT_FALSE(form.rptDates->isVisible());
    EXPECT_TRUE(form.gbApproximate->isVisible());
    EXPECT_EQ(form.cmbMonthStart->count(), 12);
    EXPECT_EQ(form.cmbMonthStart->itemText(2), d("March"));
    // The index counts from 0, so 2 is March and Choice() must turn it into month 3.
    form.cmbMonthStart->setCurrentIndex(2);
    form.cmbMonthEnd->setCurrentIndex(2);
    form.edYearEnd->clear();
    EXPECT_FALSE(form.bbnOK->isEnabled());
    form.edYearEnd->setText(d("2030"));
    EXPECT_TRUE(form.bbnOK->isEnabled());
    // OK asks only that a year is filled in; whether it is a whole number is tested in Accept(),
    // which selects the refused text so that it can be typed over.
    form.edYearStart->setText(d("20.30"));
    {
        ui::ScopedScriptedPrompter script({d("ok")});
        EXPECT_FALSE(form.Accept());
        ASSERT_EQ(script->records().size(), 1);
        EXPECT_EQ(script->records().first().number, 6097);
        EXPECT_EQ(form.edYearStart->selectedText(), d("20.30"));
    }
    form.edYearStart->setText(d("2030"));
    const ip::TDispatchChoice c = form.Choice();
    EXPECT_TRUE(c.approximate);
    EXPECT_EQ(c.start, QDate(2030, 3, 1));
    EXPECT_EQ(c.end, QDate(2030, 3, 1));
    // An empty list means no limit by method, as "All" is still ticked.
    EXPECT_TRUE(c.methods.isEmpty());
    EXPECT_TRUE(form.grab().save(test::artifactDir() + d("/dispatch-report.png")));
    EXPECT_TRUE(form.Accept());
}

TEST_F(DispatchReportTest, PickedDispatchMethodsSelectOnlyTheirOrdersAndNoneLeavesOKOff)
{
    const int road = con().scalar(d("SELECT MIN(ID) FROM IPDispatchMethods")).toInt();
    const int courier = con().scalar(d("SELECT MAX(ID) FROM IPDispatchMethods")).toInt();
    // With a single method, DR1 could not be told from DR2 and DR3, and the test would prove
    // nothing.
    ASSERT_NE(road, courier);
    con().execute(d("UPDATE IP SET DispatchMethod = :M WHERE NUMBER = '  DR1'"), {{d("M"), courier}});
    con().execute(d("UPDATE IP SET DispatchMethod = :M WHERE NUMBER IN ('  DR2', '  DR3')"), {{d("M"), road}});
    ip::TfrmDispatchReport form;
    form.SetDates(QDate(2030, 1, 1), QDate(2030, 1, 31));
    form.rptDispatchMethod->SetAllChecked(false);
    form.rptDispatchMethod->Clear();
    // SetOK() is called directly after each change of the control, to work out again whether OK
    // may be pressed.
    form.SetOK();
    EXPECT_FALSE(form.bbnOK->isEnabled()) << "neither All nor a method";
    form.rptDispatchMethod->AddItem(d("Courier"), QString::number(courier));
    form.SetOK();
    EXPECT_TRUE(form.bbnOK->isEnabled());
    const ip::TDispatchChoice c = form.Choice();
    EXPECT_EQ(c.methods, QList<int>{courier});
    TDispatchReport r(c);
    const QStringList lines = textOf(r);
    EXPECT_EQ(count(lines, d("DR1|")), 1) << lines.join(d("\n")).toStdString();
    // DR2 and DR3 have the same dispatch date as DR1, so only their method can keep them out.
    EXPECT_EQ(count(lines, d("DR2|")), 0);
    EXPECT_EQ(count(lines, d("DR3|")), 0);
}

} // namespace
} // namespace zarn::iptest
