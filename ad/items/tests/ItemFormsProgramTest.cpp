// The item area's commands in the real Administration program, driven by a
// script as a new user would: a factor preset of two lines, the second
// location made the default, a demo roll moved under another product, and
// the program ended by Exit and by quit with the preset editor open.

#include "AdminProgramFixture.h"

#include "zarn/db/Connection.h"

#include <gtest/gtest.h>

using namespace zarn;

namespace {

class ItemFormsProgram : public test::AdminProgramBesideOE {};

TEST_F(ItemFormsProgram, APresetOfTwoLinesANewDefaultLocationAndAMovedRollAreMadeThroughTheMenus)
{
    con->execute(QStringLiteral("UPDATE Sys SET MULTILOC = :T"), {{QStringLiteral("T"), true}});
    const QString berber =
        con->scalar(QStringLiteral("SELECT ITEM FROM ITEM WHERE \"DESC\" = 'Berber Sand' AND TYPE = 0")).toString();
    const QString roll = con->scalar(QStringLiteral("SELECT MIN(ITEM) FROM ITEM WHERE PARENTITEM = :P AND TYPE = 1"),
                                     {{QStringLiteral("P"), berber}})
                             .toString();
    const QString other = con->scalar(QStringLiteral("SELECT MIN(ITEM) FROM ITEM WHERE TYPE = 0 AND ITEM <> :P"),
                                      {{QStringLiteral("P"), berber}})
                              .toString();
    ASSERT_FALSE(roll.isEmpty());
    ASSERT_FALSE(other.isEmpty());
    const QVariant whse = con->scalar(QStringLiteral("SELECT ID FROM ItemLocations WHERE ShortName = 'WHSE'"));
    const Run r = runBesideOE({
        QStringLiteral("do mniItemLocations"),
        QStringLiteral("focus grdList"),
        QStringLiteral("key Down"),
        QStringLiteral("do bbnEdit"),
        QStringLiteral("focus ckbDefaultLoc"),
        QStringLiteral("key Space"),
        QStringLiteral("do bbnOK"),
        QStringLiteral("do bbnOK"),
        QStringLiteral("do mniMainChangeStockParent"),
        QStringLiteral("focus edStock"),
        QStringLiteral("type ") + roll.trimmed().toLower(),
        QStringLiteral("focus edParent"),
        QStringLiteral("type ") + other.trimmed(),
        QStringLiteral("do bbnOK"),
        QStringLiteral("yes"),
        QStringLiteral("ok"),
        QStringLiteral("do mniItemOrderFactors"),
        QStringLiteral("do bbnAdd"),
        QStringLiteral("focus edDescription"),
        QStringLiteral("type Tiles"),
        QStringLiteral("do bbnAdd"),
        QStringLiteral("focus edUOFM"),
        QStringLiteral("type BOX"),
        QStringLiteral("focus edDescript"),
        QStringLiteral("type Box of two"),
        QStringLiteral("focus edFactor"),
        QStringLiteral("type 2"),
        QStringLiteral("do bbnOK"),
        QStringLiteral("do bbnAdd"),
        QStringLiteral("focus edUOFM"),
        QStringLiteral("type PAL"),
        QStringLiteral("focus edDescript"),
        QStringLiteral("type Pallet"),
        QStringLiteral("focus edFactor"),
        QStringLiteral("type 40"),
        QStringLiteral("do bbnOK"),
        QStringLiteral("quit"),
    });
    ASSERT_EQ(r.exitCode, 0) << qPrintable(r.errors) << qPrintable(r.log.join(QLatin1Char('\n')));
    EXPECT_TRUE(r.log.join(QLatin1Char('\n')).contains(QStringLiteral("Make Roll Stock for this item?")))
        << qPrintable(r.log.join(QLatin1Char('\n')));

    const QVariant preset = con->scalar(QStringLiteral("SELECT ID FROM ItemFactorPresets WHERE Description = 'Tiles'"));
    ASSERT_TRUE(preset.isValid() && !preset.isNull());
    EXPECT_EQ(con->scalar(QStringLiteral("SELECT COUNT(*) FROM ItemFactorPresetDetails WHERE PresetID = :P"),
                          {{QStringLiteral("P"), preset}})
                  .toInt(),
              2);
    EXPECT_EQ(con->scalar(QStringLiteral("SELECT ID FROM ItemLocations WHERE DefaultLoc = :T"), {{QStringLiteral("T"), true}}),
              whse);
    EXPECT_EQ(con->scalar(QStringLiteral("SELECT COUNT(*) FROM ItemLocations WHERE DefaultLoc = :T"),
                          {{QStringLiteral("T"), true}})
                  .toInt(),
              1);
    EXPECT_EQ(con->scalar(QStringLiteral("SELECT PARENTITEM FROM ITEM WHERE ITEM = :I"), {{QStringLiteral("I"), roll}}).toString(),
              other);
}

TEST_F(ItemFormsProgram, ExitEndsTheProgramWithThePresetEditorOpen)
{
    const Run r = runBesideOE({QStringLiteral("do mniItemOrderFactors"), QStringLiteral("do Exit1")});
    EXPECT_EQ(r.exitCode, 0) << qPrintable(r.errors) << qPrintable(r.log.join(QLatin1Char('\n')));
}

} // namespace
