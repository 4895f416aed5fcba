// The General Ledger's own tables: the lines of journal batches waiting to be
// posted (their headers are BATCHTTL rows of type "GL") and the per-period
// snapshots of the account sums, and the bank accounts cash is paid into.

#include "zarn/db/Schema.h"

namespace zarn::gl {

using namespace zarn::db;
using enum FieldType;

static void declareGLTables(SchemaRegistry &r)
{
    // One line of an unposted journal batch; exactly one amount is not zero.
    r.add({"BatchDet",
           {{"DetailID", AutoInc},
            {"BATCH", String, 8},
            {"PERIOD", String, 4},
            {"ACCT", String, 40},
            {"DATE", Date},
            {"DEBIT", Money},
            {"CREDIT", Money},
            {"DESC", String, 40},
            {"TAXCODE", String, 3},
            {"REVERSING", Boolean},
            {"SOURCE", String, 2},
            {"MISCCASH", Boolean},
            {"USERNAME", String, 10},
            {"ListOrder", Integer},
            {"ID", String, 10},
            {"INVC", String, 8},
            {"IntID1", Integer}},
           {{"PK_DETAILID", {"DetailID"}, true}, {"FK_BATCH", {"BATCH"}}, {"LISTORDER", {"BATCH", "ListOrder"}}}});

    // An account's sums as they stood for one period.
    r.add({"GLHist",
           {{"Acct", String, 40}, {"Period", String, 4}, {"CurDR", Money}, {"CurCR", Money}, {"OldDR", Money},
            {"OldCR", Money}},
           {{"PK_ACCTPERIOD", {"Acct", "Period"}, true}}});

    // The shop's bank (cheque) accounts, each with the cash account it posts to.
    r.add({"BankList",
           {{"BankNo", String, 2}, {"CshAcct", String, 40}, {"BankName", String, 30},
            // The cheque run's next number and the laser cheque's bank details.
            {"BANKBRANCH", String, 30}, {"BANKADDR", String, 30}, {"BANKCODE", String, 25}, {"BANKENCD", String, 56},
            {"CHECKNO", Double}, {"LASERCKS", Boolean}, {"INUSE", Boolean}},
           {{"PK_BANKNO", {"BankNo"}, true}}});

    // The lines of a saved (recurring) batch; its header is the RBTCHHD row
    // of the same BATCH ("GL" and eight digits for the general ledger).
    r.add({"RBTCHDT",
           {{"BATCH", String, 10},
            {"ACCT", String, 40},
            {"DEBIT", Money},
            {"CREDIT", Money},
            {"DESC", String, 40},
            {"TAXCODE", String, 3}},
           {{"FK_BATCH", {"BATCH"}}}});
}

ZARN_REGISTER_TABLES(declareGLTables)

} // namespace zarn::gl
