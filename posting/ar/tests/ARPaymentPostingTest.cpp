// AR payment batch posting: the rules of payments and allocations, the cash
// totals and their GL lines, the prompt-payment discount, a failing last
// statement, and the demo payment batch posted through the library as the
// AR program will post the counter payments' "PA" batches.

#include "ARPostingFixture.h"

#include "zarn/ar/UpdateARBalances.h"
#include "zarn/base/LogonTicket.h"
#include "zarn/base/Posting.h"
#include "zarn/base/TblSys.h"
#include "zarn/db/Query.h"
#include "zarn/posting/ADSDataAccess.h"
#include "zarn/test/WatchedStatements.h"
#include "zarn/ui/Prompt.h"

#include <QRegularExpression>
#include <map>

namespace zarn::posting::artest {

using sqlstatements::TSQLLines;
namespace {




class ARPaymentPostingRows : public ARPostingFixture {
protected:
    std::pair<double, double> account(const QString &batch, const QString &acct)
    {
        const db::Params p{{QStringLiteral("b"), batch}, {QStringLiteral("a"), acct}};
        return {money(QStringLiteral("SELECT COALESCE(SUM(DEBIT), 0) FROM GL WHERE BATCH = :b AND ACCT = :a"), p),
                money(QStringLiteral("SELECT COALESCE(SUM(CREDIT), 0) FROM GL WHERE BATCH = :b AND ACCT = :a"), p)};
    }
    int rows(const QString &batch, const QString &acct)
    {
        return count(QStringLiteral("GL"), QStringLiteral("BATCH = :b AND ACCT = :a"),
                     {{QStringLiteral("b"), batch}, {QStringLiteral("a"), acct}});
    }
    // A stored "PA" batch of `payments` payments of 10 by C1, each paying
    // a posted invoice of its own in full; the invoices' references start
    // with `invoiceMark`, the payments' with `paymentMark`, numbered on from `n`.
    void eachPayingAnInvoice(const QString &batch, int payments, char invoiceMark, char paymentMark, int &n)
    {
        header(batch, "PA", 10 * payments);
        for (int i = 1; i <= payments; ++i) {
            const QString invoice = QLatin1Char(invoiceMark) + QStringLiteral("%1").arg(++n, 5, 10, QLatin1Char('0'));
            const QString ref = QLatin1Char(paymentMark) + QStringLiteral("%1").arg(n, 5, 10, QLatin1Char('0'));
            const QString invNo = QLatin1Char(invoiceMark) + QStringLiteral("I%1").arg(n);
            posted(C1, invoice, invNo, 10);
            payment(batch, {ref, C1, QStringLiteral("A"), 10}, i);
            allocation(ref, invoice, invNo, 10, 0, true, 1);
        }
    }
    void expectBalancedAndGone(const QString &batch)
    {
        const auto [debits, credits] = glSums(batch);
        EXPECT_DOUBLE_EQ(debits, credits);
        EXPECT_GT(debits, 0);
        const db::Params b{{QStringLiteral("b"), batch}};
        EXPECT_EQ(count(QStringLiteral("BATCHTTL"), QStringLiteral("BATCH = :b"), b), 0);
        EXPECT_EQ(count(QStringLiteral("PAYMENTS"), QStringLiteral("BATCH = :b"), b), 0);
        EXPECT_EQ(count(QStringLiteral("PAYDET"), QStringLiteral("PAYREF IN (SELECT REFERENCE FROM PAYMENTS WHERE BATCH = :b)"),
                        b),
                  0);
    }
};

TEST_F(ARPaymentPostingRows, RulesOfPaymentsAndAllocationsTableOfCases)
{
    posted(C1, QStringLiteral("P00001"), QStringLiteral("P1"), 100);
    posted(C1, QStringLiteral("P00002"), QStringLiteral("P2"), 70);
    posted(C1, QStringLiteral("P00003"), QStringLiteral("P3"), 500);
    posted(C1, QStringLiteral("P00004"), QStringLiteral("P4"), 12.5, QStringLiteral("LC"));
    struct Alloc {
        QString arRef, invNo;
        double paid, discount;
        bool fromPosted;
        QString oedt;
    };
    struct Case {
        const char *name;
        QString type;
        double amount;
        std::vector<Alloc> allocs;
        QString period; // the AR period while posting
        QString error;  // empty: posts
    };
    const QString p = Period;
    const std::vector<Case> cases = {
        {"60.00 + 40.00 of 100.00", QStringLiteral("A"), 100,
         {{QStringLiteral("P00001"), QStringLiteral("P1"), 60, 0, true, {}},
          {QStringLiteral("P00001"), QStringLiteral("P1"), 40, 0, true, {}}},
         p, {}},
        {"60.00 + 30.00 of 100.00", QStringLiteral("A"), 100,
         {{QStringLiteral("P00003"), QStringLiteral("P3"), 60, 0, true, {}},
          {QStringLiteral("P00003"), QStringLiteral("P3"), 30, 0, true, {}}},
         p, message(6217, {243, 244})},
        {"type X", QStringLiteral("X"), 10, {{QStringLiteral("P00003"), QStringLiteral("P3"), 10, 0, true, {}}}, p,
         message(6201, {273})},
        {"80.00 with 5.00 discount to 70.00 owing", QStringLiteral("C"), 80,
         {{QStringLiteral("P00002"), QStringLiteral("P2"), 80, 5, true, {}}}, p, message(6256)},
        {"unapplied with a document type", QStringLiteral("A"), 20, {{QStringLiteral("N00002"), {}, 20, 0, false, QStringLiteral("I")}},
         p, message(6478)},
        {"posted invoice while the AR period is another", QStringLiteral("A"), 10,
         {{QStringLiteral("P00003"), QStringLiteral("P3"), 10, 0, true, {}}}, QStringLiteral("2605"),
         QStringLiteral("Batch period is not the active Period.")},
        {"unapplied on account", QStringLiteral("A"), 25, {{QStringLiteral("N00001"), {}, 25, 0, false, {}}}, p, {}},
        {"a late charge", QStringLiteral("A"), 12.5, {{QStringLiteral("P00004"), QStringLiteral("P4"), 12.5, 0, true, {}}},
         p, {}},
    };
    int n = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        exec(QStringLiteral("UPDATE Sys SET ARPERIOD = :p"), {{QStringLiteral("p"), c.period}});
        const QString batch = QStringLiteral("%1").arg(81000 + ++n, 8);
        const QString ref = QStringLiteral("Y%1").arg(n, 5, 10, QLatin1Char('0'));
        header(batch, "PA", c.amount);
        payment(batch, {ref, C1, c.type, c.amount}, 1);
        int order = 0;
        for (const Alloc &a : c.allocs)
            allocation(ref, a.arRef, a.invNo, a.paid, a.discount, a.fromPosted, ++order, a.oedt);
        const double credit = custBal(C1, "CREDIT");
        EXPECT_EQ(postPayments(batch), c.error.isEmpty());
        EXPECT_EQ(errorText(), c.error);
        if (c.error.isEmpty())
            expectBalancedAndGone(batch);
        else
            EXPECT_EQ(count(QStringLiteral("PAYMENTS"), QStringLiteral("BATCH = '%1'").arg(batch)), 1);
        if (QString(QLatin1String(c.name)) == QLatin1String("unapplied on account")) {
            EXPECT_DOUBLE_EQ(arBal(QStringLiteral("N00001"), "UN"), 25);
            EXPECT_DOUBLE_EQ(custBal(C1, "CREDIT"), credit + 25);
        }
    }
    exec(QStringLiteral("UPDATE Sys SET ARPERIOD = :p"), {{QStringLiteral("p"), Period}});
    EXPECT_DOUBLE_EQ(arBal(QStringLiteral("P00001")), 0);
    EXPECT_DOUBLE_EQ(arBal(QStringLiteral("P00003")), 500);
    EXPECT_DOUBLE_EQ(arBal(QStringLiteral("P00004"), "LC"), 0);
    EXPECT_EQ(count(QStringLiteral("AR"), QStringLiteral("REFERENCE = 'P00001' AND \"TYPE\" = 'PA'")), 2);
    EXPECT_EQ(count(QStringLiteral("Banking"), QStringLiteral("REFERENCE = 'P00001'")), 2);
}

TEST_F(ARPaymentPostingRows, CashTotalsGiveOneARCreditAndOneCashDebitPerAccount)
{
    posted(C1, QStringLiteral("K00001"), QStringLiteral("K1"), 200);
    const QString batch = QStringLiteral("   82001");
    header(batch, "PA", 120);
    payment(batch, {QStringLiteral("K10001"), C1, QStringLiteral("A"), 50}, 1);
    payment(batch, {QStringLiteral("K10002"), C1, QStringLiteral("A"), 30}, 2);
    payment(batch, {QStringLiteral("K10003"), C1, QStringLiteral("A"), 40, true}, 3);
    allocation(QStringLiteral("K10001"), QStringLiteral("K00001"), QStringLiteral("K1"), 50, 0, true, 1);
    allocation(QStringLiteral("K10002"), QStringLiteral("K00001"), QStringLiteral("K1"), 30, 0, true, 1);
    allocation(QStringLiteral("K10003"), QStringLiteral("K00001"), QStringLiteral("K1"), 40, 0, true, 1);
    const double current = custBal(C1, "\"CURRENT\"");
    ASSERT_TRUE(postPayments(batch)) << errorText().toStdString();
    picture("ar-payment-posting");
    expectBalancedAndGone(batch);
    // The cash account: one debit of the two unheld payments.
    EXPECT_EQ(rows(batch, acct("1000")), 1);
    EXPECT_EQ(account(batch, acct("1000")), (std::pair{80.0, 0.0}));
    // The held payment goes to the AR holding account, marked with its type.
    EXPECT_EQ(account(batch, acct("1150")), (std::pair{40.0, 0.0}));
    EXPECT_EQ(value(QStringLiteral("SELECT INVC FROM GL WHERE BATCH = :b AND ACCT = :a"),
                    {{QStringLiteral("b"), batch}, {QStringLiteral("a"), acct("1150")}})
                  .toString(),
              QStringLiteral("A"));
    // One AR control credit for the whole cash account.
    EXPECT_EQ(rows(batch, acct("1100")), 1);
    EXPECT_EQ(account(batch, acct("1100")), (std::pair{0.0, 120.0}));
    EXPECT_DOUBLE_EQ(arBal(QStringLiteral("K00001")), 80);
    EXPECT_DOUBLE_EQ(custBal(C1, "\"CURRENT\""), current - 120);
}

TEST_F(ARPaymentPostingRows, PromptPaymentDiscountByTheDueDate)
{
    struct Case {
        const char *name;
        std::vector<double> paid;
        QDate date;
        bool earned;
        double left;
    };
    const Case cases[] = {{"105.00 on the due date", {105}, Day, true, 0},
                          {"105.00 the day after", {105}, Day.addDays(1), false, 5},
                          {"50.00 and 55.00 in one batch", {50, 55}, Day, true, 0}};
    int n = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ++n;
        const QString inv = QStringLiteral("PP%1").arg(n), ref = QStringLiteral("PP%1").arg(n, 4, 10, QLatin1Char('0'));
        posted(C1, ref, inv, 110, QStringLiteral("IN"), Day);
        for (const auto &[debit, credit] : {std::pair{6.0, 0.0}, std::pair{0.0, 1.0}})
            exec(QStringLiteral("INSERT INTO ARPromptPay (\"Desc\", Reference, Acct, TaxCode, Debit, Credit) "
                                "VALUES ('Prompt payment', :r, :a, 'E', :d, :c)"),
                 {{QStringLiteral("r"), ref}, {QStringLiteral("a"), acct("4900")}, {QStringLiteral("d"), m(debit)},
                  {QStringLiteral("c"), m(credit)}});
        const QString batch = QStringLiteral("%1").arg(83000 + n, 8);
        double total = 0;
        for (double p : c.paid)
            total += p;
        header(batch, "PA", total);
        int order = 0;
        for (double p : c.paid) {
            const QString payRef = QStringLiteral("PQ%1%2").arg(n).arg(++order, 2, 10, QLatin1Char('0'));
            Pay pay{payRef, C1, QStringLiteral("A"), p};
            pay.date = c.date;
            payment(batch, pay, order);
            allocation(payRef, ref, inv, p, 0, true, 1);
        }
        ASSERT_TRUE(postPayments(batch)) << errorText().toStdString();
        expectBalancedAndGone(batch);
        EXPECT_EQ(count(QStringLiteral("AR"), QStringLiteral("REFERENCE = :r AND \"TYPE\" = 'PP'"), {{"r", ref}}),
                  c.earned ? 1 : 0);
        if (c.earned) {
            EXPECT_DOUBLE_EQ(money(QStringLiteral("SELECT AMT FROM AR WHERE REFERENCE = :r AND \"TYPE\" = 'PP'"), {{"r", ref}}), 5);
        }
        EXPECT_DOUBLE_EQ(arBal(ref), c.left);
        EXPECT_EQ(count(QStringLiteral("ARPromptPay"), QStringLiteral("Reference = :r"), {{"r", ref}}), 0);
    }
}

