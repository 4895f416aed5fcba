// The specials report: which specials each choice selects, only lines sold
// on special within the special's own dates, and the customer's normal
// price by level, an empty or unknown level reading as A.

#include "AnalysisFixture.h"

#include "zarn/oe/ExpiringSales.h"
#include "zarn/reportcontrols/KvoRptChoice.h"

#include <QLineEdit>
#include <QRadioButton>

namespace zarn::oe::test {
namespace {

// Sets up two specials that follow each other, ONE to 1 March and TWO from 2 to 20 March, with
// sales to customers on price levels C, empty, Z and B.
class ExpiringSalesTest : public AnalysisTest {
protected:
    void SetUp() override
    {
        AnalysisTest::SetUp();
        // Emptied so that only the two specials below can be listed.
        con->execute(s("DELETE FROM SALE"));
        addItem(s("ONE"), s("CAR"), s("FL"));
        addItem(s("TWO"), s("CAR"), s("FL"));
        // There is no WHERE, so every item gets these prices. The 0 in PRICE_C stands for a level
        // without a price, which falls back to PRICE.
        con->execute(s("UPDATE ITEM SET PRICE = 50, PRICE_A = 40, PRICE_B = 35, PRICE_C = 0"));
        special(s("ONE"), QDate(2031, 2, 10), QDate(2031, 3, 1), "Ended 1 March");
        special(s("TWO"), QDate(2031, 3, 2), QDate(2031, 3, 20), "Ends 20 March");
        // Customer 1001 exists already from the base set-up, so the insert skips it and its level
        // C comes from the UPDATE below.
        for (const auto &[customer, level] : {std::pair{"  1001", "C"}, std::pair{"  1002", ""}, std::pair{"  1003", "Z"},
                                              std::pair{"  1004", "B"}})
            con->execute(s("INSERT INTO CUST (ID, COMPANY, PRICE_CODE) SELECT :I, :C, :P WHERE NOT EXISTS "
                           "(SELECT 1 FROM CUST WHERE ID = :I)"),
                         {{s("I"), QLatin1String(customer)}, {s("C"), s("Customer %1").arg(QLatin1String(customer).trimmed())},
                          {s("P"), QLatin1String(level)}});
        con->execute(s("UPDATE CUST SET PRICE_CODE = 'C' WHERE ID = '  1001'"));
        sold(s("ONE"), s("  1001"), QDate(2031, 2, 20));
        sold(s("ONE"), s("  1001"), QDate(2031, 1, 5)); // before the special: left out
        sold(s("TWO"), s("  1002"), QDate(2031, 3, 5));
        sold(s("TWO"), s("  1003"), QDate(2031, 3, 6));
        sold(s("TWO"), s("  1004"), QDate(2031, 3, 7));
    }
    void special(const QString &item, const QDate &start, const QDate &end, const char *desc)
    {
        con->execute(s("INSERT INTO SALE (ITEM, STARTDT, ENDDT, SALEDESC) VALUES (:I, :S, :E, :D)"),
                     {{s("I"), item}, {s("S"), start}, {s("E"), end}, {s("D"), QLatin1String(desc)}});
    }
    void sold(const QString &item, const QString &customer, const QDate &date)
    {
        const QString number = QString::number(++n_).rightJustified(8);
        Doc d{number, s("I"), s("ANN"), date, 30, 0, 0};
        // The customer is set by name because id comes after posted and entity in Doc, which keep
        // their defaults.
        d.id = customer;
        addDoc(d);
        addLine({number, s("I"), item, 1, 1, 30, 0, 0});
        // addLine writes neither ONSALE nor SALEDATE, so the line becomes a sale on special only
        // here.
        con->execute(s("UPDATE OEDET SET ONSALE = TRUE, SALEDATE = :D WHERE NUMBER = :N"), {{s("D"), date}, {s("N"), number}});
    }
    int n_ = 0;
};

TEST_F(ExpiringSalesTest, ExpiredFromTheFirstToTheTwentiethListsTheSpecialEndedOnTheFirstOnly)
{
    TExpiringSalesReport report;
    TfrmExpiringSales &dlg = *report.Dialog();
    dlg.rgType->Button(0)->click();
    // The range takes in its first day but not its last: ONE ended on the 1st and is listed, TWO
    // ends on the 20th and isn't.
    dlg.SetDates(QDate(2031, 3, 1), QDate(2031, 3, 20));
    dlg.bbnOKClick();
    ASSERT_EQ(dlg.result(), QDialog::Accepted);
    const QStringList lines = body(report);
    EXPECT_TRUE(lines.contains(s("ONE - ONE desc")));
    EXPECT_FALSE(lines.contains(s("TWO - TWO desc")));
    // The line sold before the special began is not listed; level C with no
    // level price shows the item's price.
    EXPECT_EQ(lines.filter(s("|Ended 1 March")).size(), 1) << lines.join(s("\n")).toStdString();
    // The customer number is trimmed by body, 30.00 is the price sold at, 50.00 the normal price,
    // and the date follows the format set in SetUp.
    EXPECT_TRUE(lines.contains(s("1001|Harbour Floors|I|1|ANN|30.00|50.00|01/03/2031|Ended 1 March")));
}

TEST_F(ExpiringSalesTest, AnEmptyOrUnknownLevelReadsAsLevelA)
{
    struct Case {
        const char *code;
        db::Money price;
    };
    // Level C finds 0 and gives 50, an empty level and Z give PRICE_A, 40, and a small b reads as
    // B, 35.
    for (const Case &c : {Case{"C", db::Money(50)}, Case{"", db::Money(40)}, Case{"Z", db::Money(40)}, Case{"B", db::Money(35)},
                          Case{"b", db::Money(35)}}) {
        SCOPED_TRACE(c.code);
        EXPECT_EQ(NormalPrice(*con, s("TWO"), QLatin1String(c.code)), c.price);
    }
    TExpiringSalesReport report;
    TfrmExpiringSales &dlg = *report.Dialog();
    dlg.rgType->Button(2)->click(); // expiring: now to a week ahead
    // The dates select specials by their end, not sales: the three sales of 5 to 7 March lie
    // before the range and are still listed. Here an end on the last day, the 20th, does count.
    dlg.SetDates(QDate(2031, 3, 10), QDate(2031, 3, 20));
    const QStringList lines = body(report);
    EXPECT_EQ(lines.filter(s("|Ends 20 March")).size(), 3) << lines.join(s("\n")).toStdString();
    // Document 3 is the first sale of TWO, after the two of ONE; the customer's empty level gives
    // 40.00.
    EXPECT_TRUE(lines.contains(s("1002|Customer 1002|I|3|ANN|30.00|40.00|20/03/2031|Ends 20 March")));
}

TEST_F(ExpiringSalesTest, OKNamesTheMissingDatesAndRefusesAnEndBeforeTheStart)
{
    TExpiringSalesReport report;
    TfrmExpiringSales &dlg = *report.Dialog();
    EXPECT_TRUE(dlg.dbeEnd->isHidden()); // Current: one date
    dlg.rgType->Button(0)->click();
    EXPECT_FALSE(dlg.dbeEnd->isHidden());
    // Both dates are cleared because choosing a type may leave them filled; missing dates raise
    // 6009, reversed ones 6007.
    dlg.dbeStart->clear();
    dlg.dbeEnd->clear();
    EXPECT_EQ(raisedNumber([&] { dlg.bbnOKClick(); }), 6009);
    dlg.SetDates(QDate(2031, 3, 9), QDate(2031, 3, 1));
    EXPECT_EQ(raisedNumber([&] { dlg.bbnOKClick(); }), 6007);
    EXPECT_NE(dlg.result(), QDialog::Accepted);
}

} // namespace
} // namespace zarn::oe::test
