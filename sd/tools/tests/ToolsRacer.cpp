// One program of a race between the Scheduler's tools on one dataset, in a
// process of its own: it says "ready", waits for a line on its input (so
// that every program starts at once), does its one thing on its own
// connection and says "moved N", "conflicts LIST" or "failed MESSAGE".
//   zarn_sdtools_racer purge PATH UPTO
//   zarn_sdtools_racer downtime PATH BEGIN CONTRACTOR...

#include "zarn/sd/AddMultiRecurringDownTime.h"
#include "zarn/sd/PurgeToHistory.h"
#include "zarn/test/RacerProgram.h"

#include <QCoreApplication>
#include <QDate>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 4) {
        zarn::test::say(QStringLiteral("failed usage: purge PATH UPTO | downtime PATH BEGIN CONTRACTOR..."));
        return 2;
    }
    const auto sys = zarn::test::openRacerDataset(args[2]);
    if (!sys)
        return 1;
    try {
        const auto con = sys->MainCon();
        const QDate date = QDate::fromString(args[3], Qt::ISODate);
        if (args[1] == QLatin1String("purge")) {
            zarn::test::readyThenWaitForGo();
            zarn::test::say(QStringLiteral("moved %1").arg(zarn::sd::PurgeBookingsUpTo(con, date)));
        } else {
            zarn::sd::TMultiDownTime r;
            r.BegDate = date;
            r.EndDate = date.addDays(13);
            r.StartTime = 600;
            r.FinishTime = 720;
            r.Recurring = (3u << 22) | (1u << 4) | (1u << 11); // Mondays, every week
            r.Descript = QStringLiteral("Raced");
            r.Contractors = args.mid(4);
            zarn::test::readyThenWaitForGo();
            zarn::test::say(QStringLiteral("conflicts ") + zarn::sd::AddMultiDownTime(con, r).join(QLatin1Char(',')));
        }
    } catch (const std::exception &e) {
        zarn::test::say(QStringLiteral("failed ") + zarn::test::describe(e));
    }
    return 0;
}
