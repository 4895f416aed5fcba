// kvooe as a user runs the tools: System > Update WIP on the demo shop leaves
// every customer's WIP equal to its unposted invoices, credit notes and orders.

#include "zarn/test/ModuleProgramTest.h"

#include "zarn/db/Connection.h"

#include <gtest/gtest.h>

using namespace zarn;

namespace {

class OEToolsProgram : public test::ModuleProgramTest {
protected:
    OEToolsProgram() : ModuleProgramTest(QStringLiteral("kvooe"), test::ShopDataset::Kind::Shop) {}
};

} // namespace

TEST_F(OEToolsProgram, UpdateWIPFromTheSystemMenuPutsEveryBalanceRight)
{
    ASSERT_GT(con->scalar(QStringLiteral("SELECT COUNT(*) FROM CustBal WHERE WIP = 9999.99")).toInt(), 0);
    const QStringList script{
        QStringLiteral("do mniWIP"), QStringLiteral("do bbnUpdate"), QStringLiteral("yes"),
        QStringLiteral("ok"),        QStringLiteral("do bbnOK"),     QStringLiteral("quit"),
    };
    const Run r = run({QStringLiteral("9"), QStringLiteral("ADMIN")}, issueTicket(), script);
    EXPECT_EQ(r.exitCode, 0) << qPrintable(r.log.join(QLatin1Char('\n'))) << qPrintable(r.errors);
    const int wrong = con->scalar(QStringLiteral(
                                      "SELECT COUNT(*) FROM CustBal B WHERE B.WIP <> COALESCE((SELECT SUM(O.SUBTOTAL + O.FEDTAX) "
                                      "FROM OE O WHERE O.ID = B.CUSTID AND O.TYPE IN ('I', 'C', 'O') "
                                      "AND (O.POSTED = FALSE OR O.POSTED IS NULL)), 0)"))
                          .toInt();
    EXPECT_EQ(wrong, 0);
    EXPECT_TRUE(r.log.join(QLatin1Char('\n')).contains(QStringLiteral("5045")));
}

TEST_F(OEToolsProgram, PurgeNormalFromTheMenuFindsNothingBeforeTheYearsStartAndDeletesNothing)
{
    const int before = con->scalar(QStringLiteral("SELECT COUNT(*) FROM OE")).toInt();
    const QStringList script{QStringLiteral("do mniSalePurgeNormal"), QStringLiteral("do bbnOK"), QStringLiteral("ok"),
                             QStringLiteral("quit")};
    const Run r = run({QStringLiteral("9"), QStringLiteral("ADMIN")}, issueTicket(), script);
    EXPECT_EQ(r.exitCode, 0) << qPrintable(r.log.join(QLatin1Char('\n'))) << qPrintable(r.errors);
    EXPECT_TRUE(r.log.join(QLatin1Char('\n')).contains(QStringLiteral("5175")));
    EXPECT_EQ(con->scalar(QStringLiteral("SELECT COUNT(*) FROM OE")).toInt(), before);
}
