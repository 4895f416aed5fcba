// The receivables batch journals: what each prints, read back from its
// lines and from the PDF written, and the marks they set only once an
// output finished and only while the batch still holds what was printed.

#include "zarn/ar/ARJournals.h"

#include "zarn/base/Print.h"
#include "zarn/base/TblSys.h"
#include "zarn/common/ZarnException.h"
#include "zarn/test/Artifacts.h"
#include "zarn/test/ShopDataset.h"
#include "zarn/ui/Prompt.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <algorithm>
#include <functional>
#include <memory>

namespace zarn::ar {
namespace {

QString s(const char *t) { return QString::fromLatin1(t); }

// Gives the number of the EZarnException raised by the call, or 0 when nothing was thrown. Any
// other exception passes through and fails the test.
int raised(const std::function<void()> &call)
{
    try {
        call();
    } catch (const EZarnException &e) {
        return e.number();
    }
    return 0;
}

// Each test gets its own data set with one customer and two accounts, in which the helpers create
// batches directly by SQL. Reports are then built without a dialog and read back as text lines.
class ARJournal : public ::testing::Test {
protected:
    ARJournal() : dm(TdmSys::Create(made.path()))
    {
        period = con().scalar(s("SELECT ARPERIOD FROM Sys")).toString();
        // Two days after the start of the current receivables period, so that batch and documents
        // carry a date related to the period they name.
        day = con().scalar(s("SELECT START FROM PERIODS WHERE PERIOD = :P"), {{s("P"), period}}).toDate().addDays(2);
        // The ID is padded on the left as the program stores it; the expected lines contain it
        // trimmed.
        con().execute(s("INSERT INTO CUST (ID, COMPANY, ENTITY, InActive) VALUES ('  9801', 'Rimu Flooring Ltd', 'E1', FALSE)"));
        for (const auto &[acct, desc] : {std::pair{"98-00-4100", "Sales - Carpet"}, std::pair{"98-00-2200", "GST Collected"}})
            con().execute(s("INSERT INTO ACCT (ACCT, [DESC]) VALUES (:A, :D)"), {{s("A"), QLatin1String(acct)}, {s("D"), QLatin1String(desc)}});
    }
    // The printer declared by a test outlives the fixture object, so it is cleared here lest the
    // next test find it.
    ~ARJournal() override { DeclarePdfPrinter(QString()); }

    db::Connection &con() { return *dm->MainCon(); }

    QString addBatch(const char *code, const char *type)
    {
        // Batch codes are stored right-justified in eight characters: "9701" becomes four blanks
        // and 9701. The returned value is the padded one, and lookups need exactly that.
        const QString batch = s(code).rightJustified(8);
        con().execute(s("INSERT INTO BATCHTTL (BATCH, BATCHTYPE, PERIOD, [DATE], PRNJRNL, CLOSING) VALUES (:B, :T, :P, :D, FALSE, FALSE)"),
                      {{s("B"), batch}, {s("T"), QLatin1String(type)}, {s("P"), period}, {s("D"), day}});
        return batch;
    }
    bool marked(const QString &batch)
    {
        return con().scalar(s("SELECT PRNJRNL FROM BATCHTTL WHERE BATCH = :B"), {{s("B"), batch}}).toBool();
    }
    // The report's column and plain lines, columns trimmed and joined by '|'.
    static QStringList body(TKvoReport &report)
    {
        // Runs the build directly, without the output dialog, so no mark is set by reading the
        // lines.
        report.DoReport(400, 140);
        QStringList out;
        for (int i = 0; i < report.LineCount(); ++i) {
            const TRptLine &l = report.Line(i);
            if (l.kind == TLineType::liSeparators)
                continue;
            // Empty columns stay as empty strings, so the number of bars shows in which column a
            // value stands: "|Batch Total||||165.00" has its amount in the sixth.
            QStringList texts;
            for (const QString &t : l.texts)
                texts << t.trimmed();
            out << texts.join(QLatin1Char('|'));
        }
        return out;
    }
    // Counts the lines that contain the part, not its occurrences; a line holding it twice counts
    // once.
    static int count(const QStringList &lines, const QString &part)
    {
        return int(std::count_if(lines.begin(), lines.end(), [&](const QString &l) { return l.contains(part); }));
    }

