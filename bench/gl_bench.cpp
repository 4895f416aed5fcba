// General Ledger speed: the Cash Receipts and Posted Batch reports over
// 10,000 and 100,000 posted documents (ledger rows of other batches and
// posted invoices the reports must not read), and a 10,000-line journal
// batch opened in the batch window and journalled, each against the raw SQL
// that reads the same rows; and the cash account reconciliation opened over
// 100,000 open rows of its account and posted; the financial statement
// preparation over 100,000 and 1,000,000 ledger rows on 1,000 accounts (its
// growth between the two), and the trial balance of 10,000 accounts flat
// and rolled up against the raw read of their sums. Demo dataset made by the dataset command
// (SQLite, offscreen). Prints "name: ours raw ratio" in seconds.

#include "BenchSetup.h"
#include "BestOf.h"
#include "zarn/base/TblSys.h"
#include "zarn/db/Query.h"
#include "zarn/db/Transaction.h"
#include "zarn/gl/ChkRec.h"
#include "zarn/gl/ChkRecWindow.h"
#include "zarn/gl/GLBatch2.h"
#include "zarn/gl/GLJournals.h"
#include "zarn/gl/TrialBalance.h"

#include <cstdio>

using namespace zarn;

namespace {

constexpr int kRuns = 3;

// `count` posted documents: ledger rows of other batches, and posted,
// on-account invoices; one posted batch of 20 rows to report. Not measured.
void storeHistory(db::Connection &con, int count, int &next)
{
    db::Transaction tx(con);
    for (int i = 0; i < count; ++i) {
        const QString batch = QString::number(60000000 + ++next).rightJustified(8);
        con.execute(QStringLiteral("INSERT INTO GL (BATCH, ACCT, \"DESC\", DEBIT, CREDIT, PERIOD, SOURCE, USERNAME, \"DATE\", REF) "
                                   "VALUES (:B, '01-01-4000', 'History', 0, 10, '0001', 'OE', 'ADMIN', :D, :R)"),
                    {{QStringLiteral("B"), batch}, {QStringLiteral("D"), QDate(2020, 1, 1)}, {QStringLiteral("R"), next}});
        con.execute(QStringLiteral("INSERT INTO OE (NUMBER, \"TYPE\", ID, \"DATE\", ONACCOUNT, POSTED) "
                                   "VALUES (:N, 'I', '  1001', :D, TRUE, TRUE)"),
                    {{QStringLiteral("N"), QString::number(next).rightJustified(7)}, {QStringLiteral("D"), QDate(2020, 1, 1)}});
    }
    tx.commit();
}

void storeReportedBatch(db::Connection &con)
{
    db::Transaction tx(con);
    for (int i = 0; i < 20; ++i)
        con.execute(QStringLiteral("INSERT INTO GL (BATCH, ACCT, \"DESC\", DEBIT, CREDIT, PERIOD, SOURCE, USERNAME, \"DATE\", REF) "
                                   "VALUES ('   55555', :A, 'Reported', :DR, :CR, '0001', 'GL', 'ADMIN', :D, :R)"),
                    {{QStringLiteral("A"), i % 2 ? QStringLiteral("01-01-1000") : QStringLiteral("01-01-6000")},
                     {QStringLiteral("DR"), i % 2 ? 0 : 5},
                     {QStringLiteral("CR"), i % 2 ? 5 : 0},
                     {QStringLiteral("D"), QDate(2020, 1, 1)},
                     {QStringLiteral("R"), 90000000 + i}});
    tx.commit();
}

void storeLines(db::Connection &con, const QString &batch, int lines)
{
    db::Transaction tx(con);
    con.execute(QStringLiteral("INSERT INTO BATCHTTL (BATCH, BATCHTYPE, PERIOD, [DATE], [DESC], CLOSING, PRNJRNL) "
                               "SELECT :B, 'GL', S.GLPERIOD, P.[START], 'Bench journal', FALSE, FALSE "
                               "FROM Sys S INNER JOIN PERIODS P ON P.PERIOD = S.GLPERIOD"),
                {{QStringLiteral("B"), batch}});
    for (int i = 0; i < lines; ++i)
        con.execute(QStringLiteral("INSERT INTO BatchDet (BATCH, PERIOD, ACCT, [DATE], DEBIT, CREDIT, [DESC], REVERSING, "
                                   "SOURCE, MISCCASH, USERNAME, ListOrder) SELECT :B, T.PERIOD, :A, T.[DATE], :DR, :CR, "
                                   "'Bench line', FALSE, 'GL', FALSE, 'ADMIN', :O FROM BATCHTTL T WHERE T.BATCH = :B"),
                    {{QStringLiteral("B"), batch},
                     {QStringLiteral("A"), i % 2 ? QStringLiteral("01-01-1000") : QStringLiteral("01-01-6000")},
                     {QStringLiteral("DR"), i % 2 ? 0.0 : 1.25},
                     {QStringLiteral("CR"), i % 2 ? 1.25 : 0.0},
                     {QStringLiteral("O"), i + 1}});
    tx.commit();
}

// Reads every row of `sql` as plainly as the data layer allows.
void rawRead(db::Connection &con, const QString &sql, const db::Params &p = {})
{
    db::Query q(con.shared_from_this(), sql);
    for (auto it = p.begin(); it != p.end(); ++it)
        q.setParam(it.key(), it.value());
    q.open();
    for (q.first(); !q.eof(); q.next())
        (void)q.fields().front()->value();
}

// The same, every column of every row read.
void rawReadAll(db::Connection &con, const QString &sql)
{
    db::Query q(con.shared_from_this(), sql);
    q.open();
    for (q.first(); !q.eof(); q.next())
        for (const auto &f : q.fields())
            (void)f->value();
}

} // namespace

