/*
 * Drives the launcher's main window through start, log on, change of dataset and log off, then
 * checks its status line and menus. The fixture prepares a shop that is due exactly one notice, so
 * the number of PENDING rows tells whether a start got as far as writing notices. Prompts are
 * answered from a list in the order they come, so answers must be queued before the call that asks
 * for them. Results are read from the window itself, the shop's tables and the recorded dataset.
 */
#include "LauncherTestData.h"

#include "zarn/base/LogonTicket.h"
#include "zarn/launcher/LogOn.h"
#include "zarn/launcher/MainMenu.h"
#include "zarn/test/Readable.h"

#include <QHash>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace zarn;
using namespace zarn::launcher;

namespace {

// GoogleTest builds a new fixture for each test, so no test sees rows, tickets or log ons left by
// another. The window is a local of each test and is destroyed before the fixture's data.
class MainMenuTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The title given here comes back in the window's caption, and the path is what
        // ChangeDataSet must record again.
        data.listDataSets({{data.ds.path(), QStringLiteral("Test shop")}});
        data.con->execute(QStringLiteral("INSERT INTO ITEM (ITEM, [DESC], RESERVED) VALUES ('ROLL1', 'Loop pile', 5)"));
        // The reservation ran out yesterday, counted from today's date, so it is overdue whenever
        // the test runs. It is the one thing here that earns a notice.
        data.con->execute(QStringLiteral("INSERT INTO IPReserve (RESERVENO, ITEM, QUANTITY, EXPIRYDATE, UserName) "
                                         "VALUES (1, 'ROLL1', 2, :E, 'ADMIN')"),
                          {{QStringLiteral("E"), QDate::currentDate().addDays(-1)}});
        data.connectDm();
    }
    // Counts the whole table whoever the rows are for, so 0 means that no notice was written at
    // all.
    int notices() { return data.con->scalar(QStringLiteral("SELECT COUNT(*) FROM PENDING")).toInt(); }

    launchertest::LauncherData data;
    QTemporaryDir modules;
};

TEST_F(MainMenuTest, ReInitialiseWritesTheNoticesThenAsksForTheLogOn)
{
    TfrmMainMenu window(modules.path());
    // One log on uses up two answers, here the same text for both.
    ui::ScopedScriptedPrompter p({QStringLiteral("text admin"), QStringLiteral("text admin")});
    window.ReInitialise();
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Tarrowdale v5  (DataSet : Test shop)"));
    EXPECT_EQ(notices(), 1);
    EXPECT_EQ(window.AccessLevel(), QLatin1Char('9'));
    // Asserted, not just expected, because the next line reads through the pointer.
    ASSERT_NE(window.MessagesWindow(), nullptr); // the notice is waiting
    EXPECT_TRUE(window.MessagesWindow()->isVisible());
}

TEST_F(MainMenuTest, AnotherVersionShows6583AndNeitherNoticesNorLogsOn)
{
    // With 9 stored for MN the version check fails. The only scripted answer closes message 6583,
    // so nothing is queued for a log on.
    data.con->execute(QStringLiteral("UPDATE ModVers SET SQLNo = 9 WHERE Module = 'MN'"));
    TfrmMainMenu window(modules.path());
    ui::ScopedScriptedPrompter p({QStringLiteral("ok")});
    window.ReInitialise();
    EXPECT_EQ(launchertest::messageNumbers(*p), QList<int>{6583});
    EXPECT_EQ(notices(), 0);
    EXPECT_EQ(window.AccessLevel(), kLoggedOff);
}

TEST_F(MainMenuTest, ChangeDataSetAsksFirstThenStartsOver)
{
    TfrmMainMenu window(modules.path());
    ui::ScopedScriptedPrompter p({QStringLiteral("text admin"), QStringLiteral("text admin")});
    // LogOn is called without ReInitialise, so no notice has been written yet. The count at the
    // end of the test relies on that.
    window.LogOn();
    // Kept as a copy so that it can still be tried after the window has moved on.
    const QString firstTicket = window.LogonTicket();
    p->addAnswers({QStringLiteral("no")});
    window.ChangeDataSet();
    // Answering no leaves the user logged on at the same level.
    EXPECT_EQ(window.AccessLevel(), QLatin1Char('9'));

    // Records a dataset that is not in the list, so that finding the shop's path afterwards proves
    // ChangeDataSet wrote it.
    WriteIniDataSet({QStringLiteral("/elsewhere.db"), QStringLiteral("Elsewhere")});
    p->addAnswers({QStringLiteral("yes"), QStringLiteral("cancel")}); // the log on is cancelled
    window.ChangeDataSet();
    EXPECT_EQ(ReadIniDataSet().path, data.ds.path()); // the listed dataset was recorded again
    EXPECT_EQ(window.AccessLevel(), kLoggedOff);
    // Starting over ends the first log on for good: its ticket is no longer accepted, even though
    // nobody has logged on since.
    EXPECT_FALSE(CheckLogonTicket(*data.con, QStringLiteral("ADMIN"), firstTicket).has_value());
    // This notice comes from the second ChangeDataSet, which shows that notices are written before
    // the log on is asked, even one that is cancelled.
    EXPECT_EQ(notices(), 1);
}