    // An invoice batch of two invoices: the sales account in both, the tax
    // account met after it in the first.
    QString invoiceBatch()
    {
        // The accounts of each invoice add up to its amount, 100 + 15 = 115 and 50, so the batch
        // total and the sum of the summary are both 165.
        const QString batch = addBatch("9701", "AR");
        const struct {
            const char *ref, *invNo, *amt;
            int order;
        } invoices[] = {{"JI0001", "  AR9001", "115", 1}, {"JI0002", "  AR9002", "50", 2}};
        for (const auto &i : invoices)
            con().execute(s("INSERT INTO ARBatch (BATCH, ID, REFERENCE, INVNO, [DESC], [DATE], AMT, BAL, [TYPE], ListOrder) "
                            "VALUES (:B, '  9801', :R, :N, 'Carpet laid', :D, :A, :A, 'IN', :O)"),
                          {{s("B"), batch}, {s("R"), QLatin1String(i.ref)}, {s("N"), QLatin1String(i.invNo)}, {s("D"), day},
                           {s("A"), s(i.amt).toDouble()}, {s("O"), i.order}});
        const struct {
            const char *ref, *acct, *amount;
            int order;
        } lines[] = {{"JI0001", "98-00-4100", "100", 1}, {"JI0001", "98-00-2200", "15", 2}, {"JI0002", "98-00-4100", "50", 1}};
        for (const auto &l : lines)
            con().execute(s("INSERT INTO ARBtchDT (REFERENCE, BATCH, ACCT, [DESC], AMOUNT, TAXCODE, ListOrder) "
                            "VALUES (:R, :B, :A, 'Line', :M, 'G', :O)"),
                          {{s("R"), QLatin1String(l.ref)}, {s("B"), batch}, {s("A"), QLatin1String(l.acct)},
                           {s("M"), s(l.amount).toDouble()}, {s("O"), l.order}});
        return batch;
    }

