// Opening an item for editing in a program of its own, as a second
// workstation beside an open Detail page. Arguments: PATH ITEM. Loads the
// item, says "ready", and at the word puts it into edit as entering the
// Detail page does. Says "held" when it got the row (and lets it go), or
// "refused " with the first line of the message it was refused with.

#include "zarn/ad/ItemDetDM.h"
#include "zarn/common/ZarnException.h"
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
    const std::unique_ptr<TdmSys> sys = zarn::test::openRacerDataset(args.value(1));
    if (!sys)
        return 1;
    try {
        ui::ScopedScriptedPrompter prompter;
        ad::TDMItemDet dm(*sys);
        if (!dm.FindItem(args.value(2))) {
            say(QStringLiteral("failed no item"));
            return 1;
        }
        zarn::test::readyThenWaitForGo();
        try {
            sys->EditRecord(dm.tblItem_);
        } catch (const EZarnException &e) {
            say(QStringLiteral("refused ") + e.message().split(QLatin1Char('\r')).first());
            return 0;
        }
        dm.tblItem_.cancel();
        say(QStringLiteral("held"));
        return 0;
    } catch (const std::exception &e) {
        say(QStringLiteral("failed ") + describe(e));
        return 1;
    }
}
