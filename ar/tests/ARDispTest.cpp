// The account detail enquiry: amounts as shown, the customer chosen, the
// balances of the current row's customer and the order page's gate.

#include "ARFixture.h"

#include "zarn/ar/ARDisp.h"
#include "zarn/common/Messages.h"
#include "zarn/db/Transaction.h"
#include "zarn/ui/Prompt.h"

#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QTableWidget>

#include "zarn/orders/NewInvItemPicture.h"
#include "zarn/ui/DataControls.h"

using namespace zarn;
using namespace zarn::ar;
using db::Money;

namespace {

// The sign shown depends on type and amount together. Types PA, CR and UN go in parentheses with
// their own sign kept, so CR of -3 reads "(-3.00)". An IN amount gets parentheses only when it is
// negative, and then loses its minus: -5 reads "(5.00)". A zero IN amount is blank, not "0.00".
TEST(ARAmountText, CreditsInParenthesesNegativesInParenthesesZeroBlank)
{
    const QString format = QStringLiteral("#,##0.00");
    struct Case {
        const char *type;
        Money amount;
        const char *shown;
    };
    const Case cases[] = {
        {"PA", Money(100), "(100.00)"}, {"IN", Money(-5), "(5.00)"},   {"IN", Money(), ""},
        {"CR", Money(-3), "(-3.00)"},   {"IN", Money(1234), "1,234.00"}, {"UN", Money(50), "(50.00)"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ARAmountText(QLatin1String(c.type), c.amount, format), QLatin1String(c.shown)) << c.type;
}

// Reads the display text through the model, as the view would, so a test sees formatted amounts
// and not the stored values.
QString cellText(const TfrmAccountDetail &form, int row, int column)
{
    return form.Transactions()->model()->index(row, column).data().toString();
}

class AccountDetail : public artest::ARMainFixture {
protected:
    // The IDs are padded with leading spaces to six characters, and every insert must use the same
    // padding to match. 1002 goes in before 1001, so a form that opens on 1001 has ordered by ID
    // and not by insertion.
    AccountDetail()
    {
        for (const char *id : {"  1002", "  1001"})
            con().execute(QStringLiteral("INSERT INTO Cust (ID, COMPANY, ADDR1, CITY) VALUES (:I, :C, '1 Quay St', 'Nelson')"),
                          {{QStringLiteral("I"), QLatin1String(id)},
                           {QStringLiteral("C"), QStringLiteral("Company %1").arg(QLatin1String(id).trimmed())}});
        ledger("  1001", "R1", "IN", 100);
        ledger("  1001", "R2", "LC", 12);
        ledger("  1002", "R3", "PA", 40);
        // Only 1001 gets a balance row: 500 less the credit of 120 gives the overall 380.00. 1002
        // is left without one to cover the blank balance.
        con().execute(QStringLiteral("INSERT INTO CustBal (CUSTID, BALANCE, CREDIT) VALUES ('  1001', 500, 120)"));
    }
    // Adds one ledger row whose balance equals its amount and whose reference doubles as the
    // invoice number. All rows share one date, so the date cannot decide their order.
    void ledger(const char *id, const char *ref, const char *type, int amount)
    {
        con().execute(QStringLiteral("INSERT INTO AR (ID, REFERENCE, INVNO, \"TYPE\", AMT, BAL, \"DATE\", OEDT) "
                                     "VALUES (:I, :R, :R, :T, :A, :A, :D, 'I')"),
                      {{QStringLiteral("I"), QLatin1String(id)}, {QStringLiteral("R"), QLatin1String(ref)},
                       {QStringLiteral("T"), QLatin1String(type)}, {QStringLiteral("A"), QVariant::fromValue(Money(amount))},
                       {QStringLiteral("D"), QDate(2026, 3, 2)}});
    }
};

TEST_F(AccountDetail, TheFirstCustomerByIdWithItsRowsAndOverallBalance)
{
    TfrmAccountDetail form;
    EXPECT_EQ(form.IDEdit()->text(), QStringLiteral("1001"));
    EXPECT_EQ(form.ShownCompany(), QStringLiteral("Company 1001"));
    ASSERT_EQ(form.Transactions()->model()->rowCount(), 2);
    EXPECT_EQ(cellText(form, 0, 0), QStringLiteral("R1"));
    // The first column shows the type for a late charge, where an invoice shows its reference, so
    // R2 does not appear here.
    EXPECT_EQ(cellText(form, 1, 0), QStringLiteral("LC"));
    EXPECT_EQ(form.BalanceText("lblOverall"), QStringLiteral("380.00"));
}

TEST_F(AccountDetail, AnUnknownIdShowsAllCustomers)
{
    TfrmAccountDetail form;
    form.IDEdit()->setText(QStringLiteral("9999"));
    // Setting the text does not choose the customer by itself; the look-up runs here. When it
    // finds no match it empties the edit and lists the rows of both customers, 2 + 1 = 3.
    form.SelectCustomer();
    EXPECT_EQ(form.ShownCompany(), QStringLiteral("All Customers"));
    EXPECT_TRUE(form.IDEdit()->text().isEmpty());
    EXPECT_EQ(form.Transactions()->model()->rowCount(), 3);
    // The balances follow the customer of the current row.
    form.SetCurrentRow(2);
    EXPECT_EQ(cellText(form, 2, 3), QStringLiteral("(40.00)"));
    EXPECT_TRUE(form.BalanceText("lblOverall").isEmpty());
}

TEST_F(AccountDetail, OnlyAnInvoiceWithItsDocumentOpensTheDetailPage)
{
    TfrmAccountDetail form(QStringLiteral("1001"));
    // An ID passed to the constructor fixes the customer and hides the edit. The form is not shown
    // here, so isVisibleTo is asked; isVisible would be false either way.
    EXPECT_FALSE(form.IDEdit()->isVisibleTo(&form));
    // One answer for each of the two refusals below; each refusal puts up a message and leaves the
    // first page current.
    ui::ScopedScriptedPrompter script({QStringLiteral("ok"), QStringLiteral("ok")});
    form.SetCurrentRow(1); // the late charge
    form.Pages()->setCurrentIndex(1);
    EXPECT_EQ(form.Pages()->currentIndex(), 0);
    form.SetCurrentRow(0); // an invoice without its order document
    form.Pages()->setCurrentIndex(1);
    EXPECT_EQ(form.Pages()->currentIndex(), 0);
    // Stops the test here on a wrong count, since the next lines index both records.
    ASSERT_EQ(script->records().size(), 2);
    EXPECT_EQ(script->records()[0].number, 10001);
    EXPECT_EQ(script->records()[1].number, 6006);
}

// The invoice R1 of customer 1001 with a carpet line at the showroom, a
// line of another type without a location and a text line without an item.
class AccountDetailOrderLines : public AccountDetail {
protected:
    // The base fixture has already put R1 in the ledger. This OE row with the same customer and
    // number is the document that lets the second page open.
    AccountDetailOrderLines()
    {
        con().execute(QStringLiteral("INSERT INTO OE (ID, NUMBER, \"TYPE\", SALESMAN, SUBTOTAL, FEDTAX) "
                                     "VALUES ('  1001', 'R1', 'I', 'Mei Lin Chen', 100, 15)"));
        con().execute(QStringLiteral("INSERT INTO ItemLocations (ShortName, FullName) VALUES ('SHOW', 'Showroom')"));
        // The database assigns the location's ID, so it is read back for the order lines, which
        // store the ID while the grid shows the short name.
        const QVariant showroom = con().scalar(QStringLiteral("SELECT MAX(ID) FROM ItemLocations"));
        // The first pair spells out its type so that the list's element type can be deduced; the
        // second converts to it.
        for (const auto &[item, type] : {std::pair{"CPT-TEST", 2}, {"LAB-TEST", 5}})
            con().execute(QStringLiteral("INSERT INTO ITEM (ITEM, \"DESC\", \"TYPE\") VALUES (:I, :I, :T)"),
                          {{QStringLiteral("I"), QLatin1String(item)}, {QStringLiteral("T"), type}});
        line(1, "CPT-TEST", "A1", showroom);
        line(2, "LAB-TEST", "", {});
        line(3, "", "B2", {});
    }
    // Each line extends to 2 x 10 = 20, so three lines make 60. That differs from the header's
    // subtotal of 100 on purpose of telling the two apart in the total. An empty QVariant as
    // location stores NULL.
    void line(int no, const char *item, const char *po, const QVariant &location)
    {
        con().execute(QStringLiteral("INSERT INTO OEDet (Number, \"Type\", RecordNo, ListOrder, Item, \"Desc\", QtyShip, "
                                     "Price, Extend, PONumber, ItemLoc) VALUES ('R1', 'I', :N, :N, :I, 'Line', 2, 10, 20, :P, :L)"),
                      {{QStringLiteral("N"), no}, {QStringLiteral("I"), QLatin1String(item)},
                       {QStringLiteral("P"), QLatin1String(po)}, {QStringLiteral("L"), location}});
    }
    void setMultiLoc(bool on)
    {
        con().execute(QStringLiteral("UPDATE Sys SET MULTILOC = :M"), {{QStringLiteral("M"), on}});
        // The update goes straight to the database, so Sys is refreshed before a form is built
        // that depends on the setting.
        dm->Sys().refresh();
    }
};

TEST_F(AccountDetailOrderLines, LinesShowTheirItemTypePictureAndWithSeveralLocationsTheLocation)
{
    for (const bool multiLoc : {true, false}) {
        setMultiLoc(multiLoc);
        TfrmAccountDetail form(QStringLiteral("1001"));
        form.show();
        form.SetCurrentRow(0); // the invoice
        form.Pages()->setCurrentIndex(1);
        ASSERT_EQ(form.Pages()->currentIndex(), 1);
        QTableWidget &lines = *form.OrderLines();
        ASSERT_EQ(lines.rowCount(), 3);
        EXPECT_EQ(lines.horizontalHeaderItem(2)->text(), LoadZarnResString(3131));
        EXPECT_EQ(lines.isColumnHidden(2), !multiLoc) << "the location column only with several locations";
        // Expected in both passes: the location text is filled in even while its column is hidden.
        EXPECT_EQ(lines.item(0, 2)->text(), QStringLiteral("SHOW"));
        EXPECT_TRUE(lines.item(1, 2)->text().isEmpty());
        EXPECT_EQ(form.LinePicture(0), orders::ItemPictureIndex(2));
        EXPECT_EQ(form.LinePicture(1), orders::ItemPictureIndex(5));
        EXPECT_EQ(form.LinePicture(2), -1) << "a line without an item has no picture";
        EXPECT_EQ(form.findChild<QLabel *>(QStringLiteral("lblPONumber"))->text(), QStringLiteral("A1, B2"));
        // The total comes from the header, 100 + 15 tax, not from the lines' 60.
        EXPECT_EQ(form.findChild<QLabel *>(QStringLiteral("lblOrderTotal"))->text(), QStringLiteral("115.00"));
    }
}

TEST_F(AccountDetail, AllCustomersReadsThePagesShownNotTheWholeLedger)
{
    // A ledger far longer than a screen.
    {
        // One transaction holds all 3000 inserts, and it is committed before the form opens.
        db::Transaction tx(con());
        for (int i = 0; i < 3000; ++i)
            con().execute(QStringLiteral("INSERT INTO AR (ID, REFERENCE, INVNO, \"TYPE\", AMT, BAL, \"DATE\") "
                                         "VALUES ('  1003', :R, :R, 'IN', 1, 1, :D)"),
                          {{QStringLiteral("R"), QStringLiteral("X%1").arg(i, 5, 10, QLatin1Char('0'))},
                           {QStringLiteral("D"), QDate(2026, 1, 1).addDays(i % 300)}});
        tx.commit();
    }
    TfrmAccountDetail form;
    // Taken after the form is built, so its opening statements are not counted.
    const quint64 before = con().statementCount();
    form.IDEdit()->setText(QStringLiteral("9999"));
    form.SelectCustomer();
    const int rows = form.Transactions()->model()->rowCount();
    // The full count, 3000 + 3, is known before any cell is read.
    EXPECT_EQ(rows, 3003);
    // Reading the first and the last cell makes the model fetch at both ends of the ledger.
    const QString first = cellText(form, 0, 0), last = cellText(form, rows - 1, 0);
    EXPECT_EQ(first, QStringLiteral("R1"));
    EXPECT_EQ(last, QStringLiteral("X02999"));
    // The customer look-up, the count, a page at each end and the current
    // row's balances: a handful of statements, not one per row.
    EXPECT_LE(con().statementCount() - before, 12u);
}

} // namespace
