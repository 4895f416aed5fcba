// GL journal posting: the rules of a GL batch, the rows it writes, and the
// library call a program makes.

#include "zarn/posting/GLPost3.h"

#include "zarn/base/LogonTicket.h"
#include "zarn/base/Posting.h"
#include "zarn/base/TblSys.h"
#include "zarn/common/Format.h"
#include "zarn/common/Messages.h"
#include "zarn/common/ZarnException.h"
#include "zarn/db/Transaction.h"
#include "zarn/posting/ADSDataAccess.h"
#include "zarn/test/Racers.h"
#include "zarn/test/ShopDataset.h"
#include "zarn/test/WatchedStatements.h"
#include "zarn/test/YearPeriods.h"
#include "zarn/test/TestDataset.h"
#include "zarn/ui/Prompt.h"

#include <QApplication>
#include <QCoreApplication>
#include <QMainWindow>
#include <QFile>
#include <QLabel>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace zarn::posting {

using sqlstatements::TSQLLines;
namespace {

using db::Money;

struct Line {
    const char *acct;
    double debit, credit;
    const char *source = "GL";
    const char *taxCode = "";
    const char *period = "2603";
    bool reversing = false;
};

class GLPosting : public ::testing::Test {
protected:
    GLPosting() : con(ds.connect())
    {
        // The batches are of 2026, the reporting start period is March;
        // April is open, February too.
        test::AddMissingPeriodsOf(*con, 2026);
        exec("UPDATE Sys SET RptPdStart = '2603'");
        exec("INSERT INTO GSTRATES (ID, TAXDESC, RATE) VALUES ('X', 'Test', 10)");
        grantRight27(true);
    }

