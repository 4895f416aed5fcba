// One workstation reserving stock, raced against another:
//   zarn_ipreserve_racer PATH ITEM QTY
// It says "ready", waits for a line on its input, saves a new reservation
// of QTY for ITEM and ends with "saved", or "refused" and the message
// number, or "failed" and what escaped.

#include "zarn/ip/Reserve.h"
#include "zarn/test/RacerProgram.h"
#include "zarn/ui/Prompt.h"

#include <QApplication>

using namespace zarn;

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    const std::unique_ptr<TdmSys> sys = test::openRacerDataset(args.value(1));
    if (!sys)
        return 1;
    ui::ScopedScriptedPrompter prompts;
    ip::TReserveRules rules(*sys);
    test::readyThenWaitForGo();
    try {
        ip::TReservation r = rules.NewReservation();
        r.Item = args.value(2);
        r.Quantity = db::Money::parse(args.value(3)).value_or(db::Money());
        r.UserName = QStringLiteral("ADMIN");
        rules.Save(r, true);
    } catch (const EZarnException &e) {
        test::say(QStringLiteral("refused %1").arg(e.number()));
        return 0;
    } catch (const std::exception &e) {
        test::say(QStringLiteral("failed ") + test::describe(e));
        return 1;
    }
    test::say(QStringLiteral("saved"));
    return 0;
}
