// The common rights (module QX) as the group-rights dialog lists them: the
// launcher's module buttons and Change DataSet, and the rights the programs
// ask of every user. No window is built from this map; it only names the
// rights in the menu catalogue.
#include "zarn/base/MenuRows.h"

// Named apart from the other modules' tables, which share a unity unit.
namespace zarn::menumaps::launcher {

ModuleMenuMap commonRightsMap()
{
    ModuleMenuMap map = MakeMenuMap("QX", {
        {"", "qxCosts", "Costs and Item Picking", 2, M},
        {"qxCosts", "qxShowCosts", "Show Costs", 3, C},
        {"qxCosts", "qxTrueCosts", "Use True Costs", 4, C},
        {"qxCosts", "qxTreePicker", "Tree Item Picker", 5, C},
        {"qxCosts", "qxFindFullDesc", "Find Items by Full Description", 78, C},
        {"", "qxMainMenu", "Main Menu", 6, M},
        {"qxMainMenu", "qxAD", "Administration", 7, C},
        {"qxMainMenu", "qxAP", "Accounts Payable", 8, C},
        {"qxMainMenu", "qxAR", "Accounts Receivable", 9, C},
        {"qxMainMenu", "qxCM", "Contact Management", 10, C},
        {"qxMainMenu", "qxGL", "General Ledger", 11, C},
        {"qxMainMenu", "qxIP", "Inventory/Purchasing", 12, C},
        {"qxMainMenu", "qxJC", "Job Costing", 13, C},
        {"qxMainMenu", "qxOE", "Order Entry", 14, C},
        {"qxMainMenu", "qxRP", "Reports", 15, C},
        {"qxMainMenu", "qxSD", "Scheduler", 16, C},
        {"qxMainMenu", "qxDataSet", "Change DataSet", 25, C},
        // One find field of the item pickers at a time.
        {"", "qxFindBy", "Item Pickers Find By", 17, M},
        {"qxFindBy", "qxFindItem", "Item", 18, C},
        {"qxFindBy", "qxFindDesc", "Description", 19, C},
        {"qxFindBy", "qxFindDyeBatch", "Dye Batch", 20, C},
        {"qxFindBy", "qxFindOldNo", "Old #", 21, C},
    });
    return map;
}

ZARN_REGISTER_MENU_MAP(commonRightsMap);

} // namespace zarn::menumaps::launcher
