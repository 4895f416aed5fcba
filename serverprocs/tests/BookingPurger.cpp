// One program of a race between booking purges on one dataset: it says
// "ready", waits for a line on its input (so that every program starts at
// once), runs "EXECUTE PROCEDURE BookingPurge(CUTOFF)" on its own connection
// and says "moved N" or "failed MESSAGE".
//   zarn_serverprocs_booking_purger PATH CUTOFF

#include "zarn/test/RacerProgram.h"

#include <QCoreApplication>
#include <QDate>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 3) {
        zarn::test::say(QStringLiteral("failed usage: PATH CUTOFF"));
        return 2;
    }
    try {
        auto con = zarn::db::Connection::open(args[1]);
        zarn::test::readyThenWaitForGo();
        const int moved = con->execute(QStringLiteral("EXECUTE PROCEDURE BookingPurge(:C)"),
                                       {{QStringLiteral("C"), QDate::fromString(args[2], Qt::ISODate)}});
        zarn::test::say(QStringLiteral("moved %1").arg(moved));
    } catch (const std::exception &e) {
        zarn::test::say(QStringLiteral("failed ") + zarn::test::describe(e));
    }
    return 0;
}
