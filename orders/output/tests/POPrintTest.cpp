// A purchase order printed as the vendor reads it (the PDF the declared
// printer writes, read back with pdftotext), the cancel warning and reason
// dialogs of a line that goes, and layer work orders.

#include "PurchaseOrderFixture.h"

#include "zarn/base/ModuleStart.h"
#include "zarn/base/Print.h"
#include "zarn/common/ZarnException.h"
#include "zarn/db/Query.h"
#include "zarn/orders/EditorDialogs.h"
#include "zarn/orders/IPWOLayers.h"
#include "zarn/orders/InvType.h"
#include "zarn/orders/OrderDialogs.h"
#include "zarn/orders/POPrint.h"
#include "zarn/orders/PurchaseOrderRaise.h"
#include "zarn/orders/RaveEmail.h"
#include "zarn/ui/Prompt.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace zarn;
using namespace zarn::orders;

// Runs purchase order printing, the cancel and reason dialogs and the layer work orders against
// rows in a test database, then checks the database, the raised errors and the text of the PDF.
// POPrintTest and WorkOrderTest build on the same base fixture: SetUp adds their rows and declares
// a PDF file as the printer, and TearDown withdraws that printer again. Modal dialogs are answered
// by a scripted prompter, which has to be in place before the call that opens them. Tests change
// rows by SQL first and build the form afterwards, so that the form meets the changed state.
class POPrintTest : public PurchaseOrderTest {
protected:
    void SetUp() override
    {
        PurchaseOrderTest::SetUp();
        // The factor of 3 comes back on the order lines below and leads to the $3.33 per sale unit
        // that the print is checked for.
        wool = item(QStringLiteral("WOOLCUT"), 0, 0, {{"FACTOR", 3.0}, {"UOFMSALES", QStringLiteral("MTR")}});
        // The amounts fit the rows below: three cuts at 50.00 and freight of 25.00 make 175.00,
        // and with 26.25 tax the print must show $201.25. The cancelled line and the cancelled
        // charge are left out of that sum.
        insert(QStringLiteral("IP"), {{"NUMBER", po}, {"ID", vend("VA")}, {"TYPE", QStringLiteral("P")},
                                      {"PONUMBER", docNumber}, {"POTYPE", docType}, {"DATE", QDate::currentDate()},
                                      {"COST", 175.0}, {"FEDTAX", 26.25}, {"GRPCUTS", true}, {"SHOWDOC", true},
                                      {"COMMENTS", QStringLiteral("Deliver before noon")}, {"ShipMode", 2}});
        // The three rows differ in CUTID alone, which is what lets a grouped print fold them into
        // one line with the count 3. Another difference between them could change that count.
        for (int i = 0; i < 3; ++i)
            insert(QStringLiteral("IPDet"), {{"NUMBER", po}, {"TYPE", QStringLiteral("P")}, {"ITEM", wool},
                                             {"DESC", QStringLiteral("Wool loop cut")}, {"QTY", 5.0}, {"COST", 10.0},
                                             {"EXTEND", 50.0}, {"Factor", 3.0}, {"UOfM", QStringLiteral("ROLL")},
                                             {"CUTID", 900.0 + i}, {"CANCELLED", false}});
        // A cancelled line with its own description, so that its absence from the print can be
        // checked by text.
        insert(QStringLiteral("IPDet"), {{"NUMBER", po}, {"TYPE", QStringLiteral("P")}, {"ITEM", wool},
                                         {"DESC", QStringLiteral("Dropped line")}, {"QTY", 1.0}, {"COST", 10.0},
                                         {"EXTEND", 10.0}, {"Factor", 3.0}, {"CANCELLED", true}});
        insert(QStringLiteral("IPDetExtra"), {{"Number", po}, {"Descript", QStringLiteral("Freight")}, {"Cost", 25.0}});
        // The cancelled counterpart of the freight charge; its cost of 9.00 is not part of the
        // header's 175.00.
        insert(QStringLiteral("IPDetExtra"),
               {{"Number", po}, {"Descript", QStringLiteral("Old surcharge")}, {"Cost", 9.0}, {"Cancelled", true}});
        pdf = dir.filePath(QStringLiteral("printer.pdf"));
        DeclarePdfPrinter(pdf);
        grant(QStringLiteral("ANN"), 55);
    }
    void TearDown() override
    {
        // The declaration is held outside the fixture, and its path lies in a temporary directory
        // that goes with the fixture. Left standing, it would point later tests at a folder that
        // no longer exists.
        DeclarePdfPrinter({});
        PurchaseOrderTest::TearDown();
    }
    // Printed through the output dialog to the declared printer; its text.
    QString printed(bool *result = nullptr)
    {
        // A test may print several times to the same path. Without the removal, a print that wrote
        // nothing would be judged by the text of the one before.
        QFile::remove(pdf);
        ui::ScopedScriptedPrompter script({QStringLiteral("do bbnPrint")});
        const bool r = PrintPurchaseOrders(QStringLiteral("P"), vend("VA"), po, QString(), false);
        // The result is optional: callers that look at the text alone pass nothing.
        if (result)
            *result = r;
        return PdfText(pdf);
    }
    // Keeps the order of the lines and takes a line once however often it holds the text, so the
    // size of the list is a number of lines and not of occurrences. No match gives an empty list.
    static QStringList linesWith(const QString &text, const QString &what)
    {
        QStringList out;
        for (const QString &l : text.split(QLatin1Char('\n')))
            if (l.contains(what))
                out << l;
        return out;
    }

    // Order numbers are stored right-justified to ten characters, here seven spaces and PO1. Rows
    // and queries must use the padded form to meet each other.
    QString po = QStringLiteral("PO1").rightJustified(10);
    QString wool;
    // The directory and what is in it are deleted when the fixture object is destroyed, which
    // happens after TearDown.
    QTemporaryDir dir;
    QString pdf;
};

