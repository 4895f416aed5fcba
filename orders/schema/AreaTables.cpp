// Areas of a document: base areas are single names (a room); a job area is
// a list of base-area names joined into one description.

#include "zarn/db/Schema.h"

namespace zarn::orders {

using namespace zarn::db;
using enum FieldType;

static void declareAreaTables(SchemaRegistry &r)
{
    r.add({"OEArea",
           {{"CODE", Double}, {"DESC", String, 254}, {"BASETYPE", Boolean}},
           {{"PK_CODE", {"CODE"}, true}, {"BASE", {"BASETYPE", "DESC"}}}});
}

ZARN_REGISTER_TABLES(declareAreaTables)

} // namespace zarn::orders
