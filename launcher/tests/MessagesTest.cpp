/*
 * Checks the messages window, the history search and the way the main menu opens, replaces and
 * closes the messages window. Rows are put straight into PENDING and COMP, a window is opened on
 * them, and the outcome is read back both from the window's list and by separate queries on the
 * same connection. Edits run through scripted answers, so what the script holds and its order must
 * match what the code asks. Rows a window should list on opening have to be inserted before it is
 * made.
 */
#include "LauncherTestData.h"

#include "zarn/cm/PendingRules.h"
#include "zarn/db/DataSet.h"
#include "zarn/launcher/MainMenu.h"
#include "zarn/launcher/MessageHist.h"
#include "zarn/launcher/MessagesWindow.h"
#include "zarn/ui/GridColumns.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QScrollBar>
#include <QStyle>
#include <QTableView>
#include <gtest/gtest.h>

using namespace zarn;
using namespace zarn::launcher;

namespace {

// Each test gets its own database. Windows are locals of the tests, so they are gone before the
// connection they use.
class MessagesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A second user beside ADMIN, so that messages have someone else to come from and go to.
        systest::insertUser(*data.con, QStringLiteral("SMITH"), QStringLiteral("3"));
        data.connectDm();
    }

    // Writes a message without going through the window. Notes, customer, document and time are
    // the same for every row, and the follow-up test looks for these values in the reply.
    // `complete` sets the flag only; COMPDATE is left unset.
    void message(const QString &to, const QString &from, const QString &action, bool followUp, bool complete = false,
                 const QDate &created = QDate::currentDate())
    {
        // TO and FROM are words of SQL itself, so as column names they have to stand in quotes.
        data.con->execute(QStringLiteral("INSERT INTO PENDING (\"TO\", \"FROM\", ACTION, FOLLOWUP, COMPLETE, NOTES, ADMINNOTES, "
                                         "CUSTID, INVNO, DOCTYPE, CREATEDATE, CREATETIME) "
                                         "VALUES (:To, :From, :Action, :F, :C, 'Ring after 5', 'VIP', 'C1', '123', 'Q', :D, '09:30')"),
                          {{QStringLiteral("To"), to}, {QStringLiteral("From"), from}, {QStringLiteral("Action"), action},
                           {QStringLiteral("F"), followUp}, {QStringLiteral("C"), complete}, {QStringLiteral("D"), created}});
    }
    // The condition is pasted into the statement as it stands; the default, 1=1, counts the whole
    // table.
    int count(const QString &where = QStringLiteral("1=1"))
    {
        return data.con->scalar(QStringLiteral("SELECT COUNT(*) FROM PENDING WHERE ") + where).toInt();
    }
    QVariant value(const QString &sql) { return data.con->scalar(sql); }

    // Edits the message with this subject in the window's editor.
    void edit(TfrmMessages &w, const QString &action, const QStringList &answers)
    {
        // EditMessage works on the current row, so the message must be found first. A failed
        // assert leaves this helper only, and the calling test goes on.
        ASSERT_TRUE(w.Messages().locate(QStringLiteral("ACTION"), {action}));
        ui::ScopedScriptedPrompter p(answers);
        w.EditMessage();
        // An answer left over would mean the editor asked less than the script expected.
        EXPECT_EQ(p->remaining(), 0);
    }

    launchertest::LauncherData data;
};