// Prints the same three cuts twice, changing only GRPCUTS. Grouped they must give one row that
// starts with 3, ungrouped three rows that start with 1.
TEST_F(POPrintTest, IdenticalCutsPrintAsOneCountedLineWhenGroupedAndOneLineEachWhenNot)
{
    struct Case {
        bool grouped;
        int rows;
        QString count;
    } cases[] = {{true, 1, QStringLiteral("3")}, {false, 3, QStringLiteral("1")}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.grouped ? "grouped" : "not grouped");
        // Written on each pass, since the database is shared by both cases of the loop.
        con->execute(QStringLiteral("UPDATE IP SET GRPCUTS = :G WHERE NUMBER = :P"),
                     {{QStringLiteral("G"), c.grouped}, {QStringLiteral("P"), po}});
        bool result = false;
        const QString text = printed(&result);
        EXPECT_TRUE(result);
        const QStringList rows = linesWith(text, QStringLiteral("Wool loop cut"));
        // Stops here on a wrong number of rows; the loop below would pass without checking
        // anything if the list were empty.
        ASSERT_EQ(rows.size(), c.rows) << text.toStdString();
        for (const QString &row : rows) {
            // The text read back may be indented, hence the trim. The blank after the count keeps
            // a 3 from being matched by 30.
            EXPECT_TRUE(row.trimmed().startsWith(c.count + QLatin1Char(' '))) << row.toStdString();
            // A grouped row must also show the $50.00 of a single cut. A sum of $150.00 would not
            // satisfy this, because the dollar sign has to stand directly before the 50.
            EXPECT_TRUE(row.contains(QStringLiteral("$50.00"))) << row.toStdString();
        }
        // $201.25 is the header's 175.00 plus 26.25 tax, and $25.00 is the freight charge that was
        // not cancelled.
        for (const QString &s : {QStringLiteral("PURCHASE ORDER"), QStringLiteral("Alpha Mills"), QStringLiteral("PO1"),
                                 QStringLiteral("Harbour Cafe"), QStringLiteral("9 Quay Street"), QStringLiteral("Freight"),
                                 QStringLiteral("$25.00"), QStringLiteral("$201.25"), QStringLiteral("Deliver before noon"),
                                 QStringLiteral("T00001")})
            EXPECT_TRUE(text.contains(s)) << s.toStdString() << "\n" << text.toStdString();
        // Cancelled lines and extra charges never print.
        EXPECT_FALSE(text.contains(QStringLiteral("Dropped line")));
        EXPECT_FALSE(text.contains(QStringLiteral("Old surcharge")));
        // Cost 10 at factor 3: a sale unit costs 3.33.
        int sellCosts = 0;
        // Adds one for each matching line, so the sum must equal the printed rows: 10 / 3 = 3.33
        // appears once when grouped and three times when not.
        for (const QString &l : linesWith(text, QStringLiteral("per sale unit")))
            sellCosts += l.contains(QStringLiteral("$3.33"));
        EXPECT_EQ(sellCosts, c.rows) << text.toStdString();
    }
}

// Three ways to end without a print: an exception for an unknown number, false for a cancelled
// preview, and a message plus false when there is no printer.
TEST_F(POPrintTest, AMissingOrderIsRefusedAPreviewDoesNotCountAndNoPrinterIsTold)
{
    try {
        // No answer is queued, because the refusal is expected as an exception and not as a
        // question.
        ui::ScopedScriptedPrompter script;
        PrintPurchaseOrders(QStringLiteral("P"), QString(), QStringLiteral("NOSUCHPO"), QString(), false);
        ADD_FAILURE() << "a missing purchase order must be refused";
    } catch (const EZarnException &e) {
        EXPECT_EQ(e.number(), 6006);
        EXPECT_EQ(e.message(), QStringLiteral("Purchase Order not found."));
    }
    {
        // Cancelling the output dialog makes the preview return false, so a caller can tell it
        // from an order that was put out.
        ui::ScopedScriptedPrompter script({QStringLiteral("cancel")});
        EXPECT_FALSE(PreviewPurchaseOrders(QString(), vend("VA"), po, QString()));
    }
    // The message can be tested only where PrinterInstalled answers false once the declared
    // printer is withdrawn. Where it still answers true, the block is passed over and the test
    // does not fail.
    DeclarePdfPrinter({});
    if (!PrinterInstalled()) {
        ui::ScopedScriptedPrompter script({QStringLiteral("ok")});
        EXPECT_FALSE(PrintPurchaseOrders(QStringLiteral("P"), vend("VA"), po, QString(), false));
        // Exactly one message may appear; the size is asserted first because first() needs an
        // entry.
        ASSERT_EQ(script->records().size(), 1);
        EXPECT_EQ(script->records().first().number, 6547);
    }
}

// Covers the ways a vendor's type can resolve: 4 names a known report, 5 names one that does not
// exist, and 7 has no POTypes row. Only 4 may lead away from the default.
TEST_F(POPrintTest, AVendorsPOTypeChoosesItsDeclaredReportAndAnUnknownOneTheDefault)
{
    insert(QStringLiteral("POTypes"), {{"TYPE", 4}, {"REPORT", kReportPurchaseOrderMulti}});
    insert(QStringLiteral("POTypes"), {{"TYPE", 5}, {"REPORT", QStringLiteral("IP_NoSuchLayout")}});
    struct Case {
        int poType;
        QString report;
    } cases[] = {{0, kReportPurchaseOrder}, {4, kReportPurchaseOrderMulti}, {5, kReportPurchaseOrder}, {7, kReportPurchaseOrder}};
    for (const Case &c : cases) {
        // The type is stored with the vendor and not with the order, so the same order can be used
        // for all the cases.
        con->execute(QStringLiteral("UPDATE VEND SET POTYPE = :T WHERE ID = :V"), {{QStringLiteral("T"), c.poType}, {QStringLiteral("V"), vend("VA")}});
        TfrmPOPrint form(*dm, po, true);
        // The data is opened before ReportFor is asked, since the question is put with the form's
        // own Header.
        form.OpenData();
        EXPECT_EQ(form.ReportFor(form.Header), c.report) << c.poType;
    }
}

