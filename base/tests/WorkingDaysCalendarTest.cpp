// Working days over the NONWORKING calendar of a dataset made by the
// dataset command.

#include "WorkingDayCases.h"

#include "zarn/test/ShopDataset.h"
#include "zarn/base/KvoUtil.h"
#include "zarn/test/TestDataset.h"

using namespace zarn;

TEST(WorkingDaysCalendar, ListedDatesOfTheDatasetAreNotWorked)
{
    test::ShopDataset made{test::ShopDataset::Kind::FirstStart};
    const db::ConnectionPtr con = db::Connection::open(made.path());
    for (const QDate &d : kListedDays)
        con->execute(QStringLiteral("INSERT INTO NONWORKING (UNUSED) VALUES (:D)"), {{QStringLiteral("D"), d}});
    // Dates far from the span walked are never in the way.
    con->execute(QStringLiteral("INSERT INTO NONWORKING (UNUSED) VALUES (:D)"), {{QStringLiteral("D"), QDate(2023, 1, 2)}});

    checkWorkingDays([&](int days, const QDate &from) { return AddWorkingDays(days, con, from); },
                     [&](const QDate &from, const QDate &to) { return WorkingDaysBetween(con, from, to); });
}
