// Renders the Accounts Receivable main window with its Payments menu open,
// the account detail enquiry and the sales aging dialog to PNG files, for a
// person to look at: $ZARN_SCREENSHOT_DIR, else zarn-ar-screens in the
// temporary folder.
#include "ARFixture.h"

#include "zarn/ar/ARDisp.h"
#include "zarn/ar/ARPurge.h"
#include "zarn/ar/BalanceRemover.h"
#include "zarn/ar/BalanceWriteOff.h"
#include "zarn/ar/PaymentConfirm.h"
#include "zarn/ar/Unapplied.h"
#include "zarn/ar/ActDtRpt.h"
#include "zarn/ar/OpenPayments.h"
#include "zarn/ar/Refunds.h"
#include "zarn/ar/SalesAgingRpt.h"
#include "zarn/reportcontrols/KvoRptAllPickADS.h"
#include "zarn/test/Pictures.h"

#include <QTabWidget>
#include <QTableWidget>

#include <QLineEdit>
#include <QPushButton>

#include <QDateEdit>
#include <QDir>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QTest>
#include <tuple>

using namespace zarn;

namespace {

using ARScreenshot = artest::ARMainFixture;

// Builds the full path for one picture, making the folder on the way, because saving a pixmap does
// not create missing folders. With the variable unset, "ar-purge.png" gives
// zarn-ar-screens/ar-purge.png under the temporary folder.
QString screenFile(const char *name)
{
    QString dir = qEnvironmentVariable("ZARN_SCREENSHOT_DIR");
    // An unset variable and one set to nothing both read as an empty string here, so both take the
    // temporary folder.
    if (dir.isEmpty())
        dir = QDir::temp().filePath(QStringLiteral("zarn-ar-screens"));
    // mkpath() also succeeds when the folder is already there, so it can run for each picture. If
    // the folder cannot be made, the caller's save() returns false and its expectation fails.
    QDir().mkpath(dir);
    return QDir(dir).filePath(QLatin1String(name));
}

// The windows are opened one after another on the same dataset, and each block inserts the rows
// its window needs before making it. Moving an insert below its window would leave the picture and
// the checks without that data.
TEST_F(ARScreenshot, MainWindowAccountDetailAndSalesAging)
{
    addUser(QStringLiteral("SAM"), QLatin1Char('9'), artest::allMenus());
    // The batch goes in before the main window is started; the check on "Post Payments" further
    // down depends on it.
    addBatch(QStringLiteral("P1"), QStringLiteral("PA"), true);
    const auto w = start(QStringLiteral("SAM"));
    w->setWindowTitle(QStringLiteral("Accounts Receivable  (DataSet : Demo shop)"));
    w->resize(900, 600);
    w->show();
    // ASSERT ends the whole test here, so a window that does not come up leaves the later pictures
    // unwritten.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w.get()));
    QMenu *pay = w->menu(QStringLiteral("mnuPay"));
    ASSERT_TRUE(pay);
    // popup() returns at once, where exec() would block the test until the menu closed. It wants
    // screen coordinates, while actionGeometry() is relative to the menu bar, hence the mapping;
    // bottomLeft() hangs the menu under its title.
    pay->popup(w->menuBar()->mapToGlobal(w->menuBar()->actionGeometry(pay->menuAction()).bottomLeft()));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(pay));
    // An open menu is a window of its own, so grabbing the main window leaves it out. It is
    // grabbed separately and painted on top at its place relative to the window: with the window
    // at (100, 100) and the menu at (140, 130) it lands at (40, 30).
    QPixmap shot = w->grab();
    {
        // The inner block ends the painter before the pixmap is saved; a pixmap should not be used
        // elsewhere while a painter is still active on it.
        QPainter painter(&shot);
        painter.drawPixmap(w->mapFromGlobal(pay->pos()), pay->grab());
    }
    // The printed payment batch can be posted.
    EXPECT_TRUE(test::enabledItems(*pay).contains(QStringLiteral("Post Payments")))
        << test::enabledItems(*pay).join(QLatin1Char('|')).toStdString();
    pay->hide();
    EXPECT_TRUE(shot.save(screenFile("ar-main-payments-menu.png")));