TEST_F(ARPaymentPostingRows, AFailingLastStatementLeavesEverythingAsItWas)
{
    useDemoPeriod();
    expectAFailingLastStatementChangesNothing<TdmARPayPost>(
        QStringLiteral("       3"),
        {QStringLiteral("AR"), QStringLiteral("PAYMENTS"), QStringLiteral("PAYDET"), QStringLiteral("BATCHTTL"),
         QStringLiteral("Banking"), QStringLiteral("GL"), QStringLiteral("PstdGLBatch")},
        {QStringLiteral("SELECT SUM(COALESCE(BAL, 0)) FROM AR"),
         QStringLiteral("SELECT SUM(COALESCE(BALANCE, 0) + COALESCE(CREDIT, 0)) FROM CustBal")},
        [](TdmARPayPost &c) { return c.PaymentBatch(); });
}

// A discount on an allocation with no document, as a batch saved before
// the entry refused it would hold it: the whole batch is refused with the
// entry's reason, and not even its sound payment reaches the ledger.
TEST_F(ARPaymentPostingRows, ADiscountWithNoDocumentRefusesTheWholeBatch)
{
    // A sound payment of 10.00 paying invoice D00001, then 30.00 on
    // account with a discount of 5.00.
    const QString batch = QStringLiteral("   83001");
    int n = 0;
    eachPayingAnInvoice(batch, 1, 'D', 'E', n);
    payment(batch, {QStringLiteral("E00009"), C1, QStringLiteral("C"), 30}, 2);
    allocation(QStringLiteral("E00009"), QStringLiteral("E00010"), {}, 30, 5, false, 1);
    exec(QStringLiteral("UPDATE BATCHTTL SET TOTAL = 40 WHERE BATCH = :b"), {{QStringLiteral("b"), batch}});
    const db::Params b{{QStringLiteral("b"), batch}};
    const QString ours = QStringLiteral("REFERENCE IN ('D00001', 'E00001', 'E00009', 'E00010')");
    const int arRows = count(QStringLiteral("AR"), ours), banking = count(QStringLiteral("Banking"), ours);
    const double balance = custBal(C1, "BALANCE"), credit = custBal(C1, "CREDIT");

    EXPECT_FALSE(postPayments(batch));
    EXPECT_EQ(errorText(), message(6273));
    EXPECT_EQ(count(QStringLiteral("GL"), QStringLiteral("BATCH = :b"), b), 0);
    EXPECT_EQ(count(QStringLiteral("PstdGLBatch"), QStringLiteral("BATCH = :b"), b), 0);
    EXPECT_EQ(count(QStringLiteral("AR"), ours), arRows);
    EXPECT_EQ(count(QStringLiteral("Banking"), ours), banking);
    EXPECT_DOUBLE_EQ(arBal(QStringLiteral("D00001")), 10);
    EXPECT_DOUBLE_EQ(custBal(C1, "BALANCE"), balance);
    EXPECT_DOUBLE_EQ(custBal(C1, "CREDIT"), credit);
    EXPECT_EQ(count(QStringLiteral("PAYMENTS"), QStringLiteral("BATCH = :b"), b), 2);
    EXPECT_EQ(count(QStringLiteral("BATCHTTL"), QStringLiteral("BATCH = :b"), b), 1);
}

