// Two workstations renumbering two items to the same new number at once,
// each a real process: one wins and takes its references along, the other is
// refused and keeps every one of its own.

#include "ItemFixture.h"

#include "zarn/test/Racers.h"

namespace zarn::ad::test {
namespace {

// Runs contests in which two separate programs work on one dataset at the same moment, then checks
// what the tables hold afterwards. Each round prepares its rows here, hands the dataset path to
// both programs through race(), and reads their final words back by position: the first result
// belongs to the first program listed. Rows stay from round to round, so each round builds its
// item numbers from the round index.
class ItemRaceTest : public ItemFixture {};

TEST_F(ItemRaceTest, TwoWorkstationsRenumberingToOneNumberGiveItToOne)
{
    const int rounds = zarn::test::raceRounds(2);
    for (int round = 0; round < rounds; ++round) {
        const QString a = QStringLiteral("RA-%1").arg(round), b = QStringLiteral("RB-%1").arg(round);
        const QString target = QStringLiteral("RT-%1").arg(round);
        // Each item ends up with exactly one row in each of four tables: saving a product writes
        // ITEM and a default factor, and the inserts below add the stock row and the document
        // line. The counts further down rest on this.
        for (const QString &it : {a, b}) {
            newItem(itProduct, it);
            const db::Params p{{QStringLiteral("I"), key(it)}};
            con().execute(QStringLiteral("INSERT INTO ItemDet (Item, ItemLoc, Onhand) VALUES (:I, 1, 0)"), p);
            con().execute(QStringLiteral("INSERT INTO OEDet (Number, Type, RecordNo, Item) VALUES ('    9997', 'Q', "
                                         "(SELECT COUNT(*) + 1 FROM OEDet WHERE Number = '    9997'), :I)"),
                          p);
        }
        const QStringList results = zarn::test::race({{QStringLiteral("zarn_aditems_racer"), {made.path(), a, target}},
                                                      {QStringLiteral("zarn_aditems_racer"), {made.path(), b, target}}});
        ASSERT_EQ(results.size(), 2);
        EXPECT_EQ(results.count(QStringLiteral("renumbered")), 1) << results.join(QLatin1String(" | ")).toStdString();
        // 6004 is the answer when the target already shows as taken, 6533 when the move itself
        // fails; which one comes depends on how far the winner had got.
        const QString loserWord = results.first() == QLatin1String("renumbered") ? results.last() : results.first();
        EXPECT_TRUE(loserWord == QLatin1String("refused 6533") || loserWord == QLatin1String("refused 6004"))
            << loserWord.toStdString();
        const QString winner = results.first() == QLatin1String("renumbered") ? a : b;
        const QString loser = winner == a ? b : a;
        const auto rows = [&](const QString &no) {
            QList<int> n;
            for (const char *sql : {"SELECT COUNT(*) FROM ITEM WHERE ITEM = :I", "SELECT COUNT(*) FROM ItemFactors WHERE Item = :I",
                                    "SELECT COUNT(*) FROM ItemDet WHERE Item = :I", "SELECT COUNT(*) FROM OEDet WHERE Item = :I"})
                n << count(QLatin1String(sql), no);
            return n;
        };
        EXPECT_EQ(rows(target), (QList<int>{1, 1, 1, 1})) << "the winner's rows all moved";
        EXPECT_EQ(rows(winner), (QList<int>{0, 0, 0, 0}));
        EXPECT_EQ(rows(loser), (QList<int>{1, 1, 1, 1})) << "the loser kept every row";
    }
}

} // namespace
} // namespace zarn::ad::test

namespace zarn::ad::test {
namespace {

class ItemFactorRaceTest : public ItemFixture {};

TEST_F(ItemFactorRaceTest, TwoWorkstationsAddingOverlappingFactorsOfOneItemStoreOnlyOne)
{
    const int rounds = zarn::test::raceRounds(2);
    for (int round = 0; round < rounds; ++round) {
        const QString item = key(newItem(itProduct, QStringLiteral("FR-%1").arg(round)));
        // Both ask for factor 5, with the ranges 5 to 10 and 1 to 20. The first range lies inside
        // the second, so whichever is stored first must block the other.
        const QStringList results =
            zarn::test::race({{QStringLiteral("zarn_aditems_factorracer"), {made.path(), item, QStringLiteral("5"), QStringLiteral("5"), QStringLiteral("10")}},
                              {QStringLiteral("zarn_aditems_factorracer"), {made.path(), item, QStringLiteral("5"), QStringLiteral("1"), QStringLiteral("20")}}});
        ASSERT_EQ(results.size(), 2);
        EXPECT_EQ(results.count(QStringLiteral("stored")), 1) << results.join(QLatin1String(" | ")).toStdString();
        EXPECT_EQ(results.count(QStringLiteral("refused There is an overlap with the Quantity range selected.")), 1)
            << results.join(QLatin1String(" | ")).toStdString();
        // Filtering on factor 5 leaves out the default factor of 1 that the product got when it
        // was saved.
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM ItemFactors WHERE Item = :I AND Factor = 5"), item.trimmed()), 1);
    }
}

} // namespace
} // namespace zarn::ad::test
