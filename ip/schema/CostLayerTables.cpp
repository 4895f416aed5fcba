// Cost layers of stock items: what is left of each receipt, at its true and
// its buffered unit cost, used up oldest or newest first as the system says.

#include "zarn/db/Schema.h"

using namespace Qt::StringLiterals;

namespace zarn::ip {

using namespace zarn::db;
using enum FieldType;

static void declareCostLayerTables(SchemaRegistry &r)
{
    // ItemLoc is kept when the system has several stock locations; IPDetID
    // is the purchase-order line that brought the layer in, when known.
    r.add({u"ItemCost"_s,
           {
               {u"Key"_s, AutoInc},
               {u"Item"_s, String, 15},
               {u"ItemLoc"_s, Integer},
               {u"Date"_s, Date},
               {u"Qty"_s, Double},
               {u"UnitCost"_s, Money},
               {u"UnitBuff"_s, Money},
               {u"IPDetID"_s, Integer},
           },
           {{u"PK_Key"_s, {u"Key"_s}, true}, {u"FK_ITEM"_s, {u"Item"_s}}}});
}

ZARN_REGISTER_TABLES(declareCostLayerTables)

} // namespace zarn::ip
