// kvooe as the counter takes payments: the demo shop's posted invoice
// opened in the editor, F9, cash 50.00 and a receipt printed; a second F9
// starts from 50.00 less owed. The receipts go to a PDF printer and read as
// the shop's receipt. A payment taken at the counter is then posted with
// its "PA" batch through the posting library, as the receivables program
// loads it.

#include "zarn/test/ModuleProgramTest.h"

#include "zarn/base/LogonTicket.h"
#include "zarn/base/Posting.h"
#include "zarn/base/TblSys.h"
#include "zarn/db/Connection.h"
#include "zarn/db/Money.h"
#include "zarn/test/Artifacts.h"
#include "zarn/ui/Prompt.h"

#include <QDir>
#include <QLocale>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace zarn;

namespace {

// Drives kvooe against the demo shop's data with a scripted user, then checks the result through
// the fixture's own connection con. Both tests look up the posted invoice first, build the script
// from its customer and total, run the program to its end and only then query what it wrote. The
// first test reads back the printed receipt. The second carries the payment on through posting and
// compares balances before and after.
class OEReceiptProgram : public test::ModuleProgramTest {
protected:
    OEReceiptProgram() : ModuleProgramTest(QStringLiteral("kvooe"), test::ShopDataset::Kind::Shop) {}
};

// Formats money the way the receipt shows it. The locale is fixed to English so the grouping
// doesn't follow the machine's settings: 1234.5 gives "$1,234.50".
QString amount(double value)
{
    return QStringLiteral("$") + QLocale(QLocale::English).toString(value, 'f', 2);
}

TEST_F(OEReceiptProgram, F9OnThePostedInvoiceTakesCashAndPrintsTheReceiptWithWhatIsStillOwed)
{
    const QString number =
        con->scalar(QStringLiteral("SELECT INVNO FROM AR WHERE TYPE = 'IN' AND OEDT = 'I'")).toString();
    // Without a posted invoice every later lookup would work on an empty number, so the test stops
    // here.
    ASSERT_FALSE(number.isEmpty());
    const QString customer =
        con->scalar(QStringLiteral("SELECT ID FROM OE WHERE NUMBER = :N AND TYPE = 'I'"), {{QStringLiteral("N"), number}})
            .toString()
            .trimmed();
    const double balance = con->scalar(QStringLiteral("SELECT BAL FROM AR WHERE INVNO = :N AND TYPE = 'IN'"),
                                       {{QStringLiteral("N"), number}})
                               .toDouble();
    const double taken = con->scalar(QStringLiteral("SELECT SUM(PDTODAY) FROM PAYDET WHERE INVNO = :N AND OEDT = 'I'"),
                                     {{QStringLiteral("N"), number}})
                             .toDouble();
    const double owed = balance - taken;
    // Found by its total: quotes share its number.
    const double total = con->scalar(QStringLiteral("SELECT SUBTOTAL + FEDTAX FROM OE WHERE NUMBER = :N AND TYPE = 'I'"),
                                     {{QStringLiteral("N"), number}})
                             .toDouble();
    // The script pays 50.00 and then 10.00, and the last receipt must still show something owing.
    // With 200.00 owed, it would show $140.00.
    ASSERT_GT(owed, 60.0);
    const int before = con->scalar(QStringLiteral("SELECT COUNT(*) FROM PAYMENTS")).toInt();

    // The directory and the PDF in it are deleted when this goes out of scope, so it has to
    // outlive the reading of the receipt.
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("receipt.pdf"));
    qputenv("ZARN_PDF_PRINTER", pdf.toUtf8());
    // The steps run in order, and each F9 block supplies method, reference and amount before OK
    // and Print. The references R-500 and R-501 differ so that each payment can be told apart
    // afterwards.
    const QStringList script{
        QStringLiteral("do mnuSalEnt"),
        QStringLiteral("focus dbedCustID"),
        QStringLiteral("type ") + customer,
        QStringLiteral("key Return"),
        QStringLiteral("do rbFind5"),
        QStringLiteral("focus edFind"),
        QStringLiteral("type ") + QString::number(total, 'f', 2),
        QStringLiteral("do actFind"),
        QStringLiteral("do tsHeader"),
        QStringLiteral("key F9"),
        QStringLiteral("text Cash"),
        QStringLiteral("text R-500"),
        QStringLiteral("text 50.00"),
        QStringLiteral("do bbnOK"),
        QStringLiteral("do bbnPrint"), // the output dialog, on the printer
        QStringLiteral("key F9"),
        QStringLiteral("text EFTPOS"),
        QStringLiteral("text R-501"),
        QStringLiteral("text 10.00"),
        QStringLiteral("do bbnOK"),
        QStringLiteral("do bbnPrint"),
        QStringLiteral("quit"),
    };
    const Run r = run({QStringLiteral("9"), QStringLiteral("ADMIN")}, issueTicket(), script);
    // Cleared straight after the run so that later tests in this process don't print to a path
    // that no longer exists.
    qunsetenv("ZARN_PDF_PRINTER");
    EXPECT_EQ(r.exitCode, 0) << qPrintable(r.log.join(QLatin1Char('\n'))) << qPrintable(r.errors);
    EXPECT_EQ(con->scalar(QStringLiteral("SELECT COUNT(*) FROM PAYMENTS")).toInt(), before + 2);
    EXPECT_EQ(con->scalar(QStringLiteral("SELECT ID FROM PAYMENTS WHERE [CHECK] = 'R-500'")).toString().trimmed(),
              customer);

