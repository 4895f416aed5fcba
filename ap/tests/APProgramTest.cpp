// kvoap as a process, as a new user meets it from the launcher: its start-up
// gates, then on the demo shop a start that ends by Exit and one that ends
// by the application being told to quit.

#include "zarn/test/ModuleProgramTest.h"
#include "zarn/db/Table.h"
#include "zarn/common/Messages.h"
#include "zarn/test/Artifacts.h"

#include <QFile>
#include <QProcess>
#include <gtest/gtest.h>

using namespace zarn;

namespace {

// The tests here use run, issueTicket, con and made, which come from the base class. A run takes
// the command-line words, a ticket and a list of scripted steps, and returns the exit code, a log
// of message boxes and the error output. The checks rely on log entries being laid out as kind,
// number and text separated by tabs.
class APProgram : public test::ModuleProgramTest {
protected:
    // TEST_F builds its fixture without arguments, so the default is what lets tests hang directly
    // on this class. A subclass passes another kind to start on different data.
    explicit APProgram(test::ShopDataset::Kind kind = test::ShopDataset::Kind::FirstStart)
        : ModuleProgramTest(QStringLiteral("kvoap"), kind)
    {
    }
};

// The other tests pass the words "9" and "ADMIN". Here the first word is either not a number or
// missing altogether, and both must end in the same way.
TEST_F(APProgram, StartedWithoutTheLaunchersLevelItSaysItBelongsToTheMainMenu)
{
    // The inner braces matter: the first list holds the single word "A", the second is an empty
    // list and not a list with an empty word in it.
    for (const QStringList &words : {QStringList{QStringLiteral("A")}, QStringList{}}) {
        const Run r = run(words, issueTicket(), {QStringLiteral("ok")});
        EXPECT_EQ(r.exitCode, 1);
        // This has to be an ASSERT, because first() on an empty list is undefined. The exact count
        // also proves that no second box followed the refusal.
        ASSERT_EQ(r.log.size(), 1);
        EXPECT_EQ(r.log.first(), QStringLiteral("info\t6044\tAccounts Payable must be started from the Main Menu."));
    }
}

// The words given are the accepted ones, so the refusal can only come from the changed version row
// and not from the level check.
TEST_F(APProgram, AnotherVersionOfTheDatabaseEndsIt)
{
    // Adding one to the stored number makes it differ whatever it stands at, so the test needs no
    // change when the module's version moves on. It must happen before the run, since the program
    // meets the row while starting.
    con->execute(QStringLiteral("UPDATE ModVers SET MinorNo = MinorNo + 1 WHERE Module = 'AP'"));
    const Run r = run({QStringLiteral("9"), QStringLiteral("ADMIN")}, issueTicket(), {QStringLiteral("ok")});
    EXPECT_EQ(r.exitCode, 1);
    ASSERT_EQ(r.log.size(), 1);
    // Only the kind and number are compared. The rest of the text is free to vary, and the whole
    // entry is printed on failure.
    EXPECT_TRUE(r.log.first().startsWith(QStringLiteral("error\t6583\t"))) << qPrintable(r.log.first());
}

// Runs the same program on the shop data, whose batches, vendors and references the tests below
// name literally. Changing those rows means changing the expected values here too.
class APProgramOnShop : public APProgram {
protected:
    APProgramOnShop() : APProgram(test::ShopDataset::Kind::Shop) {}
    // Shorthand for queries without parameters. Tests that bind values call con->scalar or
    // con->row themselves.
    QVariant value(const QString &sql) { return con->scalar(sql); }
    // Gathers everything a run reported into one text for failure messages: the log entries one to
    // a line, then the error output appended directly. It is static because it needs nothing but
    // the run.
    static QString said(const Run &r) { return r.log.join(QLatin1Char('\n')) + r.errors; }
};

TEST_F(APProgramOnShop, PostBatchInvoicesPostsTheDemoBatch)
{
    // Batch keys are right-aligned in eight columns, so batch 5 is stored as seven spaces and a 5.
    // Without this check the later count of 0 would also pass if the batch had never been there.
    ASSERT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM BATCHTTL WHERE BATCH = '       5' AND BATCHTYPE = 'AP'")).toInt(), 1);
    // The steps are played in order: "do" triggers a named control or menu item, "pick" chooses
    // from a list, and "yes" and "ok" answer the boxes that follow. The batch is picked by its
    // plain number, without the padding the table uses.
    const Run r = run({QStringLiteral("9"), QStringLiteral("ADMIN")}, issueTicket(),
                      {QStringLiteral("do mnuInvPostBatch"), QStringLiteral("pick 5"), QStringLiteral("yes"),
                       QStringLiteral("ok"), QStringLiteral("do Exit1")});
    EXPECT_EQ(r.exitCode, 0) << qPrintable(said(r));
    // The check asks whether the entry is contained, not whether it is alone, because the
    // confirmation answered with "yes" is logged as well.
    EXPECT_TRUE(r.log.contains(QStringLiteral("info\t5092\tAccounts Payable posting completed."))) << qPrintable(said(r));
    // Posting is proved from both sides: the batch header has gone from BATCHTTL, and its two
    // invoices stand in AP as type IN.
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM BATCHTTL WHERE BATCH = '       5'")).toInt(), 0);
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM AP WHERE REFERENCE IN ('DAP001', 'DAP002') AND \"TYPE\" = 'IN'")).toInt(), 2);
}