// GRPCUTS is still true from SetUp, so three separate rows show that the multi-document type
// overrides the flag.
TEST_F(POPrintTest, AMultiDocumentOrderPrintsEachLinesCustomerAndIsNeverGrouped)
{
    // Only the header changes to M; the detail rows keep their type P. The outcome expected here
    // therefore follows from the type of the header.
    con->execute(QStringLiteral("UPDATE IP SET TYPE = 'M' WHERE NUMBER = :P"), {{QStringLiteral("P"), po}});
    // Gives each line its own customer document. The cancelled line gets one too, but as it does
    // not print, the counts below stay at three.
    con->execute(QStringLiteral("UPDATE IPDet SET PONumber = :N, POType = :T WHERE NUMBER = :P"),
                 {{QStringLiteral("N"), docNumber}, {QStringLiteral("T"), docType}, {QStringLiteral("P"), po}});
    const QString text = printed();
    EXPECT_EQ(linesWith(text, QStringLiteral("Wool loop cut")).size(), 3) << text.toStdString();
    // Three is exact: one mention for each printed line. A further line with the customer's name,
    // as in a delivery address, would make it four.
    EXPECT_EQ(linesWith(text, QStringLiteral("Harbour Cafe")).size(), 3) << text.toStdString();
}

TEST(TrackPicture, ABandGrowsOneLinePerFourMillimetresOfPictureAndOneMore)
{
    // The values agree with 96 pixels to 25.4 mm. 96 pixels hold six whole steps of 4 mm, plus one
    // makes 7; 16 pixels are 4.23 mm and give 2; 15 pixels are 3.97 mm, not a full step, and give
    // 1.
    EXPECT_EQ(TrackPictureLines(96), 7);
    EXPECT_EQ(TrackPictureLines(16), 2);
    EXPECT_EQ(TrackPictureLines(15), 1);
    EXPECT_EQ(TrackPictureLines(1), 1);
}

// ---- cancelling a line's purchase order -------------------------------------------------

TEST_F(PurchaseOrderTest, TheCancelWarningCancelsTheOrderTicksItsLinesAndTakesWhatIsStillOpenOffOrder)
{
    // The change expected is the quantity still to come times the item's factor, and only for a
    // posted order whose line was not cancelled before. With 4 of 10 arrived at factor 2 that is
    // (10 - 4) * 2 = 12, taking Onorder from 50 to 38.
    struct Case {
        const char *name;
        bool posted;
        double qty, arrived;
        bool arrivedNull, cancelledBefore;
        double onOrderChange;
    } cases[] = {
        {"unposted: on-order stays", false, 10, 0, true, false, 0},
        {"posted, 4 of 10 arrived at factor 2", true, 10, 4, false, false, -12},
        {"posted, received in full", true, 10, 10, false, false, 0},
        {"posted, line cancelled before", true, 10, 0, true, true, 0},
    };
    int n = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets its own item and order number, ONORD1 with PC1 and so on, because the IP,
        // IPDet and Item rows of earlier cases stay in the database. The counter is raised here
        // and used again for the order number.
        const QString code = item(QStringLiteral("ONORD%1").arg(++n), 0, 0, {{"FACTOR", 2.0}, {"Onorder", 50.0}});
        const QString po = QStringLiteral("PC%1").arg(n).rightJustified(10);
        con->execute(QStringLiteral("DELETE FROM OEDet"));
        line(1, code, 5, 10, {}, QStringLiteral("U"));
        // Needs no condition, as the table holds just the line created above.
        con->execute(QStringLiteral("UPDATE OEDet SET PONumber = :P"), {{QStringLiteral("P"), po}});
        // A line of another document on the same order.
        insert(QStringLiteral("OEDet"), {{"Type", QStringLiteral("I")}, {"Number", QStringLiteral("  OTHER1")}, {"Item", code},
                                         {"RecordNo", 1.0}, {"POStatus", QStringLiteral("U")}, {"PONumber", po}});
        // CUSTID is filled so that its clearing can be seen later, and PORECEIPT is false because
        // a received order cannot be cancelled.
        insert(QStringLiteral("IP"), {{"NUMBER", po}, {"ID", vend("VA")}, {"TYPE", QStringLiteral("P")}, {"CUSTID", customer},
                                      {"PONUMBER", docNumber}, {"POTYPE", docType}, {"POSTED", c.posted}, {"PORECEIPT", false}});
        // Collected in a map so that QtyArrived can be left out altogether in the cases without an
        // arrived quantity, instead of being written as 0.
        QVariantMap d{{"NUMBER", po}, {"TYPE", QStringLiteral("P")}, {"ITEM", code}, {"QTY", c.qty}, {"CANCELLED", c.cancelledBefore}};
        if (!c.arrivedNull)
            d.insert(QStringLiteral("QtyArrived"), c.arrived);
        insert(QStringLiteral("IPDet"), d);
        // The dialog is given the document and the record number of the line, not the order; it
        // has to reach the order through the line's PONumber.
        TfrmPOCancel form(docNumber, docType, 1);
        EXPECT_TRUE(form.mmReason->isEnabled());
        // OK stays disabled until a reason is there, so no order is cancelled without one.
        EXPECT_FALSE(form.bbnOK->isEnabled());
        form.mmReason->setPlainText(QStringLiteral("Customer changed colour"));
        ASSERT_TRUE(form.bbnOK->isEnabled());
        ui::ScopedScriptedPrompter script;
        form.bbnOK->click();
        EXPECT_EQ(form.result(), QDialog::Accepted);
        EXPECT_TRUE(ip(po, QStringLiteral("CANCELED")).toBool());
        // The order loses its customer on cancelling. The log row checked below is where the
        // customer can still be found.
        EXPECT_TRUE(ip(po, QStringLiteral("CUSTID")).isNull());
        // Both lines must come free of the order, the one of this document and the one of OTHER1.
        // Cancelling works on the whole order, not just on the line the dialog was opened for.
        EXPECT_EQ(con->scalar(QStringLiteral("SELECT COUNT(*) FROM OEDet WHERE POStatus = 'T' AND PONumber IS NULL")).toInt(), 2);
        EXPECT_TRUE(con->scalar(QStringLiteral("SELECT Cancelled FROM IPDet WHERE NUMBER = :P"), {{QStringLiteral("P"), po}}).toBool());
        // Starts from the item's 50: the partly arrived case must end at 38, the other three at
        // 50.
        EXPECT_DOUBLE_EQ(con->scalar(QStringLiteral("SELECT Onorder FROM Item WHERE Item = :I"), {{QStringLiteral("I"), code}}).toDouble(),
                         50 + c.onOrderChange);
        // The log is read by order number and keeps customer, document and reason, which the order
        // itself no longer gives in full.
        db::Query log(con, QStringLiteral("SELECT * FROM OEIPCancel WHERE PO = :P"));
        log.setParam(QStringLiteral("P"), po);
        log.open();
        // Must hold before the fields are read, as there is no current row at the end of the
        // result.
        ASSERT_FALSE(log.eof());
        EXPECT_EQ(log[QStringLiteral("ID")].asString(), customer);
        EXPECT_EQ(log[QStringLiteral("INV")].asString(), docNumber);
        EXPECT_EQ(log[QStringLiteral("REASON")].asString(), QStringLiteral("Customer changed colour"));
    }
}

