// Ledger writes: marks the invoice the demo's printed cheque run pays (AP
// PDTODAY, CKBATCH), as the run leaves it.
#include "DemoAPCredits.h"
#include "DemoJournal.h"

#include "zarn/base/SysNumbers.h"
#include "zarn/base/TblSys.h"
#include "zarn/db/Transaction.h"
#include "zarn/posting/APPost3.h"
#include "zarn/sqlstatements/APInsertSQL.h"

namespace zarn::tools {

namespace {

QString dc(const char *s) { return QString::fromLatin1(s); }
// Money's raw unit is a hundredth of a cent, so 10000 cents becomes raw 1000000, which is 100.00.
db::Money dcMoney(qint64 cents) { return db::Money::fromRaw(cents * 100); }

} // namespace

// Works in two stages: the invoices and the prepared cheque run are written in one transaction,
// then the cheque posting is run over that batch. Answers the batch number padded to eight
// characters, or an empty string when either vendor is not found.
QString AddDemoAPCredits(TdmSys &sys, const QDate &today)
{
    db::Connection &con = *sys.MainCon();
    const auto vendor = [&con](const char *company) {
        return con.scalar(dc("SELECT ID FROM VEND WHERE COMPANY = :C"), {{dc("C"), dc(company)}}).toString();
    };
    const QString drapery = vendor("Drapery House Pty Ltd"), underlays = vendor("Comfortstep Underlays Ltd");
    // Leaves before a number is taken or a row written, so a dataset without these vendors stays
    // as it was.
    if (drapery.isEmpty() || underlays.isEmpty())
        return {};
    sys.Sys().refresh();
    const QString cash = sys.Sys()[dc("CSHACCT")].asString();
    const QString period = sys.Sys()[dc("APPERIOD")].asString();

    // Numbers outside the unit of work, as the postings take theirs.
    TSysNumbers numbers = SysNumbers();
    const auto seq = [&numbers] { return numbers.NextReference(6); };

    // The rows are only collected here; nothing reaches the AP table until RunSQLLines inside the
    // transaction below.
    sqlstatements::TSQLLines lines;
    const auto add = [&lines](const sqlstatements::TAPInsertValues &v) {
        sqlstatements::TSQLStatement st;
        sqlstatements::APInsertSQL(v, st);
        lines.AddSQL(st);
    };
    // The other dates hang on this one: with the note 8 days back, DH-4410 is dated 18 days before
    // today and due 12 days after it, DH-4425 12 days before and due 18 days after.
    const QDate noted = today.addDays(-8);
    // A credit note is an ordinary IN row with negative amounts. Its 100.00 is more than either
    // invoice alone but less than their 130.00 together.
    add({drapery, dc("DH-CN18"), dc(DemoAPCreditNote), seq(), dc("Credit note, faded curtain stock"), dc("IN"), dc("DEMO"),
         {}, {}, noted, noted.addDays(30), {}, {}, dcMoney(-10000), dcMoney(-10000), {}, dcMoney(-10000), {}});
    add({drapery, dc("DH-4410"), dc(DemoAPCreditInvoices[0]), seq(), dc("Curtain track, 6 sets"), dc("IN"), dc("DEMO"), {},
         {}, noted.addDays(-10), noted.addDays(20), {}, {}, dcMoney(6000), dcMoney(6000), {}, dcMoney(6000), {}});
    add({drapery, dc("DH-4425"), dc(DemoAPCreditInvoices[1]), seq(), dc("Pelmets, lounge"), dc("IN"), dc("DEMO"), {}, {},
         noted.addDays(-4), noted.addDays(26), {}, {}, dcMoney(7000), dcMoney(7000), {}, dcMoney(7000), {}});
    // Owed to Comfortstep Underlays, then paid by cheque 1000 in a cheque
    // run the cheque posting posts: the invoice settled, its payment row,
    // the cheque history, the ledger lines and the EFT payment are its.
    const QDate invoiced = today.addDays(-20), paid = DemoDayInPeriod(sys, period, today.addDays(-3));
    // Kept in a variable because the update of AP and the CHECKS row below both find this invoice
    // by its sequence.
    const QString paidSeq = seq();
    add({underlays, dc("CU-7815"), dc("DAP204"), paidSeq, dc("Underlay, 8 rolls"), dc("IN"), dc("DEMO"), {}, {}, invoiced,
         invoiced.addDays(30), {}, {}, dcMoney(54000), dcMoney(54000), {}, dcMoney(54000), {}});
    const QString run = numbers.NextBatchNumber(8).trimmed().rightJustified(8);
    // Padded on the left to six characters, so 1000 is stored with two leading spaces.
    const QString cheque = dc("1000").rightJustified(6);
    {
        db::Transaction tx(con);
        sqlstatements::RunSQLLines(lines, con);
        con.execute(dc("UPDATE VEND SET EFTACCT = :A, EFTCODE = 'UNDERLAYS', EFTSMTPRT = 'Tarrowdale Flooring', "
                       "EFTSMTREF = 'CU-7815' WHERE ID = :I"),
                    {{dc("A"), dc(DemoEFTAccount)}, {dc("I"), underlays}});
        // The run as its printed cheques leave it.
        con.execute(dc("INSERT INTO BATCHTTL (BATCH, BATCHTYPE, PERIOD, \"DATE\", \"DESC\", TOTAL, CLOSING, PRNJRNL, PRINTED) "
                       "VALUES (:B, 'CK', :P, :D, 'AP Cheques', 0, FALSE, TRUE, TRUE)"),
                    {{dc("B"), run}, {dc("P"), period}, {dc("D"), paid}});
        // Needs the invoice row inserted above: PDTODAY takes its whole balance, 540.00, which
        // must agree with the amount of the CHECKS row.
        con.execute(dc("UPDATE AP SET PDTODAY = BAL, CKBATCH = :B WHERE INVSEQ = :S"), {{dc("B"), run}, {dc("S"), paidSeq}});
        con.execute(dc("INSERT INTO CHECKS (BATCH, ID, \"CHECK\", AMOUNT, \"DATE\", INVNUMBERS, MANUAL, VOID, REPRINT) "
                       "VALUES (:B, :I, :C, :A, :D, :S, FALSE, FALSE, FALSE)"),
                    {{dc("B"), run}, {dc("I"), underlays}, {dc("C"), cheque}, {dc("A"), QVariant::fromValue(dcMoney(54000))},
                     {dc("D"), paid}, {dc("S"), paidSeq}});
        // Committed before the posting starts, so a posting that fails does not roll this
        // transaction back.
        tx.commit();
    }
    RunDemoPosting(dc("The demo's cheque run (batch %1)").arg(run.trimmed()), [&](posting::TfrmPostingCommon &form) {
        posting::TdmAPPreparedCheques post(run, true, con.path(), dc("ADMIN"), true, &form, sys.MainCon(),
                                           {cash, false, period, paid});
        post.Open();
        // Execute runs only if Open has loaded the batch; either one failing makes the result
        // false.
        return post.Loaded() && post.Execute();
    });
    return run;
}

} // namespace zarn::tools