TEST_F(APProgramOnShop, ACreditMemoEnteredInTheMemoWindowIsPostedAndTheProgramEndsWithTheWindowOpen)
{
    // The invoice inserted below is dated on the first day of the period that Sys.APPERIOD points
    // at, so the date follows the data and is not fixed in the test.
    const QDate start = value(QStringLiteral("SELECT P.START FROM PERIODS P INNER JOIN Sys S ON P.PERIOD = S.APPERIOD")).toDate();
    // MIN reduces the answer to one account even if several share the description. The result is
    // typed into the account field further down.
    const QString acct = value(QStringLiteral("SELECT MIN(ACCT) FROM ACCT WHERE \"DESC\" = 'COS - Floor Coverings'")).toString();
    // The vendor ID is right-aligned in six columns, hence the two spaces before 2001. The one
    // bound date fills both DATE and DUEDATE, and the invoice starts with amount and balance both
    // at 100.
    con->execute(QStringLiteral("INSERT INTO AP (ID, REFERENCE, INVNO, \"TYPE\", \"DATE\", DUEDATE, \"DESC\", AMT, BAL, ENTITY, "
                                "INVSEQ) VALUES ('  2001', 'M00001', 'TM-4300', 'IN', :D, :D, 'Carpet', 100, 100, '', '900001')"),
                 {{QStringLiteral("D"), start}});
    const QString pdf = made.tempDir() + QStringLiteral("/memos.pdf");
    // The same work is done twice, ended first by the Exit menu item and then by the quit request.
    // No step closes the memo window before either.
    for (const char *last : {"do Exit1", "quit"}) {
        // Each pass must start from the same state. Without the reset the second memo would take
        // the balance from 60 to 20 and the check for 60 would fail.
        con->execute(QStringLiteral("UPDATE AP SET BAL = 100 WHERE REFERENCE = 'M00001'"));
        con->execute(QStringLiteral("DELETE FROM APMemo"));
        // A journal left over from the first pass would otherwise satisfy the text checks of the
        // second, even if that one printed nothing.
        QFile::remove(pdf);
        // The variable is set in the test's own process before the program starts and removed
        // after the run, so that it does not carry over into later tests.
        qputenv("ZARN_PDF_PRINTER", pdf.toUtf8());
        // The order counts: the memo is entered and saved with OK, its journal is printed while
        // the memo is still unposted, and only then is it posted. Posting asks two questions
        // before its closing message, hence "yes" twice and then "ok".
        const Run r = run({QStringLiteral("9"), QStringLiteral("ADMIN")}, issueTicket(),
                          {QStringLiteral("do mnuChkCRDREnter"), QStringLiteral("do bbnAdd"), QStringLiteral("focus dbeAcct"),
                           QStringLiteral("type ") + acct, QStringLiteral("focus dbeAmount"), QStringLiteral("type 40"),
                           QStringLiteral("focus dbeDesc"), QStringLiteral("type Short delivery"), QStringLiteral("do bbnOK"),
                           QStringLiteral("do mnuChkCRDRJournal"), QStringLiteral("do bbnPrint"),
                           QStringLiteral("do mnuChkCRDRPost"), QStringLiteral("yes"), QStringLiteral("yes"), QStringLiteral("ok"),
                           QLatin1String(last)});
        qunsetenv("ZARN_PDF_PRINTER");
        EXPECT_EQ(r.exitCode, 0) << last << ": " << qPrintable(said(r));
        // The final "-" sends the text to standard output, and -layout keeps the printed columns
        // in place. If the tool cannot be started or prints nothing, the journal text is empty and
        // the checks below fail.
        QProcess text;
        text.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
        text.waitForFinished(30000);
        const QString journal = QString::fromUtf8(text.readAllStandardOutput());
        EXPECT_TRUE(journal.contains(QStringLiteral("A/P Credit / Debit Memo"))) << last << ": " << qPrintable(journal);
        EXPECT_TRUE(journal.contains(QStringLiteral("Credit Memo"))) << last;
        // The amount was typed as a plain 40. The journal shows a credit memo with a minus sign.
        EXPECT_TRUE(journal.contains(QStringLiteral("-40.00"))) << last;
        EXPECT_TRUE(r.log.contains(QStringLiteral("info\t5178\tCheque Batch posting completed."))) << last << ": " << qPrintable(said(r));
        // The invoice began this pass at 100 and the credit memo took 40 off it, which leaves 60.
        // The empty APMemo table then shows that the posted memo does not stay behind as pending.
        EXPECT_DOUBLE_EQ(value(QStringLiteral("SELECT BAL FROM AP WHERE REFERENCE = 'M00001'")).toDouble(), 60.0) << last;
        EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM APMemo")).toInt(), 0) << last;
    }
}

// With no work done in between, both endings must return 0 and leave the log empty, so neither a
// start-up message nor a question on closing may appear.
TEST_F(APProgramOnShop, OnTheDemoItEndsByExitAndByQuit)
{
    for (const char *last : {"do Exit1", "quit"}) {
        const Run r = run({QStringLiteral("9"), QStringLiteral("ADMIN")}, issueTicket(), {QLatin1String(last)});
        EXPECT_EQ(r.exitCode, 0) << last << ": " << qPrintable(r.errors) << qPrintable(r.log.join(QLatin1Char('\n')));
        EXPECT_TRUE(r.log.isEmpty()) << last << ": " << qPrintable(r.log.join(QLatin1Char('\n')));
    }
}


