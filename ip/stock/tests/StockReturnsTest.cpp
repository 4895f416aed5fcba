// "Stock Wastage" on the demo's posted job invoice: what the grid shows in
// display units, when Post is on, the documents it refuses, the posting
// through the library and the docket on the PDF printer.
#include "StockFixture.h"

#include "zarn/db/Transaction.h"

#include "DemoIPPosting.h"
#include "DemoStockReturns.h"
#include "zarn/ip/Returns.h"
#include "zarn/base/LogonTicket.h"
#include "zarn/base/ModuleStart.h"
#include "zarn/ip/StockReturns.h"
#include "zarn/test/Artifacts.h"
#include "zarn/test/PdfPrinter.h"
#include "zarn/ui/DataControls.h"
#include "zarn/ui/DataSetModel.h"

#include <QDir>
#include <QFile>
#include <QTest>
#include <QPushButton>

namespace zarn::iptest {
namespace {

// Item keys are padded on the left to 15 characters, here six blanks before the nine of TRACK-ALU.
// The SQL and locate calls need the padded form; the docket text is searched for the bare name.
const QString kTrack = QStringLiteral("      TRACK-ALU");

class StockWastage : public StockFixture {
protected:
    // The invoice is looked up in an initialiser, so dm must be ready when the base class
    // constructor ends; opening it in SetUp would be too late.
    StockWastage() : invoice(tools::FindDemoIPPosting(*dm).invoice)
    {
        SetCurrentModuleUser({QStringLiteral("ADMIN"), QStringLiteral("Administrator"), QString(), QLatin1Char('9')});
    }

    // The text the grid shows for `field` on the current line.
    QString cell(ip::TfrmStockReturns &f, const char *field)
    {
        // Finds the column by field name, so the order of the grid's columns doesn't matter. recNo
        // counts from 1 and model rows from 0, hence the minus one. The caller must first locate
        // the line it means.
        ui::DataSetModel *m = f.dbgDetails->dataSetModel();
        for (int c = 0; c < m->columnCount(); ++c)
            if (m->fieldAt(c)->name() == QLatin1String(field))
                return m->data(m->index(int(f.Lines().recNo() - 1), c)).toString();
        return QStringLiteral("<no column>");
    }
    // Typed into the current line as the grid types, and saved.
    void type(ip::TfrmStockReturns &f, const char *field, const QString &text)
    {
        // setText turns shown text into the stored value, so the display factor applies here and
        // bad text throws before post is reached.
        f.Lines().edit();
        f.Lines()[QLatin1String(field)].setText(text);
        f.Lines().post();
    }
    // `set` goes into the statement as it stands, so it must be valid SQL with its own quotes;
    // number and item are bound. Call it before ChooseDocument, as both tests do, so the form
    // loads the changed line.
    void setLine(const QString &item, const QString &set)
    {
        con().execute(QStringLiteral("UPDATE OEDet SET %1 WHERE NUMBER = :N AND \"TYPE\" = 'I' AND ITEM = :I").arg(set),
                      {{QStringLiteral("N"), invoice}, {QStringLiteral("I"), item}});
    }

