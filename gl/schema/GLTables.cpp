// The General Ledger's own tables: the lines of journal batches waiting to be
// posted (their headers are BATCHTTL rows of type "GL") and the per-period
// snapshots of the account sums, and the bank accounts cash is paid into.

#include "zarn/db/Schema.h"

using namespace Qt::StringLiterals;

namespace zarn::gl {

using namespace zarn::db;
using enum FieldType;

static void declareGLTables(SchemaRegistry &r)
{
    // One line of an unposted journal batch; exactly one amount is not zero.
    r.add({u"BatchDet"_s,
           {{u"DetailID"_s, AutoInc},
            {u"BATCH"_s, String, 8},
            {u"PERIOD"_s, String, 4},
            {u"ACCT"_s, String, 40},
            {u"DATE"_s, Date},
            {u"DEBIT"_s, Money},
            {u"CREDIT"_s, Money},
            {u"DESC"_s, String, 40},
            {u"TAXCODE"_s, String, 3},
            {u"REVERSING"_s, Boolean},
            {u"SOURCE"_s, String, 2},
            {u"MISCCASH"_s, Boolean},
            {u"USERNAME"_s, String, 10},
            {u"ListOrder"_s, Integer},
            {u"ID"_s, String, 10},
            {u"INVC"_s, String, 8},
            {u"IntID1"_s, Integer}},
           {{u"PK_DETAILID"_s, {u"DetailID"_s}, true}, {u"FK_BATCH"_s, {u"BATCH"_s}}, {u"LISTORDER"_s, {u"BATCH"_s, u"ListOrder"_s}}}});

    // An account's sums as they stood for one period.
    r.add({u"GLHist"_s,
           {{u"Acct"_s, String, 40}, {u"Period"_s, String, 4}, {u"CurDR"_s, Money}, {u"CurCR"_s, Money}, {u"OldDR"_s, Money},
            {u"OldCR"_s, Money}},
           {{u"PK_ACCTPERIOD"_s, {u"Acct"_s, u"Period"_s}, true}}});

    // The shop's bank (cheque) accounts, each with the cash account it posts to.
    r.add({u"BankList"_s,
           {{u"BankNo"_s, String, 2}, {u"CshAcct"_s, String, 40}, {u"BankName"_s, String, 30},
            // What a cheque of the account prints: the branch, its address,
            // the routing code and the encoding line ("CCCCCC" where the
            // cheque number goes); the next cheque number; laser forms; and
            // the mark of a print run using the account.
            {u"BANKBRANCH"_s, String, 30}, {u"BANKADDR"_s, String, 30}, {u"BANKCODE"_s, String, 25},
            {u"BANKENCD"_s, String, 56}, {u"CHECKNO"_s, Double}, {u"LASERCKS"_s, Boolean}, {u"INUSE"_s, Boolean}},
           {{u"PK_BANKNO"_s, {u"BankNo"_s}, true}}});

    // The financial statements' roll-ups, rebuilt by every preparation: each
    // top-level account with the sums of every account below it (AcctSum),
    // and those summed across entities and cost centres by natural account
    // (AcctTTL); the history copies keep a single period's roll-ups by its
    // year and period number.
    const QList<FieldDef> sums{{u"Acct"_s, String, 40},  {u"Desc"_s, String, 30},   {u"Type"_s, String, 2},     {u"Class"_s, String, 1},
                               {u"BdgtCat"_s, String, 2}, {u"Parent"_s, String, 40}, {u"BegDR"_s, Money},        {u"BegCR"_s, Money},
                               {u"OldDR"_s, Money},       {u"OldCR"_s, Money},       {u"CurDR"_s, Money},        {u"CurCR"_s, Money},
                               {u"OldDRYA"_s, Money},     {u"OldCRYA"_s, Money},     {u"CurDRYA"_s, Money},      {u"CurCRYA"_s, Money}};
    r.add({u"AcctSum"_s, sums, {{u"ACCT"_s, {u"Acct"_s}}}});
    r.add({u"AcctTTL"_s, sums, {{u"ACCT"_s, {u"Acct"_s}}}});
    QList<FieldDef> history{{u"Year"_s, String, 2}, {u"PD"_s, String, 2}};
    history += sums;
    r.add({u"AcctSumHist"_s, history, {{u"YEARPD"_s, {u"Year"_s, u"PD"_s, u"Acct"_s}}}});
    r.add({u"AcctTTLHist"_s, history, {{u"YEARPD"_s, {u"Year"_s, u"PD"_s, u"Acct"_s}}}});

    // One year's budget by period number for every account with a budget
    // category ("IN" income, "EX" expense); PD13 only counts in a year of
    // thirteen periods.
    QList<FieldDef> budget{{u"ACCT"_s, String, 40}, {u"BDGTCAT"_s, String, 2}};
    for (int pd = 1; pd <= 13; ++pd)
        budget.append({QStringLiteral("PD%1").arg(pd), Money});
    r.add({u"BUDGET"_s, budget, {{u"FK_ACCT"_s, {u"ACCT"_s}}}});

    // The lines of a saved (recurring) batch; its header is the RBTCHHD row
    // of the same BATCH ("GL" and eight digits for the general ledger).
    r.add({u"RBTCHDT"_s,
           {{u"BATCH"_s, String, 10},
            {u"ACCT"_s, String, 40},
            {u"DEBIT"_s, Money},
            {u"CREDIT"_s, Money},
            {u"DESC"_s, String, 40},
            {u"TAXCODE"_s, String, 3}},
           {{u"FK_BATCH"_s, {u"BATCH"_s}}}});
}

ZARN_REGISTER_TABLES(declareGLTables)

} // namespace zarn::gl
