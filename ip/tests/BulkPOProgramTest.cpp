// kvoip as a process on the demo shop, as a new user meets the bulk
// purchase-order commands: "Auto-&Generate Purchase Orders" with every item
// ticked, and the program's Exit with "Generate Multiple Stock POs" open and
// a line typed.

#include "zarn/test/ModuleProgramTest.h"

#include <gtest/gtest.h>

using namespace zarn;

namespace {

class BulkPOProgram : public test::ModuleProgramTest {
protected:
    BulkPOProgram() : ModuleProgramTest(QStringLiteral("kvoip"), test::ShopDataset::Kind::Shop) {}
    QString log(const Run &r) const { return r.log.join(QLatin1Char('\n')) + r.errors; }
};

TEST_F(BulkPOProgram, AutoGenerateWithEveryItemTickedRaisesOneUnpostedOrderPerVendor)
{
    const int before = con->scalar(QStringLiteral("SELECT COUNT(*) FROM IP")).toInt();
    QStringList old;
    {
        db::Query q(con);
        q.setSql(QStringLiteral("SELECT NUMBER FROM IP"));
        q.open();
        for (q.first(); !q.eof(); q.next())
            old << q.fields().at(0)->asString();
    }
    const Run r = run({QStringLiteral("9"), QStringLiteral("ADMIN")}, issueTicket(),
                      {QStringLiteral("do mnuInvAutoGeneratePurchaseOrder"), QStringLiteral("yes"),
                       QStringLiteral("do bbnOK"), // the classes: all
                       QStringLiteral("do bbnOK"), // the list: every item ticked
                       QStringLiteral("ok"),            // the dispatch settings proposed
                       QStringLiteral("do bbnAutogen"), // the first vendor's number, automatic
                       QStringLiteral("cancel"),        // no extras for it
                       QStringLiteral("do bbnAutogen"), QStringLiteral("cancel"), QStringLiteral("quit")});
    EXPECT_EQ(r.exitCode, 0) << qPrintable(log(r));
    EXPECT_EQ(con->scalar(QStringLiteral("SELECT COUNT(*) FROM IP")).toInt(), before + 2) << qPrintable(log(r));
    db::Query q(con);
    q.setSql(QStringLiteral("SELECT P.ID, P.POSTED, COUNT(D.ITEM) LINES, P.NUMBER FROM IP P INNER JOIN IPDET D ON D.NUMBER = P.NUMBER "
                            "GROUP BY P.NUMBER, P.ID, P.POSTED ORDER BY P.ID"));
    q.open();
    QStringList vendors;
    for (q.first(); !q.eof(); q.next()) {
        if (old.contains(q.fields().at(3)->asString()))
            continue;
        vendors << q.fields().at(0)->asString().trimmed();
        EXPECT_FALSE(q.fields().at(1)->asBoolean());
        EXPECT_EQ(q.fields().at(2)->asInteger(), 1);
    }
    EXPECT_EQ(vendors, (QStringList{QStringLiteral("2001"), QStringLiteral("2003")})) << qPrintable(log(r));
}

TEST_F(BulkPOProgram, ExitWithAMultipleStockOrderLineTypedAsksFirst)
{
    const Run r = run({QStringLiteral("9"), QStringLiteral("ADMIN")}, issueTicket(),
                      {QStringLiteral("do mniInvMultiStockPO"), QStringLiteral("do bbnAdd"), QStringLiteral("cancel"),
                       QStringLiteral("type ASPEN-OAT"), QStringLiteral("key Tab"), QStringLiteral("do Exit1"),
                       QStringLiteral("no"), QStringLiteral("do Exit1"), QStringLiteral("yes")});
    EXPECT_EQ(r.exitCode, 0) << qPrintable(log(r));
    const QStringList asked = r.log.filter(QStringLiteral("confirm\t-\tPurchase Orders have not been made yet."));
    EXPECT_EQ(asked.size(), 2) << qPrintable(log(r));
}

// The demo's order 1 has a KAURI-SAND line cut in two: chosen in "Select
// Invoice" as an order, its cut line is marked and raised as a customer
// purchase order, the options answered as the order program's are.
TEST_F(BulkPOProgram, AnOrdersCutLinesAreMarkedAndRaisedAsACustomerPurchaseOrder)
{
    const QString number = QStringLiteral("       1");
    const int before = con->scalar(QStringLiteral("SELECT COUNT(*) FROM IP WHERE PONUMBER = :N AND POTYPE = 'O'"),
                                   {{QStringLiteral("N"), number}})
                           .toInt();
    const Run r = run({QStringLiteral("9"), QStringLiteral("ADMIN")}, issueTicket(),
                      {QStringLiteral("do mnuInvGeneratePOfromCutOrder"), QStringLiteral("do rbOrder"),
                       QStringLiteral("focus edDocument"), QStringLiteral("type 1"), QStringLiteral("key Tab"),
                       QStringLiteral("do bbnOK"),
                       // The carpet mill's options: a dispatch method chosen, then OK.
                       QStringLiteral("focus cmbMethod"), QStringLiteral("key Down"), QStringLiteral("do bbnOK"),
                       QStringLiteral("cancel"),        // no extra charges
                       QStringLiteral("do bbnAutogen"), // the next purchase-order number
                       QStringLiteral("ok"),            // no printer here: told, not printed
                       QStringLiteral("ok"),            // the orders raised
                       QStringLiteral("quit")});
    EXPECT_EQ(r.exitCode, 0) << qPrintable(log(r));
    EXPECT_EQ(con->scalar(QStringLiteral("SELECT COUNT(*) FROM IP WHERE PONUMBER = :N AND POTYPE = 'O'"),
                          {{QStringLiteral("N"), number}})
                  .toInt(),
              before + 1)
        << qPrintable(log(r));
    // Marked "T" for the raise, which took it on to its purchase order.
    const QString status =
        con->scalar(QStringLiteral("SELECT POStatus FROM OEDet WHERE Number = :N AND Type = 'O' AND RecordNo = 1"),
                    {{QStringLiteral("N"), number}})
            .toString();
    EXPECT_FALSE(status.isEmpty() || status == QStringLiteral("T")) << qPrintable(status + log(r));
    EXPECT_TRUE(r.log.last().contains(QStringLiteral("Purchase orders raised:"))) << qPrintable(log(r));
}

// An order whose lines wait as stock requests has no cut line to mark: 6319.
TEST_F(BulkPOProgram, ADocumentWithoutCutLinesToMarkIsTold6319)
{
    const Run r = run({QStringLiteral("9"), QStringLiteral("ADMIN")}, issueTicket(),
                      {QStringLiteral("do mnuInvGeneratePOfromCutOrder"), QStringLiteral("do rbOrder"),
                       QStringLiteral("focus edDocument"), QStringLiteral("type 7301"), QStringLiteral("key Tab"),
                       QStringLiteral("do bbnOK"), QStringLiteral("ok"), QStringLiteral("quit")});
    EXPECT_EQ(r.exitCode, 0) << qPrintable(log(r));
    ASSERT_FALSE(r.log.isEmpty()) << qPrintable(log(r));
    EXPECT_TRUE(r.log.last().startsWith(QStringLiteral("error\t6319\t"))) << qPrintable(log(r));
}

} // namespace
