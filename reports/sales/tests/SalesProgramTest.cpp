// The sales reports as a new user meets them: Order Entry started on the
// demo shop, the reports opened from its menus and printed to the PDF
// printer the environment declares.
#include "ProgramPrint.h"

#include <gtest/gtest.h>

using namespace zarn;

namespace {

class SalesPrograms : public ::testing::Test {
protected:
    using Printed = test::Printed;
    static Printed print(const QStringList &script) { return test::printFromProgram(QStringLiteral("kvooe"), script); }
};

TEST_F(SalesPrograms, SalesAnalysisAndCommissionDetailPrintTheDemosRowsFromTheirMenus)
{
    struct Case {
        const char *menu, *title;
        QStringList shown;
    };
    const Case cases[] = {
        {"mniRepAnalyseSales", "Sales Analysis.",
         {QStringLiteral("Item Class : Carpet"), QStringLiteral("Item Class : Vinyl"), QStringLiteral("Grand Total")}},
        // The unpaid rows and the one paid three days ago.
        {"CommProcRepDetail", "Commission Detail Report",
         {QStringLiteral("Salesperson : Hemi Walker"), QStringLiteral("52.70"), QStringLiteral("Grand Total")}},
        {"ComProcRepSummary", "Commission Summary Report", {QStringLiteral("Salesperson : ")}},
        {"mniRepAnalyseProducts", "Analyse Products Report.", {QStringLiteral("Vendor : "), QStringLiteral("Family Total")}},
        {"mniRepSalesByItem", "Item Sales Report.", {QStringLiteral("Item : "), QStringLiteral("Grand Total")}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.menu);
        const Printed p = print({QStringLiteral("do ") + QLatin1String(c.menu), QStringLiteral("do bbnOK"),
                                 QStringLiteral("do bbnPrint"), QStringLiteral("quit")});
        EXPECT_EQ(p.exitCode, 0) << p.log.toStdString();
        EXPECT_TRUE(p.text.contains(QLatin1String(c.title))) << p.text.toStdString() << p.log.toStdString();
        for (const QString &s : c.shown)
            EXPECT_TRUE(p.text.contains(s)) << s.toStdString() << "\n" << p.text.toStdString();
    }
}

TEST_F(SalesPrograms, QuittingWithTheItemSalesDialogOpenEndsCleanly)
{
    const Printed p = print({QStringLiteral("do mniRepSalesByItem"), QStringLiteral("quit")});
    EXPECT_EQ(p.exitCode, 0) << p.log.toStdString();
    EXPECT_TRUE(p.text.isEmpty());
}

TEST_F(SalesPrograms, TheTwoLevelAndCustomerReportsPrintTheDemosDocumentsFromTheirMenus)
{
    struct Case {
        const char *menu, *title;
        QStringList shown;
    };
    const Case cases[] = {
        {"mniRepSalesByCatBySpDetail", "Sales By Category By Sales Person (Details)",
         {QStringLiteral("Sales Person : Hemi Walker"), QStringLiteral("Item Category : "), QStringLiteral("Grand Total (")}},
        {"mniRepSalesByClassByDeptSummary", "Sales By Class By Department (Summary)",
         {QStringLiteral("Department : Flooring"), QStringLiteral("Grand Total")}},
        {"mniRepSalesByClassByCostCentreDetail", "Sales By Class By Cost Centre (Details)",
         {QStringLiteral("Cost Centre : "), QStringLiteral("Item Class : ")}},
        {"mniRepSalesByCustomerDetail", "Customer Detail Report",
         {QStringLiteral("Harbour View Motel"), QStringLiteral(" 7731 I "), QStringLiteral("Grand Total (")}},
        {"mniRepSalesByCustomerTypeDetail", "Customer Type Detail Report", {QStringLiteral("Customer Type : ")}},
        {"mniRepSalesByCustomerSummary", "Customer Summary Report", {QStringLiteral("Harbour View Motel")}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.menu);
        const Printed p = print({QStringLiteral("do ") + QLatin1String(c.menu), QStringLiteral("do bbnOK"),
                                 QStringLiteral("do bbnPrint"), QStringLiteral("quit")});
        EXPECT_EQ(p.exitCode, 0) << p.log.toStdString();
        EXPECT_TRUE(p.text.contains(QLatin1String(c.title))) << p.text.toStdString() << p.log.toStdString();
        for (const QString &s : c.shown)
            EXPECT_TRUE(p.text.simplified().contains(s)) << s.toStdString() << "\n" << p.text.toStdString();
    }
    const Printed open = print({QStringLiteral("do mniRepSalesByCustomerDetail"), QStringLiteral("quit")});
    EXPECT_EQ(open.exitCode, 0) << open.log.toStdString();
    EXPECT_TRUE(open.text.isEmpty());
}

} // namespace
