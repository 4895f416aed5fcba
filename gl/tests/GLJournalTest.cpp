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

using namespace zarn;
using gltest::GLFixture;

namespace {

const QString kFreightBatch = QStringLiteral("       4");

QStringList lineTexts(const TKvoReport &r)
{
    QStringList out;
    for (int i = 0; i < r.LineCount(); ++i)
        out << r.Line(i).texts.join(QLatin1Char('|'));
    return out;
}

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
    con().execute(QStringLiteral("DELETE FROM BatchDet WHERE Batch = :B"), {{QStringLiteral("B"), kFreightBatch}});
    gl::TGenJournalReport r(kFreightBatch);
    ASSERT_TRUE(r.DoReport(60, 132));
    const QStringList lines = lineTexts(r);
    EXPECT_EQ(countContaining(lines, QStringLiteral("Transaction Description")), 1) << lines.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(countContaining(lines, QStringLiteral("Summary of Accounts")), 0);
    // The batch total of the options block only: the total row is blank.
    EXPECT_EQ(countContaining(lines, QStringLiteral("115.00")), 1);
    EXPECT_EQ(countContaining(lines, QStringLiteral(" 0.00")), 0);
}

TEST_F(GLJournal, TwoLinesOnOneAccountGiveOneSummaryRow)
{
    con().execute(QStringLiteral("UPDATE BatchDet SET ACCT = '01-01-6000', DEBIT = 15, CREDIT = 0 WHERE Batch = :B AND ListOrder = 2"),
                  {{QStringLiteral("B"), kFreightBatch}});
    gl::TGenJournalReport r(kFreightBatch);
    ASSERT_TRUE(r.DoReport(60, 132));
    const QStringList lines = lineTexts(r);
    EXPECT_EQ(countContaining(lines, QStringLiteral("Summary of Accounts")), 1);
    const int summary = int(lines.indexOf(QRegularExpression(QStringLiteral("Summary of Accounts"))));
    const QStringList after = lines.mid(summary);
    EXPECT_EQ(countContaining(after, QStringLiteral("01-01-6000")), 1);
    EXPECT_EQ(countContaining(after, QStringLiteral("115.00")), 2); // the freight sum and the bank's
    EXPECT_EQ(countContaining(lines, QStringLiteral("Administrator")) + countContaining(lines, QStringLiteral("ADMIN")) > 0, true);
}

TEST_F(GLJournal, PrintingMarksTheJournalCancellingDoesNot)
{
    QTemporaryDir dir, pdfFolder;
    const QString printerPdf = dir.filePath(QStringLiteral("journal.pdf"));
    DeclarePdfPrinter(printerPdf);
    con().execute(QStringLiteral("UPDATE Sys SET PDFPath = :P"), {{QStringLiteral("P"), pdfFolder.path()}});
    dm->Sys().refresh();
    // Cancelled at once, or only looked at in the preview and then cancelled.
    for (const QStringList &script :
         {QStringList{QStringLiteral("cancel")}, QStringList{QStringLiteral("do bbnView"), QStringLiteral("cancel"), QStringLiteral("cancel")}}) {
        ui::ScopedScriptedPrompter p(script);
        EXPECT_FALSE(gl::PrintGeneralJournal(kFreightBatch)) << script.join(QLatin1Char(',')).toStdString();
        EXPECT_FALSE(scalar(QStringLiteral("SELECT PRNJRNL FROM BATCHTTL WHERE BATCH = :B"), {{QStringLiteral("B"), kFreightBatch}}).toBool())
            << script.join(QLatin1Char(',')).toStdString();
    }
    // Each line of the batch with its amount, as the journal formats money.
    QStringList rows;
    db::Query lines(dm->MainCon(), QStringLiteral("SELECT \"DESC\", DEBIT, CREDIT FROM BatchDet WHERE Batch = :B"));
    lines.setParam(QStringLiteral("B"), kFreightBatch);
    for (lines.open(); !lines.eof(); lines.next()) {
        const db::Money debit = lines[QStringLiteral("DEBIT")].asMoney(), credit = lines[QStringLiteral("CREDIT")].asMoney();
        rows << QRegularExpression::escape(lines[QStringLiteral("DESC")].asString().trimmed()) + QStringLiteral(" .* ")
                + QRegularExpression::escape(db::formatValue(db::FieldType::Money, QVariant::fromValue(debit.isZero() ? credit : debit),
                                                             dm->GetPriceDisplayFormat()));
    }
    ASSERT_EQ(rows.size(), 3);
    // To the printer, and to a PDF file kept when its viewer closes.
    const struct {
        QStringList script;
        bool toFile;
    } outputs[] = {{{QStringLiteral("do bbnPrint")}, false},
                   {{QStringLiteral("do rbPDF"), QStringLiteral("do bbnPrint"), QStringLiteral("ok"), QStringLiteral("no")}, true}};
    for (const auto &[script, toFile] : outputs) {
        con().execute(QStringLiteral("UPDATE BATCHTTL SET PRNJRNL = FALSE WHERE BATCH = :B"), {{QStringLiteral("B"), kFreightBatch}});
        QFile::remove(printerPdf);
        ui::ScopedScriptedPrompter p(script);
        EXPECT_TRUE(gl::PrintGeneralJournal(kFreightBatch)) << script.join(QLatin1Char(',')).toStdString();
        EXPECT_TRUE(scalar(QStringLiteral("SELECT PRNJRNL FROM BATCHTTL WHERE BATCH = :B"), {{QStringLiteral("B"), kFreightBatch}}).toBool());
        const QStringList files = QDir(pdfFolder.path()).entryList({QStringLiteral("*.pdf")});
        ASSERT_EQ(files.size(), toFile ? 1 : 0) << files.join(QLatin1Char(',')).toStdString();
        const QString text = test::pdfText(toFile ? pdfFolder.filePath(files.first()) : printerPdf);
        EXPECT_TRUE(text.contains(QStringLiteral("General Journal"))) << text.toStdString();
        for (const QString &row : rows)
            EXPECT_TRUE(text.contains(QRegularExpression(row))) << row.toStdString() << "\n" << text.toStdString();
    }
    DeclarePdfPrinter(QString());
}

