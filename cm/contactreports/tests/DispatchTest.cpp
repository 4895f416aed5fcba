/*
 * Tests the dispatch list from its rows down to the DISPATCHED flags in IPDet. The fixture adds a
 * small set of receipts, and the tests then work the form's order, find, tick and dispatch
 * controls and compare both the visible rows and the lines left waiting. A list row can stand for
 * several lines, so the two counts are checked separately. Further tests print the list, drive the
 * open dialog by script and let two processes dispatch one row at the same time.
 */
#include "ContactReportFixture.h"

#include "zarn/cm/Dispatch.h"
#include "zarn/reportcontrols/KvoRptChoice.h"
#include "zarn/test/Racers.h"
#include "zarn/ui/FitCheck.h"

#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>

namespace zarn::cm::test {
namespace {

// The fixture leaves four lines that can be dispatched, two on P1 and two on M1, and they show as
// three rows. Most expected counts below follow from this, so a new receipt here changes them.
class DispatchTest : public ContactReportTest {
protected:
    void SetUp() override
    {
        // Must come first: the base class prepares the dataset and connection that the inserts
        // below use.
        ContactReportTest::SetUp();
        customer(QStringLiteral("1"), QStringLiteral("Ash Flooring"));
        customer(QStringLiteral("2"), QStringLiteral("Birch O'Homes"));
        document(QStringLiteral("O"), QStringLiteral("501"), QStringLiteral("1"), QStringLiteral("SAM"), 100, today);
        document(QStringLiteral("O"), QStringLiteral("502"), QStringLiteral("2"), QStringLiteral("SAM"), 100, today);
        document(QStringLiteral("O"), QStringLiteral("503"), QStringLiteral("1"), QStringLiteral("SAM"), 100, today);
        for (const char *item : {"CARPET", "UNDERLAY"})
            exec(QStringLiteral("INSERT INTO ITEM (ITEM, \"DESC\", TYPE) VALUES (:I, :D, 0)"),
                 {{"I", QLatin1String(item)}, {"D", QLatin1String(item) + QStringLiteral(" roll")}});
        // P: for order 501, received and posted; two lines of one item.
        order(QStringLiteral("P1"), QStringLiteral("P"), QStringLiteral("501"), true, true);
        // Two equal lines make one row in the list, and dispatching that row must mark both.
        line(QStringLiteral("P1"), QStringLiteral("CARPET"), {});
        line(QStringLiteral("P1"), QStringLiteral("CARPET"), {});
        // M: one item for two customers' orders.
        order(QStringLiteral("M1"), QStringLiteral("M"), {}, true, true);
        // An M receipt has no order on its header; each line carries its own. The same item for
        // orders 501 and 502 therefore gives two rows, one for each customer.
        line(QStringLiteral("M1"), QStringLiteral("UNDERLAY"), QStringLiteral("501"));
        line(QStringLiteral("M1"), QStringLiteral("UNDERLAY"), QStringLiteral("502"));
        // Not received, not posted: never listed.
        order(QStringLiteral("P2"), QStringLiteral("P"), QStringLiteral("503"), false, true);
        // P2 is received but not posted, while P3 is posted but not received. Each fails one of
        // the two conditions, so a list that tested just one of them would show a row too many.
        line(QStringLiteral("P2"), QStringLiteral("CARPET"), {});
        order(QStringLiteral("P3"), QStringLiteral("P"), QStringLiteral("503"), true, false);
        line(QStringLiteral("P3"), QStringLiteral("CARPET"), {});
    }
    // Receipt numbers are padded on the left to ten characters and order numbers to eight. An
    // empty doc stores null for both the order number and its type, as on the M receipt, where the
    // lines name the orders.
    void order(const QString &number, const QString &kind, const QString &doc, bool posted, bool received)
    {
        exec(QStringLiteral("INSERT INTO IP (NUMBER, TYPE, PONUMBER, POTYPE, \"DATE\", POSTED, PORECEIPT) "
                            "VALUES (:N, :K, :D, :T, :DT, :P, :R)"),
             {{"N", number.rightJustified(10)}, {"K", kind}, {"D", doc.isEmpty() ? QVariant() : QVariant(doc.rightJustified(8))},
              {"T", doc.isEmpty() ? QVariant() : QVariant(QStringLiteral("O"))}, {"DT", today}, {"P", posted}, {"R", received}});
    }
    // Every line starts undispatched. With an empty doc the line names no order, as on P1, where
    // the header does.
    void line(const QString &number, const QString &item, const QString &doc)
    {
        exec(QStringLiteral("INSERT INTO IPDet (NUMBER, ITEM, PONUMBER, POTYPE, DISPATCHED) VALUES (:N, :I, :D, :T, FALSE)"),
             {{"N", number.rightJustified(10)}, {"I", item}, {"D", doc.isEmpty() ? QVariant() : QVariant(doc.rightJustified(8))},
              {"T", doc.isEmpty() ? QVariant() : QVariant(QStringLiteral("O"))}});
    }
    // Builds "receipt order company" from columns 2, 1 and 4, for example "M1 501 Ash Flooring".
    // Rows stay in the order shown, so a comparison also checks the sorting.
    static QStringList listed(const TfrmDispatch &form)
    {
        QStringList out;
        for (int r = 0; r < form.dbgItems->rowCount(); ++r)
            out << QStringLiteral("%1 %2 %3").arg(form.dbgItems->item(r, 2)->text(), form.dbgItems->item(r, 1)->text(),
                                                  form.dbgItems->item(r, 4)->text());
        return out;
    }
    // Counts database lines, not list rows: P1 gives 2 at the start although it shows as one row.
    int undispatched(const QString &po) const
    {
        return con->scalar(QStringLiteral("SELECT COUNT(*) FROM IPDet WHERE NUMBER = :N AND DISPATCHED = FALSE"),
                           {{"N", po.rightJustified(10)}})
            .toInt();
    }
};

// A screen reader names the ordered items by their box, and every title of
// the grid shows whole, its narrow ticks' too.
TEST_F(DispatchTest, TheOrderedItemsAreNamedAndEveryTitleShowsWhole)
{
    TfrmDispatch form(con);
    form.show();
    EXPECT_EQ(form.dbgItems->accessibleName(), QStringLiteral("Ordered Items"));
    // Just two kinds of fault fail the test: a control without a name and a grid title that
    // doesn't fit. Other faults found in the form are passed over.
    for (const ui::FitFault &f : ui::fitFaults(form))
        EXPECT_TRUE(f.kind != QStringLiteral("unnamed") && !f.object.endsWith(QStringLiteral(" header")))
            << qPrintable(f.line());
}

TEST_F(DispatchTest, OnlyReceivedPostedLinesAreListedOnceAndTickingOneCustomersLineLeavesTheOthers)
{
    TfrmDispatch form(con);
    form.show();
    form.rgOrder->Button(3)->click(); // by company
    // The two Ash Flooring rows come before Birch O'Homes, and P1's two lines appear once.
    EXPECT_EQ(listed(form), (QStringList{"M1 501 Ash Flooring", "P1 501 Ash Flooring", "M1 502 Birch O'Homes"}));
    form.dbgItems->setCurrentCell(0, 0);
    form.ToggleCurrent();
    // Column 5 shows the tick, so any text there means the row is ticked.
    EXPECT_EQ(form.dbgItems->item(0, 5)->text().isEmpty(), false);
    EXPECT_TRUE(form.bbnDis->isEnabled());
    // Changing the order clears the ticks.
    form.rgOrder->Button(1)->click();
    EXPECT_EQ(form.TickCount(), 0);
    EXPECT_FALSE(form.bbnDis->isEnabled());
    // Back to company order, so that row 0 is again M1 for order 501.
    form.rgOrder->Button(3)->click();
    form.dbgItems->setCurrentCell(0, 0);
    form.ToggleCurrent();
    form.bbnDis->click();
    EXPECT_EQ(listed(form), (QStringList{"P1 501 Ash Flooring", "M1 502 Birch O'Homes"}));
    // M1 had two lines; the one for order 502 belongs to another customer and must stay waiting.
    EXPECT_EQ(undispatched(QStringLiteral("M1")), 1);
    form.dbgItems->setCurrentCell(0, 0);
    form.ToggleCurrent();
    form.bbnDis->click();
    // A single tick clears both of P1's lines, taking the count from 2 to 0.
    EXPECT_EQ(undispatched(QStringLiteral("P1")), 0);
    EXPECT_EQ(undispatched(QStringLiteral("P2")), 1);
    EXPECT_EQ(listed(form), QStringList{"M1 502 Birch O'Homes"});
}

TEST_F(DispatchTest, FindsTakeQuotesAndWildcardsAsTypedAndTheReportWithNoAndNoTicksHasHeadingsOnly)
{
    TfrmDispatch form(con);
    form.show();
    struct Case {
        int by;
        const char *text;
        QStringList rows;
    };
    // The first number picks the find button: 3 searches the company, 2 the description and 0 the
    // order number. "o'h" shows that a quote is taken as typed and that case doesn't matter. "%"
    // and "_" must find nothing, because no company or description here contains them; as
    // wildcards they would match every row.
    const Case cases[] = {
        {3, "o'h", {"M1 502 Birch O'Homes"}},
        {3, "%", {}},
        {2, "_", {}},
        {2, "roll", {"M1 501 Ash Flooring", "M1 502 Birch O'Homes", "P1 501 Ash Flooring"}},
        {0, "502", {"M1 502 Birch O'Homes"}},
    };
    for (const Case &c : cases) {
        form.rgFind->Button(c.by)->click();
        form.edFind->setText(QLatin1String(c.text));
        form.bbnFind->click();
        QStringList rows = listed(form);
        // Sorted, so the cases don't depend on the order the list happens to be in.
        rows.sort();
        EXPECT_EQ(rows, c.rows) << c.text;
    }
    form.edFind->clear();
    // Emptying the box brings all three rows back without another click on Find.
    EXPECT_EQ(form.dbgItems->rowCount(), 3);

    // With false the report takes the ticked rows, and none is ticked, so it has headings but no
    // body. With true, below, it takes all three.
    TDispatchRpt report(form, form.ReportRows(false));
    EXPECT_EQ(report.ReportWidth, 102);
    // The dialog steers the list only: no option lines.
    EXPECT_TRUE(form.MakeFooterStr().isEmpty()) << form.MakeFooterStr().toStdString();
    EXPECT_TRUE(bodyLines(report).isEmpty());
    EXPECT_TRUE(allLines(report).contains(QStringLiteral("Date|Inv. #|P.O. #|Description|Company / Name")));
    TDispatchRpt all(form, form.ReportRows(true));
    EXPECT_EQ(bodyLines(all).size(), 3);
}

} // namespace
} // namespace zarn::cm::test

