// Customer statements: which customers get one, what each kind's tables
// hold (to the cent), and what the printed statement reads; the deposit
// slip and office list; reprinted receipts. On the demo shop the dataset
// command makes, with customers of the tests' own.

#include "zarn/ar/DailyBanking.h"
#include "zarn/ar/Statements.h"
#include "zarn/ar/UpdateARBalances.h"

#include "zarn/base/Print.h"
#include "zarn/base/TblSys.h"
#include "zarn/common/ZarnException.h"
#include "zarn/reportcontrols/KvoRptAllPickADS.h"
#include "zarn/reportcontrols/KvoRptChoice.h"
#include "zarn/test/Artifacts.h"
#include "zarn/test/LikeFindCases.h"
#include "zarn/test/ShopDataset.h"
#include "zarn/test/StatementFigures.h"
#include "zarn/ui/Prompt.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace zarn::ar {
namespace {

// Inserts customers, ledger rows and posted payments with known amounts straight into the tables,
// runs the preparation and printing functions on them, and compares the results with figures
// worked out by hand. One fixture opens the dataset and reads the current period's end, and a
// second one derived from it adds posted payments. Ledger dates are mostly set relative to that
// period end, because it decides what is current and what is future. Printing tests write a PDF
// and read its text back, and refusals are checked by the number of the exception or prompt.
QString s(const char *t) { return QString::fromLatin1(t); }
db::Money m(double v) { return db::Money::fromDouble(v); }

class Statements : public ::testing::Test {
protected:
    // The initialisers run in the order the members are declared, so the dataset exists before it
    // is opened and the connection exists before the period end is read through it.
    Statements() : dm(TdmSys::Create(made.path())) { periodEnd = CurrentARPeriodEnd(con()); }

    db::Connection &con() { return *dm->MainCon(); }

    // The key must be passed as stored, right-justified to six ("  9701"), since it is inserted
    // unchanged. The customer gets no ledger rows here; what it owes comes from the calls to ar().
    void customer(const char *id, const char *company, double balance, double credit = 0, const char *type = "R",
                  bool custBal = true)
    {
        con().execute(s("INSERT INTO CUST (ID, COMPANY, BUSRES, CUSTTYPE, InActive, ADDR1) VALUES (:I, :C, TRUE, :T, FALSE, '1 Quay St')"),
                      {{s("I"), QLatin1String(id)}, {s("C"), QLatin1String(company)}, {s("T"), QLatin1String(type)}});
        // The stored balance goes whole into CURRENT, with 7 in FUTURE and 3 in WIP for everyone.
        // A statement that shows another balance therefore did not read it from here.
        if (custBal)
            con().execute(s("INSERT INTO CUSTBAL (CUSTID, BALANCE, CREDIT, FUTURE, WIP, [CURRENT], OVER30, OVER60, OVER90, BFORWARD) "
                            "VALUES (:I, :B, :C, 7, 3, :B, 0, 0, 0, 0)"),
                          {{s("I"), QLatin1String(id)}, {s("B"), QVariant::fromValue(m(balance))},
                           {s("C"), QVariant::fromValue(m(credit))}});
    }

    // Amount and open balance are given separately and nothing ties them together, so a caller
    // states both: a payment of 200 that is fully applied is (200, 0). Amounts are positive for
    // credits too; the type decides which way a row counts.
    void ar(const char *id, const char *ref, const char *invno, const char *type, double amt, double bal, QDate date,
            const char *oedt = "")
    {
        con().execute(s("INSERT INTO AR (ID, REFERENCE, INVNO, [DATE], [DESC], BAL, AMT, [TYPE], OEDT) "
                        "VALUES (:I, :R, :N, :D, :X, :B, :A, :T, :O)"),
                      {{s("I"), QLatin1String(id)}, {s("R"), QLatin1String(ref)}, {s("N"), QLatin1String(invno)},
                       {s("D"), date}, {s("X"), s("Row %1").arg(QLatin1String(ref))}, {s("B"), QVariant::fromValue(m(bal))},
                       {s("A"), QVariant::fromValue(m(amt))}, {s("T"), QLatin1String(type)}, {s("O"), QLatin1String(oedt)}});
    }

