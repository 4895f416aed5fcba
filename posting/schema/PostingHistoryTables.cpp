// What a posting leaves behind besides the ledgers themselves: the posted
// batches as they were (headers and lines of GL, AR and AP batches), the tax
// totals per batch, the accounts of posted supplier invoices, the received
// payments, the prompt-payment lines of posted invoices and the cheques paid.

#include "zarn/db/Schema.h"

using namespace Qt::StringLiterals;

namespace zarn::posting {

using namespace zarn::db;
using enum FieldType;

static void declarePostingHistoryTables(SchemaRegistry &r)
{
    // Headers of posted batches of every ledger.
    r.add({u"BatchTTLHIst"_s,
           {{u"BATCH"_s, String, 8},
            {u"BATCHTYPE"_s, String, 2},
            {u"PERIOD"_s, String, 4},
            {u"DESC"_s, String, 35},
            {u"DATE"_s, Date},
            {u"TOTAL"_s, Money},
            {u"DEBITS"_s, Money},
            {u"CREDITS"_s, Money},
            {u"CLOSING"_s, Boolean},
            {u"PRNJRNL"_s, Boolean}},
           {{u"FK_BATCH"_s, {u"BATCH"_s}}, {u"FK_PERIOD"_s, {u"PERIOD"_s}}}});

    // Lines of posted GL batches, as their GL rows were written.
    r.add({u"BatchDetHist"_s,
           {{u"ID"_s, String, 10},
            {u"INVC"_s, String, 8},
            {u"PERIOD"_s, String, 4},
            {u"BATCH"_s, String, 8},
            {u"DESC"_s, String, 40},
            {u"ACCT"_s, String, 40},
            {u"SOURCE"_s, String, 2},
            {u"TAXCODE"_s, String, 3},
            {u"USERNAME"_s, String, 10},
            {u"DATE"_s, Date},
            {u"DEBIT"_s, Money},
            {u"CREDIT"_s, Money},
            {u"REVERSING"_s, Boolean},
            {u"MISCCASH"_s, Boolean},
            {u"IntID1"_s, Integer}},
           {{u"FK_BATCH"_s, {u"BATCH"_s}}, {u"FK_ACCT"_s, {u"ACCT"_s}}}});

    // Documents of posted AR invoice batches.
    r.add({u"ARBatchHist"_s,
           {{u"BATCH"_s, String, 8},
            {u"ID"_s, String, 6},
            {u"REFERENCE"_s, String, 6},
            {u"INVNO"_s, String, 8},
            {u"OEDT"_s, String, 1},
            {u"TYPE"_s, String, 2},
            {u"ENTITY"_s, String, 4},
            {u"DESC"_s, String, 40},
            {u"DATE"_s, Date},
            {u"BAL"_s, Money},
            {u"AMT"_s, Money},
            {u"Due"_s, Date}},
           {{u"FK_BATCH"_s, {u"BATCH"_s}}, {u"REFERENCE"_s, {u"REFERENCE"_s}}}});

    // Account lines of the documents of posted AR invoice batches.
    r.add({u"ARBtchDtHist"_s,
           {{u"DESC"_s, String, 40},
            {u"REFERENCE"_s, String, 6},
            {u"BATCH"_s, String, 8},
            {u"ACCT"_s, String, 40},
            {u"SOURCE"_s, String, 2},
            {u"TAXCODE"_s, String, 3},
            {u"USERNAME"_s, String, 10},
            {u"DATE"_s, Date},
            {u"AMOUNT"_s, Money}},
           {{u"FK_REFERENCE"_s, {u"REFERENCE"_s}}, {u"FK_BATCH"_s, {u"BATCH"_s}}}});

    // Tax-coded debits and credits of each posted batch, one row per tax code,
    // including their tax; TAXCREDIT and TAXDEBIT are the part of each that
    // the batch posted as tax (null on rows written before they were kept).
    r.add({u"TaxSummary"_s,
           {{u"TAXCODE"_s, String, 3},
            {u"BATCH"_s, String, 8},
            {u"PERIOD"_s, String, 4},
            {u"CREDIT"_s, Money},
            {u"DEBIT"_s, Money},
            {u"TAXCREDIT"_s, Money},
            {u"TAXDEBIT"_s, Money}},
           {{u"BATCH_TAXCODE"_s, {u"BATCH"_s, u"TAXCODE"_s}}, {u"FK_PERIOD"_s, {u"PERIOD"_s}}}});

    // Accounts of a posted supplier invoice; REF is its AP reference.
    r.add({u"APInvDet"_s, {{u"REF"_s, String, 6}, {u"ACCT"_s, String, 40}, {u"AMOUNT"_s, Money}}, {{u"FK_REF"_s, {u"REF"_s}}}});

    // Invoices of posted AP batches.
    r.add({u"APBatchHist"_s,
           {{u"ID"_s, String, 6},
            {u"INVNO"_s, String, 8},
            {u"REFERENCE"_s, String, 6},
            {u"DESC"_s, String, 40},
            {u"TYPE"_s, String, 2},
            {u"BATCH"_s, String, 8},
            {u"ENTITY"_s, String, 4},
            {u"DATE"_s, Date},
            {u"DUEDATE"_s, Date},
            {u"BAL"_s, Money},
            {u"AMT"_s, Money},
            {u"DISCOUNT"_s, Money},
            {u"FullInv"_s, Money},
            {u"HasPO"_s, Boolean}},
           {{u"FK_BATCH"_s, {u"BATCH"_s}}, {u"REFERENCE"_s, {u"REFERENCE"_s}}, {u"FK_VENDID"_s, {u"ID"_s}}}});

    // Lines of the invoices of posted AP batches.
    r.add({u"APBTCHDTHIST"_s,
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
            {u"IPDetID"_s, Integer},
            {u"IPDetExtraID"_s, Integer},
            {u"BookingID"_s, String, 6},
            {u"IsExtraCharge"_s, Boolean}},
           {{u"FK_REFERENCE"_s, {u"REFERENCE"_s}}, {u"FK_BATCH"_s, {u"BATCH"_s}}, {u"FK_STOCKPO"_s, {u"STOCKPO"_s}}}});