// A payment batch another program posted after this one loaded it: this
// run is refused at its verification with the reason, and the payment is
// applied once.
TEST_F(ARPaymentPostingRows, ABatchPostedByAnotherProgramSinceItWasLoadedIsAppliedOnce)
{
    posted(C1, QStringLiteral("K20001"), QStringLiteral("K2"), 90);
    const QString batch = QStringLiteral("   82002");
    header(batch, "PA", 60);
    payment(batch, {QStringLiteral("K20002"), C1, QStringLiteral("A"), 60}, 1);
    allocation(QStringLiteral("K20002"), QStringLiteral("K20001"), QStringLiteral("K2"), 60, 0, true, 1);
    TfrmPostingCommon late;
    TdmARPayPost loser(batch, QStringLiteral("ADMIN"), ds.path(), true, &late, con);
    loser.Open();
    ASSERT_TRUE(loser.Loaded());

    ASSERT_TRUE(postPayments(batch)) << errorText().toStdString(); // the other program
    const auto [debits, credits] = glSums(batch);
    EXPECT_FALSE(loser.Execute());
    QStringList errs;
    for (const TLine &l : late.Log())
        if (l.Kind == TLine::Error)
            errs << l.Text;
    EXPECT_EQ(errs, QStringList{message(16030, {}, {QStringLiteral("82002")})});
    EXPECT_DOUBLE_EQ(arBal(QStringLiteral("K20001")), 30);
    EXPECT_EQ(glSums(batch), (std::pair{debits, credits}));
    EXPECT_EQ(count(QStringLiteral("PstdGLBatch"), QStringLiteral("BATCH = :b"), {{QStringLiteral("b"), batch}}), 1);
}

