// The journals: the General Journal's rows, totals and summary and its mark,
// the posted batch report, and the system members the GL program reads.

#include "GLFixture.h"

#include "zarn/base/Print.h"
#include "zarn/base/SysNumbers.h"
#include "zarn/db/Query.h"
#include "zarn/db/Schema.h"
#include "zarn/db/Transaction.h"
#include "zarn/gl/GLJournals.h"
#include "zarn/posting/SQLHelpers.h"
#include "zarn/test/Artifacts.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <functional>

using namespace zarn;
using gltest::GLFixture;

namespace {

using gltest::kFreightBatch;
using gltest::lineTexts;

// Counts lines, not occurrences: a line that holds the text twice adds 1. The match is a
// case-sensitive substring, so "0.00" is also found in "10.00".
int countContaining(const QStringList &lines, const QString &text)
{
    int n = 0;
    for (const QString &l : lines)
        n += l.contains(text) ? 1 : 0;
    return n;
}

using GLJournal = GLFixture;

TEST_F(GLJournal, AnEmptyBatchPrintsTitlesRuleAndBlankTotalsWithoutSummary)
{
    // Only the detail lines go. The batch itself has to stay, because the report refuses a batch
    // it cannot find, as TheJournalRefusesOtherBatches shows for 99999.
    con().execute(QStringLiteral("DELETE FROM BatchDet WHERE Batch = :B"), {{QStringLiteral("B"), kFreightBatch}});
    gl::TGenJournalReport r(kFreightBatch);
    ASSERT_TRUE(r.DoReport(60, 132));
    const QStringList lines = lineTexts(r);
    EXPECT_EQ(countContaining(lines, QStringLiteral("Transaction Description")), 1) << lines.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(countContaining(lines, QStringLiteral("Summary of Accounts")), 0);
    // The batch total of the options block only: the total row is blank.
    EXPECT_EQ(countContaining(lines, QStringLiteral("115.00")), 1);
    // The leading blank keeps amounts such as 10.00, which end in the same characters, from
    // counting as a printed zero.
    EXPECT_EQ(countContaining(lines, QStringLiteral(" 0.00")), 0);
}

TEST_F(GLJournal, TwoLinesOnOneAccountGiveOneSummaryRow)
{
    // The second line moves to the freight account with a debit of 15. Together with the 100
    // already there, the summary has to show a single 01-01-6000 row of 115.00.
    con().execute(QStringLiteral("UPDATE BatchDet SET ACCT = '01-01-6000', DEBIT = 15, CREDIT = 0 WHERE Batch = :B AND ListOrder = 2"),
                  {{QStringLiteral("B"), kFreightBatch}});
    gl::TGenJournalReport r(kFreightBatch);
    ASSERT_TRUE(r.DoReport(60, 132));
    const QStringList lines = lineTexts(r);
    EXPECT_EQ(countContaining(lines, QStringLiteral("Summary of Accounts")), 1);
    // With a pattern, indexOf matches a whole entry, so the heading has to be the row's entire
    // text. The detail rows above it name the same account and are cut off here; counted in, they
    // would spoil the expected 1 below.
    const int summary = int(lines.indexOf(QRegularExpression(QStringLiteral("Summary of Accounts"))));
    const QStringList after = lines.mid(summary);
    EXPECT_EQ(countContaining(after, QStringLiteral("01-01-6000")), 1);
    EXPECT_EQ(countContaining(after, QStringLiteral("115.00")), 2); // the freight sum and the bank's
    // The fixture's user is ADMIN with the display name Administrator. Either form will do, and
    // the case-sensitive search keeps the two apart.
    EXPECT_EQ(countContaining(lines, QStringLiteral("Administrator")) + countContaining(lines, QStringLiteral("ADMIN")) > 0, true);
}

TEST_F(GLJournal, PrintingMarksTheJournalCancellingDoesNot)
{
    // Two folders keep the two ways of output apart: the declared printer writes into the first,
    // files saved by the user land in the second.
    QTemporaryDir dir, pdfFolder;
    const QString printerPdf = dir.filePath(QStringLiteral("journal.pdf"));
    DeclarePdfPrinter(printerPdf);
    // The statement changes the row behind the data module's back, so Sys() is refreshed before
    // anything reads the folder from it.
    con().execute(QStringLiteral("UPDATE Sys SET PDFPath = :P"), {{QStringLiteral("P"), pdfFolder.path()}});
    dm->Sys().refresh();
    // Cancelled at once, or only looked at in the preview and then cancelled.
    for (const QStringList &script :
         {QStringList{QStringLiteral("cancel")}, QStringList{QStringLiteral("do bbnView"), QStringLiteral("cancel"), QStringLiteral("cancel")}}) {
        // A prompter for each script, so that an answer left over from one round cannot serve the
        // next.
        ui::ScopedScriptedPrompter p(script);
        EXPECT_FALSE(gl::PrintGeneralJournal(kFreightBatch)) << script.join(QLatin1Char(',')).toStdString();
        // The mark is read from the table itself, not from a dataset that may hold an older row.
        EXPECT_FALSE(scalar(QStringLiteral("SELECT PRNJRNL FROM BATCHTTL WHERE BATCH = :B"), {{QStringLiteral("B"), kFreightBatch}}).toBool())
            << script.join(QLatin1Char(',')).toStdString();
    }
    // Each line of the batch with its amount, as the journal formats money.
    QStringList rows;
    db::Query lines(dm->MainCon(), QStringLiteral("SELECT \"DESC\", DEBIT, CREDIT FROM BatchDet WHERE Batch = :B"));
    lines.setParam(QStringLiteral("B"), kFreightBatch);
    for (lines.open(); !lines.eof(); lines.next()) {
        const db::Money debit = lines[QStringLiteral("DEBIT")].asMoney(), credit = lines[QStringLiteral("CREDIT")].asMoney();
        // Builds a pattern of the description, then anything, then the amount. The dot does not
        // cross a line break, so both must stand on one printed line. The escapes keep a point or
        // bracket in the data literal. A line without a debit is looked for by its credit.
        rows << QRegularExpression::escape(lines[QStringLiteral("DESC")].asString().trimmed()) + QStringLiteral(" .* ")
                + QRegularExpression::escape(db::formatValue(db::FieldType::Money, QVariant::fromValue(debit.isZero() ? credit : debit),
                                                             dm->GetPriceDisplayFormat()));
    }
    // With no rows the loop over them further down would check nothing and pass, so the count is
    // fixed first.
    ASSERT_EQ(rows.size(), 3);
    // To the printer, and to a PDF file kept when its viewer closes.
    const struct {
        QStringList script;
        bool toFile;
    } outputs[] = {{{QStringLiteral("do bbnPrint")}, false},
                   {{QStringLiteral("do rbPDF"), QStringLiteral("do bbnPrint"), QStringLiteral("ok"), QStringLiteral("no")}, true}};
    // The order matters: the printer's round expects the PDF folder to be empty, and the file
    // round leaves a file in it that is never removed.
    for (const auto &[script, toFile] : outputs) {
        // The round before has set the mark. Cleared here, it can only be true again if this
        // round's output set it.
        con().execute(QStringLiteral("UPDATE BATCHTTL SET PRNJRNL = FALSE WHERE BATCH = :B"), {{QStringLiteral("B"), kFreightBatch}});
        // Without this, a round that printed nothing could still be read from the previous round's
        // file.
        QFile::remove(printerPdf);
        ui::ScopedScriptedPrompter p(script);
        EXPECT_TRUE(gl::PrintGeneralJournal(kFreightBatch)) << script.join(QLatin1Char(',')).toStdString();
        EXPECT_TRUE(scalar(QStringLiteral("SELECT PRNJRNL FROM BATCHTTL WHERE BATCH = :B"), {{QStringLiteral("B"), kFreightBatch}}).toBool());
        const QStringList files = QDir(pdfFolder.path()).entryList({QStringLiteral("*.pdf")});
        // Checks that the output went to the chosen place only: printing must leave no file in the
        // folder, saving exactly one. It also has to hold before files.first() is used below.
        ASSERT_EQ(files.size(), toFile ? 1 : 0) << files.join(QLatin1Char(',')).toStdString();
        const QString text = test::pdfText(toFile ? pdfFolder.filePath(files.first()) : printerPdf);
        EXPECT_TRUE(text.contains(QStringLiteral("General Journal"))) << text.toStdString();
        for (const QString &row : rows)
            EXPECT_TRUE(text.contains(QRegularExpression(row))) << row.toStdString() << "\n" << text.toStdString();
    }
    // The fixture's destructor resets the user but not the printer, so the test takes its own
    // declaration back.
    DeclarePdfPrinter(QString());
}

TEST_F(GLJournal, TheJournalRefusesOtherBatches)
{
    // Both are raised by the constructor, before any DoReport. Batch keys are right-aligned in
    // eight characters, and the blanks are part of the key.
    EXPECT_EQ(refused([] { gl::TGenJournalReport r(QStringLiteral("       2")); }), 6246);
    EXPECT_EQ(refused([] { gl::TGenJournalReport r(QStringLiteral("   99999")); }), 6006);
}

TEST_F(GLJournal, APostedBatchWithoutRowsPrintsNoTotals)
{
    // Unlike the General Journal, this report takes a batch number that has no rows and still
    // runs; it just leaves out totals and summary.
    gl::TPostedBatchReport empty(QStringLiteral("   99999"));
    ASSERT_TRUE(empty.DoReport(60, 200));
    // No leading blank here, so an amount such as 10.00 would fail the check as well.
    EXPECT_EQ(countContaining(lineTexts(empty), QStringLiteral("0.00")), 0);
    EXPECT_EQ(countContaining(lineTexts(empty), QStringLiteral("Summary of Accounts")), 0);
    // A single GL row is enough to bring the summary back, which shows that its absence above
    // comes from the missing rows.
    con().execute(QStringLiteral("INSERT INTO GL (BATCH, ACCT, \"DESC\", DEBIT, CREDIT, PERIOD, SOURCE, USERNAME, \"DATE\", REF) "
                                 "VALUES ('   99999', '01-01-6000', 'Freight', 10, 0, :P, 'GL', '', :D, 1)"),
                  {{QStringLiteral("P"), glPeriod()}, {QStringLiteral("D"), QDate::currentDate()}});
    gl::TPostedBatchReport one(QStringLiteral("   99999"));
    ASSERT_TRUE(one.DoReport(60, 200));
    EXPECT_EQ(countContaining(lineTexts(one), QStringLiteral("Summary of Accounts")), 1);
}

TEST_F(GLJournal, TheCashJournalCountsNullFlagsAsFalse)
{
    // With the flag null on every batch line, the report still has to run through and print its
    // one total.
    con().execute(QStringLiteral("UPDATE BatchDet SET MISCCASH = NULL"));
    // Invoices by their flags: null counts as false, so the first and the
    // fourth are unposted cash sales; the last two are not finished.
    struct Sale {
        const char *number;
        QVariant onAccount, posted, complete;
        bool listed;
    };
    // An invoice is listed when COMPLETE is true and neither ONACCOUNT nor POSTED is. The second
    // and third rows differ from the fourth in one flag each, so each flag is seen to keep an
    // invoice out by itself. The fifth shows that a null COMPLETE does so too.
    const Sale sales[] = {{" 9000001", QVariant(), QVariant(), true, true},
                          {" 9000002", false, true, true, false},
                          {" 9000003", true, false, true, false},
                          {" 9000004", false, false, true, true},
                          {" 9000005", false, false, QVariant(), false},
                          {" 9000006", false, false, false, false}};
    for (const Sale &s : sales)
        con().execute(QStringLiteral("INSERT INTO OE (NUMBER, \"TYPE\", ID, \"DATE\", SUBTOTAL, SALESTAX, FEDTAX, ONACCOUNT, POSTED, "
                                     "COMPLETE) VALUES (:N, 'I', '  1001', :D, 100, 0, 15, :A, :P, :C)"),
                      {{QStringLiteral("N"), QLatin1String(s.number)},
                       {QStringLiteral("D"), QDate::currentDate()},
                       {QStringLiteral("A"), s.onAccount},
                       {QStringLiteral("P"), s.posted},
                       {QStringLiteral("C"), s.complete}});
    gl::TCashJournalReport r;
    ASSERT_TRUE(r.DoReport(60, 132));
    const QStringList lines = lineTexts(r);
    // The number is looked for without its leading blank, so the check does not depend on how the
    // column pads it.
    for (const Sale &s : sales)
        EXPECT_EQ(countContaining(lines, QLatin1String(s.number).trimmed()), s.listed ? 1 : 0) << s.number;
    EXPECT_EQ(countContaining(lines, QStringLiteral("Total Receipts")), 1);
}

// The Cash Receipts Report from its PDF: an invoice still being worked on is
// no cash sale; a deposit taken on an invoice is counted once, as the
// payment it is, while it waits in its batch and after it was posted; and
// "Total Receipts" is the sum of the rows listed.
TEST_F(GLJournal, TheCashReceiptsReportCountsEachDepositOnceAndNoUnfinishedInvoice)
{
    // The demo's unfinished invoice and the deposit waiting for it.
    db::Query dep(dm->MainCon(),
                  QStringLiteral("SELECT O.NUMBER, O.ID, O.SUBTOTAL, O.SALESTAX, O.FEDTAX, D.PDTODAY, D.PAYREF, P.\"CHECK\" "
                                 "FROM PAYDET D INNER JOIN PAYMENTS P ON P.REFERENCE = D.PAYREF "
                                 "INNER JOIN OE O ON O.NUMBER = D.INVNO AND O.\"TYPE\" = 'I' "
                                 "WHERE D.OEDT = 'I' AND IFNULL(O.COMPLETE, FALSE) = FALSE "
                                 "AND IFNULL(O.POSTED, FALSE) = FALSE AND IFNULL(O.ONACCOUNT, FALSE) = FALSE"));
    dep.open();
    // The fields below are read from the first row, so the dataset has to hold at least one such
    // invoice.
    ASSERT_FALSE(dep.isEmpty());
    const QString number = dep[QStringLiteral("NUMBER")].asString(), customer = dep[QStringLiteral("ID")].asString();
    const QString check = dep[QStringLiteral("CHECK")].asString().trimmed(), payRef = dep[QStringLiteral("PAYREF")].asString();
    const db::Money deposit = dep[QStringLiteral("PDTODAY")].asMoney();
    const db::Money sale = (dep[QStringLiteral("SUBTOTAL")].asMoney() + dep[QStringLiteral("SALESTAX")].asMoney() +
                            dep[QStringLiteral("FEDTAX")].asMoney())
                               .rounded(2);
    // The sale row is expected to show the sale less its deposit: a sale of 100.00 with 30.00 paid
    // down prints 70.00. The difference has to be positive for the cases to mean anything.
    ASSERT_GT(sale, deposit);
    const db::Params key{{QStringLiteral("N"), number}};
    const auto money = [&](db::Money m) {
        return db::formatValue(db::FieldType::Money, QVariant::fromValue(m), dm->GetPriceDisplayFormat());
    };
    // An amount as printed, in cents, whatever the separators.
    const QRegularExpression amountAtEnd(QStringLiteral("\\s(-?\\d{1,3}(?:[.,'\\x{a0}]?\\d{3})*[.,]\\d{2})$"));
    // Drops all but digits and the minus sign, so "1,234.50" gives 123450. This is right only
    // because the pattern above insists on two decimals.
    const auto cents = [](QString text) { return text.remove(QRegularExpression(QStringLiteral("[^-\\d]"))).toLongLong(); };

    // The changes add up, since all cases run on the same database: the third still has the
    // invoice completed by the second. They cannot be reordered or run singly.
    const struct {
        const char *name;
        std::function<void()> change;
        bool saleListed, depositListed;
    } cases[] = {
        {"as the demo has it", [] {}, false, true},
        {"the invoice completed", [&] { con().execute(QStringLiteral("UPDATE OE SET COMPLETE = TRUE WHERE NUMBER = :N AND \"TYPE\" = 'I'"), key); },
         true, true},
        {"its deposit posted",
         [&] {
             // Does by hand what matters here about a posting: the waiting payment and its detail
             // disappear, and the deposit stands in AR against the invoice instead. The sale row
             // must still be reduced by it, while no payment row is left to list.
             con().execute(QStringLiteral("DELETE FROM PAYDET WHERE PAYREF = :R"), {{QStringLiteral("R"), payRef}});
             con().execute(QStringLiteral("DELETE FROM PAYMENTS WHERE REFERENCE = :R"), {{QStringLiteral("R"), payRef}});
             con().execute(QStringLiteral("INSERT INTO AR (ID, REFERENCE, INVNO, \"DATE\", \"DESC\", BAL, AMT, \"TYPE\", OEDT) "
                                          "VALUES (:I, 'DEPPST', :N, :D, 'Payment Ref: deposit', :A, :A, 'UN', 'I')"),
                           {{QStringLiteral("I"), customer}, {QStringLiteral("N"), number},
                            {QStringLiteral("D"), QDate::currentDate()}, {QStringLiteral("A"), QVariant::fromValue(deposit)}});
         },
         true, false},
    };
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("cash.pdf"));
    DeclarePdfPrinter(pdf);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        c.change();
        // Each case has to be judged by its own print, not by the file of the case before.
        QFile::remove(pdf);
        {
            ui::ScopedScriptedPrompter p({QStringLiteral("do bbnPrint")});
            gl::PrintCashJournal();
        }
        const QString text = test::pdfText(pdf);
        ASSERT_TRUE(text.contains(QStringLiteral("Cash Journal Report"))) << text.toStdString();
        const QStringList lines = text.split(QLatin1Char('\n'));
        const auto lineWith = [&lines](const QString &what) {
            for (qsizetype i = 0; i < lines.size(); ++i)
                if (lines.at(i).contains(what))
                    return i;
            return qsizetype(-1);
        };
        const qsizetype titles = lineWith(QStringLiteral("Chk/Inv#")), totalAt = lineWith(QStringLiteral("Total Receipts"));
        // lineWith gives -1 for a text it does not find. The two checks catch that for either
        // line, and also a total printed above the column titles.
        ASSERT_GE(titles, 0) << text.toStdString();
        ASSERT_GT(totalAt, titles) << text.toStdString();
        qint64 listed = 0;
        int saleRows = 0, depositRows = 0;
        // The blank asked for before the number keeps a longer number with the same ending from
        // matching, and "Cash Sale" tells the sale's row from other rows that name the invoice.
        const QRegularExpression saleRow(QStringLiteral("\\s%1\\s+Cash Sale\\s").arg(QRegularExpression::escape(number.trimmed())));
        // Stops short of the total line, which would otherwise be added to the sum it is compared
        // with.
        for (qsizetype i = titles + 1; i < totalAt; ++i) {
            const QString row = lines.at(i).trimmed();
            // The pattern wants a blank before the amount. One is put in front because the row was
            // trimmed and may consist of the amount alone.
            const QRegularExpressionMatch m = amountAtEnd.match(QLatin1Char(' ') + row);
            if (!m.hasMatch())
                continue;
            // Summed as whole cents, so the comparison with the printed total is exact: 7000 and
            // 3000 against "100.00", read as 10000.
            listed += cents(m.captured(1));
            if (row.contains(saleRow)) {
                ++saleRows;
                EXPECT_TRUE(row.endsWith(money(sale - deposit))) << row.toStdString();
            }
            if (row.contains(check)) {
                ++depositRows;
                EXPECT_TRUE(row.endsWith(money(deposit))) << row.toStdString();
            }
        }
        EXPECT_EQ(saleRows, c.saleListed ? 1 : 0) << text.toStdString();
        EXPECT_EQ(depositRows, c.depositListed ? 1 : 0) << text.toStdString();
        const QRegularExpressionMatch total = amountAtEnd.match(QLatin1Char(' ') + lines.at(totalAt).trimmed());
        ASSERT_TRUE(total.hasMatch()) << lines.at(totalAt).toStdString();
        EXPECT_EQ(cents(total.captured(1)), listed) << text.toStdString();
    }
    DeclarePdfPrinter(QString());
}