TEST_F(APProgramOnShop, ANewUserEntersABatchPrintsItsJournalAndPostsIt)
{
    const QString pdf = made.tempDir() + QStringLiteral("/invoices.pdf");
    qputenv("ZARN_PDF_PRINTER", pdf.toUtf8());
    // The number is read before the program starts, because the batch made with New takes it. The
    // script picks that batch by this number for the journal and again for posting.
    const QString next = value(QStringLiteral("SELECT NEXTBATCH FROM Sys")).toString();
    // The batch total is typed first as 1125.00 and the single invoice is entered for the same
    // amount, so the two agree when the batch is closed. The journal is printed before posting,
    // since posting removes the batch.
    const Run r = run({QStringLiteral("9"), QStringLiteral("ADMIN")}, issueTicket(),
                      {QStringLiteral("do mnuInvEnterBatch"), QStringLiteral("do bbnNew"), QStringLiteral("focus edtTotal"),
                       QStringLiteral("type 1125.00"), QStringLiteral("do btnAdd"), QStringLiteral("text 2001"), QStringLiteral("key Return"), QStringLiteral("key Return"),
                       QStringLiteral("text NI-1125"), QStringLiteral("text Underlay, new stock"), QStringLiteral("text 1125.00"),
                       // No purchase order behind this invoice: the box is unticked first.
                       QStringLiteral("key Return"), QStringLiteral("do ckbHasPO"), QStringLiteral("do bbnStandardGST"),
                       // The open line's account, text and amount as offered; the last Enter posts it and
                       // opens the next invoice, which Delete takes back.
                       QStringLiteral("focus dbgDetail"), QStringLiteral("key Return"), QStringLiteral("key Return"),
                       QStringLiteral("key Return"), QStringLiteral("do btnDelete"), QStringLiteral("do btnOK"),
                       QStringLiteral("do mnuInvBatchJournal"), QStringLiteral("pick ") + next,
                       QStringLiteral("do bbnPrint"), QStringLiteral("do mnuInvPostBatch"), QStringLiteral("pick ") + next,
                       QStringLiteral("yes"), QStringLiteral("ok"), QStringLiteral("do Exit1")});
    qunsetenv("ZARN_PDF_PRINTER");
    EXPECT_EQ(r.exitCode, 0) << qPrintable(said(r));
    // The entry that must be absent is built from the message resource, in the same layout as a
    // logged box: kind, tab, number, tab, text.
    EXPECT_FALSE(r.log.contains(QStringLiteral("confirm\t5186\t") + LoadZarnResString(5186)))
        << "the total typed matches: OK closes at once; " << qPrintable(said(r));
    QProcess text;
    text.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    text.waitForFinished(30000);
    const QString journal = QString::fromUtf8(text.readAllStandardOutput());
    EXPECT_TRUE(journal.contains(QStringLiteral("NI-1125"))) << qPrintable(journal);
    // The amount is accepted with or without a thousands separator.
    EXPECT_TRUE(journal.contains(QStringLiteral("1,125.00")) || journal.contains(QStringLiteral("1125.00"))) << qPrintable(journal);
    EXPECT_TRUE(r.log.contains(QStringLiteral("info\t5092\tAccounts Payable posting completed."))) << qPrintable(said(r)) << " the log: " << qPrintable(r.log.join(QLatin1Char(10)));
    // The invoice number is unique to this test, so a count of exactly 1 shows that the invoice
    // was posted once, as an IN row with its full amount.
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM AP WHERE INVNO = 'NI-1125' AND \"TYPE\" = 'IN' AND AMT = 1125")).toInt(), 1);
    // The number is trimmed and padded again to match the stored key: a batch 57 becomes six
    // spaces and 57. An unpadded value could match nothing, and the expected 0 would then prove
    // nothing.
    EXPECT_EQ(con->scalar(QStringLiteral("SELECT COUNT(*) FROM BATCHTTL WHERE BATCH = :B"),
                          {{QStringLiteral("B"), next.trimmed().rightJustified(8)}})
                  .toInt(),
              0)
        << "posted batches leave";
}

TEST_F(APProgramOnShop, TheDemoBatchOpensInTheEditorAndItsHeldHistoryIsReached)
{
    // The "ok" after the held history item answers a window that leaves no log entry, otherwise
    // the check for an empty log would fail.
    const Run r = run({QStringLiteral("9"), QStringLiteral("ADMIN")}, issueTicket(),
                      {QStringLiteral("do mnuInvEnterBatch"), QStringLiteral("pick 16"), QStringLiteral("do btnOK"),
                       QStringLiteral("do mniRptHeldHist"), QStringLiteral("ok"), QStringLiteral("do Exit1")});
    EXPECT_EQ(r.exitCode, 0) << qPrintable(said(r));
    EXPECT_TRUE(r.log.isEmpty()) << "OK with the batch's own total closes at once: " << qPrintable(said(r));
}