namespace zarn::cm::test {
namespace {

TEST_F(DispatchTest, SpaceOnTheListTicksAndDispatchInTheOpenDialogMarksTheRow)
{
    TfrmDispatch form(con);
    (*prompts)->addAnswers({QStringLiteral("focus dbgItems"), QStringLiteral("key Space"), QStringLiteral("do bbnDis"),
                            QStringLiteral("do bbnOK")});
    // The answers are queued beforehand because runModal doesn't return until the dialog has
    // closed.
    ui::prompter().runModal(form);
    // Four lines were waiting on the two receipts. One less means the ticked row was an M1 row,
    // since P1's row would have marked two lines.
    EXPECT_EQ(undispatched(QStringLiteral("M1")) + undispatched(QStringLiteral("P1")), 3);
}

} // namespace
} // namespace zarn::cm::test

namespace zarn::cm::test {
namespace {

// Two programs dispatching the same row at once: the lines are marked once,
// by one of them; the other finds nothing left to mark, and the other
// customer's line of the shared order stays waiting.
TEST_F(DispatchTest, TwoProgramsDispatchingOneRowMarkItsLinesOnce)
{
    const int rounds = zarn::test::raceRounds(4);
    for (int round = 0; round < rounds; ++round) {
        SCOPED_TRACE(round);
        // Puts every line back to waiting, so that each round starts from the same state.
        exec(QStringLiteral("UPDATE IPDet SET DISPATCHED = FALSE"));
        // The racer copies its arguments into the row unchanged, so they must already have the
        // stored padding: ten characters for the receipt and eight for the order.
        const QStringList args = {ds.path(), QStringLiteral("        M1"), QStringLiteral("UNDERLAY"), QStringLiteral("     501"),
                                  QStringLiteral("O"), QStringLiteral("M")};
        const QStringList said = zarn::test::race({{QStringLiteral("zarn_cmcontactreports_racer"), args},
                                                   {QStringLiteral("zarn_cmcontactreports_racer"), args}});
        QStringList sorted = said;
        // Either process may win, so the answers are sorted before they are compared. One marks
        // the line and the other must report 0; a refusal from either would fail the round.
        sorted.sort();
        EXPECT_EQ(sorted, (QStringList{QStringLiteral("marked 0"), QStringLiteral("marked 1")})) << said.join(QLatin1Char(';')).toStdString();
        EXPECT_EQ(undispatched(QStringLiteral("M1")), 1);
    }
}

} // namespace
} // namespace zarn::cm::test