// A received order opens the dialog with a warning but without a way to cancel, while a line that
// points to no existing order makes the constructor throw.
TEST_F(PurchaseOrderTest, AReceiptedOrderCanOnlyBePrintedOrLeftAndAMissingOneIsRefused)
{
    const QString code = item(QStringLiteral("RCPT"), 0, 0);
    const QString po = QStringLiteral("PR1").rightJustified(10);
    line(1, code, 5, 10, {}, QStringLiteral("P"));
    con->execute(QStringLiteral("UPDATE OEDet SET PONumber = :P"), {{QStringLiteral("P"), po}});
    insert(QStringLiteral("IP"), {{"NUMBER", po}, {"ID", vend("VA")}, {"TYPE", QStringLiteral("P")}, {"PORECEIPT", true}});
    {
        TfrmPOCancel form(docNumber, docType, 1);
        EXPECT_FALSE(form.mmReason->isEnabled());
        // Sets the text past the disabled field, to show that OK depends on the receipt too and
        // not merely on there being a reason.
        form.mmReason->setPlainText(QStringLiteral("anything"));
        EXPECT_FALSE(form.bbnOK->isEnabled());
        EXPECT_TRUE(form.reWarning->toPlainText().contains(QStringLiteral("already been received")));
        EXPECT_TRUE(form.bbnView->isEnabled());
    }
    // The document line keeps its PONumber, so it now refers to an order that is gone. This is the
    // same error number 6006 as when printing an unknown order.
    con->execute(QStringLiteral("DELETE FROM IP"));
    try {
        TfrmPOCancel form(docNumber, docType, 1);
        ADD_FAILURE() << "a missing purchase order must be refused";
    } catch (const EZarnException &e) {
        EXPECT_EQ(e.number(), 6006);
    }
}

TEST_F(PurchaseOrderTest, TheReasonDialogWillNotCloseWithoutAReason)
{
    TfrmOEKillReasons form;
    // The dialog has to be visible first, or the checks that it stays visible would say nothing.
    form.show();
    EXPECT_FALSE(form.bbnOK->isEnabled());
    // In Qt, reject() is also what the Escape key leads to, and close() goes through the close
    // event. Both ways out are tried, and both must leave the dialog open while the reason is
    // empty.
    form.reject();
    EXPECT_TRUE(form.isVisible());
    form.close();
    EXPECT_TRUE(form.isVisible());
    form.mmReason->setPlainText(QStringLiteral("Shop closed"));
    ASSERT_TRUE(form.bbnOK->isEnabled());
    form.bbnOK->click();
    EXPECT_EQ(form.result(), QDialog::Accepted);
    // The caller gets the typed text from Reason() after the dialog was accepted.
    EXPECT_EQ(form.Reason(), QStringLiteral("Shop closed"));
}

// ---- layer work orders ---------------------------------------------------------------

