// The payables journals: what the invoice batch, memo and cheque journals
// print, read back from their lines and from the PDF written, and the marks
// they set only once an output finished.

#include "APFixture.h"

#include "zarn/ap/APJournals.h"
#include "zarn/ap/ChkReg.h"
#include "zarn/base/Print.h"
#include "zarn/common/ZarnException.h"
#include "zarn/ui/Prompt.h"

#include <QDateEdit>
#include <QFile>
#include <QLineEdit>
#include <QRadioButton>
#include <QProcess>
#include <QTemporaryDir>

using namespace zarn;

namespace {

// Checks the payables reports on a demo shop at two levels. body() lays a report out in memory and
// returns its lines as text, for exact comparison of columns and totals; printed() runs a whole
// print command through scripted dialogs into a PDF and returns the text of that. After a print
// command the tests read the database to see whether the mark was set, which must happen on output
// and not on cancel. Rows and cleared flags are put in place before the report or command runs.
class Journal : public aptest::APMainFixture {
protected:
    Journal() : APMainFixture(test::ShopDataset::Kind::Shop) {}

    // The report's column and plain lines, columns trimmed and joined by '|'.
    static QStringList body(TKvoReport &report, int width)
    {
        // The report is laid out afresh on each call, so a test can change the range in its dialog
        // and call body() again on the same object.
        report.DoReport(400, width);
        QStringList out;
        for (int i = 0; i < report.LineCount(); ++i) {
            const TRptLine &l = report.Line(i);
            // Lines of other kinds are dropped, so an index into the result is not an index into
            // the report.
            if (l.kind != TLineType::liColumns && l.kind != TLineType::liColumnsCenter && l.kind != TLineType::liLine)
                continue;
            QStringList texts;
            // Empty columns stay as empty texts, so the bars in an expected line count columns:
            // "||||||345.00|5.00" has six empty ones before the amount.
            for (const QString &t : l.texts)
                texts << t.trimmed();
            out << texts.join(QLatin1Char('|'));
        }
        return out;
    }
    // Runs `print` with the printer writing to a PDF file: the script picks
    // and prints; answers the text of the PDF.
    QString printed(const QStringList &script, const std::function<bool()> &print, bool &result)
    {
        // The name is the same for each call within a test, so a cancelled run goes before the
        // printed one; after it, the earlier PDF would be found.
        const QString pdf = pdfDir.filePath(QStringLiteral("out.pdf"));
        // The printer declared before is kept and put back after the run, so that later printing
        // does not go to this test's file.
        const QString before = DeclaredPdfPrinter();
        DeclarePdfPrinter(pdf);
        {
            ui::ScopedScriptedPrompter prompts(script);
            result = print();
        }
        DeclarePdfPrinter(before);
        // No file means nothing was output, and the answer is an empty text.
        if (!QFile::exists(pdf))
            return {};
        QProcess text;
        // "-layout" keeps the columns side by side as on the page, and the last "-" sends the text
        // to standard output. If pdftotext cannot be started the text is empty and the
        // expectations on it fail.
        text.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
        text.waitForFinished(30000);
        return QString::fromUtf8(text.readAllStandardOutput());
    }
    // A missing batch or a null flag also reads as false, so a false answer alone does not show
    // that the batch exists.
    bool journalPrinted(const QString &batch)
    {
        return con().scalar(QStringLiteral("SELECT PRNJRNL FROM BATCHTTL WHERE BATCH = :B"), {{QStringLiteral("B"), batch}}).toBool();
    }
    // GoogleTest makes a new fixture for each test, so the directory is new as well and is removed
    // with it.
    QTemporaryDir pdfDir;
    // Batch keys are right-justified to eight characters; the dialog scripts pick the same batch
    // as plain 5.
    const QString demoBatch = QStringLiteral("       5");
};

TEST_F(Journal, TwoInvoicesSharingAnAccountMakeOneSummaryEntry)
{
    ap::TAPBatchJournal report(demoBatch);
    const QStringList lines = body(report, 129);
    const QString joined = lines.join(QLatin1Char('\n'));
    EXPECT_TRUE(joined.contains(QStringLiteral("TM-4410"))) << qPrintable(joined);
    EXPECT_TRUE(joined.contains(QStringLiteral("SC-2207")));
    // This has to be an assertion that stops the test: without the heading indexOf gives -1, and
    // the loop below would start outside the list.
    ASSERT_EQ(lines.count(QStringLiteral("Summary of Accounts")), 1) << qPrintable(joined);
    const qsizetype summary = lines.indexOf(QStringLiteral("Summary of Accounts"));
    int floorCoverings = 0;
    // The search starts at the summary heading, so an account named higher up in the journal is
    // not counted.
    for (qsizetype i = summary; i < lines.size(); ++i)
        if (lines[i].contains(QStringLiteral("|COS - Floor Coverings|"))) {
            ++floorCoverings;
            // 310.00 is the account's sum over both invoices; two entries with a part each would
            // fail here and in the count below.
            EXPECT_TRUE(lines[i].endsWith(QStringLiteral("|310.00"))) << qPrintable(lines[i]);
        }
    EXPECT_EQ(floorCoverings, 1);
    // The totals under Amount and Discount; a zero discount prints blank.
    EXPECT_TRUE(lines.contains(QStringLiteral("||||||345.00|5.00"))) << qPrintable(joined);
    for (const QString &l : lines)
        if (l.contains(QStringLiteral("TM-4410"))) {
            // The closing bar stands before an empty discount column.
            EXPECT_TRUE(l.endsWith(QStringLiteral("|230.00|"))) << qPrintable(l);
        }
}

TEST_F(Journal, ABatchWithoutInvoicesPrintsHeadingsAndZeroTotalsAndNoSummary)
{
    // The batch is of the right type but holds no invoices, so the report is accepted and has
    // nothing to list.
    addBatch(QStringLiteral("      77"), QStringLiteral("AP"));
    ap::TAPBatchJournal report(QStringLiteral("      77"));
    const QStringList lines = body(report, 129);
    EXPECT_TRUE(lines.contains(QStringLiteral("Vend #|Customer|Invoice #|Date|Due Date|Description|Amount|Discount")))
        << qPrintable(lines.join(QLatin1Char('\n')));
    // Totals print their zeros, unlike the blank zero discount on an invoice line.
    EXPECT_TRUE(lines.contains(QStringLiteral("||||||0.00|0.00"))) << qPrintable(lines.join(QLatin1Char('\n')));
    EXPECT_FALSE(lines.contains(QStringLiteral("Summary of Accounts")));
}

TEST_F(Journal, AnotherTypeOfBatchOrNoneIsRefused)
{
    addBatch(QStringLiteral("      78"), QStringLiteral("CK"));
    // Batch 78 exists with type CK and gives 6247; batch 79 was never added and gives 6006.
    const std::pair<const char *, int> cases[] = {{"      78", 6247}, {"      79", 6006}};
    for (const auto &[batch, number] : cases) {
        try {
            // The refusal comes from the constructor, so no report object exists for a wrong
            // batch.
            ap::TAPBatchJournal report{QLatin1String(batch)};
            ADD_FAILURE() << batch;
        } catch (const EZarnException &e) {
            EXPECT_EQ(e.number(), number) << batch;
        }
    }
}

TEST_F(Journal, TheBatchIsMarkedOnlyWhenTheJournalWasOutput)
{
    // The flag is cleared first, so that a mark found later can only come from the print below.
    con().execute(QStringLiteral("UPDATE BATCHTTL SET PRNJRNL = FALSE WHERE BATCH = :B"), {{QStringLiteral("B"), demoBatch}});
    // It starts as true so that the false expected after the cancel must have come from the
    // command.
    bool result = true;
    // Cancelled in the output dialog: no mark.
    printed({QStringLiteral("pick 5"), QStringLiteral("do bbnCancel")}, &ap::PrintAPBatchJournal, result);
    EXPECT_FALSE(result);
    EXPECT_FALSE(journalPrinted(demoBatch));
    // Printed (to the PDF printer): marked, and the PDF reads as the journal.
    const QString text = printed({QStringLiteral("pick 5"), QStringLiteral("do bbnPrint")}, &ap::PrintAPBatchJournal, result);
    EXPECT_TRUE(result);
    EXPECT_TRUE(journalPrinted(demoBatch));
    EXPECT_TRUE(text.contains(QStringLiteral("A/P Invoice Batch Verification Report"))) << qPrintable(text);
    EXPECT_TRUE(text.contains(QStringLiteral("Summary of Accounts")));
    EXPECT_TRUE(text.contains(QStringLiteral("Batch Period :")));
}

TEST_F(Journal, TheMemoJournalTotalsDebitsAndCreditsAndMarksTheMemosPrintedOnOutput)
{
    // The first day of the current payables period; the invoices and memos all take this date, so
    // they lie inside that period.
    const QDate start = con().scalar(QStringLiteral("SELECT P.START FROM PERIODS P INNER JOIN Sys S ON P.PERIOD = S.APPERIOD")).toDate();
    con().execute(QStringLiteral("INSERT INTO AP (ID, REFERENCE, INVNO, \"TYPE\", \"DATE\", \"DESC\", AMT, BAL) VALUES "
                                 "('  2001', 'J00001', ' TM-1', 'IN', :D, 'Carpet', 100, 100)"),
                  {{QStringLiteral("D"), start}});
    con().execute(QStringLiteral("INSERT INTO AP (ID, REFERENCE, INVNO, \"TYPE\", \"DATE\", \"DESC\", AMT, BAL) VALUES "
                                 "('  2002', 'J00002', ' SC-1', 'IN', :D, 'Vinyl', 50, 50)"),
                  {{QStringLiteral("D"), start}});
    // A credit of 40 and a debit of 10, both stored positive with the side in DRCR. The journal
    // prints the credit as -40.00, so the total is 10 - 40 = -30.00.
    for (const auto &[ref, id, drcr, amt] : {std::tuple{"J00001", "  2001", "C", 40}, std::tuple{"J00002", "  2002", "D", 10}})
        con().execute(QStringLiteral("INSERT INTO APMemo (REFERENCE, ID, DRCR, AMT, \"DATE\", \"DESC\", ACCT) VALUES "
                                     "(:R, :I, :C, :A, :D, 'Memo', '')"),
                      {{QStringLiteral("R"), QLatin1String(ref)}, {QStringLiteral("I"), QLatin1String(id)},
                       {QStringLiteral("C"), QLatin1String(drcr)}, {QStringLiteral("A"), amt}, {QStringLiteral("D"), start}});
    // Cleared before the two runs below, which expect it to stay false after the cancel and turn
    // true after the print.
    con().execute(QStringLiteral("UPDATE Sys SET APMEMOPRN = FALSE"));
    ap::TAPMemoJournal report;
    const QStringList lines = body(report, 117);
    EXPECT_TRUE(lines.contains(QStringLiteral("Total Debits :||10.00"))) << qPrintable(lines.join(QLatin1Char('\n')));
    EXPECT_TRUE(lines.contains(QStringLiteral("Total Credits :||-40.00")));
    EXPECT_TRUE(lines.contains(QStringLiteral("Total :||-30.00")));
    // Both conditions are tested on one line; looked for separately in the whole text, they could
    // be met by two different lines.
    bool anyCredit = false;
    for (const QString &l : lines)
        anyCredit = anyCredit || (l.contains(QStringLiteral("|Credit Memo|")) && l.endsWith(QStringLiteral("|-40.00")));
    EXPECT_TRUE(anyCredit);

    bool result = true;
    printed({QStringLiteral("do bbnCancel")}, &ap::PrintAPMemoJournal, result);
    EXPECT_FALSE(result);
    EXPECT_FALSE(con().scalar(QStringLiteral("SELECT APMEMOPRN FROM Sys")).toBool());
    const QString text = printed({QStringLiteral("do bbnPrint")}, &ap::PrintAPMemoJournal, result);
    EXPECT_TRUE(result);
    EXPECT_TRUE(con().scalar(QStringLiteral("SELECT APMEMOPRN FROM Sys")).toBool());
    EXPECT_TRUE(text.contains(QStringLiteral("Total Credits :"))) << qPrintable(text);
}

TEST_F(Journal, AChequeJournalNeedsPrintedChequesOfItsKind)
{
    addBatch(QStringLiteral("      81"), QStringLiteral("CK"));              // not printed
    addBatch(QStringLiteral("      82"), QStringLiteral("CK"), false, true); // printed, only manual cheques
    addCheque(QStringLiteral("      81"), QStringLiteral("    11"), false);
    addCheque(QStringLiteral("      82"), QStringLiteral("    12"), true);
    // Batch 82 keeps its manual cheque, while manual cheques of other batches go.
    con().execute(QStringLiteral("DELETE FROM CHECKS WHERE \"MANUAL\" = TRUE AND BATCH <> '      82'"));
    // Batch 81 is refused as not printed (6185). Batch 82 is printed but holds no cheque of the
    // kind its journal lists (6184).
    const std::pair<const char *, int> cases[] = {{"      81", 6185}, {"      82", 6184}};
    for (const auto &[batch, number] : cases) {
        try {
            ap::CheckChequeJournal(QLatin1String(batch));
            ADD_FAILURE() << batch;
        } catch (const EZarnException &e) {
            EXPECT_EQ(e.number(), number) << batch;
        }
    }
    // With no batch given the check is for manual cheques, and an empty table leaves none to
    // journal.
    con().execute(QStringLiteral("DELETE FROM CHECKS"));
    try {
        ap::CheckChequeJournal(QString());
        ADD_FAILURE() << "manual";
    } catch (const EZarnException &e) {
        EXPECT_EQ(e.number(), 6184);
    }
}

TEST_F(Journal, TheManualChequeJournalListsTheChequesAndMarksThemJournaledOnOutput)
{
    addCheque(QStringLiteral("APMAN"), QStringLiteral("    12"), true);
    // An empty batch selects the manual cheques, as it does in CheckChequeJournal.
    ap::TChequeJournal report{QString()};
    const QStringList lines = body(report, 125);
    const QString company = con().scalar(QStringLiteral("SELECT COMPANY FROM VEND WHERE ID = '  2001'")).toString().trimmed();
    bool listed = false;
    // The number, company and amount must stand on the same line. The amount is not passed in this
    // test; 10.00 is what addCheque stores.
    for (const QString &l : lines)
        listed = listed || (l.startsWith(QStringLiteral("12|")) && l.contains(company) && l.endsWith(QStringLiteral("|10.00")));
    EXPECT_TRUE(listed) << qPrintable(lines.join(QLatin1Char('\n')));
    // It starts as false here, so the true expected below must come from the command.
    bool result = false;
    printed({QStringLiteral("do bbnPrint")}, &ap::PrintChequeJournalManual, result);
    EXPECT_TRUE(result);
    EXPECT_TRUE(con().scalar(QStringLiteral("SELECT JOURNALED FROM CHECKS WHERE \"CHECK\" = '    12'")).toBool());
}

TEST_F(Journal, TheRegisterComparesChequeNumbersAsNumbers)
{
    // The demo's own payments set aside: the register totals these alone.
    con().execute(QStringLiteral("DELETE FROM AP"));
    const QDate day(2026, 11, 3);
    // Stores a payment whose payment date and cheque date are the same day, so the date range at
    // the end of the test treats both alike.
    const auto pay = [&](const char *ref, const char *cheque, const char *id, int amt) {
        con().execute(QStringLiteral("INSERT INTO AP (ID, REFERENCE, INVNO, \"TYPE\", \"DATE\", \"DESC\", AMT, BAL, \"CHECK\", CKDATE) "
                                     "VALUES (:I, :R, ' TM-1', 'PA', :D, 'Payment', :A, 0, :C, :D)"),
                      {{QStringLiteral("I"), QLatin1String(id)}, {QStringLiteral("R"), QLatin1String(ref)},
                       {QStringLiteral("C"), QLatin1String(cheque)}, {QStringLiteral("A"), amt}, {QStringLiteral("D"), day}});
    };
    // Two payments on cheque 12 make 100.00 together; with the 25 on cheque 1500 the register
    // totals 125.00.
    pay("K00001", "    12", "  2001", 40);
    pay("K00002", "    12", "  2001", 60);
    pay("K00003", "  1500", "  2002", 25);
    ap::TChequeRegister report;
    // The dialog belongs to the report: what is set through this reference decides what the next
    // body() call prints. It is never shown here.
    ap::TfrmChkReg &d = report.dialog();
    d.rbNumber->setChecked(true);
    EXPECT_EQ(d.edFirst->text(), QStringLiteral("1"));
    EXPECT_EQ(d.edLast->text(), QStringLiteral("999999"));
    EXPECT_NO_THROW(d.Check());
    QStringList lines = body(report, 133);
    bool twelve = false, fifteenHundred = false;
    for (const QString &l : lines) {
        // The first line of cheque 12 ends with its own 40.00 followed by the cheque's total, 40 +
        // 60 = 100.00.
        twelve = twelve || (l.startsWith(QStringLiteral("12|")) && l.endsWith(QStringLiteral("|40.00|100.00")));
        fifteenHundred = fifteenHundred || l.startsWith(QStringLiteral("1500|"));
    }
    EXPECT_TRUE(twelve) << qPrintable(lines.join(QLatin1Char('\n')));
    EXPECT_TRUE(fifteenHundred);
    EXPECT_TRUE(lines.contains(QStringLiteral("Total Cheques:|125.00"))) << qPrintable(lines.join(QLatin1Char('\n')));
    EXPECT_TRUE(lines.contains(QStringLiteral("Cheque Number Range : 1 to 999999"))) << qPrintable(lines.join(QLatin1Char('\n')));
    // A narrower range by number leaves 1500 out.
    d.edFirst->setText(QStringLiteral("5"));
    d.edLast->setText(QStringLiteral("100"));
    lines = body(report, 133);
    for (const QString &l : lines)
        EXPECT_FALSE(l.startsWith(QStringLiteral("1500|"))) << qPrintable(l);
    // Numbers outside the bounds or crossed are refused, with the bounds.
    const struct {
        const char *first, *last;
        int number;
    } refused[] = {{"0", "10", 224}, {"1", "1000000", 224}, {"20", "10", 6007}};
    for (const auto &c : refused) {
        d.edFirst->setText(QLatin1String(c.first));
        d.edLast->setText(QLatin1String(c.last));
        try {
            d.Check();
            ADD_FAILURE() << c.first << " " << c.last;
        } catch (const EZarnException &e) {
            EXPECT_EQ(e.number(), c.number) << c.first << " " << c.last;
            if (c.number == 224) {
                EXPECT_EQ(QString::fromUtf8(e.what()), QStringLiteral("Cheque numbers must be between 1 and 999999."));
            }
        }
    }
    // By date: only the payments of the range.
    d.rbDate->setChecked(true);
    // The range starts the day after the payments, 4 to 8 November against 3 November, so the
    // register is empty but still prints its total line.
    d.edStart->setDate(day.addDays(1));
    d.edEnd->setDate(day.addDays(5));
    lines = body(report, 133);
    EXPECT_TRUE(lines.contains(QStringLiteral("Total Cheques:|0.00"))) << qPrintable(lines.join(QLatin1Char('\n')));
}

TEST_F(Journal, CashRequirementsListWhatThePreparedChequesPay)
{
    addBatch(QStringLiteral("      90"), QStringLiteral("CK"));
    // Each invoice has a balance of 100 but pays only the PDTODAY given here, 40 and 60, so a
    // report reading balances would show other figures.
    for (const auto &[seq, ref, id, pay] : {std::tuple{"000901", "Q00001", "  2001", 40}, std::tuple{"000902", "Q00002", "  2001", 60}})
        con().execute(QStringLiteral("INSERT INTO AP (ID, REFERENCE, INVNO, \"TYPE\", \"DATE\", DUEDATE, \"DESC\", AMT, BAL, "
                                     "CKBATCH, PDTODAY, INVSEQ) VALUES (:I, :R, ' TM-9', 'IN', :D, :D, 'Carpet', 100, 100, "
                                     "'      90', :P, :S)"),
                      {{QStringLiteral("I"), QLatin1String(id)}, {QStringLiteral("R"), QLatin1String(ref)},
                       {QStringLiteral("D"), QDate(2026, 11, 1)}, {QStringLiteral("P"), pay}, {QStringLiteral("S"), QLatin1String(seq)}});
    // INVNUMBERS is the INVSEQ values of the paid invoices run together, six characters each:
    // 000901 and 000902. The cheque's amount of 100 is the sum of the two payments.
    con().execute(QStringLiteral("INSERT INTO CHECKS (BATCH, ID, \"CHECK\", AMOUNT, INVNUMBERS, \"MANUAL\", VOID) "
                                 "VALUES ('      90', '  2001', '', 100, '000901000902', FALSE, FALSE)"));
    ap::TCashRequirements report(QStringLiteral("      90"));
    const QStringList lines = body(report, 130);
    int paid = 0;
    // The second column is empty on these lines, hence the two bars after the vendor.
    for (const QString &l : lines)
        if (l.startsWith(QStringLiteral("2001||")) && (l.endsWith(QStringLiteral("|40.00")) || l.endsWith(QStringLiteral("|60.00"))))
            ++paid;
    EXPECT_EQ(paid, 2) << qPrintable(lines.join(QLatin1Char('\n')));
    // Seven empty columns come before the total of 40 + 60.
    EXPECT_TRUE(lines.contains(QStringLiteral("|||||||100.00"))) << qPrintable(lines.join(QLatin1Char('\n')));
    EXPECT_TRUE(lines.contains(QStringLiteral("Batch # : 90"))) << qPrintable(lines.join(QLatin1Char('\n')));
}

} // namespace
