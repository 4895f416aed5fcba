// Customer balances rebuilt from the receivables ledger: the aging of one
// customer's documents, and the run over the dataset.

#include "ARFixture.h"

#include "zarn/ar/UpdateARBalances.h"
#include "zarn/common/ZarnException.h"
#include "zarn/db/Query.h"
#include "zarn/ui/Prompt.h"
#include <QLabel>
#include <QPushButton>

using namespace zarn;
using namespace zarn::ar;
using db::Money;

namespace {

Money m(int units)
{
    return Money(units);
}

// Each case lists its expected amounts as balance, future, current, over 30, over 60, over 90,
// credit and brought forward, and an empty pair of braces is zero. All eight are compared, so an
// amount that lands in the wrong place shows up twice.
TEST(AgeCustomerDocuments, DocumentsAgeByPeriodLessWhatWasPaid)
{
    // March is the current period; February and January before it.
    const ARAgingBounds b{QDate(2026, 3, 31), QDate(2026, 3, 1), QDate(2026, 2, 1), QDate(2026, 1, 1)};
    const QDate now(2026, 3, 10), feb(2026, 2, 10), dec(2025, 12, 10), april(2026, 4, 2);
    struct Case {
        const char *what;
        std::vector<ARDocument> docs;
        CustomerARBalance want;
    };
    // February's 100 less 30 paid in March leaves 70 over 30, yet 100 was brought forward, as the
    // payment came later. A payment in April leaves the current 100 alone and puts -25 in future.
    // Unapplied money goes to credit and not off the balance: 50 + 5 by credit memo - 20 applied =
    // 35. A debit adds to an invoice, so 7 + 1 gives 8 over 90.
    const Case cases[] = {
        {"current invoice part paid",
         {{"IN", m(100), now, {{"PA", m(40), now}}}},
         {m(60), {}, m(60), {}, {}, {}, {}, {}}},
        {"prior invoice paid 30 now",
         {{"IN", m(100), feb, {{"PA", m(30), now}}}},
         {m(70), {}, {}, m(70), {}, {}, {}, m(100)}},
        {"payment after the end lowers future",
         {{"IN", m(100), now, {{"PA", m(25), april}}}},
         {m(100), m(-25), m(100), {}, {}, {}, {}, {}}},
        {"paid in full ages nothing",
         {{"IN", m(100), now, {{"PA", m(90), now}, {"CR", m(10), now}}}},
         {}},
        {"dated on S0 is current",
         {{"LC", m(12), b.s0, {}}},
         {m(12), {}, m(12), {}, {}, {}, {}, {}}},
        {"the day before S0 is over 30",
         {{"IN", m(12), b.s0.addDays(-1), {}}},
         {m(12), {}, {}, m(12), {}, {}, {}, m(12)}},
        {"older is over 60 and 90",
         {{"IN", m(5), QDate(2026, 1, 5), {}}, {"IN", m(7), dec, {{"DR", m(1), dec}}}},
         {m(13), {}, {}, {}, m(5), m(8), {}, m(13)}},
        {"unapplied 50 with 20 applied",
         {{"UN", m(50), now, {{"DR", m(20), now}}}, {"IN", m(10), now, {}}},
         {m(10), {}, m(10), {}, {}, {}, m(30), {}}},
        {"unapplied 50 raised 5 by a credit memo, 20 applied",
         {{"UN", m(50), now, {{"CR", m(5), now}, {"DR", m(20), now}}}},
         {{}, {}, {}, {}, {}, {}, m(35), {}}},
        {"prior unapplied 50 raised 5 now",
         {{"UN", m(50), feb, {{"CR", m(5), now}}}},
         {{}, {}, {}, {}, {}, {}, m(55), m(5)}},
        {"unapplied 50 raised 5 after the end",
         {{"UN", m(50), now, {{"CR", m(5), april}}}},
         {{}, m(-5), {}, {}, {}, {}, m(50), {}}},
        {"invoice after the end is future",
         {{"IN", m(80), april, {{"PA", m(30), april}}}},
         {{}, m(50), {}, {}, {}, {}, {}, {}}},
        {"no documents", {}, {}},
    };
    for (const Case &c : cases) {
        const CustomerARBalance got = AgeCustomerDocuments(c.docs, b);
        EXPECT_EQ(got.balance, c.want.balance) << c.what;
        EXPECT_EQ(got.future, c.want.future) << c.what;
        EXPECT_EQ(got.current, c.want.current) << c.what;
        EXPECT_EQ(got.over30, c.want.over30) << c.what;
        EXPECT_EQ(got.over60, c.want.over60) << c.what;
        EXPECT_EQ(got.over90, c.want.over90) << c.what;
        EXPECT_EQ(got.credit, c.want.credit) << c.what;
        EXPECT_EQ(got.bForward, c.want.bForward) << c.what;
    }
}

// Starts each test with empty AR and CustBal tables and two added customers, so the rows counted
// afterwards are those the test or the run has put there.
class Recompute : public artest::ARMainFixture {
protected:
    Recompute()
    {
        // The third of the dataset's periods is the AR period, so that two
        // periods age before it whatever month the dataset was made in.
        period = con().scalar(QStringLiteral("SELECT PERIOD FROM PERIODS ORDER BY PERIOD LIMIT 1 OFFSET 2")).toString();
        con().execute(QStringLiteral("UPDATE Sys SET ARPERIOD = :P"), {{QStringLiteral("P"), period}});
        // The period was changed by SQL, so the data module's Sys record is read again to match
        // it.
        dm->Sys().refresh();
        bounds = ARAgingBoundsOf(con(), period);
        con().execute(QStringLiteral("DELETE FROM AR"));
        con().execute(QStringLiteral("DELETE FROM CustBal"));
        for (const char *id : {"  1001", "  1002"})
            con().execute(QStringLiteral("INSERT INTO Cust (ID, COMPANY) VALUES (:I, :C)"),
                          {{QStringLiteral("I"), QLatin1String(id)}, {QStringLiteral("C"), QStringLiteral("Company %1").arg(QLatin1String(id).trimmed())}});
        customer = QStringLiteral("  1001");
    }
    // BAL receives the full amount on each row, payments included. An invoice of 100 with 40 paid
    // still says 100, so the 60 expected below can come just from netting the amounts.
    void ledger(const QString &id, const QString &ref, const char *type, int amount, const QDate &date)
    {
        con().execute(QStringLiteral("INSERT INTO AR (ID, REFERENCE, \"TYPE\", AMT, BAL, \"DATE\") "
                                     "VALUES (:I, :R, :T, :A, :A, :D)"),
                      {{QStringLiteral("I"), id}, {QStringLiteral("R"), ref}, {QStringLiteral("T"), QLatin1String(type)},
                       {QStringLiteral("A"), QVariant::fromValue(Money(amount))}, {QStringLiteral("D"), date}});
    }
    Money field(const QString &id, const char *name)
    {
        db::Query q(dm->MainCon(), QStringLiteral("SELECT * FROM CustBal WHERE CUSTID = :I"));
        q.setParam(QStringLiteral("I"), id);
        q.open();
        // -999 marks a customer without a CustBal row, which keeps "no row" apart from a balance
        // of zero.
        return q.eof() ? Money(-999) : q[QLatin1String(name)].asMoney();
    }
    QString period, customer;
    ARAgingBounds bounds;
};

// R1 gives 100 - 40 = 60 current. R2, dated the day before the period, gives 100 - 30 = 70 over 30
// and brings forward its full 100. Together they make the balance of 130. R3 leaves 50 - 20 = 30
// as credit, outside the balance.
TEST_F(Recompute, EveryCustomerGetsItsRowAndOnlyTheAgedFieldsChange)
{
    ASSERT_FALSE(customer.isEmpty());
    const int customers = con().scalar(QStringLiteral("SELECT COUNT(*) FROM Cust")).toInt();
    // This customer already has a row: the 77 must survive the run and the 5 must be replaced. The
    // other customer has none and must gain one.
    con().execute(QStringLiteral("INSERT INTO CustBal (CUSTID, WIP, BALANCE) VALUES (:I, 77, 5)"),
                  {{QStringLiteral("I"), customer}});
    ledger(customer, QStringLiteral("R1"), "IN", 100, bounds.s0);
    ledger(customer, QStringLiteral("R1"), "PA", 40, bounds.s0);
    ledger(customer, QStringLiteral("R2"), "IN", 100, bounds.s0.addDays(-1));
    ledger(customer, QStringLiteral("R2"), "PA", 30, bounds.s0);
    ledger(customer, QStringLiteral("R3"), "UN", 50, bounds.s0);
    ledger(customer, QStringLiteral("R3"), "DR", 20, bounds.s0);
    // A ledger row of a customer no longer in Cust is passed over.
    ledger(QStringLiteral("ZZZZZZ"), QStringLiteral("R9"), "IN", 10, bounds.s0);

    EXPECT_EQ(RecomputeCustomerARBalances(con()), customers);
    // The count equals the number of customers, so the existing row was updated and not doubled,
    // and the unknown ZZZZZZ got none.
    EXPECT_EQ(con().scalar(QStringLiteral("SELECT COUNT(*) FROM CustBal")).toInt(), customers);
    EXPECT_EQ(field(customer, "CURRENT"), Money(60));
    EXPECT_EQ(field(customer, "OVER30"), Money(70));
    EXPECT_EQ(field(customer, "BALANCE"), Money(130));
    EXPECT_EQ(field(customer, "BFORWARD"), Money(100));
    EXPECT_EQ(field(customer, "CREDIT"), Money(30));
    EXPECT_EQ(field(customer, "WIP"), Money(77));
    const QString other = con().scalar(QStringLiteral("SELECT MAX(ID) FROM Cust")).toString();
    // A customer without documents gets a row of zeros; the -999 of a missing row would fail here.
    EXPECT_EQ(field(other, "BALANCE"), Money());
}

// The fixture has emptied CustBal, so a count of 0 after the error shows that the period was
// checked before the first write.
TEST_F(Recompute, AMissingCurrentPeriodStopsTheRunBeforeAnythingIsWritten)
{
    con().execute(QStringLiteral("UPDATE Sys SET ARPERIOD = 'XXXX'"));
    dm->Sys().refresh();
    try {
        RecomputeCustomerARBalances(con());
        FAIL() << "no error";
    } catch (const EZarnException &e) {
        EXPECT_EQ(e.number(), 6102);
    }
    EXPECT_EQ(con().scalar(QStringLiteral("SELECT COUNT(*) FROM CustBal")).toInt(), 0);

    // The dialog shows the error and stays usable.
    ui::ScopedScriptedPrompter script({QStringLiteral("yes"), QStringLiteral("ok")});
    // Two answers are queued, "yes" for the question 5091 and "ok" for the error 6102. The click
    // must catch the exception itself, as nothing around it does.
    TfrmUpdateARBalances dialog(false, false);
    dialog.bbnUpdateClick();
    // Asserted because the records are read by index next.
    ASSERT_EQ(script->records().size(), 2);
    EXPECT_EQ(script->records()[0].number, 5091);
    EXPECT_EQ(script->records()[1].number, 6102);
    // The running state has to be cleared on the error path too, or the dialog could not be used
    // again.
    EXPECT_FALSE(dialog.Running());
}

TEST_F(Recompute, TheMenuCommandAsksFirstAndSaysWhenDone)
{
    {
        // The block ends this script before the next one is set up, so its "no" cannot answer the
        // second dialog.
        ui::ScopedScriptedPrompter script({QStringLiteral("no")});
        TfrmUpdateARBalances dialog(false, false);
        dialog.bbnUpdateClick();
        EXPECT_EQ(con().scalar(QStringLiteral("SELECT COUNT(*) FROM CustBal")).toInt(), 0);
    }
    ui::ScopedScriptedPrompter script({QStringLiteral("yes"), QStringLiteral("ok")});
    TfrmUpdateARBalances dialog(false, false);
    // Before it runs, the window says what Update does and for which period.
    dialog.show();
    const auto *explain = dialog.findChild<QLabel *>(QStringLiteral("lblExplain"));
    // A label that is not found would be a null pointer in the checks below.
    ASSERT_TRUE(explain);
    const QString period = con().scalar(QStringLiteral("SELECT ARPERIOD FROM Sys")).toString().trimmed();
    // A child widget counts as visible just when its window is shown, which is why show() comes
    // before this check.
    EXPECT_TRUE(explain->isVisible());
    EXPECT_TRUE(explain->text().contains(QStringLiteral("receivables ledger")) && explain->text().contains(period))
        << explain->text().toStdString();
    EXPECT_GE(explain->width(), 320);
    // The window must be at least as wide as the text and the button together, so that they fit
    // side by side.
    EXPECT_GE(dialog.width(), explain->width() + dialog.findChild<QPushButton *>(QStringLiteral("bbnOK"))->width());
    dialog.bbnUpdateClick();
    ASSERT_EQ(script->records().size(), 2);
    EXPECT_EQ(script->records()[1].number, 5045);
    EXPECT_GT(con().scalar(QStringLiteral("SELECT COUNT(*) FROM CustBal")).toInt(), 0);

    // Unattended: nothing asked, nothing said.
    ui::ScopedScriptedPrompter silent;
    // The prompter in force here has no answers queued but still records what is asked; an empty
    // record shows that this path runs without a prompt.
    UpdateCustomerARBalancesSilent();
    EXPECT_TRUE(silent->records().isEmpty());
}

} // namespace

