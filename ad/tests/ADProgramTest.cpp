// kvoad as a process, as a new user meets it from the launcher: its start-up
// gates, then on the demo shop a start that ends by Exit and one that ends
// by the application being told to quit.

#include "zarn/ad/SetupForms.h"
#include "zarn/db/Query.h"
#include "zarn/test/Artifacts.h"
#include "zarn/test/ModuleProgramTest.h"

#include <QTemporaryDir>

#include <QDir>

#include <gtest/gtest.h>

using namespace zarn;

namespace {

// Runs kvoad as a process with scripted input and judges it by exit code, message log and what it
// left in the database. The start-up gates use the first-start data, while the derived fixture
// puts the same machinery on the demo shop for the set-up windows and the two transfers. Tests
// prepare rows through the shared connection before a run and read them back through it
// afterwards. The transfers also print their journal to a PDF, whose text is then searched.
class ADProgram : public test::ModuleProgramTest {
protected:
    // The default argument gives the test framework the constructor without arguments it needs,
    // and still lets a derived fixture name another data set.
    explicit ADProgram(test::ShopDataset::Kind kind = test::ShopDataset::Kind::FirstStart)
        : ModuleProgramTest(QStringLiteral("kvoad"), kind)
    {
    }
};

TEST_F(ADProgram, StartedWithoutTheLaunchersLevelItSaysItBelongsToTheMainMenu)
{
    // The other runs pass the level and then the user, here 9 and ADMIN. No words at all and a
    // lone A must both be turned away, and since a ticket is issued each time, the refusal comes
    // from the words.
    for (const QStringList &words : {QStringList{}, QStringList{QStringLiteral("A")}}) {
        const Run r = run(words, issueTicket(), {QStringLiteral("ok")});
        EXPECT_EQ(r.exitCode, 1);
        ASSERT_EQ(r.log.size(), 1);
        // A log entry is the kind of message, its number and its text, parted by tabs.
        EXPECT_EQ(r.log.first(), QStringLiteral("info\t6044\tAdministration must be started from the Main Menu."));
    }
}

TEST_F(ADProgram, AnotherVersionOfTheDatabaseEndsIt)
{
    // Adding one makes the stored release differ from the present one without the test having to
    // know the number.
    con->execute(QStringLiteral("UPDATE ModVers SET ReleaseNo = ReleaseNo + 1 WHERE Module = 'AD'"));
    const Run r = run({QStringLiteral("9"), QStringLiteral("ADMIN")}, issueTicket(), {QStringLiteral("ok")});
    EXPECT_EQ(r.exitCode, 1);
    ASSERT_EQ(r.log.size(), 1);
    EXPECT_TRUE(r.log.first().startsWith(QStringLiteral("error\t6583\t"))) << qPrintable(r.log.first());
}

class ADProgramOnShop : public ADProgram {
protected:
    ADProgramOnShop() : ADProgram(test::ShopDataset::Kind::Shop) {}
};

TEST_F(ADProgramOnShop, OnTheDemoItEndsByExitAndByQuit)
{
    for (const char *last : {"do Exit1", "quit"}) {
        const Run r = run({QStringLiteral("9"), QStringLiteral("ADMIN")}, issueTicket(), {QLatin1String(last)});
        EXPECT_EQ(r.exitCode, 0) << last << ": " << qPrintable(r.errors) << qPrintable(r.log.join(QLatin1Char('\n')));
        // The log records the messages shown, so an empty one means that start and end passed
        // without a word to the user.
        EXPECT_TRUE(r.log.isEmpty()) << last << ": " << qPrintable(r.log.join(QLatin1Char('\n')));
    }
}

} // namespace

