// A customer added with a blank number in a program of its own, for a race
// with another program doing the same. Arguments: PATH. It says "ready",
// waits for a line on its input, saves the customer and says "saved ID" or
// "refused NUMBER MESSAGE".

#include "zarn/ad/MasterRules.h"
#include "zarn/test/RacerProgram.h"
#include "zarn/ui/Prompt.h"

#include <QApplication>

using namespace zarn;
using zarn::test::describe;
using zarn::test::say;

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    ui::ScopedScriptedPrompter prompts;
    const std::unique_ptr<TdmSys> sys = zarn::test::openRacerDataset(args.value(1));
    if (!sys)
        return 1;
    zarn::test::readyThenWaitForGo();
    try {
        const QString id = ad::SaveCustomer(sys->MainCon(),
                                            {{QStringLiteral("COMPANY"), QStringLiteral("Racing Rugs")},
                                             {QStringLiteral("TERMS"), QStringLiteral("Cash on Completion")}},
                                            true, false);
        say(QStringLiteral("saved ") + id);
        return 0;
    } catch (const std::exception &e) {
        say(QStringLiteral("refused ") + describe(e));
        return 1;
    }
}