#include "DatasetCommand.h"

namespace {

// Uses the same fixture to check that an upgrade adds the column, keeps the data already there,
// and leaves a table the recompute can fill.
TEST_F(Recompute, AnOlderDatasetGainsTheBroughtForwardColumnOnUpgrade)
{
    con().execute(QStringLiteral("INSERT INTO CustBal (CUSTID, WIP) VALUES ('  1001', 12)"));
    // Dropping the column puts the table in the state of a dataset that does not have it yet. The
    // row inserted before shows whether the upgrade keeps existing values.
    con().execute(QStringLiteral("ALTER TABLE CustBal DROP COLUMN BFORWARD"));
    const QStringList changes = tools::upgradeDataset(made.path());
    EXPECT_TRUE(changes.contains(QStringLiteral("column CustBal.BFORWARD added"))) << qPrintable(changes.join(QLatin1Char('\n')));
    // Read before the recompute, so the 12 is checked against the upgrade alone.
    EXPECT_EQ(con().scalar(QStringLiteral("SELECT WIP FROM CustBal WHERE CUSTID = '  1001'")).toInt(), 12);
    RecomputeCustomerARBalances(con());
    // Two rows: the one that was there and the one the recompute adds for customer 1002. Both must
    // have a value in the new column.
    EXPECT_EQ(con().scalar(QStringLiteral("SELECT COUNT(*) FROM CustBal WHERE BFORWARD IS NOT NULL")).toInt(), 2);
}

} // namespace
