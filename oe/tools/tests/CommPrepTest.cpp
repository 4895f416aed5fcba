/*
 * Exercises TfrmCommPrep against rows written straight into the tables, checking both the figures
 * on the form and the columns stored behind them. Each test fills the tables before it builds the
 * form, because the constructor loads the rows. Answers to questions are queued before the call
 * that asks them, and a count of answers left over shows whether a prompt was opened at all.
 */
#include "ToolsFixture.h"

#include "zarn/oe/CommPrep.h"

#include <QAction>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

namespace zarn::oe::test {
namespace {

class CommPrepTest : public ToolsTest {
protected:
    // A posted document's commission row of SAM with its balance.
    void addComm(int n, const char *docType, double bal, const QDate &posted = kNew)
    {
        // :B fills both Commission and Bal, so a row starts wholly unpaid. An invalid date is
        // bound as NULL, which makes the document count as not posted.
        con->execute(QStringLiteral("INSERT INTO Commissn (SalesMan, ID, NUMBER, DOCTYPE, PAID, Commission, Bal, PostDate) "
                                    "VALUES ('SAM', '  1001', :N, :T, FALSE, :B, :B, :P)"),
                     {{QStringLiteral("N"), num(n)}, {QStringLiteral("T"), QLatin1String(docType)},
                      {QStringLiteral("B"), QVariant::fromValue(db::Money::fromDouble(bal))},
                      {QStringLiteral("P"), posted.isValid() ? QVariant(posted) : QVariant()}});
    }
    // Only the balance varies, since it decides whether the customer still owes; amount and type
    // are fixed, even for a credit note's number.
    void addAR(int n, double bal)
    {
        con->execute(QStringLiteral("INSERT INTO AR (ID, INVNO, TYPE, BAL, AMT) VALUES ('  1001', :N, 'IN', :B, 100)"),
                     {{QStringLiteral("N"), num(n)}, {QStringLiteral("B"), QVariant::fromValue(db::Money::fromDouble(bal))}});
    }
    // The column name is put into the statement text because names cannot be bound; the values
    // still are.
    double col(int n, const char *column)
    {
        return scalarD(QStringLiteral("SELECT %1 FROM Commissn WHERE NUMBER = :N").arg(QLatin1String(column)),
                       {{QStringLiteral("N"), num(n)}});
    }
    bool paid(int n)
    {
        return con->scalar(QStringLiteral("SELECT PAID FROM Commissn WHERE NUMBER = :N"), {{QStringLiteral("N"), num(n)}}).toBool();
    }
};

TEST_F(CommPrepTest, NoUnpaidPostedRowGives6002)
{
    addComm(1, "I", 10, QDate()); // not posted yet
    EXPECT_EQ(raisedNumber([&] { TfrmCommPrep form(con, QStringLiteral("SAM")); }), 6002);
}

TEST_F(CommPrepTest, PayingMoreThanTheBalanceSettlesTheRowAndAWriteOffZeroesIt)
{
    addComm(1, "I", 100);
    addComm(2, "I", 80);
    addComm(3, "I", 50);
    TfrmCommPrep form(con, QStringLiteral("SAM"));
    ASSERT_EQ(form.Rows().size(), 3u);
    // More than the balance of 100 is accepted as typed.
    form.SetPDToday(0, db::Money::fromDouble(150));
    form.TakeBalance(2);
    EXPECT_EQ(form.InvoicesSelected(), 2);
    // 150 typed plus the whole balance of 50 taken from the third row.
    EXPECT_EQ(form.TotalEntered(), db::Money::fromDouble(200));
    EXPECT_EQ(form.lblTotal->text(), QStringLiteral("200.00"));
    EXPECT_EQ(form.lblSelected->text(), QStringLiteral("2"));
    // The amount is stored at once.
    EXPECT_DOUBLE_EQ(col(1, "PDToday"), 150);
    (*prompts)->addAnswers({QStringLiteral("yes")});
    // Writing off a row with nothing paid clears its balance and marks it paid, with a last amount
    // of 0.
    form.WriteOffClick(1);
    EXPECT_DOUBLE_EQ(col(2, "Bal"), 0);
    EXPECT_DOUBLE_EQ(col(2, "LastAmt"), 0);
    EXPECT_TRUE(paid(2));
    (*prompts)->addAnswers({QStringLiteral("no")});
    // No at the question must leave the balances alone.
    form.bbnOKClick();
    EXPECT_DOUBLE_EQ(col(1, "Bal"), 100);
    (*prompts)->addAnswers({QStringLiteral("yes")});
    form.bbnOKClick();
    // Paying 150 on 100 ends at 0, not at -50, while LastAmt keeps the full 150.
    EXPECT_DOUBLE_EQ(col(1, "Bal"), 0);
    EXPECT_DOUBLE_EQ(col(1, "LastAmt"), 150);
    EXPECT_TRUE(paid(1));
    EXPECT_TRUE(paid(3));
    EXPECT_EQ(form.result(), QDialog::Accepted);
}

TEST_F(CommPrepTest, InModeOneAnUnpaidInvoiceCannotBeEditedAndAllAndNoneLeaveIt)
{
    con->execute(QStringLiteral("UPDATE Sys SET CommMode = 1"));
    addComm(1, "I", 10); // customer still owes
    addAR(1, 25);
    addComm(2, "I", 20); // paid in AR
    addAR(2, 0);
    addComm(3, "I", 30); // no AR row: paid
    addComm(4, "C", 40); // credit note
    addAR(4, 99);
    // Gives the locked row a stored amount, so that the test can tell "left alone" from "cleared".
    con->execute(QStringLiteral("UPDATE Commissn SET PDToday = 5 WHERE NUMBER = :N"), {{QStringLiteral("N"), num(1)}});
    TfrmCommPrep form(con, QStringLiteral("SAM"));
    ASSERT_EQ(form.Rows().size(), 4u);
    EXPECT_FALSE(form.Editable(0));
    EXPECT_FALSE(form.grid->item(0, 7)->flags().testFlag(Qt::ItemIsEditable));
    EXPECT_TRUE(form.grid->item(1, 7)->flags().testFlag(Qt::ItemIsEditable));
    EXPECT_EQ(form.grid->horizontalHeaderItem(6)->text(), QStringLiteral("P"));
    form.SetPDToday(0, db::Money::fromDouble(10));
    EXPECT_DOUBLE_EQ(col(1, "PDToday"), 5);
    form.AllClick();
    // The locked row's 5 still counts: 5 + 20 + 30 + 40 = 95 over four rows. The credit note is
    // taken in spite of its open AR balance of 99.
    EXPECT_EQ(form.InvoicesSelected(), 4);
    EXPECT_EQ(form.TotalEntered(), db::Money::fromDouble(95));
    form.NoneClick();
    // None clears the three editable rows and leaves the locked one with its 5.
    EXPECT_EQ(form.InvoicesSelected(), 1);
    EXPECT_EQ(form.TotalEntered(), db::Money::fromDouble(5));
    EXPECT_DOUBLE_EQ(col(1, "PDToday"), 5);
}

// F5 on the amount to pay: the calculator starts from the cell's amount and
// its result is stored as if typed; an unpaid invoice's row in mode 1 opens
// no calculator.
TEST_F(CommPrepTest, F5OnTheAmountToPayOpensTheCalculatorAndStoresItsResult)
{
    con->execute(QStringLiteral("UPDATE Sys SET CommMode = 1"));
    addComm(1, "I", 100);
    addAR(1, 0);
    addComm(2, "I", 40);
    addAR(2, 25);
    con->execute(QStringLiteral("UPDATE Commissn SET PDToday = 12.5 WHERE NUMBER = :N"), {{QStringLiteral("N"), num(1)}});
    TfrmCommPrep form(con, QStringLiteral("SAM"));
    ASSERT_EQ(form.Rows().size(), 2u);
    // Looks up which row holds document 1 instead of relying on the order of the rows.
    const int paidRow = form.Rows()[0].number == num(1) ? 0 : 1;
    (*prompts)->addAnswers({QStringLiteral("do btnTimes"), QStringLiteral("do btn2"), QStringLiteral("do btnEquals"),
                            QStringLiteral("do btnPut")});
    form.grid->setCurrentCell(paidRow, 7);
    QTest::keyClick(form.grid, Qt::Key_F5);
    EXPECT_EQ((*prompts)->remaining(), 0);
    // 12.5 from the cell times 2, put back by the calculator.
    EXPECT_DOUBLE_EQ(col(1, "PDToday"), 25);
    EXPECT_EQ(form.grid->item(paidRow, 7)->text(), QStringLiteral("25.00"));
    EXPECT_EQ(form.TotalEntered(), db::Money::fromDouble(25));
    (*prompts)->addAnswers({QStringLiteral("cancel")});
    // With two rows, 1 - paidRow is the other one, whose customer still owes 25.
    form.grid->setCurrentCell(1 - paidRow, 7);
    QTest::keyClick(form.grid, Qt::Key_F5);
    // The queued "cancel" is still there, which proves that no calculator asked for it.
    EXPECT_EQ((*prompts)->remaining(), 1) << "no calculator for a row that may not be edited";
    EXPECT_DOUBLE_EQ(col(2, "PDToday"), 0);
}

} // namespace
} // namespace zarn::oe::test
