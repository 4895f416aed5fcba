// A second user editing a purchase order, raced against the first:
//   zarn_ippo_racer PATH NUMBER
// It opens the order in the editor's rules, says "ready", waits for a line
// on its input, then holds the order for editing, changes its note and
// saves it, ending with "saved", or "refused" and the message number, or
// "failed" and what escaped.
//   zarn_ippo_racer PATH NUMBER hold
// holds the order for editing instead, says "held" and keeps it until the
// next line on its input, then ends with "let go".

#include "zarn/ip/EditPORules.h"
#include "zarn/common/ZarnException.h"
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
    ip::TEditPORules rules(*sys, QStringLiteral("CLERK"), 7);
    if (!rules.OpenOrder(args.value(2))) {
        test::say(QStringLiteral("failed no order"));
        return 1;
    }
    test::readyThenWaitForGo();
    if (args.value(3) == QLatin1String("hold")) {
        rules.HoldHeader();
        test::say(QStringLiteral("held"));
        std::string next;
        std::getline(std::cin, next);
        rules.IP.cancel();
        test::say(QStringLiteral("let go"));
        return 0;
    }
    try {
        rules.HoldHeader();
        rules.IP[QStringLiteral("COMMENTS")].setAsString(QStringLiteral("second user"));
        rules.SaveAll();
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
