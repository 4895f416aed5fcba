// kvooe as a user runs the tools on the demo shop: System > Update WIP leaves
// every customer's WIP equal to its unposted invoices, credit notes and
// orders; Purge > Normal removes last year's quotes only; the integrity
// report corrects the invoice a cent off before posting posts it.

#include "zarn/test/ModuleProgramTest.h"

#include "zarn/base/StrUtil.h"
#include "zarn/db/Connection.h"
#include "DemoOEDocuments.h"

#include <QDate>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace zarn;

namespace {

class OEToolsProgram : public test::ModuleProgramTest {
protected:
    OEToolsProgram() : ModuleProgramTest(QStringLiteral("kvooe"), test::ShopDataset::Kind::Shop) {}
};

TEST_F(OEToolsProgram, UpdateWIPFromTheSystemMenuPutsEveryBalanceRight)
{
    ASSERT_GT(con->scalar(QStringLiteral("SELECT COUNT(*) FROM CustBal WHERE WIP = 9999.99")).toInt(), 0);
    const QStringList script{
        QStringLiteral("do mniWIP"), QStringLiteral("do bbnUpdate"), QStringLiteral("yes"),
        QStringLiteral("ok"),        QStringLiteral("do bbnOK"),     QStringLiteral("quit"),
    };
    const Run r = run({QStringLiteral("9"), QStringLiteral("ADMIN")}, issueTicket(), script);
    EXPECT_EQ(r.exitCode, 0) << qPrintable(r.log.join(QLatin1Char('\n'))) << qPrintable(r.errors);
    const int wrong = con->scalar(QStringLiteral(
                                      "SELECT COUNT(*) FROM CustBal B WHERE B.WIP <> COALESCE((SELECT SUM(O.SUBTOTAL + O.FEDTAX) "
                                      "FROM OE O WHERE O.ID = B.CUSTID AND O.TYPE IN ('I', 'C', 'O') "
                                      "AND (O.POSTED = FALSE OR O.POSTED IS NULL)), 0)"))
                          .toInt();
    EXPECT_EQ(wrong, 0);
    EXPECT_TRUE(r.log.join(QLatin1Char('\n')).contains(QStringLiteral("5045")));
}

// Purge > Normal with its cut-off of 1 January: the demo's quotes and quote
// group of last year go, the group's member quote of this year with them,
// and posted invoices and credit notes dated on or before it (early in the
// year the demo has some); orders (last year's with its purchase order too)
// and unposted documents stay.
TEST_F(OEToolsProgram, PurgeNormalFromTheMenuRemovesTheOldQuotesOnly)
{
    const QDate cutOff(QDate::currentDate().year(), 1, 1);
    const db::Params at{{QStringLiteral("D"), cutOff}};
    const auto count = [&](const QString &sql, const db::Params &p = {}) { return con->scalar(sql, p).toInt(); };
    const QString open = QStringLiteral("SELECT COUNT(*) FROM OE WHERE TYPE = 'O' "
                                        "OR (TYPE IN ('I', 'C') AND (POSTED = FALSE OR POSTED IS NULL))");
    const QString oldQuotes = QStringLiteral("SELECT COUNT(*) FROM OE WHERE TYPE IN ('Q', 'G') AND [DATE] <= :D");
    const QString members = QStringLiteral("SELECT COUNT(*) FROM OE O INNER JOIN OEQuoteGrps G ON G.QUOTE = O.NUMBER "
                                           "AND O.TYPE = 'M' INNER JOIN OE P ON P.NUMBER = G.PARENT AND P.TYPE = 'G' "
                                           "WHERE P.[DATE] <= :D");
    const QString oldPosted = QStringLiteral("SELECT COUNT(*) FROM OE WHERE TYPE IN ('I', 'C') AND POSTED = TRUE "
                                             "AND [DATE] <= :D");
    const int old = count(oldQuotes, at), oldMembers = count(members, at), openBefore = count(open);
    const int posted = count(oldPosted, at);
    const int all = count(QStringLiteral("SELECT COUNT(*) FROM OE"));
    ASSERT_GE(old, 3);
    ASSERT_GE(oldMembers, 1);
    const QString po = con->scalar(QStringLiteral("SELECT NUMBER FROM IP WHERE POTYPE = 'O' AND PONUMBER IN "
                                                  "(SELECT NUMBER FROM OE WHERE TYPE = 'O' AND [DATE] <= :D)"),
                                   at)
                           .toString();
    ASSERT_FALSE(po.isEmpty());

    const QStringList script{QStringLiteral("do mniSalePurgeNormal"), QStringLiteral("do bbnOK"),
                             QStringLiteral("do bbnCancel"), // the listing's output options
                             QStringLiteral("yes"),          // 5176: purge them
                             QStringLiteral("quit")};
    const Run r = run({QStringLiteral("9"), QStringLiteral("ADMIN")}, issueTicket(), script);
    EXPECT_EQ(r.exitCode, 0) << qPrintable(r.log.join(QLatin1Char('\n'))) << qPrintable(r.errors);
    EXPECT_TRUE(r.log.join(QLatin1Char('\n')).contains(QStringLiteral("5176")));
    EXPECT_EQ(count(oldQuotes, at), 0);
    EXPECT_EQ(count(members, at), 0);
    EXPECT_EQ(count(oldPosted, at), 0);
    EXPECT_EQ(count(open), openBefore);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM OE")), all - old - oldMembers - posted);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM IP WHERE NUMBER = :P"), {{QStringLiteral("P"), po}}), 1);
}

