// The customer and vendor transfers on a fresh dataset: the buckets moved,
// the OK rules, the rows written and their all-or-nothing run, the journal
// made from what was stored, and the payment moved between invoices.
#include "ADFixture.h"

#include "zarn/ad/Transfers.h"
#include "zarn/base/StrUtil.h"
#include "zarn/common/Messages.h"
#include "zarn/common/ZarnException.h"
#include "zarn/test/AccountSumsFollowGL.h"
#include "zarn/test/Racers.h"
#include "zarn/ui/Prompt.h"

#include <QAction>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>

namespace zarn::adtest {
namespace {

using ad::TransferMode;
using ad::TransferWhat;
using db::Money;

// Exercises the transfers of documents, receivables, payables and payments from one customer or
// vendor to another. The main path runs in three steps: the Load functions read the chosen rows,
// the Build functions turn them into SQL lines and a journal, and RunTransferLines carries the
// lines out as a whole. Rows must be stored before they are loaded, and anything changed in
// between is what the lines will meet. Payments between vendor invoices skip those steps and go
// through RunPaymentTransfer. The last group works the same transfers through their dialogs on the
// demo shop, with scripted answers.
QString rs(const char *s) { return QString::fromLatin1(s); }
Money m(double v) { return Money::fromDouble(v); }
QString innerText(const EZarnException &e) { return e.innerMessage(); }

class TransfersTest : public ADFixture {
protected:
    // Sets up the smallest ledger calendar the ageing cases need. April has no period, so a date
    // there lies after the current one, and 2613 is a single day that overlaps the end of 2612.
    // Both customers get a balance row up front, because a transfer to a customer without one
    // fails.
    TransfersTest()
    {
        ex("DELETE FROM PERIODS");
        period("2601", {2026, 1, 1}, {2026, 1, 31});
        period("2602", {2026, 2, 1}, {2026, 2, 28});
        period("2603", {2026, 3, 1}, {2026, 3, 31});
        period("2611", {2026, 11, 1}, {2026, 11, 30});
        period("2612", {2026, 12, 1}, {2026, 12, 31});
        period("2613", {2026, 12, 31}, {2026, 12, 31});
        setARPeriod("2603");
        ex("DELETE FROM CustBal");
        ex("INSERT INTO CustBal (CUSTID, BALANCE) VALUES (' FROM1', 0)");
        ex("INSERT INTO CustBal (CUSTID, BALANCE) VALUES ('   TO1', 0)");
    }
    int ex(const char *sql, const db::Params &p = {}) { return con().execute(rs(sql), p); }
    void period(const char *p, QDate s, QDate e)
    {
        ex("INSERT INTO PERIODS (PERIOD, START, \"END\") VALUES (:P, :S, :E)", {{"P", rs(p)}, {"S", s}, {"E", e}});
    }
    // Moves receivables and payables to the same period. The refresh is needed because the
    // transfer reads Sys through the data module, which would otherwise still hold the period
    // loaded before the update.
    void setARPeriod(const char *p)
    {
        ex("UPDATE Sys SET ARPERIOD = :P, APPERIOD = :P", {{"P", rs(p)}});
        dm->Sys().refresh();
    }
    // Stores an untouched item: one amount goes into both BAL and AMT, so nothing has been paid
    // off it. IDs, references and invoice numbers are passed already padded with blanks on the
    // left, as the tables hold them.
    void arRow(const char *id, const char *ref, const char *inv, const char *type, QDate d, double amt)
    {
        ex("INSERT INTO AR (ID, REFERENCE, INVNO, \"DATE\", \"DESC\", BAL, AMT, TYPE, BATCH) "
           "VALUES (:I, :R, :N, :D, 'Payment', :A, :A, :T, '       1')",
           {{"I", rs(id)}, {"R", rs(ref)}, {"N", rs(inv)}, {"D", d}, {"A", amt}, {"T", rs(type)}});
    }
    // Reads one balance column for a customer. A NULL and a missing row both come out as 0, so a 0
    // from here does not show that the row exists.
    double bal(const char *cust, const char *col)
    {
        return con().scalar(rs("SELECT IFNULL(%1, 0) FROM CustBal WHERE CUSTID = :C").arg(rs(col)), {{"C", rs(cust)}})
            .toDouble();
    }
    int count(const char *sql, const db::Params &p = {}) { return con().scalar(rs(sql), p).toInt(); }
    // Builds the lines and runs them at once. An exception from either step reaches the caller,
    // and the journal stays with the caller for checking.
    void runAR(const ad::ARTransferInput &in, ad::TransferJournal &j)
    {
        sqlstatements::TSQLLines lines;
        ad::BuildARTransfer(*dm, in, lines, j);
        ad::RunTransferLines(lines, con());
    }
};

// Which CustBal columns move for one item: each case names the type, the
// date, the AR period and the columns that change on both sides.
struct BucketCase {
    const char *name, *type;
    QDate date;
    const char *arPeriod;
    // The columns expected to change; the test requires every other balance column to stay at 0 on
    // both sides.
    QStringList moved;
};

// Ages one item of 25.50 at a time. With March current, a March invoice goes to CURRENT, one from
// February to OVER30 and one from January to OVER60. Items dated before the period also move
// BFORWARD, and an April invoice touches FUTURE and not even BALANCE. In period 2613 an invoice of
// 5 December counts as current although that period starts on the 31st.
TEST_F(TransfersTest, EachItemMovesOnlyItsOwnBucketsFromOneCustomerToTheOther)
{
    const BucketCase cases[] = {
        {"unapplied in the period", "UN", {2026, 3, 5}, "2603", {"CREDIT"}},
        {"unapplied before the period", "UN", {2026, 2, 5}, "2603", {"CREDIT", "BFORWARD"}},
        {"invoice in the period", "IN", {2026, 3, 5}, "2603", {"CURRENT", "BALANCE"}},
        {"invoice one period back", "IN", {2026, 2, 5}, "2603", {"OVER30", "BALANCE", "BFORWARD"}},
        {"invoice two periods back", "IN", {2026, 1, 5}, "2603", {"OVER60", "BALANCE", "BFORWARD"}},
        {"invoice after the period", "IN", {2026, 4, 5}, "2603", {"FUTURE"}},
        {"thirteenth period ages as the twelfth", "IN", {2026, 12, 5}, "2613", {"CURRENT", "BALANCE"}},
    };
    const QStringList all{"WIP", "BALANCE", "FUTURE", "CURRENT", "OVER30", "OVER60", "OVER90", "CREDIT", "BFORWARD"};
    int n = 0;
    for (const BucketCase &c : cases) {
        SCOPED_TRACE(c.name);
        // Every case starts from zero balances, so the amounts read afterwards are the movement
        // itself. Without this the cases would add up.
        ex("UPDATE CustBal SET WIP = 0, BALANCE = 0, FUTURE = 0, \"CURRENT\" = 0, OVER30 = 0, OVER60 = 0, OVER90 = 0, "
           "CREDIT = 0, BFORWARD = 0");
        setARPeriod(c.arPeriod);
        // Gives each case its own reference, six places wide: "   101", "   102" and so on.
        const QString ref = QString::number(100 + ++n).rightJustified(6);
        arRow(" FROM1", ref.toLatin1().constData(), "    P1", c.type, c.date, 25.5);
        ad::ARTransferInput in;
        in.what = QString::fromLatin1(c.type) == rs("UN") ? TransferWhat::UnAssigned : TransferWhat::ARInvoices;
        in.from = rs(" FROM1");
        in.to = rs("   TO1");
        in.userName = rs("ADMIN");
        for (const auto &r : ad::LoadTransferARRows(con(), in.what, in.from, rs("    P1")))
            if (r.Reference == ref)
                in.ar.push_back(r);
        ASSERT_EQ(in.ar.size(), 1u);
        ad::TransferJournal j;
        runAR(in, j);
        for (const QString &col : all) {
            // The To customer gains what the From customer loses. A column that must not move is
            // expected at 0 on one side and minus 0 on the other, which compare equal.
            const double want = c.moved.contains(col) ? 25.5 : 0;
            EXPECT_DOUBLE_EQ(bal("   TO1", col.toLatin1().constData()), want) << col.toStdString();
            EXPECT_DOUBLE_EQ(bal(" FROM1", col.toLatin1().constData()), -want) << col.toStdString();
        }
        EXPECT_EQ(count("SELECT COUNT(*) FROM AR WHERE ID = '   TO1' AND BAL = 25.5 AND TYPE = :T", {{"T", rs(c.type)}}),
                  1);
        // The old row stays on file with nothing left on it; the transfer does not delete it.
        EXPECT_EQ(count("SELECT COUNT(*) FROM AR WHERE REFERENCE = :R AND BAL = 0", {{"R", ref}}), 1);
        ex("DELETE FROM AR");
    }
}

// Follows one payment of 40 from the rows loaded to the printed text. The original is cleared, a
// DR row under the same reference reverses it for the From customer, and a new UN row carries the
// 40 for the To customer. The batch number in the journal has to match the batch stored.
TEST_F(TransfersTest, AnUnappliedPaymentMovesWithAReversalANewRowAndAJournalOfWhatWasStored)
{
    arRow(" FROM1", "   900", "      ", "UN", {2026, 3, 5}, 40);
    ad::ARTransferInput in;
    in.what = TransferWhat::UnAssigned;
    in.from = rs(" FROM1");
    in.to = rs("   TO1");
    in.ar = ad::LoadTransferARRows(con(), in.what, in.from, {});
    ASSERT_EQ(in.ar.size(), 1u);
    ad::TransferJournal j;
    runAR(in, j);
    EXPECT_EQ(count("SELECT COUNT(*) FROM AR WHERE ID = ' FROM1' AND TYPE = 'DR' AND AMT = 40 AND REFERENCE = '   900'"),
              1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM AR WHERE ID = '   TO1' AND TYPE = 'UN' AND BAL = 40"), 1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM PstdGLBatch WHERE BATCH = :B AND SOURCE = 'AR'", {{"B", j.Batch}}), 1);
    const QString text = ad::TransferJournalLines(j, false).join(QLatin1Char('\n'));
    EXPECT_TRUE(text.contains(rs("Accounts Receivable Transfer Transaction Journal")));
    EXPECT_TRUE(text.contains(rs("Accounts Receivable transactions.")));
    EXPECT_TRUE(text.contains(rs(" FROM1")));
    EXPECT_TRUE(text.contains(rs("   TO1")));
    EXPECT_TRUE(text.contains(rs("Transfer Payment")));
    // The row's date whole, in the shop's format, within its 10 places.
    EXPECT_TRUE(text.contains(rs("05/03/2026"))) << text.toStdString();
}

TEST_F(TransfersTest, AToCustomerWithoutBalancesFailsTheWholeTransferAndStoresNothing)
{
    // Removes the balance row that the transfer has to update. That one failing statement is
    // enough to undo the whole run.
    ex("DELETE FROM CustBal WHERE CUSTID = '   TO1'");
    arRow(" FROM1", "   901", "      ", "UN", {2026, 3, 5}, 40);
    ad::ARTransferInput in;
    in.what = TransferWhat::UnAssigned;
    in.from = rs(" FROM1");
    in.to = rs("   TO1");
    in.ar = ad::LoadTransferARRows(con(), in.what, in.from, {});
    ad::TransferJournal j;
    // Counted after the item is stored and before the run, so equal counts later mean that no
    // reversal, copy or batch was left behind.
    const int arBefore = count("SELECT COUNT(*) FROM AR"), batches = count("SELECT COUNT(*) FROM PstdGLBatch");
    try {
        runAR(in, j);
        FAIL() << "the transfer ran";
    } catch (const EZarnException &e) {
        // The outer message tells the user that everything was rolled back, and the inner one
        // keeps the cause. Both are checked because they are read separately.
        EXPECT_EQ(e.message(), rs("There was an error in the Transfer. Changes have been rolled back."));
        EXPECT_EQ(innerText(e), rs("SQL Failed."));
    }
    EXPECT_EQ(count("SELECT COUNT(*) FROM AR"), arBefore);
    EXPECT_EQ(count("SELECT COUNT(*) FROM PstdGLBatch"), batches);
    EXPECT_DOUBLE_EQ(bal(" FROM1", "CREDIT"), 0);
}

// An unposted document counts as work in progress with its tax: 100 plus 10. For a credit note the
// sign turns, so the To customer goes to -110 and the From customer to 110. There are no
// receivable or ledger rows to move, so the journal stays empty.
TEST_F(TransfersTest, AnUnpostedCreditNoteMovesItsWorkInProgressNegated)
{
    ex("INSERT INTO OE (ID, TYPE, NUMBER, SUBTOTAL, FEDTAX, POSTED) VALUES (' FROM1', 'C', '     C77', 100, 10, :F)",
       {{"F", false}});
    ad::ARTransferInput in;
    in.from = rs(" FROM1");
    in.to = rs("   TO1");
    in.docs = ad::LoadTransferDocs(con(), TransferMode::Receivables, in.from, rs("     C77"));
    ASSERT_EQ(in.docs.size(), 1u);
    ad::TransferJournal j;
    runAR(in, j);
    EXPECT_DOUBLE_EQ(bal("   TO1", "WIP"), -110);
    EXPECT_DOUBLE_EQ(bal(" FROM1", "WIP"), 110);
    // The document itself changes hands; it is found under its old number with the new customer.
    EXPECT_EQ(count("SELECT COUNT(*) FROM OE WHERE NUMBER = '     C77' AND ID = '   TO1'"), 1);
    EXPECT_TRUE(j.empty());
}

// The group document is there but has no rows in OEQuoteGrps. The transfer must fail rather than
// move the bare document, which is still with the From customer afterwards.
TEST_F(TransfersTest, AGroupWithoutGroupRowsFailsAndMovesNothing)
{
    ex("INSERT INTO OE (ID, TYPE, NUMBER, SUBTOTAL, FEDTAX, POSTED) VALUES (' FROM1', 'G', '     G1', 0, 0, :F)",
       {{"F", false}});
    ad::ARTransferInput in;
    in.mode = TransferMode::Quotes;
    in.from = rs(" FROM1");
    in.to = rs("   TO1");
    in.docs = ad::LoadTransferDocs(con(), in.mode, in.from, rs("     G1"));
    ASSERT_EQ(in.docs.size(), 1u);
    ad::TransferJournal j;
    EXPECT_THROW(runAR(in, j), EZarnException);
    EXPECT_EQ(count("SELECT COUNT(*) FROM OE WHERE NUMBER = '     G1' AND ID = ' FROM1'"), 1);
}

// Takes a posted invoice of 100 plus 10 tax through every kind of row it has: one document, one
// receivable of 110 and two ledger credits of 100 and 10. Being posted, it no longer counts as
// work in progress, so WIP stays at 0 while CURRENT and BALANCE move.
TEST_F(TransfersTest, APostedInvoiceMovesWithItsReceivableAndGLLinesButNoWorkInProgress)
{
    ex("INSERT INTO OE (ID, TYPE, NUMBER, SUBTOTAL, FEDTAX, POSTED) VALUES (' FROM1', 'I', '    I300', 100, 10, :T)",
       {{"T", true}});
    arRow(" FROM1", "   300", "    I300", "IN", {2026, 3, 10}, 110);
    ex("INSERT INTO GL (ID, INVC, \"DATE\", DEBIT, CREDIT, PERIOD, BATCH, \"DESC\", ACCT, SOURCE, REF) VALUES "
       "(' FROM1', '    I300', :D, 0, 100, '2603', '       1', 'Sales', '4000', 'OE', 5001)",
       {{"D", QDate(2026, 3, 10)}});
    ex("INSERT INTO GL (ID, INVC, \"DATE\", DEBIT, CREDIT, PERIOD, BATCH, \"DESC\", ACCT, SOURCE, REF) VALUES "
       "(' FROM1', '    I300', :D, 0, 10, '2603', '       1', 'GST', '2210', 'OE', 5002)",
       {{"D", QDate(2026, 3, 10)}});
    ad::ARTransferInput in;
    in.from = rs(" FROM1");
    in.to = rs("   TO1");
    in.docs = ad::LoadTransferDocs(con(), TransferMode::Receivables, in.from, rs("    I300"));
    in.ar = ad::LoadTransferARRows(con(), TransferWhat::OEInvoices, in.from, rs("    I300"));
    in.gl = ad::LoadTransferGLRows(con(), in.from, rs("    I300"));
    ASSERT_EQ(in.docs.size(), 1u);
    ASSERT_EQ(in.ar.size(), 1u);
    ASSERT_EQ(in.gl.size(), 2u);
    // Filled in as if everything had been ticked in the dialog. All three totals come to 110, so
    // the transfer is allowed.
    ad::TransferTicks t;
    t.fromSet = t.toSet = t.numberSet = true;
    t.docs = 1;
    t.ar = 1;
    t.gl = 2;
    t.docTotal = in.docs[0].Total();
    t.arTotal = in.ar[0].Bal;
    t.glTotal = in.gl[0].Credit + in.gl[1].Credit;
    t.currentPosted = true;
    EXPECT_TRUE(ad::ARTransferOK(TransferMode::Receivables, TransferWhat::OEInvoices, t).ok);
    ad::TransferJournal j;
    runAR(in, j);
    EXPECT_EQ(count("SELECT COUNT(*) FROM OE WHERE NUMBER = '    I300' AND ID = '   TO1'"), 1);
    EXPECT_DOUBLE_EQ(bal("   TO1", "WIP"), 0);
    EXPECT_DOUBLE_EQ(bal("   TO1", "CURRENT"), 110);
    EXPECT_DOUBLE_EQ(bal(" FROM1", "BALANCE"), -110);
    // An invoice is reversed by a CR row, where an unapplied payment is reversed by a DR row.
    EXPECT_EQ(count("SELECT COUNT(*) FROM AR WHERE ID = ' FROM1' AND TYPE = 'CR' AND AMT = 110"), 1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM AR WHERE ID = '   TO1' AND TYPE = 'IN' AND BAL = 110"), 1);
    // Each GL line reversed for the From customer and copied for the To one.
    EXPECT_EQ(count("SELECT COUNT(*) FROM GL WHERE ID = ' FROM1' AND BATCH = :B AND DEBIT = 100", {{"B", j.Batch}}), 1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM GL WHERE ID = '   TO1' AND BATCH = :B AND CREDIT = 100", {{"B", j.Batch}}), 1);
    // Two ledger lines, each with a reversal and a copy.
    EXPECT_EQ(j.GL.size(), 4u);
}

// Only the group is picked, yet three documents and two group rows must move. The member quotes
// are reached through OEQuoteGrps, so its rows have to name the group as PARENT.
TEST_F(TransfersTest, AQuoteGroupMovesItsMemberQuotesItsGroupRowsAndItself)
{
    for (const char *n : {"     G2", "     Q21", "     Q22"})
        ex("INSERT INTO OE (ID, TYPE, NUMBER, SUBTOTAL, FEDTAX, POSTED) VALUES (' FROM1', :T, :N, 10, 0, :F)",
           {{"T", rs(n).trimmed().left(1)}, {"N", rs(n)}, {"F", false}});
    for (const char *q : {"     Q21", "     Q22"})
        ex("INSERT INTO OEQuoteGrps (PARENT, QUOTE, CUSTOMER, ParentType, QuoteType) VALUES ('     G2', :Q, ' FROM1', 'G', "
           "'Q')",
           {{"Q", rs(q)}});
    ad::ARTransferInput in;
    in.mode = TransferMode::Quotes;
    in.from = rs(" FROM1");
    in.to = rs("   TO1");
    // Loads the group alone. Its quotes are not part of the input; the transfer looks them up for
    // itself.
    in.docs = ad::LoadTransferDocs(con(), in.mode, in.from, rs("     G2"));
    ASSERT_EQ(in.docs.size(), 1u);
    ad::TransferJournal j;
    runAR(in, j);
    EXPECT_EQ(count("SELECT COUNT(*) FROM OE WHERE ID = '   TO1' AND NUMBER IN ('     G2', '     Q21', '     Q22')"), 3);
    EXPECT_EQ(count("SELECT COUNT(*) FROM OEQuoteGrps WHERE PARENT = '     G2' AND CUSTOMER = '   TO1'"), 2);
    // Quotes carry no work in progress and no journal.
    EXPECT_DOUBLE_EQ(bal("   TO1", "WIP"), 0);
    EXPECT_TRUE(j.empty());
}

// One set of ticks with the answer expected from the OK rule: how many rows of each kind are
// ticked, what they add up to, and whether the document is posted.
struct OKCase {
    const char *name;
    TransferWhat what;
    bool posted;
    int docs, ar, gl;
    double doc, arT, glT;
    bool ok;
    // Which balance label goes with the answer: 0 when the totals agree, 1 when they differ, and
    // -1 in the cases where no totals are compared.
    int label;
};

// A posted document needs its total, the receivables and the ledger lines to agree. 110.001, 110
// and 110.004 all come to 110.00 and pass, while a ledger total of 100 does not. An unposted
// document needs only its own tick, AR invoices are compared with the ledger alone, and unapplied
// payments with nothing.
TEST(TransferOKRule, OKGoesOnlyWhenTheTickedTotalsAgreeToTheCent)
{
    const OKCase cases[] = {
        {"posted, all equal", TransferWhat::OEInvoices, true, 1, 1, 1, 110, 110, 110, true, 0},
        {"posted, equal after rounding", TransferWhat::OEInvoices, true, 1, 1, 1, 110.001, 110, 110.004, true, 0},
        {"posted, GL off", TransferWhat::OEInvoices, true, 1, 1, 1, 110, 110, 100, false, 1},
        {"posted, no GL ticked", TransferWhat::OEInvoices, true, 1, 1, 0, 110, 110, 0, false, 1},
        {"unposted, document alone", TransferWhat::OEInvoices, false, 1, 0, 0, 110, 0, 0, true, -1},
        {"unposted, none ticked", TransferWhat::OEInvoices, false, 0, 0, 0, 0, 0, 0, false, -1},
        {"AR invoices equal", TransferWhat::ARInvoices, false, 0, 1, 1, 0, 50, 50, true, 0},
        {"AR invoices off", TransferWhat::ARInvoices, false, 0, 1, 1, 0, 50, 49, false, 1},
        {"unapplied ticked", TransferWhat::UnAssigned, false, 0, 1, 0, 0, 50, 0, true, -1},
    };
    for (const OKCase &c : cases) {
        SCOPED_TRACE(c.name);
        ad::TransferTicks t;
        t.fromSet = t.toSet = t.numberSet = true;
        t.docs = c.docs;
        t.ar = c.ar;
        t.gl = c.gl;
        t.docTotal = m(c.doc);
        t.arTotal = m(c.arT);
        t.glTotal = m(c.glT);
        t.currentPosted = c.posted;
        const ad::TransferOK r = ad::ARTransferOK(TransferMode::Receivables, c.what, t);
        EXPECT_EQ(r.ok, c.ok);
        EXPECT_EQ(r.balanceLabel, c.label);
    }
    // The AP rule: an invoice of 100.00 against GL debits of 80 and 20.
    EXPECT_TRUE(ad::APTransferOK(true, 1, 2, m(100), m(80) + m(20)));
    EXPECT_FALSE(ad::APTransferOK(true, 1, 1, m(100), m(80)));
    // The totals agree here, so it is the false first argument alone that forbids the transfer.
    EXPECT_FALSE(ad::APTransferOK(false, 1, 2, m(100), m(100)));
}

// ---- vendor invoices -------------------------------------------------------

class APTransfersTest : public TransfersTest {
protected:
    // Adds a row to invoice A100 of vendor VEN1. Vendor and invoice are fixed, so several calls
    // build one invoice of several rows; the reference also serves as INVSEQ and must differ
    // between them.
    void apRow(const char *ref, const char *type, double amt, double bal, const QString &desc = rs("Carpet"))
    {
        ex("INSERT INTO AP (REFERENCE, ID, TYPE, INVNO, \"DATE\", \"DESC\", AMT, BAL, INVSEQ, BATCH) "
           "VALUES (:R, ' VEN1', :T, '    A100', :D, :S, :A, :B, :R, '       1')",
           {{"R", rs(ref)}, {"T", rs(type)}, {"D", QDate(2026, 3, 2)}, {"S", desc}, {"A", amt}, {"B", bal}});
    }
    // Adds a ledger line for the same invoice. REF is worked out from the amounts, so a debit of
    // 80 gets 1080 and a credit of 50 gets 1050, and two lines of the same amount would share one.
    void glRow(double debit, double credit)
    {
        ex("INSERT INTO GL (ID, INVC, \"DATE\", DEBIT, CREDIT, PERIOD, BATCH, \"DESC\", ACCT, SOURCE, REF) "
           "VALUES (' VEN1', '    A100', :D, :DR, :CR, '2603', '       1', 'Carpet', '5000', 'AP', :F)",
           {{"D", QDate(2026, 3, 2)}, {"DR", debit}, {"CR", credit}, {"F", 1000 + debit + credit}});
    }
    // Loads what is stored at the moment of the call, so every apRow and glRow must come before
    // it.
    ad::APTransferInput input()
    {
        ad::APTransferInput in;
        in.from = rs(" VEN1");
        in.to = rs(" VEN2");
        in.userName = rs("ADMIN");
        in.ap = ad::LoadTransferAPRows(con(), in.from, rs("    A100"));
        in.gl = ad::LoadTransferAPGLRows(con(), in.from, rs("    A100"));
        return in;
    }
    // The running reference number kept in Sys; a test compares it before and after a transfer.
    double reference() { return con().scalar(rs("SELECT REFERENCE FROM Sys")).toDouble(); }
};

// Moves an invoice of two rows and two ledger lines in one go. However many rows there are, one
// batch is made, and the running reference goes up by exactly four.
TEST_F(APTransfersTest, AnInvoiceMovesWithOneBatchItsRowsAndReversedGLLines)
{
    // The long description checks the cutting: the new row holds "Transfer " followed by 30 of the
    // 40 letters, 39 characters in all.
    apRow("   501", "IN", 100, 100, QString(40, QLatin1Char('D')));
    apRow("   502", "IN", 30, 30);
    glRow(80, 0);
    glRow(0, 50);
    ad::APTransferInput in = input();
    ASSERT_EQ(in.ap.size(), 2u);
    ASSERT_EQ(in.gl.size(), 2u);
    const double refBefore = reference();
    const int batchesBefore = count("SELECT COUNT(*) FROM PstdGLBatch");
    sqlstatements::TSQLLines lines;
    ad::TransferJournal j;
    ad::BuildAPTransfer(*dm, in, lines, j);
    ad::RunTransferLines(lines, con());
    EXPECT_EQ(count("SELECT COUNT(*) FROM PstdGLBatch"), batchesBefore + 1);
    EXPECT_DOUBLE_EQ(reference() - refBefore, 4);
    EXPECT_EQ(con().scalar(rs("SELECT \"DESC\" FROM AP WHERE ID = ' VEN2' AND AMT = 100")).toString(),
              rs("Transfer ") + QString(30, QLatin1Char('D')));
    EXPECT_EQ(count("SELECT COUNT(*) FROM AP WHERE ID = ' VEN1' AND TYPE = 'CR' AND BAL = 0 AND AMT = 100"), 1);
    // The original keeps its type and amount and only its balance goes to 0; the CR row checked
    // just before is a separate one.
    EXPECT_EQ(count("SELECT COUNT(*) FROM AP WHERE REFERENCE = '   501' AND TYPE = 'IN' AND BAL = 0"), 1);
    // The reversal of the credit of 50 is a debit of 50 with no credit.
    EXPECT_EQ(count("SELECT COUNT(*) FROM GL WHERE ID = ' VEN1' AND BATCH = :B AND DEBIT = 50 AND CREDIT IS NULL",
                    {{"B", j.Batch}}),
              1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM GL WHERE ID = ' VEN2' AND BATCH = :B", {{"B", j.Batch}}), 2);
    const QStringList text = ad::TransferJournalLines(j, true);
    EXPECT_EQ(text.first(), rs("Accounts Payable Transfer Transaction Journal"));
    const QString all = text.join(QLatin1Char('\n'));
    EXPECT_TRUE(all.contains(rs("Accounts Payable transactions.")));
    EXPECT_TRUE(all.contains(rs("General Ledger transactions.")));
    EXPECT_TRUE(all.contains(rs("|CR")));
}

// The reversal and the copy of a GL line fall on one account: its debits
// and its credits both grow, and the sums the trial balance reads show it.
TEST_F(APTransfersTest, AnInvoicesMovedGLLinesMoveTheAccountsSumsAndThePeriodsSnapshotAsTheirRows)
{
    // Account 5000 is added only if the dataset lacks it, as the ledger lines of this class are
    // posted there.
    ex("INSERT INTO ACCT (ACCT, \"DESC\", HEADER) SELECT '5000', 'Purchases', FALSE "
       "WHERE NOT EXISTS (SELECT 1 FROM ACCT WHERE ACCT = '5000')");
    apRow("   501", "IN", 100, 100);
    glRow(80, 0);
    glRow(0, 50);
    // Created after the rows are seeded and before the transfer, so what it compares is the
    // transfer's own movement. The debit of 80 gives a credit of 80 and a new debit of 80, the
    // credit of 50 a debit and a new credit of 50. Debits and credits of the account thus each
    // grow by 130.
    test::TAccountSumsFollowGL sums(con(), rs("2603"));
    sqlstatements::TSQLLines lines;
    ad::TransferJournal j;
    ad::BuildAPTransfer(*dm, input(), lines, j);
    ad::RunTransferLines(lines, con());
    EXPECT_EQ(sums.Check(), QStringList{rs("5000")});
}

// The moved item's old row keeps its balance less the amount moved, rounded
// to cents: a fraction of a cent it held beyond what was loaded is not left.
TEST_F(APTransfersTest, TheMovedItemsOldRowIsLeftAtItsBalanceLessTheAmountMovedRoundedToCents)
{
    arRow(" FROM1", "   950", "      ", "UN", {2026, 3, 5}, 40);
    ad::ARTransferInput ar;
    ar.what = TransferWhat::UnAssigned;
    ar.from = rs(" FROM1");
    // Loaded while the balance is still 40.00; the stored figure is raised only afterwards. The
    // transfer then takes 40.00 from 40.0049, and the remaining 0.0049 has to round to 0.
    ar.ar = ad::LoadTransferARRows(con(), ar.what, ar.from, {});
    // A fraction of a cent beyond what was loaded.
    ex("UPDATE AR SET BAL = 40.0049 WHERE REFERENCE = '   950' AND TYPE = 'UN'");
    ar.to = rs("   TO1");
    ASSERT_EQ(ar.ar.size(), 1u);
    ad::TransferJournal arJournal;
    runAR(ar, arJournal);

    apRow("   951", "IN", 100, 100);
    glRow(80, 0);
    glRow(0, 20);
    ad::APTransferInput ap = input();
    ASSERT_EQ(ap.ap.size(), 1u);
    // The same for payables: 100 was loaded, 100.0049 is stored by the time the lines run.
    ex("UPDATE AP SET BAL = 100.0049 WHERE REFERENCE = '   951' AND TYPE = 'IN'");
    sqlstatements::TSQLLines lines;
    ad::TransferJournal apJournal;
    ad::BuildAPTransfer(*dm, ap, lines, apJournal);
    ad::RunTransferLines(lines, con());

    for (const char *sql : {"SELECT BAL FROM AR WHERE REFERENCE = '   950' AND TYPE = 'UN' AND ID = ' FROM1'",
                            "SELECT BAL FROM AP WHERE REFERENCE = '   951' AND TYPE = 'IN' AND ID = ' VEN1'"}) {
        SCOPED_TRACE(sql);
        const QVariant bal = con().scalar(rs(sql));
        // A NULL would turn into 0 in the comparison that follows and pass for a cleared balance,
        // so it is ruled out first.
        ASSERT_FALSE(bal.isNull());
        // Compared exactly and not within a tolerance, since the point is that no fraction stays
        // behind.
        EXPECT_EQ(bal.toDouble(), 0.0);
    }
}

// An invoice can move only while nothing has been paid off it. A balance of 60 on an amount of 100
// gives 6092, and an invoice number the vendor does not have gives 6091.
TEST_F(APTransfersTest, APartlyPaidOrUnknownInvoiceIsRefusedWithItsMessage)
{
    apRow("   511", "IN", 100, 60);
    try {
        ad::CheckAPTransferInvoice(con(), rs(" VEN1"), rs("    A100"));
        FAIL();
    } catch (const EZarnException &e) {
        EXPECT_EQ(e.number(), 6092);
    }
    try {
        ad::CheckAPTransferInvoice(con(), rs(" VEN1"), rs("    NONE"));
        FAIL();
    } catch (const EZarnException &e) {
        EXPECT_EQ(e.number(), 6091);
    }
}

TEST_F(APTransfersTest, AFailingStatementLeavesPayablesLedgerAndBatchesAsBefore)
{
    // A credit row without its invoice: the balance update finds no row.
    apRow("   521", "CR", 100, 100);
    glRow(100, 0);
    ad::APTransferInput in = input();
    // The counts are taken after loading and before the run. Building the lines must still succeed
    // here; the failure comes when they are carried out, after which all three tables must be as
    // they were.
    const int ap = count("SELECT COUNT(*) FROM AP"), gl = count("SELECT COUNT(*) FROM GL"),
              batches = count("SELECT COUNT(*) FROM PstdGLBatch");
    sqlstatements::TSQLLines lines;
    ad::TransferJournal j;
    ad::BuildAPTransfer(*dm, in, lines, j);
    EXPECT_THROW(ad::RunTransferLines(lines, con()), EZarnException);
    EXPECT_EQ(count("SELECT COUNT(*) FROM AP"), ap);
    EXPECT_EQ(count("SELECT COUNT(*) FROM GL"), gl);
    EXPECT_EQ(count("SELECT COUNT(*) FROM PstdGLBatch"), batches);
}

// ---- vendor payments -------------------------------------------------------

struct PayCase {
    const char *name;
    double fromBal, toBal, pay;
    int refusal; // 0: moved
};

// Moving a payment raises the From balance and lowers the To balance by its amount. 60 + 40
// reaches the invoice's 100 and passes, while 70 + 40 = 110 goes over it. On the other side 40 -
// 40 = 0 passes and 40 - 40.01 does not. In that last case the From balance is 59.99, which comes
// to exactly 100, so the To invoice is the only ground for refusal.
TEST_F(APTransfersTest, APaymentMovesOnlyWhenBothInvoicesCanTakeIt)
{
    const PayCase cases[] = {
        {"from balance 60 takes back 40", 60, 100, 40, 0},
        {"from balance 70 cannot", 70, 100, 40, 6534},
        {"to balance 40 takes 40.00", 60, 40, 40, 0},
        {"to balance 40 refuses 40.01", 59.99, 40, 40.01, 6535},
    };
    for (const PayCase &c : cases) {
        SCOPED_TRACE(c.name);
        ex("DELETE FROM AP");
        ex("INSERT INTO AP (REFERENCE, ID, TYPE, INVNO, AMT, BAL) VALUES ('   601', ' VEN1', 'IN', '    F1', 100, :B)",
           {{"B", c.fromBal}});
        // The payment shares its reference with the invoice it pays, and TYPE tells the two apart.
        // That shared reference is what the move changes.
        ex("INSERT INTO AP (REFERENCE, ID, TYPE, INVNO, AMT, BAL) VALUES ('   601', ' VEN1', 'PA', '    F1', :P, 0)",
           {{"P", c.pay}});
        ex("INSERT INTO AP (REFERENCE, ID, TYPE, INVNO, AMT, BAL) VALUES ('   602', ' VEN2', 'IN', '    T1', 100, :B)",
           {{"B", c.toBal}});
        if (c.refusal) {
            try {
                ad::RunPaymentTransfer(con(), rs("   601"), rs("   602"));
                FAIL();
            } catch (const EZarnException &e) {
                EXPECT_EQ(e.number(), c.refusal);
            }
            EXPECT_EQ(count("SELECT COUNT(*) FROM AP WHERE TYPE = 'PA' AND REFERENCE = '   601'"), 1);
            continue;
        }
        ad::RunPaymentTransfer(con(), rs("   601"), rs("   602"));
        EXPECT_EQ(count("SELECT COUNT(*) FROM AP WHERE TYPE = 'PA' AND REFERENCE = '   602' AND ID = ' VEN2' AND "
                        "INVNO = '    T1'"),
                  1);
        // Needs no condition on TYPE: the payment has left reference 601, so the invoice is the
        // only row there. Under 602 there are now two rows, and the next query has to ask for the
        // invoice.
        EXPECT_DOUBLE_EQ(con().scalar(rs("SELECT BAL FROM AP WHERE REFERENCE = '   601'")).toDouble(), c.fromBal + c.pay);
        EXPECT_DOUBLE_EQ(con().scalar(rs("SELECT BAL FROM AP WHERE REFERENCE = '   602' AND TYPE = 'IN'")).toDouble(),
                         c.toBal - c.pay);
    }
}

// The held row is reached last, when the other two are already in edit. The refusal must therefore
// also give those up, which the unchanged rows and the successful second attempt show.
TEST_F(APTransfersTest, AnInvoiceRowHeldByAnotherProgramRefusesThePaymentMoveAndChangesNothing)
{
    ex("DELETE FROM AP");
    // The To invoice first: the other program holds the table's first row,
    // the last of the three this move puts into edit.
    ex("INSERT INTO AP (REFERENCE, ID, TYPE, INVNO, AMT, BAL) VALUES ('   702', ' VEN2', 'IN', '    T1', 100, 100)");
    ex("INSERT INTO AP (REFERENCE, ID, TYPE, INVNO, AMT, BAL) VALUES ('   701', ' VEN1', 'IN', '    F1', 100, 60)");
    ex("INSERT INTO AP (REFERENCE, ID, TYPE, INVNO, AMT, BAL) VALUES ('   701', ' VEN1', 'PA', '    F1', 40, 0)");
    QProcess racer;
    test::startRacer(racer, rs("zarn_ad_setup_racer"), {rs("hold"), made.path(), rs("AP")});
    try {
        ad::RunPaymentTransfer(con(), rs("   701"), rs("   702"));
        ADD_FAILURE() << "moved while a row was held";
    } catch (const EZarnException &e) {
        EXPECT_EQ(e.number(), 6034);
        EXPECT_EQ(e.inserted(), QList<int>{35});
    }
    racer.write("go\n");
    racer.waitForBytesWritten(10000);
    // The second attempt may start only once the other program reports that it has let go; before
    // that it could meet the same lock.
    EXPECT_EQ(test::nextLine(racer), "released");
    racer.waitForFinished(60000);
    EXPECT_EQ(count("SELECT COUNT(*) FROM AP WHERE REFERENCE = '   701' AND TYPE = 'PA' AND ID = ' VEN1'"), 1);
    EXPECT_DOUBLE_EQ(con().scalar(rs("SELECT BAL FROM AP WHERE REFERENCE = '   701' AND TYPE = 'IN'")).toDouble(), 60);
    // The To invoice is the held row, and its balance is still the full 100.
    EXPECT_DOUBLE_EQ(con().scalar(rs("SELECT BAL FROM AP WHERE REFERENCE = '   702'")).toDouble(), 100);
    // Let go, the same move goes through.
    ad::RunPaymentTransfer(con(), rs("   701"), rs("   702"));
    EXPECT_EQ(count("SELECT COUNT(*) FROM AP WHERE REFERENCE = '   702' AND TYPE = 'PA'"), 1);
}

// ---- the dialogs on the demo shop -------------------------------------------

class TransferDialogsTest : public ADFixture {
protected:
    // These tests rely on customers, vendors and documents that come with the demo shop, and not
    // on rows seeded by the fixture above.
    TransferDialogsTest() : ADFixture(test::ShopDataset::Kind::Shop) {}
    // Finds a widget by its object name and records a failure with that name if there is none. The
    // type has to match as well, or the widget is not found.
    template <class T> static T *child(QDialog &d, const char *name)
    {
        T *w = d.findChild<T *>(rs(name));
        EXPECT_TRUE(w) << name;
        return w;
    }
    // Setting text from code does not make Qt send editingFinished, and the dialog loads its rows
    // on that signal. It is sent by hand, as leaving the edit would do.
    static void enter(QDialog &d, const char *name, const QString &text)
    {
        QLineEdit *e = child<QLineEdit>(d, name);
        e->setText(text);
        emit e->editingFinished();
    }
    // Gives the path for a screenshot and creates its folder. The folder comes from
    // ZARN_SCREENSHOT_DIR, or lies under the temporary directory when that is not set.
    static QString shot(const char *file)
    {
        const QString dir = qEnvironmentVariable("ZARN_SCREENSHOT_DIR", QDir::temp().filePath(rs("zarn-ad-screens")));
        QDir().mkpath(dir);
        return QDir(dir).filePath(rs(file));
    }
    int count(const char *sql) { return con().scalar(rs(sql)).toInt(); }
};

// Goes from choosing unapplied payments to the stored result. The numbers are typed without
// padding, and the rows are still found under '  1004', so the dialog does the padding. The kind
// of transfer is picked first, so the rows offered for the From customer are of that kind.
TEST_F(TransferDialogsTest, TheDemoUnappliedPaymentMovesToAnotherCustomerThroughTheDialog)
{
    std::unique_ptr<QDialog> d = ad::MakeTransferDialog(rs("AR"));
    EXPECT_EQ(d->windowTitle(), rs("Accounts Receivable Customer Transfer."));
    child<QRadioButton>(*d, "rbWhat2")->setChecked(true);
    enter(*d, "dbeFrom", rs("1003"));
    enter(*d, "dbeTo", rs("1004"));
    QTableWidget *ar = child<QTableWidget>(*d, "dbgAR");
    ASSERT_EQ(ar->rowCount(), 1);
    EXPECT_EQ(ar->item(0, 3)->text(), rs("Payment on account, wrong customer"));
    QPushButton *ok = child<QPushButton>(*d, "btnOK");
    EXPECT_FALSE(ok->isEnabled());
    // A double click on a row ticks it. One ticked payment is enough for OK, as there is no other
    // total to compare it with.
    emit ar->cellDoubleClicked(0, 0);
    EXPECT_TRUE(ok->isEnabled());
    d->resize(900, 640);
    EXPECT_TRUE(d->grab().save(shot("ad-ar-transfer.png")));
    {
        // No to the question keeps the dialog open, its tick kept.
        ui::ScopedScriptedPrompter no({rs("no")});
        ok->click();
        EXPECT_EQ(no->records().first().number, 8095);
        EXPECT_TRUE(ok->isEnabled());
        EXPECT_EQ(count("SELECT COUNT(*) FROM AR WHERE REFERENCE = 'TR9001' AND BAL = 85"), 1);
    }
    // Three answers in the order asked: yes to the transfer, no to the journal, ok to the closing
    // message.
    ui::ScopedScriptedPrompter yes({rs("yes"), rs("no"), rs("ok")});
    ok->click();
    EXPECT_EQ(yes->records().last().number, 5045);
    EXPECT_EQ(count("SELECT COUNT(*) FROM AR WHERE ID = '  1004' AND TYPE = 'UN' AND BAL = 85"), 1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM AR WHERE REFERENCE = 'TR9001' AND BAL = 0"), 1);
}

// Entering the part-paid invoice brings up the refusal at once, before anything can be ticked. The
// good invoice then shows how OK and the balance label follow each tick.
TEST_F(TransferDialogsTest, TheDemoSupplierInvoiceOffersItsRowsAndGLLinesAndRefusesThePartPaidOne)
{
    std::unique_ptr<QDialog> d = ad::MakeTransferDialog(rs("AP"));
    enter(*d, "dbeFrom", rs("2001"));
    enter(*d, "dbeTo", rs("2002"));
    {
        ui::ScopedScriptedPrompter shown({rs("ok")});
        enter(*d, "dbeInv", rs("TR-1002"));
        EXPECT_EQ(shown->records().first().number, 6092);
    }
    enter(*d, "dbeInv", rs("TR-1001"));
    QTableWidget *ap = child<QTableWidget>(*d, "dbgAp"), *gl = child<QTableWidget>(*d, "dbgGL");
    ASSERT_EQ(ap->rowCount(), 1);
    ASSERT_EQ(gl->rowCount(), 2);
    QPushButton *ok = child<QPushButton>(*d, "btnOK");
    emit ap->cellDoubleClicked(0, 0);
    emit gl->cellDoubleClicked(0, 0);
    // One of the two ledger lines is not enough: the totals still differ, so OK stays off and the
    // label says so. The second line brings them together and empties the label.
    EXPECT_FALSE(ok->isEnabled());
    EXPECT_EQ(child<QLabel>(*d, "lbBalance")->text(), LoadZarnResString(5044));
    emit gl->cellDoubleClicked(1, 0);
    EXPECT_TRUE(ok->isEnabled());
    EXPECT_TRUE(child<QLabel>(*d, "lbBalance")->text().isEmpty());
    // "Select None" and "Select All" on the GL grid: OK follows the totals.
    d->findChild<QAction *>(rs("dbgGLNone"))->trigger();
    EXPECT_FALSE(ok->isEnabled());
    // The last column of the grid holds the tick, so empty text there means the row is not chosen.
    EXPECT_TRUE(gl->item(0, gl->columnCount() - 1)->text().isEmpty());
    d->findChild<QAction *>(rs("dbgGLAll"))->trigger();
    EXPECT_TRUE(ok->isEnabled());
    EXPECT_FALSE(gl->item(1, gl->columnCount() - 1)->text().isEmpty());
    EXPECT_TRUE(d->grab().save(shot("ad-ap-transfer.png")));
    {
        // No to the question: the dialog stays open, every tick kept.
        ui::ScopedScriptedPrompter no({rs("no")});
        ok->click();
        EXPECT_EQ(no->records().first().number, 8095);
        EXPECT_EQ(ap->item(0, ap->columnCount() - 1)->text(), QString(QChar(0x2713)));
        EXPECT_TRUE(ok->isEnabled());
    }
    // No to the journal: transferred, and nothing printed (no output dialog asked).
    ui::ScopedScriptedPrompter yes({rs("yes"), rs("no"), rs("ok")});
    ok->click();
    ASSERT_EQ(yes->records().size(), 3);
    EXPECT_EQ(yes->records().at(1).number, 8096);
    EXPECT_EQ(yes->records().last().number, 5045);
    // All three answers were used, so no question was left out; together with the count of three
    // records, none was added either.
    EXPECT_EQ(yes->remaining(), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM AP WHERE ID = '  2002' AND INVNO = 'TR-1001' AND BAL = 150"), 1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM GL WHERE ID = '  2002' AND INVC = 'TR-1001'"), 2);
}

TEST_F(TransferDialogsTest, TheSameVendorOnBothSidesIsRefused)
{
    std::unique_ptr<QDialog> d = ad::MakeTransferDialog(rs("Pay"));
    enter(*d, "dbeFrom", rs("2001"));
    // The prompter must be in place before the second number is entered, because the refusal comes
    // up while that edit is being finished.
    ui::ScopedScriptedPrompter shown({rs("ok")});
    enter(*d, "dbeTo", rs("2001"));
    EXPECT_EQ(shown->records().first().number, 6088);
    // The refused number is also taken out of the edit, so it cannot be carried on with.
    EXPECT_TRUE(child<QLineEdit>(*d, "dbeTo")->text().isEmpty());
}


// The picks worked as a user does: focus an edit, press Pick, choose a row.
TEST_F(TransferDialogsTest, ThePicksServeTheFocusedEditAndOfferOnlyTheFromVendorsUntouchedInvoices)
{
    {
        std::unique_ptr<QDialog> d = ad::MakeTransferDialog(rs("AP"));
        EXPECT_FALSE(child<QPushButton>(*d, "btnPick")->isEnabled()) << "Pick waits for an edit";
        ui::ScopedScriptedPrompter script({rs("focus dbeFrom"), rs("do btnPick"), rs("pick 2001"), rs("focus dbeTo"),
                                           rs("do btnPick"), rs("pick 2002"), rs("focus dbeInv"), rs("do btnPick"),
                                           rs("pick TR-1001"), rs("do btnCancel")});
        // Plays the script against the open dialog. The focus steps matter: the same button serves
        // all three edits, and the one last focused decides which list it offers and where the
        // choice goes.
        ui::prompter().runModal(*d);
        EXPECT_EQ(script->remaining(), 0);
        EXPECT_EQ(child<QLineEdit>(*d, "dbeFrom")->text().trimmed(), rs("2001"));
        EXPECT_EQ(child<QLineEdit>(*d, "dbeTo")->text().trimmed(), rs("2002"));
        EXPECT_EQ(child<QTableWidget>(*d, "dbgAp")->rowCount(), 1);
        EXPECT_EQ(child<QTableWidget>(*d, "dbgGL")->rowCount(), 2);
    }
    {
        // A part-paid invoice is not offered.
        std::unique_ptr<QDialog> d = ad::MakeTransferDialog(rs("AP"));
        enter(*d, "dbeFrom", rs("2001"));
        enter(*d, "dbeTo", rs("2002"));
        ui::ScopedScriptedPrompter script({rs("focus dbeInv"), rs("do btnPick"), rs("pick TR-1002")});
        // Picking a row that the list does not hold makes the script itself fail, and that is how
        // the test sees that the invoice is not offered.
        EXPECT_THROW(ui::prompter().runModal(*d), ui::PromptScriptError);
    }
    {
        // The customer transfer: From and To each by the pick, the payment
        // then listed.
        std::unique_ptr<QDialog> d = ad::MakeTransferDialog(rs("AR"));
        child<QRadioButton>(*d, "rbWhat2")->setChecked(true);
        ui::ScopedScriptedPrompter script({rs("focus dbeFrom"), rs("do btnPick"), rs("pick 1003"), rs("focus dbeTo"),
                                           rs("do btnPick"), rs("pick 1004"), rs("do btnCancel")});
        ui::prompter().runModal(*d);
        EXPECT_EQ(script->remaining(), 0);
        QTableWidget *ar = child<QTableWidget>(*d, "dbgAR");
        ASSERT_EQ(ar->rowCount(), 1);
        EXPECT_EQ(ar->item(0, 3)->text(), rs("Payment on account, wrong customer"));
    }
}

TEST_F(TransferDialogsTest, TheOrderNumberPickOffersOnlyTheFromCustomersOrders)
{
    // Stores an unposted document with number and customer padded to the widths of their columns,
    // 8 and 6, so that the lookups find it.
    const auto doc = [&](const char *number, const char *type, const char *cust) {
        con().execute(rs("INSERT INTO OE (NUMBER, TYPE, ID, SALESMAN, SUBTOTAL, FEDTAX, SHIPTO1, POSTED) "
                         "VALUES (:N, :T, :C, 'HW', 100, 15, 'Hall', FALSE)"),
                      {{rs("N"), RightJustify(rs(number), 8)}, {rs("T"), rs(type)}, {rs("C"), RightJustify(rs(cust), 6)}});
    };
    // One order that should be offered, and two documents that each miss on a single point: the
    // type or the customer.
    doc("77001", "O", "1003");
    doc("77002", "Q", "1003");
    doc("77003", "O", "1004");
    struct Case {
        const char *key;
        bool offered;
    } cases[] = {{"77002", false /* a quote */}, {"77003", false /* the To customer's */}, {"77001", true}};
    for (const Case &c : cases) {
        // A new dialog for each case, since a pick that fails ends the script in the middle and
        // leaves its dialog unfinished.
        std::unique_ptr<QDialog> d = ad::MakeTransferDialog(rs("Orders"));
        enter(*d, "dbeFrom", rs("1003"));
        enter(*d, "dbeTo", rs("1004"));
        ui::ScopedScriptedPrompter script({rs("focus dbeInv"), rs("do btnPick"), rs("pick ") + rs(c.key), rs("do btnCancel")});
        if (!c.offered) {
            EXPECT_THROW(ui::prompter().runModal(*d), ui::PromptScriptError) << c.key;
            continue;
        }
        ui::prompter().runModal(*d);
        EXPECT_EQ(child<QLineEdit>(*d, "dbeInv")->text().trimmed(), rs(c.key));
        // Picking the number also loads the document, just as typing it would.
        EXPECT_EQ(child<QTableWidget>(*d, "dbgOE")->rowCount(), 1);
    }
}

} // namespace
} // namespace zarn::adtest
