// Renders the Accounts Payable main window with its Cheques/Memos menu open
// to a PNG file for a person to look at: $ZARN_SCREENSHOT_DIR, else
// zarn-ap-screens in the temporary folder.

#include "APFixture.h"

#include "zarn/ap/ApplyCredits.h"
#include "zarn/ap/ChequePrep.h"
#include "zarn/ap/DispInv.h"
#include "zarn/ap/InstChk.h"
#include "zarn/ap/ManChk.h"
#include "zarn/ap/ChequePrint.h"
#include "zarn/ap/ChequeReprint.h"
#include "zarn/ledgers/MemBatch.h"
#include "zarn/ledgers/MemoEdit.h"
#include "zarn/test/Artifacts.h"
#include "zarn/test/PdfPrinter.h"
#include "zarn/test/Pictures.h"
#include "zarn/test/Readable.h"
#include "zarn/test/WindowFit.h"
#include "zarn/ui/MaskEdit.h"
#include "zarn/ui/DataControls.h"
#include "zarn/ui/DataSetModel.h"
#include "zarn/ui/Prompt.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QCheckBox>
#include <QFile>
#include <QProcess>
#include <QTableWidget>

#include <QApplication>
#include <QDir>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QTest>

using namespace zarn;

namespace {

// Makes the folder on demand, and mkpath succeeds when it is already there, so every caller can
// ask for a path without preparing anything. A folder that cannot be made shows up as a failed
// save in the test. The name may also be a bare prefix, as the remittance page below needs.
QString screenFile(const char *name)
{
    const QString dir = qEnvironmentVariable("ZARN_SCREENSHOT_DIR", QDir::temp().filePath(QStringLiteral("zarn-ap-screens")));
    QDir().mkpath(dir);
    return QDir(dir).filePath(QLatin1String(name));
}

class APScreenshot : public aptest::APMainFixture {
protected:
    APScreenshot() : APMainFixture(test::ShopDataset::Kind::Shop) {}
};

TEST_F(APScreenshot, MainWindowWithTheChequesMenuOpen)
{
    // A named object, so it lives to the end of the test; a temporary would be gone before the
    // window is built.
    const aptest::ScopedRoutines registered({QStringLiteral("OpenDrCrMemos"), QStringLiteral("PrintAPMemoJournal"),
                                             QStringLiteral("ChequePreparation")});
    // The Sys flag, the current user and the connection's user name are set before the window is
    // built and ApplyRights runs, so neither can work from earlier values.
    con().execute(QStringLiteral("UPDATE Sys SET APMEMOPRN = :P"), {{QStringLiteral("P"), true}});
    SetCurrentModuleUser({QStringLiteral("ADMIN"), QStringLiteral("Administrator"), QString(), QLatin1Char('9')});
    con().setUserName(QStringLiteral("ADMIN"));
    ap::TfrmAPMain w;
    w.ApplyRights();
    w.setWindowTitle(QStringLiteral("Accounts Payable  (DataSet : Demo shop)"));
    w.resize(1000, 700);
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    QMenu *cheques = w.menu(QStringLiteral("mnuChk"));
    ASSERT_TRUE(cheques);
    // The menu bar gives the title's rectangle in its own coordinates while popup wants screen
    // ones, hence mapToGlobal. The menu's top left corner lands under its title. popup returns at
    // once, where exec would hold the test until the menu closed.
    cheques->popup(w.menuBar()->mapToGlobal(w.menuBar()->actionGeometry(cheques->menuAction()).bottomLeft()));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(cheques));
    // grab draws the window and its child widgets only. The open menu is a window of its own, so
    // it is painted in afterwards.
    QPixmap shot = w.grab();
    {
        // The block ends the painter before the pixmap is used again; it should not be saved while
        // a painter is still active on it.
        QPainter painter(&shot);
        // Turns the menu's screen position into one inside the picture: with the window's contents
        // starting at 200,100 on the screen and the menu at 240,130, it is drawn at 40,30.
        painter.drawPixmap(w.mapFromGlobal(cheques->pos()), cheques->grab());
    }
    const QStringList offered = test::enabledItems(*cheques);
    // These texts must match the menu's captions exactly. On a failure the message lists every
    // item that was enabled.
    for (const char *item : {"Enter Credit/Debit Memos", "Print CR/DR Journals", "Post Credit/Debit Memos"})
        EXPECT_TRUE(offered.contains(QLatin1String(item))) << item << ": " << offered.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(offered.contains(QStringLiteral("Cheque Preparation"))) << "cheque preparation is built";
    EXPECT_TRUE(shot.save(screenFile("ap-main.png")));
    cheques->hide();
}

