// Item description templates: nine field masks with their case modes, one
// per descriptive column of an item.

#include "zarn/db/Schema.h"

namespace zarn::ad {

using namespace zarn::db;
using enum FieldType;

static void declareItemTemplateTables(SchemaRegistry &r)
{
    // ID: a whole number right-aligned in six characters.
    r.add({"ItemTmpl",
           {
               {"ID", String, 6},
               {"TEMPLATE", String, 32},
               {"DESC", String, 254},
               {"DESCCASE", SmallInt},
               {"FAMILY", String, 254},
               {"COLOUR", String, 254},
               {"ALIASNAME", String, 254},
               {"ANAMECASE", SmallInt},
               {"ALIASDESC", String, 254},
               {"ADESCCASE", SmallInt},
               {"ALIASNO", String, 254},
               {"ANOCASE", SmallInt},
               {"REALNAME", String, 254},
               {"RNAMECASE", SmallInt},
               {"REALDESC", String, 254},
               {"RDESCCASE", SmallInt},
               {"REALNO", String, 254},
               {"RNOCASE", SmallInt},
           },
           {{"PK_ID", {"ID"}, true}}});
}
ZARN_REGISTER_TABLES(declareItemTemplateTables)

} // namespace zarn::ad
