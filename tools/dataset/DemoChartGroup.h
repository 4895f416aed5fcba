#pragma once
// The workroom's group of the demo chart, for the chart-of-accounts editor:
// a header with two levels below it and an expense account budgeted as an
// expense, made after the chart is rolled up so that it keeps its own
// headers.

#include "zarn/db/Connection.h"

namespace zarn::tools {

void AddDemoChartGroup(db::Connection &con);

} // namespace zarn::tools
