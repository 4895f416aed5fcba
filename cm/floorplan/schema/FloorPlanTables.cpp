// The floor-plan import's remembered item mappings: one row per file item
// number, naming the shop's own item it was mapped to.

#include "zarn/db/Schema.h"

using namespace Qt::StringLiterals;

namespace zarn::cm {

using namespace zarn::db;
using enum FieldType;

static void declareFloorPlanTables(SchemaRegistry &r)
{
    r.add({u"SkivraMapping"_s,
           {
               {u"SkivraItem"_s, String, 32},
               {u"Item"_s, String, 15},
           },
           {{u"PK_SkivraITEM"_s, {u"SkivraItem"_s}, true}}});
}

ZARN_REGISTER_TABLES(declareFloorPlanTables)

} // namespace zarn::cm
