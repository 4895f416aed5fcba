// The Administration program's commands in their library, loaded on the
// first one run, as kvoad starts it.
#include "zarn/test/ModuleLibraryMenus.h"

#include "zarn/ad/ADMain.h"

using namespace zarn;

TEST(ADLibrary, TheMenusAreAnsweredFromTheListAndTheFirstCommandLoadsTheLibrary)
{
    test::ExpectCommandsAsTheRoutineListSays(
        "ZarnAD", [] { return new ad::TfrmAdMain; }, "mnuGenArea", "zarn::ad::TfrmSetupEditor");
}
