// kvoar as a process: its start-up gates, and the demo shop's batches posted
// through its menus with the real posting library.

#include "zarn/test/ModuleProgramTest.h"
#include "zarn/test/RowHolder.h"

#include "zarn/base/LogonTicket.h"
#include "zarn/common/Messages.h"
#include "zarn/db/Query.h"
#include "zarn/db/Schema.h"
#include "zarn/test/Artifacts.h"

#include <QDate>
#include <QDir>
#include <QTemporaryDir>
#include <QFile>
#include <cmath>
#include <QProcess>
#include <QRegularExpression>
#include <gtest/gtest.h>

using namespace zarn;

namespace {

class ARProgram : public test::ModuleProgramTest {
protected:
    explicit ARProgram(test::ShopDataset::Kind kind = test::ShopDataset::Kind::FirstStart)
        : ModuleProgramTest(QStringLiteral("kvoar"), kind)
    {
    }
};

TEST_F(ARProgram, StartedByHandItSaysItBelongsToTheMainMenu)
{
    const Run r = run({}, QString(), {QStringLiteral("ok")});
    EXPECT_EQ(r.exitCode, 1);
    ASSERT_EQ(r.log.size(), 1);
    EXPECT_EQ(r.log.first(), QStringLiteral("info\t6044\tAccounts Receivable must be started from the Main Menu."));
}

TEST_F(ARProgram, AnotherVersionOfTheDatabaseEndsIt)
{
    con->execute(QStringLiteral("UPDATE ModVers SET UpdateNo = UpdateNo + 1 WHERE Module = 'AR'"));
    const Run r = run({QStringLiteral("9"), QStringLiteral("ADMIN")}, issueTicket(), {QStringLiteral("ok")});
    EXPECT_EQ(r.exitCode, 1);
    ASSERT_EQ(r.log.size(), 1);
    EXPECT_TRUE(r.log.first().startsWith(QStringLiteral("error\t6583\t"))) << qPrintable(r.log.first());
}

class ARProgramOnShop : public ARProgram {
protected:
    ARProgramOnShop() : ARProgram(test::ShopDataset::Kind::Shop) {}
    QVariant value(const QString &sql) { return con->scalar(sql); }
    QVariant value(const QString &sql, const QString &b) { return con->scalar(sql, {{QStringLiteral("B"), b}}); }
    // The batch's header can be taken: no session holds it (PostgreSQL frees
    // an ended program's locks a moment after it has gone).
    void expectHeaderFree(const QString &batch)
    {
        const qint64 recNo = con->scalar(QStringLiteral("SELECT %1 FROM BATCHTTL WHERE BATCH = :B").arg(QLatin1String(db::RecNoColumn)),
                                         {{QStringLiteral("B"), batch}})
                                 .toLongLong();
        ASSERT_GT(recNo, 0);
        test::waitUntilRowIsFree(*con, QStringLiteral("BATCHTTL"), recNo);
    }
    // Runs the program for the administrator with `script`, the printer
    // writing to a PDF file; the text of that file, laid out as printed.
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

TEST_F(ARProgramOnShop, PostPaymentsPostsTheCounterPaymentBatch)
{
    const QString balance = QStringLiteral("SELECT BAL FROM AR WHERE ID = '  1006' AND \"TYPE\" = 'IN'");
    ASSERT_DOUBLE_EQ(value(balance).toDouble(), 86.02);
    // The counter payment's batch has no journal printed: the
    // administrator posts it by the common right.
    const QString batch = value(QStringLiteral("SELECT BATCH FROM PAYMENTS WHERE ID = '  1006'")).toString();
    ASSERT_FALSE(batch.isEmpty());
    const Run r = run({QStringLiteral("9"), QStringLiteral("ADMIN")}, issueTicket(),
                      {QStringLiteral("do mnuPayPostPayments"), QStringLiteral("pick ") + batch, QStringLiteral("yes"),
                       QStringLiteral("ok"), QStringLiteral("quit")});
    EXPECT_EQ(r.exitCode, 0) << qPrintable(r.log.join(QLatin1Char('\n')) + r.errors);
    EXPECT_DOUBLE_EQ(value(balance).toDouble(), 66.02) << qPrintable(r.log.join(QLatin1Char('\n')));
    EXPECT_EQ(con->scalar(QStringLiteral("SELECT COUNT(*) FROM BATCHTTL WHERE BATCH = :B"), {{QStringLiteral("B"), batch}})
                  .toInt(),
              0);
}

TEST_F(ARProgramOnShop, SelectiveInvoicePostingPostsTheDemoBatch)
{
    const Run r = run({QStringLiteral("9"), QStringLiteral("ADMIN")}, issueTicket(),
                      {QStringLiteral("do mnuPostSelective"), QStringLiteral("pick        2"), QStringLiteral("yes"),
                       QStringLiteral("ok"), QStringLiteral("quit")});
    EXPECT_EQ(r.exitCode, 0) << qPrintable(r.log.join(QLatin1Char('\n')) + r.errors);
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM BATCHTTL WHERE BATCH = '       2'")).toInt(), 0);
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM AR WHERE BATCH = '       2'")).toInt(), 2)
        << qPrintable(r.log.join(QLatin1Char('\n')));
}

// The demo refund batch: 30.00 paid back of an invoice paid in full,
// through an AP invoice for the customer.
TEST_F(ARProgramOnShop, PostRefundsPostsTheDemoRefundBatch)
{
    const QString batch = value(QStringLiteral("SELECT BATCH FROM BATCHTTL WHERE BATCHTYPE = 'RE'")).toString();
    ASSERT_FALSE(batch.isEmpty());
    const QString reference = value(QStringLiteral("SELECT REFERENCE FROM REFUNDS WHERE BATCH = :B"), batch).toString();
    const Run r = run({QStringLiteral("9"), QStringLiteral("ADMIN")}, issueTicket(),
                      {QStringLiteral("do PostRefunds1"), QStringLiteral("pick ") + batch, QStringLiteral("yes"),
                       QStringLiteral("ok"), QStringLiteral("quit")});
    EXPECT_EQ(r.exitCode, 0) << qPrintable(r.log.join(QLatin1Char('\n')) + r.errors);
    EXPECT_TRUE(r.log.contains(QStringLiteral("info\t5092\t") + FormatZarnMessage(5092, {LoadZarnResString(286)})))
        << qPrintable(r.log.join(QLatin1Char('\n')));
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM BATCHTTL WHERE BATCH = :B"), batch).toInt(), 0);
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM REFUNDS WHERE BATCH = :B"), batch).toInt(), 0);
    EXPECT_DOUBLE_EQ(value(QStringLiteral("SELECT BAL FROM AR WHERE REFERENCE = :B AND \"TYPE\" = 'IN'"), reference).toDouble(), 30);
    EXPECT_DOUBLE_EQ(value(QStringLiteral("SELECT BAL FROM AP WHERE BATCH = :B AND CustID IS NOT NULL"), batch).toDouble(), 30);
}

// The demo credit memo of 15.00 on invoice AR1001, its journal printed.
TEST_F(ARProgramOnShop, PostCreditDebitMemosPostsTheDemoMemo)
{
    const QString invoice = QStringLiteral("SELECT BAL FROM AR WHERE REFERENCE = 'DAR101' AND \"TYPE\" = 'IN'");
    const double before = value(invoice).toDouble();
    ASSERT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM ARMemo")).toInt(), 1);
    const Run r = run({QStringLiteral("9"), QStringLiteral("ADMIN")}, issueTicket(),
                      {QStringLiteral("do mnuPayCRDRPost"), QStringLiteral("ok"), QStringLiteral("yes"),
                       QStringLiteral("ok"), QStringLiteral("quit")});
    EXPECT_EQ(r.exitCode, 0) << qPrintable(r.log.join(QLatin1Char('\n')) + r.errors);
    EXPECT_TRUE(r.log.contains(QStringLiteral("info\t5178\t") + FormatZarnMessage(5178, {LoadZarnResString(10009)})))
        << qPrintable(r.log.join(QLatin1Char('\n')));
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM ARMemo")).toInt(), 0);
    EXPECT_DOUBLE_EQ(value(invoice).toDouble(), before - 15);
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM AR WHERE REFERENCE = 'DAR101' AND \"TYPE\" = 'CR'")).toInt(), 1);
}

