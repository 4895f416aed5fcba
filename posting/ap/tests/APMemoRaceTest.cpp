// Two programs posting the AP memos waiting, at the same moment, as real
// processes through the posting library: once each program lets go as it
// likes, once with both holding at the confirmation until both have loaded
// the memos. One posts; the other is told the memos were posted by another
// program (or, loading after it, that there is nothing to post), and no memo
// is posted twice. ZARN_RACE_ROUNDS sets how many rounds run.

#include "APPostingFixture.h"
#include "../../ar/tests/ARRaceFixture.h"

namespace zarn::posting::aptest {
namespace {

class APMemoRace : public artest::RaceFixtureOn<APPostingFixture> {
protected:
    APMemoRace()
    {
        exec(QStringLiteral("UPDATE Sys SET APMEMOPRN = TRUE"));
        exec(QStringLiteral("DELETE FROM APMemo")); // the demo's, of the demo's period
    }
};

TEST_F(APMemoRace, OfTwoProgramsPostingTheMemosOnePostsAndEachMemoIsPostedOnce)
{
    eachRound([&](int round, bool hold) {
        const QString ref = QStringLiteral("PM%1").arg(round, 4, 10, QLatin1Char('0'));
        posted(V1, ref, ref, 100, 100);
        for (const double amount : {10.0, 15.0})
            exec(QStringLiteral("INSERT INTO APMemo (REFERENCE, DRCR, AMT, \"DATE\", \"DESC\", ID, ACCT) "
                                "VALUES (:r, 'C', :a, :d, 'Raced memo', :v, :acct)"),
                 {{QStringLiteral("r"), ref}, {QStringLiteral("a"), m(amount)}, {QStringLiteral("d"), Day},
                  {QStringLiteral("v"), V1}, {QStringLiteral("acct"), Expense}});

        expectOnePosted(race(QStringLiteral("APDRCRPosting"), QStringLiteral("-"), hold),
                        {message(16037, {9008}), message(6226)}, hold);

        const db::Params r{{QStringLiteral("r"), ref}};
        EXPECT_DOUBLE_EQ(apBal(ref), 75);
        EXPECT_EQ(count(QStringLiteral("AP"), QStringLiteral("REFERENCE = :r AND \"TYPE\" = 'CR'"), r), 2);
        EXPECT_EQ(count(QStringLiteral("APMemo")), 0);
        const QString batch = value(QStringLiteral("SELECT BATCH FROM AP WHERE REFERENCE = :r AND \"TYPE\" = 'CR'"), r).toString();
        EXPECT_EQ(count(QStringLiteral("PstdGLBatch"), QStringLiteral("BATCH = :b"), {{QStringLiteral("b"), batch}}), 1);
        const auto [debits, credits] = glSums(batch);
        EXPECT_DOUBLE_EQ(debits, 25);
        EXPECT_DOUBLE_EQ(credits, 25);
    });
}

} // namespace
} // namespace zarn::posting::aptest
