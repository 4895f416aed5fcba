// Tables of the accounts payable program.

#include "zarn/db/Schema.h"

namespace zarn::ap {

using namespace zarn::db;
using enum FieldType;

static void declareApTables(SchemaRegistry &r)
{
    // Headers of the open batches of every ledger until they are posted.
    r.add({"BATCHTTL",
           {
               {"BATCH", String, 8},
               {"BATCHTYPE", String, 2},
               {"PERIOD", String, 4},
               {"DATE", Date},
               {"DESC", String, 35},
               {"TOTAL", Money},
               {"DEBITS", Money},
               {"CREDITS", Money},
               {"CLOSING", Boolean},
               {"PRNJRNL", Boolean},
               {"PRINTED", Boolean},
           },
           {{"PK_BATCH", {"BATCH"}, true}}});
}

ZARN_REGISTER_TABLES(declareApTables)

} // namespace zarn::ap
