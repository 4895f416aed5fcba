// Two programs adding a customer with a blank number at the same moment:
// each gets a number of its own, with its balance row.

#include "../../tests/ADFixture.h"

#include "zarn/test/Racers.h"

using namespace zarn;

namespace mastersracetest {

class MastersRace : public adtest::ADFixture {
protected:
    MastersRace() : ADFixture(test::ShopDataset::Kind::Shop) {}
};

TEST_F(MastersRace, TwoProgramsAddingCustomersAtOnceGetDifferentNumbersEachWithItsBalanceRow)
{
    const QString path = made.path();
    const int rounds = zarn::test::raceRounds(4);
    for (int round = 0; round < rounds; ++round) {
        SCOPED_TRACE(round);
        dm.reset();
        const QStringList said =
            zarn::test::race({{QStringLiteral("zarn_ad_masters_racer"), {path}}, {QStringLiteral("zarn_ad_masters_racer"), {path}}});
        const QString all = said.join(QLatin1Char('|'));
        ASSERT_TRUE(said.value(0).startsWith(QLatin1String("saved ")) && said.value(1).startsWith(QLatin1String("saved ")))
            << all.toStdString();
        const QString a = said.value(0).mid(6), b = said.value(1).mid(6);
        EXPECT_NE(a, b) << all.toStdString();
        dm = TdmSys::Create(path);
        for (const QString &id : {a, b}) {
            EXPECT_EQ(con().scalar(QStringLiteral("SELECT COUNT(*) FROM CUST WHERE ID = :I"), {{QStringLiteral("I"), id}}).toInt(), 1);
            EXPECT_EQ(con().scalar(QStringLiteral("SELECT COUNT(*) FROM CustBal WHERE CUSTID = :I"), {{QStringLiteral("I"), id}}).toInt(),
                      1);
        }
    }
}

} // namespace mastersracetest
