#pragma once
// What the Order Entry program's sales history and analysis reports show
// their work on: two years of posted invoices and credits of three
// salespersons over items of several classes and categories, an internal
// document, an unposted invoice with two deposits, the job-costing entries
// of two jobs, a special that ended this month and a current one with lines
// sold on them, and a customer at price level C.

#include "zarn/base/TblSys.h"

#include <QDate>

namespace zarn::tools {

void AddDemoSalesHistory(TdmSys &sys, const QDate &today);

} // namespace zarn::tools
