// The customer aging view on a dataset made by the dataset command: the
// aging part alone for a quote, an invoice's entries and open balance, and
// the missing rows it refuses.
#include "zarn/cm/CustAging.h"
#include "zarn/base/TblSys.h"
#include "zarn/common/ZarnException.h"
#include "zarn/db/Query.h"
#include "zarn/test/ShopDataset.h"

#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QTableWidget>
#include <gtest/gtest.h>

using namespace zarn;

// Each test here builds a fresh dataset, opens it through TdmSys and writes one customer's rows by
// SQL, then constructs a TfrmCustAging on the same connection and reads its widgets back. The
// constructor does the loading and throws EZarnException when a row it needs is absent, so rows
// must be inserted before the form is made. The expected texts follow from the amounts inserted by
// the fixture's constructor, so changing one there means changing the tests too.
class CustAging : public ::testing::Test {
protected:
    CustAging() : dm(TdmSys::Create(made.path())), con(dm->MainCon())
    {
        con->execute(QStringLiteral("INSERT INTO ARAGING (ID, Balance, Current, Over30) VALUES ('  4001', 150, 100, 50)"));
        con->execute(QStringLiteral("INSERT INTO CustBal (CUSTID, BALANCE, CREDIT, FUTURE, WIP) VALUES ('  4001', 150, 20, 5, 1)"));
        // Amounts are stored positive for every type; the minus on payments and credits is
        // expected only in the form. Two entries share I0000007 and one has C0000002, which gives
        // the row counts of 2 and 1 that the tests assert.
        const struct {
            const char *type;
            int amt, bal;
            const char *invno;
        } entries[] = {{"IN", 100, 100, "I0000007"}, {"PA", 40, 0, "I0000007"}, {"CR", 50, 0, "C0000002"}};
        for (const auto &e : entries)
            con->execute(QStringLiteral("INSERT INTO AR (ID, INVNO, TYPE, AMT, BAL, \"DATE\", \"DESC\") "
                                        "VALUES ('  4001', :N, :T, :A, :B, :D, 'entry')"),
                         {{QStringLiteral("N"), QLatin1String(e.invno)}, {QStringLiteral("T"), QLatin1String(e.type)},
                          {QStringLiteral("A"), e.amt}, {QStringLiteral("B"), e.bal},
                          {QStringLiteral("D"), QDate(2026, 3, 1)}});
    }

    // The order of these three matters: each is initialised from the one before it, and they are
    // destroyed in reverse, so the connection and TdmSys let go before the dataset does.
    test::ShopDataset made{test::ShopDataset::Kind::FirstStart};
    std::unique_ptr<TdmSys> dm;
    db::ConnectionPtr con;
};

TEST_F(CustAging, AQuoteShowsOnlyTheAgingPartWithTheBucketsAndBalances)
{
    cm::TfrmCustAging form(con, QStringLiteral("  4001"), db::Money(10), QStringLiteral("Q"), QStringLiteral("Q0000001"));
    form.show();
    // A child widget reports itself visible only once its window is shown, so without show() this
    // check would pass whatever the form did.
    EXPECT_FALSE(form.documentBox()->isVisible());
    EXPECT_EQ(form.shown(QStringLiteral("Balance :")), QStringLiteral("150.00"));
    EXPECT_EQ(form.shown(QStringLiteral("Over 30 :")), QStringLiteral("50.00"));
    // 150 balance less 20 credit gives 130.
    EXPECT_EQ(form.shown(QStringLiteral("Outstanding Balance :")), QStringLiteral("130.00"));
    // The 130 outstanding plus 5 future and 1 WIP gives 136.
    EXPECT_EQ(form.shown(QStringLiteral("C.I.V. :")), QStringLiteral("136.00"));
}

TEST_F(CustAging, AnInvoiceListsItsEntriesAndItsBalanceLabelEndsInTheOpenInvoiceBalance)
{
    cm::TfrmCustAging form(con, QStringLiteral("  4001"), db::Money(100), QStringLiteral("I"), QStringLiteral("I0000007"));
    form.show();
    EXPECT_TRUE(form.documentBox()->isVisible());
    EXPECT_EQ(form.documentBox()->title(), QStringLiteral("Invoice I0000007 Details (100.00)"));
    ASSERT_EQ(form.entries()->rowCount(), 2);
    // Row 1 is the payment, stored as 40 and shown negated.
    EXPECT_EQ(form.entries()->item(1, 1)->text(), QStringLiteral("-40.00"));
    EXPECT_TRUE(form.balanceLabel()->text().endsWith(QStringLiteral("100.00"))) << form.balanceLabel()->text().toStdString();
    const QString dir = qEnvironmentVariable("ZARN_SCREENSHOT_DIR", QDir::temp().filePath(QStringLiteral("zarn-screens")));
    // Saving an image does not create its directory, so it is made first.
    QDir().mkpath(dir);
    EXPECT_TRUE(form.grab().save(QDir(dir).filePath(QStringLiteral("aging.png"))));
}

