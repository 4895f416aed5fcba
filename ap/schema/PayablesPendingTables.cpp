// Payables rows that wait on something: holds on AP invoices, debit and
// credit memos not posted yet, and the aging a payables report prepares.
// A payable may be owed to a customer (CustID) rather than a vendor (ID).

#include "zarn/db/Schema.h"

namespace zarn::ap {

using namespace zarn::db;
using enum FieldType;

static void declarePayablesPendingTables(SchemaRegistry &r)
{
    // One row per held invoice; HELDBY is the holder's display name.
    r.add({"APHOLD",
           {
               {"REFERENCE", String, 6},
               {"HELDON", Date},
               {"HELDBY", String, 30},
               {"REASON", Memo},
               {"VENDOR", String, 6},
               {"INVNO", String, 8},
               {"BAL", Money},
               {"BATCH", String, 8},
               {"CustID", String, 6},
           },
           {{"FK_REFERENCE", {"REFERENCE"}}, {"FK_CUSTID", {"CustID"}}}});

    // Released holds, as they stood when released: a customer's keeps CustID
    // with VENDOR empty.
    r.add({"APHOLDHIST",
           {
               {"REFERENCE", String, 6},
               {"HELDON", Date},
               {"HELDBY", String, 30},
               {"REASON", Memo},
               {"VENDOR", String, 6},
               {"INVNO", String, 8},
               {"BAL", Money},
               {"BATCH", String, 8},
               {"CustID", String, 6},
           },
           {{"FK_REFERENCE", {"REFERENCE"}}, {"FK_VENDOR", {"VENDOR"}}, {"FK_CUSTID", {"CustID"}}}});

    // The four prompt-payment discount entries of an invoice that balances,
    // kept under its REFERENCE until the cheque run turns or drops them.
    r.add({"APPromptPay",
           {
               {"AMOUNT", Money},
               {"DESC", String, 40},
               {"REFERENCE", String, 6},
               {"DRCR", String, 1},
               {"ACCT", String, 40},
               {"TAXCODE", String, 3},
           },
           {{"FK_REFERENCE", {"REFERENCE"}}}});

    // Pending debit ("D") and credit ("C") memos on posted AP invoices.
    r.add({"APMemo",
           {
               {"REFERENCE", String, 6},
               {"DRCR", String, 1},
               {"AMT", Money},
               {"DATE", Date},
               {"DESC", String, 40},
               {"ID", String, 6},
               {"CUSTID", String, 6},
               {"ACCT", String, 40},
           },
           {{"FK_ID", {"ID"}}, {"FK_CUSTID", {"CUSTID"}}, {"FK_REFERENCE", {"REFERENCE"}}}});

    // Vendor rows carry ID, customer rows CustID; F* are the future brackets;
    // LastPmt and FLastPmt are the dates of the last payments.
    r.add({"APAging",
           {
               {"RecID", AutoInc},     {"ID", String, 6},       {"CustID", String, 6},  {"LastSaleDT", Date},
               {"LstSaleAmt", Money},  {"LastPmt", Date},       {"Balance", Money},     {"Current", Money},
               {"Over30", Money},      {"Over60", Money},       {"Over90", Money},      {"FLastSaleDT", Date},
               {"FLstSaleAmt", Money}, {"FLastPmt", Date},      {"FBalance", Money},    {"FCurrent", Money},
               {"FOver30", Money},     {"FOver60", Money},      {"FOver90", Money},     {"YTDSls", Money},
               {"FYTDSls", Money},
           },
           {{"PK_RECID", {"RecID"}, true}, {"FK_CUSTID", {"CustID"}}}});

    // The invoices and listed applied lines behind each APAging row.
    r.add({"APAgingDet",
           {{"ParentRec", Integer},
            {"InvNo", String, 8},
            {"Desc", String, 40},
            {"Date", Date},
            {"Amt", Money},
            {"Reference", String, 6}},
           {{"FK_PARENTREC", {"ParentRec"}}}});
}

ZARN_REGISTER_TABLES(declarePayablesPendingTables)

} // namespace zarn::ap