TEST_F(ARProgramOnShop, BalancesUpdatedThenShownInTheAccountDetail)
{
    con->execute(QStringLiteral("DELETE FROM CustBal"));
    const Run r = run({QStringLiteral("9"), QStringLiteral("ADMIN")}, issueTicket(),
                      {QStringLiteral("do mniUpdateBalances"), QStringLiteral("do bbnUpdate"), QStringLiteral("yes"),
                       QStringLiteral("ok"), QStringLiteral("do bbnOK"), QStringLiteral("do mnuRptAcctDtlDisp"),
                       QStringLiteral("ok"), QStringLiteral("quit")});
    EXPECT_EQ(r.exitCode, 0) << qPrintable(r.log.join(QLatin1Char('\n')) + r.errors);
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM CustBal")).toInt(), value(QStringLiteral("SELECT COUNT(*) FROM Cust")).toInt());
    EXPECT_DOUBLE_EQ(value(QStringLiteral("SELECT BALANCE FROM CustBal WHERE CUSTID = '  1006'")).toDouble(), 86.02);
    // The demo history: a late charge two periods back, an invoice of the
    // last period paid 100.00 now, an unapplied 120.00 with 50.00 applied.
    const QString bal = QStringLiteral("SELECT %1 FROM CustBal WHERE CUSTID = '  1005'");
    EXPECT_DOUBLE_EQ(value(bal.arg(QStringLiteral("OVER30"))).toDouble(), 150.0);
    EXPECT_DOUBLE_EQ(value(bal.arg(QStringLiteral("OVER60"))).toDouble(), 15.0);
    EXPECT_DOUBLE_EQ(value(bal.arg(QStringLiteral("BALANCE"))).toDouble(), 165.0);
    EXPECT_DOUBLE_EQ(value(bal.arg(QStringLiteral("CREDIT"))).toDouble(), 70.0);
    EXPECT_DOUBLE_EQ(value(bal.arg(QStringLiteral("BFORWARD"))).toDouble(), 265.0);
}

TEST_F(ARProgramOnShop, TheSalesAgingReportPrints)
{
    Run r;
    const QString shown = printed({QStringLiteral("do mnuSalesAgingReport"), QStringLiteral("ok"), // the report dates
                                   QStringLiteral("do bbnPrint"), // "Output Options": the printer
                                   QStringLiteral("quit")},
                                  r);
    EXPECT_EQ(r.exitCode, 0) << qPrintable(r.log.join(QLatin1Char('\n')) + r.errors);
    EXPECT_TRUE(shown.contains(QStringLiteral("AR Sales Aging Report"))) << qPrintable(shown + r.log.join(QLatin1Char('\n')));
    // The demo's posted invoices: two salespeople, and one nobody was
    // assigned to.
    const QStringList lines = shown.split(QLatin1Char('\n'));
    const auto lineOf = [&lines](const QString &start) {
        for (const QString &l : lines)
            if (l.trimmed().startsWith(start))
                return l.simplified();
        return QString();
    };
    const QRegularExpression owed(QStringLiteral("[1-9][0-9,]*\\.[0-9]{2}$"));
    for (const QString &person : {QStringLiteral("Hemi Walker"), QStringLiteral("Mei Lin Chen"), QStringLiteral("Un-Assigned")})
        EXPECT_TRUE(lineOf(person).contains(owed)) << qPrintable(person + QStringLiteral(": ") + shown);
    EXPECT_FALSE(lineOf(QStringLiteral("Totals for Sales People")).isEmpty());
    EXPECT_TRUE(shown.contains(QStringLiteral("Grand Total")));
}