// Integrity Report > All before posting, as the shop is told to: the demo
// invoice whose carpet line is a cent off is corrected (line and subtotal),
// then Posting > All posts it with its corrected amounts.
TEST_F(OEToolsProgram, TheIntegrityReportCorrectsTheCentOffInvoiceThenPostingPostsIt)
{
    test::ShopDataset::PutDemoToolsInvoiceACentOff(*con);
    const db::Params inv{{QStringLiteral("N"), RightJustify(QLatin1String(tools::kDemoToolsInvoice), 8)}};
    const QString offLines = QStringLiteral("SELECT COUNT(*) FROM OEDet WHERE Number = :N AND Type = 'I' "
                                            "AND ABS(Extend - ROUND(Price * QtyShip, 2)) > 0.001");
    const QString sums = QStringLiteral("SELECT COUNT(*) FROM OE O WHERE O.NUMBER = :N AND O.TYPE = 'I' AND ABS(O.SUBTOTAL - "
                                        "(SELECT SUM(D.Extend) FROM OEDet D WHERE D.Number = O.NUMBER AND D.Type = 'I')) < 0.001");
    ASSERT_EQ(con->scalar(offLines, inv).toInt(), 1);
    const double stored = con->scalar(QStringLiteral("SELECT SUBTOTAL FROM OE WHERE NUMBER = :N AND TYPE = 'I'"), inv).toDouble();
    const QStringList script{
        QStringLiteral("do mniIntegrityAll"), QStringLiteral("do bbnCancel"), // the report's output options
        QStringLiteral("do All1"),            QStringLiteral("ok"),          QStringLiteral("ok"),
        QStringLiteral("quit"),
    };
    const Run r = run({QStringLiteral("9"), QStringLiteral("ADMIN")}, issueTicket(), script);
    EXPECT_EQ(r.exitCode, 0) << qPrintable(r.log.join(QLatin1Char('\n'))) << qPrintable(r.errors);
    EXPECT_EQ(con->scalar(offLines, inv).toInt(), 0);
    EXPECT_EQ(con->scalar(sums, inv).toInt(), 1);
    EXPECT_NEAR(con->scalar(QStringLiteral("SELECT SUBTOTAL FROM OE WHERE NUMBER = :N AND TYPE = 'I'"), inv).toDouble(),
                stored - 0.01, 0.0001);
    EXPECT_TRUE(con->scalar(QStringLiteral("SELECT POSTED FROM OE WHERE NUMBER = :N AND TYPE = 'I'"), inv).toBool())
        << qPrintable(r.log.join(QLatin1Char('\n')));
    EXPECT_EQ(r.log.constLast(), QStringLiteral("info\t5092\tOrder Entry posting completed."));
    // As the README walks a new user through it: every completed document posts.
    EXPECT_EQ(con->scalar(QStringLiteral("SELECT COUNT(*) FROM OE WHERE TYPE IN ('I', 'C') AND COMPLETE = TRUE AND "
                                         "POSTED = FALSE")).toInt(),
              0);
}

