/*
 * Runs the booking activity window, the notes editor and the move of a booking to history on a
 * test database, with user answers scripted. Activity rows are written straight into BookingAct
 * under a live or a history booking number, and the window is then built on that number and its
 * grid read back. The last test joins the two halves: the data form moves a live booking with its
 * activity to history, and the window must show the result under the same number.
 */
#include "SchedulingFixture.h"

#include "zarn/base/ModuleStart.h"
#include "zarn/scheduling/BookingAct.h"
#include "zarn/scheduling/EditVendDat.h"
#include "zarn/test/Artifacts.h"
#include "zarn/ui/Prompt.h"

#include <QDateTime>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QTableWidget>

namespace zarn::scheduling::test {
namespace {

class BookingActTest : public SchedulingTest {
protected:
    // Adds one activity row. A null `live` or `hist` is stored as SQL NULL, not as an empty text,
    // because the move to history is later checked with BKID IS NOT NULL.
    void act(const char *live, const char *hist, const char *code, const char *desc, const char *user,
             const QDateTime &when)
    {
        // Desc and Date are reserved words in SQL, hence the brackets around these two column
        // names.
        con->execute(QStringLiteral("INSERT INTO BookingAct (BKID, BKHistID, TransCode, [Desc], UserName, [Date]) "
                                    "VALUES (:B, :H, :C, :D, :U, :W)"),
                     {{QStringLiteral("B"), live ? QVariant(QLatin1String(live)) : QVariant()},
                      {QStringLiteral("H"), hist ? QVariant(QLatin1String(hist)) : QVariant()},
                      {QStringLiteral("C"), QLatin1String(code)},
                      {QStringLiteral("D"), QLatin1String(desc)},
                      {QStringLiteral("U"), QLatin1String(user)},
                      {QStringLiteral("W"), when}});
    }
};

// One grid row as texts. A cell without an item counts as empty text, so a missing name compares
// equal to QString() whichever way the window leaves the cell.
QStringList rowText(const QTableWidget &grid, int row)
{
    QStringList cells;
    for (int c = 0; c < grid.columnCount(); ++c)
        cells << (grid.item(row, c) ? grid.item(row, c)->text() : QString());
    return cells;
}

// The rows go in oldest first and must come out newest first, so insertion order cannot pass for
// sorting. GHOST has no NAMES row: its activity must still be listed, which a plain inner join on
// the user would drop.
TEST_F(BookingActTest, ABookingInHistoryShowsAllItsActivityNewestFirstWithTheUsersNames)
{
    con->execute(QStringLiteral("INSERT INTO NAMES (USERNAME, ACLEVEL, DISPLAYNM) VALUES ('LAYBOSS', '5', 'Lay Boss')"));
    const QDateTime day(QDate(2020, 3, 2), QTime(9, 15));
    act(nullptr, "   777", "A", "Booking added", "LAYBOSS", day);
    act(nullptr, "   777", "C", "Booking confirmed", "GHOST", day.addDays(1));
    act(nullptr, "   777", "D", "Booking deleted", "LAYBOSS", day.addDays(2));
    act("   778", nullptr, "A", "Booking added", "LAYBOSS", day.addDays(3)); // another booking
    // The number keeps its leading blanks: booking numbers are six characters wide and are stored
    // padded.
    TfrmBookingAct window(QStringLiteral("   777"), con);
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Booking Activity"));
    ASSERT_EQ(window.grdAct->rowCount(), 3);
    const QString format = db::shortDateFormat() + QStringLiteral(" hh:mm");
    EXPECT_EQ(rowText(*window.grdAct, 0),
              (QStringList{day.addDays(2).toString(format), QStringLiteral("Booking deleted"), QStringLiteral("Lay Boss")}));
    EXPECT_EQ(rowText(*window.grdAct, 1), (QStringList{day.addDays(1).toString(format), QStringLiteral("Booking confirmed"),
                                                       QString()}))
        << "a user missing from the names shows no name";
    EXPECT_EQ(rowText(*window.grdAct, 2).value(1), QStringLiteral("Booking added"));
    EXPECT_EQ(window.grdAct->horizontalHeaderItem(2)->text(), QStringLiteral("Display Name"));
    window.show();
    // The picture is read back after saving, so an unreadable file fails the test as well as a
    // failed save.
    const QString png = zarn::test::artifactDir() + QStringLiteral("/booking-activity.png");
    ASSERT_TRUE(window.grab().save(png));
    EXPECT_FALSE(QPixmap(png).isNull());
}

// The result and the text are separate outcomes. The third case shows it: text typed into a
// read-only editor and closed with OK returns true, yet the caller's text stays "Bring the door
// bars".
TEST(NotesEditor, OkReturnsTheMemoAndCancelLeavesTheTextAsItWas)
{
    const struct {
        bool editable;
        QStringList script;
        bool ok;
        const char *after;
    } cases[] = {
        {false, {QStringLiteral("cancel")}, false, "Bring the door bars"},
        {true, {QStringLiteral("text Call first"), QStringLiteral("ok")}, true, "Call first"},
        {false, {QStringLiteral("text Call first"), QStringLiteral("ok")}, true, "Bring the door bars"},
    };
    for (const auto &c : cases) {
        ui::ScopedScriptedPrompter prompts(c.script);
        QString text = QStringLiteral("Bring the door bars");
        EXPECT_EQ(ShowNotesEditor(text, QStringLiteral("Booking Notes"), c.editable), c.ok) << c.script.join(';').toStdString();
        EXPECT_EQ(text, QLatin1String(c.after)) << c.script.join(';').toStdString();
    }
    // An empty caption leaves just the "Edit " prefix as the title, and a memo cleared by the user
    // must come back as empty text, not as the old note.
    TfrmNotesEdt emptied(QStringLiteral("Old"), true, QString());
    EXPECT_EQ(emptied.gbNotes->title(), QStringLiteral("Edit "));
    emptied.memNotes->clear();
    EXPECT_TRUE(emptied.GetNotesText().isEmpty());
    TfrmNotesEdt shown(QStringLiteral("Old"), false, QStringLiteral("Work To Do"));
    EXPECT_TRUE(shown.memNotes->isReadOnly());
    EXPECT_EQ(shown.gbNotes->title(), QStringLiteral("Work To Do"));
}

} // namespace
} // namespace zarn::scheduling::test