// The account detail report from its menu item, limited to one customer
// ticked in its pick, printed.
TEST_F(ARProgramOnShop, TheAccountDetailReportPrintsTheCustomerTicked)
{
    Run r;
    const QString shown = printed({QStringLiteral("do mnuRptAcctDtl"), QStringLiteral("do ckAll"), // not all: the pick opens
                                   QStringLiteral("pick   1005"), QStringLiteral("do bbnOK"),
                                   QStringLiteral("do bbnPrint"), // "Output Options": the printer
                                   QStringLiteral("quit")},
                                  r);
    EXPECT_EQ(r.exitCode, 0) << qPrintable(r.log.join(QLatin1Char('\n')) + r.errors);
    const QString company = value(QStringLiteral("SELECT COMPANY FROM CUST WHERE ID = '  1005'")).toString().trimmed();
    EXPECT_TRUE(shown.contains(QStringLiteral("Customer : 1005 - ") + company)) << qPrintable(shown + r.log.join(QLatin1Char('\n')));
    // Its two invoices (one paid in full) and its late charge, and nobody
    // else's.
    for (const char *item : {"AH5001", "AH5002", "AH5003"})
        EXPECT_TRUE(shown.contains(QLatin1String(item))) << item;
    EXPECT_FALSE(shown.contains(QStringLiteral("Customer : 1007")));
    EXPECT_TRUE(shown.contains(QStringLiteral("Grand Total")));
}

// The demo's second payment batch worked from the menu in the program: its
// window opened and left by OK, then the batch posted by the administrator's
// common right; the invoices it pays owe less. Quitting with the window open
// keeps every stored payment and leaves no lock behind.
class ARPaymentBatchProgram : public ARProgramOnShop {
protected:
    QString demoBatch()
    {
        return value(QStringLiteral("SELECT BATCH FROM BATCHTTL WHERE BATCHTYPE = 'PA' AND [DESC] = 'Post and cheques'"))
            .toString();
    }
    QVariant paidInvoiceBalance(const QString &batch)
    {
        return con->scalar(QStringLiteral("SELECT A.BAL FROM AR A INNER JOIN PAYDET D ON D.ARREF = A.REFERENCE "
                                          "INNER JOIN PAYMENTS P ON P.REFERENCE = D.PAYREF WHERE P.BATCH = :B "
                                          "AND D.FROMPOSTED = TRUE ORDER BY D.ListOrder"),
                           {{QStringLiteral("B"), batch}});
    }
};

TEST_F(ARPaymentBatchProgram, TheBatchIsLeftByOkAndPostedAndTheInvoiceOwesLess)
{
    const QString batch = demoBatch();
    ASSERT_FALSE(batch.isEmpty());
    const double before = paidInvoiceBalance(batch).toDouble();
    const double paid = con->scalar(QStringLiteral("SELECT D.PDTODAY FROM PAYDET D INNER JOIN PAYMENTS P "
                                                   "ON P.REFERENCE = D.PAYREF WHERE P.BATCH = :B AND D.FROMPOSTED = TRUE "
                                                   "ORDER BY D.ListOrder"),
                                    {{QStringLiteral("B"), batch}})
                            .toDouble();
    const QString invoice = con->scalar(QStringLiteral("SELECT D.ARREF FROM PAYDET D INNER JOIN PAYMENTS P "
                                                       "ON P.REFERENCE = D.PAYREF WHERE P.BATCH = :B AND D.FROMPOSTED = TRUE "
                                                       "ORDER BY D.ListOrder"),
                                        {{QStringLiteral("B"), batch}})
                                .toString();
    const Run r = run({QStringLiteral("9"), QStringLiteral("ADMIN")}, issueTicket(),
                      {QStringLiteral("do mnuPayPayBatch"), QStringLiteral("pick ") + batch, QStringLiteral("do btnOK"),
                       QStringLiteral("do mnuPayPostPayments"), QStringLiteral("pick ") + batch, QStringLiteral("yes"),
                       QStringLiteral("ok"), QStringLiteral("quit")});
    EXPECT_EQ(r.exitCode, 0) << qPrintable(r.log.join(QLatin1Char('\n')) + r.errors);
    EXPECT_EQ(con->scalar(QStringLiteral("SELECT COUNT(*) FROM BATCHTTL WHERE BATCH = :B"), {{QStringLiteral("B"), batch}})
                  .toInt(),
              0)
        << qPrintable(r.log.join(QLatin1Char('\n')));
    EXPECT_NEAR(con->scalar(QStringLiteral("SELECT BAL FROM AR WHERE REFERENCE = :R AND [TYPE] = 'IN'"),
                            {{QStringLiteral("R"), invoice}})
                    .toDouble(),
                before - paid, 0.005);
}

TEST_F(ARPaymentBatchProgram, QuitWithTheWindowOpenKeepsThePaymentsAndNoLock)
{
    const QString batch = demoBatch();
    ASSERT_FALSE(batch.isEmpty());
    const Run r = run({QStringLiteral("9"), QStringLiteral("ADMIN")}, issueTicket(),
                      {QStringLiteral("do mnuPayPayBatch"), QStringLiteral("pick ") + batch, QStringLiteral("quit")});
    EXPECT_EQ(r.exitCode, 0) << qPrintable(r.log.join(QLatin1Char('\n')) + r.errors);
    EXPECT_EQ(con->scalar(QStringLiteral("SELECT COUNT(*) FROM PAYMENTS WHERE BATCH = :B"), {{QStringLiteral("B"), batch}})
                  .toInt(),
              2);
    expectHeaderFree(batch);
}

