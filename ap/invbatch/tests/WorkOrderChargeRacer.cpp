// Posting a work-order charge row in a program of its own, for races of two
// workstations on one invoice line. Arguments: PATH REFERENCE DETAILID COST.
// Opens the check of the line, says "ready", and at the word adds a
// LAB-CARPET row of COST and posts it as the window's Enter does. Says
// "posted", or "refused NUMBER" with the message's number; "waiting" on
// SQLite once it waits for the other program's write.

#include "zarn/ap/WorkOrderCheck.h"
#include "zarn/common/ZarnException.h"
#include "zarn/test/RacerProgram.h"

#include <QApplication>

using namespace zarn;
using zarn::test::describe;
using zarn::test::say;

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    const std::unique_ptr<TdmSys> sys = zarn::test::openRacerDataset(args.value(1));
    if (!sys)
        return 1;
    try {
        ap::TWorkOrderRules rules(*sys, args.value(2), args.value(3).toLongLong());
        zarn::test::readyThenWaitForGo();
        try {
            rules.Append();
            rules.SetItem(QStringLiteral("LAB-CARPET"));
            rules.SetCost(args.value(4));
            rules.Post();
        } catch (const EZarnException &e) {
            say(QStringLiteral("refused %1").arg(e.number()));
            return 0;
        }
        say(QStringLiteral("posted"));
        return 0;
    } catch (const std::exception &e) {
        say(QStringLiteral("failed ") + describe(e));
        return 1;
    }
}
