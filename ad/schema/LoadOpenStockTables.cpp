// The opening-stock lines waiting to be posted: typed by hand or imported
// from a workbook, they stay until posted, deleted or cleared.

#include "zarn/db/Schema.h"

using namespace Qt::StringLiterals;

namespace zarn::ad {

using namespace zarn::db;
using enum FieldType;

static void declareLoadOpenStockTables(SchemaRegistry &r)
{
    r.add({u"LoadOpenStock"_s,
           {
               // The row's own key: the grid and the post name rows by it.
               {u"ID"_s, AutoInc},
               {u"Item"_s, String, 15},
               {u"Roll"_s, String, 10},
               {u"Dye"_s, String, 25},
               {u"Qty"_s, Double},
               {u"Entity"_s, String, 4},
               {u"Date"_s, Date},
               {u"Cost"_s, Double},
               {u"Buff"_s, Double},
               {u"RNum"_s, String, 15},
               {u"BinLoc"_s, String, 3},
               {u"ItemLoc"_s, Integer},
               {u"Description"_s, String, 35},
           },
           {{u"PK_ID"_s, {u"ID"_s}, true}}});
}

ZARN_REGISTER_TABLES(declareLoadOpenStockTables)

} // namespace zarn::ad