class WorkOrderTest : public PurchaseOrderTest {
protected:
    void SetUp() override
    {
        PurchaseOrderTest::SetUp();
        // Document numbers are padded to eight characters, here five spaces and 123. The number
        // and type are set before the line and cut calls below, which are not told a document
        // themselves.
        docNumber = QStringLiteral("123").rightJustified(8);
        docType = QStringLiteral("I");
        insert(QStringLiteral("OE"), {{"NUMBER", docNumber}, {"TYPE", docType}, {"ID", customer},
                                      {"SHIPTO1", QStringLiteral("Harbour Cafe")}, {"SHIPTO2", QStringLiteral("9 Quay Street")}});
        // Two prices for the same work: the line below sells at 4.00 and the subcontract cost is
        // 2.50. For ten units that is 40.00 or 25.00, which tells the kinds of work order apart.
        labour = item(QStringLiteral("LAYING"), 3, 0, {{"SUBCOST", 2.5}, {"UOFMSALES", QStringLiteral("M2")}});
        carpet = item(QStringLiteral("CARPETX"), 0, 0);
        kit = item(QStringLiteral("KITX"), 6, 0);
        line(1, labour, 4.0, 10, {}, QStringLiteral(""), vend("VA"));
        line(2, carpet, 20.0, 10, {}, QStringLiteral(""), vend("VA"));
        // The pieces of 6 and 4 make up the ten units of the carpet line. They are expected as two
        // detail rows, each with its room.
        cut(2, carpet, 6, QString(), 1001, QStringLiteral("Lounge"));
        cut(2, carpet, 4, QString(), 1002, QStringLiteral("Hall"));
        // A kit on the first contractor's list, present only so that its absence from the work
        // order can be checked.
        line(3, kit, 1.0, 1, {}, QStringLiteral(""), vend("VA"));
        // The second contractor has this line alone; taking the vendor off it leaves the document
        // with one contractor.
        line(4, labour, 4.0, 5, {}, QStringLiteral(""), vend("VB"));
        pdf = dir.filePath(QStringLiteral("printer.pdf"));
        DeclarePdfPrinter(pdf);
    }
    void TearDown() override
    {
        // Withdrawn for the same reason as in the purchase order fixture: the path ends with the
        // temporary directory.
        DeclarePdfPrinter({});
        PurchaseOrderTest::TearDown();
    }
    QString labour, carpet, kit;
    QTemporaryDir dir;
    QString pdf;
};

namespace {

// Looks into the e-mail batch while it is shown, then closes it.
class BatchWatcher : public ui::ScriptedPrompter {
public:
    QStringList files;
    QStringList subjects;
    // Starts true and falls at the first file not found. An empty batch would leave it true, so it
    // means something only together with the number of files.
    bool allThere = true;

protected:
    // Steps in where a modal dialog would run. The e-mail batch is read and closed here; other
    // dialogs go on to the scripted behaviour of the base class.
    int doRunModal(QDialog &dialog) override
    {
        if (auto *batch = qobject_cast<TfrmRaveEmail *>(&dialog)) {
            for (int i = 0; i < batch->EmailCount(); ++i) {
                files << batch->Email(i)->FileName;
                subjects << batch->Email(i)->Subject;
                // The files must be looked for while the batch is open, because they are expected
                // to be deleted once it closes.
                allThere = allThere && QFile::exists(batch->Email(i)->FileName);
            }
            // Ends the batch as a user would by cancelling it.
            return QDialog::Rejected;
        }
        return ScriptedPrompter::doRunModal(dialog);
    }
};

} // namespace

TEST_F(WorkOrderTest, ANumberTypedShortIsFoundPaddedAndListsItsContractorsUnticked)
{
    // Opened without a document, so the list fills only after a number is entered.
    TfrmIPWOLayers form(1, QString(), QString(), 0);
    form.edInvoice->setText(QStringLiteral("123"));
    // Called directly, as setting the text in code does not move the focus out of the field.
    form.edInvoiceExit();
    EXPECT_EQ(form.edInvoice->text(), QStringLiteral("     123"));
    ASSERT_EQ(form.ContractorCount(), 2);
    // With two contractors the user has to choose, so neither is ticked and OK waits for the first
    // tick.
    EXPECT_FALSE(form.IsTicked(0));
    EXPECT_FALSE(form.IsTicked(1));
    EXPECT_FALSE(form.bbnOK->isEnabled());
    form.ToggleTick(1);
    EXPECT_TRUE(form.bbnOK->isEnabled());
    EXPECT_TRUE(form.bbnEmail->isEnabled());

    // Leaves one contractor. With nothing to choose, it must come up ticked and OK enabled at
    // once.
    con->execute(QStringLiteral("UPDATE OEDet SET ParentVend = NULL WHERE ParentVend = :V"), {{QStringLiteral("V"), vend("VB")}});
    // The short number goes in through the constructor this time and must be found just as when it
    // is typed.
    TfrmIPWOLayers one(1, QStringLiteral("I"), QStringLiteral("123"), 0);
    ASSERT_EQ(one.ContractorCount(), 1);
    EXPECT_TRUE(one.IsTicked(0));
    EXPECT_TRUE(one.bbnOK->isEnabled());

    // With no contractor on any line there is nothing to print, and the constructor throws instead
    // of showing an empty list.
    con->execute(QStringLiteral("UPDATE OEDet SET ParentVend = NULL"));
    try {
        TfrmIPWOLayers none(1, QStringLiteral("I"), QStringLiteral("123"), 0);
        ADD_FAILURE() << "a document without contractors must be refused";
    } catch (const EZarnException &e) {
        EXPECT_EQ(e.number(), 6325);
    }
}

