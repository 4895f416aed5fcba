// Renders the Accounts Receivable main window with its Payments menu open,
// the account detail enquiry and the sales aging dialog to PNG files, for a
// person to look at: $ZARN_SCREENSHOT_DIR, else zarn-ar-screens in the
// temporary folder.
#include "ARFixture.h"

#include "zarn/ar/ARDisp.h"
#include "zarn/ar/SalesAgingRpt.h"

#include <QDir>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QTest>

using namespace zarn;

namespace {

using ARScreenshot = artest::ARMainFixture;

QString screenFile(const char *name)
{
    QString dir = qEnvironmentVariable("ZARN_SCREENSHOT_DIR");
    if (dir.isEmpty())
        dir = QDir::temp().filePath(QStringLiteral("zarn-ar-screens"));
    QDir().mkpath(dir);
    return QDir(dir).filePath(QLatin1String(name));
}

TEST_F(ARScreenshot, MainWindowAccountDetailAndSalesAging)
{
    addUser(QStringLiteral("SAM"), QLatin1Char('9'), artest::allMenus());
    addBatch(QStringLiteral("P1"), QStringLiteral("PA"), true);
    const auto w = start(QStringLiteral("SAM"));
    w->setWindowTitle(QStringLiteral("Accounts Receivable  (DataSet : Demo shop)"));
    w->resize(900, 600);
    w->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w.get()));
    QMenu *pay = w->menu(QStringLiteral("mnuPay"));
    ASSERT_TRUE(pay);
    pay->popup(w->menuBar()->mapToGlobal(w->menuBar()->actionGeometry(pay->menuAction()).bottomLeft()));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(pay));
    QPixmap shot = w->grab();
    {
        QPainter painter(&shot);
        painter.drawPixmap(w->mapFromGlobal(pay->pos()), pay->grab());
    }
    pay->hide();
    EXPECT_TRUE(shot.save(screenFile("ar-main-payments-menu.png")));

    con().execute(QStringLiteral("INSERT INTO Cust (ID, COMPANY, ADDR1, CITY) VALUES ('  1001', 'Kauri Floors', '1 Quay St', 'Nelson')"));
    con().execute(QStringLiteral("INSERT INTO AR (ID, REFERENCE, INVNO, \"TYPE\", AMT, BAL, \"DATE\") VALUES "
                                 "('  1001', 'R1', 'AR1001', 'IN', 230, 130, :D)"),
                  {{QStringLiteral("D"), QDate(2026, 3, 2)}});
    con().execute(QStringLiteral("INSERT INTO AR (ID, REFERENCE, INVNO, \"TYPE\", AMT, BAL, \"DATE\") VALUES "
                                 "('  1001', 'R1', 'AR1001', 'PA', 100, 0, :D)"),
                  {{QStringLiteral("D"), QDate(2026, 3, 9)}});
    con().execute(QStringLiteral("INSERT INTO CustBal (CUSTID, BALANCE, CREDIT, WIP) VALUES ('  1001', 130, 0, 45)"));
    ar::TfrmAccountDetail detail;
    detail.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&detail));
    EXPECT_TRUE(detail.grab().save(screenFile("ar-account-detail.png")));

    ar::TSalesAgingReport report;
    report.Dialog()->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(report.Dialog()));
    EXPECT_TRUE(report.Dialog()->grab().save(screenFile("ar-sales-aging.png")));
    std::printf("screenshots in %s\n", qPrintable(QFileInfo(screenFile("x")).path()));
}

} // namespace