TEST_F(APProgramOnShop, ABatchOpenElsewhereIsRefusedAsLocked)
{
    // Another session works on the demo batch: its header is in edit there.
    db::Table header(con, QStringLiteral("BATCHTTL"));
    // The index decides which column findKey searches, here the batch number in its padded
    // eight-column form.
    header.setIndexName(QStringLiteral("PK_BATCH"));
    header.open();
    // The row has to be found before it is put in edit, or the test would hold no lock on batch 16
    // and the program would have nothing to run into.
    ASSERT_TRUE(header.findKey({QStringLiteral("      16")}));
    // The edit is left open on purpose for the whole run. It is what makes the program see the
    // record as locked.
    header.edit();
    const Run r = run({QStringLiteral("9"), QStringLiteral("ADMIN")}, issueTicket(),
                      {QStringLiteral("do mnuInvEnterBatch"), QStringLiteral("pick 16"), QStringLiteral("ok"),
                       QStringLiteral("do Exit1")});
    // This may only come after the run has returned, because cancelling gives the record up.
    // Nothing was changed, so the header stays as it was.
    header.cancel();
    EXPECT_EQ(r.exitCode, 0) << qPrintable(said(r));
    // Exactly one entry is expected: the refusal itself. The program must then carry on and still
    // end normally through Exit, as the exit code of 0 shows.
    ASSERT_EQ(r.log.size(), 1) << qPrintable(said(r));
    EXPECT_TRUE(r.log.first().startsWith(QStringLiteral("error\t"))) << qPrintable(r.log.first());
    EXPECT_TRUE(r.log.first().contains(QStringLiteral("Record locked"))) << qPrintable(r.log.first());
}


TEST_F(APProgramOnShop, ANewUserPreparesPrintsJournalsAndPostsAChequeRun)
{
    const QString pdf = made.tempDir() + QStringLiteral("/cheques.pdf");
    qputenv("ZARN_PDF_PRINTER", pdf.toUtf8());
    // Trimmed because it is joined to "pick " in both scripts below. It is read before the first
    // run, which uses the number up for its new batch.
    const QString next = value(QStringLiteral("SELECT NEXTBATCH FROM Sys")).toString().trimmed();
    // The first of two starts prepares the cheques for vendor 2004 and prints them. The second
    // start journals and posts the same batch, so everything it needs must have been stored in the
    // database.
    const Run prepared = run({QStringLiteral("9"), QStringLiteral("ADMIN")}, issueTicket(),
                             {QStringLiteral("do mnuChkPrep"), QStringLiteral("do bbnNew"), QStringLiteral("do rbBalanceDue"),
                              QStringLiteral("focus edID"), QStringLiteral("type 2004"), QStringLiteral("do bbnOK"),
                              QStringLiteral("do bbnOK"), QStringLiteral("do bbnCancel"),
                              QStringLiteral("do mnuChkChkPrt"), QStringLiteral("pick ") + next, QStringLiteral("pick 01"),
                              QStringLiteral("do bbnOK"), QStringLiteral("yes"), QStringLiteral("do bbnPrint"),
                              QStringLiteral("do Exit1")});
    EXPECT_EQ(prepared.exitCode, 0) << qPrintable(said(prepared));
    // Both runs print to the same path, so the cheque is read here, before the second start prints
    // its journal there.
    const QString printed = test::pdfText(pdf);
    EXPECT_TRUE(printed.contains(QStringLiteral("Aotea Blinds & Awnings Ltd"))) << qPrintable(printed);
    // The cheque carries its amount twice, and both forms are checked: 632.50 in figures and the
    // same sum spelled out in words.
    EXPECT_TRUE(printed.contains(QStringLiteral("$632.50"))) << qPrintable(printed);
    EXPECT_TRUE(printed.contains(QStringLiteral("Six Hundred Thirty-Two Dollars and 50 Cents Only"))) << qPrintable(printed);
    EXPECT_TRUE(printed.contains(QStringLiteral("AB-134"))) << qPrintable(printed);
    // The bank's next cheque number has moved on by one. The cheque just printed took 1001, which
    // is the number looked up in the history after posting, and 1002 is next.
    EXPECT_EQ(value(QStringLiteral("SELECT CHECKNO FROM BANKLIST WHERE BANKNO = '01'")).toInt(), 1002);

    // The cash account is read from the bank row while the step list is being built, so the script
    // picks whatever account the data holds for bank 01.
    const Run posted = run({QStringLiteral("9"), QStringLiteral("ADMIN")}, issueTicket(),
                           {QStringLiteral("do mniChequeJournalPrep"), QStringLiteral("pick ") + next,
                            QStringLiteral("do bbnPrint"), QStringLiteral("do mniChequePostPrep"),
                            QStringLiteral("pick ") + next,
                            QStringLiteral("pick ") + value(QStringLiteral("SELECT CSHACCT FROM BANKLIST WHERE BANKNO = '01'")).toString(),
                            QStringLiteral("yes"), QStringLiteral("no"),
                            QStringLiteral("ok"),
                            QStringLiteral("do Exit1")});
    qunsetenv("ZARN_PDF_PRINTER");
    EXPECT_EQ(posted.exitCode, 0) << qPrintable(said(posted));
    EXPECT_TRUE(test::pdfText(pdf).contains(QStringLiteral("Cheque Journal (Prepared Cheques)"))) << qPrintable(said(posted));
    // The expected text comes from the message resource with 249 as its argument, not from a
    // literal as in the invoice tests.
    EXPECT_TRUE(posted.log.contains(QStringLiteral("info\t5092\t") + LoadZarnResString(5092, {249})))
        << qPrintable(said(posted));
    // Cheque numbers are right-aligned in six columns, so 1001 is looked up with two spaces in
    // front. A zero balance on DCQ001 then shows that the invoice is fully paid.
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM ChecksHist WHERE \"CHECK\" = '  1001'")).toInt(), 1);
    EXPECT_DOUBLE_EQ(value(QStringLiteral("SELECT BAL FROM AP WHERE REFERENCE = 'DCQ001' AND \"TYPE\" = 'IN'")).toDouble(), 0.0);
}


