// Set-up tables of purchasing: the ways a vendor dispatches goods, the
// warehouses a purchase order can ship to, and the purchase-order layouts a
// vendor's POTYPE can name.

#include "zarn/db/Schema.h"

using namespace Qt::StringLiterals;

namespace zarn::ad {

using namespace zarn::db;
using enum FieldType;

static void declarePurchaseSetupTables(SchemaRegistry &r)
{
    r.add({u"IPDispatchMethods"_s, {{u"ID"_s, AutoInc}, {u"Description"_s, String, 50}}, {{u"PK_ID"_s, {u"ID"_s}, true}}});
    r.add({u"Warehouse"_s,
           {{u"ID"_s, AutoInc},
            {u"Description"_s, String, 35},
            {u"Addr1"_s, String, 35},
            {u"Addr2"_s, String, 35},
            {u"City"_s, String, 30},
            {u"State"_s, String, 5},
            {u"Zip"_s, String, 10}},
           {{u"PK_ID"_s, {u"ID"_s}, true}}});
    r.add({u"POTypes"_s, {{u"TYPE"_s, SmallInt}, {u"REPORT"_s, String, 35}, {u"DESC"_s, String, 35}}, {{u"PK_TYPE"_s, {u"TYPE"_s}, true}}});
}

ZARN_REGISTER_TABLES(declarePurchaseSetupTables)

} // namespace zarn::ad
