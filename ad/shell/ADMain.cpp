/*
 * Builds the Administration main window from the menu map found under "AD" and decides which of
 * its commands the user can reach. The constructor attaches conditions and handlers to commands by
 * name; decideModuleRules then refills the state those conditions depend on, from the modules
 * found in the program folder and from the system table. That decision runs at construction, after
 * SetProgramFolder and after ReApplySecurity, and ends with RefreshCommands each time. The
 * conditions must therefore be in place before the first run.
 */
#include "zarn/ad/ADMain.h"

#include "zarn/base/KvoUtil.h"
#include "zarn/base/ModuleStart.h"
#include "zarn/base/ReportLibrary.h"
#include "zarn/base/ShellRoutines.h"
#include "zarn/base/TblSys.h"
#include "zarn/ui/Prompt.h"

#include <QAction>
#include <QCoreApplication>

namespace zarn::ad {

namespace {

// Answers a reference that outlives the call in both cases: the registered map, or the static
// empty one when no map is found under "AD". The base class constructor can so be given a map
// without a null check.
const ModuleMenuMap &adMap()
{
    static const ModuleMenuMap none;
    const ModuleMenuMap *map = FindMenuMap(QStringLiteral("AD"));
    return map ? *map : none;
}

// The window built last. The destructor clears it only when it still points to the window being
// destroyed, so an older window going away does not erase a newer one.
TfrmAdMain *g_instance = nullptr;

// Module indexes of the module table.
constexpr int kAP = 1, kAR = 2, kCM = 3, kIP = 7, kOE = 9, kSD = 11;

// Every command a module rule can turn off.
const char *const kRuled[] = {
    "mnuGenSalesTax", "mnuGenCustEdit", "mnuGenCustList", "mnuGenArea", "mnuGenChannel", "mnuGenSuburb",
    "mnuGenLeadSrce", "mnuConvCust", "mnuGenTerms", "mnuGenVendEdit", "mnuGenVendList", "mnuGenDiscipline",
    "mnuGenItemKits", "mnuGenSalesStaff", "mnuGenCutLocations", "mnuGenDepartment", "mnuGenMargins", "mnuItem",
    "mnuItemClass", "mnuItemType", "mnuItemItemEdit", "mnuItemMaster", "mnuQStatus", "mnuGenJobs",
};

} // namespace

void InstallADReportProvider()
{
    InstallReportLibraryProvider();
}

void InstallADRoutines()
{
}

TfrmAdMain::TfrmAdMain(QWidget *parent)
    : TModuleMainWindow(adMap(), QStringLiteral("Administration"), parent),
      folder_(QCoreApplication::applicationDirPath())
{
    setObjectName(QStringLiteral("frmAdMain"));
    g_instance = this;
    const ModuleUser &user = CurrentModuleUser();
    UserName = user.userName;
    UserEntity = user.entity;

    // The name is captured by value because the condition is called long after this loop ends. It
    // asks ruledOff at call time, so a later decideModuleRules needs no new registration.
    for (const char *name : kRuled) {
        const QString n = QLatin1String(name);
        setCondition(n, [this, n] { return !ruledOff(n); });
    }
    // The system table's flag counts only when OE or CM is missing. With both there, the command
    // stays available even if SALESCHK is false.
    setCondition(QStringLiteral("mnuSalesChecks"), [this] { return !salesChecksNeedSys_ || salesChecks_; });
    setCondition(QStringLiteral("mniItemLocations"), [this] { return multiLoc_; });
    // The group rights and the users of groups change what this user may do.
    for (const char *name : {"mniSecurityGroups", "mniAssignUSers"}) {
        const MenuItemDef *item = menuMap().item(QLatin1String(name));
        const QString routine = QLatin1String(item->target);
        // The handler calls the routine named in the menu row itself, then applies the rights
        // again, so a change to the user's own group takes effect without a restart.
        setHandler(QLatin1String(name), [this, routine] {
            CallShellRoutine<void>(routine);
            ReApplySecurity();
        });
    }
    // The hidden Output choices behave as one radio group.
    for (const char *name : {"_mniPrinter", "_mniPDF", "_mniExcel", "_mniEmail"})
        if (QAction *a = action(QLatin1String(name)))
            connect(a, &QAction::triggered, this, [this, a] {
                // Sets all four states from the one triggered, so triggering the choice already
                // ticked leaves it ticked instead of clearing it.
                for (const char *other : {"_mniPrinter", "_mniPDF", "_mniExcel", "_mniEmail"})
                    if (QAction *o = action(QLatin1String(other)))
                        o->setChecked(o == a);
            });
    // Comes last because it ends in RefreshCommands, which needs the conditions above registered.
    decideModuleRules();
}

TfrmAdMain::~TfrmAdMain()
{
    // Done here, while this class's members still exist, because the conditions and handlers
    // registered above capture this window.
    DestroyChildren();
    if (g_instance == this)
        g_instance = nullptr;
}

TfrmAdMain *TfrmAdMain::Instance()
{
    return g_instance;
}

// Replaces the application's own folder, the starting value, as the place where modules are looked
// for, and decides the rules again at once.
void TfrmAdMain::SetProgramFolder(const QString &folder)
{
    folder_ = folder;
    decideModuleRules();
}

// Rights come first and the module rules second, so the visibility of the commission rates set by
// the rules is the last word.
void TfrmAdMain::ReApplySecurity()
{
    ApplyRights();
    decideModuleRules();
}

// Recomputes everything from nothing, so it can be called any number of times. The rules only add
// names to the set: a command named by several rules stays off as long as one of them applies.
void TfrmAdMain::decideModuleRules()
{
    // Without this, a command turned off for an earlier folder would stay off after a switch to a
    // folder that holds the module.
    off_.clear();
    salesChecksNeedSys_ = false;
    const auto installed = [this](int index) { return ModuleInstalled(index, folder_); };
    const auto present = [this](int index) { return ModuleExeInAppDir(index, folder_); };
    const auto turnOff = [this](std::initializer_list<const char *> names) {
        for (const char *n : names)
            off_.insert(QLatin1String(n));
    };
    // Either module missing is enough. With AR there but OE missing, this list and the OE list
    // below both apply, while the vendor list depends only on AP, IP and SD.
    if (!installed(kAR) || !installed(kOE))
        turnOff({"mnuGenSalesTax", "mnuGenCustEdit", "mnuGenCustList", "mnuGenArea", "mnuGenChannel", "mnuGenSuburb",
                 "mnuGenLeadSrce", "mnuConvCust", "mnuGenTerms"});
    if (!installed(kAP) || !installed(kIP) || !installed(kSD))
        turnOff({"mnuGenVendEdit", "mnuGenVendList", "mnuGenArea", "mnuGenSuburb", "mnuGenTerms", "mnuGenDiscipline"});
    if (!installed(kOE)) {
        turnOff({"mnuGenItemKits", "mnuGenSalesStaff", "mnuGenCutLocations", "mnuGenDepartment", "mnuGenMargins",
                 "mnuItem", "mnuItemClass", "mnuItemType", "mnuItemItemEdit", "mnuItemMaster", "mnuQStatus"});
        salesChecksNeedSys_ = true;
    }
    // CM, and the jobs rule below, use the check for the program file in the folder, not the
    // installed check used for the other modules.
    if (!present(kCM)) {
        turnOff({"mnuGenArea", "mnuGenChannel", "mnuGenLeadSrce", "mnuGenSuburb", "mnuGenTerms"});
        salesChecksNeedSys_ = true;
    }
    if (!present(kOE) || !present(kCM))
        turnOff({"mnuGenJobs"});

    // Cleared before the read, so with the system table closed or unreadable the item locations
    // and commission rates are off, and so are the sales checks when they depend on the table.
    salesChecks_ = multiLoc_ = false;
    bool commissions = false;
    if (TdmSys *dm = dmSys(); dm && dm->SysOpen()) {
        ui::runGuarded([&] {
            // Reads the row afresh, since the defaults may have been changed since it was last
            // loaded. If a later read fails, the values not yet reached stay false.
            dm->Sys().refresh();
            salesChecks_ = dm->Sys()[QStringLiteral("SALESCHK")].asBoolean();
            commissions = dm->Sys()[QStringLiteral("CommMode")].asInteger() == 1;
            multiLoc_ = dm->MultiLoc();
        });
    }
    // Hides the command instead of going through a condition: only a CommMode of exactly 1 shows
    // it.
    if (QAction *a = action(QStringLiteral("mniItemCommRates")))
        a->setVisible(commissions);
    RefreshCommands();
}

} // namespace zarn::ad
