// The demo dataset shows the commission preparation and the WIP update at work.

#include "zarn/base/TblSys.h"
#include "zarn/db/Connection.h"
#include "zarn/base/StrUtil.h"
#include "zarn/oe/CommPrep.h"
#include "zarn/oe/OEIntegrityRpt.h"
#include "zarn/oe/OEPurge.h"
#include "zarn/oe/UpdateWIP.h"
#include "zarn/test/ShopDataset.h"
#include "zarn/ui/Prompt.h"
#include "DemoOEDocuments.h"

#include <QDir>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <gtest/gtest.h>

namespace zarn::oe::test {
namespace {

TEST(OEToolsDemoTest, TheDemoShopHasCommissionToPayAndStaleWIP)
{
    ui::ScopedScriptedPrompter prompts;
    zarn::test::ShopDataset ds;
    auto sys = TdmSys::Create(ds.path());
    const db::ConnectionPtr con = sys->MainCon();

    EXPECT_GT(con->scalar(QStringLiteral("SELECT COUNT(*) FROM CustBal WHERE WIP = 9999.99")).toInt(), 0);
    UpdateCustomerWIP(*con);
    EXPECT_EQ(con->scalar(QStringLiteral("SELECT COUNT(*) FROM CustBal WHERE WIP = 9999.99")).toInt(), 0);

    TfrmCommPrep prep(con, QStringLiteral("Hemi Walker"));
    EXPECT_GE(prep.Rows().size(), 1u);
}

// The demo's documents for the integrity report and the purge: the tools'
// invoice put a cent off, as an older release left it, is listed and
// corrected (line and subtotal) and then passes;
// Normal takes last year's quotes and group with its member, Affecting Stock
// last year's order with its posted purchase order.
TEST(OEToolsDemoTest, TheDemoShopHasAnInvoiceACentOffAndLastYearsQuotesAndOrder)
{
    ui::ScopedScriptedPrompter prompts;
    zarn::test::ShopDataset ds;
    auto sys = TdmSys::Create(ds.path());
    const db::ConnectionPtr con = sys->MainCon();
    zarn::test::ShopDataset::PutDemoToolsInvoiceACentOff(*con);
    const QString invoice = QLatin1String(zarn::tools::kDemoToolsInvoice);
    const auto problemsOf = [&](TOEIntegrityRpt &r) {
        QStringList out;
        for (const auto &p : r.Problems())
            if (p.type == QLatin1String("I") && p.number.trimmed() == invoice)
                out << p.text + (p.fixed ? QStringLiteral(" *") : QString());
        return out;
    };
    TOEIntegrityRpt first(con);
    ASSERT_TRUE(first.DoReport(60, 200));
    const QStringList found = problemsOf(first);
    ASSERT_EQ(found.size(), 2) << found.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(found.at(0).startsWith(QStringLiteral("The extension "))) << found.at(0).toStdString();
    EXPECT_TRUE(found.at(0).endsWith(QStringLiteral(" *")));
    EXPECT_TRUE(found.at(1).endsWith(QStringLiteral(" *"))) << found.at(1).toStdString();
    TOEIntegrityRpt again(con);
    ASSERT_TRUE(again.DoReport(60, 200));
    EXPECT_TRUE(problemsOf(again).isEmpty()) << problemsOf(again).join(QLatin1Char('\n')).toStdString();

    // What each mode collects of the tools' customer with a cut-off on the
    // last day before the year the demo was made in (the year of its
    // invoice): its documents of that year stay, whatever day it is.
    const QDate made = con->scalar(QStringLiteral("SELECT [DATE] FROM OE WHERE NUMBER = :N AND TYPE = 'I'"),
                                   {{QStringLiteral("N"), RightJustify(invoice, 8)}})
                           .toDate();
    ASSERT_TRUE(made.isValid());
    const QDate cutOff = QDate(made.year(), 1, 1).addDays(-1);
    const auto collectedKinds = [&](bool affectStock, QStringList *purchaseOrders) {
        TOEPurge purge(con, affectStock);
        purge.CollectDocuments(cutOff);
        QStringList kinds;
        for (const TPurgeDocKey &d : purge.Documents())
            if (con->scalar(QStringLiteral("SELECT ID FROM OE WHERE NUMBER = :N AND TYPE = :T"),
                            {{QStringLiteral("N"), d.number}, {QStringLiteral("T"), d.type}})
                    .toString()
                    .trimmed()
                == QLatin1String(zarn::tools::kDemoOEToolsCustomer))
                kinds << d.type;
        kinds.sort();
        if (purchaseOrders)
            *purchaseOrders = purge.PurchaseOrders();
        return kinds;
    };
    EXPECT_EQ(collectedKinds(false, nullptr),
              (QStringList{QStringLiteral("G"), QStringLiteral("M"), QStringLiteral("Q"), QStringLiteral("Q")}));
    QStringList pos;
    EXPECT_EQ(collectedKinds(true, &pos), QStringList{QStringLiteral("O")});
    EXPECT_FALSE(pos.isEmpty());
    const int posted = con->scalar(QStringLiteral("SELECT COUNT(*) FROM IP WHERE POTYPE = 'O' AND POSTED = TRUE AND "
                                                  "PONUMBER IN (SELECT NUMBER FROM OE WHERE TYPE = 'O' AND ID = :C AND [DATE] <= :D)"),
                                   {{QStringLiteral("C"), RightJustify(QLatin1String(zarn::tools::kDemoOEToolsCustomer), 6)},
                                    {QStringLiteral("D"), cutOff}})
                           .toInt();
    EXPECT_EQ(posted, 1);
}

} // namespace
} // namespace zarn::oe::test

namespace zarn::oe::test {
namespace {

// The three dialogs drawn offscreen into the temporary folder, to be looked at.
TEST(OEToolsDemoTest, TheDialogsDrawWithTheirControls)
{
    ui::ScopedScriptedPrompter prompts;
    zarn::test::ShopDataset ds;
    auto sys = TdmSys::Create(ds.path());
    const db::ConnectionPtr con = sys->MainCon();
    TfrmOEPurge purge(con, true);
    TfrmUpdateWIP wip(con);
    TfrmCommPrep prep(con, QStringLiteral("Hemi Walker"));
    const std::pair<QWidget *, const char *> shots[] = {{&purge, "purge"}, {&wip, "wip"}, {&prep, "commprep"}};
    for (const auto &[w, name] : shots) {
        w->show();
        const QImage image = w->grab().toImage();
        EXPECT_FALSE(image.isNull()) << name;
        image.save(QDir::temp().filePath(QStringLiteral("oetools-%1.png").arg(QLatin1String(name))));
    }
    // As the silent run after a purge shows it, with its progress.
    wip.gbProgress->show();
    wip.grab().toImage().save(QDir::temp().filePath(QStringLiteral("oetools-wip-progress.png")));
    EXPECT_TRUE(wip.pgProgress->isVisible());
    wip.gbProgress->hide();
    EXPECT_TRUE(purge.bbnOK->isVisible());
    EXPECT_EQ(purge.edDate->text(), QDate(QDate::currentDate().year(), 1, 1).toString(db::shortDateFormat()));
    EXPECT_FALSE(wip.gbProgress->isVisible());
    EXPECT_EQ(prep.lblToPay->text(), QString::number(prep.Rows().size()));
}

} // namespace
} // namespace zarn::oe::test
