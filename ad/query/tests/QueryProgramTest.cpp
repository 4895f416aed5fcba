// The query builder as a new user meets it, in the real Administration
// program driven by a script: a demo customer found by part of its name and
// printed in a report of two columns.
#include "zarn/test/Artifacts.h"
#include "zarn/test/ModuleProgramTest.h"

#include <gtest/gtest.h>

using namespace zarn;

namespace {

class QueryProgram : public test::ModuleProgramTest {
protected:
    // Shop data is needed because the test looks up customer 1001 before it starts the program.
    QueryProgram() : ModuleProgramTest(QStringLiteral("kvoad"), test::ShopDataset::Kind::Shop) {}
};

TEST_F(QueryProgram, ADemoCustomerFoundByPartOfItsNameIsPrintedInATwoColumnReport)
{
    // The key carries two leading spaces to fill six characters, so the comparison has to include
    // them. The name is taken from the data, and a blank one stops the test, since an empty search
    // word would prove nothing.
    const QString company = con->scalar(QStringLiteral("SELECT COMPANY FROM CUST WHERE ID = '  1001'")).toString().trimmed();
    ASSERT_FALSE(company.isEmpty());
    // Typed in lower case while the check on the PDF expects upper case, so the builder's change
    // of case is covered too. For a company called Tile House the word is tile, and the printed
    // condition has to hold LIKE '%TILE%'.
    const QString word = company.section(QLatin1Char(' '), 0, 0).toLower();
    const QString pdf = made.tempDir() + QStringLiteral("/query.pdf");
    // Set before run so that the program can find the path, and removed before the exit code is
    // checked, because a failing ASSERT leaves the test at once and the variable would stay set
    // for later tests.
    qputenv("ZARN_PDF_PRINTER", pdf.toUtf8());
    // The steps depend on their order, since lbAvailable and bbnAdd occur in two windows: the
    // first COMPANY becomes a field to search on, the later ID and COMPANY become the two report
    // columns.
    const Run r = run({QStringLiteral("9"), QStringLiteral("ADMIN")}, issueTicket(),
                      {
                          QStringLiteral("do mniSuperQuery"),
                          QStringLiteral("focus cbTables"),
                          QStringLiteral("type CUST"),
                          QStringLiteral("do bbnOK"),
                          QStringLiteral("focus lbAvailable"),
                          QStringLiteral("type COMPANY"),
                          QStringLiteral("do bbnAdd"),
                          QStringLiteral("focus lbSearching"),
                          QStringLiteral("key Down"),
                          QStringLiteral("do rbString1"),
                          QStringLiteral("focus edString"),
                          QStringLiteral("type ") + word,
                          QStringLiteral("do rbReport"),
                          QStringLiteral("do bbnReportOps"),
                          QStringLiteral("focus lbAvailable"),
                          QStringLiteral("type ID"),
                          QStringLiteral("do bbnAdd"),
                          QStringLiteral("focus lbAvailable"),
                          QStringLiteral("type COMPANY"),
                          QStringLiteral("do bbnAdd"),
                          QStringLiteral("focus edReportTitle"),
                          QStringLiteral("type Demo Customers"),
                          QStringLiteral("do bbnOK"),
                          QStringLiteral("do bbnOK"),
                          QStringLiteral("do bbnPrint"),
                          // The set-up form stays open for the next query.
                          QStringLiteral("quit"),
                      });
    qunsetenv("ZARN_PDF_PRINTER");
    ASSERT_EQ(r.exitCode, 0) << qPrintable(r.errors) << qPrintable(r.log.join(QLatin1Char('\n')));
    const QString text = test::pdfText(pdf);
    EXPECT_TRUE(text.contains(QStringLiteral("Demo Customers"))) << qPrintable(text);
    EXPECT_TRUE(text.contains(QStringLiteral("Super Query Custom Report."))) << qPrintable(text);
    EXPECT_TRUE(text.contains(QStringLiteral("LIKE '%") + word.toUpper() + QStringLiteral("%'"))) << qPrintable(text);
    EXPECT_TRUE(text.contains(company)) << qPrintable(text);
    EXPECT_TRUE(text.contains(QStringLiteral("1001"))) << qPrintable(text);
}

} // namespace
