// The Accounts Payable program's commands in their library, loaded on the
// first one run, as kvoap starts it.
#include "zarn/test/ModuleLibraryMenus.h"

#include "zarn/ap/APMain.h"

using namespace zarn;

TEST(APLibrary, TheMenusAreAnsweredFromTheListAndTheFirstCommandLoadsTheLibrary)
{
    test::ExpectCommandsAsTheRoutineListSays(
        "ZarnAP", [] { return new ap::TfrmAPMain; }, "mnuGenInvPurge", "zarn::ap::TfrmAPPurge");
}