// A new user's supplier invoice for the demo's receipted carpet order: the
// tax defaults with "Has Purchase Order", the order picked, its lines
// ticked in "Manage P.O.s" and written to the invoice; then the installer's
// invoice of the demo checked against his work order and the difference
// recorded as a cost correction.
TEST_F(APProgramOnShop, ANewUserMatchesAnInvoiceToTheDemoOrderAndChecksTheInstallersWorkOrder)
{
    const QString next = value(QStringLiteral("SELECT NEXTBATCH FROM Sys")).toString().trimmed();
    // The typed total and the invoice amount are both 902.75, tax included. The order lines and
    // the tax line must add up to that same figure.
    const Run matched = run({QStringLiteral("9"), QStringLiteral("ADMIN")}, issueTicket(),
                            {QStringLiteral("do mnuInvEnterBatch"), QStringLiteral("do bbnNew"), QStringLiteral("focus edtTotal"),
                             QStringLiteral("type 902.75"), QStringLiteral("do btnAdd"), QStringLiteral("text 2001"),
                             QStringLiteral("key Return"), QStringLiteral("key Return"), QStringLiteral("text AS-5006"),
                             QStringLiteral("text Aspen carpet"), QStringLiteral("text 902.75"), QStringLiteral("key Return"),
                             QStringLiteral("do bbnStandardGST"), QStringLiteral("pick 5006"), QStringLiteral("do mniLinesAll"),
                             QStringLiteral("do btnOK"), QStringLiteral("do btnOK"), QStringLiteral("do Exit1")});
    EXPECT_EQ(matched.exitCode, 0) << qPrintable(said(matched));
    const QString batch = next.rightJustified(8);
    // The program assigns the reference itself, so it is looked up by the invoice number typed in.
    // If it is empty the test stops, since the line checks below all search by it.
    const QString reference =
        con->scalar(QStringLiteral("SELECT REFERENCE FROM APBatch WHERE INVNO = 'AS-5006'")).toString();
    ASSERT_FALSE(reference.isEmpty()) << qPrintable(said(matched));
    // A positive IPDetID marks the line that came from the order. Its 785.00 is the amount before
    // tax.
    EXPECT_EQ(con->scalar(QStringLiteral("SELECT COUNT(*) FROM APBtchDT WHERE REFERENCE = :R AND AMOUNT = 785 AND IPDetID > 0"),
                          {{QStringLiteral("R"), reference}})
                  .toInt(),
              1)
        << "the order's arrived line: " << qPrintable(said(matched));
    // The order line is 785.00 and the invoice 902.75, so the remaining lines must come to 117.75,
    // which is 15 percent of 785.00.
    EXPECT_EQ(con->scalar(QStringLiteral("SELECT SUM(AMOUNT) FROM APBtchDT WHERE REFERENCE = :R"), {{QStringLiteral("R"), reference}})
                  .toDouble(),
              902.75)
        << "with its tax the whole invoice";
    // The batch was entered but not posted, so its header must still be there. This is the
    // opposite of the posting tests, which expect a count of 0.
    EXPECT_EQ(con->scalar(QStringLiteral("SELECT COUNT(*) FROM BATCHTTL WHERE BATCH = :B"), {{QStringLiteral("B"), batch}}).toInt(), 1);

    // A second start opens batch 17. The "key Down" moves to the next row of the work order grid
    // before the adjustment is made, so the row order of that order matters to the test.
    const Run checked = run({QStringLiteral("9"), QStringLiteral("ADMIN")}, issueTicket(),
                            {QStringLiteral("do mnuInvEnterBatch"), QStringLiteral("pick 17"), QStringLiteral("focus dbgDetail"),
                             QStringLiteral("do bbnWO"), QStringLiteral("focus grdWorkOrder"), QStringLiteral("key Down"),
                             QStringLiteral("do btnAdjust"), QStringLiteral("text 300"), QStringLiteral("do bbnAutoGen"),
                             QStringLiteral("do btnOK"), QStringLiteral("do btnOK"), QStringLiteral("do Exit1")});
    EXPECT_EQ(checked.exitCode, 0) << qPrintable(said(checked));
    // The correction row carries no invoice reference of its own in this query. It is reached from
    // the batch line of DAP014 through the APBtchDtOE header, which shares number and type with
    // the detail row.
    const QVariantList row = con->row(QStringLiteral("SELECT D.Ship, D.Cost, D.Item FROM APBtchDtOEDet D INNER JOIN APBtchDtOE H "
                                                     "ON H.Number = D.Number AND H.Type = D.Type INNER JOIN APBtchDT L "
                                                     "ON L.DetailID = H.APDetailID WHERE L.REFERENCE = 'DAP014'"));
    // An empty row means no correction was recorded. Stopping here gives that as the reason
    // instead of three failed comparisons on missing values.
    ASSERT_FALSE(row.isEmpty()) << qPrintable(said(checked));
    EXPECT_DOUBLE_EQ(row.value(0).toDouble(), 1.0);
    EXPECT_DOUBLE_EQ(row.value(1).toDouble(), 20.0) << "300.00 for the laying the order prices at 280.00";
    EXPECT_EQ(row.value(2).toString().trimmed(), QStringLiteral("LAB-CARPET"));
}

