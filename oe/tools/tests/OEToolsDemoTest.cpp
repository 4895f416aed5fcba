// The demo dataset shows the commission preparation and the WIP update at work.

#include "zarn/base/TblSys.h"
#include "zarn/db/Connection.h"
#include "zarn/oe/CommPrep.h"
#include "zarn/oe/OEPurge.h"
#include "zarn/oe/UpdateWIP.h"
#include "zarn/test/ShopDataset.h"
#include "zarn/ui/Prompt.h"

#include <QDir>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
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

namespace zarn::oe::test {
namespace {

// The three dialogs drawn offscreen into the temporary folder, to be looked at.
TEST(OEToolsDemoTest, TheDialogsDrawWithTheirControls)
{
    ui::ScopedScriptedPrompter prompts;
    zarn::test::ShopDataset ds;
    auto sys = TdmSys::Create(ds.path());
    const db::ConnectionPtr con = sys->MainCon();
    TfrmOEPurge purge(con, true);
    TfrmUpdateWIP wip(con);
    TfrmCommPrep prep(con, QStringLiteral("Hemi Walker"));
    const std::pair<QWidget *, const char *> shots[] = {{&purge, "purge"}, {&wip, "wip"}, {&prep, "commprep"}};
    for (const auto &[w, name] : shots) {
        w->show();
        const QImage image = w->grab().toImage();
        EXPECT_FALSE(image.isNull()) << name;
        image.save(QDir::temp().filePath(QStringLiteral("oetools-%1.png").arg(QLatin1String(name))));
    }
    EXPECT_TRUE(purge.bbnOK->isVisible());
    EXPECT_EQ(purge.edDate->text(), QDate(QDate::currentDate().year(), 1, 1).toString(db::shortDateFormat()));
    EXPECT_FALSE(wip.gbProgress->isVisible());
    EXPECT_EQ(prep.lblToPay->text(), QString::number(prep.Rows().size()));
}

} // namespace
} // namespace zarn::oe::test