    // Prompt-payment discount lines of posted invoices, by AR reference.
    r.add({u"ARPromptPay"_s,
           {{u"DetailID"_s, AutoInc},
            {u"REFERENCE"_s, String, 6},
            {u"DESC"_s, String, 40},
            {u"ACCT"_s, String, 40},
            {u"TAXCODE"_s, String, 3},
            {u"DEBIT"_s, Money},
            {u"CREDIT"_s, Money}},
           {{u"PK_DETAILID"_s, {u"DetailID"_s}, true}, {u"FK_REFERENCE"_s, {u"REFERENCE"_s}}}});

    // Received payments as posted: one row per allocation of a payment.
    // ACC, ACCNAME and NAME are the account or card number, the branch or
    // card holder and the bank or card name; EXPYDATE a card's expiry.
    r.add({u"Banking"_s,
           {{u"ID"_s, String, 6},
            {u"REFERENCE"_s, String, 6},
            {u"INVNO"_s, String, 8},
            {u"DATE"_s, Date},
            {u"DESC"_s, String, 40},
            {u"AMT"_s, Money},
            {u"BATCH"_s, String, 8},
            {u"PAYREF"_s, String, 6},
            {u"TYPE"_s, String, 2},
            {u"BAL"_s, Money},
            {u"ENTITY"_s, String, 4},
            {u"ACC"_s, String, 30},
            {u"ACCNAME"_s, String, 30},
            {u"EXPYDATE"_s, String, 7},
            {u"PAYMETHOD"_s, String, 9},
            {u"NAME"_s, String, 50},
            {u"RECEIPT"_s, String, 9},
            {u"OEDT"_s, String, 1}},
           {{u"FK_BATCH"_s, {u"BATCH"_s}}, {u"FK_ID"_s, {u"ID"_s}}, {u"REFERENCE"_s, {u"REFERENCE"_s}}}});

    // Cheques and payments of posted cheque runs; CustID names the customer
    // of a refund, InvNumbers the invoice sequence numbers it paid.
    r.add({u"ChecksHist"_s,
           {{u"ID"_s, String, 6},
            {u"CHECK"_s, String, 6},
            {u"BATCH"_s, String, 8},
            {u"CustID"_s, String, 6},
            {u"InvNumbers"_s, Memo},
            {u"DATE"_s, Date},
            {u"AMOUNT"_s, Money},
            {u"MANUAL"_s, Boolean}},
           {{u"FK_BATCH"_s, {u"BATCH"_s}}}});

    // What each cheque run paid of each invoice.
    r.add({u"ChecksHistInvs"_s,
           {{u"BATCH"_s, String, 8}, {u"INVSEQ"_s, String, 6}, {u"PDTODAY"_s, Money}},
           {{u"PK_BATCH_INVSEQ"_s, {u"BATCH"_s, u"INVSEQ"_s}, true}}});
}

ZARN_REGISTER_TABLES(declarePostingHistoryTables)

} // namespace zarn::posting
