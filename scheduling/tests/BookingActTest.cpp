#include "SchedulingFixture.h"

#include "zarn/scheduling/BookingAct.h"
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
    void act(const char *live, const char *hist, const char *code, const char *desc, const char *user,
             const QDateTime &when)
    {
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

QStringList rowText(const QTableWidget &grid, int row)
{
    QStringList cells;
    for (int c = 0; c < grid.columnCount(); ++c)
        cells << (grid.item(row, c) ? grid.item(row, c)->text() : QString());
    return cells;
}

TEST_F(BookingActTest, ABookingInHistoryShowsAllItsActivityNewestFirstWithTheUsersNames)
{
    con->execute(QStringLiteral("INSERT INTO NAMES (USERNAME, ACLEVEL, DISPLAYNM) VALUES ('LAYBOSS', '5', 'Lay Boss')"));
    const QDateTime day(QDate(2020, 3, 2), QTime(9, 15));
    act(nullptr, "   777", "A", "Booking added", "LAYBOSS", day);
    act(nullptr, "   777", "C", "Booking confirmed", "GHOST", day.addDays(1));
    act(nullptr, "   777", "D", "Booking deleted", "LAYBOSS", day.addDays(2));
    act("   778", nullptr, "A", "Booking added", "LAYBOSS", day.addDays(3)); // another booking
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
    const QString png = zarn::test::artifactDir() + QStringLiteral("/booking-activity.png");
    ASSERT_TRUE(window.grab().save(png));
    EXPECT_FALSE(QPixmap(png).isNull());
}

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
