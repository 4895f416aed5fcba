// The payables history the dataset command writes into the demo shop: what
// rows it holds, and how the memo window and the purge see them.

#include "APFixture.h"

#include "zarn/ap/APPurge.h"
#include "zarn/ledgers/MemBatch.h"

#include <QRadioButton>
#include <QTableWidget>

using namespace zarn;

namespace {

// Tests look up AP rows by REFERENCE together with TYPE, because a reference alone is not unique:
// DAP101 is both an invoice and its credit note, DAP103 both an invoice and its payment.
class DemoAPHistory : public aptest::APMainFixture {
protected:
    DemoAPHistory() : APMainFixture(test::ShopDataset::Kind::Shop) {}
    // The SQL passed in must use both :R and :T. Trimming drops the padding of stored codes, and a
    // null value comes back as an empty string.
    QString scalar(const QString &sql, const QString &reference, const QString &type)
    {
        return con().scalar(sql, {{QStringLiteral("R"), reference}, {QStringLiteral("T"), type}}).toString().trimmed();
    }
    // A column name cannot be bound as a parameter, so it is spliced into the text; only fixed
    // names belong here. A null converts to 0, so a zero balance alone does not prove that the row
    // exists.
    double money(const char *column, const QString &reference, const QString &type)
    {
        return con().scalar(QStringLiteral("SELECT %1 FROM AP WHERE REFERENCE = :R AND \"TYPE\" = :T").arg(QLatin1String(column)),
                            {{QStringLiteral("R"), reference}, {QStringLiteral("T"), type}})
            .toDouble();
    }
    const QDate today = QDate::currentDate();
};

TEST_F(DemoAPHistory, TheDemoHoldsOpenInvoicesAPaidOneWithItsPaymentACreditNoteAndARefundOwedToACustomer)
{
    struct Row {
        const char *reference, *type, *vendor; // vendor empty: a customer's
        double amount, balance;
    };
    // The balances hang together: 864.00 less the 40.00 credit leaves 824.00 on DAP101, and the
    // 1430.00 payment brings both DAP103 rows to 0.
    const Row rows[] = {
        {"DAP101", "IN", "2002", 864.00, 824.00}, // open, 40.00 of it credited
        {"DAP101", "CR", "2002", 40.00, 0},       // the credit note
        {"DAP102", "IN", "2003", 312.50, 312.50}, // open and past due
        {"DAP103", "IN", "2002", 1430.00, 0},     // paid last year
        {"DAP103", "PA", "2002", 1430.00, 0},     // its payment
        {"DAP104", "IN", "", 85.00, 85.00},       // a refund owed to a customer
    };
    for (const Row &r : rows) {
        const QString ref = QLatin1String(r.reference), type = QLatin1String(r.type);
        const QString what = ref + QLatin1Char(' ') + type;
        // Exactly one row per reference and type, so the single-value reads below cannot pick
        // between duplicates.
        EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM AP WHERE REFERENCE = :R AND \"TYPE\" = :T"), ref, type),
                  QStringLiteral("1"))
            << what.toStdString();
        // For DAP104 the expected vendor is empty, so the ID column has to be blank or null there.
        EXPECT_EQ(scalar(QStringLiteral("SELECT ID FROM AP WHERE REFERENCE = :R AND \"TYPE\" = :T"), ref, type),
                  QLatin1String(r.vendor))
            << what.toStdString();
        EXPECT_DOUBLE_EQ(money("AMT", ref, type), r.amount) << what.toStdString();
        EXPECT_DOUBLE_EQ(money("BAL", ref, type), r.balance) << what.toStdString();
        EXPECT_FALSE(scalar(QStringLiteral("SELECT INVSEQ FROM AP WHERE REFERENCE = :R AND \"TYPE\" = :T"), ref, type).isEmpty())
            << what.toStdString();
    }
    // The refund is a customer's, one the shop has.
    const QString customer = scalar(QStringLiteral("SELECT CUSTID FROM AP WHERE REFERENCE = :R AND \"TYPE\" = :T"),
                                    QStringLiteral("DAP104"), QStringLiteral("IN"));
    // The customer number was trimmed when read, so it is right-aligned to six characters again
    // before the lookup; a four-digit number gets two leading spaces.
    EXPECT_EQ(con().scalar(QStringLiteral("SELECT COUNT(*) FROM CUST WHERE ID = :I"), {{QStringLiteral("I"), QStringLiteral("%1").arg(customer, 6)}}).toInt(), 1)
        << customer.toStdString();
    // Dated from the day the demo was made: the open ones this side of
    // today, the paid one and its cheque last year.
    const auto date = [&](const char *ref, const char *type, const char *column) {
        // The column goes in as raw SQL, so callers pass DATE with its own double quotes, as it is
        // a keyword.
        return con().scalar(QStringLiteral("SELECT %1 FROM AP WHERE REFERENCE = :R AND \"TYPE\" = :T").arg(QLatin1String(column)),
                            {{QStringLiteral("R"), QLatin1String(ref)}, {QStringLiteral("T"), QLatin1String(type)}})
            .toDate();
    };
    EXPECT_LT(date("DAP102", "IN", "DUEDATE"), today) << "past due";
    // An invoice due today still counts as not yet due.
    EXPECT_GE(date("DAP101", "IN", "DUEDATE"), today) << "not yet due";
    // Only the year is compared, so the check does not depend on the day of the year the test
    // runs.
    EXPECT_EQ(date("DAP103", "IN", "\"DATE\"").year(), today.year() - 1);
    EXPECT_EQ(date("DAP103", "PA", "\"DATE\"").year(), today.year() - 1);
    EXPECT_EQ(date("DAP103", "IN", "DATEPD"), date("DAP103", "PA", "\"DATE\""));
    EXPECT_EQ(scalar(QStringLiteral("SELECT \"CHECK\" FROM AP WHERE REFERENCE = :R AND \"TYPE\" = :T"), QStringLiteral("DAP103"),
                     QStringLiteral("PA")),
              QStringLiteral("1187"));
}

