/*
 * Prints or emails purchase orders through orders::TfrmPOPrint, one form per run, built on the
 * shared TdmSys that runSys supplies. Printing all orders first has the user pick a vendor, then
 * goes on as a print for that vendor alone. The two runs without arguments are registered with the
 * shell by name, so InstallPurchaseOrderRuns has to run before the shell can find them.
 */
#include "zarn/ip/POPrintRuns.h"
#include "zarn/ip/DispatchReport.h"

#include "zarn/base/DocPick.h"
#include "zarn/base/ModuleStart.h"
#include "zarn/base/ShellRoutines.h"
#include "zarn/base/TblSys.h"
#include "zarn/common/Messages.h"
#include "zarn/common/ZarnException.h"
#include "zarn/orders/POPrint.h"
#include "zarn/ui/Prompt.h"

#include <functional>

namespace zarn::ip {

namespace {

// Turns a null dmSys() into error 6017, so callers can use the reference without testing it.
TdmSys &runSys()
{
    TdmSys *sys = dmSys();
    if (!sys)
        throw EZarnException(6017);
    return *sys;
}

} // namespace

void PrintVendorPurchaseOrders(const QString &vendorId)
{
    std::unique_ptr<orders::TfrmPOPrint> form = orders::TfrmPOPrint::CreateForVendor(runSys(), vendorId);
    form->Execute();
}

void PrintAllPurchaseOrders()
{
    QVariant vendor;
    // Offers vendors with at least one order neither posted nor cancelled. A null flag counts as
    // false, and the inner join drops orders whose vendor is not in VEND.
    if (!PickRecordRes(runSys().MainCon(),
                       QStringLiteral("SELECT I.ID, V.COMPANY, COUNT(I.NUMBER) QTY FROM IP I INNER JOIN VEND V ON I.ID = V.ID "
                                      "WHERE ((POSTED = FALSE) OR (POSTED IS NULL)) AND ((CANCELED = FALSE) OR (CANCELED IS NULL)) "
                                      "GROUP BY I.ID, V.COMPANY"),
                       LoadZarnResString(29), QStringLiteral("ID"), vendor, 0, {3015, 3016, 3038},
                       {QStringLiteral("I.ID"), QStringLiteral("V.COMPANY")}, {3015, 3016}))
        return;
    if (vendor.toString().isEmpty())
        return;
    PrintVendorPurchaseOrders(vendor.toString());
}

void EmailUnpostedPurchaseOrders()
{
    std::unique_ptr<orders::TfrmPOPrint> form = orders::TfrmPOPrint::CreateForEmail(runSys());
    form->EmailOrders();
}

void InstallPurchaseOrderRuns()
{
    RegisterShellRoutine(QStringLiteral("PrintAllPurchaseOrders"), std::function<void()>([] { PrintAllPurchaseOrders(); }));
    RegisterShellRoutine(QStringLiteral("EmailUnpostedPurchaseOrders"),
                         std::function<void()>([] { EmailUnpostedPurchaseOrders(); }));
    InstallDispatchReport();
}

} // namespace zarn::ip