// Completing a message has three cases here: one with FOLLOWUP sends a reply, one without sends
// none, and one already complete is saved again with no effect.
TEST_F(MessagesTest, CompletingAFollowUpMessageAnswersTheSenderOnce)
{
    message(QStringLiteral("ADMIN"), QStringLiteral("SMITH"), QStringLiteral("Call Mrs Brown"), true);
    message(QStringLiteral("admin"), QStringLiteral("SMITH"), QStringLiteral("Plain note"), false);
    message(QStringLiteral("SMITH"), QStringLiteral("ADMIN"), QStringLiteral("Not for me"), false);
    TfrmMessages w(data.con, QStringLiteral("ADMIN"), QLatin1Char('9'), nullptr);
    ASSERT_TRUE(w.HasRows());
    EXPECT_EQ(w.Messages().recordCount(), 2); // addressed to ADMIN in any case
    // The caption shows the user's display name, not the code ADMIN that the window was opened
    // with.
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Messages for Administrator"));

    // The first answer ticks the box in the editor and the second saves the form.
    edit(w, QStringLiteral("Call Mrs Brown"), {QStringLiteral("do dbckbComplete"), QStringLiteral("ok")});
    EXPECT_EQ(value(QStringLiteral("SELECT COMPDATE FROM PENDING WHERE ACTION = 'Call Mrs Brown'")).toDate(), QDate::currentDate());
    ASSERT_EQ(count(QStringLiteral("ACTION LIKE 'Follow Up%'")), 1);
    // Read from the table, because the reply is addressed to SMITH and does not appear in ADMIN's
    // list.
    db::Query f(data.con, QStringLiteral("SELECT * FROM PENDING WHERE ACTION LIKE 'Follow Up%'"));
    f.open();
    EXPECT_EQ(f[QStringLiteral("ACTION")].asString(), QStringLiteral("Follow Up to : Call Mrs Brown"));
    // Sender and receiver change places in the reply.
    EXPECT_EQ(f[QStringLiteral("TO")].asString(), QStringLiteral("SMITH"));
    EXPECT_EQ(f[QStringLiteral("FROM")].asString(), QStringLiteral("ADMIN"));
    // The reply's notes put a completion line above the old notes, with a line break between:
    // "Marked Completed at : ...", then "Ring after 5".
    EXPECT_TRUE(f[QStringLiteral("NOTES")].asString().startsWith(QLatin1String("Marked Completed at : ")));
    EXPECT_TRUE(f[QStringLiteral("NOTES")].asString().endsWith(QLatin1String("\nRing after 5")));
    EXPECT_EQ(f[QStringLiteral("ADMINNOTES")].asString(), QStringLiteral("VIP"));
    EXPECT_EQ(f[QStringLiteral("CUSTID")].asString(), QStringLiteral("C1"));
    EXPECT_EQ(f[QStringLiteral("INVNO")].asString(), QStringLiteral("123"));
    EXPECT_FALSE(f[QStringLiteral("COMPLETE")].asBoolean());
    // The reply does not ask for a follow-up itself, so completing it would not send another back
    // to ADMIN.
    EXPECT_FALSE(f[QStringLiteral("FOLLOWUP")].asBoolean());
    f.close();
    EXPECT_EQ(w.Messages().recordCount(), 1); // the completed one left the list

    // Without FOLLOWUP nothing is sent back.
    edit(w, QStringLiteral("Plain note"), {QStringLiteral("do dbckbComplete"), QStringLiteral("ok")});
    // The three messages inserted above plus the one reply.
    EXPECT_EQ(count(), 4);
    EXPECT_EQ(w.Messages().recordCount(), 0);

    // Saving a completed message again changes nothing and sends nothing.
    data.con->execute(QStringLiteral("UPDATE PENDING SET COMPDATE = :D WHERE ACTION = 'Call Mrs Brown'"),
                      {{QStringLiteral("D"), QDate(2020, 1, 2)}});
    // Completed messages are left out of the list by default, and edit() could not find this one
    // without them.
    w.SetShowCompleted(true);
    edit(w, QStringLiteral("Call Mrs Brown"), {QStringLiteral("ok")});
    EXPECT_EQ(count(), 4);
    // A date well in the past was stored first, so a new stamp with today's date would show up
    // here.
    EXPECT_EQ(value(QStringLiteral("SELECT COMPDATE FROM PENDING WHERE ACTION = 'Call Mrs Brown'")).toDate(), QDate(2020, 1, 2));
}