    QString invoice;
};

// Expected is taken less sold, and wastage is expected less returned. The track line checks these
// sums; the roll line checks the conversion to display units and what turns Post on and off.
TEST_F(StockWastage, TheGridShowsExpectedAndWastageInEachLinesDisplayUnit)
{
    ASSERT_FALSE(invoice.isEmpty());
    // NULL, unlike 0, means that no quantity has been entered, and that is what holds Post back
    // below.
    setLine(kTrack, QStringLiteral("QTYSHIP = 25, ActualTaken = NULL, ActualReturned = NULL"));
    // A factor of 4 means four stored units to one shown. The 2.00 expected for QtyShip further
    // down therefore stands for 8 stored.
    setLine(kAspenRoll, QStringLiteral("DspFactor = 4, DspUnitOfM = 'BOX4'"));
    ip::TfrmStockReturns f;
    ASSERT_TRUE(f.ChooseDocument(invoice.trimmed().toLower(), true));
    EXPECT_EQ(f.Lines().recordCount(), 2);
    EXPECT_EQ(f.Ticks().size(), 2) << "every roll and stock line starts ticked";
    ASSERT_TRUE(f.Lines().locate(QStringLiteral("Item"), {kTrack}));
    EXPECT_FALSE(f.CanPost()) << "a line without its quantities";
    type(f, "ActualTaken", QStringLiteral("30"));
    type(f, "ActualReturned", QStringLiteral("3"));
    // 30 taken less 25 sold leaves 5.00 expected back; 3 came back, so 2.00 is wastage.
    EXPECT_EQ(cell(f, "Expected"), QStringLiteral("5.00"));
    EXPECT_EQ(cell(f, "Wastage"), QStringLiteral("2.00"));
    EXPECT_TRUE(f.CanPost());
    // Four units a shown unit: 2.5 typed is 10 stored, 2.50 shown.
    ASSERT_TRUE(f.Lines().locate(QStringLiteral("Item"), {kAspenRoll}));
    type(f, "ActualTaken", QStringLiteral("2.5"));
    EXPECT_DOUBLE_EQ(con().scalar(QStringLiteral("SELECT ActualTaken FROM OEDet WHERE NUMBER = :N AND ITEM = :I"),
                                  {{QStringLiteral("N"), invoice}, {QStringLiteral("I"), kAspenRoll}})
                         .toDouble(),
                     10);
    EXPECT_EQ(cell(f, "ActualTaken"), QStringLiteral("2.50"));
    EXPECT_EQ(cell(f, "QtyShip"), QStringLiteral("2.00"));
    // Text that is no number keeps the value.
    f.Lines().edit();
    try {
        f.Lines()[QStringLiteral("ActualTaken")].setText(QStringLiteral("two"));
        ADD_FAILURE() << "taken";
    } catch (const EZarnException &e) {
        EXPECT_EQ(e.number(), 6097);
    }
    // Ends the edit that the refused text left open, and the stored 10 stays. The next type() then
    // starts from a row at rest.
    f.Lines().cancel();
    // Clearing a taken quantity turns Post off again.
    type(f, "ActualTaken", QString());
    // CanPost answers from the lines as they stand; the button is looked at only after
    // RefreshCommands has carried that answer over to it.
    EXPECT_FALSE(f.CanPost());
    f.RefreshCommands();
    EXPECT_FALSE(f.bbnPost->isEnabled());
    type(f, "ActualTaken", QStringLiteral("2.5"));
    f.RefreshCommands();
    EXPECT_TRUE(f.bbnPost->isEnabled());
}

// Each case spoils the same invoice in one way, tries to choose it and undoes the change. Number
// and text are both compared, because two cases share 6310 and differ only in the text.
TEST_F(StockWastage, DocumentsItCannotTakeAreRefusedWithTheirMessages)
{
    struct Case {
        const char *what;
        QString set;
        int message;
        QString text;
    } cases[] = {
        {"internal", QStringLiteral("INTERNAL = TRUE"), 6310, QStringLiteral("The Document cannot be a Internal Document.")},
        {"a stock transfer", QStringLiteral("STOCKTRANS = TRUE"), 6310, QStringLiteral("The Document cannot be a Stock Transfer.")},
        {"stock-returned", QStringLiteral("StockReturned = TRUE"), 6559, QStringLiteral("This document has already been returned to stock.")},
        {"missing", QStringLiteral("NUMBER = 'GONE1'"), 6006, QStringLiteral("Document not found.")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Never committed: the rollback at the end of the case gives the next one the unspoilt
        // invoice. Without it the internal flag would still be set when the stock transfer is
        // tried.
        db::Transaction tx(con());
        con().execute(QStringLiteral("UPDATE OE SET %1 WHERE NUMBER = :N AND \"TYPE\" = 'I'").arg(c.set), {{QStringLiteral("N"), invoice}});
        ip::TfrmStockReturns f;
        try {
            f.ChooseDocument(invoice, true);
            ADD_FAILURE() << "chosen";
        } catch (const EZarnException &e) {
            EXPECT_EQ(e.number(), c.message);
            EXPECT_EQ(e.message(), c.text);
        }
        EXPECT_FALSE(f.HasDocument());
        tx.rollback();
    }
}

// Posts two documents, one with stock lines and one of labour only. The second has no line to
// show, but it still gets its StockReturned flag, and that flag is what makes a later choice of
// the document fail with 6559.
TEST_F(StockWastage, PostingMarksTheDocumentStockReturnedAndALabourOnlyOnePostsAtOnce)
{
    const QString ticket = IssueLogonTicket(con(), QStringLiteral("ADMIN"), QStringLiteral("9"), std::chrono::hours(1));
    qputenv(kLogonTicketVariable, ticket.toUtf8());
    const double track = onHand(kTrack);
    {
        ip::TfrmStockReturns f;
        ASSERT_TRUE(f.ChooseDocument(invoice, true));
        ASSERT_TRUE(f.CanPost());
        // One answer for each prompt, in the order they come up. The labour-only posting below
        // gets the same list without the cancel.
        ui::ScopedScriptedPrompter script({QStringLiteral("yes"), QStringLiteral("cancel"), QStringLiteral("ok")});
        EXPECT_TRUE(f.actPost());
        EXPECT_FALSE(f.HasDocument()) << "back to no document";
        EXPECT_TRUE(f.dbedUser->text().isEmpty());
    }
    EXPECT_TRUE(con().scalar(QStringLiteral("SELECT StockReturned FROM OE WHERE NUMBER = :N AND \"TYPE\" = 'I'"),
                             {{QStringLiteral("N"), invoice}})
                    .toBool());
    // Only the waste leaves stock here; the 10 sold are not taken off a second time.
    EXPECT_DOUBLE_EQ(onHand(kTrack), track - 1) << "12 taken, 10 sold, 1 back: 1 wasted";
    // A posted invoice of labour only shows no line and posts at once.
    con().execute(QStringLiteral("INSERT INTO OE (NUMBER, \"TYPE\", ID, SALESMAN, COSTCENTER, \"DATE\", POSTED, COMPLETE, StockReturned, "
                                 "INTERNAL, STOCKTRANS) VALUES ('   L7001', 'I', '  1005', 'Hemi Walker', '01', :D, TRUE, TRUE, FALSE, "
                                 "FALSE, FALSE)"),
                  {{QStringLiteral("D"), QDate::currentDate()}});
    const QString labour = con().scalar(QStringLiteral("SELECT ITEM FROM ITEM WHERE \"TYPE\" = 3")).toString();
    ASSERT_FALSE(labour.isEmpty());
    con().execute(QStringLiteral("INSERT INTO OEDet (NUMBER, \"TYPE\", ITEM, \"DESC\", QTYSHIP, RECORDNO, LISTORDER) "
                                 "VALUES ('   L7001', 'I', :I, 'Laying', 10, 1, 1)"),
                  {{QStringLiteral("I"), labour}});
    ip::TfrmStockReturns f;
    ASSERT_TRUE(f.ChooseDocument(QStringLiteral("L7001"), true));
    EXPECT_EQ(f.Lines().recordCount(), 0);
    EXPECT_TRUE(f.Ticks().isEmpty());
    // No line means that no quantity is missing, so Post is on; it also means that nothing is
    // ticked, so Print is off.
    EXPECT_TRUE(f.CanPost());
    EXPECT_FALSE(f.CanPrint());
    ui::ScopedScriptedPrompter script({QStringLiteral("yes"), QStringLiteral("ok")});
    EXPECT_TRUE(f.actPost());
    EXPECT_TRUE(con().scalar(QStringLiteral("SELECT StockReturned FROM OE WHERE NUMBER = '   L7001' AND \"TYPE\" = 'I'")).toBool());
}

TEST_F(StockWastage, TheDocketOfTheTickedLinesGoesToThePrinter)
{
    // Two stored units to one shown, so the roll's 8.5 taken must print as 4.25.
    setLine(kAspenRoll, QStringLiteral("DspFactor = 2, DspUnitOfM = 'HALF'"));
    test::ScopedPdfPrinter printer;
    ip::TfrmStockReturns f;
    ASSERT_TRUE(f.ChooseDocument(invoice, true));
    ASSERT_TRUE(f.Lines().locate(QStringLiteral("Item"), {kAspenRoll}));
    // ToggleTick works on the current line, which is why the roll is located first.
    f.ToggleTick(); // the roll left off the docket
    EXPECT_EQ(f.Ticks().size(), 1);
    f.actPrint();
    ASSERT_TRUE(QFile::exists(printer.path));
    const QString text = test::pdfText(printer.path);
    EXPECT_TRUE(text.contains(QStringLiteral("Layers Docket"))) << qPrintable(text);
    EXPECT_TRUE(text.contains(QStringLiteral("Taken to the job")));
    EXPECT_TRUE(text.contains(QStringLiteral("Returned to stock")));
    EXPECT_TRUE(text.contains(QStringLiteral("TRACK-ALU")));
    EXPECT_TRUE(text.contains(QStringLiteral("12.00"))) << "taken";
    EXPECT_TRUE(text.contains(QStringLiteral("2.00"))) << "expected back";
    EXPECT_FALSE(text.contains(QStringLiteral("R-ASPEN-01"))) << "unticked";
    f.actAll();
    EXPECT_EQ(f.Ticks().size(), 2);
    f.actPrint();
    const QString all = test::pdfText(printer.path);
    // Kept for a person to look at, beside the window pictures.
    const QString dir = qEnvironmentVariable("ZARN_SCREENSHOT_DIR", QDir::temp().filePath(QStringLiteral("zarn-ip-stock-screens")));
    QDir().mkpath(dir);
    // QFile::copy refuses to overwrite, so a docket left by an earlier run has to go first, or the
    // old one would stay.
    QFile::remove(QDir(dir).filePath(QStringLiteral("ip-layers-docket.pdf")));
    QFile::copy(printer.path, QDir(dir).filePath(QStringLiteral("ip-layers-docket.pdf")));
    EXPECT_TRUE(all.contains(QStringLiteral("R-ASPEN-01")));
    EXPECT_TRUE(all.contains(QStringLiteral("4.25"))) << "8.5 taken in halves" << qPrintable(all);
    f.actNone();
    EXPECT_FALSE(f.CanPrint());
}

} // namespace
} // namespace zarn::iptest

namespace zarn::iptest {
namespace {

// For a person to look at: $ZARN_SCREENSHOT_DIR, else
// zarn-ip-stock-screens in the temporary folder.
TEST_F(StockWastage, TheReturnsFormAndTheWastageWindowRenderedOffscreen)
{
    const QString dir = qEnvironmentVariable("ZARN_SCREENSHOT_DIR", QDir::temp().filePath(QStringLiteral("zarn-ip-stock-screens")));
    QDir().mkpath(dir);
    {
        ip::TfrmReturns form(tools::FindDemoStockReturns(*dm).stockPO);
        ASSERT_TRUE(form.Rules().Lines().locate(QStringLiteral("Item"), {QStringLiteral("       LAM-OAK8")}));
        form.Rules().ToggleTick();
        form.Rules().Lines()[QStringLiteral("ReturnQty")].setAsMoney(qty(2));
        form.Rules().Lines().post();
        // The tick and the quantity were set through the rules, not the grid, so the model is
        // reloaded and the buttons refreshed before anything is checked or pictured.
        form.dbgLines->dataSetModel()->reload();
        form.RefreshCommands();
        form.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
        EXPECT_TRUE(form.bbnOK->isEnabled());
        EXPECT_EQ(form.dbgLines->dataSetModel()->rowCount(), 4);
        EXPECT_TRUE(form.grab().save(QDir(dir).filePath(QStringLiteral("ip-request-rma.png"))));
    }
    ip::TfrmStockReturns f;
    ASSERT_TRUE(f.ChooseDocument(invoice, true));
    f.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
    EXPECT_EQ(f.dbgDetails->dataSetModel()->rowCount(), 2);
    // Nothing is located first, so cell reads the line that ChooseDocument leaves current.
    EXPECT_EQ(cell(f, "Wastage"), QStringLiteral("1.00"));
    EXPECT_TRUE(f.grab().save(QDir(dir).filePath(QStringLiteral("ip-stock-wastage.png"))));
}

} // namespace
} // namespace zarn::iptest

namespace zarn::iptest {
namespace {

// Enter in another column goes to the taken quantity; from a quantity to
// the same column of the next line.
TEST_F(StockWastage, EnterMovesToTheTakenQuantityAndThenDownTheLines)
{
    ip::TfrmStockReturns f;
    ASSERT_TRUE(f.ChooseDocument(invoice, true));
    f.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
    ui::DataSetModel *m = f.dbgDetails->dataSetModel();
    int taken = -1;
    for (int c = 0; c < m->columnCount(); ++c)
        if (m->fieldAt(c)->name() == QLatin1String("ActualTaken"))
            taken = c;
    ASSERT_GE(taken, 0);
    f.dbgDetails->setFocus();
    // Starts in another column than the taken quantity, so the first Enter moves sideways on row 0
    // and the second moves down to row 1.
    f.dbgDetails->setCurrentIndex(m->index(0, 0));
    QTest::keyClick(f.dbgDetails, Qt::Key_Return);
    EXPECT_EQ(f.dbgDetails->currentIndex().column(), taken);
    EXPECT_EQ(f.dbgDetails->currentIndex().row(), 0);
    QTest::keyClick(f.dbgDetails, Qt::Key_Return);
    EXPECT_EQ(f.dbgDetails->currentIndex().column(), taken);
    EXPECT_EQ(f.dbgDetails->currentIndex().row(), 1);
}

} // namespace
} // namespace zarn::iptest
