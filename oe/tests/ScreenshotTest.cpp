// Renders the Order Entry main window with its Sales menu open to a PNG file,
// for a person to look at: $ZARN_SCREENSHOT_DIR, else zarn-oe-screens in the
// temporary folder.
#include "OEFixture.h"

#include "zarn/test/Pictures.h"

#include <QDir>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QTest>

using namespace zarn;

namespace {

using OEScreenshot = oetest::OEMainFixture;

TEST_F(OEScreenshot, MainWindowWithTheSalesMenuOpen)
{
    addUser(QStringLiteral("SAM"), QLatin1Char('9'), oetest::allMenus());
    const auto w = start(QStringLiteral("SAM"));
    w->setWindowTitle(QStringLiteral("Order Entry  (DataSet : Demo shop)"));
    w->resize(900, 600);
    w->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w.get()));
    QMenu *sales = w->menu(QStringLiteral("mnuSal"));
    ASSERT_TRUE(sales);
    const QRect item = w->menuBar()->actionGeometry(sales->menuAction());
    sales->popup(w->menuBar()->mapToGlobal(item.bottomLeft()));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(sales));

    QPixmap shot = w->grab();
    ASSERT_FALSE(shot.isNull());
    {
        QPainter painter(&shot);
        painter.drawPixmap(w->mapFromGlobal(sales->pos()), sales->grab());
    }
    // SAM holds every right: the document editor is offered.
    EXPECT_TRUE(test::enabledItems(*sales).contains(QStringLiteral("Enter/Edit Invoices/Orders/Quotes/Credits")))
        << test::enabledItems(*sales).join(QLatin1Char('|')).toStdString();
    sales->hide();
    QString dir = qEnvironmentVariable("ZARN_SCREENSHOT_DIR");
    if (dir.isEmpty())
        dir = QDir::temp().filePath(QStringLiteral("zarn-oe-screens"));
    QDir().mkpath(dir);
    const QString path = QDir(dir).filePath(QStringLiteral("oe-main-sales-menu.png"));
    ASSERT_TRUE(shot.save(path)) << path.toStdString();
    std::printf("screenshot %s (%dx%d)\n", qPrintable(path), shot.width(), shot.height());
}

} // namespace
