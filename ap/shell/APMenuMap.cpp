// The Accounts Payable program's menus, as far as the posting library's
// exports are secured by them: the posting commands and the menus above
// them. The payables program completes the map when it comes.
#include "zarn/base/MenuMap.h"

// Named apart from the other modules' tables, which share a unity unit.
namespace zarn::ap {
namespace {

using zarn::MenuKind;
using zarn::ModuleMenuMap;
constexpr MenuKind M = MenuKind::Menu;
constexpr MenuKind C = MenuKind::Command;

ModuleMenuMap apMenuMap()
{
    ModuleMenuMap map;
    map.module = QStringLiteral("AP");
    map.items = {
        {"", "mnuInv", "&Invoices", 1, M},
        {"mnuInv", "mnuInvPostBatch", "&Post Batch Invoices", 4, C},
        {"", "mnuChk", "&Cheques/Memos", 5, M},
        {"mnuChk", "mnuChkPostEntries", "Post &Cheque Entries", 13, M},
        {"mnuChkPostEntries", "mniChequePostPrep", "Prepared Cheques", 0, C},
        {"mnuChkPostEntries", "mniChequePostManual", "Manual Cheques", 0, C},
        {"mnuChk", "mnuChkCRDRPost", "Post Credit/Deb&it Memos", 17, C},
        {"mnuChk", "mniChkApplyCredits", "Apply Unapplied Credits", 30, C},
    };
    return map;
}

} // namespace

ZARN_REGISTER_MENU_MAP(apMenuMap);

} // namespace zarn::ap