TEST_F(GLJournal, TheCashSalesAreReadThroughAnIndexThatAnUpgradeAdds)
{
    // A dataset made before the index: the upgrade adds it.
    con().execDirect(QStringLiteral("DROP INDEX %1").arg(con().quoteIdent(QStringLiteral("OE_POSTED_TYPE"))), QStringLiteral("OE"));
    {
        db::Transaction tx(con());
        // The index was dropped just before, so the upgrade has to report creating it. The commit
        // then keeps it for the plan read below.
        EXPECT_TRUE(db::SchemaRegistry::instance().upgrade(con()).contains(QStringLiteral("index OE_POSTED_TYPE created")));
        tx.commit();
    }
    if (con().backend() != db::Backend::SQLite)
        return; // PostgreSQL's plan follows the statistics it has gathered; SQLite's is read
    // Asks SQLite how it would run the report's own statement, without running it.
    QSqlQuery plan = con().prepareNative(QStringLiteral("EXPLAIN QUERY PLAN ") + con().translate(gl::TCashJournalReport::CashSalesSql()));
    con().execNative(plan, QStringLiteral("plan"));
    QStringList steps;
    // The fourth column of SQLite's plan holds the readable step; the ones before it are numbers.
    while (plan.next())
        steps << plan.value(3).toString();
    // Each read of the headers is a search on both columns, never a scan of
    // every invoice of the type.
    const QStringList reads = steps.filter(QRegularExpression(QStringLiteral("^(SCAN|SEARCH) O\\b")));
    // If the table's alias in the statement changed, the filter would find nothing and the loop
    // below would pass unchecked.
    ASSERT_FALSE(reads.isEmpty()) << qPrintable(steps.join(QLatin1Char('\n')));
    // Compared as a whole, so a search that used the index for POSTED alone fails too.
    for (const QString &read : reads)
        EXPECT_EQ(read, QStringLiteral("SEARCH O USING INDEX OE_POSTED_TYPE (POSTED=? AND TYPE=?)"));
}