// Tried as a new user would: a new batch with its control total, a cheque
// of customer 1006 typed into the grid, its posted invoice picked and the
// amount proposed kept, OK.
TEST_F(ARPaymentBatchProgram, ANewBatchIsTypedPickedAndLeftByOk)
{
    const QString invoice = value(QStringLiteral("SELECT INVNO FROM AR WHERE ID = '  1006' AND [TYPE] = 'IN' AND BAL > 0"))
                                .toString()
                                .trimmed();
    ASSERT_FALSE(invoice.isEmpty());
    const QStringList typed{
        QStringLiteral("do mnuPayPayBatch"), QStringLiteral("do bbnNew"),
        QStringLiteral("focus edtTotal"), QStringLiteral("type 50"), QStringLiteral("key Return"), // the control total
        QStringLiteral("do btnAdd"),
        QStringLiteral("text 1006"),     // the customer; Enter goes on to the method
        QStringLiteral("text C"),        // a cheque: its details open
        QStringLiteral("do btnOK"),      // "Payment Method Details" kept as they are
        QStringLiteral("text"),          // the batch's date kept
        QStringLiteral("text 771"),      // the receipt number
        QStringLiteral("text 50"),       // the amount
        QStringLiteral("text"),          // Enter on the hold flag stores the payment
        QStringLiteral("do btnPick"),    // the allocation's document
        QStringLiteral("pick ") + invoice,
        QStringLiteral("text"),          // on to the amount proposed
        QStringLiteral("text"),          // stored; a next payment is started
        QStringLiteral("do btnDelete"),  // and dropped
        QStringLiteral("do btnOK"),      // the total matches: no question
        QStringLiteral("quit")};
    const Run entered = run({QStringLiteral("9"), QStringLiteral("ADMIN")}, issueTicket(), typed);
    ASSERT_EQ(entered.exitCode, 0) << qPrintable(entered.log.join(QLatin1Char('\n')) + entered.errors);
    const QString batch = value(QStringLiteral("SELECT BATCH FROM PAYMENTS WHERE ID = '  1006' AND [CHECK] = '771'")).toString();
    ASSERT_FALSE(batch.isEmpty()) << qPrintable(entered.log.join(QLatin1Char('\n')));
    EXPECT_DOUBLE_EQ(con->scalar(QStringLiteral("SELECT TOTAL FROM BATCHTTL WHERE BATCH = :B"), {{QStringLiteral("B"), batch}})
                         .toDouble(),
                     50.0);
    EXPECT_EQ(con->scalar(QStringLiteral("SELECT [TYPE] FROM PAYMENTS WHERE BATCH = :B"), {{QStringLiteral("B"), batch}})
                  .toString(),
              QStringLiteral("C"));
    EXPECT_DOUBLE_EQ(con->scalar(QStringLiteral("SELECT D.PDTODAY FROM PAYDET D INNER JOIN PAYMENTS P ON P.REFERENCE = "
                                                "D.PAYREF WHERE P.BATCH = :B AND D.FROMPOSTED = TRUE"),
                                 {{QStringLiteral("B"), batch}})
                         .toDouble(),
                     50.0);
}

// As a new user would, start to end: a new batch, a cheque of customer 1006
// larger than what its posted invoice still owes, the invoice picked (its
// prompt-payment discount still open, so the proposal leaves it out, and a
// counter payment's part taken elsewhere), the rest left unapplied, OK; then
// "&Post Payments" by the administrator's common right posts it and the
// invoice owes what the cheque left.
TEST_F(ARPaymentBatchProgram, ANewChequeIsPickedAgainstTheInvoiceLessItsPromptPayAndPostingLowersItsBalance)
{
    const QString invoice = value(QStringLiteral("SELECT INVNO FROM AR WHERE ID = '  1006' AND [TYPE] = 'IN' AND BAL > 0"))
                                .toString()
                                .trimmed();
    ASSERT_FALSE(invoice.isEmpty());
    const QString reference =
        value(QStringLiteral("SELECT REFERENCE FROM AR WHERE ID = '  1006' AND [TYPE] = 'IN' AND BAL > 0")).toString();
    const double balance =
        value(QStringLiteral("SELECT BAL FROM AR WHERE ID = '  1006' AND [TYPE] = 'IN' AND BAL > 0")).toDouble();
    const double taken = con->scalar(QStringLiteral("SELECT SUM(D.PDTODAY) FROM PAYDET D INNER JOIN PAYMENTS P "
                                                    "ON P.REFERENCE = D.PAYREF WHERE P.ID = '  1006' AND D.INVNO = :N"),
                                     {{QStringLiteral("N"), invoice.rightJustified(8)}})
                             .toDouble();
    // Five off when paid by its due date, a month ahead.
    con->execute(QStringLiteral("UPDATE AR SET Due = :D WHERE REFERENCE = :R AND [TYPE] = 'IN'"),
                 {{QStringLiteral("D"), QDate::currentDate().addMonths(1)}, {QStringLiteral("R"), reference}});
    con->execute(QStringLiteral("INSERT INTO ARPromptPay (Reference, [Desc], Debit, Credit) VALUES (:R, 'Prompt payment', 5, 0)"),
                 {{QStringLiteral("R"), reference}});
    const double proposed = balance - 5.0 - taken;
    ASSERT_GT(proposed, 0.0);
    const double cheque = std::ceil(proposed) + 10.0;

    const QStringList typed{
        QStringLiteral("do mnuPayPayBatch"), QStringLiteral("do bbnNew"),
        QStringLiteral("focus edtTotal"), QStringLiteral("type ") + QString::number(cheque), QStringLiteral("key Return"),
        QStringLiteral("do btnAdd"),
        QStringLiteral("text 1006"),
        QStringLiteral("text C"),        // a cheque: its details
        QStringLiteral("do btnOK"),
        QStringLiteral("text"),          // the batch's date
        QStringLiteral("text 772"),      // the receipt
        QStringLiteral("text ") + QString::number(cheque),
        QStringLiteral("text"),          // the hold flag: stored, an allocation of it all waits
        QStringLiteral("do btnPick"),
        QStringLiteral("pick ") + invoice,
        QStringLiteral("text"),          // on to the amount proposed
        QStringLiteral("text"),          // stored; the rest waits at a new allocation
        QStringLiteral("text"),          // no document: the rest unapplied, stored
        QStringLiteral("do btnDelete"),  // the next payment started is dropped
        QStringLiteral("do btnOK"),
        QStringLiteral("quit")};
    const Run entered = run({QStringLiteral("9"), QStringLiteral("ADMIN")}, issueTicket(), typed);
    ASSERT_EQ(entered.exitCode, 0) << qPrintable(entered.log.join(QLatin1Char('\n')) + entered.errors);
    const QString batch = value(QStringLiteral("SELECT BATCH FROM PAYMENTS WHERE ID = '  1006' AND [CHECK] = '772'")).toString();
    ASSERT_FALSE(batch.isEmpty()) << qPrintable(entered.log.join(QLatin1Char('\n')));
    const db::Params b{{QStringLiteral("B"), batch}};
    EXPECT_NEAR(con->scalar(QStringLiteral("SELECT D.PDTODAY FROM PAYDET D INNER JOIN PAYMENTS P ON P.REFERENCE = "
                                           "D.PAYREF WHERE P.BATCH = :B AND D.FROMPOSTED = TRUE"),
                            b)
                    .toDouble(),
                proposed, 0.005)
        << "what the invoice owes, less its prompt payment and what the counter payment takes";
    EXPECT_NEAR(con->scalar(QStringLiteral("SELECT D.PDTODAY FROM PAYDET D INNER JOIN PAYMENTS P ON P.REFERENCE = "
                                           "D.PAYREF WHERE P.BATCH = :B AND D.FROMPOSTED = FALSE"),
                            b)
                    .toDouble(),
                cheque - proposed, 0.005)
        << "the rest unapplied";

    const Run posted = run({QStringLiteral("9"), QStringLiteral("ADMIN")}, issueTicket(),
                           {QStringLiteral("do mnuPayPostPayments"), QStringLiteral("pick ") + batch, QStringLiteral("yes"),
                            QStringLiteral("ok"), QStringLiteral("quit")});
    EXPECT_EQ(posted.exitCode, 0) << qPrintable(posted.log.join(QLatin1Char('\n')) + posted.errors);
    EXPECT_EQ(con->scalar(QStringLiteral("SELECT COUNT(*) FROM BATCHTTL WHERE BATCH = :B"), b).toInt(), 0)
        << qPrintable(posted.log.join(QLatin1Char('\n')));
    EXPECT_NEAR(con->scalar(QStringLiteral("SELECT BAL FROM AR WHERE REFERENCE = :R AND [TYPE] = 'IN'"),
                            {{QStringLiteral("R"), reference}})
                    .toDouble(),
                balance - proposed, 0.005);
}

