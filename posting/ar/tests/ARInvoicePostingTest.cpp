// AR invoice batch posting: the rules of a batch, the balance buckets, the
// unapplied payments waiting for an invoice, the all-batches mode, a failing
// last statement, and the library call the AR program makes.

#include "ARPostingFixture.h"

#include "zarn/base/LogonTicket.h"
#include "zarn/base/Posting.h"
#include "zarn/base/TblSys.h"
#include "zarn/common/Format.h"
#include "zarn/db/Query.h"
#include "zarn/posting/ADSDataAccess.h"
#include "zarn/test/WatchedStatements.h"
#include "zarn/ui/Prompt.h"

#include <QRegularExpression>
#include <map>

namespace zarn::posting::artest {

using sqlstatements::TSQLLines;
namespace {

using ARInvoicePosting = ARPostingFixture;

// Every case is stored and posted as a batch of its own with a single document, so a refused case
// leaves its rows behind without touching the next one. Each is judged three ways: the result of
// the call, the exact error text, and what the stored, receivable and balance tables hold
// afterwards.
TEST_F(ARInvoicePosting, RulesOfADocumentTableOfCases)
{
    // The last case needs an account under another entity prefix that really is in the chart, so
    // that its expected refusal is about mixing entities.
    exec(QStringLiteral("INSERT INTO ACCT (Acct, \"Desc\", \"Type\", Header, InvAcct) "
                        "VALUES ('02-01-4000', 'Sales, second entity', 'IN', FALSE, FALSE)"));
    // Message 6218 is expected to carry its two tax figures as formatted money, so the expected
    // text is built with the same kind of format and not with fixed strings.
    const auto tax = [](double v) { return ZarnFormat(QStringLiteral("%m"), {v}); };
    struct Line {
        QString account;
        double amount;
        const char *tax;
    };
    // The amount goes to both the batch header and the document, while the balance goes to the
    // document alone. That lets a case put the two at odds.
    struct Case {
        const char *name;
        double amt, bal;
        std::vector<Line> lines;
        QString error; // empty: posts
    };
    // Each refused case breaks one rule. In the first the lines (90) agree with the balance but
    // not with the amount (100); in the second amount and balance agree and the lines fall short.
    // The tax expected is the part contained in the taxed total: 110.11 / 11 = 10.01, so 10.11 is
    // 0.10 away and posts, while 110.12 / 11 rounds to 10.01 and 10.12, at 0.11 away, is refused.
    const std::vector<Case> cases = {
        {"balance other than the amount", 100, 90, {{acct("4000"), 90, "E"}}, message(6217, {238, 6})},
        {"lines not adding up to the balance", 100, 100, {{acct("4000"), 90, "E"}}, message(6217, {243, 244})},
        {"GST of 10.00 on 100.00 at 10%", 110, 110, {{acct("4000"), 100, "T"}, {acct("2200"), 10, "T"}}, {}},
        {"GST of 10.11 is 0.10 away", 110.11, 110.11, {{acct("4000"), 100, "T"}, {acct("2200"), 10.11, "T"}}, {}},
        {"GST of 10.12 is 0.11 away", 110.12, 110.12, {{acct("4000"), 100, "T"}, {acct("2200"), 10.12, "T"}},
         message(6218, {}, {tax(10.01), tax(10.12)})},
        {"two entities' accounts in one ledger", 100, 100, {{acct("4000"), 60, "E"}, {QStringLiteral("02-01-4000"), 40, "E"}},
         message(6203, {82, 7})},
    };
    int n = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Batch numbers are text, right-aligned in eight places: the first case gives "   71001".
        // The same padding is needed wherever a batch is looked up, or the comparison finds no
        // row.
        const QString batch = QStringLiteral("%1").arg(71000 + ++n, 8);
        const QString ref = QStringLiteral("V%1").arg(n, 5, 10, QLatin1Char('0'));
        header(batch, "AR", c.amt);
        document(batch, {C1, ref, QStringLiteral("V%1").arg(n), c.amt, c.bal}, 1);
        int order = 0;
        for (const Line &l : c.lines)
            line(batch, ref, l.account, l.amount, l.tax, ++order);
        // Read anew for each case, because the cases that post before this one have already raised
        // the same customer's bucket.
        const double currentBefore = custBal(C1, "\"CURRENT\"");
        EXPECT_EQ(postInvoices(batch), c.error.isEmpty());
        // An empty expected text also proves that a batch that posts logs no error on the way.
        EXPECT_EQ(errorText(), c.error);
        const bool posted = c.error.isEmpty();
        // A refusal must leave the stored document in place for correction and write nothing to
        // AR; a posting moves it from one table to the other.
        EXPECT_EQ(count(QStringLiteral("ARBatch"), QStringLiteral("BATCH = '%1'").arg(batch)), posted ? 0 : 1);
        EXPECT_EQ(count(QStringLiteral("AR"), QStringLiteral("REFERENCE = '%1'").arg(ref)), posted ? 1 : 0);
        // The bucket grows by the document's balance, or by nothing at all when the batch is
        // refused.
        EXPECT_DOUBLE_EQ(custBal(C1, "\"CURRENT\""), currentBefore + (posted ? c.bal : 0));
        if (posted) {
            // The journal must balance in itself and also come to the document's amount, since two
            // equal but wrong sums would pass the first check alone.
            const auto [debits, credits] = glSums(batch);
            EXPECT_DOUBLE_EQ(debits, credits);
            EXPECT_DOUBLE_EQ(debits, c.amt);
        }
    }
}

// The prompt-payment discount of each line of a prompt-paying customer's
// invoice: the line's amount, made positive, times the rate, rounded half
// away from zero to the cent; a debit for a line of 0 or more, a credit for
// a negative one; nothing below 0.01, at a rate of 0 or for a customer
// without the discount. (A line of 0 is refused before any of this.)
// What the documents of a batch ask of their customer and accounts is asked
// once for the run: fifty invoices of one customer on two accounts read the
// customer, balance and account tables in as many statements as five do,
// and every invoice is posted.
TEST_F(ARInvoicePosting, ACustomerAndItsAccountsAreAskedOncePerRun)
{
    // Matches a SELECT that names one of the three tables right after FROM or JOIN, bare, quoted
    // or in brackets. The blank or end demanded after the name keeps longer table names that
    // merely begin the same way out of the count. Dots match line breaks because a statement may
    // run over several lines.
    static const QRegularExpression checks(
        QStringLiteral("^\\s*SELECT\\b.*\\b(FROM|JOIN)\\s+[\"\\[]?(CUST|CUSTBAL|ACCT)[\"\\]]?(\\s|$)"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    // Number of matching statements, keyed by how many invoices the batch held.
    std::map<int, int> counted;
    int n = 0;
    for (const int invoices : {5, 50}) {
        const QString batch = QStringLiteral("%1").arg(76000 + invoices, 8);
        // Each invoice is 30: a line of 20 on one account and a line of 10 on the other.
        header(batch, "AR", 30 * invoices);
        for (int i = 1; i <= invoices; ++i) {
            // The counter runs on through both rounds, so the first batch takes Q00001 to Q00005
            // and the second Q00006 to Q00055, and no reference is used twice.
            const QString ref = QStringLiteral("Q%1").arg(++n, 5, 10, QLatin1Char('0'));
            document(batch, {C1, ref, QStringLiteral("Q%1").arg(n), 30, 30}, i);
            line(batch, ref, acct("4000"), 20, "E", 1);
            line(batch, ref, acct("4200"), 10, "E", 2);
        }
        // The map entry starts at 0 when first named and is filled by the call. Stopping here on a
        // failed posting matters, as a run cut short would give a count that means nothing.
        ASSERT_TRUE(postCounting<TdmARInvPost>(batch, checks, counted[invoices])) << errorText().toStdString();
        EXPECT_EQ(count(QStringLiteral("ARBatch"), QStringLiteral("BATCH = '%1'").arg(batch)), 0);
    }
    // Without this check a pattern that matched no statement would give 0 for both batches, and
    // the comparison below would pass while proving nothing.
    EXPECT_GE(counted[5], 1);
    EXPECT_EQ(counted[50], counted[5]);
}

// Posts one invoice per case with its own rate and customer flag, then compares the ARPromptPay
// rows with the rows expected, in number as well as in amounts.
TEST_F(ARInvoicePosting, PromptPaymentDiscountOfEachLineTableOfCases)
{
    // One line of the invoice and the discount row it should give. At most one of debit and credit
    // is set.
    struct Line {
        double amount;
        double debit, credit; // both 0: no discount row
    };
    struct Case {
        const char *name;
        double rate;
        bool promptPay;
        std::vector<Line> lines;
    };
    // At 2.5% a line of 0.60 gives 0.015, written as 0.02, and 0.20 gives 0.005, written as 0.01;
    // the same holds with the sign turned, on the credit side. At 10% a line of 0.04 gives 0.004,
    // which rounds to nothing, so no row is written, whereas 0.05 gives 0.005 and just reaches
    // 0.01.
    const std::vector<Case> cases = {
        {"five percent of a sale and of a negative line", 5, true, {{100, 5, 0}, {-20, 0, 1}}},
        {"halves round away from zero", 2.5, true, {{0.60, 0.02, 0}, {-0.20, 0, 0.01}, {0.20, 0.01, 0}}},
        {"the floor: 0.01 is written, less is not", 10, true, {{0.10, 0.01, 0}, {0.04, 0, 0}, {-0.04, 0, 0}}},
        {"half a cent reaches the floor", 10, true, {{0.05, 0.01, 0}, {-0.05, 0, 0.01}, {0.01, 0, 0}}},
        {"a rate of 0", 0, true, {{100, 0, 0}}},
        {"a customer without the discount", 5, false, {{100, 0, 0}}},
    };
    int n = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The flag is stored with the customer and would carry over from the case before, so it is
        // written for every case, true or false.
        exec(QStringLiteral("UPDATE Cust SET PromptPay = :p WHERE ID = :id"), {{QStringLiteral("p"), c.promptPay}, {QStringLiteral("id"), C1}});
        const QString batch = QStringLiteral("%1").arg(76000 + ++n, 8);
        const QString ref = QStringLiteral("P%1").arg(n, 5, 10, QLatin1Char('0'));
        // Header, amount and balance all take the sum of the lines, negative ones included (100
        // and -20 make 80), so that the batch passes the rules on totals and gets as far as the
        // discount.
        double total = 0;
        for (const Line &l : c.lines)
            total += l.amount;
        header(batch, "AR", total);
        document(batch, {C1, ref, QStringLiteral("P%1").arg(n), total, total}, 1);
        QStringList expected;
        int order = 0;
        for (const Line &l : c.lines) {
            // The description is what ties a discount row back to its line, both in the expected
            // list and in the rows read back.
            const QString desc = QStringLiteral("Line %1").arg(++order);
            line(batch, ref, acct("4000"), l.amount, "E", order, Day, desc);
            // A line without a discount adds nothing to the expected list, so an unwanted row of
            // 0.00 would show up as a difference.
            if (l.debit != 0 || l.credit != 0)
                expected << QStringLiteral("%1 %2 %3").arg(desc).arg(l.debit, 0, 'f', 2).arg(l.credit, 0, 'f', 2);
        }
        // The window is a member of the fixture and the controller takes a bare pointer to it, so
        // it has to be replaced before the controller is built and must outlive it. A new one per
        // case also starts with an empty log.
        form = std::make_unique<TfrmPostingCommon>();
        TdmARInvPost controller(batch, QStringLiteral("ADMIN"), ds.path(), true, form.get(), con);
        controller.Open();
        ASSERT_TRUE(controller.Loaded());
        // This is why the controller is driven by hand here: the rate has to be put on the batch
        // after Open has loaded it and before Execute posts it.
        controller.ARBatch()->SetPromptPayRate(Money::fromDouble(c.rate));
        ASSERT_TRUE(controller.Execute()) << errorText().toStdString();
        QStringList written;
        db::Query q(con, QStringLiteral("SELECT \"Desc\", Debit, Credit FROM ARPromptPay WHERE Reference = :r "
                                        "ORDER BY \"Desc\""));
        q.setParam(QStringLiteral("r"), ref);
        for (q.open(); !q.eof(); q.next())
            written << QStringLiteral("%1 %2 %3")
                           .arg(q[QStringLiteral("Desc")].asString().trimmed())
                           .arg(q[QStringLiteral("Debit")].asFloat(), 0, 'f', 2)
                           .arg(q[QStringLiteral("Credit")].asFloat(), 0, 'f', 2);
        // Both sides are compared as one text with two decimals, so a failure prints the whole
        // list of rows and not just the first that differs.
        EXPECT_EQ(written.join(QStringLiteral("; ")).toStdString(), expected.join(QStringLiteral("; ")).toStdString());
    }
}

// Posts the same 45.00 document with dates from one month ahead to five months back, and checks
// the bucket it lands in as well as the customer's overall balance.
TEST_F(ARInvoicePosting, TheDocumentDateChoosesTheBalanceBucket)
{
    struct Case {
        const char *period;
        QDate date;
        const char *bucket;
        bool balance;
    };
    // With June 2026 as the current period, May counts as over 30, April as over 60 and March as
    // over 90. January lands in OVER90 too, because that is the last bucket and takes everything
    // older. A document of a later period is held in FUTURE and is not yet part of BALANCE.
    const Case cases[] = {{"2607", QDate(2026, 7, 5), "FUTURE", false},
                          {"2606", QDate(2026, 6, 5), "\"CURRENT\"", true},
                          {"2605", QDate(2026, 5, 5), "OVER30", true},
                          {"2604", QDate(2026, 4, 5), "OVER60", true},
                          {"2603", QDate(2026, 3, 5), "OVER90", true},
                          {"2601", QDate(2026, 1, 5), "OVER90", true}};
    int n = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.bucket);
        const QString batch = QStringLiteral("%1").arg(72000 + ++n, 8);
        const QString ref = QStringLiteral("B%1").arg(n, 5, 10, QLatin1Char('0'));
        // Both figures are taken before posting, as the cases share one customer and the last two
        // share one bucket.
        const double bucket = custBal(C1, c.bucket), balance = custBal(C1, "BALANCE");
        // Header, document and line must all carry the case's date, and the header the matching
        // period code; otherwise the case would test a batch that disagrees with itself.
        header(batch, "AR", 45, true, c.date, QLatin1String(c.period));
        Doc d{C1, ref, QStringLiteral("B%1").arg(n), 45, 45};
        d.date = c.date;
        document(batch, d, 1);
        line(batch, ref, acct("4000"), 45, "E", 1, c.date);
        ASSERT_TRUE(postInvoices(batch)) << errorText().toStdString();
        EXPECT_DOUBLE_EQ(custBal(C1, c.bucket), bucket + 45);
        // For the July document the expected growth is 0, for the others 45.
        EXPECT_DOUBLE_EQ(custBal(C1, "BALANCE"), balance + (c.balance ? 45 : 0));
    }
}

