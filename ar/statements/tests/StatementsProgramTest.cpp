// kvoar as a new user meets it on the demo shop: the counter payment posted,
// then the transaction statements, the office banking list of today and the
// reprinted receipt, each printed to a PDF file and read back.

#include "zarn/test/ModuleProgramTest.h"

#include <QDate>
#include <QFile>
#include <QProcess>
#include <gtest/gtest.h>

using namespace zarn;

namespace {

class StatementsProgram : public test::ModuleProgramTest {
protected:
    StatementsProgram() : ModuleProgramTest(QStringLiteral("kvoar"), test::ShopDataset::Kind::Shop) {}

    QString printed(const QStringList &script, Run &r)
    {
        const QString pdf = made.tempDir() + QStringLiteral("/printed.pdf");
        QFile::remove(pdf);
        qputenv("ZARN_PDF_PRINTER", pdf.toUtf8());
        r = run({QStringLiteral("9"), QStringLiteral("ADMIN")}, issueTicket(), script);
        qunsetenv("ZARN_PDF_PRINTER");
        QProcess text;
        text.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
        text.waitForFinished(30000);
        return QString::fromUtf8(text.readAllStandardOutput());
    }
};

TEST_F(StatementsProgram, ANewUserPostsTheCounterPaymentThenPrintsStatementsTheOfficeListAndTheReceipt)
{
    const QString batch = con->scalar(QStringLiteral("SELECT BATCH FROM PAYMENTS WHERE ID = '  1006'")).toString();
    ASSERT_FALSE(batch.isEmpty());
    const QString receipt = con->scalar(QStringLiteral("SELECT [CHECK] FROM PAYMENTS WHERE ID = '  1006'")).toString().trimmed();
    const QString invoice =
        con->scalar(QStringLiteral("SELECT INVNO FROM AR WHERE ID = '  1006' AND [TYPE] = 'IN'")).toString().trimmed();
    Run r = run({QStringLiteral("9"), QStringLiteral("ADMIN")}, issueTicket(),
                {QStringLiteral("do mnuPayPostPayments"), QStringLiteral("pick ") + batch, QStringLiteral("yes"),
                 QStringLiteral("ok"), QStringLiteral("quit")});
    ASSERT_EQ(r.exitCode, 0) << qPrintable(r.log.join(QLatin1Char('\n')) + r.errors);
    const QString paidOn = con->scalar(QStringLiteral("SELECT [DATE] FROM Banking WHERE ID = '  1006'")).toDate().toString(QStringLiteral("dd/MM/yyyy"));

    // Statements > Normal, the transaction kind, all customers.
    const QString statements = printed({QStringLiteral("do mniReportsStatementsNormal"), QStringLiteral("do rgStatementType_2"),
                                        QStringLiteral("do bbnOK"), QStringLiteral("do bbnPrint"), QStringLiteral("quit")},
                                       r);
    EXPECT_EQ(r.exitCode, 0) << qPrintable(r.log.join(QLatin1Char('\n')) + r.errors);
    const QString company = con->scalar(QStringLiteral("SELECT COMPANY FROM CUST WHERE ID = '  1006'")).toString().trimmed();
    const qsizetype at = statements.indexOf(company);
    ASSERT_GE(at, 0) << qPrintable(statements.left(3000));
    const QString page = statements.mid(at, 2500);
    EXPECT_TRUE(page.contains(invoice)) << qPrintable(page);
    EXPECT_TRUE(page.contains(QStringLiteral("20.00"))) << "the counter payment under payments\n" << qPrintable(page);

    // Daily Banking > Office Info for the day of the payment lists it.
    const QString office = printed({QStringLiteral("do mnuRptOffice"), QStringLiteral("do bbnOK"), QStringLiteral("do bbnPrint"),
                                    QStringLiteral("quit")},
                                   r);
    EXPECT_EQ(r.exitCode, 0) << qPrintable(r.log.join(QLatin1Char('\n')) + r.errors);
    // The demo's counter payment is taken on the day the dataset is made.
    ASSERT_EQ(paidOn, QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")));
    EXPECT_TRUE(office.contains(QStringLiteral("Office Banking List"))) << qPrintable(office);
    EXPECT_TRUE(office.contains(company)) << qPrintable(office);
    EXPECT_TRUE(office.contains(QStringLiteral("20.00"))) << qPrintable(office);
    // The demo's card payment of today is listed by its last four digits.
    EXPECT_TRUE(office.contains(QStringLiteral("4242"))) << qPrintable(office);
    EXPECT_TRUE(office.contains(QStringLiteral("Bank - Trust Account"))) << qPrintable(office);

    // Reprint Receipts: found by its receipt number and printed.
    const QString reprinted = printed({QStringLiteral("do mniPaymentsReceipts"), QStringLiteral("do rgFindBy_3"),
                                       QStringLiteral("focus edFind"), QStringLiteral("type ") + receipt,
                                       QStringLiteral("do bbnFind"), QStringLiteral("do bbnOK"), QStringLiteral("do bbnPrint"),
                                       QStringLiteral("quit")},
                                      r);
    EXPECT_EQ(r.exitCode, 0) << qPrintable(r.log.join(QLatin1Char('\n')) + r.errors);
    EXPECT_TRUE(reprinted.contains(QStringLiteral("RECEIPT"))) << qPrintable(reprinted);
    EXPECT_TRUE(reprinted.contains(company)) << qPrintable(reprinted);
    EXPECT_TRUE(reprinted.contains(receipt)) << qPrintable(reprinted);
}

} // namespace
