// The contact reports tried as a new user would, in kvocm and kvooe run as
// processes on the demo shop under a prompt script.

#include "zarn/test/ModuleProgramTest.h"

#include "zarn/test/Artifacts.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace zarn;

namespace {

class ContactReportsDemoProgram : public test::ModuleProgramTest {
protected:
    ContactReportsDemoProgram() : ModuleProgramTest(QStringLiteral("kvocm"), test::ShopDataset::Kind::Shop) {}
    // Joins the program's error output and its log, so that a failed check shows what the process
    // reported.
    static QString said(const Run &r) { return r.errors + QLatin1Char('\n') + r.log.join(QLatin1Char('\n')); }
    int waiting() const
    {
        // NUMBER is stored right-justified in ten characters, hence the six spaces before each
        // four-digit number. The count is read from the test's own connection, so it shows what
        // the separate program really wrote to the database.
        return con->scalar(QStringLiteral("SELECT COUNT(*) FROM IPDet WHERE NUMBER IN ('      4971', '      4972') "
                                          "AND DISPATCHED = FALSE"))
            .toInt();
    }
};

TEST_F(ContactReportsDemoProgram, LeadGraphSuburbPdfAndOneDispatchedRowInContactManagement)
{
    QTemporaryDir out;
    const QString pdf = out.filePath(QStringLiteral("suburb.pdf"));
    // Set before the program starts, so that the process can inherit it and print to this file.
    qputenv("ZARN_PDF_PRINTER", pdf.toUtf8());
    // The starting count gives the final check its meaning: one dispatched line must take it from
    // 3 to 2.
    ASSERT_EQ(waiting(), 3);
    // The steps run in order and a button name goes to whatever dialog is open at that point. The
    // three bbnOK steps therefore differ: the first closes the lead chart, the second accepts the
    // suburb dialog and the last leaves the dispatch list. Moving a step changes what the later
    // ones reach.
    const Run r = run({QStringLiteral("9"), QStringLiteral("ADMIN")}, issueTicket(),
                      {
                          QStringLiteral("do mniLeadSource"),
                          QStringLiteral("do bbnGraph"), // the pie of the lead counts
                          QStringLiteral("do bbnOK"),    // closes the chart, no report
                          QStringLiteral("do mniSalesBySuburb"),
                          QStringLiteral("do bbnOK"),
                          QStringLiteral("do bbnPrint"),
                          QStringLiteral("do mniDispatchGoods"),
                          QStringLiteral("focus edFind"), // the apartments' order
                          QStringLiteral("type 7603"),
                          QStringLiteral("key Return"),
                          QStringLiteral("focus dbgItems"),
                          QStringLiteral("key Space"),
                          QStringLiteral("do bbnDis"),
                          QStringLiteral("do bbnOK"),
                          QStringLiteral("quit"),
                      });
    // Cleared before the results are checked, as the path lies in a temporary directory that goes
    // away with this test.
    qunsetenv("ZARN_PDF_PRINTER");
    EXPECT_EQ(r.exitCode, 0) << qPrintable(said(r));
    const QString text = test::pdfText(pdf);
    EXPECT_TRUE(text.contains(QStringLiteral("Sales by Suburb"))) << qPrintable(text);
    EXPECT_TRUE(text.contains(QStringLiteral("Suburb : Remuera"))) << qPrintable(text);
    EXPECT_TRUE(text.contains(QStringLiteral("Suburb : Mount Eden"))) << qPrintable(text);
    EXPECT_EQ(waiting(), 2) << qPrintable(said(r));
}

TEST_F(ContactReportsDemoProgram, QuitWithDispatchOpenEndsCleanly)
{
    // The script quits while the dispatch dialog is still open. The program must end with code 0,
    // and since nothing was dispatched all three lines must still be waiting.
    const Run r = run({QStringLiteral("9"), QStringLiteral("ADMIN")}, issueTicket(),
                      {QStringLiteral("do mniDispatchGoods"), QStringLiteral("quit")});
    EXPECT_EQ(r.exitCode, 0) << qPrintable(said(r));
    EXPECT_EQ(waiting(), 3);
}

TEST_F(ContactReportsDemoProgram, OrderEntrysSalesItemQueryFindsAndPrints)
{
    QTemporaryDir out;
    const QString pdf = out.filePath(QStringLiteral("items.pdf"));
    qputenv("ZARN_PDF_PRINTER", pdf.toUtf8());
    // run starts the program named in the constructor, kvocm; this test needs kvooe on the same
    // dataset, so it names the program itself.
    const Run r = runProgram(QStringLiteral("kvooe"), {QStringLiteral("9"), QStringLiteral("ADMIN")}, issueTicket(),
                             {QStringLiteral("do mnuGenSalItemQuery"), QStringLiteral("do bbnFind"), QStringLiteral("do bbnOK"),
                              QStringLiteral("do bbnPrint"), QStringLiteral("quit")});
    qunsetenv("ZARN_PDF_PRINTER");
    EXPECT_EQ(r.exitCode, 0) << qPrintable(said(r));
    const QString text = test::pdfText(pdf);
    // The title and a column heading show that the report reached the PDF, not just that the
    // program ended well.
    EXPECT_TRUE(text.contains(QStringLiteral("Sales Item Query"))) << qPrintable(text);
    EXPECT_TRUE(text.contains(QStringLiteral("On Hand"))) << qPrintable(text);
}

} // namespace