TEST_F(GLJournal, SummaryKeepsAccountsDifferingInCaseApartAndSorted)
{
    std::vector<gl::TAcctRec> recs{{QStringLiteral("b1"), {}, {}, {}}, {QStringLiteral("A1"), {}, {}, {}},
                                   {QStringLiteral("B1"), {}, {}, {}}, {QStringLiteral("a1"), {}, {}, {}}};
    // Case does not decide the order, and equal names keep the order they came in: b1 stood before
    // B1 and stays there, as A1 does before a1. A sort that is not stable, or one that breaks ties
    // by case, would not keep both pairs.
    gl::SortAccountRecords(recs);
    EXPECT_EQ(recs[0].acct, QStringLiteral("A1"));
    EXPECT_EQ(recs[1].acct, QStringLiteral("a1"));
    EXPECT_EQ(recs[2].acct, QStringLiteral("b1"));
    EXPECT_EQ(recs[3].acct, QStringLiteral("B1"));
}

TEST_F(GLJournal, WildcardsAndTheReferenceCounter)
{
    // Four underscores are expected for a length of 4 and none for 0. The counter is set to its
    // last value, thirteen nines, in the same statement.
    con().execute(QStringLiteral("UPDATE Sys SET ACCTLEN = 4, NEXTGLREF = 9999999999999"));
    dm->Sys().refresh();
    EXPECT_EQ(dm->AcctWildcard(), QStringLiteral("____"));
    con().execute(QStringLiteral("UPDATE Sys SET ACCTLEN = 0"));
    dm->Sys().refresh();
    EXPECT_EQ(dm->AcctWildcard(), QString());
    TSysNumbers numbers(*dm);
    EXPECT_EQ(numbers.NextGLReference(), db::Money::fromDouble(9999999999999.0));
    // The stored number is handed out first and the counter moved on afterwards. Past thirteen
    // nines it starts again at 1 instead of growing to fourteen digits.
    EXPECT_EQ(numbers.NextGLReference(), db::Money::fromDouble(1));
}

