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

        {"", "mnuWin", "&Window", -1, M},
        {"mnuWin", "mnuWinToolBar", "&Tool Bar", -1, W, zarn::kWindowToolbar, mfChecked},
        {"mnuWin", "mnu640", "&640x480", -1, W, zarn::kWindowSize640, mfSeparator},
        {"mnuWin", "mnu800", "&800x600", -1, W, zarn::kWindowSize800},
        {"mnuWin", "mnu1024", "&1024x768", -1, W, zarn::kWindowSize1024},
        {"", "mnuHelp", "&Help", -1, M},
        {"mnuHelp", "mnuHelpContents", "&Contents", -1, W, zarn::kWindowHelpFile},
        {"mnuHelp", "mnuHelpAbout", "&About...", -1, W, zarn::kWindowAbout, mfSeparator},
    });
    return map;
}

ZARN_REGISTER_MENU_MAP(rpMenuMap);

} // namespace zarn::menumaps::rp
