// The balance remover on a demo shop: each stage's matches, the adjusting
// rows it writes (every column) and the aged balances it moves, to the cent;
// a cleared document leaving the ledger to the purge; a failure undoing the
// whole stage, Cancel keeping the finished documents, and two programs
// running the same stage at once.

#include "zarn/ar/BalanceRemover.h"

#include "zarn/ar/ARPurge.h"

#include "zarn/base/SmallDialogs.h"
#include "zarn/base/TblSys.h"
#include "zarn/common/ZarnException.h"
#include "zarn/db/Query.h"
#include "zarn/test/Racers.h"
#include "zarn/test/RowText.h"
#include "zarn/test/ShopDataset.h"
#include "zarn/ui/Prompt.h"

#include <QPushButton>
#include <QTableWidget>
#include <QTimer>
#include <gtest/gtest.h>
#include <memory>

namespace zarn::ar {
namespace {

QString s(const char *t) { return QString::fromLatin1(t); }
db::Money m(const char *t) { return *db::Money::parse(QString::fromLatin1(t)); }

// Where a row is dated: in the current period, one, two or three periods
// before it, or after it.
enum When { Cur, Back1, Back2, Back3, After };

struct Row {
    const char *type, *bal;
    When when = Cur;
};

// The six buckets and the balance, as moved by a stage.
struct Buckets {
    const char *future = "0", *current = "0", *over30 = "0", *over60 = "0", *over90 = "0", *credit = "0",
               *balance = "0";
};

const char *const kBucketColumns[] = {"FUTURE", "\"CURRENT\"", "OVER30", "OVER60", "OVER90", "CREDIT", "BALANCE"};

class BalanceRemover : public ::testing::Test {
protected:
    BalanceRemover() : dm(TdmSys::Create(made.path()))
    {
        // The AR period is the fifth in code order, so three periods lie before it.
        db::Query q(dm->MainCon());
        q.setSql(s("SELECT PERIOD, START, \"END\" FROM PERIODS ORDER BY PERIOD"));
        q.open();
        std::vector<std::pair<QString, QDate>> periods;
        for (; !q.eof(); q.next())
            periods.emplace_back(q[s("PERIOD")].asString(), q[s("START")].asDate());
        const std::size_t at = 4;
        con().execute(s("UPDATE Sys SET ARPERIOD = :P"), {{s("P"), periods[at].first}});
        dates[Cur] = periods[at].second.addDays(1);
        dates[Back1] = periods[at - 1].second.addDays(1);
        dates[Back2] = periods[at - 2].second.addDays(1);
        dates[Back3] = periods[at - 3].second.addDays(1);
        dates[After] = con().scalar(s("SELECT \"END\" FROM PERIODS WHERE PERIOD = :P"), {{s("P"), periods[at].first}})
                           .toDate()
                           .addDays(3);
        for (const char *id : {"  9901", "  9902"})
            con().execute(s("INSERT INTO CUST (ID, COMPANY, FIRSTNAME, TITLE, BUSRES, ENTITY, InActive) "
                            "VALUES (:I, 'Kowhai Interiors', 'Mere', 'Ms', FALSE, 'E001', FALSE)"),
                          {{s("I"), QLatin1String(id)}});
        con().execute(s("DELETE FROM AR"));
        con().execute(s("INSERT INTO CustBal (CUSTID, BALANCE, FUTURE, \"CURRENT\", OVER30, OVER60, OVER90, CREDIT) "
                        "VALUES ('  9901', 1000, 1000, 1000, 1000, 1000, 1000, 1000)"));
    }

    db::Connection &con() { return *dm->MainCon(); }

    void add(const char *id, const char *invNo, const Row &r, int n)
    {
        con().execute(s("INSERT INTO AR (ID, REFERENCE, INVNO, [TYPE], AMT, BAL, [DATE], [DESC], ENTITY) "
                        "VALUES (:I, :R, :N, :T, :B, :B, :D, 'Ledger row', 'E001')"),
                      {{s("I"), QLatin1String(id)},
                       {s("R"), s("RF%1").arg(n, 4, 10, QLatin1Char('0'))},
                       {s("N"), QLatin1String(invNo)},
                       {s("T"), QLatin1String(r.type)},
                       {s("B"), QVariant::fromValue(m(r.bal))},
                       {s("D"), dates[r.when]}});
    }

