// Saved (recurring) batches of every ledger: the header with its reminder,
// and the invoices of the payables and receivables ones.

#include "zarn/db/Schema.h"

using namespace Qt::StringLiterals;

namespace zarn::ap {

using namespace zarn::db;
using enum FieldType;

static void declareRecurringBatchTables(SchemaRegistry &r)
{
    r.add({u"RBTCHHD"_s,
           {
               {u"BATCH"_s, String, 10}, // "AP", "AR" or "GL" and eight digits
               {u"DESC"_s, String, 40},
               {u"UseReminder"_s, Boolean},
               {u"Who"_s, String, 10},
               {u"NextLoad"_s, Date},
               {u"RecuringInfo"_s, Integer}, // the recurrence word (TRecurring)
               {u"Before"_s, SmallInt},      // days of warning, 0 to 7
           },
           {{u"PK_BATCH"_s, {u"BATCH"_s}, true}}});

    // One row per invoice of a saved batch, under its header's BATCH. The
    // payables form writes DUEDATE and DISCOUNT, the receivables form BAL;
    // REFERENCE links the saved lines (RABTCHDT, SVARBTCHDT).
    r.add({u"RBATCH"_s,
           {
               {u"BATCH"_s, String, 10},
               {u"REFERENCE"_s, String, 6},
               {u"ID"_s, String, 6},
               {u"ENTITY"_s, String, 4},
               {u"INVNO"_s, String, 8},
               {u"DESC"_s, String, 40},
               {u"DATE"_s, Date},
               {u"DUEDATE"_s, Date},
               {u"AMT"_s, Money},
               {u"DISCOUNT"_s, Money},
               {u"TYPE"_s, String, 2},
               {u"BAL"_s, Money},
           },
           {{u"FK_BATCH"_s, {u"BATCH"_s}}, {u"FK_REFERENCE"_s, {u"REFERENCE"_s}}}});

    // One row per detail line of a saved payables invoice, under the saved
    // invoice's REFERENCE, in the invoice's line order.
    r.add({u"RABTCHDT"_s,
           {
               {u"BATCH"_s, String, 8},
               {u"REFERENCE"_s, String, 6},
               {u"DATE"_s, Date},
               {u"AMOUNT"_s, Money},
               {u"DESC"_s, String, 40},
               {u"ACCT"_s, String, 40},
               {u"TAXCODE"_s, String, 3},
               {u"DRCR"_s, String, 1},
               {u"JOBNO"_s, String, 6},
               {u"ListOrder"_s, Integer},
           },
           {{u"FK_REFERENCE"_s, {u"REFERENCE"_s}}}});
}

ZARN_REGISTER_TABLES(declareRecurringBatchTables)

} // namespace zarn::ap
