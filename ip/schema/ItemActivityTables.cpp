// The movement history of stock: one row per receipt, issue, adjustment or
// correction of an item (at a location when stock is kept per location).
// TRANSCODE tells the movement ("R" receipt, "I" issue, "A" adjustment ...);
// OldCost and QtyChanged keep what a value or quantity adjustment replaced.

#include "zarn/db/Schema.h"

using namespace Qt::StringLiterals;

namespace zarn::ip {

using namespace zarn::db;
using enum FieldType;

static void declareItemActivityTables(SchemaRegistry &r)
{
    r.add({u"ItemAct"_s,
           {{u"ITEM"_s, String, 15},
            {u"ItemLoc"_s, Integer},
            {u"DATE"_s, Date},
            {u"TRANSCODE"_s, String, 1},
            {u"DESC"_s, String, 30},
            {u"QTY"_s, Double},
            {u"Cost"_s, Money},
            {u"UserName"_s, String, 10},
            {u"Batch"_s, String, 8},
            {u"OldCost"_s, Money},
            {u"QtyChanged"_s, Double}},
           {{u"FK_ITEM"_s, {u"ITEM"_s}}}});
}

ZARN_REGISTER_TABLES(declareItemActivityTables)

} // namespace zarn::ip
