// Receivables adjustments: memos on invoices and payments, refunds of what
// was paid, applications of unapplied payments and credit invoices, and the
// confirmation of payments banked through the holding account; each posted
// silently on the test's connection as the AR program's commands post them.

#include "ARPostingFixture.h"

#include "zarn/ledgers/PostingClient.h"
#include "zarn/ar/UpdateARBalances.h"
#include "zarn/base/LogonTicket.h"
#include "zarn/base/TblSys.h"
#include "zarn/posting/ARAdjustPost.h"
#include "zarn/ui/Prompt.h"

#include <cmath>

namespace zarn::posting::artest {
namespace {

// Fixture for the memo, refund and application tests, and the base of the payment confirmation
// fixtures below. The helpers write rows straight into the tables, run a posting controller over
// them and read balances back, so the tests state amounts rather than SQL. Each run replaces form,
// a member that outlives the local controller, so its log can still be read after the helper
// returns.
class ARAdjustPosting : public ARPostingFixture {
protected:
    // Both switches are set here so that the tests don't depend on the demo's settings; the test
    // of refunds not paid from the bank turns REFTOBANK off again. Emptying ARMemo lets the tests
    // count that table outright: 0 means everything posted, 1 means the test's one memo stayed.
    ARAdjustPosting()
    {
        exec(QStringLiteral("UPDATE Sys SET ARMEMOPRN = TRUE, REFTOBANK = TRUE"));
        exec(QStringLiteral("DELETE FROM ARMemo")); // the demo's, of the demo's period
    }