    // Balances of the document's ledger rows, in the order written.
    QStringList balances(const char *invNo)
    {
        QStringList out;
        db::Query q(dm->MainCon());
        q.setSql(s("SELECT BAL FROM AR WHERE INVNO = :N AND [DESC] = 'Ledger row' ORDER BY %1")
                     .arg(QLatin1String(db::RecNoColumn)));
        q.setParam(s("N"), QLatin1String(invNo));
        q.open();
        for (; !q.eof(); q.next())
            out << q[s("BAL")].asMoney().toString();
        return out;
    }
    // The adjusting rows written, "TYPE AMT" in the order written.
    QStringList adjustments()
    {
        QStringList out;
        db::Query q(dm->MainCon());
        q.setSql(s("SELECT [TYPE], AMT, BAL, [DATE] FROM AR WHERE [DESC] = 'AR Balance Removed.' ORDER BY %1")
                     .arg(QLatin1String(db::RecNoColumn)));
        q.open();
        for (; !q.eof(); q.next()) {
            EXPECT_TRUE(q[s("BAL")].asMoney().isZero());
            EXPECT_EQ(q[s("DATE")].asDate(), QDate::currentDate());
            out << q[s("TYPE")].asString() + QLatin1Char(' ') + q[s("AMT")].asMoney().toString();
        }
        return out;
    }
    // Every column of the adjusting rows, in the order written.
    QStringList adjustingRows()
    {
        db::Query q(dm->MainCon());
        q.setSql(s("SELECT * FROM AR WHERE [DESC] = 'AR Balance Removed.' ORDER BY %1").arg(QLatin1String(db::RecNoColumn)));
        return test::RowTexts(q, {"ID", "REFERENCE", "INVNO", "DATE", "DESC", "BAL", "AMT", "TYPE", "OEDT", "BATCH",
                                  "ENTITY", "UNAPPLAMT", "Due"});
    }
    // Each bucket's move from 1000.
    QStringList moves()
    {
        QStringList out;
        for (const char *c : kBucketColumns)
            out << db::Money::fromDouble(con().scalar(s("SELECT %1 FROM CustBal WHERE CUSTID = '  9901'").arg(QLatin1String(c))).toDouble() -
                    1000.0)
                       .rounded(2)
                       .toString();
        return out;
    }
    static QStringList moves(const Buckets &b)
    {
        QStringList out;
        for (const char *v : {b.future, b.current, b.over30, b.over60, b.over90, b.credit, b.balance})
            out << m(v).toString();
        return out;
    }

