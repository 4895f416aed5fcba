// Contact Management's delete of one customer in a program of its own, for a
// race with a document saved for the customer by another program. Arguments:
// PATH ID. It says "ready", waits for a line on its input (so that every
// program starts at once), answers Yes to the question and says what became
// of the delete: "deleted", "kept" or "refused NUMBER MESSAGE"; "waiting" on
// SQLite once it waits for another program's write.

#include "zarn/cm/ContEditDM.h"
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
    ui::ScopedScriptedPrompter prompts({QStringLiteral("yes")});
    const std::unique_ptr<TdmSys> sys = zarn::test::openRacerDataset(args.value(1));
    if (!sys)
        return 1;
    cm::TdmContEdit customers(sys->MainCon(), true);
    zarn::test::readyThenWaitForGo();
    try {
        say(customers.DeleteCustomer(args.value(2)) ? QStringLiteral("deleted") : QStringLiteral("kept"));
        return 0;
    } catch (const std::exception &e) {
        say(QStringLiteral("refused ") + describe(e));
        return 1;
    }
}
