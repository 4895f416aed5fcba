// Renders the Administration main window with its General menu open to a PNG
// file for a person to look at: $ZARN_SCREENSHOT_DIR, else zarn-ad-screens in
// the temporary folder.

#include "ADFixture.h"

#include "zarn/ad/SecurityForms.h"
#include "zarn/ad/SetupForms.h"
#include "zarn/common/Messages.h"
#include <QLineEdit>
#include <QTableWidget>
#include "zarn/ui/DataControls.h"
#include "zarn/ui/Prompt.h"

#include "zarn/base/IniFile.h"
#include "zarn/base/Settings.h"
#include "zarn/test/Pictures.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTreeWidget>
#include <QMenuBar>
#include <QPainter>
#include <QTest>

using namespace zarn;

namespace {

// Opens the Administration windows on the demo shop inside the test process and saves each as a
// PNG in the folder this function provides. The pictures are for the eye; around them the tests
// check captions, cell texts and enabled states, so a window that opens empty or wrong fails
// without anyone looking. Each window is waited for until it is exposed before it is grabbed.
// Where a tab or selection changes afterwards, pending events are processed first so that the
// picture shows the new state.
QString shotDir()
{
    // The temporary folder is used when the variable is not set at all. mkpath creates missing
    // parents too and accepts a folder that already exists.
    const QString dir = qEnvironmentVariable("ZARN_SCREENSHOT_DIR", QDir::temp().filePath(QStringLiteral("zarn-ad-screens")));
    QDir().mkpath(dir);
    return dir;
}

class ADScreenshot : public adtest::ADFixture {
protected:
    ADScreenshot() : ADFixture(test::ShopDataset::Kind::Shop) {}
};

TEST_F(ADScreenshot, MainWindowWithTheGeneralMenuOpen)
{
    // The caption as the start-up makes it, from the settings file naming the demo.
    QTemporaryDir config;
    // The variable has to point at the temporary folder before the settings file is located, or
    // the entries below would go to the real user's settings.
    const systest::ScopedEnv env("XDG_CONFIG_HOME", config.path());
    IniFile ini(GetZarnIniFile());
    ini.writeString(kIniSetup, kIniDataSet, made.path());
    ini.writeString(kIniSetup, kIniDisplay, QStringLiteral("Demo shop"));
    // The entries must be written by now: the display name comes back in brackets after the
    // module's own caption.
    const QString caption = OpenIniDataSet(StandardModule(QStringLiteral("AD")).windowCaption());
    EXPECT_EQ(caption, QStringLiteral("Administration  (DataSet : Demo shop)"));

    const adtest::ScopedRoutines routines;
    const adtest::ProgramFolders folders(adtest::ProgramFolders::all());
    // The user with level 9 and the program folder are both in place before ApplyRights, which
    // comes before the menu is opened and its enabled items are read.
    SetCurrentModuleUser({QStringLiteral("ADMIN"), QStringLiteral("Administrator"), QString(), QLatin1Char('9')});
    con().setUserName(QStringLiteral("ADMIN"));
    ad::TfrmAdMain w;
    w.SetProgramFolder(folders.bin());
    w.ApplyRights();
    w.setWindowTitle(caption);
    w.resize(1000, 700);
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    QMenu *general = w.menu(QStringLiteral("mnuGen"));
    ASSERT_TRUE(general);
    const QRect item = w.menuBar()->actionGeometry(general->menuAction());
    // popup returns at once, where exec would wait for a choice and hold up the test. The point is
    // the lower left corner of the menu's title, turned from menu bar to screen coordinates.
    general->popup(w.menuBar()->mapToGlobal(item.bottomLeft()));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(general));
    // An open menu is a window of its own, so grabbing the main window leaves it out; it is
    // painted in below at its place relative to the main window.
    QPixmap shot = w.grab();
    {
        // The block ends the painter before the picture is saved, since a pixmap should not be
        // used elsewhere while it is being painted on.
        QPainter painter(&shot);
        painter.drawPixmap(w.mapFromGlobal(general->pos()), general->grab());
    }
    const QStringList offered = test::enabledItems(*general);
    EXPECT_TRUE(offered.contains(QStringLiteral("Edit Terms"))) << offered.join(QLatin1Char('|')).toStdString();
    EXPECT_FALSE(offered.contains(QStringLiteral("Edit Sales Tax Table")));
    EXPECT_FALSE(offered.contains(QStringLiteral("Print Vendor List"))) << "no report of ours yet";
    EXPECT_TRUE(shot.save(QDir(shotDir()).filePath(QStringLiteral("ad-main.png"))));
    general->hide();
}