    // Writes an open AR document directly, without a posting, so the GL gets no lines for it. The
    // reference also serves as INVNO, and the description is "Doc " plus the reference, which the
    // application test expects inside an error text. Leaving out unApplied stores NULL in
    // UNAPPLAMT, an unmarked document, which is not the same as passing 0.
    void document(const QString &id, const QString &reference, const char *type, double amt, double bal,
                  const QDate &date = Day, const QVariant &unApplied = {})
    {
        exec(QStringLiteral("INSERT INTO AR (ID, REFERENCE, INVNO, \"DATE\", \"DESC\", BAL, AMT, \"TYPE\", UNAPPLAMT) "
                            "VALUES (:id, :r, :r, :d, :desc, :b, :a, :t, :u)"),
             {{QStringLiteral("id"), id}, {QStringLiteral("r"), reference}, {QStringLiteral("d"), date},
              {QStringLiteral("desc"), QStringLiteral("Doc ") + reference}, {QStringLiteral("b"), m(bal)},
              {QStringLiteral("a"), m(amt)}, {QStringLiteral("t"), QLatin1String(type)},
              {QStringLiteral("u"), unApplied.isValid() ? m(unApplied.toDouble()) : QVariant()}});
    }
    // Takes the connection as a parameter so that a test can write the memo as a second user while
    // con is in the middle of a run. The memo always belongs to customer C1 and account 4000, the
    // account whose GL line the table of cases looks up.
    void memo(db::Connection &c, const QString &reference, const char *type, const char *drcr, double amount,
              const QDate &date = Day, const QString &desc = QStringLiteral("Adjustment"))
    {
        c.execute(QStringLiteral("INSERT INTO ARMemo (REFERENCE, \"TYPE\", DRCR, AMT, \"DATE\", \"DESC\", ID, ACCT) "
                                 "VALUES (:r, :t, :dc, :a, :d, :desc, :id, :acct)"),
                  {{QStringLiteral("r"), reference}, {QStringLiteral("t"), QLatin1String(type)},
                   {QStringLiteral("dc"), QLatin1String(drcr)}, {QStringLiteral("a"), m(amount)},
                   {QStringLiteral("d"), date}, {QStringLiteral("desc"), desc}, {QStringLiteral("id"), C1},
                   {QStringLiteral("acct"), acct("4000")}});
    }
    // Opens before executing, and a load that fails returns false without reaching Execute, so a
    // false result covers a refusal at either stage. The tests tell them apart by the error text.
    // A memo dated outside the default period needs both arguments, as the July case shows.
    bool postMemos(const QString &period = Period, const QDate &date = Day)
    {
        form = std::make_unique<TfrmPostingCommon>();
        TdmARDRCRPost3 controller(QStringLiteral("ADMIN"), ds.path(), true, form.get(), con, period, date);
        controller.Open();
        return controller.Loaded() && controller.Execute();
    }
    // Adds one line to a refund batch. The batch string must equal the one given to header,
    // padding included, since the posting is started by batch alone. Calling it twice with one
    // reference makes two refunds of the same document.
    void refund(const QString &batch, const QString &reference, double amount, const QDate &date = Day)
    {
        exec(QStringLiteral("INSERT INTO REFUNDS (BATCH, ID, REFERENCE, INVNO, AMT, \"DATE\", \"DESC\") "
                            "VALUES (:b, :id, :r, :r, :a, :d, 'Paid back')"),
             {{QStringLiteral("b"), batch}, {QStringLiteral("id"), C1}, {QStringLiteral("r"), reference},
              {QStringLiteral("a"), m(amount)}, {QStringLiteral("d"), date}});
    }
    bool postRefunds(const QString &batch) { return post<TdmARRefund3>(batch); }
    // Applies whatever C1 has marked in UNAPPLAMT; no document is named here, so stray marks would
    // take part. The application date isn't a constructor argument and is set before Open, so that
    // loading already sees it.
    bool apply(const QDate &date = Day)
    {
        form = std::make_unique<TfrmPostingCommon>();
        TdmARUnPost controller(C1, QStringLiteral("ADMIN"), ds.path(), true, form.get(), con);
        controller.SetDate(date);
        controller.Open();
        return controller.Loaded() && controller.Execute();
    }
    // The customer's buckets, in the order Future, Current, Over30, Over60,
    // Over90, Balance, Credit.
    QList<double> buckets()
    {
        QList<double> out;
        // This order is the contract between buckets, rebuilt and each list of expected moves;
        // changing it in one place without the others compares unlike buckets. CURRENT is quoted
        // because it is a reserved word in SQL.
        for (const char *c : {"FUTURE", "\"CURRENT\"", "OVER30", "OVER60", "OVER90", "BALANCE", "CREDIT"})
            out << custBal(C1, c);
        return out;
    }
    // The same, as the balance rebuild finds them in the ledger now.
    QList<double> rebuilt()
    {
        // Computed from the ledger rather than read from the stored customer balance, which gives
        // the tests a second opinion on the posting. The fields are listed in the same order as
        // the columns in buckets.
        const ar::CustomerARBalance b = ar::CustomerARBalancesNow(*con, {C1}).at(C1);
        QList<double> out;
        for (const db::Money &v : {b.future, b.current, b.over30, b.over60, b.over90, b.balance, b.credit})
            out << v.toDouble();
        return out;
    }
    // Works on its own copy of the list, so the caller's snapshot stays as it was. QList::value
    // gives 0 past the end, so a list of moves shorter than the buckets leaves the remaining ones
    // unmoved.
    static QList<double> moved(QList<double> before, const QList<double> &by)
    {
        for (int i = 0; i < before.size(); ++i)
            before[i] += by.value(i);
        return before;
    }
};

// ---- memos ---------------------------------------------------------------------------------

TEST_F(ARAdjustPosting, AMemoMovesItsDocumentTheCustomersBalanceAndTheLedgerTableOfCases)
{
    // One memo of 25.00 on one document. docBal is used as both the amount and the open balance,
    // so the document starts wholly open, and docDate and memoDate are separate because they
    // affect the buckets differently.
    struct Case {
        const char *name;
        const char *type, *drcr;
        QDate docDate, memoDate;
        double docBal, balAfter;
        QList<double> moves; // Future, Current, Over30, Over60, Over90, Balance, Credit
    };
    // A credit lowers an invoice, 100 - 25 = 75, while a debit raises a late charge, 10 + 25 = 35.
    // An unapplied payment goes the other way: a credit adds to what the customer holds, 40 + 25 =
    // 65, and moves Credit instead of Balance. The bucket follows the document's age, so the April
    // invoice moves Over60, except that a memo dated after the period goes to Future and leaves
    // Balance alone.
    const std::vector<Case> cases = {
        {"a credit on an invoice in the period", "IN", "C", Day, Day, 100, 75, {0, -25, 0, 0, 0, -25, 0}},
        // Posted into the next period: after the AR period, so in Future.
        {"the credit dated after the period", "IN", "C", Day, QDate(2026, 7, 2), 100, 75, {-25, 0, 0, 0, 0, 0, 0}},
        {"a credit on an invoice two periods back", "IN", "C", QDate(2026, 4, 10), Day, 100, 75, {0, 0, 0, -25, 0, -25, 0}},
        {"a debit on a late charge", "LC", "D", Day, Day, 10, 35, {0, 25, 0, 0, 0, 25, 0}},
        {"a credit on an unapplied payment", "UN", "C", Day, Day, 40, 65, {0, 0, 0, 0, 0, 0, 25}},
        {"a debit on an unapplied payment", "UN", "D", Day, Day, 40, 15, {0, 0, 0, 0, 0, 0, -25}},
    };
    int n = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The number is padded to five digits, M00001 for the first case. Each case needs its own
        // reference because the rows of earlier cases stay in AR and the lookups below go by
        // reference and type.
        const QString ref = QStringLiteral("M%1").arg(++n, 5, 10, QLatin1Char('0'));
        document(C1, ref, c.type, c.docBal, c.docBal, c.docDate);
        memo(*con, ref, c.type, c.drcr, 25, c.memoDate);
        // Both snapshots are taken after the document and memo are written, so the posting is all
        // that lies between before and after. Taken earlier, the rebuild would also show the new
        // document as a move.
        const QList<double> before = buckets(), rebuiltBefore = rebuilt();
        // The memo dated 2 July has to be posted into period 2607 with its own date; the other
        // cases use the default period and day.
        const bool later = c.memoDate > QDate(2026, 6, 30);
        ASSERT_TRUE(later ? postMemos(QStringLiteral("2607"), c.memoDate) : postMemos()) << errorText().toStdString();
        EXPECT_DOUBLE_EQ(arBal(ref, c.type), c.balAfter);
        EXPECT_EQ(buckets(), moved(before, c.moves));
        // The balance rebuild reads the memo's row as the posting moved the
        // stored balance.
        const QList<double> rebuiltAfter = rebuilt();
        // The rebuilt balances are compared by their differences, not their values, because the
        // test's documents are written without touching the stored balance. Subtracting doubles
        // can leave a tiny remainder, so each difference is rounded to cents before the exact
        // comparison with the expected moves.
        QList<double> rebuiltMoves;
        for (int i = 0; i < rebuiltAfter.size(); ++i)
            rebuiltMoves << std::round((rebuiltAfter[i] - rebuiltBefore[i]) * 100) / 100;
        EXPECT_EQ(rebuiltMoves, c.moves);
        EXPECT_EQ(count(QStringLiteral("ARMemo")), 0);
        // The memo's row, and its account and the AR control account on
        // opposite sides: a credit memo debits its account.
        const QString row = QLatin1String(c.drcr) + QLatin1Char('R');
        const db::Params r{{QStringLiteral("r"), ref}, {QStringLiteral("t"), row}};
        // The row type is the memo's DRCR letter plus R, so C gives CR and D gives DR. This is an
        // ASSERT because the batch number for the GL checks below is read from this very row.
        ASSERT_EQ(count(QStringLiteral("AR"), QStringLiteral("REFERENCE = :r AND \"TYPE\" = :t"), r), 1);
        const QString batch = value(QStringLiteral("SELECT BATCH FROM AR WHERE REFERENCE = :r AND \"TYPE\" = :t"), r).toString();
        // The amount is stored as a positive 25 for debits and credits alike; the row's type
        // carries the direction.
        EXPECT_DOUBLE_EQ(money(QStringLiteral("SELECT AMT FROM AR WHERE REFERENCE = :r AND \"TYPE\" = :t"), r), 25);
        const bool credit = QLatin1String(c.drcr) == QLatin1String("C");
        const db::Params b{{QStringLiteral("b"), batch}, {QStringLiteral("a"), acct("4000")}, {QStringLiteral("c"), acct("1100")}};
        // COALESCE turns a missing GL line into 0, so a posting to the wrong side fails as 0
        // against 25 instead of depending on how a NULL sum is read.
        EXPECT_DOUBLE_EQ(money(QStringLiteral("SELECT COALESCE(SUM(%1), 0) FROM GL WHERE BATCH = :b AND ACCT = :a")
                                   .arg(credit ? QStringLiteral("DEBIT") : QStringLiteral("CREDIT")),
                               b),
                         25);
        EXPECT_DOUBLE_EQ(money(QStringLiteral("SELECT COALESCE(SUM(%1), 0) FROM GL WHERE BATCH = :b AND ACCT = :c")
                                   .arg(credit ? QStringLiteral("CREDIT") : QStringLiteral("DEBIT")),
                               b),
                         25);
        EXPECT_EQ(value(QStringLiteral("SELECT \"DESC\" FROM PstdGLBatch WHERE BATCH = :b"), b).toString(),
                  QStringLiteral("AR Debit / Credit Memos"));
    }
}

// Two refusals in one test: first with ARMemo empty, then with a memo whose reference has no AR
// document. The second must also leave the memo in the table, so that it can be corrected and
// posted later.
TEST_F(ARAdjustPosting, NoMemoWaitingIsRefusedAndAMemoOfAnUnknownDocumentToo)
{
    EXPECT_FALSE(postMemos());
    EXPECT_EQ(errorText(), message(6199, {10009}));
    memo(*con, QStringLiteral("NONE01"), "IN", "C", 5);
    EXPECT_FALSE(postMemos());
    EXPECT_EQ(errorText(), message(6105, {278}));
    EXPECT_EQ(count(QStringLiteral("ARMemo")), 1);
}

// A memo another user adds while a run is in progress waits for the next.
TEST_F(ARAdjustPosting, AMemoAddedByAnotherConnectionDuringTheRunStays)
{
    // The order matters: the controller loads the first memo, the second arrives through another
    // connection, and then the run executes. Written before Open, the second memo would simply be
    // part of the run.
    document(C1, QStringLiteral("MS0001"), "IN", 100, 100);
    memo(*con, QStringLiteral("MS0001"), "IN", "C", 5, Day, QStringLiteral("First credit"));
    form = std::make_unique<TfrmPostingCommon>();
    TdmARDRCRPost3 controller(QStringLiteral("ADMIN"), ds.path(), true, form.get(), con, Period, Day);
    controller.Open();
    ASSERT_TRUE(controller.Loaded());
    memo(*ds.connect(), QStringLiteral("MS0001"), "IN", "C", 7, Day, QStringLiteral("Second credit"));
    ASSERT_TRUE(controller.Execute()) << errorText().toStdString();
    // 100 - 5 = 95 shows that the late memo was not posted; with both it would be 88. The
    // description then proves that the memo still waiting is the second, so the clean-up after
    // posting removed the loaded row and not the whole table.
    EXPECT_DOUBLE_EQ(arBal(QStringLiteral("MS0001")), 95);
    EXPECT_EQ(count(QStringLiteral("ARMemo")), 1);
    EXPECT_EQ(value(QStringLiteral("SELECT \"DESC\" FROM ARMemo")).toString(), QStringLiteral("Second credit"));
}

// A memo changed by another user after the run loaded it: nothing posts.
TEST_F(ARAdjustPosting, AMemoChangedAfterItWasLoadedRefusesTheRunAndNothingIsWritten)
{
    document(C1, QStringLiteral("MC0001"), "IN", 100, 100);
    memo(*con, QStringLiteral("MC0001"), "IN", "C", 5);
    const QList<double> before = buckets();
    form = std::make_unique<TfrmPostingCommon>();
    TdmARDRCRPost3 controller(QStringLiteral("ADMIN"), ds.path(), true, form.get(), con, Period, Day);
    controller.Open();
    ASSERT_TRUE(controller.Loaded());
    // Changes the amount from 5 to 50 between loading and executing, through a separate
    // connection. No WHERE is needed because the constructor emptied the table and this test added
    // one memo.
    ds.connect()->execute(QStringLiteral("UPDATE ARMemo SET AMT = 50"));
    EXPECT_FALSE(controller.Execute());
    // The reason is looked up as the last entry of the posting log. The checks that follow make
    // sure that neither the old amount of 5 nor the new one of 50 reached the document, the
    // buckets or a CR row, and that the memo still waits.
    EXPECT_EQ(form->Log().constLast().Text, message(16037, {10009}));
    EXPECT_DOUBLE_EQ(arBal(QStringLiteral("MC0001")), 100);
    EXPECT_EQ(buckets(), before);
    EXPECT_EQ(count(QStringLiteral("ARMemo")), 1);
    EXPECT_EQ(count(QStringLiteral("AR"), QStringLiteral("REFERENCE = 'MC0001' AND \"TYPE\" = 'CR'")), 0);
}

// ---- refunds -----------------------------------------------------------------------------------

TEST_F(ARAdjustPosting, RefundsOfWhatWasPaidTableOfCases)
{
    struct Doc {
        const char *type;
        double amt, bal;
        QDate date = Day;
    };
    // An empty error means the batch must post; otherwise it is the exact text expected, and
    // balAfter must then equal the starting balance.
    struct Case {
        const char *name;
        Doc doc;
        std::vector<double> refunds;
        QString error;
        double balAfter;
    };
    // The limit is what was paid: 100 - 30 = 70 for the invoice, so 70.00 passes, bringing its
    // balance back to 100, and 70.01 fails. Two refunds of 40.00 are each within 70 but come to 80
    // together, which has a message of its own. A credit note of -50 can give back 50 and an
    // unapplied payment what it still holds, each ending at 0.
    const std::vector<Case> cases = {
        {"70.00 back of an invoice with 30.00 left", {"IN", 100, 30}, {70}, {}, 100},
        {"70.01 back of it", {"IN", 100, 30}, {70.01}, message(6278), 30},
        {"two of 40.00 back of it", {"IN", 100, 30}, {40, 40}, message(6279), 30},
        {"50.00 of a credit note of -50.00", {"IN", -50, -50}, {50}, {}, 0},
        {"50.01 of it", {"IN", -50, -50}, {50.01}, message(6276), -50},
        {"25.00 of an unapplied payment of 25.00", {"UN", 25, 25}, {25}, {}, 0},
        {"30.00 of it", {"UN", 25, 25}, {30}, message(6274), 25},
        {"a refund dated before the invoice", {"IN", 100, 30, QDate(2026, 6, 20)}, {10},
         QStringLiteral("The Invoice date is earlier than the Refund date."), 30},
    };
    int n = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Batch numbers are right-aligned in eight characters, so the first case is three blanks
        // and 73401, the same form as the literals in the later refund tests.
        const QString batch = QStringLiteral("%1").arg(73400 + ++n, 8);
        const QString ref = QStringLiteral("RF%1").arg(n, 4, 10, QLatin1Char('0'));
        document(C1, ref, c.doc.type, c.doc.amt, c.doc.bal, c.doc.date);
        header(batch, "RE", 0);
        for (const double r : c.refunds)
            refund(batch, ref, r);
        const QList<double> before = buckets();
        const bool ok = c.error.isEmpty();
        EXPECT_EQ(postRefunds(batch), ok);
        EXPECT_EQ(errorText(), c.error);
        EXPECT_DOUBLE_EQ(arBal(ref, c.doc.type), c.balAfter);
        const db::Params b{{QStringLiteral("b"), batch}};
        // A posted batch loses its REFUNDS lines and its BATCHTTL row; a refused one keeps them
        // all and writes no DR row. For the two refunds of 40.00 this means that both lines stay,
        // not just the one that went over.
        EXPECT_EQ(count(QStringLiteral("REFUNDS"), QStringLiteral("BATCH = :b"), b), ok ? 0 : int(c.refunds.size()));
        EXPECT_EQ(count(QStringLiteral("BATCHTTL"), QStringLiteral("BATCH = :b"), b), ok ? 0 : 1);
        EXPECT_EQ(count(QStringLiteral("AR"), QStringLiteral("BATCH = :b AND \"TYPE\" = 'DR'"), b), ok ? 1 : 0);
        if (!ok) {
            EXPECT_EQ(buckets(), before);
            continue;
        }
        // Taking the first refund as the whole amount works because each case that posts has a
        // single refund. A posting case with several would need the sum here and another count of
        // DR rows above.
        const double amount = c.refunds.front();
        const bool payment = QLatin1String(c.doc.type) == QLatin1String("UN");
        // Paying back an unapplied payment uses up the customer's Credit. Paying back an invoice
        // or a credit note makes the customer owe more, so Current and Balance rise; for the
        // credit note, 50 takes its -50 to 0.
        EXPECT_EQ(buckets(), moved(before, payment ? QList<double>{0, 0, 0, 0, 0, 0, -amount}
                                                   : QList<double>{0, amount, 0, 0, 0, amount, 0}));
        // From the bank: the AR control debited, the cash account credited.
        const db::Params g{{QStringLiteral("b"), batch}, {QStringLiteral("ar"), acct("1100")}, {QStringLiteral("c"), acct("1000")}};
        EXPECT_DOUBLE_EQ(money(QStringLiteral("SELECT SUM(DEBIT) FROM GL WHERE BATCH = :b AND ACCT = :ar"), g), amount);
        EXPECT_DOUBLE_EQ(money(QStringLiteral("SELECT SUM(CREDIT) FROM GL WHERE BATCH = :b AND ACCT = :c"), g), amount);
    }
}

