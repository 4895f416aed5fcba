// The demo dataset shows the commission preparation and the WIP update at work.

#include "zarn/base/TblSys.h"
#include "zarn/db/Connection.h"
#include "zarn/oe/CommPrep.h"
#include "zarn/oe/UpdateWIP.h"
#include "zarn/test/ShopDataset.h"
#include "zarn/ui/Prompt.h"

#include <gtest/gtest.h>

namespace zarn::oe::test {
namespace {

TEST(OEToolsDemoTest, TheDemoShopHasCommissionToPayAndStaleWIP)
{
    ui::ScopedScriptedPrompter prompts;
    zarn::test::ShopDataset ds;
    auto sys = TdmSys::Create(ds.path());
    const db::ConnectionPtr con = sys->MainCon();

    EXPECT_GT(con->scalar(QStringLiteral("SELECT COUNT(*) FROM CustBal WHERE WIP = 9999.99")).toInt(), 0);
    UpdateCustomerWIP(*con);
    EXPECT_EQ(con->scalar(QStringLiteral("SELECT COUNT(*) FROM CustBal WHERE WIP = 9999.99")).toInt(), 0);

    TfrmCommPrep prep(con, QStringLiteral("Hemi Walker"));
    EXPECT_GE(prep.Rows().size(), 1u);
}

} // namespace
} // namespace zarn::oe::test
