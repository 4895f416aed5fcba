// Creating the year's closing batch in a program of its own, for races of
// two workstations on one dataset. Argument: PATH. Says "ready", and at the
// word creates the batch. Says "closed BATCH" or "refused NUMBER";
// "waiting" on SQLite once it waits for the other program's write.

#include "zarn/base/TblSys.h"
#include "zarn/common/ZarnException.h"
#include "zarn/gl/YearEnd.h"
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
        gl::TfrmEOYClose form(sys->MainCon(), QStringLiteral("ADMIN"));
        zarn::test::readyThenWaitForGo();
        say(QStringLiteral("closed ") + form.CreateClosingBatchWork());
        return 0;
    } catch (const EZarnException &e) {
        say(QStringLiteral("refused %1").arg(e.number()));
        return 0;
    } catch (const std::exception &e) {
        say(QStringLiteral("failed ") + describe(e));
        return 1;
    }
}
