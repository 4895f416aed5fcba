// kvogl as a process, as a new user works it from the launcher: its start-up
// gates, then on the demo shop a saved batch loaded into a new batch, the
// freight batch's journal printed, the batch posted and its posted report.

#include "zarn/db/Query.h"
#include "zarn/test/Artifacts.h"
#include "zarn/test/ModuleProgramTest.h"

#include <QDir>
#include <QProcess>
#include <QLocale>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace zarn;

namespace {

class GLProgram : public test::ModuleProgramTest {
protected:
    explicit GLProgram(test::ShopDataset::Kind kind = test::ShopDataset::Kind::Shop)
        : ModuleProgramTest(QStringLiteral("kvogl"), kind)
    {
    }
    static QString pdfText(const QString &pdf)
    {
        QProcess p;
        p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
        p.waitForFinished(30000);
        return QString::fromUtf8(p.readAllStandardOutput());
    }
};

TEST_F(GLProgram, StartedWithoutTheLaunchersLevelItSaysItBelongsToTheMainMenu)
{
    const Run r = run({QStringLiteral("A"), QStringLiteral("ADMIN")}, issueTicket(), {QStringLiteral("ok")});
    EXPECT_EQ(r.exitCode, 1);
    ASSERT_EQ(r.log.size(), 1);
    EXPECT_EQ(r.log.first(), QStringLiteral("info\t6044\tGeneral Ledger must be started from the Main Menu."));
}

TEST_F(GLProgram, AnotherVersionOfTheDatabaseEndsIt)
{
    con->execute(QStringLiteral("UPDATE ModVers SET UpdateNo = UpdateNo + 1 WHERE Module = 'GL'"));
    const Run r = run({QStringLiteral("9"), QStringLiteral("ADMIN")}, issueTicket(), {QStringLiteral("ok")});
    EXPECT_EQ(r.exitCode, 1);
    ASSERT_EQ(r.log.size(), 1);
    EXPECT_TRUE(r.log.first().startsWith(QStringLiteral("error\t6583\t"))) << qPrintable(r.log.first());
}

TEST_F(GLProgram, ANewUserLoadsPrintsPostsAndReportsTheDemoBatches)
{
    QTemporaryDir out;
    const QString pdf = out.filePath(QStringLiteral("job.pdf"));
    qputenv("ZARN_PDF_PRINTER", pdf.toUtf8());
    const QString newBatch = QString::number(con->scalar(QStringLiteral("SELECT NEXTBATCH FROM Sys")).toInt());
    const Run r = run({QStringLiteral("9"), QStringLiteral("ADMIN")}, issueTicket(),
                      {
                          // A new batch, the saved batch loaded into it.
                          QStringLiteral("do mnuEntEdit"),
                          QStringLiteral("do bbnNew"),
                          QStringLiteral("do bbnLoad"),
                          QStringLiteral("pick GL00000000"),
                          QStringLiteral("do bbnOK"),
                          QStringLiteral("yes"), // 5186: no batch total
                          // The freight batch's journal, printed.
                          QStringLiteral("do mnuEntGenJournal"),
                          QStringLiteral("pick 4"),
                          QStringLiteral("do bbnPrint"),
                          QStringLiteral("quit"),
                      });
    qunsetenv("ZARN_PDF_PRINTER");
    EXPECT_EQ(r.exitCode, 0) << qPrintable(r.errors) << qPrintable(r.log.join(QLatin1Char('\n')));
    EXPECT_EQ(con->scalar(QStringLiteral("SELECT COUNT(*) FROM BatchDet WHERE TRIM(Batch) = :B"), {{QStringLiteral("B"), newBatch}}).toInt(), 3);
    EXPECT_TRUE(con->scalar(QStringLiteral("SELECT PRNJRNL FROM BATCHTTL WHERE BATCH = '       4'")).toBool());
    const QString text = pdfText(pdf);
    EXPECT_TRUE(text.contains(QStringLiteral("General Journal"))) << qPrintable(text);
    EXPECT_TRUE(text.contains(QStringLiteral("Freight inwards"))) << qPrintable(text);
    EXPECT_TRUE(text.contains(QStringLiteral("Summary of Accounts"))) << qPrintable(text);

    // Then posted through the posting library, and its posted report.
    qputenv("ZARN_PDF_PRINTER", pdf.toUtf8());
    const Run posted = run({QStringLiteral("9"), QStringLiteral("ADMIN")}, issueTicket(),
                           {
                               QStringLiteral("do mnuPostSelective"),
                               QStringLiteral("pick 4"),
                               QStringLiteral("yes"), // 5097: post it
                               QStringLiteral("ok"),  // 5092
                               QStringLiteral("do PostedBatchReport1"),
                               QStringLiteral("pick 4"),
                               QStringLiteral("do bbnPrint"),
                               QStringLiteral("quit"),
                           });
    qunsetenv("ZARN_PDF_PRINTER");
    EXPECT_EQ(posted.exitCode, 0) << qPrintable(posted.errors) << qPrintable(posted.log.join(QLatin1Char('\n')));
    EXPECT_TRUE(posted.log.contains(QStringLiteral("info\t5092\tGeneral Ledger posting completed.")))
        << qPrintable(posted.log.join(QLatin1Char('\n')));
    EXPECT_EQ(con->scalar(QStringLiteral("SELECT COUNT(*) FROM GL WHERE BATCH = '       4'")).toInt(), 3);
    const QString report = pdfText(pdf);
    EXPECT_TRUE(report.contains(QStringLiteral("General Ledger Posted Batch Report"))) << qPrintable(report);
    for (const char *row : {"Freight inwards", "GST on freight", "Freight paid from bank"})
        EXPECT_TRUE(report.contains(QLatin1String(row))) << row << qPrintable(report);
}

// A new batch's account cell typed through the shop's account mask, as a
// new user types it; a half-filled account is refused and its cell kept;
// then the program's Exit with the batch window open goes through the
// window's close rule.
TEST_F(GLProgram, ANewUserTypesAccountsThroughTheMaskAndExitsWithTheBatchOpen)
{
    const QString newBatch = QString::number(con->scalar(QStringLiteral("SELECT NEXTBATCH FROM Sys")).toInt());
    const Run r = run({QStringLiteral("9"), QStringLiteral("ADMIN")}, issueTicket(),
                      {
                          QStringLiteral("do mnuEntEdit"),
                          QStringLiteral("do bbnNew"),
                          QStringLiteral("do bbnAdd"),
                          QStringLiteral("type 01024000"),
                          QStringLiteral("shows 01-02-4000"), // the cell's editor, read as a user reads it
                          QStringLiteral("key Tab"), // to the date
                          QStringLiteral("key Tab"), // to the debit
                          QStringLiteral("type 100"),
                          QStringLiteral("key Tab"),
                          QStringLiteral("key Tab"), // to the description
                          QStringLiteral("type Masked account"),
                          QStringLiteral("key Tab"),
                          QStringLiteral("key Escape"), // the tax code as it was
                          QStringLiteral("key Insert"), // the line stored, a new one
                          QStringLiteral("type 0102"),
                          QStringLiteral("key Tab"),
                          QStringLiteral("ok"), // 16065: half filled
                          QStringLiteral("shows 01-02-____"), // the cell kept, as typed
                          QStringLiteral("type 5000"),
                          QStringLiteral("shows 01-02-5000"),
                          QStringLiteral("key Tab"),
                          QStringLiteral("key Tab"),
                          QStringLiteral("key Tab"), // to the credit
                          QStringLiteral("type 100"),
                          QStringLiteral("key Tab"),
                          QStringLiteral("type Masked offset"),
                          QStringLiteral("key Tab"),
                          QStringLiteral("do Exit1"),
                          QStringLiteral("yes"), // 5186: no batch total
                      });
    EXPECT_EQ(r.exitCode, 0) << qPrintable(r.errors) << qPrintable(r.log.join(QLatin1Char('\n')));
    QStringList asked;
    for (const QString &l : r.log)
        asked << l.section(QLatin1Char('\t'), 0, 1);
    EXPECT_EQ(asked, (QStringList{QStringLiteral("error\t16065"), QStringLiteral("confirm\t5186")}))
        << qPrintable(r.log.join(QLatin1Char('\n')));
    ASSERT_FALSE(r.log.isEmpty());
    EXPECT_TRUE(r.log.first().contains(QLatin1String("\"01-02-____\""))) << qPrintable(r.log.first());
    QStringList accounts;
    db::Query q(con, QStringLiteral("SELECT ACCT FROM BatchDet WHERE TRIM(Batch) = :B ORDER BY ACCT"));
    q.setParam(QStringLiteral("B"), newBatch);
    q.open();
    for (q.first(); !q.eof(); q.next())
        accounts << q[QStringLiteral("ACCT")].asString();
    EXPECT_EQ(accounts, (QStringList{QStringLiteral("01-02-4000"), QStringLiteral("01-02-5000")}));
}

// The demo's freight batch posted, then the GST return and its details
// report printed from the menu, as a new user would.
TEST_F(GLProgram, ANewUserPostsTheFreightBatchAndPrintsTheGSTReturnAndItsDetails)
{
    QTemporaryDir out;
    const QString pdf = out.filePath(QStringLiteral("job.pdf"));
    qputenv("ZARN_PDF_PRINTER", pdf.toUtf8());
    const Run r = run({QStringLiteral("9"), QStringLiteral("ADMIN")}, issueTicket(),
                      {
                          QStringLiteral("do mnuEntGenJournal"),
                          QStringLiteral("pick 4"),
                          QStringLiteral("do bbnPrint"),
                          QStringLiteral("do mnuPostSelective"),
                          QStringLiteral("pick 4"),
                          QStringLiteral("yes"), // 5097: post it
                          QStringLiteral("ok"),  // 5092
                          QStringLiteral("do mniGSTReturn"),
                          QStringLiteral("do bbnOK"),
                          QStringLiteral("do bbnPrint"),
                          QStringLiteral("quit"),
                      });
    qunsetenv("ZARN_PDF_PRINTER");
    EXPECT_EQ(r.exitCode, 0) << qPrintable(r.errors) << qPrintable(r.log.join(QLatin1Char('\n')));
    const QString period = con->scalar(QStringLiteral("SELECT GLPERIOD FROM Sys")).toString();
    // The freight line of 100.00 with its 15.00 of GST paid: the summary
    // holds the 115.00 including it, the GST line carries the code.
    EXPECT_EQ(con->scalar(QStringLiteral("SELECT DEBIT FROM TaxSummary WHERE BATCH = '       4' AND TAXCODE = 'S'"))
                  .toDouble(),
              115.0);
    EXPECT_EQ(con->scalar(QStringLiteral("SELECT COUNT(*) FROM GL WHERE BATCH = '       4' AND TAXCODE = 'S'")).toInt(), 2);
    EXPECT_EQ(con->scalar(QStringLiteral("SELECT MAX(PERIOD) FROM TaxSummary")).toString(), period);
    // Box 12 is the period's movement on the GST-paid account, as the GL has it.
    const double paid = con->scalar(QStringLiteral("SELECT COALESCE(SUM(G.DEBIT), 0) - COALESCE(SUM(G.CREDIT), 0) FROM GL G, Sys S "
                                                   "WHERE G.ACCT = S.FEDTXACCTI AND G.PERIOD = S.GLPERIOD"))
                            .toDouble();
    // Box 15 is what the GST-collected account took less that.
    const double collected = con->scalar(QStringLiteral("SELECT COALESCE(SUM(G.CREDIT), 0) - COALESCE(SUM(G.DEBIT), 0) FROM GL G, "
                                                        "Sys S WHERE G.ACCT = S.FEDTXACCT AND G.PERIOD = S.GLPERIOD"))
                                 .toDouble();
    const QString ret = pdfText(pdf);
    // As the return prints amounts: thousands grouped.
    const QLocale printed(QLocale::English, QLocale::UnitedKingdom);
    const QString box12 = printed.toString(paid, 'f', 2);
    for (const QString &shown : {QStringLiteral("GST Return"), QStringLiteral("Box 11"), QStringLiteral("265.00"),
                                 QStringLiteral("Box 12"), box12, QStringLiteral("Box 15"),
                                 printed.toString(collected - paid, 'f', 2), QStringLiteral("GST to pay")})
        EXPECT_TRUE(ret.contains(shown)) << qPrintable(shown) << "\n" << qPrintable(ret);

    qputenv("ZARN_PDF_PRINTER", pdf.toUtf8());
    const Run details = run({QStringLiteral("9"), QStringLiteral("ADMIN")}, issueTicket(),
                            {
                                QStringLiteral("do mniReportsGSTDetails"),
                                QStringLiteral("do bbnOK"),
                                QStringLiteral("do bbnPrint"),
                                QStringLiteral("quit"),
                            });
    qunsetenv("ZARN_PDF_PRINTER");
    EXPECT_EQ(details.exitCode, 0) << qPrintable(details.errors) << qPrintable(details.log.join(QLatin1Char('\n')));
    const QString text = pdfText(pdf);
    for (const QString &shown : {QStringLiteral("GST Return Details."), QStringLiteral("Coverring : ") + period,
                                 QStringLiteral("Period of Return : 1 Period"), QStringLiteral("Expenses"),
                                 QStringLiteral("Freight inwards"), QStringLiteral("GST on freight"),
                                 QStringLiteral("Expense Total for : Standard 15%"),
                                 // the freight and the demo's supplier invoice, GST included: box 11
                                 QStringLiteral("265.00")})
        EXPECT_TRUE(text.contains(shown)) << qPrintable(shown) << "\n" << qPrintable(text);
    // The month's order-entry sales, each posted line under the income.
    for (const QString &shown : {QStringLiteral("Income"), QStringLiteral("Income Total"), QStringLiteral("Sales - Installation")})
        EXPECT_TRUE(text.contains(shown)) << qPrintable(shown) << "\n" << qPrintable(text);
}

// The statements prepared for the current period and the trial balance
// printed, before and after the demo's freight batch is posted, as a new
// user would: the freight account's line grows by the batch's 100.00, and
// shows under its heading, three deep, when the headers are shown.
TEST_F(GLProgram, ANewUserPreparesTheCurrentPeriodAndPrintsTheTrialBalance)
{
    // Left for a person to look at.
    const QString pdf = QDir(test::artifactDir()).filePath(QStringLiteral("gl-trialbalance.pdf"));
    const QString treePdf = QDir(test::artifactDir()).filePath(QStringLiteral("gl-trialbalance-headers.pdf"));
    const QString freight = con->scalar(QStringLiteral("SELECT ACCT FROM BatchDet WHERE BATCH = '       4' AND DEBIT = 100")).toString();
    ASSERT_FALSE(freight.isEmpty());
    const QStringList prepareAndPrint{
        QStringLiteral("do mnuRepPrep"),
        QStringLiteral("do bbnOK"), // one period: no question
        QStringLiteral("do mnuRepTrialBal"),
        QStringLiteral("do bbnOK"),
        QStringLiteral("do bbnPrint"),
        QStringLiteral("quit"),
    };
    // The freight account's line of the printed trial balance: its debits.
    const auto freightDebits = [&](const QString &text) {
        for (const QString &line : text.split(QLatin1Char('\n')))
            if (line.contains(freight) && line.contains(QStringLiteral("Freight Inwards")))
                return line.simplified().section(QLatin1Char(' '), 3, 3);
        return QString();
    };
    // A run of the program as the administrator, what it prints going to `pdf`.
    const auto printed = [&](const QStringList &script, const QString &to) {
        qputenv("ZARN_PDF_PRINTER", to.toUtf8());
        const Run done = run({QStringLiteral("9"), QStringLiteral("ADMIN")}, issueTicket(), script);
        qunsetenv("ZARN_PDF_PRINTER");
        EXPECT_EQ(done.exitCode, 0) << qPrintable(done.errors) << qPrintable(done.log.join(QLatin1Char('\n')));
        return pdfText(to);
    };
    const QString earlier = freightDebits(printed(prepareAndPrint, pdf));
    const QStringList postFirst = QStringList{
                                      QStringLiteral("do mnuEntGenJournal"),
                                      QStringLiteral("pick 4"),
                                      QStringLiteral("do bbnPrint"),
                                      QStringLiteral("do mnuPostSelective"),
                                      QStringLiteral("pick 4"),
                                      QStringLiteral("yes"), // 5097: post it
                                      QStringLiteral("ok"),  // 5092
                                  } +
                                  prepareAndPrint;
    const QString text = printed(postFirst, pdf);
    const QString period = con->scalar(QStringLiteral("SELECT GLPERIOD FROM Sys")).toString();
    EXPECT_EQ(con->row(QStringLiteral("SELECT RPTPDSTART, RPTPDEND FROM Sys")), (QVariantList{period, period}));
    EXPECT_EQ(con->scalar(QStringLiteral("SELECT COUNT(*) FROM Progress")).toInt(), 0);
    EXPECT_TRUE(text.contains(QStringLiteral("Trial Balance"))) << qPrintable(text);
    EXPECT_TRUE(text.contains(QStringLiteral("Descripton"))) << qPrintable(text);
    QString later = freightDebits(text);
    const double grown = QString(later).remove(QLatin1Char(',')).toDouble() - QString(earlier).remove(QLatin1Char(',')).toDouble();
    EXPECT_DOUBLE_EQ(grown, 100.0) << qPrintable(earlier) << " then " << qPrintable(later) << "\n" << qPrintable(text);

    // With the headers: the freight account under its heading, three deep.
    const QString rolled = printed({QStringLiteral("do mnuRepTrialBal"), QStringLiteral("do chkShowHeaders"),
                                    QStringLiteral("do bbnOK"), QStringLiteral("do bbnPrint"), QStringLiteral("quit")},
                                   treePdf);
    // Indents do not survive the PDF's text: the tree's own test reads them.
    for (const char *heading : {"01-01-8000 Profit and Loss", "01-01-8300 Overheads", "01-01-8310 Freight and Delivery"})
        EXPECT_TRUE(rolled.contains(QLatin1String(heading))) << heading << "\n" << qPrintable(rolled);
    bool under = false;
    for (const QString &line : rolled.split(QLatin1Char('\n')))
        if (line.contains(freight + QStringLiteral(" Freight Inwards")) && line.contains(later))
            under = true;
    EXPECT_TRUE(under) << qPrintable(later) << "\n" << qPrintable(rolled);
}

} // namespace