// With REFTOBANK off the money is owed rather than paid out: the AP row is an invoice with an open
// balance of 30, and the credit goes to account 2000 instead of the cash account 1000. The row
// names the customer in CustID and has a blank ID.
TEST_F(ARAdjustPosting, ARefundNotPaidFromTheBankRaisesAnAPInvoiceForTheCustomer)
{
    exec(QStringLiteral("UPDATE Sys SET REFTOBANK = FALSE"));
    const QString batch = QStringLiteral("   73501");
    document(C1, QStringLiteral("RA0001"), "IN", 100, 30);
    header(batch, "RE", 0);
    refund(batch, QStringLiteral("RA0001"), 30);
    ASSERT_TRUE(postRefunds(batch)) << errorText().toStdString();
    const db::Params b{{QStringLiteral("b"), batch}};
    ASSERT_EQ(count(QStringLiteral("AP"), QStringLiteral("BATCH = :b"), b), 1);
    EXPECT_EQ(value(QStringLiteral("SELECT CustID FROM AP WHERE BATCH = :b"), b).toString(), C1);
    EXPECT_EQ(value(QStringLiteral("SELECT \"TYPE\" FROM AP WHERE BATCH = :b"), b).toString(), QStringLiteral("IN"));
    EXPECT_TRUE(value(QStringLiteral("SELECT ID FROM AP WHERE BATCH = :b"), b).toString().trimmed().isEmpty());
    EXPECT_DOUBLE_EQ(money(QStringLiteral("SELECT BAL FROM AP WHERE BATCH = :b"), b), 30);
    EXPECT_DOUBLE_EQ(money(QStringLiteral("SELECT SUM(CREDIT) FROM GL WHERE BATCH = :b AND ACCT = :a"),
                           {{QStringLiteral("b"), batch}, {QStringLiteral("a"), acct("2000")}}),
                     30);
}