// "Merge Payment Batches" from the program's menu: the demo's second batch
// typed as the source, the counter payments' batch of the same period as the
// destination, OK; the payments follow, the source goes.
TEST_F(ARPaymentBatchProgram, MergePaymentBatchesFromTheMenuMovesThePaymentsAndDropsTheSource)
{
    const QString source = demoBatch();
    const QString destination = value(QStringLiteral("SELECT BATCH FROM PAYMENTS WHERE ID = '  1006'")).toString();
    ASSERT_FALSE(source.isEmpty());
    ASSERT_FALSE(destination.isEmpty());
    const auto payments = [&](const QString &batch) {
        return con->scalar(QStringLiteral("SELECT COUNT(*) FROM PAYMENTS WHERE BATCH = :B"), {{QStringLiteral("B"), batch}})
            .toInt();
    };
    const int moving = payments(source), there = payments(destination);
    const Run r = run({QStringLiteral("9"), QStringLiteral("ADMIN")}, issueTicket(),
                      {QStringLiteral("do mniPaymentsMerge"), QStringLiteral("focus edtFrom"),
                       QStringLiteral("type ") + source.trimmed(), QStringLiteral("focus edtTo"),
                       QStringLiteral("type ") + destination.trimmed(), QStringLiteral("do btnOK"), QStringLiteral("ok"),
                       QStringLiteral("quit")});
    EXPECT_EQ(r.exitCode, 0) << qPrintable(r.log.join(QLatin1Char('\n')) + r.errors);
    EXPECT_EQ(r.log.filter(QStringLiteral("info\t5045\t")).size(), 1) << qPrintable(r.log.join(QLatin1Char('\n')));
    EXPECT_EQ(payments(destination), there + moving);
    EXPECT_EQ(con->scalar(QStringLiteral("SELECT COUNT(*) FROM BATCHTTL WHERE BATCH = :B"), {{QStringLiteral("B"), source}})
                  .toInt(),
              0);
}

// A batch typed into and left open when the program is told to quit: the
// stored payment and its allocation stay, the one being typed goes, and
// nobody holds the header afterwards.
TEST_F(ARPaymentBatchProgram, QuitWhileANewBatchIsTypedKeepsWhatWasStoredAndFreesTheHeader)
{
    const QStringList typed{QStringLiteral("do mnuPayPayBatch"), QStringLiteral("do bbnNew"),
                            QStringLiteral("do btnAdd"),
                            QStringLiteral("text 1006"),
                            QStringLiteral("text A"), // cash: no details
                            QStringLiteral("text"),
                            QStringLiteral("text 773"),
                            QStringLiteral("text 30"),
                            QStringLiteral("text"),   // stored
                            QStringLiteral("text"),   // unapplied, stored; a next payment started
                            QStringLiteral("text 1007"), // typed, never stored
                            QStringLiteral("quit")};
    const Run r = run({QStringLiteral("9"), QStringLiteral("ADMIN")}, issueTicket(), typed);
    EXPECT_EQ(r.exitCode, 0) << qPrintable(r.log.join(QLatin1Char('\n')) + r.errors);
    const QString batch = value(QStringLiteral("SELECT BATCH FROM PAYMENTS WHERE ID = '  1006' AND [CHECK] = '773'")).toString();
    ASSERT_FALSE(batch.isEmpty()) << qPrintable(r.log.join(QLatin1Char('\n')) + r.errors);
    const db::Params b{{QStringLiteral("B"), batch}};
    EXPECT_EQ(con->scalar(QStringLiteral("SELECT COUNT(*) FROM PAYMENTS WHERE BATCH = :B"), b).toInt(), 1);
    EXPECT_DOUBLE_EQ(con->scalar(QStringLiteral("SELECT SUM(D.PDTODAY) FROM PAYDET D INNER JOIN PAYMENTS P "
                                                "ON P.REFERENCE = D.PAYREF WHERE P.BATCH = :B"),
                                 b)
                         .toDouble(),
                     30.0);
    expectHeaderFree(batch);
}

