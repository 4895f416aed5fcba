// The Accounts Receivable program's commands in their library, loaded on
// the first one run, as kvoar starts it.
#include "zarn/test/ModuleLibraryMenus.h"

#include "zarn/ar/ARMain.h"

using namespace zarn;

TEST(ARLibrary, TheMenusAreAnsweredFromTheListAndTheFirstCommandLoadsTheLibrary)
{
    test::ExpectCommandsAsTheRoutineListSays(
        "ZarnAR", [] { return new ar::TfrmARMain; }, "mnuRptAcctDtlDisp", "zarn::ar::TfrmAccountDetail");
}
