/*
 * Writes three open supplier invoices for two vendors, the discount entries of one of them, a bank
 * account to draw cheques on, and the switch that turns the ledger on. The invoice lines are first
 * collected as SQL statements in memory, then run in one transaction with the other rows. Account
 * codes come from the Sys record. Both vendors must already exist; if either is missing, the
 * function returns before it adds anything.
 */
#include "DemoChequeRun.h"

#include "zarn/base/SysNumbers.h"
#include "zarn/base/TblSys.h"
#include "zarn/db/Transaction.h"
#include "zarn/sqlstatements/APInsertSQL.h"

#include <tuple>

namespace zarn::tools {

namespace {

QString cq(const char *s) { return QString::fromLatin1(s); }
// Raw money counts ten-thousandths, so cents are scaled by 100: 46000 cents become raw 4600000,
// which is 460.00.
db::Money cqMoney(qint64 cents) { return db::Money::fromRaw(cents * 100); }

} // namespace

void AddDemoChequeRun(TdmSys &sys, const QDate &today)
{
    db::Connection &con = *sys.MainCon();
    // Answers an empty string when no vendor has this company name, which the check below relies
    // on.
    const auto vendor = [&con](const char *company) {
        return con.scalar(cq("SELECT ID FROM VEND WHERE COMPANY = :C"), {{cq("C"), cq(company)}}).toString();
    };
    const QString aotea = vendor("Aotea Blinds & Awnings Ltd"), southern = vendor("Southern Cross Flooring Ltd");
    if (aotea.isEmpty() || southern.isEmpty())
        return;
    const QString cash = sys.Sys()[cq("CSHACCT")].asString();
    // The discount account and the payables control of the discount lines,
    // as the invoice batch wrote them for the other discounted invoice.
    const QString discountAcct = sys.Sys()[cq("APDiscountAcct")].asString();
    const QString control = sys.Sys()[cq("APACCT")].asString();

    TSysNumbers numbers = SysNumbers();
    // Each line draws its own reference as it is built, before the transaction below opens.
    const auto seq = [&numbers] { return numbers.NextReference(6); };
    const QString batch = cq("DEMO");
    sqlstatements::TSQLLines lines;
    // Only builds the statement and queues it; the lines reach the database when RunSQLLines runs.
    const auto add = [&lines](const sqlstatements::TAPInsertValues &v) {
        sqlstatements::TSQLStatement st;
        sqlstatements::APInsertSQL(v, st);
        lines.AddSQL(st);
    };
    // The two blinds invoices are dated 12 and 9 days back and due 8 and 11 days ahead, so neither
    // is overdue.
    const QDate blinds = today.addDays(-12);
    add({aotea, cq("AB-131"), cq("DCQ001"), seq(), cq("Roller blinds, Harbour apartments"), cq("IN"), batch, {}, {}, blinds,
         blinds.addDays(20), {}, {}, cqMoney(46000), cqMoney(46000), {}, cqMoney(46000), {}});
    add({aotea, cq("AB-134"), cq("DCQ002"), seq(), cq("Awning repair"), cq("IN"), batch, {}, {}, blinds.addDays(3),
         blinds.addDays(23), {}, {}, cqMoney(17250), cqMoney(17250), {}, cqMoney(17250), {}});
    // Past due with 2.5 % still offered: 23.00 of 920.00.
    const QDate vinyl = today.addDays(-35);
    add({southern, cq("SC-20501"), cq(DemoChequeDiscountInvoice), seq(), cq("Vinyl planks, Coastal oak"), cq("IN"), batch, {},
         {}, vinyl, vinyl.addDays(20), {}, {}, cqMoney(89700), cqMoney(92000), cqMoney(2300), cqMoney(92000), {}});
    // The discount off its balance, as the invoice's posting records it.
    add({southern, cq("SC-20501"), cq(DemoChequeDiscountInvoice), seq(), cq("Discount Taken"), cq("CR"), batch, {}, {}, vinyl,
         vinyl.addDays(20), {}, {}, {}, cqMoney(2300), {}, {}, {}});

    db::Transaction tx(con);
    sqlstatements::RunSQLLines(lines, con);
    // A debit to the discount account and an equal credit to the payables control, 23.00 each, so
    // the pair balances.
    for (const auto &[acct, amount, drcr] : {std::tuple{discountAcct, 2300, "D"}, std::tuple{control, 2300, "C"}})
        con.execute(cq("INSERT INTO APPromptPay (AMOUNT, \"DESC\", REFERENCE, DRCR, ACCT, TAXCODE) "
                       "VALUES (:A, 'Prompt Payment Discount for Inv SC-20501', :R, :D, :C, NULL)"),
                    {{cq("A"), QVariant::fromValue(cqMoney(amount))},
                     {cq("R"), cq(DemoChequeDiscountInvoice)},
                     {cq("D"), cq(drcr)},
                     {cq("C"), acct}});
    // An account 01 that is already there keeps its details and its next cheque number.
    if (con.scalar(cq("SELECT COUNT(*) FROM BANKLIST WHERE BANKNO = :B"), {{cq("B"), cq(DemoChequeBank)}}).toInt() == 0)
        con.execute(cq("INSERT INTO BANKLIST (BANKNO, CSHACCT, BANKNAME, BANKBRANCH, BANKADDR, BANKCODE, BANKENCD, CHECKNO, "
                       "LASERCKS, INUSE) VALUES (:B, :C, 'Harbour Bank', 'Queen Street', '1 Queen Street, Auckland', "
                       "'01-0123', 'C012345C A0123456789C CCCCCC', 1001, FALSE, FALSE)"),
                    {{cq("B"), cq(DemoChequeBank)}, {cq("C"), cash}});
    // The ledger is kept here: the cheque posting asks which bank account
    // the cheques are credited to.
    con.execute(cq("UPDATE Sys SET GL = TRUE"));
    tx.commit();
}

} // namespace zarn::tools
