// The purchase-order options, the cancel warning and the work-order dialog
// over the demo shop, and the demo's purchase orders as printed, rendered to
// PNG files for a person to look at ($ZARN_SCREENSHOT_DIR, else
// zarn-po-screens in the temporary folder). Each picture is checked to show
// what it is of.

#include "zarn/base/ModuleStart.h"
#include "zarn/base/Print.h"
#include "zarn/base/StrUtil.h"
#include "zarn/base/TblSys.h"
#include "zarn/db/Query.h"
#include "zarn/orders/DemoPurchaseOrders.h"
#include "zarn/orders/IPWOLayers.h"
#include "zarn/orders/POPrint.h"
#include "zarn/orders/PurchaseOrderRaise.h"
#include "zarn/test/Artifacts.h"
#include "zarn/test/ShopDataset.h"
#include "zarn/ui/Prompt.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QPlainTextEdit>
#include <QProcess>
#include <QTableWidget>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace zarn;
using namespace zarn::orders;

namespace {

// Shows the purchase order and work order dialogs over a demo shop and prints its documents,
// saving each as a PNG after checking what it contains. Dialogs are grabbed straight from the
// widget, while printed documents go to a PDF, are read back as text and are then turned into an
// image by pdftoppm. The fixture opens the demo database and signs in a user before each test and
// undoes both afterwards. The pictures share one folder, created on demand, and have fixed names,
// so a new run replaces those of the last.
QString shotDir()
{
    const QString dir = qEnvironmentVariable("ZARN_SCREENSHOT_DIR", QDir::temp().filePath(QStringLiteral("zarn-po-screens")));
    QDir().mkpath(dir);
    return dir;
}

} // namespace

class POScreens : public ::testing::Test {
protected:
    void SetUp() override
    {
        dm = TdmSys::Create(ds.path());
        con = dm->MainCon();
        // The signed-in user is kept outside the fixture, which is why TearDown sets it back to an
        // empty one.
        SetCurrentModuleUser({QStringLiteral("ADMIN"), QStringLiteral("Admin"), QString(), QLatin1Char('9')});
        InstallPurchaseOrderOutput();
    }
    void TearDown() override
    {
        SetCurrentModuleUser({});
        // Let go of here, while the dataset it was opened on still exists.
        dm.reset();
    }
    // Declared first and therefore destroyed last: the data module and the connection below both
    // work on this dataset.
    test::ShopDataset ds;
    std::unique_ptr<TdmSys> dm;
    db::ConnectionPtr con;
};

TEST_F(POScreens, TheThreeDialogsOverTheDemoShop)
{
    {
        // Order numbers in this shop are padded to six characters, here two spaces and 2001.
        TfrmPOOptions form(RightJustify(QStringLiteral("2001"), 6));
        form.show();
        EXPECT_EQ(form.windowTitle(), QStringLiteral("Confirm PO Options for : Tasman Carpet Mills Ltd"));
        EXPECT_TRUE(form.grab().save(QDir(shotDir()).filePath(QStringLiteral("po-options.png"))));
    }
    {
        const QString order = DemoTickedOrder(*con);
        // More than one purchase order may belong to the document; the lowest number makes the
        // choice repeatable.
        const QString po = con->scalar(QStringLiteral("SELECT MIN(NUMBER) FROM IP WHERE PONUMBER = :N AND POTYPE = 'O'"),
                                       {{QStringLiteral("N"), order}})
                               .toString();
        ASSERT_FALSE(po.isEmpty());
        // Ties a line of the demo document to the order, because the cancel dialog finds its order
        // through the line's PONumber. The item code is padded to fifteen characters to match the
        // stored one.
        con->execute(QStringLiteral("UPDATE OEDet SET PONumber = :P, POStatus = 'U' WHERE Number = :N AND Type = 'O' AND Item = :I"),
                     {{QStringLiteral("P"), po}, {QStringLiteral("N"), order}, {QStringLiteral("I"), RightJustify(QStringLiteral("KAURI-SAND"), 15)}});
        // The dialog identifies the line by its record number, which is read back here instead of
        // being assumed.
        const double record = con->scalar(QStringLiteral("SELECT RecordNo FROM OEDet WHERE Number = :N AND Type = 'O' AND PONumber = :P"),
                                          {{QStringLiteral("N"), order}, {QStringLiteral("P"), po}})
                                  .toDouble();
        TfrmPOCancel form(order, QStringLiteral("O"), record);
        // The reason enables OK, so the picture shows the dialog ready to confirm. The button is
        // not clicked, and the order stays as it is.
        form.mmReason->setPlainText(QStringLiteral("Customer chose another colour"));
        form.show();
        EXPECT_TRUE(form.bbnOK->isEnabled());
        EXPECT_TRUE(form.grab().save(QDir(shotDir()).filePath(QStringLiteral("po-cancel.png"))));
    }
    {
        TfrmIPWOLayers form(1, QString(), QString(), 0);
        // The number goes in without its padding, as a user would type it; edInvoiceExit then
        // looks it up and fills the list.
        form.edInvoice->setText(DemoContractorsInvoice(*con).trimmed());
        form.edInvoiceExit();
        // One contractor of the two is ticked so that the picture shows both states.
        form.ToggleTick(0);
        form.show();
        ASSERT_EQ(form.ContractorCount(), 2);
        EXPECT_EQ(form.dbgVendors->item(0, 0)->text(), QStringLiteral("Dave Kereama Flooring Installs"));
        EXPECT_EQ(form.dbgVendors->item(1, 0)->text(), QStringLiteral("Rangi Floor Fitting Ltd"));
        EXPECT_TRUE(form.grab().save(QDir(shotDir()).filePath(QStringLiteral("wo-layers.png"))));
    }
}