namespace {

// The set-up tools as a new administrator works them in the program: a PDF
// folder stored through the defaults window, last month closed in the
// periods window, and the program ending by Exit and by quit with the
// periods window still open.
TEST_F(ADProgramOnShop, TheDefaultsTakeANewPdfFolderAndThePeriodsWindowClosesLastMonth)
{
    // Clearing the path first means that the value found after the run can only have come from the
    // window.
    con->execute(QStringLiteral("UPDATE Sys SET PDFPath = NULL"));
    const QString pdf = made.tempDir() + QStringLiteral("/pdf-out");
    QDir().mkpath(pdf);
    Run r = run({QStringLiteral("9"), QStringLiteral("ADMIN")}, issueTicket(),
                {QStringLiteral("do mnuSysSetDefaults"), QStringLiteral("yes"), QStringLiteral("do tsOutput"),
                 QStringLiteral("focus edOPPDF"), QStringLiteral("type ") + pdf, QStringLiteral("do actOK"),
                 QStringLiteral("do Exit1")});
    EXPECT_EQ(r.exitCode, 0) << qPrintable(r.errors) << qPrintable(r.log.join(QLatin1Char('\n')));
    EXPECT_EQ(con->scalar(QStringLiteral("SELECT PDFPath FROM Sys")).toString(), pdf);
    // OK must rewrite the settings row in place; a second row in Sys would show here.
    EXPECT_EQ(con->scalar(QStringLiteral("SELECT COUNT(*) FROM Sys")).toInt(), 1);

    // Last month's row of the year the window shows first.
    const int yearStart = con->scalar(QStringLiteral("SELECT YEARSTART FROM Sys")).toInt();
    // Where last month is shorter, addMonths falls back to its last day, so 31 March gives 28 or
    // 29 February and the date stays inside last month.
    const QDate lastMonth = QDate::currentDate().addMonths(-1);
    // Years are looked up by their last two digits, so 2031 becomes 31.
    const QString yy = QString::number(ad::FiscalYear(QDate::currentDate(), yearStart)).right(2);
    ad::TPeriods periods(con);
    // Where the data has no periods for this year, twelve are made so that there are rows to
    // search and to step through.
    if (periods.Year(yy).isEmpty())
        periods.CreateYearPeriods(yy, yearStart, 12);
    const QList<ad::TPeriods::Row> rows = periods.Year(yy);
    int row = -1;
    // Both ends of a period belong to it. The index found is used twice: to name the period in the
    // SQL and as the number of Down keys in the grid, so it relies on the window listing the rows
    // in the order Year returns them. Index 4 means four Downs from the first row.
    for (int i = 0; i < rows.size(); ++i)
        if (rows[i].start <= lastMonth && lastMonth <= rows[i].end)
            row = i;
    // This happens in the first month of the fiscal year: with a January start, a run in January
    // looks for December, which lies in the previous year's rows. The PDF folder checks above have
    // already been made by then.
    if (row < 0)
        GTEST_SKIP() << "last month lies in the year before";
    // The period is opened again beforehand, so that a Y found later is the program's work.
    con->execute(QStringLiteral("UPDATE PERIODS SET CLOSED = NULL WHERE PERIOD = :P"), {{QStringLiteral("P"), rows[row].period}});
    con->execute(QStringLiteral("UPDATE Sys SET ARPERIOD = '0000', APPERIOD = '0000', GLPERIOD = '0000'"));
    // The order of the passes matters: the first closes the period and leaves by Exit, the second
    // only opens the window on the same row and quits. Finding Y after both shows that the close
    // was stored and that quitting did not undo it.
    for (const char *last : {"do Exit1", "quit"}) {
        QStringList script{QStringLiteral("do mnuGenPerEdit"), QStringLiteral("focus dbgPeriods")};
        for (int i = 0; i < row; ++i)
            script << QStringLiteral("key Down");
        // The text is wrapped because comparing two plain char pointers would compare addresses.
        // The answer no belongs to a question that follows the close, and the period must be
        // marked closed all the same.
        if (QLatin1String(last) == QLatin1String("do Exit1"))
            script << QStringLiteral("do bbnClosePeriod") << QStringLiteral("no");
        script << QLatin1String(last);
        r = run({QStringLiteral("9"), QStringLiteral("ADMIN")}, issueTicket(), script);
        EXPECT_EQ(r.exitCode, 0) << last << qPrintable(r.errors) << qPrintable(r.log.join(QLatin1Char('\n')));
        EXPECT_EQ(con->scalar(QStringLiteral("SELECT CLOSED FROM PERIODS WHERE PERIOD = :P"), {{QStringLiteral("P"), rows[row].period}})
                      .toString(),
                  QStringLiteral("Y"))
            << last;
    }
}

// The settings the window keeps out of sight stay as stored through an OK
// of the tabs a clerk can open.
TEST_F(ADProgramOnShop, TheDefaultsKeepTheirUnseenSettingsThroughOK)
{
    // Known values are written straight to the table first, so a column that OK blanks or resets
    // stands out in the comparison below.
    con->execute(QStringLiteral("UPDATE Sys SET STATEID = 'ST-0042', WADDRESS1 = '12 Dock Road', "
                                "SLSTXACCT = '01-00-2290', ICPI1 = 12, SSRATE = 6.2"));
    const Run r = run({QStringLiteral("9"), QStringLiteral("ADMIN")}, issueTicket(),
                {QStringLiteral("do mnuSysSetDefaults"), QStringLiteral("yes"), QStringLiteral("do tsGL"),
                 QStringLiteral("do tsInvoices"), QStringLiteral("do tsStatements"), QStringLiteral("do actOK"),
                 QStringLiteral("do Exit1")});
    EXPECT_EQ(r.exitCode, 0) << qPrintable(r.errors) << qPrintable(r.log.join(QLatin1Char('\n')));
    const QVariantList kept = con->row(QStringLiteral("SELECT STATEID, WADDRESS1, SLSTXACCT, ICPI1, SSRATE FROM Sys"));
    // The size is asserted before indexing, because a missing row would leave nothing to index.
    ASSERT_EQ(kept.size(), 5);
    EXPECT_EQ(kept[0].toString().trimmed(), QStringLiteral("ST-0042"));
    EXPECT_EQ(kept[1].toString().trimmed(), QStringLiteral("12 Dock Road"));
    EXPECT_EQ(kept[2].toString().trimmed(), QStringLiteral("01-00-2290"));
    EXPECT_EQ(kept[3].toInt(), 12);
    EXPECT_DOUBLE_EQ(kept[4].toDouble(), 6.2);
}

} // namespace

