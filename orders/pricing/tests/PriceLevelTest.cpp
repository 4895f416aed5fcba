// Price level choice: the opening level, Cancel's answer, tax-inclusive
// prices in the list and the kit's bare letter choice.

#include "zarn/orders/PriceLevel.h"

#include "zarn/base/TblSys.h"
#include "zarn/test/ShopDataset.h"
#include "zarn/ui/Prompt.h"

#include <gtest/gtest.h>

using namespace zarn;
using namespace zarn::orders;

TEST(PriceLevel, OpensOnAAndCancelStillAnswersTheLevel)
{
    zarn::test::ShopDataset ds;
    // One answer for each of the two dialogs run below, in this order.
    ui::ScopedScriptedPrompter prompts({"cancel", "ok"});
    auto sys = TdmSys::Create(ds.path());
    auto con = sys->MainCon();
    con->execute(QStringLiteral("INSERT INTO GSTRATES (ID, RATE) VALUES ('Z10', 10)"));
    // TAXABLE holds the ID of the tax rate, here the one of 10 percent, and DESC_A is the name
    // shown for level A.
    con->execute(QStringLiteral("INSERT INTO ITEM (ITEM, TYPE, TAXABLE, DESC_A, DESC_B) VALUES ('ZLEVEL', 0, 'Z10', "
                                "'Retail', 'Trade')"));
    const QList<db::Money> prices = {db::Money(100), db::Money(90), db::Money(80), db::Money(70), db::Money(60)};
    // The start value is none of the levels, so the A found after Cancel must have been written by
    // the call. It also shows that the unknown level X opens on A.
    QChar level = u'Z';
    EXPECT_FALSE(ExecutePriceCategoryDialog(u'X', level, QStringLiteral("ZLEVEL"), prices, true));
    EXPECT_EQ(level, QChar(u'A'));
    // A small letter is taken as its capital.
    EXPECT_TRUE(ExecutePriceCategoryDialog(u'c', level, QStringLiteral("ZLEVEL"), prices, true));
    EXPECT_EQ(level, QChar(u'C'));

    TfrmPriceA_E incl(con, u'B', prices, QStringLiteral("ZLEVEL"), true);
    EXPECT_EQ(incl.GetLevel(), QChar(u'B'));
    EXPECT_TRUE(incl.Lines().value(0).contains(QStringLiteral("Retail"))) << incl.Lines().value(0).toStdString();
    // Level A is 100, and with 10 percent tax 110; the form without tax below shows the bare 100.
    EXPECT_TRUE(incl.Lines().value(0).contains(QStringLiteral("110"))) << incl.Lines().value(0).toStdString();
    TfrmPriceA_E excl(con, u'B', prices, QStringLiteral("ZLEVEL"), false);
    EXPECT_TRUE(excl.Lines().value(0).contains(QStringLiteral("100"))) << excl.Lines().value(0).toStdString();

    TfrmPickAE pick(u'D');
    EXPECT_EQ(pick.GetCode(), QChar(u'D'));
    // A letter that is no level falls back to A here too.
    TfrmPickAE other(u'?');
    EXPECT_EQ(other.GetCode(), QChar(u'A'));
}