TEST_F(WorkOrderTest, LabourIsPricedByTheKindKitsNeverPrintAndCutsPrintTheirPieces)
{
    // Labour of ten units costs 10 * 4.00 = 40.00, or 10 * 2.50 = 25.00 on subcontract prices. The
    // kind without costs still calculates 40.00 in the details; only its print leaves the amount
    // out.
    struct Case {
        int mode;
        QString report;
        double unit, cost;
    } cases[] = {
        {1, kReportWOStdPrice, 4.0, 40.0},
        {3, kReportWOSubCost, 2.5, 25.0},
        {2, kReportWONoCost, 4.0, 40.0},
        // Alpha's own kind is standard prices.
        {0, kReportWOStdPrice, 4.0, 40.0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.mode);
        TfrmIPWOLayers form(c.mode, QStringLiteral("I"), QStringLiteral("123"), 1);
        // The form comes up with two contractors and no ticks, so Alpha in the first row must be
        // ticked before Run.
        form.ToggleTick(0);
        ASSERT_TRUE(form.IsTicked(0));
        QFile::remove(pdf);
        ui::ScopedScriptedPrompter script;
        form.Run();
        EXPECT_EQ(form.ReportsRun, QStringList{c.report});
        ASSERT_EQ(form.Details.rows.size(), 3); // labour, two cuts; no kit
        // Compared as Money and not as double, so the check is on exact amounts. Row 0 is the
        // labour line.
        EXPECT_EQ(form.Details.Value(0, QStringLiteral("UnitCost")).value<db::Money>(), db::Money::fromDouble(c.unit));
        EXPECT_EQ(form.Details.Value(0, QStringLiteral("Cost")).value<db::Money>(), db::Money::fromDouble(c.cost));
        const QString text = PdfText(pdf);
        for (const QString &s : {QStringLiteral("Alpha Mills"), QStringLiteral("Harbour Cafe"), QStringLiteral("Lounge"),
                                 QStringLiteral("Hall"), QStringLiteral("LAYING line")})
            EXPECT_TRUE(text.contains(s)) << s.toStdString() << "\n" << text.toStdString();
        EXPECT_FALSE(text.contains(QStringLiteral("KITX")));
        const QString amount = QStringLiteral("$%1").arg(c.cost, 0, 'f', 2);
        // Compares two truth values: the amount must be in the text for each mode except 2, and
        // must be missing there.
        EXPECT_EQ(text.contains(amount), c.mode != 2) << text.toStdString();
    }
}

TEST_F(WorkOrderTest, ContractorsDefaultKindAlsoPricesTheirLabourAndAnOddKindCountsAsStandard)
{
    // All lines go to one contractor, which is why the form below has it ticked without a call to
    // ToggleTick.
    con->execute(QStringLiteral("UPDATE OEDet SET ParentVend = :V"), {{QStringLiteral("V"), vend("VB")}});
    // The vendor's stored kinds are numbered one lower than the dialog's: stored 2 gives the
    // report of dialog mode 3, and stored 1 that of mode 2. The unknown 7 falls back to standard
    // prices.
    struct Case {
        int layerMode;
        QString report;
        double cost;
    } cases[] = {{2, kReportWOSubCost, 25.0}, {1, kReportWONoCost, 40.0}, {7, kReportWOStdPrice, 40.0}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.layerMode);
        con->execute(QStringLiteral("UPDATE VEND SET LayerWOMode = :M WHERE ID = :V"),
                     {{QStringLiteral("M"), c.layerMode}, {QStringLiteral("V"), vend("VB")}});
        // Mode 0 leaves the kind to the contractor's own setting, so the update above decides both
        // the report and the labour price.
        TfrmIPWOLayers form(0, QStringLiteral("I"), QStringLiteral("123"), 1);
        ASSERT_TRUE(form.IsTicked(0));
        ui::ScopedScriptedPrompter script;
        form.Run();
        EXPECT_EQ(form.ReportsRun, QStringList{c.report});
        // Row 0 is the first labour line with ten units: 25.00 or 40.00. The other labour line has
        // five units and would give 12.50 or 20.00.
        EXPECT_EQ(form.Details.Value(0, QStringLiteral("Cost")).value<db::Money>(), db::Money::fromDouble(c.cost));
    }
}

TEST_F(WorkOrderTest, EmailingTwoContractorsOffersOnePdfEachAndLeavesNoFolderBehind)
{
    // A mail folder of its own, so that it can be checked for being empty at the end.
    QTemporaryDir mail;
    setSys(QStringLiteral("MailTemp"), mail.path());
    reloadSys();
    auto watcher = std::make_unique<BatchWatcher>();
    // The prompter's ownership moves away on the next line; this plain pointer is kept to read
    // what the watcher has seen.
    BatchWatcher *seen = watcher.get();
    auto previous = ui::setPrompter(std::move(watcher));
    {
        TfrmIPWOLayers form(1, QStringLiteral("I"), QStringLiteral("123"), 0);
        form.ToggleTick(0);
        form.ToggleTick(1);
        form.bbnEmail->click();
        // Two contractors mean two folders, and both must be gone as soon as the click returns,
        // while the form is still alive.
        EXPECT_EQ(form.EmailFolders.size(), 2);
        for (const QString &f : form.EmailFolders)
            EXPECT_FALSE(QDir(f).exists()) << f.toStdString();
    }
    // Puts the earlier prompter back and takes the watcher in return. Holding it until the end of
    // the test keeps the pointer above valid for the checks that follow.
    const std::unique_ptr<ui::Prompter> used = ui::setPrompter(std::move(previous));
    // Asserted first, since the checks below index the list and rely on the watcher having met
    // both files.
    ASSERT_EQ(seen->files.size(), 2);
    EXPECT_TRUE(seen->allThere);
    for (const QString &f : seen->files) {
        // Both attachments have the same name, made from the number without its padding, so they
        // can exist side by side only in separate folders.
        EXPECT_EQ(QFileInfo(f).fileName(), QStringLiteral("Invoice 123.pdf"));
        EXPECT_TRUE(f.startsWith(mail.path() + QLatin1Char('/')));
        EXPECT_FALSE(QFile::exists(f));
    }
    EXPECT_NE(seen->files[0], seen->files[1]);
    EXPECT_EQ(seen->subjects, (QStringList{QStringLiteral("Invoice 123"), QStringLiteral("Invoice 123")}));
    // Not even an empty subfolder may stay in the mail folder.
    EXPECT_TRUE(QDir(mail.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).isEmpty());
}

