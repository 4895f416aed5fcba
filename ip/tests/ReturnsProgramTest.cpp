// "Request RMA" and "Stock Wastage" tried in a real kvoip on the demo shop,
// as a new user would.

#include "zarn/test/Artifacts.h"
#include "zarn/test/ModuleProgramTest.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace zarn;

namespace {

class ReturnsProgram : public test::ModuleProgramTest {
protected:
    ReturnsProgram() : ModuleProgramTest(QStringLiteral("kvoip"), test::ShopDataset::Kind::Shop) {}
    QVariant value(const QString &sql, const db::Params &p = {}) { return con->scalar(sql, p); }
};

// The received customer order found in the purchase-order editor, "Request
// RMA" on its Items page, its one roll ticked (Space on Tick) with 3 rolls
// to return, OK: the dispatch dialog, the counter's RMA number and the
// counter's invoice number taken, the adjustment batch posted, No to
// printing. Then "Stock Wastage" opened and the program left by Exit.
TEST_F(ReturnsProgram, ANewUserReturnsTheCustomerOrdersRollAndLeavesWithStockWastageOpen)
{
    const QString po = value(QStringLiteral("SELECT NUMBER FROM IP WHERE COMMENTS LIKE 'Returnable: Tasman%'")).toString();
    ASSERT_FALSE(po.isEmpty());
    const QString roll = QStringLiteral("    R-TASMAN-01");
    const double onHand = value(QStringLiteral("SELECT ONHAND FROM ITEM WHERE ITEM = :I"), {{QStringLiteral("I"), roll}}).toDouble();
    const int ips = value(QStringLiteral("SELECT COUNT(*) FROM IP WHERE RMA = TRUE")).toInt();
    const Run r = run({QStringLiteral("9"), QStringLiteral("ADMIN")}, issueTicket(),
                      {QStringLiteral("do mnuInvEnterEditPurchaseOrder"), QStringLiteral("do rbFind1"), QStringLiteral("focus edFind"),
                       QStringLiteral("type ") + po.trimmed(), QStringLiteral("do bbnFind"), QStringLiteral("do tsItems"),
                       QStringLiteral("do actRMA"), QStringLiteral("focus dbgLines"), QStringLiteral("key End"),
                       QStringLiteral("key Space"),
                       QStringLiteral("key Left"), QStringLiteral("type 3"), QStringLiteral("key Tab"), QStringLiteral("key Left"), QStringLiteral("shows 3.00"),
                       QStringLiteral("do bbnOK"),
                       QStringLiteral("focus cmbMethod"), QStringLiteral("key Down"),
                       QStringLiteral("do bbnOK"),        // road freight, the dates as proposed
                       QStringLiteral("do bbnAutogen"),   // the RMA number from the counter
                       QStringLiteral("do bbnAutoGen"),   // the invoice number from the counter
                       QStringLiteral("yes"),             // post the batch
                       QStringLiteral("ok"),              // posted
                       QStringLiteral("no"),              // no print
                       QStringLiteral("do mniInventoryStockWastage"), QStringLiteral("do Exit1")});
    EXPECT_EQ(r.exitCode, 0) << qPrintable(r.log.join(QLatin1Char('\n')) + r.errors);
    const QString log = r.log.join(QLatin1Char('\n'));
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM IP WHERE RMA = TRUE")).toInt(), ips + 1) << qPrintable(log + r.errors);
    const QString rma = value(QStringLiteral("SELECT NUMBER FROM IP WHERE RMAPONo = :P"), {{QStringLiteral("P"), po}}).toString();
    ASSERT_FALSE(rma.isEmpty()) << qPrintable(log);
    const QString invoice = value(QStringLiteral("SELECT PONUMBER FROM IP WHERE NUMBER = :N"), {{QStringLiteral("N"), rma}}).toString();
    EXPECT_TRUE(log.contains(QStringLiteral("RMA # : ") + rma.trimmed())) << qPrintable(log);
    EXPECT_TRUE(log.contains(QStringLiteral("Invoice # : ") + invoice.trimmed())) << qPrintable(log);
    EXPECT_TRUE(log.contains(QStringLiteral("Credit # : "))) << qPrintable(log);
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM OEDet WHERE NUMBER = :N AND \"TYPE\" = 'I' AND QTYSHIP = 30"),
                    {{QStringLiteral("N"), invoice}})
                  .toInt(),
              1);
    // The batch is posted: its header gone, the roll out again (in by the
    // credit, out by the adjustment).
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM BATCHTTL WHERE \"DESC\" = 'RMA Returned Stock'")).toInt(), 0) << qPrintable(log);
    EXPECT_DOUBLE_EQ(value(QStringLiteral("SELECT ONHAND FROM ITEM WHERE ITEM = :I"), {{QStringLiteral("I"), roll}}).toDouble(), onHand);
    EXPECT_TRUE(log.contains(QStringLiteral("Inventory Adjustment posting completed."))) << qPrintable(log);
}

} // namespace

namespace {

// The multi order's Aspen roll returned, Yes to printing the RMA: the order
// goes to the printer (a PDF file here) with its number on it.
TEST_F(ReturnsProgram, YesToThePrintQuestionPrintsTheRMAOrder)
{
    const QString po = value(QStringLiteral("SELECT NUMBER FROM IP WHERE COMMENTS = 'Returnable: rolls for two customers'")).toString();
    ASSERT_FALSE(po.isEmpty());
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("printer.pdf"));
    qputenv("ZARN_PDF_PRINTER", pdf.toUtf8());
    const Run r = run({QStringLiteral("9"), QStringLiteral("ADMIN")}, issueTicket(),
                      {QStringLiteral("do mnuInvEnterEditPurchaseOrder"), QStringLiteral("do rbFind1"), QStringLiteral("focus edFind"),
                       QStringLiteral("type ") + po.trimmed(), QStringLiteral("do bbnFind"), QStringLiteral("do tsItems"),
                       QStringLiteral("do actRMA"), QStringLiteral("focus dbgLines"), QStringLiteral("key End"),
                       QStringLiteral("key Space"), QStringLiteral("key Left"), QStringLiteral("type 2"), QStringLiteral("key Tab"),
                       QStringLiteral("do bbnOK"), QStringLiteral("focus cmbMethod"), QStringLiteral("key Down"),
                       QStringLiteral("do bbnOK"), QStringLiteral("do bbnAutogen"), QStringLiteral("do bbnAutoGen"),
                       QStringLiteral("yes"), QStringLiteral("ok"),
                       QStringLiteral("yes"), // print the RMA
                       QStringLiteral("do bbnPrint"), // on the printer
                       QStringLiteral("quit")});
    qunsetenv("ZARN_PDF_PRINTER");
    const QString log = r.log.join(QLatin1Char('\n'));
    EXPECT_EQ(r.exitCode, 0) << qPrintable(log + r.errors);
    const QString rma = value(QStringLiteral("SELECT NUMBER FROM IP WHERE RMAPONo = :P"), {{QStringLiteral("P"), po}}).toString();
    ASSERT_FALSE(rma.isEmpty()) << qPrintable(log);
    EXPECT_TRUE(log.contains(QStringLiteral("Invoices # : "))) << qPrintable(log);
    ASSERT_TRUE(QFile::exists(pdf)) << qPrintable(log);
    const QString text = test::pdfText(pdf);
    EXPECT_TRUE(text.contains(rma.trimmed())) << qPrintable(text);
}

} // namespace
