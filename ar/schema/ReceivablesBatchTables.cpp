// Receivables waiting to be posted: invoice batches, payment batches with
// their receipts, refund batches and debit/credit memos; the aging history a
// period close keeps of the open ledger rows; and the customers' transaction
// rows. Each row names its customer through ID.

#include "zarn/db/Schema.h"

using namespace Qt::StringLiterals;

namespace zarn::ar {

using namespace zarn::db;
using enum FieldType;

static void declareReceivablesBatchTables(SchemaRegistry &r)
{
    // Invoices of an AR invoice batch; BAL follows AMT until posted.
    r.add({u"ARBatch"_s,
           {
               {u"BATCH"_s, String, 8},
               {u"ID"_s, String, 6},
               {u"REFERENCE"_s, String, 6},
               {u"INVNO"_s, String, 8},
               {u"DESC"_s, String, 40},
               {u"DATE"_s, Date},
               {u"Due"_s, Date},
               {u"AMT"_s, Money},
               {u"BAL"_s, Money},
               {u"TYPE"_s, String, 2},
               {u"ENTITY"_s, String, 4},
               {u"OEDT"_s, String, 1},
               {u"ListOrder"_s, Integer},
           },
           // A posted invoice's row is deleted by its REFERENCE: without an
           // index each delete would read the whole batch.
           {{u"FK_BATCH"_s, {u"BATCH"_s}}, {u"LISTORDER"_s, {u"BATCH"_s, u"ListOrder"_s}}, {u"FK_ID"_s, {u"ID"_s}}, {u"FK_REFERENCE"_s, {u"REFERENCE"_s}}}});

    // The revenue and tax lines of each ARBatch invoice, linked by its
    // REFERENCE; DetailID is numbered by the database.
    r.add({u"ARBtchDT"_s,
           {
               {u"REFERENCE"_s, String, 6},
               {u"BATCH"_s, String, 8},
               {u"DATE"_s, Date},
               {u"ACCT"_s, String, 40},
               {u"DESC"_s, String, 40},
               {u"AMOUNT"_s, Money},
               {u"TAXCODE"_s, String, 3},
               {u"SOURCE"_s, String, 2},
               {u"USERNAME"_s, String, 10},
               {u"ListOrder"_s, Integer},
               {u"DetailID"_s, AutoInc},
           },
           {{u"FK_REFERENCE"_s, {u"REFERENCE"_s}}, {u"LISTORDER"_s, {u"REFERENCE"_s, u"ListOrder"_s}}, {u"FK_BATCH"_s, {u"BATCH"_s}}}});

    // The lines of a saved invoice (RBATCH) of a saved AR batch, by its
    // REFERENCE. BATCH holds the whole saved code ("AR" and eight digits).
    r.add({u"SVARBTCHDT"_s,
           {
               {u"REFERENCE"_s, String, 6},
               {u"BATCH"_s, String, 10},
               {u"DATE"_s, Date},
               {u"AMOUNT"_s, Money},
               {u"DESC"_s, String, 40},
               {u"ACCT"_s, String, 40},
               {u"SOURCE"_s, String, 2},
               {u"TAXCODE"_s, String, 3},
               {u"ListOrder"_s, Integer},
           },
           {{u"FK_REFERENCE"_s, {u"REFERENCE"_s}}}});

    // Payments received in payment batches not posted yet.
    r.add({u"PAYMENTS"_s,
           {
               {u"BATCH"_s, String, 8},
               {u"REFERENCE"_s, String, 6},
               {u"ID"_s, String, 6},
               {u"TYPE"_s, String, 1},
               {u"BANK"_s, String, 30},
               {u"BRANCH"_s, String, 30},
               {u"CUSTACCT"_s, String, 30},
               {u"CHECK"_s, String, 9},
               {u"AMOUNT"_s, Money},
               {u"DATE"_s, Date},
               {u"ENTITY"_s, String, 4},
               {u"NAME"_s, SmallInt},
               {u"ACC"_s, String, 30},
               {u"ACCNAME"_s, String, 30},
               {u"EXPYDATE"_s, String, 7},
               {u"HOLD"_s, Boolean},
               {u"ListOrder"_s, Integer},
           },
           // A posted payment's row is deleted by its REFERENCE: without an
           // index each delete would read every stored payment.
           {{u"FK_BATCH"_s, {u"BATCH"_s}}, {u"LISTORDER"_s, {u"BATCH"_s, u"ListOrder"_s}}, {u"FK_ID"_s, {u"ID"_s}}, {u"FK_REFERENCE"_s, {u"REFERENCE"_s}}}});

    // How each payment is split over the customer's documents; a row with no
    // INVNO keeps that part of the payment unapplied on the account.
    r.add({u"PAYDET"_s,
           {
               {u"PAYREF"_s, String, 6},
               {u"ARREF"_s, String, 6},
               {u"INVNO"_s, String, 8},
               {u"PDTODAY"_s, Money},
               {u"DISCOUNT"_s, Money},
               {u"FROMPOSTED"_s, Boolean},
               {u"OEDT"_s, String, 1},
               {u"ListOrder"_s, Integer},
               {u"DetailID"_s, Integer},
           },
           {{u"FK_PAYREF"_s, {u"PAYREF"_s, u"ListOrder"_s}}, {u"INVNO"_s, {u"INVNO"_s}}}});

    // Payment methods, and the banks and card types a method names.
    r.add({u"PAYOPS"_s,
           {
               {u"TYPE"_s, String, 1},
               {u"DESC"_s, String, 20},
               {u"UseHolding"_s, Boolean},
           },
           {{u"PK_TYPE"_s, {u"TYPE"_s}, true}}});
    r.add({u"PAYOPSDET"_s,
           {
               {u"KEY"_s, SmallInt},
               {u"TYPE"_s, String, 1},
               {u"DESC"_s, String, 50},
           },
           {{u"PK_KEY"_s, {u"KEY"_s}, true}, {u"FK_TYPE"_s, {u"TYPE"_s}}}});

    // Money paid back to a customer, each drawing on one AR ledger row.
    r.add({u"REFUNDS"_s,
           {
               {u"BATCH"_s, String, 8},
               {u"ID"_s, String, 6},
               {u"REFERENCE"_s, String, 6},
               {u"INVNO"_s, String, 8},
               {u"AMT"_s, Money},
               {u"DATE"_s, Date},
               {u"DESC"_s, String, 40},
               // As wide as the ledger row's, whose entity it copies.
               {u"ENTITY"_s, String, 4},
           },
           {{u"FK_BATCH"_s, {u"BATCH"_s}}, {u"FK_ID"_s, {u"ID"_s}}}});

    // Pending debit ("D") and credit ("C") memos on AR documents, each
    // naming its document by REFERENCE and TYPE ("IN", "LC" or "UN"); the
    // posting reads a document's memo by its reference.
    r.add({u"ARMemo"_s,
           {
               {u"REFERENCE"_s, String, 6},
               {u"DRCR"_s, String, 1},
               {u"AMT"_s, Money},
               {u"DATE"_s, Date},
               {u"DESC"_s, String, 40},
               {u"ID"_s, String, 6},
               {u"ACCT"_s, String, 40},
               {u"TYPE"_s, String, 2},
           },
           {{u"FK_ID"_s, {u"ID"_s}}, {u"FK_REFERENCE"_s, {u"REFERENCE"_s}}}});

    // The open AR rows as they stood when a period closed, under its code.
    r.add({u"ARAgeHist"_s,
           {
               {u"PERIOD"_s, String, 4},
               {u"ID"_s, String, 6},
               {u"REFERENCE"_s, String, 6},
               {u"INVNO"_s, String, 8},
               {u"DATE"_s, Date},
               {u"DESC"_s, String, 40},
               {u"BAL"_s, Money},
               {u"AMT"_s, Money},
               {u"TYPE"_s, String, 2},
               {u"UNAPPLAMT"_s, Money},
               {u"ENTITY"_s, String, 4},
               {u"BATCH"_s, String, 8},
               {u"OEDT"_s, String, 1},
           },
           {{u"FK_PERIOD"_s, {u"PERIOD"_s}}, {u"FK_ID"_s, {u"ID"_s}}}});

    // Only its customer column is read here; the rest is added by the
    // screens that write it.
    r.add({u"CustTran"_s, {{u"ID"_s, String, 6}}, {{u"FK_ID"_s, {u"ID"_s}}}});
}

ZARN_REGISTER_TABLES(declareReceivablesBatchTables)

} // namespace zarn::ar
