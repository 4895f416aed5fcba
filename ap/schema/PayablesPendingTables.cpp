// Payables rows that wait on something: holds on AP invoices, debit and
// credit memos not posted yet, and the aging a payables report prepares.
// A payable may be owed to a customer (CustID) rather than a vendor (ID).

#include "zarn/db/Schema.h"

using namespace Qt::StringLiterals;

namespace zarn::ap {

using namespace zarn::db;
using enum FieldType;

static void declarePayablesPendingTables(SchemaRegistry &r)
{
    // One row per held invoice; HELDBY is the holder's display name.
    r.add({u"APHOLD"_s,
           {
               {u"REFERENCE"_s, String, 6},
               {u"HELDON"_s, Date},
               {u"HELDBY"_s, String, 30},
               {u"REASON"_s, Memo},
               {u"VENDOR"_s, String, 6},
               {u"INVNO"_s, String, 8},
               {u"BAL"_s, Money},
               {u"BATCH"_s, String, 8},
               {u"CustID"_s, String, 6},
           },
           {{u"FK_REFERENCE"_s, {u"REFERENCE"_s}}, {u"FK_CUSTID"_s, {u"CustID"_s}}}});

    // Released holds, as they stood when released: a customer's keeps CustID
    // with VENDOR empty.
    r.add({u"APHOLDHIST"_s,
           {
               {u"REFERENCE"_s, String, 6},
               {u"HELDON"_s, Date},
               {u"HELDBY"_s, String, 30},
               {u"REASON"_s, Memo},
               {u"VENDOR"_s, String, 6},
               {u"INVNO"_s, String, 8},
               {u"BAL"_s, Money},
               {u"BATCH"_s, String, 8},
               {u"CustID"_s, String, 6},
           },
           {{u"FK_REFERENCE"_s, {u"REFERENCE"_s}}, {u"FK_VENDOR"_s, {u"VENDOR"_s}}, {u"FK_CUSTID"_s, {u"CustID"_s}}}});

    // The four prompt-payment discount entries of an invoice that balances,
    // kept under its REFERENCE until the cheque run turns or drops them.
    r.add({u"APPromptPay"_s,
           {
               {u"AMOUNT"_s, Money},
               {u"DESC"_s, String, 40},
               {u"REFERENCE"_s, String, 6},
               {u"DRCR"_s, String, 1},
               {u"ACCT"_s, String, 40},
               {u"TAXCODE"_s, String, 3},
           },
           {{u"FK_REFERENCE"_s, {u"REFERENCE"_s}}}});

    // Pending debit ("D") and credit ("C") memos on posted AP invoices.
    r.add({u"APMemo"_s,
           {
               {u"REFERENCE"_s, String, 6},
               {u"DRCR"_s, String, 1},
               {u"AMT"_s, Money},
               {u"DATE"_s, Date},
               {u"DESC"_s, String, 40},
               {u"ID"_s, String, 6},
               {u"CUSTID"_s, String, 6},
               {u"ACCT"_s, String, 40},
           },
           {{u"FK_ID"_s, {u"ID"_s}}, {u"FK_CUSTID"_s, {u"CUSTID"_s}}, {u"FK_REFERENCE"_s, {u"REFERENCE"_s}}}});

    // Vendor rows carry ID, customer rows CustID; F* are the future brackets;
    // LastPmt and FLastPmt are the dates of the last payments.
    r.add({u"APAging"_s,
           {
               {u"RecID"_s, AutoInc},     {u"ID"_s, String, 6},       {u"CustID"_s, String, 6},  {u"LastSaleDT"_s, Date},
               {u"LstSaleAmt"_s, Money},  {u"LastPmt"_s, Date},       {u"Balance"_s, Money},     {u"Current"_s, Money},
               {u"Over30"_s, Money},      {u"Over60"_s, Money},       {u"Over90"_s, Money},      {u"FLastSaleDT"_s, Date},
               {u"FLstSaleAmt"_s, Money}, {u"FLastPmt"_s, Date},      {u"FBalance"_s, Money},    {u"FCurrent"_s, Money},
               {u"FOver30"_s, Money},     {u"FOver60"_s, Money},      {u"FOver90"_s, Money},     {u"YTDSls"_s, Money},
               {u"FYTDSls"_s, Money},
           },
           {{u"PK_RECID"_s, {u"RecID"_s}, true}, {u"FK_CUSTID"_s, {u"CustID"_s}}}});

    // The invoices and listed applied lines behind each APAging row.
    r.add({u"APAgingDet"_s,
           {{u"ParentRec"_s, Integer},
            {u"InvNo"_s, String, 8},
            {u"Desc"_s, String, 40},
            {u"Date"_s, Date},
            {u"Amt"_s, Money},
            {u"Reference"_s, String, 6}},
           {{u"FK_PARENTREC"_s, {u"ParentRec"_s}}}});
}

ZARN_REGISTER_TABLES(declarePayablesPendingTables)

} // namespace zarn::ap