// The payables a new user sets off and pays outside the cheque run, on the
// demo's own rows.
TEST_F(APProgramOnShop, ANewUserAppliesTheDemoCreditToItsTwoInvoicesAndPostsIt)
{
    // The vendor field may already hold text, so Ctrl+A selects it before 2005 is typed over it.
    // The credit of 100 is then split over two invoices, 60 on the first and 40 on the next row,
    // so that both sides agree before Post.
    const Run r = run({QStringLiteral("9"), QStringLiteral("ADMIN")}, issueTicket(),
                      {QStringLiteral("do mniChkApplyCredits"), QStringLiteral("focus edID"), QStringLiteral("key Ctrl+A"),
                       QStringLiteral("type 2005"), QStringLiteral("key Tab"), QStringLiteral("focus dbgCredits"),
                       QStringLiteral("type 100"), QStringLiteral("key Return"), QStringLiteral("focus dbgInvoices"),
                       QStringLiteral("type 60"), QStringLiteral("key Return"), QStringLiteral("key Down"),
                       QStringLiteral("type 40"), QStringLiteral("key Return"), QStringLiteral("do bbnPost"),
                       QStringLiteral("yes"), QStringLiteral("ok"), QStringLiteral("do bbnOK"), QStringLiteral("do Exit1")});
    EXPECT_EQ(r.exitCode, 0) << qPrintable(said(r));
    // Reads one balance by reference. Both types are allowed because the credit and the invoices
    // it pays are checked through the same query.
    const auto bal = [this](const char *ref) {
        return value(QStringLiteral("SELECT BAL FROM AP WHERE REFERENCE = '%1' AND \"TYPE\" IN ('IN', 'CR')")
                         .arg(QLatin1String(ref)))
            .toDouble();
    };
    // The whole credit is used up and the 60 clears DAP202. The 40 leaves 30 on DAP203, which
    // therefore stood at 70.
    EXPECT_DOUBLE_EQ(bal("DAP201"), 0.0) << qPrintable(said(r));
    EXPECT_DOUBLE_EQ(bal("DAP202"), 0.0);
    EXPECT_DOUBLE_EQ(bal("DAP203"), 30.0);
    // Amounts marked for applying must not survive the posting. Null and zero both count as
    // nothing marked.
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM AP WHERE ToApply IS NOT NULL AND ToApply <> 0")).toInt(), 0);
}

TEST_F(APProgramOnShop, AManualChequeIsEnteredJournaledAndPostedIntoABatchOfItsOwn)
{
    const QString pdf = made.tempDir() + QStringLiteral("/manual.pdf");
    qputenv("ZARN_PDF_PRINTER", pdf.toUtf8());
    // The cheque number 4321 is typed by hand and 60 is entered as paid today. Journal and posting
    // follow in the same run, and the cash account to pick is read from the bank row beforehand.
    const Run r = run({QStringLiteral("9"), QStringLiteral("ADMIN")}, issueTicket(),
                      {QStringLiteral("do mnuChkManual"), QStringLiteral("focus edFind"), QStringLiteral("type 2005"),
                       QStringLiteral("key Return"), QStringLiteral("focus dbeCheck"), QStringLiteral("type 4321"),
                       QStringLiteral("focus dbeMPDToday"), QStringLiteral("type 60"), QStringLiteral("do bbnOK"),
                       QStringLiteral("do mniChequeJournalManual"), QStringLiteral("do bbnPrint"),
                       QStringLiteral("do mniChequePostManual"),
                       QStringLiteral("pick ") + value(QStringLiteral("SELECT CSHACCT FROM BANKLIST WHERE BANKNO = '01'")).toString(),
                       QStringLiteral("yes"), QStringLiteral("no"), QStringLiteral("ok"), QStringLiteral("do Exit1")});
    qunsetenv("ZARN_PDF_PRINTER");
    EXPECT_EQ(r.exitCode, 0) << qPrintable(said(r)) << qPrintable(r.log.join(QLatin1Char('\n')));
    EXPECT_TRUE(test::pdfText(pdf).contains(QStringLiteral("4321"))) << qPrintable(said(r)) << qPrintable(r.log.join(QLatin1Char('\n')));
    EXPECT_DOUBLE_EQ(value(QStringLiteral("SELECT BAL FROM AP WHERE REFERENCE = 'DAP202' AND \"TYPE\" = 'IN'")).toDouble(), 0.0)
        << qPrintable(said(r));
    // The history row tells which batch the cheque was posted under. It must be filled and must
    // differ from "APMAN", and no cheque marked manual may remain in CHECKS.
    const QString batch = value(QStringLiteral("SELECT BATCH FROM ChecksHist WHERE \"CHECK\" = '  4321'")).toString();
    EXPECT_FALSE(batch.isEmpty()) << qPrintable(said(r));
    EXPECT_NE(batch.trimmed(), QStringLiteral("APMAN"));
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM CHECKS WHERE \"MANUAL\" = TRUE")).toInt(), 0);
}