// As a new user would: a new invoice batch, customer 1004's sundry charge
// of 112.50 split by "Tax Defaults", its income account from the account
// picker, OK; then "Post Invoice Batches" > "&Selective" posts it into the
// ledger with its general-ledger lines. Another run generates the demo's
// late charge.
TEST_F(ARProgramOnShop, ANewInvoiceIsSplitByTheTaxQuestionGivenItsIncomeAccountAndPosted)
{
    const QString income = value(QStringLiteral("SELECT TOP 1 ACCT FROM ACCT WHERE ACCT LIKE '%-4200' ORDER BY ACCT")).toString();
    ASSERT_FALSE(income.isEmpty());
    const QStringList typed{
        QStringLiteral("do mnuInvEditBatch"), QStringLiteral("do bbnNew"),
        QStringLiteral("focus edtTotal"), QStringLiteral("type 112.50"), QStringLiteral("key Return"),
        QStringLiteral("do btnAdd"),
        QStringLiteral("text 1004"),         // the customer
        QStringLiteral("text SC112"),        // the invoice number
        QStringLiteral("text"),              // the batch's date
        QStringLiteral("text Sundry charge"),
        QStringLiteral("text 112.50"),       // stored; the lines begin with the question
        QStringLiteral("do bbnGST2"),        // "Tax Defaults": the tax line and the rest
        QStringLiteral("do btnPick"),        // the rest's income account
        QStringLiteral("pick ") + income,
        QStringLiteral("text"), QStringLiteral("text"), QStringLiteral("text"),
        QStringLiteral("text"),              // Enter on the tax code stores it; a next invoice is started
        QStringLiteral("do btnDelete"),      // and dropped
        QStringLiteral("do btnOK"),          // the total matches: no question
        QStringLiteral("quit")};
    const Run entered = run({QStringLiteral("9"), QStringLiteral("ADMIN")}, issueTicket(), typed);
    ASSERT_EQ(entered.exitCode, 0) << qPrintable(entered.log.join(QLatin1Char('\n')) + entered.errors);
    const QString batch = value(QStringLiteral("SELECT BATCH FROM ARBATCH WHERE INVNO = '   SC112'")).toString();
    ASSERT_FALSE(batch.isEmpty()) << qPrintable(entered.log.join(QLatin1Char('\n')));
    const db::Params b{{QStringLiteral("B"), batch}};
    EXPECT_EQ(con->scalar(QStringLiteral("SELECT COUNT(*) FROM ARBTCHDT WHERE BATCH = :B"), b).toInt(), 2);
    EXPECT_EQ(con->scalar(QStringLiteral("SELECT ACCT FROM ARBTCHDT WHERE BATCH = :B AND ListOrder = 2"), b).toString(), income);

    const Run posted = run({QStringLiteral("9"), QStringLiteral("ADMIN")}, issueTicket(),
                           {QStringLiteral("do mnuPostSelective"), QStringLiteral("pick ") + batch, QStringLiteral("yes"),
                            QStringLiteral("ok"), QStringLiteral("quit")});
    EXPECT_EQ(posted.exitCode, 0) << qPrintable(posted.log.join(QLatin1Char('\n')) + posted.errors);
    EXPECT_DOUBLE_EQ(con->scalar(QStringLiteral("SELECT AMT FROM AR WHERE INVNO = '   SC112'")).toDouble(), 112.5)
        << qPrintable(posted.log.join(QLatin1Char('\n')));
    EXPECT_EQ(con->scalar(QStringLiteral("SELECT COUNT(*) FROM GL WHERE BATCH = :B"), b).toInt(), 3);

    // The demo's late payer is charged 2 % of 500.00 less 100.00 on account.
    const Run late = run({QStringLiteral("9"), QStringLiteral("ADMIN")}, issueTicket(),
                         {QStringLiteral("do mnuInvLateCharges"), QStringLiteral("do bbnOK"), QStringLiteral("quit")});
    EXPECT_EQ(late.exitCode, 0) << qPrintable(late.log.join(QLatin1Char('\n')) + late.errors);
    EXPECT_DOUBLE_EQ(con->scalar(QStringLiteral("SELECT AMT FROM ARBATCH WHERE [TYPE] = 'LC' AND ID = '  1090'")).toDouble(), 8.0)
        << qPrintable(late.log.join(QLatin1Char('\n')));
}

// The program ended while an invoice is typed: the stored invoice and its
// line stay, the half-typed one is gone, and the header is free again.
TEST_F(ARProgramOnShop, QuitWhileAnInvoiceIsTypedKeepsWhatWasStoredAndFreesTheHeader)
{
    const QString income = value(QStringLiteral("SELECT TOP 1 ACCT FROM ACCT WHERE ACCT LIKE '%-4200' ORDER BY ACCT")).toString();
    const QStringList typed{QStringLiteral("do mnuInvEditBatch"), QStringLiteral("do bbnNew"),
                            QStringLiteral("do btnAdd"),
                            QStringLiteral("text 1004"), QStringLiteral("text QT1"), QStringLiteral("text"),
                            QStringLiteral("text Quit test"), QStringLiteral("text 40"),
                            QStringLiteral("key Return"),      // "Tax Defaults": Enter is no tax
                            QStringLiteral("text ") + income, QStringLiteral("text"), QStringLiteral("text"),
                            QStringLiteral("text"),            // stored; a next invoice started
                            QStringLiteral("text 1005"),       // typed, never stored
                            QStringLiteral("quit")};
    const Run r = run({QStringLiteral("9"), QStringLiteral("ADMIN")}, issueTicket(), typed);
    EXPECT_EQ(r.exitCode, 0) << qPrintable(r.log.join(QLatin1Char('\n')) + r.errors);
    const QString batch = value(QStringLiteral("SELECT BATCH FROM ARBATCH WHERE INVNO = '     QT1'")).toString();
    ASSERT_FALSE(batch.isEmpty()) << qPrintable(r.log.join(QLatin1Char('\n')) + r.errors);
    const db::Params b{{QStringLiteral("B"), batch}};
    EXPECT_EQ(con->scalar(QStringLiteral("SELECT COUNT(*) FROM ARBATCH WHERE BATCH = :B"), b).toInt(), 1);
    EXPECT_EQ(con->scalar(QStringLiteral("SELECT TAXCODE FROM ARBTCHDT WHERE BATCH = :B"), b).toString().trimmed(),
              value(QStringLiteral("SELECT ID FROM GSTRATES WHERE ZeroDefault = TRUE")).toString().trimmed())
        << "one line of the whole amount on the zero code";
    expectHeaderFree(batch);
}

