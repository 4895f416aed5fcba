// The reservation, value-adjustment, activity and purge windows on the demo
// rendered offscreen to PNGs for a person to look at ($ZARN_SCREENSHOT_DIR,
// else zarn-ip-stock-screens in the temporary folder); each also read
// through its widgets.
#include "StockFixture.h"

#include "zarn/common/Messages.h"
#include "zarn/ip/AdjustValue.h"
#include "zarn/ip/ItemMaintenance.h"
#include "zarn/ip/Reserve.h"
#include "zarn/ui/DataControls.h"
#include "zarn/ui/DataSetModel.h"

#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>

namespace zarn::iptest {
namespace {

// Shows the window, waits until it is exposed and only then grabs it, so the picture is of a
// window that has been laid out. The ASSERT returns from this helper alone: a window that never
// appears fails the test and leaves no picture, but the caller carries on with its next step.
void shoot(QWidget &w, const QString &name)
{
    const QString dir = qEnvironmentVariable("ZARN_SCREENSHOT_DIR", QDir::temp().filePath(QStringLiteral("zarn-ip-stock-screens")));
    QDir().mkpath(dir);
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    EXPECT_TRUE(w.grab().save(QDir(dir).filePath(name)));
}

class StockToolScreens : public StockFixture {};

TEST_F(StockToolScreens, TheReservationsValueAdjustmentsActivityAndPurgeRenderedOffscreen)
{
    {
        // Each window lives in its own block, so it is destroyed before the next one is built.
        ip::TfrmIPReserve f;
        EXPECT_EQ(f.windowTitle(), QStringLiteral("Stock Item Reservations"));
        // An ASSERT, because the detail page below needs a saved reservation to show.
        ASSERT_EQ(f.grdList->rowCount(), 2) << "the demo's two reservations";
        shoot(f, QStringLiteral("ip-reserve-list.png"));
        f.pgcPages->setCurrentIndex(1);
        EXPECT_FALSE(f.dbeItem->isEnabled()) << "a saved row's item stays";
        EXPECT_FALSE(f.lblOnHand->text().isEmpty());
        shoot(f, QStringLiteral("ip-reserve-detail.png"));
    }
    {
        ip::TfrmAdjustmentValue f(QStringLiteral("ADMIN"));
        EXPECT_EQ(f.windowTitle(), QStringLiteral("Enter / Edit Value Adjustments"));
        const char *names[] = {"ip-value-roll.png", "ip-value-split.png", "ip-value-stock.png", "ip-value-zero.png"};
        // Indexed by page number like the names above, so both arrays must keep the order of
        // TValuePage.
        const int rows[] = {1, 1, 1, 0}; // the demo's Tasman raise, Aspen split and tile layer
        for (int p = 0; p < 4; ++p) {
            f.SetActivePage(ip::TValuePage(p));
            EXPECT_EQ(f.Grid(ip::TValuePage(p))->dataSetModel()->rowCount(), rows[p]) << names[p];
            // This page has no rows in the demo, so an entry is started first; the picture then
            // shows the entry state, and the delete button's caption is checked in that state.
            if (p == int(ip::TValuePage::Zero)) {
                f.actAdd();
                EXPECT_EQ(f.bbnDelete->text(), LoadZarnResString(2005));
            }
            shoot(f, QLatin1String(names[p]));
        }
        EXPECT_TRUE(f.lblInfo->text().startsWith(QStringLiteral("Current Item:")));
    }
    {
        ip::TfrmDispAct f;
        EXPECT_GT(f.grdItems->rowCount(), 3);
        shoot(f, QStringLiteral("ip-item-activity.png"));
    }
    {
        ip::TfrmPurgeDocumentFile f;
        // The purge date opens at 90 days before today, so the expected text is worked out at run
        // time, in the program's own short date format.
        EXPECT_EQ(f.dbePurgeDate->text(), QDate::currentDate().addDays(-90).toString(db::shortDateFormat()));
        EXPECT_FALSE(f.ckbOnlyClosed->isChecked());
        shoot(f, QStringLiteral("ip-purge-documents.png"));
    }
}

} // namespace
} // namespace zarn::iptest