TEST_F(APScreenshot, MemoWindowWithAMemoAndTheMemoDialog)
{
    // Takes the START of the period that Sys names in APPERIOD, so the new rows fall in the
    // current payables period whatever dates the demo holds.
    const QDate start = con().scalar(QStringLiteral("SELECT P.START FROM PERIODS P INNER JOIN Sys S ON P.PERIOD = S.APPERIOD")).toDate();
    // One parameter fills both AMT and BAL, so each row is wholly open: invoices of 100 and 230
    // and a PA row of -50. The vendor code is stored with two leading spaces, and the count below
    // must use the same padded form.
    for (const auto &[ref, type, amt] : {std::tuple{"T00001", "IN", 100}, std::tuple{"T00002", "IN", 230}, std::tuple{"T00003", "PA", -50}})
        con().execute(QStringLiteral("INSERT INTO AP (ID, REFERENCE, INVNO, \"TYPE\", \"DATE\", \"DESC\", AMT, BAL) "
                                     "VALUES ('  2001', :R, ' TM-4410', :T, :D, 'Carpet, broadloom roll', :A, :A)"),
                      {{QStringLiteral("R"), QLatin1String(ref)}, {QStringLiteral("T"), QLatin1String(type)},
                       {QStringLiteral("D"), start}, {QStringLiteral("A"), amt}});
    // A memo of 30 against the second invoice, T00002, which is what the colour check below relies
    // on.
    con().execute(QStringLiteral("INSERT INTO APMemo (REFERENCE, ID, DRCR, AMT, \"DATE\", \"DESC\", ACCT) "
                                 "VALUES ('T00002', '  2001', 'C', 30, :D, 'Short delivery', '')"),
                  {{QStringLiteral("D"), start}});
    ledgers::TfrmMemo w(false);
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    // The three above and whatever the demo holds of the vendor's, listed after them.
    ASSERT_EQ(w.dbgItems->rowCount(), con().scalar(QStringLiteral("SELECT COUNT(*) FROM AP WHERE ID = '  2001'")).toInt());
    // Rows count from 0, so row 1 is T00002, the invoice with the memo waiting.
    EXPECT_EQ(w.dbgItems->item(1, 0)->foreground().color(), QColor(Qt::red));
    EXPECT_FALSE(w.lblCompany->text().isEmpty());
    EXPECT_TRUE(w.grab().save(screenFile("ap-memos.png")));

    ledgers::TfrmMemoEdit d(true, false, QStringLiteral("T00001"), QString(), QString(), db::Money(100), false, QString(),
                       QStringLiteral("  2001"));
    // Typed without decimals against the balance of 100 passed in above: 100 less 40 must show as
    // 60.00.
    d.edAmount->setText(QStringLiteral("40"));
    d.edDesc->setText(QStringLiteral("Short delivery"));
    d.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&d));
    EXPECT_EQ(d.lblNewBal->text(), QStringLiteral("60.00"));
    EXPECT_TRUE(d.grab().save(screenFile("ap-memo-edit.png")));
}

} // namespace

