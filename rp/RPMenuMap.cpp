// The Reports program's menus.
#include "zarn/base/MenuRows.h"

// Named apart from the other modules' tables, which share a unity unit.
namespace zarn::menumaps::rp {

ModuleMenuMap rpMenuMap()
{
    ModuleMenuMap map = MakeMenuMap("RP", {
        {"", "mnuReports", "&Reports", 1, M},
        {"mnuReports", "mniSurveyReport", "Survey Report", 2, R, "Survey Report"},
        {"mnuReports", "mniScheduleReport", "Schedule Report", 3, R, "Schedule Report"},
        {"mnuReports", "Exit1", "E&xit", -1, W, zarn::kWindowExit, mfSeparator},
    });
    zarn::AppendToolBarAndSizesMenu(map.items);
    map.items.insert(map.items.end(), {
        {"", "mnuHelp", "&Help", -1, M},
        {"mnuHelp", "mnuHelpContents", "&Contents", -1, W, zarn::kWindowHelpFile},
        {"mnuHelp", "mnuHelpAbout", "&About...", -1, W, zarn::kWindowAbout, mfSeparator},
    });
    return map;
}

ZARN_REGISTER_MENU_MAP(rpMenuMap);

} // namespace zarn::menumaps::rp
