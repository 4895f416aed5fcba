// The posted ledgers that postings write: general-ledger rows, the posted
// batch register, and the open items of payables and receivables.

#include "zarn/db/Schema.h"

using namespace Qt::StringLiterals;

namespace zarn::posting {

using namespace zarn::db;
using enum FieldType;

static void declarePostedLedgerTables(SchemaRegistry &r)
{
    // CURREC "X" while ticked in a reconciliation in progress, REC "X" once
    // reconciled; REF is the row's unique GL reference number.
    r.add({u"GL"_s,
           {{u"ID"_s, String, 10},
            {u"INVC"_s, String, 8},
            {u"DATE"_s, Date},
            {u"DEBIT"_s, Money},
            {u"CREDIT"_s, Money},
            {u"PERIOD"_s, String, 4},
            {u"BATCH"_s, String, 8},
            {u"DESC"_s, String, 40},
            {u"CLOSING"_s, Boolean},
            {u"ACCT"_s, String, 40},
            {u"SOURCE"_s, String, 2},
            {u"TAXCODE"_s, String, 3},
            {u"REF"_s, Double},
            {u"USERNAME"_s, String, 10},
            {u"IntID1"_s, Integer},
            {u"CURREC"_s, String, 1},
            {u"REC"_s, String, 1}},
           {{u"FK_BATCH"_s, {u"BATCH"_s}}, {u"FK_ACCT"_s, {u"ACCT"_s}}, {u"FK_PERIOD"_s, {u"PERIOD"_s}}}});

    // One row per posted batch.
    r.add({u"PstdGLBatch"_s,
           {{u"BATCH"_s, String, 8}, {u"DESC"_s, String, 35}, {u"SOURCE"_s, String, 2}, {u"PERIOD"_s, String, 4}, {u"TOTAL"_s, Money}},
           {{u"PK_BATCH"_s, {u"BATCH"_s}, true}}});

    // One row per open payables item; CustID names the customer of a refund.
    // The cheque preparation lists the open invoices by due date, invoice and
    // reference: its first screen is read along DUEDATE_INVNO instead of
    // sorting every invoice first.
    r.add({u"AP"_s,
           {{u"REFERENCE"_s, String, 6},
            {u"ID"_s, String, 6},
            {u"CustID"_s, String, 6},
            {u"TYPE"_s, String, 2},
            {u"INVNO"_s, String, 8},
            {u"DATE"_s, Date},
            {u"DUEDATE"_s, Date},
            {u"DESC"_s, String, 40},
            {u"AMT"_s, Money},
            {u"BAL"_s, Money},
            {u"DISCOUNT"_s, Money},
            {u"FullInv"_s, Money},
            {u"ENTITY"_s, String, 4},
            {u"BATCH"_s, String, 8},
            {u"ToApply"_s, Money},
            {u"PDTODAY"_s, Money},
            {u"MPDTODAY"_s, Money},
            {u"INVSEQ"_s, String, 6},
            {u"CHECK"_s, String, 6},
            {u"CKDATE"_s, Date},
            {u"CKBATCH"_s, String, 8},
            {u"DATEPD"_s, Date}},
           {{u"REFERENCE"_s, {u"REFERENCE"_s}},
            {u"FK_VENDID"_s, {u"ID"_s}},
            {u"FK_CustID"_s, {u"CustID"_s}},
            {u"INVSEQ"_s, {u"INVSEQ"_s}},
            {u"FK_BATCH"_s, {u"BATCH"_s}},
            {u"DUEDATE_INVNO"_s, {u"DUEDATE"_s, u"INVNO"_s, u"REFERENCE"_s}}}});

    // One row per receivables item: TYPE IN invoice, LC late charge, UN
    // unapplied payment, CR credit, DR debit, PA payment, PP prompt payment;
    // OEDT is the type letter of the order document behind it.
    r.add({u"AR"_s,
           {{u"ID"_s, String, 6},
            {u"REFERENCE"_s, String, 6},
            {u"INVNO"_s, String, 8},
            {u"DATE"_s, Date},
            {u"DESC"_s, String, 40},
            {u"BAL"_s, Money},
            {u"AMT"_s, Money},
            {u"TYPE"_s, String, 2},
            {u"OEDT"_s, String, 1},
            {u"BATCH"_s, String, 8},
            {u"ENTITY"_s, String, 4},
            {u"UNAPPLAMT"_s, Money},
            {u"Due"_s, Date}},
           {{u"REFERENCE"_s, {u"REFERENCE"_s}}, {u"FK_ID"_s, {u"ID"_s}}, {u"ID_INVNO"_s, {u"ID"_s, u"INVNO"_s}}}});
}

ZARN_REGISTER_TABLES(declarePostedLedgerTables)

} // namespace zarn::posting
