// Messages between users (pending actions): written by the pending-action
// editor, the follow-up rule and the launcher's automatic notices.

#include "zarn/db/Schema.h"

namespace zarn::cm {

using namespace zarn::db;
using enum FieldType;

static void declarePendingTables(SchemaRegistry &r)
{
    r.add({"PENDING",
           {
               {"CUSTID", String, 6},
               {"ProspectID", String, 6},
               {"TO", String, 15},
               {"FROM", String, 15},
               {"ACTION", String, 50},
               {"CREATEDATE", Date},
               {"CREATETIME", String, 5}, // "HH:MM"
               {"COMPLETE", Boolean},
               {"COMPDATE", Date},
               {"COMPTIME", String, 5},
               {"FOLLOWUP", Boolean},
               {"NOTES", Memo},
               {"ADMINNOTES", Memo},
               {"INVNO", String, 8},
               {"DOCTYPE", String, 1},
           },
           {{"FK_INVNO_DOCTYPE", {"CUSTID", "INVNO", "DOCTYPE"}},
            {"FK_ProspectID", {"ProspectID"}},
            {"FK_TO", {"TO"}}}});
}

ZARN_REGISTER_TABLES(declarePendingTables)

} // namespace zarn::cm
