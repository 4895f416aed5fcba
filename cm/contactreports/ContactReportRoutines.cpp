/*
 * Registers the contact reports' entry functions with the shell, each under a string equal to the
 * function's own name. Two installers offer different selections, the full set and a short one for
 * order entry, and both go through install.
 */
#include "zarn/cm/ContactReportRoutines.h"

#include "zarn/base/ShellRoutines.h"
#include "zarn/cm/ComplaintGraphs.h"
#include "zarn/cm/Dispatch.h"
#include "zarn/cm/LeadReports.h"
#include "zarn/cm/PlaceSales.h"
#include "zarn/cm/QuoteConversion.h"
#include "zarn/cm/SalesItemQuery.h"

#include <utility>

namespace zarn::cm {

namespace {

void install(std::initializer_list<std::pair<const char *, void (*)()>> routines)
{
    for (const auto &[name, routine] : routines)
        RegisterShellRoutine(QLatin1String(name), std::function<void()>(routine));
}

} // namespace

void InstallContactReports()
{
    // A new report needs its function listed here; the string is the key it is registered under,
    // so renaming one changes what callers must ask for.
    install({
        {"ShowLeadSourceReport", ShowLeadSourceReport},
        {"ShowLeadBreakdownReport", ShowLeadBreakdownReport},
        {"ShowSalesBySuburb", ShowSalesBySuburb},
        {"ShowSalesByArea", ShowSalesByArea},
        {"ShowQuoteConversionRate", ShowQuoteConversionRate},
        {"ShowDispatchOrderedItems", ShowDispatchOrderedItems},
        {"ShowSalesItemQuery", ShowSalesItemQuery},
        {"ShowComplaintsByNature", ShowComplaintsByNature},
        {"ShowComplaintsByReason", ShowComplaintsByReason},
        {"ShowComplaintReasonBreakdown", ShowComplaintReasonBreakdown},
    });
}

void InstallOrderEntryContactReports()
{
    // Both entries also stand in the full list with the same functions.
    install({
        {"ShowSalesItemQuery", ShowSalesItemQuery},
        {"ShowQuoteConversionRate", ShowQuoteConversionRate},
    });
}

} // namespace zarn::cm
