#include "zarn/ip/IPMain.h"
#include "zarn/base/ReportLibrary.h"

#include "zarn/base/ModuleStart.h"
#include "zarn/base/Posting.h"
#include "zarn/base/ShellRoutines.h"
#include "zarn/base/TblSys.h"
#include "zarn/ip/IPPosting.h"
#include "zarn/ui/Prompt.h"

#include <QAction>

namespace zarn::ip {

namespace {

const ModuleMenuMap &ipMap()
{
    static const ModuleMenuMap none;
    const ModuleMenuMap *map = FindMenuMap(QStringLiteral("IP"));
    return map ? *map : none;
}

// Common right (module QX) of costing stock at its true cost.
constexpr int kRightTrueCosts = 4;

} // namespace

void InstallIPReportProvider()
{
    InstallReportLibraryProvider();
}

TfrmIPMain::TfrmIPMain(QWidget *parent) : TModuleMainWindow(ipMap(), QStringLiteral("Inventory Purchasing"), parent)
{
    setObjectName(QStringLiteral("frmIPMain"));
    const ModuleUser &user = CurrentModuleUser();
    FUserName = user.userName;
    AccessLevel = IsAccessLevel(user.accessLevel) ? user.accessLevel : QLatin1Char('0');
    UserEntity = user.entity;
    UserDisplayName = user.displayName;

    setHandler(QStringLiteral("PostPurchaseOrder"), [this] { post(&PostPurchaseOrdersSelective); });
    // An empty batch: the library offers the batches itself.
    setHandler(QStringLiteral("PostAdjustments"), [this] {
        post([](const QString &u, const QString &p) { return CallIPAdjustmentPosting(QString(), u, p); });
    });
    setHandler(QStringLiteral("mniInvPostValueAdjustments"), [this] { post(&PostValueAdjustments); });
    // Each is on while the posting library offers its export: a library
    // without it would answer false and show nothing.
    for (const auto &[name, exported] : {std::pair{"PostPurchaseOrder", "IPPurchaseOrderPostingSelective"},
                                         std::pair{"PostAdjustments", "IPAdjustmentPosting"},
                                         std::pair{"mniInvPostValueAdjustments", "IPPostValueAdjustment"}})
        setCondition(QLatin1String(name), [e = exported] { return PostingExportOffered(QLatin1String(e)); });
    // Rebuilding the totals of locations a shop does not keep would do
    // nothing: the command stays off without several locations.
    setCondition(QStringLiteral("ResyncItemFiles"), [] {
        const TdmSys *dm = dmSys();
        return dm && dm->SysOpen() && dm->MultiLoc();
    });
    const std::pair<const char *, int> workOrders[] = {{"LayersWorkOrderContractorsDefault1", 0},
                                                       {"LayersWorkOrders1", 1},
                                                       {"LayersWorkOrderNoPrices1", 2},
                                                       {"LayersWorkOrderSCPrices1", 3}};
    for (const auto &[name, mode] : workOrders)
        setHandler(QLatin1String(name), [mode] { CallShellRoutine<void, int>(QStringLiteral("ExecuteLayersWorkOrder"), mode); });
    // The hidden Output choices behave as one radio group.
    for (const char *name : {"mniPrinter", "mniPDF", "mniExcel", "mniEmail"})
        if (QAction *a = action(QLatin1String(name)))
            connect(a, &QAction::triggered, this, [this, a] {
                for (const char *other : {"mniPrinter", "mniPDF", "mniExcel", "mniEmail"})
                    if (QAction *o = action(QLatin1String(other)))
                        o->setChecked(o == a);
            });
    if (QAction *trueCosts = action(QStringLiteral("mnuSysTrueCost")))
        trueCosts->setChecked(!FUserName.isEmpty() && dmSys() && dmSys()->MainCon() && CheckRights(FUserName, kRightTrueCosts));
    RefreshCommands();
}

TfrmIPMain::~TfrmIPMain()
{
    DestroyChildren();
}

TfrmIPMain *TfrmIPMain::Instance()
{
    return qobject_cast<TfrmIPMain *>(TModuleMainWindow::Current());
}

void TfrmIPMain::post(const std::function<bool(const QString &, const QString &)> &call)
{
    // The result is not used and nothing is refreshed: the library reports
    // what it did in its own window.
    const PostingGuard guard(*this);
    TdmSys *dm = dmSys();
    ui::runGuarded([&] { call(FUserName, dm && dm->MainCon() ? dm->MainCon()->path() : QString()); });
}

} // namespace zarn::ip