// As a new user would: a clerk without the common right 32 prints the
// counter payment batch's journal to a PDF file; only then does the posting
// library offer the batch to him, and Post Payments posts it.
TEST_F(ARProgramOnShop, AClerkPrintsThePaymentJournalToPdfAndThenPostsTheBatch)
{
    QTemporaryDir pdfFolder;
    con->execute(QStringLiteral("UPDATE Sys SET PDFPath = :P"), {{QStringLiteral("P"), pdfFolder.path()}});
    con->execute(QStringLiteral("INSERT INTO NAMES (USERNAME, ACLEVEL, DISPLAYNM, ENTITY) VALUES ('CLERK', '5', 'Counter Clerk', 'E1')"));
    con->execute(QStringLiteral("INSERT INTO LEVELS (USERNAME, \"GROUP\") VALUES ('CLERK', 180)"));
    for (int menu : {6, 7, 8, 9})
        con->execute(QStringLiteral("INSERT INTO LISTS (MODULE, MENU, \"GROUP\") VALUES ('AR', :M, 180)"), {{QStringLiteral("M"), menu}});
    // The Accounts Receivable button of the launcher; not the common right 32.
    con->execute(QStringLiteral("INSERT INTO LISTS (MODULE, MENU, \"GROUP\") VALUES ('QX', 9, 180)"));
    const QString batch = value(QStringLiteral("SELECT BATCH FROM PAYMENTS WHERE ID = '  1006'")).toString();
    ASSERT_FALSE(batch.isEmpty());
    ASSERT_FALSE(value(QStringLiteral("SELECT PRNJRNL FROM BATCHTTL WHERE BATCH = :B"), batch).toBool());
    const Run r = run({QStringLiteral("5"), QStringLiteral("CLERK")},
                      IssueLogonTicket(*con, QStringLiteral("CLERK"), QStringLiteral("5"), std::chrono::hours(1)),
                      {QStringLiteral("do mnuPayPrtBatchJournal"), QStringLiteral("pick ") + batch, QStringLiteral("do rbPDF"),
                       QStringLiteral("do bbnPrint"), QStringLiteral("ok"), QStringLiteral("no"),
                       QStringLiteral("do mnuPayPostPayments"), QStringLiteral("pick ") + batch, QStringLiteral("yes"),
                       QStringLiteral("ok"), QStringLiteral("quit")});
    EXPECT_EQ(r.exitCode, 0) << qPrintable(r.log.join(QLatin1Char('\n')) + r.errors);
    const QStringList files = QDir(pdfFolder.path()).entryList({QStringLiteral("*.pdf")});
    ASSERT_EQ(files.size(), 1) << qPrintable(r.log.join(QLatin1Char('\n')));
    EXPECT_TRUE(test::pdfText(pdfFolder.filePath(files.first())).contains(QStringLiteral("A/R Payment Batch Verification Report")));
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM BATCHTTL WHERE BATCH = :B"), batch).toInt(), 0)
        << qPrintable(r.log.join(QLatin1Char('\n')));
}

// The demo's unapplied payment of 45.00 refunded in a new refund batch:
// entered in the refund window, its journal printed, then posted.
TEST_F(ARProgramOnShop, ARefundBatchIsEnteredJournalledAndPosted)
{
    QTemporaryDir pdfFolder;
    con->execute(QStringLiteral("UPDATE Sys SET PDFPath = :P"), {{QStringLiteral("P"), pdfFolder.path()}});
    const QString unapplied = value(QStringLiteral("SELECT REFERENCE FROM AR WHERE \"TYPE\" = 'UN' AND \"DESC\" = 'Payment Ref: 004702'")).toString();
    const QString customer =
        value(QStringLiteral("SELECT ID FROM AR WHERE REFERENCE = :B AND \"TYPE\" = 'UN'"), unapplied).toString().trimmed();
    ASSERT_FALSE(customer.isEmpty());
    const QString demoBatch = value(QStringLiteral("SELECT BATCH FROM BATCHTTL WHERE BATCHTYPE = 'RE'")).toString();
    Run r = run({QStringLiteral("9"), QStringLiteral("ADMIN")}, issueTicket(),
                {QStringLiteral("do mnuIssueRefunds"), QStringLiteral("do bbnNew"), QStringLiteral("focus edtDesc"),
                 QStringLiteral("type Moving-out refunds"), QStringLiteral("do btnAdd"),
                 QStringLiteral("text ") + customer, QStringLiteral("do btnPick"), QStringLiteral("pick ") + unapplied,
                 QStringLiteral("focus dbgRefunds"), QStringLiteral("shows 45.00"), QStringLiteral("key Return"), QStringLiteral("key Return"),
                 QStringLiteral("text Paid back, moved out of town"), QStringLiteral("do btnOK"), QStringLiteral("quit")});
    ASSERT_EQ(r.exitCode, 0) << qPrintable(r.log.join(QLatin1Char('\n')) + r.errors);
    const QString batch =
        con->scalar(QStringLiteral("SELECT BATCH FROM BATCHTTL WHERE BATCHTYPE = 'RE' AND BATCH <> :B"), {{QStringLiteral("B"), demoBatch}})
            .toString();
    ASSERT_FALSE(batch.isEmpty());
    EXPECT_EQ(value(QStringLiteral("SELECT INVNO FROM REFUNDS WHERE BATCH = :B"), batch).toString().trimmed(), unapplied.trimmed());
    EXPECT_DOUBLE_EQ(value(QStringLiteral("SELECT AMT FROM REFUNDS WHERE BATCH = :B"), batch).toDouble(), 45.0);
    EXPECT_FALSE(value(QStringLiteral("SELECT PRNJRNL FROM BATCHTTL WHERE BATCH = :B"), batch).toBool());
    EXPECT_EQ(value(QStringLiteral("SELECT \"DESC\" FROM BATCHTTL WHERE BATCH = :B"), batch).toString(), QStringLiteral("Moving-out refunds"));
    expectHeaderFree(batch);

    r = run({QStringLiteral("9"), QStringLiteral("ADMIN")}, issueTicket(),
            {QStringLiteral("do PrintRefundBatchJournal1"), QStringLiteral("pick ") + batch, QStringLiteral("do rbPDF"),
             QStringLiteral("do bbnPrint"), QStringLiteral("ok"), QStringLiteral("no"), QStringLiteral("do PostRefunds1"),
             QStringLiteral("pick ") + batch, QStringLiteral("yes"), QStringLiteral("ok"), QStringLiteral("quit")});
    EXPECT_EQ(r.exitCode, 0) << qPrintable(r.log.join(QLatin1Char('\n')) + r.errors);
    const QStringList files = QDir(pdfFolder.path()).entryList({QStringLiteral("*.pdf")});
    ASSERT_EQ(files.size(), 1) << qPrintable(r.log.join(QLatin1Char('\n')));
    const QString text = test::pdfText(pdfFolder.filePath(files.first()));
    EXPECT_TRUE(text.contains(QStringLiteral("Total Refund (1)"))) << qPrintable(text);
    EXPECT_TRUE(text.contains(QStringLiteral("Paid back, moved out of town"))) << qPrintable(text);
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM BATCHTTL WHERE BATCH = :B"), batch).toInt(), 0)
        << qPrintable(r.log.join(QLatin1Char('\n')) + r.trace.join(QLatin1Char('\n')) + r.errors);
    EXPECT_DOUBLE_EQ(value(QStringLiteral("SELECT BAL FROM AR WHERE REFERENCE = :B AND \"TYPE\" = 'UN'"), unapplied).toDouble(), 0.0);
}