TEST_F(GLJournal, TheJournalRefusesOtherBatches)
{
    EXPECT_EQ(refused([] { gl::TGenJournalReport r(QStringLiteral("       2")); }), 6246);
    EXPECT_EQ(refused([] { gl::TGenJournalReport r(QStringLiteral("   99999")); }), 6006);
}

TEST_F(GLJournal, APostedBatchWithoutRowsPrintsNoTotals)
{
    gl::TPostedBatchReport empty(QStringLiteral("   99999"));
    ASSERT_TRUE(empty.DoReport(60, 200));
    EXPECT_EQ(countContaining(lineTexts(empty), QStringLiteral("0.00")), 0);
    EXPECT_EQ(countContaining(lineTexts(empty), QStringLiteral("Summary of Accounts")), 0);
    con().execute(QStringLiteral("INSERT INTO GL (BATCH, ACCT, \"DESC\", DEBIT, CREDIT, PERIOD, SOURCE, USERNAME, \"DATE\", REF) "
                                 "VALUES ('   99999', '01-01-6000', 'Freight', 10, 0, :P, 'GL', '', :D, 1)"),
                  {{QStringLiteral("P"), glPeriod()}, {QStringLiteral("D"), QDate::currentDate()}});
    gl::TPostedBatchReport one(QStringLiteral("   99999"));
    ASSERT_TRUE(one.DoReport(60, 200));
    EXPECT_EQ(countContaining(lineTexts(one), QStringLiteral("Summary of Accounts")), 1);
}

TEST_F(GLJournal, TheCashJournalCountsNullFlagsAsFalse)
{
    con().execute(QStringLiteral("UPDATE BatchDet SET MISCCASH = NULL"));
    // Invoices by their flags: null counts as false, so the first and the
    // last are unposted cash sales.
    struct Sale {
        const char *number;
        QVariant onAccount, posted;
        bool listed;
    };
    const Sale sales[] = {{" 9000001", QVariant(), QVariant(), true},
                          {" 9000002", false, true, false},
                          {" 9000003", true, false, false},
                          {" 9000004", false, false, true}};
    for (const Sale &s : sales)
        con().execute(QStringLiteral("INSERT INTO OE (NUMBER, \"TYPE\", ID, \"DATE\", SUBTOTAL, SALESTAX, FEDTAX, ONACCOUNT, POSTED) "
                                     "VALUES (:N, 'I', '  1001', :D, 100, 0, 15, :A, :P)"),
                      {{QStringLiteral("N"), QLatin1String(s.number)},
                       {QStringLiteral("D"), QDate::currentDate()},
                       {QStringLiteral("A"), s.onAccount},
                       {QStringLiteral("P"), s.posted}});
    gl::TCashJournalReport r;
    ASSERT_TRUE(r.DoReport(60, 132));
    const QStringList lines = lineTexts(r);
    for (const Sale &s : sales)
        EXPECT_EQ(countContaining(lines, QLatin1String(s.number).trimmed()), s.listed ? 1 : 0) << s.number;
    EXPECT_EQ(countContaining(lines, QStringLiteral("Total Receipts")), 1);
}