// Runs three invoices against pairs of waiting payments worth 50.00 together: one large enough,
// one too small, and one more that is large enough. The steps build on each other, so the later
// figures depend on what the earlier postings left behind.
TEST_F(ARInvoicePosting, WaitingUnappliedPaymentsAreAppliedWhenTheInvoiceCoversThem)
{
    // Stores two unapplied payments, of 30.00 and 20.00, for one invoice number. Balance, amount
    // and unapplied amount start out equal, so nothing of them has been used yet.
    const auto waiting = [&](const QString &invNo, const QString &r1, const QString &r2) {
        for (const auto &[ref, bal] : {std::pair{r1, 30.0}, std::pair{r2, 20.0}})
            exec(QStringLiteral("INSERT INTO AR (ID, REFERENCE, INVNO, \"DATE\", \"DESC\", BAL, AMT, \"TYPE\", OEDT, "
                                "UNAPPLAMT) VALUES (:id, :r, :i, :d, 'Deposit', :b, :b, 'UN', 'I', :b)"),
                 {{QStringLiteral("id"), C1}, {QStringLiteral("r"), ref}, {QStringLiteral("i"), invNo},
                  {QStringLiteral("d"), Day}, {QStringLiteral("b"), m(bal)}});
    };
    // Starts the customer's credit from a known 100, which lets the checks below name fixed
    // results: each pair applied takes 50 off it.
    exec(QStringLiteral("UPDATE CustBal SET CREDIT = 100 WHERE CUSTID = :id"), {{QStringLiteral("id"), C1}});
    // Applications are posted under a batch number made of "AR" and the period, right-aligned in
    // eight places, and not under the invoice batch's own number.
    const QString unBatch = QStringLiteral("  AR2606");

    // 80.00 covers the 50.00 waiting.
    waiting(QStringLiteral("W1"), QStringLiteral("U00001"), QStringLiteral("U00002"));
    Doc d{C1, QStringLiteral("W00001"), QStringLiteral("W1"), 80, 80};
    // The letter has to equal the one on the waiting payments; without it the document would not
    // take them.
    d.oedt = QStringLiteral("I");
    simpleBatch(QStringLiteral("   73001"), d);
    const double current = custBal(C1, "\"CURRENT\"");
    ASSERT_TRUE(postInvoices(QStringLiteral("   73001"))) << errorText().toStdString();
    EXPECT_DOUBLE_EQ(arBal(QStringLiteral("U00001"), "UN"), 0);
    EXPECT_DOUBLE_EQ(arBal(QStringLiteral("U00002"), "UN"), 0);
    // The unapplied amount of a used payment is cleared to null, not set to 0.
    EXPECT_TRUE(value(QStringLiteral("SELECT UNAPPLAMT FROM AR WHERE REFERENCE = 'U00001'")).isNull());
    // 80.00 less the 30.00 and 20.00 applied.
    EXPECT_DOUBLE_EQ(arBal(QStringLiteral("W00001")), 30);
    const db::Params b{{QStringLiteral("b"), unBatch}};
    // Each payment gets its own debit row for what was used of it, while the invoice gets a single
    // credit row for the sum: 30 and 20 against 50.
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM AR WHERE BATCH = :b AND \"TYPE\" = 'DR'"), b).toInt(), 2);
    EXPECT_DOUBLE_EQ(money(QStringLiteral("SELECT AMT FROM AR WHERE BATCH = :b AND REFERENCE = 'U00001' AND \"TYPE\" = 'DR'"), b), 30);
    EXPECT_DOUBLE_EQ(money(QStringLiteral("SELECT AMT FROM AR WHERE BATCH = :b AND REFERENCE = 'U00002' AND \"TYPE\" = 'DR'"), b), 20);
    EXPECT_DOUBLE_EQ(money(QStringLiteral("SELECT AMT FROM AR WHERE BATCH = :b AND REFERENCE = 'W00001' AND \"TYPE\" = 'CR'"), b), 50);
    EXPECT_DOUBLE_EQ(custBal(C1, "CREDIT"), 50);
    // The bucket first grows by the whole invoice and then falls by the payments applied, so it
    // ends 30 higher.
    EXPECT_DOUBLE_EQ(custBal(C1, "\"CURRENT\""), current + 80 - 50);
    EXPECT_EQ(count(QStringLiteral("PstdGLBatch"), QStringLiteral("BATCH = :b"), b), 1);

    // 40.00 does not: nothing is applied.
    waiting(QStringLiteral("W2"), QStringLiteral("U00003"), QStringLiteral("U00004"));
    // The 40.00 would cover the first payment of 30.00 alone, but the waiting payments are taken
    // together or not at all.
    Doc small{C1, QStringLiteral("W00002"), QStringLiteral("W2"), 40, 40};
    small.oedt = QStringLiteral("I");
    simpleBatch(QStringLiteral("   73002"), small);
    ASSERT_TRUE(postInvoices(QStringLiteral("   73002"))) << errorText().toStdString();
    EXPECT_DOUBLE_EQ(arBal(QStringLiteral("U00003"), "UN"), 30);
    EXPECT_DOUBLE_EQ(arBal(QStringLiteral("W00002")), 40);
    // Still the 50 left by the first invoice, since this posting applied nothing.
    EXPECT_DOUBLE_EQ(custBal(C1, "CREDIT"), 50);

    // A second application in the same period shares the batch's record.
    waiting(QStringLiteral("W3"), QStringLiteral("U00005"), QStringLiteral("U00006"));
    // Large enough again: 60.00 less 50.00 leaves 10.00 open.
    Doc third{C1, QStringLiteral("W00003"), QStringLiteral("W3"), 60, 60};
    third.oedt = QStringLiteral("I");
    simpleBatch(QStringLiteral("   73003"), third);
    ASSERT_TRUE(postInvoices(QStringLiteral("   73003"))) << errorText().toStdString();
    EXPECT_DOUBLE_EQ(arBal(QStringLiteral("W00003")), 10);
    EXPECT_EQ(count(QStringLiteral("PstdGLBatch"), QStringLiteral("BATCH = :b"), b), 1);
    // One credit row from the first invoice and one from this one; the invoice in between added
    // none.
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM AR WHERE BATCH = :b AND \"TYPE\" = 'CR'"), b).toInt(), 2);
}

