// The pricing dialogs in kvooe as a new user meets them on the demo shop,
// unattended: a discount committed from the line menu, Print of a quote
// whose special ended, and a new invoice for a customer on credit hold.

#include "zarn/test/ModuleProgramTest.h"

#include "zarn/db/Query.h"

#include <gtest/gtest.h>

using namespace zarn;

namespace {

// Drives the order entry program through scripted steps and judges each run by its exit code, its
// message log and the database. Each test first reads the values it will compare with through con,
// passes the script to run() with a logon ticket, then queries the same database again. The order
// of the steps matters, because each one acts on the page or dialog the previous step left open.
// The tests need documents and customers that already exist, hence the Shop dataset.
class OEPricingProgram : public test::ModuleProgramTest {
protected:
    OEPricingProgram() : ModuleProgramTest(QStringLiteral("kvooe"), test::ShopDataset::Kind::Shop) {}

    // Parameters default to none, so plain counts pass only their SQL. Callers convert the
    // QVariant themselves; a NULL, as MIN gives when no row matches, becomes an empty string,
    // which the ASSERT_FALSE checks catch before a script is built on it.
    QVariant scalar(const QString &sql, const db::Params &p = {}) { return con->scalar(sql, p); }
    // Opens the customer's document in the editor.
    static QStringList openDocument(const QString &customer, const QString &number)
    {
        // Document numbers are stored with leading blanks and are typed without them. The customer
        // is typed exactly as given, so callers pass it already trimmed.
        return {QStringLiteral("do mnuSalEnt"), QStringLiteral("focus dbedCustID"), QStringLiteral("type ") + customer,
                QStringLiteral("key Return"),   QStringLiteral("focus edFind"),     QStringLiteral("type ") + number.trimmed(),
                QStringLiteral("do actFind")};
    }
    QString joined(const Run &r) const { return r.log.join(QLatin1Char('\n')) + QLatin1Char('\n') + r.errors; }
};

TEST_F(OEPricingProgram, ATenPercentDiscountChangesTheQuotesTotals)
{
    // The stored customer ID is padded to six characters, so the query needs "  1001" while the
    // script types 1001.
    const QString number = scalar(QStringLiteral("SELECT MIN(NUMBER) FROM OE WHERE TYPE = 'Q' AND ID = :C"),
                                  {{QStringLiteral("C"), QStringLiteral("  1001")}})
                               .toString();
    ASSERT_FALSE(number.isEmpty());
    // Lines with a ParentRec are left out and ListOrder fixes which row comes first, so the
    // readings before and after the run are of the same line.
    const QString firstLine = QStringLiteral("SELECT Price FROM OEDet WHERE Number = :N AND Type = 'Q' AND "
                                             "(ParentRec IS NULL OR ParentRec = 0) ORDER BY ListOrder");
    const double price = scalar(firstLine, {{QStringLiteral("N"), number}}).toDouble();
    const double subTotal = scalar(QStringLiteral("SELECT SUBTOTAL FROM OE WHERE NUMBER = :N AND TYPE = 'Q'"),
                                   {{QStringLiteral("N"), number}})
                                .toDouble();
    // "text 10" enters the percentage and "yes" answers the commit question that is looked for in
    // the log below.
    const QStringList script = openDocument(QStringLiteral("1001"), number)
                               + QStringList{QStringLiteral("do tsDetails"), QStringLiteral("do actDiscounts"),
                                             QStringLiteral("text 10"), QStringLiteral("do bbnCommit"),
                                             QStringLiteral("yes"), QStringLiteral("do actOK"), QStringLiteral("quit")};
    const Run r = run({QStringLiteral("9"), QStringLiteral("ADMIN")}, issueTicket(), script);
    EXPECT_EQ(r.exitCode, 0) << qPrintable(joined(r));
    // Ten percent off leaves nine tenths: a price of 20.00 has to become 18.00.
    EXPECT_NEAR(scalar(firstLine, {{QStringLiteral("N"), number}}).toDouble(), price * 0.9, 0.0001);
    // The exact fall depends on quantities and on the other lines, so the test asks only for a
    // drop of more than 1, enough to show that the discount reached the document's header.
    EXPECT_LT(scalar(QStringLiteral("SELECT SUBTOTAL FROM OE WHERE NUMBER = :N AND TYPE = 'Q'"), {{QStringLiteral("N"), number}})
                  .toDouble(),
              subTotal - 1);
    EXPECT_TRUE(r.log.contains(QStringLiteral("confirm\t5384\tCommit the changes?"))) << qPrintable(joined(r));
}

TEST_F(OEPricingProgram, PrintingAQuoteWhoseSpecialEndedAsksHowToPriceIt)
{
    // Item keys are right-justified to 15 characters: ASPEN-OAT has nine, so six blanks go in
    // front. The bare name would not equal the stored key.
    const QString number = scalar(QStringLiteral("SELECT MIN(Number) FROM OEDet WHERE Type = 'Q' AND OnSale = :T AND Item = :I"),
                                  {{QStringLiteral("T"), true}, {QStringLiteral("I"), QStringLiteral("ASPEN-OAT").rightJustified(15)}})
                               .toString();
    ASSERT_FALSE(number.isEmpty()) << "the demo shop has a quote line on an ended special";
    const QString customer = scalar(QStringLiteral("SELECT ID FROM OE WHERE NUMBER = :N AND TYPE = 'Q'"),
                                    {{QStringLiteral("N"), number}})
                                 .toString()
                                 .trimmed();
    // Nothing is selected before "ok", so the pricing dialog is accepted with the choice it opens
    // on.
    const QStringList script = openDocument(customer, number)
                               + QStringList{QStringLiteral("do tsHeader"), QStringLiteral("do actPrint"), QStringLiteral("ok"), QStringLiteral("cancel"),
                                             QStringLiteral("do actOK"), QStringLiteral("quit")};
    const Run r = run({QStringLiteral("9"), QStringLiteral("ADMIN")}, issueTicket(), script);
    EXPECT_EQ(r.exitCode, 0) << qPrintable(joined(r));
    EXPECT_TRUE(r.log.isEmpty()) << qPrintable(joined(r));
    // The dialog's first choice, revert, asks no password: the line takes the
    // standard price of the customer's level (the special's price stayed
    // silently before).
    const QString item = QStringLiteral("ASPEN-OAT").rightJustified(15);
    const QString line = QStringLiteral("SELECT %1 FROM OEDet WHERE Number = :N AND Type = 'Q' AND Item = :I");
    const db::Params key{{QStringLiteral("N"), number}, {QStringLiteral("I"), item}};
    EXPECT_FALSE(scalar(line.arg(QStringLiteral("OnSale")), key).toBool());
    // Both prices are read straight from the database with no arithmetic between them, so no wider
    // tolerance is needed.
    EXPECT_DOUBLE_EQ(scalar(line.arg(QStringLiteral("Price")), key).toDouble(),
                     scalar(QStringLiteral("SELECT PRICE_A FROM ITEM WHERE ITEM = :I"), {{QStringLiteral("I"), item}}).toDouble());
}

TEST_F(OEPricingProgram, ANewInvoiceForACustomerOnHoldWithAWrongPasswordIsRefused)
{
    const QString customer = scalar(QStringLiteral("SELECT MIN(ID) FROM CUST WHERE CREDITHOLD = :T"), {{QStringLiteral("T"), true}})
                                 .toString()
                                 .trimmed();
    ASSERT_FALSE(customer.isEmpty());
    // Counted before the run, so that the same count afterwards proves the refusal left no invoice
    // behind.
    const int invoices = scalar(QStringLiteral("SELECT COUNT(*) FROM OE WHERE TYPE = 'I'")).toInt();
    const QStringList script{QStringLiteral("do mnuSalEnt"), QStringLiteral("focus dbedCustID"),
                             QStringLiteral("type ") + customer, QStringLiteral("key Return"),
                             QStringLiteral("do actNew"), QStringLiteral("do rbCreate7"), QStringLiteral("ok"),
                             QStringLiteral("text WRONG"), QStringLiteral("ok"), QStringLiteral("ok"),
                             QStringLiteral("cancel"), QStringLiteral("quit")};
    const Run r = run({QStringLiteral("9"), QStringLiteral("ADMIN")}, issueTicket(), script);
    EXPECT_EQ(r.exitCode, 0) << qPrintable(joined(r));
    bool refused = false;
    // The tab after 6416 ends the number, so a longer one such as 64160 would not match, and the
    // wording of the message is left open.
    for (const QString &l : r.log)
        refused = refused || l.startsWith(QStringLiteral("error\t6416\t"));
    EXPECT_TRUE(refused) << qPrintable(joined(r));
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM OE WHERE TYPE = 'I'")).toInt(), invoices);
    // Exactly one refused override has to be logged. This also relies on the dataset holding no
    // such row before the run.
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM OverrideLog WHERE Kind = 'H' AND Granted = :F"),
                     {{QStringLiteral("F"), false}})
                  .toInt(),
              1);
}

} // namespace
