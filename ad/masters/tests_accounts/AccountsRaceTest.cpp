// Two programs changing the chart of accounts at the same moment: one number
// added twice is saved once, and two copies of one header make each account
// once.

#include "../../tests/ADFixture.h"

#include "zarn/test/Racers.h"

#include <QRegularExpression>

using namespace zarn;

namespace accountsracetest {

// Races pairs of racer programs on one dataset and checks both their replies and the rows they
// leave. Each test drops dm before the race, so that this process does not hold its own data
// module meanwhile, and creates it again on the same path before querying. Replies are taken in
// the order the programs were listed, which the rename test relies on to tell them apart.
QString s(const char *t) { return QLatin1String(t); }

class AccountsRace : public adtest::ADFixture {
protected:
    AccountsRace() : ADFixture(test::ShopDataset::Kind::Shop) {}
    int count(const QString &sql) { return con().scalar(sql).toInt(); }
};

TEST_F(AccountsRace, TwoProgramsAddingOneNumberAtOnceSaveItOnceAndTheOtherIsToldItExists)
{
    const QString path = made.path();
    const int rounds = zarn::test::raceRounds(3);
    for (int round = 0; round < rounds; ++round) {
        SCOPED_TRACE(round);
        // Each round takes a new number, 6520 then 6521, because an account saved in the round
        // before would make both programs fail.
        const QString number = QString::number(6520 + round);
        const QString acct = s("01-03-") + number;
        dm.reset();
        const QStringList args{s("add"), path, s("01-03-6510"), s("03"), number};
        const QStringList said = zarn::test::race({{s("zarn_adaccounts_racer"), args}, {s("zarn_adaccounts_racer"), args}});
        const QString all = said.join(QLatin1Char('|'));
        // Either program may win, so replies are counted, not matched by position.
        EXPECT_EQ(said.filter(s("saved ") + number).size(), 1) << all.toStdString();
        EXPECT_EQ(said.filter(QRegularExpression(s("^refused 6004 "))).size(), 1) << all.toStdString();
        dm = TdmSys::Create(path);
        EXPECT_EQ(count(s("SELECT COUNT(*) FROM Acct WHERE Acct = '") + acct + s("' AND Parent = '01-03-6510'")), 1);
    }
}

TEST_F(AccountsRace, TwoProgramsCopyingOneHeaderAtOnceBothFinishAndMakeEachAccountOnce)
{
    const QString path = made.path();
    const int before = count(s("SELECT COUNT(*) FROM Acct WHERE Acct LIKE '01-03-651_'"));
    // With no accounts to copy, the equal counts below would prove nothing.
    ASSERT_GE(before, 3);
    dm.reset();
    const QStringList args{s("copy"), path, s("01-03-6510"), s("05")};
    const QStringList said = zarn::test::race({{s("zarn_adaccounts_racer"), args}, {s("zarn_adaccounts_racer"), args}});
    // Neither copy may be refused: one that meets accounts already made keeps them and carries on.
    EXPECT_EQ(said, (QStringList{s("copied"), s("copied")}));
    dm = TdmSys::Create(path);
    EXPECT_EQ(count(s("SELECT COUNT(*) FROM Acct WHERE Acct LIKE '01-05-651_'")), before);
    EXPECT_EQ(count(s("SELECT COUNT(*) FROM Acct WHERE Acct = '01-05-6511' AND Parent = '01-05-6510'")), 1);
}

TEST_F(AccountsRace, AnAccountAddedWhileItsCostCentreIsRenamedEndsUnderTheRenamedHeaderOrIsRefused)
{
    const QString path = made.path();
    const int rounds = zarn::test::raceRounds(3);
    for (int round = 0; round < rounds; ++round) {
        SCOPED_TRACE(round);
        // The rename goes 03 to 04 in round 0 and back in round 1, so each round finds the
        // accounts under its own starting code.
        const QString from = round % 2 ? s("04") : s("03"), to = round % 2 ? s("03") : s("04");
        const QString number = QString::number(6530 + round);
        dm.reset();
        const QStringList said =
            zarn::test::race({{s("zarn_adaccounts_racer"), {s("add"), path, s("01-") + from + s("-6510"), from, number}},
                              {s("zarn_adaccounts_racer"), {s("rename"), path, from, to}}});
        const QString all = said.join(QLatin1Char('|'));
        // The next round starts from the new code, so a failed rename ends the test.
        ASSERT_EQ(said.value(1), s("renamed")) << all.toStdString();
        dm = TdmSys::Create(path);
        // No account is left naming a header that is gone.
        EXPECT_EQ(count(s("SELECT COUNT(*) FROM Acct a WHERE a.Parent IS NOT NULL AND NOT EXISTS "
                          "(SELECT 1 FROM Acct p WHERE p.Acct = a.Parent)")),
                  0)
            << all.toStdString();
        EXPECT_EQ(count(s("SELECT COUNT(*) FROM Acct WHERE Acct LIKE '__-") + from + s("-____'")), 0);
        // Either outcome is accepted. In round 0 a saved account must be 01-04-6530 under
        // 01-04-6510, although the add asked for 03; a refusal must be number 6006.
        if (said.value(0).startsWith(s("saved")))
            EXPECT_EQ(count(s("SELECT COUNT(*) FROM Acct WHERE Acct = '01-") + to + s("-") + number +
                            s("' AND Parent = '01-") + to + s("-6510'")),
                      1)
                << all.toStdString();
        else
            EXPECT_TRUE(said.value(0).startsWith(s("refused 6006 "))) << all.toStdString();
    }
}

} // namespace accountsracetest