    void exec(const QString &sql, const db::Params &p = {}) { con->execute(sql, p); }
    void exec(const char *sql) { con->execute(QLatin1String(sql)); }
    QVariant value(const QString &sql, const db::Params &p = {}) { return con->scalar(sql, p); }
    int count(const QString &table, const QString &where = QStringLiteral("1 = 1"))
    {
        return value(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2").arg(table, where)).toInt();
    }

    void grantRight27(bool granted)
    {
        exec("DELETE FROM LEVELS WHERE USERNAME = 'ADMIN' AND \"GROUP\" = 927");
        exec("DELETE FROM LISTS WHERE \"GROUP\" = 927");
        if (!granted) {
            exec("DELETE FROM LISTS WHERE UPPER(MODULE) = 'QX' AND MENU = 27");
            return;
        }
        exec("INSERT INTO LEVELS (USERNAME, \"GROUP\") VALUES ('ADMIN', 927)");
        exec("INSERT INTO LISTS (MODULE, MENU, \"GROUP\") VALUES ('QX', 27, 927)");
    }

    // A stored GL batch: header and lines.
    void store(const QString &batch, const std::vector<Line> &lines, const QString &period = QStringLiteral("2603"),
               bool printed = true, const QDate &date = QDate(2026, 3, 15))
    {
        exec(QStringLiteral("INSERT INTO BATCHTTL (BATCH, BATCHTYPE, PERIOD, \"DATE\", \"DESC\", TOTAL, CLOSING, PRNJRNL) "
                            "VALUES (:B, 'GL', :P, :D, 'Journal', 0, FALSE, :J)"),
             {{"B", batch}, {"P", period}, {"D", date}, {"J", printed}});
        int order = 1;
        for (const Line &l : lines) {
            exec(QStringLiteral("INSERT INTO BatchDet (BATCH, PERIOD, ACCT, \"DATE\", DEBIT, CREDIT, \"DESC\", TAXCODE, "
                                "REVERSING, SOURCE, MISCCASH, USERNAME, ListOrder, ID, INVC, IntID1) VALUES (:B, :P, :A, "
                                ":D, :DR, :CR, 'Line', :T, :R, :S, FALSE, 'ADMIN', :O, '', '', 0)"),
                 {{"B", batch},
                  {"P", QLatin1String(l.period)},
                  {"A", QLatin1String(l.acct)},
                  {"D", date},
                  {"DR", QVariant::fromValue(Money::fromDouble(l.debit))},
                  {"CR", QVariant::fromValue(Money::fromDouble(l.credit))},
                  {"T", QLatin1String(l.taxCode)},
                  {"R", l.reversing},
                  {"S", QLatin1String(l.source)},
                  {"O", order++}});
        }
    }

    // Posts silently on this test's connection; answers the result.
    // A stored batch of `pairs` pairs of lines of `amount`, a debit of
    // 01-01-1000 and a credit of 01-01-2000 with tax code E.
    void storePairs(const QString &batch, int pairs, double amount)
    {
        std::vector<Line> lines;
        for (int i = 0; i < pairs; ++i) {
            lines.push_back({"01-01-1000", amount, 0, "GL", "E"});
            lines.push_back({"01-01-2000", 0, amount, "GL", "E"});
        }
        db::Transaction tx(*con);
        store(batch, lines);
        tx.commit();
    }
    bool post(const QString &batch)
    {
        form = std::make_unique<TfrmPostingCommon>();
        TdmGLPost3 controller(batch, QStringLiteral("ADMIN"), ds.path(), true, form.get(), con);
        controller.Open();
        return controller.Loaded() && controller.Execute();
    }
    // Posts `batch` while the statements both connections send that match
    // `pattern` are watched: how many, and their distinct texts.
    bool postWatching(const QString &batch, const QRegularExpression &pattern, int &seen,
                      std::set<QString> *texts = nullptr)
    {
        form = std::make_unique<TfrmPostingCommon>();
        TdmGLPost3 controller(batch, QStringLiteral("ADMIN"), ds.path(), true, form.get(), con);
        test::WatchedStatements watched(
            pattern, {dynamic_cast<TdmADSDataAccess &>(controller.DataAccess()).Connection().get(), con.get()});
        controller.Open();
        const bool posted = controller.Loaded() && controller.Execute();
        seen = watched.count();
        if (texts)
            *texts = watched.texts();
        return posted;
    }

    QStringList errors() const
    {
        QStringList out;
        for (const TLine &l : form->Log())
            if (l.Kind == TLine::Error)
                out << l.Text;
        return out;
    }

    double money(const QString &sql, const db::Params &p = {}) { return value(sql, p).toDouble(); }

    test::ShopDataset ds;
    db::ConnectionPtr con;
    std::unique_ptr<TfrmPostingCommon> form;
};

QString message(int number, const QList<int> &inserted = {})
{
    return EZarnException(number, inserted).message();
}

TEST_F(GLPosting, RulesOfABatchTableOfCases)
{
    struct Case {
        const char *name;
        std::vector<Line> lines;
        QString period;
        bool printed;
        bool right27;
        QString error;
    };
    exec("UPDATE PERIODS SET CLOSED = 'Y' WHERE PERIOD = '2601'");
    const std::vector<Case> cases = {
        {"half cents balance but miss the total",
         {{"01-01-1000", 0.0025, 0}, {"01-01-1000", 0.0025, 0}, {"01-01-2000", 0, 0.005}},
         QStringLiteral("2603"), true, true, message(6147)},
        {"a closed period", {{"01-01-1000", 5, 0, "GL", "", "2601"}, {"01-01-2000", 0, 5, "GL", "", "2601"}},
         QStringLiteral("2601"), true, true, message(6120)},
        {"journal not printed without right 27", {{"01-01-1000", 5, 0}, {"01-01-2000", 0, 5}}, QStringLiteral("2603"),
         false, false, message(6145, {215})},
        {"unknown source", {{"01-01-1000", 5, 0, "ZZ"}, {"01-01-2000", 0, 5}}, QStringLiteral("2603"), true, true,
         message(6159)},
        {"unbalanced", {{"01-01-1000", 5, 0}, {"01-01-2000", 0, 4}}, QStringLiteral("2603"), true, true, message(6146)},
    };
    int n = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        grantRight27(c.right27);
        const QString batch = QStringLiteral("%1").arg(91000 + ++n, 8);
        const QDate date = c.period == QLatin1String("2601") ? QDate(2026, 1, 15) : QDate(2026, 3, 15);
        store(batch, c.lines, c.period, c.printed, date);
        EXPECT_FALSE(post(batch));
        EXPECT_EQ(errors(), QStringList{c.error});
        EXPECT_EQ(count(QStringLiteral("BATCHTTL"), QStringLiteral("BATCH = '%1'").arg(batch)), 1);
        EXPECT_EQ(count(QStringLiteral("GL"), QStringLiteral("BATCH = '%1'").arg(batch)), 0);
    }
}

TEST_F(GLPosting, RowsWrittenPerLineAndPeriod)
{
    // February is before the reporting start, March equal to it, April after.
    exec("INSERT INTO GLHist (Acct, Period, CurDR, CurCR, OldDR, OldCR) VALUES ('01-01-1000', '2603', 0, 0, 0, 0)");
    const auto sums = [&](const char *acct) {
        return QList<double>{money(QStringLiteral("SELECT OLDDR FROM ACCT WHERE Acct = '%1'").arg(QLatin1String(acct))),
                             money(QStringLiteral("SELECT OLDCR FROM ACCT WHERE Acct = '%1'").arg(QLatin1String(acct))),
                             money(QStringLiteral("SELECT CURDR FROM ACCT WHERE Acct = '%1'").arg(QLatin1String(acct))),
                             money(QStringLiteral("SELECT CURCR FROM ACCT WHERE Acct = '%1'").arg(QLatin1String(acct)))};
    };
    const QList<double> before1000 = sums("01-01-1000"), before2000 = sums("01-01-2000");
    store(QStringLiteral("   92001"), {{"01-01-1000", 8, 0}, {"01-01-2000", 0, 8}, {"01-01-2000", 0, 0}});
    store(QStringLiteral("   92002"), {{"01-01-1000", 2, 0, "GL", "", "2602"}, {"01-01-2000", 0, 2, "GL", "", "2602"}},
          QStringLiteral("2602"), true, QDate(2026, 2, 10));
    store(QStringLiteral("   92003"), {{"01-01-1000", 1, 0, "GL", "", "2604"}, {"01-01-2000", 0, 1, "GL", "", "2604"}},
          QStringLiteral("2604"), true, QDate(2026, 4, 10));
    for (const char *b : {"   92001", "   92002", "   92003"}) {
        SCOPED_TRACE(b);
        EXPECT_TRUE(post(QLatin1String(b)));
        EXPECT_TRUE(errors().isEmpty()) << errors().join(QLatin1Char('\n')).toStdString();
        EXPECT_EQ(form->Log().constLast().Text, QStringLiteral("Committing changes..."));
    }
    // The line with both amounts 0 writes only its history line.
    EXPECT_EQ(count(QStringLiteral("GL"), QStringLiteral("BATCH = '   92001'")), 2);
    EXPECT_EQ(count(QStringLiteral("BatchDetHist"), QStringLiteral("BATCH = '   92001'")), 3);
    // February: OldDR/OldCR; March: CurDR/CurCR; April: neither.
    const QList<double> after1000 = sums("01-01-1000"), after2000 = sums("01-01-2000");
    EXPECT_EQ(after1000, (QList<double>{before1000[0] + 2, before1000[1], before1000[2] + 8, before1000[3]}));
    EXPECT_EQ(after2000, (QList<double>{before2000[0], before2000[1] + 2, before2000[2], before2000[3] + 8}));
    EXPECT_EQ(money(QStringLiteral("SELECT CurDR FROM GLHist WHERE Acct = '01-01-1000' AND Period = '2603'")), 8.0);
    // Posted batches are gone, their history kept.
    for (const char *b : {"   92001", "   92002", "   92003"}) {
        EXPECT_EQ(count(QStringLiteral("BATCHTTL"), QStringLiteral("BATCH = '%1'").arg(QLatin1String(b))), 0);
        EXPECT_EQ(count(QStringLiteral("BatchDet"), QStringLiteral("BATCH = '%1'").arg(QLatin1String(b))), 0);
        EXPECT_EQ(count(QStringLiteral("PstdGLBatch"), QStringLiteral("BATCH = '%1'").arg(QLatin1String(b))), 1);
        EXPECT_EQ(count(QStringLiteral("BatchTTLHIst"), QStringLiteral("BATCH = '%1'").arg(QLatin1String(b))), 1);
    }
}

TEST_F(GLPosting, TaxCodeXOfARLinesGivesOneSummaryRowOfTheirDifference)
{
    store(QStringLiteral("   93001"),
          {{"01-01-2000", 0, 10, "AR", "X"}, {"01-01-2000", 3, 0, "AR", "X"}, {"01-01-1000", 7, 0, "GL"}});
    ASSERT_TRUE(post(QStringLiteral("   93001"))) << errors().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(count(QStringLiteral("TaxSummary"), QStringLiteral("BATCH = '   93001'")), 1);
    EXPECT_EQ(money(QStringLiteral("SELECT CREDIT FROM TaxSummary WHERE BATCH = '   93001' AND TAXCODE = 'X'")), 7.0);
    EXPECT_TRUE(value(QStringLiteral("SELECT DEBIT FROM TaxSummary WHERE BATCH = '   93001'")).isNull());
}

// The total a batch carries (the one its confirmation and posting window
// show) is the mean of its debits and credits, rounded half away from zero
// to the money precision, and follows a changed amount.
TEST(GLBatchTotal, TheMeanOfDebitsAndCreditsTableOfCases)
{
    struct Case {
        const char *name;
        double debit, credit, total;
    };
    const Case cases[] = {
        {"balanced", 8, 8, 8},
        {"a half of the last place rounds up", 0.0100, 0.0099, 0.0100},
        {"a negative half rounds down", -0.0100, -0.0099, -0.0100},
        {"one side only", 0.0003, 0, 0.0002},
        {"nothing", 0, 0, 0},
    };
    for (const Case &c : cases) {
        TADSGLBatch batch;
        batch.AddGLLine()->SetDebit(Money::fromDouble(c.debit + 1));
        batch.AddGLLine()->SetCredit(Money::fromDouble(c.credit));
        batch.GLLine(0)->SetDebit(Money::fromDouble(c.debit));
        EXPECT_EQ(batch.Total().raw(), Money::fromDouble(c.total).raw()) << c.name;
    }
}

// The totals of a balanced batch: the total the confirmation asks about and
// the posting window shows, and those the posted batch and its history keep,
// are the sum of the debits; the ledger rows add up to it on both sides.
TEST_F(GLPosting, TheTotalsOfAPostedBatchTableOfCases)
{
    struct Case {
        const char *name;
        std::vector<Line> lines;
        double total;
    };
    const std::vector<Case> cases = {
        {"one debit, one credit", {{"01-01-1000", 8, 0}, {"01-01-2000", 0, 8}}, 8},
        {"cents adding up over lines",
         {{"01-01-1000", 0.01, 0}, {"01-01-1000", 0.01, 0}, {"01-01-1000", 0.01, 0}, {"01-01-2000", 0, 0.03}},
         0.03},
        {"a line of 0 among them", {{"01-01-1000", 5, 0}, {"01-01-2000", 0, 0}, {"01-01-2000", 0, 5}}, 5},
        {"thousands on two credits",
         {{"01-01-1000", 1234567.89, 0}, {"01-01-2000", 0, 1234000}, {"01-01-2000", 0, 567.89}},
         1234567.89},
        {"negative on both sides", {{"01-01-1000", -5.25, 0}, {"01-01-2000", 0, -5.25}}, -5.25},
    };
    int n = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString batch = QStringLiteral("%1").arg(96000 + ++n, 8);
        store(batch, c.lines);
        const QString shown = ZarnFormat(QStringLiteral("%.2n"), {c.total});
        form = std::make_unique<TfrmPostingCommon>();
        ui::ScopedScriptedPrompter script({QStringLiteral("yes")});
        TdmGLPost3 controller(batch, QStringLiteral("ADMIN"), ds.path(), false, form.get(), con);
        controller.Open();
        ASSERT_TRUE(controller.Loaded());
        EXPECT_TRUE(controller.Execute()) << errors().join(QLatin1Char('\n')).toStdString();
        ASSERT_EQ(script->records().size(), 1);
        EXPECT_EQ(script->records().constFirst().text,
                  FormatZarnMessage(5097, {LoadZarnResString(39), LoadZarnResString(215), batch.trimmed(), shown,
                                           QStringLiteral("2603")}));
        EXPECT_EQ(form->findChild<QLabel *>(QStringLiteral("lbTotalDisp"))->text(), shown);
        const db::Params b{{QStringLiteral("B"), batch}};
        EXPECT_DOUBLE_EQ(money(QStringLiteral("SELECT Total FROM PstdGLBatch WHERE Batch = :B"), b), c.total);
        EXPECT_DOUBLE_EQ(money(QStringLiteral("SELECT COALESCE(Total, 0) FROM BatchTTLHIst WHERE Batch = :B"), b), c.total);
        EXPECT_DOUBLE_EQ(money(QStringLiteral("SELECT COALESCE(Debits, 0) FROM BatchTTLHIst WHERE Batch = :B"), b), c.total);
        EXPECT_DOUBLE_EQ(money(QStringLiteral("SELECT COALESCE(Credits, 0) FROM BatchTTLHIst WHERE Batch = :B"), b), c.total);
        EXPECT_DOUBLE_EQ(money(QStringLiteral("SELECT SUM(Debit) FROM GL WHERE Batch = :B"), b), c.total);
        EXPECT_DOUBLE_EQ(money(QStringLiteral("SELECT SUM(Credit) FROM GL WHERE Batch = :B"), b), c.total);
    }
}