TEST_F(MessagesTest, TheSubjectColumnHoldsTheLongestSubjectWholeInAWindowWideEnoughForIt)
{
    // A reminder as the notices write it, kept to the subject's stored characters.
    const QString due = QDate(2026, 12, 30).toString(QStringLiteral("dd/MM/yyyy"));
    // The full text is 55 characters long: 44 up to the date, 10 for the date and the full stop.
    const QString reminder = QStringLiteral("Reminder - Batch : Monthly rent is Due on : %1.").arg(due);
    const int stored = ui::storedChars(QStringLiteral("PENDING"), QStringLiteral("ACTION"));
    // left() cuts the text to the column's length and returns it whole if it already fits.
    message(QStringLiteral("ADMIN"), QStringLiteral("Admin"), reminder.left(stored), false);
    message(QStringLiteral("ADMIN"), QStringLiteral("SMITH"), QStringLiteral("Hello"), false);
    const QString longest = value(QStringLiteral("SELECT ACTION FROM PENDING WHERE ACTION LIKE 'Reminder%'")).toString();
    // Guards the test itself: a subject cut much shorter would fit a narrow column and prove
    // nothing.
    ASSERT_GE(longest.size(), 45);
    TfrmMessages w(data.con, QStringLiteral("ADMIN"), QLatin1Char('9'), nullptr);
    w.show();
    // Lets the pending layout work run, so the widths measured below are those on the screen.
    QCoreApplication::processEvents();
    auto *grid = w.findChild<QTableView *>(QStringLiteral("dbgMessages"));
    ASSERT_NE(grid, nullptr);
    // The column is found by its title, so the test does not depend on the order of the columns.
    // It stays -1, and the assert stops the test, if no column is called Subject.
    int subject = -1;
    for (int c = 0; c < grid->model()->columnCount(); ++c)
        if (grid->model()->headerData(c, Qt::Horizontal).toString() == QLatin1String("Subject"))
            subject = c;
    ASSERT_GE(subject, 0);
    // The text and the cell's margins each side, in the view's font.
    const int needed = grid->fontMetrics().horizontalAdvance(longest) +
                       2 * (grid->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, grid) + 1);
    // The cell needs the text's width plus the style's margin and one pixel on both sides. With a
    // margin of 2 that is 2 * (2 + 1), or 6 pixels more than the text.
    EXPECT_GE(grid->columnWidth(subject), needed);
    // The whole column lies in the view: nothing behind a sideways scroll.
    EXPECT_LE(grid->columnViewportPosition(subject) + grid->columnWidth(subject), grid->viewport()->width());
    EXPECT_FALSE(grid->horizontalScrollBar()->isVisible());
    // The cell shows the subject as stored, not an elided one.
    const QModelIndex cell = grid->model()->index(0, subject);
    // The test does not assume how the two rows are sorted, so the reminder may be in either.
    const QModelIndex other = grid->model()->index(1, subject);
    EXPECT_TRUE(cell.data().toString() == longest || other.data().toString() == longest);
}

