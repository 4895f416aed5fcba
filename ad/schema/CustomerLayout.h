#pragma once
// Customers and prospects share one row layout; a prospect that becomes a
// customer is copied column for column.

#include "zarn/db/Schema.h"

namespace zarn::ad {

// The columns common to `CUST` and `PROSPECT`, in their declared order.
QList<db::FieldDef> customerLayout();

} // namespace zarn::ad
