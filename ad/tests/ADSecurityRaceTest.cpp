// Two administrators at work on the same security rows at once, each in a
// program of its own on one dataset: the rights of one group applied by
// both, and the last two members of group 0 taken out by each. The units
// meet on the group's row, so that neither leaves a right twice nor group 0
// without a member. ZARN_RACE_ROUNDS sets how many rounds the free races run.

#include "ADFixture.h"

#include "zarn/ad/SecurityData.h"
#include "zarn/db/Query.h"
#include "zarn/db/Transaction.h"
#include "zarn/test/Racers.h"

#include <QProcess>

using namespace zarn;

namespace {

const QString kRacer = QStringLiteral("zarn_ad_security_racer");

class SecurityRace : public adtest::ADFixture {
protected:
    void SetUp() override { con().execute(QStringLiteral("INSERT INTO UGROUPS (ID, DESCRIPT) VALUES (40, 'Counter')")); }
    // The group's rights as "MODULE MENU" lines, a right held twice listed twice.
    QStringList rights()
    {
        QStringList out;
        db::Query q(dm->MainCon(), QStringLiteral("SELECT MODULE, MENU FROM LISTS WHERE \"GROUP\" = 40 ORDER BY MODULE, MENU"));
        q.open();
        for (q.first(); !q.eof(); q.next())
            out << q[QStringLiteral("MODULE")].asString() + QLatin1Char(' ') + q[QStringLiteral("MENU")].asString();
        return out;
    }
    void startOver()
    {
        con().execute(QStringLiteral("DELETE FROM LISTS WHERE \"GROUP\" = 40"));
        for (int menu : {18, 78})
            con().execute(QStringLiteral("INSERT INTO LISTS (\"GROUP\", MODULE, MENU) VALUES (40, 'QX', :N)"),
                          {{QStringLiteral("N"), menu}});
    }
    const QStringList granted{QStringLiteral("OE 1"), QStringLiteral("OE 2"), QStringLiteral("QX 20")};
};

TEST_F(SecurityRace, TwoAdministratorsApplyingOneGroupsRightsAtOnceLeaveEachRightOnce)
{
    const QStringList apply{QStringLiteral("apply"), made.path(), QStringLiteral("40")};
    for (int round = 0; round < test::raceRounds(4); ++round) {
        SCOPED_TRACE(round);
        startOver();
        const QStringList said = test::race({{kRacer, apply}, {kRacer, apply}});
        EXPECT_EQ(said, (QStringList{QStringLiteral("applied"), QStringLiteral("applied")}));
        EXPECT_EQ(rights(), granted);
    }
}

// The order made on purpose: this program's Apply holds the group while the
// other program's is let go; the other waits for it, then finds the rights
// there and adds none again.
TEST_F(SecurityRace, WhileOneApplyHoldsTheGroupTheOtherWaitsAndAddsNothingTwice)
{
    startOver();
    QProcess other;
    test::startRacer(other, kRacer, {QStringLiteral("apply"), made.path(), QStringLiteral("40")});
    ASSERT_FALSE(HasFailure());
    {
        db::Transaction unit(con());
        ad::TGroupRights mine(dm->MainCon());
        mine.Load(40);
        mine.Change(QStringLiteral("QX"), 17, 20, true);
        mine.Change(QStringLiteral("OE"), 1, 2, true);
        mine.Apply();
        other.write("go\n");
        test::expectWaitingFor(other, con());
        ASSERT_FALSE(HasFatalFailure());
        unit.commit();
    }
    EXPECT_EQ(test::lastWord(other), QStringLiteral("applied"));
    EXPECT_EQ(rights(), granted);
}

TEST_F(SecurityRace, TwoAdministratorsTakingOutGroupZerosLastTwoMembersLeaveItOne)
{
    systest::insertUser(con(), QStringLiteral("KIM"), QStringLiteral("9"));
    for (int round = 0; round < test::raceRounds(4); ++round) {
        SCOPED_TRACE(round);
        con().execute(QStringLiteral("DELETE FROM LEVELS WHERE \"GROUP\" = 0"));
        for (const char *user : {"ADMIN", "KIM"})
            con().execute(QStringLiteral("INSERT INTO LEVELS (USERNAME, \"GROUP\") VALUES (:U, 0)"),
                          {{QStringLiteral("U"), QLatin1String(user)}});
        // Each takes the other out.
        const QStringList said = test::race(
            {{kRacer, {QStringLiteral("remove"), made.path(), QStringLiteral("ADMIN"), QStringLiteral("0"), QStringLiteral("KIM")}},
             {kRacer, {QStringLiteral("remove"), made.path(), QStringLiteral("KIM"), QStringLiteral("0"), QStringLiteral("ADMIN")}}});
        EXPECT_EQ(said.count(QStringLiteral("removed")), 1) << said.join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(said.filter(QStringLiteral("refused 6093 ")).size(), 1) << said.join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(con().scalar(QStringLiteral("SELECT COUNT(*) FROM LEVELS WHERE \"GROUP\" = 0")).toInt(), 1);
    }
}

} // namespace
