// The Reports program's menus.
#include "zarn/base/MenuMap.h"

// The kinds have names of their own: the other maps' short names meet
// these in a unity build.
namespace zarn::rp::menumap {

using zarn::MenuKind;
using zarn::ModuleMenuMap;
constexpr MenuKind RM = MenuKind::Menu;
constexpr MenuKind RR = MenuKind::Report;
constexpr MenuKind RW = MenuKind::Window;
using zarn::mfChecked;
using zarn::mfSeparator;

ModuleMenuMap rpMenuMap()
{
    ModuleMenuMap map;
    map.module = QStringLiteral("RP");
    map.items = {
        {"", "mnuReports", "&Reports", 1, RM},
        {"mnuReports", "mniSurveyReport", "Survey Report", 2, RR, "Survey Report"},
        {"mnuReports", "mniScheduleReport", "Schedule Report", 3, RR, "Schedule Report"},
        {"mnuReports", "Exit1", "E&xit", -1, RW, zarn::kWindowExit, mfSeparator},

        {"", "mnuWin", "&Window", -1, RM},
        {"mnuWin", "mnuWinToolBar", "&Tool Bar", -1, RW, zarn::kWindowToolbar, mfChecked},
        {"mnuWin", "mnu640", "&640x480", -1, RW, zarn::kWindowSize640, mfSeparator},
        {"mnuWin", "mnu800", "&800x600", -1, RW, zarn::kWindowSize800},
        {"mnuWin", "mnu1024", "&1024x768", -1, RW, zarn::kWindowSize1024},
        {"", "mnuHelp", "&Help", -1, RM},
        {"mnuHelp", "mnuHelpContents", "&Contents", -1, RW, zarn::kWindowHelpFile},
        {"mnuHelp", "mnuHelpAbout", "&About...", -1, RW, zarn::kWindowAbout, mfSeparator},
    };
    return map;
}

} // namespace zarn::rp::menumap

ZARN_REGISTER_MENU_MAP(zarn::rp::menumap::rpMenuMap);
