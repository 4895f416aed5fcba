// kvooe as the counter takes payments: the demo shop's posted invoice
// opened in the editor, F9, cash 50.00 and a receipt printed; a second F9
// starts from 50.00 less owed. The receipts go to a PDF printer and read as
// the shop's receipt.

#include "zarn/test/ModuleProgramTest.h"

#include "zarn/db/Connection.h"
#include "zarn/db/Money.h"
#include "zarn/test/Artifacts.h"

#include <QDir>
#include <QLocale>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace zarn;

namespace {

class OEReceiptProgram : public test::ModuleProgramTest {
protected:
    OEReceiptProgram() : ModuleProgramTest(QStringLiteral("kvooe"), test::ShopDataset::Kind::Shop) {}
};

QString amount(double value)
{
    return QStringLiteral("$") + QLocale(QLocale::English).toString(value, 'f', 2);
}

} // namespace

TEST_F(OEReceiptProgram, F9OnThePostedInvoiceTakesCashAndPrintsTheReceiptWithWhatIsStillOwed)
{
    const QString number =
        con->scalar(QStringLiteral("SELECT INVNO FROM AR WHERE TYPE = 'IN' AND OEDT = 'I'")).toString();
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
    ASSERT_GT(owed, 60.0);
    const int before = con->scalar(QStringLiteral("SELECT COUNT(*) FROM PAYMENTS")).toInt();

    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("receipt.pdf"));
    qputenv("ZARN_PDF_PRINTER", pdf.toUtf8());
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
    qunsetenv("ZARN_PDF_PRINTER");
    EXPECT_EQ(r.exitCode, 0) << qPrintable(r.log.join(QLatin1Char('\n'))) << qPrintable(r.errors);
    EXPECT_EQ(con->scalar(QStringLiteral("SELECT COUNT(*) FROM PAYMENTS")).toInt(), before + 2);
    EXPECT_EQ(con->scalar(QStringLiteral("SELECT ID FROM PAYMENTS WHERE [CHECK] = 'R-500'")).toString().trimmed(),
              customer);

    // The second receipt: paid 10.00 on what the first left owing.
    const QString text = test::pdfText(pdf);
    const QString company = con->scalar(QStringLiteral("SELECT COMPANY FROM Sys")).toString().trimmed();
    const QString name = con->scalar(QStringLiteral("SELECT COMPANY FROM CUST WHERE TRIM(ID) = :C"),
                                     {{QStringLiteral("C"), customer}})
                             .toString()
                             .trimmed();
    for (const QString &s : {company, name, QStringLiteral("Invoice"), number.trimmed(), QStringLiteral("R-501"),
                             QStringLiteral("$10.00"), QStringLiteral("EFTPOS"), amount(owed - 60)})
        EXPECT_TRUE(text.contains(s)) << s.toStdString() << "\n" << text.toStdString();
}