TEST_F(WorkOrderTest, EmailWithoutAMailFolderIsRefusedInTheSystemsWords)
{
    // A path inside the temporary directory that was never created.
    setSys(QStringLiteral("MailTemp"), dir.filePath(QStringLiteral("missing")));
    reloadSys();
    try {
        // The error comes from the constructor, before a contractor is chosen or an e-mail asked
        // for.
        TfrmIPWOLayers form(1, QStringLiteral("I"), QStringLiteral("123"), 3);
        ADD_FAILURE() << "a missing mail folder must be refused";
    } catch (const EZarnException &e) {
        EXPECT_EQ(e.message(), QStringLiteral("Email Temp path not set correctly. Please set it in the system defaults."));
    }
}

TEST_F(WorkOrderTest, ThePrintTypesWorkOrderEntryAsksTheKindAndPrintsThatWorkOrderOfTheDocument)
{
    // The answers serve two dialogs in order: the first picks the kind and confirms, the second
    // puts the focus on the contractor grid, ticks the current row with the space bar and
    // confirms.
    ui::ScopedScriptedPrompter script({QStringLiteral("do rgSelect_3"), QStringLiteral("do bbnOK"), // Subcontractor Prices
                                       QStringLiteral("focus dbgVendors"), QStringLiteral("key Space"),
                                       QStringLiteral("do bbnOK")});
    SelectLayersWorkOrder(docNumber, docType, 1);
    // No answer may be left over; a remainder would mean that a dialog did not appear or ended
    // early.
    EXPECT_EQ(script->remaining(), 0);
    const QString text = PdfText(pdf);
    // $25.00 is ten units of labour at the subcontract cost of 2.50, so the chosen kind reached
    // the pricing as well as the heading.
    for (const QString &s : {QStringLiteral("WORK ORDER (S/C PRICES)"), QStringLiteral("Alpha Mills"), QStringLiteral("$25.00")})
        EXPECT_TRUE(text.contains(s)) << s.toStdString() << "\n" << text.toStdString();
}

TEST_F(POPrintTest, AVendorRunPrintsItsStockAndMultiOrdersEachInItsOwnLayoutAndMarksNothing)
{
    const QString multi = QStringLiteral("PO2").rightJustified(10);
    insert(QStringLiteral("IP"), {{"NUMBER", multi}, {"ID", vend("VA")}, {"TYPE", QStringLiteral("M")},
                                  {"DATE", QDate::currentDate()}, {"COST", 40.0}, {"PRINTED", false}});
    insert(QStringLiteral("IPDet"), {{"NUMBER", multi}, {"TYPE", QStringLiteral("M")}, {"ITEM", wool},
                                     {"DESC", QStringLiteral("Multi wool line")}, {"QTY", 4.0}, {"COST", 10.0},
                                     {"EXTEND", 40.0}, {"Factor", 3.0}, {"CANCELLED", false}});
    // Sets both orders to a known state, so that the count after the run can only come from the
    // run itself.
    con->execute(QStringLiteral("UPDATE IP SET PRINTED = FALSE"));
    std::unique_ptr<TfrmPOPrint> form = TfrmPOPrint::CreateForVendor(*dm, vend("VA"));
    EXPECT_EQ(form->Orders().size(), 2);
    {
        QFile::remove(pdf);
        // Each order opens its own output dialog, hence two answers for two orders.
        ui::ScopedScriptedPrompter script({QStringLiteral("do bbnPrint"), QStringLiteral("do bbnPrint")});
        EXPECT_TRUE(form->Execute());
    }
    // Checks the order of printing as well as the layouts: the stock order first, then the
    // multi-document one.
    EXPECT_EQ(form->ReportsRun, (QStringList{kReportPurchaseOrder, kReportPurchaseOrderMulti}));
    const QString text = PdfText(pdf);
    EXPECT_TRUE(text.contains(QStringLiteral("Multi wool line"))) << text.toStdString();
    // The multi-document order names no ship-to: it comes to the shop.
    const QStringList lines = text.split(QLatin1Char('\n'));
    // In a string list this search must match a whole line, which is why the pattern has .* on
    // both sides. It gives -1 when no line fits.
    const qsizetype head = lines.indexOf(QRegularExpression(QStringLiteral(".*Deliver To.*")));
    ASSERT_GE(head, 0) << text.toStdString();
    // The line below the heading must begin in the same column, which ties the name to the
    // delivery block and not to a neighbouring one.
    EXPECT_EQ(lines.value(head + 1).indexOf(QStringLiteral("New Company")), lines[head].indexOf(QStringLiteral("Deliver To")))
        << text.toStdString();
    // Printing alone must neither mark an order as printed nor post it.
    EXPECT_EQ(con->scalar(QStringLiteral("SELECT COUNT(*) FROM IP WHERE PRINTED = TRUE OR POSTED = TRUE")).toInt(), 0);
    // Once both are posted there is nothing left to print for the vendor.
    con->execute(QStringLiteral("UPDATE IP SET POSTED = TRUE"));
    try {
        // The vendor has orders, but none unposted, and creating the form already throws; there is
        // no form with an empty list to handle.
        TfrmPOPrint::CreateForVendor(*dm, vend("VA"));
        ADD_FAILURE() << "a vendor without unposted orders must be refused";
    } catch (const EZarnException &e) {
        EXPECT_EQ(e.number(), 6306);
    }
}