// A late charge waiting payments cover is lowered as its own "LC" row.
TEST_F(ARInvoicePosting, WaitingPaymentsApplyToALateChargeToo)
{
    // This payment is stored without an unapplied amount, and is still taken by its balance of 5.
    exec(QStringLiteral("INSERT INTO AR (ID, REFERENCE, INVNO, \"DATE\", BAL, AMT, \"TYPE\", OEDT) "
                        "VALUES (:id, 'U00009', 'L1', :d, 5, 5, 'UN', 'I')"),
         {{QStringLiteral("id"), C1}, {QStringLiteral("d"), Day}});
    Doc d{C1, QStringLiteral("L00001"), QStringLiteral("L1"), 12.5, 12.5, QStringLiteral("LC")};
    d.oedt = QStringLiteral("I");
    simpleBatch(QStringLiteral("   73101"), d);
    ASSERT_TRUE(postInvoices(QStringLiteral("   73101"))) << errorText().toStdString();
    // 12.50 less 5.00. The type has to be named in the lookup because the open document here is a
    // late charge and not an invoice.
    EXPECT_DOUBLE_EQ(arBal(QStringLiteral("L00001"), "LC"), 7.5);
}

TEST_F(ARInvoicePosting, TheDemoBatchPostsBalancedAndLeavesNoStoredRows)
{
    // The batch posted here comes with the demo data and belongs to that data's period, not to the
    // one the fixture works in.
    useDemoPeriod();
    const QString batch = QStringLiteral("       2");
    // Makes sure the batch is there to begin with; otherwise the checks below for emptied tables
    // would hold without anything having been posted.
    ASSERT_EQ(count(QStringLiteral("BATCHTTL"), QStringLiteral("BATCH = :b AND BATCHTYPE = 'AR'"), {{"b", batch}}), 1);
    ASSERT_TRUE(postInvoices(batch)) << errorText().toStdString();
    picture("ar-invoice-posting");
    const auto [debits, credits] = glSums(batch);
    EXPECT_DOUBLE_EQ(debits, 242.5);
    EXPECT_DOUBLE_EQ(credits, 242.5);
    // All three levels of the stored batch must be gone: header, documents and detail lines.
    for (const char *t : {"BATCHTTL", "ARBatch", "ARBtchDT"})
        EXPECT_EQ(count(QLatin1String(t), QStringLiteral("BATCH = :b"), {{"b", batch}}), 0) << t;
    // The documents live on in the history table, one row for each of the two, and one of them is
    // a late charge.
    EXPECT_EQ(count(QStringLiteral("ARBatchHist"), QStringLiteral("BATCH = :b"), {{"b", batch}}), 2);
    EXPECT_EQ(count(QStringLiteral("AR"), QStringLiteral("BATCH = :b AND \"TYPE\" = 'LC'"), {{"b", batch}}), 1);
    // The GST line's tax code enters the tax summary.
    EXPECT_EQ(count(QStringLiteral("TaxSummary"), QStringLiteral("BATCH = :b"), {{"b", batch}}), 2);
}

