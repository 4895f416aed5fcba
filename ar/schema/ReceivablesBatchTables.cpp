// Receivables waiting to be posted: invoice batches, payment batches with
// their receipts, refund batches and debit/credit memos; the aging history a
// period close keeps of the open ledger rows; and the customers' transaction
// rows. Each row names its customer through ID.

#include "zarn/db/Schema.h"

namespace zarn::ar {

using namespace zarn::db;
using enum FieldType;

static void declareReceivablesBatchTables(SchemaRegistry &r)
{
    // Invoices of an AR invoice batch; BAL follows AMT until posted.
    r.add({"ARBatch",
           {
               {"BATCH", String, 8},
               {"ID", String, 6},
               {"REFERENCE", String, 6},
               {"INVNO", String, 8},
               {"DESC", String, 40},
               {"DATE", Date},
               {"Due", Date},
               {"AMT", Money},
               {"BAL", Money},
               {"TYPE", String, 2},
               {"ENTITY", String, 4},
               {"OEDT", String, 1},
               {"ListOrder", Integer},
           },
           // A posted invoice's row is deleted by its REFERENCE: without an
           // index each delete would read the whole batch.
           {{"FK_BATCH", {"BATCH"}}, {"LISTORDER", {"BATCH", "ListOrder"}}, {"FK_ID", {"ID"}}, {"FK_REFERENCE", {"REFERENCE"}}}});

    // The revenue and tax lines of each ARBatch invoice, linked by its
    // REFERENCE; DetailID is numbered by the database.
    r.add({"ARBtchDT",
           {
               {"REFERENCE", String, 6},
               {"BATCH", String, 8},
               {"DATE", Date},
               {"ACCT", String, 40},
               {"DESC", String, 40},
               {"AMOUNT", Money},
               {"TAXCODE", String, 3},
               {"SOURCE", String, 2},
               {"USERNAME", String, 10},
               {"ListOrder", Integer},
               {"DetailID", AutoInc},
           },
           {{"FK_REFERENCE", {"REFERENCE"}}, {"LISTORDER", {"REFERENCE", "ListOrder"}}, {"FK_BATCH", {"BATCH"}}}});

    // The lines of a saved invoice (RBATCH) of a saved AR batch, by its
    // REFERENCE. BATCH holds the whole saved code ("AR" and eight digits).
    r.add({"SVARBTCHDT",
           {
               {"REFERENCE", String, 6},
               {"BATCH", String, 10},
               {"DATE", Date},
               {"AMOUNT", Money},
               {"DESC", String, 40},
               {"ACCT", String, 40},
               {"SOURCE", String, 2},
               {"TAXCODE", String, 3},
               {"ListOrder", Integer},
           },
           {{"FK_REFERENCE", {"REFERENCE"}}}});

    // Payments received in payment batches not posted yet.
    r.add({"PAYMENTS",
           {
               {"BATCH", String, 8},
               {"REFERENCE", String, 6},
               {"ID", String, 6},
               {"TYPE", String, 1},
               {"BANK", String, 30},
               {"BRANCH", String, 30},
               {"CUSTACCT", String, 30},
               {"CHECK", String, 9},
               {"AMOUNT", Money},
               {"DATE", Date},
               {"ENTITY", String, 4},
               {"NAME", SmallInt},
               {"ACC", String, 30},
               {"ACCNAME", String, 30},
               {"EXPYDATE", String, 7},
               {"HOLD", Boolean},
               {"ListOrder", Integer},
           },
           // A posted payment's row is deleted by its REFERENCE: without an
           // index each delete would read every stored payment.
           {{"FK_BATCH", {"BATCH"}}, {"LISTORDER", {"BATCH", "ListOrder"}}, {"FK_ID", {"ID"}}, {"FK_REFERENCE", {"REFERENCE"}}}});

    // How each payment is split over the customer's documents; a row with no
    // INVNO keeps that part of the payment unapplied on the account.
    r.add({"PAYDET",
           {
               {"PAYREF", String, 6},
               {"ARREF", String, 6},
               {"INVNO", String, 8},
               {"PDTODAY", Money},
               {"DISCOUNT", Money},
               {"FROMPOSTED", Boolean},
               {"OEDT", String, 1},
               {"ListOrder", Integer},
               {"DetailID", Integer},
           },
           {{"FK_PAYREF", {"PAYREF", "ListOrder"}}, {"INVNO", {"INVNO"}}}});

    // Payment methods, and the banks and card types a method names.
    r.add({"PAYOPS",
           {
               {"TYPE", String, 1},
               {"DESC", String, 20},
               {"UseHolding", Boolean},
           },
           {{"PK_TYPE", {"TYPE"}, true}}});
    r.add({"PAYOPSDET",
           {
               {"KEY", SmallInt},
               {"TYPE", String, 1},
               {"DESC", String, 50},
           },
           {{"PK_KEY", {"KEY"}, true}, {"FK_TYPE", {"TYPE"}}}});

    // Money paid back to a customer, each drawing on one AR ledger row.
    r.add({"REFUNDS",
           {
               {"BATCH", String, 8},
               {"ID", String, 6},
               {"REFERENCE", String, 6},
               {"INVNO", String, 8},
               {"AMT", Money},
               {"DATE", Date},
               {"DESC", String, 40},
               // As wide as the ledger row's, whose entity it copies.
               {"ENTITY", String, 4},
           },
           {{"FK_BATCH", {"BATCH"}}, {"FK_ID", {"ID"}}}});

    // Pending debit ("D") and credit ("C") memos on AR documents, each
    // naming its document by REFERENCE and TYPE ("IN", "LC" or "UN"); the
    // posting reads a document's memo by its reference.
    r.add({"ARMemo",
           {
               {"REFERENCE", String, 6},
               {"DRCR", String, 1},
               {"AMT", Money},
               {"DATE", Date},
               {"DESC", String, 40},
               {"ID", String, 6},
               {"ACCT", String, 40},
               {"TYPE", String, 2},
           },
           {{"FK_ID", {"ID"}}, {"FK_REFERENCE", {"REFERENCE"}}}});

    // The open AR rows as they stood when a period closed, under its code.
    r.add({"ARAgeHist",
           {
               {"PERIOD", String, 4},
               {"ID", String, 6},
               {"REFERENCE", String, 6},
               {"INVNO", String, 8},
               {"DATE", Date},
               {"DESC", String, 40},
               {"BAL", Money},
               {"AMT", Money},
               {"TYPE", String, 2},
               {"UNAPPLAMT", Money},
               {"ENTITY", String, 4},
               {"BATCH", String, 8},
               {"OEDT", String, 1},
           },
           {{"FK_PERIOD", {"PERIOD"}}, {"FK_ID", {"ID"}}}});

    // Only its customer column is read here; the rest is added by the
    // screens that write it.
    r.add({"CustTran", {{"ID", String, 6}}, {{"FK_ID", {"ID"}}}});
}

ZARN_REGISTER_TABLES(declareReceivablesBatchTables)

} // namespace zarn::ar
