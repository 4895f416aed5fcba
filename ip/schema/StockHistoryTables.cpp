// Periods for which the stock of parent items was kept, one row per period
// and parent item; the period's dates are those of Periods.

#include "zarn/db/Schema.h"

namespace zarn::ip {

using namespace zarn::db;
using enum FieldType;

static void declareStockHistoryTables(SchemaRegistry &r)
{
    r.add({"IPHistParents",
           {{"Period", String, 4}, {"ParentItem", String, 15}},
           {{"PK_PERIOD_PARENTITEM", {"Period", "ParentItem"}, true}}});
}

ZARN_REGISTER_TABLES(declareStockHistoryTables)

} // namespace zarn::ip