    // The customer key is stored with two leading blanks. The AR and CustBal rows repeat exactly
    // the same text, which is what ties them to this customer.
    con().execute(QStringLiteral("INSERT INTO Cust (ID, COMPANY, ADDR1, CITY) VALUES ('  1001', 'Kauri Floors', '1 Quay St', 'Nelson')"));
    // Invoice and payment share the reference R1. The invoice of 230 less the payment of 100
    // leaves 130, which is the invoice's BAL and also the BALANCE written to CustBal; the payment
    // row itself carries 0. Keep the three in step when changing an amount.
    con().execute(QStringLiteral("INSERT INTO AR (ID, REFERENCE, INVNO, \"TYPE\", AMT, BAL, \"DATE\") VALUES "
                                 "('  1001', 'R1', 'AR1001', 'IN', 230, 130, :D)"),
                  {{QStringLiteral("D"), QDate(2026, 3, 2)}});
    con().execute(QStringLiteral("INSERT INTO AR (ID, REFERENCE, INVNO, \"TYPE\", AMT, BAL, \"DATE\") VALUES "
                                 "('  1001', 'R1', 'AR1001', 'PA', 100, 0, :D)"),
                  {{QStringLiteral("D"), QDate(2026, 3, 9)}});
    con().execute(QStringLiteral("INSERT INTO CustBal (CUSTID, BALANCE, CREDIT, WIP) VALUES ('  1001', 130, 0, 45)"));
    // Made without a key, the window is still expected to come up on a customer: Kauri Floors,
    // inserted above.
    ar::TfrmAccountDetail detail;
    detail.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&detail));
    EXPECT_EQ(detail.ShownCompany(), QStringLiteral("Kauri Floors"));
    EXPECT_TRUE(test::shownCells(*detail.Transactions()).contains(QStringLiteral("AR1001")))
        << test::shownCells(*detail.Transactions()).join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(detail.grab().save(screenFile("ar-account-detail.png")));

    // The invoice's order page: item pictures and, with several locations,
    // the location.
    con().execute(QStringLiteral("UPDATE Sys SET MULTILOC = TRUE"));
    // The UPDATE went straight to the table, so the data module's own Sys record must be read
    // again before the next window is made.
    dm->Sys().refresh();
    con().execute(QStringLiteral("INSERT INTO ItemLocations (ShortName, FullName) VALUES ('SHOW', 'Showroom')"));
    // 'I' is also the TYPE of the order inserted next, and that order's NUMBER is the invoice's
    // INVNO. Its subtotal of 200 plus 30 tax makes the invoice's 230.
    con().execute(QStringLiteral("UPDATE AR SET OEDT = 'I'"));
    con().execute(QStringLiteral("INSERT INTO OE (ID, NUMBER, \"TYPE\", SALESMAN, SUBTOTAL, FEDTAX) "
                                 "VALUES ('  1001', 'AR1001', 'I', 'Mei Lin Chen', 200, 30)"));
    int no = 0;
    // Just the first entry spells out std::tuple; the element type of the list is deduced from it
    // and the braced entries are converted to that type.
    for (const auto &[item, type, desc] : {std::tuple{"ASPEN-OAT", 2, "Aspen twist, oatmeal"},
                                          {"UND-FOAM10", 3, "Foam underlay 10 mm"}, {"LAB-CARPET", 5, "Carpet laying"}}) {
        con().execute(QStringLiteral("INSERT INTO ITEM (ITEM, \"DESC\", \"TYPE\") VALUES (:I, :D, :T)"),
                      {{QStringLiteral("I"), QLatin1String(item)}, {QStringLiteral("D"), QLatin1String(desc)},
                       {QStringLiteral("T"), type}});
        // N is bound once and used for both RecordNo and ListOrder; the increment comes before the
        // use, so the lines are numbered 1, 2 and 3. Extend is 12 times 5. MAX(ID) without GROUP
        // BY yields a single row, so each pass inserts one line, at the newest location.
        con().execute(QStringLiteral("INSERT INTO OEDet (Number, \"Type\", RecordNo, ListOrder, Item, \"Desc\", QtyShip, "
                                     "Price, Extend, ItemLoc) SELECT 'AR1001', 'I', :N, :N, :I, :D, 12, 5, 60, MAX(ID) "
                                     "FROM ItemLocations"),
                      {{QStringLiteral("N"), ++no}, {QStringLiteral("I"), QLatin1String(item)},
                       {QStringLiteral("D"), QLatin1String(desc)}});
    }
    // A second window is made because the order rows did not exist when the first one was opened.
    // This time the key is passed without its leading blanks.
    ar::TfrmAccountDetail order(QStringLiteral("1001"));
    order.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&order));
    // The ledger row is chosen before the page is turned, since the order page shows the order of
    // the chosen row.
    order.SetCurrentRow(0);
    order.Pages()->setCurrentIndex(1);
    // Reading the index back shows that the page really turned before its contents are checked.
    EXPECT_EQ(order.Pages()->currentIndex(), 1);
    const QStringList lines = test::shownCells(*order.OrderLines());
    for (const char *desc : {"Aspen twist, oatmeal", "Foam underlay 10 mm", "Carpet laying"})
        EXPECT_TRUE(lines.contains(QLatin1String(desc))) << desc << ' ' << lines.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(order.findChild<QLabel *>(QStringLiteral("lblSalesman"))->text(), QStringLiteral("Mei Lin Chen"));
    EXPECT_TRUE(order.grab().save(screenFile("ar-account-detail-order.png")));

    ar::TActDtReport detailReport;
    // The date edits stay hidden until a range is chosen, so without this call they would be
    // missing from the picture.
    detailReport.Dialog()->SetDateRange(true);
    // The list starts as "all customers"; that is switched off first so that the added customer is
    // what the dialog shows. AddItem() takes the text to display and then the key, which keeps its
    // blanks.
    detailReport.Dialog()->rptCustomers->SetAllChecked(false);
    detailReport.Dialog()->rptCustomers->AddItem(QStringLiteral("1001 - Kauri Floors"), QStringLiteral("  1001"));
    detailReport.Dialog()->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(detailReport.Dialog()));
    const QListWidget *customers = detailReport.Dialog()->rptCustomers->lbList;
    // item(0) is null on an empty list, so the count is asserted before the item is used.
    ASSERT_EQ(customers->count(), 1);
    EXPECT_EQ(customers->item(0)->text(), QStringLiteral("1001 - Kauri Floors"));
    EXPECT_TRUE(customers->isVisible());
    EXPECT_TRUE(detailReport.Dialog()->grab().save(screenFile("ar-account-detail-report.png")));

    ar::TSalesAgingReport report;
    report.Dialog()->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(report.Dialog()));
    // The current period starts where the AR period does.
    const QDate start = con().scalar(QStringLiteral("SELECT START FROM PERIODS WHERE PERIOD = (SELECT ARPERIOD FROM Sys)")).toDate();
    const auto *currentStart = report.Dialog()->findChild<QDateEdit *>(QStringLiteral("dbeCurrStart"));
    // The expected date is written in the edit's own display format, so the comparison does not
    // depend on the date settings of the machine.
    EXPECT_EQ(currentStart->text(), start.toString(currentStart->displayFormat()));
    EXPECT_TRUE(report.Dialog()->grab().save(screenFile("ar-sales-aging.png")));
    // The name "x" serves just to obtain the folder; no such file is written.
    std::printf("screenshots in %s\n", qPrintable(QFileInfo(screenFile("x")).path()));
}

