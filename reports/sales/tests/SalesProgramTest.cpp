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

} // namespace