// The last argument of header leaves the journal unprinted. The posting runs as ADMIN, and the
// refund of 30 is within the 70 paid, so the journal is the one thing that can stop it. The
// document and the refund line must stay as they were.
TEST_F(ARAdjustPosting, ARefundBatchWhoseJournalIsNotPrintedIsRefusedEvenForTheAdministrator)
{
    const QString batch = QStringLiteral("   73502");
    document(C1, QStringLiteral("RJ0001"), "IN", 100, 30);
    header(batch, "RE", 0, false);
    refund(batch, QStringLiteral("RJ0001"), 30);
    EXPECT_FALSE(postRefunds(batch));
    EXPECT_EQ(errorText(), message(6145, {215}));
    EXPECT_DOUBLE_EQ(arBal(QStringLiteral("RJ0001")), 30);
    EXPECT_EQ(count(QStringLiteral("REFUNDS"), QStringLiteral("BATCH = :b"), {{QStringLiteral("b"), batch}}), 1);
}

// The refund question names the batch, both totals and the period, each in
// its own place; No posts nothing.
TEST_F(ARAdjustPosting, TheRefundQuestionNamesTheBatchBothTotalsAndThePeriod)
{
    const QString batch = QStringLiteral("   73503");
    document(C1, QStringLiteral("RQ0001"), "IN", 100, 30);
    header(batch, "RE", 0);
    refund(batch, QStringLiteral("RQ0001"), 30);
    form = std::make_unique<TfrmPostingCommon>();
    // The controller is built with silent off, so it really asks, and the scripted prompter
    // supplies the answer. It must be in place before Open and live until Execute has returned.
    ui::ScopedScriptedPrompter script({QStringLiteral("no")});
    TdmARRefund3 controller(batch, QStringLiteral("ADMIN"), ds.path(), false, form.get(), con);
    controller.Open();
    ASSERT_TRUE(controller.Loaded());
    EXPECT_FALSE(controller.Execute());
    ASSERT_EQ(script->records().size(), 1);
    EXPECT_EQ(script->records()[0].number, 5188);
    const QString asked = script->records()[0].text;
    // The batch appears without its padding. The refund is of an invoice, so the 30.00 belongs to
    // the first total and the payment total is zero; checking the wording around each figure
    // catches arguments put in the wrong place.
    EXPECT_TRUE(asked.startsWith(QStringLiteral("Post refund batch 73503: invoice refunds "))) << qPrintable(asked);
    EXPECT_TRUE(asked.contains(QStringLiteral("30.00, payment refunds "))) << qPrintable(asked);
    EXPECT_TRUE(asked.endsWith(QStringLiteral("0.00, period 2606?"))) << qPrintable(asked);
    EXPECT_EQ(count(QStringLiteral("REFUNDS"), QStringLiteral("BATCH = :b"), {{QStringLiteral("b"), batch}}), 1);
}

