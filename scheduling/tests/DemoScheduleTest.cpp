#include "zarn/base/TblSys.h"
#include "zarn/scheduling/SchUtil.h"
#include "zarn/scheduling/VendWorkLoad.h"
#include "zarn/test/ShopDataset.h"

#include <gtest/gtest.h>

namespace zarn::scheduling::test {
namespace {

// The demo shop's carpet layer.
const QString demoLayer = QStringLiteral("  2006");

TEST(DemoSchedule, TheDemoLayersWeekHoldsBookingsAHolidayAndEverySecondFridayAfternoonOff)
{
    zarn::test::ShopDataset shop;
    auto sys = TdmSys::Create(shop.path());
    auto con = shop.connect();
    const QDate today = QDate::currentDate();
    const QDate monday = today.addDays(1 - today.dayOfWeek()), friday = monday.addDays(4);
    const struct {
        const char *what;
        bool downTime;
        QDate day;
        int start, finish;
        bool clash;
    } cases[] = {
        {"Monday morning's booking", false, monday, 600, 660, true},
        {"Monday evening", false, monday, 1020, 1080, false},
        {"this Friday afternoon", true, friday, 900, 960, true},
        {"next Friday afternoon", true, friday.addDays(7), 900, 960, false},
        {"the Friday after", true, friday.addDays(14), 900, 960, true},
        {"this Friday morning", true, friday, 540, 600, false},
        {"the holiday", true, monday.addDays(14), 540, 600, true},
    };
    for (const auto &c : cases) {
        QString message;
        const bool clash = c.downTime ? VendorDownTimeClash(c.start, c.finish, message, c.day, c.day, QString(), demoLayer)
                                      : VendorBookingClash(c.start, c.finish, message, c.day, c.day, QString(), demoLayer);
        EXPECT_EQ(clash, c.clash) << c.what;
    }
    EXPECT_EQ(con->scalar(QStringLiteral("SELECT LINE3 FROM Discpl WHERE DISCIPLINE = 'Carpet Layer'")).toString(),
              QStringLiteral("Lay carpet"));
    EXPECT_EQ(con->scalar(QStringLiteral("SELECT COUNT(*) FROM Vend V WHERE V.CONTRACTOR IS TRUE AND NOT EXISTS "
                                         "(SELECT 1 FROM Discpl D WHERE D.DISCIPLINE = V.DISCIPLINE)"))
                  .toInt(),
              0)
        << "every contractor's discipline is listed";
    EXPECT_EQ(NextBookingID(), QStringLiteral("     6")) << "after the demo's own numbers";
    TVendorWorkLoad load(demoLayer);
    EXPECT_EQ(load.UnitPerDay, 60);
    load.Load(monday);
    EXPECT_EQ(load.LoadTotal, db::Money());
}

} // namespace
} // namespace zarn::scheduling::test
