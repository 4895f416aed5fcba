// The sales reports as a new user meets them: Order Entry started on the
// demo shop, the reports opened from its menus and printed to the PDF
// printer the environment declares.
#include "zarn/test/Artifacts.h"
#include "zarn/test/ModuleProgramTest.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace zarn;

namespace {

class SalesPrograms : public ::testing::Test {
protected:
    struct Printed {
        int exitCode = -1;
        QString text, log;
    };
    static Printed print(const QStringList &script)
    {
        struct Program : test::ModuleProgramTest {
            Program() : ModuleProgramTest(QStringLiteral("kvooe"), test::ShopDataset::Kind::Shop) {}
            void TestBody() override {}
            Run runAsAdmin(const QStringList &script)
            {
                return run({QStringLiteral("9"), QStringLiteral("ADMIN")}, issueTicket(), script);
            }
        } shop;
        QTemporaryDir out;
        const QString pdf = out.filePath(QStringLiteral("printer.pdf"));
        qputenv("ZARN_PDF_PRINTER", pdf.toLocal8Bit());
        const auto r = shop.runAsAdmin(script);
        qunsetenv("ZARN_PDF_PRINTER");
        Printed p;
        p.exitCode = r.exitCode;
        p.log = r.log.join(QLatin1Char('\n')) + QLatin1Char('\n') + r.errors;
        if (QFile::exists(pdf))
            p.text = test::pdfText(pdf);
        return p;
    }
};

TEST_F(SalesPrograms, SalesAnalysisAndCommissionDetailPrintTheDemosRowsFromTheirMenus)
{
    struct Case {
        const char *menu, *title;
        QStringList shown;
    };
    const Case cases[] = {
        {"mniRepAnalyseSales", "Sales Analysis.",
         {QStringLiteral("Item Class : Carpet"), QStringLiteral("Item Class : Vinyl"), QStringLiteral("Grand Total")}},
        // The unpaid rows and the one paid three days ago.
        {"CommProcRepDetail", "Commission Detail Report",
         {QStringLiteral("Salesperson : Hemi Walker"), QStringLiteral("52.70"), QStringLiteral("Grand Total")}},
        {"ComProcRepSummary", "Commission Summary Report", {QStringLiteral("Salesperson : ")}},
        {"mniRepAnalyseProducts", "Analyse Products Report.", {QStringLiteral("Vendor : "), QStringLiteral("Family Total")}},
        {"mniRepSalesByItem", "Item Sales Report.", {QStringLiteral("Item : "), QStringLiteral("Grand Total")}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.menu);
        const Printed p = print({QStringLiteral("do ") + QLatin1String(c.menu), QStringLiteral("do bbnOK"),
                                 QStringLiteral("do bbnPrint"), QStringLiteral("quit")});
        EXPECT_EQ(p.exitCode, 0) << p.log.toStdString();
        EXPECT_TRUE(p.text.contains(QLatin1String(c.title))) << p.text.toStdString() << p.log.toStdString();
        for (const QString &s : c.shown)
            EXPECT_TRUE(p.text.contains(s)) << s.toStdString() << "\n" << p.text.toStdString();
    }
}

TEST_F(SalesPrograms, QuittingWithTheItemSalesDialogOpenEndsCleanly)
{
    const Printed p = print({QStringLiteral("do mniRepSalesByItem"), QStringLiteral("quit")});
    EXPECT_EQ(p.exitCode, 0) << p.log.toStdString();
    EXPECT_TRUE(p.text.isEmpty());
}

} // namespace