    // Declared before the data module so that it is destroyed after it: the database is closed
    // before its dataset goes.
    test::ShopDataset made{test::ShopDataset::Kind::Shop};
    std::unique_ptr<TdmSys> dm;
    QDate periodEnd;
};

// Needs no database: the matching works on rows in memory, so each case is a small ledger and the
// rows it must yield. In every expected row the balance is amount less payments plus adjustments,
// as in 400 - 0 - 65 = 335, where the -65 is a credit of 75 against a debit of 10.
TEST(StatementMatching, EachInvoiceTakesItsPaymentsAndAdjustmentsAndLeftoversAreUnallocated)
{
    // One date for all rows leaves reference, invoice number and type as the only things that can
    // tell them apart.
    const QDate d(2026, 3, 2);
    using R = TLedgerRow;
    // An empty list of rows is a real expectation: 500 invoiced and 500 paid leaves nothing to
    // print. An "Unallocated." row has no amount of its own, so 50 of leftover payment shows as a
    // balance of -50.
    struct Case {
        const char *what;
        std::vector<R> ledger;
        // desc, amount, payments, adjust, bal
        std::vector<std::tuple<QString, double, double, double, double>> rows;
    } cases[] = {
        {"an invoice of 500 with a payment of 200 under its reference",
         {R{s("A1"), s("INV1"), s("IN"), s("Invoice"), {}, d, m(500), m(300)}, R{s("A1"), {}, s("PA"), s("Pay"), {}, d, m(200), m(0)}},
         {{s("Invoice"), 500, 200, 0, 300}}},
        {"a settled invoice is not printed",
         {R{s("A1"), s("INV1"), s("IN"), s("Invoice"), {}, d, m(500), m(0)}, R{s("A1"), {}, s("PA"), s("Pay"), {}, d, m(500), m(0)}},
         {}},
        {"a payment naming the invoice in another letter case",
         {R{s("A1"), s("inv7"), s("IN"), s("Invoice"), {}, d, m(120), m(20)}, R{s("P9"), s("INV7"), s("PA"), s("Pay"), {}, d, m(100), m(0)}},
         {{s("Invoice"), 120, 100, 0, 20}}},
        {"an unapplied 50 matching nothing",
         {R{s("A1"), s("INV1"), s("IN"), s("Invoice"), {}, d, m(80), m(80)}, R{s("U1"), s("X1"), s("UN"), s("Deposit"), {}, d, m(50), m(50)}},
         {{s("Invoice"), 80, 0, 0, 80}, {s("Unallocated."), 0, 50, 0, -50}}},
        {"a debit memo and an unapplied payment of one reference both at zero",
         {R{s("A1"), s("INV1"), s("IN"), s("Invoice"), {}, d, m(80), m(80)}, R{s("D1"), s("X2"), s("DR"), s("Memo"), {}, d, m(30), m(0)},
          R{s("D1"), s("X3"), s("UN"), s("Deposit"), {}, d, m(30), m(0)}},
         {{s("Invoice"), 80, 0, 0, 80}}},
        {"a credit memo and a late charge under the invoice",
         {R{s("A1"), s("INV1"), s("IN"), s("Invoice"), {}, d, m(400), m(335)}, R{s("A1"), {}, s("CR"), s("Credit"), {}, d, m(75), m(0)},
          R{s("A1"), {}, s("DR"), s("Debit"), {}, d, m(10), m(0)}},
         {{s("Invoice"), 400, 0, -65, 335}}},
    };
    for (const Case &c : cases) {
        const TStatementItems out = MatchCustomerTransactions(s("  9701"), c.ledger);
        // A fatal check, because the loop below indexes the expected rows by the position of the
        // actual ones. It ends the whole test, so later cases do not run after a wrong count.
        ASSERT_EQ(out.size(), c.rows.size()) << c.what;
        for (size_t i = 0; i < out.size(); ++i) {
            const auto &[desc, amount, payments, adjust, bal] = c.rows[i];
            EXPECT_EQ(out[i].desc, desc) << c.what;
            EXPECT_EQ(out[i].amount, m(amount)) << c.what;
            EXPECT_EQ(out[i].payments, m(payments)) << c.what;
            EXPECT_EQ(out[i].adjust, m(adjust)) << c.what;
            EXPECT_EQ(out[i].bal, m(bal)) << c.what;
            // The ledger rows carry no customer, so the key on each result can only come from the
            // argument.
            EXPECT_EQ(out[i].id, s("  9701")) << c.what;
        }
    }
}

// The balance rules choose by what the ledger says each customer owes, not
// by the balances an update stored (here none at all).
TEST_F(Statements, TheSelectionFollowsTheBalanceRulesAndBindsTheKeys)
{
    // All five get a stored balance of zero, so a selection that went by CUSTBAL could not tell
    // them apart and would miss the lists expected below.
    customer("  9701", "Aroha Flooring", 0);
    customer("  9702", "Bay Carpets", 0);
    customer("  9703", "Credit Co", 0);
    customer("  9704", "Owes Little", 0);
    customer("  9705", "O'Brien Tiles", 0, 0, "T");
    // Dated on the period end itself, the last day that still counts as current.
    ar("  9701", "R1", "  9701", "IN", 250, 250, periodEnd);
    ar("  9702", "R1", "  9702", "IN", 60, 60, periodEnd);
    ar("  9703", "R1", "  9703", "IN", 10, 10, periodEnd); // 10 - 150 = -140
    ar("  9703", "R2", "", "UN", 150, 150, periodEnd);
    // The invoice keeps a stored BAL of 100 although the payment under the same reference covers
    // it. Taken as it stands, that BAL would make the customer owe 100 - 40 = 60 and put it in the
    // list without credits, so the expected lists also prove that the payment is deducted.
    ar("  9704", "R1", "  9704", "IN", 100, 100, periodEnd); // paid: 0 - 40 = -40
    ar("  9704", "R1", "", "PA", 100, 0, periodEnd);
    ar("  9704", "R2", "", "UN", 40, 40, periodEnd);
    ar("  9705", "R1", "  9705", "IN", 500, 500, periodEnd);
    const QStringList mine{s("  9701"), s("  9702"), s("  9703"), s("  9704"), s("  9705")};
    // With credits included the minimum is measured on the size of the balance: -140 passes a
    // minimum of 100 and -40 does not. Without credits a negative balance is left out whatever its
    // size.
    struct Case {
        const char *what;
        bool allBalances, credits;
        double minimum;
        QStringList expected;
    } cases[] = {
        {"all balances without credits", true, false, 0, {s("  9701"), s("  9702"), s("  9705")}},
        {"all balances with credits", true, true, 0, mine},
        {"minimum 100", false, false, 100, {s("  9701"), s("  9705")}},
        {"minimum 100 with credits", false, true, 100, {s("  9701"), s("  9703"), s("  9705")}},
    };
    // These two kinds must choose the same customers. The balance brought forward chooses from
    // Stmt and is tried separately at the end.
    for (TStatementKind kind : {TStatementKind::OpenItem, TStatementKind::Transaction})
        for (const Case &c : cases) {
            TStatementOptions o;
            o.kind = kind;
            o.allCustomers = false;
            o.customers = mine;
            // The expected lists are in key order; the default order is by company name.
            o.orderById = true;
            o.allBalances = c.allBalances;
            o.includeCredits = c.credits;
            o.minBalance = m(c.minimum);
            EXPECT_EQ(SelectStatementCustomers(con(), o), c.expected) << c.what << " kind " << int(kind);
        }
    // A key with a quote is bound, as are the customer-type keys.
    TStatementOptions o;
    o.allCustomers = false;
    o.customers = {s("9701' OR '1'='1")};
    // Pasted into the SQL text this key would make the condition true for every customer; bound,
    // it is one odd key that matches nobody.
    EXPECT_TRUE(SelectStatementCustomers(con(), o).isEmpty());
    // The unusable customer key is still set, yet a customer is found: in the by-type mode the
    // type keys choose and the customer keys are not consulted.
    o.byCustType = true;
    o.allTypes = false;
    o.custTypes = {s("T")};
    EXPECT_EQ(SelectStatementCustomers(con(), o), QStringList{s("  9705")});
    // Ordered by company name: upper-cased.
    o = {};
    o.allCustomers = false;
    // Keys may come in without their padding and in any order. The result holds them as stored, in
    // statement order.
    o.customers = {s("9705"), s("9701"), s("9702")};
    EXPECT_EQ(SelectStatementCustomers(con(), o), (QStringList{s("  9701"), s("  9702"), s("  9705")}));
    // Balance brought forward: only customers with a stored statement.
    o.kind = TStatementKind::BoughtForward;
    // Clears whatever aging rows these three might have, so that the single insert below decides
    // the outcome. 9701 and 9705 still owe money in the ledger but are not chosen, having no row
    // in Stmt.
    con().execute(s("DELETE FROM Stmt WHERE ID IN ('  9701', '  9702', '  9705')"));
    // The figures agree with each other: 50 current and 5 over 30 days make the balance of 55.
    con().execute(s("INSERT INTO Stmt (StmtNo, ID, Balance, [Current], Over30, Over60, Over90, Credit, BForward) "
                    "VALUES (97001, '  9702', 55, 50, 5, 0, 0, 0, 12)"));
    EXPECT_EQ(SelectStatementCustomers(con(), o), QStringList{s("  9702")});
}

// The figures under the balance titles of the first statement printed.
QList<double> printedBalances(const QString &text)
{
    // With no statement in the text the result is an empty list, which the caller's size check
    // reports instead of an index running past the end.
    const QList<QList<double>> statements = test::StatementBalanceFigures(text);
    return statements.isEmpty() ? QList<double>{} : statements.first();
}

// The statement's Balance Due is what the open ledger says the customer
// owes, and its buckets less its credit add up to it: on the demo as made,
// before any balance update stored a figure, and after one.
TEST_F(Statements, BalanceDueIsWhatTheOpenLedgerOwesBeforeAndAfterTheBalancesAreUpdated)
{
    // Works out the expected figure independently of the code under test: open invoices and late
    // charges up to the period end, less unapplied payments of any date. An invoice open at 100
    // and an unapplied 40 give 60. COALESCE turns the null sum of a customer without rows into
    // zero.
    const auto owed = [&](const char *id) {
        return con()
            .scalar(s("SELECT COALESCE(SUM(CASE WHEN [TYPE] IN ('IN', 'LC') AND [DATE] <= :E THEN BAL "
                      "WHEN [TYPE] = 'UN' THEN -BAL ELSE 0 END), 0) FROM AR WHERE ID = :I"),
                    {{s("I"), QLatin1String(id)}, {s("E"), periodEnd}})
            .toDouble();
    };
    // The order matters: the update writes stored balances and nothing takes them back, so the
    // pass without them has to come first.
    for (const bool updated : {false, true}) {
        if (updated)
            RecomputeCustomerARBalances(con());
        for (const char *id : {"  1003", "  1005"}) {
            SCOPED_TRACE(std::string(id) + (updated ? " after the update" : " before any update"));
            TStatementOptions o;
            o.allCustomers = false;
            o.customers = {s(id)};
            // Keeps a customer whose balance is in credit among those printed, so the test does
            // not depend on which way the demo's balances fall.
            o.includeCredits = true;
            // The flag ends the file name as 0 or 1, so the PDF from before the update is not
            // overwritten by the one from after it.
            const QString pdf = test::artifactDir() + s("/statement-due-%1%2.pdf").arg(s(id).trimmed()).arg(updated);
            ASSERT_TRUE(PrintStatements(*dm, o, pdf));
            const QString text = test::pdfText(pdf);
            const QList<double> v = printedBalances(text);
            // Seven figures are expected under the titles. The first four are the aging buckets,
            // the sixth is the credit and the seventh is the Balance Due; the fifth is not checked
            // here.
            ASSERT_EQ(v.size(), 7) << qPrintable(text);
            // The tolerance is below one cent: it absorbs the rounding of doubles but not a wrong
            // cent.
            EXPECT_NEAR(v[6], owed(id), 0.001) << qPrintable(text);
            EXPECT_NEAR(v[0] + v[1] + v[2] + v[3] - v[5], v[6], 0.001) << qPrintable(text);
        }
    }
}

// One row on the period end and one a day later fix the boundary between current and future. The
// two unapplied payments lie 40 days before it and 30 after, and both still land among the
// payments, so the date does not split those.
TEST_F(Statements, OpenItemsSplitOnThePeriodEndAndUnappliedPaymentsShowTheirPostedBalance)
{
    customer("  9711", "Kauri Homes", 300);
    ar("  9711", "K1", "KI1", "IN", 100, 100, periodEnd);
    ar("  9711", "K2", "KI2", "LC", 5, 5, periodEnd.addDays(1));
    ar("  9711", "K3", "KI3", "UN", 40, 40, periodEnd.addDays(30), "I");
    ar("  9711", "K4", "KI4", "UN", 25, 25, periodEnd.addDays(-40), "O");
    // The order entry row is found by the ledger row's INVNO and OEDT, here KI3 and I. Being
    // posted, it lets the payment show its open 40; its neighbour KI4 is not posted, so that
    // payment shows zero.
    con().execute(s("INSERT INTO OE (NUMBER, [TYPE], ID, POSTED, JOBNO) VALUES ('KI3', 'I', '  9711', TRUE, '')"));
    con().execute(s("INSERT INTO OE (NUMBER, [TYPE], ID, POSTED, JOBNO) VALUES ('KI4', 'O', '  9711', FALSE, '')"));
    TStatementOptions o;
    o.allCustomers = false;
    o.customers = {s("  9711")};
    const TOpenItemData d = PrepareOpenItems(con(), o, periodEnd);
    ASSERT_EQ(d.current.size(), 1u);
    EXPECT_EQ(d.current[0].reference, s("K1"));
    ASSERT_EQ(d.future.size(), 1u);
    EXPECT_EQ(d.future[0].reference, s("K2"));
    ASSERT_EQ(d.payments.size(), 2u);
    // Checks by reference, so the order of the payments does not matter.
    for (const TStatementItem &p : d.payments)
        EXPECT_EQ(p.pstpay, p.reference == s("K3") ? m(40) : m(0)) << qPrintable(p.reference);
}

TEST_F(Statements, TheTransactionStatementPrintsEachInvoiceWithItsPaymentsAndTheWorkInProgress)
{
    customer("  9721", "Rimu Interiors", 300);
    // Open at 500 - 200 = 300 after the payment below, which has no invoice number and is matched
    // through the reference T1 alone.
    ar("  9721", "T1", "TI500", "IN", 500, 300, periodEnd.addDays(-3));
    ar("  9721", "T1", "", "PA", 200, 0, periodEnd.addDays(-2));
    // No invoice has the reference T9, so this payment is left over and becomes the "Unallocated."
    // row of -50.
    ar("  9721", "T9", "", "UN", 50, 50, periodEnd.addDays(-1));
    ar("  9721", "T2", "TI777", "IN", 90, 90, periodEnd.addDays(2));
    // Work in progress counts with tax: 100 + 15 = 115.
    con().execute(s("INSERT INTO OE (NUMBER, [TYPE], ID, POSTED, SUBTOTAL, FEDTAX, [DATE]) VALUES ('W100', 'I', '  9721', FALSE, 100, 15, :D)"),
                  {{s("D"), periodEnd}});
    // POSTED is null here, not false. The row must still count as unposted, which a plain
    // comparison with FALSE would miss, since in SQL that comparison is not true for null.
    con().execute(s("INSERT INTO OE (NUMBER, [TYPE], ID, POSTED, SUBTOTAL, FEDTAX, [DATE]) VALUES ('W101', 'C', '  9721', NULL, 20, 3, :D)"),
                  {{s("D"), periodEnd}});
    TStatementOptions o;
    o.kind = TStatementKind::Transaction;
    o.allCustomers = false;
    o.customers = {s("  9721")};
    // The preparation does not choose customers itself: the header selection runs first and its
    // keys are passed in.
    const TTransactionData d = PrepareTransactions(con(), o, SelectStatementCustomers(con(), o), periodEnd);
    ASSERT_EQ(d.current.size(), 2u);
    EXPECT_EQ(d.current[0].bal, m(300));
    EXPECT_EQ(d.current[0].payments, m(200));
    EXPECT_EQ(d.current[1].desc, s("Unallocated."));
    EXPECT_EQ(d.current[1].bal, m(-50));
    ASSERT_EQ(d.future.size(), 1u);
    EXPECT_EQ(d.future[0].invno, s("TI777"));
    ASSERT_EQ(d.wip.size(), 2u);
    EXPECT_EQ(d.wip[0].desc, s("Order Entry Invoice : W100"));
    EXPECT_EQ(d.wip[0].amount, m(115));
    EXPECT_EQ(d.wip[1].desc, s("Order Entry Credit : W101"));

    const QString pdf = test::artifactDir() + s("/statement-transaction.pdf");
    // Prints from the options alone, so selection and preparation run again inside and the text is
    // checked against the same ledger as the rows above.
    ASSERT_TRUE(PrintStatements(*dm, o, pdf));
    const QString text = test::pdfText(pdf);
    // The negative amount may print in brackets or with a minus sign; either form is accepted for
    // that one entry.
    for (const char *seen : {"Rimu Interiors", "TI500", "500.00", "200.00", "300.00", "Unallocated.", "(50.00)",
                             "Order Entry Invoice : W100", "115.00", "Future", "TI777"})
        EXPECT_TRUE(text.contains(QLatin1String(seen)) || (QLatin1String(seen) == s("(50.00)") && text.contains(s("-50.00"))))
            << seen << "\n" << qPrintable(text);
}

// The customer is new and has no row in Stmt, and this kind selects only customers that have one.
// The statement can therefore print only if the aging runs before the selection.
TEST_F(Statements, TheBalanceForwardRunsTheAgingAndPrintsWhatItStored)
{
    customer("  9731", "Matai Floors", 120);
    ar("  9731", "M1", "MI1", "IN", 120, 120, periodEnd.addDays(-2));
    TStatementOptions o;
    o.kind = TStatementKind::BoughtForward;
    o.allCustomers = false;
    o.customers = {s("  9731")};
    const QString pdf = test::artifactDir() + s("/statement-forward.pdf");
    ASSERT_TRUE(PrintStatements(*dm, o, pdf));
    // The row proves that printing stored the aging result, since nothing else in this test writes
    // to Stmt.
    EXPECT_GT(con().scalar(s("SELECT COUNT(*) FROM Stmt WHERE ID = '  9731'")).toInt(), 0);
    const QString text = test::pdfText(pdf);
    EXPECT_TRUE(text.contains(s("Matai Floors"))) << qPrintable(text);
    EXPECT_TRUE(text.contains(s("120.00"))) << qPrintable(text);
}

TEST_F(Statements, TheDialogEnablesOKOnlyForACompleteSelectionAndRefusesABadMinimum)
{
    // The starting state is already complete: all customers, all balances and a date are set, so
    // OK is on before anything is touched.
    TfrmStatementsRave form(false);
    EXPECT_TRUE(form.bbnOK->isEnabled());
    form.rptCustomers->SetAllChecked(false);
    EXPECT_FALSE(form.bbnOK->isEnabled()) << "all unticked with no entry";
    form.rptCustomers->SetAllChecked(true);
    form.dbeDate->clear();
    EXPECT_FALSE(form.bbnOK->isEnabled()) << "an empty date";
    // The date has to be typed in the program's short format; with it back, the missing minimum is
    // the only thing that can turn OK off next.
    form.dbeDate->setText(QDate::currentDate().toString(db::shortDateFormat()));
    form.ckbMinBal->setChecked(false);
    // The form is not shown in this test, so isVisible() would be false for every control.
    // isHidden() reports the control's own state and works without a window.
    EXPECT_FALSE(form.dbedMinBal->isHidden());
    form.dbedMinBal->clear();
    EXPECT_FALSE(form.bbnOK->isEnabled()) << "no minimum";
    form.dbedMinBal->setText(s("100"));
    EXPECT_TRUE(form.bbnOK->isEnabled());
    // Buttons are numbered like TStatementKind, so 2 is the transaction statement, as the last
    // check of the test confirms.
    form.rgStatementType->Button(2)->click();
    EXPECT_TRUE(form.ckbMinBal->isChecked()) << "changing the kind re-ticks All Balances";
    EXPECT_TRUE(form.dbedMinBal->isHidden());
    // A refusal of 0 means that no exception is expected: the number starts at 0 and only the
    // catch changes it.
    for (const auto &[typed, refused] : {std::pair{"abc", 6097}, std::pair{"-5", 6198}, std::pair{"12.50", 0}}) {
        int number = 0;
        try {
            form.SetMinBalText(QLatin1String(typed));
        } catch (const EZarnException &e) {
            number = e.number();
        }
        EXPECT_EQ(number, refused) << typed;
    }
    EXPECT_EQ(form.Options().kind, TStatementKind::Transaction);
}

TEST_F(Statements, WithoutTheCurrentARPeriodTheDialogDoesNotOpen)
{
    // Done in the body because the fixture's constructor has already read the period end; without
    // a current period the constructor itself would throw. The key must name no existing period.
    con().execute(s("UPDATE Sys SET ARPERIOD = 'ZZ99'"));
    try {
        TfrmStatementsRave form(false);
        // Reached only if the constructor did not throw. Without it the test would pass when
        // nothing is refused.
        ADD_FAILURE() << "the dialog opened";
    } catch (const EZarnException &e) {
        EXPECT_EQ(e.number(), 6006);
        EXPECT_TRUE(e.message().contains(s("current AR period"))) << qPrintable(e.message());
    }
}

TEST_F(Statements, WithoutAPrinterEachOKSaysSoAndPrintsNothing)
{
    // Withdraws any PDF printer declared earlier, so that the check below answers for the machine
    // alone. With a printer present the message cannot appear, hence the skip.
    DeclarePdfPrinter({});
    if (PrinterInstalled())
        GTEST_SKIP() << "this machine has a printer";
    TfrmStatementsRave statements(false);
    TfrmDepositSlipRave slip(true);
    TfrmReprintReceipts receipts;
    // The handlers are called directly, not through the buttons, so each is tried even if its
    // button is disabled.
    const std::function<void()> oks[] = {[&] { statements.bbnOKClick(); }, [&] { slip.bbnOKClick(); },
                                         [&] { receipts.bbnOKClick(); }};
    for (const auto &ok : oks) {
        // A new prompter for each dialog answers its one message with OK and starts with no
        // records, so a count of one means that this handler prompted exactly once.
        ui::ScopedScriptedPrompter script({s("ok")});
        ok();
        ASSERT_EQ(script->records().size(), 1);
        EXPECT_EQ(script->records().first().number, 6547);
    }
}

// The three dialogs as a person sees them, kept as pictures
// ($ZARN_TEST_ARTIFACTS): by customer type the type list stands where the
// customer list stood; the slip shows the date until "Batch" is chosen.
TEST_F(Statements, TheDialogsRenderWithTheListOfTheirMode)
{
    // These forms must really be shown, because isVisible() is true only for a control whose
    // window is on screen.
    TfrmStatementsRave normal(false);
    normal.show();
    EXPECT_TRUE(normal.rptCustomers->isVisible());
    EXPECT_FALSE(normal.rptCustType->isVisible());
    EXPECT_FALSE(normal.grab().isNull());
    normal.grab().save(test::artifactDir() + s("/statements-dialog.png"));
    TfrmStatementsRave byType(true);
    byType.show();
    EXPECT_FALSE(byType.rptCustomers->isVisible());
    EXPECT_TRUE(byType.rptCustType->isVisible());
    byType.grab().save(test::artifactDir() + s("/statements-by-type-dialog.png"));
    TfrmDepositSlipRave slip(true);
    slip.show();
    EXPECT_TRUE(slip.dbeDate->isVisible());
    EXPECT_FALSE(slip.dbeBatch->isVisible());
    slip.grab().save(test::artifactDir() + s("/deposit-slip-dialog.png"));
    TfrmReprintReceipts receipts;
    receipts.show();
    // No find has been clicked: the dialog fills its list by itself when it opens.
    EXPECT_GT(receipts.dbgPayments->rowCount(), 0) << "the demo's unposted payments";
    receipts.grab().save(test::artifactDir() + s("/reprint-receipts-dialog.png"));
}

// ---- the deposit slip -----------------------------------------------------------------------

class DepositSlip : public Statements {
protected:
    // Inserts one posted payment row. Without a payref the receipt number serves as PAYREF, so two
    // calls with the same receipt describe one payment spread over two rows. The default must stay
    // an empty string and not null, since its first character is read.
    void bank(const char *id, const char *batch, const char *receipt, const char *method, double amt, QDate date,
              const char *acc = "", const char *expiry = "", const char *payref = "")
    {
        con().execute(s("INSERT INTO Banking (ID, REFERENCE, INVNO, [DATE], [DESC], AMT, BATCH, PAYREF, [TYPE], BAL, ENTITY, "
                        "ACC, ACCNAME, EXPYDATE, PAYMETHOD, NAME, RECEIPT, OEDT) VALUES (:I, 'R', 'N', :D, 'Payment', :A, :B, "
                        ":P, 'PA', 0, '', :C, 'Holder', :E, :M, 'Bank', :R, '')"),
                      {{s("I"), QLatin1String(id)}, {s("D"), date}, {s("A"), QVariant::fromValue(m(amt))},
                       {s("B"), QLatin1String(batch)}, {s("P"), QLatin1String(*payref ? payref : receipt)},
                       {s("C"), QLatin1String(acc)}, {s("E"), QLatin1String(expiry)}, {s("M"), QLatin1String(method)},
                       {s("R"), QLatin1String(receipt)}});
    }
    // A fixed day in the past, so that it cannot be mistaken for the day of printing, which the
    // header date is compared with.
    QDate day = QDate(2025, 2, 3);
};

TEST_F(DepositSlip, TheBankTakesCashAndChequesTheOfficeEveryMethodByBatchAndAccount)
{
    customer("  9741", "Harbour Rugs", 0);
    customer("  9742", "Own Bank Ltd", 0);
    // The full card number is stored as an older row might hold it, so the shortening to 4242 has
    // to happen when the slip is built.
    bank("  9741", "   AB42", "R1", "Card", 75, day, "4111111111114242", "10/29");
    // Card only on this day: nothing for the bank, listed for the office.
    TSlipSelection sel;
    sel.date = day;
    EXPECT_TRUE(BuildDepositSlip(*dm, sel).headers.empty());
    try {
        // An empty selection raises before anything is printed, while BuildDepositSlip on the same
        // selection simply returns empty lists.
        PrintDepositSlip(*dm, sel, test::artifactDir() + s("/none.pdf"));
        ADD_FAILURE() << "nothing to print";
    } catch (const EZarnException &e) {
        EXPECT_EQ(e.number(), 6002);
    }
    sel.office = true;
    ASSERT_EQ(BuildDepositSlip(*dm, sel).headers.size(), 1u);
    EXPECT_EQ(BuildDepositSlip(*dm, sel).lines.at(0).acc, s("4242")) << "a card prints its last four digits";

    // Two methods in one batch, a payment spread over two rows, and a
    // customer banking to its own cash account.
    bank("  9741", "   AB42", "R2", "Cash", 20, day);
    bank("  9741", "   AB42", "R3", "Cheque", 100, day, "12-3456");
    // Same receipt, method and account as the row above: the two must merge into one line of 100 +
    // 30 = 130.
    bank("  9741", "   AB42", "R3", "Cheque", 30, day, "12-3456");
    bank("  9742", "   AB42", "R4", "Cash", 11, day);
    // The separate cash account needs the whole chain: the system setting allows it, the customer
    // is flagged and names bank 97, and that bank's row supplies the account OWN-CASH-97.
    con().execute(s("UPDATE Sys SET AllowCustCashAccts = TRUE"));
    // Removes a bank 97 the demo might already have, so that the lookup finds only the row
    // inserted next.
    con().execute(s("DELETE FROM BankList WHERE BankNo = '97'"));
    con().execute(s("INSERT INTO BankList (BankNo, CshAcct, BankName) VALUES ('97', 'OWN-CASH-97', 'Own')"));
    con().execute(s("UPDATE Cust SET UseDiffCashAcct = TRUE, CashAcct = '97' WHERE ID = '  9742'"));
    // Back to the bank's slip: the card payment of 75 is in the same batch but must stay out of
    // the totals.
    sel.office = false;
    sel.byBatch = true;
    sel.batch = SlipBatchText(s("ab42"));
    EXPECT_EQ(sel.batch, s("    AB42"));
    // The rows were inserted with a batch of seven characters, which did not matter while
    // selecting by date. Selecting by batch compares with the eight characters SlipBatchText
    // makes, so they are brought to that width first.
    con().execute(s("UPDATE Banking SET BATCH = '    AB42' WHERE BATCH = '   AB42'"));
    const TSlipData d = BuildDepositSlip(*dm, sel);
    ASSERT_EQ(d.headers.size(), 2u);
    // Each cash account of the batch has its own header. They are told apart by account, so the
    // test does not rely on their order.
    const TSlipHeader &main = d.headers[0].acct == s("OWN-CASH-97") ? d.headers[1] : d.headers[0];
    const TSlipHeader &own = d.headers[0].acct == s("OWN-CASH-97") ? d.headers[0] : d.headers[1];
    EXPECT_EQ(own.total, m(11));
    // Cash 20 and the cheque of 130; the 11 of the other customer belongs to its own account.
    EXPECT_EQ(main.total, m(150));
    EXPECT_EQ(main.date, QDate::currentDate()) << "the header date is the day of printing";
    db::Money footers;
    // One footer per payment method is expected under the account, cash 20 and cheque 130, and
    // together they must equal the header's total of 150.
    int mainFooters = 0;
    for (const TSlipFooter &f : d.footers)
        if (f.acct == main.acct) {
            footers += f.total;
            ++mainFooters;
        }
    EXPECT_EQ(mainFooters, 2);
    EXPECT_EQ(footers, main.total);
    int chequeLines = 0;
    for (const TSlipLine &l : d.lines)
        if (l.payMethod == s("Cheque")) {
            ++chequeLines;
            EXPECT_EQ(l.amount, m(130));
        }
    EXPECT_EQ(chequeLines, 1) << "a payment spread over rows is one line";

    const QString pdf = test::artifactDir() + s("/deposit-slip.pdf");
    ASSERT_TRUE(PrintDepositSlip(*dm, sel, pdf));
    const QString text = test::pdfText(pdf);
    for (const char *seen : {"Bank Deposit", "Harbour Rugs", "150.00", "130.00", "OWN-CASH-97", "11.00"})
        EXPECT_TRUE(text.contains(QLatin1String(seen))) << seen << "\n" << qPrintable(text);
    EXPECT_FALSE(text.contains(s("4111")));
}

TEST_F(DepositSlip, TheFieldsRefuseAFutureDayAndAnUnknownBatch)
{
    customer("  9751", "Totara Homes", 0);
    bank("  9751", "      42", "R1", "Cash", 20, day);
    // Blanks on both sides are trimmed before padding, so " 42 " finds the stored batch of six
    // blanks and 42.
    EXPECT_NO_THROW(CheckSlipBatch(con(), SlipBatchText(s(" 42 "))));
    const struct {
        std::function<void()> check;
        int number;
    } cases[] = {{[&] { CheckSlipDate(QDate::currentDate().addDays(1)); }, 6380},
                 {[&] { CheckSlipBatch(con(), SlipBatchText(s("43"))); }, 6006},
                 {[&] { CheckSlipBatch(con(), SlipBatchText(s("4' OR '1'='1"))); }, 6006}};
    for (const auto &c : cases) {
        // Reset for each case; a check that does not throw leaves 0 and fails the comparison.
        int number = 0;
        try {
            c.check();
        } catch (const EZarnException &e) {
            number = e.number();
        }
        EXPECT_EQ(number, c.number);
    }
    TfrmDepositSlipRave form(false);
    // Switching to "Batch" makes the empty batch field count, so OK goes off although a date is
    // still set.
    form.rgPrintBy->Button(1)->click();
    EXPECT_FALSE(form.bbnOK->isEnabled());
    // Text in the field is enough to turn OK on. The stored form of the batch reaches the
    // selection through SetBatchText below.
    form.dbeBatch->setText(s("42"));
    EXPECT_TRUE(form.bbnOK->isEnabled());
    form.SetBatchText(s("42"));
    EXPECT_EQ(form.Selection().batch, s("      42"));
}

// ---- reprinted receipts ---------------------------------------------------------------------

// The customer finds of the reprinted receipts and of the transaction
// statements' pick: '_', '%', '\\' and a quote match themselves, so only
// the customers holding them are listed.
TEST_F(DepositSlip, TheCustomerFindsListOnlyTheCustomersHoldingWhatWasTypedWildcardsAndQuotesAlike)
{
    // Every company name in the shared list becomes a customer with one posted payment and one
    // open invoice, so the same names can be found both in the receipts and in the statement pick.
    int n = 0;
    for (const QString &company : test::LikeFindRows()) {
        const QByteArray id = QByteArray("L9") + QByteArray::number(++n);
        // Gives keys such as "   L91", padded to six like the other customer keys.
        const QByteArray padded = id.rightJustified(6);
        customer(padded.constData(), company.toUtf8().constData(), 10);
        bank(padded.constData(), "      91", ("RC-" + id).constData(), "Cash", 10, day);
        ar(padded.constData(), ("I-" + id).constData(), ("I-" + id).constData(), "IN", 10, 10, day);
    }
    TfrmReprintReceipts receipts;
    TfrmStatementsRave statements(false);
    // The pick query depends on the kind of statement, so the transaction kind is chosen before
    // its builder is used.
    statements.rgStatementType->Button(int(TStatementKind::Transaction))->click();
    // Calling an empty std::function would throw, so the test stops here if no builder is set.
    ASSERT_TRUE(statements.rptCustomers->OnSQLBuild);
    // Runs the pick's query as a caller of the builder has to: the builder only fills in the SQL
    // lines and their parameters, and both must be handed to the query before it opens.
    const auto picked = [&](const QString &typed) {
        QStringList sql;
        db::Params params;
        statements.rptCustomers->OnSQLBuild(nullptr, typed, 1, 1, false, sql, params);
        db::Query q(dm->MainCon(), sql.join(QLatin1Char('\n')));
        for (auto it = params.constBegin(); it != params.constEnd(); ++it)
            q.setParam(it.key(), it.value());
        QStringList out;
        for (q.open(); !q.eof(); q.next())
            out << q[s("COMPANY")].asString().trimmed();
        return out;
    };
    for (const auto &c : test::kLikeFindCases) {
        const QString typed = QString::fromUtf8(c.typed);
        // Exactly one company is expected for each typed text. A wildcard that kept its meaning
        // would list more, and a quote that broke the query would list none.
        const QStringList only{QString::fromUtf8(c.listed)};
        receipts.edFind->setText(typed);
        receipts.bbnFind->click();
        QStringList listed;
        // Column 1 of the list holds the company name.
        for (int r = 0; r < receipts.dbgPayments->rowCount(); ++r)
            listed << receipts.dbgPayments->item(r, 1)->text().trimmed();
        EXPECT_EQ(listed, only) << "reprinted receipts: " << c.typed;
        EXPECT_EQ(picked(typed), only) << "transaction statements: " << c.typed;
    }
}

TEST_F(DepositSlip, ReceiptsListPostedAndUnpostedLinesAndPrintTheChosenOne)
{
    customer("  9761", "Kowhai Carpets", 0);
    bank("  9761", "      61", "RC-1", "Cash", 20, day);
    // One unposted payment of 70 whose two detail lines of 30 and 40 follow. With the posted row
    // that makes the three rows expected, as the list has a row per line and not per payment.
    con().execute(s("INSERT INTO PAYMENTS (BATCH, REFERENCE, ID, [TYPE], [CHECK], AMOUNT, [DATE]) "
                    "VALUES ('      62', 'PQ9761', '  9761', 'C', 'RC-2', 70, :D)"),
                  {{s("D"), day}});
    // PAYREF has to equal the payment's REFERENCE, PQ9761; it is what ties the lines to their
    // payment.
    for (const auto &[inv, amt] : {std::pair{"INV-A", 30.0}, std::pair{"INV-B", 40.0}})
        con().execute(s("INSERT INTO PAYDET (PAYREF, INVNO, PDTODAY, OEDT) VALUES ('PQ9761', :N, :A, 'I')"),
                      {{s("N"), QLatin1String(inv)}, {s("A"), QVariant::fromValue(m(amt))}});
    TReceiptFind f;
    f.text = s("Kowhai");
    std::vector<TReceiptRow> rows = LoadReceiptRows(con(), f);
    ASSERT_EQ(rows.size(), 3u);
    int unposted = 0;
    for (const TReceiptRow &r : rows)
        if (r.source == s("P")) {
            ++unposted;
            EXPECT_EQ(r.dspPayMethod.trimmed(), s("Cheque")) << "an unposted method is its payment option";
        } else {
            EXPECT_EQ(r.dspPayMethod, s("Cash"));
        }
    EXPECT_EQ(unposted, 2);
    f.text = s("O'Brien");
    EXPECT_TRUE(LoadReceiptRows(con(), f).empty()) << "a quote matches literally";
    // Only the field changes the meaning of the text: as a date it must parse, so this find raises
    // where a find by customer would just come back empty.
    f.findBy = TReceiptField::Date;
    f.text = s("not a date");
    EXPECT_THROW(LoadReceiptRows(con(), f), EZarnException);

    TfrmReprintReceipts form;
    form.edFind->setText(s("Kowhai"));
    form.bbnFind->click();
    EXPECT_EQ(form.dbgPayments->rowCount(), 3);
    EXPECT_TRUE(form.bbnOK->isEnabled());
    // Numbered like TReceiptField, so 3 is the receipt number.
    form.rgFindBy->Button(3)->click();
    EXPECT_TRUE(form.edFind->text().isEmpty()) << "switching Find By clears the text";
    form.edFind->setText(s("no such payment at all"));
    form.bbnFind->click();
    EXPECT_FALSE(form.bbnOK->isEnabled()) << "an empty list keeps OK off";

    const QString pdf = test::artifactDir() + s("/receipt.pdf");
    // Prints whichever row came first and checks for that row's own receipt number, so the order
    // of the list is not assumed.
    ASSERT_TRUE(PrintReceiptRow(*dm, rows[0], pdf));
    const QString text = test::pdfText(pdf);
    EXPECT_TRUE(text.contains(s("Kowhai Carpets"))) << qPrintable(text);
    EXPECT_TRUE(text.contains(rows[0].receipt.trimmed())) << qPrintable(text);
    // The row is the one that has just printed. It fails now because the customer is looked up
    // when printing, not taken from the loaded row.
    con().execute(s("DELETE FROM CUST WHERE ID = '  9761'"));
    try {
        PrintReceiptRow(*dm, rows[0], pdf);
        ADD_FAILURE() << "the customer is gone";
    } catch (const EZarnException &e) {
        EXPECT_EQ(e.number(), 6006);
        EXPECT_EQ(e.message(), s("Customer not found."));
    }
}

} // namespace
} // namespace zarn::ar
