// The Contact Management program's commands in their library, loaded on
// the first one run, as kvocm starts it.
#include "zarn/test/ModuleLibraryMenus.h"

#include "zarn/cm/CMMain.h"

using namespace zarn;

TEST(CMLibrary, TheMenusAreAnsweredFromTheListAndTheFirstCommandLoadsTheLibrary)
{
    test::ExpectCommandsAsTheRoutineListSays(
        "ZarnCM", [] { return new cm::TfrmCMMain; }, "smnuCustomers", "zarn::cm::TfrmContactEdt");
}
