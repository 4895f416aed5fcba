// The record of manager and credit-hold overrides asked while documents are
// made, saved or deleted: who asked, who approved, and whether it was
// granted. No password is ever kept here.

#include "zarn/db/Schema.h"

namespace zarn::orders {

using namespace zarn::db;
using enum FieldType;

static void declareOverrideLogTables(SchemaRegistry &r)
{
    r.add({"OverrideLog",
           {
               {"LogTime", DateTime},
               {"UserName", String, 10},
               {"Kind", String, 1},     // M margin, D deletion, H credit hold
               {"Manager", String, 10}, // approving manager's user name
               {"DocType", String, 1},
               {"DocNumber", String, 8},
               {"Customer", String, 6},
               {"Granted", Boolean},
           },
           {{"FK_LOGTIME", {"LogTime"}}}});
}

ZARN_REGISTER_TABLES(declareOverrideLogTables)

} // namespace zarn::orders