TEST_F(POScreens, TheDemoPurchaseOrdersAsPrinted)
{
    QTemporaryDir dir;
    // The first text is an SQL condition that selects the order by what it contains, so the test
    // does not depend on demo order numbers. The second names both the PDF and the picture.
    struct Case {
        const char *where, *file;
        QStringList shows;
    } cases[] = {
        {"COMMENTS LIKE 'Three cuts%'", "po-standard", {QStringLiteral("Tasman Carpet Mills Ltd"), QStringLiteral("Freight to the shop"),
                              QStringLiteral("Bendable Bay Curtain Track")}},
        {"TYPE = 'M'", "po-multi", {QStringLiteral("Comfortstep Underlays Ltd"), QStringLiteral("Bonded Foam Underlay 10mm")}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.file);
        const QString po = con->scalar(QStringLiteral("SELECT MAX(NUMBER) FROM IP WHERE ") + QLatin1String(c.where)).toString();
        // MAX over no rows gives NULL, which arrives here as an empty text; without this stop the
        // print would be asked for an order without a number.
        ASSERT_FALSE(po.isEmpty());
        const QString pdf = dir.filePath(QString::fromLatin1(c.file) + QStringLiteral(".pdf"));
        // Each case declares a PDF of its own, so the text read below cannot come from the case
        // before.
        DeclarePdfPrinter(pdf);
        {
            ui::ScopedScriptedPrompter script({QStringLiteral("do bbnPrint")});
            EXPECT_TRUE(PrintPurchaseOrders(QStringLiteral("P"), QString(), po, QString(), false));
        }
        DeclarePdfPrinter({});
        const QString text = test::pdfText(pdf);
        for (const QString &s : c.shows)
            EXPECT_TRUE(text.contains(s)) << s.toStdString() << "\n" << text.toStdString();
        QProcess p;
        // With -singlefile, pdftoppm writes the first page alone and adds just .png to the given
        // name, without a page number. That is the name the check below loads.
        p.start(QStringLiteral("pdftoppm"), {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("80"),
                                             QStringLiteral("-singlefile"), pdf,
                                             QDir(shotDir()).filePath(QString::fromLatin1(c.file))});
        p.waitForFinished(60000);
        // QImage is null when the file is missing or cannot be read, so this also stands in for a
        // check of the exit code.
        EXPECT_FALSE(QImage(QDir(shotDir()).filePath(QString::fromLatin1(c.file) + QStringLiteral(".png"))).isNull());
    }
}

TEST_F(POScreens, TheDemoInvoicesSubcontractWorkOrderAsPrinted)
{
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("wo.pdf"));
    DeclarePdfPrinter(pdf);
    {
        ui::ScopedScriptedPrompter script;
        // Kind 0 leaves the prices to the contractor, which is why the subcontract report is
        // expected further down without being asked for.
        TfrmIPWOLayers form(0, QStringLiteral("I"), DemoContractorsInvoice(*con), 1);
        // Asserted before the tick, since row 1 exists only with two contractors.
        ASSERT_EQ(form.ContractorCount(), 2);
        form.ToggleTick(1); // Rangi Floor Fitting, on subcontract prices by default
        form.Run();
        // One contractor ticked means one report run, and the list is compared as a whole.
        EXPECT_EQ(form.ReportsRun, QStringList{kReportWOSubCost});
    }
    DeclarePdfPrinter({});
    const QString text = test::pdfText(pdf);
    // Six square metres of vinyl laying at the subcontract 12.00.
    for (const QString &s : {QStringLiteral("Rangi Floor Fitting Ltd"), QStringLiteral("Vinyl laying per m2"), QStringLiteral("$72.00")})
        EXPECT_TRUE(text.contains(s)) << s.toStdString() << "\n" << text.toStdString();
    // Laying work that is not on the ticked contractor's order must not show up in it.
    EXPECT_FALSE(text.contains(QStringLiteral("Carpet laying")));
    QProcess p;
    p.start(QStringLiteral("pdftoppm"), {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("80"), QStringLiteral("-singlefile"),
                                         pdf, QDir(shotDir()).filePath(QStringLiteral("wo-subcost"))});
    // Waits up to a minute for the conversion, as the picture can be loaded only after the process
    // has written it.
    p.waitForFinished(60000);
    EXPECT_FALSE(QImage(QDir(shotDir()).filePath(QStringLiteral("wo-subcost.png"))).isNull());
}