// The last statement failing leaves every table as it was; the references
// drawn for its GL rows stay used.
TEST_F(GLPosting, AFailingLastStatementLeavesEveryTableAsItWas)
{
    store(QStringLiteral("   94001"), {{"01-01-1000", 4, 0}, {"01-01-2000", 0, 4, "AR", "X"}});
    const QStringList tables = {QStringLiteral("GL"),           QStringLiteral("PstdGLBatch"),
                                QStringLiteral("BatchTTLHIst"), QStringLiteral("BatchDetHist"),
                                QStringLiteral("TaxSummary"),   QStringLiteral("BatchDet"),
                                QStringLiteral("BATCHTTL")};
    QList<int> before;
    for (const QString &t : tables)
        before << count(t);
    const double acctBefore = money(QStringLiteral("SELECT SUM(CURDR) + SUM(CURCR) FROM ACCT"));
    TdmADSDataAccess da(con);
    const Money firstRef = da.NextGLReference();

    TADSGLBatch batch;
    TAccountInfo info;
    {
        // The controller's wiring, on this test's connection.
        TfrmPostingCommon f;
        TdmGLPost3 controller(QStringLiteral("   94001"), QStringLiteral("ADMIN"), ds.path(), true, &f, con);
        batch.SetDataAccess(&controller.DataAccess());
        batch.SetAccountInfo(&controller.AccountInfo());
        batch.SetUserName(QStringLiteral("ADMIN"));
        batch.SetBatch(QStringLiteral("   94001"));
        batch.SetConnection(con);
        batch.SetStored(true);
        batch.Load();
        // The unit as the controller builds it: the batch's claim first.
        TSQLLines lines;
        batch.AddClaimSQL(lines);
        batch.Post(lines);
        lines.AddSQL(QStringLiteral("UPDATE PstdGLBatch SET Total = 0 WHERE Batch = 'NONE'"));
        EXPECT_FALSE(RunPostingSQL(lines, *con, f));
        EXPECT_EQ(f.Log().constLast().Text, QStringLiteral("SQL Failed."));
    }
    QList<int> after;
    for (const QString &t : tables)
        after << count(t);
    EXPECT_EQ(after, before);
    EXPECT_EQ(money(QStringLiteral("SELECT SUM(CURDR) + SUM(CURCR) FROM ACCT")), acctBefore);
    // Two GL rows drew two references between the two taken here.
    EXPECT_EQ(da.NextGLReference(), firstRef + Money(3));
}

