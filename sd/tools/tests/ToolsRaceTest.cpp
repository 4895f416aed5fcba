// Two programs running the same tool at once on one dataset: each booking is
// purged once, and each contractor's down time is written once, the second
// run finding the first one's rows as a clash.
#include "ToolsFixture.h"

#include "zarn/test/Racers.h"

using namespace zarn;
using namespace zarn::scheduling;
using namespace zarn::scheduling::test;

namespace {

class ToolsRace : public sd::test::ToolsTest {};

// Runs two purges with the same limit at the same moment. How they share the bookings is left
// open; only the sum of what they report and the rows left in the two tables are fixed.
TEST_F(ToolsRace, TwoPurgesAtOnceMoveEachBookingOnce)
{
    const QDate upTo = QDate::currentDate().addDays(-5);
    const int made = 20;
    // The days run backwards from upTo, so all twenty bookings fall on or before the limit,
    // alternating between the two contractors.
    for (int i = 0; i < made; ++i)
        book(i % 2 ? vend : vend2, upTo.addDays(-i), 540, 600, false);
    const QStringList args{QStringLiteral("purge"), ds.path(), upTo.toString(Qt::ISODate)};
    // Only the first round finds bookings to move. A further round must report 0 from both
    // programs.
    for (int round = 0; round < zarn::test::raceRounds(1); ++round) {
        const QStringList results = zarn::test::race({{QStringLiteral("zarn_sdtools_racer"), args},
                                                      {QStringLiteral("zarn_sdtools_racer"), args}});
        int moved = 0;
        for (const QString &r : results) {
            ASSERT_TRUE(r.startsWith(QLatin1String("moved "))) << r.toStdString();
            // "moved " is six characters long, so "moved 12" gives 12.
            moved += r.mid(6).toInt();
        }
        EXPECT_EQ(moved, round == 0 ? made : 0);
    }
    EXPECT_EQ(bookings(), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM BookingHist")), made) << "each once";
}

TEST_F(ToolsRace, TwoRunsForTheSameContractorsWriteTheirDownTimeOnce)
{
    QDate monday = QDate::currentDate().addDays(21);
    // Steps back to the Monday of that week: dayOfWeek is 1 for Monday to 7 for Sunday, so a
    // Thursday moves by -3 and a Sunday by -6.
    monday = monday.addDays(1 - monday.dayOfWeek());
    const QStringList args{QStringLiteral("downtime"), ds.path(), monday.toString(Qt::ISODate), vend, vend2};
    const QStringList results = zarn::test::race({{QStringLiteral("zarn_sdtools_racer"), args},
                                                  {QStringLiteral("zarn_sdtools_racer"), args}});
    QStringList conflicts;
    for (const QString &r : results) {
        ASSERT_TRUE(r.startsWith(QLatin1String("conflicts"))) << r.toStdString();
        // Skips "conflicts" and the blank after it, ten characters. The program that met no clash
        // leaves an empty string.
        conflicts << r.mid(10);
    }
    // Either program may win the race; sorting puts the empty answer first whichever it was.
    conflicts.sort();
    EXPECT_EQ(conflicts, (QStringList{QString(), vend + QLatin1Char(',') + vend2}))
        << "the second finds the first one's rows";
    for (const QString &v : {vend, vend2})
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Vdowntm WHERE VENDID = :V AND DESCRIPT = 'Raced'"),
                        {{QStringLiteral("V"), v}}),
                  1)
            << qPrintable(v);
}

} // namespace
