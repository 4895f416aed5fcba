// Renders the Inventory/Purchasing main window with its Inventory menu open,
// and the dispatch date dialog, to PNG files for a person to look at:
// $ZARN_SCREENSHOT_DIR, else zarn-ip-screens in the temporary folder.

#include "IPFixture.h"

#include "zarn/base/IniFile.h"
#include "zarn/base/Settings.h"
#include "zarn/base/ShellRoutines.h"
#include "zarn/ip/SetIPDispatchDate.h"
#include "zarn/test/Pictures.h"

#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

using namespace zarn;

namespace {

// The folder is made on every call, so a caller can save into the returned path at once. The
// result of mkpath is not checked here; a folder that could not be made shows up as a failed save
// in the test.
QString shotDir()
{
    const QString dir = qEnvironmentVariable("ZARN_SCREENSHOT_DIR", QDir::temp().filePath(QStringLiteral("zarn-ip-screens")));
    QDir().mkpath(dir);
    return dir;
}

class IPScreenshot : public iptest::IPFixture {
protected:
    IPScreenshot() : IPFixture(test::ShopDataset::Kind::Shop) {}
};

TEST_F(IPScreenshot, MainWindowWithTheInventoryMenuOpen)
{
    // The caption as the start-up makes it, from the settings file naming the demo.
    QTemporaryDir config;
    // Set before GetZarnIniFile is asked for its path, so the settings below are written under the
    // temporary folder and not among the user's own. It is declared after config, so it ends
    // before that folder is deleted.
    const systest::ScopedEnv env("XDG_CONFIG_HOME", config.path());
    IniFile ini(GetZarnIniFile());
    ini.writeString(kIniSetup, kIniDataSet, made.path());
    ini.writeString(kIniSetup, kIniDisplay, QStringLiteral("Demo shop"));
    // The caption shows the display name written above, not the path of the dataset.
    const QString caption = OpenIniDataSet(StandardModule(QStringLiteral("IP")).windowCaption());
    EXPECT_EQ(caption, QStringLiteral("Inventory Purchasing  (DataSet : Demo shop)"));

    // An empty routine is enough: the test looks at whether the command is enabled and never runs
    // it. Nothing is registered here for receipts, and that command is expected to be off.
    RegisterShellRoutine(QStringLiteral("ShowPurchaseOrderEditor"), std::function<void()>([] {}));
    // The user has to be known before ApplyRights is called on the window.
    SetCurrentModuleUser({QStringLiteral("ADMIN"), QStringLiteral("Administrator"), QString(), QLatin1Char('9')});
    con().setUserName(QStringLiteral("ADMIN"));
    ip::TfrmIPMain w;
    w.ApplyRights();
    w.setWindowTitle(caption);
    w.resize(1000, 700);
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    QMenu *inventory = w.menu(QStringLiteral("mnuInv"));
    ASSERT_TRUE(inventory);
    const QRect item = w.menuBar()->actionGeometry(inventory->menuAction());
    // popup returns at once, where exec would block the test until the menu closed. The point is
    // the lower left corner of the menu's title, in screen coordinates.
    inventory->popup(w.menuBar()->mapToGlobal(item.bottomLeft()));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(inventory));
    // grab draws the window and its child widgets only. The open menu is a window of its own, so
    // its picture is painted on top, with its screen position mapped back into the window.
    QPixmap shot = w.grab();
    {
        // The inner block ends the painter before the pixmap is saved.
        QPainter painter(&shot);
        painter.drawPixmap(w.mapFromGlobal(inventory->pos()), inventory->grab());
    }
    const QStringList offered = test::enabledItems(*inventory);
    EXPECT_TRUE(offered.contains(QStringLiteral("Enter/Edit Purchase Orders"))) << offered.join(QLatin1Char('|')).toStdString();
    // The posting library has the inventory exports: their commands are on.
    EXPECT_TRUE(offered.contains(QStringLiteral("Post Purchase Orders"))) << offered.join(QLatin1Char('|')).toStdString();
    EXPECT_FALSE(offered.contains(QStringLiteral("Enter/Edit Receipts")));
    EXPECT_TRUE(shot.save(QDir(shotDir()).filePath(QStringLiteral("ip-main.png"))));
    inventory->hide();
    UnregisterShellRoutine(QStringLiteral("ShowPurchaseOrderEditor"));
}

TEST_F(IPScreenshot, DispatchDialogWithDispatchesTracked)
{
    con().execute(QStringLiteral("UPDATE Sys SET UseIPDispatches = :U"), {{QStringLiteral("U"), true}});
    // The row was changed by a direct statement, so the data module's copy is read again before
    // the dialog is built.
    dm->Sys().refresh();
    ip::TfrmSetIPDispatchDate d(QDate::currentDate().addDays(7));
    d.findChild<QComboBox *>(QStringLiteral("cmbMethod"))->setCurrentIndex(0);
    d.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&d));
    EXPECT_TRUE(d.findChild<QPushButton *>(QStringLiteral("bbnOK"))->isEnabled());
    EXPECT_GT(d.findChild<QComboBox *>(QStringLiteral("cmbShipTo"))->count(), 1) << "the demo's warehouse";
    EXPECT_TRUE(d.grab().save(QDir(shotDir()).filePath(QStringLiteral("ip-dispatch.png"))));
}

} // namespace
