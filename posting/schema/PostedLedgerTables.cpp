// The posted ledgers that postings write: general-ledger rows, the posted
// batch register, and the open items of payables and receivables.

#include "zarn/db/Schema.h"

namespace zarn::posting {

using namespace zarn::db;
using enum FieldType;

static void declarePostedLedgerTables(SchemaRegistry &r)
{
    // CURREC "X" while ticked in a reconciliation in progress, REC "X" once
    // reconciled; REF is the row's unique GL reference number.
    r.add({"GL",
           {{"ID", String, 10},
            {"INVC", String, 8},
            {"DATE", Date},
            {"DEBIT", Money},
            {"CREDIT", Money},
            {"PERIOD", String, 4},
            {"BATCH", String, 8},
            {"DESC", String, 40},
            {"CLOSING", Boolean},
            {"ACCT", String, 40},
            {"SOURCE", String, 2},
            {"TAXCODE", String, 3},
            {"REF", Double},
            {"USERNAME", String, 10},
            {"IntID1", Integer},
            {"CURREC", String, 1},
            {"REC", String, 1}},
           {{"FK_BATCH", {"BATCH"}}, {"FK_ACCT", {"ACCT"}}, {"FK_PERIOD", {"PERIOD"}}}});

    // One row per posted batch.
    r.add({"PstdGLBatch",
           {{"BATCH", String, 8}, {"DESC", String, 35}, {"SOURCE", String, 2}, {"PERIOD", String, 4}, {"TOTAL", Money}},
           {{"PK_BATCH", {"BATCH"}, true}}});

    // One row per open payables item; CustID names the customer of a refund.
    // The cheque preparation lists the open invoices by due date, invoice and
    // reference: its first screen is read along DUEDATE_INVNO instead of
    // sorting every invoice first.
    r.add({"AP",
           {{"REFERENCE", String, 6},
            {"ID", String, 6},
            {"CustID", String, 6},
            {"TYPE", String, 2},
            {"INVNO", String, 8},
            {"DATE", Date},
            {"DUEDATE", Date},
            {"DESC", String, 40},
            {"AMT", Money},
            {"BAL", Money},
            {"DISCOUNT", Money},
            {"FullInv", Money},
            {"ENTITY", String, 4},
            {"BATCH", String, 8},
            {"ToApply", Money},
            {"PDTODAY", Money},
            {"MPDTODAY", Money},
            {"INVSEQ", String, 6},
            {"CHECK", String, 6},
            {"CKDATE", Date},
            {"CKBATCH", String, 8},
            {"DATEPD", Date}},
           {{"REFERENCE", {"REFERENCE"}},
            {"FK_VENDID", {"ID"}},
            {"FK_CustID", {"CustID"}},
            {"INVSEQ", {"INVSEQ"}},
            {"FK_BATCH", {"BATCH"}},
            {"DUEDATE_INVNO", {"DUEDATE", "INVNO", "REFERENCE"}}}});

    // One row per receivables item: TYPE IN invoice, LC late charge, UN
    // unapplied payment, CR credit, DR debit, PA payment, PP prompt payment;
    // OEDT is the type letter of the order document behind it.
    r.add({"AR",
           {{"ID", String, 6},
            {"REFERENCE", String, 6},
            {"INVNO", String, 8},
            {"DATE", Date},
            {"DESC", String, 40},
            {"BAL", Money},
            {"AMT", Money},
            {"TYPE", String, 2},
            {"OEDT", String, 1},
            {"BATCH", String, 8},
            {"ENTITY", String, 4},
            {"UNAPPLAMT", Money},
            {"Due", Date}},
           {{"REFERENCE", {"REFERENCE"}}, {"FK_ID", {"ID"}}, {"ID_INVNO", {"ID", "INVNO"}}}});
}

ZARN_REGISTER_TABLES(declarePostedLedgerTables)

} // namespace zarn::posting
