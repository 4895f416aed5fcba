// The stock-control windows as a user meets them: a batch another user has
// open is refused with its holder named, and each window rendered offscreen
// to a PNG for a person to look at ($ZARN_SCREENSHOT_DIR, else
// zarn-ip-stock-screens in the temporary folder).
#include "StockFixture.h"

#include "zarn/ip/Adjust.h"
#include "zarn/ip/IPCount.h"
#include "zarn/ip/StockUpdate.h"
#include "zarn/ui/DataControls.h"

#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace zarn::iptest {
namespace {

// Drives the adjustment, count and clean-up windows through their own widgets, on batches that
// StockFixture and BatchLines write first. Pictures go through save(), which asks shotDir() for a
// folder that is created when missing. They are written but not compared with anything, so a
// changed look alone fails nothing.
QString shotDir()
{
    const QString dir = qEnvironmentVariable("ZARN_SCREENSHOT_DIR", QDir::temp().filePath(QStringLiteral("zarn-ip-stock-screens")));
    QDir().mkpath(dir);
    return dir;
}

// ASSERT_TRUE leaves only this helper: when the window is not exposed in time no picture is
// written, but the calling test goes on with its next line.
void save(QWidget &w, const char *name)
{
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    EXPECT_TRUE(w.grab().save(QDir(shotDir()).filePath(QLatin1String(name))));
}

class StockForms : public StockFixture {};

TEST_F(StockForms, ABatchAnotherUserHasOpenIsRefusedNamingTheHolder)
{
    const QString batch = newBatch();
    auto other = con().clone();
    other->setUserName(QStringLiteral("MANAGER"));
    db::Table held(other, QStringLiteral("BATCHTTL"));
    held.setIndexName(QStringLiteral("PK_BATCH"));
    held.open();
    ASSERT_TRUE(held.findKey({batch}));
    // The edit on a second connection, under another user name, is what holds the record, so it
    // has to be open before the window is constructed.
    held.edit();
    try {
        ip::TfrmAdjustment f(batch, QStringLiteral("ADMIN"));
        ADD_FAILURE() << "opened";
    } catch (const EZarnException &e) {
        EXPECT_TRUE(e.message().startsWith(QStringLiteral("Record locked by"))) << e.message().toStdString();
    }
    // Once the edit is dropped the same constructor call succeeds, which ties the refusal to the
    // held record and not to the batch itself.
    held.cancel();
    ip::TfrmAdjustment f(batch, QStringLiteral("ADMIN"));
    EXPECT_EQ(f.Batch(), batch);
}

TEST_F(StockForms, TheEditorTheCountAndTheCleanUpRenderedOffscreen)
{
    const QString batch = newBatch();
    {
        // The inner scope ends this table before the window opens the batch. A result of 0 means
        // the line was saved without a refusal, hence the two records expected below.
        BatchLines b(*dm, batch);
        ASSERT_EQ(b.save(kAspenRoll, -2), 0);
        ASSERT_EQ(b.save(QStringLiteral("     UND-FOAM10"), -3), 0);
    }
    {
        ip::TfrmAdjustment f(batch, QStringLiteral("ADMIN"));
        EXPECT_EQ(f.tblIPAdjust.recordCount(), 2);
        EXPECT_TRUE(f.bbnPrint->isEnabled());
        EXPECT_FALSE(f.dbePeriod->isEnabled()); // the period stays while there are lines
        EXPECT_TRUE(f.windowTitle().endsWith(batch.trimmed()));
        save(f, "ip-adjustment.png");
        f.actOK();
    }
    {
        ip::TfrmPhysicalCount f(QStringLiteral("NEW"), QStringLiteral("ADMIN"));
        ASSERT_TRUE(f.Take().List().locate(QStringLiteral("Item"), {kAspenRoll}));
        f.edNewQty->setText(QStringLiteral("27"));
        f.bbnSet->click();
        EXPECT_TRUE(f.bbnVariation->isEnabled());
        EXPECT_FALSE(f.bbnAdjust->isEnabled());
        save(f, "ip-physical-count.png");
        f.actOK();
    }
    {
        ip::TfrmStockUpdate f(QStringLiteral("ADMIN"));
        EXPECT_EQ(f.windowTitle(), QStringLiteral("Stock Clean Up"));
        EXPECT_EQ(f.edLike->text(), QStringLiteral("0.1"));
        f.bbnRun->click();
        EXPECT_TRUE(f.bbnMake->isEnabled());
        save(f, "ip-stock-clean-up.png");
    }
}

} // namespace
} // namespace zarn::iptest
