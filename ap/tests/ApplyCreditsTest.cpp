// Applying a vendor's posted credits to its open invoices on a demo shop:
// the marks each side takes and refuses, the double clicks, when Post is on,
// marks that outlive the dialog, and the posting library applying them.

#include "APFixture.h"

#include "zarn/ap/ApplyCredits.h"
#include "zarn/common/ZarnException.h"
#include "zarn/ui/Prompt.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTest>

using namespace zarn;

namespace {

QString ct(const char *t) { return QString::fromLatin1(t); }
// Dereferences the parse result unchecked, so the text must be a valid amount.
db::Money cm(const char *t) { return *db::Money::parse(QString::fromLatin1(t)); }

// Gives the number of the EZarnException that the call throws, or 0 when it returns normally,
// which is why 0 stands for "accepted" in the tables below. Other exception types are not caught
// and fail the test.
int refusedWith(const std::function<void()> &call)
{
    try {
        call();
    } catch (const EZarnException &e) {
        return e.number();
    }
    return 0;
}

class ApplyCredits : public aptest::APMainFixture {
protected:
    ApplyCredits() : APMainFixture(test::ShopDataset::Kind::Shop)
    {
        // The demo's Drapery House: a credit of 100 against invoices of 60
        // and 70 (DAP201 to DAP203).
        con().execute(ct("INSERT INTO CUST (ID, COMPANY, FIRSTNAME, TITLE, BUSRES, ENTITY, InActive) "
                         "VALUES ('  9950', 'Gone Away Ltd', 'Ana', 'Ms', FALSE, 'E001', TRUE)"));
        // Gives the inactive customer an open credit, so its refusal cannot come from having
        // nothing to apply.
        row("", "  9950", "AC0004", "-15", "Refund reversed");
    }
    // Adds an open IN row with the amount as its full balance. An empty vendor or customer is
    // stored as null, not as an empty code. The reference supplies the other numbers: "AC0004"
    // gives the invoice number "0004" padded on the left to 8 characters, and the sequence
    // "9C0004".
    void row(const char *vendor, const char *customer, const char *ref, const char *amount, const char *desc)
    {
        con().execute(ct("INSERT INTO AP (ID, CustID, REFERENCE, INVNO, \"TYPE\", \"DATE\", DUEDATE, \"DESC\", AMT, BAL, "
                         "ENTITY, INVSEQ) VALUES (:I, :C, :R, :N, :T, :D, :D, :X, :A, :A, '', :S)"),
                      {{ct("I"), *vendor ? QVariant(QLatin1String(vendor)) : QVariant()},
                       {ct("C"), *customer ? QVariant(QLatin1String(customer)) : QVariant()},
                       {ct("R"), QLatin1String(ref)},
                       {ct("N"), ct(ref).right(4).rightJustified(8)},
                       {ct("T"), ct("IN")},
                       {ct("D"), QDate(2026, 11, 2)},
                       {ct("X"), QLatin1String(desc)},
                       {ct("A"), QVariant::fromValue(cm(amount))},
                       {ct("S"), ct("9") + ct(ref).right(5)}});
    }
    // Reads the mark from the table, not from the rules object, so the tests see what was really
    // stored. The value keeps its sign, below zero for a credit, and is null when nothing is
    // marked.
    QVariant toApply(const char *ref)
    {
        return con().scalar(ct("SELECT ToApply FROM AP WHERE REFERENCE = :R"), {{ct("R"), QLatin1String(ref)}});
    }
    // Finds a row by reference, so the tests need not depend on the order in which invoices are
    // listed. Gives -1 when it is absent.
    static int rowOf(const std::vector<ap::TCreditRow> &rows, const char *ref)
    {
        for (int i = 0; i < int(rows.size()); ++i)
            if (rows[std::size_t(i)].reference == QLatin1String(ref))
                return i;
        return -1;
    }
};

TEST_F(ApplyCredits, DoubleClicksSpreadACreditOf100As60And40)
{
    ap::TApplyCreditsRules r(*dm);
    r.SetID(ct("2005"));
    ASSERT_EQ(r.Credits().size(), 1u);
    ASSERT_EQ(r.Invoices().size(), 2u);
    // The credit is marked first because the invoices are filled from it: 100 available, 60 goes
    // to DAP202, and the 40 left is less than the 70 DAP203 owes, so it gets 40. The three stored
    // marks then add up to zero and Post is on.
    r.FillCredit(0);
    r.FillInvoice(rowOf(r.Invoices(), "DAP202"));
    r.FillInvoice(rowOf(r.Invoices(), "DAP203"));
    EXPECT_EQ(db::Money::fromDouble(toApply("DAP201").toDouble()), cm("-100"));
    EXPECT_EQ(db::Money::fromDouble(toApply("DAP202").toDouble()), cm("60"));
    EXPECT_EQ(db::Money::fromDouble(toApply("DAP203").toDouble()), cm("40"));
    EXPECT_TRUE(r.CanPost());
}

TEST_F(ApplyCredits, EachMarkIsCheckedForItsSignAndTheBalance)
{
    ap::TApplyCreditsRules r(*dm);
    r.SetID(ct("2005"));
    const int credit = 0, first = rowOf(r.Invoices(), "DAP202");
    // The cases run in order on the same rows, so a refused entry must leave the mark of the case
    // before it: -5 is refused with 6198 and the -25 stays. Credits are typed positive and stored
    // negative. An empty entry clears the mark to null. "1,234" is refused as above the balance of
    // 60 (6189), not as unreadable (6087), so the comma is accepted in a number.
    const struct {
        bool creditSide;
        const char *typed;
        int refused;
        const char *stored; // nullptr: empty
    } cases[] = {
        {true, "25", 0, "-25"},        {true, "-5", 6198, "-25"},    {true, "100.01", 6189, "-25"},
        {true, "abc", 6087, "-25"},    {true, "", 0, nullptr},       {false, "-5", 6198, nullptr},
        {false, "60.01", 6189, nullptr}, {false, "60", 0, "60"},     {false, "1,234", 6189, "60"},
    };
    for (const auto &c : cases) {
        const int number = refusedWith([&] {
            if (c.creditSide)
                r.SetCreditMark(credit, QLatin1String(c.typed));
            else
                r.SetInvoiceMark(first, QLatin1String(c.typed));
        });
        EXPECT_EQ(number, c.refused) << c.typed;
        const QVariant v = toApply(c.creditSide ? "DAP201" : "DAP202");
        if (c.stored)
            EXPECT_EQ(db::Money::fromDouble(v.toDouble()), cm(c.stored)) << c.typed;
        else
            EXPECT_TRUE(v.isNull()) << c.typed;
    }
}

TEST_F(ApplyCredits, PostIsOnOnlyWhileTheCreditsAreBelowZeroAndBalancedToTheCent)
{
    ap::TApplyCreditsRules r(*dm);
    r.SetID(ct("2005"));
    const int a = rowOf(r.Invoices(), "DAP202"), b = rowOf(r.Invoices(), "DAP203");
    // Each case sets all three marks, so none depends on the one before. 60 and 39.99 against 100
    // is a cent short and keeps Post off, while 40.001 is off by less than a cent and passes. A
    // credit of 0 with no invoices balances, yet Post stays off because the credits are not below
    // zero.
    const struct {
        const char *credit, *first, *second;
        bool post;
    } cases[] = {
        {"", "", "", false},          {"100", "60", "40", true},   {"100", "60", "39.99", false},
        {"100", "60", "40.001", true}, {"", "60", "", false},      {"50", "50", "", true},
        {"0", "", "", false},
    };
    for (const auto &c : cases) {
        r.SetCreditMark(0, QLatin1String(c.credit));
        r.SetInvoiceMark(a, QLatin1String(c.first));
        r.SetInvoiceMark(b, QLatin1String(c.second));
        EXPECT_EQ(r.CanPost(), c.post) << c.credit << " / " << c.first << " + " << c.second;
    }
}

TEST_F(ApplyCredits, TheDialogShowsCreditsPositiveAndKeepsTheMarksWhenClosedAndReopened)
{
    {
        ap::TfrmApplyCredits dlg(*dm);
        EXPECT_TRUE(dlg.rbVendors->isChecked());
        dlg.edID->setText(ct("2005"));
        dlg.edIDExit();
        EXPECT_EQ(dlg.lblCompany->text(), ct("Drapery House Pty Ltd"));
        ASSERT_EQ(dlg.dbgCredits->rowCount(), 1);
        EXPECT_EQ(dlg.dbgCredits->item(0, 1)->text(), ct("100.00")) << "the credit reads positive";
        EXPECT_EQ(dlg.dbgCredits->item(0, 4)->text(), QString()) << "nothing chosen shows blank";
        EXPECT_FALSE(dlg.bbnPost->isEnabled());
        EXPECT_FALSE(dlg.bbnReset->isEnabled());
        // Changing the cell stores the mark at once, with no button pressed. That is why it is
        // still there after the dialog is destroyed at the end of this block.
        dlg.dbgCredits->item(0, 4)->setText(ct("25"));
        EXPECT_EQ(db::Money::fromDouble(toApply("DAP201").toDouble()), cm("-25"));
        dlg.dbgInvoices->item(0, 4)->setText(ct("25"));
        EXPECT_EQ(dlg.lblCreditApply->text(), ct("25.00"));
        EXPECT_EQ(dlg.lblInvoiceApply->text(), ct("25.00"));
        // The totals are the full open balances, 100 of credit and 60 + 70 = 130 of invoices, and
        // do not move with the 25 marked on each side.
        EXPECT_EQ(dlg.lblCreditTotal->text(), ct("100.00"));
        EXPECT_EQ(dlg.lblInvoiceTotal->text(), ct("130.00"));
        EXPECT_TRUE(dlg.bbnPost->isEnabled());
        EXPECT_TRUE(dlg.bbnReset->isEnabled());
    }
    // A new dialog on the same data: its marks can only have come from the table.
    ap::TfrmApplyCredits again(*dm);
    again.edID->setText(ct("2005"));
    again.edIDExit();
    EXPECT_EQ(again.dbgCredits->item(0, 4)->text(), ct("25.00"));
    EXPECT_EQ(again.lblCreditApply->text(), ct("25.00"));
    EXPECT_EQ(again.lblInvoiceApply->text(), ct("25.00"));
    EXPECT_TRUE(again.bbnPost->isEnabled());
    {
        // Reset asks before it clears, and the script answers yes. Afterwards the stored mark is
        // null, not zero, and the button is off again.
        ui::ScopedScriptedPrompter p({ct("yes")});
        again.bbnReset->click();
    }
    EXPECT_TRUE(toApply("DAP201").isNull());
    EXPECT_FALSE(again.bbnReset->isEnabled());
}

TEST_F(ApplyCredits, CustomersAreChosenByNumberAndAnInactiveOneIsRefused)
{
    ap::TApplyCreditsRules r(*dm);
    // An unknown code gives 6006 for vendors and, after the switch, for customers; an inactive
    // customer has its own number, 6545. A refused choice leaves no credits loaded, though 9950
    // has one.
    EXPECT_EQ(refusedWith([&] { r.SetID(ct("9999")); }), 6006);
    r.SetCustomers(true);
    EXPECT_TRUE(r.Customers());
    EXPECT_EQ(refusedWith([&] { r.SetID(ct("9950")); }), 6545);
    EXPECT_TRUE(r.Credits().empty());
    EXPECT_EQ(refusedWith([&] { r.SetID(ct("9999")); }), 6006);
}

TEST_F(ApplyCredits, NeitherVendorsNorCustomersStopsTheDialog)
{
    con().execute(ct("DELETE FROM VEND"));
    con().execute(ct("DELETE FROM CUST"));
    // The rules object throws from its constructor. ShowApplyCredits below turns the same 6219
    // into a single message for the user, and no exception leaves it.
    EXPECT_EQ(refusedWith([&] { ap::TApplyCreditsRules r(*dm); }), 6219);
    ui::ScopedScriptedPrompter p({ct("ok")});
    ap::ShowApplyCredits();
    ASSERT_EQ(p->records().size(), 1);
    EXPECT_EQ(p->records()[0].number, 6219);
}

TEST_F(ApplyCredits, F5OpensTheCalculatorOnTheAmountAndItsResultIsStored)
{
    ap::TfrmApplyCredits dlg(*dm);
    dlg.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg));
    dlg.edID->setText(ct("2005"));
    dlg.edIDExit();
    dlg.dbgCredits->setFocus();
    // F5 works on the current cell, so the amount column of the credit is selected first.
    dlg.dbgCredits->setCurrentCell(0, 4);
    {
        ui::ScopedScriptedPrompter p({ct("do btn4"), ct("do btn0"), ct("do btnPut")});
        QTest::keyClick(dlg.dbgCredits, Qt::Key_F5);
        // Nothing left over shows that the calculator opened and took all three presses: 4, 0 and
        // Put. The 40 is then stored as -40, like a typed amount.
        EXPECT_EQ(p->remaining(), 0);
    }
    EXPECT_EQ(db::Money::fromDouble(toApply("DAP201").toDouble()), cm("-40"));
    EXPECT_EQ(dlg.lblCreditApply->text(), ct("40.00"));
}

// Post goes through the posting library, which needs the launcher's log-on:
// the program test posts the demo credit.

} // namespace
