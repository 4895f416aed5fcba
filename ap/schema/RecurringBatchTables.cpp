// Saved (recurring) batches of every ledger: the header with its reminder,
// and the invoices of the payables and receivables ones.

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

    // One row per invoice of a saved batch, under its header's BATCH. The
    // payables form writes DUEDATE and DISCOUNT, the receivables form BAL;
    // REFERENCE links the saved lines (RABTCHDT, SVARBTCHDT).
    r.add({"RBATCH",
           {
               {"BATCH", String, 10},
               {"REFERENCE", String, 6},
               {"ID", String, 6},
               {"ENTITY", String, 4},
               {"INVNO", String, 8},
               {"DESC", String, 40},
               {"DATE", Date},
               {"DUEDATE", Date},
               {"AMT", Money},
               {"DISCOUNT", Money},
               {"TYPE", String, 2},
               {"BAL", Money},
           },
           {{"FK_BATCH", {"BATCH"}}, {"FK_REFERENCE", {"REFERENCE"}}}});

    // One row per detail line of a saved payables invoice, under the saved
    // invoice's REFERENCE, in the invoice's line order.
    r.add({"RABTCHDT",
           {
               {"BATCH", String, 8},
               {"REFERENCE", String, 6},
               {"DATE", Date},
               {"AMOUNT", Money},
               {"DESC", String, 40},
               {"ACCT", String, 40},
               {"TAXCODE", String, 3},
               {"DRCR", String, 1},
               {"JOBNO", String, 6},
               {"ListOrder", Integer},
           },
           {{"FK_REFERENCE", {"REFERENCE"}}}});
}

ZARN_REGISTER_TABLES(declareRecurringBatchTables)

} // namespace zarn::ap