    // Declared before dm on purpose: members are initialised in this order and dm opens the path
    // of made. They are destroyed in reverse, so the database is closed before its folder goes.
    test::ShopDataset made{test::ShopDataset::Kind::Shop};
    std::unique_ptr<TdmSys> dm;
    QString period;
    QDate day;
};

TEST_F(ARJournal, OneAccountInTwoInvoicesGivesOneSummaryLineAndAccountsPrintInCodeOrder)
{
    TARInvoiceBatchJournal report(invoiceBatch());
    // Set by hand so that the result does not depend on which programs the data set has installed.
    report.GLInstalled = true;
    const QStringList lines = body(report);
    const QString all = lines.join(QLatin1Char('\n'));
    EXPECT_TRUE(lines.contains(s("9801|Rimu Flooring Ltd|AR9001|%1|Carpet laid|115.00").arg(day.toString(db::shortDateFormat()))))
        << qPrintable(all);
    EXPECT_TRUE(lines.contains(s("|G|98-00-2200 - GST Collected|Line|15.00"))) << qPrintable(all);
    EXPECT_TRUE(lines.contains(s("|Batch Total||||165.00"))) << qPrintable(all);
    const qsizetype summary = lines.indexOf(s("Summary of Accounts"));
    ASSERT_GE(summary, 0) << qPrintable(all);
    // Searches only from the summary heading on, because the same account codes also appear in the
    // lines under the invoices.
    const QStringList after = lines.mid(summary);
    const qsizetype gst = after.indexOf(s("98-00-2200|GST Collected|15.00"));
    const qsizetype sales = after.indexOf(s("98-00-4100|Sales - Carpet|150.00"));
    EXPECT_GE(gst, 0) << qPrintable(all);
    // Account 98-00-4100 is met first, in the first line of the first invoice, so a summary in
    // order of appearance would fail here.
    EXPECT_GT(sales, gst) << "met first, printed after the lower code";
    // One line for both invoices, 100 + 50 = 150; without merging there would be two.
    EXPECT_EQ(count(after, s("98-00-4100")), 1);
}

TEST_F(ARJournal, WithoutTheLedgerProgramOnlyInvoicesAndTheTotalPrint)
{
    TARInvoiceBatchJournal report(invoiceBatch());
    report.GLInstalled = false;
    const QStringList lines = body(report);
    const QString all = lines.join(QLatin1Char('\n'));
    // The part AR900 matches both AR9001 and AR9002, one line each.
    EXPECT_EQ(count(lines, s("AR900")), 2) << qPrintable(all);
    EXPECT_TRUE(lines.contains(s("|Batch Total||||165.00"))) << qPrintable(all);
    // The prefix is common to both test accounts, so this covers account lines and summary alike.
    EXPECT_EQ(count(lines, s("98-00-")), 0) << qPrintable(all);
    EXPECT_EQ(count(lines, s("Summary of Accounts")), 0);
}

TEST_F(ARJournal, APaymentWithThreeAllocationsPrintsFourLinesAndTheTotalSumsOnlyDiscountsAndPaid)
{
    const QString batch = addBatch("9702", "PA");
    // Only the first allocation refers to this row; it is the source of the 300.00 shown as
    // invoice total and previous balance.
    con().execute(s("INSERT INTO AR (ID, REFERENCE, INVNO, [TYPE], AMT, BAL, [DATE]) VALUES ('  9801', 'JA0001', '  AR8001', 'IN', 300, 300, :D)"),
                  {{s("D"), day}});
    con().execute(s("INSERT INTO PAYMENTS (BATCH, REFERENCE, ID, [TYPE], [CHECK], AMOUNT, [DATE], ListOrder) "
                    "VALUES (:B, 'JP0001', '  9801', 'C', '004512', 250, :D, 1)"),
                  {{s("B"), batch}, {s("D"), day}});
    // One allocation for each wording: posted with a ledger row, unposted with an invoice number,
    // and unposted without number or kind.
    const struct {
        const char *arRef, *invNo, *oedt;
        double paid, disc;
        bool posted;
        int order;
    } allocations[] = {{"JA0001", "  AR8001", "P", 200, 10, true, 1},
                       {"", "    9002", "I", 30, 0, false, 2},
                       {"", "", "", 20, 0, false, 3}};
    for (const auto &a : allocations)
        con().execute(s("INSERT INTO PAYDET (PAYREF, ARREF, INVNO, PDTODAY, DISCOUNT, FROMPOSTED, OEDT, ListOrder) "
                        "VALUES ('JP0001', :R, :N, :P, :S, :F, :O, :L)"),
                      {{s("R"), QLatin1String(a.arRef)}, {s("N"), QLatin1String(a.invNo)}, {s("P"), a.paid}, {s("S"), a.disc},
                       {s("F"), a.posted}, {s("O"), QLatin1String(a.oedt)}, {s("L"), a.order}});
    TARPaymentBatchJournal report(batch);
    const QStringList lines = body(report);
    const QString all = lines.join(QLatin1Char('\n'));
    const qsizetype payment = lines.indexOf(s("9801|Rimu Flooring Ltd|%1|004512|250.00||||").arg(day.toString(db::shortDateFormat())));
    ASSERT_GE(payment, 0) << qPrintable(all);
    // Checked by position after the payment row, which also proves the ListOrder sequence of the
    // allocations.
    EXPECT_EQ(lines.value(payment + 1), s("|Payment for Posted Invoice - AR8001|300.00|300.00|10.00|200.00"));
    // The two empty columns show that an unposted allocation has no ledger amounts, while a
    // discount of zero is still printed as 0.00.
    EXPECT_EQ(lines.value(payment + 2), s("|Unapplied Payment for Invoice 9002|||0.00|30.00"));
    EXPECT_EQ(lines.value(payment + 3), s("|Unapplied Payment|||0.00|20.00"));
    // Discounts 10 + 0 + 0 and paid 200 + 30 + 20. The columns above them stay empty although the
    // first allocation shows 300.00 in both.
    EXPECT_TRUE(lines.contains(s("|Batch Total|||10.00|250.00"))) << qPrintable(all);
}

TEST_F(ARJournal, MemosOfCreditsOnlyEndInANegativeTotal)
{
    // The journal reads every pending memo of the system, so any row that came with the data set
    // would change the totals.
    con().execute(s("DELETE FROM ARMemo"));
    con().execute(s("INSERT INTO AR (ID, REFERENCE, INVNO, [TYPE], AMT, BAL, [DESC]) VALUES ('  9801', 'JM0001', '  AR7001', 'IN', 80, 80, 'Vinyl')"));
    // Two memos on the same invoice, which makes the invoice row appear twice, once above each
    // memo.
    for (const char *amt : {"15", "5"})
        con().execute(s("INSERT INTO ARMemo (REFERENCE, [TYPE], DRCR, AMT, [DATE], [DESC], ID, ACCT) "
                        "VALUES ('JM0001', 'IN', 'C', :A, :D, 'Goodwill', '  9801', '98-00-4100')"),
                      {{s("A"), s(amt).toDouble()}, {s("D"), day}});
    TARMemoJournal report;
    const QStringList lines = body(report);
    const QString all = lines.join(QLatin1Char('\n'));
    EXPECT_EQ(count(lines, s("9801|Rimu Flooring Ltd|AR7001|IN|Vinyl|80.00|80.00|")), 2) << qPrintable(all);
    EXPECT_TRUE(lines.contains(s("|Credit Memo|%1|98-00-4100 - Sales - Carpet|Goodwill|15.00").arg(day.toString(db::shortDateFormat()))))
        << qPrintable(all);
    EXPECT_TRUE(lines.contains(s("||||Total Debits|0.00"))) << qPrintable(all);
    EXPECT_TRUE(lines.contains(s("||||Total Credits|20.00")));
    // The label in the report ends with a blank, which the trimming in body removes. The value is
    // 0 - 20.
    EXPECT_TRUE(lines.contains(s("||||Total|-20.00")));
}

TEST_F(ARJournal, ARefundBatchListsItsRefundsAndAnEmptyOneOnlyItsHeader)
{
    // The header row exists but no refund does, so the constructor accepts the batch and the build
    // takes its path without a total.
    const QString empty = addBatch("9703", "RE");
    TRefundBatchJournal none(empty);
    const QStringList noLines = body(none);
    EXPECT_TRUE(noLines.contains(s("Cust#|Company|Inv#|Date|Description|Amount"))) << qPrintable(noLines.join(QLatin1Char('\n')));
    EXPECT_EQ(count(noLines, s("Total Refund")), 0);

    const QString batch = addBatch("9704", "RE");
    for (const auto &[invNo, amt] : {std::pair{"  AR6001", 30.0}, std::pair{"  AR6002", 12.5}})
        con().execute(s("INSERT INTO REFUNDS (BATCH, ID, REFERENCE, INVNO, AMT, [DATE], [DESC], ENTITY) "
                        "VALUES (:B, '  9801', 'JR0001', :N, :A, :D, 'Paid back', 'E1')"),
                      {{s("B"), batch}, {s("N"), QLatin1String(invNo)}, {s("A"), amt}, {s("D"), day}});
    TRefundBatchJournal report(batch);
    const QStringList lines = body(report);
    EXPECT_TRUE(lines.contains(s("9801|Rimu Flooring Ltd|AR6001|%1|Paid back|30.00").arg(day.toString(db::shortDateFormat()))))
        << qPrintable(lines.join(QLatin1Char('\n')));
    // The number in brackets counts the refunds, and the amount is 30.00 + 12.50.
    EXPECT_TRUE(lines.contains(s("||||Total Refund (2)|42.50")));
    EXPECT_TRUE(lines.contains(s("Batch #  : 9704")) || count(lines, s("Batch # ")) > 0) << qPrintable(lines.join(QLatin1Char('\n')));
}

TEST_F(ARJournal, ABatchOfAnotherTypeOrNoneIsRefusedBeforeTheDialog)
{
    const QString refunds = addBatch("9705", "RE"), payments = addBatch("9706", "PA");
    // The constructor alone must raise the error, as no report is run in these calls.
    EXPECT_EQ(raised([&] { TARInvoiceBatchJournal r(refunds); }), 6247);
    EXPECT_EQ(raised([&] { TARPaymentBatchJournal r(refunds); }), 6247);
    EXPECT_EQ(raised([&] { TARInvoiceBatchJournal r(payments); }), 6247);
    // A padded code that no test batch uses, so the missing header is reported and not a
    // difference in padding.
    EXPECT_EQ(raised([&] { TRefundBatchJournal r(s("    9799")); }), 6006);
    // The counter-check: a payment batch given to its own journal raises nothing.
    EXPECT_EQ(raised([&] { TARPaymentBatchJournal r(payments); }), 0);
}

TEST_F(ARJournal, TheMarkIsSetOnlyAfterAnOutputFinishedAndOnlyForWhatWasPrinted)
{
    QTemporaryDir printer, folder;
    DeclarePdfPrinter(printer.filePath(s("printer.pdf")));
    // The mark starts as false, so that a true value later can only come from the journal run.
    con().execute(s("UPDATE Sys SET PDFPath = :P, ARMEMOPRN = FALSE"), {{s("P"), folder.path()}});
    // The update went straight to the database, so the open system dataset must be read again to
    // know the new PDF folder.
    dm->Sys().refresh();
    // The refund batch stays empty, which also shows that a journal without rows can be marked:
    // its text is the same at both readings.
    const QString invoices = invoiceBatch(), refunds = addBatch("9707", "RE");
    const QStringList closed{s("cancel")}, previewed{s("do bbnView"), s("cancel"), s("cancel")},
        toPdf{s("do rbPDF"), s("do bbnPrint"), s("ok"), s("no")};
    const struct {
        const char *what;
        std::function<bool()> print;
        QStringList pick;
        std::function<bool()> isMarked;
        const char *title;
    } journals[] = {
        {"invoices", &PrintARInvoiceBatchJournal, {s("pick 9701")}, [&] { return marked(invoices); },
         "A/R Invoice Batch Verification Report"},
        {"refunds", &PrintRefundBatchJournal, {s("pick 9707")}, [&] { return marked(refunds); },
         "Accounts Receivable Refund Batch Journal"},
        {"memos", &PrintARMemoJournal, {}, [&] { return con().scalar(s("SELECT ARMEMOPRN FROM Sys")).toBool(); },
         "A/R Debit / Credit Batch Verification Report"},
    };
    // The runs without output come first for each journal, while its mark is still unset; after
    // the PDF run they could no longer show anything.
    for (const auto &j : journals) {
        for (const QStringList &away : {closed, previewed}) {
            // The batch is asked for before the output dialog, so its pick stands at the front of
            // the answers. The memo journal asks for none and has an empty pick.
            ui::ScopedScriptedPrompter p(j.pick + away);
            EXPECT_FALSE(j.print()) << j.what;
            EXPECT_FALSE(j.isMarked()) << j.what << ": the dialog closed without output";
        }
        {
            ui::ScopedScriptedPrompter p(j.pick + toPdf);
            EXPECT_TRUE(j.print()) << j.what;
        }
        EXPECT_TRUE(j.isMarked()) << j.what;
        const QStringList files = QDir(folder.path()).entryList({s("*.pdf")});
        // Exactly one file is expected, which holds for the later journals only because each round
        // removes its file at the end.
        ASSERT_EQ(files.size(), 1) << j.what;
        EXPECT_TRUE(test::pdfText(folder.filePath(files.first())).contains(QLatin1String(j.title))) << j.what;
        QFile::remove(folder.filePath(files.first()));
    }
}

TEST_F(ARJournal, ABatchChangedAfterItsJournalWasBuiltIsNotMarked)
{
    const QString batch = addBatch("9708", "RE");
    TRefundBatchJournal report(batch);
    // Building the lines is what fills Content; before this call it would be empty whatever the
    // batch held.
    report.DoReport(60, 132);
    const QString printed = report.Content();
    // Another window stores a refund while the journal is being output.
    con().execute(s("INSERT INTO REFUNDS (BATCH, ID, REFERENCE, INVNO, AMT, [DATE], [DESC]) "
                    "VALUES (:B, '  9801', 'JR0009', '  AR6009', 9, :D, 'Late addition')"),
                  {{s("B"), batch}, {s("D"), day}});
    // The stored text has no row while the batch now has one, so the comparison fails and the mark
    // stays as it was.
    EXPECT_FALSE(MarkJournalPrinted(s("RE"), batch, printed));
    EXPECT_FALSE(marked(batch));
    // The same batch with a text read after the addition is accepted, which shows that the refusal
    // came from the changed content alone.
    EXPECT_TRUE(MarkJournalPrinted(s("RE"), batch, JournalContent(s("RE"), batch)));
    EXPECT_TRUE(marked(batch));
}

} // namespace
} // namespace zarn::ar
