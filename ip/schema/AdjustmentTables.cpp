// Pending stock adjustments: quantity adjustment lines under a BATCHTTL
// batch of type "IP", and the value adjustments every user shares until they
// are posted together.

#include "zarn/db/Schema.h"

namespace zarn::ip {

using namespace zarn::db;
using enum FieldType;

static void declareAdjustmentTables(SchemaRegistry &r)
{
    // ListOrder is the order lines were entered in, which is the order they
    // post in; StockKey names the ItemCost layer a line adds to or takes
    // from (0 none).
    r.add({"IPAdjust",
           {
               {"BATCH", String, 8},
               {"ITEM", String, 15},
               {"ItemLoc", Integer},
               {"DATE", Date},
               {"DESC", String, 30},
               {"QTY", Double},
               {"ACCT", String, 40},
               {"TRANSCODE", String, 1},
               {"USERNAME", String, 10},
               {"ListOrder", AutoInc},
               {"StockKey", Integer},
           },
           // The stock test sums the pending lines of an item at a location.
           {{"FK_BATCH", {"BATCH"}}, {"FK_ITEM", {"ITEM"}}, {"FK_ITEM_ITEMLOC", {"ITEM", "ItemLoc"}}}});
    // Cost and BuffCost are changes of the unit costs (signed); Qty is the
    // quantity a split takes off its roll (negative), 0 elsewhere.
    r.add({"IPAdjustV",
           {
               {"Item", String, 15},
               {"Date", Date},
               {"Desc", String, 30},
               {"Acct", String, 40},
               {"TransCode", String, 1},
               {"Cost", Money},
               {"BuffCost", Money},
               {"Qty", Money},
               {"MakeNew", Boolean},
               {"NewItem", String, 15},
               {"UserName", String, 10},
               {"ItemLoc", Integer},
               {"NewItemLoc", Integer},
               {"StockKey", Integer},
               {"ZeroAdj", Boolean},
               {"ToShortEnd", Boolean},
           },
           {{"FK_ITEM", {"Item"}}}});
}

ZARN_REGISTER_TABLES(declareAdjustmentTables)

} // namespace zarn::ip
