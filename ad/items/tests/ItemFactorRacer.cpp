// Storing one order factor in a program of its own, for races of two
// workstations on one dataset. Arguments: PATH ITEM FACTOR MIN MAX. Says
// "ready", and at the word stores a Range factor with those bounds through
// the factor rules. Says "stored", or "refused TEXT" with the refusal;
// "waiting" on SQLite once it waits for the other program's write.

#include "zarn/ad/ItemFactorRules.h"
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
        ad::TFactorLine line;
        line.item = args.value(2);
        line.uofm = QStringLiteral("ROLL");
        line.descript = QStringLiteral("Raced");
        line.factor = args.value(3).toDouble();
        line.cost = 40.0;
        line.buffCost = 42.0;
        line.qtyType = ad::fqRange;
        line.minQty = args.value(4).toDouble();
        line.maxQty = args.value(5).toDouble();
        zarn::test::readyThenWaitForGo();
        try {
            ad::StoreItemFactor(*sys, line);
        } catch (const EZarnException &e) {
            say(QStringLiteral("refused ") + e.message());
            return 0;
        }
        say(QStringLiteral("stored"));
        return 0;
    } catch (const std::exception &e) {
        say(QStringLiteral("failed ") + describe(e));
        return 1;
    }
}
