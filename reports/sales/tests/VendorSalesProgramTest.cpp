// The sales reports by vendor and the sales details as a new user meets
// them: Order Entry started on the demo shop, each report opened from its
// menu and printed to the PDF printer the environment declares.
#include "ProgramPrint.h"

#include <gtest/gtest.h>

using namespace zarn;

namespace {

TEST(VendorSalesPrograms, TheVendorReportsAndTheSalesDetailsPrintTheDemosRollSalesFromTheirMenus)
{
    struct Case {
        const char *menu, *title;
        QStringList shown;
    };
    const Case cases[] = {
        // The roll and the short end of invoice 7761 under their vendor's
        // class; the new-home customer's vinyl under the other vendor. A
        // customer's details wrap within their column, and a total's label
        // with a long vendor's name stands whole before its amount.
        {"mniRepSalesByVendorDetail", "Sales by Vendor Detail.",
         {QStringLiteral("Vendor : Tasman Carpet Mills Ltd"), QStringLiteral("Class : Carpet"),
          QStringLiteral("Thornton, 14 Totara Crescent 7761 Roll end clearance 1,710.80 Tarrowdale"),
          QStringLiteral("Harbourside Apartments Body Corp, 7764 Roll end clearance 280.00 14 Totara Crescent Tarrowdale"),
          QStringLiteral("Total for Vendor (8) : Dave Kereama Flooring Installs 1,599.02"),
          QStringLiteral("Vendor : Southern Cross Flooring Ltd"), QStringLiteral("Class : Vinyl"),
          QStringLiteral("Grand Totals (")}},
        {"mniRepSalesByVendorSummary", "Sales by Vendor.",
         {QStringLiteral("Vendor MTD Dollars % of Total YTD Dollars % of Total"), QStringLiteral("Tasman Carpet Mills Ltd"),
          QStringLiteral("Southern Cross Flooring Ltd"), QStringLiteral("Grand Total")}},
        // Rolls and short ends only, by class.
        {"mniRepSalesDetails", "Sales Detail Report",
         {QStringLiteral("Item Class : Carpet"), QStringLiteral("R-ASPEN-01 Aspen Wool Loop 3.66m Oatmeal 10.00 1,490.00"),
          QStringLiteral("S-HARBOUR-01 Harbour Cut Pile Navy 3.2m end 3.20 220.80"), QStringLiteral("Item Class : Vinyl"),
          QStringLiteral("Total for Class : Carpet"), QStringLiteral("Grand Total")}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.menu);
        const test::Printed p =
            test::printFromProgram(QStringLiteral("kvooe"), {QStringLiteral("do ") + QLatin1String(c.menu), QStringLiteral("do bbnOK"),
                                                              QStringLiteral("do bbnPrint"), QStringLiteral("quit")});
        EXPECT_EQ(p.exitCode, 0) << p.log.toStdString();
        EXPECT_TRUE(p.text.contains(QLatin1String(c.title))) << p.text.toStdString() << p.log.toStdString();
        for (const QString &s : c.shown)
            EXPECT_TRUE(p.text.simplified().contains(s)) << s.toStdString() << "\n" << p.text.toStdString();
    }
    const test::Printed open =
        test::printFromProgram(QStringLiteral("kvooe"), {QStringLiteral("do mniRepSalesByVendorDetail"), QStringLiteral("quit")});
    EXPECT_EQ(open.exitCode, 0) << open.log.toStdString();
    EXPECT_TRUE(open.text.isEmpty());
}

} // namespace
