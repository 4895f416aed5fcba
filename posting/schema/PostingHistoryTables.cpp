// What a posting leaves behind besides the ledgers themselves: the posted
// batches as they were (headers and lines of GL, AR and AP batches), the tax
// totals per batch, the accounts of posted supplier invoices, the received
// payments, the prompt-payment lines of posted invoices and the cheques paid.

#include "zarn/db/Schema.h"

namespace zarn::posting {

using namespace zarn::db;
using enum FieldType;

static void declarePostingHistoryTables(SchemaRegistry &r)
{
    // Headers of posted batches of every ledger.
    r.add({"BatchTTLHIst",
           {{"BATCH", String, 8},
            {"BATCHTYPE", String, 2},
            {"PERIOD", String, 4},
            {"DESC", String, 35},
            {"DATE", Date},
            {"TOTAL", Money},
            {"DEBITS", Money},
            {"CREDITS", Money},
            {"CLOSING", Boolean},
            {"PRNJRNL", Boolean}},
           {{"FK_BATCH", {"BATCH"}}, {"FK_PERIOD", {"PERIOD"}}}});

    // Lines of posted GL batches, as their GL rows were written.
    r.add({"BatchDetHist",
           {{"ID", String, 10},
            {"INVC", String, 8},
            {"PERIOD", String, 4},
            {"BATCH", String, 8},
            {"DESC", String, 40},
            {"ACCT", String, 40},
            {"SOURCE", String, 2},
            {"TAXCODE", String, 3},
            {"USERNAME", String, 10},
            {"DATE", Date},
            {"DEBIT", Money},
            {"CREDIT", Money},
            {"REVERSING", Boolean},
            {"MISCCASH", Boolean},
            {"IntID1", Integer}},
           {{"FK_BATCH", {"BATCH"}}, {"FK_ACCT", {"ACCT"}}}});

    // Documents of posted AR invoice batches.
    r.add({"ARBatchHist",
           {{"BATCH", String, 8},
            {"ID", String, 6},
            {"REFERENCE", String, 6},
            {"INVNO", String, 8},
            {"OEDT", String, 1},
            {"TYPE", String, 2},
            {"ENTITY", String, 4},
            {"DESC", String, 40},
            {"DATE", Date},
            {"BAL", Money},
            {"AMT", Money},
            {"Due", Date}},
           {{"FK_BATCH", {"BATCH"}}, {"REFERENCE", {"REFERENCE"}}}});

    // Account lines of the documents of posted AR invoice batches.
    r.add({"ARBtchDtHist",
           {{"DESC", String, 40},
            {"REFERENCE", String, 6},
            {"BATCH", String, 8},
            {"ACCT", String, 40},
            {"SOURCE", String, 2},
            {"TAXCODE", String, 3},
            {"USERNAME", String, 10},
            {"DATE", Date},
            {"AMOUNT", Money}},
           {{"FK_REFERENCE", {"REFERENCE"}}, {"FK_BATCH", {"BATCH"}}}});

    // Tax-coded debits and credits of each posted batch, one row per tax code,
    // including their tax; TAXCREDIT and TAXDEBIT are the part of each that
    // the batch posted as tax (null on rows written before they were kept).
    r.add({"TaxSummary",
           {{"TAXCODE", String, 3},
            {"BATCH", String, 8},
            {"PERIOD", String, 4},
            {"CREDIT", Money},
            {"DEBIT", Money},
            {"TAXCREDIT", Money},
            {"TAXDEBIT", Money}},
           {{"BATCH_TAXCODE", {"BATCH", "TAXCODE"}}, {"FK_PERIOD", {"PERIOD"}}}});

    // Accounts of a posted supplier invoice; REF is its AP reference.
    r.add({"APInvDet", {{"REF", String, 6}, {"ACCT", String, 40}, {"AMOUNT", Money}}, {{"FK_REF", {"REF"}}}});

    // Invoices of posted AP batches.
    r.add({"APBatchHist",
           {{"ID", String, 6},
            {"INVNO", String, 8},
            {"REFERENCE", String, 6},
            {"DESC", String, 40},
            {"TYPE", String, 2},
            {"BATCH", String, 8},
            {"ENTITY", String, 4},
            {"DATE", Date},
            {"DUEDATE", Date},
            {"BAL", Money},
            {"AMT", Money},
            {"DISCOUNT", Money},
            {"FullInv", Money},
            {"HasPO", Boolean}},
           {{"FK_BATCH", {"BATCH"}}, {"REFERENCE", {"REFERENCE"}}, {"FK_VENDID", {"ID"}}}});

    // Lines of the invoices of posted AP batches.
    r.add({"APBTCHDTHIST",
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
            {"IPDetID", Integer},
            {"IPDetExtraID", Integer},
            {"BookingID", String, 6},
            {"IsExtraCharge", Boolean}},
           {{"FK_REFERENCE", {"REFERENCE"}}, {"FK_BATCH", {"BATCH"}}, {"FK_STOCKPO", {"STOCKPO"}}}});

    // Prompt-payment discount lines of posted invoices, by AR reference.
    r.add({"ARPromptPay",
           {{"DetailID", AutoInc},
            {"REFERENCE", String, 6},
            {"DESC", String, 40},
            {"ACCT", String, 40},
            {"TAXCODE", String, 3},
            {"DEBIT", Money},
            {"CREDIT", Money}},
           {{"PK_DETAILID", {"DetailID"}, true}, {"FK_REFERENCE", {"REFERENCE"}}}});

    // Received payments as posted: one row per allocation of a payment.
    // ACC, ACCNAME and NAME are the account or card number, the branch or
    // card holder and the bank or card name; EXPYDATE a card's expiry.
    r.add({"Banking",
           {{"ID", String, 6},
            {"REFERENCE", String, 6},
            {"INVNO", String, 8},
            {"DATE", Date},
            {"DESC", String, 40},
            {"AMT", Money},
            {"BATCH", String, 8},
            {"PAYREF", String, 6},
            {"TYPE", String, 2},
            {"BAL", Money},
            {"ENTITY", String, 4},
            {"ACC", String, 30},
            {"ACCNAME", String, 30},
            {"EXPYDATE", String, 7},
            {"PAYMETHOD", String, 9},
            {"NAME", String, 50},
            {"RECEIPT", String, 9},
            {"OEDT", String, 1}},
           {{"FK_BATCH", {"BATCH"}}, {"FK_ID", {"ID"}}, {"REFERENCE", {"REFERENCE"}}}});

    // Cheques and payments of posted cheque runs; CustID names the customer
    // of a refund, InvNumbers the invoice sequence numbers it paid.
    r.add({"ChecksHist",
           {{"ID", String, 6},
            {"CHECK", String, 6},
            {"BATCH", String, 8},
            {"CustID", String, 6},
            {"InvNumbers", Memo},
            {"DATE", Date},
            {"AMOUNT", Money},
            {"MANUAL", Boolean}},
           {{"FK_BATCH", {"BATCH"}}}});

    // What each cheque run paid of each invoice.
    r.add({"ChecksHistInvs",
           {{"BATCH", String, 8}, {"INVSEQ", String, 6}, {"PDTODAY", Money}},
           {{"PK_BATCH_INVSEQ", {"BATCH", "INVSEQ"}, true}}});
}

ZARN_REGISTER_TABLES(declarePostingHistoryTables)

} // namespace zarn::posting
