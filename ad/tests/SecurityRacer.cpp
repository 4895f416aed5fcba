// The Administration program's security changes in a program of their own,
// for races of two administrators on one dataset. Arguments:
//   apply PATH GROUP   loads the group's rights, then at the word grants the
//                      pickers' find field 20 (QX) and items 1 and 2 of
//                      Order Entry, and applies; says "applied"
//   remove PATH USER GROUP ACTOR  takes the user out of the group for the
//                      session of ACTOR; says "removed"
// A refusal says "refused NUMBER MESSAGE"; "waiting" on SQLite once it waits
// for the other program's write.

#include "zarn/ad/SecurityData.h"
#include "zarn/base/ModuleStart.h"
#include "zarn/test/RacerProgram.h"

#include <QCoreApplication>

using namespace zarn;
using zarn::test::describe;
using zarn::test::say;

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    const std::unique_ptr<TdmSys> sys = zarn::test::openRacerDataset(args.value(2));
    if (!sys)
        return 1;
    try {
        if (args.value(1) == QLatin1String("apply")) {
            ad::TGroupRights rights(sys->MainCon());
            rights.Load(args.value(3).toLongLong());
            rights.Change(QStringLiteral("QX"), 17, 20, true);
            rights.Change(QStringLiteral("OE"), 1, 1, true);
            rights.Change(QStringLiteral("OE"), 1, 2, true);
            zarn::test::readyThenWaitForGo();
            rights.Apply();
            say(QStringLiteral("applied"));
            return 0;
        }
        if (args.value(1) == QLatin1String("remove")) {
            SetCurrentModuleUser({args.value(5), args.value(5), QString(), QLatin1Char('9')});
            ad::TGroupMembers members(sys->MainCon());
            zarn::test::readyThenWaitForGo();
            members.Remove(args.value(3), args.value(4).toLongLong());
            say(QStringLiteral("removed"));
            return 0;
        }
        say(QStringLiteral("failed unknown words"));
        return 1;
    } catch (const std::exception &e) {
        say(QStringLiteral("refused ") + describe(e));
        return 1;
    }
}