namespace {

// The customer transfer as a new administrator works it in the program: the
// demo's unapplied payment moved to another customer, the journal printed
// to PDF after the transfer holds both customers.
TEST_F(ADProgramOnShop, TheDemoUnappliedPaymentMovesToAnotherCustomerAndItsJournalPrints)
{
    QTemporaryDir out;
    const QString pdf = out.filePath(QStringLiteral("journal.pdf"));
    // The program takes its PDF target from the environment, so this comes before the run and is
    // cleared straight after it; kvoar is started later in this test.
    qputenv("ZARN_PDF_PRINTER", pdf.toUtf8());
    // The script picks the second choice of rbWhat, names both customers, marks the first line of
    // the grid with Space and then answers the prompts in the order they appear. A prompt added to
    // or dropped from the program shifts every answer after it.
    const Run r = run({QStringLiteral("9"), QStringLiteral("ADMIN")}, issueTicket(),
                      {QStringLiteral("do ARCustomerTransfer1"), QStringLiteral("yes"), QStringLiteral("do rbWhat2"),
                       QStringLiteral("focus dbeFrom"), QStringLiteral("type 1003"), QStringLiteral("focus dbeTo"),
                       QStringLiteral("type 1004"), QStringLiteral("focus dbgAR"), QStringLiteral("key Space"),
                       QStringLiteral("do btnOK"), QStringLiteral("yes"), QStringLiteral("yes"), QStringLiteral("ok"),
                       QStringLiteral("key Return"), QStringLiteral("do Exit1")});
    qunsetenv("ZARN_PDF_PRINTER");
    EXPECT_EQ(r.exitCode, 0) << qPrintable(r.errors) << qPrintable(r.log.join(QLatin1Char('\n')));
    // The tabs on both sides tie the match to the number field, so the same digits inside a
    // message text do not count.
    EXPECT_TRUE(r.log.join(QLatin1Char('\n')).contains(QStringLiteral("\t5045\t"))) << qPrintable(r.log.join(QLatin1Char('\n')));
    // Customer numbers are stored right-justified to six places, hence the two blanks before 1004.
    EXPECT_EQ(con->scalar(QStringLiteral("SELECT COUNT(*) FROM AR WHERE ID = '  1004' AND TYPE = 'UN' AND BAL = 85")).toInt(), 1);
    const QString text = test::pdfText(pdf);
    EXPECT_TRUE(text.contains(QStringLiteral("Accounts Receivable Transfer Transaction Journal"))) << qPrintable(text);
    EXPECT_TRUE(text.contains(QStringLiteral("1003")));
    EXPECT_TRUE(text.contains(QStringLiteral("1004")));

    // Accounts Receivable's account detail of the new customer lists the payment.
    const QStringList refs = [&] {
        // This list hides the temporary folder of the same name inside the lambda. Its order, by
        // date and then reference, has to match the account detail grid, because a position in it
        // becomes a count of key presses.
        QStringList out;
        db::Query q(con, QStringLiteral("SELECT REFERENCE, [DESC] FROM AR WHERE ID = '  1004' ORDER BY [DATE], REFERENCE"));
        q.open();
        for (q.first(); !q.eof(); q.next())
            out << q[QStringLiteral("DESC")].asString().trimmed();
        return out;
    }();
    // The moved payment carries the transfer's description.
    const QString moved = QStringLiteral("Transfer Payment on account, wrong cust");
    // indexOf gives -1 when the description is missing, which would send no Down keys and leave
    // the cursor on the wrong payment, so the test stops here and prints the list.
    const int at = int(refs.indexOf(moved));
    ASSERT_GE(at, 0) << qPrintable(refs.join(QLatin1Char(',')));
    // Ctrl+A makes the typed number replace what edID already holds, and Ctrl+Home starts the
    // count from the first row. With the payment at index 2, two Downs reach it.
    QStringList script{QStringLiteral("do mnuRptAcctDtlDisp"), QStringLiteral("focus edID"), QStringLiteral("key Ctrl+A"), QStringLiteral("type 1004"),
                       QStringLiteral("key Tab"), QStringLiteral("focus dbgDetail"), QStringLiteral("key Ctrl+Home")};
    for (int i = 0; i < at; ++i)
        script << QStringLiteral("key Down");
    script << QStringLiteral("key Right") << QStringLiteral("key Right")
           << QStringLiteral("shows ") + moved << QStringLiteral("ok") << QStringLiteral("quit");
    const Run ar = runProgram(QStringLiteral("kvoar"), {QStringLiteral("9"), QStringLiteral("ADMIN")}, issueTicket(), script);
    EXPECT_EQ(ar.exitCode, 0) << qPrintable(ar.errors) << qPrintable(refs.join(QLatin1Char('|')));
}

} // namespace

