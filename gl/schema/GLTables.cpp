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
            // What a cheque of the account prints: the branch, its address,
            // the routing code and the encoding line ("CCCCCC" where the
            // cheque number goes); the next cheque number; laser forms; and
            // the mark of a print run using the account.
            {"BANKBRANCH", String, 30}, {"BANKADDR", String, 30}, {"BANKCODE", String, 25},
            {"BANKENCD", String, 56}, {"CHECKNO", Double}, {"LASERCKS", Boolean}, {"INUSE", Boolean}},
           {{"PK_BANKNO", {"BankNo"}, true}}});

    // The financial statements' roll-ups, rebuilt by every preparation: each
    // top-level account with the sums of every account below it (AcctSum),
    // and those summed across entities and cost centres by natural account
    // (AcctTTL); the history copies keep a single period's roll-ups by its
    // year and period number.
    const QList<FieldDef> sums{{"Acct", String, 40},  {"Desc", String, 30},   {"Type", String, 2},     {"Class", String, 1},
                               {"BdgtCat", String, 2}, {"Parent", String, 40}, {"BegDR", Money},        {"BegCR", Money},
                               {"OldDR", Money},       {"OldCR", Money},       {"CurDR", Money},        {"CurCR", Money},
                               {"OldDRYA", Money},     {"OldCRYA", Money},     {"CurDRYA", Money},      {"CurCRYA", Money}};
    r.add({"AcctSum", sums, {{"ACCT", {"Acct"}}}});
    r.add({"AcctTTL", sums, {{"ACCT", {"Acct"}}}});
    QList<FieldDef> history{{"Year", String, 2}, {"PD", String, 2}};
    history += sums;
    r.add({"AcctSumHist", history, {{"YEARPD", {"Year", "PD", "Acct"}}}});
    r.add({"AcctTTLHist", history, {{"YEARPD", {"Year", "PD", "Acct"}}}});

    // One year's budget by period number for every account with a budget
    // category ("IN" income, "EX" expense); PD13 only counts in a year of
    // thirteen periods.
    QList<FieldDef> budget{{"ACCT", String, 40}, {"BDGTCAT", String, 2}};
    for (int pd = 1; pd <= 13; ++pd)
        budget.append({QStringLiteral("PD%1").arg(pd), Money});
    r.add({"BUDGET", budget, {{"FK_ACCT", {"ACCT"}}}});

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