    test::ShopDataset made{test::ShopDataset::Kind::Shop};
    std::unique_ptr<TdmSys> dm;
    QDate dates[5];
};

TEST(RemoverBucket, EachRowDateAndTypeChoosesItsBucket)
{
    const ARAgingBounds b{QDate(2026, 5, 31), QDate(2026, 5, 1), QDate(2026, 4, 1), QDate(2026, 3, 1)};
    const struct {
        const char *type;
        QDate date;
        TBucket bucket;
    } cases[] = {{"UN", QDate(2026, 7, 1), TBucket::Credit},   {"un", QDate(2025, 1, 1), TBucket::Credit},
                 {"IN", QDate(2026, 6, 1), TBucket::Future},   {"IN", QDate(2026, 5, 31), TBucket::Current},
                 {"DR", QDate(2026, 5, 1), TBucket::Current},  {"IN", QDate(2026, 4, 30), TBucket::Over30},
                 {"CR", QDate(2026, 4, 1), TBucket::Over30},   {"LC", QDate(2026, 3, 31), TBucket::Over60},
                 {"IN", QDate(2026, 3, 1), TBucket::Over60},   {"IN", QDate(2026, 2, 28), TBucket::Over90}};
    for (const auto &c : cases)
        EXPECT_EQ(BucketOf(QLatin1String(c.type), c.date, b), c.bucket) << c.type << " " << c.date.toString().toStdString();
}

// Every stage's matches on one document, with the adjusting rows and the
// bucket moves to the cent.
TEST_F(BalanceRemover, EachStageClearsTheMatchingBalancesAndMovesTheirBucketsByTheSameAmount)
{
    const struct {
        const char *what;
        TRemoverStage stage;
        std::vector<Row> rows;
        QStringList after, adjusting;
        Buckets moved;
    } cases[] = {
        {"DR 50 and DR -50", TRemoverStage::XToMinusX, {{"DR", "50", Back1}, {"DR", "-50", Cur}},
         {"0.00", "0.00"}, {"CR -50.00", "CR 50.00"}, {.current = "50", .over30 = "-50"}},
        {"DR 50 and CR -50 differ in type", TRemoverStage::XToMinusX, {{"DR", "50"}, {"CR", "-50"}},
         {"50.00", "-50.00"}, {}, {}},
        {"a credit invoice and its invoice", TRemoverStage::XToMinusX, {{"IN", "40", Back3}, {"IN", "-40", Back2}},
         {"0.00", "0.00"}, {"DR 40.00", "CR 40.00"}, {.over60 = "40", .over90 = "-40"}},
        {"UN 120 and IN 120", TRemoverStage::PaymentToInvoice, {{"UN", "120", Cur}, {"IN", "120", Back2}},
         {"0.00", "0.00"}, {"CR 120.00", "DR 120.00"}, {.over60 = "-120", .credit = "-120", .balance = "-120"}},
        {"a payment and its invoice", TRemoverStage::PaymentToInvoice, {{"IN", "30.25", Back1}, {"PA", "30.25", Cur}},
         {"0.00", "0.00"}, {"CR 30.25", "CR 30.25"}, {.current = "-30.25", .over30 = "-30.25", .balance = "-60.50"}},
        {"UN against another amount", TRemoverStage::PaymentToInvoice, {{"UN", "120"}, {"IN", "119.99"}},
         {"120.00", "119.99"}, {}, {}},
        {"an invoice dated after the period", TRemoverStage::PaymentToInvoice, {{"UN", "80", Cur}, {"IN", "80", After}},
         {"0.00", "0.00"}, {"CR 80.00", "DR 80.00"}, {.future = "-80", .credit = "-80"}},
        {"credit -100 beside 60 and 70", TRemoverStage::InvoiceCredits,
         {{"IN", "-100", Cur}, {"IN", "60", Back1}, {"IN", "70", Back3}},
         {"0.00", "0.00", "30.00"}, {"CR 60.00", "CR 40.00", "DR 100.00"},
         {.current = "100", .over30 = "-60", .over90 = "-40"}},
        {"a credit larger than the invoices", TRemoverStage::InvoiceCredits, {{"IN", "25.10", Cur}, {"IN", "-200", Back1}},
         {"0.00", "-174.90"}, {"CR 25.10", "DR 25.10"}, {.current = "-25.10", .over30 = "25.10"}},
        {"a credit beside no open invoice", TRemoverStage::InvoiceCredits, {{"IN", "-20"}, {"UN", "20"}},
         {"-20.00", "20.00"}, {}, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        con().execute(s("DELETE FROM AR"));
        con().execute(s("UPDATE CustBal SET BALANCE = 1000, FUTURE = 1000, \"CURRENT\" = 1000, OVER30 = 1000, "
                        "OVER60 = 1000, OVER90 = 1000, CREDIT = 1000"));
        int n = 0;
        for (const Row &r : c.rows)
            add("  9901", "  AR5001", r, ++n);
        TBalanceRemover remover(*dm);
        remover.RunStage(c.stage);
        EXPECT_EQ(balances("  AR5001"), c.after);
        EXPECT_EQ(adjustments(), c.adjusting);
        EXPECT_EQ(moves(), moves(c.moved));
    }
}

// The adjusting row names the cleared row's customer, reference and
// document, is dated today and settled (a balance of 0, which the purge
// takes as settled), and leaves batch, entity, document kind, mark and due
// date empty.
TEST_F(BalanceRemover, AnAdjustingRowCarriesTheClearedRowsKeysAndASettledBalance)
{
    add("  9901", "  AR5001", {"UN", "120", Cur}, 1);
    add("  9901", "  AR5001", {"IN", "120", Back2}, 2);
    TBalanceRemover(*dm).RunStage(TRemoverStage::PaymentToInvoice);
    const QString today = QDate::currentDate().toString(Qt::ISODate);
    EXPECT_EQ(adjustingRows(),
              (QStringList{s("'  9901'|'RF0002'|'  AR5001'|%1|'AR Balance Removed.'|0.00|120.00|'CR'|-|-|-|-|-").arg(today),
                           s("'  9901'|'RF0001'|'  AR5001'|%1|'AR Balance Removed.'|0.00|120.00|'DR'|-|-|-|-|-").arg(today)}));
}

// A balance left by a clearing is rounded to cents: a credit invoice of
// -100.00 beside an invoice of 60.004 keeps -40.00, not -39.996.
TEST_F(BalanceRemover, ABalanceItLeavesIsRoundedToCents)
{
    add("  9901", "  AR5001", {"IN", "-100", Cur}, 1);
    add("  9901", "  AR5001", {"IN", "60.004", Back1}, 2);
    TBalanceRemover(*dm).RunStage(TRemoverStage::InvoiceCredits);
    db::Query q(dm->MainCon());
    q.setSql(s("SELECT BAL FROM AR WHERE [DESC] = 'Ledger row' ORDER BY %1").arg(QLatin1String(db::RecNoColumn)));
    q.open();
    QStringList left;
    for (; !q.eof(); q.next())
        left << q[s("BAL")].asMoney().toString(4);
    EXPECT_EQ(left, (QStringList{s("-40.0000"), s("0.0000")}));
}

// Once cleared, a document's references are settled history: the purge
// takes every row of them, the adjusting rows with them.
TEST_F(BalanceRemover, ADocumentItClearedIsPurgedWithItsAdjustingRows)
{
    add("  9901", "  AR5001", {"UN", "75", Back1}, 1);
    add("  9901", "  AR5001", {"IN", "75", Back2}, 2);
    TBalanceRemover(*dm).RunStage(TRemoverStage::PaymentToInvoice);
    // After every row, whatever the demo's periods.
    const QDate cut = QDate::currentDate().addYears(10);
    EXPECT_EQ(ARPurgeCandidates(con(), cut), (QStringList{s("RF0001"), s("RF0002")}));
    EXPECT_EQ(PurgeReferences(con(), ARPurgeCandidates(con(), cut), cut), 2);
    EXPECT_EQ(con().scalar(s("SELECT COUNT(*) FROM AR")).toInt(), 0);
}

// A customer without a balances row fails the stage: everything it did
// before, on other customers too, is rolled back and 10008 says why.
TEST_F(BalanceRemover, AFailingDocumentUndoesTheWholeStageAndSaysWhy)
{
    add("  9901", "  AR5001", {"DR", "50"}, 1);
    add("  9901", "  AR5001", {"DR", "-50"}, 2);
    add("  9902", "  AR5002", {"DR", "20"}, 3);
    add("  9902", "  AR5002", {"DR", "-20"}, 4);
    TBalanceRemover remover(*dm);
    int number = 0;
    QString text;
    try {
        remover.RunStage(TRemoverStage::XToMinusX);
    } catch (const EZarnException &e) {
        number = e.number();
        text = e.message();
    }
    EXPECT_EQ(number, 10008);
    EXPECT_EQ(text, s("The stage failed and was undone: Customer Balance not found."));
    EXPECT_EQ(balances("  AR5001"), (QStringList{s("50.00"), s("-50.00")}));
    EXPECT_EQ(balances("  AR5002"), (QStringList{s("20.00"), s("-20.00")}));
    EXPECT_TRUE(adjustments().isEmpty());
    EXPECT_EQ(moves(), moves(Buckets{}));
    EXPECT_EQ(remover.Documents().size(), 2u);
}

TEST_F(BalanceRemover, CancelKeepsTheDocumentsFinishedBeforeIt)
{
    add("  9901", "  AR5001", {"DR", "50"}, 1);
    add("  9901", "  AR5001", {"DR", "-50"}, 2);
    add("  9901", "  AR5003", {"DR", "20"}, 3);
    add("  9901", "  AR5003", {"DR", "-20"}, 4);
    TBalanceRemover remover(*dm);
    EXPECT_EQ(remover.RunStage(TRemoverStage::XToMinusX, [](int done, int) { return done < 1; }), 1);
    EXPECT_EQ(balances("  AR5001"), (QStringList{s("0.00"), s("0.00")}));
    EXPECT_EQ(balances("  AR5003"), (QStringList{s("20.00"), s("-20.00")}));
    EXPECT_EQ(adjustments().size(), 2);
}

// The dialog: the documents listed with their count, No changes nothing,
// "&ALL" runs the three stages and shows one summary.
TEST_F(BalanceRemover, TheDialogListsTheDocumentsAndAllClearsThemWithOneSummary)
{
    add("  9901", "  AR5001", {"DR", "50"}, 1);
    add("  9901", "  AR5001", {"DR", "-50"}, 2);
    add("  9901", "  AR5004", {"UN", "10"}, 3);
    add("  9901", "  AR5004", {"IN", "10"}, 4);
    add("  9901", "  AR5005", {"IN", "-5"}, 5);
    add("  9901", "  AR5005", {"IN", "15"}, 6);
    TfrmBalRemover dlg(*dm);
    EXPECT_EQ(dlg.findChild<QGroupBox *>()->title(), s("Accounts. 3 Records."));
    auto *docs = dlg.findChild<QTableWidget *>(s("dbgAR"));
    ASSERT_EQ(docs->rowCount(), 3);
    EXPECT_EQ(docs->item(1, 2)->text(), s("AR5004"));
    EXPECT_EQ(dlg.findChild<QTableWidget *>(s("dbgDetails"))->rowCount(), 2);
    {
        ui::ScopedScriptedPrompter p({s("no")});
        dlg.bbnStage1Click();
        EXPECT_EQ(p->records().size(), 1);
        EXPECT_EQ(docs->rowCount(), 3);
    }
    {
        ui::ScopedScriptedPrompter p({s("yes"), s("ok")});
        // The progress box, read while the first stage runs.
        QString working;
        QTimer::singleShot(0, [&] {
            if (TfrmWorking *box = WorkingBox())
                working = box->windowTitle();
        });
        dlg.RunAll();
        EXPECT_EQ(working, s("Removing balances of 3 documents..."));
        ASSERT_EQ(p->records().size(), 2);
        EXPECT_EQ(p->records()[0].number, 10007);
        EXPECT_EQ(p->records()[1].number, 10004);
        EXPECT_EQ(p->records()[1].text, s("3 documents cleared."));
    }
    EXPECT_EQ(docs->rowCount(), 0);
    EXPECT_EQ(balances("  AR5005"), (QStringList{s("0.00"), s("10.00")}));
}

// Two programs clearing the same document at once: the balances are
// cleared once, with one pair of adjusting rows and one bucket move.
TEST_F(BalanceRemover, TwoProgramsRunningTheSameStageClearADocumentOnce)
{
    for (int round = 0; round < test::raceRounds(2); ++round) {
        con().execute(s("DELETE FROM AR"));
        con().execute(s("UPDATE CustBal SET BALANCE = 1000, FUTURE = 1000, \"CURRENT\" = 1000, OVER30 = 1000, "
                        "OVER60 = 1000, OVER90 = 1000, CREDIT = 1000"));
        add("  9901", "  AR5001", {"UN", "75", Cur}, 1);
        add("  9901", "  AR5001", {"IN", "75", Back1}, 2);
        const QStringList said = test::race({{s("zarn_arcleanup_racer"), {made.path(), s("remover"), s("2")}},
                                             {s("zarn_arcleanup_racer"), {made.path(), s("remover"), s("2")}}});
        for (const QString &w : said)
            EXPECT_TRUE(w.startsWith(QLatin1String("done")) || w.startsWith(QLatin1String("refused 10008"))) << w.toStdString();
        EXPECT_EQ(balances("  AR5001"), (QStringList{s("0.00"), s("0.00")}));
        EXPECT_EQ(adjustments(), (QStringList{s("CR 75.00"), s("DR 75.00")}));
        EXPECT_EQ(moves(), moves(Buckets{.over30 = "-75", .credit = "-75", .balance = "-75"}));
    }
}

} // namespace
} // namespace zarn::ar
