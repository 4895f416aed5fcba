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

    // One row per supplier invoice of an "AP" batch, in ListOrder.
    r.add({"APBatch",
           {
               {"BATCH", String, 8},
               {"ID", String, 6},
               {"REFERENCE", String, 6},
               {"INVNO", String, 8},
               {"DESC", String, 40},
               {"DATE", Date},
               {"DUEDATE", Date},
               {"AMT", Money},
               {"DISCOUNT", Money},
               {"BAL", Money},
               {"TYPE", String, 2},
               {"ENTITY", String, 4},
               {"FullInv", Money},
               {"ListOrder", Integer},
               {"HasPO", Boolean},
           },
           {{"PK_REFERENCE", {"REFERENCE"}, true}, {"FK_BATCH", {"BATCH"}}, {"LISTORDER", {"ListOrder"}}}});

    // Prepared ("CK" batch) and manual ("APMAN") cheques; INVNUMBERS is a
    // run of 6-character AP INVSEQ values.
    r.add({"CHECKS",
           {
               {"BATCH", String, 8},
               {"ID", String, 6},
               {"CustID", String, 6},
               {"CHECK", String, 6},
               {"AMOUNT", Money},
               {"DATE", Date},
               {"INVNUMBERS", Memo},
               {"MANUAL", Boolean},
               {"VOID", Boolean},
               {"REPRINT", Boolean},
               {"JOURNALED", Boolean},
           },
           {{"FK_BATCH", {"BATCH"}}}});
}

ZARN_REGISTER_TABLES(declareApTables)

} // namespace zarn::ap
