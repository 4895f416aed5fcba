// Pending stock adjustments: quantity adjustment lines under a BATCHTTL
// batch of type "IP", and the value adjustments every user shares until they
// are posted together.

#include "zarn/db/Schema.h"

using namespace Qt::StringLiterals;

namespace zarn::ip {

using namespace zarn::db;
using enum FieldType;

static void declareAdjustmentTables(SchemaRegistry &r)
{
    // ListOrder is the order lines were entered in, which is the order they
    // post in; StockKey names the ItemCost layer a line adds to or takes
    // from (0 none).
    r.add({u"IPAdjust"_s,
           {
               {u"BATCH"_s, String, 8},
               {u"ITEM"_s, String, 15},
               {u"ItemLoc"_s, Integer},
               {u"DATE"_s, Date},
               {u"DESC"_s, String, 30},
               {u"QTY"_s, Double},
               {u"ACCT"_s, String, 40},
               {u"TRANSCODE"_s, String, 1},
               {u"USERNAME"_s, String, 10},
               {u"ListOrder"_s, AutoInc},
               {u"StockKey"_s, Integer},
           },
           // The stock test sums the pending lines of an item at a location.
           {{u"FK_BATCH"_s, {u"BATCH"_s}}, {u"FK_ITEM"_s, {u"ITEM"_s}}, {u"FK_ITEM_ITEMLOC"_s, {u"ITEM"_s, u"ItemLoc"_s}}}});
    // Cost and BuffCost are changes of the unit costs (signed); Qty is the
    // quantity a split takes off its roll (negative), 0 elsewhere.
    r.add({u"IPAdjustV"_s,
           {
               {u"Item"_s, String, 15},
               {u"Date"_s, Date},
               {u"Desc"_s, String, 30},
               {u"Acct"_s, String, 40},
               {u"TransCode"_s, String, 1},
               {u"Cost"_s, Money},
               {u"BuffCost"_s, Money},
               {u"Qty"_s, Money},
               {u"MakeNew"_s, Boolean},
               {u"NewItem"_s, String, 15},
               {u"UserName"_s, String, 10},
               {u"ItemLoc"_s, Integer},
               {u"NewItemLoc"_s, Integer},
               {u"StockKey"_s, Integer},
               {u"ZeroAdj"_s, Boolean},
               {u"ToShortEnd"_s, Boolean},
           },
           {{u"FK_ITEM"_s, {u"Item"_s}}}});
}

ZARN_REGISTER_TABLES(declareAdjustmentTables)

} // namespace zarn::ip
