/*
 * Runs the place sales report against seeded documents and compares its printed lines, its form
 * and its graph with figures worked out by hand. The fixture seeds the customers, and each test
 * adds its own invoices. A report is built from a kind and the connection, its choices are set
 * through the form's controls, and then bodyLines prints it. Detail cells read name, amount, share
 * of amount, document count and share of count, so one changed seed amount shifts several expected
 * shares at once.
 */
#include "ContactReportFixture.h"

#include "zarn/charts/Chart.h"
#include "zarn/cm/ContactReportKit.h"
#include "zarn/cm/PlaceSales.h"
#include "zarn/reportcontrols/KvoRptAllPickADS.h"
#include "zarn/reportcontrols/KvoRptChoice.h"

#include <QPushButton>
#include <QRadioButton>

namespace zarn::cm::test {
namespace {

// Customers 1 and 2 share a suburb, so one group can hold documents of several customers. Customer
// 4 has neither suburb nor area and feeds the "(Unknown)" group.
class PlaceSalesTest : public ContactReportTest {
protected:
    void SetUp() override
    {
        ContactReportTest::SetUp();
        customer(QStringLiteral("1"), QStringLiteral("Ash Flooring"), QStringLiteral("Avondale"), QStringLiteral("WEST"));
        customer(QStringLiteral("2"), QStringLiteral("Birch Homes"), QStringLiteral("Avondale"), QStringLiteral("WEST"));
        customer(QStringLiteral("3"), QStringLiteral("Cedar Rentals"), QStringLiteral("Brooklyn"), QStringLiteral("EAST"));
        customer(QStringLiteral("4"), QStringLiteral("Dune Motel"));
    }
    void invoice(const QString &number, const QString &id, const QString &salesman, double amount,
                 const QString &entity = QStringLiteral("1"))
    {
        document(QStringLiteral("I"), number, id, salesman, amount, today, {{"ENTITY", entity}});
    }
};

// Avondale takes invoices 1, 2 and 3. SAM has 100 + 100 = 200 of the suburb's 400, so 50.00, and
// two of its three documents, so 66.67. The suburb's total line is measured against the whole
// report instead: 400 of 1,000 is 40.00, and three of five documents is 60.00.
TEST_F(PlaceSalesTest, LinesShareTheirGroupGroupsTheWholeAndBlankPlacesAndSalespeopleReadUnknown)
{
    invoice(QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("SAM"), 100);
    invoice(QStringLiteral("2"), QStringLiteral("2"), QStringLiteral("SAM"), 100);
    invoice(QStringLiteral("3"), QStringLiteral("1"), QStringLiteral("ANN"), 200);
    invoice(QStringLiteral("4"), QStringLiteral("3"), QStringLiteral("SAM"), 400);
    invoice(QStringLiteral("5"), QStringLiteral("4"), QString(), 200);
    // Taking in this quote would lift the overall total to 1,999 and the count to 6; the expected
    // lines stay at 1,000.00 and 5.
    document(QStringLiteral("Q"), QStringLiteral("6"), QStringLiteral("1"), QStringLiteral("SAM"), 999, today);
    struct Case {
        const TPlaceReportKind *kind;
        int order;
        QStringList lines;
    };
    // Order 0 groups by place with salespeople inside, order 1 turns that round. The number in
    // brackets counts the detail lines of the group, not its documents: SAM has three invoices in
    // two areas and reads (2).
    const Case cases[] = {
        {&kSalesBySuburb, 0,
         {"Suburb : (Unknown)", "(Unknown)|200.00|100.00|1|100.00", "Total for : (Unknown) (1)|200.00|20.00|1|20.00",
          "Suburb : Avondale", "ANN|200.00|50.00|1|33.33", "SAM|200.00|50.00|2|66.67", "Total for : Avondale (2)|400.00|40.00|3|60.00",
          "Suburb : Brooklyn", "SAM|400.00|100.00|1|100.00", "Total for : Brooklyn (1)|400.00|40.00|1|20.00",
          "Over All Total : (4)|1,000.00|100.00|5|100.00"}},
        {&kSalesByArea, 1,
         {"Sales Person : (Unknown)", "(Unknown)|200.00|100.00|1|100.00", "Total for : (Unknown) (1)|200.00|20.00|1|20.00",
          "Sales Person : ANN", "WEST|200.00|100.00|1|100.00", "Total for : ANN (1)|200.00|20.00|1|20.00",
          "Sales Person : SAM", "EAST|400.00|66.67|1|33.33", "WEST|200.00|33.33|2|66.67", "Total for : SAM (2)|600.00|60.00|3|60.00",
          "Over All Total : (4)|1,000.00|100.00|5|100.00"}},
    };
    for (const Case &c : cases) {
        TPlaceSalesRpt report(*c.kind, con);
        EXPECT_EQ(report.ReportWidth, 87);
        report.Dialog().rptOrder->Button(c.order)->click();
        EXPECT_EQ(bodyLines(report), c.lines) << c.kind->title;
    }
}

// The posted status and date type are moved off their first entries before the document type
// changes, so that the switch to quotes has something to reset.
TEST_F(PlaceSalesTest, QuotesOfferNoPostedDateAndPostedStatusStaysAllAndOff)
{
    TPlaceSalesRpt report(kSalesBySuburb, con);
    TfrmPlaceSales &form = report.Dialog();
    // A control in a window that is not shown reports isVisible as false, so the checks on rptOps
    // need the form on screen first.
    form.show();
    EXPECT_EQ(form.rptDateType->Items(), (QStringList{"Creation", "Lay", "Posted"}));
    form.rptPosted->Button(2)->click();
    EXPECT_TRUE(form.rptOps->isVisible());
    form.rptDateType->Button(2)->click();
    form.rptDocType->Button(1)->click();
    EXPECT_EQ(form.rptDateType->Items(), (QStringList{"Creation", "Lay"}));
    // The chosen entry had index 2, which the shorter list no longer has, so the choice falls back
    // to the first one.
    EXPECT_EQ(form.rptDateType->ItemIndex(), 0);
    EXPECT_EQ(form.rptPosted->ItemIndex(), 0);
    EXPECT_FALSE(form.rptPosted->isEnabled());
    EXPECT_FALSE(form.rptOps->isVisible());
    // A list with "All" unticked and nothing picked keeps OK and Graph off.
    (*prompts)->addAnswers({QStringLiteral("cancel")});
    form.rptSalesPerson->SetAllChecked(false);
    EXPECT_FALSE(form.bbnOK->isEnabled());
    EXPECT_FALSE(form.bbnGraph->isEnabled());
    form.rptSalesPerson->AddItem(QStringLiteral("O'Brien"), QStringLiteral("O'Brien"));
    EXPECT_TRUE(form.bbnOK->isEnabled());
    EXPECT_TRUE(form.bbnGraph->isEnabled());
}

// The apostrophe in O'Brien would end a quoted SQL literal early, so this name finds its rows only
// if the picked values reach the query as parameters.
TEST_F(PlaceSalesTest, PickedSalespeopleAndPlacesAreBoundAndAnEmptyGraphSays6002)
{
    // Each filter has one invoice to drop: the second has the right salesperson in the wrong
    // suburb, the third the right suburb under SAM. Only the first passes both, hence the 100.00
    // in every share.
    invoice(QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("O'Brien"), 100);
    invoice(QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("O'Brien"), 50);
    invoice(QStringLiteral("3"), QStringLiteral("1"), QStringLiteral("SAM"), 70);
    TPlaceSalesRpt report(kSalesBySuburb, con);
    TfrmPlaceSales &form = report.Dialog();
    form.rptSalesPerson->SetAllChecked(false);
    form.rptSalesPerson->AddItem(QStringLiteral("O'Brien"), QStringLiteral("O'Brien"));
    form.rptPlace->SetAllChecked(false);
    form.rptPlace->AddItem(QStringLiteral("Avondale"), QStringLiteral("Avondale"));
    EXPECT_EQ(bodyLines(report), (QStringList{"Suburb : Avondale", "O'Brien|100.00|100.00|1|100.00",
                                              "Total for : Avondale (1)|100.00|100.00|1|100.00",
                                              "Over All Total : (1)|100.00|100.00|1|100.00"}));
    form.show();
    form.bbnGraph->click();
    ASSERT_TRUE(form.GraphShown());
    const charts::TChartSeries &sales = form.dbcSalesGraph->series(0);
    // Asserted rather than expected, because point(0) below must not be read from an empty series.
    ASSERT_EQ(sales.count(), 1);
    EXPECT_EQ(sales.point(0).label, QStringLiteral("Avondale"));
    EXPECT_EQ(form.dbcSalesGraph->shownSeries(), &sales);

    TPlaceSalesRpt empty(kSalesByArea, con);
    empty.Dialog().show();
    // All three invoices fall outside this document type, so there is nothing to draw: the prompt
    // appears and the form stays open for another choice.
    empty.Dialog().rptDocType->Button(2)->click();
    (*prompts)->addAnswers({QStringLiteral("ok")});
    empty.Dialog().bbnGraph->click();
    EXPECT_EQ((*prompts)->records().last().number, 6002);
    EXPECT_TRUE(empty.Dialog().isVisible());
    EXPECT_TRUE(bodyLines(empty).isEmpty());
}

// With entities, a suburb is measured against its entity: Avondale's 100 of North Shop's 400 is
// 25.00. The entity line is measured against the whole report: 400 of 1,000 is 40.00, and two of
// three documents is 66.67.
TEST_F(PlaceSalesTest, EveryEntityStartsAPageWithSharesOfItsEntityAndOneChosenEntityPrintsNoEntityLines)
{
    // Emptied first so that the two shops are the only entities, which the index used further down
    // depends on.
    exec(QStringLiteral("DELETE FROM ENTITY"));
    exec(QStringLiteral("INSERT INTO ENTITY (ENTITY, \"DESC\") VALUES ('1', 'North Shop')"));
    exec(QStringLiteral("INSERT INTO ENTITY (ENTITY, \"DESC\") VALUES ('2', 'South Shop')"));
    multiAcct(true);
    invoice(QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("SAM"), 100, QStringLiteral("1"));
    invoice(QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("SAM"), 300, QStringLiteral("1"));
    invoice(QStringLiteral("3"), QStringLiteral("1"), QStringLiteral("SAM"), 600, QStringLiteral("2"));
    {
        TPlaceSalesRpt report(kSalesBySuburb, con);
        EXPECT_FALSE(report.Dialog().rptEntity->isHidden());
        EXPECT_EQ(bodyLines(report),
                  (QStringList{"Entity : North Shop", "Suburb : Avondale", "SAM|100.00|100.00|1|100.00",
                               "Total for : Avondale (1)|100.00|25.00|1|50.00", "Suburb : Brooklyn",
                               "SAM|300.00|100.00|1|100.00", "Total for : Brooklyn (1)|300.00|75.00|1|50.00",
                               "Entity Total : North Shop (2)|400.00|40.00|2|66.67", "Entity : South Shop",
                               "Suburb : Avondale", "SAM|600.00|100.00|1|100.00",
                               "Total for : Avondale (1)|600.00|100.00|1|100.00",
                               "Entity Total : South Shop (1)|600.00|60.00|1|33.33",
                               "Over All Total : (3)|1,000.00|100.00|3|100.00"}));
        EXPECT_EQ(report.PageCount(), 2);
    }
    TPlaceSalesRpt report(kSalesBySuburb, con);
    report.Dialog().rptEntity->SetAllChecked(false);
    // Index 1 is South Shop, so only invoice 3 remains and the overall total becomes 600.00.
    report.Dialog().rptEntity->SetItemIndex(1);
    EXPECT_EQ(bodyLines(report), (QStringList{"Suburb : Avondale", "SAM|600.00|100.00|1|100.00",
                                              "Total for : Avondale (1)|600.00|100.00|1|100.00",
                                              "Over All Total : (1)|600.00|100.00|1|100.00"}));
}

} // namespace
} // namespace zarn::cm::test

namespace zarn::cm::test {
namespace {

// A share of a zero sum would divide by zero, so the amount share stays blank. The count share is
// still worked out, since one document of one is 100.00.
TEST_F(PlaceSalesTest, AZeroSumLeavesItsShareCellsEmpty)
{
    invoice(QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("SAM"), 0);
    TPlaceSalesRpt report(kSalesBySuburb, con);
    EXPECT_EQ(bodyLines(report), (QStringList{"Suburb : Avondale", "SAM|0.00||1|100.00", "Total for : Avondale (1)|0.00||1|100.00",
                                              "Over All Total : (1)|0.00||1|100.00"}));
}

} // namespace
} // namespace zarn::cm::test
