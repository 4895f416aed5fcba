/*
 * Checks the contents of a freshly made demo shop through the calls that read it: the clash
 * checks, booking numbers, a contractor's work load, the contractor list and the posting of a
 * booking. The demo rows lie around the current week, so all dates are worked out from today. Each
 * test makes its own shop, then the system data on its path, then a connection, and these are
 * destroyed in the reverse order. Posting goes through the same clash check, so a visit can only
 * be placed at a free time.
 */
#include "zarn/base/TblSys.h"
#include "zarn/scheduling/EditVendDat.h"
#include "zarn/scheduling/SchUtil.h"
#include "zarn/ui/Prompt.h"
#include "zarn/scheduling/VendWorkLoad.h"
#include "zarn/test/ShopDataset.h"

#include <gtest/gtest.h>

namespace zarn::scheduling::test {
namespace {

// The demo shop's carpet layer, measurer and generic layer.
const QString demoLayer = QStringLiteral("  2006");
const QString demoMeasurer = QStringLiteral("  2007");
const QString demoGenericLayer = QStringLiteral("  2008");

TEST(DemoSchedule, TheDemoLayersWeekHoldsBookingsAHolidayAndEverySecondFridayAfternoonOff)
{
    zarn::test::ShopDataset shop;
    auto sys = TdmSys::Create(shop.path());
    auto con = shop.connect();
    const QDate today = QDate::currentDate();
    // dayOfWeek runs from 1 for Monday to 7 for Sunday, so this goes back to the Monday of the
    // current week. On a Thursday it goes back 1 - 4 = -3 days, and on a Sunday six.
    const QDate monday = today.addDays(1 - today.dayOfWeek()), friday = monday.addDays(4);
    const struct {
        const char *what;
        bool downTime;
        QDate day;
        int start, finish;
        bool clash;
        // Rows that name no vendor check the carpet layer; the last three name their own.
        QString vendor = demoLayer;
    } cases[] = {
        {"Monday morning's booking", false, monday, 600, 660, true},
        {"Monday evening", false, monday, 1020, 1080, false},
        {"this Friday afternoon", true, friday, 900, 960, true},
        {"next Friday afternoon", true, friday.addDays(7), 900, 960, false},
        {"the Friday after", true, friday.addDays(14), 900, 960, true},
        {"this Friday morning", true, friday, 540, 600, false},
        {"the holiday", true, monday.addDays(14), 540, 600, true},
        {"the measurer's Tuesday visit", false, monday.addDays(1), 570, 630, true, demoMeasurer},
        {"the measurer's Tuesday afternoon", false, monday.addDays(1), 780, 840, false, demoMeasurer},
        {"the generic layer's job next Wednesday", false, monday.addDays(9), 600, 660, true, demoGenericLayer},
    };
    // The three Fridays show a rule of every second week: this Friday is off, seven days later is
    // free, and fourteen days later is off again. Morning and evening rows show that only the
    // stored hours are blocked.
    for (const auto &c : cases) {
        QString message;
        // A booking and a down-time row are checked by separate functions, so each case picks the
        // one that reads its table.
        const bool clash = c.downTime ? VendorDownTimeClash(c.start, c.finish, message, c.day, c.day, QString(), c.vendor)
                                      : VendorBookingClash(c.start, c.finish, message, c.day, c.day, QString(), c.vendor);
        EXPECT_EQ(clash, c.clash) << c.what;
    }
    EXPECT_EQ(con->scalar(QStringLiteral("SELECT LINE3 FROM Discpl WHERE DISCIPLINE = 'Carpet Layer'")).toString(),
              QStringLiteral("Lay carpet"));
    // NOT EXISTS also counts a contractor whose discipline is NULL, because NULL equals nothing.
    // Zero therefore means that each contractor has a discipline and that it is listed.
    EXPECT_EQ(con->scalar(QStringLiteral("SELECT COUNT(*) FROM Vend V WHERE V.CONTRACTOR IS TRUE AND NOT EXISTS "
                                         "(SELECT 1 FROM Discpl D WHERE D.DISCIPLINE = V.DISCIPLINE)"))
                  .toInt(),
              0)
        << "every contractor's discipline is listed";
    EXPECT_EQ(NextBookingID(), QStringLiteral("     9")) << "after the demo's own numbers";
    TVendorWorkLoad load(demoLayer);
    EXPECT_EQ(load.UnitPerDay, 60);
    load.Load(monday);
    EXPECT_EQ(load.LoadTotal, db::Money());
}

TEST(DemoSchedule, TheDemosDataFormListsItsContractorsAndPostsAMeasuresVisitOnlyWhereTheMeasurerIsFree)
{
    zarn::test::ShopDataset shop;
    auto sys = TdmSys::Create(shop.path());
    auto con = shop.connect();
    // The one answer is for the refusal of the first post.
    ui::ScopedScriptedPrompter prompts({QStringLiteral("ok")});
    TfrmEditVendDat form;
    // This is set before the list is opened, because the Scheduler lists generic and real
    // contractors together whatever the shop's layer setting is.
    form.SchedulerProgram = true;
    form.OpenContractors();
    QStringList listed;
    // The loop does not call first, so it counts on OpenContractors leaving the query on its first
    // row.
    for (db::Query &q = form.qryVend(); !q.eof(); q.next())
        listed << q[QStringLiteral("Company")].asString() +
                      (q[QStringLiteral("GenericContractor")].asBoolean() ? QStringLiteral(" (generic)") : QString());
    EXPECT_EQ(listed, (QStringList{QStringLiteral("Any Available Layer (generic)"),
                                   QStringLiteral("Coastline Tiling Contractors"),
                                   QStringLiteral("Dave Kereama Flooring Installs"),
                                   QStringLiteral("Mere Tawhiri Measure & Quote"),
                                   QStringLiteral("Rangi Floor Fitting Ltd"),
                                   QStringLiteral("Rangi Tuhoe Floor Laying")}));

    const QDate today = QDate::currentDate();
    const QDate tuesday = today.addDays(2 - today.dayOfWeek());
    // The ID is blank because the post gives the number. The time, 9:30 to 10:30, is that of the
    // measurer's visit already in the demo data, so the first attempt must fail.
    TBooking visit{QString(), demoMeasurer, QString(), QStringLiteral("  1001"), tuesday, tuesday, 570, 630,
                   QStringLiteral("Measure rooms"), QString(), QString(), QString(), false, false};
    EXPECT_FALSE(form.PostBooking(visit));
    ASSERT_EQ(prompts->records().size(), 1);
    EXPECT_EQ(prompts->records().at(0).number, 6373);
    // 11:00 to 12:00 on the same Tuesday is free, so only the times change between the two
    // attempts.
    visit.StartTime = 660;
    visit.FinishTime = 720;
    ASSERT_TRUE(form.PostBooking(visit, nullptr, {QStringLiteral("A"), QStringLiteral("Booking added")}));
    // The number is the first free one of a new demo shop, so the refused attempt did not use one
    // up.
    EXPECT_EQ(visit.ID, QStringLiteral("     9")) << "numbered after the demo's own bookings";
    // PostBooking has written the new ID into visit, so the whole record can be compared with what
    // was stored.
    EXPECT_EQ(form.ReadBooking(visit.ID), std::optional<TBooking>(visit));
}

} // namespace
} // namespace zarn::scheduling::test
