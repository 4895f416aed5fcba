// The floor-plan import's remembered item mappings: one row per file item
// number, naming the shop's own item it was mapped to.

#include "zarn/db/Schema.h"

namespace zarn::cm {

using namespace zarn::db;
using enum FieldType;

static void declareFloorPlanTables(SchemaRegistry &r)
{
    r.add({"SkivraMapping",
           {
               {"SkivraItem", String, 32},
               {"Item", String, 15},
           },
           {{"PK_SkivraITEM", {"SkivraItem"}, true}}});
}

ZARN_REGISTER_TABLES(declareFloorPlanTables)

} // namespace zarn::cm