// The references of a batch's GL rows are taken as one block: the same few
// statements for ten lines as for ten thousand, each row its own reference,
// one after another.
TEST_F(GLPosting, ReferencesAreTakenInAFixedNumberOfStatements)
{
    std::map<int, int> takes;
    for (const int pairs : {5, 5000}) {
        const QString batch = QStringLiteral("   9%1").arg(pairs, 4, 10, QLatin1Char('0'));
        std::vector<Line> lines;
        for (int i = 0; i < pairs; ++i) {
            lines.push_back({"01-01-1000", 1, 0});
            lines.push_back({"01-01-2000", 0, 1});
        }
        {
            db::Transaction tx(*con);
            store(batch, lines);
            tx.commit();
        }
        const double firstRef = value(QStringLiteral("SELECT NEXTGLREF FROM Sys")).toDouble();
        int taking = 0;
        form = std::make_unique<TfrmPostingCommon>();
        TdmGLPost3 controller(batch, QStringLiteral("ADMIN"), ds.path(), true, form.get(), con);
        // The references are taken on the data access's own connection, by
        // writes of the counter.
        db::Connection &numbers = *dynamic_cast<TdmADSDataAccess &>(controller.DataAccess()).Connection();
        numbers.watchStatements([&](const QString &sql) {
            taking += sql.trimmed().startsWith(QLatin1String("UPDATE"), Qt::CaseInsensitive)
                      && sql.contains(QLatin1String("NEXTGLREF"), Qt::CaseInsensitive);
        });
        controller.Open();
        const bool posted = controller.Loaded() && controller.Execute();
        numbers.watchStatements({});
        ASSERT_TRUE(posted) << errors().join(QLatin1Char('\n')).toStdString();
        takes[pairs] = taking;
        const db::Params b{{"B", batch}};
        EXPECT_EQ(count(QStringLiteral("GL"), QStringLiteral("BATCH = '%1'").arg(batch)), 2 * pairs);
        EXPECT_EQ(value(QStringLiteral("SELECT COUNT(DISTINCT Ref) FROM GL WHERE Batch = :B"), b).toInt(), 2 * pairs);
        EXPECT_DOUBLE_EQ(money(QStringLiteral("SELECT MIN(Ref) FROM GL WHERE Batch = :B"), b), firstRef);
        EXPECT_DOUBLE_EQ(money(QStringLiteral("SELECT MAX(Ref) FROM GL WHERE Batch = :B"), b), firstRef + 2 * pairs - 1);
        EXPECT_DOUBLE_EQ(value(QStringLiteral("SELECT NEXTGLREF FROM Sys")).toDouble(), firstRef + 2 * pairs);
    }
    EXPECT_GE(takes[5], 1);
    EXPECT_LE(takes[5], 2);
    EXPECT_EQ(takes[5000], takes[5]);
}

