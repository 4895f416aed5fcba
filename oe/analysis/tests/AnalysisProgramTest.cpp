// kvooe as a new user meets the sales history on the demo shop: the history
// by salesperson gathers this year and prints its periods and totals; the
// class report gathers and the program then ends cleanly.

#include "zarn/test/ModuleProgramTest.h"

#include <QDate>
#include <QFile>
#include <QProcess>

namespace zarn::oe::test {
namespace {

class AnalysisProgram : public zarn::test::ModuleProgramTest {
protected:
    AnalysisProgram() : ModuleProgramTest(QStringLiteral("kvooe"), zarn::test::ShopDataset::Kind::Shop) {}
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

TEST_F(AnalysisProgram, TheHistoryBySalespersonPrintsTheYearsPeriodsAndTotals)
{
    Run r;
    const QString shown = printed({QStringLiteral("do mniRepSalesBySpHistory"), QStringLiteral("do bbnOK"),
                                   QStringLiteral("do bbnPrint"), // "Output Options": the printer
                                   QStringLiteral("quit")},
                                  r);
    EXPECT_EQ(r.exitCode, 0) << qPrintable(r.log.join(QLatin1Char('\n')) + r.errors);
    EXPECT_TRUE(shown.contains(QStringLiteral("Sales By Sales Pesron History"))) << qPrintable(shown);
    EXPECT_TRUE(shown.contains(QStringLiteral("Periods")));
    const QStringList lines = shown.split(QLatin1Char('\n'));
    bool numbered = false;
    for (const QString &l : lines)
        if (l.simplified() == QStringLiteral("1 2 3 4 5 6 7 8 9 10 11 12 Totals"))
            numbered = true;
    EXPECT_TRUE(numbered) << qPrintable(shown);
    for (const QString &person : {QStringLiteral("Hemi Walker"), QStringLiteral("Mei Lin Chen"), QStringLiteral("Josh Patterson")})
        EXPECT_TRUE(shown.contains(QStringLiteral("Salesperson : ") + person)) << qPrintable(person);
    EXPECT_TRUE(shown.contains(QStringLiteral("Totals")));
    EXPECT_TRUE(shown.contains(QStringLiteral("Margin")));
}

TEST_F(AnalysisProgram, TheCrossTabGathersAndTheProgramThenEndsCleanly)
{
    // The output dialog is left with Cancel; the program then quits.
    const Run r = run({QStringLiteral("9"), QStringLiteral("ADMIN")}, issueTicket(),
                      {QStringLiteral("do mniRepSalesByClassBySpHistory"), QStringLiteral("do bbnOK"), QStringLiteral("cancel"),
                       QStringLiteral("quit")});
    EXPECT_EQ(r.exitCode, 0) << qPrintable(r.log.join(QLatin1Char('\n')) + QStringLiteral("\n--\n") + r.errors);
    EXPECT_FALSE(r.errors.contains(QStringLiteral("QThread: Destroyed while thread")));
    EXPECT_FALSE(r.errors.contains(QStringLiteral("terminate called")));
}

// No error or warning was shown on the way.
bool nothingRefused(const QStringList &log)
{
    for (const QString &line : log)
        if (line.startsWith(QStringLiteral("error")) || line.startsWith(QStringLiteral("warning")))
            return false;
    return true;
}

TEST_F(AnalysisProgram, TopSellersSortedByQuantityShowsItsGraph)
{
    const Run r = run({QStringLiteral("9"), QStringLiteral("ADMIN")}, issueTicket(),
                      {QStringLiteral("do mniRepTopSellers"), QStringLiteral("do rgSortby_1"), // by quantity: Graph on
                       QStringLiteral("do bbnShowGraph"), QStringLiteral("do bbnOK"),          // the chart window closed
                       QStringLiteral("cancel"), QStringLiteral("quit")});
    EXPECT_EQ(r.exitCode, 0) << qPrintable(r.log.join(QLatin1Char('\n')) + QStringLiteral("\n--\n") + r.errors);
    EXPECT_TRUE(nothingRefused(r.log)) << qPrintable(r.log.join(QLatin1Char('\n')));
}

TEST_F(AnalysisProgram, ProductMarginsOfTwoTickedFamiliesShowsItsGraph)
{
    const Run r = run({QStringLiteral("9"), QStringLiteral("ADMIN")}, issueTicket(),
                      {QStringLiteral("do mniRepProductMargins"), QStringLiteral("focus dbgData"), QStringLiteral("key Space"),
                       QStringLiteral("key Down"), QStringLiteral("key Space"), QStringLiteral("do bbnGraph"),
                       QStringLiteral("do bbnOK"), QStringLiteral("quit")});
    EXPECT_EQ(r.exitCode, 0) << qPrintable(r.log.join(QLatin1Char('\n')) + QStringLiteral("\n--\n") + r.errors);
    EXPECT_TRUE(nothingRefused(r.log)) << qPrintable(r.log.join(QLatin1Char('\n')));
}

} // namespace
} // namespace zarn::oe::test
