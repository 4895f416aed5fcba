// kvogl as a process on the demo shop, as a new user reconciles the bank
// and closes last year.

#include "zarn/gl/GLText.h"
#include "zarn/test/Artifacts.h"
#include "zarn/test/ModuleProgramTest.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace zarn;

namespace {

using gl::rs;

// Runs the General Ledger program with a script of user actions and then judges it by its exit
// code, its message log, its printed PDF and the rows it left in the database. Each script line is
// one action or one answer to a message, so the order must match the order in which the program
// asks. The two counting helpers tell the stages of a reconciliation apart: a tick is held in
// CURREC, and posting turns it into a mark in REC.
class CashRecProgram : public test::ModuleProgramTest {
protected:
    CashRecProgram() : ModuleProgramTest(rs("kvogl"), test::ShopDataset::Kind::Shop) {}
    int reconciled()
    {
        // Batch numbers are stored right-aligned in eight places, so the blanks inside the quotes
        // are part of the key: four blanks and "9801".
        return con->scalar(rs("SELECT COUNT(*) FROM GL WHERE REC = 'X' AND BATCH IN ('    9801', '    9802')")).toInt();
    }
    int ticked()
    {
        // Rows already reconciled are left out, so this counts ticks still waiting to be posted.
        return con->scalar(rs("SELECT COUNT(*) FROM GL WHERE CURREC = 'X' AND REC IS NULL")).toInt();
    }
};

TEST_F(CashRecProgram, ANewUserTicksAndPostsTheDemoBankThenCreatesTheClosingBatch)
{
    // The bank is picked before the deposits list takes the focus, and Return then ticks the row
    // the list stands on. Posting raises two messages in turn, so it needs two answers before the
    // year-end command can start.
    const Run r = run({rs("9"), rs("ADMIN")}, issueTicket(),
                      {
                          rs("do mnuChkRec"),
                          rs("pick 01"),
                          rs("focus dbgDeposits"),
                          rs("key Return"),
                          rs("do bbnPost"),
                          rs("ok"), // 13052
                          rs("ok"), // 5045
                          rs("do mnuYrEClose"),
                          rs("yes"), // 13040
                          rs("ok"),  // 13041
                          rs("quit"),
                      });
    EXPECT_EQ(r.exitCode, 0) << qPrintable(r.errors) << qPrintable(r.log.join(QLatin1Char('\n')));
    const QString log = r.log.join(QLatin1Char('\n'));
    // The tabs on both sides make the number match a whole field of a log line and not digits
    // inside a longer text.
    EXPECT_TRUE(log.contains(rs("\t13052\t"))) << qPrintable(log);
    EXPECT_TRUE(log.contains(rs("\t5045\t"))) << qPrintable(log);
    EXPECT_TRUE(log.contains(rs("\t13041\t"))) << qPrintable(log);
    // Asks for at least one reconciled row on the cash account of bank 01. Batch 9803 is left out,
    // so a reconciled row there cannot satisfy the check.
    EXPECT_GE(con->scalar(rs("SELECT COUNT(*) FROM GL WHERE REC = 'X' AND ACCT IN (SELECT CSHACCT FROM BANKLIST "
                             "WHERE BANKNO = '01') AND BATCH <> '    9803'"))
                  .toInt(),
              1);
    // Exactly one, so a closing batch made twice would fail as well as one not made.
    EXPECT_EQ(con->scalar(rs("SELECT COUNT(*) FROM BATCHTTL WHERE CLOSING = :T"), {{rs("T"), true}}).toInt(), 1);
}

TEST_F(CashRecProgram, QuittingWithTheReconciliationOpenKeepsItsTicks)
{
    // Counted before the run, so ticks the dataset may already hold do not disturb the comparison.
    const int before = ticked();
    const Run r = run({rs("9"), rs("ADMIN")}, issueTicket(),
                      {rs("do mnuChkRec"), rs("pick 01"), rs("focus dbgDeposits"), rs("key Return"), rs("quit")});
    EXPECT_EQ(r.exitCode, 0) << qPrintable(r.errors) << qPrintable(r.log.join(QLatin1Char('\n')));
    // The one Return adds one tick, and it must still be in the database after the program has
    // quit with the window open.
    EXPECT_EQ(ticked(), before + 1);
    // Nothing was posted, so the tick must not have become a reconciled mark.
    EXPECT_EQ(reconciled(), 0);
}

// The demo's laying invoice moved to the suspense account as a new user
// does it: the command, two typed accounts, a description, Space on the
// invoice's row, OK, Yes.
TEST_F(CashRecProgram, ANewUserMovesTheDemoLayingInvoiceToSuspenseByABookingJournal)
{
    // Each "type" goes to the field focused just before it. In the list, Down leaves the first row
    // for the second and Space then marks that one; without the Down the cheque would be moved
    // instead of the invoice.
    const Run r = run({rs("9"), rs("ADMIN")}, issueTicket(),
                      {
                          rs("do mniEntrySDBooking"),
                          rs("focus edFromAcct"),
                          rs("type 01-01-5200"),
                          rs("focus edToAcct"),
                          rs("type 01-01-9990"),
                          rs("focus edBatchDesc"),
                          rs("type Laying to suspense"),
                          rs("focus dbgGL"),
                          // The demo's AP cheque comes first, then the laying invoice.
                          rs("key Down"),
                          rs("key Space"),
                          rs("do bbnOK"),
                          rs("yes"), // the question
                          rs("ok"),  // the batch's number
                          rs("quit"),
                      });
    EXPECT_EQ(r.exitCode, 0) << qPrintable(r.errors) << qPrintable(r.log.join(QLatin1Char('\n')));
    const QString log = r.log.join(QLatin1Char('\n'));
    EXPECT_TRUE(log.contains(rs("\t18302\t"))) << qPrintable(log);
    // The number is given by the program during the run, so the batch is found again by the
    // description typed in the script.
    const QString batch =
        con->scalar(rs("SELECT BATCH FROM BATCHTTL WHERE \"DESC\" = 'Laying to suspense' AND BATCHTYPE = 'GL'")).toString();
    // Stops here if there is no batch, as the counts below would then say nothing about the
    // journal's lines.
    ASSERT_FALSE(batch.isEmpty()) << qPrintable(log);
    // Moving 250 out of 01-01-5200 takes two lines: a credit of 250 there and a debit of 250 on
    // 01-01-9990. Together they balance.
    EXPECT_EQ(con->scalar(rs("SELECT COUNT(*) FROM BatchDet WHERE BATCH = :B AND INVC = 'BJ0001' AND ((ACCT = '01-01-5200' "
                             "AND CREDIT = 250) OR (ACCT = '01-01-9990' AND DEBIT = 250))"),
                          {{rs("B"), batch}})
                  .toInt(),
              2);
    // The count above looks just for the two expected lines; this one shows that the batch holds
    // no further lines.
    EXPECT_EQ(con->scalar(rs("SELECT COUNT(*) FROM BatchDet WHERE BATCH = :B"), {{rs("B"), batch}}).toInt(), 2);
}

// The reconciliation printed to PDF, then last year's closing batch made
// and its General Journal printed, as for any batch.
TEST_F(CashRecProgram, TheReconciliationPrintsAndTheClosingBatchsJournalPrintsLikeAnyBatchs)
{
    QTemporaryDir out;
    const QString pdf = out.filePath(rs("job.pdf"));
    // Read before the closing batch is made, since that batch is expected to take this number. It
    // is kept as a plain number without leading blanks, which is why the statements below compare
    // it with TRIM(BATCH).
    const QString closing = QString::number(con->scalar(rs("SELECT NEXTBATCH FROM Sys")).toInt());
    // Set in the test's own environment before the program starts, so that the process run next
    // can inherit it and print to this file.
    qputenv("ZARN_PDF_PRINTER", pdf.toUtf8());
    const Run printed = run({rs("9"), rs("ADMIN")}, issueTicket(),
                            {
                                rs("do mnuChkRec"),
                                rs("pick 01"),
                                rs("do bbnPrint"),
                                rs("no"), // 13059: every row, not only the reconciled
                                // The print dialog's default button (the window has a Print of its own).
                                rs("key Return"),
                                rs("quit"),
                            });
    // The variable belongs to the whole test process and would otherwise reach later runs too.
    qunsetenv("ZARN_PDF_PRINTER");
    EXPECT_EQ(printed.exitCode, 0) << qPrintable(printed.errors) << qPrintable(printed.log.join(QLatin1Char('\n')));
    const QString report = test::pdfText(pdf);
    for (const char *text : {"Reconciliation Report", "Options", "Showing : All", "Open Deposits", "Banked deposits - counter",
                             "Deduct Open Deposits", "Add Open WithDrawals", "GL Balance"})
        EXPECT_TRUE(report.contains(QLatin1String(text)))
            << text << qPrintable(report) << qPrintable(printed.log.join(QLatin1Char('\n')));

    // The second run prints to the same path. Without removing the file, a run that printed
    // nothing would leave the reconciliation's text to be read as the journal.
    QFile::remove(pdf);
    qputenv("ZARN_PDF_PRINTER", pdf.toUtf8());
    // Closing and printing happen in one run: the batch must exist before the journal command can
    // pick it by the number read earlier.
    const Run closed = run({rs("9"), rs("ADMIN")}, issueTicket(),
                           {
                               rs("do mnuYrEClose"),
                               rs("yes"), // 13040
                               rs("ok"),  // 13041
                               rs("do mnuEntGenJournal"),
                               rs("pick ") + closing,
                               rs("do bbnPrint"),
                               rs("quit"),
                           });
    qunsetenv("ZARN_PDF_PRINTER");
    EXPECT_EQ(closed.exitCode, 0) << qPrintable(closed.errors) << qPrintable(closed.log.join(QLatin1Char('\n')));
    EXPECT_TRUE(closed.log.join(QLatin1Char('\n')).contains(rs("\t13041\t"))) << qPrintable(closed.log.join(QLatin1Char('\n')));
    const QString journal = test::pdfText(pdf);
    EXPECT_TRUE(journal.contains(rs("General Journal"))) << qPrintable(journal);
    EXPECT_TRUE(journal.contains(rs("Closing "))) << qPrintable(journal);
    // Printed: the batch may now be posted like any other.
    EXPECT_TRUE(con->scalar(rs("SELECT PRNJRNL FROM BATCHTTL WHERE TRIM(BATCH) = :B AND CLOSING = :T"),
                            {{rs("B"), closing}, {rs("T"), true}})
                    .toBool());

    // The batch falls in last year's final period, which the demo keeps
    // closed: opened again (as the period editor's toggle does), the
    // ordinary posting takes it and marks the year for its purge.
    EXPECT_EQ(con->scalar(rs("SELECT P.CLOSED FROM PERIODS P INNER JOIN BATCHTTL T ON T.PERIOD = P.PERIOD WHERE TRIM(T.BATCH) = :B"),
                          {{rs("B"), closing}})
                  .toString(),
              rs("Y"));
    // The period is looked up through the batch, so the test need not know which one it is;
    // clearing CLOSED is what opens it.
    con->execute(rs("UPDATE PERIODS SET CLOSED = NULL WHERE PERIOD = (SELECT PERIOD FROM BATCHTTL WHERE TRIM(BATCH) = :B)"),
                 {{rs("B"), closing}});
    // A third run, with a ticket of its own. The posting command needs a batch whose journal is
    // printed, which the run before has provided.
    const Run posted = run({rs("9"), rs("ADMIN")}, issueTicket(),
                           {
                               rs("do mnuPostSelective"),
                               rs("pick ") + closing,
                               rs("yes"), // 5097
                               rs("ok"),  // 5092
                               rs("quit"),
                           });
    EXPECT_EQ(posted.exitCode, 0) << qPrintable(posted.errors) << qPrintable(posted.log.join(QLatin1Char('\n')));
    // The log is searched as a list here, so one entry must equal this text in full, unlike the
    // searches in the joined log above.
    EXPECT_TRUE(posted.log.contains(rs("info\t5092\tGeneral Ledger posting completed.")))
        << qPrintable(posted.log.join(QLatin1Char('\n')));
    EXPECT_TRUE(con->scalar(rs("SELECT REINIT FROM Sys")).toBool());
}

} // namespace
