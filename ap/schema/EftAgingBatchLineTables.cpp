// Payables tables beside the posted ledger: electronic payments of posted
// cheque batches, the aging history snapshots and the detail lines of open
// supplier-invoice batches.

#include "zarn/db/Schema.h"

namespace zarn::ap {

using namespace zarn::db;
using enum FieldType;

static void declareEftAgingBatchLineTables(SchemaRegistry &r)
{
    // One row per payment; Processed once the batch's bank file is written.
    r.add({"EFTDetails",
           {{"BATCH", String, 10},
            {"VENDID", String, 6},
            {"COMPANY", String, 35},
            {"POSTED", Date},
            {"AMOUNT", Money},
            {"BANKACCT", String, 19},
            {"BANKREF", String, 12},
            {"SMTPRT", String, 25},
            {"SMTREF", String, 12},
            {"Processed", Boolean}},
           {{"FK_BATCH", {"BATCH"}}}});

    // The open AP items of a period being left, in the ledger's column order
    // after the period code (copied with INSERT ... SELECT).
    r.add({"APAGEHIST",
           {{"PERIOD", String, 4},
            {"ID", String, 6},
            {"REFERENCE", String, 6},
            {"INVNO", String, 8},
            {"DATE", Date},
            {"DESC", String, 40},
            {"BAL", Money},
            {"AMT", Money},
            {"PDTODAY", Money},
            {"MPDTODAY", Money},
            {"DUEDATE", Date},
            {"CHECK", String, 6},
            {"CKDATE", Date},
            {"DATEPD", Date},
            {"TYPE", String, 2},
            {"DISCOUNT", Money},
            {"INVSEQ", String, 6},
            {"ENTITY", String, 4},
            {"BATCH", String, 8},
            {"CKBATCH", String, 8},
            {"CustID", String, 6}},
           {{"FK_PERIOD", {"PERIOD"}}}});

    // Detail lines of an invoice of an "AP" batch; BATCH "D" marks lines the
    // batch form no longer shows.
    r.add({"APBtchDT",
           {{"DATE", Date},
            {"AMOUNT", Money},
            {"DESC", String, 40},
            {"REFERENCE", String, 6},
            {"BATCH", String, 8},
            {"DRCR", String, 1},
            {"JOBNO", String, 6},
            {"ACCT", String, 40},
            {"SOURCE", String, 2},
            {"STOCKPO", String, 10},
            {"TAXCODE", String, 3},
            {"USERNAME", String, 10},
            {"DetailID", AutoInc},
            {"ListOrder", Integer},
            {"IPDetID", Integer},
            {"IPDetExtraID", Integer},
            {"BookingID", String, 6},
            {"IsExtraCharge", Boolean}},
           {{"PK_DETAILID", {"DetailID"}, true},
            {"FK_REFERENCE", {"REFERENCE"}},
            {"LISTORDER", {"ListOrder"}},
            {"FK_STOCKPO", {"STOCKPO"}},
            {"FK_BOOKINGID", {"BookingID"}},
            // The purchase-order matching leaves out lines already on an
            // invoice by this one.
            {"FK_IPDETID", {"IPDetID"}}}});
}

ZARN_REGISTER_TABLES(declareEftAgingBatchLineTables)

} // namespace zarn::ap