TEST_F(MessagesTest, CompletingAComplaintStampsItsDate)
{
    // ACTIONBY is in lower case, yet the complaint must reach ADMIN. It was raised three days ago,
    // so today's date in DATE_COMP cannot be a copy of DATE_RAISE.
    data.con->execute(QStringLiteral("INSERT INTO COMP (CUSTID, DT, DOCNO, RAISEDBY, ACTIONBY, DATE_RAISE, NATURE, REASON, COMPLETED) "
                                     "VALUES ('C1', 'I', '77', 'SMITH', 'admin', :D, 'Late delivery', 1, FALSE)"),
                      {{QStringLiteral("D"), QDate::currentDate().addDays(-3)}});
    TfrmMessages w(data.con, QStringLiteral("ADMIN"), QLatin1Char('9'), nullptr);
    ASSERT_EQ(w.Complaints().recordCount(), 1);
    EXPECT_EQ(w.Complaints()[QStringLiteral("DOC_DSP2")].asString(), QStringLiteral("I : 77"));
    ui::ScopedScriptedPrompter p({QStringLiteral("do dbckbComp"), QStringLiteral("ok")});
    // No row is looked up first, since the single complaint is already the current one.
    w.EditComplaint();
    EXPECT_EQ(value(QStringLiteral("SELECT DATE_COMP FROM COMP")).toDate(), QDate::currentDate());
    // Saving the form must leave the reason as it was.
    EXPECT_EQ(value(QStringLiteral("SELECT REASON FROM COMP")).toInt(), 1);
    EXPECT_EQ(w.Complaints().recordCount(), 0);
}

TEST_F(MessagesTest, HistorySearchesCompletedMessages)
{
    message(QStringLiteral("ADMIN"), QStringLiteral("SMITH"), QStringLiteral("Call Mrs Brown"), false, true, QDate(2024, 3, 1));
    message(QStringLiteral("ADMIN"), QStringLiteral("Admin"), QStringLiteral("Sample # S1 is overdue."), false, true, QDate(2024, 3, 2));
    // Has the same date as the first message but is not complete, so the search for 1 March below
    // would find two if it forgot to leave out open messages.
    message(QStringLiteral("ADMIN"), QStringLiteral("SMITH"), QStringLiteral("Still open"), false, false, QDate(2024, 3, 1));
    TfrmMessageHist hist(data.con, QStringLiteral("ADMIN"), QLatin1Char('9'));
    // The list is filled on construction, before any search is run.
    EXPECT_EQ(hist.query().recordCount(), 2);

    hist.setFindBy(TfrmMessageHist::ByDate);
    // February has no 31st day, so the text looks like a date but cannot be read as one.
    hist.edFind->setText(QStringLiteral("31/02/2024"));
    {
        // The prompter lives only in this block, because the searches after it should ask nothing.
        ui::ScopedScriptedPrompter p({QStringLiteral("ok")});
        hist.RunQuery();
        EXPECT_EQ(launchertest::messageNumbers(*p), QList<int>{6023});
        // The message tells the user which date format is expected, in capitals.
        EXPECT_TRUE(launchertest::messageTexts(*p).first().contains(db::shortDateFormat().toUpper()));
    }
    EXPECT_EQ(hist.query().recordCount(), 2); // the list stays as it was
    hist.edFind->setText(QStringLiteral("01/03/2024"));
    hist.RunQuery();
    EXPECT_EQ(hist.query().recordCount(), 1);

    hist.setFindBy(TfrmMessageHist::BySubject);
    // Part of the subject is enough to find it.
    hist.edFind->setText(QStringLiteral("overdue"));
    hist.RunQuery();
    ASSERT_EQ(hist.query().recordCount(), 1);
    EXPECT_EQ(hist.query()[QStringLiteral("ACTION")].asString(), QStringLiteral("Sample # S1 is overdue."));

    hist.edFind->clear(); // runs the search at once
    // No RunQuery follows: the new order and the tick for descending take effect by themselves.
    hist.setOrderBy(TfrmMessageHist::ByDate);
    hist.cbDesc->setChecked(true);
    // Moves to the top row, which in descending order is the later date, 2 March; ascending would
    // give 1 March.
    hist.query().first();
    EXPECT_EQ(hist.query()[QStringLiteral("CREATEDATE")].asDate(), QDate(2024, 3, 2));
}

