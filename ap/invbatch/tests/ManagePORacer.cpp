// OK of "Manage P.O.s" in a program of its own, for races of two
// workstations matching one purchase order. Arguments: PATH REFERENCE
// PONUMBER USER. Opens the matching of invoice REFERENCE on the order, ticks
// every line, says "ready", and at the word runs OK. Says "matched", or
// "refused NUMBER" with the message's number; "waiting" on SQLite once it
// waits for the other program's write.

#include "zarn/ap/ManagePO.h"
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
        ap::TManagePORules rules(*sys, args.value(2), args.value(3), false, args.value(4));
        rules.AllLines();
        zarn::test::readyThenWaitForGo();
        try {
            rules.Ok();
        } catch (const EZarnException &e) {
            say(QStringLiteral("refused %1").arg(e.number()));
            return 0;
        }
        say(QStringLiteral("matched"));
        return 0;
    } catch (const std::exception &e) {
        say(QStringLiteral("failed ") + describe(e));
        return 1;
    }
}
