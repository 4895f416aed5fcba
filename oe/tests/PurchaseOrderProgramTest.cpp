// Tried as a new user would: in kvooe the demo order's ticked lines are
// ordered from the editor's Details page (one purchase order per vendor,
// posted), and in kvocm a layer work order of the demo invoice goes to the
// printer the environment declares and reads back as the contractor's.

#include "zarn/test/ModuleProgramTest.h"

#include "zarn/db/Connection.h"
#include "zarn/db/Query.h"
#include "zarn/orders/DemoPurchaseOrders.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace zarn;

namespace {

class OEPurchaseOrderProgram : public test::ModuleProgramTest {
protected:
    OEPurchaseOrderProgram() : ModuleProgramTest(QStringLiteral("kvooe"), test::ShopDataset::Kind::Shop) {}
};

class CMWorkOrderProgram : public test::ModuleProgramTest {
protected:
    CMWorkOrderProgram() : ModuleProgramTest(QStringLiteral("kvocm"), test::ShopDataset::Kind::Shop) {}
};

QString pdfText(const QString &path)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
    p.waitForFinished(60000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

TEST_F(OEPurchaseOrderProgram, ProcessPOOrdersTheDemoOrdersTickedLinesFromBothVendorsAndPostsThem)
{
    const QString number = orders::DemoTickedOrder(*con);
    ASSERT_FALSE(number.isEmpty());
    const QString customer =
        con->scalar(QStringLiteral("SELECT ID FROM OE WHERE NUMBER = :N AND TYPE = 'O'"), {{QStringLiteral("N"), number}}).toString();
    // Found by its job: the customer's other documents may share its number
    // (an invoice of the same day, on some days the demo is made for), never
    // its job.
    const QString job =
        con->scalar(QStringLiteral("SELECT JOBNO FROM OE WHERE NUMBER = :N AND TYPE = 'O'"), {{QStringLiteral("N"), number}}).toString();
    ASSERT_EQ(con->scalar(QStringLiteral("SELECT COUNT(*) FROM OE WHERE ID = :C AND UPPER(JOBNO) LIKE :J"),
                          {{QStringLiteral("C"), customer}, {QStringLiteral("J"), QStringLiteral("%") + job.trimmed() + QStringLiteral("%")}})
                  .toInt(),
              1);
    // Printing is left for later; the demo orders post at once.
    con->execute(QStringLiteral("UPDATE Sys SET POOPTPRINT = FALSE"));
    const int before = con->scalar(QStringLiteral("SELECT COUNT(*) FROM IP")).toInt();
    QStringList earlier;
    {
        db::Query q(con, QStringLiteral("SELECT NUMBER FROM IP"));
        q.open();
        for (; !q.eof(); q.next())
            earlier << q[QStringLiteral("NUMBER")].asString();
    }
    const QStringList script{
        QStringLiteral("do mnuSalEnt"),
        QStringLiteral("focus dbedCustID"),
        QStringLiteral("type ") + customer.trimmed(),
        QStringLiteral("key Return"),
        QStringLiteral("do rbFind2"), // by job
        QStringLiteral("focus edFind"),
        QStringLiteral("type ") + job.trimmed(),
        QStringLiteral("do actFind"),
        QStringLiteral("do tsDetails"),
        QStringLiteral("do actAging"), // Process PO
        // The carpet mill's options: a dispatch method chosen, then OK.
        QStringLiteral("focus cmbMethod"),
        QStringLiteral("key Down"),
        QStringLiteral("do bbnOK"),
        QStringLiteral("cancel"),          // no extra charges
        QStringLiteral("do bbnAutogen"),   // the next purchase-order number
        // The vinyl supplier's.
        QStringLiteral("focus cmbMethod"),
        QStringLiteral("key Down"),
        QStringLiteral("do bbnOK"),
        QStringLiteral("cancel"),
        QStringLiteral("do bbnAutogen"),
        QStringLiteral("ok"),          // the orders raised
        QStringLiteral("do actOK"),
        QStringLiteral("quit"),
    };
    const Run r = run({QStringLiteral("9"), QStringLiteral("ADMIN")}, issueTicket(), script);
    EXPECT_EQ(r.exitCode, 0) << qPrintable(r.log.join(QLatin1Char('\n'))) << qPrintable(r.errors);
    EXPECT_EQ(con->scalar(QStringLiteral("SELECT COUNT(*) FROM IP")).toInt(), before + 2);
    db::Query q(con, QStringLiteral("SELECT P.NUMBER, P.ID, P.POSTED FROM IP P WHERE P.PONUMBER = :N AND P.POTYPE = 'O' ORDER BY P.ID"));
    q.setParam(QStringLiteral("N"), number);
    q.open();
    QStringList vendors;
    for (; !q.eof(); q.next()) {
        // The demo's own earlier order of the same document is not posted.
        if (earlier.contains(q[QStringLiteral("NUMBER")].asString()))
            continue;
        vendors << q[QStringLiteral("ID")].asString().trimmed();
        EXPECT_TRUE(q[QStringLiteral("POSTED")].asBoolean()) << vendors.last().toStdString();
    }
    ASSERT_EQ(vendors.size(), 2);
    EXPECT_TRUE(vendors.contains(QStringLiteral("2001")));
    EXPECT_TRUE(vendors.contains(QStringLiteral("2002")));
    EXPECT_EQ(con->scalar(QStringLiteral("SELECT COUNT(*) FROM OEDet WHERE Number = :N AND Type = 'O' AND POStatus = 'T'"),
                          {{QStringLiteral("N"), number}})
                  .toInt(),
              0);
    bool summary = false;
    for (const QString &l : r.log)
        summary = summary || l.contains(QStringLiteral("Purchase orders raised:"));
    EXPECT_TRUE(summary) << qPrintable(r.log.join(QLatin1Char('\n')));
}

// Ended both ways a run ends: the script's quit, and File > E&xit as a user
// ends it after printing through the unseen output dialog.
TEST_F(CMWorkOrderProgram, TheStdPricesWorkOrderOfTheDemoInvoiceGoesToTheDeclaredPrinterAndTheProgramEndsByQuitOrExit)
{
    const QString number = orders::DemoContractorsInvoice(*con);
    ASSERT_FALSE(number.isEmpty());
    for (const QString &ending : {QStringLiteral("quit"), QStringLiteral("do Exit1")}) {
        SCOPED_TRACE(ending.toStdString());
        QTemporaryDir out;
        const QString pdf = out.filePath(QStringLiteral("printer.pdf"));
        qputenv("ZARN_PDF_PRINTER", pdf.toLocal8Bit());
        const QStringList script{
            QStringLiteral("do mnuRptLayersStd"),
            QStringLiteral("focus edInvoice"),
            QStringLiteral("type ") + number.trimmed(),
            QStringLiteral("key Return"),
            QStringLiteral("focus dbgVendors"),
            QStringLiteral("key Space"),   // the first contractor
            QStringLiteral("do bbnOK"),
            QStringLiteral("do bbnPrint"), // "Output Options": to the printer
            ending,
        };
        const Run r = run({QStringLiteral("9"), QStringLiteral("ADMIN")}, issueTicket(), script);
        qunsetenv("ZARN_PDF_PRINTER");
        EXPECT_EQ(r.exitCode, 0) << qPrintable(r.log.join(QLatin1Char('\n'))) << qPrintable(r.errors);
        const QString text = pdfText(pdf);
        for (const QString &s : {QStringLiteral("WORK ORDER"), QStringLiteral("Dave Kereama Flooring Installs"),
                                 QStringLiteral("Carpet laying per m2"), number.trimmed()})
            EXPECT_TRUE(text.contains(s)) << s.toStdString() << "\n" << text.toStdString();
        EXPECT_FALSE(text.contains(QStringLiteral("Rangi Floor Fitting")));
    }
}

} // namespace