namespace {

// The supplier invoice transfer as a new administrator works it in the
// program: the demo's untouched invoice with both its ledger lines ticked,
// the journal printed to PDF after the transfer names its batch and both
// sides.
TEST_F(ADProgramOnShop, TheDemoSupplierInvoiceMovesToAnotherVendorAndItsJournalNamesTheBatch)
{
    QTemporaryDir out;
    const QString pdf = out.filePath(QStringLiteral("ap-journal.pdf"));
    qputenv("ZARN_PDF_PRINTER", pdf.toUtf8());
    // Tab leaves the invoice number before the grids are used. Space then ticks the invoice, and
    // Space, Down, Space ticks its two ledger lines one after the other.
    const Run r = run({QStringLiteral("9"), QStringLiteral("ADMIN")}, issueTicket(),
                      {QStringLiteral("do mniAPTransfer"), QStringLiteral("yes"), QStringLiteral("focus dbeFrom"),
                       QStringLiteral("type 2001"), QStringLiteral("focus dbeTo"), QStringLiteral("type 2002"),
                       QStringLiteral("focus dbeInv"), QStringLiteral("type TR-1001"), QStringLiteral("key Tab"), QStringLiteral("focus dbgAp"),
                       QStringLiteral("key Space"), QStringLiteral("focus dbgGL"), QStringLiteral("key Space"),
                       QStringLiteral("key Down"), QStringLiteral("key Space"), QStringLiteral("do btnOK"),
                       QStringLiteral("yes"), QStringLiteral("yes"), QStringLiteral("ok"), QStringLiteral("key Return"),
                       QStringLiteral("do Exit1")});
    qunsetenv("ZARN_PDF_PRINTER");
    EXPECT_EQ(r.exitCode, 0) << qPrintable(r.errors) << qPrintable(r.log.join(QLatin1Char('\n')));
    EXPECT_TRUE(r.log.join(QLatin1Char('\n')).contains(QStringLiteral("\t5045\t"))) << qPrintable(r.log.join(QLatin1Char('\n')));
    EXPECT_EQ(con->scalar(QStringLiteral("SELECT COUNT(*) FROM AP WHERE ID = '  2002' AND INVNO = 'TR-1001' AND BAL = 150")).toInt(), 1);
    // The batch number is not known beforehand, so it is read from the new vendor's ledger lines
    // and trimmed for the search in the journal.
    const QString batch =
        con->scalar(QStringLiteral("SELECT MAX(BATCH) FROM GL WHERE ID = '  2002' AND INVC = 'TR-1001'")).toString().trimmed();
    // An empty string is contained in every text, so without this check the search for the batch
    // below would pass with no batch at all.
    ASSERT_FALSE(batch.isEmpty());
    const QString text = test::pdfText(pdf);
    // Each text is looked for separately, so a failure names the one that is missing along with
    // the whole journal.
    for (const QString &shown : {QStringLiteral("Accounts Payable Transfer Transaction Journal"), QStringLiteral("Batch Number"),
                                 batch, QStringLiteral("Accounts Payable transactions."),
                                 QStringLiteral("General Ledger transactions."), QStringLiteral("TR-1001"),
                                 QStringLiteral("2001"), QStringLiteral("2002"), QStringLiteral("CR")})
        EXPECT_TRUE(text.contains(shown)) << qPrintable(shown) << "\n" << qPrintable(text);
}

} // namespace
