// Moving stock between two locations in a program of its own, for races of
// two workstations on one dataset. Arguments: PATH ITEM FROM TO QTY. Opens
// the location dialog of the item, says "ready", and at the word moves QTY
// from location FROM to TO. Says "moved", or "refused TEXT" with the
// refusal's innermost text; "waiting" on SQLite once it waits for the other
// program's write.

#include "zarn/ad/ItemConversions.h"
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
        sys->Sys().refresh();
        ad::TfrmMutliLocDetails dlg(*sys, args.value(2));
        zarn::test::readyThenWaitForGo();
        try {
            dlg.MoveStock(args.value(3).toInt(), args.value(4).toInt(), args.value(5).toDouble());
        } catch (const EZarnException &e) {
            say(QStringLiteral("refused ") + (e.innerMessage().isEmpty() ? e.message() : e.innerMessage()));
            return 0;
        }
        say(QStringLiteral("moved"));
        return 0;
    } catch (const std::exception &e) {
        say(QStringLiteral("failed ") + describe(e));
        return 1;
    }
}