TEST_F(CustAging, ACreditEntryOfFiftyShowsMinusFiftyAndMissingRowsAreRefused)
{
    cm::TfrmCustAging form(con, QStringLiteral("  4001"), db::Money(50), QStringLiteral("C"), QStringLiteral("C0000002"));
    // This form is never shown: the entries are already filled by the constructor.
    ASSERT_EQ(form.entries()->rowCount(), 1);
    EXPECT_EQ(form.entries()->item(0, 1)->text(), QStringLiteral("-50.00"));
    // Returns the message of the refusal, or an empty string when the form could be built, so an
    // unexpected success fails the comparison.
    const auto refusal = [&](const char *id) {
        try {
            cm::TfrmCustAging f(con, QLatin1String(id), db::Money(), QStringLiteral("Q"), QString());
        } catch (const EZarnException &e) {
            return e.message();
        }
        return QString();
    };
    EXPECT_EQ(refusal("  9999"), QStringLiteral("Customer Aging not found."));
    // With an aging row but no CustBal row, the form gets past its first check and stops at the
    // second.
    con->execute(QStringLiteral("INSERT INTO ARAGING (ID, Balance) VALUES ('  4002', 1)"));
    EXPECT_EQ(refusal("  4002"), QStringLiteral("Customer Balance not found."));
}

// The demo shop ages its receivables when it is made: a posted demo invoice
// shows its customer's buckets and its own ledger entries.
TEST(CustAgingOnShop, APostedDemoInvoiceShowsItsCustomersBucketsAndItsEntries)
{
    test::ShopDataset made{test::ShopDataset::Kind::Shop};
    auto dm = TdmSys::Create(made.path());
    db::ConnectionPtr con = dm->MainCon();
    // The joins leave only invoices that have both an aging row and a ledger entry, and the
    // ordering makes the choice repeatable.
    db::Query q(con, QStringLiteral("SELECT O.ID, O.NUMBER, A.BALANCE, A.CURRENT FROM OE O "
                                    "INNER JOIN ARAGING A ON A.ID = O.ID WHERE O.TYPE = 'I' AND O.POSTED = TRUE "
                                    "AND EXISTS (SELECT 1 FROM AR R WHERE R.ID = O.ID AND R.INVNO = O.NUMBER) ORDER BY O.NUMBER"));
    q.open();
    ASSERT_FALSE(q.eof()) << "the demo holds an aged, posted invoice";
    // Removes the thousands separators before parsing, on a copy because remove() changes the
    // string in place.
    const auto amount = [](const QString &shown) { return *db::Money::parse(QString(shown).remove(QLatin1Char(','))); };
    cm::TfrmCustAging form(con, q[QStringLiteral("ID")].asString(), db::Money(), QStringLiteral("I"),
                           q[QStringLiteral("NUMBER")].asString());
    form.show();
    EXPECT_EQ(amount(form.shown(QStringLiteral("Balance :"))), q[QStringLiteral("BALANCE")].asMoney());
    EXPECT_EQ(amount(form.shown(QStringLiteral("Current :"))), q[QStringLiteral("CURRENT")].asMoney());
    // Guards against the comparisons above agreeing merely because everything is zero.
    EXPECT_FALSE(q[QStringLiteral("BALANCE")].asMoney().isZero());
    EXPECT_TRUE(form.documentBox()->isVisible());
    ASSERT_GE(form.entries()->rowCount(), 1);
    EXPECT_EQ(form.entries()->item(0, 2)->text(), QStringLiteral("IN"));
    const QString dir = qEnvironmentVariable("ZARN_SCREENSHOT_DIR", QDir::temp().filePath(QStringLiteral("zarn-screens")));
    QDir().mkpath(dir);
    EXPECT_TRUE(form.grab().save(QDir(dir).filePath(QStringLiteral("aging-demo-invoice.png"))));
}