// The users window of the demo on its list, and the group rights of "Sales
// Counter" on the Order Entry Sales menu, for a person to look at.
TEST_F(ADScreenshot, UsersAndGroupRightsWindows)
{
    const adtest::ProgramFolders folders(adtest::ProgramFolders::all());
    ad::TfrmEditUsers users(dm->MainCon(), dm->MultiAcct());
    // The order is chosen before the list is loaded and shown.
    users.rgOrderBy->setCurrentIndex(0);
    users.LoadList();
    users.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&users));
    const QStringList cells = test::shownCells(*users.dbgUsers);
    EXPECT_TRUE(cells.contains(QStringLiteral("AROHA"))) << cells.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(cells.contains(QStringLiteral("Aroha Ngata")));
    // The administrator is a user of the shop but has no row in this list.
    EXPECT_FALSE(cells.contains(QStringLiteral("ADMIN")));
    EXPECT_EQ(users.bbnInactive->text(), QStringLiteral("Make Inactive"));
    EXPECT_TRUE(users.grab().save(QDir(shotDir()).filePath(QStringLiteral("ad-users.png"))));

    const qint64 counter = con().scalar(QStringLiteral("SELECT ID FROM UGROUPS WHERE DESCRIPT = 'Sales Counter'")).toLongLong();
    ad::TfrmGroupAccess groups(dm->MainCon(), folders.bin());
    groups.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&groups));
    EXPECT_TRUE(groups.grab().save(QDir(shotDir()).filePath(QStringLiteral("ad-groups-list.png"))));
    // The window starts on the list of groups; the group is selected first, and ShowRights then
    // turns to its rights, which the caption confirms.
    ASSERT_TRUE(groups.PositionOn(counter));
    ASSERT_TRUE(groups.ShowRights());
    EXPECT_EQ(groups.windowTitle(), QStringLiteral("Group: Sales Counter"));
    // Just the Order Entry branch is opened and the others are folded, to keep the picture
    // readable.
    for (int i = 0; i < groups.tvTree->topLevelItemCount(); ++i)
        groups.tvTree->topLevelItem(i)->setExpanded(groups.tvTree->topLevelItem(i)->text(0) == QStringLiteral("Order Entry"));
    groups.SelectMainMenu(QStringLiteral("OE"), 1);
    // The tick box is found by its object name, which carries the item's number in the menu.
    auto *entry = groups.ckbItems->findChild<QAbstractButton *>(QStringLiteral("item2"));
    ASSERT_TRUE(entry);
    EXPECT_TRUE(entry->isChecked());
    EXPECT_TRUE(entry->isEnabled());
    EXPECT_EQ(groups.gbItems->text(), QStringLiteral("Order Entry : Sales"));
    QApplication::processEvents();
    EXPECT_TRUE(groups.grab().save(QDir(shotDir()).filePath(QStringLiteral("ad-groups-rights.png"))));
    // From here a scripted prompter with no answers stands in for real message boxes while the
    // window is closed.
    ui::ScopedScriptedPrompter none;
    groups.reject();
}


// The defaults window on its GL and Output tabs, the template dialog, the
// periods of the demo's year and the table choice of the reindex.
TEST_F(ADScreenshot, SetUpWindows)
{
    ui::ScopedScriptedPrompter none;
    auto *prefs = new ad::TfrmPrefs(dm->MainCon());
    prefs->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(prefs));
    // Tabs are reached by position: 1 is GL, 6 is Output and 9 the scheduler, so a tab inserted
    // before them changes which ones are pictured.
    prefs->pcMain->setCurrentIndex(1);
    QApplication::processEvents();
    // A filled cash account shows that the controls hold the stored settings and not just their
    // blank layout.
    EXPECT_FALSE(qobject_cast<QLineEdit *>(prefs->ControlOf(QStringLiteral("CSHACCT")))->text().isEmpty());
    EXPECT_TRUE(prefs->grab().save(QDir(shotDir()).filePath(QStringLiteral("ad-defaults-gl.png"))));
    prefs->pcMain->setCurrentIndex(6);
    QApplication::processEvents();
    const QStringList letters = test::shownCells(*prefs->dbgTemplates);
    EXPECT_TRUE(letters.contains(QStringLiteral("Quote follow-up"))) << letters.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(prefs->grab().save(QDir(shotDir()).filePath(QStringLiteral("ad-defaults-output.png"))));
    {
        // The dialog works on the template data owned by the defaults window, so this block closes
        // and destroys it before that window is deleted.
        ad::TfrmPrefMod dialog(LoadZarnResString(11001), false, prefs->Templates());
        dialog.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
        EXPECT_FALSE(dialog.dbeDescript->text().isEmpty());
        EXPECT_TRUE(dialog.bbnOK->isEnabled());
        EXPECT_TRUE(dialog.grab().save(QDir(shotDir()).filePath(QStringLiteral("ad-template.png"))));
        dialog.reject();
    }
    prefs->pcMain->setCurrentIndex(9);
    QApplication::processEvents();
    EXPECT_TRUE(prefs->grab().save(QDir(shotDir()).filePath(QStringLiteral("ad-defaults-scheduler.png"))));
    delete prefs;

    auto *periods = new ad::TfrmPerEdit(dm->MainCon(), QDate::currentDate());
    periods->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(periods));
    // A year has at least twelve rows; more are accepted.
    EXPECT_GE(periods->dbgPeriods->rowCount(), 12);
    EXPECT_TRUE(periods->windowTitle().startsWith(QStringLiteral("GL Year ")));
    EXPECT_TRUE(periods->grab().save(QDir(shotDir()).filePath(QStringLiteral("ad-periods.png"))));
    delete periods;

    ad::TfrmReindex2 reindex(dm->MainCon());
    reindex.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&reindex));
    EXPECT_TRUE(reindex.Ticked().contains(QStringLiteral("PERIODS")));
    EXPECT_TRUE(reindex.grab().save(QDir(shotDir()).filePath(QStringLiteral("ad-reindex.png"))));
    // OK follows the ticks: with none it is disabled, and ticking the first table alone is enough
    // to enable it again.
    reindex.SetAll(false);
    EXPECT_FALSE(reindex.bbnOK->isEnabled());
    reindex.Toggle(0);
    EXPECT_EQ(reindex.Ticked().size(), 1);
    EXPECT_TRUE(reindex.bbnOK->isEnabled());
}

} // namespace
