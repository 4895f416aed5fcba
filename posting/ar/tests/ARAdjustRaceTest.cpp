// Two programs posting one refund batch, or the memos waiting, at the same
// moment, as real processes through the posting library: once each program
// lets go as it likes, once with both holding at the confirmation until both
// have loaded the work. One posts; the other is told the work was posted by
// another program (or, loading after it, that nothing is waiting, or for
// the memos that there is nothing to post), and
// nothing is written twice. ZARN_RACE_ROUNDS sets how many rounds run.

#include "ARRaceFixture.h"

namespace zarn::posting::artest {
namespace {

class ARAdjustRace : public ARRaceFixture {
protected:
    ARAdjustRace()
    {
        exec(QStringLiteral("UPDATE Sys SET ARMEMOPRN = TRUE, REFTOBANK = TRUE"));
        exec(QStringLiteral("DELETE FROM ARMemo")); // the demo's, of the demo's period
    }

    void document(const QString &reference, double amt, double bal)
    {
        exec(QStringLiteral("INSERT INTO AR (ID, REFERENCE, INVNO, \"DATE\", \"DESC\", BAL, AMT, \"TYPE\") "
                            "VALUES (:id, :r, :r, :d, 'Raced', :b, :a, 'IN')"),
             {{QStringLiteral("id"), C1}, {QStringLiteral("r"), reference}, {QStringLiteral("d"), Day},
              {QStringLiteral("b"), m(bal)}, {QStringLiteral("a"), m(amt)}});
    }

};

TEST_F(ARAdjustRace, OfTwoProgramsPostingOneRefundBatchOnePostsAndTheRefundIsPaidOnce)
{
    eachRound([&](int round, bool hold) {
        const QString batch = QStringLiteral("   76%1").arg(round, 3, 10, QLatin1Char('0'));
        const QString ref = QStringLiteral("RR%1").arg(round, 4, 10, QLatin1Char('0'));
        document(ref, 100, 30);
        header(batch, "RE", 0);
        exec(QStringLiteral("INSERT INTO REFUNDS (BATCH, ID, REFERENCE, INVNO, AMT, \"DATE\", \"DESC\") "
                            "VALUES (:b, :id, :r, :r, :a, :d, 'Paid back')"),
             {{QStringLiteral("b"), batch}, {QStringLiteral("id"), C1}, {QStringLiteral("r"), ref},
              {QStringLiteral("a"), m(40)}, {QStringLiteral("d"), Day}});
        const double balance = custBal(C1, "BALANCE");

        expectOnePosted(race(QStringLiteral("ARRefundPosting"), batch, hold),
                        {message(16030, {}, {batch.trimmed()}), QStringLiteral("Batch not found.")}, hold);

        const db::Params b{{QStringLiteral("b"), batch}};
        EXPECT_DOUBLE_EQ(arBal(ref), 70);
        EXPECT_EQ(count(QStringLiteral("AR"), QStringLiteral("BATCH = :b AND \"TYPE\" = 'DR'"), b), 1);
        EXPECT_EQ(count(QStringLiteral("REFUNDS"), QStringLiteral("BATCH = :b"), b), 0);
        EXPECT_EQ(count(QStringLiteral("BATCHTTL"), QStringLiteral("BATCH = :b"), b), 0);
        EXPECT_EQ(count(QStringLiteral("PstdGLBatch"), QStringLiteral("BATCH = :b"), b), 1);
        const auto [debits, credits] = glSums(batch);
        EXPECT_DOUBLE_EQ(debits, 40);
        EXPECT_DOUBLE_EQ(credits, 40);
        EXPECT_DOUBLE_EQ(custBal(C1, "BALANCE"), balance + 40);
    });
}

TEST_F(ARAdjustRace, OfTwoProgramsPostingTheMemosOnePostsAndEachMemoIsPostedOnce)
{
    eachRound([&](int round, bool hold) {
        const QString ref = QStringLiteral("RM%1").arg(round, 4, 10, QLatin1Char('0'));
        document(ref, 100, 100);
        for (const double amount : {10.0, 15.0})
            exec(QStringLiteral("INSERT INTO ARMemo (REFERENCE, \"TYPE\", DRCR, AMT, \"DATE\", \"DESC\", ID, ACCT) "
                                "VALUES (:r, 'IN', 'C', :a, :d, 'Raced memo', :id, :acct)"),
                 {{QStringLiteral("r"), ref}, {QStringLiteral("a"), m(amount)}, {QStringLiteral("d"), Day},
                  {QStringLiteral("id"), C1}, {QStringLiteral("acct"), acct("4000")}});
        const double balance = custBal(C1, "BALANCE");

        expectOnePosted(race(QStringLiteral("ARDRCRPosting"), QStringLiteral("-"), hold),
                        {message(16037, {10009}), message(6199, {10009}), message(6226)}, hold);

        const db::Params r{{QStringLiteral("r"), ref}};
        EXPECT_DOUBLE_EQ(arBal(ref), 75);
        EXPECT_EQ(count(QStringLiteral("AR"), QStringLiteral("REFERENCE = :r AND \"TYPE\" = 'CR'"), r), 2);
        EXPECT_EQ(count(QStringLiteral("ARMemo")), 0);
        EXPECT_DOUBLE_EQ(custBal(C1, "BALANCE"), balance - 25);
        const QString batch = value(QStringLiteral("SELECT BATCH FROM AR WHERE REFERENCE = :r AND \"TYPE\" = 'CR'"), r).toString();
        const auto [debits, credits] = glSums(batch);
        EXPECT_DOUBLE_EQ(debits, 25);
        EXPECT_DOUBLE_EQ(credits, 25);
    });
}

} // namespace
} // namespace zarn::posting::artest
