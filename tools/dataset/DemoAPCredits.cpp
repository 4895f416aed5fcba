#include "DemoAPCredits.h"

#include "zarn/base/SysNumbers.h"
#include "zarn/base/TblSys.h"
#include "zarn/db/Transaction.h"
#include "zarn/statements/APInsertSQL.h"

namespace zarn::tools {

namespace {

QString dc(const char *s) { return QString::fromLatin1(s); }
db::Money dcMoney(qint64 cents) { return db::Money::fromRaw(cents * 100); }

} // namespace

QString AddDemoAPCredits(TdmSys &sys, const QDate &today)
{
    db::Connection &con = *sys.MainCon();
    const auto vendor = [&con](const char *company) {
        return con.scalar(dc("SELECT ID FROM VEND WHERE COMPANY = :C"), {{dc("C"), dc(company)}}).toString();
    };
    const QString drapery = vendor("Drapery House Pty Ltd"), underlays = vendor("Comfortstep Underlays Ltd");
    if (drapery.isEmpty() || underlays.isEmpty())
        return {};
    sys.Sys().refresh();
    const QString cash = sys.Sys()[dc("CSHACCT")].asString(), control = sys.Sys()[dc("APACCT")].asString();
    const QString period = sys.Sys()[dc("APPERIOD")].asString();

    // Numbers outside the unit of work, as the postings take theirs.
    TSysNumbers numbers = SysNumbers();
    const auto seq = [&numbers] { return numbers.NextReference(6); };
    const QString batch = numbers.NextBatchNumber(8).trimmed().rightJustified(8);
    const std::vector<db::Money> refs = numbers.NextGLReferences(2);

    posting::TSQLLines lines;
    const auto add = [&lines](const posting::TAPInsertValues &v) {
        posting::TSQLStatement st;
        posting::APInsertSQL(v, st);
        lines.AddSQL(st);
    };
    const QDate noted = today.addDays(-8);
    add({drapery, dc("DH-CN18"), dc(DemoAPCreditNote), seq(), dc("Credit note, faded curtain stock"), dc("IN"), dc("DEMO"),
         {}, {}, noted, noted.addDays(30), {}, {}, dcMoney(-10000), dcMoney(-10000), {}, dcMoney(-10000), {}});
    add({drapery, dc("DH-4410"), dc(DemoAPCreditInvoices[0]), seq(), dc("Curtain track, 6 sets"), dc("IN"), dc("DEMO"), {},
         {}, noted.addDays(-10), noted.addDays(20), {}, {}, dcMoney(6000), dcMoney(6000), {}, dcMoney(6000), {}});
    add({drapery, dc("DH-4425"), dc(DemoAPCreditInvoices[1]), seq(), dc("Pelmets, lounge"), dc("IN"), dc("DEMO"), {}, {},
         noted.addDays(-4), noted.addDays(26), {}, {}, dcMoney(7000), dcMoney(7000), {}, dcMoney(7000), {}});
    // Paid by cheque 1000 in the posted batch: the invoice settled and its
    // payment row beside it.
    const QDate invoiced = today.addDays(-20), paid = today.addDays(-3);
    const QString paidSeq = seq();
    add({underlays, dc("CU-7815"), dc("DAP204"), paidSeq, dc("Underlay, 8 rolls"), dc("IN"), batch, {}, {}, invoiced,
         invoiced.addDays(30), {}, paid, {}, dcMoney(54000), {}, dcMoney(54000), {}});
    add({underlays, dc("CU-7815"), dc("DAP204"), seq(), dc("Cheque #1000"), dc("PA"), batch, {}, dc("  1000"), paid, {}, paid,
         paid, {}, dcMoney(54000), {}, {}, {}});

    db::Transaction tx(con);
    posting::RunSQLLines(lines, con);
    con.execute(dc("UPDATE VEND SET EFTACCT = :A, EFTCODE = 'UNDERLAYS', EFTSMTPRT = 'Tarrowdale Flooring', "
                   "EFTSMTREF = 'CU-7815' WHERE ID = :I"),
                {{dc("A"), dc(DemoEFTAccount)}, {dc("I"), underlays}});
    con.execute(dc("INSERT INTO PstdGLBatch (BATCH, \"DESC\", SOURCE, PERIOD, TOTAL) VALUES (:B, 'AP Cheques', 'AP', :P, :T)"),
                {{dc("B"), batch}, {dc("P"), period}, {dc("T"), QVariant::fromValue(dcMoney(54000))}});
    con.execute(dc("INSERT INTO ChecksHist (ID, \"CHECK\", BATCH, InvNumbers, \"DATE\", AMOUNT, \"MANUAL\") "
                   "VALUES (:I, '  1000', :B, :S, :D, :A, FALSE)"),
                {{dc("I"), underlays}, {dc("B"), batch}, {dc("S"), paidSeq}, {dc("D"), paid},
                 {dc("A"), QVariant::fromValue(dcMoney(54000))}});
    const struct {
        QString acct, desc;
        bool debit;
    } gl[] = {{control, dc("To Record Cheques for : ") + paid.toString(dc("yyyy-MM-dd")), true},
              {cash, dc("## Cheque # 1000"), false}};
    for (int i = 0; i < 2; ++i)
        con.execute(dc("INSERT INTO GL (ACCT, \"DESC\", DEBIT, CREDIT, PERIOD, BATCH, SOURCE, \"DATE\", REF, USERNAME) "
                       "VALUES (:A, :X, :D, :C, :P, :B, 'AP', :T, :R, 'ADMIN')"),
                    {{dc("A"), gl[i].acct},
                     {dc("X"), gl[i].desc},
                     {dc("D"), QVariant::fromValue(gl[i].debit ? dcMoney(54000) : db::Money())},
                     {dc("C"), QVariant::fromValue(gl[i].debit ? db::Money() : dcMoney(54000))},
                     {dc("P"), period},
                     {dc("B"), batch},
                     {dc("T"), paid},
                     {dc("R"), QVariant::fromValue(refs.at(std::size_t(i)))}});
    con.execute(dc("INSERT INTO EFTDetails (BATCH, VENDID, COMPANY, POSTED, AMOUNT, BANKACCT, BANKREF, SMTPRT, SMTREF) "
                   "VALUES (:B, :V, 'Comfortstep Underlays Ltd', :D, :A, :K, 'UNDERLAYS', 'Tarrowdale Flooring', 'CU-7815')"),
                {{dc("B"), batch}, {dc("V"), underlays}, {dc("D"), paid}, {dc("A"), QVariant::fromValue(dcMoney(54000))},
                 {dc("K"), dc(DemoEFTAccount)}});
    tx.commit();
    return batch;
}

} // namespace zarn::tools