namespace {

// The cheque run's windows on the demo shop: the set-up, the preparation of
// Cheques prepared for every supplier's balance show each payee's whole
// company, its longest stored length included, in a column that holds it.
TEST_F(APScreenshot, ThePreparedChequesShowEachPayeesWholeCompany)
{
    test::printPlatform();
    const QString longest = QStringLiteral("Aotea Blinds & Awnings Ltd Wholesale Div");
    // The name is 40 characters long and is cut to 35 before it is stored, ending in "Wholesal".
    // The checks below cut it in the same way, so both places must change together.
    con().execute(QStringLiteral("UPDATE VEND SET COMPANY = :C WHERE COMPANY = 'Aotea Blinds & Awnings Ltd'"),
                  {{QStringLiteral("C"), longest.left(35)}});
    // More answers than the test counts on, so that a message raised along the way is answered
    // instead of waiting for a person. How many were used is not checked.
    ui::ScopedScriptedPrompter answers(QStringList(10, QStringLiteral("ok")));
    QString batch;
    {
        ap::TfrmChkPrepSU su(*dm, QStringLiteral("NEW"));
        // The batch ties the windows together: it is read from the set-up here and handed to the
        // preparation form after the set-up has been accepted and destroyed.
        batch = su.Batch();
        su.rbBalanceDue->setChecked(true);
        ASSERT_TRUE(su.OKClick());
    }
    // The empty second argument names no vendor, so all suppliers are prepared; the test of a
    // single vendor further down passes its code here.
    ap::TfrmChkPrep form(*dm, {}, ap::TChqStart::BalanceDue, false, batch);
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    const QAbstractItemModel *m = form.dbgInvoices->model();
    // Guards the loops below, which would pass without checking anything on an empty list.
    ASSERT_GT(m->rowCount(), 1);
    QStringList companies;
    for (int r = 0; r < m->rowCount(); ++r)
        companies << m->index(r, 2).data().toString();
    EXPECT_TRUE(companies.contains(longest.left(35))) << qPrintable(companies.join(QLatin1Char('|')));
    const QFontMetrics fm = form.dbgInvoices->fontMetrics();
    // Measured in the grid's own font, so the result follows whatever font the platform supplies.
    // The text needs 6 pixels to spare: a name 200 pixels wide passes only in a column of at least
    // 206.
    for (const QString &company : companies)
        EXPECT_LE(fm.horizontalAdvance(company) + 6, form.dbgInvoices->columnWidth(2)) << qPrintable(company);
    EXPECT_EQ(test::listed(test::openingFindings(form, {QStringLiteral("dbgInvoices")})), "");
    EXPECT_TRUE(form.grab().save(screenFile("ap-cheque-preparation-companies.png")));
}

// The same on a real display, in the window system's fonts.
TEST(APScreenshotOnDisplay, ThePreparedChequesShowEachPayeesWholeCompany)
{
    // The test is named by its suite and name as text, so renaming the one above means changing
    // this string too; the compiler will not notice.
    test::expectPassesOnDisplay(QStringLiteral("APScreenshot.ThePreparedChequesShowEachPayeesWholeCompany"));
}

// Aotea Blinds' invoices at their balances, the number dialog, the reprint
// window of the printed batch and the first remittance page.
TEST_F(APScreenshot, ChequeRunWindowsAndARemittancePage)
{
    // The code comes back as stored. The set-up window gets it trimmed, as a user would type it,
    // while the preparation form gets the stored form.
    const QString aotea = con().scalar(QStringLiteral("SELECT ID FROM VEND WHERE COMPANY = 'Aotea Blinds & Awnings Ltd'")).toString();
    ui::ScopedScriptedPrompter answers(QStringList(10, QStringLiteral("ok")));
    QString batch;
    {
        ap::TfrmChkPrepSU su(*dm, QStringLiteral("NEW"));
        batch = su.Batch();
        ASSERT_TRUE(su.SetID(aotea.trimmed()));
        su.rbBalanceDue->setChecked(true);
        su.show();
        EXPECT_TRUE(su.grab().save(screenFile("ap-cheque-setup.png")));
        EXPECT_EQ(su.edID->text(), aotea.trimmed());
        ASSERT_TRUE(su.OKClick());
    }
    {
        ap::TfrmChkPrep form(*dm, aotea, ap::TChqStart::BalanceDue, false, batch);
        form.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
        // Both of the vendor's invoices are already selected when the form opens, with nothing
        // clicked in it: the balance choice made in the set-up did that.
        EXPECT_EQ(form.lblSelected->text(), QStringLiteral("2"));
        EXPECT_EQ(form.dbgInvoices->model()->rowCount(), 2);
        EXPECT_TRUE(form.dbgInvoices->model()->index(0, 2).data().toString().startsWith(QStringLiteral("Aotea Blinds")));
        EXPECT_TRUE(form.grab().save(screenFile("ap-cheque-preparation.png")));
        // Accepting the form comes before the reprint steps below, which work on the same batch.
        ASSERT_TRUE(form.OKClick());
    }
    ap::TfrmCkNumDateDc numbers(1001, QDate::currentDate(), 1);
    numbers.ckSame->setChecked(true);
    numbers.show();
    EXPECT_TRUE(numbers.edPrefix->isVisible());
    EXPECT_TRUE(numbers.grab().save(screenFile("ap-cheque-number.png")));
    numbers.hide();

    // Must exist before the batch is printed and last until the end, because pdftoppm and the text
    // check both read the file at its path.
    test::ScopedPdfPrinter printer;
    {
        // The answers are taken in order, so a window or question added to the print run needs its
        // own entry at the right place. The block keeps this script to the one call.
        ui::ScopedScriptedPrompter run({QStringLiteral("pick 01"), QStringLiteral("do bbnOK"), QStringLiteral("yes"),
                                         QStringLiteral("do bbnPrint")});
        ASSERT_TRUE(ap::ReprintChequeBatch(false, batch));
    }
    auto *reprint = new ap::TfrmChkReprn(*dm, batch, false);
    reprint->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(reprint));
    // One toggle takes the count to one, as the status line then says.
    reprint->Toggle();
    EXPECT_TRUE(reprint->lblStatus->text().startsWith(QStringLiteral("1 cheque(s) selected")));
    EXPECT_TRUE(reprint->grab().save(screenFile("ap-cheque-reprint.png")));
    reprint->reject();

