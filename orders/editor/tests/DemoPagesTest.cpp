// The demo shop's order with its critical path under way and its roll line
// in cuts, shown on the two pages. With ZARN_RENDER_DIR set the pages are
// also written there as pictures, to be looked at.

#include "EngineFixture.h"
#include "TestFrame.h"

#include "zarn/orders/NewInvCriticalPathPage.h"
#include "zarn/orders/NewInvCutsPage.h"
#include "zarn/ui/DataControls.h"

#include <QCoreApplication>
#include <QDir>
#include <QLayout>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace zarn::orders::test {

class DemoPagesTest : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        makeModules();
        // The first order on the path: later demo orders follow the same path.
        order = scalar(QStringLiteral("SELECT MIN(NUMBER) FROM OE WHERE TYPE = 'O' AND CP_ID = 2")).toString();
        ASSERT_FALSE(order.isEmpty());
        editor.docType = dtOrder;
        ASSERT_TRUE(dm->OpenDocument(order, dtOrder));
    }
    template <class Page>
    Page *show(TestFrame &frame)
    {
        auto *page = new Page(frame, &frame);
        (new QVBoxLayout(&frame))->addWidget(page);
        frame.show();
        page->PageEntered();
        return page;
    }
    void render(QWidget &w, const char *name)
    {
        w.layout()->activate();
        QCoreApplication::processEvents();
        const QString dir = qEnvironmentVariable("ZARN_RENDER_DIR");
        const QPixmap shot = w.grab();
        EXPECT_FALSE(shot.isNull());
        if (!dir.isEmpty())
            shot.save(QDir(dir).filePath(QLatin1String(name)));
    }
    QString order;
};

TEST_F(DemoPagesTest, TheOrderHasAPathUnderWayWithBranchesAndASystemEvent)
{
    EXPECT_GT(scalar(QStringLiteral("SELECT COUNT(*) FROM CPMDetails WHERE MID = 2 AND NTYPE = 'B'")).toInt(), 0);
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM CPMDetails WHERE MID = 2 AND SYSEVENT = 1")).toInt(), 1);
    const db::Params key{{QStringLiteral("N"), order}};
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM CPOEDetails WHERE OENumber = :N AND OEDT = 'O' AND Complete = TRUE "
                                    "AND NType = 'L'"), key).toInt(),
              2);
    EXPECT_EQ(scalar(QStringLiteral("SELECT CP_STAGE FROM OE WHERE NUMBER = :N AND TYPE = 'O'"), key).toInt(), 4);

    TestFrame frame(*dm, dtOrder);
    auto *page = show<TNewInvCriticalPathPage>(frame);
    EXPECT_EQ(page->NodePicture(4), cpTaskCurrent);
    EXPECT_EQ(page->NodePicture(1), cpTaskDone);
    EXPECT_EQ(page->NodePicture(2), cpBranchInProgress);
    render(frame, "critical-path-page.png");
}

TEST_F(DemoPagesTest, TheRollLineIsDeliveredInCuts)
{
    db::DataSet &lines = dm->qryOEDet_;
    bool found = false;
    for (lines.first(); !lines.eof() && !found; lines.next())
        found = !dm->qryItemCuts_.isEmpty();
    ASSERT_TRUE(found);
    lines.prior();
    EXPECT_DOUBLE_EQ(dm->CutTotal(), lines[QStringLiteral("QtyShip")].asFloat());

    TestFrame frame(*dm, dtOrder);
    auto *page = show<TNewInvCutsPage>(frame);
    page->SetCutTotalText(editor.cutTotalText); // as the editor frame passes it on
    EXPECT_EQ(page->dbgItemCuts->model()->rowCount(), 2);
    render(frame, "cuts-page.png");
}

} // namespace zarn::orders::test
