// Periods for which the stock of parent items was kept, one row per period
// and parent item; the period's dates are those of Periods.

#include "zarn/db/Schema.h"

using namespace Qt::StringLiterals;

namespace zarn::ip {

using namespace zarn::db;
using enum FieldType;

static void declareStockHistoryTables(SchemaRegistry &r)
{
    r.add({u"IPHistParents"_s,
           {{u"Period"_s, String, 4}, {u"ParentItem"_s, String, 15}},
           {{u"PK_PERIOD_PARENTITEM"_s, {u"Period"_s, u"ParentItem"_s}, true}}});
}

ZARN_REGISTER_TABLES(declareStockHistoryTables)

} // namespace zarn::ip