// As a clerk met it: an invoice made and paid at the counter (F9), then
// Posting > All, refused for the demo invoice a cent off (its details shown,
// OK), then Integrity Report > All in the same run. The report runs to its
// output options, corrects that invoice, and the program ends as told.
TEST_F(OEToolsProgram, AfterACounterPaidInvoiceAndARefusedPostingTheIntegrityReportRunsAndCorrects)
{
    test::ShopDataset::PutDemoToolsInvoiceACentOff(*con);
    const db::Params off{{QStringLiteral("N"), RightJustify(QLatin1String(tools::kDemoToolsInvoice), 8)}};
    const QString offLines = QStringLiteral("SELECT COUNT(*) FROM OEDet WHERE Number = :N AND Type = 'I' "
                                            "AND ABS(Extend - ROUND(Price * QtyShip, 2)) > 0.001");
    ASSERT_EQ(con->scalar(offLines, off).toInt(), 1);
    const auto count = [this](const QString &sql) { return con->scalar(sql).toInt(); };
    const int invoices = count(QStringLiteral("SELECT COUNT(*) FROM OE WHERE TYPE = 'I' AND ID = '  1006'"));
    const int ledger = count(QStringLiteral("SELECT COUNT(*) FROM GL"));
    const int posted = count(QStringLiteral("SELECT COUNT(*) FROM OE WHERE POSTED = TRUE"));
    const QTemporaryDir dir;
    qputenv("ZARN_PDF_PRINTER", dir.filePath(QStringLiteral("receipt.pdf")).toUtf8());
    const QStringList script{
        QStringLiteral("do mnuSalEnt"), QStringLiteral("focus dbedCustID"), QStringLiteral("type 1006"),
        QStringLiteral("key Return"),
        QStringLiteral("do actNew"), QStringLiteral("do rbCreate7"), QStringLiteral("ok"),
        QStringLiteral("yes"),    // 5250: make it
        QStringLiteral("cancel"), // no typed invoice number: the counter's
        QStringLiteral("focus dbeSalesman"), QStringLiteral("do actPick"), QStringLiteral("pick Hemi Walker"),
        QStringLiteral("focus dbeJobNo"), QStringLiteral("do actPick"),
        QStringLiteral("no"), // 5381: an existing job
        QStringLiteral("pick 1003"),
        QStringLiteral("do tsDetails"), QStringLiteral("do actAdd"), QStringLiteral("do actPick"),
        QStringLiteral("pick GRIPPER-LM"), QStringLiteral("key Return"), QStringLiteral("type 12"),
        QStringLiteral("key Return"),
        QStringLiteral("do tsHeader"), QStringLiteral("key F9"), QStringLiteral("text Cash"),
        QStringLiteral("text R-700"), QStringLiteral("text 10.00"), QStringLiteral("do bbnOK"),
        QStringLiteral("do bbnPrint"), // the receipt
        QStringLiteral("do dbcComplete"), QStringLiteral("do actOK"),
        QStringLiteral("do All1"), QStringLiteral("ok"), // the confirmation
        QStringLiteral("ok"),                             // 17326: the posting did not finish
        QStringLiteral("ok"),                             // the posting window with the refusal
        QStringLiteral("do mniIntegrityAll"), QStringLiteral("do bbnCancel"), // the report's output options
        QStringLiteral("quit"),
    };
    const Run r = run({QStringLiteral("9"), QStringLiteral("ADMIN")}, issueTicket(), script);
    qunsetenv("ZARN_PDF_PRINTER");
    const QString said = r.log.join(QLatin1Char('\n')) + QLatin1Char('\n') + r.errors;
    ASSERT_EQ(r.exitCode, 0) << qPrintable(said);
    // The refused posting says so as a message, naming the cent-off invoice.
    ASSERT_EQ(r.log.size(), 3) << qPrintable(said);
    EXPECT_EQ(r.log.mid(0, 2), (QStringList{QStringLiteral("confirm\t5250\tConvert this document into a new Invoice?"),
                                           QStringLiteral("confirm\t5381\tThis document has no job. Create a new job?")}))
        << qPrintable(said);
    EXPECT_TRUE(r.log.at(2).startsWith(QStringLiteral("error\t17326\tThe posting did not finish: Invoice %1 cannot be posted")
                                           .arg(QLatin1String(tools::kDemoToolsInvoice))))
        << qPrintable(said);
    // The invoice and its payment were made; the posting posted nothing.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM OE WHERE TYPE = 'I' AND ID = '  1006'")), invoices + 1);
    const QVariant made = con->scalar(QStringLiteral("SELECT MAX(NUMBER) FROM OE WHERE TYPE = 'I' AND ID = '  1006' "
                                                     "AND COMPLETE = TRUE AND (POSTED = FALSE OR POSTED IS NULL)"));
    EXPECT_EQ(con->scalar(QStringLiteral("SELECT SUM(QtyShip) FROM OEDet WHERE Number = :N AND Type = 'I' "
                                         "AND Item = '     GRIPPER-LM'"),
                          {{QStringLiteral("N"), made}})
                  .toDouble(),
              12.0);
    EXPECT_EQ(con->scalar(QStringLiteral("SELECT AMOUNT FROM PAYMENTS WHERE [CHECK] = 'R-700' AND ID = '  1006'"))
                  .toDouble(),
              10.0);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM OE WHERE POSTED = TRUE")), posted);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM GL")), ledger);
    // The report corrected the line that refused the posting.
    EXPECT_EQ(con->scalar(offLines, off).toInt(), 0);
}

} // namespace