// With no memo waiting the posting says there is nothing to post instead of
// asking to post totals of 0.00, and writes nothing.
TEST_F(ARAdjustPosting, MemosWithNothingWaitingSayThereIsNothingToPost)
{
    exec(QStringLiteral("DELETE FROM ARMemo"));
    // The condition 0=0 holds for each row, so this counts the whole GL, and the comparison at the
    // end notices a line written under any batch.
    const int gl = count(QStringLiteral("GL"), QStringLiteral("0=0"), {});
    form = std::make_unique<TfrmPostingCommon>();
    // The period and date as offered, then the message.
    ui::ScopedScriptedPrompter script({QStringLiteral("ok"), QStringLiteral("ok")});
    TdmARDRCRPost3 controller(QStringLiteral("ADMIN"), ds.path(), false, form.get(), con, Period, Day);
    controller.Open();
    // The test accepts a stop at loading or at executing; what it fixes is the message shown,
    // 6226, and that the posting question, 5161, never comes up. The silent run of the same
    // situation reports 6199 instead.
    EXPECT_FALSE(controller.Loaded() && controller.Execute());
    QList<int> shown;
    for (const ui::PromptRecord &r : script->records())
        shown << r.number;
    EXPECT_TRUE(shown.contains(6226)) << shown.size();
    EXPECT_FALSE(shown.contains(5161)) << "asked to post 0.00";
    // Both scripted answers must be used up, which shows that the run got past the period prompt
    // and on to the message.
    EXPECT_EQ(script->remaining(), 0);
    EXPECT_EQ(count(QStringLiteral("GL"), QStringLiteral("0=0"), {}), gl);
}