// What a batch's lines ask of their dates, accounts, tax codes and the
// accounts' period snapshots is asked once for the run: a batch of a
// thousand lines on two accounts reads those tables in as many statements as
// one of ten lines.
TEST_F(GLPosting, DatesAccountsAndTaxCodesAreAskedOncePerRun)
{
    static const QRegularExpression checks(
        QStringLiteral("^\\s*SELECT\\b.*\\b(FROM|JOIN)\\s+[\"\\[]?(ACCT|PERIODS|GSTRATES|GLHIST)[\"\\]]?(\\s|$)"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    std::map<int, int> reads;
    for (const int pairs : {5, 500}) {
        const QString batch = QStringLiteral("   8%1").arg(pairs, 4, 10, QLatin1Char('0'));
        storePairs(batch, pairs, 1);
        const bool posted = postWatching(batch, checks, reads[pairs]);
        ASSERT_TRUE(posted) << errors().join(QLatin1Char('\n')).toStdString();
        EXPECT_EQ(count(QStringLiteral("GL"), QStringLiteral("BATCH = '%1'").arg(batch)), 2 * pairs);
    }
    EXPECT_GE(reads[5], 1);
    EXPECT_EQ(reads[500], reads[5]);
}

// What a batch adds to its accounts is summed per account for the run: a
// batch of a thousand lines on two accounts updates the accounts' rows in as
// many statements as one of ten lines does, and the accounts end with every
// line's amount.
TEST_F(GLPosting, AccountTotalsAreWrittenOncePerAccountAndRun)
{
    static const QRegularExpression updates(QStringLiteral("^\\s*UPDATE\\s+[\"\\[]?(ACCT|GLHIST)[\"\\]]?\\s"),
                                            QRegularExpression::CaseInsensitiveOption);
    // The period's or an older one's column, whichever the batch's period adds to.
    const auto total = [&](const char *acct, const char *side) {
        return money(QStringLiteral("SELECT COALESCE(Cur%1, 0) + COALESCE(Old%1, 0) FROM Acct WHERE Acct = :A")
                         .arg(QLatin1String(side)),
                     {{QStringLiteral("A"), QLatin1String(acct)}});
    };
    std::map<int, int> written;
    for (const int pairs : {5, 500}) {
        const QString batch = QStringLiteral("   7%1").arg(pairs, 4, 10, QLatin1Char('0'));
        storePairs(batch, pairs, 1.25);
        const double debits = total("01-01-1000", "DR"), credits = total("01-01-2000", "CR");
        const bool posted = postWatching(batch, updates, written[pairs]);
        ASSERT_TRUE(posted) << errors().join(QLatin1Char('\n')).toStdString();
        EXPECT_DOUBLE_EQ(total("01-01-1000", "DR"), debits + 1.25 * pairs);
        EXPECT_DOUBLE_EQ(total("01-01-2000", "CR"), credits + 1.25 * pairs);
    }
    EXPECT_GE(written[5], 2);
    EXPECT_EQ(written[500], written[5]);
}

// Every statement a run sends binds its values: a batch of a thousand lines
// sends as many distinct statement texts as one of a hundred, so each text is
// prepared once for the run, and the amounts still reach the rows to the cent.
// (Both batches are longer than the first block the data layer reads, which
// on PostgreSQL reads the rest with a statement of its own.)
TEST_F(GLPosting, StatementTextsRepeatWhateverTheLineCount)
{
    static const QRegularExpression every(QStringLiteral("\\S"));
    std::map<int, std::set<QString>> texts;
    for (const int pairs : {50, 500}) {
        const QString batch = QStringLiteral("   6%1").arg(pairs, 4, 10, QLatin1Char('0'));
        storePairs(batch, pairs, 0.07);
        int sent = 0;
        const bool posted = postWatching(batch, every, sent, &texts[pairs]);
        ASSERT_TRUE(posted) << errors().join(QLatin1Char('\n')).toStdString();
        const db::Params b{{QStringLiteral("B"), batch}};
        const auto cents = [&](const QString &sql, const db::Params &p) { return qRound64(money(sql, p) * 100); };
        EXPECT_EQ(count(QStringLiteral("GL"), QStringLiteral("BATCH = '%1'").arg(batch)), 2 * pairs);
        EXPECT_EQ(cents(QStringLiteral("SELECT SUM(Debit) FROM GL WHERE Batch = :B"), b), 7 * pairs);
        EXPECT_EQ(cents(QStringLiteral("SELECT SUM(Credit) FROM BatchDetHist WHERE Batch = :B"), b), 7 * pairs);
        EXPECT_EQ(cents(QStringLiteral("SELECT Total FROM PstdGLBatch WHERE Batch = :B"), b), 7 * pairs);
        EXPECT_EQ(cents(QStringLiteral("SELECT Debits FROM BatchTTLHIst WHERE Batch = :B"), b), 7 * pairs);
    }
    const auto listed = [](const std::set<QString> &s) {
        return QStringList(s.begin(), s.end()).join(QLatin1Char('\n')).toStdString();
    };
    EXPECT_GE(texts[50].size(), 5u);
    EXPECT_EQ(listed(texts[500]), listed(texts[50]));
}

// The demonstration shop's journal batch balances, is printed and posts.
TEST_F(GLPosting, TheDemoJournalBatchPosts)
{
    const QString batch = QStringLiteral("       1");
    ASSERT_EQ(count(QStringLiteral("BATCHTTL"), QStringLiteral("BATCH = '%1' AND BATCHTYPE = 'GL' AND PRNJRNL = TRUE").arg(batch)), 1);
    grantRight27(false);
    EXPECT_TRUE(post(batch)) << errors().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(count(QStringLiteral("GL"), QStringLiteral("BATCH = '%1'").arg(batch)), 3);
    EXPECT_EQ(count(QStringLiteral("TaxSummary"), QStringLiteral("BATCH = '%1'").arg(batch)), 1);
    EXPECT_EQ(count(QStringLiteral("BATCHTTL"), QStringLiteral("BATCH = '%1'").arg(batch)), 0);
}

// A batch another program posted after this one loaded it: this run's claim
// of the batch finds it gone, says so in the window and writes nothing; a
// run that loads it afterwards is told the same when it loads.
TEST_F(GLPosting, ABatchPostedByAnotherProgramSinceItWasLoadedIsRefused)
{
    const QString batch = QStringLiteral("   95002");
    store(batch, {{"01-01-1000", 9, 0}, {"01-01-2000", 0, 9}});
    TfrmPostingCommon late;
    TdmGLPost3 loser(batch, QStringLiteral("ADMIN"), ds.path(), true, &late, con);
    loser.Open();
    ASSERT_TRUE(loser.Loaded());

    ASSERT_TRUE(post(batch)); // the other program
    const int rows = count(QStringLiteral("GL"), QStringLiteral("BATCH = '   95002'"));
    EXPECT_EQ(rows, 2);

    const QString refusal = EZarnException(16030, {}, {QStringLiteral("95002")}).message();
    EXPECT_FALSE(loser.Execute());
    EXPECT_EQ(late.Log().constLast().Kind, TLine::Error);
    EXPECT_EQ(late.Log().constLast().Text, refusal);
    EXPECT_EQ(count(QStringLiteral("GL"), QStringLiteral("BATCH = '   95002'")), rows);
    EXPECT_EQ(count(QStringLiteral("PstdGLBatch"), QStringLiteral("BATCH = '   95002'")), 1);
    EXPECT_EQ(count(QStringLiteral("BatchTTLHIst"), QStringLiteral("BATCH = '   95002'")), 1);

    ui::ScopedScriptedPrompter script({QStringLiteral("ok")});
    TfrmPostingCommon after;
    TdmGLPost3 third(batch, QStringLiteral("ADMIN"), ds.path(), true, &after, con);
    third.Open();
    EXPECT_FALSE(third.Loaded());
    ASSERT_EQ(script->records().size(), 1);
    EXPECT_EQ(script->records()[0].text, refusal);
}

// Two programs posting one journal batch, each a process of its own, both
// past the confirmation before either posts: one posts, the other is
// refused at its claim of the batch and told so by a message, not by its
// window alone; the batch is posted once.
TEST_F(GLPosting, OfTwoProgramsPostingOneBatchTheOtherIsToldByAMessage)
{
    const QString ticket = IssueLogonTicket(*con, QStringLiteral("ADMIN"), QStringLiteral("9"), std::chrono::hours(1));
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QLatin1String(kLogonTicketVariable), ticket);
    for (int round = 0; round < test::raceRounds(2); ++round) {
        SCOPED_TRACE(round);
        const QString batch = QStringLiteral("   960%1").arg(round, 2, 10, QLatin1Char('0'));
        store(batch, {{"01-01-1000", 4, 0}, {"01-01-2000", 0, 4}});
        std::vector<std::unique_ptr<QProcess>> programs;
        for (int i = 0; i < 2; ++i) {
            programs.push_back(std::make_unique<QProcess>());
            programs.back()->setProcessEnvironment(env);
            programs.back()->start(test::binDir() + QStringLiteral("/zarn_posting_ar_racer"),
                                   {ds.path(), batch, QStringLiteral("ADMIN"), QStringLiteral("hold"),
                                    QStringLiteral("GLJournalPosting")});
        }
        for (const char *step : {"ready", "asked"}) {
            for (auto &p : programs)
                ASSERT_EQ(test::nextLine(*p), step) << p->readAllStandardError().toStdString();
            test::letGo(programs);
        }
        QStringList results;
        for (auto &p : programs)
            results << test::lastWord(*p);
        EXPECT_EQ(results.count(QStringLiteral("posted")), 1) << results.join(QLatin1Char('|')).toStdString();
        const QString refusal = EZarnException(16030, {}, {batch.trimmed()}).message();
        for (const QString &r : results)
            EXPECT_TRUE(r == QLatin1String("posted")
                        || r.contains(QStringLiteral("17326 ") + FormatZarnMessage(17326, {}, {refusal})))
                << r.toStdString();
        EXPECT_EQ(count(QStringLiteral("GL"), QStringLiteral("BATCH = '%1'").arg(batch)), 2);
        EXPECT_EQ(count(QStringLiteral("PstdGLBatch"), QStringLiteral("BATCH = '%1'").arg(batch)), 1);
    }
}

// The library as a program loads it: the ticket's user posts, after the
// confirmation, and is told with 5092[39]; any other user posts nothing and
// is told whose ticket the program holds.
TEST_F(GLPosting, TheLibraryPostsForTheTicketsUserOnly)
{
    auto sys = zarn::TdmSys::Create(ds.path());
    const QString ticket = IssueLogonTicket(*con, QStringLiteral("ADMIN"), QStringLiteral("9"), std::chrono::hours(1));
    qputenv(kLogonTicketVariable, ticket.toUtf8());
    store(QStringLiteral("   95001"), {{"01-01-1000", 6, 0}, {"01-01-2000", 0, 6}});
    // The calling program's window: the owner of every window of the call,
    // and the owner again after a return and after a raise.
    QMainWindow caller;
    caller.show();
    const auto windowsAfterTheCall = [&caller] {
        QList<QWidget *> shown;
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w->isVisible())
                shown << w;
        EXPECT_EQ(shown, QList<QWidget *>{&caller});
        EXPECT_EQ(ui::dialogOwner(), &caller);
    };

    // Another name than the ticket's: refused with its reason, nothing
    // else asked, nothing posted.
    {
        ui::ScopedScriptedPrompter script({QStringLiteral("ok")});
        EXPECT_FALSE(CallPostingBatch(QStringLiteral("GLJournalPosting"), QStringLiteral("   95001"),
                                      QStringLiteral("SOMEONE"), ds.path()));
        ASSERT_EQ(script->records().size(), 1);
        EXPECT_EQ(script->records()[0].number, 16033);
        EXPECT_EQ(script->records()[0].text,
                  EZarnException(16033, {}, {QStringLiteral("ADMIN"), QStringLiteral("SOMEONE")}).message());
        EXPECT_EQ(count(QStringLiteral("BATCHTTL"), QStringLiteral("BATCH = '   95001'")), 1);
    }
    // Another dataset: refused with an error the caller handles.
    {
        test::TestDataset other;
        ui::ScopedScriptedPrompter script;
        EXPECT_THROW(CallPostingBatch(QStringLiteral("GLJournalPosting"), QStringLiteral("   95001"),
                                      QStringLiteral("ADMIN"), other.path()),
                     EZarnException);
        windowsAfterTheCall();
    }
    ui::ScopedScriptedPrompter script({QStringLiteral("yes"), QStringLiteral("ok")});
    EXPECT_TRUE(CallPostingBatch(QStringLiteral("GLJournalPosting"), QStringLiteral("   95001"), QStringLiteral("admin"),
                                 ds.path()));
    ASSERT_EQ(script->records().size(), 2);
    EXPECT_EQ(script->records()[0].number, 5097);
    EXPECT_EQ(script->records()[1].number, 5092);
    EXPECT_EQ(script->records()[1].text, FormatZarnMessage(5092, {LoadZarnResString(39)}));
    EXPECT_EQ(count(QStringLiteral("BATCHTTL"), QStringLiteral("BATCH = '   95001'")), 0);
    EXPECT_EQ(count(QStringLiteral("GL"), QStringLiteral("BATCH = '   95001'")), 2);
    windowsAfterTheCall();
    QFile maps(QStringLiteral("/proc/self/maps"));
    ASSERT_TRUE(maps.open(QIODevice::ReadOnly));
    EXPECT_FALSE(maps.readAll().contains("libZarnPosting.so")); // freed after the call
}

} // namespace
} // namespace zarn::posting