// The refund window with a refund of an unapplied payment, and the two
// open-payment dialogs with a payment batch typed.
TEST_F(ARScreenshot, RefundWindowAndOpenPaymentDialogs)
{
    addUser(QStringLiteral("SAM"), QLatin1Char('9'), artest::allMenus());
    const auto w = start(QStringLiteral("SAM"));
    // The payment is dated on the first day of the AR period, read from the dataset, so the test
    // does not depend on the month the dataset was made in.
    const QDate day = con().scalar(QStringLiteral("SELECT START FROM PERIODS WHERE PERIOD = (SELECT ARPERIOD FROM Sys)")).toDate();
    con().execute(QStringLiteral("INSERT INTO Cust (ID, COMPANY, BUSRES, InActive) VALUES ('  1001', 'Kauri Floors', TRUE, FALSE)"));
    con().execute(QStringLiteral("INSERT INTO AR (ID, REFERENCE, INVNO, \"TYPE\", AMT, BAL, \"DATE\", ENTITY) VALUES "
                                 "('  1001', 'R00001', '', 'UN', 45, 45, :D, 'E001')"),
                  {{QStringLiteral("D"), day}});
    // Batch numbers are stored padded to eight characters, while the windows below are given plain
    // "61" and "62".
    addBatch(QStringLiteral("      61"), QStringLiteral("RE"), false);
    addBatch(QStringLiteral("      62"), QStringLiteral("PA"), false);
    {
        ar::TfrmRefunds refunds(*dm, QStringLiteral("61"));
        // Add() starts the new refund before any field is set. The customer goes in ahead of the
        // reference, as R00001 is a payment of that customer. No amount is typed: the 45.00
        // expected in the grid has to come from the unapplied payment.
        refunds.Add();
        refunds.Rules().Refunds()[QStringLiteral("ID")].setText(QStringLiteral("1001"));
        refunds.Rules().SetReference(QStringLiteral("R00001"));
        refunds.Rules().Refunds()[QStringLiteral("DESC")].setAsString(QStringLiteral("Paid back on account"));
        refunds.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&refunds));
        EXPECT_EQ(refunds.findChild<QLabel *>(QStringLiteral("lblCompany"))->text(), QStringLiteral("Kauri Floors"));
        // While the refund is edited the window cannot be left.
        EXPECT_FALSE(refunds.findChild<QPushButton *>(QStringLiteral("btnOK"))->isEnabled());
        const QStringList cells = test::shownCells(*refunds.findChild<QTableView *>(QStringLiteral("dbgRefunds")));
        EXPECT_TRUE(cells.contains(QStringLiteral("R00001"))) << cells.join(QLatin1Char('|')).toStdString();
        EXPECT_TRUE(cells.contains(QStringLiteral("45.00"))) << cells.join(QLatin1Char('|')).toStdString();
        EXPECT_TRUE(refunds.grab().save(screenFile("ar-refunds.png")));
        // Posting ends the edit, after which OK must be available again. The picture is taken
        // before this, while the refund is still being edited.
        refunds.Rules().PostRefund();
        EXPECT_TRUE(refunds.findChild<QPushButton *>(QStringLiteral("btnOK"))->isEnabled());
    }
    for (const bool bank : {false, true}) {
        // Each pass makes a new report, so nothing typed in the first dialog carries over to the
        // bank one.
        ar::TOpenPaymentsReport report(bank);
        report.Dialog()->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(report.Dialog()));
        // setText() on a line edit does not emit textEdited or editingFinished as typing would, so
        // the batch is also handed over through SetBatchText().
        report.Dialog()->findChild<QLineEdit *>(QStringLiteral("dbebatch"))->setText(QStringLiteral("62"));
        report.Dialog()->SetBatchText(QStringLiteral("62"));
        EXPECT_TRUE(report.Dialog()->findChild<QPushButton *>(QStringLiteral("bbnOK"))->isEnabled());
        EXPECT_EQ(report.Dialog()->windowTitle(), bank ? QStringLiteral("Open Payments (Bank)") : QStringLiteral("Open Payments"));
        EXPECT_TRUE(report.Dialog()->grab().save(screenFile(bank ? "ar-open-payments-bank.png" : "ar-open-payments-all.png")));
    }
}