// ---- applications ------------------------------------------------------------------------------

TEST_F(ARAdjustPosting, UnappliedPaymentsAndCreditsAgainstInvoicesTableOfCases)
{
    // unApplied is the part of the document marked for this application. It carries the sign of
    // the balance it should reduce, so a credit invoice of -20 is marked -20.
    struct Mark {
        const char *type;
        double amt, bal, unApplied;
        QDate date = Day;
    };
    struct Case {
        const char *name;
        std::vector<Mark> marks;
        QDate on;
        QString error;
    };
    // In the first case the marks cancel out: 50 of payment plus 20 of credit covers the 70
    // invoice. The others each break one rule: the application date lies before an invoice's date,
    // a positive invoice carries a negative mark, or a payment is marked for 60 while it holds 50.
    const std::vector<Case> cases = {
        {"50.00 unapplied and a credit of -20.00 against 70.00",
         {{"UN", 50, 50, 50}, {"IN", -20, -20, -20}, {"IN", 70, 70, 70}}, Day, {}},
        {"applied before a marked invoice's date",
         {{"UN", 50, 50, 50}, {"IN", 50, 50, 50, QDate(2026, 6, 20)}}, Day,
         QStringLiteral("Date is earlier than the Invoice.")},
        {"an invoice marked -5.00", {{"UN", 50, 50, 50}, {"IN", 60, 60, -5}}, Day,
         message(6221, {7}, {QStringLiteral("Doc UA3002")})},
        {"more than a payment holds", {{"UN", 50, 50, 60}, {"IN", 60, 60, 60}}, Day,
         message(6291, {}, {QStringLiteral("60.00"), QStringLiteral("50.00")})},
    };
    int n = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ++n;
        // Clears the customer's marks first, since the run takes all of them. A mark from the
        // demo's data or from the case before would otherwise join this one and change its totals.
        exec(QStringLiteral("UPDATE AR SET UNAPPLAMT = NULL WHERE ID = :id"), {{QStringLiteral("id"), C1}});
        QStringList refs;
        for (const Mark &mk : c.marks) {
            // Builds the case number and a three-digit position, so the second document of the
            // third case is UA3002, the one named in that case's expected message.
            refs << QStringLiteral("UA%1%2").arg(n).arg(refs.size() + 1, 3, 10, QLatin1Char('0'));
            document(C1, refs.back(), mk.type, mk.amt, mk.bal, mk.date, mk.unApplied);
        }
        const QList<double> before = buckets();
        const int rows = count(QStringLiteral("AR"));
        const bool ok = c.error.isEmpty();
        EXPECT_EQ(apply(c.on), ok);
        EXPECT_EQ(errorText(), c.error);
        for (int i = 0; i < int(c.marks.size()); ++i) {
            const Mark &mk = c.marks[size_t(i)];
            // Each balance falls by its own mark, sign included: 50 - 50, -20 - (-20) and 70 - 70
            // all give 0. On a refusal no document may move, not even those whose own marks were
            // in order.
            EXPECT_DOUBLE_EQ(arBal(refs[i], mk.type), ok ? mk.bal - mk.unApplied : mk.bal) << refs[i].toStdString();
        }
        if (!ok) {
            EXPECT_EQ(count(QStringLiteral("AR")), rows);
            EXPECT_EQ(buckets(), before);
            continue;
        }
        // The credit invoice's record row turns its mark: +20.00.
        EXPECT_DOUBLE_EQ(money(QStringLiteral("SELECT AMT FROM AR WHERE REFERENCE = :r AND \"TYPE\" = 'DR'"),
                               {{QStringLiteral("r"), refs[1]}}),
                         20);
        EXPECT_DOUBLE_EQ(money(QStringLiteral("SELECT AMT FROM AR WHERE REFERENCE = :r AND \"TYPE\" = 'CR'"),
                               {{QStringLiteral("r"), refs[2]}}),
                         70);
        // The marks must be gone after posting, or the next run for this customer would pick them
        // up again.
        EXPECT_EQ(count(QStringLiteral("AR"), QStringLiteral("ID = :id AND UNAPPLAMT IS NOT NULL AND UNAPPLAMT <> 0"),
                        {{QStringLiteral("id"), C1}}),
                  0);
        // The 70 taken off the invoice and the 20 put back on the credit invoice net to -50 in
        // Current and Balance, and the payment used up lowers Credit by 50.
        EXPECT_EQ(buckets(), moved(before, {0, -50, 0, 0, 0, -50, -50}));
        // Applications are recorded under a batch named for the period, AR2606, padded with two
        // blanks to eight characters.
        EXPECT_EQ(count(QStringLiteral("PstdGLBatch"), QStringLiteral("BATCH = '  AR2606'")), 1);
    }
}

