// The account detail enquiry: amounts as shown, the customer chosen, the
// balances of the current row's customer and the order page's gate.

#include "ARFixture.h"

#include "zarn/ar/ARDisp.h"
#include "zarn/ui/Prompt.h"

#include <QLineEdit>
#include <QTabWidget>
#include <QTableWidget>

using namespace zarn;
using namespace zarn::ar;
using db::Money;

namespace {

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

class AccountDetail : public artest::ARMainFixture {
protected:
    AccountDetail()
    {
        for (const char *id : {"  1002", "  1001"})
            con().execute(QStringLiteral("INSERT INTO Cust (ID, COMPANY, ADDR1, CITY) VALUES (:I, :C, '1 Quay St', 'Nelson')"),
                          {{QStringLiteral("I"), QLatin1String(id)},
                           {QStringLiteral("C"), QStringLiteral("Company %1").arg(QLatin1String(id).trimmed())}});
        ledger("  1001", "R1", "IN", 100);
        ledger("  1001", "R2", "LC", 12);
        ledger("  1002", "R3", "PA", 40);
        con().execute(QStringLiteral("INSERT INTO CustBal (CUSTID, BALANCE, CREDIT) VALUES ('  1001', 500, 120)"));
    }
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
    ASSERT_EQ(form.Transactions()->rowCount(), 2);
    EXPECT_EQ(form.Transactions()->item(0, 0)->text(), QStringLiteral("R1"));
    EXPECT_EQ(form.Transactions()->item(1, 0)->text(), QStringLiteral("LC"));
    EXPECT_EQ(form.BalanceText("lblOverall"), QStringLiteral("380.00"));
}

TEST_F(AccountDetail, AnUnknownIdShowsAllCustomers)
{
    TfrmAccountDetail form;
    form.IDEdit()->setText(QStringLiteral("9999"));
    form.SelectCustomer();
    EXPECT_EQ(form.ShownCompany(), QStringLiteral("All Customers"));
    EXPECT_TRUE(form.IDEdit()->text().isEmpty());
    EXPECT_EQ(form.Transactions()->rowCount(), 3);
    // The balances follow the customer of the current row.
    form.SetCurrentRow(2);
    EXPECT_EQ(form.Transactions()->item(2, 3)->text(), QStringLiteral("(40.00)"));
    EXPECT_TRUE(form.BalanceText("lblOverall").isEmpty());
}

TEST_F(AccountDetail, OnlyAnInvoiceWithItsDocumentOpensTheDetailPage)
{
    TfrmAccountDetail form(QStringLiteral("1001"));
    EXPECT_FALSE(form.IDEdit()->isVisibleTo(&form));
    ui::ScopedScriptedPrompter script({QStringLiteral("ok"), QStringLiteral("ok")});
    form.SetCurrentRow(1); // the late charge
    form.Pages()->setCurrentIndex(1);
    EXPECT_EQ(form.Pages()->currentIndex(), 0);
    form.SetCurrentRow(0); // an invoice without its order document
    form.Pages()->setCurrentIndex(1);
    EXPECT_EQ(form.Pages()->currentIndex(), 0);
    ASSERT_EQ(script->records().size(), 2);
    EXPECT_EQ(script->records()[0].number, 10001);
    EXPECT_EQ(script->records()[1].number, 6006);
}

} // namespace