// The five clean-up dialogs on the demo shop, each with what the demo gives
// it to show.
TEST(ARCleanupScreens, TheFiveCleanupDialogsOnTheDemoShop)
{
    // Declared before the data module so that it is destroyed after it; the dataset must outlive
    // whatever has it open.
    test::ShopDataset made{test::ShopDataset::Kind::Shop};
    const std::unique_ptr<TdmSys> dm = TdmSys::Create(made.path());
    // An ASSERT inside a lambda leaves just the lambda. A dialog that does not come up is
    // reported, and the test carries on with the next one.
    const auto shoot = [](QDialog &dlg, const char *file) {
        dlg.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg));
        EXPECT_TRUE(dlg.grab().save(screenFile(file)));
    };
    {
        ar::TfrmUnapplied dlg(*dm);
        // The first customer: its credit note beside its open invoice.
        EXPECT_EQ(dlg.findChild<QTableWidget *>(QStringLiteral("dbgUnapplied"))->item(0, 2)->text(), QStringLiteral("40.00"));
        shoot(dlg, "ar-unapplied.png");
        // Every invoice number shown whole, the widest the grids hold too.
        for (const char *name : {"dbgUnapplied", "dbgCharges"}) {
            const QTableWidget *g = dlg.findChild<QTableWidget *>(QLatin1String(name));
            ASSERT_NE(g, nullptr) << name;
            for (int r = 0; r < g->rowCount(); ++r) {
                // item() is null for a cell that was not filled, and such cells have no text to
                // measure.
                if (const QTableWidgetItem *it = g->item(r, 3)) {
                    // The column must hold the text plus 6 pixels of room. The check after the
                    // loop covers numbers of eight digits even when the demo's own are shorter.
                    EXPECT_GE(g->columnWidth(3), g->fontMetrics().horizontalAdvance(it->text()) + 6) << name << " " << r;
                }
            }
            EXPECT_GE(g->columnWidth(3), g->fontMetrics().horizontalAdvance(QString(8, QLatin1Char('0'))));
        }
    }
    {
        ar::TfrmPaymentConfirm dlg(*dm, QString());
        // The four rows come from the demo shop's data, so a change to that data may change this
        // count.
        EXPECT_EQ(dlg.findChild<QTableWidget *>(QStringLiteral("dbgGL"))->rowCount(), 4);
        shoot(dlg, "ar-holding-account.png");
    }
    {
        ar::TfrmBalRemover dlg(*dm);
        EXPECT_GE(dlg.DocumentCount(), 1);
        shoot(dlg, "ar-balance-remover.png");
    }
    {
        ar::TfrmBalWriteOff dlg(*dm);
        dlg.findChild<QLineEdit *>(QStringLiteral("dbedAccount"))->setText(dm->Sys()[QStringLiteral("ARDISCACCT")].asString());
        // The answer must be queued before Run is clicked; otherwise the message it raises would
        // have no scripted reply.
        ui::ScopedScriptedPrompter p({QStringLiteral("ok")});
        dlg.bbnRunClick();
        EXPECT_EQ(dlg.Items().size(), 2u);
        shoot(dlg, "ar-write-off.png");
    }
    {
        ar::TfrmARPurge dlg;
        shoot(dlg, "ar-purge.png");
    }
}

} // namespace