    // The second receipt: paid 10.00 on what the first left owing.
    const QString text = test::pdfText(pdf);
    const QString company = con->scalar(QStringLiteral("SELECT COMPANY FROM Sys")).toString().trimmed();
    // customer was trimmed above, so the stored ID is trimmed here as well to match it.
    const QString name = con->scalar(QStringLiteral("SELECT COMPANY FROM CUST WHERE TRIM(ID) = :C"),
                                     {{QStringLiteral("C"), customer}})
                             .toString()
                             .trimmed();
    // The 60 is both payments together, 50.00 and 10.00, so the amount still owed proves that the
    // second receipt took account of the first.
    for (const QString &s : {company, name, QStringLiteral("Invoice"), number.trimmed(), QStringLiteral("R-501"),
                             QStringLiteral("$10.00"), QStringLiteral("EFTPOS"), amount(owed - 60)})
        EXPECT_TRUE(text.contains(s)) << s.toStdString() << "\n" << text.toStdString();
}

TEST_F(OEReceiptProgram, ACashPaymentTakenWithF9IsPostedWithItsBatchThroughTheLibrary)
{
    const db::Params invoice{{QStringLiteral("N"), con->scalar(QStringLiteral(
                                                       "SELECT INVNO FROM AR WHERE TYPE = 'IN' AND OEDT = 'I'"))}};
    const QString customer =
        con->scalar(QStringLiteral("SELECT ID FROM OE WHERE NUMBER = :N AND TYPE = 'I'"), invoice).toString().trimmed();
    const double total =
        con->scalar(QStringLiteral("SELECT SUBTOTAL + FEDTAX FROM OE WHERE NUMBER = :N AND TYPE = 'I'"), invoice)
            .toDouble();
    // Queries afresh on each call, so the same lambda gives the balance before and after posting.
    auto arBal = [&] {
        return con->scalar(QStringLiteral("SELECT BAL FROM AR WHERE INVNO = :N AND TYPE = 'IN'"), invoice).toDouble();
    };
    auto custBal = [&] {
        return con->scalar(QStringLiteral("SELECT COALESCE(BALANCE, 0) FROM CustBal WHERE TRIM(CUSTID) = :C"),
                           {{QStringLiteral("C"), customer}})
            .toDouble();
    };

    QTemporaryDir dir;
    qputenv("ZARN_PDF_PRINTER", dir.filePath(QStringLiteral("receipt.pdf")).toUtf8());
    const Run r = run({QStringLiteral("9"), QStringLiteral("ADMIN")}, issueTicket(),
                      {QStringLiteral("do mnuSalEnt"), QStringLiteral("focus dbedCustID"),
                       QStringLiteral("type ") + customer, QStringLiteral("key Return"), QStringLiteral("do rbFind5"),
                       QStringLiteral("focus edFind"), QStringLiteral("type ") + QString::number(total, 'f', 2),
                       QStringLiteral("do actFind"), QStringLiteral("do tsHeader"), QStringLiteral("key F9"),
                       QStringLiteral("text Cash"), QStringLiteral("text R-600"), QStringLiteral("text 50.00"),
                       QStringLiteral("do bbnOK"), QStringLiteral("do bbnPrint"), QStringLiteral("quit")});
    qunsetenv("ZARN_PDF_PRINTER");
    // Fatal, because everything below needs the payment to exist. The variable is cleared first
    // since a failed ASSERT leaves the function at once.
    ASSERT_EQ(r.exitCode, 0) << qPrintable(r.log.join(QLatin1Char('\n'))) << qPrintable(r.errors);

    // The batch holds the demo's earlier deposit too: all of it is posted.
    const QString batch = con->scalar(QStringLiteral("SELECT BATCH FROM PAYMENTS WHERE [CHECK] = 'R-600'")).toString();
    ASSERT_FALSE(batch.isEmpty());
    // Sums what the whole batch pays on this invoice, leaving out its payments on other invoices.
    // It must be read before posting, which empties the batch from PAYMENTS and would leave the
    // subquery with no references.
    const double paid =
        con->scalar(QStringLiteral("SELECT SUM(PDTODAY) FROM PAYDET WHERE INVNO = :N AND PAYREF IN "
                                   "(SELECT REFERENCE FROM PAYMENTS WHERE BATCH = :B)"),
                    {{QStringLiteral("N"), invoice.value(QStringLiteral("N"))}, {QStringLiteral("B"), batch}})
            .toDouble();
    EXPECT_GE(paid, 50.0);
    // Taken after the program's run but before posting, so the differences below come from the
    // posting alone.
    const double arBefore = arBal(), custBefore = custBal();
    EXPECT_GE(custBefore, arBefore) << "the posted invoice is owed in the customer's balance";

    // As the receivables program: its system data open, its user's ticket.
    auto sys = TdmSys::Create(path);
    // The posting is called from this process, not from a run of the program, so the ticket goes
    // into the test's own environment.
    qputenv(kLogonTicketVariable, issueTicket().toUtf8());
    // Answers the posting's prompts in this order, and stays in place until the test ends.
    ui::ScopedScriptedPrompter answers({QStringLiteral("yes"), QStringLiteral("ok")});
    const bool posted = CallPostingBatch(QStringLiteral("ARPaymentPosting"), batch, QStringLiteral("admin"), path);
    // The recorded prompts are gathered only to explain a failed posting.
    QStringList shown;
    for (const auto &record : answers->records())
        shown << QString::number(record.number) + QLatin1Char(' ') + record.text;
    EXPECT_TRUE(posted) << qPrintable(shown.join(QLatin1Char('\n')));
    qunsetenv(kLogonTicketVariable);

    // Half a cent of tolerance absorbs floating-point error: 300.00 less 50.00 must come to
    // 250.00.
    EXPECT_NEAR(arBal(), arBefore - paid, 0.005);
    // paid covers this invoice only, so this relies on the batch holding no payment by the same
    // customer on another one.
    EXPECT_NEAR(custBal(), custBefore - paid, 0.005);
    const db::Params b{{QStringLiteral("B"), batch}};
    EXPECT_EQ(con->scalar(QStringLiteral("SELECT COUNT(*) FROM PAYMENTS WHERE BATCH = :B"), b).toInt(), 0);
    const double debits = con->scalar(QStringLiteral("SELECT COALESCE(SUM(DEBIT), 0) FROM GL WHERE BATCH = :B"), b)
                              .toDouble();
    const double credits = con->scalar(QStringLiteral("SELECT COALESCE(SUM(CREDIT), 0) FROM GL WHERE BATCH = :B"), b)
                               .toDouble();
    // Needed beside the comparison below: a batch with no ledger entries sums to 0 on both sides
    // and would pass as balanced.
    EXPECT_GT(debits, 0.0);
    EXPECT_NEAR(debits, credits, 0.005);
}

} // namespace