// The last statement failing leaves every table as it was, on either
// backend.
TEST_F(ARInvoicePosting, AFailingLastStatementLeavesEverythingAsItWas)
{
    useDemoPeriod();
    // Tables that gain or lose rows in a posting are given by name. Customer balances are changed
    // in place, so they are watched through their sum, with a null balance counted as 0. The last
    // argument hands the helper the batch object of this kind of controller.
    expectAFailingLastStatementChangesNothing<TdmARInvPost>(
        QStringLiteral("       2"),
        {QStringLiteral("AR"), QStringLiteral("ARBatch"), QStringLiteral("ARBtchDT"), QStringLiteral("BATCHTTL"),
         QStringLiteral("ARBatchHist"), QStringLiteral("GL"), QStringLiteral("PstdGLBatch")},
        {QStringLiteral("SELECT SUM(COALESCE(BALANCE, 0)) FROM CustBal")},
        [](TdmARInvPost &c) { return c.ARBatch(); });
}

// Sets up two batches that can post, one between them that cannot, and one with a zero total, then
// runs the mode that finds its batches itself.
TEST_F(ARInvoicePosting, AllBatchesModePostsTheNonZeroBatchesSkippingOneThatFails)
{
    simpleBatch(QStringLiteral("   74001"), {C1, QStringLiteral("A00001"), QStringLiteral("A1"), 25, 25});
    // The document's amount is 30 but its balance and lines are 20, so this batch breaks the first
    // rule. It stands between two correct ones to show that the run goes on after a refusal.
    header(QStringLiteral("   74002"), "AR", 30);
    document(QStringLiteral("   74002"), {C1, QStringLiteral("A00002"), QStringLiteral("A2"), 30, 20}, 1);
    line(QStringLiteral("   74002"), QStringLiteral("A00002"), acct("4000"), 20);
    simpleBatch(QStringLiteral("   74003"), {C2, QStringLiteral("A00003"), QStringLiteral("A3"), 35, 35});
    header(QStringLiteral("   74004"), "AR", 0); // a zero total is not offered

    TfrmPostingCommon f;
    // No batch number is passed: the tag selects the constructor for all waiting batches.
    TdmARInvPost controller(TPostingBase::Multi{}, QStringLiteral("ADMIN"), ds.path(), true, &f, con);
    controller.Open();
    ASSERT_TRUE(controller.Loaded());
    controller.Execute();
    // Batch 2 of the demo data is in the list because the mode takes every waiting batch with a
    // total, not just those stored by this test.
    for (const char *b : {"       2", "   74001", "   74003"})
        EXPECT_EQ(count(QStringLiteral("BATCHTTL"), QStringLiteral("BATCH = '%1'").arg(QLatin1String(b))), 0) << b;
    EXPECT_EQ(count(QStringLiteral("BATCHTTL"), QStringLiteral("BATCH = '   74002'")), 1);
    EXPECT_EQ(count(QStringLiteral("BATCHTTL"), QStringLiteral("BATCH = '   74004'")), 1);
    QStringList errs;
    // The log holds other kinds of lines as well, so the errors are picked out before comparing.
    for (const TLine &l : f.Log())
        if (l.Kind == TLine::Error)
            errs << l.Text;
    // Comparing the whole list proves there was exactly one error, and that it came from the
    // faulty batch and not from the others.
    EXPECT_EQ(errs, QStringList{message(6217, {238, 6})});
    EXPECT_DOUBLE_EQ(arBal(QStringLiteral("A00003")), 35);
}

