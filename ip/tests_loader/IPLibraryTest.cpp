// The Inventory/Purchasing program's commands in their library, loaded on
// the first one run, as kvoip starts it.
#include "zarn/test/ModuleLibraryMenus.h"

#include "zarn/ip/IPMain.h"

using namespace zarn;

TEST(IPLibrary, TheMenusAreAnsweredFromTheListAndTheFirstCommandLoadsTheLibrary)
{
    test::ExpectCommandsAsTheRoutineListSays(
        "ZarnIP", [] { return new ip::TfrmIPMain; }, "mnuInvEnterEditPurchaseOrder", "zarn::ip::TfrmEditPO");
}
