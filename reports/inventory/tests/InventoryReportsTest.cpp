// The inventory and purchasing report units on the demonstration shop,
// their reports read back from the PDF they make.
#include "ReportUnitTest.h"

#include "zarn/reports/InventoryReports.h"

using namespace zarn;
using namespace zarn::test;
using namespace zarn::reports;

namespace {

class InventoryReports : public ReportUnitTest {
protected:
    void SetUp() override
    {
        ReportUnitTest::SetUp();
        con->execute(QStringLiteral("DELETE FROM IP"));
        con->execute(QStringLiteral("INSERT INTO Vend (ID, Company) VALUES ('  V901', 'Kiwi Carpets Ltd')"));
        // Menu right 3 of the common rights for one user only.
        con->execute(QStringLiteral("INSERT INTO LEVELS (USERNAME, \"GROUP\") VALUES ('COSTS', 941)"));
        con->execute(QStringLiteral("INSERT INTO LISTS (\"GROUP\", MODULE, MENU) VALUES (941, 'QX', 3)"));
    }
};

TEST_F(InventoryReports, OpenPurchaseOrdersListClosedUndocketedOrdersWithCostsOnlyForTheCostRight)
{
    struct Case {
        const char *number, *vendor;
        QVariant closed, docketed, cancelled;
        double cost;
        int age;
        bool listed;
    };
    const QVariant none;
    const Case cases[] = {
        {"OP00000001", "  V901", true, false, false, 100, 9, true},
        {"OP00000002", "  V901", true, none, none, 250.5, 5, true},
        {"OP00000003", "  V999", true, false, false, 10, 2, true}, // no such vendor
        {"OP00000004", "  V901", true, false, true, 40, 8, false},  // cancelled
        {"OP00000005", "  V901", false, false, false, 50, 7, false}, // still open
        {"OP00000006", "  V901", true, true, false, 60, 6, false},  // docketed in payables
    };
    const QDate today = QDate::currentDate();
    for (const Case &c : cases)
        con->execute(QStringLiteral("INSERT INTO IP (NUMBER, ID, [DATE], COST, CLOSED, APDOCKET, CANCELED) "
                                    "VALUES (:N, :V, :D, :C, :CL, :AP, :CA)"),
                     {{QStringLiteral("N"), QLatin1String(c.number)},
                      {QStringLiteral("V"), QLatin1String(c.vendor)},
                      {QStringLiteral("D"), today.addDays(-c.age)},
                      {QStringLiteral("C"), money(c.cost)},
                      {QStringLiteral("CL"), c.closed},
                      {QStringLiteral("AP"), c.docketed},
                      {QStringLiteral("CA"), c.cancelled}});
    for (bool costs : {true, false}) {
        SCOPED_TRACE(costs ? "with the cost right" : "without it");
        auto form = TZarnReportBase::Create<TfrmOpenPORpt>(con, nullptr, costs ? QStringLiteral("COSTS")
                                                                              : QStringLiteral("NOCOSTS"));
        EXPECT_EQ(form->ShowModal(), QDialog::Accepted) << "no dialog is shown";
        const QString text = reportText(*form);
        EXPECT_EQ(form->Writer().ReportWidth, costs ? 77 : 64);
        EXPECT_TRUE(text.contains(QStringLiteral("Open Purchase Order Report")));
        for (const Case &c : cases) {
            SCOPED_TRACE(c.number);
            EXPECT_EQ(linesWith(text, QLatin1String(c.number)).size(), c.listed ? 1 : 0) << text.toStdString();
        }
        EXPECT_TRUE(linesWith(text, QStringLiteral("OP00000001")).value(0).contains(QStringLiteral("Kiwi Carpets Ltd")));
        EXPECT_EQ(linesWith(text, QStringLiteral("OP00000002")).value(0).contains(QStringLiteral("250.50")), costs);
        EXPECT_EQ(linesWith(text, QStringLiteral("Cost")).size(), costs ? 1 : 0);
        const QStringList total = linesWith(text, QStringLiteral("Total"));
        ASSERT_EQ(total.size(), costs ? 1 : 0);
        if (costs) {
            EXPECT_TRUE(total[0].contains(QStringLiteral("360.50"))) << total[0].toStdString();
        }
        // Oldest first.
        EXPECT_LT(text.indexOf(QStringLiteral("OP00000001")), text.indexOf(QStringLiteral("OP00000002")));
        EXPECT_LT(text.indexOf(QStringLiteral("OP00000002")), text.indexOf(QStringLiteral("OP00000003")));
    }
}

} // namespace
