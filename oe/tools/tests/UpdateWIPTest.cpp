/*
 * Checks the WIP figures that the update stores in CustBal, first through UpdateCustomerWIP alone
 * and then through the window with its question and its silent run. The tests add customers and
 * documents through the fixture, run the update and read CustBal back. Rows are counted apart from
 * the amounts, since a missing row also reads as 0.
 */
#include "ToolsFixture.h"

#include "zarn/oe/UpdateWIP.h"

#include <QGroupBox>
#include <QProgressBar>
#include <QPushButton>

namespace zarn::oe::test {
namespace {

class UpdateWIPTest : public ToolsTest {
protected:
    double wip(const char *cust)
    {
        return scalarD(QStringLiteral("SELECT WIP FROM CustBal WHERE CUSTID = :C"), {{QStringLiteral("C"), QLatin1String(cust)}});
    }
    int balRows(const char *cust)
    {
        return count(QStringLiteral("SELECT COUNT(*) FROM CustBal WHERE CUSTID = :C"), {{QStringLiteral("C"), QLatin1String(cust)}});
    }
};

TEST_F(UpdateWIPTest, OnlyUnpostedInvoicesCreditsAndOrdersCount)
{
    addCustomer("  1001", "Harbour Floors");
    addCustomer("  1002", "Quay Blinds");
    // Starts with a stale WIP of 77 and a balance of 12, to show that the first is replaced and
    // the second left alone.
    con->execute(QStringLiteral("INSERT INTO CustBal (CUSTID, WIP, BALANCE) VALUES ('  1002', 77, 12)"));
    struct Case {
        int n;
        const char *type;
        int posted; // -1: empty
        double subtotal, tax;
    };
    const Case cases[] = {
        {1, "I", 0, 100, 10},  {2, "C", -1, -40, -4}, {3, "O", 0, 200, 0.01}, // counted
        {4, "Q", 0, 1000, 0},  {5, "M", 0, 1000, 0},  {6, "G", 0, 1000, 0},   // quotes
        {7, "I", 1, 1000, 0},  {8, "B", 0, 1000, 0},                          // posted, back order
    };
    for (const Case &c : cases)
        addDoc(c.n, c.type, kNew, c.posted, c.subtotal, c.tax);
    addDoc(9, "I", kNew, 0, 500, 0, "  9999"); // no such customer
    EXPECT_EQ(UpdateCustomerWIP(*con), 2);
    // The invoice gives 110, the credit with null POSTED -44 and the order 200.01, together
    // 266.01. The amounts of 1000 would show at once if a wrong kind or a posted invoice were
    // counted.
    EXPECT_DOUBLE_EQ(wip("  1001"), 266.01);
    // 1001 had no CustBal row, so the update has to add one.
    EXPECT_EQ(balRows("  1001"), 1);
    EXPECT_DOUBLE_EQ(wip("  1002"), 0);
    EXPECT_DOUBLE_EQ(scalarD(QStringLiteral("SELECT BALANCE FROM CustBal WHERE CUSTID = '  1002'")), 12);
    EXPECT_EQ(balRows("  9999"), 0);
}

TEST_F(UpdateWIPTest, NoToTheQuestionChangesNothingAndTheSilentRunAsksNothing)
{
    addCustomer("  1001", "Harbour Floors");
    addDoc(1, "O", kNew, 0, 50, 5);
    TfrmUpdateWIP form(con);
    (*prompts)->addAnswers({QStringLiteral("no")});
    // Refused at 17015, the update writes nothing, not even the missing balance row.
    form.bbnUpdateClick();
    EXPECT_EQ(balRows("  1001"), 0);
    EXPECT_EQ((*prompts)->records().last().number, 17015);

    (*prompts)->addAnswers({QStringLiteral("yes"), QStringLiteral("ok")});
    form.bbnUpdateClick();
    EXPECT_EQ((*prompts)->records().last().number, 5045);
    EXPECT_DOUBLE_EQ(wip("  1001"), 55);
    EXPECT_TRUE(form.bbnOK->isEnabled());
    EXPECT_TRUE(form.bbnUpdate->isEnabled());
    EXPECT_FALSE(form.gbProgress->isVisible());

    (*prompts)->clearRecords();
    // With the order posted nothing is left to count, so the fall from 55 to 0 proves that the
    // silent run did its work.
    con->execute(QStringLiteral("UPDATE OE SET POSTED = TRUE"));
    UpdateWIPSilently(con);
    EXPECT_TRUE((*prompts)->records().isEmpty());
    EXPECT_DOUBLE_EQ(wip("  1001"), 0);
    // The silent run shows its window, not modal, with the progress made.
    TfrmUpdateWIP silent(con);
    silent.RunSilent();
    EXPECT_TRUE(silent.isVisible());
    EXPECT_FALSE(silent.isModal());
    EXPECT_EQ(silent.pgProgress->value(), silent.pgProgress->maximum());
    EXPECT_TRUE((*prompts)->records().isEmpty());
}

} // namespace
} // namespace zarn::oe::test