TEST_F(DemoAPHistory, TheMemoWindowListsTheVendorsHistoryWithTheBalanceTheCreditLeft)
{
    ledgers::TfrmMemo w(false);
    // Stops here if the vendor is not accepted, since the loop below would have nothing meaningful
    // to walk.
    ASSERT_TRUE(w.enterCode(QStringLiteral("2002")));
    QStringList listed;
    for (int r = 0; r < int(w.items().size()); ++r) {
        const auto &it = w.items()[size_t(r)];
        listed << it.reference + QLatin1Char(' ') + it.type;
        // The row has to be selected before bbnAdd is looked at, because the button's state is
        // checked for the current row. Grid row r and items()[r] are taken to be the same entry.
        w.setCurrentRow(r);
        if (it.reference == QLatin1String("DAP101") && it.type == QLatin1String("IN")) {
            EXPECT_EQ(w.dbgItems->item(r, 5)->text(), QStringLiteral("824.00"));
            EXPECT_TRUE(w.bbnAdd->isEnabled()) << "an open invoice takes a memo";
        }
        // Credit notes and payments take no memo. The paid invoice DAP103 IN meets neither
        // condition, so its button state is left open.
        if (it.type != QLatin1String("IN")) {
            EXPECT_FALSE(w.bbnAdd->isEnabled()) << it.reference.toStdString() << ' ' << it.type.toStdString();
        }
    }
    // Other rows may be listed too; only these four are required.
    for (const char *want : {"DAP101 IN", "DAP101 CR", "DAP103 IN", "DAP103 PA"})
        EXPECT_TRUE(listed.contains(QLatin1String(want))) << want << ": " << listed.join(QStringLiteral(", ")).toStdString();
    // The refund is the customer's, not the vendors'.
    EXPECT_FALSE(listed.join(QLatin1Char(' ')).contains(QLatin1String("DAP104")));
}

TEST_F(DemoAPHistory, ThePurgeAtTheStartOfThisYearOffersOnlyLastYearsPaidInvoiceWithItsPayment)
{
    // DAP103 is dated last year, so it falls before January 1 whatever today is.
    const QDate cutOff(today.year(), 1, 1);
    const QStringList candidates = ap::APPurgeCandidates(con(), cutOff);
    EXPECT_TRUE(candidates.contains(QStringLiteral("DAP103"))) << candidates.join(QStringLiteral(", ")).toStdString();
    // These three each still carry a balance: 824.00, 312.50 and 85.00.
    for (const char *open : {"DAP101", "DAP102", "DAP104"})
        EXPECT_FALSE(candidates.contains(QLatin1String(open))) << open;

    // Only the reference is handed over; the report itself has to bring in both the invoice and
    // its payment.
    ap::TAPPurgeReport report({QStringLiteral("DAP103")}, cutOff);
    const QStringList lines = aptest::purgeReportLines(report);
    // VEND keys are padded to six characters, hence the two spaces before 2002.
    const QString company = con().scalar(QStringLiteral("SELECT COMPANY FROM VEND WHERE ID = '  2002'")).toString().trimmed();
    // Guards the indexing below: a vendor line, the invoice, the payment and the total make four.
    ASSERT_GE(lines.size(), 4) << lines.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(lines[0].startsWith(QStringLiteral("2002||%1|SC-19022|").arg(company))) << lines[0].toStdString();
    EXPECT_TRUE(lines[1].startsWith(QStringLiteral("||||IN|"))) << lines[1].toStdString();
    EXPECT_TRUE(lines[2].startsWith(QStringLiteral("||||PA|"))) << lines[2].toStdString();
    EXPECT_TRUE(lines[2].contains(QStringLiteral("Cheque #1187"))) << lines[2].toStdString();
    // The payment is not counted, so two AP rows still total as one invoice.
    EXPECT_TRUE(lines.last().startsWith(QStringLiteral("Total for (1) Invoices|"))) << lines.last().toStdString();
}

} // namespace