// ---- payment confirmation ----------------------------------------------------------------------

class ARPaymentConfirm : public ARAdjustPosting {
protected:
    // Read from Sys at each use, so the tests don't fix the number of the holding account.
    QString hold() { return value(QStringLiteral("SELECT ARHOLDACCT FROM Sys")).toString(); }
    // Writes a payment as banked through the holding account: a GL debit there, with the payment
    // method letter in INVC. CURREC 'X' is the tick that offers the line for confirmation, and the
    // batch 'HELD' keeps the test's lines apart from the demo's. REC is left unset, since the
    // confirmation is what must fill it.
    void held(double ref, const char *method, double amount)
    {
        exec(QStringLiteral("INSERT INTO GL (ID, ACCT, INVC, BATCH, \"DESC\", SOURCE, PERIOD, USERNAME, \"DATE\", DEBIT, "
                            "REF, CLOSING, CURREC) VALUES (:id, :a, :m, 'HELD', 'Held payment', 'AR', :p, 'ADMIN', :d, "
                            ":amt, :ref, FALSE, 'X')"),
             {{QStringLiteral("id"), C1}, {QStringLiteral("a"), hold()}, {QStringLiteral("m"), QLatin1String(method)},
              {QStringLiteral("p"), Period}, {QStringLiteral("d"), Day}, {QStringLiteral("amt"), m(amount)},
              {QStringLiteral("ref"), ref}});
    }
    // Takes one flag for each payment group; a set flag asks for a single bank line for that group
    // instead of one for each payment.
    bool confirm(const TPaymentGroups &groups)
    {
        form = std::make_unique<TfrmPostingCommon>();
        TdmPayConf controller(Day, groups, QString(), Period, QStringLiteral("ADMIN"), ds.path(), true, form.get(), con);
        controller.Open();
        return controller.Loaded() && controller.Execute();
    }
    // The new batch's lines in the order written: account, debit, credit,
    // description.
    QStringList linesOf(const QString &batch)
    {
        // REF gives the order of writing, which is what these tests compare. An account that isn't
        // the holding account is shown as "bank", whichever it is.
        db::Query q(con, QStringLiteral("SELECT ACCT, DEBIT, CREDIT, \"DESC\" FROM GL WHERE BATCH = :b ORDER BY REF"));
        q.setParam(QStringLiteral("b"), batch);
        q.open();
        QStringList out;
        for (; !q.eof(); q.next())
            out << QStringLiteral("%1 %2 %3 %4")
                       .arg(q[QStringLiteral("ACCT")].asString() == hold() ? QStringLiteral("hold") : QStringLiteral("bank"))
                       .arg(q[QStringLiteral("DEBIT")].asFloat())
                       .arg(q[QStringLiteral("CREDIT")].asFloat())
                       .arg(q[QStringLiteral("DESC")].asString());
        return out;
    }
    // Finds the batch by its effect, as confirm doesn't return the number. It relies on the test
    // having made one confirmation, since it reads a single value.
    QString confirmedBatch()
    {
        // The one crediting the holding account: the demo's own held
        // payments debit it.
        return value(QStringLiteral("SELECT BATCH FROM GL WHERE BATCH <> 'HELD' AND ACCT = :a AND CREDIT > 0"),
                     {{QStringLiteral("a"), hold()}})
            .toString();
    }
};

// The first flag gathers methods A and C into one group: 10 + 20 + 30 + 40 gives a single bank
// debit of 100, described with the PAYOPS text of type A. The holding credits stay separate and
// come before the bank line, and all four held lines end with REC 'X'.
TEST_F(ARPaymentConfirm, GroupedCashGivesOneBankDebitAndEachPaymentItsHoldingCredit)
{
    ASSERT_FALSE(hold().isEmpty());
    held(990001, "A", 10);
    held(990002, "A", 20);
    held(990003, "A", 30);
    held(990004, "C", 40);
    ASSERT_TRUE(confirm({true, false, false, false, false})) << errorText().toStdString();
    const QString batch = confirmedBatch();
    const QString cash = value(QStringLiteral("SELECT \"DESC\" FROM PAYOPS WHERE \"TYPE\" = 'A'")).toString();
    EXPECT_EQ(linesOf(batch), (QStringList{QStringLiteral("hold 0 10 Held payment"), QStringLiteral("hold 0 20 Held payment"),
                                           QStringLiteral("hold 0 30 Held payment"), QStringLiteral("hold 0 40 Held payment"),
                                           QStringLiteral("bank 100 0 RECORD A/R PAYMENT BATCH ") + cash}));
    EXPECT_EQ(count(QStringLiteral("GL"), QStringLiteral("BATCH = 'HELD' AND REC = 'X'")), 4);
    EXPECT_EQ(value(QStringLiteral("SELECT \"DESC\" FROM PstdGLBatch WHERE BATCH = :b"), {{QStringLiteral("b"), batch}}).toString(),
              QStringLiteral("AR Pay Confirmation"));
}

