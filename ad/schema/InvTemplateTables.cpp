// Invoice templates: named lists of lines a document can be built from, each
// line an item class with a default item or the mark to pick one.

#include "zarn/db/Schema.h"

namespace zarn::ad {

using namespace zarn::db;
using enum FieldType;

static void declareInvTemplateTables(SchemaRegistry &r)
{
    r.add({"InvTempM", {{"KEY", Double}, {"DESC", String, 50}}, {{"PK_KEY", {"KEY"}, true}}});

    // DK is unique over all templates; KEY is the template (InvTempM.KEY).
    // USEPICK: the item is picked when the template is used, DEFAULT may be blank.
    r.add({"InvTempD",
           {
               {"DK", Double},
               {"KEY", Double},
               {"DESC", String, 50},
               {"USEPICK", Boolean},
               {"DEFAULT", String, 15},
               {"CLASS", String, 3},
           },
           {{"FK_KEY", {"KEY"}}, {"PK_DK", {"DK"}, true}}});
}

ZARN_REGISTER_TABLES(declareInvTemplateTables)

} // namespace zarn::ad