// A batch's payments and their allocations are read in the same few
// statements whatever its size: loading five payments or fifty of one
// posted invoice each runs as many reads of PAYMENTS and PAYDET, and every
// allocation is posted.
TEST_F(ARPaymentPostingRows, LoadingABatchReadsItsAllocationsInAFixedNumberOfStatements)
{
    static const QRegularExpression reads(QStringLiteral("^\\s*SELECT\\b.*\\bFROM\\s+[\"\\[]?(PAYMENTS|PAYDET)[\"\\]]?(\\s|$)"),
                                          QRegularExpression::CaseInsensitiveOption |
                                              QRegularExpression::DotMatchesEverythingOption);
    std::map<int, int> counted;
    int n = 0;
    for (const int payments : {5, 50}) {
        const QString batch = QStringLiteral("%1").arg(83000 + payments, 8);
        eachPayingAnInvoice(batch, payments, 'L', 'M', n);
        form = std::make_unique<TfrmPostingCommon>();
        TdmARPayPost controller(batch, QStringLiteral("ADMIN"), ds.path(), true, form.get(), con);
        {
            test::WatchedStatements read(
                reads, {dynamic_cast<TdmADSDataAccess &>(controller.DataAccess()).Connection().get(), con.get()});
            controller.Open();
            counted[payments] = read.count();
        }
        ASSERT_TRUE(controller.Loaded());
        ASSERT_TRUE(controller.Execute()) << errorText().toStdString();
        expectBalancedAndGone(batch);
        EXPECT_EQ(count(QStringLiteral("AR"), QStringLiteral("\"TYPE\" = 'PA' AND REFERENCE LIKE 'L%'")), n);
    }
    EXPECT_GE(counted[5], 2);
    EXPECT_EQ(counted[50], counted[5]);
}

