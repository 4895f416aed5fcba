// Renumbering an item in a program of its own, for races of two
// workstations on one dataset. Arguments: PATH ITEM NEWNUMBER. Loads the
// item, says "ready", and at the word renumbers it as the item window's
// Renumber command does, the dialog answering NEWNUMBER. Says "renumbered",
// or "refused NUMBER" with the number of the message it showed; "waiting"
// on SQLite once it waits for the other program's write.

#include "zarn/ad/ItemDetDM.h"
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
        ui::ScopedScriptedPrompter prompter({QStringLiteral("ok"), QStringLiteral("ok"), QStringLiteral("ok")});
        ad::TDMItemDet dm(*sys);
        if (!dm.FindItem(args.value(2))) {
            say(QStringLiteral("failed no item"));
            return 1;
        }
        bool asked = false;
        dm.Ask().newItemNo = [&](int, const QString &, QString &itemNo) {
            if (std::exchange(asked, true))
                return false;
            itemNo = args.value(3);
            return true;
        };
        zarn::test::readyThenWaitForGo();
        if (dm.ChangeItemNumber()) {
            say(QStringLiteral("renumbered"));
            return 0;
        }
        int shown = 0;
        for (const ui::PromptRecord &r : prompter->records())
            if (r.kind == ui::MessageKind::Error)
                shown = r.number;
        say(QStringLiteral("refused %1").arg(shown));
        return 0;
    } catch (const std::exception &e) {
        say(QStringLiteral("failed ") + describe(e));
        return 1;
    }
}