// The library as the AR program loads it: the ticket's user posts after the
// confirmation and is told with 5092; another name posts nothing and is told
// whose ticket the program holds.
TEST_F(ARInvoicePosting, TheLibraryPostsForTheTicketsUserOnly)
{
    // Created before the first library call and held until the test ends, so that the calls below
    // run while it exists.
    auto sys = zarn::TdmSys::Create(ds.path());
    const QString ticket = IssueLogonTicket(*con, QStringLiteral("ADMIN"), QStringLiteral("9"), std::chrono::hours(1));
    // The ticket reaches the library through the process environment, not as an argument; the user
    // name passed in the call is checked against it.
    qputenv(kLogonTicketVariable, ticket.toUtf8());
    const QString batch = QStringLiteral("       2");
    {
        // One answer is enough because the wrong name is refused before the confirmation is asked.
        // The block ends the script here, so the next one starts with no records.
        ui::ScopedScriptedPrompter script({QStringLiteral("ok")});
        EXPECT_FALSE(CallPostingBatch(QStringLiteral("ARInvoicePosting"), batch, QStringLiteral("SOMEONE"), ds.path()));
        ASSERT_EQ(script->records().size(), 1);
        EXPECT_EQ(script->records()[0].text, message(16033, {}, {QStringLiteral("ADMIN"), QStringLiteral("SOMEONE")}));
        // The refused call must leave the batch waiting, ready for the ticket's own user below.
        EXPECT_EQ(count(QStringLiteral("BATCHTTL"), QStringLiteral("BATCH = :b"), {{"b", batch}}), 1);
    }
    ui::ScopedScriptedPrompter script({QStringLiteral("yes"), QStringLiteral("ok")});
    // The name is given in lower case on purpose: it is matched to the ticket's ADMIN without
    // regard to case.
    EXPECT_TRUE(CallPostingBatch(QStringLiteral("ARInvoicePosting"), batch, QStringLiteral("admin"), ds.path()));
    // Exactly two boxes, first the confirmation and then the closing message. A further question
    // would make this fail.
    ASSERT_EQ(script->records().size(), 2);
    EXPECT_EQ(script->records()[0].number, 5097);
    EXPECT_EQ(script->records()[1].number, 5092);
    EXPECT_EQ(script->records()[1].text, QStringLiteral("AR Invoice Batch posting completed."));
    EXPECT_EQ(count(QStringLiteral("BATCHTTL"), QStringLiteral("BATCH = :b"), {{"b", batch}}), 0);

    // All batches: one question, no closing message.
    simpleBatch(QStringLiteral("   75001"), {C1, QStringLiteral("Q00001"), QStringLiteral("Q1"), 15, 15});
    // A new script takes over for the second call. A single "yes" is all it holds, and the count
    // of records below confirms that nothing else was asked.
    ui::ScopedScriptedPrompter all({QStringLiteral("yes")});
    EXPECT_TRUE(CallPostingUserNoResult(QStringLiteral("ARInvoiceAllPosting"), QStringLiteral("ADMIN"), ds.path()));
    ASSERT_EQ(all->records().size(), 1);
    EXPECT_EQ(all->records()[0].number, 5096);
    EXPECT_EQ(count(QStringLiteral("BATCHTTL"), QStringLiteral("BATCH = '   75001'")), 0);
    // The environment belongs to the whole process, so the ticket is taken out again for the tests
    // that run after this one.
    qunsetenv(kLogonTicketVariable);
}

