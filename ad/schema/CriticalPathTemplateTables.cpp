// Critical-path templates kept by the designer: one row per template and one
// per step; documents copy their steps when a path is attached.

#include "zarn/db/Schema.h"

using namespace Qt::StringLiterals;

namespace zarn::ad {

using namespace zarn::db;
using enum FieldType;

static void declareCriticalPathTemplateTables(SchemaRegistry &r)
{
    r.add({u"CPMMaster"_s,
           {{u"ID"_s, SmallInt}, {u"DESCRIPT"_s, String, 35}, {u"NEXTCHILD"_s, SmallInt}},
           {{u"PK_ID"_s, {u"ID"_s}, true}}});
    // NTYPE "B" for a step with sub-steps, "L" without; PARENT 0 at the top.
    r.add({u"CPMDetails"_s,
           {
               {u"MID"_s, SmallInt},
               {u"ID"_s, SmallInt},
               {u"POSITION"_s, SmallInt},
               {u"PARENT"_s, SmallInt},
               {u"DAYS"_s, SmallInt},
               {u"DESCRIPT"_s, String, 35},
               {u"NTYPE"_s, String, 1},
               {u"REPORT"_s, Boolean},
               {u"DEPARTMENT"_s, String, 10},
               {u"SYSEVENT"_s, SmallInt},
           },
           {
               {u"PK_MID_ID"_s, {u"MID"_s, u"ID"_s}, true},
               {u"MID_Parent_Position"_s, {u"MID"_s, u"PARENT"_s, u"POSITION"_s}},
               {u"SYSEVENT"_s, {u"MID"_s, u"SYSEVENT"_s}},
           }});
}

ZARN_REGISTER_TABLES(declareCriticalPathTemplateTables)

// The system events a template step may stand for, in the order (POS) the
// programs raise them; DAYS is a new step's length.
static void declareCriticalPathEventTables(SchemaRegistry &r)
{
    r.add({u"CPSysEvents"_s,
           {{u"ID"_s, SmallInt}, {u"POS"_s, SmallInt}, {u"DESCRIPT"_s, String, 35}, {u"DAYS"_s, SmallInt}},
           {{u"PK_ID"_s, {u"ID"_s}, true}}});
}

ZARN_REGISTER_TABLES(declareCriticalPathEventTables)

} // namespace zarn::ad
