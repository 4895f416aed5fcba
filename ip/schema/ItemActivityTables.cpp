// The movement history of stock: one row per receipt, issue, adjustment or
// correction of an item (at a location when stock is kept per location).
// TRANSCODE tells the movement ("R" receipt, "I" issue, "A" adjustment ...);
// OldCost and QtyChanged keep what a value or quantity adjustment replaced.

#include "zarn/db/Schema.h"

namespace zarn::ip {

using namespace zarn::db;
using enum FieldType;

static void declareItemActivityTables(SchemaRegistry &r)
{
    r.add({"ItemAct",
           {{"ITEM", String, 15},
            {"ItemLoc", Integer},
            {"DATE", Date},
            {"TRANSCODE", String, 1},
            {"DESC", String, 30},
            {"QTY", Double},
            {"Cost", Money},
            {"UserName", String, 10},
            {"Batch", String, 8},
            {"OldCost", Money},
            {"QtyChanged", Double}},
           {{"FK_ITEM", {"ITEM"}}}});
}

ZARN_REGISTER_TABLES(declareItemActivityTables)

} // namespace zarn::ip
