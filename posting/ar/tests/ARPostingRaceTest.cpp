// Two programs posting one AR invoice batch at the same moment, as real
// processes through the posting library, so that the database's own locking
// is what is tested: once each program lets go as it likes, once with both
// holding at the confirmation until both have loaded the batch. One posts;
// the other is told the batch has already been posted by another program,
// and nothing is written twice. ZARN_RACE_ROUNDS sets how many rounds of
// each kind run. Two batches of the same customer's invoices that both
// want one waiting deposit close it once: the later is refused whole, or
// finds it already closed and applies nothing.

#include "ARRaceFixture.h"

#include "zarn/base/LogonTicket.h"
#include "zarn/test/Racers.h"
#include "zarn/test/TestDataset.h"

#include <QDeadlineTimer>
#include <QProcess>
#include <QProcessEnvironment>
#include <cstdio>
#include <memory>
#include <vector>

namespace zarn::posting::artest {
namespace {

using ARPostingRace = ARRaceFixture;

TEST_F(ARPostingRace, OfTwoProgramsPostingOneBatchOnePostsAndTheOtherIsToldNothingIsPostedTwice)
{
    const int n = zarn::test::raceRounds(3);
    for (int round = 0; round < 2 * n; ++round) {
        const bool hold = round % 2 == 1;
        SCOPED_TRACE(QStringLiteral("round %1%2").arg(round).arg(hold ? QStringLiteral(", both confirmed first") : QString())
                         .toStdString());
        const QString batch = QStringLiteral("   79%1").arg(round, 3, 10, QLatin1Char('0'));
        const QString ref1 = QStringLiteral("R%1A").arg(round, 3, 10, QLatin1Char('0'));
        const QString ref2 = QStringLiteral("R%1B").arg(round, 3, 10, QLatin1Char('0'));
        header(batch, "AR", 55);
        document(batch, {C1, ref1, ref1, 20, 20}, 1);
        line(batch, ref1, acct("4000"), 20);
        document(batch, {C2, ref2, ref2, 35, 35}, 2);
        line(batch, ref2, acct("4000"), 35);
        const double bal1 = custBal(C1, "BALANCE"), bal2 = custBal(C2, "BALANCE");

        const QStringList results = race(QStringLiteral("ARInvoicePosting"), batch, hold);
        const QString refusal = message(16030, {}, {batch.trimmed()});
        EXPECT_EQ(results.count(QStringLiteral("posted")), 1) << results.join(QLatin1Char('|')).toStdString();
        // Both past the confirmation, the other is refused at its claim of
        // the batch, in its posting window; otherwise it may also be told
        // when it loads the batch.
        const QString told = hold ? QStringLiteral("window ") + refusal : refusal;
        for (const QString &r : results) {
            EXPECT_TRUE(r == QLatin1String("posted") || (r.startsWith(QLatin1String("refused ")) && r.contains(told)))
                << r.toStdString();
            // Refused in its window, it is told so by a message as well.
            if (hold && r != QLatin1String("posted")) {
                EXPECT_TRUE(r.contains(QStringLiteral("17326 ") + message(17326, {}, {refusal}))) << r.toStdString();
            }
        }

        const db::Params b{{QStringLiteral("b"), batch}};
        EXPECT_EQ(count(QStringLiteral("BATCHTTL"), QStringLiteral("BATCH = :b"), b), 0);
        EXPECT_EQ(count(QStringLiteral("PstdGLBatch"), QStringLiteral("BATCH = :b"), b), 1);
        EXPECT_EQ(count(QStringLiteral("ARBatchHist"), QStringLiteral("BATCH = :b"), b), 2);
        EXPECT_EQ(count(QStringLiteral("AR"), QStringLiteral("REFERENCE IN (:r1, :r2)"),
                        {{QStringLiteral("r1"), ref1}, {QStringLiteral("r2"), ref2}}),
                  2);
        const auto [debits, credits] = glSums(batch);
        EXPECT_DOUBLE_EQ(debits, 55);
        EXPECT_DOUBLE_EQ(credits, 55);
        EXPECT_DOUBLE_EQ(custBal(C1, "BALANCE"), bal1 + 20);
        EXPECT_DOUBLE_EQ(custBal(C2, "BALANCE"), bal2 + 35);
    }
}

TEST_F(ARPostingRace, OfTwoBatchesWantingOneDepositItIsClosedOnceAndTheLoserPostsNothingOfIt)
{
    const auto arControl = [&] {
        return money(QStringLiteral("SELECT COALESCE(SUM(G.DEBIT), 0) - COALESCE(SUM(G.CREDIT), 0) FROM GL G "
                                    "INNER JOIN Sys S ON G.ACCT = S.ARACCT"));
    };
    const auto receivables = [&] {
        return money(QStringLiteral("SELECT COALESCE(SUM(CASE WHEN \"TYPE\" IN ('IN', 'LC') THEN BAL "
                                    "WHEN \"TYPE\" = 'UN' THEN -BAL ELSE 0 END), 0) FROM AR"));
    };
    exec(QStringLiteral("UPDATE CustBal SET CREDIT = 1000 WHERE CUSTID = :id"), {{QStringLiteral("id"), C1}});
    const auto depositFor = [&](const QString &invNo, const QString &deposit) {
        exec(QStringLiteral("INSERT INTO AR (ID, REFERENCE, INVNO, \"DATE\", \"DESC\", BAL, AMT, \"TYPE\", OEDT, "
                            "UNAPPLAMT) VALUES (:id, :r, :i, :d, 'Deposit', 50, 50, 'UN', 'I', 50)"),
             {{QStringLiteral("id"), C1}, {QStringLiteral("r"), deposit}, {QStringLiteral("i"), invNo},
              {QStringLiteral("d"), Day}});
    };
    // No application of the period yet: the first round's programs also
    // both make the period's application batch record.
    ASSERT_EQ(count(QStringLiteral("PstdGLBatch"), QStringLiteral("[Desc] = 'AR Apply Unapplied Payments'")), 0);
    const int n = zarn::test::raceRounds(3);
    int refusals = 0;
    for (int round = 0; round < 2 * n; ++round) {
        const bool hold = round % 2 == 1;
        SCOPED_TRACE(QStringLiteral("round %1%2").arg(round).arg(hold ? QStringLiteral(", both confirmed first") : QString())
                         .toStdString());
        const QString invNo = QStringLiteral("D%1").arg(round, 3, 10, QLatin1Char('0'));
        const QString deposit = QStringLiteral("U%1").arg(round, 3, 10, QLatin1Char('0'));
        depositFor(invNo, deposit);
        QStringList batches, refs;
        for (const char side : {'A', 'B'}) {
            batches << QStringLiteral("   78%1").arg(round * 2 + (side == 'B'), 3, 10, QLatin1Char('0'));
            refs << QStringLiteral("E%1%2").arg(round, 3, 10, QLatin1Char('0')).arg(QLatin1Char(side));
            Doc d{C1, refs.back(), invNo, 80, 80};
            d.oedt = QStringLiteral("I");
            simpleBatch(batches.back(), d);
        }
        const double gap = arControl() - receivables();

        const QStringList results = race(QStringLiteral("ARInvoicePosting"), batches, hold);
        const QString refusal = QStringLiteral("Unapplied payment %1 of customer %2 was changed by another user since it "
                                               "was read: nothing was posted.")
                                    .arg(deposit, C1.trimmed());
        const db::Params u{{QStringLiteral("r"), deposit}};
        EXPECT_DOUBLE_EQ(arBal(deposit, "UN"), 0);
        EXPECT_EQ(count(QStringLiteral("AR"), QStringLiteral("REFERENCE = :r AND \"TYPE\" = 'DR'"), u), 1);
        EXPECT_EQ(count(QStringLiteral("AR"), QStringLiteral("INVNO = :r AND \"TYPE\" = 'CR'"),
                        {{QStringLiteral("r"), invNo}}),
                  1);
        EXPECT_GE(results.count(QStringLiteral("posted")), 1) << results.join(QLatin1Char('|')).toStdString();
        for (int i = 0; i < 2; ++i) {
            const db::Params b{{QStringLiteral("b"), batches[i]}, {QStringLiteral("r"), refs[i]}};
            if (results[i] == QLatin1String("posted")) {
                EXPECT_EQ(count(QStringLiteral("BATCHTTL"), QStringLiteral("BATCH = :b"), b), 0);
                EXPECT_EQ(count(QStringLiteral("AR"), QStringLiteral("REFERENCE = :r AND \"TYPE\" = 'IN'"), b), 1);
                continue;
            }
            ++refusals;
            EXPECT_TRUE(results[i].startsWith(QLatin1String("refused ")) && results[i].contains(refusal))
                << results[i].toStdString();
            EXPECT_EQ(count(QStringLiteral("BATCHTTL"), QStringLiteral("BATCH = :b"), b), 1);
            EXPECT_EQ(count(QStringLiteral("AR"), QStringLiteral("REFERENCE = :r"), b), 0);
            EXPECT_EQ(count(QStringLiteral("GL"), QStringLiteral("BATCH = :b"), b), 0);
        }
        // Of the two invoices, the deposit came off one only.
        const double a = arBal(refs[0]), b = arBal(refs[1]);
        EXPECT_TRUE((a == 30 && (b == 80 || b == 0)) || (b == 30 && (a == 80 || a == 0))) << a << " " << b;
        EXPECT_NEAR(arControl() - receivables(), gap, 0.005);
    }
    std::printf("deposit races: %d rounds, %d refused at the deposit's claim\n", 2 * n, refusals);
}

} // namespace
} // namespace zarn::posting::artest
