// The item detail window in the real Administration program, driven by a
// script as a new user would: find a Berber product by description, type
// price A on the Detail page, go back to Edit (the row is saved with the
// other prices filled), look at its availability and quit with the window
// open.

#include "zarn/test/ModuleProgramTest.h"

#include "zarn/db/Connection.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace zarn;

namespace {

class ItemDetailProgram : public test::ModuleProgramTest {
protected:
    ItemDetailProgram() : ModuleProgramTest(QStringLiteral("kvoad"), test::ShopDataset::Kind::Shop) {}

    // The Item menu needs Order Entry installed: a stand-in beside the
    // working folder.
    Run runBesideOE(const QStringList &script)
    {
        QTemporaryDir stand;
        QDir(stand.path()).mkpath(QStringLiteral("bin"));
        QDir(stand.path()).mkpath(QStringLiteral("oe"));
        QFile standIn(stand.path() + QStringLiteral("/oe/kvooe"));
        EXPECT_TRUE(standIn.open(QIODevice::WriteOnly));
        standIn.close();
        const QString was = QDir::currentPath();
        QDir::setCurrent(stand.path() + QStringLiteral("/bin"));
        Run r = run({QStringLiteral("9"), QStringLiteral("ADMIN")}, issueTicket(), script);
        QDir::setCurrent(was);
        return r;
    }
};

TEST_F(ItemDetailProgram, APriceTypedOnDetailIsSavedWithTheOtherLevelsWhenEditIsShownAgain)
{
    // Only price A is set, so the others take it.
    con->execute(QStringLiteral("UPDATE ITEM SET PRICE = 10, PRICE_A = NULL, PRICE_B = 0, PRICE_C = 0, PRICE_D = 0, PRICE_E = 0 "
                                "WHERE UPPER(\"DESC\") LIKE 'BERBER%'"));
    const Run r = runBesideOE({
        QStringLiteral("do mnuItemItemEdit"),
        QStringLiteral("do rbFindBy1"),
        QStringLiteral("do rbFindType0"),
        QStringLiteral("do rbFindIn1"),
        QStringLiteral("focus edFind"),
        QStringLiteral("type Berber"),
        QStringLiteral("do btnFind"),
        QStringLiteral("do tsDetail"),
        QStringLiteral("do tsPricing"),
        QStringLiteral("focus edPRICE_A"),
        QStringLiteral("type 25.00"),
        QStringLiteral("focus edDESC_A"),
        QStringLiteral("do tsEdit"),
        QStringLiteral("do tsAvailability"),
        QStringLiteral("quit"),
    });
    const QString log = r.log.join(QLatin1Char('\n'));
    ASSERT_EQ(r.exitCode, 0) << qPrintable(r.errors) << qPrintable(log);
    const QVariantList row = con->row(QStringLiteral("SELECT COUNT(*), MIN(PRICE_B), MAX(PRICE_E) FROM ITEM "
                                                     "WHERE PRICE_A = 25 AND UPPER(\"DESC\") LIKE 'BERBER%'"));
    ASSERT_EQ(row.size(), 3);
    EXPECT_EQ(row.at(0).toInt(), 1) << qPrintable(log);
    EXPECT_DOUBLE_EQ(row.at(1).toDouble(), 25);
    EXPECT_DOUBLE_EQ(row.at(2).toDouble(), 25);
}

} // namespace