TEST_F(MainMenuTest, TheStatusLineNamesTheUserUntilLogOffWhateverTheMenusShow)
{
    TfrmMainMenu window(modules.path());
    // A child widget counts as visible only while its window is shown, and the loop below checks
    // the label's visibility.
    window.show();
    ui::ScopedScriptedPrompter p({QStringLiteral("text admin"), QStringLiteral("text admin")});
    window.LogOn();
    ASSERT_EQ(window.AccessLevel(), QLatin1Char('9'));
    const QString loggedOn = QStringLiteral("Logged on as ") + window.DisplayName();
    EXPECT_EQ(window.lblStatus->text(), loggedOn);
    EXPECT_EQ(window.lblStatus->accessibleName(), loggedOn);
    // Every menu item is reached by its access key, every control named for
    // a screen reader.
    EXPECT_EQ(test::listed(test::itemsWithoutAccessKey(*window.menuBar())), "");
    EXPECT_EQ(window.findChild<QAction *>(QStringLiteral("mniMessageHistory"))->text(), QStringLiteral("Message &History"));
    EXPECT_EQ(test::listed(test::unnamedControls(&window)), "");
    // Each menu opened and closed with Escape, its items hovered: their empty
    // hints pass through the status bar.
    for (QAction *menuAction : window.menuBar()->actions()) {
        QMenu *menu = menuAction->menu();
        ASSERT_NE(menu, nullptr);
        // popup returns at once, where exec would wait for a choice, so the test can go on to
        // hover the items and press Escape.
        menu->popup(window.mapToGlobal(QPoint(0, 0)));
        for (QAction *item : menu->actions())
            item->hover();
        QTest::keyClick(menu, Qt::Key_Escape);
        EXPECT_FALSE(menu->isVisible()) << menu->title().toStdString();
        EXPECT_EQ(window.lblStatus->text(), loggedOn) << menu->title().toStdString();
        EXPECT_TRUE(window.lblStatus->isVisible()) << menu->title().toStdString();
    }
    window.LogOff();
    EXPECT_EQ(window.lblStatus->text(), QStringLiteral("Not logged on"));
}

} // namespace

namespace {

// Alt and a letter must reach one item: two items of one menu (or two menus of
// the bar) underlining the same letter make the key cycle instead of choose.
TEST_F(MainMenuTest, EveryMenuUnderlinesEachLetterOnce)
{
    TfrmMainMenu window(modules.path());
    // Lists the clashes within one group of actions. The first text to use a letter keeps it, and
    // each later one is reported beside it: "&File" and "&Format" in the menu bar would give "menu
    // bar: &File / &Format".
    const auto clashes = [](const QString &where, const QList<QAction *> &actions) {
        QStringList found;
        QHash<QChar, QString> taken;
        for (const QAction *a : actions) {
            const QString text = a->text();
            const qsizetype at = text.indexOf(QLatin1Char('&'));
            // An item with no underlined letter cannot clash: a separator, a text without an
            // ampersand, or one that ends in it.
            if (a->isSeparator() || at < 0 || at + 1 >= text.size())
                continue;
            // Lower case, because "&E" and "&e" answer to the same key.
            const QChar key = text.at(at + 1).toLower();
            if (taken.contains(key))
                found << where + QStringLiteral(": ") + taken.value(key) + QStringLiteral(" / ") + text;
            else
                taken.insert(key, text);
        }
        return found;
    };
    // The bar is one group and each menu below it another, since a letter may be used again in a
    // different menu.
    QStringList found = clashes(QStringLiteral("menu bar"), window.menuBar()->actions());
    for (const QAction *top : window.menuBar()->actions())
        if (top->menu())
            found += clashes(top->text(), top->menu()->actions());
    EXPECT_TRUE(found.isEmpty()) << qPrintable(found.join(QLatin1Char('\n')));
}

} // namespace

namespace {

// File's Exit from the keyboard, as the menu reads it: Alt+F opens File and
// X chooses "E&xit", which closes the launcher.
TEST_F(MainMenuTest, AltFThenXChoosesExitAndClosesTheLauncher)
{
    TfrmMainMenu window(modules.path());
    window.show();
    window.activateWindow();
    // Alt with a letter is matched as a shortcut of the active window, so the key must not be sent
    // before the window is active.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    QMenu *file = window.menuBar()->actions().value(0)->menu();
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(window.menuBar()->actions().value(0)->text(), QStringLiteral("&File"));
    EXPECT_EQ(window.mniExit->text(), QStringLiteral("E&xit"));
    // The mnemonic of "E&xit" reads as Alt+X, though once the menu is open X alone chooses it.
    EXPECT_EQ(QKeySequence::mnemonic(window.mniExit->text()), QKeySequence(Qt::ALT | Qt::Key_X));
    EXPECT_TRUE(file->actions().contains(window.mniExit));
    QTest::keyClick(&window, Qt::Key_F, Qt::AltModifier);
    ASSERT_TRUE(QTest::qWaitFor([file] { return file->isVisible(); })) << "Alt+F opens File";
    // Sent to the menu, not the window, because an open menu takes the keys itself.
    QTest::keyClick(file, Qt::Key_X);
    EXPECT_TRUE(QTest::qWaitFor([&window] { return !window.isVisible(); })) << "X chose Exit";
}

} // namespace