// What a run asks of the payments' customer, of the periods and of the
// invoices' prompt-payment lines is asked once for the run: fifty payments
// of one customer, each paying an invoice, read the customer, balance,
// period and prompt-payment tables in as many statements as five do, and
// every invoice is paid.
TEST_F(ARPaymentPostingRows, ACustomerThePeriodsAndPromptPaymentLinesAreAskedOncePerRun)
{
    static const QRegularExpression checks(
        QStringLiteral("^\\s*SELECT\\b.*\\b(FROM|JOIN)\\s+[\"\\[]?(CUST|CUSTBAL|PERIODS|ARPROMPTPAY)[\"\\]]?(\\s|$)"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    std::map<int, int> counted;
    int n = 0;
    for (const int payments : {5, 50}) {
        const QString batch = QStringLiteral("%1").arg(84000 + payments, 8);
        eachPayingAnInvoice(batch, payments, 'N', 'O', n);
        form = std::make_unique<TfrmPostingCommon>();
        TdmARPayPost controller(batch, QStringLiteral("ADMIN"), ds.path(), true, form.get(), con);
        bool done = false;
        {
            test::WatchedStatements read(
                checks, {dynamic_cast<TdmADSDataAccess &>(controller.DataAccess()).Connection().get(), con.get()});
            controller.Open();
            done = controller.Loaded() && controller.Execute();
            counted[payments] = read.count();
        }
        ASSERT_TRUE(done) << errorText().toStdString();
        expectBalancedAndGone(batch);
        EXPECT_EQ(count(QStringLiteral("AR"), QStringLiteral("\"TYPE\" = 'IN' AND REFERENCE LIKE 'N%' AND BAL = 0")), n);
        EXPECT_EQ(count(QStringLiteral("AR"), QStringLiteral("\"TYPE\" = 'PA' AND REFERENCE LIKE 'N%'")), n);
    }
    EXPECT_GE(counted[5], 2);
    EXPECT_EQ(counted[50], counted[5]);
}

// What a run reads of the invoices its allocations pay, and its moves of
// the customers' balance, take the same few statements whatever its size:
// posting five payments or fifty, each paying an invoice, reads the
// receivables rows, the payment types and the stored payments against the
// invoices and updates the customer's balance as often, and every invoice
// is paid to nothing with its payment row and the customer's bucket lowered
// by all of them.
TEST_F(ARPaymentPostingRows, ThePaidInvoicesAreReadAndTheBalancesMovedInAFixedNumberOfStatements)
{
    static const QRegularExpression reads(
        QStringLiteral("^\\s*(SELECT\\b.*\\b(FROM|JOIN)\\s+[\"\\[]?(AR|PAYOPS|PAYDET|PAYMENTS)[\"\\]]?(\\s|$)|"
                       "UPDATE\\s+[\"\\[]?CUSTBAL[\"\\]]?\\s)"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    std::map<int, int> counted;
    int n = 0;
    for (const int payments : {5, 50}) {
        const QString batch = QStringLiteral("%1").arg(85000 + payments, 8);
        eachPayingAnInvoice(batch, payments, 'Q', 'R', n);
        const double current = custBal(C1, "\"CURRENT\"");
        ASSERT_TRUE(postCounting<TdmARPayPost>(batch, reads, counted[payments])) << errorText().toStdString();
        expectBalancedAndGone(batch);
        EXPECT_EQ(count(QStringLiteral("AR"), QStringLiteral("\"TYPE\" = 'IN' AND REFERENCE LIKE 'Q%' AND BAL = 0")), n);
        EXPECT_EQ(count(QStringLiteral("AR"), QStringLiteral("\"TYPE\" = 'PA' AND REFERENCE LIKE 'Q%' AND AMT = 10")), n);
        EXPECT_EQ(count(QStringLiteral("Banking"), QStringLiteral("REFERENCE LIKE 'Q%' AND AMT = 10")), n);
        EXPECT_DOUBLE_EQ(custBal(C1, "\"CURRENT\""), current - 10 * payments);
    }
    EXPECT_GE(counted[5], 2);
    EXPECT_EQ(counted[50], counted[5]);
}

// The paid invoices a batch's verification read are the ones its statements
// are built on: a whole run reads them, and the prompt-payment lines, once.
// An allocation changed after the verification is verified again and built
// on what it pays now: moved to another invoice, that invoice is paid and the
// first one is left owing.
TEST_F(ARPaymentPostingRows, AVerifiedBatchIsBuiltOnTheInvoicesItsVerificationRead)
{
    static const QRegularExpression paidReads(
        QStringLiteral("\\bFROM\\s+(AR|ARPromptPay)\\s+WHERE\\s+Reference\\s+IN\\b"), QRegularExpression::CaseInsensitiveOption);
    int n = 0;
    const QString batch = QStringLiteral("%1").arg(86001, 8);
    eachPayingAnInvoice(batch, 3, 'U', 'V', n);
    int reads = 0;
    ASSERT_TRUE(postCounting<TdmARPayPost>(batch, paidReads, reads)) << errorText().toStdString();
    EXPECT_EQ(reads, 2);
    expectBalancedAndGone(batch);
    EXPECT_EQ(count(QStringLiteral("AR"), QStringLiteral("\"TYPE\" = 'IN' AND REFERENCE LIKE 'U%' AND BAL = 0")), 3);

    const QString moved = QStringLiteral("%1").arg(86002, 8);
    eachPayingAnInvoice(moved, 1, 'W', 'X', n);
    posted(C1, QStringLiteral("W99999"), QStringLiteral("WI99999"), 10);
    TfrmPostingCommon f;
    TdmARPayPost controller(moved, QStringLiteral("ADMIN"), ds.path(), true, &f, con);
    controller.Open();
    ASSERT_TRUE(controller.Loaded());
    TAdsARPaymentBatch &payments = *controller.PaymentBatch();
    ASSERT_TRUE(payments.Verify());
    payments.Payment(0)->Detail(0)->SetARRef(QStringLiteral("W99999"));
    payments.Payment(0)->Detail(0)->SetInvNo(QStringLiteral("WI99999"));
    // The unit as the controller builds it: the batch's claim first.
    TSQLLines lines;
    payments.AddClaimSQL(lines);
    payments.Post(lines);
    ASSERT_TRUE(RunPostingSQL(lines, *con, f));
    EXPECT_EQ(count(QStringLiteral("AR"), QStringLiteral("\"TYPE\" = 'IN' AND REFERENCE = 'W99999' AND BAL = 0")), 1);
    EXPECT_EQ(count(QStringLiteral("AR"), QStringLiteral("\"TYPE\" = 'IN' AND REFERENCE LIKE 'W0%' AND BAL = 10")), 1);
}

// What other batches still hold against an invoice counts against it: the
// payments stored for the same customer and invoice number (of the same
// document type when the allocation names one) are added to this batch's,
// and a batch that would pay more than is owing is refused with the
// invoice's number.
TEST_F(ARPaymentPostingRows, PaymentsStoredInOtherBatchesCountAgainstTheInvoiceTableOfCases)
{
    const QString other = QStringLiteral("%1").arg(86000, 8);
    header(other, "PA", 90);
    struct Held {
        QString id, invNo, oedt;
    };
    struct Case {
        const char *name;
        Held held;        // a payment of 30 still stored in the other batch
        QString oedt;     // of this batch's allocation of 30
        QString error;    // empty: posts
    };
    const std::vector<Case> cases = {
        {"same customer and invoice", {C1, QStringLiteral("S1"), {}}, {}, message(6258, {}, {QStringLiteral("S1")})},
        {"same type named", {C1, QStringLiteral("S2"), QStringLiteral("I")}, QStringLiteral("I"),
         message(6258, {}, {QStringLiteral("S2")})},
        {"another document type", {C1, QStringLiteral("S3"), {}}, QStringLiteral("I"), {}},
        {"another customer", {C2, QStringLiteral("S4"), {}}, {}, {}},
    };
    int n = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ++n;
        const QString invoice = QStringLiteral("S%1").arg(n, 5, 10, QLatin1Char('0'));
        const QString invNo = QStringLiteral("S%1").arg(n);
        posted(C1, invoice, invNo, 50);
        const QString held = QStringLiteral("H%1").arg(n, 5, 10, QLatin1Char('0'));
        payment(other, {held, c.held.id, QStringLiteral("A"), 30}, n);
        allocation(held, invoice, c.held.invNo, 30, 0, true, 1, c.held.oedt);
        const QString batch = QStringLiteral("%1").arg(86000 + n, 8);
        const QString ref = QStringLiteral("T%1").arg(n, 5, 10, QLatin1Char('0'));
        header(batch, "PA", 30);
        payment(batch, {ref, C1, QStringLiteral("A"), 30}, 1);
        allocation(ref, invoice, invNo, 30, 0, true, 1, c.oedt);
        EXPECT_EQ(postPayments(batch), c.error.isEmpty());
        EXPECT_EQ(errorText(), c.error);
        EXPECT_DOUBLE_EQ(arBal(invoice), c.error.isEmpty() ? 20 : 50);
        if (c.error.isEmpty())
            expectBalancedAndGone(batch);
        else
            EXPECT_EQ(count(QStringLiteral("PAYMENTS"), QStringLiteral("BATCH = :b"), {{QStringLiteral("b"), batch}}), 1);
    }
    EXPECT_EQ(count(QStringLiteral("PAYMENTS"), QStringLiteral("BATCH = :b"), {{QStringLiteral("b"), other}}), 4);
}

// End to end: the demo's "PA" batch (what the counter payments write)
// posted through the library as the Accounts Receivable program will call
// it: the invoice and the customer's balance fall by the amount paid.
TEST_F(ARPaymentPostingRows, TheDemoPaymentBatchPostsThroughTheLibrary)
{
    auto sys = zarn::TdmSys::Create(ds.path());
    const QString ticket = IssueLogonTicket(*con, QStringLiteral("ADMIN"), QStringLiteral("9"), std::chrono::hours(1));
    qputenv(kLogonTicketVariable, ticket.toUtf8());
    useDemoPeriod();
    const QString batch = QStringLiteral("       3"), customer = QStringLiteral("  1001");
    // The demo's three payments; on the first of a month the day's counter
    // deposit is in their batch too (it is dated that day as well).
    ASSERT_EQ(count(QStringLiteral("PAYMENTS"), QStringLiteral("BATCH = :b AND REFERENCE LIKE 'DPA%'"), {{"b", batch}}), 3);
    const double bal = arBal(QStringLiteral("DAR101")), owed = custBal(customer, "BALANCE");
    ui::ScopedScriptedPrompter script({QStringLiteral("yes"), QStringLiteral("ok")});
    EXPECT_TRUE(CallPostingBatch(QStringLiteral("ARPaymentPosting"), batch, QStringLiteral("admin"), ds.path()));
    ASSERT_EQ(script->records().size(), 2);
    EXPECT_EQ(script->records()[0].number, 5097);
    EXPECT_EQ(script->records()[1].number, 5092);
    EXPECT_EQ(script->records()[1].text, QStringLiteral("AR Payment Batch posting completed."));
    EXPECT_DOUBLE_EQ(arBal(QStringLiteral("DAR101")), bal - 100);
    EXPECT_DOUBLE_EQ(custBal(customer, "BALANCE"), owed - 100);
    // The cheque with its discount: 150.00 settled by 140.00 and 10.00.
    EXPECT_DOUBLE_EQ(arBal(QStringLiteral("DAR102")), 0);
    EXPECT_EQ(count(QStringLiteral("AR"), QStringLiteral("REFERENCE = 'DAR102' AND \"TYPE\" = 'CR'")), 1);
    EXPECT_EQ(count(QStringLiteral("AR"), QStringLiteral("REFERENCE = 'DUN001' AND \"TYPE\" = 'UN'")), 1);
    expectBalancedAndGone(batch);
    qunsetenv(kLogonTicketVariable);
}

// A payment in the current period on an invoice of an earlier one comes off
// the invoice's own bucket, as the balance recompute ages what is left
// owing: after the demo's payment batch and a mix of payments on every other
// open demo document (in full, in part, with a discount, and on account),
// each customer's buckets are the recompute's.
TEST_F(ARPaymentPostingRows, PaymentsComeOffTheBucketsTheRecomputeAgesTheInvoicesIn)
{
    useDemoPeriod();
    // Balances as the ledger has them before anything is paid.
    ar::RecomputeCustomerARBalances(*con);
    const QDate paidOn = value(QStringLiteral("SELECT \"START\" FROM PERIODS WHERE PERIOD = :p"),
                               {{QStringLiteral("p"), demoPeriod}})
                             .toDate();
    const ar::ARAgingBounds bounds = ar::ARAgingBoundsOf(*con, demoPeriod);
    ASSERT_TRUE(paidOn.isValid());

    // The open documents no payment is waiting for; the sixty-day-old
    // invoice of customer 1007 first, paid in full, and none of that
    // customer's later ones.
    struct Open {
        QString id, reference, invNo;
        Money bal;
        QDate date;
    };
    const QString sixtyDays = QStringLiteral("  1007");
    std::vector<Open> open;
    db::Query docs(con, QStringLiteral("SELECT ID, REFERENCE, INVNO, BAL, \"DATE\" FROM AR A WHERE \"TYPE\" IN ('IN', 'LC') "
                                       "AND BAL > 0 AND NOT EXISTS (SELECT 1 FROM PAYDET D WHERE D.INVNO = A.INVNO) "
                                       "ORDER BY CASE WHEN ID = :c AND \"DATE\" < :s1 THEN 0 ELSE 1 END, REFERENCE"));
    docs.setParam(QStringLiteral("c"), sixtyDays);
    docs.setParam(QStringLiteral("s1"), bounds.s1);
    for (docs.open(); !docs.eof(); docs.next())
        if (open.empty() || docs[QStringLiteral("ID")].asString() != sixtyDays)
            open.push_back({docs[QStringLiteral("ID")].asString(), docs[QStringLiteral("REFERENCE")].asString(),
                            docs[QStringLiteral("INVNO")].asString(), docs[QStringLiteral("BAL")].asMoney(),
                            docs[QStringLiteral("DATE")].asDate()});
    ASSERT_GE(open.size(), 3u);
    ASSERT_EQ(open.front().id, sixtyDays);
    ASSERT_TRUE(open.front().date >= bounds.s2 && open.front().date < bounds.s1) << qPrintable(open.front().date.toString());
    const Money owedOver60 = open.front().bal;
    ASSERT_EQ(Money::fromDouble(custBal(sixtyDays, "OVER60")), owedOver60);
    const Money current1007 = Money::fromDouble(custBal(sixtyDays, "\"CURRENT\""));

    // The demo's own payment batch first.
    ASSERT_TRUE(postPayments(QStringLiteral("       3"))) << errorText().toStdString();

    enum Kind { Full, Half, LessDiscount };
    const QString batch = QStringLiteral("   84001");
    Money total;
    int order = 0;
    for (const Open &o : open) {
        const Kind kind = Kind(order % 3);
        const Money discount = kind == LessDiscount && o.bal > Money(5) ? Money(5) : Money();
        const Money paid = kind == Half ? o.bal.dividedBy(2).rounded(2) : o.bal - discount;
        const QString payRef = QStringLiteral("BK%1").arg(++order, 4, 10, QLatin1Char('0'));
        Pay pay{payRef, o.id, QStringLiteral("A"), paid.toDouble()};
        pay.date = paidOn;
        payment(batch, pay, order);
        allocation(payRef, o.reference, o.invNo, paid.toDouble(), discount.toDouble(), true, 1);
        total += paid;
    }
    // And money taken on account.
    const QString onAccount = QStringLiteral("BK%1").arg(++order, 4, 10, QLatin1Char('0'));
    Pay pay{onAccount, sixtyDays, QStringLiteral("C"), 40};
    pay.date = paidOn;
    payment(batch, pay, order);
    allocation(onAccount, QStringLiteral("BKUN01"), {}, 40, 0, false, 1);
    total += Money(40);
    header(batch, "PA", total.toDouble(), true, paidOn, demoPeriod);
    ASSERT_TRUE(postPayments(batch)) << errorText().toStdString();

    // The invoice's sixty-day bucket is cleared; this period's is untouched.
    EXPECT_EQ(Money::fromDouble(custBal(sixtyDays, "OVER60")), Money());
    EXPECT_EQ(Money::fromDouble(custBal(sixtyDays, "\"CURRENT\"")), current1007);

    // Every customer's balances as posted, then as the recompute makes them.
    const QStringList columns{QStringLiteral("CURRENT"), QStringLiteral("OVER30"),  QStringLiteral("OVER60"),
                              QStringLiteral("OVER90"),  QStringLiteral("BALANCE"), QStringLiteral("FUTURE"),
                              QStringLiteral("CREDIT")};
    const auto balances = [&] {
        std::map<QString, QList<Money>> out;
        db::Query q(con, QStringLiteral("SELECT CUSTID, \"CURRENT\", OVER30, OVER60, OVER90, BALANCE, FUTURE, CREDIT "
                                        "FROM CustBal"));
        for (q.open(); !q.eof(); q.next()) {
            QList<Money> row;
            for (const QString &c : columns)
                row << q[c].asMoney();
            out[q[QStringLiteral("CUSTID")].asString()] = row;
        }
        return out;
    };
    const auto posted = balances();
    ar::RecomputeCustomerARBalances(*con);
    const auto recomputed = balances();
    ASSERT_EQ(posted.size(), recomputed.size());
    for (const auto &[customer, row] : recomputed)
        for (int i = 0; i < columns.size(); ++i)
            EXPECT_EQ(posted.at(customer).at(i), row.at(i)) << qPrintable(customer + QLatin1Char(' ') + columns.at(i));
}

} // namespace
} // namespace zarn::posting::artest