TEST_F(GLJournal, TheCashSalesAreReadThroughAnIndexThatAnUpgradeAdds)
{
    // A dataset made before the index: the upgrade adds it.
    con().execDirect(QStringLiteral("DROP INDEX %1").arg(con().quoteIdent(QStringLiteral("OE_POSTED_TYPE"))), QStringLiteral("OE"));
    {
        db::Transaction tx(con());
        EXPECT_TRUE(db::SchemaRegistry::instance().upgrade(con()).contains(QStringLiteral("index OE_POSTED_TYPE created")));
        tx.commit();
    }
    if (con().backend() != db::Backend::SQLite)
        return; // PostgreSQL's plan follows the statistics it has gathered; SQLite's is read
    QSqlQuery plan = con().prepareNative(QStringLiteral("EXPLAIN QUERY PLAN ") + con().translate(gl::TCashJournalReport::CashSalesSql()));
    con().execNative(plan, QStringLiteral("plan"));
    QStringList steps;
    while (plan.next())
        steps << plan.value(3).toString();
    // Each read of the headers is a search on both columns, never a scan of
    // every invoice of the type.
    const QStringList reads = steps.filter(QRegularExpression(QStringLiteral("^(SCAN|SEARCH) O\\b")));
    ASSERT_FALSE(reads.isEmpty()) << qPrintable(steps.join(QLatin1Char('\n')));
    for (const QString &read : reads)
        EXPECT_EQ(read, QStringLiteral("SEARCH O USING INDEX OE_POSTED_TYPE (POSTED=? AND TYPE=?)"));
}

TEST_F(GLJournal, SummaryKeepsAccountsDifferingInCaseApartAndSorted)
{
    std::vector<gl::TAcctRec> recs{{QStringLiteral("b1"), {}, {}, {}}, {QStringLiteral("A1"), {}, {}, {}},
                                   {QStringLiteral("B1"), {}, {}, {}}, {QStringLiteral("a1"), {}, {}, {}}};
    gl::SortAccountRecords(recs);
    EXPECT_EQ(recs[0].acct, QStringLiteral("A1"));
    EXPECT_EQ(recs[1].acct, QStringLiteral("a1"));
    EXPECT_EQ(recs[2].acct, QStringLiteral("b1"));
    EXPECT_EQ(recs[3].acct, QStringLiteral("B1"));
}

TEST_F(GLJournal, WildcardsAndTheReferenceCounter)
{
    con().execute(QStringLiteral("UPDATE Sys SET ACCTLEN = 4, NEXTGLREF = 9999999999999"));
    dm->Sys().refresh();
    EXPECT_EQ(dm->AcctWildcard(), QStringLiteral("____"));
    con().execute(QStringLiteral("UPDATE Sys SET ACCTLEN = 0"));
    dm->Sys().refresh();
    EXPECT_EQ(dm->AcctWildcard(), QString());
    TSysNumbers numbers(*dm);
    EXPECT_EQ(numbers.NextGLReference(), db::Money::fromDouble(9999999999999.0));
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
    v.Desc = QString(50, QLatin1Char('x')).replace(0, 3, QStringLiteral("O'B"));
    v.Date = QDate::currentDate();
    v.Debit = db::Money::fromDouble(12.5);
    posting::TSQLStatement s;
    posting::BatchDetInsertSQL(v, s);
    EXPECT_FALSE(s.Text.contains(QStringLiteral("Credit")));
    EXPECT_FALSE(s.Text.contains(QStringLiteral("TaxCode")));
    EXPECT_FALSE(s.Text.contains(QStringLiteral("IntID1")));
    con().execute(s.Text, s.Params);
    const QString stored = scalar(QStringLiteral("SELECT \"DESC\" FROM BatchDet WHERE Batch = '   99998'")).toString();
    EXPECT_EQ(stored.size(), 40);
    EXPECT_TRUE(stored.startsWith(QStringLiteral("O'B")));
}

} // namespace
