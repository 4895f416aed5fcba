// kvogl as a process, as a new user works it from the launcher: its start-up
// gates, then on the demo shop a saved batch loaded into a new batch, the
// freight batch's journal printed, the batch posted and its posted report.

#include "zarn/test/ModuleProgramTest.h"

#include <QDir>
#include <QProcess>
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

} // namespace
