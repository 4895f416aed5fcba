// The Scheduler program's commands in their library, loaded on the first
// one run, as kvosd starts it.
#include "zarn/test/ModuleLibraryMenus.h"

#include "zarn/sd/SDMain.h"

using namespace zarn;

TEST(SDLibrary, TheMenusAreAnsweredFromTheListAndTheFirstCommandLoadsTheLibrary)
{
    test::ExpectCommandsAsTheRoutineListSays(
        "ZarnSD", [] { return new sd::TfrmSDMain; }, "mniScheduler", "zarn::scheduling::TfrmEditVendMdi");
}