int main(int argc, char **argv)
{
    bench::BenchDataset shop(argc, argv, {.repetitions = kRuns});
    db::Connection &con = shop.con();

    int next = 0;
    storeReportedBatch(con);
    int stored = 0;
    for (const int size : {10000, 100000}) {
        storeHistory(con, size - stored, next);
        stored = size;
        const double cashOurs = bench::bestOf([] { gl::TCashJournalReport r; r.DoReport(60, 132); }, kRuns);
        // The report's three reads: miscellaneous cash lines, payments and
        // the unposted cash sales.
        const double cashRaw = bench::bestOf(
            [&] {
                rawRead(con, QStringLiteral("SELECT A.\"DATE\", A.DEBIT, A.\"DESC\" FROM BATCHDET A "
                                            "WHERE IFNULL(A.MISCCASH, FALSE) = TRUE AND A.DEBIT > 0"));
                rawRead(con, QStringLiteral("SELECT A.ID, A.\"CHECK\", A.AMOUNT, A.\"DATE\", C.COMPANY FROM PAYMENTS A "
                                            "LEFT JOIN CUST C ON C.ID = A.ID"));
                rawRead(con, QStringLiteral("SELECT O.ID, O.NUMBER, O.\"DATE\", O.SUBTOTAL, O.SALESTAX, O.FEDTAX, C.COMPANY FROM OE O "
                                            "LEFT JOIN CUST C ON C.ID = O.ID "
                                            "WHERE O.\"TYPE\" = 'I' AND (O.POSTED = FALSE OR O.POSTED IS NULL) "
                                            "AND IFNULL(O.ONACCOUNT, FALSE) = FALSE"));
            },
            kRuns);
        bench::printAgainst(size == 10000 ? "cash receipts 10000" : "cash receipts 100000", cashOurs, cashRaw);
        const double postedOurs =
            bench::bestOf([] { gl::TPostedBatchReport r(QStringLiteral("   55555")); r.DoReport(60, 200); }, kRuns);
        const double postedRaw = bench::bestOf(
            [&] {
                rawRead(con, QStringLiteral("SELECT G.ID, G.INVC, G.ACCT, G.\"DESC\", G.DEBIT, G.CREDIT, G.PERIOD, G.USERNAME, "
                                            "G.\"DATE\" FROM GL G WHERE G.BATCH = :B"),
                        {{QStringLiteral("B"), QStringLiteral("   55555")}});
            },
            kRuns);
        bench::printAgainst(size == 10000 ? "posted batch 10000" : "posted batch 100000", postedOurs, postedRaw);
    }

    const QString batch = QStringLiteral("   77777");
    storeLines(con, batch, 10000);
    const double openOurs = bench::bestOf(
        [&] {
            gl::TfrmGLBatch2 w(batch, QStringLiteral("ADMIN"));
            gl::TGenJournalReport r(batch);
            r.DoReport(60, 132);
            w.tblBatchTTL.cancel();
        },
        kRuns);
    const double openRaw = bench::bestOf(
        [&] {
            rawRead(con, QStringLiteral("SELECT * FROM BatchDet WHERE Batch = :B ORDER BY ListOrder"), {{QStringLiteral("B"), batch}});
        },
        kRuns);
    bench::printAgainst("batch 10000 lines opened and journalled", openOurs, openRaw);

    // 100,000 open rows of a cash account of its own, half deposits, half
    // withdrawals, every one ticked; not measured.
    const QString cash = QStringLiteral("BENCH-CASH");
    const QDate day(2026, 1, 15);
    {
        db::Transaction tx(con);
        con.execute(QStringLiteral("INSERT INTO ACCT (ACCT, \"DESC\", \"TYPE\", BEGDR, BEGCR) VALUES (:A, 'Bench bank', 'BA', 0, 0)"),
                    {{QStringLiteral("A"), cash}});
        for (int i = 0; i < 100000; ++i)
            con.execute(QStringLiteral("INSERT INTO GL (ACCT, BATCH, \"DESC\", SOURCE, PERIOD, \"DATE\", DEBIT, CREDIT, REF, CURREC) "
                                       "VALUES (:A, :B, 'Bench row', 'GL', '2601', :D, :DR, :CR, :R, 'X')"),
                        {{QStringLiteral("A"), cash},
                         {QStringLiteral("B"), QString::number(80000000 + i / 50).rightJustified(8)},
                         {QStringLiteral("D"), day},
                         {QStringLiteral("DR"), i % 2 ? 0.0 : 10.0 + i % 7},
                         {QStringLiteral("CR"), i % 2 ? 5.0 + i % 3 : 0.0},
                         {QStringLiteral("R"), 900000000.0 + i}});
        tx.commit();
    }
    const double recOurs = bench::bestOf([&] { gl::TfrmChkRec w(shop.con().shared_from_this(), cash); }, kRuns);
    const double recRaw = bench::bestOf(
        [&] {
            const db::Params p{{QStringLiteral("A"), cash}, {QStringLiteral("D"), QDate::currentDate()}};
            rawRead(con, gl::ChkRecListSql(true), p);
            rawRead(con, gl::ChkRecListSql(false), p);
        },
        kRuns);
    bench::printAgainst("reconciliation 100000 open rows opened", recOurs, recRaw);
    const auto reset = [&] {
        con.execute(QStringLiteral("UPDATE GL SET REC = NULL WHERE ACCT = :A"), {{QStringLiteral("A"), cash}});
    };
    gl::TChkRecData data(shop.con().shared_from_this(), cash, QDate::currentDate());
    const double postOurs = bench::bestOf([&] { reset(); data.Post(); }, kRuns);
    const double postRaw = bench::bestOf(
        [&] {
            reset();
            con.execute(QStringLiteral("UPDATE GL SET REC = CURREC WHERE REC IS NULL AND ACCT = :A AND CURREC = 'X'"),
                        {{QStringLiteral("A"), cash}});
        },
        kRuns);
    bench::printAgainst("reconciliation 100000 ticked rows posted", postOurs, postRaw);

    // A chart of 1,000 accounts under 10 headings and ledger rows spread
    // over them and the year's periods; not measured.
    const QString period = con.scalar(QStringLiteral("SELECT GLPERIOD FROM Sys")).toString();
    QStringList periods;
    {
        db::Query q(shop.con().shared_from_this(), QStringLiteral("SELECT PERIOD FROM PERIODS ORDER BY PERIOD"));
        q.open();
        for (q.first(); !q.eof(); q.next())
            periods << q[QStringLiteral("PERIOD")].asString();
    }
    const auto chart = [&](int accounts) {
        db::Transaction tx(con);
        con.execute(QStringLiteral("DELETE FROM ACCT"));
        for (int h = 0; h < 10; ++h)
            con.execute(QStringLiteral("INSERT INTO ACCT (ACCT, \"DESC\", HEADER, PARENT) VALUES (:A, 'Bench heading', TRUE, '')"),
                        {{QStringLiteral("A"), QStringLiteral("01-99-%1").arg(9000 + h)}});
        for (int i = 0; i < accounts; ++i)
            con.execute(QStringLiteral("INSERT INTO ACCT (ACCT, \"DESC\", HEADER, PARENT, BEGDR, BEGCR, OLDDR, OLDCR, CURDR, CURCR) "
                                       "VALUES (:A, 'Bench account', FALSE, :P, 10, 0, 5, 2, :C, 1)"),
                        {{QStringLiteral("A"), QStringLiteral("%1-%2-%3").arg(i / 5000 + 1, 2, 10, QLatin1Char('0')).arg(i / 1000 % 5 + 1, 2, 10, QLatin1Char('0')).arg(1000 + i % 1000)},
                         {QStringLiteral("P"), QStringLiteral("01-99-%1").arg(9000 + i % 10)},
                         {QStringLiteral("C"), i % 7}});
        tx.commit();
    };
    chart(1000);
    con.execute(QStringLiteral("DELETE FROM GL"));
    int rows = 0;
    const auto ledger = [&](int upTo) {
        db::Transaction tx(con);
        for (; rows < upTo; ++rows)
            con.execute(QStringLiteral("INSERT INTO GL (ACCT, PERIOD, DEBIT, CREDIT, SOURCE, BATCH) VALUES (:A, :P, :D, 0, 'GL', '    1')"),
                        {{QStringLiteral("A"), QStringLiteral("01-%1-%2").arg(rows / 1000 % 5 + 1, 2, 10, QLatin1Char('0')).arg(1000 + rows % 1000)},
                         {QStringLiteral("P"), periods.isEmpty() ? period : periods[rows % periods.size()]},
                         {QStringLiteral("D"), 1.25}});
        tx.commit();
    };
    const auto prepare = [&] {
        con.execute(QStringLiteral("EXECUTE PROCEDURE GLFinPrep(:S, :E, 0)"), {{QStringLiteral("S"), period}, {QStringLiteral("E"), period}});
    };
    ledger(100000);
    const double prep100k = bench::bestOf(prepare, kRuns);
    const double raw100k = bench::bestOf(
        [&] { rawRead(con, QStringLiteral("SELECT G.ACCT, G.CREDIT, G.DEBIT, G.PERIOD FROM GL G ORDER BY G.ACCT")); }, kRuns);
    bench::printAgainst("statements prepared, 100000 ledger rows", prep100k, raw100k);
    ledger(1000000);
    const double prep1m = bench::bestOf(prepare, kRuns);
    const double raw1m = bench::bestOf(
        [&] { rawRead(con, QStringLiteral("SELECT G.ACCT, G.CREDIT, G.DEBIT, G.PERIOD FROM GL G ORDER BY G.ACCT")); }, kRuns);
    bench::printAgainst("statements prepared, 1000000 ledger rows", prep1m, raw1m);
    bench::printAgainst("statements prepared, growth 1000000 / 100000", prep1m, prep100k);

    chart(10000);
    con.execute(QStringLiteral("UPDATE Sys SET RPTPDSTART = :P, RPTPDEND = :P"), {{QStringLiteral("P"), period}});
    const QDate from = con.scalar(QStringLiteral("SELECT START FROM PERIODS WHERE PERIOD = :P"), {{QStringLiteral("P"), period}}).toDate();
    const double flatOurs = bench::bestOf(
        [&] {
            gl::trialbal::TRpt r(shop.con().shared_from_this(), {}, from, from);
            r.DoReport(60, 200);
        },
        kRuns);
    const double tbRaw = bench::bestOf(
        [&] {
            rawReadAll(con, QStringLiteral("SELECT A.ACCT, A.\"DESC\", A.BEGDR, A.BEGCR, A.CURDR, A.CURCR, A.OLDDR, A.OLDCR FROM ACCT A "
                                        "WHERE ((A.HEADER = FALSE) OR (A.HEADER IS NULL)) ORDER BY A.ACCT"));
        },
        kRuns);
    bench::printAgainst("trial balance 10000 accounts", flatOurs, tbRaw);
    const double treeOurs = bench::bestOf(
        [&] {
            gl::TTrialBalanceParams p;
            p.showHeaders = true;
            gl::trialbal::TRpt r(shop.con().shared_from_this(), p, from, from);
            r.DoReport(60, 200);
        },
        kRuns);
    bench::printAgainst("trial balance 10000 accounts rolled up", treeOurs, tbRaw);
    return 0;
}