TEST_F(POPrintTest, DeliverToPrintsTheAddressTheShipModeNamesWholeAtItsLongest)
{
    // Every value as long as its field holds.
    const QString ship[] = {QStringLiteral("Harbourside Apartments Body Corp 12"), QStringLiteral("Level 14 Waterfront Tower Building"),
                            QStringLiteral("1234 Tamaki Drive Mission Bay North"), QStringLiteral("Auckland Central Business Dist 1010")};
    con->execute(QStringLiteral("UPDATE OE SET SHIPTO1 = :A, SHIPTO2 = :B, SHIPTO3 = :C, SHIPTO4 = :D WHERE NUMBER = :N"),
                 {{QStringLiteral("A"), ship[0]}, {QStringLiteral("B"), ship[1]}, {QStringLiteral("C"), ship[2]},
                  {QStringLiteral("D"), ship[3]}, {QStringLiteral("N"), docNumber}});
    // City and postcode are stored apart but expected on one printed line, so the longest city is
    // joined with 1061 in the check.
    insert(QStringLiteral("Warehouse"), {{"Description", QStringLiteral("Penrose depot")},
                                         {"Addr1", QStringLiteral("Unit 27 Penrose Industrial Estate 4")},
                                         {"City", QStringLiteral("Penrose Onehunga Ellerslie Sth")}, {"Zip", QStringLiteral("1061")}});
    // The row has just been added, so the highest ID is taken as its own.
    const QString warehouse = con->scalar(QStringLiteral("SELECT MAX(ID) FROM Warehouse")).toString();
    setSys(QStringLiteral("COMPANY"), QStringLiteral("Tarrowdale Floors and Blinds Ltd."));
    setSys(QStringLiteral("ADDRESS1"), QStringLiteral("Unit 9, 214 Great South Road East"));
    setSys(QStringLiteral("CITY"), QStringLiteral("Auckland"));
    reloadSys();
    // Ship mode 2 takes the customer's address and 1 the warehouse's; with 0 and no document the
    // goods go to the shop. Each case also lists texts of the other addresses, which must stay out
    // of the block.
    struct Case {
        const char *name;
        int mode;
        bool stock;
        QString delivery; // the shop's own delivery address, when it keeps one
        QStringList shown, hidden;
    } cases[] = {
        {"the customer's ship-to", 2, false, {}, {ship[0], ship[1], ship[2], ship[3]}, {QStringLiteral("Penrose")}},
        {"a warehouse", 1, false, {},
         {QStringLiteral("Unit 27 Penrose Industrial Estate 4"), QStringLiteral("Penrose Onehunga Ellerslie Sth 1061")},
         {ship[1]}},
        {"a stock order to the shop's delivery address", 0, true, QStringLiteral("Gate 3 Loading Bay 88 Carbine Rd."),
         {QStringLiteral("Tarrowdale Floors and Blinds Ltd."), QStringLiteral("Gate 3 Loading Bay 88 Carbine Rd.")},
         {QStringLiteral("214 Great South Road"), ship[1]}},
        {"a stock order to a shop without one", 0, true, {},
         {QStringLiteral("Tarrowdale Floors and Blinds Ltd."), QStringLiteral("Unit 9, 214 Great South Road East")},
         {ship[1]}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Set again on every pass, or the delivery address of the third case would still be there
        // in the fourth.
        setSys(QStringLiteral("WADDRESS1"), c.delivery);
        reloadSys();
        // An empty QVariant writes NULL, which turns the order into a stock order without a
        // customer document. The warehouse is set only for mode 1, so no earlier choice remains.
        con->execute(QStringLiteral("UPDATE IP SET ShipMode = :M, WareHouseID = :W, PONUMBER = :D, POTYPE = :T WHERE NUMBER = :P"),
                     {{QStringLiteral("M"), c.mode}, {QStringLiteral("W"), c.mode == 1 ? warehouse.toInt() : 0},
                      {QStringLiteral("D"), c.stock ? QVariant() : QVariant(docNumber)},
                      {QStringLiteral("T"), c.stock ? QVariant() : QVariant(docType)}, {QStringLiteral("P"), po}});
        const QString text = printed();
        const QStringList lines = text.split(QLatin1Char('\n'));
        const qsizetype head = lines.indexOf(QRegularExpression(QStringLiteral(".*Deliver To.*")));
        ASSERT_GE(head, 0) << text.toStdString();
        // The column of the heading is the left edge that each address line is measured against.
        const int column = int(lines[head].indexOf(QStringLiteral("Deliver To")));
        // Each line whole, under the heading, apart from the vendor's and the order's columns.
        const QString block = lines.mid(head, 9).join(QLatin1Char('\n'));
        for (const QString &s : c.shown) {
            const QStringList with = linesWith(block, s);
            // One line holding the full text proves that the value was neither cut off nor
            // wrapped.
            ASSERT_EQ(with.size(), 1) << s.toStdString() << "\n" << text.toStdString();
            EXPECT_EQ(with[0].indexOf(s), column) << with[0].toStdString();
            // After the value there must be two blanks or the end of the line. A single blank
            // would mean that it runs up against the next column.
            EXPECT_TRUE(with[0].mid(column + s.size()).startsWith(QStringLiteral("  ")) || with[0].size() == column + s.size())
                << with[0].toStdString();
        }
        for (const QString &s : c.hidden)
            EXPECT_TRUE(linesWith(block, s).isEmpty()) << s.toStdString() << "\n" << text.toStdString();
        // The long addresses must not disturb the rest of the page: the order label and the
        // vendor's name and street each remain on exactly one line.
        for (const char *label : {"PO #", "Alpha Mills", "1 Mill Road"})
            EXPECT_EQ(linesWith(text, QLatin1String(label)).size(), 1) << label;
    }
}