TEST_F(MessagesTest, ShowMessagesSays16011WhenThereIsNothing)
{
    launchertest::installFakeModules(data.ds.tempDir());
    TfrmMainMenu window(data.ds.tempDir());
    // Two answers are for the log on and the third closes message 16011.
    ui::ScopedScriptedPrompter p({QStringLiteral("text admin"), QStringLiteral("text admin"), QStringLiteral("ok")});
    window.LogOn();
    // A log on with nothing waiting does not create the window.
    EXPECT_EQ(window.MessagesWindow(), nullptr);
    window.mniShowMessages->trigger();
    EXPECT_EQ(launchertest::messageNumbers(*p), QList<int>{16011});

    // Added after the log on, so the menu item must look in the table again instead of relying on
    // what was found earlier.
    message(QStringLiteral("ADMIN"), QStringLiteral("SMITH"), QStringLiteral("Hello"), false);
    window.mniShowMessages->trigger();
    ASSERT_NE(window.MessagesWindow(), nullptr);
    EXPECT_TRUE(window.MessagesWindow()->isVisible());
    window.LogOff();
    QCoreApplication::processEvents();
    EXPECT_EQ(window.MessagesWindow(), nullptr);
}

TEST_F(MessagesTest, TheMessagesWindowGoesWithItsUserAndItsConnection)
{
    // SMITH logs on in this test, and the answers below give this password.
    launchertest::setPassword(*data.con, QStringLiteral("SMITH"), QStringLiteral("smith"));
    // One message for each user, so the single subject in the list tells whose window it is.
    message(QStringLiteral("ADMIN"), QStringLiteral("SMITH"), QStringLiteral("For the administrator"), false);
    message(QStringLiteral("SMITH"), QStringLiteral("ADMIN"), QStringLiteral("For Smith"), false);
    data.listDataSets({{data.ds.path(), QStringLiteral("Test shop")}});
    launchertest::installFakeModules(data.ds.tempDir());
    TfrmMainMenu window(data.ds.tempDir());
    // Two answers for each log on: ADMIN's first, then SMITH's.
    ui::ScopedScriptedPrompter p({QStringLiteral("text admin"), QStringLiteral("text admin"), QStringLiteral("text smith"),
                                  QStringLiteral("text smith")});
    // Checks that a window exists, is shown and lists just the one expected message. Its assert
    // ends the lambda only, so the null check protects the lines inside it and not the test around
    // it.
    const auto shows = [](TfrmMessages *w, const QString &action) {
        ASSERT_NE(w, nullptr);
        EXPECT_TRUE(w->isVisible());
        w->Messages().first();
        EXPECT_EQ(w->Messages().recordCount(), 1);
        EXPECT_EQ(w->Messages()[QStringLiteral("ACTION")].asString(), action);
    };

    // No event is processed between the steps: nothing waits for a deferred delete.
    window.LogOn();
    TfrmMessages *first = window.MessagesWindow();
    shows(first, QStringLiteral("For the administrator"));
    // A second log on without a log off must still replace the window, or SMITH would be looking
    // at ADMIN's messages.
    window.LogOn();
    TfrmMessages *second = window.MessagesWindow();
    // The older pointer is only compared, never read through, as its window may already be gone.
    EXPECT_NE(second, first);
    shows(second, QStringLiteral("For Smith"));

    // The yes confirms the change of dataset, question 16009, and the other two answers log SMITH
    // on again.
    p->addAnswers({QStringLiteral("yes"), QStringLiteral("text smith"), QStringLiteral("text smith")});
    window.ChangeDataSet();
    TfrmMessages *third = window.MessagesWindow();
    EXPECT_NE(third, second);
    shows(third, QStringLiteral("For Smith"));
    // Runs the query once more to show that this window works on the connection in use after the
    // change, not on the one it replaced.
    third->Refresh();
    // Only the change of dataset was asked; nothing failed.
    EXPECT_EQ(launchertest::messageNumbers(*p), QList<int>{16009}) << launchertest::messageTexts(*p).join(QLatin1Char('|')).toStdString();
    // Every queued answer was used, so no log on or question was skipped.
    EXPECT_EQ(p->remaining(), 0);
}

} // namespace