// With no group set the lines come in pairs and the order is reversed: each payment's bank debit
// is written first, then its holding credit, both with the payment's own description.
TEST_F(ARPaymentConfirm, WithoutGroupsEachPaymentHasItsBankDebitThenItsHoldingCredit)
{
    held(990011, "A", 10);
    held(990012, "E", 25);
    ASSERT_TRUE(confirm({false, false, false, false, false})) << errorText().toStdString();
    EXPECT_EQ(linesOf(confirmedBatch()), (QStringList{QStringLiteral("bank 10 0 Held payment"), QStringLiteral("hold 0 10 Held payment"),
                                                      QStringLiteral("bank 25 0 Held payment"), QStringLiteral("hold 0 25 Held payment")}));
    EXPECT_EQ(count(QStringLiteral("GL"), QStringLiteral("BATCH = 'HELD' AND REC = 'X'")), 2);
}

TEST_F(ARPaymentConfirm, NothingTickedToConfirmIsRefused)
{
    held(990021, "A", 10);
    // Takes the tick off again, so the payment is present but not offered. All groups are switched
    // on to show that the flags alone don't bring in an unticked payment.
    exec(QStringLiteral("UPDATE GL SET CURREC = NULL WHERE BATCH = 'HELD'"));
    EXPECT_FALSE(confirm({true, true, true, true, true}));
    EXPECT_EQ(errorText(), message(6226));
    // Nothing of the held batch is confirmed (the demo's bank has reconciled rows of its own).
    EXPECT_EQ(count(QStringLiteral("GL"), QStringLiteral("BATCH = 'HELD' AND REC = 'X'")), 0);
}

// ---- through the library, as the AR program calls it ----------------------------------------

class ARAdjustThroughTheLibrary : public ARPaymentConfirm {
protected:
    // The library calls below take neither a connection nor a user, so both are prepared around
    // them: the system module on the test's database with its user name set, and a logon ticket
    // for ADMIN in the environment, valid for an hour. The database already exists here because
    // the base fixture is constructed before sys.
    ARAdjustThroughTheLibrary() : sys(zarn::TdmSys::Create(ds.path()))
    {
        sys->MainCon()->setUserName(QStringLiteral("ADMIN")); // as the program's log-on leaves it
        qputenv(kLogonTicketVariable,
                IssueLogonTicket(*con, QStringLiteral("ADMIN"), QStringLiteral("9"), std::chrono::hours(1)).toUtf8());
    }
    // The environment belongs to the whole process, so the ticket is removed again; left behind,
    // it would be seen by later tests.
    ~ARAdjustThroughTheLibrary() override { qunsetenv(kLogonTicketVariable); }
    std::unique_ptr<zarn::TdmSys> sys;
};

TEST_F(ARAdjustThroughTheLibrary, ConfirmARPaymentsConfirmsTheTickedPaymentsAndSaysSo)
{
    held(990031, "A", 12.5);
    // The answers are used in order: yes to the question, then ok to the closing message. Exactly
    // two prompts are expected, so an additional warning would fail the test.
    ui::ScopedScriptedPrompter script({QStringLiteral("yes"), QStringLiteral("ok")});
    EXPECT_TRUE(ledgers::ConfirmARPayments(Day, {true, false, false, false, false}, QString(), Period));
    ASSERT_EQ(script->records().size(), 2);
    EXPECT_EQ(script->records()[0].number, 10052);
    EXPECT_EQ(script->records()[1].text, FormatZarnMessage(5092, {LoadZarnResString(39)}));
    EXPECT_EQ(count(QStringLiteral("GL"), QStringLiteral("BATCH = 'HELD' AND REC = 'X'")), 1);
    // One payment in a group still makes two lines, its holding credit and the bank debit.
    EXPECT_EQ(linesOf(confirmedBatch()).size(), 2);
}

TEST_F(ARAdjustThroughTheLibrary, ApplyARUnappliedAppliesTheMarkedPaymentAndSaysSo)
{
    // As in the table of cases, other marks of the customer are cleared so that the two documents
    // below are the whole application.
    exec(QStringLiteral("UPDATE AR SET UNAPPLAMT = NULL WHERE ID = :id"), {{QStringLiteral("id"), C1}});
    document(C1, QStringLiteral("UL0001"), "UN", 30, 30, Day, 30);
    // Marks 30 of an invoice of 80, so this is a partial application: the payment is used up and
    // ends at 0, while 50 of the invoice stays open.
    document(C1, QStringLiteral("UL0002"), "IN", 80, 80, Day, 30);
    ui::ScopedScriptedPrompter script({QStringLiteral("yes"), QStringLiteral("ok")});
    EXPECT_TRUE(ledgers::ApplyARUnapplied(C1, Day));
    ASSERT_EQ(script->records().size(), 2);
    EXPECT_EQ(script->records()[0].number, 5170);
    EXPECT_EQ(script->records()[1].number, 5045);
    EXPECT_DOUBLE_EQ(arBal(QStringLiteral("UL0001"), "UN"), 0);
    EXPECT_DOUBLE_EQ(arBal(QStringLiteral("UL0002")), 50);
}

} // namespace
} // namespace zarn::posting::artest