TEST_F(APProgramOnShop, AnInstantChequeIsPrintedToPdfAndWritesItsThreeGLRows)
{
    const QString pdf = made.tempDir() + QStringLiteral("/instant.pdf");
    qputenv("ZARN_PDF_PRINTER", pdf.toUtf8());
    const QString expense = value(QStringLiteral("SELECT MIN(ACCT) FROM ACCT WHERE \"DESC\" = 'COS - Floor Coverings'")).toString();
    // Focus returns to the description after the account is typed, so the account field has been
    // left before OK is pressed.
    const Run r = run({QStringLiteral("9"), QStringLiteral("ADMIN")}, issueTicket(),
                      {QStringLiteral("do InstantCheck1"), QStringLiteral("focus edVend"), QStringLiteral("type 2004"),
                       QStringLiteral("focus edDesc"), QStringLiteral("type Awning call-out"), QStringLiteral("focus edAmount"),
                       QStringLiteral("type 115.00"), QStringLiteral("focus edAcct2"), QStringLiteral("type ") + expense,
                       QStringLiteral("focus edDesc"), QStringLiteral("do bbnOK"), QStringLiteral("pick 01"),
                       QStringLiteral("do bbnOK"), QStringLiteral("yes"), QStringLiteral("do bbnPrint"), QStringLiteral("ok"),
                       QStringLiteral("do Exit1")});
    qunsetenv("ZARN_PDF_PRINTER");
    EXPECT_EQ(r.exitCode, 0) << qPrintable(said(r));
    EXPECT_TRUE(test::pdfText(pdf).contains(QStringLiteral("Aotea Blinds & Awnings Ltd"))) << qPrintable(said(r));
    // MAX takes the highest batch with this description. If there is none the query yields null,
    // which becomes an empty string and stops the test before the ledger is read.
    const QString batch = value(QStringLiteral("SELECT MAX(BATCH) FROM PstdGLBatch WHERE \"DESC\" = 'AP Instant Cheque'")).toString();
    ASSERT_FALSE(batch.isEmpty()) << qPrintable(said(r));
    // One query fetches the number of rows and both sums, so the three checks look at the same
    // ledger rows. Equal debits and credits show that the entry balances.
    const QVariantList gl = con->row(QStringLiteral("SELECT COUNT(*), SUM(DEBIT), SUM(CREDIT) FROM GL WHERE BATCH = :B"),
                                     {{QStringLiteral("B"), batch}});
    EXPECT_EQ(gl.value(0).toInt(), 3);
    EXPECT_DOUBLE_EQ(gl.value(1).toDouble(), 115.0) << "100.00 and its 15.00 of tax";
    EXPECT_DOUBLE_EQ(gl.value(2).toDouble(), 115.0);
}

TEST_F(APProgramOnShop, EFTToDirectLinkWritesTheDemoBatchAndMarksItExported)
{
    // A batch counts as not yet exported when Processed is either null or false. The closing count
    // uses the same condition, so it must find rows here for its 0 to mean anything.
    const QString batch =
        value(QStringLiteral("SELECT MIN(BATCH) FROM EFTDetails WHERE Processed IS NULL OR Processed = FALSE")).toString();
    ASSERT_FALSE(batch.isEmpty());
    // The path is given without an extension. The program writes to the same name with .txt added,
    // which is where the test looks.
    const QString file = made.tempDir() + QStringLiteral("/payments");
    const Run r = run({QStringLiteral("9"), QStringLiteral("ADMIN")}, issueTicket(),
                      {QStringLiteral("do mniEFTToDirectLink1"), QStringLiteral("pick ") + batch.trimmed(),
                       QStringLiteral("file ") + file, QStringLiteral("ok"), QStringLiteral("do Exit1")});
    EXPECT_EQ(r.exitCode, 0) << qPrintable(said(r));
    QFile written(file + QStringLiteral(".txt"));
    ASSERT_TRUE(written.open(QIODevice::ReadOnly)) << qPrintable(said(r));
    // The file must consist of this single line and nothing else. It is opened without text mode,
    // so the carriage return and line feed are compared as written. The batch keeps its stored
    // padding, and the vendor its two leading spaces.
    EXPECT_EQ(written.readAll(), QByteArrayLiteral("540.00,12-3456-7890103-00,Comfortstep Underlays Ltd,") +
                                     batch.toLatin1() + QByteArrayLiteral(",  2003,") + batch.toLatin1() +
                                     QByteArrayLiteral(",CU-7815,UNDERLAYS,Tarrowdale Flooring\r\n"));
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM EFTDetails WHERE Processed IS NULL OR Processed = FALSE")).toInt(), 0);
}

