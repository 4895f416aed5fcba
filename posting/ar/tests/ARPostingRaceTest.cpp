// Two programs posting one AR invoice batch at the same moment, as real
// processes through the posting library, so that the database's own locking
// is what is tested: once each program lets go as it likes, once with both
// holding at the confirmation until both have loaded the batch. One posts;
// the other is told the batch has already been posted by another program,
// and nothing is written twice. ZARN_RACE_ROUNDS sets how many rounds of
// each kind run.

#include "ARRaceFixture.h"

#include "zarn/base/LogonTicket.h"
#include "zarn/test/Racers.h"
#include "zarn/test/TestDataset.h"

#include <QDeadlineTimer>
#include <QProcess>
#include <QProcessEnvironment>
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

} // namespace
} // namespace zarn::posting::artest