    QProcess page;
    // Converts page 1 alone, at 60 dots per inch. The last argument is a prefix: pdftoppm adds the
    // page number and the extension, giving "-1.png". It pads the number to the width of the page
    // count, so a document of ten pages or more would give "-01.png" and fail the check below.
    page.start(QStringLiteral("pdftoppm"), {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("60"),
                                            QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"), QStringLiteral("1"),
                                            printer.path, screenFile("ap-cheque-remittance")});
    // Also false when the program cannot be started, so the test needs pdftoppm on the machine.
    ASSERT_TRUE(page.waitForFinished(60000));
    EXPECT_TRUE(QFile::exists(screenFile("ap-cheque-remittance-1.png")));
    EXPECT_TRUE(test::pdfText(printer.path).contains(QStringLiteral("Remittance Advice")));
}


// The four windows of setting off and paying outside the cheque run, on the
// demo's own rows, each saved for a person to look at.
TEST_F(APScreenshot, ApplyCreditsInvoiceDetailManualChequeAndInstantCheque)
{
    SetCurrentModuleUser({QStringLiteral("ADMIN"), QStringLiteral("Administrator"), QString(), QLatin1Char('9')});
    // Handles events still pending after the window appears, so that late layout and painting are
    // in the picture. A failure is recorded and the test carries on with the next window.
    const auto save = [](QWidget &w, const char *file) {
        w.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&w));
        QApplication::processEvents();
        EXPECT_TRUE(w.grab().save(screenFile(file))) << file;
    };
    {
        ap::TfrmApplyCredits dlg(*dm);
        dlg.edID->setText(QStringLiteral("2005"));
        // Setting the text by code moves no focus, so the exit handler that loads the vendor's
        // rows is called by hand.
        dlg.edIDExit();
        ASSERT_EQ(dlg.dbgCredits->rowCount(), 1);
        ASSERT_EQ(dlg.dbgInvoices->rowCount(), 2);
        // As a user types them: the whole credit, 60 and 40 of the invoices.
        dlg.dbgCredits->item(0, 4)->setText(QStringLiteral("100"));
        dlg.dbgInvoices->item(0, 4)->setText(QStringLiteral("60"));
        dlg.dbgInvoices->item(1, 4)->setText(QStringLiteral("40"));
        dlg.dbgInvoices->setFocus();
        save(dlg, "ap-apply-credits.png");
        EXPECT_EQ(dlg.dbgCredits->item(0, 2)->text(), QStringLiteral("100.00"));
        EXPECT_EQ(dlg.dbgInvoices->item(1, 4)->text(), QStringLiteral("40.00"));
        EXPECT_TRUE(dlg.bbnPost->isEnabled());
    }
    {
        ap::TfrmDispInv dlg(*dm, QString());
        // Moves to the invoice before the picture is taken, so that the history shown and counted
        // is that of DAP101.
        ASSERT_TRUE(dlg.Invoices().locate(QStringLiteral("Reference"), {QStringLiteral("DAP101")}));
        save(dlg, "ap-invoice-detail.png");
        EXPECT_EQ(dlg.dbgHistory->dataSetModel()->rowCount(), 2) << "the invoice and its credit note";
    }
    {
        auto *w = new ap::TfrmManChk(*dm);
        w->dbeCheck->setText(QStringLiteral("4321"));
        save(*w, "ap-manual-cheques.png");
        EXPECT_GT(w->dbgInvoices->rowCount(), 3);
        w->deleteLater();
    }
    {
        ap::TfrmInstChk dlg(*dm);
        dlg.edVend->setText(QStringLiteral("2004"));
        // setText does not emit editingFinished, so the signal is sent by hand to make the dialog
        // look up the vendor's name. The account field below needs the same.
        Q_EMIT dlg.edVend->editingFinished();
        dlg.edDesc->setText(QStringLiteral("Awning call-out"));
        dlg.edAmount->setText(QStringLiteral("115.00"));
        // MIN brings the answer down to one account even if several share the description.
        dlg.edAcct2->setValue(con().scalar(QStringLiteral("SELECT MIN(ACCT) FROM ACCT WHERE \"DESC\" = 'COS - Floor Coverings'")).toString());
        Q_EMIT dlg.edAcct2->editingFinished();
        save(dlg, "ap-instant-cheque.png");
        EXPECT_EQ(dlg.lblVend->text(), QStringLiteral("Aotea Blinds & Awnings Ltd"));
        EXPECT_EQ(dlg.lblAcct->text(), QStringLiteral("COS - Floor Coverings"));
    }
}

} // namespace
