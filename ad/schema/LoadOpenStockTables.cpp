// The opening-stock lines waiting to be posted: typed by hand or imported
// from a workbook, they stay until posted, deleted or cleared.

#include "zarn/db/Schema.h"

namespace zarn::ad {

using namespace zarn::db;
using enum FieldType;

static void declareLoadOpenStockTables(SchemaRegistry &r)
{
    r.add({"LoadOpenStock",
           {
               // The row's own key: the grid and the post name rows by it.
               {"ID", AutoInc},
               {"Item", String, 15},
               {"Roll", String, 10},
               {"Dye", String, 25},
               {"Qty", Double},
               {"Entity", String, 4},
               {"Date", Date},
               {"Cost", Double},
               {"Buff", Double},
               {"RNum", String, 15},
               {"BinLoc", String, 3},
               {"ItemLoc", Integer},
               {"Description", String, 35},
           },
           {{"PK_ID", {"ID"}, true}}});
}

ZARN_REGISTER_TABLES(declareLoadOpenStockTables)

} // namespace zarn::ad
