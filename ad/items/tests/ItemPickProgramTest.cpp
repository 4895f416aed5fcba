// kvooe run unattended on the demo shop, as a new user would try the item
// the item file's save made: a new quote's line picks Berber Sand by the
// number the save gave it.

#include "zarn/test/ModuleProgramTest.h"

#include "zarn/db/Connection.h"

#include <gtest/gtest.h>

using namespace zarn;

namespace {

class ItemPickProgram : public test::ModuleProgramTest {
protected:
    ItemPickProgram() : ModuleProgramTest(QStringLiteral("kvooe"), test::ShopDataset::Kind::Shop) {}
};

TEST_F(ItemPickProgram, ANewQuotesLinePicksTheDemoProductByItsGeneratedNumber)
{
    const QString berber = con->scalar(QStringLiteral("SELECT ITEM FROM ITEM WHERE \"DESC\" = 'Berber Sand' AND TYPE = 0"))
                               .toString();
    ASSERT_FALSE(berber.trimmed().isEmpty());
    QStringList script{QStringLiteral("do mnuSalEnt"), QStringLiteral("focus dbedCustID"), QStringLiteral("type 1006"),
                       QStringLiteral("key Return")};
    for (const QString &line : test::WholeQuoteScript())
        script << (line == QLatin1String("pick GRIPPER-LM") ? QStringLiteral("pick ") + berber.trimmed() : line);
    script << QStringLiteral("quit");
    const Run r = run({QStringLiteral("9"), QStringLiteral("ADMIN")}, issueTicket(), script);
    EXPECT_EQ(r.exitCode, 0) << qPrintable(r.log.join(QLatin1Char('\n'))) << qPrintable(r.errors);
    const QString number =
        con->scalar(QStringLiteral("SELECT NUMBER FROM OE WHERE TYPE = 'Q' ORDER BY zrecno DESC")).toString();
    const QVariantList line = con->row(QStringLiteral("SELECT Item, \"Desc\", QtyShip FROM OEDet WHERE Number = :N AND Type = 'Q'"),
                                       {{QStringLiteral("N"), number}});
    ASSERT_EQ(line.size(), 3);
    EXPECT_EQ(line[0].toString(), berber);
    EXPECT_EQ(line[1].toString(), QStringLiteral("Berber Sand"));
}

} // namespace