// The order-entry posting's use: a batch filled in code, never stored,
// posts its documents and journal and removes no stored batch.
TEST_F(ARInvoicePosting, AnUnloadedBatchFilledInCodePosts)
{
    // Uses the batch class directly: a controller is built but neither opened nor executed, and
    // serves as the source of the data access and account information the batch needs.
    TfrmPostingCommon f;
    simpleBatch(QStringLiteral("   76000"), {C1, QStringLiteral("S00000"), QStringLiteral("S0"), 5, 5});
    TdmARInvPost controller(QStringLiteral("   76000"), QStringLiteral("ADMIN"), ds.path(), true, &f, con);
    // Declared after the controller because it keeps pointers into it; locals are destroyed in
    // reverse order, so the batch goes first.
    TADSARBatch batch;
    batch.SetDataAccess(&controller.DataAccess());
    batch.SetAccountInfo(&controller.AccountInfo());
    batch.SetUserName(QStringLiteral("ADMIN"));
    batch.SetConnection(con);
    batch.SetBatch(QStringLiteral("   76001"));
    // Period, date and the printed-journal mark normally come with a stored header. As none is
    // loaded, they have to be set by hand.
    batch.SetPeriod(Period);
    batch.SetDate(QDateTime(Day, QTime(0, 0)));
    batch.SetPrnJrnl(true);
    // The pointer returned is for filling in the document and is not deleted here; the batch keeps
    // the line. The same goes for the detail lines below.
    TARBatchLine *doc = batch.AddARLine();
    doc->SetID(C1);
    doc->SetReference(QStringLiteral("S00001"));
    doc->SetInvNo(QStringLiteral("S1"));
    doc->SetType(QStringLiteral("IN"));
    doc->SetDate(Day);
    doc->SetAmt(Money(66));
    doc->SetBal(Money(66));
    // A sale of 60 and its GST of 6, both under tax code T. They add up to the document's 66, and
    // 66 / 11 = 6 is the tax contained in it.
    for (const auto &[natural, amount, order] : {std::tuple{"4000", 60, 1}, std::tuple{"2200", 6, 2}}) {
        TARBatchDetLine *l = doc->AddDetLine();
        l->SetDate(Day);
        l->SetAcct(acct(natural));
        l->SetAmount(Money(amount));
        l->SetTaxCode(QStringLiteral("T"));
        l->SetListOrder(order);
        l->SetSource(QStringLiteral("AR"));
    }
    EXPECT_EQ(batch.Total(), Money(66));
    // Counted just before posting, so the check afterwards covers every stored header, whichever
    // batch it belongs to.
    const int stored = count(QStringLiteral("BATCHTTL"));
    TSQLLines lines;
    // Post only collects the statements; nothing reaches the database until RunPostingSQL runs
    // them on the connection.
    batch.Post(lines);
    ASSERT_TRUE(RunPostingSQL(lines, *con, f));
    EXPECT_DOUBLE_EQ(arBal(QStringLiteral("S00001")), 66);
    const auto [debits, credits] = glSums(QStringLiteral("   76001"));
    EXPECT_DOUBLE_EQ(debits, 66);
    EXPECT_DOUBLE_EQ(credits, 66);
    EXPECT_EQ(count(QStringLiteral("BATCHTTL")), stored);
    // The stored batch named to the controller is still there, so posting the one filled in code
    // did not take it along.
    EXPECT_EQ(count(QStringLiteral("ARBatch"), QStringLiteral("BATCH = '   76000'")), 1);
}

// Rights are those of the user the log-on ticket names, however the
// program spelt the name: the administrator (right 31) posts a batch whose
// journal is not printed; a clerk who may post batches but lacks the right is
// refused.
TEST_F(ARInvoicePosting, AnUnprintedJournalNeedsRight31OfTheTicketsUser)
{
    auto sys = zarn::TdmSys::Create(ds.path());
    // The clerk gets a group of his own, and the group gets the menu entries for posting batches.
    // Right 31 is left out, so that it is the one thing he lacks.
    exec(QStringLiteral("INSERT INTO NAMES (USERNAME, ACLEVEL, DISPLAYNM) VALUES ('CLERK', '5', 'Counter clerk')"));
    exec(QStringLiteral("INSERT INTO LEVELS (USERNAME, \"GROUP\") VALUES ('CLERK', 77)"));
    for (int menu : {1, 4}) // Invoices > Post Invoice Batches
        exec(QStringLiteral("INSERT INTO LISTS (MODULE, MENU, \"GROUP\") VALUES ('AR', :m, 77)"), {{QStringLiteral("m"), menu}});
    // The last argument marks the journal as not printed, which is what brings right 31 into play.
    header(QStringLiteral("   77001"), "AR", 20, false);
    document(QStringLiteral("   77001"), {C1, QStringLiteral("R00001"), QStringLiteral("R1"), 20, 20}, 1);
    line(QStringLiteral("   77001"), QStringLiteral("R00001"), acct("4000"), 20);

    qputenv(kLogonTicketVariable,
            IssueLogonTicket(*con, QStringLiteral("CLERK"), QStringLiteral("5"), std::chrono::hours(1)).toUtf8());
    {
        ui::ScopedScriptedPrompter script({QStringLiteral("yes"), QStringLiteral("ok"), QStringLiteral("ok")});
        // The leading blank and the lower case test that the name is still recognised as the
        // ticket's CLERK; otherwise the call would be refused for the wrong reason.
        EXPECT_FALSE(CallPostingBatch(QStringLiteral("ARInvoicePosting"), QStringLiteral("   77001"), QStringLiteral(" clerk"),
                                      ds.path()));
        // Asked, then refused by the rules and told so: no closing message.
        ASSERT_FALSE(script->records().isEmpty());
        EXPECT_EQ(script->records()[0].number, 5097);
        // The last box shown must be the refusal for the missing right. Looking at the last one
        // leaves room for another box between it and the question.
        EXPECT_EQ(script->records().constLast().number, 17326);
        for (const auto &r : script->records())
            EXPECT_NE(r.number, 5092);
        // Still stored, which the second half relies on: the administrator posts this very batch.
        EXPECT_EQ(count(QStringLiteral("BATCHTTL"), QStringLiteral("BATCH = '   77001'")), 1);
    }
    // Replaces the clerk's ticket. Nothing about the batch changes between the two calls, so the
    // different outcome is down to the user alone.
    qputenv(kLogonTicketVariable,
            IssueLogonTicket(*con, QStringLiteral("ADMIN"), QStringLiteral("9"), std::chrono::hours(1)).toUtf8());
    ui::ScopedScriptedPrompter script({QStringLiteral("yes"), QStringLiteral("ok")});
    EXPECT_TRUE(CallPostingBatch(QStringLiteral("ARInvoicePosting"), QStringLiteral("   77001"), QStringLiteral(" admin"),
                                 ds.path()));
    EXPECT_EQ(count(QStringLiteral("BATCHTTL"), QStringLiteral("BATCH = '   77001'")), 0);
    qunsetenv(kLogonTicketVariable);
}

