// Saved (recurring) batches of every ledger: the header with its reminder.

#include "zarn/db/Schema.h"

namespace zarn::ap {

using namespace zarn::db;
using enum FieldType;

static void declareRecurringBatchTables(SchemaRegistry &r)
{
    r.add({"RBTCHHD",
           {
               {"BATCH", String, 10}, // "AP", "AR" or "GL" and eight digits
               {"DESC", String, 40},
               {"UseReminder", Boolean},
               {"Who", String, 10},
               {"NextLoad", Date},
               {"RecuringInfo", Integer}, // the recurrence word (TRecurring)
               {"Before", SmallInt},      // days of warning, 0 to 7
           },
           {{"PK_BATCH", {"BATCH"}, true}}});
}

ZARN_REGISTER_TABLES(declareRecurringBatchTables)

} // namespace zarn::ap
