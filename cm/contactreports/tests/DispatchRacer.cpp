// The dispatch of one list row in a program of its own, for a race with
// another program dispatching the same row. Arguments: PATH PONO ITEM INVNO
// INVTYPE KIND. It says "ready", waits for a line on its input, marks the
// row's lines in one unit of work and says "marked N", or "refused NUMBER
// MESSAGE"; "waiting" on SQLite once it waits for the other's write.

#include "zarn/cm/Dispatch.h"
#include "zarn/db/Transaction.h"
#include "zarn/test/RacerProgram.h"

#include <QCoreApplication>

using namespace zarn;
using zarn::test::describe;
using zarn::test::say;

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    const std::unique_ptr<TdmSys> sys = zarn::test::openRacerDataset(args.value(1));
    if (!sys)
        return 1;
    cm::TDispatchRow row;
    row.poNo = args.value(2);
    row.item = args.value(3);
    row.invNo = args.value(4);
    row.invType = args.value(5);
    row.poKind = args.value(6);
    zarn::test::readyThenWaitForGo();
    try {
        db::Transaction unit(*sys->MainCon());
        const int marked = cm::MarkDispatched(*sys->MainCon(), row);
        unit.commit();
        say(QStringLiteral("marked %1").arg(marked));
        return 0;
    } catch (const std::exception &e) {
        say(QStringLiteral("refused ") + describe(e));
        return 1;
    }
}
