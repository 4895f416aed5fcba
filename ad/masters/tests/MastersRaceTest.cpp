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

namespace mastersracetest {

// Two programs making a special for one item on the same day at once: one
// makes it, the other is refused, and the item has one special that day.
TEST_F(MastersRace, TwoProgramsMakingASpecialForOneItemOnOneDayMakeOnlyOne)
{
    const QString path = made.path();
    const QString item = QStringLiteral("LAB-MEASURE");
    const int rounds = zarn::test::raceRounds(3);
    for (int round = 0; round < rounds; ++round) {
        SCOPED_TRACE(round);
        con().execute(QStringLiteral("DELETE FROM SALE WHERE SALEDESC = 'Racing'"));
        dm.reset();
        const QStringList args{path, QStringLiteral("special"), item};
        const QStringList said = zarn::test::race({{QStringLiteral("zarn_ad_masters_racer"), args},
                                                   {QStringLiteral("zarn_ad_masters_racer"), args}});
        const QString all = said.join(QLatin1Char('|'));
        EXPECT_EQ(said.filter(QStringLiteral("made 1")).size(), 1) << all.toStdString();
        EXPECT_EQ(said.filter(QStringLiteral("refused 8133")).size(), 1) << all.toStdString();
        dm = TdmSys::Create(path);
        EXPECT_EQ(con().scalar(QStringLiteral("SELECT COUNT(*) FROM SALE WHERE SALEDESC = 'Racing'")).toInt(), 1);
    }
}

} // namespace mastersracetest