// As a new user would: the first customer's credit note and open invoice
// marked to the same amount in "Unapplied Payments" and applied by "P&ost".
TEST_F(ARProgramOnShop, AppliedUnappliedPaymentsLowerTheCreditAndTheInvoiceByTheSameAmount)
{
    const QString credit = QStringLiteral("SELECT BAL FROM AR WHERE INVNO = '  AR1020' AND \"TYPE\" = 'IN'");
    const QString invoice = QStringLiteral("SELECT BAL FROM AR WHERE REFERENCE = 'DAR101' AND \"TYPE\" = 'IN'");
    ASSERT_DOUBLE_EQ(value(credit).toDouble(), -40.0);
    const double before = value(invoice).toDouble();
    const Run r = run({QStringLiteral("9"), QStringLiteral("ADMIN")}, issueTicket(),
                      {QStringLiteral("do mnuPayApply"), QStringLiteral("focus dbgUnapplied"), QStringLiteral("shows "),
                       QStringLiteral("type 40"), QStringLiteral("key Return"), QStringLiteral("focus dbgCharges"),
                       QStringLiteral("type 40"), QStringLiteral("key Return"), QStringLiteral("do bbnPost"),
                       QStringLiteral("yes"), QStringLiteral("ok"), QStringLiteral("do bbnOK"), QStringLiteral("quit")});
    EXPECT_EQ(r.exitCode, 0) << qPrintable(r.log.join(QLatin1Char('\n')) + r.errors);
    EXPECT_DOUBLE_EQ(value(credit).toDouble(), 0.0) << qPrintable(r.log.join(QLatin1Char('\n')));
    EXPECT_DOUBLE_EQ(value(invoice).toDouble(), before - 40);
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM AR WHERE UNAPPLAMT IS NOT NULL AND UNAPPLAMT <> 0")).toInt(), 0);
}

// Closing "Unapplied Payments" with equal marks applies them without Post.
TEST_F(ARProgramOnShop, ClosingUnappliedPaymentsWithEqualMarksAppliesThem)
{
    const QString credit = QStringLiteral("SELECT BAL FROM AR WHERE INVNO = '  AR1020' AND \"TYPE\" = 'IN'");
    const QString invoice = QStringLiteral("SELECT BAL FROM AR WHERE REFERENCE = 'DAR101' AND \"TYPE\" = 'IN'");
    const double before = value(invoice).toDouble();
    const Run r = run({QStringLiteral("9"), QStringLiteral("ADMIN")}, issueTicket(),
                      {QStringLiteral("do mnuPayApply"), QStringLiteral("focus dbgUnapplied"), QStringLiteral("type 15"),
                       QStringLiteral("key Return"), QStringLiteral("focus dbgCharges"), QStringLiteral("type 15"),
                       QStringLiteral("key Return"), QStringLiteral("do bbnOK"), QStringLiteral("yes"), QStringLiteral("ok"),
                       QStringLiteral("quit")});
    EXPECT_EQ(r.exitCode, 0) << qPrintable(r.log.join(QLatin1Char('\n')) + r.errors);
    EXPECT_DOUBLE_EQ(value(credit).toDouble(), -25.0) << qPrintable(r.log.join(QLatin1Char('\n')));
    EXPECT_DOUBLE_EQ(value(invoice).toDouble(), before - 15);
}

// "Zero AR Balances", "&ALL", Yes: the demo's debit and its reversal cleared.
TEST_F(ARProgramOnShop, ZeroARBalancesClearsTheDemosDebitAndItsReversal)
{
    const QString pair = QStringLiteral("SELECT COUNT(*) FROM AR WHERE INVNO = '  AR1022' AND \"TYPE\" = 'DR' AND BAL <> 0");
    ASSERT_EQ(value(pair).toInt(), 2);
    const Run r = run({QStringLiteral("9"), QStringLiteral("ADMIN")}, issueTicket(),
                      {QStringLiteral("do ZeroARBalances1"), QStringLiteral("do bbnALL"), QStringLiteral("yes"),
                       QStringLiteral("ok"), QStringLiteral("do bbnOK"), QStringLiteral("quit")});
    EXPECT_EQ(r.exitCode, 0) << qPrintable(r.log.join(QLatin1Char('\n')) + r.errors);
    EXPECT_EQ(value(pair).toInt(), 0) << qPrintable(r.log.join(QLatin1Char('\n')));
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM AR WHERE INVNO = '  AR1022' AND \"DESC\" = 'AR Balance Removed.'")).toInt(), 2);
    EXPECT_TRUE(r.log.filter(QStringLiteral("\t10004\t")).size() == 1) << qPrintable(r.log.join(QLatin1Char('\n')));
}

} // namespace