TEST_F(GLJournal, TheJournalLineStatementLeavesOutWhatIsEmpty)
{
    posting::TBatchDetInsertValues v;
    v.Acct = QStringLiteral("01-01-6000");
    v.Batch = QStringLiteral("   99998");
    v.Period = glPeriod();
    v.Source = QStringLiteral("SD");
    v.UserName = QStringLiteral("ADMIN");
    // Fifty characters, ten more than are stored, with a quote among the first three: one value
    // tries both the cut to 40 and the handling of quotes.
    v.Desc = QString(50, QLatin1Char('x')).replace(0, 3, QStringLiteral("O'B"));
    v.Date = QDate::currentDate();
    v.Debit = db::Money::fromDouble(12.5);
    sqlstatements::TSQLStatement s;
    posting::BatchDetInsertSQL(v, s);
    // Credit, tax code and IntID1 were never set, so their columns must not appear in the
    // statement at all.
    EXPECT_FALSE(s.Text.contains(QStringLiteral("Credit")));
    EXPECT_FALSE(s.Text.contains(QStringLiteral("TaxCode")));
    EXPECT_FALSE(s.Text.contains(QStringLiteral("IntID1")));
    // The text and its parameters belong together and are run as a pair, which proves that the
    // shortened statement is still valid.
    con().execute(s.Text, s.Params);
    const QString stored = scalar(QStringLiteral("SELECT \"DESC\" FROM BatchDet WHERE Batch = '   99998'")).toString();
    EXPECT_EQ(stored.size(), 40);
    EXPECT_TRUE(stored.startsWith(QStringLiteral("O'B")));
}

} // namespace