namespace zarn::scheduling::test {
namespace {

TEST_F(BookingActTest, ADeletedBookingGoesToHistoryWithItsActivityAndOneDeletionRow)
{
    // The deletion row takes its UserName from the current module user, so the user is set before
    // the move.
    SetCurrentModuleUser({QStringLiteral("LAYBOSS"), QStringLiteral("Lay Boss"), QString(), QLatin1Char('5')});
    addBooking(QStringLiteral("   801"), vend, QDate(2020, 3, 2), QDate(2020, 3, 2), 480, 540);
    act("   801", nullptr, "A", "Booking added", "LAYBOSS", QDateTime(QDate(2020, 3, 1), QTime(8, 0)));
    TfrmEditVendDat form;
    EXPECT_TRUE(form.MoveBookingToHistory(QStringLiteral("   801")));
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM Booking WHERE ID = '   801'")).toInt(), 0);
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM BookingHist WHERE ID = '   801' AND Deleted IS TRUE AND "
                                    "VENDID = :V AND STARTTIME = 480"),
                     {{QStringLiteral("V"), vend}})
                  .toInt(),
              1);
    // No activity may still point at the live booking: the old row is re-keyed from BKID to
    // BKHistID. The two rows counted next are that moved 'A' row and the new 'D' row.
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM BookingAct WHERE BKID IS NOT NULL")).toInt(), 0);
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM BookingAct WHERE BKHistID = '   801'")).toInt(), 2);
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM BookingAct WHERE BKHistID = '   801' AND TransCode = 'D' AND "
                                    "[Desc] = 'Booking deleted' AND UserName = 'LAYBOSS'"))
                  .toInt(),
              1);
    // A second move finds no live booking and must report false without adding another deletion
    // row, so the activity count stays at 2.
    EXPECT_FALSE(form.MoveBookingToHistory(QStringLiteral("   801"))) << "once gone, nothing more is written";
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM BookingAct")).toInt(), 2);
    TfrmBookingAct window(QStringLiteral("   801"), con);
    ASSERT_EQ(window.grdAct->rowCount(), 2);
    // The added row is dated 2020 and the deletion is written during the test, so newest first
    // puts the deletion on top.
    EXPECT_EQ(window.grdAct->item(0, 1)->text(), QStringLiteral("Booking deleted"));
}

} // namespace
} // namespace zarn::scheduling::test
