// One rebuild of the manual cheque rows in a race between programs on one
// dataset. Arguments: PATH. It says "ready", waits for a line on its input
// (so that every rebuild starts at once), rebuilds, then says what became
// of it:
//   built                   the rows are written
//   refused TEXT            what it was told
// It says "waiting" on SQLite once it waits for another program's write.

#include "zarn/ap/ManChk.h"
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
    ui::setPrompter(std::make_unique<ui::ScriptedPrompter>(QStringList(4, QStringLiteral("ok"))));
    const std::unique_ptr<TdmSys> sys = zarn::test::openRacerDataset(args.value(1));
    if (!sys)
        return 1;
    zarn::test::readyThenWaitForGo();
    try {
        ap::TManChkRules rules(*sys);
        rules.BuildManualCheques();
    } catch (const std::exception &e) {
        say(QStringLiteral("refused ") + describe(e));
        return 1;
    }
    say(QStringLiteral("built"));
    return 0;
}
