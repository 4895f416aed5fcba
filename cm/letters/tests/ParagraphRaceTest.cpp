// Two workstations saving a new paragraph under one short description at
// once, each a real process: one keeps it, the other is refused with the
// name-in-use message and nothing of its own is stored.
#include "../LetterText.h"
#include "zarn/base/TblSys.h"
#include "zarn/test/Racers.h"
#include "zarn/test/ShopDataset.h"

#include <gtest/gtest.h>

using namespace zarn;
using zarn::cm::letters::s;

TEST(ParagraphRace, TwoWorkstationsSavingOneNewShortDescriptionStoreOnlyOneAndRefuseTheOtherWith6004)
{
    test::ShopDataset made{test::ShopDataset::Kind::FirstStart};
    const std::unique_ptr<TdmSys> dm(TdmSys::Create(made.path()));
    const db::ConnectionPtr con = dm->MainCon();
    const int rounds = test::raceRounds(2);
    for (int round = 0; round < rounds; ++round) {
        const QString name = s("Deposit %1").arg(round);
        const QStringList results = test::race({{s("zarn_cmletters_racer"), {made.path(), name, s("First")}},
                                                {s("zarn_cmletters_racer"), {made.path(), name, s("Second")}}});
        ASSERT_EQ(results.size(), 2);
        const QString joined = results.join(s(" | "));
        EXPECT_EQ(results.count(s("saved")), 1) << joined.toStdString();
        EXPECT_EQ(results.count(s("refused 6004")), 1) << joined.toStdString();
        const QString winner = results.first() == s("saved") ? s("First") : s("Second");
        EXPECT_EQ(con->scalar(s("SELECT COUNT(*) FROM MSGTEXTS WHERE SHORTDESC = :S"), {{s("S"), name}}).toInt(), 1);
        EXPECT_EQ(con->scalar(s("SELECT TEXT FROM MSGTEXTS WHERE SHORTDESC = :S"), {{s("S"), name}}).toString(), winner);
    }
}
