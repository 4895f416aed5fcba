// The demo dataset shows every tool at work.

#include "zarn/base/TblSys.h"
#include "zarn/db/Connection.h"
#include "zarn/oe/CommPrep.h"
#include "zarn/oe/OEIntegrityRpt.h"
#include "zarn/oe/OEPurge.h"
#include "zarn/oe/UpdateWIP.h"
#include "zarn/test/ShopDataset.h"
#include "zarn/ui/Prompt.h"

#include <gtest/gtest.h>

namespace zarn::oe::test {
namespace {

TEST(OEToolsDemoTest, TheDemoShopShowsEachTool)
{
    ui::ScopedScriptedPrompter prompts;
    zarn::test::ShopDataset ds;
    auto sys = TdmSys::Create(ds.path());
    const db::ConnectionPtr con = sys->MainCon();

    TOEIntegrityRpt report(con);
    ASSERT_TRUE(report.DoReport(60, 200));
    int fixed = 0;
    for (const auto &p : report.Problems())
        fixed += p.fixed && p.text.startsWith(QStringLiteral("The extension")) ? 1 : 0;
    EXPECT_EQ(fixed, 1);

    TOEPurge normal(con, false);
    normal.CollectDocuments(QDate(QDate::currentDate().year(), 1, 1));
    QStringList kinds;
    for (const TPurgeDocKey &d : normal.Documents())
        kinds << d.type;
    EXPECT_EQ(kinds, (QStringList{"G", "M", "M", "Q", "Q"}));
    TOEPurge stock(con, true);
    stock.CollectDocuments(QDate(QDate::currentDate().year(), 1, 1));
    EXPECT_EQ(stock.PurchaseOrders().size(), 1);

    EXPECT_GT(con->scalar(QStringLiteral("SELECT COUNT(*) FROM CustBal WHERE WIP = 9999.99")).toInt(), 0);
    UpdateCustomerWIP(*con);
    EXPECT_EQ(con->scalar(QStringLiteral("SELECT COUNT(*) FROM CustBal WHERE WIP = 9999.99")).toInt(), 0);

    TfrmCommPrep prep(con, QStringLiteral("Hemi Walker"));
    EXPECT_GE(prep.Rows().size(), 1u);
}

} // namespace
} // namespace zarn::oe::test
