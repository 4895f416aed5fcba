// The item area's commands in the real Administration program, driven by a
// script as a new user would: a factor preset of two lines, the second
// location made the default, a demo roll moved under another product, and
// the program ended by Exit and by quit with the preset editor open.

#include "AdminProgramFixture.h"

#include "zarn/db/Connection.h"

#include <gtest/gtest.h>

using namespace zarn;

namespace {

// Adds nothing to its base; it gives these tests their group name. A test changes and reads rows
// through con, hands runBesideOE a list of script lines, and gets a Run back with the exit code,
// the error text and the log. The rows are checked after that call returns, so they show what the
// program left stored.
class ItemFormsProgram : public test::AdminProgramBesideOE {};

// Three windows are driven in one run, and the rows they wrote are checked after it. The steps
// share that run, so a line that stops the script early also takes the later steps with it; the
// log printed on failure shows how far it came.
TEST_F(ItemFormsProgram, APresetOfTwoLinesANewDefaultLocationAndAMovedRollAreMadeThroughTheMenus)
{
    // Written before runBesideOE, so the program finds the flag in the shop's data when it starts.
    con->execute(QStringLiteral("UPDATE Sys SET MULTILOC = :T"), {{QStringLiteral("T"), true}});
    // Kept as stored, without trimming, because the next two statements compare it with PARENTITEM
    // and ITEM.
    const QString berber =
        con->scalar(QStringLiteral("SELECT ITEM FROM ITEM WHERE \"DESC\" = 'Berber Sand' AND TYPE = 0")).toString();
    // MIN gives one definite roll however many the product has. Without a roll the result is null,
    // the text is empty, and the ASSERT below stops the test before a script is built on it.
    const QString roll = con->scalar(QStringLiteral("SELECT MIN(ITEM) FROM ITEM WHERE PARENTITEM = :P AND TYPE = 1"),
                                     {{QStringLiteral("P"), berber}})
                             .toString();
    // The new parent must differ from the present one: a move to the same product would leave
    // PARENTITEM unchanged and prove nothing.
    const QString other = con->scalar(QStringLiteral("SELECT MIN(ITEM) FROM ITEM WHERE TYPE = 0 AND ITEM <> :P"),
                                      {{QStringLiteral("P"), berber}})
                              .toString();
    ASSERT_FALSE(roll.isEmpty());
    ASSERT_FALSE(other.isEmpty());
    // Read by name before the run, so the check afterwards compares IDs and does not depend on
    // which row the Down key reached.
    const QVariant whse = con->scalar(QStringLiteral("SELECT ID FROM ItemLocations WHERE ShortName = 'WHSE'"));
    // Lines run in order, and yes or ok follows the command whose box it answers. The roll is
    // typed trimmed and in lower case, so the window has to find the stored item from that form.
    // The last two bbnOK each close one factor line; the preset itself gets none before quit, so
    // the checks below also show that it was stored without one.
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
    // A failed run ends the test here with its errors and log, since the rows would then explain
    // nothing.
    ASSERT_EQ(r.exitCode, 0) << qPrintable(r.errors) << qPrintable(r.log.join(QLatin1Char('\n')));
    // Shows that the question behind the scripted yes was really put, not just that the roll
    // moved.
    EXPECT_TRUE(r.log.join(QLatin1Char('\n')).contains(QStringLiteral("Make Roll Stock for this item?")))
        << qPrintable(r.log.join(QLatin1Char('\n')));

    // The ID behind the typed description leads to the detail rows; BOX and PAL must make 2.
    const QVariant preset = con->scalar(QStringLiteral("SELECT ID FROM ItemFactorPresets WHERE Description = 'Tiles'"));
    ASSERT_TRUE(preset.isValid() && !preset.isNull());
    EXPECT_EQ(con->scalar(QStringLiteral("SELECT COUNT(*) FROM ItemFactorPresetDetails WHERE PresetID = :P"),
                          {{QStringLiteral("P"), preset}})
                  .toInt(),
              2);
    EXPECT_EQ(con->scalar(QStringLiteral("SELECT ID FROM ItemLocations WHERE DefaultLoc = :T"), {{QStringLiteral("T"), true}}),
              whse);
    // The check above reads a single value and could pass with two defaults if WHSE came first.
    // The count proves that the old default was cleared.
    EXPECT_EQ(con->scalar(QStringLiteral("SELECT COUNT(*) FROM ItemLocations WHERE DefaultLoc = :T"),
                          {{QStringLiteral("T"), true}})
                  .toInt(),
              1);
    // Both sides are in the stored form, although the script typed the new parent trimmed.
    EXPECT_EQ(con->scalar(QStringLiteral("SELECT PARENTITEM FROM ITEM WHERE ITEM = :I"), {{QStringLiteral("I"), roll}}).toString(),
              other);
}

// The exit code is the whole check: the command goes to the main program while the preset window
// is still open, and the run must still end normally.
TEST_F(ItemFormsProgram, ExitEndsTheProgramWithThePresetEditorOpen)
{
    const Run r = runBesideOE({QStringLiteral("do mniItemOrderFactors"), QStringLiteral("do Exit1")});
    EXPECT_EQ(r.exitCode, 0) << qPrintable(r.errors) << qPrintable(r.log.join(QLatin1Char('\n')));
}

// The item detail window: find a Berber product by description, type price
// A on Detail, back to Edit (saved, the other levels filled), its
// availability, and quit with the window open.
TEST_F(ItemFormsProgram, InTheItemDetailWindowAPriceTypedOnDetailIsSavedWithTheOtherLevelsWhenEditIsShownAgain)
{
    // Only price A is set, so the others take it.
    con->execute(QStringLiteral("UPDATE ITEM SET PRICE = 10, PRICE_A = NULL, PRICE_B = 0, PRICE_C = 0, PRICE_D = 0, PRICE_E = 0 "
                                "WHERE UPPER(\"DESC\") LIKE 'BERBER%'"));
    // The radio buttons set the search before the text is typed. Moving to edDESC_A leaves the
    // price field first, so the typed 25.00 is taken over before tsEdit changes the page and
    // saves.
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
    // The update above cleared PRICE_A on the Berber items, so a 25 there comes from the script. A
    // count of 1 shows that just the found item was changed, and with one row MIN and MAX simply
    // read its PRICE_B and PRICE_E. A 10 in them would mean they were filled from PRICE instead of
    // price A.
    const QVariantList row = con->row(QStringLiteral("SELECT COUNT(*), MIN(PRICE_B), MAX(PRICE_E) FROM ITEM "
                                                     "WHERE PRICE_A = 25 AND UPPER(\"DESC\") LIKE 'BERBER%'"));
    // Guards the at() calls below, which need three values.
    ASSERT_EQ(row.size(), 3);
    EXPECT_EQ(row.at(0).toInt(), 1) << qPrintable(log);
    EXPECT_DOUBLE_EQ(row.at(1).toDouble(), 25);
    EXPECT_DOUBLE_EQ(row.at(2).toDouble(), 25);
}

} // namespace