// What a run asks of the periods and of the tax codes' rates is asked once
// for the run: fifty invoices with a taxed and an untaxed code read the
// period and rate tables in as many statements as five do, every invoice is
// posted with its GST line, and the customer's current bucket grows by all
// of them.
TEST_F(ARInvoicePosting, ThePeriodsAndTaxRatesAreAskedOncePerRun)
{
    // The same kind of pattern as for the customer and account tables, here for the tables of
    // periods and tax rates.
    static const QRegularExpression checks(
        QStringLiteral("^\\s*SELECT\\b.*\\b(FROM|JOIN)\\s+[\"\\[]?(PERIODS|GSTRATES)[\"\\]]?(\\s|$)"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    std::map<int, int> counted;
    int n = 0;
    for (const int invoices : {5, 50}) {
        const QString batch = QStringLiteral("%1").arg(77000 + invoices, 8);
        // Each invoice is 38: 30 taxed, 3 of GST on it, and 5 untaxed.
        header(batch, "AR", 38 * invoices);
        // First reference of this round, kept for the range check below: Z00001 in the first round
        // and Z00006 in the second.
        const int first = n + 1;
        for (int i = 1; i <= invoices; ++i) {
            const QString ref = QStringLiteral("Z%1").arg(++n, 5, 10, QLatin1Char('0'));
            document(batch, {C1, ref, QStringLiteral("Z%1").arg(n), 38, 38}, i);
            line(batch, ref, acct("4000"), 30, "T", 1);
            line(batch, ref, acct("2200"), 3, "T", 2);
            line(batch, ref, acct("4200"), 5, "E", 3);
        }
        const double currentBefore = custBal(C1, "\"CURRENT\"");
        ASSERT_TRUE(postCounting<TdmARInvPost>(batch, checks, counted[invoices])) << errorText().toStdString();
        EXPECT_EQ(count(QStringLiteral("ARBatch"), QStringLiteral("BATCH = '%1'").arg(batch)), 0);
        const QString last = QStringLiteral("Z%1").arg(n, 5, 10, QLatin1Char('0'));
        // References are filled with zeros to five digits, so comparing them as text follows the
        // order of the numbers and the range covers this round's invoices and no others.
        const db::Params range{{QStringLiteral("a"), QStringLiteral("Z%1").arg(first, 5, 10, QLatin1Char('0'))},
                               {QStringLiteral("z"), last}};
        EXPECT_EQ(count(QStringLiteral("AR"), QStringLiteral("\"TYPE\" = 'IN' AND BAL = 38 AND REFERENCE BETWEEN :a AND :z"),
                        range),
                  invoices);
        // Looks for the GST line of each invoice in the history, to show that reading the rates
        // once did not cost any invoice its tax line.
        EXPECT_EQ(count(QStringLiteral("ARBtchDtHist"),
                        QStringLiteral("TAXCODE = 'T' AND AMOUNT = 3 AND REFERENCE BETWEEN :a AND :z"), range),
                  invoices);
        // Fifty invoices must add 1900, so none may be lost or counted twice when balances are
        // gathered for the run.
        EXPECT_DOUBLE_EQ(custBal(C1, "\"CURRENT\""), currentBefore + 38 * invoices);
        const auto [debits, credits] = glSums(batch);
        EXPECT_DOUBLE_EQ(debits, credits);
        EXPECT_DOUBLE_EQ(debits, 38 * invoices);
    }
    EXPECT_GE(counted[5], 1);
    EXPECT_EQ(counted[50], counted[5]);
}

// What a run reads of the batch's detail lines, of the unapplied payments
// waiting for its invoices and of the periods and tax rates comes to as many
// statements for fifty invoices as for five; every invoice is posted with
// its lines, and every third one takes the payment waiting for it.
TEST_F(ARInvoicePosting, LinesAndWaitingPaymentsAreReadOncePerRun)
{
    // The name of each kind comes first, then its pattern. Since a blank or the end must follow
    // the table name, reading AR is not confused with reading ARBatch or ARBtchDT.
    const std::vector<test::WatchedKinds::Kind> watched = {
        {"detail lines", "^\\s*SELECT\\b.*\\bFROM\\s+[\"\\[]?ARBTCHDT[\"\\]]?(\\s|$)"},
        {"waiting payments", "^\\s*SELECT\\b.*\\bFROM\\s+[\"\\[]?AR[\"\\]]?(\\s|$)"},
        {"periods and tax rates", "^\\s*SELECT\\b.*\\b(FROM|JOIN)\\s+[\"\\[]?(PERIODS|GSTRATES)[\"\\]]?(\\s|$)"},
    };
    std::map<int, std::vector<int>> counted;
    for (const int invoices : {5, 50}) {
        const QString batch = QStringLiteral("%1").arg(78000 + invoices, 8);
        // Each round has its own letter and its own customer, so the checks can pick out its rows
        // by the first letter of the reference and its credit starts untouched by the other round.
        const QChar mark = invoices == 5 ? QLatin1Char('K') : QLatin1Char('J');
        const QString id = invoices == 5 ? C1 : C2;
        // Invoices 1, 4, 7 and so on have a payment waiting, which is the count rounded up: (5 +
        // 2) / 3 = 2 and (50 + 2) / 3 = 17.
        const int paid = (invoices + 2) / 3;
        header(batch, "AR", 33.0 * invoices);
        for (int i = 1; i <= invoices; ++i) {
            const QString ref = QStringLiteral("%1%2").arg(mark).arg(i, 5, 10, QLatin1Char('0'));
            // The reference doubles as the invoice number, and that number is what the waiting
            // payment is stored under.
            Doc d{id, ref, ref, 33, 33};
            d.oedt = QStringLiteral("I");
            document(batch, d, i);
            line(batch, ref, acct("4000"), 30, "T", 1);
            line(batch, ref, acct("2200"), 3, "T", 2);
            if (i % 3 == 1)
                exec(QStringLiteral("INSERT INTO AR (ID, REFERENCE, INVNO, \"DATE\", \"DESC\", BAL, AMT, \"TYPE\", OEDT) "
                                    "VALUES (:id, :r, :i, :d, 'Deposit', 10, 10, 'UN', 'I')"),
                     {{QStringLiteral("id"), id}, {QStringLiteral("r"), QStringLiteral("%1U%2").arg(mark).arg(i, 4, 10, QLatin1Char('0'))},
                      {QStringLiteral("i"), ref}, {QStringLiteral("d"), Day}});
        }
        form = std::make_unique<TfrmPostingCommon>();
        TdmARInvPost controller(batch, QStringLiteral("ADMIN"), ds.path(), true, form.get(), con);
        // Taken after the payments are stored and before the posting, so the difference below is
        // the work of the posting alone.
        const double credit = custBal(id, "CREDIT");
        bool done = false;
        {
            // The controller's data access has a connection that is watched along with the test's
            // own, so reads through either are counted. The cast to a reference throws if the data
            // access is of another class, so the test cannot quietly watch too little.
            test::WatchedKinds seen(
                watched, {dynamic_cast<TdmADSDataAccess &>(controller.DataAccess()).Connection().get(), con.get()});
            controller.Open();
            done = controller.Loaded() && controller.Execute();
            // Read before the block ends. The checks further down query AR themselves, and would
            // be counted if the watching went on.
            counted[invoices] = seen.counts();
        }
        ASSERT_TRUE(done) << errorText().toStdString();
        // Covers invoices and payments alike, as both begin with the round's letter: K00001 is an
        // invoice and KU0001 the payment waiting for it.
        const QString mine = QStringLiteral("REFERENCE LIKE '%1%'").arg(mark);
        EXPECT_EQ(count(QStringLiteral("AR"), mine + QStringLiteral(" AND \"TYPE\" = 'IN' AND BAL = 33")), invoices - paid);
        // 33 less the payment of 10.
        EXPECT_EQ(count(QStringLiteral("AR"), mine + QStringLiteral(" AND \"TYPE\" = 'IN' AND BAL = 23")), paid);
        EXPECT_EQ(count(QStringLiteral("AR"), mine + QStringLiteral(" AND \"TYPE\" = 'UN' AND BAL = 0")), paid);
        EXPECT_EQ(count(QStringLiteral("AR"), mine + QStringLiteral(" AND \"TYPE\" = 'DR' AND AMT = 10")), paid);
        EXPECT_EQ(count(QStringLiteral("ARBtchDtHist"), mine + QStringLiteral(" AND TAXCODE = 'T' AND AMOUNT = 3")), invoices);
        // Each payment applied takes its 10 off the customer's credit: 20 in the first round and
        // 170 in the second.
        EXPECT_DOUBLE_EQ(custBal(id, "CREDIT"), credit - 10.0 * paid);
        EXPECT_EQ(count(QStringLiteral("ARBatch"), QStringLiteral("BATCH = :b"), {{QStringLiteral("b"), batch}}), 0);
        const auto [debits, credits] = glSums(batch);
        EXPECT_DOUBLE_EQ(debits, credits);
        EXPECT_DOUBLE_EQ(debits, 33.0 * invoices);
    }
    test::ExpectSameCounts(watched, counted[5], counted[50]);
}

// Which waiting payments a document of a batch takes: those of its own
// invoice number, customer and order-document letter with a balance left,
// each once; a document without a letter takes none, not even one waiting
// with an empty letter. The documents are posted in one batch.
TEST_F(ARInvoicePosting, WaitingPaymentsADocumentTakesTableOfCases)
{
    // One document and one waiting payment that differ in at most one respect from a pair that
    // belongs together, apart from the cases about missing letters.
    struct Case {
        const char *name;
        // A variant is used so that a missing letter can be stored as null, apart from an empty
        // one; the two are treated differently.
        QVariant docLetter;   // the document's OEDT; null: none
        QString waitingId;    // the customer of the waiting payment
        QString waitingInvNo; // empty: the document's own
        QVariant waitingLetter;
        double waitingBal;
        bool taken;
    };
    const QVariant none;
    const std::vector<Case> cases = {
        {"its own invoice, customer and letter", QStringLiteral("I"), C1, {}, QStringLiteral("I"), 10, true},
        {"another letter", QStringLiteral("I"), C1, {}, QStringLiteral("C"), 10, false},
        {"another customer", QStringLiteral("I"), C2, {}, QStringLiteral("I"), 10, false},
        {"another invoice", QStringLiteral("I"), C1, QStringLiteral("NOSUCH"), QStringLiteral("I"), 10, false},
        {"nothing left on it", QStringLiteral("I"), C1, {}, QStringLiteral("I"), 0, false},
        {"both letters empty", QString(QLatin1String("")), C1, {}, QString(QLatin1String("")), 10, true},
        {"a document without a letter", none, C1, {}, QString(QLatin1String("")), 10, false},
        {"both without a letter", none, C1, {}, none, 10, false},
    };
    const QString batch = QStringLiteral("   79001");
    // Every document is 40, so the eight cases make a header total of 320.
    header(batch, "AR", 40.0 * double(cases.size()));
    int n = 0;
    for (const Case &c : cases) {
        ++n;
        const QString ref = QStringLiteral("T%1").arg(n, 5, 10, QLatin1Char('0'));
        // Written directly so that the letter can be passed as null, which several cases depend
        // on.
        exec(QStringLiteral("INSERT INTO ARBatch (BATCH, ID, REFERENCE, INVNO, \"DESC\", \"DATE\", AMT, BAL, \"TYPE\", OEDT, "
                            "ListOrder) VALUES (:b, :id, :r, :r, 'Sundry invoice', :d, 40, 40, 'IN', :o, :ord)"),
             {{QStringLiteral("b"), batch}, {QStringLiteral("id"), C1}, {QStringLiteral("r"), ref},
              {QStringLiteral("d"), Day}, {QStringLiteral("o"), c.docLetter}, {QStringLiteral("ord"), n}});
        line(batch, ref, acct("4000"), 40);
        // The amount is 10 in every case while the balance comes from the case, so "nothing left
        // on it" is a payment of 10 that has been used up.
        exec(QStringLiteral("INSERT INTO AR (ID, REFERENCE, INVNO, \"DATE\", \"DESC\", BAL, AMT, \"TYPE\", OEDT) "
                            "VALUES (:id, :r, :i, :d, 'Deposit', :bal, 10, 'UN', :o)"),
             {{QStringLiteral("id"), c.waitingId}, {QStringLiteral("r"), QStringLiteral("S%1").arg(n, 5, 10, QLatin1Char('0'))},
              {QStringLiteral("i"), c.waitingInvNo.isEmpty() ? ref : c.waitingInvNo}, {QStringLiteral("d"), Day},
              {QStringLiteral("bal"), m(c.waitingBal)}, {QStringLiteral("o"), c.waitingLetter}});
    }
    // All cases go through one posting, so a payment matched to the wrong document of the batch
    // would show as well.
    ASSERT_TRUE(postInvoices(batch)) << errorText().toStdString();
    picture("ar-invoice-batch-waiting-payments");
    n = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ++n;
        const QString ref = QStringLiteral("T%1").arg(n, 5, 10, QLatin1Char('0'));
        const QString waiting = QStringLiteral("S%1").arg(n, 5, 10, QLatin1Char('0'));
        // 40 less the 10 applied, or the full 40.
        EXPECT_DOUBLE_EQ(arBal(ref), c.taken ? 30 : 40);
        // A payment that is not taken must keep the balance it was stored with.
        EXPECT_DOUBLE_EQ(arBal(waiting, "UN"), c.taken ? 0 : c.waitingBal);
        // Exactly one debit row for a payment that is taken proves it was applied once, and none
        // for the others proves they were left alone.
        EXPECT_EQ(count(QStringLiteral("AR"), QStringLiteral("REFERENCE = :r AND \"TYPE\" = 'DR'"), {{QStringLiteral("r"), waiting}}),
                  c.taken ? 1 : 0);
    }
}

} // namespace
} // namespace zarn::posting::artest
