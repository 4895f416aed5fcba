// Another workstation taking a roll's stock, raced against a request's stock
// assignment:
//   zarn_iproll_racer PATH ITEM QTY
// It says "ready", waits for a line on its input, then takes QTY off the
// item's ONHAND in a unit of its own and ends with "taken", or "failed" and
// what escaped.

#include "zarn/base/TblSys.h"
#include "zarn/db/Transaction.h"
#include "zarn/test/RacerProgram.h"

#include <QApplication>

using namespace zarn;

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    const std::unique_ptr<TdmSys> sys = test::openRacerDataset(args.value(1));
    if (!sys)
        return 1;
    test::readyThenWaitForGo();
    try {
        db::Connection &con = *sys->MainCon();
        db::Transaction tx(con);
        con.execute(QStringLiteral("UPDATE ITEM SET ONHAND = ONHAND - :Q WHERE ITEM = :I"),
                    {{QStringLiteral("Q"), args.value(3).toDouble()}, {QStringLiteral("I"), args.value(2)}});
        tx.commit();
    } catch (const std::exception &e) {
        test::say(QStringLiteral("failed ") + test::describe(e));
        return 1;
    }
    test::say(QStringLiteral("taken"));
    return 0;
}
