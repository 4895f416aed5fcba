/*
 * Hands each sales analysis window's opening function to the shell under a fixed text name.
 * InstallOEAnalysisRoutines has to run before any of these names is asked for.
 */
#include "zarn/oe/AnalysisRoutines.h"

#include "zarn/base/ShellRoutines.h"
#include "zarn/oe/DeliveredSales.h"
#include "zarn/oe/ExpiringSales.h"
#include "zarn/oe/JobCostReport.h"
#include "zarn/oe/ProductMargins.h"
#include "zarn/oe/SalesGraph.h"
#include "zarn/oe/SalesHistory.h"
#include "zarn/oe/TopSellers.h"

namespace zarn::oe {

void InstallOEAnalysisRoutines()
{
    // Only functions without arguments or a result fit this table's pointer type; a routine with
    // another signature needs its own registration below.
    const std::pair<const char *, void (*)()> routines[] = {
        {"ShowSalesBySalespersonHistory", ShowSalesBySalespersonHistory},
        {"ShowSalesBySalespersonVariance", ShowSalesBySalespersonVariance},
        {"ShowSalesByClassBySalespersonHistory", ShowSalesByClassBySalespersonHistory},
        {"ShowSalesByCategoryBySalespersonHistory", ShowSalesByCategoryBySalespersonHistory},
        {"ShowSalesBySalespersonByCategoryHistory", ShowSalesBySalespersonByCategoryHistory},
        {"ShowTopSellersReport", ShowTopSellersReport},
        {"ShowExpiringSalesReport", ShowExpiringSalesReport},
        {"ShowSalesGraphOptions", ShowSalesGraphOptions},
        {"ShowProductMargins", ShowProductMargins},
    };
    for (const auto &[name, routine] : routines)
        RegisterShellRoutine(QLatin1String(name), std::function<void()>(routine));
    // It takes and returns a bool, so it is registered with that signature instead of through the
    // table.
    RegisterShellRoutine(QStringLiteral("ShowJobCostReport"), std::function<bool(bool)>(ShowJobCostReport));
    // The menu runs it for its work; whether an output finished is not asked there.
    RegisterShellRoutine(QStringLiteral("ShowDeliveredSalesReport"), std::function<void()>([] { ShowDeliveredSalesReport(); }));
}

} // namespace zarn::oe
