// Payables tables beside the posted ledger: electronic payments of posted
// cheque batches, the aging history snapshots and the detail lines of open
// supplier-invoice batches.

#include "zarn/db/Schema.h"

using namespace Qt::StringLiterals;

namespace zarn::ap {

using namespace zarn::db;
using enum FieldType;

static void declareEftAgingBatchLineTables(SchemaRegistry &r)
{
    // One row per payment; Processed once the batch's bank file is written.
    r.add({u"EFTDetails"_s,
           {{u"BATCH"_s, String, 10},
            {u"VENDID"_s, String, 6},
            {u"COMPANY"_s, String, 35},
            {u"POSTED"_s, Date},
            {u"AMOUNT"_s, Money},
            {u"BANKACCT"_s, String, 19},
            {u"BANKREF"_s, String, 12},
            {u"SMTPRT"_s, String, 25},
            {u"SMTREF"_s, String, 12},
            {u"Processed"_s, Boolean}},
           {{u"FK_BATCH"_s, {u"BATCH"_s}}}});

    // The open AP items of a period being left, in the ledger's column order
    // after the period code (copied with INSERT ... SELECT).
    r.add({u"APAGEHIST"_s,
           {{u"PERIOD"_s, String, 4},
            {u"ID"_s, String, 6},
            {u"REFERENCE"_s, String, 6},
            {u"INVNO"_s, String, 8},
            {u"DATE"_s, Date},
            {u"DESC"_s, String, 40},
            {u"BAL"_s, Money},
            {u"AMT"_s, Money},
            {u"PDTODAY"_s, Money},
            {u"MPDTODAY"_s, Money},
            {u"DUEDATE"_s, Date},
            {u"CHECK"_s, String, 6},
            {u"CKDATE"_s, Date},
            {u"DATEPD"_s, Date},
            {u"TYPE"_s, String, 2},
            {u"DISCOUNT"_s, Money},
            {u"INVSEQ"_s, String, 6},
            {u"ENTITY"_s, String, 4},
            {u"BATCH"_s, String, 8},
            {u"CKBATCH"_s, String, 8},
            {u"CustID"_s, String, 6}},
           {{u"FK_PERIOD"_s, {u"PERIOD"_s}}}});

    // Detail lines of an invoice of an "AP" batch; BATCH "D" marks lines the
    // batch form no longer shows.
    r.add({u"APBtchDT"_s,
           {{u"DATE"_s, Date},
            {u"AMOUNT"_s, Money},
            {u"DESC"_s, String, 40},
            {u"REFERENCE"_s, String, 6},
            {u"BATCH"_s, String, 8},
            {u"DRCR"_s, String, 1},
            {u"JOBNO"_s, String, 6},
            {u"ACCT"_s, String, 40},
            {u"SOURCE"_s, String, 2},
            {u"STOCKPO"_s, String, 10},
            {u"TAXCODE"_s, String, 3},
            {u"USERNAME"_s, String, 10},
            {u"DetailID"_s, AutoInc},
            {u"ListOrder"_s, Integer},
            {u"IPDetID"_s, Integer},
            {u"IPDetExtraID"_s, Integer},
            {u"BookingID"_s, String, 6},
            {u"IsExtraCharge"_s, Boolean}},
           {{u"PK_DETAILID"_s, {u"DetailID"_s}, true},
            {u"FK_REFERENCE"_s, {u"REFERENCE"_s}},
            {u"LISTORDER"_s, {u"ListOrder"_s}},
            {u"FK_STOCKPO"_s, {u"STOCKPO"_s}},
            {u"FK_BOOKINGID"_s, {u"BookingID"_s}},
            // The purchase-order matching leaves out lines already on an
            // invoice by this one.
            {u"FK_IPDETID"_s, {u"IPDetID"_s}}}});
}

ZARN_REGISTER_TABLES(declareEftAgingBatchLineTables)

} // namespace zarn::ap
