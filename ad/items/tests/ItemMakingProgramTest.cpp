// Making a family, turning the demo roll into a short end and listing the
// demo stock item's cost layers in the real Administration program, driven
// by a script as a new user would.

#include "AdminProgramFixture.h"

#include "zarn/db/Connection.h"

#include <QDate>
#include <gtest/gtest.h>

using namespace zarn;

namespace {

// Extends the program fixture with a reusable piece of script. The test first reads the numbers
// and dates it expects, builds one long script from them, runs it once and then compares the
// stored rows and the log.
class ItemMakingProgram : public test::AdminProgramBesideOE {
protected:
    // Returns the lines that look an item up in the open item window; nothing runs here, the
    // caller appends them to its script. The order matters: the radio buttons and the text must be
    // set before btnFind starts the search.
    QStringList findItem(const char *item)
    {
        return {QStringLiteral("do rbFindBy0"), QStringLiteral("do rbFindType0"), QStringLiteral("do rbFindIn1"),
                QStringLiteral("focus edFind"),  QStringLiteral("type %1").arg(QLatin1String(item)),
                QStringLiteral("do btnFind")};
    }
};

TEST_F(ItemMakingProgram, ANewFamilyTheDemoRollAsAShortEndAndTheStockItemsLayersAreReachedThroughTheItemWindow)
{
    // Runs a whole statement without parameters, so the same count can be taken before and after
    // the run.
    const auto count = [&](const char *sql) { return con->scalar(QLatin1String(sql)).toInt(); };
    // The demo shop may hold short ends already, so the check afterwards is for one more than
    // this.
    const int shortEnds = count("SELECT COUNT(*) FROM ITEM WHERE TYPE = 8");
    // The item number is written out with its leading blanks, 15 characters in all, as it is
    // stored; the trimmed form would not match.
    const QDate older = con->scalar(QStringLiteral("SELECT MIN([Date]) FROM ItemCost WHERE Item = :I"),
                                    {{QStringLiteral("I"), QStringLiteral("   LAM-WALNUT12")}})
                            .toDate();
    // MIN over no rows gives null and so an invalid date, and the script would then look for an
    // empty text in the grid.
    ASSERT_TRUE(older.isValid());
    QStringList script{QStringLiteral("do mnuItemItemEdit"),
                       // A family of two colours copied from the demo carpet.
                       QStringLiteral("do btnNew"), QStringLiteral("do rbType0"), QStringLiteral("do rbSource1"),
                       QStringLiteral("do rbMake1"), QStringLiteral("focus edSourceItem"), QStringLiteral("type ASPEN-OAT"),
                       QStringLiteral("do bbnOK"), QStringLiteral("focus edColour"), QStringLiteral("type RUST"),
                       QStringLiteral("focus edNumber"), QStringLiteral("type 21"), QStringLiteral("do bbnAdd"),
                       QStringLiteral("focus edColour"), QStringLiteral("type MOSS"), QStringLiteral("focus edNumber"),
                       QStringLiteral("type 22"), QStringLiteral("do bbnAdd"), QStringLiteral("do bbnOK"),
                       QStringLiteral("yes"), QStringLiteral("ok")};
    // The tree shows the new colour where the find stops.
    const int itemNo = con->scalar(QStringLiteral("SELECT IPITEMNO FROM Sys")).toInt();
    // Both counters are read before the run because the run uses them up, while the texts to
    // expect must be in the script beforehand. With IPITEMNO at 5000, RUST takes 5000 and MOSS,
    // added second, takes 5001; the short end is S followed by IPSUBGRPNO.
    const int subGroupNo = con->scalar(QStringLiteral("SELECT IPSUBGRPNO FROM Sys")).toInt();
    // Searches for the second colour, so the tree must show the number after the first one and no
    // stock.
    script << QStringList{QStringLiteral("do rbFindBy1"), QStringLiteral("do rbFindType0"), QStringLiteral("do rbFindIn1"),
                          QStringLiteral("focus edFind"), QStringLiteral("type Aspen 22 - Moss"), QStringLiteral("do btnFind"),
                          QStringLiteral("focus tvItems"),
                          QStringLiteral("shows %1 - Aspen 22 - Moss Qty : 0.00").arg(itemNo + 1)};
    // The demo roll becomes a short end; the posting asks and reports, and
    // the tree stands on the short end with the roll's stock.
    script << findItem("R-TASMAN-01");
    // The two yes and two ok answer the confirmation and the boxes of the posting, in that order.
    // A missing or extra box would shift the answers onto the wrong question.
    script << QStringList{QStringLiteral("do tsDetail"), QStringLiteral("do btnConvert"), QStringLiteral("do rbConvert8"),
                          QStringLiteral("do btnConvertOK"), QStringLiteral("do btnOK"), QStringLiteral("yes"),
                          QStringLiteral("yes"), QStringLiteral("ok"), QStringLiteral("ok"), QStringLiteral("do tsEdit"),
                          QStringLiteral("focus tvItems"),
                          QStringLiteral("shows S%1 - Tasman Wool Twist 3.66m Slate Qty : 25.50").arg(subGroupNo)};
    // The stock item's layers, the older first.
    script << findItem("LAM-WALNUT12");
    // The date is formatted as the program formats short dates. Focus enters the grid without
    // moving down, so the line fails if the newer layer stands first.
    script << QStringList{QStringLiteral("do tsDetail"), QStringLiteral("do btnDetails"), QStringLiteral("focus grdLayers"),
                          QStringLiteral("shows %1").arg(older.toString(db::shortDateFormat())), QStringLiteral("do btnOK"),
                          QStringLiteral("quit")};
    // Up to here the script was only put together; this call runs it.
    const Run r = runBesideOE(script);
    const QString log = r.log.join(QLatin1Char('\n'));
    ASSERT_EQ(r.exitCode, 0) << qPrintable(r.errors) << qPrintable(log);
    // Naming both the family and the two new colours keeps the copied carpet's own colour out of
    // the count.
    EXPECT_EQ(count("SELECT COUNT(*) FROM ITEM WHERE TYPE = 0 AND SORTKEY = 'ASPEN' AND SORTCOLOUR IN ('RUST', 'MOSS')"), 2)
        << qPrintable(log);
    EXPECT_EQ(count("SELECT COUNT(*) FROM ITEM WHERE TYPE = 8"), shortEnds + 1) << qPrintable(log);
    // Numbers are stored right-aligned, so MAX picks the highest Tasman short end, the one just
    // made. The LIKE has a leading % because blanks come before the S.
    EXPECT_DOUBLE_EQ(con->scalar(QStringLiteral("SELECT ONHAND FROM ITEM WHERE TYPE = 8 AND ITEM = (SELECT MAX(ITEM) FROM ITEM "
                                                "WHERE TYPE = 8 AND ITEM LIKE '%S%' AND \"DESC\" LIKE 'Tasman%')"))
                         .toDouble(),
                     25.5)
        << qPrintable(log);
    // Together with the 25.5 above this shows that the stock was moved and not doubled.
    EXPECT_DOUBLE_EQ(con->scalar(QStringLiteral("SELECT ONHAND FROM ITEM WHERE ITEM = '    R-TASMAN-01'")).toDouble(), 0)
        << qPrintable(log);
    EXPECT_TRUE(log.contains(QStringLiteral("New Short End made."))) << qPrintable(log);
    // The log holds a box's kind and number with a tab between them; 8071 is the box that lists
    // the items made.
    EXPECT_TRUE(log.contains(QStringLiteral("info\t8071"))) << qPrintable(log);
}

} // namespace
