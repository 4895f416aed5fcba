// Tables of the accounts payable program.

#include "zarn/db/Schema.h"

using namespace Qt::StringLiterals;

namespace zarn::ap {

using namespace zarn::db;
using enum FieldType;

static void declareApTables(SchemaRegistry &r)
{
    // Headers of the open batches of every ledger until they are posted.
    r.add({u"BATCHTTL"_s,
           {
               {u"BATCH"_s, String, 8},
               {u"BATCHTYPE"_s, String, 2},
               {u"PERIOD"_s, String, 4},
               {u"DATE"_s, Date},
               {u"DESC"_s, String, 35},
               {u"TOTAL"_s, Money},
               {u"DEBITS"_s, Money},
               {u"CREDITS"_s, Money},
               {u"CLOSING"_s, Boolean},
               {u"PRNJRNL"_s, Boolean},
               {u"PRINTED"_s, Boolean},
           },
           {{u"PK_BATCH"_s, {u"BATCH"_s}, true}}});

    // One row per supplier invoice of an "AP" batch, in ListOrder.
    r.add({u"APBatch"_s,
           {
               {u"BATCH"_s, String, 8},
               {u"ID"_s, String, 6},
               {u"REFERENCE"_s, String, 6},
               {u"INVNO"_s, String, 8},
               {u"DESC"_s, String, 40},
               {u"DATE"_s, Date},
               {u"DUEDATE"_s, Date},
               {u"AMT"_s, Money},
               {u"DISCOUNT"_s, Money},
               {u"BAL"_s, Money},
               {u"TYPE"_s, String, 2},
               {u"ENTITY"_s, String, 4},
               {u"FullInv"_s, Money},
               {u"ListOrder"_s, Integer},
               {u"HasPO"_s, Boolean},
           },
           {{u"PK_REFERENCE"_s, {u"REFERENCE"_s}, true}, {u"FK_BATCH"_s, {u"BATCH"_s}}, {u"LISTORDER"_s, {u"ListOrder"_s}}}});

    // Prepared ("CK" batch) and manual ("APMAN") cheques; INVNUMBERS is a
    // run of 6-character AP INVSEQ values.
    r.add({u"CHECKS"_s,
           {
               {u"BATCH"_s, String, 8},
               {u"ID"_s, String, 6},
               {u"CustID"_s, String, 6},
               {u"CHECK"_s, String, 6},
               {u"AMOUNT"_s, Money},
               {u"DATE"_s, Date},
               {u"INVNUMBERS"_s, Memo},
               {u"MANUAL"_s, Boolean},
               {u"VOID"_s, Boolean},
               {u"REPRINT"_s, Boolean},
               {u"JOURNALED"_s, Boolean},
           },
           {{u"FK_BATCH"_s, {u"BATCH"_s}}}});
}

ZARN_REGISTER_TABLES(declareApTables)

} // namespace zarn::ap
