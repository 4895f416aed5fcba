// Critical-path templates kept by the designer: one row per template and one
// per step; documents copy their steps when a path is attached.

#include "zarn/db/Schema.h"

namespace zarn::ad {

using namespace zarn::db;
using enum FieldType;

static void declareCriticalPathTemplateTables(SchemaRegistry &r)
{
    r.add({"CPMMaster",
           {{"ID", SmallInt}, {"DESCRIPT", String, 35}, {"NEXTCHILD", SmallInt}},
           {{"PK_ID", {"ID"}, true}}});
    // NTYPE "B" for a step with sub-steps, "L" without; PARENT 0 at the top.
    r.add({"CPMDetails",
           {
               {"MID", SmallInt},
               {"ID", SmallInt},
               {"POSITION", SmallInt},
               {"PARENT", SmallInt},
               {"DAYS", SmallInt},
               {"DESCRIPT", String, 35},
               {"NTYPE", String, 1},
               {"REPORT", Boolean},
               {"DEPARTMENT", String, 10},
               {"SYSEVENT", SmallInt},
           },
           {
               {"PK_MID_ID", {"MID", "ID"}, true},
               {"MID_Parent_Position", {"MID", "PARENT", "POSITION"}},
               {"SYSEVENT", {"MID", "SYSEVENT"}},
           }});
}

ZARN_REGISTER_TABLES(declareCriticalPathTemplateTables)

// The system events a template step may stand for, in the order (POS) the
// programs raise them; DAYS is a new step's length.
static void declareCriticalPathEventTables(SchemaRegistry &r)
{
    r.add({"CPSysEvents",
           {{"ID", SmallInt}, {"POS", SmallInt}, {"DESCRIPT", String, 35}, {"DAYS", SmallInt}},
           {{"PK_ID", {"ID"}, true}}});
}

ZARN_REGISTER_TABLES(declareCriticalPathEventTables)

} // namespace zarn::ad