TEST_F(APProgramOnShop, TheEFTBatchReportOfTheDemoBatchTotalsItsVendor)
{
    // Unlike the export test, this takes the lowest batch whether or not it has been exported,
    // since the report does not depend on that here.
    const QString batch = value(QStringLiteral("SELECT MIN(BATCH) FROM EFTDetails")).toString();
    ASSERT_FALSE(batch.isEmpty());
    const QString pdf = made.tempDir() + QStringLiteral("/eft.pdf");
    qputenv("ZARN_PDF_PRINTER", pdf.toUtf8());
    const Run r = run({QStringLiteral("9"), QStringLiteral("ADMIN")}, issueTicket(),
                      {QStringLiteral("do mniReportsEFT"), QStringLiteral("pick ") + batch.trimmed(),
                       QStringLiteral("do bbnPrint"), QStringLiteral("do Exit1")});
    qunsetenv("ZARN_PDF_PRINTER");
    EXPECT_EQ(r.exitCode, 0) << qPrintable(said(r));
    const QString text = test::pdfText(pdf);
    EXPECT_TRUE(text.contains(QStringLiteral("Electronic Funds Transfer Batch Report."))) << qPrintable(text);
    EXPECT_TRUE(text.contains(QStringLiteral("Vendor : 2003 - Comfortstep Underlays Ltd"))) << qPrintable(text);
    EXPECT_TRUE(text.contains(QStringLiteral("Grand Total"))) << qPrintable(text);
    EXPECT_TRUE(text.contains(QStringLiteral("540.00"))) << qPrintable(text);
    // Dated as the run paid, the day of its ledger lines.
    const QDate paid = con->scalar(QStringLiteral("SELECT MIN(\"DATE\") FROM GL WHERE BATCH = :B"),
                                   {{QStringLiteral("B"), batch}})
                           .toDate();
    // An invalid date would turn into an empty string, which every text contains, so the check
    // below would pass without proving anything.
    ASSERT_TRUE(paid.isValid());
    EXPECT_TRUE(text.contains(paid.toString(db::shortDateFormat()))) << qPrintable(text);
}

// As a clerk met it: the demo's invoice batch posted through the posting
// library, then in the same run Cheque Preparation, New, "Zero", vendor 2001
// typed and left with Tab, OK. The vendor's open invoices, the one just
// posted among them, are listed with nothing to pay; OK there makes no
// cheque, Done ends the run and Exit the program.
TEST_F(APProgramOnShop, AfterAPostingChequePreparationOfANewBatchAtZeroListsTheVendorsInvoicesUnpaid)
{
    // Kept as a string because the same count is taken before and after the run, and the
    // difference is what matters.
    const QString chequeBatches = QStringLiteral("SELECT COUNT(*) FROM BATCHTTL WHERE BATCHTYPE = 'CK'");
    const int before = value(chequeBatches).toInt();
    // A "shows " with nothing after it expects the focused cell to be empty. It is asked once on
    // each of three rows, moving down in between, which matches the three open invoices counted at
    // the end.
    const Run r = run({QStringLiteral("9"), QStringLiteral("ADMIN")}, issueTicket(),
                      {QStringLiteral("do mnuInvPostBatch"), QStringLiteral("pick 5"), QStringLiteral("yes"),
                       QStringLiteral("ok"), // 5092
                       QStringLiteral("do mnuChkPrep"), QStringLiteral("do bbnNew"), QStringLiteral("do rbZero"),
                       QStringLiteral("focus edID"), QStringLiteral("type 2001"), QStringLiteral("key Tab"),
                       QStringLiteral("do bbnOK"),
                       // Paid Today, the grid's last column, as the clerk reads it: empty on every row.
                       QStringLiteral("focus dbgInvoices"), QStringLiteral("key End"), QStringLiteral("shows "),
                       QStringLiteral("key Down"), QStringLiteral("shows "), QStringLiteral("key Down"),
                       QStringLiteral("shows "), QStringLiteral("do bbnOK"), QStringLiteral("do bbnCancel"),
                       QStringLiteral("do Exit1")});
    EXPECT_EQ(r.exitCode, 0) << qPrintable(said(r));
    // The posting's question and its end; the cheque run says nothing.
    ASSERT_EQ(r.log.size(), 2) << qPrintable(said(r));
    EXPECT_TRUE(r.log.first().startsWith(QStringLiteral("confirm\t"))) << qPrintable(said(r));
    EXPECT_EQ(r.log.last(), QStringLiteral("info\t5092\tAccounts Payable posting completed.")) << qPrintable(said(r));
    // The new batch keeps its header even though no cheque was made, so the count rises by one
    // while CHECKS stays empty.
    EXPECT_EQ(value(chequeBatches).toInt(), before + 1);
    // Sorting by zrecno in descending order puts the newest cheque batch first, and the scalar
    // read takes that row's total.
    EXPECT_EQ(value(QStringLiteral("SELECT TOTAL FROM BATCHTTL WHERE BATCHTYPE = 'CK' ORDER BY zrecno DESC")).toDouble(), 0.0);
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM CHECKS")).toInt(), 0);
    // The invoices must be open and untouched: a balance remains, nothing is entered as paid today
    // and no cheque batch has claimed them.
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM AP WHERE ID = '  2001' AND \"TYPE\" = 'IN' AND BAL <> 0 "
                                   "AND PDTODAY IS NULL AND CKBATCH IS NULL"))
                  .toInt(),
              3);
}

} // namespace
