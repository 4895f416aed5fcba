// The Order Entry program's commands in their library, loaded on the first
// one run, as kvooe starts it.
#include "zarn/test/ModuleLibraryMenus.h"

#include "zarn/oe/OEMain.h"

using namespace zarn;

TEST(OELibrary, TheMenusAreAnsweredFromTheListAndTheFirstCommandLoadsTheLibrary)
{
    test::ExpectCommandsAsTheRoutineListSays(
        "ZarnOE", [] { return new oe::TfrmOEMain; }, "mnuSalEnt", "zarn::orders::TfrmNewInv");
}
